// Archive commands of the maker's protocol: the golden bytes, both archive-info layouts, and
// answers cut short at every length (each prefix lies in a buffer of exactly its size, so a
// read past its end shows under AddressSanitizer).

#include "common/maker_archive.h"

#include "tests/support/hex.h"

#include <QtTest>
#include <vector>

namespace {

// The answer's first n bytes in a buffer that ends exactly there.
struct Prefix
{
    // view points into bytes without owning them, so bytes must stay unchanged while view is in
    // use. A copied Prefix would still look into the first one's buffer; build each one in place.
    std::vector<char> bytes;
    QByteArray view;
    Prefix(const QByteArray &whole, int n) : bytes(whole.constData(), whole.constData() + n)
    {
        // fromRawData makes no copy. A copied QByteArray would carry a zero after its last byte,
        // and a read one past the end would go unnoticed.
        view = QByteArray::fromRawData(bytes.data(), n);
    }
};

// index_head 5, index_last 0, count_max 100 for the load profile.
const QByteArray short_info = hex("EF0F0F1E0064000300050000000A0001");
// Kind 42, index field 12C0, time 65F12C80, then one pair: the code 8188 and the value 000003E8.
// Numbers are sent high byte first.
const QByteArray golden_record = hex("4212C065F12C80818800 0003E8");

} // namespace

// Requests are compared as hex text, answers by the fields the parsers fill in. The parsers return
// false for a refused answer, so the return value is checked along with the fields.
class TestMakerArchive : public QObject
{
    Q_OBJECT

private slots:
    void commands()
    {
        QCOMPARE(archive_info_command(0x0F).toHex(), QByteArray("ef0f0f"));
        QCOMPARE(archive_info_command(0x0D).toHex(), QByteArray("ef0f0d"));
        // The index fills the upper 12 bits of the last two bytes: 300 is 0x12C, shifted left by
        // four it is 0x12C0.
        QCOMPARE(archive_record_request(0x0F, 300).toHex(), QByteArray("ef100f12c0"));
        QCOMPARE(archive_record_request(0x0E, 0).toHex(), QByteArray("ef100e0000"));
        QCOMPARE(archive_record_request(0x0E, 4095).toHex(), QByteArray("ef100efff0"));
        // The 12-bit field holds nothing larger.
        QVERIFY(archive_record_request(0x0E, 4096).isEmpty());
        // An empty request stands for an index that cannot be sent, so a caller has to test for it
        // before sending.
        QVERIFY(archive_record_request(0x0E, -1).isEmpty());
    }

