/*
 * Drives SpodesEventLogModel from column names to displayed and sorted rows. set_columns turns
 * logical names into titles and puts a number column in front; add_row then spreads an entry over
 * the columns, so element i of an entry shows in column i + 1. The second element is an event code
 * and is shown as text that depends on the journal number given to the constructor. Columns are
 * set before rows are added throughout, and sorting is checked through the numbers in column 0,
 * which travel with their rows.
 */
#include "journals/spodes_event_log_model.h"
#include "tests/journals/journal_test_support.h"
#include "tests/support/log_capture.h"

#include <QBrush>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {
// The caption has a line break of its own, so the full title, with the logical name in front,
// takes three lines.
const QString voltage_caption = QStringLiteral("Напряжение в момент\nформирования события (В)");

// Builds an entry in column order: the time for column 1, the code for column 2, and the rest from
// column 3 on. Leaving out the rest gives a short entry whose later cells stay empty.
QVariantList entry(const QByteArray &time, int code, std::initializer_list<QVariant> rest = {})
{
    QVariantList e{time, code};
    for (const QVariant &v : rest)
        e << v;
    return e;
}

// With the number column in front these become columns 1 (time), 2 (event) and 3 (voltage), the
// indexes used in the tests below.
const QStringList voltage_columns{"0.0.1.0.0.255", "0.0.96.11.0.255", "1.0.12.7.0.255"};
} // namespace

