// The modem board's TCP protocol: the request frames on the wire (against the simulator's own
// encoding), the reply decoder across chunks, and the records of each reply.

#include "modem/km470_tcp_protocol.h"
#include "tests/support/peers/serial_peers.h"

#include <QSignalSpy>
#include <QtTest>

using tcp_zul1::KM470_TCP_Protocol;
using tcp_zul1::ReplyDecoder;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the blanks in the literals
// below merely group bytes: "009801 0000FE" gives 00 98 01 00 00 FE.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The simulator does the framing, byte stuffing and CRC, so a test states just the payload. A
// result other than 0 builds a well-formed reply that reports failure, which is not the same as a
// frame with a spoiled CRC.
QByteArray reply(const QByteArray &payload, quint8 result = 0)
{
    return ModemBoardPeer::reply_frame(result, payload);
}

// The payload is 16 id bytes counting 0 to 15, a 32-byte version field and 6 further bytes, 54
// together. A smaller size cuts from the end, so 53 gives a record that lacks just its last byte.
QByteArray device_info_payload(const QByteArray &version, int size = 54)
{
    QByteArray p;
    for (int i = 0; i < 16; ++i)
        p += char(i);
    // Padding with zeros and cutting at 32 keep the field at a fixed width for a version of any
    // length, so the last six bytes start at offset 48.
    p += version.leftJustified(32, '\0', true);
    p += hex("414200000043");
    return p.left(size);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot named without that ending. Protocol and decoder objects are created inside the tests, so a
// half-received frame or a remembered request code can't pass from one test to the next.
class TestTcpProtocol : public QObject
{
    Q_OBJECT
private slots:
    void request_frames_data();
    void request_frames();
    void send_request_keeps_the_code();
    void reply_split_at_every_offset();
    void two_replies_in_one_chunk();
    void oversized_reply_dropped();
    void decoder_edges_data();
    void decoder_edges();
    void records_data();
    void records();
    void device_info();
    void chunk_from_a_nested_loop_waits_its_turn();
};

void TestTcpProtocol::request_frames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("frame");
    // Read in groups: a leading 00, the start 98 01, the content 00 00 FE (254 is 0xFE), the CRC
    // 40 F0 with its high byte first, then the end 98 02 and a closing 00.
    QTest::newRow("device info") << 254 << QByteArray() << hex("009801 0000FE 40F0 980200");
    // A data byte 0x98 is followed by 00 and counted once in the CRC.
    const QByteArray with_98 = hex("0000 09 98");
    // The CRC is taken over the four content bytes 00 00 09 98 before stuffing. Feeding it the
    // wire form 98 00 would give a different value.
    const quint16 crc = ModemBoardPeer::crc16(with_98);
    // The two CRC bytes are added as they are, so this expected frame holds as long as neither
    // equals 0x98; send_request_keeps_the_code covers a CRC byte that needs stuffing.
    QTest::newRow("data 0x98") << 9 << hex("98")
                               << hex("009801 000009 9800") + char(crc >> 8) + char(crc & 0xFF) + hex("980200");
}

void TestTcpProtocol::request_frames()
{
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, frame);
    QCOMPARE(KM470_TCP_Protocol::encode_frame(0, quint8(code), data).toHex(' '), frame.toHex(' '));
    // Holding the simulator to the same literal frame matters because other tests use its encoder
    // as the expected value; an error shared by both encoders would otherwise go unnoticed there.
    QCOMPARE(ModemBoardPeer::request_frame(quint8(code), data).toHex(' '), frame.toHex(' '));
}

