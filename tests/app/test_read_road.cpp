// The program from the connection panel to a filled information tab, against meter-sim over
// loopback TCP and over a socat pseudo-terminal pair: identification at two versions either
// side of each gate, the serial-number check of a later read (kept state and the simulator's
// control channel), a refused LOW password and the inactivity time-out.

#include "app/main_window.h"
#include "connection/connection_controller.h"
#include "connection/tcp_connector.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "pages/info/point_power.h"
#include "pages/info/widget_info.h"
#include "pages/info/widget_power_data_1f.h"
#include "pages/info/widget_power_data_3f.h"
#include "tests/app/meter_road.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/meter_sim/meter_process.h"
#include "tests/support/pty_pair.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {
bool field_hidden(MainWindow &w, const char *name)
{
    return w.info_page()->findChild<QWidget *>(QString::fromLatin1(name))->isHidden();
}

bool field_enabled(MainWindow &w, const char *name)
{
    return w.info_page()->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled();
}

} // namespace

class TestReadRoad : public QObject
{
    Q_OBJECT
private slots:
    void identification_over_tcp_data();
    void identification_over_tcp();
    void identification_over_pty();
    void later_read_checks_the_serial_number_data();
    void later_read_checks_the_serial_number();
    void late_serial_answer_is_not_a_pages_answer();
    void disconnect_on_request_and_close();
    void wrong_low_password();
    void inactivity_time_out();
    void values_pages_filled();
    void values_page_without_the_profile();
};

void TestReadRoad::identification_over_tcp_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("version_row5");
    QTest::addColumn<bool>("row6_shown");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checksum");
    // 6.1 and 7.6 lie either side of the radio gate (above 6.2), 7.6 and 7.8 either side of the
    // checksum gate (above 7.6); 7.8 reports the manufacturer code in place of its version.
    QTest::newRow("6.1") << "maker-6.1.fixture"
                         << "000000061001"
                         << "2.0.6.1" << false << false << false;
    QTest::newRow("7.6") << "maker-7.6.fixture"
                         << "000000076001"
                         << "2.0.7.6" << false << true << false;
    QTest::newRow("7.8") << "maker-7.8.fixture"
                         << "000000078001"
                         << "2.0.7.8" << true << true << true;
}

void TestReadRoad::identification_over_tcp()
{
    QFETCH(QString, fixture);
    QFETCH(QString, serial);
    QFETCH(QString, version_row5);
    QFETCH(bool, row6_shown);
    QFETCH(bool, radio);
    QFETCH(bool, checksum);
    TcpMeter meter(qPrintable(fixture));
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
    MainWindow &w = *rig.window;
    save_shot(w, "info-" + fixture + ".png");

    // Every identification value of the fixture, as the page shows it.
    QCOMPARE(field(w, "leSPODES_Version"), "03.01");
    QCOMPARE(field(w, "le_meter_serial_number"), serial);
    QCOMPARE(field(w, "le_meter_type"), "3-2-100");
    QCOMPARE(field(w, "le_metrological_soft_version"), "1.0.3.4");
    QCOMPARE(field(w, "le_communication_soft_version"), version_row5);
    QCOMPARE(field(w, "le_ver_comm_soft_spodes4"), "");
    QCOMPARE(field(w, "le_koeff_transform_current"), "1");
    QCOMPARE(field(w, "le_koeff_transform_voltage"), "1");
    QCOMPARE(field(w, "le_date"), "01.05.2024");
    QCOMPARE(field(w, "le_time"), "10:00:00");
    QCOMPARE(field(w, "le_active_power"), "-1520");
    QCOMPARE(field(w, "le_active_total_energy"), "1234.567"); // every Wh the meter counted
    QCOMPARE(field(w, "le_active_energy_t1"), "700");
    QCOMPARE(field(w, "le_active_energy_t2"), "534.567");
    QCOMPARE(field(w, "le_current_A"), "5.23");
    QCOMPARE(field(w, "le_reactive_energy_import"), "45.678");
    QCOMPARE(field(w, "le_reactive_energy_export"), "1.234");
    QCOMPARE(field(w, "leIntervalPowerProfile"), "30");
    // The maker's commands: frequency plan and hardware type (type 31 has no name).
    QCOMPARE(field(w, "leFreqRange"), "Ru");
    QCOMPARE(field(w, "leHwType"), "");
    QCOMPARE(w.info_page()->findChild<QLabel *>("lbl96_1_3")->text(),
             row6_shown ? QStringLiteral("Наименование производителя")
                        : QStringLiteral("Номер версии ПО (идентификационный номер)"));
    QCOMPARE(!field_hidden(w, "le_ver_comm_soft_spodes4"), row6_shown);

    // Radio-link state from above 6.2: read and enabled; below, greyed and empty.
    QCOMPARE(field_enabled(w, "le_total_send_packets"), radio);
    QCOMPARE(field(w, "le_total_send_packets"), radio ? "50462976" : "");
    QCOMPARE(field(w, "le_delivered"), radio ? "4882" : "");
    QCOMPARE(field(w, "le_not_delivered"), radio ? "5396" : "");
    QCOMPARE(field(w, "le_total_recieved_packets"), radio ? "185207048" : "");
    QCOMPARE(field(w, "le_avr_snr_transmit"), radio ? "17" : "");
    QCOMPARE(field(w, "le_avr_snr_recieve"), radio ? "16" : "");
    // The checksum of the non-metrological software from above 7.6.
    QCOMPARE(!field_hidden(w, "leChecksumNonMetrologicalVPO"), checksum);
    // Bytes that are no text show as hexadecimal.
    QCOMPARE(field(w, "leChecksumNonMetrologicalVPO"), checksum ? QStringLiteral("1A 2B 3C 4D") : QString());
    // The date of manufacture, a date-time, as a date.
    QVERIFY2(QDate::fromString(field(w, "le_date_of_manufacture"), QStringLiteral("dd.MM.yyyy")).isValid(),
             qPrintable(field(w, "le_date_of_manufacture")));

    // The window around it.
    QCOMPARE(w.windowTitle(), "Конфигуратор ТАЛМИР (SN " + serial + ")");
    QCOMPARE(w.serial_number(), serial.toLatin1());
    QVERIFY(w.meter_tabs().isEnabled());
    QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_INFO));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(w.link()->keep_alive_active());
    QCOMPARE(w.progress(), 100);
    QCOMPARE(w.answer_timeout(), 10000);
    QVERIFY(rig.notices.shown.isEmpty());
}

