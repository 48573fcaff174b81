// Serial and TCP transports against real peers: a raw socat pty end and a loopback socket.
// Reassembly (split frames, two frames per chunk, noise, oversize, pseudo-HDLC replies), the
// exchange log and its masking, and the error texts and log lines of both transports.

#include "common/app_folder.h"
#include "common/clock.h"
#include "common/crc.h"
#include "common/scripted_prompt.h"
#include "connection/frame_reassembly.h"
#include "connection/serial_connector.h"
#include "connection/tcp_connector.h"
#include "tests/support/full_backlog_listener.h"
#include "tests/support/pty_pair.h"
#include "tests/support/hex.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The chunks and frames columns travel through QVariant, which needs this type known to the
// meta-type system.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// SNRM-sized frames of the published example and a UA.
const QByteArray snrm = hex("7EA00A00020023219318717E");
const QByteArray ua = hex("7EA00821022373ABCD7E"); // no information field: no HCS to check
const QByteArray pseudo_ef06 = hex("7EC006EF06B91E7E");

// An I frame from server 1 to client 16 with its HCS and FCS.
QByteArray i_frame(const QByteArray &info)
{
    QByteArray f = hex("A000032110");
    // The length counts everything between the flags: five header bytes, two of HCS, the
    // information field and two of FCS. For get_reply that is 9 + 21 = 30, or 0x1E. Only the low
    // length byte is set, so info may hold at most 246 bytes.
    f[1] = char(7 + 2 + info.size());
    const uint16_t hcs = crc16_x25(f);
    f += char(hcs & 0xFF);
    f += char(hcs >> 8);
    f += info;
    // Taken after the HCS and info were appended, because the FCS covers both. Like the HCS, it
    // goes out low byte first.
    const uint16_t fcs = crc16_x25(f);
    f += char(fcs & 0xFF);
    f += char(fcs >> 8);
    return '\x7E' + f + '\x7E';
}
// Twelve information bytes equal to the flag: a reader that stops at the next 0x7E would cut this
// frame short, so only the length field can tell where it ends.
const QByteArray get_reply = i_frame(hex("E6E700C401C100090C") + QByteArray(12, '\x7E'));

// A file that cannot be opened gives an empty list, the same as an empty file. Skipping empty
// parts drops the piece after the final newline, so size() is the number of log entries.
QStringList file_lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool open_peer(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    port.setBaudRate(9600);
    return port.open(QIODevice::ReadWrite);
}

// Writes chunks one by one, each after the previous one has been read.
void feed(QIODevice &peer, const QList<QByteArray> &chunks)
{
    for (const QByteArray &c : chunks) {
        peer.write(c);
        if (auto *s = qobject_cast<QSerialPort *>(&peer))
            s->waitForBytesWritten(1000);
        else if (auto *t = qobject_cast<QTcpSocket *>(&peer))
            t->waitForBytesWritten(1000);
        // Runs the event loop so that the connector can read this chunk on its own. Without the
        // pause neighbouring chunks could arrive merged, and the split rows would test nothing
        // more than the whole ones.
        QTest::qWait(30);
    }
}

// Gives a test its own application folder, where the log files are looked for. The order of
// members matters: folder is built from dir.path(), and it is destroyed before the directory is
// removed.
struct Folder
{
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    QString file(const QString &name) const { return dir.filePath(name); }
};

// A serial connector on one end of a socat pair, a raw peer port on the other.
struct SerialRig
{
    // Stays ahead of c, whose port name is taken from the pair. If the pair could not be made, c
    // gets an empty name and SERIAL_RIG skips the test before using it.
    PtyPair pair;
    Folder folder;
    ScriptedPrompt prompts;
    SerialOpto_RS485_DongleConnector c{pair.ok() ? pair.ends[1] : QString(), 9600, QSerialPort::NoParity,
                                       QSerialPort::OneStop};
    QSerialPort peer;

    // Opens the connector and the peer end.
    bool open()
    {
        // The connector takes ends[1] and the peer ends[0]. The peer is not opened at all when the
        // connector failed.
        c.connect_to_device();
        return c.is_connected() && open_peer(peer, pair.ends[0]);
    }
};

// A macro because QSKIP returns from the function it stands in: inside a helper it would leave
// only the helper, and the test would go on without a port. It also names the connector c in the
// test body.
#define SERIAL_RIG(r) \
    SerialRig r; \
    if (!r.pair.ok()) \
        QSKIP("socat is not available"); \
    SerialOpto_RS485_DongleConnector &c = r.c

} // namespace

