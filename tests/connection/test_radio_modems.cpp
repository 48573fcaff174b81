// The USB radio modems over socat pty pairs: the v4 dongle's command frames, tuning and
// radio packets, group reading through it, and the v5 modem's AT dialogue, transparent mode
// and escape, each against a scripted modem with a simulated meter behind it.

#include "common/constants.h"
#include "connection/lumov5_connector.h"
#include "connection/radio_fastdl_connector.h"
#include "program_rig.h"
#include "tests/support/pty_pair.h"
#include "tests/support/peers/serial_peers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Fits in 24 bits, as it has to: the tuning sends an id as three bytes. 8018622 is 0x7A5ABE, so
// the group 6 write carries 7A 5A BE.
constexpr quint32 meter_id = 8018622;
// Compared in full with the text that error_occured carries, so a change of the connector's
// wording has to be repeated here.
const QString no_answer_text = "Нет связи со счётчиком. Проверьте, включён ли в счётчике период ближней связи.";

// Spaces and other characters that are not hex digits are skipped by fromHex, so a typing slip in
// a test vector shortens the bytes instead of failing here.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A connector made here on the near end of a pair, its dongle on the far end.
struct DongleRig
{
    // The order of the members matters. They are built from top to bottom, so folder can use
    // dir.path(), and destroyed from bottom to top, so the connector in c goes while the line, the
    // prompts and the folder still exist.
    PeerOnPair<V4DonglePeer> line;
    V4DonglePeer &peer = line.peer;
    ScriptedPrompt prompts;
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    std::unique_ptr<RadioFastDL_HDLC_Connector> c;

    // False means that the socat pair did not come up, which the tests turn into a skip. The port
    // stays closed here: a test either calls open_only() to work on bare frames or
    // connect_to_device() to run the tuning.
    bool start(int baud = 115200)
    {
        if (!line.ok())
            return false;
        c.reset(new RadioFastDL_HDLC_Connector(line.near_end(), baud));
        return true;
    }
    // Opens the port alone, without the tuning.
    bool open_only() { return c->serial_port()->open(QIODevice::ReadWrite); }
};

// One meter behind the dongle, the program choosing it through type 1.
struct OneMeterByDongle
{
    PeerOnPair<V4DonglePeer> line;
    V4DonglePeer &dongle = line.peer;
    Program program;

    // The meter is put behind the dongle before the program is pointed at the near end with the
    // same id, so a click on connect afterwards finds both sides ready. False again means no socat
    // pair.
    bool ok()
    {
        if (!line.ok())
            return false;
        dongle.add_meter(meter_id);
        program.choose(CONNECTION_VAVOZ4_TYPE2, line.near_end(), 0, meter_id);
        return true;
    }
};

// Saves the shared timings of both connectors and puts them back on leaving the test. The members
// copy the old values before the constructor body changes them, and the destructor also runs when
// QCOMPARE or QSKIP returns early. Declare it ahead of the rig, so that the connector is gone
// before the values change back. A test may lower single values after it; they are restored too.
struct ModemTimings
{
    RadioFastDL_HDLC_Connector::Timings v4 = RadioFastDL_HDLC_Connector::timings();
    Lumov5_Serial_Connector::Timings v5 = Lumov5_Serial_Connector::timings();
    ModemTimings()
    {
        RadioFastDL_HDLC_Connector::timings().no_answer_ms = 3000;
        RadioFastDL_HDLC_Connector::timings().exchange_ms = 3000;
        Lumov5_Serial_Connector::timings().status_ms = 20;
        Lumov5_Serial_Connector::timings().synchro_ms = 100;
    }
    ~ModemTimings()
    {
        RadioFastDL_HDLC_Connector::timings() = v4;
        Lumov5_Serial_Connector::timings() = v5;
    }
};

