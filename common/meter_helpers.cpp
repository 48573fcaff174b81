/*
 * Converts meter codes to and from texts and file-name parts, reads the radio state and compares
 * firmware headers. The functions keep no state and can be called in any order. Input they do not
 * recognise gives a fallback, such as an unknown type or a prefix without its digit, so a caller
 * that must tell the cases apart has to check the result.
 */
#include "common/meter_helpers.h"

#include "common/log.h"

#include <QList>
#include <QStringList>

#include <cstring>

Meter_Phase_Build_Types phase_build_from_version(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('.');
    // All four parts must be there, though only the first two are read: "1.2.x.y" gives one phase
    // and build 2, while "1.2" is refused.
    if (text.isEmpty() || parts.size() != 4)
        return {};
    bool ok_a = false;
    bool ok_b = false;
    const int a = parts[0].toInt(&ok_a, 10);
    const int b = parts[1].toInt(&ok_b, 10);
    if (!ok_a || !ok_b)
        return {};
    Meter_type phase;
    switch (a) {
    case 0: phase = METER_TYPE_UNKNOWN; break;
    case 1: phase = METER_TYPE_1PH; break;
    case 3: phase = METER_TYPE_3PH; break;
    default: return {};
    }
    if (!((b >= 0 && b <= 6) || b == 9))
        return {};
    return {phase, b};
}

Meter_Phase_Build_Types phase_build_from_version(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    // Each field is judged alone, unlike in the QByteArray form: "7.3" gives build 3 without a
    // phase, "3.12" the phase without a build.
    Meter_Phase_Build_Types out;
    if (parts[0] == QLatin1String("1"))
        out.phase = METER_TYPE_1PH;
    else if (parts[0] == QLatin1String("3"))
        out.phase = METER_TYPE_3PH;
    const QString &b = parts[1];
    // The length is tested first, so the empty part of "1." never reaches b[0] and "12" is not
    // taken for 1.
    if (b.size() == 1 && ((b[0] >= QLatin1Char('1') && b[0] <= QLatin1Char('6')) || b[0] == QLatin1Char('9')))
        out.build = b[0].digitValue();
    return out;
}

namespace {
QString with_separator(QString text, QChar separator)
{
    if (!separator.isNull())
        text += separator;
    return text;
}
} // namespace

QString phase_build_file_prefix(const QString &prefix, Meter_type phase, int build,
                                QChar separator)
{
    // Another phase adds no digit and is not an error: "tl" with build 2 gives "tl2".
    const QString digit = phase == METER_TYPE_1PH   ? QStringLiteral("1")
                          : phase == METER_TYPE_3PH ? QStringLiteral("3")
                                                    : QString();
    return with_separator(prefix + digit, separator) + QString::number(build);
}

QString hw_version_file_prefix(int hw_version, const QString &prefix, QChar separator)
{
    const QString digit = hw_version == 1   ? QStringLiteral("1")
                          : hw_version == 2 ? QStringLiteral("2")
                                            : QString();
    return with_separator(prefix + digit, separator);
}

QString meter_type_to_text(Meter_type type)
{
    switch (type) {
    case METER_TYPE_1PH: return QStringLiteral("1ph");
    case METER_TYPE_3PH: return QStringLiteral("3ph");
    default: return QStringLiteral("unknown");
    }
}

Meter_type meter_type_from_text(const QString &text)
{
    if (text == QLatin1String("1ph"))
        return METER_TYPE_1PH;
    if (text == QLatin1String("3ph"))
        return METER_TYPE_3PH;
    return METER_TYPE_UNKNOWN;
}

QString message_state_name(int state)
{
    switch (state) {
    case 1: return QStringLiteral("QUEUED");
    case 2: return QStringLiteral("INPROCESS");
    case 3: return QStringLiteral("DELIVERED");
    case 4: return QStringLiteral("LOST");
    default: return QStringLiteral("Unknown");
    }
}

lumo_state_t lumo_state_from_bytes(const QByteArray &reply, bool *ok)
{
    lumo_state_t state;
    // One leading byte and the 52 of the record make 53 the shortest complete reply. A shorter one
    // is not copied even in part.
    const bool complete = reply.size() >= 1 + lumo_state_t::size;
    if (complete)
        std::memcpy(state.bytes, reply.constData() + 1, lumo_state_t::size);
    if (ok)
        *ok = complete;
    return state;
}

bool firmware_version_equal(const FirmwareHeader &l, const FirmwareHeader &r)
{
    return l.word1 == r.word1 && l.word2 == r.word2 && l.start_address == r.start_address &&
           l.end_address == r.end_address && l.image_crc == r.image_crc &&
           l.header_crc == r.header_crc;
}

bool firmware_version_equal(const QByteArray &l, const QByteArray &r)
{
    constexpr int header_size = 20;
    // The fields ahead of the reserved word take 2 + 2 + 4 + 4 + 2 = 14 bytes; its own 4 put the
    // header CRC at 18.
    constexpr int reserved_at = 14;
    constexpr int header_crc_at = 18;
    if (l.size() < header_size || r.size() < header_size)
        return false;
    // Bytes from 20 on are not looked at, so a whole image can be compared with a bare header.
    return l.left(reserved_at) == r.left(reserved_at) &&
           l.mid(header_crc_at, 2) == r.mid(header_crc_at, 2);
}

void debug_print(const QString &text)
{
    // Without noquote, QDebug would wrap the text in quotes and escape characters in it.
    qCDebug(lc_common).noquote() << text;
}
