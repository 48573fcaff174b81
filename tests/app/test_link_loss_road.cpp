// The program against meter-sim when the line goes away in the middle of a page's read: the
// meter closes its TCP connection, its pseudo-terminal goes away, or it stops answering. Every way ends with the panel idle, no
// tab locked, the page idle, one message, and a new connection that reads again.

#include "app/main_window.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/device_connector.h"
#include "connection/tcp_connector.h"
#include "journals/widget_log_event.h"
#include "pages/info/widget_power_data_1f.h"
#include "pages/info/widget_power_data_3f.h"
#include "profiles/widget_log.h"
#include "tariffs/widget_tarifs.h"
#include "tests/app/meter_road.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// The page of a tab is reading (or its exchange is under way).
bool page_busy(MainWindow &w, int tab)
{
    switch (tab) {
    case TAB_INFO: return w.identification_reader()->transmitt();
    case TAB_SETTINGS: return w.settings_page()->is_requesting();
    case TAB_VALUES_3F: return w.findChild<widget_power_data_3f *>()->is_reading();
    case TAB_VALUES_1F: return w.findChild<widget_power_data_1f *>()->is_reading();
    case TAB_TARIFFS: return w.findChild<widget_tarifs *>()->is_reading();
    case TAB_PROFILES: return w.findChild<widget_log *>()->is_reading();
    case TAB_JOURNALS: return w.findChild<widget_log_event *>()->is_reading();
    default: return false;
    }
}

int values_tab(MainWindow &w)
{
    return w.meter_tabs().isTabEnabled(TAB_VALUES_3F) ? TAB_VALUES_3F : TAB_VALUES_1F;
}

// A meter-sim child on a new pseudo-terminal; ending it closes the line's far end.
struct PtyMeter
{
    QProcess process;
    QString path;

    QTemporaryDir dir;

    explicit PtyMeter(const char *fixture_name)
    {
        const QString line = meter_sim::startMeter(
            process, QStringList{"--pty", "--keep-state", "--delay", "40", "--fixture", fixture(fixture_name),
                                 "--trace", dir.filePath("trace.txt")});
        if (line.startsWith("pty "))
            path = line.mid(4);
    }
    ~PtyMeter() { meter_sim::stop(process); }
    QStringList trace() const
    {
        QFile f(dir.filePath("trace.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Types a device path into the panel's serial port chooser, as a user does.
void type_port(WindowRig &rig, const QString &path)
{
    auto *chooser = rig.panel().findChild<ComPortViewerWgt *>();
    auto *combo = chooser->findChild<QComboBox *>();
    QVERIFY(combo->isEditable());
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), path);
    QCOMPARE(rig.panel().port_name(), path);
}

// The identification read after a connect has ended.
bool identified(MainWindow &w)
{
    return QTest::qWaitFor(
        [&] {
            return w.state_text() == QStringLiteral("Готов") && !w.identification_reader()->transmitt()
                   && !field(w, "le_meter_serial_number").isEmpty();
        },
        read_timeout_ms);
}

// Starts the read of a tab: the information, profile and journal tabs by the read action, the
// others by choosing them.
void start_read(MainWindow &w, int tab)
{
    if (tab != TAB_INFO && tab != TAB_PROFILES && tab != TAB_JOURNALS) {
        w.meter_tabs().setCurrentIndex(tab);
        return;
    }
    w.meter_tabs().setCurrentIndex(tab);
    QTRY_VERIFY_WITH_TIMEOUT(!w.is_tabs_locked(), read_timeout_ms);
    w.slot_action_read_data();
}

// The TCP attempt time for one test, put back when it ends.
struct AttemptTime
{
    const int saved = TCP_HDLC_Connector::attempt_time_ms();
    explicit AttemptTime(int ms) { TCP_HDLC_Connector::set_attempt_time_ms(ms); }
    ~AttemptTime() { TCP_HDLC_Connector::set_attempt_time_ms(saved); }
    AttemptTime(const AttemptTime &) = delete;
    AttemptTime &operator=(const AttemptTime &) = delete;
};

// Every box the window has shown: message boxes and notices.
QStringList boxes(WindowRig &rig)
{
    return rig.prompts.messages() + rig.notices.shown;
}

} // namespace

class TestLinkLossRoad : public QObject
{
    Q_OBJECT
private slots:
    void line_cut_during_a_read_data();
    void line_cut_during_a_read();
    void typed_pty_path_connects();
    void tab_change_during_the_reconnect();
    void settings_read_over_serial_then_disconnect();
    void pty_closed_during_a_read_data();
    void pty_closed_during_a_read();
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
    // Slow answers, so the cut lands inside the read.
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control", "--delay", "40"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    if (tab < 0)
        tab = values_tab(w);
    rig.prompts.shown.clear();
    rig.notices.shown.clear();

    start_read(w, tab);
    QTRY_VERIFY_WITH_TIMEOUT(page_busy(w, tab), read_timeout_ms);
    const bool mute = cut == "mute";
    // Short answer and attempt times: the mute meter's missing answers come quickly.
    const AttemptTime attempt(mute ? 1500 : TCP_HDLC_Connector::attempt_time_ms());
    if (mute)
        w.link()->set_tmr_wait_answer_interval(300);
    QVERIFY(meter.command(cut));