// The 17 exchanges of the tuning as the dongle must see them, from its settings.
QByteArray expected_tuning(const QMap<int, QByteArray> &g, quint32 id)
{
    // One frame 09 without data, eight reads with the group number as the single data byte, then
    // eight writes: 1 + 8 + 8 = 17. The order is part of the expectation, since the caller
    // compares the bytes as one run.
    QByteArray out = V4DonglePeer::frame(0x09, {});
    for (int i = 0; i < 8; ++i)
        out += V4DonglePeer::frame(0x40, QByteArray(1, char(i)));
    // The map is const, so a group it lacks comes back as an empty array, and indexing that is out
    // of range. The caller's map has to hold groups 0, 1, 5 and 7 at their full length.
    const QByteArray g0 = g[0], g1 = g[1], g5 = g[5], g7 = g[7];
    // Each write is 8 bytes, the first being 0x40 plus the group number. For id 0x7A5ABE the group
    // 6 entry is 46 7A 5A BE 00 00 00 00. The explicit length 2 in the literals matters for
    // "\x41\x00", where the zero would otherwise end the string.
    const QByteArray writes[] = {
        // 0.2 and 0.5 as groups 1 and 5 gave them last.
        QByteArray("\x40\x03", 2) + g1[2] + char(29) + char(3) + g5[1] + g0[6] + char(0),
        QByteArray("\x41\x00", 2) + g1[2] + QByteArray(5, '\0'),
        hex("4280000000000000"),
        hex("431AA4ADC0000000"),
        hex("441AA4ADC0000000"),
        QByteArray(1, '\x45') + g5.mid(1, 3) + QByteArray(4, '\0'),
        QByteArray(1, '\x46') + char(id >> 16) + char(id >> 8) + char(id) + QByteArray(4, '\0'),
        QByteArray(1, '\x47') + g7.mid(1, 3) + QByteArray(4, '\0'),
    };
    // Writes travel under the same command 0x40 as reads. The data tells them apart: a read is one
    // byte from 00 to 07, a write starts at 40 to 47 and has seven bytes of content.
    for (const QByteArray &w : writes)
        out += V4DonglePeer::frame(0x40, w);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and runs a slot once for each row of
// the slot with the same name and the ending _data. Each test builds its own line and peer, so
// none depends on what another left behind; the connectors' timings are shared, which is why
// ModemTimings restores them.
class TestRadioModems : public QObject
{
    Q_OBJECT
private slots:
    void command_frames_data();
    void command_frames();
    void oversized_command_is_refused();
    void frame_reader_data();
    void frame_reader();
    void gather_waits_for_the_whole_frame();
    void settings_read_data();
    void settings_read();
    void partial_read_writes_nothing();
    void other_baud_rate_skips_tuning();
    void silent_dongle_ends_with_no_answer();
    void tuning_and_association();
    void meter_message_reopens_near_connection();
    void group_read_with_silent_meter();
    void disconnect_during_tuning();
    void port_error_closes_and_logs();
    void replaced_while_tuning();
    void disposed_connector_waits_no_more();
    void v5_dialogue_and_escape();
    void v5_answers_data();
    void v5_answers();
    void v5_short_range_ok_after_its_echo();
    void v5_transparent_reassembly();
    void v5_closed_port_disconnect();
    void v5_preset_transparent();
};

// The rows fix the frame layout: DD, command, data, CRC, DE. Within data and CRC a DE becomes DF
// 21 and a DD becomes DF 22. The CRC is taken over the unescaped data without the command, so 40
// with data 01 gives CRC 5E, and a frame without data has no CRC byte at all.
void TestRadioModems::command_frames_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("identify, no data") << 0x09 << QByteArray() << hex("DD0900DE");
    QTest::newRow("read group 1") << 0x40 << hex("01") << hex("DD40015EDE");
    QTest::newRow("data DE escaped") << 0x32 << hex("DE")
                                     << (hex("DD32DF21")
                                         + char(RadioFastDL_HDLC_Connector::crc8_of(hex("DE"))) + hex("DE"));
    // The command byte is sent as it is, even when it equals the start byte. Data 00 has CRC 00,
    // so the frame is DD DD 00 00 DE.
    QTest::newRow("command byte DD not escaped") << 0xDD << hex("00") << hex("DDDD0000DE");
    // 0x06 is the byte whose CRC is 0xDD.
    QTest::newRow("CRC DD escaped") << 0x10 << hex("06") << hex("DD1006DF22DE");
}

void TestRadioModems::command_frames()
{
    QFETCH(int, cmd);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, frame);
    // Confirms the premise of the row with the escaped CRC: if the CRC of 06 were not DD, that row
    // would exercise no escaping of the CRC.
    QCOMPARE(V4DonglePeer::crc8(hex("06")), quint8(0xDD));
    // A1 is the published check value of CRC-8/MAXIM for the text 123456789, so the connector's
    // CRC is held to a fixed number and not just to the peer's own calculation.
    QCOMPARE(RadioFastDL_HDLC_Connector::crc8_of("123456789"), quint8(0xA1));
    // The connector and the scripted dongle are each compared with the written-out frame. The
    // other tests build their traffic with V4DonglePeer::frame, so a mistake common to both sides
    // would otherwise go unnoticed.
    QCOMPARE(RadioFastDL_HDLC_Connector::make_modem_command(quint8(cmd), data).toHex(), frame.toHex());
    QCOMPARE(V4DonglePeer::frame(quint8(cmd), data).toHex(), frame.toHex());
}

void TestRadioModems::oversized_command_is_refused()
{
    // 255 data bytes are the limit, and an empty result stands for a refusal. Both sides of the
    // limit are tried: 256 gives nothing, 255 gives a frame.
    QVERIFY(RadioFastDL_HDLC_Connector::make_modem_command(0x32, QByteArray(256, 'a')).isEmpty());
    QVERIFY(!RadioFastDL_HDLC_Connector::make_modem_command(0x32, QByteArray(255, 'a')).isEmpty());
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    QVERIFY(r.open_only());
    r.c->send_to_device(QByteArray(255, 'a')); // 256 with the D3 mark
    // 254 bytes and the D3 mark make exactly 255, the longest command allowed. As this one goes
    // out second, its arrival also shows that the refused one before it did not block the port.
    r.c->send_to_device(QByteArray(254, 'b'));
    QTRY_COMPARE(r.peer.frames.size(), 1);
    // Leaves time for a second frame to turn up. Without the wait, a refused command that was sent
    // after all could arrive just after the check.
    QTest::qWait(50);
    QCOMPARE(r.peer.frames.size(), 1);
    QCOMPARE(r.peer.frames[0].data, char(0xD3) + QByteArray(254, 'b'));
}

