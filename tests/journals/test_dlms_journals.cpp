// Journals read from the simulated meter over the DLMS link, in the page's order: capture
// objects, entries in use, then one entry at a time.

#include "dlms/request_catalogue.h"
#include "journals/event_texts.h"
#include "journals/fixed_journal_models.h"
#include "journals/spodes_event_log_model.h"
#include "tests/dlms/link_harness.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {
// The default meter with the profiles of the fixture lines in place of its own.
meter_sim::Fixture fixture_with(const char *lines)
{
    meter_sim::Fixture extra;
    std::string error;
    // An unreadable fixture ends the whole run through qFatal, because QFAIL expands to a bare
    // return and can't be used in a function that returns a value.
    if (!meter_sim::Fixture::parse(lines, extra, error))
        qFatal("fixture: %s", error.c_str());
    meter_sim::Fixture fx = meter_sim::defaultFixture();
    for (const meter_sim::ProfileDef &p : extra.profiles) {
        // Profiles are matched by ln. One that is already there is removed before the new one goes
        // in, so if the lines name an ln twice the later profile wins, and an ln the default meter
        // lacks is simply added.
        fx.profiles.erase(std::remove_if(fx.profiles.begin(), fx.profiles.end(),
                                         [&](const meter_sim::ProfileDef &q) { return q.ln == p.ln; }),
                          fx.profiles.end());
        fx.profiles.push_back(p);
    }
    return fx;
}

// Holds one simulated meter and its link for the length of a test, and turns the signal-based
// reads into calls that return a value.
struct Reader
{
    LinkHarness h;
    bool associated = false;

    // Construction doesn't fail the test by itself: the flag is true only when associate returns
    // 3, and each test has to check it before the first read.
    explicit Reader(meter_sim::Fixture fx) : h(std::move(fx)) { associated = h.associate(16, {}) == 3; }

    // The value of one read, invalid when none arrives.
    QVariant read(int id, const QVariant &request = QVariant())
    {
        // The spy has to exist before the request goes out, or an answer could be emitted with
        // nobody recording it.
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(Info_Requesting_Data(id), REQUEST_READ, request);
        // wait runs the event loop for up to 3000 ms and counts only signals that arrive while it
        // runs, so the answer must come after request_object has returned.
        if (!data.wait(3000))
            return QVariant();
        return data.at(0).at(0);
    }

    QVariant entry(int id, int index)
    {
        // Rows are counted from 1 here, while model rows count from 0. The answer is a list of
        // entries, so even a single entry has to be taken out of it.
        return read(id, QVariantMap{{"from_row_index", index}, {"count_rows", 1}});
    }
};
} // namespace

