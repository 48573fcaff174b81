#include "common/workbook.h"

#include "common/number_text.h"
#include "common/save_target.h"

#include <QFile>

#include <dlfcn.h>
#include <xlsxwriter.h>

namespace {
// libxlsxwriter writes its ZIP container through the system minizip, while QuaZip (firmware
// packages) exports a modified minizip under the very same symbol names. In one link namespace
// the first library loaded serves both, and the other crashes (a file name taken for a
// QIODevice, or the reverse). So libxlsxwriter is loaded into a link namespace of its own,
// where its calls can only reach its own minizip; the writer only ever calls it through this
// table.
struct XlsxApi
{
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_set_row) worksheet_set_row = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    // The C library of that namespace sets up its character tables per thread only for the
    // threads it started; a save on any other thread (an export off the window's thread)
    // sets them up first.
    void (*ctype_init)() = nullptr;

    template <class F>
    static bool resolve(void *library, const char *name, F &f)
    {
        f = reinterpret_cast<F>(dlsym(library, name));
        return f != nullptr;
    }

    // The loaded library, or nullptr when it cannot be had (the save then fails).
    static const XlsxApi *get()
    {
        static const XlsxApi *const api = [] () -> const XlsxApi * {
            void *library = dlmopen(LM_ID_NEWLM, XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return nullptr;
            static XlsxApi a;
            const bool ok = resolve(library, "workbook_new_opt", a.workbook_new_opt)
                            && resolve(library, "workbook_add_format", a.workbook_add_format)
                            && resolve(library, "format_set_align", a.format_set_align)
                            && resolve(library, "workbook_add_worksheet", a.workbook_add_worksheet)
                            && resolve(library, "worksheet_set_column", a.worksheet_set_column)
                            && resolve(library, "worksheet_set_row", a.worksheet_set_row)
                            && resolve(library, "worksheet_write_number", a.worksheet_write_number)
                            && resolve(library, "worksheet_write_string", a.worksheet_write_string)
                            && resolve(library, "workbook_close", a.workbook_close);
            resolve(library, "__ctype_init", a.ctype_init);
            return ok ? &a : nullptr;
        }();
        return api;
    }
};

constexpr int max_rows = 1048576;
constexpr int max_columns = 16384;
constexpr int max_sheet_name = 31;
constexpr int max_cell_text = 32767; // characters

int utf8_length(const QByteArray &text)
{
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool is_number_type(int type)
{
    return is_whole_number_type(type) || is_real_number_type(type);
}
} // namespace

Workbook::Workbook()
{
    sheets.push_back(Sheet{QStringLiteral("Sheet1"), {}, {}, {}});
}

bool Workbook::is_valid_sheet_name(const QString &name)
{
    if (name.isEmpty() || name.toUcs4().size() > max_sheet_name)
        return false;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    }
    return true;
}

int Workbook::sheet_index(const QString &name) const
{
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool Workbook::add_sheet(const QString &name)
{
    if (!is_valid_sheet_name(name) || sheet_index(name) >= 0)
        return false;
    sheets.push_back(Sheet{name, {}, {}, {}});
    current = static_cast<int>(sheets.size()) - 1;
    return true;
}

bool Workbook::rename_sheet(const QString &old_name, const QString &new_name)
{
    int index = -1;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].name == old_name)
            index = static_cast<int>(i);
    }
    if (index < 0 || !is_valid_sheet_name(new_name))
        return false;
    const int clash = sheet_index(new_name);
    if (clash >= 0 && clash != index)
        return false;
    sheets[index].name = new_name;
    return true;
}

QStringList Workbook::sheet_names() const
{
    QStringList names;
    for (const Sheet &s : sheets)
        names << s.name;
    return names;
}

QString Workbook::current_sheet() const
{
    return sheets[current].name;
}

bool Workbook::write(int row, int column, const QVariant &value, Align align)
{
    if (!value.isValid() || row < 1 || row > max_rows || column < 1 || column > max_columns)
        return false;
    Cell cell{row, column, false, align == Align::Center, 0.0, {}};
    const int type = value.userType();
    if (is_number_type(type)) {
        cell.is_number = true;
        // A float widened to a double would carry digits the float never had (0.1f is
        // 0.100000001490116...): the cell takes the number its shortest text reads as.
        cell.number = type == QMetaType::Float ? shortest_text(value.toFloat()).toDouble() : value.toDouble();
    } else if (type == QMetaType::QString) {
        cell.text = value.toString().toUtf8();
    } else if (type == QMetaType::QByteArray) {
        // Bytes that are not UTF-8 would make the sheet's XML unreadable.
        cell.text = QString::fromUtf8(value.toByteArray()).toUtf8();
    } else if (value.canConvert<QString>()) {
        cell.text = value.toString().toUtf8();
    } else {
        return false;
    }
    if (!cell.is_number && utf8_length(cell.text) > max_cell_text)
        return false;
    sheets[current].cells.push_back(std::move(cell));
    return true;
}

void Workbook::set_column_width(int column, double width)
{
    if (column >= 1 && column <= max_columns)
        sheets[current].column_widths[column] = width;
}

void Workbook::set_row_height(int row, double height)
{
    if (row >= 1 && row <= max_rows)
        sheets[current].row_heights[row] = height;
}

bool Workbook::save(const QString &file_name) const
{
    SaveTarget target(file_name);
    if (!target.is_ready())
        return false;

    const XlsxApi *x = XlsxApi::get();
    if (!x)
        return false;
    if (x->ctype_init)
        x->ctype_init();
    lxw_workbook_options options = {};
    lxw_workbook *book = x->workbook_new_opt(QFile::encodeName(target.temp_path()).constData(), &options);
    if (!book)
        return false;
    lxw_format *centred = x->workbook_add_format(book);
    x->format_set_align(centred, LXW_ALIGN_CENTER);

    bool ok = centred != nullptr;
    for (const Sheet &sheet : sheets) {
        if (!ok)
            break;
        lxw_worksheet *ws = x->workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!ws) {
            ok = false;
            break;
        }
        for (const auto &[column, width] : sheet.column_widths)
            ok = ok && x->worksheet_set_column(ws, column - 1, column - 1, width, nullptr) == LXW_NO_ERROR;
        for (const auto &[row, height] : sheet.row_heights)
            ok = ok && x->worksheet_set_row(ws, row - 1, height, nullptr) == LXW_NO_ERROR;
        for (const Cell &c : sheet.cells) {
            lxw_format *format = c.centred ? centred : nullptr;
            const lxw_error e
                = c.is_number
                      ? x->worksheet_write_number(ws, c.row - 1, c.column - 1, c.number, format)
                      : x->worksheet_write_string(ws, c.row - 1, c.column - 1, c.text.constData(), format);
            if (e != LXW_NO_ERROR) {
                ok = false;
                break;
            }
        }
    }
    // Closing also frees the workbook, so it runs after a failed fill too.
    const bool closed = x->workbook_close(book) == LXW_NO_ERROR;
    return ok && closed && target.commit();
}
