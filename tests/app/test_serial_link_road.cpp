// The program against meter-sim on a pseudo-terminal whose path is typed into the port chooser:
// it connects, reads, disconnects without a new login, and ends honestly when the line's far end
// goes away in the middle of a page's read.

#include "dlms/gurux_controller.h"
#include "tests/app/link_road.h"

#include <QSignalSpy>
#include <QtTest>

class TestSerialLinkRoad : public QObject
{
    Q_OBJECT
private slots:
    void typed_pty_path_connects();
    void settings_read_over_serial_then_disconnect();
    void pty_closed_during_a_read_data();
    void pty_closed_during_a_read();
    void meter_in_disconnected_mode_ends_the_link();
};

// A device path typed into the port chooser connects, and is kept with the connection settings.
void TestSerialLinkRoad::typed_pty_path_connects()
{
    PtyMeter meter("maker-7.6.fixture");
    QVERIFY(!meter.path.isEmpty());
    WindowRig rig;
    QVERIFY(connect_over_pty(rig, meter.path));
    QCOMPARE(QSettings().value("settings_connection_params_to_meter/SerialPort").toString(), meter.path);
}

// A settings read over serial on a meter that answers one group's command empty reconnects
// once, not in a loop (the meter's trace); then the user's disconnect sends the meter nothing
// but the link's own release: no new association, no password refusal.
void TestSerialLinkRoad::settings_read_over_serial_then_disconnect()
{
    PtyMeter meter("maker-7.6.fixture");
    QVERIFY(!meter.path.isEmpty());
    WindowRig rig;
    QVERIFY(connect_over_pty(rig, meter.path));
    MainWindow &w = *rig.window;
    patient_serial_check(w);
    const int at_settings = meter.trace().size();
    QVERIFY(settings_tab_read(w));
    // The tab change's association, then one reconnect for the pulse outputs' empty answer,
    // and no more: the group ends with its one message.
    const QStringList read = meter.trace().mid(at_settings);
    QCOMPARE(read.filter("AARQ").size(), 2);
    QCOMPARE(read.filter("tunnel EF 17").size(), 2);
    QCOMPARE(rig.prompts.messages(),
             QStringList{"Счётчик не ответил на команду группы \"Настройки импульсных выходов\"."});
    rig.prompts.shown.clear();
    const int before = meter.trace().size();
    rig.connect_button().click();
    WAIT_COMPARE(w.state_text(), QStringLiteral("Отключено"));
    QTest::qWait(1500);
    const QStringList after = meter.trace().mid(before);
    QVERIFY2(after.filter("AARQ").isEmpty(), qPrintable(after.join('\n')));
    QVERIFY(!rig.prompts.messages().contains("Внимание! Некорректный пароль!"));
    QVERIFY(rig.notices.shown.filter("Dialog_error_pass").isEmpty());
}

void TestSerialLinkRoad::pty_closed_during_a_read_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("information") << int(TAB_INFO);
    QTest::newRow("settings") << int(TAB_SETTINGS);
    QTest::newRow("values") << -1;
    QTest::newRow("tariffs") << int(TAB_TARIFFS);
    QTest::newRow("profiles") << int(TAB_PROFILES);
    QTest::newRow("journals") << int(TAB_JOURNALS);
}

// The serial line's far end goes away in the middle of a read.
void TestSerialLinkRoad::pty_closed_during_a_read()
{
    QFETCH(int, tab);
    auto meter = std::make_unique<PtyMeter>("maker-7.6.fixture");
    QVERIFY(!meter->path.isEmpty());
    WindowRig rig;
    QVERIFY(connect_over_pty(rig, meter->path));
    // Slow answers while the tab reads, so the line goes away inside the read.
    QVERIFY(meter->command("delay 40"));
    tab = begin_read(rig, tab);
    if (QTest::currentTestFailed())
        return;
    meter.reset();
    expect_disconnected(rig, tab);
    if (QTest::currentTestFailed())
        return;

    // A new line for the new connection.
    meter = std::make_unique<PtyMeter>("maker-7.6.fixture");
    type_port(rig, meter->path);
    expect_read_again(rig, tab);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!boxes(rig).contains("Dialog_disconnect"));
}

// Over a serial line a meter that lost its association answers DM to the next request: the
// connection ends as on every other loss, without an error box of the page.
void TestSerialLinkRoad::meter_in_disconnected_mode_ends_the_link()
{
    PtyMeter meter("maker-7.6.fixture");
    QVERIFY(!meter.path.isEmpty());
    WindowRig rig;
    QVERIFY(connect_over_pty(rig, meter.path));
    MainWindow &w = *rig.window;
    QVERIFY(w.windowTitle().contains(QStringLiteral("(SN ")));
    QVERIFY(meter.command("delay 40"));
    const int tab = begin_read(rig, TAB_SETTINGS);
    if (QTest::currentTestFailed())
        return;
    // The repeat of the request whose answer went with the line comes soon.
    w.link()->set_tmr_wait_answer_interval(300);
    QSignalSpy lost(w.link(), &GuruxController::association_lost);
    QVERIFY(meter.command("drop"));
    expect_disconnected(rig, tab);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QCOMPARE(lost.count(), 1); // the meter's DM ended it, not the missing answers
}

QTEST_MAIN(TestSerialLinkRoad)
#include "test_serial_link_road.moc"
