// The AT dialogues over socat pty pairs: the modem board's serial connector, the remote
// display's connector and meter scanner, the display-link panel, and the AT-command texts
// with the helper that completes a prefix with a value.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "connection/at_commands.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/connection_controller.h"
#include "connection/device_connector_wgt.h"
#include "connection/display_connector_wgt.h"
#include "connection/display_serial_connector.h"
#include "connection/km470_serial_connector.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/pty_pair.h"
#include "tests/support/peers/serial_peers.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Short waits for the tests, restored afterwards.
struct AtTimings
{
    // Member initialisers run before the constructor body, so these three copies hold the old
    // values when the body overwrites the shared settings. The destructor writes them back, even
    // when a failed check returns early from a test.
    KM470SerialConnector::Timings km470 = KM470SerialConnector::timings();
    DisplaySerialConnector::Timings display = DisplaySerialConnector::timings();
    MeterScanner_Connector::Timings scanner = MeterScanner_Connector::timings();
    AtTimings()
    {
        KM470SerialConnector::timings() = {150, 50};
        DisplaySerialConnector::timings() = {150, 50};
        MeterScanner_Connector::timings() = {40, 150};
    }
    ~AtTimings()
    {
        KM470SerialConnector::timings() = km470;
        DisplaySerialConnector::timings() = display;
        MeterScanner_Connector::timings() = scanner;
    }
};

// A scripted peer at one end of a pty pair, with the port name of the other end for the connector
// under test. The timings member comes first, so the short waits are in force before the other
// members are built and are restored after those are gone.
template <class Peer> struct AtRig
{
    AtTimings timings;
    PeerOnPair<Peer> line;
    // Refers into line, which therefore has to be declared above it.
    Peer &peer = line.peer;
    ScriptedPrompt prompts;
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    // False when the pair could not be set up; the tests then skip instead of failing.
    bool ok() { return line.ok(); }
    QString port() const { return line.near_end(); }
};

// The panel and the controller on a scripted port list.
struct PanelRig
{
    FakeSerialPorts ports;
    DeviceConnectorWgt panel;
    ConnectionController controller{&panel};

    // device: 0 meter, 1 remote display, 2 modem board.
    void choose(const QString &port, int device, int type)
    {
        // The parameters below name no port, so the scripted list holds just the wanted one, and
        // the panel is refilled from it before they are applied.
        ports.ports = {FakeSerialPorts::port(port)};
        panel.update_com_ports();
        panel.add_new_com_ports();
        ConnectionMeterParams p;
        p.device_type = device;
        p.connection_type = type;
        panel.apply_connection_params(p);
    }
};

// Takes the first argument of each recorded emission. Latin-1 maps one byte to one character, so
// line ends and odd bytes survive into the comparison.
QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << QString::fromLatin1(args[0].toByteArray());
    return out;
}

} // namespace

// Tests that talk to a peer build an AtRig first and skip when it is not ok. The buffer, factory,
// constant and masking tests need no pty pair and run anyway. Most peer tests drive a connector
// directly; the ones named after the controller or the panel repeat a dialogue through the layers
// above it.
class TestAtConnectors : public QObject
{
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void constants();
    void command_with_value_data();
    void command_with_value();
    void at_buffer_bounded_data();
    void at_buffer_bounded();
    void display_key_masked_data();
    void display_key_masked();
    void km470_sim_secrets_masked_data();
    void km470_sim_secrets_masked();
    void km470_replies();
    void km470_reset_resynchronises();
    void km470_overdue_answer();
    void km470_through_controller();
    void display_answers();
    void display_reset_resynchronises();
    void display_through_controller();
    void scanner_walks_its_states();
    void scanner_edges();
    void scanner_empty_error_in_two_chunks();
    void display_panel_connects();
    void display_panel_silent_display();
};

