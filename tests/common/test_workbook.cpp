/*
 * Builds a Workbook in memory, saves it into a temporary folder and reads the file back as JSON
 * through read_xlsx, so the checks see what reached the disk and not what the class remembers. The
 * other tests cover the sheet-name rules, shared by add_sheet and rename_sheet, and what save
 * leaves in the folder when it fails or when the target exists. Each test makes its own books, so
 * no state passes between them. Within a test the order counts: write goes to the current sheet,
 * and add_sheet makes the new sheet current.
 */
#include "common/workbook.h"

#include "tests/support/read_only_folder.h"
#include "tests/support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void written_file_reads_back()
    {
        Workbook book;
        QCOMPARE(book.sheet_names(), QStringList{"Sheet1"});
        // Row comes first and both indexes start at 1, so write(1, 2, ...) is read back below as
        // B1.
        QVERIFY(book.write(1, 1, 42));
        // Above the signed 32-bit maximum of 2147483647; passed through an int it would come back
        // as -294967296.
        QVERIFY(book.write(1, 2, 4000000000u));
        QVERIFY(book.write(1, 3, 1.5));
        QVERIFY(book.write(1, 4, qint64(-7)));
        QVERIFY(book.write(1, 5, 0.1f)); // the float's 0.1, not the 0.100000001490116 it widens to
        QVERIFY(book.write(2, 1, QStringLiteral("А+Т1, кВт⋅ч")));
        QVERIFY(book.write(2, 2, QStringLiteral("Привет").toUtf8()));
        // Text that starts with an equals sign has to stay text: C2 is expected back with type s,
        // not as a formula.
        QVERIFY(book.write(2, 3, QStringLiteral("=1+1")));
        QVERIFY(book.write(3, 1, QStringLiteral("по центру"), Workbook::Align::Center));
        QVERIFY(book.write(3, 2, 12, Workbook::Align::Center));
        // An invalid QVariant is refused and must leave no cell, which the cell count below
        // confirms.
        QVERIFY(!book.write(3, 3, QVariant()));
        QVERIFY(book.write(4, 1, QStringLiteral("первая")));
        QVERIFY(book.write(4, 1, QStringLiteral("вторая"))); // replaces the first
        // Column 2 gets no width, so the file should hold widths for A and C alone.
        book.set_column_width(1, 25);
        book.set_column_width(3, 50);
        book.set_row_height(1, 80);

        // The next write to row 1, column 1 goes to this new sheet and must leave the 42 in A1 of
        // the first one.
        QVERIFY(book.add_sheet(QStringLiteral("Журнал")));
        QCOMPARE(book.current_sheet(), QStringLiteral("Журнал"));
        QVERIFY(book.write(1, 1, QStringLiteral("второй лист")));
        QVERIFY(!book.rename_sheet(QStringLiteral("Absent"), QStringLiteral("X")));
        QVERIFY(book.rename_sheet(QStringLiteral("Sheet1"), QStringLiteral("Данные счетчиков")));
        QCOMPARE(book.sheet_names(),
                 (QStringList{QStringLiteral("Данные счетчиков"), QStringLiteral("Журнал")}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
        QVERIFY(book.save(path));
        // Hidden files are listed too, so a temporary file left behind by a successful save would
        // show as a second entry.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("книга.xlsx")});

        const QJsonArray sheets = read_xlsx(path).value("sheets").toArray();
        QCOMPARE(sheets.size(), 2);
        const QJsonObject first = sheets[0].toObject();
        QCOMPARE(first.value("name").toString(), QStringLiteral("Данные счетчиков"));
        QCOMPARE(sheets[1].toObject().value("name").toString(), QStringLiteral("Журнал"));
        QCOMPARE(sheets[1].toObject().value("cells").toObject().value("A1").toObject().value("value"),
                 QJsonValue(QStringLiteral("второй лист")));

        struct Expected
        {
            const char *cell;
            QJsonValue value;
            const char *type;
            bool centred;
        };
        // Every cell the first sheet should hold, 11 in all; A4 appears once because its second
        // write replaced the first.
        const QList<Expected> expected = {
            {"A1", 42, "n", false},
            {"B1", 4000000000.0, "n", false},
            {"C1", 1.5, "n", false},
            {"D1", -7, "n", false},
            {"E1", 0.1, "n", false},
            {"A2", QStringLiteral("А+Т1, кВт⋅ч"), "s", false},
            {"B2", QStringLiteral("Привет"), "s", false},
            {"C2", QStringLiteral("=1+1"), "s", false},
            {"A3", QStringLiteral("по центру"), "s", true},
            {"B3", 12, "n", true},
            {"A4", QStringLiteral("вторая"), "s", false},
        };
        const QJsonObject cells = first.value("cells").toObject();
        // The loop looks up expected cells and would not notice an extra one; the size comparison
        // does.
        QCOMPARE(cells.size(), expected.size());
        for (const Expected &e : expected) {
            const QJsonObject cell = cells.value(e.cell).toObject();
            QVERIFY2(cell.value("value") == e.value, e.cell);
            QVERIFY2(cell.value("type").toString() == e.type, e.cell);
            QVERIFY2((cell.value("align").toString() == "center") == e.centred, e.cell);
        }
        // libxlsxwriter stores a width with the cell padding added (25 -> 25.71).
        const QJsonObject widths = first.value("widths").toObject();
        QCOMPARE(widths.keys(), (QStringList{"A", "C"}));
        QVERIFY(widths.value("A").toDouble() >= 25 && widths.value("A").toDouble() < 26);
        QVERIFY(widths.value("C").toDouble() >= 50 && widths.value("C").toDouble() < 51);
        QCOMPARE(first.value("heights").toObject().value("1").toDouble(), 80.0);
    }

    void sheet_names_are_checked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // The limit counts characters, not bytes: 31 Cyrillic letters take 62 bytes in UTF-8 and
        // still pass.
        QTest::newRow("31 characters") << QString(31, QChar(0x0416)) << true;
        QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("in use") << QStringLiteral("Sheet1") << false;
        QTest::newRow("in use, other case") << QStringLiteral("SHEET1") << false;
        // Seven rows, one for each forbidden character set between two letters, such as a[b.
        for (const QChar c : QStringLiteral("[]:*?/\\"))
            QTest::newRow(qPrintable(QStringLiteral("holds ") + c))
                << (QStringLiteral("a") + c + "b") << false;
    }
    void sheet_names_are_checked()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        Workbook book;
        QCOMPARE(book.add_sheet(name), accepted);
        QCOMPARE(book.sheet_names().size(), accepted ? 2 : 1);
        QCOMPARE(book.current_sheet(), accepted ? name : QStringLiteral("Sheet1"));

        // A rename must follow the same rules as an addition. Sheet1 still exists in this book, so
        // the "in use" names clash here as well, and a refused name leaves Second in place.
        Workbook other;
        other.add_sheet(QStringLiteral("Second"));
        const bool renamed = other.rename_sheet(QStringLiteral("Second"), name);
        QCOMPARE(renamed, accepted);
        QCOMPARE(other.sheet_names().last(), renamed ? name : QStringLiteral("Second"));
    }

    void renaming_a_sheet_to_its_own_name_in_another_case()
    {
        // The clash check ignores case, so it has to skip the sheet being renamed; otherwise
        // Sheet1 would block its own new spelling.
        Workbook book;
        QVERIFY(book.rename_sheet(QStringLiteral("Sheet1"), QStringLiteral("SHEET1")));
        QCOMPARE(book.sheet_names(), QStringList{"SHEET1"});
    }

    void a_failed_save_leaves_no_file()
    {
        QTemporaryDir dir;
        Workbook book;
        book.write(1, 1, 1);

        // The parent folder does not exist: save must fail and must not create it.
        QVERIFY(!book.save(dir.filePath(QStringLiteral("missing/book.xlsx"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));

        // A folder in the way of the file: the temporary file is written, the rename fails.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("book.xlsx")));
        QVERIFY(!book.save(dir.filePath(QStringLiteral("book.xlsx"))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"book.xlsx"});

        ReadOnlyFolder read_only;
        {
            // The inner block ends the life of as_nobody right after the save, before the folder
            // is examined.
            UnprivilegedFiles as_nobody;
            QVERIFY(!book.save(read_only.file(QStringLiteral("book.xlsx"))));
        }
        QVERIFY(read_only.is_empty());
    }

    void saving_over_an_existing_file_replaces_it()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        {
            // Leaving the block destroys the QFile, which flushes and closes it, so the old bytes
            // are on disk before save runs.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        Workbook book;
        book.write(1, 1, QStringLiteral("новое"));
        QVERIFY(book.save(path));
        const QJsonArray sheets = read_xlsx(path).value("sheets").toArray();
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0].toObject().value("cells").toObject().value("A1").toObject().value("value"),
                 QJsonValue(QStringLiteral("новое")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    }
};

// No widgets are used here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
