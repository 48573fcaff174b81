// The ends of a connection through the main window against meter-sim on loopback TCP: the
// user's disconnect after a read sends the meter nothing but the link's own release and leaves
// the panel idle, a connect right after a disconnect reads, and a refused attempt says why in
// the panel.

#include "connection/connection_controller.h"
#include "journals/widget_log_event.h"
#include "tests/app/identified_session.h"
#include "tests/app/link_road.h"
#include "tests/support/log_capture.h"
#include "tests/support/real_boxes.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTcpServer>
#include <QtTest>

namespace {

// The settings page's clock group read, as the user reaches it.
bool clock_read(IdentifiedSession &s, bool makers)
{
    MainWindow &w = s.window();
    widget_meter_settings &page = s.page();
    const int row = row_of(page, widget_meter_settings::PAGE_DATE_TIME);
    if (makers) {
        page.pages_list()->setCurrentRow(row);
        return settings_tab_read(w);
    }
    if (!settings_tab_read(w))
        return false;
    page.pages_list()->setCurrentRow(row);
    return exchange_ended(w);
}

// The journals read by the read action, to its end.
bool journals_read(MainWindow &w)
{
    auto *journals = w.findChild<widget_log_event *>();
    w.meter_tabs().setCurrentWidget(journals);
    QSignalSpy lock(journals, &widget_log_event::signal_disable_tab_kn);
    w.slot_action_read_data();
    return wait_until(
        [&] {
            return !lock.isEmpty() && !lock.last().at(0).toBool() && !journals->is_reading()
                   && !w.is_tabs_locked();
        },
        read_timeout_ms);
}

} // namespace

class TestDisconnectRoad : public QObject
{
    Q_OBJECT
private slots:
    void disconnect_after_a_read_data();
    void disconnect_after_a_read();
    void connect_right_after_a_disconnect();
    void refused_attempt_says_why_data();
    void refused_attempt_says_why();
};

void TestDisconnectRoad::disconnect_after_a_read_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("makers");
    QTest::addColumn<bool>("journals"); // else the settings clock group
    for (const bool journals : {false, true}) {
        const char *read = journals ? "journals, real boxes" : "settings clock";
        QTest::addRow("standard, %s", read) << "standard.fixture" << false << journals;
        QTest::addRow("maker 7.6, %s", read) << "maker-7.6.fixture" << true << journals;
    }
}

// After a read (one whose boxes were real and closed with the keyboard, too), the press of
// "disconnect" releases the link once: the meter is not associated again, no password is
// checked, and the panel stays as the user left it.
void TestDisconnectRoad::disconnect_after_a_read()
{
    QFETCH(QString, fixture);
    QFETCH(bool, makers);
    QFETCH(bool, journals);
    IdentifiedSession s(fixture.toLatin1().constData());
    QVERIFY(s.ready);
    MainWindow &w = s.window();
    WindowRig &rig = s.rig;
    {
        std::unique_ptr<RealBoxes> boxes;
        if (journals) {
            boxes = std::make_unique<RealBoxes>(200);
            QVERIFY(journals_read(w));
            // Every box the read showed is closed before the press.
            WAIT_VERIFY(!QApplication::activeModalWidget());
        } else {
            QVERIFY(clock_read(s, makers));
        }
    }
    rig.prompts.clear();
    rig.notices.shown.clear();
    QVERIFY(rig.connect_button().isChecked());

    const int before = s.meter.trace().size();
    LogCapture log;
    QSignalSpy password_errors(&rig.panel(), &DeviceConnectorWgt::signal_error_password);
    QSignalSpy window_reset(&w, &MainWindow::signal_disconnect);
    rig.connect_button().click(); // "Связь установлена/Отключить соединение"
    QVERIFY(window_reset.wait(5000));
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    // The user types into the emptied panel: nothing lays it out again.
    auto *password = rig.panel().findChild<QLineEdit *>("password_field");
    password->setText(QStringLiteral("1234"));
    QTest::qWait(600); // nothing more comes
    QCOMPARE(password->text(), QStringLiteral("1234"));
    const QStringList after = s.meter.trace().mid(before);
    QVERIFY2(after.filter("AARQ").isEmpty(), qPrintable(after.join('\n')));
    QVERIFY2(after.filter("GET").isEmpty(), qPrintable(after.join('\n')));
    QCOMPARE(password_errors.count(), 0);
    QCOMPARE(boxes(rig), QStringList());
    QCOMPARE(window_reset.count(), 1);
    QCOMPARE(log.count(QStringLiteral("ConnectionController::disconnect_()...")), 1);
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    QVERIFY(!rig.connect_button().isChecked());
    QCOMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(!w.meter_tabs().isEnabled());
    QVERIFY(!w.connections()->is_connected());
    QVERIFY(!w.settings_page()->is_requesting());

    // A reader's reconnect that comes late, after the press, sends nothing either.
    emit w.signal_reconnect(true);
    QTest::qWait(300);
    QVERIFY(s.meter.trace().mid(before).filter("AARQ").isEmpty());
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    QVERIFY(!rig.connect_button().isChecked());
}