// A reply buffer never grows past its cap; past it, it starts again after a line end.
void TestAtConnectors::at_buffer_bounded_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QByteArray>("after");
    const QByteArray noise(at_buffer_cap, 'x');
    QTest::newRow("under the cap") << QByteArray("AT\r\n") << QByteArray("OK") << QByteArray("AT\r\nOK");
    // The cap is inclusive: cap - 2 bytes plus 2 more fill it exactly, and nothing is dropped.
    QTest::newRow("exactly the cap") << noise.left(at_buffer_cap - 2) << QByteArray("OK") << noise.left(at_buffer_cap - 2) + "OK";
    // The 13 new bytes overflow a full buffer, and what stays is the text after the last line end,
    // 00. Cutting at the first line end would have kept the AT+ID=? line too.
    QTest::newRow("over, resynchronised at the line end")
        << noise << QByteArray("\r\nAT+ID=?\r\n00") << QByteArray("00");
    QTest::newRow("over, no line end") << noise << QByteArray("yy") << QByteArray();
    // The one line end is the very first byte, which leaves cap + 1 bytes after it. That is still
    // too long, so the buffer is emptied.
    QTest::newRow("over, line end too early") << QByteArray("\n") + noise << QByteArray("z") << QByteArray();
}

void TestAtConnectors::at_buffer_bounded()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, chunk);
    QFETCH(QByteArray, after);
    QByteArray buffer = before;
    // Works on the buffer in place, the way a connector's successive reads would add to it.
    append_at_text(buffer, chunk);
    QCOMPARE(buffer, after);
    QVERIFY(buffer.size() <= at_buffer_cap);
}

void TestAtConnectors::factory_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("baud");
    QTest::newRow("1 v4 modem") << int(CONNECTION_VAVOZ4_TYPE2) << "RadioFastDL_HDLC_Connector" << 115200;
    QTest::newRow("2 v4 modem, group")
        << int(CONNECTION_VAVOZ4_TYPE2_GROUP) << "RadioFastDL_HDLC_Connector" << 115200;
    QTest::newRow("6 remote display") << int(CONNECTION_DISPLAY) << "DisplaySerialConnector" << 115200;
    QTest::newRow("7 modem board, serial")
        << int(CONNECTION_KM470_SERIAL) << "KM470SerialConnector" << 115200;
    QTest::newRow("13 v5 modem") << int(CONNECTION_LUMOV5) << "Lumov5_Serial_Connector" << 115200;
}

void TestAtConnectors::factory()
{
    QFETCH(int, type);
    QFETCH(QString, kind);
    QFETCH(int, baud);
    PanelRig rig;
    // The panel is set to the optical type on purpose. The class and line settings must follow the
    // type passed to make_connector, while the port name comes from the panel.
    rig.choose("ttyTEST0", 0, CONNECTION_OPTICAL);
    // The test owns the connector it is given and, as c is declared after rig, deletes it before
    // the controller and panel go.
    std::unique_ptr<DeviceConnector> c(rig.controller.make_connector(type));
    QVERIFY(c);
    // The meta-object gives the run-time class, so the classes can be told apart by name without
    // including each header.
    QCOMPARE(QString(c->metaObject()->className()), kind);
    // The port is reached as a child object of the connector, so it must stay parented to it for
    // this lookup to work.
    QSerialPort *port = c->findChild<QSerialPort *>();
    QVERIFY(port);
    QCOMPARE(port->portName(), QString("ttyTEST0"));
    QCOMPARE(int(port->baudRate()), baud);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->stopBits(), QSerialPort::OneStop);
}

void TestAtConnectors::constants()
{
    QCOMPARE(at_ok_reply.toHex(), QByteArray("4f4b0d0a"));
    QCOMPARE(at_line_end, QByteArray("\r\n"));
    QCOMPARE(at_echo_ok_reply, QByteArray("AT\r\n\r\nOK\r\n"));
    QCOMPARE(display_at_commands.size(), 18);
    QVERIFY(!display_at_commands.contains(7));
    // Keys run from 0 to 18 with a gap at 7, which makes the 18 entries checked above.
    for (int key = 0; key <= 18; ++key)
        QCOMPARE(display_at_commands.contains(key), key != 7);
    QCOMPARE(display_at_commands.value(DISPLAY_AT_SEND_NEAR_CONNECTION), QByteArray("AT+SEND=EF01\r\n"));
    QCOMPARE(display_at_commands.value(DISPLAY_AT_GET_FLAGS), QByteArray("AT+FLAGS=?\r\n"));
    QCOMPARE(km470_at_commands.size(), 23);
    // Here the keys have no gap: 23 entries and keys 0 to 22 all present leave no room for
    // another.
    for (int key = 0; key <= 22; ++key)
        QVERIFY(km470_at_commands.contains(key));
    QCOMPARE(km470_at_commands.value(KM470_AT_SYNCHRO), QByteArray("\r\nAT\r\n"));
    // The crossed pairs.
    QCOMPARE(km470_at_commands.value(10), QByteArray("AT+USER.7="));
    // Keys must not be taken for register numbers: 10 gives USER.7 and 11 gives USER.5, while 16
    // and 17 give USER.17 and USER.16. A register worked out from its key would be the wrong one.
    QCOMPARE(km470_at_commands.value(11), QByteArray("AT+USER.5="));
    QCOMPARE(km470_at_commands.value(16), QByteArray("AT+USER.17="));
    QCOMPARE(km470_at_commands.value(17), QByteArray("AT+USER.16="));
    QCOMPARE(km470_at_commands.value(21), QByteArray("AT+USER.11=?\r\n"));
}

