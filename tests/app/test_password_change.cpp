// Changing the meter's passwords from the main window against the simulated meter: the
// current password from the connection panel or from the meter, the change dialog typed into
// by the test, the meter's success or refusal, the tab lock around it, and a new association
// with the new password.

#include "app/main_window.h"
#include "common/scripted_dialog_runner.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "pages/settings/password_change_dialog.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/meter_road.h"
#include "tests/app/password_road.h"
#include "tests/app/window_rig.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestPasswordChange : public QObject
{
    Q_OBJECT
private slots:
    void change_data();
    void change();
    void cancelled_dialog_unlocks_at_once();
    void password_from_the_meter_opens_the_kind_asked_for();
    void refused_write_shows_the_reason_and_unlocks_data();
    void refused_write_shows_the_reason_and_unlocks();
    void empty_answer_to_the_password_read_ends_it();
};

void TestPasswordChange::change_data()
{
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("optimize");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("new_password");
    // Without optimisation a 7.6 meter's dialog checks against the panel's password and the
    // change is written by DLMS; with it the current password is read from the meter and the
    // change goes through the maker's commands.
    QTest::newRow("low, panel password, changed") << false << false << "Dialog_change_low_pass" << "87654321";
    QTest::newRow("high, panel password, changed")
        << true << false << "Dialog_change_high_pass" << "8765432187654321";
}

void TestPasswordChange::change()
{
    QFETCH(bool, high);
    QFETCH(bool, optimize);
    QFETCH(QString, dialog);
    QFETCH(QString, new_password);
    // One meter for every connection, so the new association meets the changed password.
    TcpMeter meter("maker-7.6.fixture", {"--keep-state"});
    QVERIFY(meter.port > 0);
    auto rig = std::make_unique<WindowRig>();
    MainWindow &w = connect_on_settings_tab(*rig, meter.port, optimize);
    QVERIFY(!w.serial_number().isEmpty());

    bool locked_in_dialog = false;
    QString state_in_dialog;
    rig->notices.answer([&](QDialog &d) {
        locked_in_dialog = w.is_tabs_locked();
        state_in_dialog = w.state_text();
        return fill_and_accept(d, new_password, high_password);
    });
    rig->prompts.clear();
    if (high)
        w.slot_dialog_high_pass();
    else
        w.slot_dialog_low_pass();
    QVERIFY(wait_until([&] { return !rig->prompts.messages().isEmpty(); }, wait_ms));

    QCOMPARE(rig->notices.shown, QStringList({dialog}));
    QVERIFY(locked_in_dialog);
    QCOMPARE(state_in_dialog, high ? QStringLiteral("Изменение пароля высокого уровня")
                                   : QStringLiteral("Изменение пароля низкого уровня"));
    QCOMPARE(rig->prompts.shown.last().title, QStringLiteral("Изменение пароля"));
    QCOMPARE(rig->prompts.shown.last().icon, Prompt::Icon::Information);
    QCOMPARE(rig->prompts.messages().last(),
             high ? QStringLiteral("Пароль высокого уровня изменен.") : QStringLiteral("Пароль низкого уровня изменен."));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(w.meter_tabs().isTabEnabled(TAB_INFO));

    // The meter took the typed password: a new association at that level with it gets in.
    rig.reset();
    WindowRig again;
    again.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, high ? 48 : 32, new_password);
    QVERIFY(connect_and_read(again));
    QCOMPARE(field(*again.window, "le_meter_serial_number"), "000000076001");
    QVERIFY(again.prompts.messages().isEmpty());
}

void TestPasswordChange::cancelled_dialog_unlocks_at_once()
{
    TcpMeter meter("maker-7.6.fixture");
    QVERIFY(meter.port > 0);
    WindowRig rig;
    MainWindow &w = connect_on_settings_tab(rig, meter.port, false);
    QVERIFY(w.link()->keep_alive_active());
    bool locked_in_dialog = false;
    rig.notices.answer([&](QDialog &) {
        locked_in_dialog = w.is_tabs_locked();
        return int(QDialog::Rejected);
    });
    rig.prompts.clear();
    // Nothing is read from a 7.6 meter without optimisation: the dialog runs inside the call.
    w.slot_dialog_high_pass();
    QCOMPARE(rig.notices.shown, QStringList({"Dialog_change_high_pass"}));
    QVERIFY(locked_in_dialog);
    QVERIFY(!w.is_tabs_locked());
    QTest::qWait(200);
    QVERIFY(rig.prompts.messages().isEmpty());
}

