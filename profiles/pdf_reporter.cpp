/*
 * Builds a text document element by element through one shared cursor and prints it to a PDF.
 * Elements begin with start_element, which brings the cursor back to the end of the document, so
 * they appear in the order of the calls. AddData writes into the table that last_table points to
 * and checks rows against column_count, so add_table has to come first. save_pdf can be called
 * once the content is complete.
 */
#include "profiles/pdf_reporter.h"

#include "common/clock.h"
#include "common/prompt.h"
#include "common/save_target.h"
#include "profiles/log.h"

#include <QFile>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {
QTextCharFormat bold_arial(int point_size)
{
    QTextCharFormat format;
    // 75 is QFont::Bold on the 0 to 99 weight scale of Qt 5; false means not italic.
    format.setFont(QFont(QStringLiteral("Arial"), point_size, 75, false));
    return format;
}

QTextBlockFormat band(Qt::Alignment alignment, bool margins, bool grey)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    if (margins) {
        format.setTopMargin(5);
        format.setBottomMargin(5);
    }
    if (grey)
        format.setBackground(QBrush(QColor(QStringLiteral("lightGray"))));
    return format;
}

const QTextCharFormat &title_font()
{
    // Built on first use, not at program start, when there is no QGuiApplication yet for a QFont.
    static const QTextCharFormat f = bold_arial(24);
    return f;
}
const QTextCharFormat &band_font()
{
    static const QTextCharFormat f = bold_arial(12);
    return f;
}

// QPrinter says nothing when it cannot write; the file it leaves tells.
bool holds_pdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    if (!f.read(5).startsWith("%PDF-"))
        return false;
    // The end marker stands in the last bytes of a complete PDF, so a file cut short fails here.
    // qMax keeps the offset from going negative for files of 16 to 31 bytes.
    f.seek(qMax<qint64>(0, f.size() - 32));
    return f.readAll().contains("%%EOF");
}
} // namespace

PDF_Reporter::PDF_Reporter(QObject *parent) : QObject(parent), doc(new QTextDocument(this))
{
    cursor = new QTextCursor(doc);
    // Taken while the document is still empty, so later elements can return to unstyled text.
    default_char_format = cursor->charFormat();
    default_block_format = cursor->blockFormat();
}

PDF_Reporter::~PDF_Reporter()
{
    // QTextCursor is not a QObject and has no parent to delete it; the document, a child of this
    // object, goes afterwards.
    delete cursor;
}

void PDF_Reporter::clear()
{
    doc->clear();
    cursor->movePosition(QTextCursor::End);
    table_count = 0;
    column_count = 0;
    last_table = nullptr;
}

void PDF_Reporter::start_element()
{
    // AddData leaves the cursor inside a table cell; without this move the next element would land
    // there.
    cursor->movePosition(QTextCursor::End);
    // The count is not reset between elements, so after the first table each later element is set
    // off by two blocks.
    if (table_count > 0) {
        cursor->insertBlock();
        cursor->insertBlock();
        cursor->movePosition(QTextCursor::End);
    }
}

void PDF_Reporter::add_title(const QString &text)
{
    start_element();
    cursor->setCharFormat(title_font());
    cursor->insertBlock(band(Qt::AlignHCenter | Qt::AlignVCenter, true, false), title_font());
    cursor->insertText(text, title_font());
    cursor->setBlockCharFormat(default_char_format);
    cursor->insertBlock(cursor->blockFormat(), default_char_format);
}

void PDF_Reporter::add_subtitle(const QString &text)
{
    start_element();
    const QTextBlockFormat format = band(Qt::AlignLeft, true, true);
    cursor->setCharFormat(band_font());
    cursor->insertBlock(format, band_font());
    cursor->insertText(text, band_font());
    cursor->setBlockCharFormat(default_char_format);
    // The grey block that follows takes the date band.
    cursor->insertBlock(format, default_char_format);
}

void PDF_Reporter::add_date_band()
{
    start_element();
    // Formats the current block instead of inserting one, so that right after add_subtitle it
    // fills the grey block left there.
    cursor->setBlockFormat(band(Qt::AlignLeft, false, true));
    cursor->setBlockCharFormat(band_font());
    cursor->insertText(app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm")), band_font());
    // Back to the default formats, or what follows would stay grey and bold.
    cursor->insertBlock(default_block_format, default_char_format);
}

void PDF_Reporter::add_table(const QStringList &titles)
{
    if (titles.isEmpty())
        return;
    start_element();
    QTextTableFormat format;
    format.setCellPadding(5);
    format.setCellSpacing(0);
    // A header row is repeated at the top of each page the table runs onto.
    format.setHeaderRowCount(1);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Ridge);
    format.setBorderBrush(QBrush(Qt::black));
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    last_table = cursor->insertTable(1, titles.size(), format);
    for (int c = 0; c < titles.size(); ++c)
        last_table->cellAt(0, c).firstCursorPosition().insertText(titles.at(c));
    ++table_count;
    column_count = titles.size();
}

void PDF_Reporter::AddData(QStringList values)
{
    // Two values for three columns get one empty cell; the list is a copy, so the caller's stays
    // as it was.
    while (values.size() < column_count) {
        qCDebug(lc_profiles) << "Adding element to string list!!!";
        values.append(QString());
    }
    if (values.size() > column_count) {
        prompt().critical(
            nullptr, tr("AddData"),
            tr("Too many elements to paste wait %1 got%2").arg(column_count).arg(values.size()));
        return;
    }
    if (!last_table)
        return;
    last_table->appendRows(1);
    const int row = last_table->rows() - 1;
    for (int c = 0; c < values.size(); ++c) {
        *cursor = last_table->cellAt(row, c).firstCursorPosition();
        cursor->insertText(values.at(c));
    }
}

bool PDF_Reporter::save_pdf(const QString &file_name)
{
    SaveTarget target(file_name);
    if (!target.is_ready())
        return false;
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A2));
        printer.setOutputFileName(target.temp_path());
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Point);
        printer.setPageOrientation(QPageLayout::Landscape);
        // Depends on the size, margins and orientation set above, so it comes after them. With a
        // page size of its own the document is already paginated and prints as laid out.
        doc->setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size());
        doc->print(&printer);
    }
    // On failure the function returns without commit, so the printed file does not replace the
    // target.
    if (!holds_pdf(target.temp_path()))
        return false;
    return target.commit();
}