class TestSpodesEventLogModel : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The spies on the layout signals in sorting() can record
    // arguments only of types known to the meta-object system.
    void initTestCase() { register_layout_signal_types(); }

    // The number column exists before set_columns is called, and a column past the end gives an
    // invalid header and an empty title.
    void a_new_model_has_the_number_column()
    {
        SpodesEventLogModel model(1, nullptr);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("№ п./п")));
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant());
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(QStringLiteral("   ")));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        QCOMPARE(model.column_title(0), QStringLiteral("№ п./п"));
        QCOMPARE(model.column_title(1), QString());
        QCOMPARE(model.column_title(65535), QString());
        QCOMPARE(QString::fromLatin1(model.metaObject()->className()), QStringLiteral("SpodesEventLogModel"));
    }

    // A name found in the caption table gets a comma, a line break and its caption; a name not
    // found stands alone as the title.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("time") << "0.0.1.0.0.255"
                              << "0.0.1.0.0.255,\nВремя ПУ";
        QTest::newRow("code 5") << "0.0.96.11.5.255"
                                << "0.0.96.11.5.255,\nКод события";
        QTest::newRow("code 9, the quality journal's") << "0.0.96.11.9.255"
                                                       << "0.0.96.11.9.255,\nКод события";
        QTest::newRow("code 10 unknown") << "0.0.96.11.10.255"
                                         << "0.0.96.11.10.255";
        // The blank after the second break belongs to the caption and must not be trimmed.
        QTest::newRow("blank after break") << "0.0.96.8.10.255"
                                           << "0.0.96.8.10.255,\nДлительность\n провала/перенапряжения (сек)";
        QTest::newRow("voltage") << "1.0.12.7.0.255"
                                 << "1.0.12.7.0.255,\n" + voltage_caption;
        // The lookup takes the name as plain text: five groups instead of six, or 01 instead of 1
        // in the next case, find no caption although the numbers look alike.
        QTest::newRow("without F") << "0.0.1.0.0"
                                   << "0.0.1.0.0";
        QTest::newRow("leading zero") << "0.0.01.0.0.255"
                                      << "0.0.01.0.0.255";
        QTest::newRow("maker's own") << "0.0.96.128.1.255"
                                     << "0.0.96.128.1.255";
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        SpodesEventLogModel model(4, nullptr);
        // The same name twice must give two full columns, so a title cannot be tied to a unique
        // name. Column 2 is the second of them.
        model.set_columns(QStringList{name, name});
        QCOMPARE(header_titles(model), (QStringList{"№ п./п", title, title}));
        QCOMPARE(model.column_title(2), title);
    }

    void the_caption_table()
    {
        // Ten event code keys and the nine others below make 19, so the size check together with
        // the lookups rules out extra entries.
        QCOMPARE(journal_column_captions.size(), 19);
        for (int e = 0; e <= 9; ++e)
            QCOMPARE(journal_column_captions.value(QStringLiteral("0.0.96.11.%1.255").arg(e)),
                     QStringLiteral("Код события"));
        const QMap<QString, QString> others{
            {"0.0.1.0.0.255", "Время ПУ"},
            {"0.0.96.8.0.255", "Время работы (сек)"},
            {"0.0.96.8.10.255", "Длительность\n провала/перенапряжения (сек)"},
            {"1.0.12.7.0.255", voltage_caption},
            {"1.0.12.7.4.255", "Достигнутый\nмаксимум/минимум"},
            {"0.0.96.12.4.255", "Номер канала\n(интерфейс)"},
            {"0.0.96.12.6.255", "Адрес (клиента)"},
            {"0.0.96.5.1.255", "Статус качества сети"},
            {"0.0.96.4.3.255", "Блокировка реле нагрузки"},
        };
        // A missing key would yield an empty string and fail here, since every expected caption
        // has text.
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QCOMPARE(journal_column_captions.value(it.key()), it.value());
    }

    void set_columns_replaces_the_columns()
    {
        SpodesEventLogModel model(1, nullptr);
        auto tester = watch_model(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
        model.set_columns(voltage_columns);
        QCOMPARE(header_titles(model),
                 (QStringList{"№ п./п", "0.0.1.0.0.255,\nВремя ПУ", "0.0.96.11.0.255,\nКод события",
                              "1.0.12.7.0.255,\n" + voltage_caption}));
        // The number column is replaced too: one removal for the column of the new model, then one
        // insertion each for the number column and the three names.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 4);
        // Four columns go this time, which brings the removals to 1 + 4 = 5.
        model.set_columns(QStringList{"0.0.96.8.0.255"});
        QCOMPARE(header_titles(model), (QStringList{"№ п./п", "0.0.96.8.0.255,\nВремя работы (сек)"}));
        QCOMPARE(removed.count(), 5); // one per column, last first
        // An empty list is valid and leaves the number column alone; the names may come as a
        // QVariantList as well as a QStringList.
        model.set_columns(QVariantList{});
        QCOMPARE(header_titles(model), QStringList{"№ п./п"});
    }

    void rows_from_entries()
    {
        SpodesEventLogModel model(1, nullptr);
        auto tester = watch_model(&model);
        model.set_columns(QStringList{"0.0.1.0.0.255", "0.0.96.11.0.255", "1.0.12.7.0.255", "x"});
        LogCapture log;
        model.add_row(entry(cosem_time(2024, 4, 1, 10, 20, 30), 1, {23012, 4294967295u}));
        // The logged number counts from 0 while the cell in column 0 counts from 1. It is checked
        // at once, before the next rows can log more.
        QCOMPARE(log.lines(), QStringList{"ROW NUM: 0"});
        // This entry ends after the code, so columns 3 and 4 have no value. Code 0 has no text in
        // journal 1 and shows the fallback with its number.
        model.add_row(entry(cosem_time(2024, 4, 1, 11), 0));
        model.add_row(QVariantList{cosem_time(2024, 4, 2)});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(column_values(model, 0), ints({1, 2, 3}));
        QCOMPARE(model.data(model.index(0, 1)), QVariant(QStringLiteral("01.04.2024 10:20:30")));
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("Фаза А - пропадание напряжения")));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(QStringLiteral("23012")));
        QCOMPARE(model.data(model.index(0, 4)), QVariant(QStringLiteral("4294967295")));
        QCOMPARE(model.data(model.index(1, 2)), QVariant(QStringLiteral("Неизвестное событие. Код: 0")));
        QCOMPARE(model.data(model.index(1, 3)), QVariant());
        QCOMPARE(model.data(model.index(2, 2)), QVariant());
        model.add_row(QVariant(5)); // not a list: the number only
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(3, 1)), QVariant());
        QCOMPARE(model.data(model.index(3, 0)), QVariant(4));
        // Numbering starts again at 1 after the rows are cleared; set_rows below also replaces the
        // old row instead of numbering on from it.
        model.clear_rows();
        model.add_row(entry(cosem_time(2024, 4, 1), 1));
        QCOMPARE(column_values(model, 0), ints({1}));
        model.set_rows(QVariantList{entry(cosem_time(2024, 4, 1), 1), entry(cosem_time(2024, 4, 2), 2)});
        QCOMPARE(column_values(model, 0), ints({1, 2}));
        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5); // the columns stay
    }

    // A value stands as the meter sent it: a signed one with its sign, a float by its own
    // digits, a 64-bit count whole, a text as text.
    void values_as_the_meter_sent_them()
    {
        SpodesEventLogModel model(1, nullptr);
        model.set_columns(QStringList{"0.0.1.0.0.255", "0.0.96.11.0.255", "a", "b", "c", "d"});
        // Widened to double, 229.9f would read about 229.89999, and 5000000000 cut to 32 bits
        // would become 705032704; both must appear unchanged.
        model.add_row(entry(cosem_time(2024, 4, 1), 1,
                            {-5, 229.9f, qulonglong(5000000000ull), QStringLiteral("01 02")}));
        QStringList texts;
        for (int c = 3; c <= 6; ++c)
            texts << model.data(model.index(0, c)).toString();
        QCOMPARE(texts, (QStringList{"-5", "229.9", "5000000000", "01 02"}));
    }

    void unusable_times_give_an_empty_cell_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("seven octets") << cosem_time(2024, 4, 1).left(7);
        // 07E8 is the year 2024 and 0D the month 13, so the length is right and only the date is
        // impossible.
        QTest::newRow("month 13") << QByteArray::fromHex("07E80D01FF0A0000FF800000");
        QTest::newRow("not specified") << QByteArray::fromHex("FFFFFFFFFFFFFFFFFF800000");
    }

    // A bad time costs only its own cell: the row is still added and its event code still gets its
    // text.
    void unusable_times_give_an_empty_cell()
    {
        QFETCH(QByteArray, time);
        SpodesEventLogModel model(2, nullptr);
        model.set_columns(voltage_columns);
        model.add_row(entry(time, 1));
        QVERIFY(model.data(model.index(0, 1)).toString().isEmpty());
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("Фаза А - экспорт начало")));
    }

    void quality_journal_joins_its_bits()
    {
        SpodesEventLogModel model(10, nullptr);
        model.set_columns(QStringList{"0.0.1.0.0.255", "0.0.96.5.1.255"});
        // 9 | 256 sets bits 0, 3 and 8. Their texts share one cell, lowest bit first, joined by
        // line breaks, so the entry stays one row.
        model.add_row(entry(cosem_time(2024, 4, 1), 9 | 256));
        model.add_row(entry(cosem_time(2024, 4, 1), 0));
        // Bit 16 alone gives no text, so this entry ends up like the one with code 0: a row with
        // an empty event cell.
        model.add_row(entry(cosem_time(2024, 4, 1), 0x10000));
        QCOMPARE(model.data(model.index(0, 2)).toString(),
                 QStringLiteral("Снижение напряжения более, чем на 10%\n"
                                "Повышение напряжения более, чем на 10%\n"
                                "Неизвестный код. Бит 8=1"));
        QCOMPARE(model.data(model.index(1, 2)), QVariant(QString()));
        QCOMPARE(model.data(model.index(2, 2)), QVariant(QString()));
    }

    void roles_and_edits()
    {
        SpodesEventLogModel model(1, nullptr);
        auto tester = watch_model(&model);
        model.set_columns(voltage_columns);
        model.add_row(entry(cosem_time(2024, 4, 1), 1));
        const QModelIndex cell = model.index(0, 2);
        // The cells carry no flags for the view, yet setData below still writes: the flags do not
        // guard the data.
        QCOMPARE(model.flags(cell), Qt::NoItemFlags);
        QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        QCOMPARE(model.data(model.index(1, 2), Qt::TextAlignmentRole), QVariant());
        // Switching the data off leaves the text black in this model; TModel_TimeCorrection drops
        // its colour instead.
        model.set_data_enabled(false);
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        QCOMPARE(model.data(cell, Qt::ToolTipRole), QVariant());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Only the edit role writes. The refused call must send no signal either, which is why the
        // count below is 1 after two calls.
        QVERIFY(!model.setData(cell, 1, Qt::DisplayRole));
        QVERIFY(model.setData(model.index(0, 3), 42, Qt::EditRole)); // absent key added
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 3));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(42));
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QVariantList>("numbers");
        // As text the order would be 1 4 3 2, because 01.01.2024 sorts before 31.12.2023; the
        // expected order follows the real times.
        QTest::newRow("time asc across a year") << 1 << int(Qt::AscendingOrder) << ints({3, 2, 1, 4});
        QTest::newRow("time desc") << 1 << int(Qt::DescendingOrder) << ints({4, 1, 2, 3});
        QTest::newRow("number desc") << 0 << int(Qt::DescendingOrder) << ints({4, 3, 2, 1});
        // Read as signed 32-bit numbers, 4000000000 would be -294967296 and 2147483648 the lowest
        // of all, giving 3 1 4 2.
        QTest::newRow("values asc") << 3 << int(Qt::AscendingOrder) << ints({4, 2, 3, 1});
        QTest::newRow("event text keeps") << 2 << int(Qt::AscendingOrder) << ints({1, 2, 3, 4});
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QVariantList, numbers);
        SpodesEventLogModel model(1, nullptr);
        auto tester = watch_model(&model);
        model.set_columns(voltage_columns);
        // Values of 2^31 and above sort as the unsigned numbers they are.
        model.add_row(entry(cosem_time(2024, 1, 1), 1, {4000000000u}));
        model.add_row(entry(cosem_time(2023, 12, 31, 23, 59, 59), 2, {20}));
        model.add_row(entry(cosem_time(2023, 6, 15, 12), 3, {2147483648u}));
        model.add_row(entry(cosem_time(2024, 2, 1), 4, {1}));
        QCOMPARE(model.data(model.index(1, 1)), QVariant(QStringLiteral("31.12.2023 23:59:59")));
        QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        // Both signals are expected once in every case, even for the event column, where the order
        // does not change.
        QCOMPARE(about.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column_values(model, 0), numbers);
        // Sorting by number brings back the order of arrival, whatever sort came before.
        model.sort(0, Qt::AscendingOrder);
        QCOMPARE(column_values(model, 0), ints({1, 2, 3, 4}));
    }

    void rows_without_a_time_sort_before_the_times()
    {
        SpodesEventLogModel model(1, nullptr);
        model.set_columns(voltage_columns);
        model.add_row(entry(cosem_time(2024, 1, 1), 1));
        model.add_row(entry(QByteArray(), 1));
        model.add_row(entry(cosem_time(2020, 1, 1), 1));
        model.add_row(entry(QByteArray(), 1));
        model.sort(1, Qt::AscendingOrder);
        // Rows 2 and 4 both lack a time and compare equal, so their mutual order is left open and
        // only the two dated rows are checked.
        QCOMPARE(column_values(model, 0).mid(2), ints({3, 1}));
        model.sort(1, Qt::DescendingOrder);
        QCOMPARE(column_values(model, 0).mid(0, 2), ints({1, 3}));
    }

    void ten_thousand_mixed_times_keep_every_row()
    {
        SpodesEventLogModel model(1, nullptr);
        model.set_columns(voltage_columns);
        // The fixed seed gives the same data on every run, so a failure can be repeated.
        QRandomGenerator random(21);
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
        const int count = 10000;
        {
            LogCapture quiet; // one debug line per row
            for (int i = 0; i < count; ++i) {
                // About one row in three gets no time; the others fall within 700 days of the
                // start, 60480000 seconds, which still fits an int.
                const QByteArray time
                    = random.bounded(3) == 0
                          ? QByteArray()
                          : date_time_to_cosem(start.addSecs(random.bounded(86400 * 700)), true);
                // Only the values 0 to 4 occur, so column 3 is full of ties when it is sorted.
                model.add_row(entry(time, 1, {random.bounded(5)}));
            }
        }
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // Each sort starts from the order the previous one left. Column 2 has no sort rule and
            // must keep the rows as well.
            for (int column : {1, 3, 2}) {
                model.sort(column, order);
                QVariantList numbers = column_values(model, 0);
                QCOMPARE(numbers.size(), count);
                std::vector<int> seen;
                for (const QVariant &v : numbers)
                    seen.push_back(v.toInt());
                // Once sorted, the numbers must be exactly 1 to 10000; a lost or doubled row would
                // break the match at some position.
                std::sort(seen.begin(), seen.end());
                for (int i = 0; i < count; ++i)
                    QCOMPARE(seen[size_t(i)], i + 1);
            }
        }
        // Ascending by time: the rows without a time first, then the times in order.
        model.sort(1, Qt::AscendingOrder);
        const QStringList times = column_texts(model, 1);
        const int first_time
            = int(std::find_if(times.begin(), times.end(), [](const QString &t) { return !t.isEmpty(); })
                  - times.begin());
        // Both kinds of row must be present, otherwise the two loops below would prove nothing
        // about where they meet.
        QVERIFY(first_time > 0 && first_time < count);
        for (int i = first_time; i < count; ++i)
            QVERIFY(!times.at(i).isEmpty());
        // The texts are parsed back because the day comes first in them and they do not sort by
        // time. Equal neighbours are allowed, since two rows may share a second.
        for (int i = first_time + 1; i < count; ++i)
            QVERIFY(QDateTime::fromString(times.at(i - 1), "dd.MM.yyyy hh:mm:ss")
                    <= QDateTime::fromString(times.at(i), "dd.MM.yyyy hh:mm:ss"));
    }
};

QTEST_MAIN(TestSpodesEventLogModel)
#include "test_spodes_event_log_model.moc"
