// The program against meter-sim on loopback TCP when the line goes away in the middle of a
// page's read: the meter closes its connection or stops answering. Every way ends with the panel
// idle, no tab locked, the page idle, one message, and a new connection that reads again.

#include "dlms/gurux_controller.h"
#include "tests/app/link_road.h"

#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class TestLinkLossRoad : public QObject
{
    Q_OBJECT
private slots:
    void line_cut_during_a_read_data();
    void line_cut_during_a_read();
    void tab_change_during_the_reconnect();
    void idle_link_end_says_why_data();
    void idle_link_end_says_why();
    void panel_reopens_in_place();
};

void TestLinkLossRoad::line_cut_during_a_read_data()
{
    QTest::addColumn<int>("tab"); // -1: the values tab of the meter's phases
    QTest::addColumn<QString>("cut"); // the meter-sim command
    for (const char *cut : {"drop", "mute"}) {
        QTest::addRow("information, %s", cut) << int(TAB_INFO) << cut;
        QTest::addRow("settings, %s", cut) << int(TAB_SETTINGS) << cut;
        QTest::addRow("values, %s", cut) << -1 << cut;
        QTest::addRow("tariffs, %s", cut) << int(TAB_TARIFFS) << cut;
        QTest::addRow("profiles, %s", cut) << int(TAB_PROFILES) << cut;
        QTest::addRow("journals, %s", cut) << int(TAB_JOURNALS) << cut;
    }
}

void TestLinkLossRoad::line_cut_during_a_read()
{
    QFETCH(int, tab);
    QFETCH(QString, cut);
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    // Slow answers while the tab reads, so the cut lands inside the read.
    QVERIFY(meter.command("delay 40"));
    tab = begin_read(rig, tab);
    if (QTest::currentTestFailed())
        return;
    const bool mute = cut == "mute";
    // Short answer and attempt times: the mute meter's missing answers come quickly.
    const AttemptTime attempt(mute ? 800 : TCP_HDLC_Connector::attempt_time_ms());
    if (mute)
        rig.window->link()->set_tmr_wait_answer_interval(150);
    QVERIFY(meter.command(cut));
    expect_disconnected(rig, tab);
    if (QTest::currentTestFailed())
        return;
    // Whichever page was reading, the panel says why the link ended.
    QCOMPARE(panel_message(rig), mute ? QStringLiteral("Счётчик не отвечает")
                                      : QStringLiteral("Ошибка: удалённый узел закрыл соединение"));

    if (mute) {
        // The meter speaks again: full answer times, so that a slow answer is not repeated.
        TCP_HDLC_Connector::set_attempt_time_ms(attempt.saved);
        rig.window->link()->set_tmr_wait_answer_interval(rig.window->answer_timeout());
        QVERIFY(meter.command("speak"));
    }
    QVERIFY(meter.command("delay 0"));
    expect_read_again(rig, tab);
    if (QTest::currentTestFailed())
        return;
    // This meter does not know the pulse outputs' command: its group says so once.
    const QStringList expected = tab == TAB_SETTINGS
                                     ? QStringList{"Счётчик не ответил на команду группы \"Настройки импульсных выходов\"."}
                                     : QStringList();
    QCOMPARE(boxes(rig), expected);
}

// A second tab chosen before the first tab change's reconnect has landed: that last tab reads,
// and the tabs are given back when it is done.
void TestLinkLossRoad::tab_change_during_the_reconnect()
{
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--delay", "40"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    patient_serial_check(w);
    // The first frame after the tab change is its reconnect's; it lands two slow answers later.
    QSignalSpy frames(w.link(), &GuruxController::signal_HDLC_to_device);
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    QVERIFY(wait_until([&] { return !frames.isEmpty(); }, read_timeout_ms));
    // Seen as the tariffs read's first frame leaves: the lock is the reading tab's.
    bool seen = false, locked = false, tariffs_enabled = false, settings_enabled = true;
    ReadStart started(w, TAB_TARIFFS);
    const QMetaObject::Connection look
        = QObject::connect(w.link(), &GuruxController::signal_HDLC_to_device, [&] {
              if (!started.sent || seen)
                  return;
              seen = true;
              locked = w.is_tabs_locked();
              tariffs_enabled = w.meter_tabs().isTabEnabled(TAB_TARIFFS);
              settings_enabled = w.meter_tabs().isTabEnabled(TAB_SETTINGS);
          });
    w.meter_tabs().setCurrentIndex(TAB_TARIFFS);
    QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_TARIFFS));
    WAIT_VERIFY_WITH_TIMEOUT(started.sent, read_timeout_ms);
    QObject::disconnect(look);
    QVERIFY(locked);
    QVERIFY(tariffs_enabled);
    QVERIFY(!settings_enabled);
    WAIT_VERIFY_WITH_TIMEOUT(!page_busy(w, TAB_TARIFFS) && !w.is_tabs_locked()
                                 && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
    QVERIFY(!page_busy(w, TAB_SETTINGS));
    QTest::qWait(500);
    QVERIFY(!w.is_tabs_locked());
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
}