void TestTcpProtocol::send_request_keeps_the_code()
{
    KM470_TCP_Protocol p;
    // Before anything is sent the object already reports 254, the device info code, so a reply
    // arriving first would be decoded as device info.
    QCOMPARE(p.last_request(), 254);
    QSignalSpy sent(&p, &KM470_TCP_Protocol::send_to_tcp_km470);
    p.send_request(RequestSim1Settings);
    QCOMPARE(p.last_request(), 11);
    QCOMPARE(sent.count(), 1);
    // The signal carries the complete wire frame, with stuffing and CRC done, and it has been
    // emitted by the time send_request returns.
    QCOMPARE(sent[0][0].toByteArray(), ModemBoardPeer::request_frame(11));

    // A CRC byte equal to 0x98 is stuffed too: find data whose CRC has one.
    for (int b = 0; b < 256; ++b) {
        const QByteArray data(1, char(b));
        const quint16 crc = ModemBoardPeer::crc16(hex("000009") + data);
        // One-byte payloads are tried in turn until the high or the low CRC byte is 0x98; the
        // first hit is checked and ends the test.
        if ((crc >> 8) != 0x98 && (crc & 0xFF) != 0x98)
            continue;
        const QByteArray frame = KM470_TCP_Protocol::encode_frame(0, 9, data);
        QCOMPARE(frame, ModemBoardPeer::request_frame(9, data));
        // The start 98 01 and the end 98 02 can't match 98 00, so a match has to come from a
        // stuffed byte.
        QVERIFY(frame.contains(hex("9800")));
        return;
    }
    // Reached just when the search finds no candidate. Without it the test would pass having
    // checked nothing.
    QFAIL("no data byte gives a CRC byte 0x98");
}

void TestTcpProtocol::reply_split_at_every_offset()
{
    // Two stray bytes stand before the start, and the payload holds a 0x98, so the split positions
    // also fall between that byte and its stuffing byte, and inside the start and end marks.
    const QByteArray frame = hex("11 22") + reply(hex("00 01 98 03 04"));
    for (int at = 0; at <= frame.size(); ++at) {
        // A new object for each split keeps decoder state from the previous one out of the result.
        // At the first and the last position one of the two chunks is empty, which must not
        // disturb the decoding.
        KM470_TCP_Protocol p;
        p.send_request(RequestSerialNumber);
        QSignalSpy numbers(&p, &KM470_TCP_Protocol::zul_number_recieved);
        QSignalSpy handled(&p, &KM470_TCP_Protocol::reply_handled);
        p.data_from_tcp_km_470_recieved(frame.left(at));
        p.data_from_tcp_km_470_recieved(frame.mid(at));
        QCOMPARE(handled.count(), 1);
        QCOMPARE(handled[0][0].toBool(), true);
        QCOMPARE(numbers.count(), 1);
        // The first payload byte is skipped and the next four are read with the low byte first: 01
        // 98 03 04 gives 0x04039801.
        QCOMPARE(numbers[0][0].value<uint32_t>(), 0x04039801u);
    }
}

void TestTcpProtocol::two_replies_in_one_chunk()
{
    // Each reply is the answer to the request sent last when it is decoded: the handler of
    // the first sends the second request before the second reply is looked at.
    KM470_TCP_Protocol p;
    QSignalSpy ranges(&p, &KM470_TCP_Protocol::frequency_range_recieved);
    QSignalSpy numbers(&p, &KM470_TCP_Protocol::zul_number_recieved);
    // This handler runs inside data_from_tcp_km_470_recieved, between the two replies. The check
    // of the last code makes it send once; after the second reply the code is already
    // RequestSerialNumber and nothing more goes out.
    connect(&p, &KM470_TCP_Protocol::reply_handled, &p, [&p] {
        if (p.last_request() == RequestFrequencyRange)
            p.send_request(RequestSerialNumber);
    });
    p.send_request(RequestFrequencyRange);
    // If the request code were fixed when the chunk arrives, the second payload would be read as a
    // frequency range and no number would be reported.
    p.data_from_tcp_km_470_recieved(reply(hex("06")) + reply(hex("0001020304")));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges[0][0].value<FrequencyRangeCountry>(), FREQ_RANGE_KZ);
    QCOMPARE(numbers.count(), 1);
    QCOMPARE(numbers[0][0].value<uint32_t>(), 0x04030201u);
}

void TestTcpProtocol::oversized_reply_dropped()
{
    KM470_TCP_Protocol p;
    p.send_request(RequestSerialNumber);
    QSignalSpy numbers(&p, &KM470_TCP_Protocol::zul_number_recieved);
    QSignalSpy handled(&p, &KM470_TCP_Protocol::reply_handled);
    // Content of 1026 bytes: one more than the buffer holds.
    const QByteArray big = reply(QByteArray(1021, '\x01'));
    // Framing adds five bytes of content, three before the payload and two of CRC: 1020 + 5 = 1025
    // just fits, 1021 + 5 = 1026 does not.
    const QByteArray fits = reply(QByteArray(1020, '\x01'));
    // The small reply follows in the same chunk, so the decoder has to find the next start after
    // dropping the large one. The dropped reply is still announced, as handled with false, and
    // yields no number.
    p.data_from_tcp_km_470_recieved(big + reply(hex("0001000000")));
    QCOMPARE(handled.count(), 2);
    QCOMPARE(handled[0][0].toBool(), false);
    QCOMPARE(handled[1][0].toBool(), true);
    QCOMPARE(numbers.count(), 1);
    QCOMPARE(numbers[0][0].value<uint32_t>(), 1u);

    // The largest content that fits is checked on the decoder itself, where the payload size can
    // be read: 1020 bytes, without the five bytes around it.
    ReplyDecoder d;
    const auto frames = d.feed(fits);
    QCOMPARE(int(frames.size()), 1);
    QVERIFY(frames[0].good);
    QCOMPARE(frames[0].payload.size(), 1020);
}

