/*
 * Converts between the byte layout a meter uses and Qt's date and time types, and turns raw meter
 * bytes into display text. The date-time reader is built on the date and time readers, and
 * bytes_shown uses the date reader to recognise dates. Unusable input to the converters comes back
 * as an invalid or empty value, so the caller has to test the result.
 */
#include "common/cosem_date_time.h"

#include "common/byte_order.h"

#include <algorithm>

namespace {
constexpr int not_specified = 0xFF;
} // namespace

QDate date_from_cosem(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return QDate();
    // The year is big-endian: 07 E8 gives 7 * 256 + 232 = 2024.
    const int year = byte_at(bytes, 0) << 8 | byte_at(bytes, 1);
    const int month = byte_at(bytes, 2);
    const int day = byte_at(bytes, 3);
    // QDate would take 65535 as a year.
    if (year == 0xFFFF || month == not_specified || day == not_specified)
        return QDate();
    return QDate(year, month, day);
}

QTime time_from_cosem(const QByteArray &bytes)
{
    if (bytes.size() < 3)
        return QTime();
    // A not-specified 0xFF needs no test here, since QTime is invalid for an hour, minute or
    // second of 255.
    return QTime(byte_at(bytes, 0), byte_at(bytes, 1), byte_at(bytes, 2));
}

QDateTime date_time_from_cosem(const QByteArray &bytes)
{
    if (bytes.size() < 8)
        return QDateTime();
    const QDate date = date_from_cosem(bytes);
    // Byte 4, the day of week, is skipped; the hour is at byte 5.
    const QTime time = time_from_cosem(bytes.mid(5, 3));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

QByteArray date_time_to_cosem(const QDateTime &date_time, bool with_seconds)
{
    if (!date_time.isValid())
        return QByteArray();
    const QDate d = date_time.date();
    const QTime t = date_time.time();
    const char out[12] = {
        char(d.year() >> 8), char(d.year()),
        char(d.month()),     char(d.day()),
        char(not_specified), // day of week
        char(t.hour()),      char(t.minute()),
        char(with_seconds ? t.second() : 0),
        char(not_specified), // hundredths
        char(0x80),          char(0x00), // deviation not specified
        char(0x00),          // status
    };
    return QByteArray(out, sizeof out);
}

QString bytes_shown(const QByteArray &bytes)
{
    // A text ends at its first NUL.
    const int nul = bytes.indexOf('\0');
    const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
    // An empty input, or one that starts with NUL, passes this test and is shown as an empty text.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
        return QString::fromLatin1(text);
    if (bytes.size() == 12 || bytes.size() == 5) {
        const QDate date = date_from_cosem(bytes);
        if (date.isValid())
            return date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString device_name_shown(const QByteArray &name)
{
    const bool printable = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E;
    });
    return printable ? QString::fromLatin1(name) : QString::fromLatin1(name.toHex().toUpper());
}

qint64 wall_clock_msecs(const QDateTime &date_time)
{
    // Julian days count from a far earlier origin than 1970, so the result suits comparing and
    // subtracting, not use as an epoch time.
    return date_time.date().toJulianDay() * 86400000LL + date_time.time().msecsSinceStartOfDay();
}
