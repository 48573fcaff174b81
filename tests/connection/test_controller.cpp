// The connection controller: the factory per connection type, the kept TCP connector,
// routing, the attempt timer and group reading over a scripted connector.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector_wgt.h"
#include "connection/qlumo_connector.h"
#include "connection/display_scanner.h"
#include "connection/serial_connector.h"
#include "connection/tcp_connector.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/fakes/scripted_connector.h"
#include "tests/support/full_backlog_listener.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct Rig
{
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    FakeSerialPorts ports;
    ScriptedPrompt prompts;
    DeviceConnectorWgt *panel;
    ConnectionController *controller;
    ScriptedConnector::Script script;

    Rig()
    {
        ports.ports = {FakeSerialPorts::port("ttyTEST0")};
        panel = new DeviceConnectorWgt;
        controller = new ConnectionController(panel);
        controller->set_connector_maker(CONNECTION_VAVOZ4_TYPE2_GROUP, [this](const DeviceConnectorWgt &) {
            return new ScriptedConnector(script);
        });
    }
    ~Rig()
    {
        delete controller;
        delete panel;
    }
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    void choose(int type, const QString &ip = "127.0.0.1", quint16 port = 4059)
    {
        ConnectionMeterParams p;
        p.device_type = type == CONNECTION_KM470_TCP ? 2 : 0;
        p.connection_type = type == CONNECTION_VAVOZ4_TYPE2_GROUP ? CONNECTION_VAVOZ4_TYPE2 : type;
        p.ip = ip;
        p.port = port;
        p.rs485_baudrate = 19200;
        panel->apply_connection_params(p);
        if (auto *tcp = panel->findChild<RadioBtn_TCP *>()) {
            tcp->set_ip(ip);
            tcp->set_port(port);
        }
        if (type == CONNECTION_VAVOZ4_TYPE2_GROUP)
            panel->findChild<RadioBtnUSB_Modem *>()->set_type(CONNECTION_VAVOZ4_TYPE2_GROUP);
        QCOMPARE(int(panel->connection_type()), type);
    }
};

} // namespace

class TestController : public QObject
{
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void every_type_makes_its_connector();
    void kept_tcp_connector();
    void invalid_address();
    void failed_attempt_ends_data();
    void failed_attempt_ends();
    void modem_board_closes_link();
    void lost_meter_link_is_told();
    void stop_ends_a_connect_that_hangs();
    void routing_and_pseudo_hdlc();
    void attempt_timer_outside_group_reading();
    void group_reading_reads_every_meter();
    void group_reading_retry_passes();
    void group_reading_timer_with_empty_queue();
    void load_replaces_queue();
    void settings_reach_connectors();
    void replaced_connector_is_not_deleted_under_its_own_call();
    void silent_radio_module_is_told();
};

void TestController::factory_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stop_bits");
    // The serial types: optical at 9600 8N1, the others at the panel's rate; only "other"
    // takes the panel's parity and stop bits.
    QTest::newRow("3 RS-485") << 3 << 19200 << int(QSerialPort::NoParity) << int(QSerialPort::OneStop);
    QTest::newRow("4 optical") << 4 << 9600 << int(QSerialPort::NoParity) << int(QSerialPort::OneStop);
    QTest::newRow("5 other") << 5 << 19200 << int(QSerialPort::EvenParity) << int(QSerialPort::TwoStop);
    QTest::newRow("10 Vavoz4 type1") << 10 << 19200 << int(QSerialPort::NoParity)
                                     << int(QSerialPort::OneStop);
}

