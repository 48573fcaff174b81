/*
 * Plays the board's side of an update: TCP requests and serial commands drive the same buffer,
 * header and check. The usual order is erase, header, data, check, apply. The check compares the
 * header with what was written and sets `check_passed`, without which applying does nothing. The
 * silence test runs before a request is interpreted, so an unanswered request changes nothing but
 * the counters.
 */
#include "tests/support/zul_board/zul_firmware_target.h"

#include "tests/support/fw_device/fw_device.h"

namespace zul_board {

namespace {

constexpr uint32_t header_read_address = 0x060000;

// The simulator side keeps its own checksum, apart from the program's: the meter's firmware
// device has it.
uint16_t xmodem(const QByteArray &bytes)
{
    return fw_device::crc16_xmodem(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

// Header fields have their low byte first: 00 40 00 08 reads as 0x08004000. The caller makes sure
// that `at + size` lies within `b`.
uint32_t le(const QByteArray &b, int at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | uint8_t(b.at(at + i));
    return v;
}

QByteArray be32(uint32_t v)
{
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
    return out;
}

QByteArray hex_upper(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}

} // namespace

// Call it once per request, since it both counts the request and uses up one pending silence.
// After silence(2) two requests go unanswered and the third is answered; permanent silence leaves
// that count untouched.
bool FirmwareTarget::stays_silent()
{
    ++request_count;
    if (always_silent)
        return true;
    if (silent > 0) {
        --silent;
        return true;
    }
    return false;
}

void FirmwareTarget::write(int offset, const QByteArray &bytes)
{
    // A block that would pass the 2 MiB limit is dropped whole, and the sender still gets the
    // normal answer.
    if (offset < 0 || offset + bytes.size() > 0x200000)
        return;
    if (buffer.size() < offset + bytes.size())
        buffer.resize(offset + bytes.size());
    buffer.replace(offset, bytes.size(), bytes);
    // A high-water mark, so block order and repeats don't matter: 256 bytes at 0 and 256 at 256
    // give 512 either way.
    written_end = qMax(written_end, offset + bytes.size());
}

QByteArray FirmwareTarget::received_image() const
{
    if (header.size() != 20)
        return {};
    // The end address is inclusive: 0x08004000 to 0x080040FF is 256 bytes.
    const int size = int(le(header, 8, 4) - le(header, 4, 4)) + 1;
    return buffer.left(size);
}

int FirmwareTarget::check()
{
    check_passed = false;
    int status = check_ok;
    // The header's own CRC, in bytes 18 and 19, covers the 18 bytes before it. It is tested first
    // because the later tests rely on addresses taken from the header.
    if (header.size() != 20 || xmodem(header.left(18)) != le(header, 18, 2)) {
        status = check_header_crc;
    } else {
        const uint32_t begin = le(header, 4, 4);
        const uint32_t end = le(header, 8, 4);
        const int size = int(end - begin) + 1;
        // The size must equal the high-water mark exactly, so a missing last block fails just as a
        // byte too many does.
        if (end < begin || begin != start || size != written_end)
            status = check_end_address;
        else if (xmodem(buffer.left(size - 1)) != le(header, 12, 2))
            status = check_image_crc;
        else {
            // The image is known by all but its last byte: the serial end byte overwrites it.
            const QByteArray body = buffer.left(size - 1);
            // The image counts as the same only if its version is also the installed one; going
            // back to an earlier known image passes.
            for (const auto &image : images)
                if (image.first.left(image.first.size() - 1) == body && image.second == installed)
                    status = check_same_image;
        }
    }
    // A forced status replaces the computed one before `check_passed` is set, so forcing 0 also
    // lets apply() proceed.
    if (forced_status >= 0)
        status = forced_status;
    last_status = status;
    check_passed = status == check_ok;
    return status;
}

void FirmwareTarget::apply()
{
    if (!check_passed)
        return;
    ++applies;
    // One check allows one apply; a repeated apply changes nothing until another check passes.
    check_passed = false;
    const QByteArray body = received_image().left(received_image().size() - 1);
    // An image the fixture doesn't know is still counted as applied, but the installed version
    // stays.
    for (const auto &image : images)
        if (image.first.left(image.first.size() - 1) == body)
            installed = image.second;
}

std::optional<QByteArray> FirmwareTarget::tcp_request(int code, const QByteArray &data)
{
    if (stays_silent())
        return std::nullopt;
    switch (code) {
    // Words go out high byte first, unlike the header's fields: 0x08004000 is sent as 08 00 40 00.
    case 1: return be32(start) + be32(0x00080000) + be32(0) + be32(0);
    case 2:
        buffer.clear();
        written_end = 0;
        header.clear();
        return QByteArray();
    case 3: header = data.left(20); return QByteArray();
    case 4:
        // The first three bytes are the offset, high byte first: 01 02 00 writes at 0x010200. With
        // no data after them nothing is written.
        if (data.size() > 3)
            write(int(uint8_t(data[0])) << 16 | int(uint8_t(data[1])) << 8 | uint8_t(data[2]), data.mid(3));
        return QByteArray();
    case 5:
        // The check isn't run here, so the last status and `check_passed` keep their earlier
        // values.
        if (short_check)
            return QByteArray();
        return QByteArray(1, char(check()));
    case 6: apply(); return QByteArray();
    default: return QByteArray();
    }
}

std::optional<QByteArray> FirmwareTarget::d4_command(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return QByteArray("D4");
    const uint16_t sequence = uint16_t(uint8_t(bytes[1]) << 8 | uint8_t(bytes[2]));
    const uint8_t kind = uint8_t(bytes[3]);
    // Asks for the last sequence number and returns before storing its own 0xFFFF: after packet
    // 0x0102 the answer is D480800102.
    if (sequence == 0xFFFF && kind == 0x80)
        return "D48080" + hex_upper(QByteArray(1, char(last_sequence >> 8)) + char(last_sequence & 0xFF));
    last_sequence = sequence;
    // The top three bits choose the operation; a data packet uses the low five for its offset.
    switch (kind & 0xE0) {
    case 0x20:
        buffer.clear();
        written_end = 0;
        return QByteArray("D42000");
    case 0x40:
        header = bytes.mid(4, 20);
        // A second copy, because D5 clears `header` while a D6 read must still find what was sent.
        stored_header = header;
        return QByteArray("D44000");
    case 0x60: {
        if (bytes.size() < 6)
            return QByteArray("D4");
        // Kind 0x61 with bytes 02 00 gives offset 0x010200. The 21 bits reach 0x1FFFFF, just below
        // the limit in write().
        const int offset = int(kind & 0x1F) << 16 | int(uint8_t(bytes[4])) << 8 | uint8_t(bytes[5]);
        write(offset, bytes.mid(6));
        return QByteArray("D46000");
    }
    case 0xA0:
    case 0xC0: {
        const QByteArray form = hex_upper(QByteArray(1, char(kind)));
        if (short_check)
            return "D4" + form;
        // The answer repeats the whole kind byte before the status: kind 0xA0 with status 2 gives
        // D4A002.
        return "D4" + form + hex_upper(QByteArray(1, char(check())));
    }
    default: return QByteArray("D4");
    }
}

std::optional<QByteArray> FirmwareTarget::serial_command(const QByteArray &text)
{
    if (stays_silent())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(text);
    if (text == "DA")
        return "DA00" + hex_upper(be32(start) + be32(0x00080000) + be32(0) + be32(0));
    if (text == "D5") {
        header.clear();
        last_sequence = 0;
        return QByteArray("D5");
    }
    if (text == "D8") {
        apply();
        return QByteArray("D8");
    }
    if (text.startsWith("D6") && bytes.size() >= 5) {
        const uint32_t address
            = uint32_t(uint8_t(bytes[2])) << 16 | uint8_t(bytes[3]) << 8 | uint8_t(bytes[4]);
        // Any other address reads as 20 bytes of FF, the same as a header that was never sent.
        const QByteArray stored = address == header_read_address ? stored_header : QByteArray(20, char(0xFF));
        return "D614" + hex_upper(stored);
    }
    if (text.startsWith("D4"))
        return d4_command(bytes);
    return QByteArray("00");
}

} // namespace zul_board
