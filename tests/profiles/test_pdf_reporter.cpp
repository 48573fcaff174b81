// The PDF report: its bands and table read back with poppler's tools, refused and padded
// rows, and a save that reports failure.

#include "profiles/pdf_reporter.h"

#include "common/clock.h"
#include "common/scripted_prompt.h"
#include "tests/support/read_only_folder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {
// Builds reports in memory, inspects the resulting text document, then saves it and reads the PDF
// back with pdfinfo and pdftotext, which must be installed. Rows that are too short or too long,
// several tables in one report and saves that cannot succeed are covered too. The debug lines
// gathered here are filled by a message handler that is installed for a single call, so the list
// must be emptied before each use.
QStringList debug_lines;

// Qt takes a plain function as handler, which is why the lines go to a list outside the class.
// Messages of other types are dropped while it is installed.
void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        debug_lines << text;
}

// A failed start, a run over 60 seconds and a non-zero exit code all give an empty string, so the
// caller's check on the text fails.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Empty blocks outside any table right before each table of the document.
QList<int> empty_blocks_before_tables(const QTextDocument *doc)
{
    QList<int> counts;
    int empty = 0;
    QTextFrame::iterator it = doc->rootFrame()->begin();
    for (; !it.atEnd(); ++it) {
        // For a plain block currentFrame() is null and the cast gives null too, so blocks fall to
        // the branch below.
        if (qobject_cast<QTextTable *>(it.currentFrame())) {
            counts << empty;
            empty = 0;
        } else if (it.currentBlock().isValid()) {
            // Text starts the count again, so only the unbroken run of empty blocks touching the
            // table is counted.
            empty = it.currentBlock().text().isEmpty() ? empty + 1 : 0;
        }
    }
    return counts;
}

// Five titles fix the table at five columns, the width that the rows are padded to or refused
// against.
const QStringList titles = {"Счетчик", "Профиль", "Индекс", "Время", "A+, кВт⋅ч"};
} // namespace

class TestPdfReporter : public QObject
{
    Q_OBJECT
private slots:
    void report_reads_back()
    {
        FakeClock clock(QDateTime(QDate(2026, 12, 26), QTime(19, 45, 30)));
        ScriptedPrompt prompts;
        PDF_Reporter report;
        report.clear();
        report.add_title(QStringLiteral("Отчет"));
        report.add_subtitle(QStringLiteral("Профили"));
        report.add_date_band();
        report.add_table(titles);

        debug_lines.clear();
        // Swapped in around one AddData only and put back before the next check, since a failing
        // check returns at once and would leave the handler installed.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        report.AddData({"012345678", "1.0.99.1.0.255"});
        qInstallMessageHandler(previous);
        const QString padded = QStringLiteral("Adding element to string list!!!");
        // Two values for five columns: one debug line for each of the three cells padded.
        QCOMPARE(debug_lines, (QStringList{padded, padded, padded}));

        // One value too many: the whole row is refused with a message, not cut to five.
        report.AddData({"1", "2", "3", "4", "5", "6"});
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().kind, ScriptedPrompt::Kind::Message);
        QCOMPARE(prompts.shown.first().icon, Prompt::Icon::Critical);
        QCOMPARE(prompts.shown.first().title, QStringLiteral("AddData"));
        QCOMPARE(prompts.shown.first().text, QStringLiteral("Too many elements to paste wait 5 got6"));

        report.AddData({"987654321", "1.0.99.1.0.255", "7", "26.12.2026 19:00:00", "<b>12.5</b> &amp;"});