void TestAtConnectors::command_with_value_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("command"); // empty: refused
    QTest::newRow("clean") << QByteArray("internet.apn") << QByteArray("AT+USER.5=internet.apn\r\n");
    // An empty value is legal. The result still has its prefix and line end, so it differs from
    // the empty result that means refusal.
    QTest::newRow("empty value") << QByteArray() << QByteArray("AT+USER.5=\r\n");
    QTest::newRow("spaces and punctuation") << QByteArray("a b,=?;") << QByteArray("AT+USER.5=a b,=?;\r\n");
    QTest::newRow("CR") << QByteArray("apn\r") << QByteArray();
    // A line end inside a value would finish the first command early and turn the rest into a
    // second one, here AT+RESET.
    QTest::newRow("LF and a command") << QByteArray("apn\nAT+RESET") << QByteArray();
    QTest::newRow("CR LF") << QByteArray("x\r\nAT+USER.6=0") << QByteArray();
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray();
    // The length is given explicitly, because a plain literal would be cut at the NUL and the row
    // would test just the letter a.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray();
    QTest::newRow("DEL") << QByteArray("a\x7f") << QByteArray();
}

void TestAtConnectors::command_with_value()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, command);
    bool ok = false;
    const QByteArray made = at_command_with_value(km470_at_commands.value(KM470_AT_USER_5), value, &ok);
    QCOMPARE(made, command);
    // The flag and the result must agree: ok is true exactly when a command was made.
    QCOMPARE(ok, !command.isEmpty());

    // Only what the helper gave reaches the board, byte for byte.
    AtRig<ModemBoardPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    KM470SerialConnector c(r.port());
    c.connect_to_device();
    if (ok)
        c.send_to_device(made);
    // This query marks the end of the traffic. Once it has arrived, everything sent before it has
    // too, so the exact comparison shows that a refused value put nothing on the line.
    c.send_to_device("AT+USER.9=?\r\n");
    QTRY_VERIFY(r.peer.received.endsWith("AT+USER.9=?\r\n"));
    QCOMPARE(r.peer.received, (ok ? command : QByteArray()) + "AT+USER.9=?\r\n");
}

