#pragma once

// Rows of the Markdown tables kept as test fixtures: the cells of every line that starts
// with "| " and a digit, trimmed, with one pair of surrounding double quotes taken off and
// "\n" read as a line feed.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

inline QList<QStringList> markdown_table_rows(const QString &path)
{
    QList<QStringList> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.startsWith("| ") || line.size() < 3 || !QChar(line.at(2)).isDigit())
            continue;
        QStringList cells = QString::fromUtf8(line).split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2);
        for (QString &c : cells) {
            c = c.trimmed();
            if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
                c = c.mid(1, c.size() - 2);
            c.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        rows << cells;
    }
    return rows;
}
