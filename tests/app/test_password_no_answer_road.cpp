// The window's password change when the meter leaves a password request unanswered, on the
// maker's route (the current password read, then the write through the tunnel) and on the DLMS
// route, against meter-sim over loopback TCP: the exchange ends with a word, the tabs come
// back and the keep-alive runs again; a request lost once is sent again and answered.

#include "tests/app/meter_road.h"
#include "tests/app/password_road.h"

#include <QtTest>

class TestPasswordNoAnswerRoad : public QObject
{
    Q_OBJECT
private slots:
    void change_ends_with_a_word_data();
    void change_ends_with_a_word();
};

void TestPasswordNoAnswerRoad::change_ends_with_a_word_data()
{
    QTest::addColumn<bool>("optimize"); // the maker's route, with the current password read
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("at_write"); // the fault meets the write, else the password read
    QTest::addColumn<QString>("fault"); // meter-sim's command
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    const int critical = int(Prompt::Icon::Critical);
    const int warning = int(Prompt::Icon::Warning);
    const int information = int(Prompt::Icon::Information);
    const QString unknown
        = QStringLiteral(" Изменён ли пароль, неизвестно: проверьте, подключившись с новым паролем.");
    QTest::newRow("maker's route, read unanswered")
        << true << true << false << "mute" << critical
        << "Пароль не изменен. Причина: Счётчик не ответил на чтение пароля.";
    QTest::newRow("maker's route, write unanswered")
        << true << false << true << "mute" << warning
        << "Счётчик не ответил на смену пароля низкого уровня." + unknown;
    QTest::newRow("DLMS, low, write unanswered")
        << false << false << true << "mute" << warning
        << "Счётчик не ответил на смену пароля низкого уровня." + unknown;
    QTest::newRow("DLMS, high, write unanswered")
        << false << true << true << "mute" << warning
        << "Счётчик не ответил на смену пароля высокого уровня." + unknown;
    QTest::newRow("maker's route, read lost once")
        << true << true << false << "fault lose" << information << "Пароль высокого уровня изменен.";
    QTest::newRow("maker's route, write lost once")
        << true << false << true << "fault lose" << information << "Пароль низкого уровня изменен.";
    QTest::newRow("DLMS, high, write lost once")
        << false << true << true << "fault lose" << information << "Пароль высокого уровня изменен.";
}

void TestPasswordNoAnswerRoad::change_ends_with_a_word()
{
    QFETCH(bool, optimize);
    QFETCH(bool, high);
    QFETCH(bool, at_write);
    QFETCH(QString, fault);
    QFETCH(int, icon);
    QFETCH(QString, text);
    TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
    QVERIFY(meter.port > 0);
    WindowRig rig;
    MainWindow &w = connect_on_settings_tab(rig, meter.port, optimize);
    QVERIFY(!w.serial_number().isEmpty());
    // A request without an answer ends after its repeats, and a lost one is answered on its
    // first repeat: short times for the first, room for the second.
    w.link()->set_tmr_wait_answer_interval(fault == QStringLiteral("mute") ? 150 : 1000);
    const QString new_password = high ? QStringLiteral("8765432187654321") : QStringLiteral("87654321");
    bool fault_set = !at_write;
    rig.notices.answer([&](QDialog &d) {
        if (at_write)
            fault_set = meter.command(fault);
        return fill_and_accept(d, new_password, high_password);
    });
    rig.prompts.clear();
    if (!at_write)
        QVERIFY(meter.command(fault));
    if (high)
        w.slot_dialog_high_pass();
    else
        w.slot_dialog_low_pass();
    QVERIFY(wait_until([&] { return !rig.prompts.messages().isEmpty(); }, wait_ms));
    QVERIFY(fault_set);

    // Only a password read gives the dialog the current password.
    const bool read_answered = at_write || fault != QStringLiteral("mute");
    QCOMPARE(rig.notices.shown.size(), read_answered ? 1 : 0);
    QCOMPARE(rig.prompts.messages(), QStringList{text});
    QCOMPARE(rig.prompts.shown.last().title, QStringLiteral("Изменение пароля"));
    QCOMPARE(int(rig.prompts.shown.last().icon), icon);
    QVERIFY(!w.password_controller().is_busy());
    QVERIFY(!w.is_tabs_locked());
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
    WAIT_VERIFY(w.link()->keep_alive_active());
    for (int tab : {TAB_INFO, TAB_SETTINGS})
        QVERIFY(w.meter_tabs().isTabEnabled(tab));
    QTest::qWait(200); // nothing more is said
    QCOMPARE(rig.prompts.messages().size(), 1);
}

QTEST_MAIN(TestPasswordNoAnswerRoad)
#include "test_password_no_answer_road.moc"