// Drives the connectors through connect_to_device, bytes from a peer and disconnect_from_device,
// and judges them by the signals of DeviceConnector and by the files they write. Signals a
// connector emits within a call are compared at once; those that depend on the socket or the port
// are awaited with QTRY macros, which run the event loop.
class TestTransports : public QObject
{
    Q_OBJECT
private slots:
    void pseudo_hdlc_frames_data();
    void pseudo_hdlc_frames();
    void reassembly_data();
    void reassembly();
    void serial_reassembly_from_pty_data();
    void serial_reassembly_from_pty();
    void serial_pseudo_hdlc_replies();
    void tcp_reassembly_from_socket();
    void km470_chunks_unframed();
    void exchange_log();
    void exchange_log_masks_secrets();
    void serial_missing_port();
    void serial_vanished_peer();
    void serial_injected_errors_data();
    void serial_injected_errors();
    void serial_send_on_closed_port();
    void tcp_refused();
    void tcp_lost_peer_data();
    void tcp_lost_peer();
    void tcp_connect_does_not_block();
    void tcp_connect_when_connected();
    void tcp_connects_past_proxy();
};

void TestTransports::pseudo_hdlc_frames_data()
{
    QTest::addColumn<QByteArray>("payload");
    // An empty head means that the payload must be refused. An empty frame means that only the
    // head, the size and the round trip are checked.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("frame");
    // The length counts two header bytes, the payload and two FCS bytes, but not the flags: 2 + 4
    // = 6, hence C0 06.
    QTest::newRow("EF 06") << hex("EF06") << hex("7EC006") << pseudo_ef06;
    QTest::newRow("empty") << QByteArray() << hex("7EC004") << hex("7EC004C9837E");
    // 253 + 4 = 257 = 0x101, the first length that no longer fits one byte: its top bit moves into
    // the first header byte, giving C1 01.
    QTest::newRow("253 bytes") << QByteArray(253, 'A') << hex("7EC101") << QByteArray();
    // 2043 + 4 = 2047 = 0x7FF, with all eleven length bits set.
    QTest::newRow("largest, 2043 bytes") << QByteArray(2043, 'B') << hex("7EC7FF") << QByteArray();
    // One byte more would wrap the 11-bit length: refused, nothing to send.
    QTest::newRow("2044 bytes") << QByteArray(2044, 'C') << QByteArray() << QByteArray();
}

void TestTransports::pseudo_hdlc_frames()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, frame);
    const QByteArray made = DeviceConnector::make_pseudo_hdlc_frame(payload);
    if (head.isEmpty()) {
        QVERIFY(made.isEmpty());
        return;
    }
    QCOMPARE(made.left(3), head);
    // Six bytes around the payload: two flags, two header bytes and two of FCS.
    QCOMPARE(made.size(), payload.size() + 6);
    if (!frame.isEmpty())
        QCOMPARE(made, frame);
    // The reader takes back what the writer made.
    FrameReassembler r;
    r.append(made);
    QByteArray f, p;
    // Starts false, so the check below passes only if the reader sets it.
    bool fcs_ok = false;
    QVERIFY(r.next_pseudo_frame(f, p, fcs_ok));
    QCOMPARE(p, payload);
    QVERIFY(fcs_ok);
}

