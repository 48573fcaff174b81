/*
 * Completes file names from a save dialog with the suffix found in the chosen filter's text.
 */
#include "common/filter_suffix.h"

#include <QFileInfo>
#include <QRegularExpression>

QString filter_suffix(const QString &filter)
{
    // The suffix may not contain an asterisk, so "*.*" does not match and gives an empty result.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)*]+)"));
    return pattern.match(filter).captured(1);
}

QString with_filter_suffix(const QString &path, const QString &chosen_filter)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QString suffix = filter_suffix(chosen_filter);
    if (suffix.isEmpty())
        return path;
    // "name." keeps its dot as the separator.
    return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffix;
}
