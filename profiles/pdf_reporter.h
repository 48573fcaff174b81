#pragma once

// A simple report printed to a PDF file: a title, a grey subtitle band, a grey band with the
// current date and time, and tables with a head row. Every text goes in as plain text.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;
class QTextTable;

class PDF_Reporter : public QObject
{
    Q_OBJECT
public:
    explicit PDF_Reporter(QObject *parent = nullptr);
    ~PDF_Reporter() override;

    void clear();
    void add_title(const QString &text);
    void add_subtitle(const QString &text);
    // The current local date and time, "dd.MM.yyyy hh:mm".
    void add_date_band();
    void add_table(const QStringList &titles);
    // One row of the table added last. Missing values become empty cells; a row with more
    // values than columns is refused with a message box.
    void AddData(QStringList values);
    // An A2 landscape page with 15-point margins. The PDF is printed to a temporary file
    // beside the target and renamed into place once it holds a PDF; false when no file
    // could be written (then none is left behind).
    bool save_pdf(const QString &file_name);

    const QTextDocument *document() const { return doc; }

private:
    void start_element();

    int table_count = 0;
    int column_count = 0;
    QTextCharFormat default_char_format;
    QTextBlockFormat default_block_format;
    QTextDocument *doc = nullptr;
    QTextCursor *cursor = nullptr;
    QPointer<QTextTable> last_table;
};