// Disconnect and connect in one breath: the new association runs the identification read.
void TestDisconnectRoad::connect_right_after_a_disconnect()
{
    IdentifiedSession s("maker-7.6.fixture");
    QVERIFY(s.ready);
    MainWindow &w = s.window();
    WindowRig &rig = s.rig;
    const int before = s.meter.trace().size();
    QSignalSpy identified_again(w.identification_reader(), &DataInfoController::signal_end_of_read);
    rig.connect_button().click();
    QVERIFY(!rig.connect_button().isChecked());
    rig.connect_button().click();
    QVERIFY(rig.connect_button().isChecked());
    QVERIFY(identified_again.wait(read_timeout_ms));
    WAIT_COMPARE(w.state_text(), QStringLiteral("Готов"));
    QCOMPARE(w.pages()->currentWidget(), &w.meter_tabs());
    QVERIFY(w.meter_tabs().isEnabled());
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(rig.connect_button().isChecked());
    QVERIFY(w.connections()->is_connected());
    QCOMPARE(field(w, "le_meter_serial_number"), QStringLiteral("000000076001"));
    QCOMPARE(s.meter.lines_with(QStringLiteral("AARQ"), before).size(), 1);
    QCOMPARE(boxes(rig), QStringList());
}

void TestDisconnectRoad::refused_attempt_says_why_data()
{
    QTest::addColumn<int>("device"); // of the panel's device list
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("reason");
    const QString russian = QStringLiteral("Ошибка подключения по TCP: узел отказал в соединении");
    const QString english = QStringLiteral("TCP connection error: the host refused the connection");
    QTest::newRow("meter") << 0 << int(CONNECTION_TCP) << false << russian;
    QTest::newRow("modem board") << 2 << int(CONNECTION_KM470_TCP) << false << russian;
    QTest::newRow("meter, English") << 0 << int(CONNECTION_TCP) << true << english;
}

// Nothing listens at the address: the button is idle again at once, and the reason stays in
// the panel, in the program's language.
void TestDisconnectRoad::refused_attempt_says_why()
{
    QFETCH(int, device);
    QFETCH(int, type);
    QFETCH(bool, english);
    QFETCH(QString, reason);
    const ProgramLanguage language(english);
    QCOMPARE(language.installed, english);
    quint16 port = 0;
    {
        QTcpServer probe; // a port that was free a moment ago, now closed
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    WindowRig rig;
    MainWindow &w = rig.open();
    ConnectionMeterParams p;
    p.device_type = device;
    p.connection_type = type;
    p.ip = "127.0.0.1";
    p.port = port;
    p.password = "12345678";
    rig.panel().apply_connection_params(p);
    QCOMPARE(int(rig.panel().connection_type()), type);
    QSignalSpy toggled(&rig.connect_button(), &QPushButton::toggled);
    rig.connect_button().click();
    WAIT_COMPARE(toggled.count(), 2); // pressed, then given back
    QVERIFY(!toggled.last().at(0).toBool());
    QTest::qWait(200); // nothing more comes
    QVERIFY(!rig.connect_button().isChecked());
    QVERIFY(rig.panel().isVisible());
    QCOMPARE(panel_message(rig), reason);
    QCOMPARE(w.state_text(), english ? QStringLiteral("Disconnected") : QStringLiteral("Отключено"));
    QCOMPARE(boxes(rig), QStringList());
}

QTEST_MAIN(TestDisconnectRoad)
#include "test_disconnect_road.moc"