void TestReadRoad::identification_over_pty()
{
    PtyPair pty;
    if (!pty.ok())
        QSKIP("socat is not available");
    QProcess sim;
    QCOMPARE(meter_sim::startMeter(
                 sim, {"--serial", pty.ends[1], "--baud", "9600", "--fixture", fixture("maker-7.6.fixture")}),
             "serial " + pty.ends[1]);
    WindowRig rig;
    rig.ports.ports = {FakeSerialPorts::port(pty.ends[0])};
    rig.store_connection(CONNECTION_OPTICAL, QString(), 0, 32, "12345678");
    const bool read = connect_and_read(rig);
    meter_sim::stop(sim);
    QVERIFY2(read, qPrintable(rig.window->state_text()));
    QCOMPARE(field(*rig.window, "le_meter_serial_number"), "000000076001");
    QCOMPARE(field(*rig.window, "le_communication_soft_version"), "2.0.7.6");
    QCOMPARE(rig.window->answer_timeout(), 9000);
}

void TestReadRoad::later_read_checks_the_serial_number_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("tab");
    const QString maker = QStringLiteral("maker-7.6.fixture"), maker_serial = QStringLiteral("000000076001");
    QTest::newRow("unchanged") << maker << maker_serial << false << -1;
    QTest::newRow("changed") << maker << maker_serial << true << -1;
    QTest::newRow("tab change, unchanged") << maker << maker_serial << false << int(TAB_TARIFFS);
    QTest::newRow("tab change, changed") << maker << maker_serial << true << int(TAB_SETTINGS);
    // The default meter holds its serial number as a visible string: shown and compared as
    // its text, not decoded as hexadecimal.
    const QString visible = QStringLiteral("meter.fixture"), visible_serial = QStringLiteral("012345678901");
    QTest::newRow("visible string, unchanged") << visible << visible_serial << false << -1;
    QTest::newRow("visible string, changed") << visible << visible_serial << true << -1;
}