void TestLinkLossRoad::idle_link_end_says_why_data()
{
    QTest::addColumn<QString>("cut"); // the meter-sim command
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("disconnected");
    QTest::addColumn<QString>("reason");
    QTest::newRow("peer closed, Russian") << "drop" << false << "Готов"
                                          << "Отключено"
                                          << "Ошибка: удалённый узел закрыл соединение";
    QTest::newRow("peer closed, English") << "drop" << true << "Ready"
                                          << "Disconnected"
                                          << "Error: the remote host closed the connection";
    // DM to the keep-alive: the transport stays open, the meter holds no association.
    QTest::newRow("DM, Russian") << "fault dm" << false << "Готов"
                                 << "Отключено"
                                 << "Счётчик завершил соединение";
    QTest::newRow("DM, English") << "fault dm" << true << "Ready"
                                 << "Disconnected"
                                 << "The meter ended the connection";
}

// The meter closes its end of an idle link, or answers DM on it: the one notice, and the panel
// says why in the program's language.
void TestLinkLossRoad::idle_link_end_says_why()
{
    QFETCH(QString, cut);
    QFETCH(bool, english);
    QFETCH(QString, ready);
    QFETCH(QString, disconnected);
    QFETCH(QString, reason);
    const ProgramLanguage language(english);
    QCOMPARE(language.installed, english);
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    QVERIFY(first_read_ends(rig, ready));
    rig.notices.shown.clear();
    QSignalSpy dm(w.link(), &GuruxController::association_lost);
    QVERIFY(meter.command(cut));
    if (cut != "drop") {
        w.link()->stop_keep_alive();
        w.link()->set_keep_alive_interval(50);
        w.link()->start_keep_alive();
    }
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), disconnected, read_timeout_ms);
    WAIT_COMPARE(panel_message(rig), reason);
    QTest::qWait(200); // nothing more comes
    QCOMPARE(boxes(rig), QStringList{"Dialog_disconnect"});
    QCOMPARE(dm.count(), cut == "drop" ? 0 : 1);
    QVERIFY(rig.panel().isVisible());
    QCOMPARE(panel_message(rig), reason); // nothing said over it
}

// The panel, dragged partly past the screen's bottom right corner before connecting, comes back
// after a lost link once the notice is closed, at its first place and wholly on the screen.
void TestLinkLossRoad::panel_reopens_in_place()
{
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    DeviceConnectorWgt &panel = rig.panel();
    QVERIFY(panel.isVisible());
    const QRect free = panel.screen()->availableGeometry();
    const QPoint first = panel.pos();
    QVERIFY(free.contains(panel.frameGeometry()));
    panel.move(free.right() - 100, free.bottom() - 100);
    QVERIFY(first_read_ends(rig));
    QVERIFY(!panel.isVisible());
    rig.notices.shown.clear();
    bool panel_over_notice = true;
    rig.notices.answer([&](QDialog &) {
        panel_over_notice = panel.isVisible();
        return int(QDialog::Accepted);
    });
    QVERIFY(meter.command("drop"));
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    WAIT_VERIFY(panel.isVisible());
    QCOMPARE(rig.notices.shown, QStringList{"Dialog_disconnect"});
    QVERIFY(!panel_over_notice);
    QCOMPARE(panel.pos(), first);
    QVERIFY2(free.contains(panel.frameGeometry()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())));
}

QTEST_MAIN(TestLinkLossRoad)
#include "test_link_loss_road.moc"