void TestController::factory()
{
    QFETCH(int, type);
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, stop_bits);
    Rig r;
    ConnectionMeterParams p;
    p.connection_type = type == 3 ? 5 : type;
    p.rs485_baudrate = 19200;
    p.parity = QSerialPort::EvenParity;
    p.stop_bits = QSerialPort::TwoStop;
    r.panel->apply_connection_params(p);
    r.panel->findChild<RadioBtnSerial *>()->set_baudrate(19200);
    QPointer<DeviceConnector> made;
    QSignalSpy saved(r.controller, &ConnectionController::signal_save_connection_parameters);
    if (type == 3) {
        made = r.controller->make_connector(3); // no chooser yields it
    } else {
        QCOMPARE(int(r.panel->connection_type()), type);
        r.controller->connect_to_meter();
        made = r.controller->meter();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved[0][0].value<ConnectionMeterParams>().connection_type, type);
    }
    auto *c = qobject_cast<SerialOpto_RS485_DongleConnector *>(made.data());
    QVERIFY(c);
    QCOMPARE(c->serial_port()->portName(), QString("ttyTEST0"));
    QCOMPARE(int(c->serial_port()->baudRate()), baud);
    QCOMPARE(int(c->serial_port()->parity()), parity);
    QCOMPARE(int(c->serial_port()->stopBits()), stop_bits);
    if (type == 3) {
        delete c;
        return;
    }
    // The port does not exist: the box tells so and nothing stays open.
    QVERIFY(!c->is_connected());
    QCOMPARE(r.prompts.messages(), QStringList{"Не могу открыть порт ttyTEST0"});
}

void TestController::every_type_makes_its_connector()
{
    // Every type has a name and a connector now; "none" makes nothing, silently, and plain TCP
    // goes through the kept connector instead (kept_tcp_connector).
    Rig r;
    for (int type = 0; type <= 13; ++type) {
        QVERIFY(!ConnectionController::connection_type_name(type).isEmpty());
        DeviceConnector *made = r.controller->make_connector(type);
        QCOMPARE(made != nullptr, type != CONNECTION_NONE && type != CONNECTION_TCP);
        delete made;
    }
    QVERIFY(r.prompts.shown.isEmpty());
}

void TestController::kept_tcp_connector()
{
    Rig r;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    r.choose(CONNECTION_TCP, "127.0.0.1", server.serverPort());
    QSignalSpy connects(r.controller, &ConnectionController::signal_connect);
    r.controller->btnConnectToDeviceClicked(true);
    auto *first = qobject_cast<TCP_HDLC_Connector *>(r.controller->meter());
    QVERIFY(first);
    QTRY_COMPARE(connects.count(), 1);
    QVERIFY(r.controller->attempt()->isActive());
    QCOMPARE(r.controller->attempt()->interval(), TCP_HDLC_Connector::attempt_time_ms());

    r.controller->btnConnectToDeviceClicked(false);
    QCOMPARE(r.controller->meter(), first); // kept for the next TCP connect
    QVERIFY(!first->is_connected());
    QVERIFY(!r.controller->attempt()->isActive());

    // The second connect reuses it with the panel's current address and port.
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost));
    r.choose(CONNECTION_TCP, "127.0.0.1", other.serverPort());
    r.controller->btnConnectToDeviceClicked(true);
    QCOMPARE(r.controller->meter(), first);
    QCOMPARE(first->port_number(), other.serverPort());
    QTRY_COMPARE(connects.count(), 2);
    QVERIFY(first->is_connected());
    r.controller->btnConnectToDeviceClicked(false);

    // Another type's connect releases it.
    QPointer<DeviceConnector> kept = first;
    r.choose(CONNECTION_KM470_TCP, "127.0.0.1", other.serverPort());
    QSignalSpy km470(r.controller, &ConnectionController::km470_connected);
    r.controller->btnConnectToDeviceClicked(true);
    QVERIFY(!r.controller->meter());
    QVERIFY(qobject_cast<TCP_KM470_connector *>(r.controller->km470_tcp()));
    QTRY_COMPARE(km470.count(), 1);
    QTRY_VERIFY(!kept);
    r.controller->btnConnectToDeviceClicked(false);
    QVERIFY(!r.controller->km470_tcp());
}