void TestRadioModems::frame_reader_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("read"); // signal_read_data, in order
    const QByteArray a = V4DonglePeer::frame(0x40, hex("0102"));
    const QByteArray b = V4DonglePeer::frame(0x40, hex("0304"));
    QByteArray bad = a;
    // The byte before the closing DE is the CRC; flipping its lowest bit makes the frame wrong
    // while its start and end stay in place.
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 1);
    QTest::newRow("two frames in one chunk")
        << QList<QByteArray>{a + b} << QList<QByteArray>{hex("0102"), hex("0304")};
    // The frame is DD 40 01 02, CRC, DE. The chunks are DD 40, then 01, then the rest, so the cuts
    // fall right after the command and in the middle of the data.
    QTest::newRow("split over chunks")
        << QList<QByteArray>{a.left(2), a.mid(2, 1), a.mid(3)} << QList<QByteArray>{hex("0102")};
    QTest::newRow("bad CRC dropped, next kept")
        << QList<QByteArray>{bad + b} << QList<QByteArray>{hex("0304")};
    // The DE in the noise closes nothing, as no DD came before it; the reader has to wait for the
    // next start byte.
    QTest::newRow("noise before start")
        << QList<QByteArray>{hex("0011DE") + a} << QList<QByteArray>{hex("0102")};
    QTest::newRow("no data") << QList<QByteArray>{hex("DD40DE")} << QList<QByteArray>{};
    // The data is longer than the 255 bytes a frame may hold. The frame b behind it shows that the
    // reader drops the long one and finds the next start.
    QTest::newRow("oversized frame dropped")
        << QList<QByteArray>{hex("DD40") + QByteArray(300, '\x01') + hex("00DE") + b}
        << QList<QByteArray>{hex("0304")};
    // Radio packets: target id 0 until tuned.
    QTest::newRow("kind 101, bit 7 set: from byte 6")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("00000000A080AABB"))}
        << QList<QByteArray>{hex("AABB")};
    // Byte 4 holds the kind in its top three bits: A0 is 101, 20 is 001, 40 is 010. In kind 101
    // bit 7 of byte 5 moves the start of the content: with 80 it begins at byte 6, while here byte
    // 5 is 00, so 11 22 are skipped as well and AA BB remain.
    QTest::newRow("kind 101, bit 7 clear: from byte 8")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("00000000A0001122AABB"))}
        << QList<QByteArray>{hex("AABB")};
    // Kind 101 starts the buffer anew and kind 001 adds to it. The signal carries the whole
    // buffer, not the new part: first AA, then AA BB CC.
    QTest::newRow("kind 001 appends from byte 5")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("00000000A080AA"))
                             + V4DonglePeer::frame(0x10, hex("0000000020BBCC"))}
        << QList<QByteArray>{hex("AA"), hex("AABBCC")};
    QTest::newRow("other kind: from byte 6")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("0000000040FFAA"))}
        << QList<QByteArray>{hex("AA")};
    // The first four bytes hold id 5, while the connector, not yet tuned, expects 0, so the packet
    // is dropped before its kind matters.
    QTest::newRow("other modem id: nothing")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("00000005A080AABB"))} << QList<QByteArray>{};
    // A continuation of just the five header bytes throws away what was gathered. The last packet
    // therefore gives BB, where AA BB would mean that the old content had survived.
    QTest::newRow("5 bytes empty the buffer")
        << QList<QByteArray>{V4DonglePeer::frame(0x10, hex("00000000A080AA"))
                             + V4DonglePeer::frame(0x10, hex("0000000020"))
                             + V4DonglePeer::frame(0x10, hex("0000000020BB"))}
        << QList<QByteArray>{hex("AA"), hex("BB")};
    QTest::newRow("short 0x32 dropped") << QList<QByteArray>{V4DonglePeer::frame(0x32, hex("00010203040500"))
                                                             + V4DonglePeer::frame(0x32, hex("01"))}
                                        << QList<QByteArray>{};
}

void TestRadioModems::frame_reader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, read);
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    QVERIFY(r.open_only());
    QSignalSpy spy(r.c.get(), &DeviceConnector::signal_read_data);
    // The pause after each chunk lets the connector read it before the next one is written; sent
    // back to back, the chunks could arrive as a single read and the split would not be tested.
    for (const QByteArray &chunk : chunks) {
        r.peer.send(chunk);
        QTest::qWait(30);
    }
    QTest::qWait(50);
    // The payloads are compared as one list, so a missing, additional or reordered signal fails
    // just as wrong bytes do.
    QList<QByteArray> got;
    for (const auto &args : spy)
        got << args[0].toByteArray();
    QCOMPARE(got, read);
}

// A meter's reply in two radio packets, the second well after the gather time: one frame, whole.
void TestRadioModems::gather_waits_for_the_whole_frame()
{
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    QVERIFY(r.open_only());
    QSignalSpy frames(r.c.get(), &DeviceConnector::signal_HDLC_from_device);
    // The length in A0 0A is 10, counted without the two 7E flags, so the frame has 12 bytes. The
    // first packet brings five of them, which includes the length, and the second brings the other
    // seven.
    const QByteArray hdlc = hex("7EA00A00020023219318717E");
    r.peer.send(V4DonglePeer::frame(0x10, hex("00000000A080D3") + hdlc.left(5)));
    QTest::qWait(60); // five gather times
    QCOMPARE(frames.count(), 0);
    // The continuation carries no D3: the mark stands once at the head of the message, and the
    // following packets bring bare bytes of the frame.
    r.peer.send(V4DonglePeer::frame(0x10, hex("0000000020") + hdlc.mid(5)));
    QTRY_COMPARE(frames.count(), 1);
    QCOMPARE(frames[0][0].toByteArray(), hdlc);

    // A whole frame in one packet is passed on at once, not after the gather time.
    r.peer.send(V4DonglePeer::frame(0x10, hex("00000000A080D3") + hdlc));
    QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 2, 1000);
    QCOMPARE(frames[1][0].toByteArray(), hdlc);
}

void TestRadioModems::settings_read_data()
{
    QTest::addColumn<QByteArray>("group0");
    QTest::addColumn<QByteArray>("group1");
    QTest::addColumn<QByteArray>("group3");
    QTest::addColumn<QByteArray>("group7");
    // Traced by hand: FE in group 0 gives value_0_1 = -2, F0 in group 1 gives value_1_1 = -16, 1A
    // A4 AD C0 read high byte first gives frequency_1 = 447000000, and 01 80 in group 7 gives
    // value_7_23 = 384.
    QTest::newRow("values") << hex("00FE0203040506") << hex("01F0FF") << hex("001AA4ADC0") << hex("07090180");
    QTest::newRow("FF keeps group 0 fields")
        << hex("00FFFFFFFFFFFF") << hex("010102") << hex("0000000001") << hex("07000000");
}

