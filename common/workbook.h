#pragma once

// An XLSX workbook built in memory and written with libxlsxwriter on save(). libxlsxwriter
// needs the file name and every sheet name before the first cell, so the cells wait here.
//
// A new workbook holds one sheet, "Sheet1", which is current. Rows and columns count from 1.
// Numbers (integers, unsigned, floating point) become number cells; texts and byte strings
// (taken as UTF-8) become string cells, never formulas, so a text starting with "=" stays a
// text; an invalid value writes nothing; any other value is written as its text.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

class Workbook
{
public:
    enum class Align { Default, Center }; // Center: horizontally centred

    Workbook();

    // Adds a sheet and makes it current. Refused (false, nothing changes) for an empty name,
    // one longer than 31 characters, one holding any of []:*?/\ or one already in use
    // (letter case ignored, as Excel does).
    bool add_sheet(const QString &name);
    // False, with nothing changed, when no sheet is called old_name or new_name is refused.
    bool rename_sheet(const QString &old_name, const QString &new_name);
    QStringList sheet_names() const;
    QString current_sheet() const;

    // Writes into the current sheet; a later write to the same cell replaces the earlier one.
    // False when nothing is written: an invalid value, a cell outside the sheet's limits or a
    // text longer than a cell holds.
    bool write(int row, int column, const QVariant &value, Align align = Align::Default);
    void set_column_width(int column, double width);
    void set_row_height(int row, double height);

    // Writes a temporary file in the target's folder and renames it into place. False on any
    // failure, and then no file is left behind (an existing file keeps its contents).
    bool save(const QString &file_name) const;

    static bool is_valid_sheet_name(const QString &name);

private:
    struct Cell
    {
        int row;
        int column;
        bool is_number;
        bool centred;
        double number;
        QByteArray text; // UTF-8
    };
    struct Sheet
    {
        QString name;
        std::vector<Cell> cells; // in write order; the library keeps the last of a cell
        std::map<int, double> column_widths;
        std::map<int, double> row_heights;
    };

    int sheet_index(const QString &name) const;

    std::vector<Sheet> sheets;
    int current = 0;
};
