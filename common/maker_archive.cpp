/*
 * Builds the byte commands that ask a meter for its archives and decodes the answers. The short
 * layout of the info answer gives the ring positions from which archive_record_indices lists the
 * slots to read; each index then goes into a record request, whose answer parse_archive_record
 * decodes. Both parsers fill a local result and hand it over only on success, so a refused answer
 * leaves the caller's object unchanged.
 */
#include "common/maker_archive.h"

namespace {

constexpr uint8_t command_lead = 0xEF;
constexpr uint8_t info_command = 0x0F;
constexpr uint8_t record_command = 0x10;
constexpr int short_layout_size = 16;
constexpr int list_layout_min_size = 20;
constexpr int descriptor_size = 8;
// One kind byte, two index bytes and four time bytes.
constexpr int record_header_size = 7;
constexpr int value_size = 4;

uint16_t be16(const uint8_t *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t be32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

QByteArray archive_info_command(uint8_t archive)
{
    QByteArray command;
    command.append(char(command_lead)).append(char(info_command)).append(char(archive));
    return command;
}

bool parse_archive_info(const QByteArray &answer, ArchiveInfoAnswer &out)
{
    const auto *p = reinterpret_cast<const uint8_t *>(answer.constData());
    const int size = answer.size();
    if (size < 2 || p[0] != command_lead || p[1] != info_command)
        return false;

    if (size >= list_layout_min_size) {
        ArchiveInfoAnswer result;
        result.layout = ArchiveInfoAnswer::List;
        for (int offset = 2; offset + descriptor_size <= size; offset += descriptor_size) {
            // The first descriptor is taken whatever follows it, but a further one that ends
            // exactly with the answer is dropped: of 26 bytes, the descriptor at offset 10 ends at
            // 18 and is kept, the one at 18 ends at 26 and is not.
            if (offset > 2 && offset + descriptor_size >= size)
                break;
            const uint8_t *d = p + offset;
            result.descriptors.push_back({d[0], d[1], be16(d + 2), be16(d + 4), be16(d + 6)});
        }
        out = result;
        return true;
    }

    // Answers of 16 to 19 bytes pass; what follows the sixteenth byte is ignored.
    if (size < short_layout_size)
        return false;
    ArchiveInfoAnswer result;
    result.layout = ArchiveInfoAnswer::Short;
    ArchiveInfo &info = result.info;
    info.type_log = p[2];
    info.rec_size = p[3];
    info.count_max = be16(p + 4);
    info.index_send = be16(p + 6);
    info.index_head = be16(p + 8);
    info.index_last = be16(p + 10);
    info.sec_before_send_max = be16(p + 12);
    info.sec_before_send = be16(p + 14);
    out = result;
    return true;
}

std::vector<int> archive_record_indices(const ArchiveInfo &info)
{
    // With count_max 10, index_head 3 and index_last 6 the list is 2, 1, 0, 9, 8, 7.
    std::vector<int> indices;
    for (int i = info.index_head - 1; i >= 0; --i)
        indices.push_back(i);
    // The wrapped part holds records only while the head is below the last index; otherwise
    // its slots are those already counted from the head down, and would be read twice.
    if (info.index_last != 0 && info.index_head < info.index_last)
        for (int i = info.count_max - 1; i > info.index_last; --i)
            indices.push_back(i);
    return indices;
}

QByteArray archive_record_request(uint8_t archive, int index)
{
    if (index < 0 || index > archive_record_index_max)
        return QByteArray();
    QByteArray request;
    request.append(char(command_lead)).append(char(record_command)).append(char(archive));
    // Index 0x123 becomes the bytes 0x12 and 0x30; parse_archive_record joins them back the same
    // way.
    request.append(char(index >> 4)).append(char((index & 0x0F) << 4));
    return request;
}

bool is_archive_record_kind(uint8_t kind)
{
    switch (kind) {
    case 0x42:
    case 0x44:
    case 0x46:
    case 0x48:
    case 0x4A: return true;
    default: return false;
    }
}

bool parse_archive_record(const QByteArray &answer, ArchiveRecord &out)
{
    const auto *p = reinterpret_cast<const uint8_t *>(answer.constData());
    const int size = answer.size();
    if (size < record_header_size || !is_archive_record_kind(p[0]))
        return false;

    ArchiveRecord record;
    record.kind = p[0];
    record.index = (p[1] << 4) | (p[2] >> 4);
    record.time = be32(p + 3);
    int pos = record_header_size;
    // The shortest pair is a 2-byte code and its 4 value bytes.
    while (size - pos >= 2 + value_size) {
        OBIS obis;
        const int used = decode_short_obis(p + pos, size - pos, obis);
        // A code may take more than two bytes, so the room for its value is checked again once its
        // length is known. Pairs already read are kept and the answer still counts as parsed.
        if (used == 0 || pos + used + value_size > size)
            break;
        const uint32_t raw = be32(p + pos + used);
        pos += used + value_size;
        QVariant value;
        // Raw 0xFFFFFC18 with D = 7 is -1000 and gives -1.0; taken as unsigned it would give
        // 4294966.296.
        if (obis.d == 7)
            value = double(int32_t(raw)) / 1000.0;
        else if (obis.d == 3)
            value = uint(raw);
        else
            value = double(raw) / 1000.0;
        record.values.append({obis, value});
    }
    out = record;
    return true;
}