void TestTransports::reassembly_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("frames");
    const QByteArray big = "\x7E\xA7\xFF" + QByteArray(3000, 'x'); // announces 2047 bytes, no flag there
    QTest::newRow("whole") << QList<QByteArray>{snrm} << QList<QByteArray>{snrm};
    // Cuts the 12 bytes into 4, 5 and 3. No chunk is a frame by itself, and one frame must come
    // out at the end.
    QTest::newRow("split") << QList<QByteArray>{snrm.left(4), snrm.mid(4, 5), snrm.mid(9)}
                           << QList<QByteArray>{snrm};
    QTest::newRow("two in one chunk") << QList<QByteArray>{snrm + ua} << QList<QByteArray>{snrm, ua};
    QTest::newRow("one and a half") << QList<QByteArray>{snrm + ua.left(3), ua.mid(3)}
                                    << QList<QByteArray>{snrm, ua};
    // The noise holds a false start: 7E A0 7E reads as a header announcing 126 bytes. Nothing
    // follows ua, so the reader has to give up that start instead of waiting for bytes that will
    // not come.
    QTest::newRow("noise before") << QList<QByteArray>{hex("00557EA07E") + ua} << QList<QByteArray>{ua};
    QTest::newRow("noise between") << QList<QByteArray>{snrm + hex("0102") + ua}
                                   << QList<QByteArray>{snrm, ua};
    // The 3003 bytes of big have no flag where the announced frame should end, so they are
    // dropped, and ua must still be found behind them.
    QTest::newRow("oversize then a frame") << QList<QByteArray>{big, ua} << QList<QByteArray>{ua};
    // The announced length 3 matches and a flag stands at the end, yet three bytes cannot hold
    // addresses, control and FCS, so no frame is expected.
    QTest::newRow("five bytes ending in a flag")
        << QList<QByteArray>{hex("7EA0037E7E")} << QList<QByteArray>{};
    // The information field has its 0x7E bytes at offsets 17 to 28 of the frame. The second chunk
    // covers offsets 12 to 18 and so ends in one of them, which must not pass for the closing
    // flag.
    QTest::newRow("info frame full of flags, split")
        << QList<QByteArray>{get_reply.left(12), get_reply.mid(12, 7), get_reply.mid(19)}
        << QList<QByteArray>{get_reply};
    // The false header announces 255 bytes while only 39 arrive in all, so get_reply must come out
    // without waiting for the rest.
    QTest::newRow("noise with a false header before an info frame")
        << QList<QByteArray>{hex("7EA0FF03211000") + get_reply} << QList<QByteArray>{get_reply};
    // After the second chunk the buffer ends in 0x7E but holds 8 bytes, and length 8 needs 10 with
    // both flags. The body is that of ua with other FCS bytes, and both are expected out, so such
    // a frame is not held back for its FCS.
    QTest::newRow("flag in the FCS") << QList<QByteArray>{hex("7EA00821022373"), hex("7E"), hex("DC7E")}
                                     << QList<QByteArray>{hex("7EA008210223737EDC7E")};
}

void TestTransports::reassembly()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, frames);
    FrameReassembler r;
    QList<QByteArray> got;
    for (const QByteArray &c : chunks) {
        r.append(c);
        QByteArray f;
        // One chunk can complete several frames, so the reader is drained until it has no more to
        // give before the next append.
        while (r.next_hdlc_frame(f))
            got << f;
        // Checked after each drain: whatever stays behind, even from the 3003 bytes of the
        // oversize row, must fit the buffer limit.
        QVERIFY(r.size() <= FrameReassembler::max_buffer);
    }
    QCOMPARE(got, frames);
}

void TestTransports::serial_reassembly_from_pty_data()
{
    // The same rows as for the bare reassembler, so the connector on a real pty has to deliver
    // exactly the same frames.
    reassembly_data();
}

void TestTransports::serial_reassembly_from_pty()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, frames);
    SERIAL_RIG(r);
    // Both spies have to exist before open(), because these signals are emitted while
    // connect_to_device runs.
    QSignalSpy opened(&c, &DeviceConnector::signal_connect);
    QSignalSpy attempt(&c, &DeviceConnector::signal_timeout_disconnect_start);
    QVERIFY(r.open());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(attempt.count(), 1);
    // The serial link announces 20000 here, while the TCP tests expect 60000.
    QCOMPARE(attempt[0][0].toInt(), 20000);
    QSignalSpy got(&c, &DeviceConnector::signal_HDLC_from_device);
    feed(r.peer, chunks);
    // A fixed wait and not a QTRY on the count: rows that expect no frames, and frames delivered
    // in excess, show only after some time has passed.
    QTest::qWait(50);
    QList<QByteArray> delivered;
    for (const auto &args : got)
        delivered << args[0].toByteArray();
    QCOMPARE(delivered, frames);
}