    // Indices run down from index_head - 1 to 0. Only when index_head is below index_last do they
    // go on from count_max - 1 down to index_last + 1: head 3, last 97 and 100 slots give 2, 1, 0,
    // then 99, 98.
    void record_indices_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("count_max");
        QTest::addColumn<QList<int>>("indices");
        QTest::newRow("not wrapped") << 5 << 0 << 100 << QList<int>{4, 3, 2, 1, 0};
        // Slot index_last itself is not read.
        QTest::newRow("wrapped") << 3 << 97 << 100 << QList<int>{2, 1, 0, 99, 98};
        // Equal indices do not wrap, so head 0 leaves nothing to read, not a full archive.
        QTest::newRow("empty") << 0 << 0 << 100 << QList<int>{};
        QTest::newRow("wrapped, head 0") << 0 << 98 << 100 << QList<int>{99};
        // A head at or above the last index: the slots above it are the ones already counted.
        QTest::newRow("head above last") << 10 << 5 << 20 << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("head at last") << 5 << 5 << 20 << QList<int>{4, 3, 2, 1, 0};
    }
    void record_indices()
    {
        QFETCH(int, head);
        QFETCH(int, last);
        QFETCH(int, count_max);
        QFETCH(QList<int>, indices);
        ArchiveInfo info;
        info.index_head = uint16_t(head);
        info.index_last = uint16_t(last);
        info.count_max = uint16_t(count_max);
        // Only the three fields set above vary between rows. The result is copied into a QList to
        // match the type of the expected column.
        const std::vector<int> got = archive_record_indices(info);
        QCOMPARE(QList<int>(got.begin(), got.end()), indices);
    }

    // The 16 bytes are EF 0F, then type 0F and record size 1E in one byte each, then six two-byte
    // numbers: 0064 is 100 slots, followed by send 3, head 5, last 0, and 10 and 1 seconds.
    void short_layout()
    {
        ArchiveInfoAnswer a;
        QVERIFY(parse_archive_info(short_info, a));
        QCOMPARE(a.layout, ArchiveInfoAnswer::Short);
        QCOMPARE(int(a.info.type_log), 15);
        QCOMPARE(int(a.info.rec_size), 0x1E);
        QCOMPARE(int(a.info.count_max), 100);
        QCOMPARE(int(a.info.index_send), 3);
        QCOMPARE(int(a.info.index_head), 5);
        QCOMPARE(int(a.info.index_last), 0);
        QCOMPARE(int(a.info.sec_before_send_max), 10);
        QCOMPARE(int(a.info.sec_before_send), 1);
        // 17 to 19 bytes still hold the short layout; the rest is not read.
        QVERIFY(parse_archive_info(short_info + hex("FFFFFF"), a));
        QCOMPARE(a.layout, ArchiveInfoAnswer::Short);
        QCOMPARE(int(a.info.index_head), 5);
    }

    // From 20 bytes on the answer is a list of 8-byte descriptors behind the two lead bytes. Each
    // holds index and record size in one byte, then count_max, index_send and index_head in two.
    void list_layout_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("descriptors");
        // 2 + 8 + 8 + 2: the second descriptor ends before the last byte.
        QTest::newRow("20 bytes") << hex("EF0F"
                                         "0A10006400010002"
                                         "0B20012C00030004"
                                         "0000")
                                  << 2;
        // 2 + 8 + 8: the second descriptor would end on the last byte: not read.
        QTest::newRow("18+2 bytes, second ends last") << hex("EF0F"
                                                             "0A10006400010002"
                                                             "0B20012C00030004"
                                                             "00")
                                                             + hex("00")
                                                      << 2;
        // The third descriptor covers offsets 18 to 25 and so ends on the last byte; it is not
        // read. The next row adds one byte and it counts.
        QTest::newRow("26 bytes") << hex("EF0F"
                                         "0A10006400010002"
                                         "0B20012C00030004"
                                         "0C30000100000000")
                                  << 2;
        QTest::newRow("27 bytes") << hex("EF0F"
                                         "0A10006400010002"
                                         "0B20012C00030004"
                                         "0C30000100000000"
                                         "00")
                                  << 3;
    }
    void list_layout()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, descriptors);
        ArchiveInfoAnswer a;
        QVERIFY(parse_archive_info(answer, a));
        QCOMPARE(a.layout, ArchiveInfoAnswer::List);
        QCOMPARE(int(a.descriptors.size()), descriptors);
        QCOMPARE(int(a.descriptors[0].index), 0x0A);
        QCOMPARE(int(a.descriptors[0].rec_size), 0x10);
        QCOMPARE(int(a.descriptors[0].count_max), 100);
        QCOMPARE(int(a.descriptors[0].index_send), 1);
        QCOMPARE(int(a.descriptors[0].index_head), 2);
        // 0x012C in the second descriptor. Reading it right shows that the step from one
        // descriptor to the next is 8 bytes.
        QCOMPARE(int(a.descriptors[1].count_max), 300);
    }

    // Both lead bytes must match, and the short layout needs all its 16 bytes. mid(2) keeps the
    // rest of the answer valid, so in those rows the lead alone causes the refusal.
    void refused_info_answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other command") << hex("EF10") + short_info.mid(2);
        QTest::newRow("not the maker's lead") << hex("EE0F") + short_info.mid(2);
        QTest::newRow("15 bytes") << short_info.left(15);
        QTest::newRow("3 bytes") << short_info.left(3);
    }
    void refused_info_answers()
    {
        QFETCH(QByteArray, answer);
        ArchiveInfoAnswer a;
        // A mark to show that a refused answer writes nothing. Callers that reuse the structure
        // keep their old values and must go by the return value.
        a.info.index_head = 77;
        QVERIFY(!parse_archive_info(answer, a));
        QCOMPARE(int(a.info.index_head), 77); // untouched
    }

    // Index 0x12C0 shifted right by four is 300, the reverse of the request. The value 0x3E8 is
    // 1000 thousandths, so 1.0.
    void golden_record_answer()
    {
        ArchiveRecord r;
        QVERIFY(parse_archive_record(golden_record, r));
        QCOMPARE(golden_record.size(), 13);
        QCOMPARE(int(r.kind), 0x42);
        QCOMPARE(r.index, 300);
        QCOMPARE(r.time, 0x65F12C80u);
        QCOMPARE(r.values.size(), 1);
        QCOMPARE(obis_to_string(r.values[0].obis), QStringLiteral("1.0.1.8.0.255"));
        QCOMPARE(r.values[0].value, QVariant(1.0));
    }

    // Each row is one pair: a code of 2, 4 or 6 bytes, then a 4-byte number. The code's D decides
    // how that number is read: FFFFFC18 is -1000 and gives -1.0 under D 7, while FFFFFFFF under D
    // 3 stays 4294967295.
    void record_values_data()
    {
        QTest::addColumn<QByteArray>("pairs");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("value");
        // D = 7: signed thousandths.
        QTest::newRow("4-byte code, D 7, negative")
            << hex("480F0700 FFFFFC18") << "1.0.15.7.0.255" << QVariant(-1.0);
        // D = 3: the unsigned number as it is.
        QTest::newRow("6-byte code, D 3")
            << hex("000060030A00 FFFFFFFF") << "0.0.96.3.10.0" << QVariant(uint(0xFFFFFFFF));
        // 0x3039 is 12345, in thousandths 12.345. The short code leaves out the groups that come
        // back as 1, 0, 0 and 255.
        QTest::newRow("2-byte code, D 6") << hex("8168 00003039") << "1.0.1.6.0.255" << QVariant(12.345);
    }
    void record_values()
    {
        QFETCH(QByteArray, pairs);
        QFETCH(QString, code);
        QFETCH(QVariant, value);
        ArchiveRecord r;
        // The seven header bytes are kind 44, index 0 and the time, so the pair under test starts
        // at offset 7.
        QVERIFY(parse_archive_record(hex("44000065F12C80") + pairs, r));
        QCOMPARE(r.values.size(), 1);
        QCOMPARE(obis_to_string(r.values[0].obis), code);
        QCOMPARE(r.values[0].value, value);
    }

    // Accepted kinds are the even values from 0x42 to 0x4A. The refused rows hold the even values
    // on either side, an odd one in between, and 0xEF, the first byte of an info answer.
    void record_kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        for (int k : {0x42, 0x44, 0x46, 0x48, 0x4A})
            QTest::addRow("%02X", k) << k << true;
        for (int k : {0x00, 0x40, 0x43, 0x4C, 0xEF})
            QTest::addRow("%02X", k) << k << false;
    }
    void record_kinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        QByteArray answer = golden_record;
        // Only the first byte changes, so the kind alone decides. The parser and
        // is_archive_record_kind must agree on it.
        answer[0] = char(kind);
        ArchiveRecord r;
        QCOMPARE(parse_archive_record(answer, r), accepted);
        QCOMPARE(is_archive_record_kind(uint8_t(kind)), accepted);
    }

    // A 6-byte code that starts with fewer than 10 bytes left is no pair: only pairs lying
    // whole inside the answer are read.
    void partial_pair_is_not_read()
    {
        // The added pair is 6 code bytes and 4 value bytes, making 23 bytes in all.
        const QByteArray two_pairs = golden_record + hex("000060030A00 00000001");
        ArchiveRecord r;
        QVERIFY(parse_archive_record(two_pairs, r));
        QCOMPARE(r.values.size(), 2);
        // Cuts of 1 to 9 leave 22 down to 14 bytes, so the second pair is always begun but never
        // whole. That is no error: the record is still accepted with its first pair.
        for (int cut = 1; cut <= 9; ++cut) {
            QVERIFY(parse_archive_record(two_pairs.left(two_pairs.size() - cut), r));
            // r is reused and held two values before, so the parser has to clear the list rather
            // than append to it.
            QCOMPARE(r.values.size(), 1);
        }
    }

    // Both parsers get every prefix of every answer, including those meant for the other one.
    // Apart from the lower limits below, results are not judged here; the point is where the
    // parsers read.
    void every_prefix_stays_inside()
    {
        const QList<QByteArray> answers{short_info, golden_record,
                                        golden_record + hex("000060030A00 00000001"),
                                        hex("EF0F"
                                            "0A10006400010002"
                                            "0B20012C00030004"
                                            "0C30000100000000"
                                            "00")};
        for (const QByteArray &whole : answers) {
            for (int n = 0; n <= whole.size(); ++n) {
                const Prefix p(whole, n);
                ArchiveInfoAnswer info;
                ArchiveRecord record;
                const bool info_ok = parse_archive_info(p.view, info);
                const bool record_ok = parse_archive_record(p.view, record);
                // Below 7 bytes the record header is incomplete, below 16 the short info layout
                // is. A lone lead or kind byte must not be enough to succeed.
                if (n < 7)
                    QVERIFY(!record_ok);
                if (n < 16)
                    QVERIFY(!info_ok);
            }
        }
        // Header only: a record without values.
        ArchiveRecord r;
        // 1 kind, 2 index and 4 time bytes make the smallest record. Success therefore does not
        // promise a first value, and callers must check before they use one.
        QVERIFY(parse_archive_record(golden_record.left(7), r));
        QVERIFY(r.values.isEmpty());
        QVERIFY(!parse_archive_record(golden_record.left(6), r));
    }
};

QTEST_GUILESS_MAIN(TestMakerArchive)
#include "test_maker_archive.moc"
