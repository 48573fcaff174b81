#pragma once

// Answers and requests of the maker's archive commands as the tests build and read them.

#include "common/maker_archive.h"

#include <QByteArray>

// Archive-info answer, short layout: EF 0F, the archive, rec_size, then count_max, index_send,
// index_head, index_last and two zero words.
inline QByteArray archive_info(int archive, int count_max, int head, int last)
{
    QByteArray a = QByteArray::fromHex("EF0F");
    a.append(char(archive)).append(char(0x1E));
    for (int v : {count_max, 0, head, last, 0, 0})
        a.append(char(v >> 8)).append(char(v & 0xFF));
    return a;
}

// Index of a record request (EF 10 aa ii i0).
inline int requested_index(const QByteArray &command)
{
    return (uint8_t(command.at(3)) << 4) | (uint8_t(command.at(4)) >> 4);
}