void TestTransports::serial_pseudo_hdlc_replies()
{
    SERIAL_RIG(r);
    QVERIFY(r.open());
    QSerialPort &peer = r.peer;
    QSignalSpy pseudo(&c, &DeviceConnector::signal_pseudo_HDLC_TAVRO4_from_device);
    QSignalSpy hdlc(&c, &DeviceConnector::signal_HDLC_from_device);

    // A good reply, then one with a wrong FCS: both payloads delivered, the second logged.
    c.set_pseudo_hdlc_mode(true);
    feed(peer, {pseudo_ef06});
    QTRY_COMPARE(pseudo.count(), 1);
    QCOMPARE(pseudo[0][0].toByteArray(), hex("EF06"));
    // The mode lasts for one reply and then switches itself off, which is why it is set again
    // before each of the following replies.
    QVERIFY(!c.is_pseudo_hdlc_mode());
    c.set_pseudo_hdlc_mode(true);
    QByteArray wrong = pseudo_ef06;
    // Index 5 is the first FCS byte, after the flag, two header bytes and EF 06, so the payload
    // stays intact.
    wrong[5] = char(0x00);
    // Has to be announced before the reply is fed. Qt Test fails the test if the message never
    // comes, so this line is the check of the logging.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Wrong FCS of PSEUDO HDLC TAVRO4 frame"));
    feed(peer, {wrong});
    QTRY_COMPARE(pseudo.count(), 2);
    QCOMPARE(pseudo[1][0].toByteArray(), hex("EF06"));

    // 300 payload bytes, and a reply whose first chunk ends in a 0x7E inside the payload:
    // nothing is delivered short.
    c.set_pseudo_hdlc_mode(true);
    const QByteArray long_payload = QByteArray(299, '\x11') + '\x7E';
    const QByteArray long_frame = DeviceConnector::make_pseudo_hdlc_frame(long_payload + "\x22");
    // The search starts at 1 to pass the opening flag. The header is C1 31 (301 + 4 = 305 =
    // 0x131), so the first 0x7E found is the payload's own at index 302, and the first chunk is
    // 303 bytes long.
    const int cut = long_frame.indexOf('\x7E', 1) + 1;
    feed(peer, {long_frame.left(cut)});
    QTest::qWait(50);
    // Still 2 after the wait: the chunk ends in 0x7E, but the header announces more bytes than
    // have arrived.
    QCOMPARE(pseudo.count(), 2);
    feed(peer, {long_frame.mid(cut)});
    QTRY_COMPARE(pseudo.count(), 3);
    QCOMPARE(pseudo[2][0].toByteArray(), long_payload + "\x22");

    // Noise before the reply is dropped; an HDLC frame after it in the same chunk still arrives.
    c.set_pseudo_hdlc_mode(true);
    // The pseudo-HDLC reply ends the mode in the middle of the chunk, so the bytes left in the
    // buffer must go on to ordinary HDLC reading without new input to trigger it.
    feed(peer, {hex("0102") + pseudo_ef06 + ua});
    QTRY_COMPARE(pseudo.count(), 4);
    QTRY_COMPARE(hdlc.count(), 1);
    QCOMPARE(hdlc[0][0].toByteArray(), ua);
}

void TestTransports::tcp_reassembly_from_socket()
{
    QTcpServer server;
    // No port is given, so the system picks a free one, and the connector is told its number.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TCP_HDLC_Connector c("127.0.0.1", server.serverPort());
    QSignalSpy opened(&c, &DeviceConnector::signal_connect);
    QSignalSpy attempt(&c, &DeviceConnector::signal_timeout_disconnect_start);
    c.connect_to_device();
    // Unlike the serial open, a TCP connect is finished by the event loop, so the state is
    // awaited.
    QTRY_VERIFY(c.is_connected());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(attempt[0][0].toInt(), 60000);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    QSignalSpy got(&c, &DeviceConnector::signal_HDLC_from_device);
    // Chunk borders differ from frame borders: the second chunk ends two bytes into ua, the fourth
    // is noise alone and the fifth carries two frames. Four frames must come out, in order.
    feed(*peer, {snrm.left(5), snrm.mid(5) + ua.left(2), ua.mid(2), hex("55AA"), snrm + ua});
    QTRY_COMPARE(got.count(), 4);
    QCOMPARE(got[0][0].toByteArray(), snrm);
    QCOMPARE(got[1][0].toByteArray(), ua);
    QCOMPARE(got[2][0].toByteArray(), snrm);
    QCOMPARE(got[3][0].toByteArray(), ua);

    // A frame the link sends reaches the peer.
    c.send_to_device(snrm);
    QTRY_COMPARE(peer->bytesAvailable(), qint64(snrm.size()));
    QSignalSpy closed(&c, &DeviceConnector::signal_disconnect);
    c.disconnect_from_device();
    QCOMPARE(closed.count(), 1);
    c.disconnect_from_device();
    // The second call finds the link closed and stays silent: signal_disconnect is emitted once
    // for a link that was open.
    QCOMPARE(closed.count(), 1);
}