void TestController::invalid_address()
{
    Rig r;
    r.choose(CONNECTION_TCP, "300.1.1.1");
    QSignalSpy saved(r.controller, &ConnectionController::signal_save_connection_parameters);
    r.controller->btnConnectToDeviceClicked(true);
    QVERIFY(!r.controller->meter());
    QCOMPARE(r.prompts.messages(), QStringList{"Неправильный IP-адрес."});
    QCOMPARE(saved.count(), 1); // with an empty meter slot the connect goes on without a connector
}

// A connect that cannot open its link gives the button back at once, with the reason shown.
void TestController::failed_attempt_ends_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("refused TCP") << int(CONNECTION_TCP);
    QTest::newRow("modem board refuses TCP") << int(CONNECTION_KM470_TCP);
    QTest::newRow("missing serial port") << int(CONNECTION_OPTICAL);
}

void TestController::failed_attempt_ends()
{
    QFETCH(int, type);
    Rig r;
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    r.choose(type, "127.0.0.1", port);
    auto *button = r.panel->findChild<QPushButton *>("connect_button");
    QVERIFY(button);
    r.panel->findChild<QLineEdit *>("password_field")->setText("12345678");
    button->setChecked(true);
    QVERIFY(button->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!button->isChecked(), 1000);
    QCOMPARE(button->text(), QString("Соединение"));
    QVERIFY(!r.controller->attempt()->isActive());
    QVERIFY(!r.controller->is_connected());
}

// The modem board closing its TCP link is a disconnection: its pages hear it once and the
// panel is idle again.
void TestController::modem_board_closes_link()
{
    Rig r;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    r.choose(CONNECTION_KM470_TCP, "127.0.0.1", server.serverPort());
    QSignalSpy up(r.controller, &ConnectionController::km470_connected);
    QSignalSpy down(r.controller, &ConnectionController::km470_disconnected);
    auto *button = r.panel->findChild<QPushButton *>("connect_button");
    button->setChecked(true);
    QTRY_COMPARE(up.count(), 1);
    QTRY_VERIFY(server.hasPendingConnections());
    delete server.nextPendingConnection();
    QTRY_COMPARE(down.count(), 1);
    QTRY_VERIFY(!r.controller->km470_tcp());
    QVERIFY(!button->isChecked());
    QCOMPARE(button->text(), QString("Соединение"));
    QTest::qWait(50);
    QCOMPARE(down.count(), 1);
}

// A meter link that ends on its own is a lost link, told once; the user's own disconnect is
// not one, though the window still hears that the link ended.
void TestController::lost_meter_link_is_told()
{
    Rig r;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    r.choose(CONNECTION_TCP, "127.0.0.1", server.serverPort());
    QSignalSpy lost(r.controller, &ConnectionController::sgn_link_lost);
    QSignalSpy ended(r.controller, &ConnectionController::signal_disconnect);
    r.controller->btnConnectToDeviceClicked(true);
    QTRY_VERIFY(server.hasPendingConnections());
    delete server.nextPendingConnection();
    QTRY_COMPARE(lost.count(), 1);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!r.controller->attempt()->isActive());
    r.controller->btnConnectToDeviceClicked(false);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(ended.count(), 1); // told once

    r.controller->btnConnectToDeviceClicked(true);
    QTRY_VERIFY(r.controller->meter()->is_connected());
    r.controller->btnConnectToDeviceClicked(false);
    QCOMPARE(ended.count(), 2);
    QTest::qWait(50);
    QCOMPARE(lost.count(), 1);
}