void TestRadioModems::settings_read()
{
    QFETCH(QByteArray, group0);
    QFETCH(QByteArray, group1);
    QFETCH(QByteArray, group3);
    QFETCH(QByteArray, group7);
    ModemTimings timings;
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    QVERIFY(r.open_only());
    // The first read fills the settings with known values, 0x11 to 0x16. The second read then has
    // something to keep in the row where group 0 is all FF; with a single read that rule could not
    // be seen.
    r.peer.groups[0] = hex("00111213141516");
    QVERIFY(r.c->read_modem_settings());
    r.peer.groups[0] = group0;
    r.peer.groups[1] = group1;
    r.peer.groups[3] = group3;
    r.peer.groups[7] = group7;
    r.peer.groups[6] = hex("06ABCDEF");
    QVERIFY(r.c->read_modem_settings());
    const RadioModemSettings &s = r.c->settings();
    // The rule for group 0: FF means no value, so the earlier one stays, and anything else is
    // taken as a signed byte. 0xFE becomes -2, and 0xFF yields the value passed in kept.
    auto byte_or = [](const QByteArray &g, int i, int kept) {
        return quint8(g[i]) == 0xFF ? kept : int(int8_t(g[i]));
    };
    QCOMPARE(s.value_0_1, byte_or(group0, 1, 0x11));
    QCOMPARE(s.value_0_3, byte_or(group0, 3, 0x13)); // FF leaves it as it was
    QCOMPARE(s.value_0_6, quint8(byte_or(group0, 6, 0x16)));
    QCOMPARE(s.value_1_1, int(int8_t(group1[1]))); // sign-extended
    // Byte 2 of group 1 lands in the same field as byte 2 of group 0 and wins, being read later.
    // In the first row group 0 offers 2, but group 1 has FF, so the field ends at -1.
    QCOMPARE(s.value_0_2, int(int8_t(group1[2]))); // group 1 takes FF as it is
    QCOMPARE(s.frequency_1, (quint32(quint8(group3[1])) << 24) | (quint32(quint8(group3[2])) << 16)
                                | (quint32(quint8(group3[3])) << 8) | quint8(group3[4]));
    QCOMPARE(s.value_7_1, quint8(group7[1]));
    QCOMPARE(s.value_7_23, quint16((quint8(group7[2]) << 8) | quint8(group7[3])));
    QCOMPARE(s.target_modem_id, 0xABCDEFu);
    // Two reads of nine frames, the 09 and groups 0 to 7. Reading alone sends no writes, or the
    // count would be higher.
    QCOMPARE(r.peer.frames.size(), 18);
}

// The writes of the tuning repeat bytes taken from the groups read before, so a read that breaks
// off must not lead to a write. The short answer for group 4 ends it: one frame 09 and five reads
// make 6, and groups 5 to 7 are not asked for.
void TestRadioModems::partial_read_writes_nothing()
{
    ModemTimings timings;
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    r.peer.short_group = 4;
    QSignalSpy error(r.c.get(), &DeviceConnector::error_occured);
    QSignalSpy connect(r.c.get(), &DeviceConnector::signal_connect);
    QSignalSpy gone(r.c.get(), &DeviceConnector::signal_disconnect);
    r.c->set_modem_id(meter_id);
    r.c->connect_to_device();
    QCOMPARE(error.count(), 1);
    QCOMPARE(error[0][0].toString(), no_answer_text);
    // A failed attempt is reported through error_occured alone. Neither signal_connect nor
    // signal_disconnect is sent, and the port ends up closed.
    QCOMPARE(connect.count(), 0);
    QCOMPARE(gone.count(), 0);
    QVERIFY(!r.c->is_connected());
    QTest::qWait(50);
    QVERIFY(r.peer.writes.isEmpty());
    QCOMPARE(r.peer.frames.size(), 6); // 09 and groups 0 to 4
}

// At 9600 baud the connector reports an error without sending a byte. ModemTimings is not needed,
// since no exchange is started and so no answer is awaited.
void TestRadioModems::other_baud_rate_skips_tuning()
{
    DongleRig r;
    if (!r.start(9600))
        QSKIP("socat is not available");
    QSignalSpy error(r.c.get(), &DeviceConnector::error_occured);
    r.c->connect_to_device();
    QCOMPARE(error.count(), 1);
    QTest::qWait(50);
    QVERIFY(r.peer.received.isEmpty());
}

void TestRadioModems::silent_dongle_ends_with_no_answer()
{
    ModemTimings timings;
    // Set after ModemTimings, whose 3000 ms would only make the test slower; its destructor brings
    // back the original value.
    RadioFastDL_HDLC_Connector::timings().no_answer_ms = 200;
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    r.peer.silent = true;
    QSignalSpy error(r.c.get(), &DeviceConnector::error_occured);
    QSignalSpy attempt(r.c.get(), &DeviceConnector::signal_timeout_disconnect_start);
    QSignalSpy gone(r.c.get(), &DeviceConnector::signal_disconnect);
    r.c->connect_to_device();
    QCOMPARE(attempt.count(), 1);
    QCOMPARE(attempt[0][0].toInt(), 180000);
    QCOMPARE(error.count(), 1);
    QCOMPARE(gone.count(), 0);
    QTest::qWait(100);
    // The first exchange waited; the rest returned at once and sent nothing.
    QCOMPARE(r.peer.frames.size(), 1);
}