void TestTransports::km470_chunks_unframed()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TCP_KM470_connector c("127.0.0.1", server.serverPort());
    QSignalSpy ready(&c, &TCP_KM470_connector::km470_connected);
    QSignalSpy meter(&c, &DeviceConnector::signal_connect);
    c.connect_to_device();
    QTRY_COMPARE(ready.count(), 1);
    c.connect_to_device(); // already connected: nothing more
    QCOMPARE(ready.count(), 1);
    // This connector reports its link through km470_connected, so listeners that wait for
    // signal_connect hear nothing.
    QCOMPARE(meter.count(), 0);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    QSignalSpy data(&c, &DeviceConnector::signal_read_data);
    // Plain text without flags or lengths: it has to arrive untouched through signal_read_data.
    peer->write("reply1reply2");
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(data[0][0].toByteArray(), QByteArray("reply1reply2"));
}

void TestTransports::exchange_log()
{
    Folder folder;
    // Fixes the time, so the log lines below can be compared as whole strings, timestamp included.
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    // Never connected: log_exchange works without a link, so the port number plays no part.
    TCP_HDLC_Connector c("127.0.0.1", 1);
    c.log_exchange(hex("0A0B"), "text", false);
    QVERIFY(!QFile::exists(folder.file("exchange.log"))); // logging off: no file
    c.set_log_exchange(true);
    c.log_exchange(hex("0A0B"), "text", false); // the file holds hex whatever the debug gets
    c.log_exchange(hex("FF"), "more", true);
    QCOMPARE(file_lines(folder.file("exchange.log")),
             (QStringList{"05.03.2024 07:08:09:text |0a0b", "05.03.2024 07:08:09:more |ff"}));
}

void TestTransports::exchange_log_masks_secrets()
{
    // An AARQ with the LOW password "12345678", the tunnel write of a new password, the
    // meter's password answer and a pseudo-HDLC password command.
    const QByteArray aarq = hex("7EA0"
                                "2B"
                                "0002"
                                "0023"
                                "41"
                                "10"
                                "0000"
                                "E6E600"
                                "601DA109060760857405080101"
                                "8A0207808B0760857405080201"
                                "AC0A80083132333435363738"
                                "0000"
                                "7E");
    // The compiler joins adjacent literals before hex() sees them, so a byte may straddle two of
    // them: "0000600" and "1FEFF02" together read 00 00 60 01 FE FF 02.
    const QByteArray tunnel_write = hex("7EA02002230041"
                                        "0000"
                                        "E6E600"
                                        "C101C1"
                                        "0001"
                                        "0000600"
                                        "1FEFF02"
                                        "00"
                                        "0906EF2261626364"
                                        "0000"
                                        "7E");
    const QByteArray answer = hex("7EA01A4100021030"
                                  "0000"
                                  "E6E700"
                                  "C501C1"
                                  "00"
                                  "0906EF2331323334"
                                  "0000"
                                  "7E");
    const QByteArray pseudo = DeviceConnector::make_pseudo_hdlc_frame(hex("EF2261626364"));
    // The radio module's password command and replies, raw.
    const QByteArray module_write = hex("EF2331323334000000000000000000000000");
    const QByteArray module_reply = hex("EE23313233340000");
    // Module settings: the type byte and the text with the APN password.
    const QByteArray module_answer = hex("7EA01A4100021030"
                                         "0000"
                                         "E6E700"
                                         "C501C1"
                                         "00"
                                         "0906EF4602313233"
                                         "0000"
                                         "7E");
    const QByteArray module_pseudo = DeviceConnector::make_pseudo_hdlc_frame(hex("EF460261626364"));
    for (const QByteArray &frame :
         {aarq, tunnel_write, answer, pseudo, module_write, module_reply, module_answer, module_pseudo}) {
        const QString logged = exchange_log_hex(frame);
        // Each of the eight samples holds "123" (313233) or "abc" (616263) in its secret, so even
        // a partly masked one is caught.
        QVERIFY2(!logged.contains("313233") && !logged.contains("616263"), qPrintable(logged));
        QVERIFY2(logged.contains("****"), qPrintable(logged));
        // The mask keeps two characters for each byte, so a logged line still shows the true frame
        // length.
        QCOMPARE(logged.size(), frame.size() * 2);
    }
    QCOMPARE(exchange_log_hex(snrm), QString::fromLatin1(snrm.toHex()));
    // The command bytes stay readable and only the secret behind them is hidden, so the log still
    // tells what was sent.
    QVERIFY(exchange_log_hex(tunnel_write).contains("ef22"));

    Folder folder;
    TCP_HDLC_Connector c("127.0.0.1", 1);
    c.set_log_exchange(true);
    // The checks above called exchange_log_hex directly; this one goes through a connector and
    // reads the file, which has to be masked as well.
    c.log_exchange(aarq, "send", true);
    const QStringList lines = file_lines(folder.file("exchange.log"));
    QCOMPARE(lines.size(), 1);
    QVERIFY(!lines[0].contains("3132333435363738"));
}

