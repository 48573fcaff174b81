// The record answer of the maker's journal archives, read into one row map.

#include "common/obis.h"
#include "journals/journal_record.h"

#include <QtTest>

namespace {
// Header: a byte not read, index 0x12 and sub-index 3, archive, operating time 1000.
QByteArray header(int archive)
{
    return QByteArray::fromHex("AA0123") + char(archive) + QByteArray::fromHex("000003E8");
}

// Two voltage entries: 09:00:00 event 5, 230.00 V / 240.00 V; 09:00:30 event 7, 190.00 V / 180.00 V.
const QByteArray voltage_answer = header(0)
                                  + QByteArray::fromHex("6631F6B0"
                                                        "05"
                                                        "59D8"
                                                        "5DC0"
                                                        "6631F6CE"
                                                        "07"
                                                        "4A38"
                                                        "4650");
} // namespace

class TestJournalRecord : public QObject
{
    Q_OBJECT
private slots:
    void voltage_answer_gives_the_last_entry()
    {
        const QVariantMap row = parse_journal_record(voltage_answer);
        QCOMPARE(row.value("ts").toUInt(), 0x6631F6CEu);
        QCOMPARE(row.value("index").toUInt(), 0x12u + 1);
        QCOMPARE(row.value("timework").toUInt(), 1000u);
        QCOMPARE(row.value("work").toUInt(), 1000u + 30);
        QCOMPARE(row.value("event").toInt(), 7);
        QCOMPARE(row.value("obis").toString(), QStringLiteral("0.0.99.98.0.255"));
        const auto ext = row.value("ext_data").value<QMap<OBIS, QVariant>>();
        QCOMPARE(ext.size(), 2);
        QCOMPARE(ext.value(obis_from_string("0.0.12.7.0.255")).toInt(), 19000);
        QCOMPARE(ext.value(obis_from_string("0.0.12.7.4.255")).toInt(), 18000);
    }

    void entry_sizes_data()
    {
        QTest::addColumn<int>("archive");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("event");
        for (int a : {1, 2, 4, 6, 7, 8, 9})
            QTest::addRow("archive %d", a) << a << 5 << 9;
        QTest::newRow("programming") << 3 << 6 << 9;
        QTest::newRow("communication") << 5 << 7 << 9;
        QTest::newRow("archive 11") << 11 << 7 << 9;
        QTest::newRow("archive 10 has no event code") << 10 << 6 << 0;
        QTest::newRow("voltage") << 0 << 9 << 9;
    }
    // One whole entry is read; one byte short of it is none.
    void entry_sizes()
    {
        QFETCH(int, archive);
        QFETCH(int, size);
        QFETCH(int, event);
        QCOMPARE(journal_entry_size(archive), size);
        QByteArray entry = QByteArray::fromHex("66000000") + char(9);
        entry.append(QByteArray(size - 5, char(1)));
        const QVariantMap whole = parse_journal_record(header(archive) + entry);
        QCOMPARE(whole.value("ts").toUInt(), 0x66000000u);
        QCOMPARE(whole.value("event").toInt(), event);
        QCOMPARE(whole.value("index").toUInt(), 0x12u);
        QCOMPARE(whole.value("ext_data").isValid(), archive == 0);
        const QVariantMap cut = parse_journal_record(header(archive) + entry.left(size - 1));
        QVERIFY(cut.isEmpty());
    }

    void no_row_without_a_whole_entry_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("archive 12") << header(12) + QByteArray::fromHex("6600000009AABBCCDD");
        QTest::newRow("archive 200") << header(200) + QByteArray::fromHex("6600000009AABBCCDD");
        QTest::newRow("3 bytes") << QByteArray::fromHex("AA0123");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("header only") << header(1);
    }
    void no_row_without_a_whole_entry()
    {
        QFETCH(QByteArray, answer);
        // No "ts": the tables add no row dated 01.01.1970 for it.
        QVERIFY(parse_journal_record(answer).isEmpty());
    }

    // Every prefix of the answer reads only its own bytes: the whole entries inside it, or the
    // empty map. A detached copy of exactly that size is read, so a read past it would show.
    void prefixes_are_read_no_further_than_their_end()
    {
        for (int n = 0; n <= voltage_answer.size(); ++n) {
            const QByteArray prefix(voltage_answer.constData(), n);
            const QVariantMap row = parse_journal_record(prefix);
            const uint expected = n >= 26 ? 0x6631F6CEu : n >= 17 ? 0x6631F6B0u : 0u;
            QCOMPARE(row.value("ts").toUInt(), expected);
            QCOMPARE(row.value("timework").toUInt(), n >= 17 ? 1000u : 0u);
            QCOMPARE(row.isEmpty(), n < 17);
        }
    }
};

QTEST_GUILESS_MAIN(TestJournalRecord)
#include "test_journal_record.moc"
