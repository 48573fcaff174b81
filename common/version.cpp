/*
 * Parses version texts into a number pair and formats it back. The three parsers only split their
 * input; make_version does the conversion for them, so bad numbers fail alike.
 */
#include "common/version.h"

#include <QList>

namespace {
Version_Communication_Soft make_version(const QString &major, const QString &minor)
{
    bool ok_major = false;
    bool ok_minor = false;
    const short ma = major.toShort(&ok_major, 10);
    const short mi = minor.toShort(&ok_minor, 10);
    // One bad half discards both. toShort also fails on empty text and overflow, so minor "40000"
    // yields {0, 0}.
    if (!ok_major || !ok_minor)
        return {};
    return {ma, mi};
}
} // namespace

Version_Communication_Soft version_from_full_string(const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    // split keeps empty parts: "1.2.3." passes the count, then fails conversion.
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return {};
    return make_version(QString::fromLatin1(parts[2]), QString::fromLatin1(parts[3]));
}

Version_Communication_Soft version_from_compact_string(const QString &text)
{
    if (text.size() <= 1)
        return {};
    return make_version(text.left(1), text.mid(1));
}

Version_Communication_Soft version_from_strings(const QString &major, const QString &minor)
{
    if (major.isEmpty() || minor.isEmpty())
        return {};
    return make_version(major, minor);
}

QString version_to_string(const Version_Communication_Soft &version)
{
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor);
}
