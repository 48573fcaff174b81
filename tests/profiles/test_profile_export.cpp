// The profile page's export: the suffix picks PDF or XLSX (a name without one takes the
// chosen filter's), the files are read back with pdfinfo/pdftotext and openpyxl; the exported
// table is the one the page shows.

#include "tests/profiles/page_rig.h"

#include "profiles/tmodel_log.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "tests/support/log_capture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/xlsx_reader.h"

#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace page_rig;

namespace {

const uint day0 = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
constexpr uint H = 3600;

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A load profile of the maker's meter at 6.1 with a gap of two hours: four rows, the two
// fillers without an index.
void read_archive(Rig &rig)
{
    rig.meter(true, 6, 1);
    rig.choose(15);
    const uint times[] = {day0 + 10 * H, day0 + 13 * H};
    rig.script_archive(15, archive_info(15, 1000, 2, 0), [&](int i) {
        return archive_record(i, times[i], {{"1.0.1.8.1.255", 5.5 + i}, {"1.0.1.6.0.255", 0.5}});
    });
    rig.script_archive(14, archive_info(14, 100, 0, 0), [](int) { return QByteArray(); });
    QVERIFY(rig.read());
    QCOMPARE(rig.page.log_model()->rowCount(), 4);
}

// Entries of a DLMS load profile, three unless told.
void read_dlms(Rig &rig, int entries = 3)
{
    rig.meter(false, 7, 0);
    rig.choose(15);
    rig.script_profile(15, entries);
    QVERIFY(rig.read());
    QCOMPARE(rig.page.pdu_model()->rowCount(), entries);
}

QJsonObject first_sheet(const QString &path)
{
    return read_xlsx(path).value("sheets").toArray().at(0).toObject();
}

// The system's locale for a while.
struct ScopedLocale
{
    QLocale previous;
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous); }
};

} // namespace

