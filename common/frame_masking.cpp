/*
 * Finds the secret bytes of an HDLC frame and writes the frame as hex with those bytes hidden.
 * masked_frame_hex steps over both addresses to the information field, marks ranges in a mask with
 * one flag per frame byte, then prints from frame and mask together. Authentication messages are
 * searched element by element with ber_length; for other requests the fixed descriptor size gives
 * the start of the secret part.
 */
#include "common/frame_masking.h"

#include <QVector>

namespace {

// Octets of one HDLC address field: 7 bits each, the last octet has bit 0 set
// (IEC 62056-46 6.4.2.1); at most 4.
int address_length(const QByteArray &f, int at)
{
    // The octets 02 23 give 2, as bit 0 is first set in the second one; -1 means no last octet was
    // found within four octets or the frame.
    for (int n = 1; n <= 4 && at + n <= f.size(); ++n)
        if (quint8(f[at + n - 1]) & 1)
            return n;
    return -1;
}

void mask_range(QVector<bool> &mask, int from, int to)
{
    for (int i = qMax(from, 0); i < qMin(to, mask.size()); ++i)
        mask[i] = true;
}

// AARQ (0x60) and AARE (0x61): mask the content of the authentication value element
// (calling 0xAC, responding 0xAA).
void mask_acse(const QByteArray &f, int apdu, int end, QVector<bool> &mask)
{
    int field = 0, length = 0;
    if (!ber_length(f, apdu + 1, end, field, length))
        return;
    int at = apdu + 1 + field;
    const int stop = qMin(end, at + length);
    while (at < stop) {
        const quint8 tag = quint8(f[at]);
        if (!ber_length(f, at + 1, stop, field, length))
            return;
        const int content = at + 1 + field;
        if (tag == 0xAC || tag == 0xAA)
            mask_range(mask, content, content + length);
        // Steps over the whole element, so bytes inside its content are not taken for a tag.
        at = content + length;
    }
}

} // namespace

bool ber_length(const QByteArray &f, int at, int end, int &field, int &length)
{
    if (at >= end)
        return false;
    const quint8 first = quint8(f[at]);
    if (first < 0x80) {
        field = 1;
        length = first;
        return true;
    }
    const int n = first & 0x7F;
    // The long form is read with one or two length bytes: 81 80 gives field 2 and length 128, 82
    // 01 00 gives field 3 and length 256.
    if (n < 1 || n > 2 || at + n >= end)
        return false;
    length = 0;
    for (int i = 1; i <= n; ++i)
        length = length << 8 | quint8(f[at + i]);
    field = 1 + n;
    return true;
}

QString masked_frame_hex(const QByteArray &frame, bool secret_request)
{
    QVector<bool> mask(frame.size(), false);
    // 7E, format (2), destination, source, control, HCS (2), information, FCS (2), 7E.
    const int dst = 3;
    const int dst_len = address_length(frame, dst);
    const int src_len = dst_len > 0 ? address_length(frame, dst + dst_len) : -1;
    if (frame.size() > 0 && quint8(frame[0]) == 0x7E && src_len > 0) {
        // With one-octet addresses the information starts at 3 + 1 + 1 + 1 + 2 = 8, which puts the
        // control octet at info - 3 = 5.
        const int info = dst + dst_len + src_len + 1 + 2;
        const int end = frame.size() - 3;
        // The LLC header is E6 E6 00 or E6 E7 00; clearing bit 0 of its second byte accepts both.
        const bool llc = info + 3 <= end && quint8(frame[info]) == 0xE6
                         && (quint8(frame[info + 1]) & 0xFE) == 0xE6 && frame[info + 2] == '\0';
        // Bit 0 of the control octet is clear in information frames only.
        const bool i_frame = info - 3 < frame.size() && !(quint8(frame[info - 3]) & 1);
        if (llc) {
            const int apdu = info + 3;
            const quint8 tag = apdu < end ? quint8(frame[apdu]) : 0;
            // Descriptor of SET and ACTION normal: tag, choice, invoke id, class (2), OBIS (6),
            // attribute or method; the parameter follows.
            const int parameter = apdu + 12;
            const int class_id =
                apdu + 5 <= end ? (quint8(frame[apdu + 3]) << 8 | quint8(frame[apdu + 4])) : -1;
            const int member = parameter - 1 < end ? quint8(frame[parameter - 1]) : -1;
            if (tag == 0x60 || tag == 0x61)
                mask_acse(frame, apdu, end, mask);
            else if (secret_request
                     || (tag == 0xC3 && (class_id == 15 || class_id == 64))
                     || (tag == 0xC1 && class_id == 15 && member == 7))
                mask_range(mask, parameter, end);
        } else if (secret_request && i_frame && info < end) {
            mask_range(mask, info, end);
        }
    }
    QString out;
    out.reserve(frame.size() * 3);
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < frame.size(); ++i) {
        if (i)
            out += QLatin1Char(' ');
        if (mask[i]) {
            out += QLatin1String("**");
        } else {
            out += QLatin1Char(digits[quint8(frame[i]) >> 4]);
            out += QLatin1Char(digits[quint8(frame[i]) & 15]);
        }
    }
    return out;
}