void TestAtConnectors::km470_replies()
{
    AtRig<ModemBoardPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    KM470SerialConnector c(r.port());
    c.set_log_exchange(true);
    QSignalSpy connected(&c, &KM470SerialConnector::display_connected);
    QSignalSpy replies(&c, &KM470SerialConnector::data_from_km470_recieved);
    c.connect_to_device();
    // Checked without a wait: the signal is emitted inside connect_to_device.
    QCOMPARE(connected.count(), 1);
    QVERIFY(r.peer.received.isEmpty()); // the board is not probed on connect

    c.send_to_device("AT+USER.9=?\r\n");
    // Sending a query starts the answer timer, and the complete reply must stop it, as checked
    // after the wait.
    QVERIFY(c.answer()->isActive());
    QVERIFY(replies.wait(2000));
    QCOMPARE(texts(replies), QStringList{"AT+USER.9=?\r\n1\r\n\r\nOK\r\n"});
    QVERIFY(!c.answer()->isActive());

    // Three chunks, the last with the OK line: one reply.
    r.peer.script("AT+USER.11=?", {{"AT+USER.11=?\r\n", 0}, {"internet", 40}, {".apn\r\n\r\nOK\r\n", 40}});
    // The reply comes in pieces with pauses of 40 between them. The connector has to hold them
    // back until the OK line arrives and then emit them joined.
    c.send_to_device(km470_at_commands.value(KM470_AT_GET_USER_11));
    QTRY_COMPARE(replies.count(), 2);
    // Leaves time for a surplus emission to show before the count is checked again.
    QTest::qWait(60);
    QCOMPARE(replies.count(), 2);
    QCOMPARE(texts(replies).last(), QString("AT+USER.11=?\r\ninternet.apn\r\n\r\nOK\r\n"));

    // The log is written to the application folder, which the rig has pointed at its temporary
    // one.
    QFile log(r.dir.filePath("exchange.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // The log names the port without its /dev/ prefix: for /dev/pts/3, section 2 onwards is pts/3,
    // since the text before the first slash counts as section 0.
    QVERIFY2(
        logged.contains("Recieved from serial port name: " + r.port().section(QLatin1Char('/'), 2).toUtf8()),
        logged.constData());
    c.disconnect_from_device();
    QVERIFY(!c.is_connected());
}

void TestAtConnectors::km470_reset_resynchronises()
{
    AtRig<ModemBoardPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    KM470SerialConnector c(r.port());
    QSignalSpy replies(&c, &KM470SerialConnector::data_from_km470_recieved);
    c.connect_to_device();
    c.send_to_device(display_at_commands.value(DISPLAY_AT_RESET));
    // A reset gets no OK, so a timer started for it would run out and report a silent board.
    QVERIFY(!c.answer()->isActive());
    QTRY_COMPARE(r.peer.resets, 1);
    // The echo without OK; the probe follows the resynchronisation delay.
    QTRY_COMPARE(r.peer.commands, (QStringList{"AT+RESET", "AT"}));
    // The probe is the synchro command, which begins with a line end of its own; that explains the
    // extra CR LF between the two commands.
    QVERIFY(r.peer.received.endsWith("AT+RESET\r\n\r\nAT\r\n"));
    // The reset's echo must have been dropped from the buffer by now, or it would stand in front
    // of this reply.
    QTRY_COMPARE(texts(replies), QStringList{"AT\r\n\r\nOK\r\n"});
}

void TestAtConnectors::km470_overdue_answer()
{
    AtRig<ModemBoardPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.silent = true;
    KM470SerialConnector c(r.port());
    QSignalSpy overdue(&c, &DeviceConnector::signal_timeout_disconnect_start);
    c.connect_to_device();
    c.sendAT();
    QVERIFY(overdue.wait(2000));
    QCOMPARE(overdue[0][0].toInt(), 50);
    // The timer stays off after it has run out, so one silence is reported once.
    QVERIFY(!c.answer()->isActive());
    QVERIFY(c.is_connected()); // nothing else happens
}

void TestAtConnectors::km470_through_controller()
{
    AtRig<ModemBoardPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    PanelRig rig;
    rig.choose(r.port(), 2, CONNECTION_KM470_SERIAL);
    DeviceConnectorWgt &panel = rig.panel;
    ConnectionController &controller = rig.controller;
    QCOMPARE(int(panel.connection_type()), int(CONNECTION_KM470_SERIAL));
    QSignalSpy connected(&controller, &ConnectionController::km470_connected);
    QSignalSpy gone(&controller, &ConnectionController::km470_disconnected);
    // The controller hands on the board's replies through the same signal as the display's; there
    // is no separate one to watch here.
    QSignalSpy data(&controller, &ConnectionController::data_from_display_recieved);
    controller.btnConnectToDeviceClicked(true);
    QVERIFY(qobject_cast<KM470SerialConnector *>(controller.km470_serial()));
    QCOMPARE(connected.count(), 1);
    controller.request_km470_data("AT+USER.9=?\r\n");
    QVERIFY(data.wait(2000));
    QCOMPARE(texts(data), QStringList{"AT+USER.9=?\r\n1\r\n\r\nOK\r\n"});
    controller.btnConnectToDeviceClicked(false);
    QCOMPARE(gone.count(), 1);
    // The pointer may outlive the disconnected signal for a moment, so it is polled rather than
    // checked once.
    QTRY_VERIFY(!controller.km470_serial());
}

void TestAtConnectors::display_key_masked_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("masked");
    // One asterisk stands for one byte, so the masked text keeps its length: the four bytes of
    // Ab1! become four asterisks.
    QTest::newRow("sent key") << QByteArray("AT+SR_SERVER_KEY=Ab1!\r\n") << QByteArray("AT+SR_SERVER_KEY=****\r\n");
    QTest::newRow("echo and OK") << QByteArray("AT+SR_SERVER_KEY=Ab1!\r\n\r\nOK\r\n")
                                 << QByteArray("AT+SR_SERVER_KEY=****\r\n\r\nOK\r\n");
    // In the answer to a query the key is on the line after the echo, so the mask has to carry
    // over a line end.
    QTest::newRow("query reply") << QByteArray("AT+SR_SERVER_KEY=?\r\n416231\r\n\r\nOK\r\n")
                                 << QByteArray("AT+SR_SERVER_KEY=?\r\n******\r\n\r\nOK\r\n");
    // The key's own line end has not arrived yet; the part received so far must be masked all the
    // same.
    QTest::newRow("query reply, partial") << QByteArray("AT+SR_SERVER_KEY=?\r\n4162")
                                          << QByteArray("AT+SR_SERVER_KEY=?\r\n****");
    QTest::newRow("bare query") << QByteArray("AT+SR_SERVER_KEY=?\r\n") << QByteArray("AT+SR_SERVER_KEY=?\r\n");
    QTest::newRow("other commands") << QByteArray("AT+SR_SERVER_ID=12\r\nAT+ID=?\r\n")
                                    << QByteArray("AT+SR_SERVER_ID=12\r\nAT+ID=?\r\n");
}

void TestAtConnectors::display_key_masked()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, masked);
    QCOMPARE(masked_display_key(text), masked);
    // The exchange log's hex has the same bytes masked.
    QString expected;
    // A byte counts as masked where the masked text has an asterisk and the original does not.
    // Each such byte gives two asterisks in place of its two hex digits, so Ab1! becomes eight of
    // them instead of 41623121.
    for (int i = 0; i < text.size(); ++i)
        expected += masked[i] == '*' && text[i] != '*' ? QString("**") : QString::fromLatin1(text.mid(i, 1).toHex());
    QCOMPARE(exchange_log_hex(text), expected);
}

