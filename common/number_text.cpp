/*
 * Turns numbers into decimal text without an exponent. Whole numbers go through decimal_text,
 * which moves the point within a string of digits; real ones get the shortest digits that read
 * back as the same value. shifted_text joins the two ways: it splits the shortest text into digits
 * and a scaler and passes them to decimal_text with the shift added. It multiplies in floating
 * point only when the digits do not fit a signed 64-bit number. Infinity and NaN give an empty
 * text.
 */
#include "common/number_text.h"

#include <QMetaType>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Fixed notation never needs more: 309 integral digits, the point, 1074 decimals of the
// smallest double and a sign.
constexpr int text_room = 1400;

// A template so that a float keeps its own shortest form: 0.1f gives "0.1", but widened to double
// it would give "0.10000000149011612".
template <typename T> QString fixed_shortest(T value)
{
    if (!std::isfinite(value))
        return QString();
    char text[text_room];
    const std::to_chars_result r = std::to_chars(text, text + text_room, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString();
    QString out = QString::fromLatin1(text, int(r.ptr - text));
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

QString without_trailing_zeros(QString text)
{
    // Without this test a whole number would lose its zeros too, and "100" would become "1".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString decimal_text(qint64 raw, int scaler)
{
    const bool negative = raw < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    QString digits = QString::number(magnitude);
    if (scaler > 0) {
        // Zero stays "0" instead of growing to "000".
        if (magnitude != 0)
            digits += QString(scaler, QLatin1Char('0'));
    } else if (scaler < 0) {
        const int decimals = -scaler;
        // Pads so that a digit is left before the point: raw 5 with scaler -3 becomes "0005", then
        // "0.005".
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
        digits = without_trailing_zeros(digits);
    }
    if (negative && digits != QLatin1String("0"))
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString rounded_text(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    decimals = qBound(0, decimals, 15);
    const double power = std::pow(10.0, decimals);
    // 1.999 with 2 decimals is scaled to 199.9 and rounded to 200, and the text is "2" because
    // decimal_text drops trailing zeros. A product that overflows to infinity takes the branch
    // below, which prints the value itself.
    const double scaled = std::round(value * power);
    // Beyond 2^53 the double has no decimals left to cut.
    if (std::fabs(scaled) >= 9007199254740992.0)
        return fixed_shortest(value);
    return decimal_text(qint64(scaled), -decimals);
}

QString shortest_text(double value)
{
    return fixed_shortest(value);
}

QString shortest_text(float value)
{
    return fixed_shortest(value);
}

bool is_whole_number_type(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool is_real_number_type(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

namespace {
bool is_real(const QVariant &value)
{
    return is_real_number_type(value.userType());
}

QString real_text(const QVariant &value)
{
    return value.userType() == QMetaType::Float ? shortest_text(value.toFloat())
                                                : shortest_text(value.toDouble());
}

// "-12.345" as -12345 and -3; false when the digits do not fit.
bool decimal_parts(const QString &text, qint64 &raw, int &scaler)
{
    QString digits = text;
    const int point = digits.indexOf(QLatin1Char('.'));
    scaler = 0;
    if (point >= 0) {
        scaler = -(digits.size() - point - 1);
        digits.remove(point, 1);
    }
    bool ok = false;
    raw = digits.toLongLong(&ok);
    return ok;
}
} // namespace

QString value_text(const QVariant &value)
{
    if (is_real(value))
        return real_text(value);
    return value.toString();
}

QString shifted_text(const QVariant &value, int shift)
{
    // Comes before the other whole types because a value above the signed 64-bit maximum would
    // turn negative in toLongLong.
    if (value.userType() == QMetaType::ULongLong) {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return shift == 0 ? QString::number(v) : shortest_text(double(v) * std::pow(10.0, shift));
        return decimal_text(qint64(v), shift);
    }
    if (is_whole_number_type(value.userType()))
        return decimal_text(value.toLongLong(), shift);
    // A string gives an empty text here, while value_text returns it as it is.
    if (!is_real(value))
        return QString();
    // Shifted in decimal: a product of doubles would add digits the meter never sent.
    const QString text = real_text(value);
    qint64 raw = 0;
    int scaler = 0;
    // 1.25 shifted by -3 splits into 125 and -2, and decimal_text(125, -5) gives "0.00125".
    if (!text.isEmpty() && decimal_parts(text, raw, scaler))
        return decimal_text(raw, scaler + shift);
    // Reached when the digits are too many for 64 bits, or for infinity and NaN, which stay
    // non-finite and give an empty text.
    return shortest_text(value.toDouble() * std::pow(10.0, shift));
}
