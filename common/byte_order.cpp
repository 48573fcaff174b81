/*
 * Reads and writes unsigned integers of a chosen byte count in either byte order; the readers
 * fetch through byte_at, which checks the bounds.
 */
#include "common/byte_order.h"

uint8_t byte_at(const QByteArray &bytes, int at)
{
    return at >= 0 && at < bytes.size() ? uint8_t(bytes[at]) : 0;
}

uint32_t be_at(const QByteArray &bytes, int at, int count)
{
    uint32_t value = 0;
    // Bytes 12 34 give 0x1234; if the answer ends after 12, a count of 2 gives 0x1200.
    for (int i = 0; i < count; ++i)
        value = value << 8 | byte_at(bytes, at + i);
    return value;
}

uint32_t le_at(const QByteArray &bytes, int at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | byte_at(bytes, at + i);
    return value;
}

void append_be(QByteArray &out, uint64_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        out.append(char(uint8_t(value >> shift)));
}

void append_le(QByteArray &out, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(char(uint8_t(value >> (8 * i))));
}
