/*
 * Saves journal models to xlsx workbooks and checks what lands in the cells by reading the files
 * back. A test fills its models, puts their addresses into a JournalTables at the slot of the
 * journal number, and passes that table with a choice number to save_journal_workbook. Choices 1
 * to 14 export that one slot, and 0 puts journals 1 to 13 on a sheet each. In a sheet, A1 holds
 * the journal's title, row 3 the column titles, and the records start at row 4. The last tests
 * cover saves that must fail or be cancelled and choices outside the range.
 */
#include "common/obis.h"
#include "journals/fixed_journal_models.h"
#include "journals/journal_export.h"
#include "journals/journal_models.h"
#include "journals/time_correction_model.h"
#include "journals/total_events_model.h"
#include "tests/journals/journal_test_support.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The explicit QVariant makes the result a list of one element that is itself the list of values.
// Without that wrap the braces could yield the flat list instead of one nested entry.
QVariantList entry(std::initializer_list<QVariant> values)
{
    return {QVariant(QVariantList(values))};
}

// One sheet as read back. Cells are keyed by reference such as "B4", each an object with a value
// and a type, and widths are keyed by column letter.
struct Sheet
{
    QString name;
    QJsonObject cells;
    QJsonObject widths;

    // A cell that is not in the sheet gives an undefined value, and its type an empty string, so
    // comparing it with real content fails the test instead of crashing.
    QJsonValue value(const QString &ref) const { return cells.value(ref).toObject().value("value"); }
    QString type(const QString &ref) const { return cells.value(ref).toObject().value("type").toString(); }
    // The texts of row 3 from column A on.
    QStringList titles() const
    {
        QStringList out;
        // Stops at the first missing cell, so a gap in row 3 would shorten the list and show up as
        // a wrong count. The widest sheet here has 21 titles, A to U, which fits within A to Z.
        for (char c = 'A'; c <= 'Z' && cells.contains(QLatin1Char(c) + QStringLiteral("3")); ++c)
            out << value(QLatin1Char(c) + QStringLiteral("3")).toString();
        return out;
    }
    // A column with no stored width gives 0, which has_width then rejects.
    double width(const char *column) const { return widths.value(column).toDouble(); }
};

// Keeps the order of the sheets in the workbook. The tests compare names_of() before they call
// first(), so an empty list fails there and first() is not reached.
QList<Sheet> read_back(const QString &path)
{
    QList<Sheet> out;
    for (const QJsonValue &s : read_xlsx(path).value("sheets").toArray()) {
        const QJsonObject o = s.toObject();
        out << Sheet{o.value("name").toString(), o.value("cells").toObject(), o.value("widths").toObject()};
    }
    return out;
}

QStringList names_of(const QList<Sheet> &sheets)
{
    QStringList out;
    for (const Sheet &s : sheets)
        out << s.name;
    return out;
}

// libxlsxwriter stores a width with the cell padding added (20 -> 20.71).
bool has_width(const Sheet &sheet, const char *column, double width)
{
    // The upper bound is open and one unit above the asked width: for 20 the value 20.71 passes,
    // while 21 or the 0 of a missing column does not.
    const double w = sheet.width(column);
    return w >= width && w < width + 1;
}

// The five columns that journals 1 to 10 share in the maker's layout. The voltage journal appends
// two more to them.
const QStringList maker_titles{"№ п/п", "Индекс записи в архиве", "Время работы (сек)", "Время", "Событие"};

JournalTables no_tables()
{
    // A local array of pointers has no defined content until it is filled, so every slot is set to
    // null before a test sets the one it needs.
    JournalTables tables;
    tables.fill(nullptr);
    return tables;
}
} // namespace