void TestTransports::serial_missing_port()
{
    Folder folder;
    // Has to exist before connect_to_device, which shows its failure message during the call; the
    // text is read back below.
    ScriptedPrompt prompts;
    const QString missing = folder.file("no-such-port");
    SerialOpto_RS485_DongleConnector c(missing, 9600, QSerialPort::NoParity, QSerialPort::OneStop);
    QSignalSpy errors(&c, &DeviceConnector::error_occured);
    QSignalSpy opened(&c, &DeviceConnector::signal_connect);
    QSignalSpy failed(&c, &DeviceConnector::signal_connect_failed);
    c.connect_to_device();
    // No waiting here: opening a serial port succeeds or fails within the call.
    QVERIFY(!c.is_connected());
    QCOMPARE(opened.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors[0][0].toString(), "Устройство не найдено: " + missing);
    QCOMPARE(prompts.messages(), QStringList{"Не могу открыть порт " + missing});
    QCOMPARE(prompts.shown[0].title, QString("Ошибка"));
    const QStringList log = file_lines(folder.file("error_serial.txt"));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].endsWith(" |QSerialPort::DeviceNotFoundError"), qPrintable(log[0]));
    // The real clock is in use, so only the layout is checked: a timestamp of 19 characters, as in
    // "05.03.2024 07:08:09", and then a colon and a space.
    QCOMPARE(log[0].mid(19, 2), QString(": "));
}

void TestTransports::serial_vanished_peer()
{
    SERIAL_RIG(r);
    QVERIFY(r.open());
    QSignalSpy errors(&c, &DeviceConnector::error_occured);
    QSignalSpy lost(&c, &DeviceConnector::signal_disconnect_on_error);
    QSignalSpy closed(&c, &DeviceConnector::signal_disconnect);
    r.pair.stop();
    QTRY_COMPARE(errors.count(), 1);
    // A pty whose far end went away reads as a read error or a vanished resource.
    const QString name = c.serial_port()->portName();
    const QString text = errors[0][0].toString();
    QVERIFY2(text == "Ошибка чтения из устройства: " + name
                 || text == "Устройство стало недоступным: " + name,
             qPrintable(text));
    // One loss gives one signal_disconnect_on_error and one signal_disconnect, so a listener to
    // both hears of it twice.
    QCOMPARE(lost.count(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!c.is_connected());
    const QStringList log = file_lines(r.folder.file("error_serial.txt"));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].endsWith("|QSerialPort::ReadError") || log[0].endsWith("|QSerialPort::ResourceError"),
             qPrintable(log[0]));
}

void TestTransports::serial_injected_errors_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    // Tests may run as root, where no port refuses access: the port's report is injected.
    QTest::newRow("permission") << int(QSerialPort::PermissionError) << "Ошибка доступа к устройству: "
                                << "QSerialPort::PermissionError";
    QTest::newRow("timeout") << int(QSerialPort::TimeoutError) << "Ошибка устройстова по таймауту: "
                             << "QSerialPort::TimeoutError";
    // An error without a text of its own still closes the port: error_occured carries an empty
    // string, without the port name, and the log line ends right after the bar.
    QTest::newRow("framing (no row)") << int(QSerialPort::FramingError) << ""
                                      << "";
}

void TestTransports::serial_injected_errors()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, name);
    SERIAL_RIG(r);
    QVERIFY(r.open());
    QSignalSpy errors(&c, &DeviceConnector::error_occured);
    QSignalSpy closed(&c, &DeviceConnector::signal_disconnect);
    // Calls the handler directly with the injected code, on a port that is really open, so the
    // closing can be observed too.
    c.serial_error_occured(QSerialPort::SerialPortError(kind));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors[0][0].toString(), text.isEmpty() ? QString() : text + c.serial_port()->portName());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!c.is_connected());
    const QStringList log = file_lines(r.folder.file("error_serial.txt"));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].endsWith(" |" + name), qPrintable(log[0]));
    // QSerialPort also reports NoError, for instance when an open succeeds, so this code must not
    // count as a failure.
    c.serial_error_occured(QSerialPort::NoError);
    QCOMPARE(errors.count(), 1);
}