class TestDlmsJournals : public QObject
{
    Q_OBJECT
private slots:
    // The voltage journal with the voltage at the event as a third capture object.
    void voltage_journal_fills_the_model()
    {
        // Forty entries an hour apart. The code starts at 1, grows by 1 and wraps after 28; the
        // voltage starts at 23000 and grows by 5.
        Reader r(fixture_with("profile 0.0.99.98.0.255 40 2024-04-01T00:00:00 3600\n"
                              "column 8 0.0.1.0.0.255 2 clock\n"
                              "column 1 0.0.96.11.0.255 2 u16 1 1 mod 28\n"
                              "column 3 1.0.12.7.0.255 2 u16 23000 5\n"));
        QVERIFY(r.associated);
        SpodesEventLogModel model(1, nullptr);
        // The columns come from the capture objects, so they are set before the first row is
        // added.
        model.set_columns(r.read(get_captured_object_list_event_U));
        const uint in_use = r.read(busy_records_event_U).toUInt();
        QVERIFY(in_use > 0);
        for (uint i = 1; i <= in_use; ++i) {
            const QVariantList answer = r.entry(get_records_event_U, int(i)).toList();
            // The entry number is the failure message, so a lost answer can be found among the
            // forty reads.
            QVERIFY2(!answer.isEmpty(), qPrintable(QString::number(i)));
            model.add_row(answer.first());
        }
        QCOMPARE(model.rowCount(), int(in_use));
        // Column 0 is the row number, which shifts capture object n to column n + 1.
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("0.0.1.0.0.255,\nВремя ПУ"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("0.0.96.11.0.255,\nКод события"));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(1));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.04.2024 00:00:00"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("01.04.2024 01:00:00"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Фаза А - пропадание напряжения"));
        QCOMPARE(model.data(model.index(1, 2)).toString(),
                 QStringLiteral("Фаза А - восстановление напряжения"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("1.0.12.7.0.255,\nНапряжение в момент\nформирования события (В)"));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(23000u)); // unscaled
        // Row 39 is the fortieth entry: 23000 + 39 * 5 = 23195.
        QCOMPARE(model.data(model.index(39, 3)), QVariant(23195u));
        // Row 28 would have code 29, which wraps to 1, so it shows the same text as row 0.
        QCOMPARE(model.data(model.index(28, 2)).toString(), QStringLiteral("Фаза А - пропадание напряжения"));
        // Sorted by the time column, newest first, then back by arrival.
        model.sort(1, Qt::DescendingOrder);
        // The entry number stays with its row when sorted, so the newest entry shows the highest
        // number in the first row.
        QCOMPARE(model.data(model.index(0, 0)), QVariant(int(in_use)));
        model.sort(0, Qt::AscendingOrder);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.04.2024 00:00:00"));
    }

    // Journals 1 to 10 of the default meter: the first two entries carry codes 1 and 2.
    void every_journal_reads_data()
    {
        QTest::addColumn<int>("journal");
        for (int journal = 1; journal <= 10; ++journal)
            QTest::addRow("journal %d", journal) << journal;
    }

    void every_journal_reads()
    {
        QFETCH(int, journal);
        // The request ids run in blocks of four per journal: entries in use at +0, entries at +2
        // and capture objects at +3. Journal 3 starts at busy_records_event_U + 8, so inserting an
        // id inside these blocks breaks the arithmetic.
        const int first_id = busy_records_event_U + 4 * (journal - 1);
        Reader r(meter_sim::defaultFixture());
        QVERIFY(r.associated);
        SpodesEventLogModel model(journal, nullptr);
        const QVariant captured = r.read(first_id + 3);
        model.set_columns(captured);
        QCOMPARE(model.columnCount(), 1 + captured.toList().size());
        // The fifth group of the code object is one less than the journal number: 0 for journal 1,
        // 9 for journal 10.
        const QString code_object = QStringLiteral("0.0.96.11.%1.255").arg(journal - 1);
        QVERIFY(model.column_title(2).startsWith(code_object));
        QVERIFY(model.column_title(2).contains(QStringLiteral(",\nКод события")));
        QVERIFY(r.read(first_id).toUInt() >= 2);
        for (int i = 1; i <= 2; ++i)
            model.add_row(r.entry(first_id + 2, i).toList().value(0));
        QCOMPARE(model.rowCount(), 2);
        for (int code = 1; code <= 2; ++code) {
            JournalRow expected;
            set_event_text_by_journal(journal, expected, code, 2, {});
            // Journal 10 has status bits instead of codes, so the value is read as a mask: 1 is
            // bit 0 and 2 is bit 1. Taking code - 1 as the bit works only for these two values; 3
            // would set two bits.
            const QString text
                = journal == 10 ? quality_bit_text(unsigned(code - 1), true) : expected.value(2).toString();
            QVERIFY(!text.isEmpty());
            QCOMPARE(model.data(model.index(code - 1, 2)).toString(), text);
            QVERIFY(!model.data(model.index(code - 1, 1)).toString().isEmpty());
        }
    }

    void blocker_entry_with_an_enum_code()
    {
        // Two entries a minute apart, both with code 1 because its step is 0. The operating time
        // goes from 4000 to 4060.
        Reader r(fixture_with("profile 0.0.99.98.18.255 2 2024-04-01T00:00:00 60\n"
                              "column 8 0.0.1.0.0.255 2 clock\n"
                              "column 1 0.0.96.4.3.255 2 enum 1 0\n"
                              "column 1 0.0.96.8.0.255 2 u32 4000 60\n"));
        QVERIFY(r.associated);
        TModel_BlockingRelay model(12, nullptr);
        // This model has fixed columns, so the capture objects are read for the page's order and
        // not handed on.
        r.read(get_captured_object_list_event_blocking_relay);
        const uint in_use = r.read(busy_records_event_blocking_relay).toUInt();
        QCOMPARE(in_use, 2u);
        // add_entry takes the whole answer and unpacks the entry itself, unlike add_row, which is
        // given one entry.
        for (uint i = 1; i <= in_use; ++i)
            model.add_entry(r.entry(get_records_event_blocking_relay, int(i)).toList());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.04.2024 00:00:00"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Блокировка введена"));
        QCOMPARE(model.data(model.index(1, 3)), QVariant(4060u));
    }
};

// QTEST_MAIN creates the application object that the waiting reads need for their event loop.
QTEST_MAIN(TestDlmsJournals)
#include "test_dlms_journals.moc"