void TestTcpProtocol::decoder_edges_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QString>("frames"); // good/bad flags, payloads in hex
    // The stray 98 meets the 98 of the real start. The pair 98 98 makes the following 03 a control
    // byte, so the frame still begins there.
    QTest::newRow("bytes before the start") << hex("0102 98") + reply(hex("AA")) << "good aa";
    // A CRC mismatch yields a frame marked bad instead of silence, which lets the protocol class
    // report a failed reply.
    QTest::newRow("spoiled CRC") << ModemBoardPeer::reply_frame(0, hex("AA"), true) << "bad";
    // Three content bytes can't hold the three leading bytes and a CRC, so this end mark yields no
    // frame at all, not even a bad one.
    QTest::newRow("end with under 5 bytes") << hex("9803 0000 00 9804") << "";
    QTest::newRow("no end") << hex("9803 0000 00 AA BB") << "";
    QTest::newRow("end without start") << hex("0000 00 AA 9804") << "";
    // 98 98 is one 0x98 and makes the next byte a control byte (05: dropped; 04: the end).
    QByteArray content = hex("0000 00 98");
    const quint16 crc = ModemBoardPeer::crc16(content);
    // Trace: 00 00 00 is kept, 98 98 adds one 98, 05 is dropped as an unknown control byte, two
    // CRC bytes follow and 98 04 ends the frame. The CRC therefore covers 00 00 00 98.
    QTest::newRow("98 98") << hex("9803 0000 00 9898 05") + char(crc >> 8) + char(crc & 0xFF) + hex("9804")
                           << "good 98";
    // The content becomes 00 00 00 AA 98, five bytes, so it gets as far as the CRC check. AA 98 is
    // then taken as the CRC and does not match, hence bad and not an empty result.
    QTest::newRow("98 98 04 ends") << hex("9803 0000 00 AA 9898 04") << "bad";
    // mid(2) removes the reply's own start mark, since 98 03 is already given; what remains
    // between start and content is the unknown 98 05.
    QTest::newRow("unknown control byte dropped")
        << hex("9803 9805") + reply(hex("AA")).mid(2) << "good aa";
    QTest::newRow("a start restarts the frame") << hex("9803 0000 00 55") + reply(hex("AA")) << "good aa";
}

void TestTcpProtocol::decoder_edges()
{
    QFETCH(QByteArray, chunk);
    QFETCH(QString, frames);
    ReplyDecoder d;
    QStringList got;
    for (const auto &f : d.feed(chunk))
        got << (f.good ? "good " + QString::fromLatin1(f.payload.toHex()) : QStringLiteral("bad"));
    // Joining the frames into one text checks their number and order along with their content; no
    // frames at all gives the empty string.
    QCOMPARE(got.join(QLatin1Char('|')), frames);
}