// Each test builds its own models and its own folder, so the tests share no state and can run in
// any order.
class TestJournalExport : public QObject
{
    Q_OBJECT
private slots:
    void voltage_journal_sheet()
    {
        TModel_U model;
        // The arguments of record() are the time, event code, archive index and operating time:
        // here code 1 ends up as text in E4, 10 in B4 and 100 in C4.
        QVariantMap first = record(utc(2024, 3, 5, 14, 30, 15), 1, 10, 100);
        first.insert("ext_data", ext({{"0.0.12.7.0.255", 22987.4}, {"0.0.12.7.4.255", 0}}));
        model.insert_row(first);
        // 4000000000 does not fit a signed 32-bit integer, so C5 shows that the operating time
        // stays unsigned all the way into the file.
        QVariantMap second = record(utc(2024, 3, 6), 2, 11, 4000000000u);
        // The record holds hundredths of a volt: 123456700 is 1234567 V, which five significant
        // digits turn into 1.2346e+06, and 25311 becomes 253.11.
        second.insert("ext_data", ext({{"0.0.12.7.0.255", 123456700}, {"0.0.12.7.4.255", 25311}}));
        model.insert_row(second);
        model.insert_row(record(utc(2024, 3, 7), 1, 12, 5)); // no voltage recorded
        JournalTables tables = no_tables();
        tables[1] = &model;

        QTemporaryDir dir;
        const QString path = dir.filePath("journal.xlsx");
        QVERIFY(save_journal_workbook(path, 1, tables));
        const QList<Sheet> sheets = read_back(path);
        QCOMPARE(names_of(sheets), QStringList{"U"});
        const Sheet &s = sheets.first();
        QCOMPARE(s.value("A1").toString(), QStringLiteral("События, связанные с напряжением"));
        // These two titles have a space where the model's own header breaks the line, so the
        // sheet's titles are not a plain copy of headerData().
        QCOMPARE(s.titles(), (maker_titles
                              + QStringList{"Напряжение в момент формирования события (В)",
                                            "Достигнутый максимум/минимум"}));
        QCOMPARE(s.value("A4"), QJsonValue(1));
        QCOMPARE(s.value("B4"), QJsonValue(10));
        QCOMPARE(s.value("C5"), QJsonValue(4000000000.0));
        // Type "n" is a number cell and "s" a text cell. The value alone would not prove that the
        // number, index and operating time can be calculated with in a spreadsheet.
        for (const char *ref : {"A4", "B4", "C4", "A5", "B5", "C5"})
            QCOMPARE(s.type(ref), QStringLiteral("n"));
        QCOMPARE(s.value("D4"), QJsonValue("05.03.2024 14:30:15"));
        QCOMPARE(s.value("E4"), QJsonValue("Фаза А - пропадание напряжения"));
        // Voltages as texts of at most five significant digits; "-----" stays as shown and a
        // voltage the record does not hold leaves its cell empty.
        QCOMPARE(s.value("F4"), QJsonValue("229.87"));
        QCOMPARE(s.value("G4"), QJsonValue("-----"));
        // Row 6 is the third record, the one inserted without ext_data.
        QVERIFY(!s.cells.contains("F6") && !s.cells.contains("G6"));
        QCOMPARE(s.value("F5"), QJsonValue("1.2346e+06"));
        QCOMPARE(s.value("G5"), QJsonValue("253.11"));
        for (const char *ref : {"D4", "E4", "F4", "G4", "F5"})
            QCOMPARE(s.type(ref), QStringLiteral("s"));
        // The title, seven column titles, two full rows of seven and a third row of five make 27
        // cells, so a stray cell anywhere in the sheet also fails.
        QCOMPARE(s.cells.size(), 1 + 7 + 2 * 7 + 5);
        // Column A has no width of its own and keeps the default, unlike the merged sheet, where A
        // is set to 30.
        QVERIFY(!s.widths.contains("A"));
        QVERIFY(has_width(s, "B", 20) && has_width(s, "C", 20));
        for (const char *column : {"D", "E", "F", "G"})
            QVERIFY2(has_width(s, column, 50), column);
        // Hidden files are listed too, so a temporary file left beside the finished workbook would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"journal.xlsx"});
    }

