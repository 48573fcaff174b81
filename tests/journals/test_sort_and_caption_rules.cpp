// The journal page's rules for its tables: the sort of the ten journals of the maker's protocol,
// case by case on every one of them, and the column titles by logical name.

#include "journals/journal_models.h"
#include "journals/spodes_event_log_model.h"
#include "tests/journals/journal_test_support.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
QStringList lines_of_title(const QAbstractItemModel &model, int column)
{
    return model.headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'));
}
} // namespace

class TestSortAndCaptionRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { register_layout_signal_types(); }

    void maker_journal_sort_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        struct Case
        {
            const char *name;
            int column;
            Qt::SortOrder order;
            const char *expected;
        };
        // Rows: 1 01.03.2024 00:00:00 index 65535 work 10; 2 29.02.2024 23:59:59 index 0
        // work 4000000000; 3 01.03.2024 00:00:00 index 300 work 5; 4 a time in another form,
        // index 1 work 7; 5 no time, index 2 work 6.
        const Case cases[] = {
            // The first of a month after the last of the month before, although its text sorts
            // first; unreadable times first, equal times in either order.
            {"time asc by time, not text", 3, Qt::AscendingOrder, "4|5 2 1|3"},
            // The numbers of column 0 no longer run from the top.
            {"time desc, unreadable last", 3, Qt::DescendingOrder, "1|3 2 4|5"},
            {"index asc, 16 bits signed", 1, Qt::AscendingOrder, "2 4 5 3 1"},
            {"index desc", 1, Qt::DescendingOrder, "1 3 5 4 2"},
            {"work asc, unsigned", 2, Qt::AscendingOrder, "3 5 4 1 2"},
            {"work desc", 2, Qt::DescendingOrder, "2 1 4 5 3"},
            {"number desc", 0, Qt::DescendingOrder, "5 4 3 2 1"},
            {"event text keeps", 4, Qt::AscendingOrder, "1 2 3 4 5"},
            {"column 5 keeps", 5, Qt::DescendingOrder, "1 2 3 4 5"},
            {"column 6 keeps", 6, Qt::AscendingOrder, "1 2 3 4 5"},
            {"negative keeps", -1, Qt::AscendingOrder, "1 2 3 4 5"},
        };
        for (int journal = 1; journal <= 10; ++journal)
            for (const Case &c : cases)
                QTest::addRow("%d %s", journal, c.name)
                    << journal << c.column << int(c.order) << QString::fromLatin1(c.expected);
    }
    void maker_journal_sort()
    {
        QFETCH(int, journal);
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);
        auto model = make_model(journal);
        auto tester = watch_model(model.get());
        // Code 1 is one status bit in the network-quality journal: one row there too.
        model->insert_row(record(utc(2024, 3, 1), 1, 65535, 10));
        model->insert_row(record(utc(2024, 2, 29, 23, 59, 59), 1, 0, 4000000000u));
        model->insert_row(record(utc(2024, 3, 1), 1, 300, 5));
        model->insert_row(record(utc(2024, 1, 1), 1, 1, 7));
        model->insert_row(record(utc(2024, 1, 1), 1, 2, 6));
        QCOMPARE(model->rowCount(), 5);
        QVERIFY(model->setData(model->index(3, 3), QStringLiteral("2024-03-01 00:00:00")));
        QVERIFY(model->setData(model->index(4, 3), QString()));
        QCOMPARE(sort_and_read(*model, column, order, expected), expected);
    }

    void caption_titles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("event code: two lines")
            << "0.0.96.11.5.255" << QStringList{"0.0.96.11.5.255,", "Код события"};
        QTest::newRow("duration: three lines, the last with its leading blank")
            << "0.0.96.8.10.255"
            << QStringList{"0.0.96.8.10.255,", "Длительность", " провала/перенапряжения (сек)"};
        QTest::newRow("event code of the quality journal")
            << "0.0.96.11.9.255" << QStringList{"0.0.96.11.9.255,", "Код события"};
        QTest::newRow("event code 10 is no key") << "0.0.96.11.10.255" << QStringList{"0.0.96.11.10.255"};
        QTest::newRow("manufacturer's object") << "0.128.96.1.0.255" << QStringList{"0.128.96.1.0.255"};
    }
    void caption_titles()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        SpodesEventLogModel model(6, nullptr);
        // The same object twice gets the same title twice.
        model.set_columns(QStringList{name, QStringLiteral("0.0.1.0.0.255"), name});
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(lines_of_title(model, 1), lines);
        QCOMPARE(lines_of_title(model, 3), lines);
        QCOMPARE(lines_of_title(model, 2), (QStringList{"0.0.1.0.0.255,", "Время ПУ"}));
    }
};

QTEST_MAIN(TestSortAndCaptionRules)
#include "test_sort_and_caption_rules.moc"
