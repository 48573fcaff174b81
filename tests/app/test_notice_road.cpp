// The notice that the meter gives no serial number, shown for real (a QMessageBox closed with
// the keyboard after a delay) while the read the user asked for goes on: against meter-sim's
// standard fixture, which has no serial-number object, over loopback TCP.

#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "dlms/gurux_controller.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tests/app/identified_session.h"
#include "tests/support/real_boxes.h"

#include <QTimer>
#include <QtTest>

namespace {

const QString no_serial_notice
    = QStringLiteral("Счётчик не передаёт серийный номер, проверка серийного номера не выполняется.");

// The read action on the profiles tab, to the end of the read: the newest three rows.
bool profile_read(MainWindow &w, int rows)
{
    widget_log *profiles = choose_load_profile(w, rows);
    QSignalSpy lock(profiles, &widget_log::signal_disable_tab_kn);
    w.slot_action_read_data();
    return wait_until(
        [&] {
            return !lock.isEmpty() && !lock.last().at(0).toBool() && !profiles->is_reading()
                   && !w.is_tabs_locked() && profiles->pdu_model()->rowCount() == rows;
        },
        read_timeout_ms);
}

} // namespace

class TestNoticeRoad : public QObject
{
    Q_OBJECT
private slots:
    void read_goes_on_behind_the_notice_data();
    void read_goes_on_behind_the_notice();
    void read_after_the_notice_while_a_keep_alive_is_out();
};

void TestNoticeRoad::read_goes_on_behind_the_notice_data()
{
    QTest::addColumn<int>("delay_ms"); // before the key closes the box
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("meter");
    QTest::newRow("closed at once") << 10 << 3 << QStringList();
    QTest::newRow("open during the read") << 400 << 3 << QStringList();
    QTest::newRow("closed in the middle of the read") << 300 << 40 << QStringList{"--delay", "40"};
}

void TestNoticeRoad::read_goes_on_behind_the_notice()
{
    QFETCH(int, delay_ms);
    QFETCH(int, rows);
    QFETCH(QStringList, meter);
    IdentifiedSession s("standard.fixture", meter);
    QVERIFY(s.ready);
    MainWindow &w = s.window();
    RealBoxes boxes(delay_ms);
    for (int read = 1; read <= 2; ++read) {
        QVERIFY2(profile_read(w, rows),
                 qPrintable(QStringLiteral("read %1: %2").arg(read).arg(w.state_text())));
        WAIT_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w.state_text(), QStringLiteral("Готов"));
        QVERIFY(w.meter_tabs().isTabEnabled(TAB_INFO));
        QVERIFY(w.meter_tabs().isTabEnabled(TAB_SETTINGS));
        // Once per connection.
        QCOMPARE(boxes.closed, QStringList{no_serial_notice});
    }
    QVERIFY(w.connections()->is_connected());
}

// The notice was open while the window sat idle between reads, its keep-alive running; the next
// read is pressed as a keep-alive read has just left, and the keep-alive's answer never comes
// over the new association: the read's own first answer is not taken for it.
void TestNoticeRoad::read_after_the_notice_while_a_keep_alive_is_out()
{
    IdentifiedSession s("standard.fixture", {"--delay", "40"});
    QVERIFY(s.ready);
    MainWindow &w = s.window();
    // A short keep-alive interval, so that it runs while the notice is open.
    w.link()->stop_keep_alive();
    w.link()->set_keep_alive_interval(100);
    RealBoxes boxes(400);
    QVERIFY(profile_read(w, 3));
    WAIT_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxes.closed, QStringList{no_serial_notice});
    QVERIFY(w.link()->keep_alive_active());

    for (int read = 1; read <= 2; ++read) {
        auto *profiles = w.findChild<widget_log *>();
        QSignalSpy lock(profiles, &widget_log::signal_disable_tab_kn);
        // The read action as the next keep-alive read leaves.
        QMetaObject::Connection pressed;
        pressed = connect(w.link(), &GuruxController::signal_HDLC_to_device, this, [&] {
            disconnect(pressed);
            QTimer::singleShot(0, &w, [&] { w.slot_action_read_data(); });
        });
        QVERIFY2(wait_until(
                     [&] {
                         return !lock.isEmpty() && !lock.last().at(0).toBool() && !profiles->is_reading()
                                && !w.is_tabs_locked() && profiles->pdu_model()->rowCount() == 3;
                     },
                     read_timeout_ms),
                 qPrintable(QStringLiteral("read %1: %2").arg(read).arg(w.state_text())));
        QCOMPARE(w.state_text(), QStringLiteral("Готов"));
        QCOMPARE(boxes.closed, QStringList{no_serial_notice}); // once per connection
    }
}

QTEST_MAIN(TestNoticeRoad)
#include "test_notice_road.moc"