void TestAtConnectors::km470_sim_secrets_masked_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("masked");
    // Quotes and commas are masked with the rest, including the comma inside the password:
    // "u","p,w" is 3 + 1 + 5 = 9 bytes.
    QTest::newRow("SIM 1 login written") << QByteArray("AT+USER.1=\"u\",\"p,w\"\r\n\r\nOK\r\n")
                                         << QByteArray("AT+USER.1=*********\r\n\r\nOK\r\n");
    QTest::newRow("SIM 2 login read") << QByteArray("AT+USER.21=?\r\n\"u\",\"pw\"\r\n\r\nOK\r\n")
                                      << QByteArray("AT+USER.21=?\r\n********\r\n\r\nOK\r\n");
    // USER.10 and USER.11 begin with the same characters as USER.1, so the match has to take in
    // the whole register number.
    QTest::newRow("other registers") << QByteArray("AT+USER.10=AB\r\nAT+USER.11=?\r\n42\r\nAT+USER.0=\"a\"\r\n")
                                     << QByteArray("AT+USER.10=AB\r\nAT+USER.11=?\r\n42\r\nAT+USER.0=\"a\"\r\n");
}

void TestAtConnectors::km470_sim_secrets_masked()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, masked);
    QString expected;
    for (int i = 0; i < text.size(); ++i)
        expected += masked[i] == '*' ? QString("**") : QString::fromLatin1(text.mid(i, 1).toHex());
    QCOMPARE(exchange_log_hex(text), expected);
    // One flag per byte of the text, checked at the same positions that the hex comparison has
    // just used.
    const QVector<bool> mask = km470_secret_mask(text);
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(mask[i], masked[i] == '*');
}

