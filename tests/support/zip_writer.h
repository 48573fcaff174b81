#pragma once

// Real ZIP archives for tests of the code that unpacks them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// A real ZIP archive with these entries, in this order; names are stored in `codec`.
inline bool write_zip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                      const char *codec = "IBM866")
{
    QuaZip zip(path);
    zip.setFileNameCodec(codec);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &entry : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)))
            return false;
        file.write(entry.second);
        file.close();
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}