void TestRadioModems::tuning_and_association()
{
    ModemTimings timings;
    OneMeterByDongle r;
    if (!r.ok())
        QSKIP("socat is not available");
    V4DonglePeer &dongle = r.dongle;
    Program &program = r.program;
    // Copied before connecting, because the expected writes come from what the dongle held when it
    // was read, and the tuning then writes to these groups.
    const QMap<int, QByteArray> factory_groups = dongle.groups;
    program.controller.enable_log_exchange(true);
    QSignalSpy end(&program.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy serial(&program.reader, &DataInfoController::signal_serial_number_recieved);
    program.controller.btnConnectToDeviceClicked(true);
    QVERIFY(qobject_cast<RadioFastDL_HDLC_Connector *>(program.controller.meter()));
    QVERIFY(end.wait(20000));
    QCOMPARE(program.link.state(), DLMS_STATE_CONNECTED);
    QCOMPARE(serial.count(), 1);

    const QByteArray tuning = expected_tuning(factory_groups, meter_id);
    QCOMPARE(dongle.received.left(tuning.size()).toHex(' '), tuning.toHex(' '));
    QCOMPARE(dongle.tuned_id(), meter_id);
    // Every later frame is one send-radio-data command holding D3 and an HDLC frame.
    QVERIFY(dongle.frames.size() > 17 + 4);
    // Frames 0 to 16 are the tuning, so index 17 is the first that carries meter traffic. D3
    // followed by 7E shows the mark directly ahead of the opening HDLC flag.
    for (int i = 17; i < dongle.frames.size(); ++i) {
        QCOMPARE(dongle.frames[i].cmd, quint8(0x32));
        QVERIFY(dongle.frames[i].crc_ok);
        QCOMPARE(dongle.frames[i].data.left(2).toHex(), QByteArray("d37e"));
    }
    QVERIFY(dongle.meter(meter_id)->simulator().counters().framesIn > 4);
    // The association's password went to the meter, not into the exchange log.
    QFile log(program.dir.filePath("exchange.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // The log holds the frame as it goes on the line, in hex: DD start, 32 command, D3 mark, then
    // 7E A0 of the HDLC frame.
    QVERIFY(logged.contains("Send to Radio_Fast_Dl:  |dd32d37ea0"));
    QVERIFY(logged.contains("Recieved from radio fast dl hdlc:"));
    QVERIFY(!logged.contains("3132333435363738"));
    // Gives the check on the log its meaning: a password that was not sent at all would be missing
    // from the log too. The radio data is raw, so it is searched for the text, while the log is
    // searched for its hex form.
    bool password_sent = false;
    for (const auto &sent : dongle.radio_sent)
        password_sent = password_sent || sent.second.contains("12345678");
    QVERIFY(password_sent);

    program.controller.btnConnectToDeviceClicked(false);
    QTRY_VERIFY(!program.controller.meter());
}

void TestRadioModems::meter_message_reopens_near_connection()
{
    ModemTimings timings;
    OneMeterByDongle r;
    if (!r.ok())
        QSKIP("socat is not available");
    V4DonglePeer &dongle = r.dongle;
    Program &program = r.program;
    QSignalSpy end(&program.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy connects(&program.controller, &ConnectionController::signal_connect);
    program.controller.btnConnectToDeviceClicked(true);
    QVERIFY(end.wait(20000));
    QCOMPARE(connects.count(), 1);
    // Despite its name this counts all frames the simulated meter has received, not just SNRM. A
    // higher count later shows that the meter was really talked to again.
    const int snrm_before = dongle.meter(meter_id)->simulator().counters().framesIn;
    // The number of messages sent so far is also the index of the next one, so the first reply to
    // the meter's message can be picked out below.
    const int sent_before = dongle.radio_sent.size();

    dongle.send_radio(meter_id, hex("D3EF4001"));
    QVERIFY(end.wait(20000)); // associated and read again
    QCOMPARE(connects.count(), 2);
    // The reply has to be the first thing sent: EF01 in a pseudo HDLC frame, where the content
    // follows three leading bytes. Association and reading come after it.
    QCOMPARE(dongle.radio_sent[sent_before].second.toHex(),
             DeviceConnector::make_pseudo_hdlc_frame(hex("EF01")).toHex());
    QCOMPARE(dongle.radio_sent[sent_before].second.mid(3, 2), hex("EF01"));
    QVERIFY(dongle.meter(meter_id)->simulator().counters().framesIn > snrm_before);
    // The same message from another meter is not heard.
    dongle.send_radio(meter_id + 1, hex("D3EF4001"));
    QTest::qWait(100);
    QCOMPARE(connects.count(), 2);
    program.controller.btnConnectToDeviceClicked(false);
}

void TestRadioModems::group_read_with_silent_meter()
{
    ModemTimings timings;
    // Meter 1002 has nothing behind the dongle, and each try of it should run out soon. This limit
    // has to stay below attempt_ms, set next, for the missing answer to be noticed first.
    RadioFastDL_HDLC_Connector::timings().no_answer_ms = 400;
    // Long enough for a whole identification read through the dongle under the sanitizers.
    RadioFastDL_HDLC_Connector::timings().attempt_ms = 3000;
    PeerOnPair<V4DonglePeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    V4DonglePeer &dongle = line.peer;
    const std::vector<uint32_t> meters{1001, 1002, 1003};
    dongle.add_meter(1001);
    dongle.add_meter(1003, "foreign");
    Program program;
    program.choose(CONNECTION_VAVOZ4_TYPE2_GROUP, line.near_end());
    ConnectionMeterParams params;
    params.connect_attempts_number = 1;
    program.controller.set_connection_params(params);
    // Does the work of the application, moving on to the next meter once one has been read. The
    // queued connection starts that step from the event loop, after the reader has returned from
    // its signal, and not in the middle of it.
    QObject::connect(&program.reader, &DataInfoController::signal_end_of_read, &program.controller,
                     &ConnectionController::connect_next_meter, Qt::QueuedConnection);
    QSignalSpy serial(&program.reader, &DataInfoController::signal_serial_number_recieved);
    QSignalSpy current(&program.controller, &ConnectionController::sgn_current_exchange_meter_number_changed);
    QSignalSpy silent(&program.controller, &ConnectionController::sgn_no_connection_with_meters);
    QSignalSpy errors(&program.controller, &ConnectionController::error_occured);

    program.controller.load_meter_numbers(meters);
    program.controller.connect_queue_front();
    QVERIFY(silent.wait(30000));
    QCOMPARE(silent[0][0].value<std::vector<uint32_t>>(), std::vector<uint32_t>{1002});
    QCOMPARE(serial.count(), 2);
    QCOMPARE(program.controller.retry_passes(), quint16(1));
    // The silent meter was tried in the first pass and once more in the retry pass.
    QList<uint32_t> tried;
    // The signal may repeat the same number in a row, so neighbouring repeats are folded into one.
    // 1002 still shows twice, because 1003 stands between its two tries.
    for (const auto &args : current)
        if (tried.isEmpty() || tried.last() != args[0].toUInt())
            tried << args[0].toUInt();
    QCOMPARE(tried, (QList<uint32_t>{1001, 1002, 1003, 1002}));
    QCOMPARE(errors.count(), 2);
    QVERIFY(dongle.meter(1003)->simulator().counters().framesIn > 0);
    program.controller.btnConnectToDeviceClicked(false);
}

void TestRadioModems::disconnect_during_tuning()
{
    ModemTimings timings;
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    // A dongle that does not answer keeps the connector in its first wait, up to 3000 ms, which is
    // the state the test needs for letting it go.
    r.peer.silent = true;
    QSignalSpy connect(r.c.get(), &DeviceConnector::signal_connect);
    QSignalSpy error(r.c.get(), &DeviceConnector::error_occured);
    QSignalSpy gone(r.c.get(), &DeviceConnector::signal_disconnect);
    // The controller's way of letting a connector go: disconnect, then dispose.
    RadioFastDL_HDLC_Connector *c = r.c.release();
    QPointer<RadioFastDL_HDLC_Connector> alive(c);
    // Let go once the modem has the first tuning frame, while the connector waits for its
    // answer: after a fixed time the frame may still be on its way through the line. The
    // peer gathers the frame after it signals the bytes.
    bool let_go = false;
    QObject::connect(&r.peer, &SerialPeer::bytes_received, c, [&] {
        QTimer::singleShot(0, c, [&] {
            // The bytes of one frame may arrive in several pieces, each queueing a call of its
            // own. The flag lets just one of them act, and the empty list means that the frame is
            // not complete yet.
            if (let_go || r.peer.frames.isEmpty())
                return;
            let_go = true;
            c->disconnect_from_device();
            c->dispose();
        });
    });
    c->connect_to_device(); // returns once the wait it was in has been quit
    QVERIFY(alive); // still here: it was inside its own wait
    QCOMPARE(connect.count(), 0);
    QCOMPARE(error.count(), 0);
    // Letting go on purpose ends with one signal_disconnect and no error, unlike a silent dongle,
    // which gives an error and no signal_disconnect. The single frame at the peer shows that the
    // tuning did not go on to its next exchange.
    QCOMPARE(gone.count(), 1);
    QCOMPARE(r.peer.frames.size(), 1);
    QTRY_VERIFY(!alive);
}

void TestRadioModems::disposed_connector_waits_no_more()
{
    // Disposed outside any event loop, the deletion would run inside the first nested wait.
    ModemTimings timings;
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    RadioFastDL_HDLC_Connector *c = r.c.release();
    // A QPointer turns null when its object is destroyed, so the test can tell when the deletion
    // happened without touching the connector.
    QPointer<RadioFastDL_HDLC_Connector> alive(c);
    QSignalSpy error(c, &DeviceConnector::error_occured);
    c->dispose();
    c->connect_to_device();
    QVERIFY(alive);
    QCOMPARE(error.count(), 1); // every exchange came back empty at once
    QTRY_VERIFY(!alive);
}

void TestRadioModems::port_error_closes_and_logs()
{
    DongleRig r;
    if (!r.start())
        QSKIP("socat is not available");
    QVERIFY(r.open_only());
    r.line.pair.stop(); // the dongle is pulled out
    r.c->send_to_device(hex("7EA0070321930F017E"));
    QTRY_VERIFY(!r.c->is_connected());
    QTRY_COMPARE(r.prompts.shown.size(), 1);
    QVERIFY(r.prompts.shown[0].icon == Prompt::Icon::Critical);
    QCOMPARE(r.prompts.shown[0].title, QString("Ошибка"));
    QVERIFY(r.prompts.shown[0].text.endsWith(r.c->serial_port()->portName()));
    // The rig's ScopedAppFolder points the application folder at dir, so the log is written there
    // and vanishes with the temporary directory.
    QFile log(r.dir.filePath("error_serial.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains(" |QSerialPort::"));
}

void TestRadioModems::replaced_while_tuning()
{
    // The attempt timer moves group reading on while each connector waits inside its tuning:
    // every replaced connector is still on the stack and must outlive its own wait.
    ModemTimings timings;
    // 150 ms is far below the 3000 ms for which an exchange waits, so the attempt timer fires
    // while the connector is still inside its first wait.
    RadioFastDL_HDLC_Connector::timings().attempt_ms = 150;
    PeerOnPair<V4DonglePeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    V4DonglePeer &dongle = line.peer;
    dongle.silent = true;
    Program program;
    program.choose(CONNECTION_VAVOZ4_TYPE2_GROUP, line.near_end());
    QSignalSpy silent(&program.controller, &ConnectionController::sgn_no_connection_with_meters);
    program.controller.load_meter_numbers({11, 12, 13});
    program.controller.connect_queue_front();
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 10000);
    // All three numbers are reported as silent, in the order they were loaded: a replaced
    // connector neither loses its meter from the list nor adds it twice.
    QCOMPARE(silent[0][0].value<std::vector<uint32_t>>(), (std::vector<uint32_t>{11, 12, 13}));
    program.controller.btnConnectToDeviceClicked(false);
    QTRY_VERIFY(!program.controller.meter());
}

// --- v5 ------------------------------------------------------------------------------------------

void TestRadioModems::v5_dialogue_and_escape()
{
    ModemTimings timings;
    PeerOnPair<V5ModemPeer> line(QByteArray::fromStdString(at_mode_passphrase));
    if (!line.ok())
        QSKIP("socat is not available");
    V5ModemPeer &modem = line.peer;
    modem.add_meter(0);
    // One status for each poll: 1 and 2 make the connector ask again and 3, delivered, ends the
    // polling. That accounts for the three AT+SEND_STATUS.1 in the expected commands.
    modem.statuses << 1 << 2 << 3;
    Program program;
    // The fake port list has to know the near end before it is chosen; the check of
    // panel.port_name() below makes sure that the panel really took it.
    program.ports.ports = {FakeSerialPorts::port(line.near_end())};
    program.choose(CONNECTION_LUMOV5, line.near_end());
    QCOMPARE(program.panel.port_name(), line.near_end());
    program.controller.set_disconnect_waits(50, 600);
    QSignalSpy end(&program.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy warned(&program.controller, &ConnectionController::signal_disconnecting_on_lumov5);
    QSignalSpy closed(&program.controller, &ConnectionController::signal_disconnect);
    program.controller.btnConnectToDeviceClicked(true);
    auto *c = qobject_cast<Lumov5_Serial_Connector *>(program.controller.meter());
    QVERIFY(c);
    // The connector exists only after the click, so this spy cannot be placed sooner. It still
    // catches the signal, which is sent later, once the wait below runs the event loop.
    QSignalSpy attempt(c, &DeviceConnector::signal_timeout_disconnect_start);
    QVERIFY(end.wait(20000));
    QCOMPARE(program.link.state(), DLMS_STATE_CONNECTED);
    QCOMPARE(program.controller.work_mode(), DISPLAY_MODE_TRANSPARENT);
    QCOMPARE(attempt.count(), 1);
    QCOMPARE(attempt[0][0].toInt(), 60000);
    QCOMPARE(modem.commands, (QStringList{"AT+SR_MODE=2", "AT+SEND=EF01", "AT+SEND_STATUS.1=?",
                                          "AT+SEND_STATUS.1=?", "AT+SEND_STATUS.1=?", "AT+USER.0=1"}));
    QVERIFY(modem.received.startsWith("AT+SR_MODE=2\r\nAT+SEND=EF01\r\n"));

    // The call returns after the whole farewell, so the checks below need no waiting. In
    // transparent mode text goes through as data, hence the order: the escape first, then AT, then
    // AT+RESET.
    program.controller.btnConnectToDeviceClicked(false);
    QCOMPARE(warned.count(), 1);
    QCOMPARE(modem.escapes, 1);
    QCOMPARE(modem.resets, 1);
    // The first six commands are the opening dialogue checked above; what follows them belongs to
    // the disconnect.
    QCOMPARE(modem.commands.mid(6), (QStringList{"AT", "AT+RESET"}));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(program.controller.work_mode(), DISPLAY_MODE_AT_COMMAND);
    QTRY_VERIFY(!program.controller.meter());
}

void TestRadioModems::v5_answers_data()
{
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<QList<uint>>("statuses");
    QTest::addColumn<QByteArray>("first_answer"); // scripted answer to the first AT+SEND
    QTest::addColumn<QStringList>("commands");
    const QStringList open{"AT+SR_MODE=2", "AT+SEND=EF01"};
    QTest::newRow("id 17, delivered") << QList<uint>{17} << QList<uint>{3} << QByteArray()
                                      << (open + QStringList{"AT+SEND_STATUS.17=?", "AT+USER.0=1"});
    // Statuses 1, 2, 0 and 9 each lead to another poll of the same packet, and 3 ends it, so five
    // statuses make five polls of id 5 and no second AT+SEND.
    QTest::newRow("queued, in process, unknown")
        << QList<uint>{5} << QList<uint>{1, 2, 0, 9, 3} << QByteArray()
        << (open
            + QStringList{"AT+SEND_STATUS.5=?", "AT+SEND_STATUS.5=?", "AT+SEND_STATUS.5=?",
                          "AT+SEND_STATUS.5=?", "AT+SEND_STATUS.5=?"}
            + QStringList{"AT+USER.0=1"});
    // Status 4 drops the packet. Polling id 5 again would be no use, so AT+SEND is repeated and
    // the polling goes on with the new id 6.
    QTest::newRow("lost: a new packet")
        << QList<uint>{5, 6} << QList<uint>{4, 3} << QByteArray()
        << (open + QStringList{"AT+SEND_STATUS.5=?", "AT+SEND=EF01", "AT+SEND_STATUS.6=?", "AT+USER.0=1"});
    // The id is kept in one byte: 300 - 256 = 44, and the status is asked for under 44.
    QTest::newRow("id 300 is 44") << QList<uint>{300} << QList<uint>{3} << QByteArray()
                                  << (open + QStringList{"AT+SEND_STATUS.44=?", "AT+USER.0=1"});
    // 256 wraps to 0, which does not count as a packet id, so no status is asked for and the
    // packet is sent again, this time as 7.
    QTest::newRow("id 256 is 0: sent again")
        << QList<uint>{256, 7} << QList<uint>{3} << QByteArray()
        << (open + QStringList{"AT+SEND=EF01", "AT+SEND_STATUS.7=?", "AT+USER.0=1"});
    QTest::newRow("AT_PARAM_ERROR: sent again")
        << QList<uint>{8} << QList<uint>{3} << QByteArray("AT_PARAM_ERROR\r\n")
        << (open + QStringList{"AT+SEND=EF01", "AT+SEND_STATUS.8=?", "AT+USER.0=1"});
    // The bar marks the cut between the chunks and is not sent. The id 12 comes from the scripted
    // text, so the list of ids stays empty.
    QTest::newRow("answer in two chunks")
        << QList<uint>{} << QList<uint>{3} << QByteArray("AT+SEND=EF01\r\n12\r\n|\r\nOK\r\n")
        << (open + QStringList{"AT+SEND_STATUS.12=?", "AT+USER.0=1"});
}

void TestRadioModems::v5_answers()
{
    QFETCH(QList<uint>, ids);
    QFETCH(QList<uint>, statuses);
    QFETCH(QByteArray, first_answer);
    QFETCH(QStringList, commands);
    ModemTimings timings;
    PeerOnPair<V5ModemPeer> line(QByteArray::fromStdString(at_mode_passphrase));
    if (!line.ok())
        QSKIP("socat is not available");
    ScriptedPrompt prompts;
    V5ModemPeer &modem = line.peer;
    for (uint id : ids)
        modem.packet_ids << id;
    for (uint s : statuses)
        modem.statuses << s;
    if (!first_answer.isEmpty()) {
        QList<QPair<QByteArray, int>> chunks;
        for (const QByteArray &part : first_answer.split('|'))
            chunks << qMakePair(part, 40);
        // The equals sign is part of the match, which keeps the script from answering
        // AT+SEND_STATUS. A repeated AT+SEND gets the modem's normal answer with the next id from
        // packet_ids.
        modem.script("AT+SEND=", chunks);
    }
    Lumov5_Serial_Connector c(line.near_end());
    QSignalSpy mode(&c, &Lumov5_Serial_Connector::connector_mode_changed);
    QSignalSpy connect(&c, &DeviceConnector::signal_connect);
    c.connect_to_device();
    QVERIFY(mode.wait(3000));
    QCOMPARE(mode[0][0].value<DisplayConnectorMode>(), DISPLAY_MODE_TRANSPARENT);
    QCOMPARE(connect.count(), 1);
    QCOMPARE(modem.commands, commands);
    // A timer still running would go on sending AT text in transparent mode, where it would reach
    // the meter as data.
    QVERIFY(!c.status_timer()->isActive());
}

// The short-range mode is acted on at its echo; its OK, coming later, stays in the buffer
// ahead of the packet's answer, whose id is still the one the modem gave.
void TestRadioModems::v5_short_range_ok_after_its_echo()
{
    PeerOnPair<V5ModemPeer> line(QByteArray::fromStdString(at_mode_passphrase));
    if (!line.ok())
        QSKIP("socat is not available");
    V5ModemPeer &modem = line.peer;
    modem.packet_ids << 23;
    // The echo and the OK come as two parts, the OK delayed, so that the connector sends AT+SEND
    // before the OK has arrived.
    modem.script("AT+SR_MODE=2", {{"AT+SR_MODE=2\r\n", 0}, {"\r\nOK\r\n", 40}});
    Lumov5_Serial_Connector c(line.near_end());
    QSignalSpy mode(&c, &Lumov5_Serial_Connector::connector_mode_changed);
    c.connect_to_device();
    QVERIFY(mode.wait(3000));
    QCOMPARE(modem.commands,
             (QStringList{"AT+SR_MODE=2", "AT+SEND=EF01", "AT+SEND_STATUS.23=?", "AT+USER.0=1"}));
    QCOMPARE(int(c.packet()), 23);
}

void TestRadioModems::v5_transparent_reassembly()
{
    PeerOnPair<V5ModemPeer> line("phrase");
    if (!line.ok())
        QSKIP("socat is not available");
    V5ModemPeer &modem = line.peer;
    Lumov5_Serial_Connector c(line.near_end());
    // Has to come before connect_to_device(), which then opens the port and leaves out the
    // dialogue.
    c.preset_work_mode(DISPLAY_MODE_TRANSPARENT);
    c.connect_to_device();
    QTest::qWait(30);
    QVERIFY(modem.received.isEmpty()); // preset: no AT command
    QSignalSpy frames(&c, &DeviceConnector::signal_HDLC_from_device);
    // The length 07 leaves out the two flags, so the frame has 9 bytes: five go first, then the
    // other four.
    const QByteArray snrm = hex("7EA0070321930F017E");
    modem.send(snrm.left(5)); // 5 bytes are never a frame
    QTest::qWait(40);
    QCOMPARE(frames.count(), 0);
    modem.send(snrm.mid(5));
    QTRY_COMPARE(frames.count(), 1);
    QCOMPARE(frames[0][0].toByteArray().toHex(), snrm.toHex());
}

// With the port never opened there is no modem to escape from. The connector still marks itself as
// closing, but reports neither a change of mode nor a disconnect.
void TestRadioModems::v5_closed_port_disconnect()
{
    Lumov5_Serial_Connector c("/nonexistent/port");
    QSignalSpy mode(&c, &Lumov5_Serial_Connector::connector_mode_changed);
    QSignalSpy gone(&c, &DeviceConnector::signal_disconnect);
    c.disconnect_from_device();
    QVERIFY(c.is_closing());
    QCOMPARE(mode.count(), 0);
    QCOMPARE(gone.count(), 0);
}

void TestRadioModems::v5_preset_transparent()
{
    ModemTimings timings;
    PeerOnPair<V5ModemPeer> line(QByteArray::fromStdString(at_mode_passphrase));
    if (!line.ok())
        QSKIP("socat is not available");
    V5ModemPeer &modem = line.peer;
    modem.add_meter(0);
    Program program;
    program.ports.ports = {FakeSerialPorts::port(line.near_end())};
    program.choose(CONNECTION_LUMOV5, line.near_end());
    program.controller.set_disconnect_waits(10, 300);
    QSignalSpy end(&program.reader, &DataInfoController::signal_end_of_read);
    program.controller.btnConnectToDeviceClicked(true);
    QVERIFY(end.wait(20000));
    // The connector ends without leaving transparent mode (as on a port error); the next
    // one finds the modem still transparent: no AT dialogue, straight to DLMS.
    const int commands = modem.commands.size();
    // Deleting the connector directly skips the escape and the reset that a click on disconnect
    // would bring, so the modem stays transparent and the controller keeps that mode for the next
    // connector.
    delete program.controller.meter();
    program.controller.connect_to_meter();
    QVERIFY(end.wait(20000));
    // The number of commands has not moved although the meter was read a second time, so the new
    // connector sent no AT text.
    QCOMPARE(modem.commands.size(), commands);
    QCOMPARE(program.controller.work_mode(), DISPLAY_MODE_TRANSPARENT);
    program.controller.btnConnectToDeviceClicked(false);
}

QTEST_MAIN(TestRadioModems)
#include "test_radio_modems.moc"