void TestAtConnectors::display_answers()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    DisplaySerialConnector c(r.port());
    QSignalSpy connected(&c, &DisplaySerialConnector::display_connected);
    QSignalSpy answers(&c, &DisplaySerialConnector::data_from_display_recieved);
    c.connect_to_device();
    QCOMPARE(connected.count(), 1);
    // Unlike the modem board's connector, this one sends a bare AT on connecting and starts
    // waiting for its answer at once.
    QVERIFY(c.answer()->isActive());
    // The answer to the bare AT leaves nothing to hand on.
    QTRY_COMPARE(r.peer.commands, QStringList{"AT"});
    QTRY_VERIFY(!c.answer()->isActive());
    // Gives an answer forwarded by mistake time to arrive; the count would otherwise be zero
    // simply because it was read too early.
    QTest::qWait(50);
    QCOMPARE(answers.count(), 0);

    // Two reads: the echo and the id first, then the empty line and OK.
    r.peer.script("AT+ID=?", {{"AT+ID=?\r\n0012345678\r\n", 0}, {"\r\nOK\r\n", 60}});
    c.send_to_device(display_at_commands.value(DISPLAY_AT_GET_ID));
    QVERIFY(answers.wait(2000));
    // The OK line is cut off before the reply is handed on, while the empty line ahead of it
    // stays. The modem board's connector passes its OK along.
    QCOMPARE(texts(answers), QStringList{"AT+ID=?\r\n0012345678\r\n\r\n"});

    // An unknown command: passed on only with an OK; the display's own error waits.
    c.send_to_device("AT+NOPE\r\n");
    QTest::qWait(100);
    QCOMPARE(answers.count(), 1);
}

void TestAtConnectors::display_reset_resynchronises()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    DisplaySerialConnector c(r.port());
    c.connect_to_device();
    // The answer to the connecting probe must be in first; otherwise the timer check after the
    // reset could be seeing the probe's timer.
    QTRY_VERIFY(!c.answer()->isActive());
    c.send_to_device(display_at_commands.value(DISPLAY_AT_RESET));
    QVERIFY(!c.answer()->isActive());
    // The first AT is the probe made on connecting, the last the one sent after the reset.
    QTRY_COMPARE(r.peer.commands, (QStringList{"AT", "AT+RESET", "AT"}));
    QCOMPARE(r.peer.resets, 1);
}

void TestAtConnectors::display_through_controller()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    PanelRig rig;
    rig.choose(r.port(), 1, CONNECTION_DISPLAY);
    ConnectionController &controller = rig.controller;
    QSignalSpy connected(&controller, &ConnectionController::display_connected);
    QSignalSpy gone(&controller, &ConnectionController::display_disconnected);
    QSignalSpy data(&controller, &ConnectionController::data_from_display_recieved);
    controller.btnConnectToDeviceClicked(true);
    QVERIFY(qobject_cast<DisplaySerialConnector *>(controller.display()));
    QCOMPARE(connected.count(), 1);
    controller.request_display_data(display_at_commands.value(DISPLAY_AT_GET_ID));
    QVERIFY(data.wait(2000));
    // The same text as from the connector directly: the controller passes replies through
    // unchanged.
    QCOMPARE(texts(data), QStringList{"AT+ID=?\r\n0012345678\r\n\r\n"});
    controller.btnConnectToDeviceClicked(false);
    QCOMPARE(gone.count(), 1);
    QTRY_VERIFY(!controller.display());
}

