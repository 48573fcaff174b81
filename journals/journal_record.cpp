/*
 * Decodes one binary archive answer into the row map that the journal tables take. The archive
 * number in the header selects the entry size, and the loop then steps through the whole entries,
 * each overwriting the last, so the map describes the final one.
 */
#include "journals/journal_record.h"

#include "common/byte_order.h"
#include "common/obis.h"

#include <QMap>
#include <QtEndian>

namespace {
constexpr int header_size = 8;

QVariantMap zero_row(int archive)
{
    return {{"ts", 0u},
            {"work", 0u},
            {"timework", 0u},
            {"index", 0u},
            {"event", 0},
            {"ext_data", QVariant()},
            {"obis", obis_to_string({0, 0, 99, 98, uint8_t(archive), 255})}};
}
} // namespace

int journal_entry_size(int archive)
{
    switch (archive) {
    case 0: return 9;
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9: return 5;
    case 3:
    case 10: return 6;
    case 5:
    case 11: return 7;
    default: return 0;
    }
}

QVariantMap parse_journal_record(const QByteArray &answer)
{
    // An answer too short to hold the archive number counts as archive 0 and then fails the length
    // check below.
    const int archive = answer.size() > 3 ? uint8_t(answer.at(3)) : 0;
    const int size = journal_entry_size(archive);
    if (answer.size() < header_size + size || size == 0)
        return QVariantMap();

    // Bytes 0x01 and 0x23 give 1 * 16 + 2 = 18; the low four bits are dropped.
    const uint index = uint(uint8_t(answer.at(1))) * 16 + (uint8_t(answer.at(2)) >> 4);
    const quint32 timework = be_at(answer, 4, 4);
    QVariantMap row = zero_row(archive);
    QMap<OBIS, QVariant> extra;
    quint32 first_time = 0;
    int n = 0;
    for (int at = header_size; at + size <= answer.size(); at += size, ++n) {
        const quint32 ts = be_at(answer, at, 4);
        if (n == 0)
            first_time = ts;
        row["ts"] = uint(ts);
        // Header time plus the seconds since the first entry: 1000 with entries at 50 and 80 gives
        // 1030.
        row["work"] = uint(timework + (ts - first_time));
        row["index"] = index + uint(n);
        row["event"] = archive == 10 ? 0 : int(uint8_t(answer.at(at + 4)));
        if (archive == 0) {
            extra[OBIS{0, 0, 12, 7, 0, 255}] = int(quint16(be_at(answer, at + 5, 2)));
            extra[OBIS{0, 0, 12, 7, 4, 255}] = int(quint16(be_at(answer, at + 7, 2)));
        }
    }
    row["timework"] = uint(timework);
    if (archive == 0)
        row["ext_data"] = QVariant::fromValue(extra);
    return row;
}
