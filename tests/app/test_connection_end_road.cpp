// The ends of a connection the user does not choose, through the main window against meter-sim
// on loopback TCP: the line dropped or the server killed while a read goes on behind the
// notice of a meter without a serial number (a real box). The connection's boxes end with it,
// the panel comes back over no box and only while disconnected, and the next connection reads.
// The information page shows the SPODES version only once the meter has sent one.

#include "connection/connection_choosers.h"
#include "dlms/gurux_controller.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "tests/app/identified_session.h"
#include "tests/app/link_road.h"
#include "tests/support/real_boxes.h"

#include <QtTest>

#include <memory>
#include <optional>

namespace {

const QString no_serial_notice
    = QStringLiteral("Счётчик не передаёт серийный номер, проверка серийного номера не выполняется.");
// Long enough that a box the program leaves open is seen closed by the "user" instead.
constexpr int user_away_ms = 15000;
constexpr int profile_rows = 96; // all of the standard meter's load profile

// A message box shown now, anywhere.
QMessageBox *visible_message_box()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// Whether a message box was up each time the widget came up.
struct ShowWatch : QObject
{
    QList<bool> box_up;
    explicit ShowWatch(QWidget &w) { w.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            box_up << (visible_message_box() != nullptr);
        return false;
    }
};

} // namespace

class TestConnectionEndRoad : public QObject
{
    Q_OBJECT
private slots:
    void link_lost_behind_the_notice_data();
    void link_lost_behind_the_notice();
    void spodes_version_shown_once_sent_data();
    void spodes_version_shown_once_sent();
};

void TestConnectionEndRoad::link_lost_behind_the_notice_data()
{
    QTest::addColumn<QString>("cut");
    QTest::newRow("line dropped") << "drop";
    QTest::newRow("server killed") << "kill";
}

void TestConnectionEndRoad::link_lost_behind_the_notice()
{
    QFETCH(QString, cut);
    // Slow answers: the profile read lasts well beyond the notice's coming up.
    auto meter = std::make_unique<TcpMeter>("standard.fixture", QStringList{"--control", "--delay", "200"});
    QVERIFY(meter->port > 0);
    WindowRig rig;
    QVERIFY(open_on(rig, meter->port, 48));
    MainWindow &w = *rig.window;
    DeviceConnectorWgt &panel = rig.panel();
    QVERIFY(!panel.isVisible());

    // The read action on the profiles tab: the notice comes up and the read goes on behind it;
    // the line goes while both are there, from inside the notice's own loop.
    std::optional<RealBoxes> user(std::in_place, user_away_ms);
    widget_log *profiles = choose_load_profile(w, profile_rows);
    rig.notices.shown.clear();
    bool cut_done = false, panel_at_notice = true;
    rig.notices.answer([&](QDialog &) {
        panel_at_notice = panel.isVisible();
        return int(QDialog::Accepted);
    });
    const ShowWatch panel_shown(panel);
    QTimer look;
    look.setInterval(5);
    connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->text() != no_serial_notice || !profiles->is_reading())
            return;
        look.stop();
        if (cut == "kill") {
            meter->process.kill();
            meter->process.waitForFinished(3000);
        } else {
            QVERIFY(meter->command("drop"));
        }
        cut_done = true;
    });
    look.start();
    w.slot_action_read_data();
    WAIT_VERIFY_WITH_TIMEOUT(cut_done, read_timeout_ms);
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    WAIT_VERIFY(panel.isVisible());
    QTest::qWait(200); // nothing more comes
    QCOMPARE(user->closed, QStringList()); // the program ended the notice, not the user
    QVERIFY(!visible_message_box());
    QCOMPARE(rig.notices.shown, QStringList{"Dialog_disconnect"});
    QVERIFY(!panel_at_notice);
    QCOMPARE(panel_shown.box_up, QList<bool>{false}); // once, over no box
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&panel));
    QVERIFY(!rig.connect_button().isChecked());
    QCOMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
    QVERIFY(!profiles->is_reading());
    QVERIFY(!w.is_tabs_locked());

    // A new connection: nothing of the last one comes up over it.
    if (cut == "kill") {
        meter = std::make_unique<TcpMeter>("standard.fixture", QStringList{"--control"});
        QVERIFY(meter->port > 0);
        point_panel_at(rig, meter->port);
    } else {
        QVERIFY(meter->command("delay 0"));
    }
    QVERIFY(identify(rig));
    QTest::qWait(200);
    QVERIFY(!panel.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!visible_message_box());
    QCOMPARE(user->closed, QStringList());

    // The read action reads at once: its notice once more (a new connection), the rows behind it.
    user.reset();
    user.emplace(50);
    QAction *read = window_action(w, QStringLiteral("Считать данные со счетчика (CTRL+R)"));
    QVERIFY(read && read->isEnabled());
    choose_load_profile(w, profile_rows);
    QSignalSpy lock(profiles, &widget_log::signal_disable_tab_kn);
    read->trigger();
    WAIT_VERIFY2_WITH_TIMEOUT(!lock.isEmpty() && !lock.last().at(0).toBool() && !profiles->is_reading()
                                  && !w.is_tabs_locked() && profiles->pdu_model()->rowCount() == profile_rows,
                              qPrintable(w.state_text()), read_timeout_ms);
    WAIT_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(user->closed, QStringList{no_serial_notice});
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
    QVERIFY(!panel.isVisible());
}

void TestConnectionEndRoad::spodes_version_shown_once_sent_data()
{
    QTest::addColumn<QString>("fixture_name");
    QTest::addColumn<QString>("shown"); // from the answer to the end of the read
    QTest::newRow("meter without the object") << "standard.fixture"
                                              << "";
    QTest::newRow("meter with it") << "meter.fixture"
                                   << "03.01";
}

// What the row shows at every frame the identification read sends, before the SPODES
// version's answer and after it: nothing the meter did not send.
void TestConnectionEndRoad::spodes_version_shown_once_sent()
{
    QFETCH(QString, fixture_name);
    QFETCH(QString, shown);
    TcpSession session(qPrintable(fixture_name));
    QVERIFY(session.meter.port > 0);
    WindowRig &rig = session.rig;
    MainWindow &w = rig.open();
    w.show();
    bool answered = false;
    QStringList before, after;
    connect(w.identification_reader(), &DataInfoController::spodes_version_determined, this, [&] {
        answered = true;
        after << field(w, "leSPODES_Version");
    });
    connect(w.link(), &GuruxController::signal_HDLC_to_device, this,
            [&] { (answered ? after : before) << field(w, "leSPODES_Version"); });
    QVERIFY(identify(rig));
    QVERIFY(answered);
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.filter(QRegularExpression(".+")), QStringList());
    QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>{shown});
    QCOMPARE(field(w, "leSPODES_Version"), shown);
}

QTEST_MAIN(TestConnectionEndRoad)
#include "test_connection_end_road.moc"