        const QTextTable *table
            = qobject_cast<QTextTable *>(report.document()->rootFrame()->childFrames().value(0));
        QVERIFY(table);
        // The header, the padded row and the full row; the refused one left nothing behind.
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 5);
        QCOMPARE(table->format().headerRowCount(), 1);
        QCOMPARE(table->format().cellPadding(), 5.0);
        QCOMPARE(table->format().border(), 1.0);
        QCOMPARE(table->format().borderStyle(), QTextFrameFormat::BorderStyle_Ridge);
        QCOMPARE(table->cellAt(1, 2).firstCursorPosition().block().text(), QString());
        // Markup in a value must stay literal text and not turn into bold type or a bare
        // ampersand.
        QCOMPARE(table->cellAt(2, 4).firstCursorPosition().block().text(),
                 QStringLiteral("<b>12.5</b> &amp;"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("отчет.pdf"));
        QVERIFY(report.save_pdf(path));
        // Hidden files are listed as well, so a temporary file left by the save would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"отчет.pdf"});

        const QString info = run(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // 594 mm is 594 / 25.4 * 72 = 1683.8 points and 420 mm is 1190.6, hence the small
        // tolerance.
        QVERIFY(qAbs(size.captured(1).toDouble() - 1684) < 1.5); // A2 landscape
        QVERIFY(qAbs(size.captured(2).toDouble() - 1191) < 1.5);

        const QString text
            = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        const QStringList in_order = {"Отчет",
                                      "Профили",
                                      "26.12.2026 19:45",
                                      "Счетчик",
                                      "Профиль",
                                      "Индекс",
                                      "Время",
                                      "A+, кВт⋅ч",
                                      "012345678",
                                      "987654321",
                                      "26.12.2026 19:00:00",
                                      "<b>12.5</b> &amp;"};
        int at = 0;
        for (const QString &t : in_order) {
            // Each search starts behind the previous match, so the texts must appear in this
            // order, not merely be present.
            const int found = text.indexOf(t, at);
            QVERIFY2(found >= 0, qPrintable(t + " not in order in:\n" + text));
            at = found + t.size();
        }
        // The refused row would have ended its line with the 6; no accepted row ends so.
        QVERIFY(!text.contains(QStringLiteral("6\n")));
    }

    void bands_before_the_first_table_follow_each_other()
    {
        PDF_Reporter report;
        report.add_title(QStringLiteral("Отчет"));
        report.add_subtitle(QStringLiteral("Профили"));
        report.add_date_band();
        report.add_table(titles);
        report.add_table({"a", "b"});
        report.add_table({"c"});
        const QList<int> before = empty_blocks_before_tables(report.document());
        QCOMPARE(before.size(), 3);
        // Each later table has two more empty blocks before it than the first. Comparing with the
        // first keeps the test free of its absolute count.
        QCOMPARE(before.at(1), before.at(0) + 2);
        QCOMPARE(before.at(2), before.at(0) + 2);

        // Rows go to the table added last.
        report.AddData({"x"});
        const QList<QTextFrame *> tables = report.document()->rootFrame()->childFrames();
        // Header plus "x" in the third table, while the first still has its header alone.
        QCOMPARE(qobject_cast<QTextTable *>(tables.at(2))->rows(), 2);
        QCOMPARE(qobject_cast<QTextTable *>(tables.at(0))->rows(), 1);

        report.clear();
        QCOMPARE(report.document()->rootFrame()->childFrames().size(), 0);
        report.add_table({"d"});
        // Only the empty document's own block: the count of tables started again.
        QCOMPARE(empty_blocks_before_tables(report.document()), QList<int>{1});
    }

    void a_failed_save_is_reported()
    {
        PDF_Reporter report;
        report.add_title(QStringLiteral("Отчет"));
        ReadOnlyFolder read_only;
        {
            // Has a scope of its own so that it ends before the folder is examined.
            UnprivilegedFiles as_nobody;
            QVERIFY(!report.save_pdf(read_only.file(QStringLiteral("report.pdf"))));
        }
        QVERIFY(read_only.is_empty());

        QTemporaryDir dir;
        QVERIFY(!report.save_pdf(dir.filePath(QStringLiteral("missing/report.pdf"))));
        // A folder already has the target's name, so the save cannot put a file there.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("report.pdf")));
        QVERIFY(!report.save_pdf(dir.filePath(QStringLiteral("report.pdf"))));
        // Only that folder may remain: no partial file, and no "missing" folder created on the
        // way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"report.pdf"});
    }
};

// Laying out text needs fonts, and so a GUI application object.
QTEST_MAIN(TestPdfReporter)
#include "test_pdf_reporter.moc"