void TestTransports::serial_send_on_closed_port()
{
    Folder folder;
    SerialOpto_RS485_DongleConnector c("ttyNONE", 9600, QSerialPort::NoParity, QSerialPort::OneStop);
    c.set_log_exchange(true);
    // With no open port the frame goes nowhere, but the attempt is still logged with the port name
    // and the bytes.
    c.send_to_device(snrm);
    const QStringList log = file_lines(folder.file("exchange.log"));
    QCOMPARE(log.size(), 1);
    QVERIFY(log[0].contains(":SERIAL PORT CLOSED! not send to port name: ttyNONE |7ea00a"));
    QSignalSpy closed(&c, &DeviceConnector::signal_disconnect);
    c.disconnect_from_device();
    // The port was never open, so there is no closing to announce.
    QCOMPARE(closed.count(), 0);
}

void TestTransports::tcp_refused()
{
    Folder folder;
    quint16 port = 0;
    {
        // Borrows a free port number: the probe stops listening at the end of this block, so a
        // connect to that port is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    TCP_HDLC_Connector c("127.0.0.1", port);
    QSignalSpy errors(&c, &DeviceConnector::error_occured);
    QSignalSpy attempt(&c, &DeviceConnector::signal_timeout_disconnect_start);
    QSignalSpy failed(&c, &DeviceConnector::signal_connect_failed);
    QSignalSpy closed(&c, &DeviceConnector::signal_disconnect);
    c.connect_to_device();
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!c.is_connected());
    // The signal that starts the timeout belongs to an open link, so a refused connect must not
    // emit it.
    QCOMPARE(attempt.count(), 0);
    QCOMPARE(closed.count(), 0); // never open, so never closed
    // Two texts are expected, in this order: the socket's error and then that of the connect
    // attempt, both with the same reason.
    QStringList texts;
    for (const auto &args : errors)
        texts << args[0].toString();
    // The user reads the reason in the program's language; the error file keeps the socket's.
    QCOMPARE(texts, (QStringList{"Ошибка: узел отказал в соединении",
                                 "Ошибка подключения по TCP: узел отказал в соединении"}));
    const QStringList log = file_lines(folder.file("error_tcp.txt"));
    QVERIFY(!log.isEmpty());
    // The log may hold other lines as well; exactly one must come from connect_to_device().
    QVERIFY(log.filter(": Error: Connection refused |from connect_to_device()").size() == 1);
}

// However the open link ends on the far side, the listeners hear it once; a later disconnect
// adds nothing.
void TestTransports::tcp_lost_peer_data()
{
    QTest::addColumn<bool>("modem_board");
    QTest::addColumn<bool>("abort_peer");
    QTest::newRow("meter, peer closes") << false << false;
    QTest::newRow("meter, peer resets") << false << true;
    QTest::newRow("modem board, peer closes") << true << false;
    QTest::newRow("modem board, peer resets") << true << true;
}

void TestTransports::tcp_lost_peer()
{
    QFETCH(bool, modem_board);
    QFETCH(bool, abort_peer);
    Folder folder;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Held by the base class, so the same steps and checks serve both connectors.
    std::unique_ptr<TCP_HDLC_Connector> c(modem_board ? new TCP_KM470_connector("127.0.0.1", server.serverPort())
                                                      : new TCP_HDLC_Connector("127.0.0.1", server.serverPort()));
    c->connect_to_device();
    QTRY_VERIFY(c->is_connected());
    QTRY_VERIFY(server.hasPendingConnections());
    // The spies start once the link is up, so they count only what the loss causes.
    QSignalSpy errors(c.get(), &DeviceConnector::error_occured);
    QSignalSpy closed(c.get(), &DeviceConnector::signal_disconnect);
    QTcpSocket *peer = server.nextPendingConnection();
    // abort() drops the connection at once. In the other rows, deleting the socket below is what
    // closes it.
    if (abort_peer)
        peer->abort();
    delete peer;
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!c->is_connected());
    QTRY_COMPARE(errors.count(), 1);
    const QString said = errors[0][0].toString();
    QCOMPARE(said, QStringLiteral("Ошибка: удалённый узел закрыл соединение"));
    c->disconnect_from_device();
    // Gives a late second signal time to arrive before the counts are checked again.
    QTest::qWait(50);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(file_lines(folder.file("error_tcp.txt")).size(), 1);
}