    void time_correction_alone()
    {
        TModel_TimeCorrection model(11, nullptr);
        // The entry holds the new time, the old time and the operating time. The -1 is a signed
        // reading of a 32-bit counter and must come out as 4294967295 in D4.
        model.add_entry(entry({cosem_time(2024, 4, 1, 12, 0, 5), cosem_time(2024, 4, 1, 11), -1}));
        // Only the first of the two times is invalid here, so B5 is missing while C5 in the same
        // row is still written.
        model.add_entry(entry({QByteArray::fromHex("FFFFFFFFFFFFFFFFFF800000"), cosem_time(2024, 4, 2), 9}));
        JournalTables tables = no_tables();
        tables[11] = &model;
        QTemporaryDir dir;
        QVERIFY(save_journal_workbook(dir.filePath("tc.xlsx"), 11, tables));
        const QList<Sheet> sheets = read_back(dir.filePath("tc.xlsx"));
        // Exported alone, this journal's sheet is called "Time correction". With choice 0 the same
        // journal gets the name "time_correction".
        QCOMPARE(names_of(sheets), QStringList{"Time correction"});
        const Sheet &s = sheets.first();
        QCOMPARE(s.value("A1").toString(), QStringLiteral("Журнал коррекции времени"));
        QCOMPARE(s.titles(), (QStringList{"№ п/п", "Новое время", "Старое время", "Время работы ПУ(сек)"}));
        QCOMPARE(s.value("A4"), QJsonValue(1));
        QCOMPARE(s.value("B4"), QJsonValue("01.04.2024 12:00:05"));
        QCOMPARE(s.value("C4"), QJsonValue("01.04.2024 11:00:00"));
        QCOMPARE(s.value("D4"), QJsonValue(4294967295.0));
        QCOMPARE(s.type("D4"), QStringLiteral("n"));
        QVERIFY(!s.cells.contains("B5")); // an invalid time is an empty cell
        QCOMPARE(s.value("C5"), QJsonValue("02.04.2024 00:00:00"));
        QVERIFY(has_width(s, "B", 40) && has_width(s, "C", 40) && has_width(s, "D", 30));
    }