void TestTcpProtocol::records_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("record"); // empty: no record
    // 01 02 03 04 with the low byte first is 0x04030201, which is 67305985.
    QTest::newRow("serial number") << 7 << hex("0001020304") << "number 67305985";
    // Four bytes are one short, because the first is not part of the number; no record is sent
    // rather than one with a guessed byte.
    QTest::newRow("serial number, 4 bytes") << 7 << hex("00010203") << "";
    // Byte 6 maps to range 1 and byte 12 to range 0, while 5 belongs to no range and gives no
    // record.
    QTest::newRow("range 6") << 14 << hex("06") << "range 1";
    QTest::newRow("range 12") << 14 << hex("0C") << "range 0";
    QTest::newRow("range 5") << 14 << hex("05") << "";
    // The literal is split after \x02 because a hex escape would swallow the letter a that
    // follows. The explicit length is needed too: the zeros inside would otherwise end the text
    // early.
    QTest::newRow("SIM 1") << 11 << QByteArray("\x01\x02" "apn\0log\0pass\0", 15) << "sim 11 apn log pass 1 32";
    QTest::newRow("SIM 2, network 3") << 10 << QByteArray("\x00\x03" "a\0b\0c\0", 8) << "sim 10 a b c 0 0";
    // With just one terminated text none of the three is taken: the four blanks in the expected
    // line stand around three empty fields. The two leading bytes still count, 2 as the
    // authorization and 1 as network 16.
    QTest::newRow("SIM, one text") << 11 << QByteArray("\x02\x01" "apn\0", 6) << "sim 11    2 16";
    QTest::newRow("SIM, 1 byte") << 11 << hex("01") << "";
    // Windows-1251 both ways: "интернет".
    QTest::newRow("SIM, Cyrillic APN")
        << 11 << hex("0000") + hex("e8edf2e5f0ede5f2") + QByteArray(3, '\0') << "sim 11 интернет   0 0";
    // The fixed part is 14 bytes, numbers with the high byte first: 33C8D600 is 868800000, 1388 is
    // 5000, 000F is 15 and 1F90 is 8080. The address ends at the zero byte, so the x after it is
    // ignored.
    const QByteArray board = hex("01 00 09 0B 33C8D600 1388 000F 1F90") + "10.0.0.1" + QByteArray(1, '\0') + "x";
    QTest::newRow("board settings")
        << 9 << board << "board 1 0 9 11 868800000 5000 15 8080 10.0.0.1 1";
    QByteArray rate_9 = board;
    // Rate byte 11 gives index 1 and 13 gives index 3; 9 has no index and yields 255, but the
    // record is still sent with the raw byte in it.
    rate_9[3] = 9;
    QTest::newRow("rate byte 9") << 9 << rate_9 << "board 1 0 9 9 868800000 5000 15 8080 10.0.0.1 255";
    QByteArray rate_13 = board.left(14);
    rate_13[3] = 13;
    // The flag is reduced to 0 or 1, so the 5 set here appears as 1 in the expected record.
    rate_13[1] = 5;
    QTest::newRow("rate byte 13, no address")
        << 9 << rate_13 << "board 1 1 9 13 868800000 5000 15 8080  3";
    // Fourteen bytes are enough for a record with an empty address, as the row above shows;
    // thirteen give none.
    QTest::newRow("board settings, 13 bytes") << 9 << board.left(13) << "";
    QTest::newRow("Cyrillic server")
        << 9 << board.left(14) + hex("f1e5f0e2e5f0") << "board 1 0 9 11 868800000 5000 15 8080 сервер 1";
    // Four bytes are skipped before the comma-separated fields. They arrive with ICC first, while
    // the record's line puts the IMEI and the signal level ahead of it.
    QTest::newRow("module state") << 12 << QByteArray("\0\0\0\0ICC,IMEI,-70,1.2.3.4,x", 26)
                                  << "state IMEI -70 ICC 1.2.3.4";
    QTest::newRow("module state, 3 fields") << 12 << QByteArray("\0\0\0\0ICC,IMEI,-70", 16) << "";
    QTest::newRow("reboot") << 6 << hex("00") << "";
    QTest::newRow("update step") << 4 << hex("00") << "";
}

