// The settings page's busy state against the scripted link: its sub-pages are off while a
// request of the page is out and each group's own rule decides again after it; an exchange
// that waits for nothing ends; the window's password change keeps the page busy until its end.

#include "common/scripted_prompt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_change_passwords.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QtTest>

namespace {

using Answer = ScriptedLink::Answer;

QAbstractButton *button(QWidget *page, const char *name)
{
    return page->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

} // namespace

class TestBusyState : public QObject
{
    Q_OBJECT
private slots:
    void pages_off_while_out_data();
    void pages_off_while_out();
    void exchange_waiting_for_nothing_ends();
    void rs485_write_without_tunnel_ends_written();
    void password_change_ends_data();
    void password_change_ends();
};

void TestBusyState::pages_off_while_out_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("write_after");
    // The high level may write the time zone; the low one only reads, busy or not.
    QTest::newRow("high") << 48 << true;
    QTest::newRow("low") << 32 << false;
}

// A read of the clock group at the low and the high level: while it is out every sub-page is
// off, the group list stays on; after it the read is back and the write as its level allows.
void TestBusyState::pages_off_while_out()
{
    QFETCH(int, client);
    QFETCH(bool, write_after);
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true, {METER_TYPE_3PH, 2}, 0, uint32_t(client));
    rig.link.answer(meter_system_time, Answer::silence());
    QWidget *clock = rig.page.date_time_page();
    rig.choose_quietly(widget_meter_settings::PAGE_DATE_TIME);
    rig.page.read_date_time_params();
    QVERIFY(rig.page.is_busy());
    QVERIFY(!rig.page.pages()->isEnabled());
    QVERIFY(rig.page.pages_list()->isEnabled());
    QVERIFY(!button(clock, "btn_read")->isEnabled());
    QVERIFY(!button(clock, "btn_write_time_zone")->isEnabled());
    QVERIFY(!rig.page.is_write_running());

    rig.link.answer(meter_system_time, Answer::value(QByteArray::fromHex("07E80501FF0A0000FF800000")));
    rig.link.answer(meter_time_zone, Answer::value(-180));
    rig.link.answer(enable_summer_time, Answer::value(true));
    rig.page.slot_stop_reading();
    rig.page.read_date_time_params();
    QTRY_VERIFY(rig.finished());
    QVERIFY(!rig.page.is_busy());
    QVERIFY(rig.page.pages()->isEnabled());
    QVERIFY(button(clock, "btn_read")->isEnabled());
    QCOMPARE(button(clock, "btn_write_time_zone")->isEnabled(), write_after);
}

// A read answered while a maker's write waits in its queue, by a decoder that goes on with
// neither: nothing is out and nothing will come. The exchange ends, the page is free, and the
// write held back goes nowhere later.
void TestBusyState::exchange_waiting_for_nothing_ends()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    widget_meter_settings::set_answer_handler(time_correction,
                                              [](widget_meter_settings &, const QVariant &) {});
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::value(QByteArray::fromHex("EF0C64000000")));
    rig.page.read_queue().push_back({time_correction, true});
    rig.page.makers_write_queue().push_back(
        {QByteArray::fromHex("EF0CFB000000"), REQUEST_WRITE, true, time_correction});
    rig.page.send_next_request();
    QVERIFY(rig.page.is_busy());
    QTRY_VERIFY(rig.finished());
    widget_meter_settings::clear_answer_handlers();
    QVERIFY(!rig.page.is_busy());
    QVERIFY(rig.page.makers_write_queue().empty());
    QCOMPARE(rig.sent(), QStringList{"T EF0C"});
}

// Below 7.6 the RS-485 write is two DLMS writes and the reboot: once the meter took both the
// write ends as done, before the reboot's disconnect.
void TestBusyState::rs485_write_without_tunnel_ends_written()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 5), true);
    rig.link.answer(request_rs485_baudrate, REQUEST_WRITE, Answer::done());
    rig.link.answer(request_spodes_address, REQUEST_WRITE, Answer::done());
    QSignalSpy said(&rig.page, &widget_meter_settings::signal_write_status);
    emit rig.page.spodes_params_page()->write_SPODES_params();
    QTRY_COMPARE(rig.disconnects.size(), 1);
    QCOMPARE(rig.sent().size(), 3);
    QCOMPARE(rig.sent().last(), QStringLiteral("T DA16F9B2"));
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Запись выполнена"));
    QVERIFY(!rig.page.is_write_running());
}

void TestBusyState::password_change_ends_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("status");
    QTest::newRow("changed") << 0 << "Запись выполнена";
    QTest::newRow("refused") << 1 << "Запись не выполнена: Пустой пароль.";
    QTest::newRow("dialog closed") << 2 << QString();
    QTest::newRow("no answer") << 3 << "Запись не подтверждена: счётчик не ответил на команду";
}

// The window's password change started on the passwords page: the page is busy (a second
// press sends nothing) until the change ends, which the status tells.
void TestBusyState::password_change_ends()
{
    QFETCH(int, end);
    QFETCH(QString, status);
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    rig.answer_everything();
    // A read's end gives the passwords page its rule (the maker's meter at the high level).
    rig.page.read_date_time_params();
    QTRY_VERIFY(rig.finished());
    rig.choose_quietly(widget_meter_settings::PAGE_PASSWORDS);
    QAbstractButton *high = button(rig.page.passwords_page(), "btn_high");
    QVERIFY(high->isEnabled());
    QSignalSpy asked(&rig.page, &widget_meter_settings::signal_dialog_high_pass);
    QSignalSpy said(&rig.page, &widget_meter_settings::signal_write_status);
    high->click();
    QCOMPARE(asked.size(), 1);
    QVERIFY(rig.page.is_busy());
    QVERIFY(!high->isEnabled());
    high->click();
    QCOMPARE(asked.size(), 1);
    switch (end) {
    case 0: rig.page.password_changed(PASSWORD_HIGH); break;
    case 1: rig.page.password_change_failed(QStringLiteral("Пустой пароль.")); break;
    case 2: rig.page.password_change_dropped(); break;
    default: rig.page.no_answer_from_meter(); break;
    }
    QVERIFY(!rig.page.is_busy());
    QVERIFY(high->isEnabled());
    QCOMPARE(said.size(), status.isEmpty() ? 0 : 1);
    if (!status.isEmpty())
        QCOMPARE(said.first().first().toString(), status);
    QVERIFY(rig.reconnects.isEmpty());
}

QTEST_MAIN(TestBusyState)
#include "test_busy_state.moc"
