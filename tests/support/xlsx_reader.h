#pragma once

// Reads an XLSX file back with openpyxl, an independent reader, run by Debian's own python3
// (an interpreter earlier on PATH may lack the module). The result, as JSON:
//   {"sheets": [{"name": "...",
//                "cells": {"A1": {"value": ..., "type": "n"|"s"|"f"|..., "align": "center"|null}},
//                "widths": {"A": 25.7}, "heights": {"1": 80.0}}]}
// in the workbook's sheet order. A file openpyxl cannot read gives an empty object and a
// warning with its message.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QtGlobal>

inline QJsonObject read_xlsx(const QString &path)
{
    static const char script[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if not isinstance(v, (int, float, str)):
                v = str(v)
            cells[c.coordinate] = {"value": v, "type": c.data_type,
                                   "align": c.alignment.horizontal}
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    heights = {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None}
    out["sheets"].append({"name": ws.title, "cells": cells, "widths": widths,
                          "heights": heights})
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("openpyxl could not read %s: %s", qPrintable(path), p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