// Follows a whole scan: synchronise with AT, drain a held packet, switch scanner mode on with
// AT+USER.1=1, poll with AT+RECEIVE=?, then switch it off with AT+USER.1=0 and return to STOPPED.
void TestAtConnectors::scanner_walks_its_states()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.packets << "BEACON-OLD";
    MeterScanner_Connector c(r.port());
    QCOMPARE(c.state(), MeterScanner_Connector::STOPPED);
    QSignalSpy read(&c, &DeviceConnector::signal_read_data);
    QSignalSpy stopped(&c, &MeterScanner_Connector::sgn_scanner_stopped);
    QSignalSpy overdue(&c, &DeviceConnector::signal_timeout_disconnect_start);
    c.connect_to_device();
    // Connecting does not start the scan; this call does, and it changes the state before any
    // answer has come.
    c.synchronize();
    QCOMPARE(c.state(), MeterScanner_Connector::SYNCHRONIZING);
    // The packet held from before is drained, then scanner mode goes on and polling starts.
    QVERIFY(read.wait(2000));
    QCOMPARE(texts(read), QStringList{"AT+RECEIVE=?\r\nBEACON-OLD\r\n"});
    QTRY_VERIFY(c.is_scanner_started());
    QTRY_COMPARE(c.state(), MeterScanner_Connector::SCANNING);
    QVERIFY(r.peer.scanner_mode);
    r.peer.packets << "BEACON-1"
                   << "BEACON-2";
    // Each poll fetches one packet, so the two new ones arrive as two signals, in order, after the
    // old one.
    QTRY_COMPARE(read.count(), 3);
    QCOMPARE(texts(read).mid(1),
             (QStringList{"AT+RECEIVE=?\r\nBEACON-1\r\n", "AT+RECEIVE=?\r\nBEACON-2\r\n"}));
    // Empty polls are only logged.
    const int polls = r.peer.commands.count("AT+RECEIVE=?");
    // At least three more polls have to go out while the count of packets read stays at 3.
    QTRY_VERIFY(r.peer.commands.count("AT+RECEIVE=?") > polls + 2);
    QCOMPARE(read.count(), 3);
    // Switching the mode on belongs to the preparation and must not be repeated with each poll.
    QCOMPARE(r.peer.commands.count("AT+USER.1=1"), 1);

    c.stop_scan();
    QCOMPARE(c.state(), MeterScanner_Connector::DISABLING_SCANNER);
    // STOPPED is reached when the display has answered the switch-off, not at the call to
    // stop_scan, hence the wait.
    QVERIFY(stopped.wait(2000));
    QCOMPARE(c.state(), MeterScanner_Connector::STOPPED);
    QVERIFY(!r.peer.scanner_mode);
    QVERIFY(!c.scan()->isActive());
    QCOMPARE(overdue.count(), 0);
    QCOMPARE(r.peer.commands.mid(0, 3), (QStringList{"AT", "AT+RECEIVE=?", "AT+USER.1=1"}));
    c.stop_scan(); // in STOPPED: nothing
    QTest::qWait(50);
    // Still one switch-off command, so the second stop_scan sent nothing.
    QCOMPARE(r.peer.commands.count("AT+USER.1=0"), 1);
}

void TestAtConnectors::scanner_edges()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    MeterScanner_Connector c(r.port());
    QSignalSpy overdue(&c, &DeviceConnector::signal_timeout_disconnect_start);
    c.connect_to_device();
    c.synchronize();
    // No packet held: AT_EMPTY_ERROR while preparing switches scanner mode on all the same.
    QTRY_COMPARE(c.state(), MeterScanner_Connector::SCANNING);
    // The same three commands as with a held packet: an empty answer must not stall the
    // preparation.
    QCOMPARE(r.peer.commands.mid(0, 3), (QStringList{"AT", "AT+RECEIVE=?", "AT+USER.1=1"}));
    // A display that stops answering: reported while scanning, not while disabling.
    r.peer.silent = true;
    QVERIFY(overdue.wait(2000));
    QCOMPARE(overdue[0][0].toInt(), 50);
    // Emptied so that the zero checked further down counts the disabling step alone.
    overdue.clear();
    c.stop_scan();
    QCOMPARE(c.state(), MeterScanner_Connector::DISABLING_SCANNER);
    // The handler is called by hand first; the wait that follows outlasts a full answer period by
    // 50 ms, so a real timeout would show as well.
    c.tmr_wait_answer_timeout();
    QTest::qWait(MeterScanner_Connector::timings().answer_ms + 50);
    QCOMPARE(overdue.count(), 0);
    // A port found closed during a scan step drops to STOPPED without a signal.
    r.peer.silent = false;
    c.synchronize();
    c.disconnect_from_device();
    // Stands in for a scan timer that fires after the port was closed. The handler has to cope
    // with that and must not open the port again.
    c.tmr_scan_timeout(); // SYNCHRONIZING: synchronize again, nothing answers
    QVERIFY(!c.is_connected());
}