void TestTcpProtocol::records()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    QFETCH(QString, record);
    KM470_TCP_Protocol p;
    QStringList got;
    connect(&p, &KM470_TCP_Protocol::zul_number_recieved, &p,
            [&](uint32_t n) { got << "number " + QString::number(n); });
    connect(&p, &KM470_TCP_Protocol::frequency_range_recieved, &p,
            [&](FrequencyRangeCountry r) { got << "range " + QString::number(r); });
    connect(&p, &KM470_TCP_Protocol::sim_settings_recieved, &p,
            [&](KM470_TCP_Requests sim, QString apn, QString login, QString pass, SIM_Authorization_Type auth,
                Mobile_Network_Types_for_4G_2G_Lumo net) {
                got << QStringList{"sim", QString::number(sim), apn, login, pass, QString::number(auth),
                                   QString::number(net)}
                           .join(' ');
            });
    connect(&p, &KM470_TCP_Protocol::lumo_params_recieved, &p, [&](Lumo_Parameters l) {
        QStringList f{"board"};
        // The fields have different types, and an initializer list needs a single one. The cast
        // also makes byte-sized fields print as numbers.
        for (long long v : {(long long)l.used_sim, (long long)l.client_mode_off, (long long)l.rs485_speed,
                            (long long)l.rate_byte, (long long)l.ul_frequency, (long long)l.local_tcp_port,
                            (long long)l.heartbeat_period, (long long)l.server_port})
            f << QString::number(v);
        f << l.server_address << QString::number(l.rate_index);
        got << f.join(' ');
    });
    connect(&p, &KM470_TCP_Protocol::zul_module_state_recieved, &p,
            [&](ZUL_Module_State st) { got << QStringList{"state", st.imei, st.rssi, st.iccid, st.ip}.join(' '); });
    // No row expects "info", so a reply wrongly decoded as device info shows up as a failure.
    connect(&p, &KM470_TCP_Protocol::device_info_recieved, &p, [&](tcp_zul1::CDeviceInfo) { got << "info"; });
    // The reply carries no usable hint of its kind here; the code sent last selects how the
    // payload is read, so the request has to go first.
    p.send_request(KM470_TCP_Requests(code));
    p.data_from_tcp_km_470_recieved(reply(payload));
    QCOMPARE(got.join('|'), record);
}

void TestTcpProtocol::device_info()
{
    KM470_TCP_Protocol p;
    QList<tcp_zul1::CDeviceInfo> infos;
    connect(&p, &KM470_TCP_Protocol::device_info_recieved, &p,
            [&](tcp_zul1::CDeviceInfo i) { infos << i; });
    p.send_request(RequestDeviceInfo);
    // Two blanks become one; bytes below 0x20 and from 0x7E up disappear.
    p.data_from_tcp_km_470_recieved(reply(device_info_payload("KM  470\x01~ F1.75\x7F")));
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos[0].version_text, QByteArray("KM 470 F1.75"));
    // The six bytes after the version field are handed on unfiltered, although three of them are
    // zeros; the character filter applies to the version text.
    QCOMPARE(infos[0].extra_text, hex("414200000043"));
    QCOMPARE(int(infos[0].id_bytes.size()), 16);
    QCOMPARE(int(infos[0].id_bytes[15]), 15);

    // Short, or not successful: an empty record; a spoiled CRC: nothing.
    p.data_from_tcp_km_470_recieved(reply(device_info_payload("X Y F1.75", 53)));
    p.data_from_tcp_km_470_recieved(reply(device_info_payload("X Y F1.75"), 1));
    p.data_from_tcp_km_470_recieved(ModemBoardPeer::reply_frame(0, device_info_payload("X Y F1.75"), true));
    // One good record, one from the 53-byte payload and one from the reply with result 1. The
    // reply with the spoiled CRC adds none.
    QCOMPARE(infos.size(), 3);
    for (int i : {1, 2}) {
        QVERIFY(infos[i].version_text.isEmpty());
        QVERIFY(infos[i].extra_text.isEmpty());
        QVERIFY(infos[i].id_bytes.empty());
    }
}

void TestTcpProtocol::chunk_from_a_nested_loop_waits_its_turn()
{
    // A handler that gets the next chunk while it runs (as a message box's loop would) sees
    // it decoded after the current chunk, in order.
    KM470_TCP_Protocol p;
    QStringList order;
    const QByteArray second = reply(hex("0002000000"));
    // Makes the handler feed the second chunk on its first call alone; otherwise each number would
    // queue another chunk.
    bool fed = false;
    connect(&p, &KM470_TCP_Protocol::zul_number_recieved, &p, [&](uint32_t n) {
        order << QString::number(n);
        if (!fed) {
            fed = true;
            p.data_from_tcp_km_470_recieved(second);
            order << "fed";
        }
    });
    p.send_request(RequestSerialNumber);
    p.data_from_tcp_km_470_recieved(reply(hex("0001000000")) + reply(hex("0003000000")));
    // "fed" directly after "1" shows that the inner call returned without decoding. "3" before "2"
    // shows that the rest of the running chunk goes ahead of the queued one.
    QCOMPARE(order, (QStringList{"1", "fed", "3", "2"}));
}

// Creates a QCoreApplication instead of a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTcpProtocol)
#include "test_tcp_protocol.moc"