class TestProfileExport : public QObject
{
    Q_OBJECT

private slots:
    void suffix_picks_the_format_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << "profile.pdf" << true;
        QTest::newRow("xlsx") << "profile.xlsx" << false;
        // Only "pdf" exactly writes a PDF; the name is used as typed.
        QTest::newRow("PDF") << "profile.PDF" << false;
        QTest::newRow("csv") << "profile.csv" << false;
    }
    void suffix_picks_the_format()
    {
        QFETCH(QString, name);
        QFETCH(bool, pdf);
        QTemporaryDir dir;
        Rig rig;
        read_dlms(rig);
        const QString path = dir.filePath(name);
        rig.prompt.answer_file_name(path);
        rig.page.slot_click_bn_save_xls();
        QVERIFY2(rig.prompt.messages().isEmpty(), qPrintable(rig.prompt.messages().join('|')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        const ScriptedPrompt::Shown &dialog = rig.prompt.shown.value(0);
        QCOMPARE(dialog.kind, ScriptedPrompt::Kind::SaveFile);
        QCOMPARE(dialog.title, QStringLiteral("Сохранить файл"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(4);
        QCOMPARE(head == "%PDF", pdf);
        QCOMPARE(head == QByteArray("PK\x03\x04", 4), !pdf);
    }

    void pdf_report()
    {
        QTemporaryDir dir;
        Rig rig;
        read_archive(rig);
        const QString path = dir.filePath("report.pdf");
        QVERIFY(rig.page.export_pdf(rig.page.log_model(), path));
        const QString info = run("pdfinfo", {path});
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(qAbs(size.captured(1).toDouble() - 1684) < 1.5); // A2 landscape
        QVERIFY(qAbs(size.captured(2).toDouble() - 1191) < 1.5);
        // The narrow columns wrap long cells, so the rows are checked by their values.
        const QString text = run("pdftotext", {"-layout", path, "-"});
        int at = 0;
        for (const QString &expected :
             {QStringLiteral("Отчет"), QStringLiteral("Профили"), QStringLiteral("счётчик"),
              QStringLiteral("Pmax, Вт"), QStringLiteral("6.500"), QStringLiteral("5.500")}) {
            const int found = text.indexOf(expected, at);
            QVERIFY2(found >= 0, qPrintable(expected + "\n" + text));
            at = found;
        }
        QCOMPARE(text.count(QStringLiteral("01.03.20")), 4);
    }

    void workbook_of_the_archive_table()
    {
        QTemporaryDir dir;
        Rig rig;
        rig.page.set_meter_serial_number("012345678ab");
        read_archive(rig);
        const QString path = dir.filePath("archive.xlsx");
        QVERIFY(rig.page.export_xlsx(rig.page.log_model(), path));
        const QJsonObject sheet = first_sheet(path);
        const QJsonObject cells = sheet.value("cells").toObject();
        const TModel_log *model = rig.page.log_model();
        QCOMPARE(cells.value("A1").toObject().value("value").toString(), model->column_title(0));
        QCOMPARE(cells.value("Y1").toObject().value("value").toString(), model->column_title(24));
        QVERIFY(!cells.contains("Z1"));
        QCOMPARE(sheet.value("heights").toObject().value("1").toDouble(), 80.0);
        const QJsonObject widths = sheet.value("widths").toObject();
        QVERIFY(!widths.contains("C"));
        for (const char *column : {"D", "E", "Y"})
            QVERIFY2(widths.value(column).toDouble() >= 25 && widths.value(column).toDouble() < 26, column);

        // The meter number, the profile and the time as texts, the number as the meter has it.
        QCOMPARE(cells.value("A2").toObject().value("value").toString(), QStringLiteral("012345678ab"));
        QCOMPARE(cells.value("A2").toObject().value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cells.value("B2").toObject().value("value").toString(), QStringLiteral("1.0.99.1.0.255"));
        QCOMPARE(cells.value("C2").toObject().value("value").toDouble(), 1.0);
        QCOMPARE(cells.value("D2").toObject().value("value").toString(),
                 QStringLiteral("01.03.2024 13:00:00"));
        QCOMPARE(cells.value("D2").toObject().value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cells.value("G2").toObject().value("type").toString(), QStringLiteral("n"));
        QCOMPARE(cells.value("G2").toObject().value("value").toDouble(), 6.5);
        // The fillers have no index: sheet column 3 stays empty.
        QVERIFY(!cells.contains("C3"));
        QVERIFY(!cells.contains("C4"));
        QCOMPARE(cells.value("C5").toObject().value("value").toDouble(), 0.0);
        QVERIFY(!cells.contains("A6"));
    }

    // The table and its report write a number alike, whatever the system's locale: a point
    // before the decimals and every digit the value has. Left to the view, a Russian system
    // would show "14,497" and "123457" beside the report's "14.497" and "123456.789".
    void table_and_report_write_numbers_alike()
    {
        const ScopedLocale russian(QLocale(QLocale::Russian, QLocale::Russia));
        QTemporaryDir dir;
        Rig rig;
        rig.meter(true, 7, 0); // the maker's thousandths, no scalers
        rig.choose(13);
        rig.script_profile(13, 1);
        rig.link.answer(
            get_captured_object_list_profile_month,
            ScriptedLink::Answer::value(QVariantList{"0.0.1.0.0.255", "1.0.1.8.0.255", "1.0.2.8.0.255"}));
        rig.link.answer(get_records_profile_month,
                        ScriptedLink::Answer::value(QVariantList{QVariant(QVariantList{
                            date_time_to_cosem(first_entry_time(), true), 14497u, 123456789u})}));
        QVERIFY(rig.read());
        const QTableView *view = rig.page.table_view();
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        QStringList shown;
        for (int c : {4, 5})
            shown << delegate->displayText(view->model()->index(0, c).data(), view->locale());
        QCOMPARE(shown, (QStringList{"14.497", "123456.789"}));

        const QString path = dir.filePath("report.pdf");
        QVERIFY(rig.page.export_pdf(rig.page.pdu_model(), path));
        const QString text = run("pdftotext", {"-layout", path, "-"});
        for (const QString &number : shown)
            QVERIFY2(text.contains(number), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("14,497")), qPrintable(text));
    }

    // A read the link cut exports what it read, and the files say the table is partial: the
    // workbook after an empty row below the last, the report under its subtitle.
    void cut_read_exports_as_partial()
    {
        QTemporaryDir dir;
        Rig rig;
        rig.meter(true, 6, 2);
        rig.choose(13);
        rig.script_profile(13, 10);
        int answered = 0;
        rig.link.answer(get_records_profile_month, answered_then_gone(3, answered, entries_asked));
        rig.page.slot_read_log();
        QVERIFY(QTest::qWaitFor([&] { return answered == 4; }, 5000));
        rig.page.slot_disconnect();
        QCOMPARE(rig.page.pdu_model()->rowCount(), 3);
        const QString note = QStringLiteral("Таблица неполная. ") + rig.page.cut_read_text();
        QVERIFY(note.contains(QStringLiteral("3 из 10")));

        const QString xlsx = dir.filePath("cut.xlsx");
        rig.prompt.answer_file_name(xlsx);
        rig.page.slot_click_bn_save_xls();
        const QJsonObject cells = first_sheet(xlsx).value("cells").toObject();
        QVERIFY(cells.contains("A4"));
        QVERIFY(!cells.contains("A5"));
        QCOMPARE(cells.value("A6").toObject().value("value").toString(), note);
        const QString pdf = dir.filePath("cut.pdf");
        rig.prompt.answer_file_name(pdf);
        rig.page.slot_click_bn_save_xls();
        const QString text = run("pdftotext", {"-raw", pdf, "-"}).simplified();
        QVERIFY2(text.contains(note), qPrintable(text));
        QVERIFY2(rig.prompt.messages().isEmpty(), qPrintable(rig.prompt.messages().join('|')));

        // A read to its end exports no note.
        rig.link.answer(get_records_profile_month, entries_asked);
        QVERIFY(rig.read());
        rig.prompt.answer_file_name(xlsx);
        rig.page.slot_click_bn_save_xls();
        const QJsonObject whole = first_sheet(xlsx).value("cells").toObject();
        QVERIFY(whole.contains("A11"));
        QVERIFY(!whole.contains("A12") && !whole.contains("A13"));
    }

    void workbook_of_the_dlms_table()
    {
        QTemporaryDir dir;
        Rig rig;
        read_dlms(rig);
        const QString path = dir.filePath("dlms.xlsx");
        QVERIFY(rig.page.export_xlsx(rig.page.pdu_model(), path));
        const QJsonObject cells = first_sheet(path).value("cells").toObject();
        QCOMPARE(cells.value("A2").toObject().value("value").toString(), QStringLiteral("012345678"));
        QCOMPARE(cells.value("A2").toObject().value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cells.value("E1").toObject().value("value").toString(),
                 rig.page.pdu_model()->column_title(4));
        QVERIFY(!cells.contains("F1"));
        QCOMPARE(cells.value("C2").toObject().value("type").toString(), QStringLiteral("n"));
        QCOMPARE(cells.value("E2").toObject().value("type").toString(), QStringLiteral("n"));
        QVERIFY(!cells.value("D2").toObject().value("value").toString().isEmpty());
        QVERIFY(cells.contains("E4"));
    }

    void name_without_suffix_takes_the_filters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("entries");
        QTest::newRow("xlsx filter") << "profile" << "MS Excel (*.xlsx)" << "profile.xlsx" << 3;
        QTest::newRow("pdf filter") << "profile" << "Файлы PDF (*.pdf)" << "profile.pdf" << 3;
        QTest::newRow("trailing dot") << "profile." << "Файлы PDF (*.pdf)" << "profile.pdf" << 3;
        // A suffix the user typed stays, whichever filter was chosen.
        QTest::newRow("typed pdf, xlsx filter") << "profile.pdf" << "MS Excel (*.xlsx)" << "profile.pdf" << 3;
        // A report long enough that its layout runs in steps.
        QTest::newRow("pdf filter, 2000 entries") << "profile" << "Файлы PDF (*.pdf)" << "profile.pdf" << 2000;
    }
    // A name typed without a suffix takes the chosen filter's and is written in its format,
    // with no box; the export runs where Qt's objects may live, so Qt warns of no timer used
    // on a thread it did not start.
    void name_without_suffix_takes_the_filters()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QFETCH(int, entries);
        QTemporaryDir dir;
        Rig rig;
        read_dlms(rig, entries);
        LogCapture log;
        rig.prompt.answer_filter(filter);
        rig.prompt.answer_file_name(dir.filePath(name));
        rig.page.slot_click_bn_save_xls();
        QVERIFY2(rig.prompt.messages().isEmpty(), qPrintable(rig.prompt.messages().join('|')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
        QFile file(dir.filePath(saved));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4) == "%PDF", saved.endsWith(".pdf"));
        for (const char *warning : {"QBasicTimer", "QObject::"})
            QVERIFY2(!log.contains(warning), qPrintable(log.lines().join('\n')));
        // Cancelled: nothing at all.
        rig.prompt.clear();
        rig.page.slot_click_bn_save_xls();
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
    }

    // After the combo moves on, the table on screen is still the one exported.
    void shown_model_after_a_combo_change_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::newRow("maker's archive, then billing") << true;
        QTest::newRow("DLMS, then billing") << false;
    }
    void shown_model_after_a_combo_change()
    {
        QFETCH(bool, archive);
        QTemporaryDir dir;
        Rig rig;
        if (archive)
            read_archive(rig);
        else
            read_dlms(rig);
        rig.choose(13);
        const QString path = dir.filePath("shown.xlsx");
        rig.prompt.answer_file_name(path);
        rig.page.slot_click_bn_save_xls();
        const QJsonObject cells = first_sheet(path).value("cells").toObject();
        QCOMPARE(cells.contains("A5"), archive);
        QVERIFY(cells.contains("A4"));
        QCOMPARE(cells.contains("Y1"), archive);
    }

    void unwritable_file_is_reported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "profile.xlsx";
        QTest::newRow("pdf") << "profile.pdf";
    }
    void unwritable_file_is_reported()
    {
        QFETCH(QString, name);
        Rig rig;
        read_dlms(rig);
        ReadOnlyFolder folder;
        const QString path = folder.file(name);
        rig.prompt.answer_file_name(path);
        {
            UnprivilegedFiles as_nobody;
            rig.page.slot_click_bn_save_xls();
        }
        QVERIFY(folder.is_empty());
        QCOMPARE(rig.prompt.shown.size(), 2);
        QCOMPARE(rig.prompt.shown[1].icon, Prompt::Icon::Critical);
        QVERIFY2(rig.prompt.shown[1].text.contains(path), qPrintable(rig.prompt.shown[1].text));
    }
};

QTEST_MAIN(TestProfileExport)
#include "test_profile_export.moc"