// A connect to an address that does not answer keeps the loop turning, and the button's
// disconnect (the user's Stop) ends the attempt: no failure after the connect limit.
void TestController::stop_ends_a_connect_that_hangs()
{
    Rig r;
    FullBacklogListener listener;
    QVERIFY(listener.port != 0);
    r.choose(CONNECTION_TCP, "127.0.0.1", listener.port);
    r.panel->findChild<QLineEdit *>("password_field")->setText("12345678");
    const int saved = TCP_HDLC_Connector::wait_ms();
    TCP_HDLC_Connector::set_wait_ms(1500);
    auto *button = r.panel->findChild<QPushButton *>("connect_button");
    QSignalSpy connects(r.controller, &ConnectionController::signal_connect);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    button->setChecked(true);
    QTest::qWait(1000);
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
    QVERIFY(button->isChecked()); // still on its way
    button->setChecked(false);
    QCOMPARE(button->text(), QString("Соединение"));
    QTest::qWait(1000); // past the connect limit
    TCP_HDLC_Connector::set_wait_ms(saved);
    QCOMPARE(connects.count(), 0);
    QVERIFY(!button->isChecked());
    QVERIFY(!r.controller->attempt()->isActive());
    QVERIFY(r.panel->findChild<QStatusBar *>()->currentMessage().isEmpty());
}

void TestController::routing_and_pseudo_hdlc()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    r.controller->load_meter_numbers({7});
    r.controller->connect_to_meter();
    auto *c = qobject_cast<ScriptedConnector *>(r.controller->meter());
    QVERIFY(c);
    QVERIFY(!r.controller->is_connected());
    QSignalSpy hdlc(r.controller, &ConnectionController::signal_HDLC_from_device);
    QSignalSpy pseudo(r.controller, &ConnectionController::signal_pseudo_HDLC_TAVRO4_from_device);
    emit c->signal_HDLC_from_device("frame");
    QVERIFY(r.controller->is_connected());
    QCOMPARE(hdlc.count(), 1);
    emit c->signal_pseudo_HDLC_TAVRO4_from_device("payload");
    QCOMPARE(pseudo.count(), 1);

    r.controller->slot_HDLC_to_device("out");
    r.controller->send_TAVRO4_pseudo_HDLC_to_device(QByteArray::fromHex("EF06"));
    QCOMPARE(r.script.sent, (QList<QByteArray>{"out", QByteArray::fromHex("7EC006EF06B91E7E")}));
    QVERIFY(c->is_pseudo_hdlc_mode());

    QSignalSpy errors(r.controller, &ConnectionController::error_occured);
    emit c->error_occured("broken");
    QCOMPARE(errors.count(), 1);
}

void TestController::attempt_timer_outside_group_reading()
{
    Rig r;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TCP_HDLC_Connector::set_attempt_time_ms(50);
    r.choose(CONNECTION_TCP, "127.0.0.1", server.serverPort());
    QSignalSpy timeout(r.controller, &ConnectionController::sgn_timer_disconnect_timeout);
    r.controller->btnConnectToDeviceClicked(true);
    const bool fired = timeout.wait(2000);
    TCP_HDLC_Connector::set_attempt_time_ms(60000);
    QVERIFY(fired);
    QVERIFY(!r.controller->attempt()->isActive());
    QCOMPARE(timeout.count(), 1);
    // The meter that never answered is the link's end, said where the user connects.
    QCOMPARE(r.panel->findChild<QStatusBar *>()->currentMessage(), QStringLiteral("Счётчик не отвечает"));
}

void TestController::group_reading_reads_every_meter()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    // Each meter that associates is read; the end of its read moves on, as the identification
    // reader's end-of-read signal does.
    connect(r.controller, &ConnectionController::signal_connect, r.controller,
            &ConnectionController::connect_next_meter, Qt::QueuedConnection);
    QSignalSpy current(r.controller, &ConnectionController::sgn_current_exchange_meter_number_changed);
    QSignalSpy end(r.controller, &ConnectionController::sgn_end_of_read_meters);
    QSignalSpy silent(r.controller, &ConnectionController::sgn_no_connection_with_meters);
    const std::vector<uint32_t> meters{101, 3000000000u, 4294967295u};
    r.controller->load_meter_numbers(meters);
    r.controller->connect_to_meter();
    QVERIFY(end.wait(2000));
    // Numbers above the panel's range are read as themselves.
    QCOMPARE(r.script.connected, (QList<uint32_t>{101, 3000000000u, 4294967295u}));
    QCOMPARE(silent.count(), 0);
    QVERIFY(r.controller->pending().empty());
    QList<uint32_t> announced;
    for (const auto &args : current)
        announced << args[0].toUInt();
    QVERIFY(announced.contains(3000000000u));
    QCOMPARE(announced.last(), 4294967295u);
    // Every replaced connector goes, the last one stays in the slot.
    QTRY_COMPARE(r.script.deleted, r.script.made - 1);
}