    // Choice 0 with most models left empty: a journal without records still gets its sheet with
    // the title and the column titles.
    void every_journal_on_its_own_sheet()
    {
        TModel_U u;
        TModel_I i;
        TModel_rele rele;
        TModel_prog prog;
        TModel_ext ext_model;
        TModel_com com;
        TModel_access access;
        TModel_diagnos diagnos;
        TModel_tg_pow tg_pow;
        TModel_Quality quality;
        TModel_TimeCorrection time_correction(11, nullptr);
        TModel_BlockingRelay blocking(12, nullptr);
        TModel_QualityForPeriod for_period(13, nullptr);
        blocking.add_entry(entry({cosem_time(2024, 5, 1, 10, 0, 5), 1, 4294967295u}));
        // The entry order is capture time, deviation time 600, overvoltage count 3, operating time
        // 90. The sheet moves the operating time forward, so 90 goes to C4, 600 to D4 and 3 to E4.
        for_period.add_entry(entry({cosem_time(2024, 5, 31), 600u, 3u, 90u}));
        // The position in this list is the journal number. Slot 0 stays null because 0 is the
        // choice for all journals, and slot 14 belongs to the merged table.
        const JournalTables tables = {nullptr,   &u,          &i,       &rele,   &prog,    &ext_model,
                                      &com,      &access,     &diagnos, &tg_pow, &quality, &time_correction,
                                      &blocking, &for_period, nullptr};
        QTemporaryDir dir;
        QVERIFY(save_journal_workbook(dir.filePath("all.xlsx"), 0, tables));
        const QList<Sheet> sheets = read_back(dir.filePath("all.xlsx"));
        QCOMPARE(names_of(sheets),
                 (QStringList{"U", "I", "rele", "prog", "ext", "com", "access", "diagnos", "tg_pow",
                              "quality", "time_correction", "blocking_relay", "quality_for_period"}));
        const QStringList journal_titles{"События, связанные с напряжением",
                                         "События, связанные с током",
                                         "События, связанные с вкл./выкл. счётчика, коммутации реле нагрузки",
                                         "События программирования параметров счётчика",
                                         "События внешних воздействий",
                                         "Коммуникационные события",
                                         "События контроля доступа",
                                         "Журнал самодиагностики",
                                         "Превышение реактивной мощности (тангенса сети)",
                                         "Параметры качества сети",
                                         "Журнал коррекции времени",
                                         "Контроль блокиратора реле нагрузки",
                                         "Параметры качества сети за расчетный период"};
        // Sheet k belongs to journal k + 1, since the sheets start with journal 1.
        for (int k = 0; k < 13; ++k) {
            const Sheet &s = sheets.at(k);
            QCOMPARE(s.value("A1").toString(), journal_titles.at(k));
            // Seven columns for the voltage journal, five for journals 2 to 10, four for time
            // correction and the relay blocker, and five for quality over the period.
            const int title_count = k == 0 ? 7 : k < 10 ? 5 : k < 12 ? 4 : 5;
            QCOMPARE(s.titles().size(), title_count);
            // Only the blocker and the period quality models were given an entry. The blocker
            // sheet therefore has 1 + 4 + 4 = 9 cells, and an empty one like "I" has 1 + 5 = 6.
            const int row_cells = k == 11 ? 4 : k == 12 ? 5 : 0;
            QCOMPARE(s.cells.size(), 1 + title_count + row_cells);
        }
        QCOMPARE(sheets.at(1).titles(), maker_titles);
        const Sheet &b = sheets.at(11);
        QCOMPARE(b.titles(), (QStringList{"№ п/п", "Время ПУ", "Статус блокиратора реле нагрузки",
                                          "Время работы ПУ(сек)"}));
        QCOMPARE(b.value("A4"), QJsonValue(1));
        QCOMPARE(b.value("B4"), QJsonValue("01.05.2024 10:00:05"));
        // Status 1 reads as blocking switched on. The merged test below covers status 0.
        QCOMPARE(b.value("C4"), QJsonValue("Блокировка введена"));
        QCOMPARE(b.value("D4"), QJsonValue(4294967295.0));
        const Sheet &q = sheets.at(12);
        QCOMPARE(q.titles(), (QStringList{"№ п/п", "Дата и время захвата", "Время работы ПУ(сек)",
                                          "Суммарное время отклонения напряжения\nза расчетный период (сек)",
                                          "Количество перенапряжений\nза расчетный период"}));
        QCOMPARE(q.value("B4"), QJsonValue("31.05.2024 00:00:00"));
        QCOMPARE(q.value("C4"), QJsonValue(90));
        QCOMPARE(q.value("D4"), QJsonValue(600));
        QCOMPARE(q.value("E4"), QJsonValue(3));
        QCOMPARE(q.type("E4"), QStringLiteral("n"));
        for (const char *column : {"B", "C", "D", "E"})
            QVERIFY2(has_width(q, column, 40), column);
        QVERIFY(has_width(b, "D", 30));
    }