// The current password read from the meter: the dialog is the one of the request, whatever
// type the answer carries.
void TestPasswordChange::password_from_the_meter_opens_the_kind_asked_for()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QVERIFY(w.is_optimize_exchange());
    rig.notices.answer_rejected();
    // The settings page's button, queued to the window.
    emit w.settings_page()->signal_dialog_high_pass();
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    WAIT_COMPARE(w.state_text(), QStringLiteral("Изменение пароля высокого уровня. Подождите..."));
    QVERIFY(rig.notices.shown.isEmpty()); // waiting for the meter's answer
    w.meter_password_recieved("Hi-Secret", PASSWORD_LOW);
    QCOMPARE(rig.notices.shown, QStringList({"Dialog_change_high_pass"}));
    QVERIFY(!w.is_tabs_locked());
}

// The meter refuses the write: the link's error reaches the password controller, the window
// shows the reason and gives the tabs back.
void TestPasswordChange::refused_write_shows_the_reason_and_unlocks_data()
{
    QTest::addColumn<bool>("high");
    QTest::addColumn<QString>("new_password");
    QTest::newRow("low") << false << "87654321";
    QTest::newRow("high") << true << "8765432187654321";
}

void TestPasswordChange::refused_write_shows_the_reason_and_unlocks()
{
    QFETCH(bool, high);
    QFETCH(QString, new_password);
    WindowRig rig;
    MainWindow &w = rig.open();
    bool locked_in_dialog = false;
    rig.notices.answer([&](QDialog &d) {
        locked_in_dialog = w.is_tabs_locked();
        return fill_and_accept(d, new_password, QStringLiteral("Hi-Secret"));
    });
    if (high)
        w.slot_dialog_high_pass();
    else
        w.slot_dialog_low_pass();
    w.meter_password_recieved("Hi-Secret", PASSWORD_HIGH);
    QCOMPARE(rig.notices.shown,
             QStringList({high ? QStringLiteral("Dialog_change_high_pass") : QStringLiteral("Dialog_change_low_pass")}));
    QVERIFY(locked_in_dialog);
    QVERIFY(w.is_tabs_locked()); // until the outcome
    emit w.link()->error_request(high ? "0.0.40.0.3.255" : "0.0.40.0.2.255", DLMS_ERROR_CODE(3),
                                 "Read write denied.");
    QCOMPARE(rig.prompts.messages(),
             QStringList({"Пароль не изменен. Причина: Счётчик отказал в смене пароля: Read write denied."}));
    QCOMPARE(rig.prompts.shown.last().icon, Prompt::Icon::Critical);
    QVERIFY(!w.is_tabs_locked());
}

// A meter that answers the password read empty: the command ends with its message, the
// keep-alive runs again and the settings tab is usable (a later read of it works).
void TestPasswordChange::empty_answer_to_the_password_read_ends_it()
{
    TracedMeter meter("maker-7.6-no-password-read.fixture");
    QVERIFY(meter.port() > 0);
    WindowRig rig;
    MainWindow &w = connect_on_settings_tab(rig, meter.port(), true);
    const int traced = meter.trace().size();
    rig.prompts.clear();
    w.slot_dialog_low_pass();
    QVERIFY(wait_until([&] { return !rig.prompts.messages().isEmpty(); }, wait_ms));
    QCOMPARE(rig.prompts.messages(),
             QStringList{"Пароль не изменен. Причина: Счётчик не ответил на команду пароля."});
    // The message is the password command's own empty answer, not one left over from the
    // settings tab's read.
    QCOMPARE(meter.lines_with("tunnel", traced),
             QStringList{"SET 1 0.0.96.1.254.255 2 tunnel EF 23 answer empty -> 0"});
    QVERIFY(rig.notices.shown.isEmpty()); // no change dialog without the current password
    QVERIFY(!w.is_tabs_locked());
    WAIT_VERIFY(w.link()->keep_alive_active());
    for (int tab : {TAB_INFO, TAB_SETTINGS})
        QVERIFY(w.meter_tabs().isTabEnabled(tab));
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
}

QTEST_MAIN(TestPasswordChange)
#include "test_password_change.moc"