void TestController::group_reading_retry_passes()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    ConnectionMeterParams p;
    p.connect_attempts_number = 2;
    r.controller->set_connection_params(p);
    QCOMPARE(r.controller->max_attempts(), uint16_t(2));
    r.script.attempt_time_ms = 20;
    r.script.silent = {102};
    connect(r.controller, &ConnectionController::signal_connect, r.controller,
            &ConnectionController::connect_next_meter, Qt::QueuedConnection);
    QSignalSpy end(r.controller, &ConnectionController::sgn_end_of_read_meters);
    QSignalSpy silent(r.controller, &ConnectionController::sgn_no_connection_with_meters);
    r.controller->load_meter_numbers({101, 102, 103});
    r.controller->connect_to_meter();
    QVERIFY(silent.wait(3000));
    // The first pass, then two retry passes over the meter that stayed silent.
    QCOMPARE(r.script.connected, (QList<uint32_t>{101, 102, 103, 102, 102}));
    QCOMPARE(silent[0][0].value<std::vector<uint32_t>>(), std::vector<uint32_t>{102});
    QVERIFY(!r.controller->attempt()->isActive());
    QTest::qWait(100);
    QCOMPARE(end.count(), 0);
}

void TestController::group_reading_timer_with_empty_queue()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    QSignalSpy timeout(r.controller, &ConnectionController::sgn_timer_disconnect_timeout);
    r.controller->timer_disconnect_start(10);
    QTRY_VERIFY(!r.controller->attempt()->isActive());
    QCOMPARE(timeout.count(), 0);
    // A silent meter of the list is passed over, not the end of the reading.
    QVERIFY(r.panel->findChild<QStatusBar *>()->currentMessage().isEmpty());
}

void TestController::load_replaces_queue()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    // Meter 1 is put aside while meter 2's attempt runs; the attempt is long enough for the
    // wait below to see it even on a loaded machine.
    r.script.attempt_time_ms = 300;
    r.script.silent = {1, 2};
    ConnectionMeterParams p;
    p.connect_attempts_number = 5;
    r.controller->set_connection_params(p);
    r.controller->load_meter_numbers({1, 2, 3});
    r.controller->connect_to_meter();
    QTRY_VERIFY_WITH_TIMEOUT(r.script.connected.contains(2), 20000);
    r.controller->stop_timer_disconnect();
    QVERIFY(!r.controller->failed().empty());
    // A list confirmed again is queued once, and the meters put aside are forgotten.
    r.controller->load_meter_numbers({1, 2, 3});
    QCOMPARE(r.controller->pending(), (std::deque<uint32_t>{1, 2, 3}));
    QVERIFY(r.controller->failed().empty());
    QCOMPARE(r.controller->retry_passes(), uint16_t(0));
}

void TestController::settings_reach_connectors()
{
    Rig r;
    ConnectionMeterParams p;
    p.connect_attempts_number = 7;
    p.connection_type = 11;
    p.password = "x";
    r.controller->set_connection_params(p);
    QCOMPARE(r.controller->max_attempts(), uint16_t(7));
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    QCOMPARE(int(r.panel->connection_type()), int(CONNECTION_VAVOZ4_TYPE2_GROUP)); // nothing else taken
    r.controller->load_meter_numbers({5});
    r.controller->connect_to_meter();
    QVERIFY(!r.controller->meter()->is_log_exchange_on());
    r.controller->enable_log_exchange(true);
    QVERIFY(r.controller->meter()->is_log_exchange_on());
    auto *scanner = qobject_cast<MinimalDisplayScanner *>(r.controller->scanner());
    QVERIFY(scanner);
    QVERIFY(scanner->log_exchange_enabled());
    QCOMPARE(scanner->windowTitle(), QString("Поиск ПУ"));
    r.controller->show_scan_meter();
    QCOMPARE(scanner->port_name(), QString("ttyTEST0"));
    QVERIFY(scanner->isVisible());
    // The scanner's bound meter connects with the panel's type.
    const int made = r.script.made;
    emit scanner->connect_through_display();
    QCOMPARE(r.script.made, made + 1);
}