    void all_events_together()
    {
        // The events go in out of time order on purpose, starting with 2 May before 1 May, so the
        // row order in the sheet can only come from sort_by_meter_time().
        TModel_TotalEvents model;
        QVariantMap u = record(utc(2024, 5, 2, 8), 1, 30, 4000000000u);
        u.insert("ext_data", ext({{"0.0.12.7.0.255", 22987}, {"0.0.12.7.4.255", 0}}));
        model.insert_events_U(u);
        model.insert_events_I(record(utc(2024, 5, 1), 13, 7, 70));
        // Entries of these three journals carry no archive index, so the second argument supplies
        // the one shown in column A: 1 lands in A7, 2 in A6 and 3 in A8.
        model.insert_events_time_correction(
            entry({cosem_time(2024, 5, 9, 12), cosem_time(2024, 5, 9, 11, 59, 30), 80u}), 1);
        model.insert_events_blocking_relay(entry({cosem_time(2024, 5, 3), 0, 90u}), 2);
        model.insert_events_quality_for_period(entry({cosem_time(2024, 5, 31), 600u, 3u, 95u}), 3);
        // The sort has to come before the export, as the rows are checked in the sorted order: 1,
        // 2, 3, 9 and 31 May in rows 4 to 8.
        model.sort_by_meter_time();
        JournalTables tables = no_tables();
        tables[14] = &model;

        QTemporaryDir dir;
        QVERIFY(save_journal_workbook(dir.filePath("merged.xlsx"), 14, tables));
        const QList<Sheet> sheets = read_back(dir.filePath("merged.xlsx"));
        QCOMPARE(names_of(sheets), QStringList{"all events"});
        const Sheet &s = sheets.first();
        QCOMPARE(s.value("A1").toString(), QStringLiteral("Все журналы событий"));
        const QStringList titles = s.titles();
        QCOMPARE(titles.size(), 21);
        QCOMPARE(titles.at(0), QStringLiteral("Индекс записи в архиве"));
        QCOMPARE(titles.at(8), QStringLiteral("События программирования параметров ПУ"));
        QCOMPARE(titles.at(15), QStringLiteral("Журнал коррекций времени\nНовое время"));
        QCOMPARE(titles.at(20), QStringLiteral("Качество за отчетный период\nКоличество "
                                               "перенапряжений за отчетный период"));
        QVERIFY(has_width(s, "A", 30));
        for (const char *column : {"B", "K", "U"})
            QVERIFY2(has_width(s, column, 50), column);

        // Rows by meter time, every row with its own: I, U, blocker, correction (new time),
        // quality for the period (capture time).
        QCOMPARE(s.value("A4"), QJsonValue(7));
        QCOMPARE(s.value("C4"), QJsonValue("01.05.2024 00:00:00"));
        QCOMPARE(s.value("G4"), QJsonValue("Разбаланс токов - начало"));
        QCOMPARE(s.value("A5"), QJsonValue(30));
        QCOMPARE(s.type("A5"), QStringLiteral("n"));
        QCOMPARE(s.value("B5"), QJsonValue(4000000000.0));
        QCOMPARE(s.value("C5"), QJsonValue("02.05.2024 08:00:00"));
        // Here the voltage is a number cell, unlike the sheet of the voltage journal, which writes
        // it as text.
        QCOMPARE(s.value("D5"), QJsonValue(229.87)); // the meter's hundredths, as the table shows
        QCOMPARE(s.type("D5"), QStringLiteral("n"));
        QCOMPARE(s.value("E5"), QJsonValue("-----")); // nothing reached: as the table shows it
        QCOMPARE(s.value("F5"), QJsonValue("Фаза А - пропадание напряжения"));
        QCOMPARE(s.value("A6"), QJsonValue(2));
        QCOMPARE(s.value("R6"), QJsonValue("Блокировка отключена"));
        QCOMPARE(s.value("A7"), QJsonValue(1));
        QCOMPARE(s.value("B7"), QJsonValue(80));
        QCOMPARE(s.value("C7"), QJsonValue("09.05.2024 12:00:00"));
        // The new time of a correction appears twice: in C as the time the row is sorted by and in
        // P as the journal's own column.
        QCOMPARE(s.value("P7"), QJsonValue("09.05.2024 12:00:00"));
        QCOMPARE(s.value("Q7"), QJsonValue("09.05.2024 11:59:30"));
        QCOMPARE(s.value("A8"), QJsonValue(3));
        QCOMPARE(s.value("C8"), QJsonValue("31.05.2024 00:00:00"));
        QCOMPARE(s.value("S8"), QJsonValue("31.05.2024 00:00:00"));
        QCOMPARE(s.value("T8"), QJsonValue(600));
        QCOMPARE(s.value("U8"), QJsonValue(3));
        // Each row has its journal's columns only: U A-F, I A-C and G, time correction A-C, P,
        // Q, blocker A-C and R, quality for the period A-C, S-U.
        QCOMPARE(s.cells.size(), 1 + 21 + 6 + 4 + 5 + 4 + 6);
    }

