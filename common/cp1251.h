#pragma once

// Windows-1251, the 8-bit code page the Windows program and the meters' texts use.

#include <QByteArray>
#include <QString>

// The text's bytes. A character the code page lacks comes out as '?' and sets ok = false,
// since it would never read back as itself.
QByteArray to_cp1251(const QString &text, bool *ok = nullptr);
// The first character (a surrogate pair counts as one) the code page lacks; empty when none.
QString first_non_cp1251(const QString &text);
// Every byte maps to a character (0x98, unassigned, becomes U+FFFD).
QString from_cp1251(const QByteArray &bytes);
