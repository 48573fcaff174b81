#include "connection/frame_reassembly.h"

#include "common/crc.h"

#include "connection/log.h"

#include <QDebug>

namespace {

constexpr char flag = 0x7E;
// Format, destination (at least 1), source (at least 1), control and FCS.
constexpr int min_hdlc_length = 7;

// Octets of an HDLC address field from `at`: the last one has bit 0 set (62056-46 6.4.2.1);
// 0 while not all of it has arrived, -1 when it is longer than 4 octets.
int address_octets(const QByteArray &b, int at)
{
    for (int n = 1; n <= 4; ++n) {
        if (at + n > b.size())
            return 0;
        if (quint8(b[at + n - 1]) & 1)
            return n;
    }
    return -1;
}

// Whether the frame at the buffer's start has a sound header: addresses of legal size and,
// when an information field follows, a matching HCS (62056-46 6.4.1.5). 1 sound, 0 not yet
// known, -1 no frame.
int header_check(const QByteArray &b, int length)
{
    const int dst = address_octets(b, 3);
    if (dst <= 0)
        return dst;
    const int src = address_octets(b, 3 + dst);
    if (src <= 0)
        return src;
    const int header = 2 + dst + src + 1; // format, addresses, control
    if (header + 2 > length)
        return -1;
    if (header + 2 == length)
        return 1; // no information field: the only check sequence is the FCS
    if (b.size() < 1 + header + 2)
        return 0;
    const uint16_t hcs = crc16_x25(reinterpret_cast<const uint8_t *>(b.constData()) + 1, header);
    return quint8(b[1 + header]) == (hcs & 0xFF) && quint8(b[2 + header]) == (hcs >> 8) ? 1 : -1;
}

} // namespace

void FrameReassembler::append(const QByteArray &bytes)
{
    buffer += bytes;
    if (buffer.size() > max_buffer) {
        // Longer than any frame could need: what is there can never complete.
        qCDebug(lc_connection) << "Receive buffer over" << max_buffer << "bytes, dropped:" << buffer.size();
        buffer.clear();
    }
}

// Drops the bytes before the first flag at or after `from`. Only their count is logged: they
// may be the remains of a frame that carried a password.
void FrameReassembler::drop_to_flag(int from, const char *what)
{
    const int next = buffer.indexOf(flag, from);
    const int dropped = next < 0 ? buffer.size() : next;
    qCDebug(lc_connection).noquote() << what << dropped << "bytes";
    buffer.remove(0, dropped);
}

bool FrameReassembler::next_hdlc_frame(QByteArray &frame)
{
    for (;;) {
        if (buffer.isEmpty())
            return false;
        if (buffer[0] != flag) {
            drop_to_flag(0, "Noise before HDLC frame dropped:");
            continue;
        }
        if (buffer.size() < 3)
            return false;
        const quint8 format = quint8(buffer[1]);
        const int length = (format & 0x07) << 8 | quint8(buffer[2]);
        if ((format & 0xF0) != 0xA0 || length < min_hdlc_length) {
            // A closing flag, or a flag inside noise: the frame starts at a later flag.
            drop_to_flag(1, "No HDLC frame at flag, dropped:");
            continue;
        }
        const int header = header_check(buffer, length);
        if (header < 0) {
            drop_to_flag(1, "No HDLC header at flag, dropped:");
            continue;
        }
        if (header == 0 || buffer.size() < length + 2)
            return false;
        if (buffer[length + 1] != flag) {
            drop_to_flag(1, "HDLC frame without its closing flag, dropped:");
            continue;
        }
        frame = buffer.left(length + 2);
        buffer.remove(0, length + 2);
        return true;
    }
}

bool FrameReassembler::next_pseudo_frame(QByteArray &frame, QByteArray &payload, bool &fcs_ok)
{
    for (;;) {
        if (buffer.isEmpty())
            return false;
        if (buffer[0] != flag) {
            drop_to_flag(0, "Unknown packet from serial. PSEUDO HDLC TAVRO4 DATA:");
            continue;
        }
        if (buffer.size() < 3)
            return false;
        const quint8 b1 = quint8(buffer[1]);
        int length = quint8(buffer[2]);
        if ((b1 & 0xF0) == 0xC0)
            length |= (b1 & 0x07) << 8;
        if (length < 4) {
            qCDebug(lc_connection) << "WRONG FRAME LENGTH!!! :" << length;
            drop_to_flag(1, "Pseudo HDLC frame dropped:");
            continue;
        }
        // Taken only whole: a 0x7E inside the payload is no end of the frame.
        if (buffer.size() < length + 2)
            return false;
        if (buffer[length + 1] != flag) {
            drop_to_flag(1, "Pseudo HDLC frame without its closing flag, dropped:");
            continue;
        }
        frame = buffer.left(length + 2);
        buffer.remove(0, length + 2);
        payload = frame.mid(3, length - 4);
        uint16_t crc = 0xFFFF;
        for (int i = 1; i < length - 1; ++i)
            crc = crc16_x25_update(crc, uint8_t(frame[i]));
        crc = uint16_t(~crc);
        fcs_ok = quint8(frame[length - 1]) == (crc & 0xFF) && quint8(frame[length]) == (crc >> 8);
        return true;
    }
}