    void another_makers_meter_exports_its_own_columns()
    {
        // On such a meter the page shows journals 1 to 10 in DLMS tables: each sheet takes that
        // table's titles and cells, whatever the maker's layout would put there.
        SpodesEventLogModel shown(2, nullptr);
        shown.set_columns(QStringList{"0.0.1.0.0.255", "0.0.96.11.1.255", "0.0.96.8.0.255"});
        // The values follow the order of the codes given to set_columns: time, event code,
        // operating time.
        shown.add_row(QVariantList{cosem_time(2024, 1, 1, 9, 5, 7), 13, 4000000000u});
        JournalTables tables = no_tables();
        tables[2] = &shown;
        QTemporaryDir dir;
        QVERIFY(save_journal_workbook(dir.filePath("i.xlsx"), 2, tables));
        const QList<Sheet> sheets = read_back(dir.filePath("i.xlsx"));
        QCOMPARE(names_of(sheets), QStringList{"I"});
        const Sheet &s = sheets.first();
        QCOMPARE(s.value("A1").toString(), QStringLiteral("События, связанные с током"));
        // The titles come from the shown table itself: each has the object code above its name,
        // and even the number column is spelled differently from the maker's layout.
        QCOMPARE(s.titles(), (QStringList{"№ п./п", "0.0.1.0.0.255,\nВремя ПУ", "0.0.96.11.1.255,\nКод события",
                                          "0.0.96.8.0.255,\nВремя работы (сек)"}));
        QCOMPARE(s.value("A4"), QJsonValue(1));
        QCOMPARE(s.value("B4"), QJsonValue("01.01.2024 09:05:07"));
        // Compared with the text the model itself shows, so a change in the wording of events does
        // not break this test. The next check rules out that both are empty.
        QCOMPARE(s.value("C4"), QJsonValue(shown.get_rows().at(0).value(2).toString()));
        QVERIFY(!s.value("C4").toString().isEmpty());
        QCOMPARE(s.value("D4"), QJsonValue(4000000000.0));
        QCOMPARE(s.type("D4"), QStringLiteral("n"));
        QCOMPARE(s.cells.size(), 1 + 4 + 4);
    }

    void nothing_saved_data()
    {
        QTest::addColumn<bool>("read_only");
        QTest::newRow("no file name") << false;
        QTest::newRow("folder not writable") << true;
    }
    void nothing_saved()
    {
        QFETCH(bool, read_only);
        TModel_I model;
        // With one record in the table, a failed save can only be due to the path, not to a lack
        // of data.
        model.insert_row(record(1, 13, 1, 1));
        JournalTables tables = no_tables();
        tables[2] = &model;
        ReadOnlyFolder folder;
        if (read_only) {
            // as_nobody lasts only to the end of this branch, so it is already destroyed when
            // folder.is_empty() looks for leftovers.
            UnprivilegedFiles as_nobody;
            QVERIFY(!save_journal_workbook(folder.file("i.xlsx"), 2, tables));
        } else {
            QVERIFY(!save_journal_workbook(QString(), 2, tables));
        }
        // Holds for both rows of data: a failed save must leave neither a partial workbook nor a
        // temporary file behind.
        QVERIFY(folder.is_empty());
    }

    void cancelled_export_writes_no_file()
    {
        TModel_I model;
        for (int i = 0; i < 50; ++i)
            model.insert_row(record(utc(2024, 1, 1) + uint(i), 13, i, 1));
        JournalTables tables = no_tables();
        tables[2] = &model;
        QTemporaryDir dir;
        JobControl control;
        // Cancelled before the export starts, so the call has to return false and the folder has
        // to stay empty.
        control.cancel();
        QVERIFY(!save_journal_workbook(dir.filePath("i.xlsx"), 2, take_journal_snapshot(tables), &control));
        QVERIFY(QDir(dir.path()).isEmpty());
        // Not cancelled: every row counts as progress.
        JobControl running;
        // Writes to the same path with the same data but a fresh JobControl, which shows that the
        // cancel flag alone stopped the first export.
        QVERIFY(save_journal_workbook(dir.filePath("i.xlsx"), 2, take_journal_snapshot(tables), &running));
        // 50 × 100 / 51 is about 98.04, hence 98. Adding steps to the export changes this number.
        QCOMPARE(running.percent(), 98); // 50 of 51 steps; the save is the last
    }

    void unknown_choice_writes_nothing()
    {
        Workbook book;
        // 15 and -1 are the nearest values on either side of the valid choices 0 to 14.
        write_journal_sheets(book, 15, no_tables());
        write_journal_sheets(book, -1, no_tables());
        QCOMPARE(book.sheet_names(), QStringList{"Sheet1"});
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included here,
// after the class is complete.
QTEST_MAIN(TestJournalExport)
#include "test_journal_export.moc"