void TestReadRoad::later_read_checks_the_serial_number()
{
    QFETCH(QString, fixture);
    QFETCH(QString, serial);
    QFETCH(bool, changed);
    QFETCH(int, tab);
    TcpMeter meter(qPrintable(fixture), {"--keep-state", "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    QCOMPARE(field(w, "le_meter_serial_number"), serial);
    QCOMPARE(w.serial_number(), serial.toLatin1());
    if (changed)
        QVERIFY(meter.command("serial 000000099999"));

    QSignalSpy cleared(w.identification_reader(), &DataInfoController::clear_info);
    QSignalSpy disconnected(&w, &MainWindow::signal_disconnect);
    QAction *read = window_action(w, QStringLiteral("Считать данные со счетчика (CTRL+R)"));
    QVERIFY(read && read->isEnabled());
    if (tab < 0) {
        read->trigger();
    } else {
        // A tab change reads that tab after the check; its page is not in the program yet,
        // so the tabs come back at once.
        QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
        QSignalSpy associated(w.link(), &GuruxController::state_changed);
        w.meter_tabs().setCurrentIndex(tab);
        QCOMPARE(reconnects.count(), 1);
        if (!changed) {
            WAIT_VERIFY_WITH_TIMEOUT(!associated.isEmpty()
                                         && associated.last().at(0).toInt() == DLMS_STATE_CONNECTED,
                                     read_timeout_ms);
            WAIT_VERIFY_WITH_TIMEOUT(!w.is_tabs_locked() && w.state_text() == QStringLiteral("Готов")
                                         && !w.is_serial_check_pending() && w.link()->keep_alive_active(),
                                     read_timeout_ms);
            QCOMPARE(w.meter_tabs().currentIndex(), tab);
            QCOMPARE(cleared.count(), 0);
            QCOMPARE(disconnected.count(), 0);
            QVERIFY(w.link()->keep_alive_active());
            return;
        }
    }

    if (!changed) {
        WAIT_COMPARE_WITH_TIMEOUT(cleared.count(), 1, read_timeout_ms);
        WAIT_VERIFY_WITH_TIMEOUT(w.state_text() == QStringLiteral("Готов")
                                     && !w.identification_reader()->transmitt(),
                                 read_timeout_ms);
        QCOMPARE(field(w, "le_meter_serial_number"), serial);
        QCOMPARE(disconnected.count(), 0);
        QVERIFY(rig.notices.shown.isEmpty());
        QVERIFY(w.meter_tabs().isEnabled());
        return;
    }
    WAIT_COMPARE_WITH_TIMEOUT(rig.notices.shown, QStringList{"Dialog_error_sn"}, read_timeout_ms);
    QCOMPARE(rig.notices.titles, QStringList{"Внимание"});
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    QCOMPARE(cleared.count(), 0); // nothing of the other meter is read
    QVERIFY(!w.meter_tabs().isEnabled());
    QVERIFY(w.serial_number().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QCOMPARE(field(w, "le_meter_serial_number"), "");
    QVERIFY(!w.connections()->is_connected());
}

// The serial-number answer comes after two retry intervals (every reply of this meter is
// 400 ms late): the check does not send its request again while the link waits, so no second
// answer reaches the identification's first requests, and the read shows the meter as it is.
void TestReadRoad::late_serial_answer_is_not_a_pages_answer()
{
    QTemporaryDir dir;
    const QString trace = dir.filePath("trace.txt");
    TcpMeter meter("maker-7.6.fixture", {"--trace", trace, "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    QVERIFY(meter.command("fault delay@1:400")); // the check's request is the next frame
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 200; // the answer comes between the second expiry and the reconnect
    w.set_waits(waits);
    const auto serial_gets = [&] {
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("GET 1 0.0.96.1.0.255 2") : -1;
    };
    const int before = serial_gets();

    QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
    QSignalSpy cleared(w.identification_reader(), &DataInfoController::clear_info);
    window_action(w, QStringLiteral("Считать данные со счетчика (CTRL+R)"))->trigger();
    WAIT_COMPARE_WITH_TIMEOUT(cleared.count(), 1, read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(w.state_text() == QStringLiteral("Готов")
                                 && !w.identification_reader()->transmitt(),
                             read_timeout_ms);
    QCOMPARE(reconnects.count(), 0);
    QCOMPARE(serial_gets() - before, 2); // the check's one request, then the identification's
    QCOMPARE(field(w, "leSPODES_Version"), "03.01");
    QCOMPARE(field(w, "le_meter_serial_number"), "000000076001");
    QCOMPARE(field(w, "le_meter_type"), "3-2-100");
    QVERIFY(rig.notices.shown.isEmpty());
}

void TestReadRoad::disconnect_on_request_and_close()
{
    TcpMeter meter("maker-7.6.fixture");
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    QVERIFY(rig.connect_button().isChecked());
    rig.connect_button().click(); // the panel's toggle, now "disconnect"
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), 5000);
    QVERIFY(!w.meter_tabs().isEnabled());
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QVERIFY(!w.link()->keep_alive_active());
    WAIT_COMPARE(field(w, "le_meter_serial_number"), ""); // the page hears it queued
    QVERIFY(rig.notices.shown.isEmpty());

    // Connected again, then the window closes: the connection goes with it.
    rig.connect_button().click();
    WAIT_VERIFY_WITH_TIMEOUT(w.connections()->is_connected() && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
    QVERIFY(w.close());
    QVERIFY(!w.connections()->is_connected());
    QVERIFY(!rig.connect_button().isChecked());
}

void TestReadRoad::wrong_low_password()
{
    TcpMeter meter("maker-7.6.fixture");
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "87654321");
    MainWindow &w = rig.open();
    w.show();
    rig.panel().hide();
    rig.connect_button().click();
    WAIT_COMPARE_WITH_TIMEOUT(rig.notices.shown, QStringList{"Dialog_error_pass"}, read_timeout_ms);
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    QVERIFY(rig.panel().isVisible());
    QVERIFY(!w.meter_tabs().isEnabled());
    QVERIFY(!w.connections()->is_connected() || !rig.connect_button().isChecked());
}

void TestReadRoad::inactivity_time_out()
{
    TcpMeter meter("maker-7.6.fixture", {"--mute"});
    QVERIFY(meter.port > 0);
    const int saved = TCP_HDLC_Connector::attempt_time_ms();
    TCP_HDLC_Connector::set_attempt_time_ms(300);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    rig.connect_button().click();
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Авторизация..."), 5000);
    rig.panel().hide();
    WAIT_COMPARE_WITH_TIMEOUT(rig.notices.shown, QStringList{"Dialog_disconnect"}, 5000);
    TCP_HDLC_Connector::set_attempt_time_ms(saved);
    QCOMPARE(rig.notices.titles, QStringList{"Нет связи"});
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    QVERIFY(rig.panel().isVisible()); // shown again before the notice
    QVERIFY(!w.is_tabs_locked());
    WAIT_VERIFY(!w.meter_tabs().isEnabled());
}

// Both values pages read the instantaneous values profile of their meter: the fields are
// filled from it and the phasor diagram is drawn.
void TestReadRoad::values_pages_filled()
{
    {
        TcpSession session("maker-7.6.fixture");
        WindowRig &rig = session.rig;
        auto *page = read_by_opening_tab<widget_power_data_3f>(rig);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        auto text = [page](const char *name) { return page->findChild<QLineEdit *>(name)->text(); };
        QCOMPARE(text("leVoltageA"), QStringLiteral("230"));
        QCOMPARE(text("leVoltageB"), QStringLiteral("230.1"));
        QCOMPARE(text("leAmperageA"), QStringLiteral("5.123"));
        QCOMPARE(text("leFrequency"), QStringLiteral("50.01"));
        QCOMPARE(text("leActivePowerA"), QStringLiteral("1100"));
        QCOMPARE(text("leAngleVoltageAB"), QStringLiteral("120"));
        QCOMPARE(text("leCoeffPowerA"), QStringLiteral("0.965")); // at the inputs' three decimals
        QVERIFY(!text("le_koeff_K2").isEmpty());
        save_shot(*rig.window, "values-3ph.png");
        // The diagram: three voltage vectors 120 degrees apart, painted in colour.
        point_power *diagram = page->phasor_diagram();
        QVERIFY(qAbs(diagram->voltage_angle_b() - diagram->voltage_angle_c()) > 1);
        const QImage image = diagram->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                coloured += c.saturation() > 100;
            }
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    }
    {
        TcpSession session("maker-7.6-1ph.fixture");
        WindowRig &rig = session.rig;
        auto *page = read_by_opening_tab<widget_power_data_1f>(rig);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        auto row = [page](int r) {
            return page->findChild<QLineEdit *>(QStringLiteral("value_row_%1").arg(r))->text();
        };
        QCOMPARE(row(1), QStringLiteral("229.5"));
        QCOMPARE(row(2), QStringLiteral("5"));
        QCOMPARE(row(3), QStringLiteral("5.03"));
        QCOMPARE(row(5), QStringLiteral("49.99"));
        QVERIFY(!row(4).isEmpty()); // power factor from both powers
        // The difference of 5.000 and 5.030 A as the meter gave them, no float noise.
        QCOMPARE(row(9), QStringLiteral("30"));
        QCOMPARE(row(10), QStringLiteral("0.6"));
        save_shot(*rig.window, "values-1ph.png");
    }
}

// Maker 7.8 has no instantaneous values profile ("undefined object"): the tab says so, once,
// shows nothing and is given back.
void TestReadRoad::values_page_without_the_profile()
{
    TcpSession session("maker-7.8.fixture");
    WindowRig &rig = session.rig;
    auto *page = read_by_opening_tab<widget_power_data_3f>(rig);
    QVERIFY2(page, qPrintable(rig.window->state_text()));
    QCOMPARE(rig.prompts.messages(),
             QStringList{QStringLiteral("В счётчике нет профиля мгновенных значений (1.0.94.7.0.255)")});
    QCOMPARE(page->findChild<QLineEdit *>("leVoltageA")->text(), QString());
    QVERIFY(!rig.window->is_tabs_locked());
    QVERIFY(rig.window->meter_tabs().isEnabled());
}

QTEST_MAIN(TestReadRoad)
#include "test_read_road.moc"