void TestController::replaced_connector_is_not_deleted_under_its_own_call()
{
    Rig r;
    r.choose(CONNECTION_VAVOZ4_TYPE2_GROUP);
    r.controller->load_meter_numbers({1, 2});
    // The next meter is connected from inside the connector's own signal.
    connect(r.controller, &ConnectionController::signal_connect, r.controller,
            &ConnectionController::connect_next_meter);
    QSignalSpy end(r.controller, &ConnectionController::sgn_end_of_read_meters);
    r.controller->connect_to_meter();
    QCOMPARE(end.count(), 1);
    QCOMPARE(r.script.deleted, 0);
    QTRY_COMPARE(r.script.deleted, 1);
}

namespace {

// The radio module's connector without a network server: it connects at once.
class OfflineModuleConnector : public LumoModuleConnector
{
public:
    OfflineModuleConnector() : LumoModuleConnector(QString(), QString()) { }
    void connect_to_device() override { emit module_connected(); }
};

} // namespace

// Data sent to the radio module and not answered within its answer time is told once; an
// answer or a closed link ends the wait, a delivery report starts it again.
void TestController::silent_radio_module_is_told()
{
    Rig r;
    r.controller->set_connector_maker(CONNECTION_LUMO_MODULE, [](const DeviceConnectorWgt &) {
        auto *c = new OfflineModuleConnector;
        c->set_answer_timeout_ms(200);
        return c;
    });
    ConnectionMeterParams p;
    p.device_type = 3; // the radio module
    p.connection_type = CONNECTION_LUMO_MODULE;
    r.panel->apply_connection_params(p);
    QCOMPARE(int(r.panel->connection_type()), int(CONNECTION_LUMO_MODULE));
    QSignalSpy connected(r.controller, &ConnectionController::lumo_module_connected);
    QSignalSpy silent(r.controller, &ConnectionController::lumo_module_no_answer);
    r.controller->connect_to_meter();
    QCOMPARE(connected.count(), 1);
    auto *module = qobject_cast<LumoModuleConnector *>(r.controller->lumo_module());
    QVERIFY(module);
    QCOMPARE(LumoModuleConnector::default_answer_timeout_ms, 240000);

    r.controller->request_lumo_module_data(QByteArray::fromHex("EF06"));
    QVERIFY(module->waits_for_answer());
    QTRY_COMPARE(silent.count(), 1);
    QTest::qWait(250);
    QCOMPARE(silent.count(), 1); // told once per request

    r.controller->request_lumo_module_data(QByteArray::fromHex("EF06"));
    QTest::qWait(50);
    module->server_Lumo_data_recieved(QByteArray::fromHex("EF0600"));
    QVERIFY(!module->waits_for_answer());
    QTest::qWait(250);
    QCOMPARE(silent.count(), 1);

    r.controller->request_lumo_module_data(QByteArray::fromHex("D4"));
    QTest::qWait(120);
    emit module->packet_delivered_to_device(7, QByteArray::fromHex("D4"), QStringLiteral("dl"));
    QTest::qWait(140); // past the first wait, inside the one the report started
    QCOMPARE(silent.count(), 1);
    QTRY_COMPARE(silent.count(), 2);

    r.controller->request_lumo_module_data(QByteArray::fromHex("EF06"));
    module->disconnect_from_device();
    QVERIFY(!module->waits_for_answer());
    QTest::qWait(250);
    QCOMPARE(silent.count(), 2);
}

QTEST_MAIN(TestController)
#include "test_controller.moc"
