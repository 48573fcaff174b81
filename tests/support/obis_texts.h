#pragma once

// Codes as the display lists take and give them: dotted texts "a.b.c.d.e.f".

#include "common/obis.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

inline QVariantList texts(const QStringList &list)
{
    QVariantList out;
    for (const QString &t : list)
        out << t;
    return out;
}

inline QStringList dotted(const std::vector<OBIS> &codes)
{
    QStringList out;
    for (const OBIS &o : codes)
        out << obis_to_string(o);
    return out;
}