    QTRY_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    QTRY_VERIFY(!rig.connect_button().isChecked());
    QTRY_COMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(!page_busy(w, tab));
    QTest::qWait(200); // nothing more comes
    QCOMPARE(boxes(rig), QStringList{"Dialog_disconnect"});
    QVERIFY(!w.meter_tabs().isEnabled());

    // A new connection starts with the identification, then the page reads in full.
    if (mute) {
        TCP_HDLC_Connector::set_attempt_time_ms(attempt.saved);
        QVERIFY(meter.command("speak"));
    }
    rig.notices.shown.clear();
    rig.connect_button().click();
    QVERIFY(identified(w));
    QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_INFO));
    start_read(w, tab);
    QTRY_VERIFY_WITH_TIMEOUT(page_busy(w, tab), read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!page_busy(w, tab) && !w.is_tabs_locked()
                                 && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
    // This meter does not know the pulse outputs' command: its group says so once.
    const QStringList expected = tab == TAB_SETTINGS
                                     ? QStringList{"Счётчик не ответил на команду группы \"Настройки импульсных выходов\"."}
                                     : QStringList();
    QCOMPARE(boxes(rig), expected);
}

// A device path typed into the port chooser connects, and is kept with the connection settings.
void TestLinkLossRoad::typed_pty_path_connects()
{
    PtyMeter meter("maker-7.6.fixture");
    QVERIFY(!meter.path.isEmpty());
    WindowRig rig;
    rig.store_connection(CONNECTION_OPTICAL, QString(), 0, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    type_port(rig, meter.path);
    rig.connect_button().click();
    QVERIFY(identified(w));
    QCOMPARE(QSettings().value("settings_connection_params_to_meter/SerialPort").toString(), meter.path);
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
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    QTest::qWait(20); // the reconnect is under way
    w.meter_tabs().setCurrentIndex(TAB_TARIFFS);
    QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_TARIFFS));
    QTRY_VERIFY_WITH_TIMEOUT(page_busy(w, TAB_TARIFFS), read_timeout_ms);
    // The lock is the reading tab's.
    QVERIFY(w.is_tabs_locked());
    QVERIFY(w.meter_tabs().isTabEnabled(TAB_TARIFFS));
    QVERIFY(!w.meter_tabs().isTabEnabled(TAB_SETTINGS));
    QTRY_VERIFY_WITH_TIMEOUT(!page_busy(w, TAB_TARIFFS) && !w.is_tabs_locked()
                                 && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
    QVERIFY(!page_busy(w, TAB_SETTINGS));
    QTest::qWait(500);
    QVERIFY(!w.is_tabs_locked());
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
}

// A settings read over serial on a meter that answers one group's command empty reconnects
// once, not in a loop (the meter's trace); then the user's disconnect sends the meter nothing
// but the link's own release: no new association, no password refusal.
void TestLinkLossRoad::settings_read_over_serial_then_disconnect()
{
    PtyMeter meter("maker-7.6.fixture");
    QVERIFY(!meter.path.isEmpty());
    WindowRig rig;
    rig.store_connection(CONNECTION_OPTICAL, QString(), 0, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    type_port(rig, meter.path);
    rig.connect_button().click();
    QVERIFY(identified(w));
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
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
    QTRY_COMPARE(w.state_text(), QStringLiteral("Отключено"));
    QTest::qWait(1500);
    const QStringList after = meter.trace().mid(before);
    QVERIFY2(after.filter("AARQ").isEmpty(), qPrintable(after.join('\n')));
    QVERIFY(!rig.prompts.messages().contains("Внимание! Некорректный пароль!"));
    QVERIFY(rig.notices.shown.filter("Dialog_error_pass").isEmpty());
}

void TestLinkLossRoad::pty_closed_during_a_read_data()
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
void TestLinkLossRoad::pty_closed_during_a_read()
{
    QFETCH(int, tab);
    auto meter = std::make_unique<PtyMeter>("maker-7.6.fixture");
    QVERIFY(!meter->path.isEmpty());
    WindowRig rig;
    rig.store_connection(CONNECTION_OPTICAL, QString(), 0, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    type_port(rig, meter->path);
    rig.connect_button().click();
    QVERIFY(identified(w));
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    if (tab < 0)
        tab = values_tab(w);
    rig.prompts.shown.clear();
    rig.notices.shown.clear();

    start_read(w, tab);
    QTRY_VERIFY_WITH_TIMEOUT(page_busy(w, tab), read_timeout_ms);
    meter.reset();

    QTRY_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    QTRY_VERIFY(!rig.connect_button().isChecked());
    QTRY_COMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(!page_busy(w, tab));
    QTest::qWait(200);
    QCOMPARE(boxes(rig), QStringList{"Dialog_disconnect"});

    // A new line, a new connection: identification first, then the page reads.
    meter = std::make_unique<PtyMeter>("maker-7.6.fixture");
    rig.notices.shown.clear();
    type_port(rig, meter->path);
    rig.connect_button().click();
    QVERIFY(identified(w));
    start_read(w, tab);
    QTRY_VERIFY_WITH_TIMEOUT(page_busy(w, tab), read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!page_busy(w, tab) && !w.is_tabs_locked()
                                 && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
    QVERIFY(!boxes(rig).contains("Dialog_disconnect"));
}

QTEST_MAIN(TestLinkLossRoad)
#include "test_link_loss_road.moc"