// A connect that does not complete (the listener's backlog is full) never blocks the loop,
// fails after the connect limit, and a disconnect before then ends it silently.
void TestTransports::tcp_connect_does_not_block()
{
    // The limit is static and so shared by the connectors in this process; it is put back at the
    // end for the tests that follow.
    const int saved = TCP_HDLC_Connector::wait_ms();
    FullBacklogListener listener;
    QVERIFY(listener.port != 0);
    const quint16 port = listener.port;

    TCP_HDLC_Connector::set_wait_ms(1500);
    TCP_HDLC_Connector c("127.0.0.1", port);
    QSignalSpy failed(&c, &DeviceConnector::signal_connect_failed);
    QSignalSpy opened(&c, &DeviceConnector::signal_connect);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    QElapsedTimer t;
    t.start();
    c.connect_to_device();
    // Far below the limit of 1500, which shows that the call returned without waiting for the
    // connection.
    QVERIFY(t.elapsed() < 100);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    // In 1500 ms a 50 ms timer can fire about 30 times. Twenty leaves room for a slow machine,
    // while a blocked loop would give almost none.
    QVERIFY(ticks >= 20);
    QCOMPARE(opened.count(), 0);

    // Stopped by hand before the limit: no failure, no link.
    failed.clear();
    c.connect_to_device();
    QTest::qWait(100);
    c.disconnect_from_device();
    // With the 100 ms above this makes 1800 ms, past the limit of 1500, so a timer left running by
    // the disconnect would have reported a failure by now.
    QTest::qWait(1700);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(opened.count(), 0);
    TCP_HDLC_Connector::set_wait_ms(saved);
}

void TestTransports::tcp_connect_when_connected()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TCP_HDLC_Connector c("127.0.0.1", server.serverPort());
    c.connect_to_device();
    QTRY_VERIFY(c.is_connected());
    // Created after the first connect, so they see only the second call. On an open link it
    // repeats signal_connect and the timeout signal at once, unlike the KM470 connector, which
    // stays silent.
    QSignalSpy opened(&c, &DeviceConnector::signal_connect);
    QSignalSpy attempt(&c, &DeviceConnector::signal_timeout_disconnect_start);
    c.connect_to_device();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(attempt[0][0].toInt(), 60000);
    QTRY_VERIFY(server.hasPendingConnections());
    // Takes the first connection off the queue, so the wait below can be ended only by a second
    // one.
    server.nextPendingConnection();
    QVERIFY(!server.waitForNewConnection(100)); // no second connection
}

// The meter socket goes straight to the meter whatever proxy the program has, and making a
// connector leaves the program's proxy settings, which the cloud's requests use, as they were.
void TestTransports::tcp_connects_past_proxy()
{
    const bool saved_system = QNetworkProxyFactory::usesSystemConfiguration();
    const QNetworkProxy saved_proxy = QNetworkProxy::applicationProxy();
    // Proxy settings belong to the whole process. The guard restores them even when a failed check
    // returns early, so later tests do not inherit the SOCKS proxy.
    const auto restore = qScopeGuard([&] {
        QNetworkProxy::setApplicationProxy(saved_proxy);
        QNetworkProxyFactory::setUseSystemConfiguration(saved_system);
    });
    // Switched on first, so a constructor that turned it off would be noticed. The connectors in
    // the block are only made and destroyed, never connected.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    {
        TCP_HDLC_Connector c("127.0.0.1", 1);
        TCP_KM470_connector board("127.0.0.1", 1);
    }
    QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());

    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    // The proxy here is a bare listener that speaks no SOCKS: a connector that obeyed the setting
    // would show up there as a pending connection and never reach the meter.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", proxy.serverPort()));
    QTcpServer meter;
    QVERIFY(meter.listen(QHostAddress::LocalHost));
    for (bool modem_board : {false, true}) {
        std::unique_ptr<TCP_HDLC_Connector> c(modem_board
                                                  ? new TCP_KM470_connector("127.0.0.1", meter.serverPort())
                                                  : new TCP_HDLC_Connector("127.0.0.1", meter.serverPort()));
        c->connect_to_device();
        QTRY_VERIFY(c->is_connected());
        QTRY_VERIFY(meter.hasPendingConnections());
        // Removes this round's connection, so the next round has to bring its own to pass the
        // check above.
        delete meter.nextPendingConnection();
    }
    QVERIFY(!proxy.hasPendingConnections());
}

// Creates the application object, whose event loop the sockets, serial ports, timers and QTRY
// waits depend on.
QTEST_MAIN(TestTransports)
#include "test_transports.moc"
