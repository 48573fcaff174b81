#pragma once

// Byte strings written as hexadecimal in test tables.

#include <QByteArray>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