// "No packet heard" is taken with its line end: arriving on its own, that line end would open
// the next reply, and the packet in it would not be on its second line.
void TestAtConnectors::scanner_empty_error_in_two_chunks()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    MeterScanner_Connector c(r.port());
    QSignalSpy read(&c, &DeviceConnector::signal_read_data);
    c.connect_to_device();
    c.synchronize();
    QTRY_COMPARE(c.state(), MeterScanner_Connector::SCANNING);
    // The line end comes well before the next poll.
    r.peer.script("AT+RECEIVE=?", {{"AT+RECEIVE=?\r\nAT_EMPTY_ERROR", 0}, {"\r\n", 5}});
    r.peer.packets << "4E61BC00330102";
    // The text must open with the echo; a line end left over from an earlier empty answer would
    // appear in front of it.
    QTRY_COMPARE(texts(read), QStringList{"AT+RECEIVE=?\r\n4E61BC00330102\r\n"});
    c.stop_scan();
}

void TestAtConnectors::display_panel_connects()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port(r.port())};
    DisplayConnectorWgt w;
    // The list is read on this call, so the scripted port has to be in place beforehand.
    w.reload_ports();
    QCOMPARE(w.port_chooser()->current_port_name(), r.port());
    QCOMPARE(w.button()->text(), QString("Подключить дисплей"));
    QVERIFY(w.button()->isCheckable());
    QCOMPARE(w.button()->minimumHeight(), 50);
    QSignalSpy connected(&w, &DisplayConnectorWgt::display_connected);
    QSignalSpy data(&w, &DisplayConnectorWgt::data_from_display_recieved);
    QSignalSpy gone(&w, &DisplayConnectorWgt::display_disconnected);
    // Clicking checks the button and connects within the call, which is why the next line needs no
    // wait.
    w.button()->click();
    QCOMPARE(connected.count(), 1);
    QCOMPARE(w.button()->text(), QString("Отключить дисплей"));
    // Lets the connecting probe reach the display before the id is asked for.
    QTRY_COMPARE(r.peer.commands, QStringList{"AT"});
    w.request_data(display_at_commands.value(DISPLAY_AT_GET_ID));
    QVERIFY(data.wait(2000));
    QCOMPARE(texts(data), QStringList{"AT+ID=?\r\n0012345678\r\n\r\n"});
    w.button()->click();
    QCOMPARE(gone.count(), 1);
    // The panel lets go of its connector within the click, so no wait is needed here.
    QVERIFY(!w.connector());
    QCOMPARE(w.button()->text(), QString("Подключить дисплей"));
    // An ordinary connect and disconnect must not bring up any message.
    QVERIFY(r.prompts.shown.isEmpty());
}

// When the connecting probe gets no answer, the panel itself shows a message, releases the button
// and drops the connector, without a second click.
void TestAtConnectors::display_panel_silent_display()
{
    AtRig<RemoteDisplayPeer> r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.silent = true;
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port(r.port())};
    DisplayConnectorWgt w;
    w.reload_ports();
    QSignalSpy gone(&w, &DisplayConnectorWgt::display_disconnected);
    w.button()->click();
    // A QPointer becomes null when its object is deleted, so the connector's end can still be
    // observed after the panel has let go of it.
    QPointer<DisplaySerialConnector> c = w.connector();
    QVERIFY(c);
    QTRY_COMPARE(r.prompts.shown.size(), 1);
    QCOMPARE(r.prompts.shown[0].kind, ScriptedPrompt::Kind::Message);
    QVERIFY(r.prompts.shown[0].icon == Prompt::Icon::Information);
    QCOMPARE(r.prompts.shown[0].title, QString("Нет данных от дисплея"));
    QCOMPARE(r.prompts.shown[0].text, QString("Проверьте подключение к дисплею."));
    // The button must be released by the panel; left checked, the next click would mean disconnect
    // instead of a new attempt.
    QVERIFY(!w.button()->isChecked());
    QCOMPARE(w.button()->text(), QString("Подключить дисплей"));
    QCOMPARE(gone.count(), 1);
    QVERIFY(!w.connector());
    QTRY_VERIFY(!c); // deleted once its timer's call had returned
}

// The panels are widgets, so this program needs the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TestAtConnectors)
#include "test_at_connectors.moc"
