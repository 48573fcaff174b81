#pragma once

// Communication-software versions from the texts the meter reports. Any failure gives {0, 0}.

#include "common/types.h"

#include <QByteArray>
#include <QString>

// "a.b.c.d": major = c, minor = d.
Version_Communication_Soft version_from_full_string(const QByteArray &text);
// First character = major, the rest = minor: "76" is 7.6, "710" is 7.10.
Version_Communication_Soft version_from_compact_string(const QString &text);
Version_Communication_Soft version_from_strings(const QString &major, const QString &minor);
// "major.minor" in decimal.
QString version_to_string(const Version_Communication_Soft &version);
