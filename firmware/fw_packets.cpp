/*
 * Turns firmware images into headers, block packets and differential packet lists, and reads
 * device answers back into sequence numbers, resume points and header classes. The functions keep
 * no state: the caller owns the block index, sequence and offset and has to advance them together,
 * because a D-family data packet carries both sequence and offset. The header builder serves the
 * plain transfer image as well as the differential list, which adds the differing pieces cut into
 * data packets.
 */
#include "firmware/fw_packets.h"

#include "common/crc.h"
#include "common/meter_helpers.h"

#include <QCoreApplication>

namespace {

constexpr int equal_run_ending_piece = 32;
constexpr uint8_t d_write = 0xD4;
constexpr uint8_t d_reset = 0xD5;

void put_le16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put_le32(QByteArray &out, uint32_t v)
{
    put_le16(out, uint16_t(v & 0xFFFF));
    put_le16(out, uint16_t(v >> 16));
}

void put_be16(QByteArray &out, uint16_t v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

void put_be24(QByteArray &out, uint32_t v)
{
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

// Packet kind in bits 5-7, offset bits 16-20 below it, then offset bits 8-15 and 0-7.
void put_kind_offset(QByteArray &out, uint8_t kind, uint32_t offset)
{
    // Kind 0x60 with offset 0x12345 gives 61 23 45. Offset bits above 20 are dropped, so a larger
    // offset would silently point elsewhere; the image size limit keeps the last offset at
    // 0x1FFFFF.
    out.append(char(kind | ((offset >> 16) & 0x1F)));
    out.append(char((offset >> 8) & 0xFF));
    out.append(char(offset & 0xFF));
}

QByteArray sequenced(uint8_t cmd, uint16_t sequence)
{
    QByteArray out(1, char(cmd));
    put_be16(out, sequence);
    return out;
}

// Precondition: p lies inside n. Only the old image's end is checked here.
bool same_at(const QByteArray &n, const QByteArray &o, int p)
{
    return p < o.size() && n[p] == o[p];
}

int skip_equal_bytes(const QByteArray &n, const QByteArray &o, int p)
{
    while (p < n.size() && same_at(n, o, p))
        ++p;
    return p;
}

// The end of the piece starting at p: the start of the first run of 32 equal bytes, or the
// end of the new image.
int take_differing_run(const QByteArray &n, const QByteArray &o, int p)
{
    int equal = 0;
    for (int i = p; i < n.size(); ++i) {
        if (same_at(n, o, i)) {
            // With a difference at 0 and equal bytes from 1 to 32, the count reaches 32 at i = 32
            // and the piece ends at 32 - 32 + 1 = 1. A shorter equal tail never reaches the count
            // and stays in the piece.
            if (++equal == equal_run_ending_piece)
                return i - equal + 1;
        } else {
            equal = 0;
        }
    }
    return n.size();
}

fw_packet make_packet(uint32_t meter_number, int sequence, const QByteArray &bytes,
                      const QByteArray &expected = {})
{
    fw_packet p;
    p.meter_number = meter_number;
    p.sequence = sequence;
    p.packet = bytes;
    p.expected_answer = expected;
    return p;
}

} // namespace

QByteArray build_image_header(Update_Kind kind, uint32_t start_address, const QByteArray &image,
                              uint16_t bootloader_constant)
{
    const bool bootloader = kind == Update_Kind::bootloader;
    const uint32_t start = bootloader ? bootloader_start_address : start_address;
    QByteArray header;
    header.reserve(fw_header_size);
    put_le16(header, 1);
    put_le16(header, 1);
    put_le32(header, start);
    // The end address is inclusive: 0x1000 bytes from 0x08001000 end at 0x08001FFF.
    put_le32(header, start + uint32_t(image.size()) - 1);
    // The CRC stops one byte short of the image end. That last offset is the one the D family's
    // end packet addresses.
    put_le16(header, image.isEmpty() ? 0 : crc16_xmodem(image.left(image.size() - 1)));
    put_le32(header, 0);
    // The check word covers the 18 bytes written so far, so it has to be computed after all other
    // fields and appended last.
    uint16_t check = crc16_xmodem(header);
    if (bootloader)
        check ^= bootloader_constant;
    put_le16(header, check);
    return header;
}

QByteArray build_plain_image(uint32_t start_address, const QByteArray &file)
{
    // Blocks are later cut across the joined bytes: block 0 holds the 20 header bytes and the
    // first 60 bytes of the file.
    return build_image_header(Update_Kind::plain, start_address, file) + file;
}

QByteArray plain_block_packet(uint16_t index, const QByteArray &block)
{
    QByteArray out = QByteArray::fromHex("EF31FF");
    put_le16(out, index);
    put_le16(out, crc16_x25(block));
    return out + block;
}

QByteArray d_clear_packet(uint8_t cmd)
{
    return sequenced(cmd, 1) + char(0x20);
}

QByteArray d_header_packet(uint8_t cmd, uint16_t sequence, const QByteArray &header)
{
    return sequenced(cmd, sequence) + char(0x40) + header;
}

QByteArray d_data_packet(uint8_t cmd, uint16_t sequence, uint32_t offset, const QByteArray &block)
{
    QByteArray out = sequenced(cmd, sequence);
    put_kind_offset(out, 0x60, offset);
    return out + block;
}

// In form this is a data packet of one byte: kind 0x60, the last offset and the value 0xFF.
QByteArray d_end_packet(uint8_t cmd, uint16_t sequence, uint32_t last_offset)
{
    QByteArray out = sequenced(cmd, sequence);
    put_kind_offset(out, 0x60, last_offset);
    return out + char(0xFF);
}

QByteArray d_check_packet(uint8_t cmd, uint16_t sequence, bool and_restart)
{
    return sequenced(cmd, sequence) + char(and_restart ? 0xC0 : 0xA0);
}

// FF FF takes the place of the sequence number, so the request uses up none of the write's own
// numbers.
QByteArray d_needed_index_packet(uint8_t cmd)
{
    QByteArray out(1, char(cmd));
    return out + QByteArray::fromHex("FFFF80");
}

QByteArray d_read_header_packet(uint8_t cmd, uint32_t address)
{
    QByteArray out(1, char(cmd));
    out.append(char(0x14));
    put_be24(out, address);
    return out;
}

// Alternates two scans: skip equal bytes, then take a piece. A piece begins at a differing byte,
// so its end lies beyond p and the loop moves on. Differences at 10 and 20 in otherwise equal
// 100-byte images give one piece, offset 10, length 11.
QList<fw_piece> differing_pieces(const QByteArray &new_image, const QByteArray &old_image)
{
    QList<fw_piece> pieces;
    int p = 0;
    while (p < new_image.size()) {
        p = skip_equal_bytes(new_image, old_image, p);
        if (p >= new_image.size())
            break;
        const int end = take_differing_run(new_image, old_image, p);
        pieces.append({p, end - p});
        p = end;
    }
    return pieces;
}

bool build_differential_packets(const QByteArray &new_image, const QByteArray &old_image,
                                uint32_t start_address, uint32_t meter_number, QList<fw_packet> *packets)
{
    packets->clear();
    if (new_image.isEmpty() || uint32_t(new_image.size()) > max_d_family_image_size)
        return false;

    const QByteArray header = build_image_header(Update_Kind::talmirfix, start_address, new_image);
    // Computed like the header's image CRC, without the last byte, but over the old image: it is
    // what the compare packet expects the device to return.
    const uint16_t old_crc = old_image.isEmpty() ? 0 : crc16_xmodem(old_image.left(old_image.size() - 1));
    const uint32_t end_address = start_address + uint32_t(new_image.size()) - 1;

    packets->append(make_packet(meter_number, 0, QByteArray(1, char(d_reset)), QByteArray::fromHex("D500")));
    QByteArray compare = QByteArray::fromHex("D4000180");
    put_be24(compare, start_address);
    put_be24(compare, end_address);
    QByteArray compare_answer = QByteArray::fromHex("D480");
    put_be16(compare_answer, old_crc);
    packets->append(make_packet(meter_number, 1, compare, compare_answer));
    packets->append(
        make_packet(meter_number, 2, QByteArray::fromHex("D4000220"), QByteArray::fromHex("D42000")));
    packets->append(
        make_packet(meter_number, 3, d_header_packet(d_write, 3, header), QByteArray::fromHex("D44000")));

    // Reset, compare, clear and header took 0 to 3. The clear packet has sequence 2 here, which is
    // why its bytes are spelled out instead of coming from d_clear_packet, whose sequence is 1.
    int s = 4;
    for (const fw_piece &piece : differing_pieces(new_image, old_image)) {
        // A 200-byte piece becomes packets of 80, 80 and 40 bytes. Pieces lie at least 32 equal
        // bytes apart, so even one-byte pieces give at most 63551 packets in the largest image and
        // the sequence fits 16 bits.
        for (int at = 0; at < piece.length; at += plain_block_size) {
            const int offset = piece.offset + at;
            const QByteArray bytes = new_image.mid(offset, qMin(plain_block_size, piece.length - at));
            packets->append(
                make_packet(meter_number, s, d_data_packet(d_write, uint16_t(s), uint32_t(offset), bytes)));
            ++s;
        }
    }
    packets->append(
        make_packet(meter_number, s, d_end_packet(d_write, uint16_t(s), uint32_t(new_image.size() - 1))));
    packets->append(make_packet(meter_number, s + 1, d_check_packet(d_write, uint16_t(s + 1), false),
                                QByteArray::fromHex("D4A000")));
    // Repeats the sequence number of the check before it; only the kind byte differs.
    packets->append(make_packet(meter_number, s + 1, d_check_packet(d_write, uint16_t(s + 1), true),
                                QByteArray::fromHex("D4C000")));
    return true;
}

int fw_block_progress(uint32_t blocks_sent, int image_size, int block_size)
{
    // Stays between 1 and 99 and leaves 100 to the end of the update. For 8000 bytes in blocks of
    // 80, 50 blocks sent give 4900 / 101 + 1 = 49. The 64-bit product cannot overflow.
    return int(qint64(blocks_sent) * 98 / (image_size / block_size + 1) + 1);
}

QByteArray plain_block_at(const QByteArray &image, uint32_t index)
{
    const qint64 at = qint64(index) * plain_block_size;
    // The last block goes out short, without padding: in a 170-byte image block 2 starts at 160
    // and has 10 bytes, and block 3 is past the end.
    if (at >= image.size())
        return {};
    return plain_block_packet(uint16_t(index), image.mid(int(at), plain_block_size));
}

bool parse_identification(const QByteArray &answer, uint32_t *id, QString *version)
{
    if (answer.size() < 10 || uint8_t(answer[0]) != 0xEE || answer[1] != 0)
        return false;
    const auto at = [&](int i) { return uint32_t(uint8_t(answer[i])); };
    *id = at(6) << 24 | at(7) << 16 | at(8) << 8 | at(9);
    QString text = (QString::number(at(2), 16) + QString::number(at(5), 16)).toUpper();
    for (int dot : {3, 2, 1}) {
        if (dot < text.size())
            text.insert(dot, QLatin1Char('.'));
    }
    *version = text;
    return true;
}

QString plain_block_error_text(uint8_t status, int block_size)
{
    switch (status) {
    case 1: return QCoreApplication::translate("FwUpdateConversation", "Несовпадение контрольной суммы");
    case 3:
        return QCoreApplication::translate("FwUpdateConversation", "Отправленный блок данных больше ")
               + QString::number(block_size);
    default: return QStringLiteral("Unknown error on send block data. Code: 0x") + QString::number(status, 16);
    }
}

QString plain_verification_error_text(uint8_t status)
{
    switch (status) {
    case 1: return QStringLiteral("Error reading header update");
    case 2: return QStringLiteral("Error CRC header. Repeat update");
    case 3: return QStringLiteral("Already updated to current version");
    case 4: return QStringLiteral("Error CRC header update. Repeat update");
    case 5: return QStringLiteral("Error firmware file size");
    default: return QStringLiteral("Update error. Code: 0x") + QString::number(status, 16);
    }
}

Needed_Index parse_needed_index(const QByteArray &answer, int image_size, int block_size,
                                int *needed_sequence)
{
    if (answer.size() < 5)
        return Needed_Index::unknown_packet;
    const int last_had = uint8_t(answer[3]) << 8 | uint8_t(answer[4]);
    const int needed = last_had + 1;
    // Rounded up: 8050 bytes in blocks of 80 make 101 blocks with sequences 3 to 103. A needed
    // sequence of 104 is still accepted below: all blocks are there and the end packet is missing.
    const int block_count = (image_size + block_size - 1) / block_size;
    // Sequence 1 is the clear packet, 2 the header, block k carries 3 + k.
    if (uint8_t(answer[1]) != 0x80 || uint8_t(answer[2]) != 0x80 || last_had == 0xFFFF
        || needed - 3 > block_count)
        return Needed_Index::undetermined;
    *needed_sequence = needed;
    return Needed_Index::found;
}

Fw_Resume_Point fw_resume_point(int needed_sequence, int block_size)
{
    Fw_Resume_Point point;
    // Sequence 3 is block 0, so nothing of the image is there yet and starting over loses no
    // block. Sequence 13 with 80-byte blocks resumes at block 10, offset 800.
    if (needed_sequence < 4)
        return point;
    point.from_start = false;
    point.block_index = uint32_t(needed_sequence - 3);
    point.offset = uint32_t(block_size * (needed_sequence - 3));
    return point;
}

Stored_Header classify_stored_header(const QByteArray &answer, const QByteArray &own, bool zeros_mean_absent)
{
    const QByteArray stored = answer.mid(2, fw_header_size);
    // A cut-off answer counts as a foreign header and not as an absent one.
    if (stored.size() != fw_header_size)
        return Stored_Header::other;
    // Erased flash reads as FF, so a header of FF bytes means none was written.
    if (stored == QByteArray(fw_header_size, char(0xFF))
        || (zeros_mean_absent && stored == QByteArray(fw_header_size, 0)))
        return Stored_Header::absent;
    return firmware_version_equal(stored, own) ? Stored_Header::own : Stored_Header::other;
}

QString fw_hex_text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
