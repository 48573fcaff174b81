/*
 * Drives the power profile, push and event filter settings forms through their public setters and
 * getters and through their child widgets found by object name, with no meter behind them. Values
 * go in through a setter or typed input and come back out through the matching getter, so what a
 * form clamps, masks or adds shows up as a difference between the two. Write requests are counted
 * with signal spies on the form. The slots named with _data supply the rows for the slot of the
 * same name, and each test builds its own form, so no state passes between rows.
 */
#include "pages/settings/list_send_data_tavro4_grb.h"
#include "pages/settings/period_send_profile_grb.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "tests/pages/settings/form_access.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

class TestProfilePushEvents : public QObject
{
    Q_OBJECT
private slots:
    void send_period_data();
    void send_period();
    void emptied_period_box_gives_1();
    void answer_never_clears_the_box();
    void list_flags_data();
    void list_flags();
    void list_group_by_version_data();
    void list_group_by_version();
    void profile_signals_and_enabling();
    void push_ip_text_data();
    void push_ip_text();
    void push_buttons();
    void event_mask_data();
    void event_mask();
};

void TestProfilePushEvents::send_period_data()
{
    // "box" is what the spin box holds and "read_back" what the page would write. They differ for
    // 0 seconds: the box rests at 1, while the unticked group makes the page give 0.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("read_back");
    QTest::newRow("0: not sent") << 0 << false << 1 << 0;
    QTest::newRow("300") << 300 << true << 300 << 300;
    QTest::newRow("65535") << 65535 << true << 65535 << 65535;
    // 65535 is the most the box holds, so 70000 is cut to it and is also read back as 65535.
    QTest::newRow("70000 held to the box") << 70000 << true << 65535 << 65535;
}

void TestProfilePushEvents::send_period()
{
    QFETCH(int, seconds);
    QFETCH(bool, checked);
    QFETCH(int, box);
    QFETCH(int, read_back);
    PowerProfileSettingsWgt page;
    auto *group = child<PeriodSendProfileGrb>(&page, "period_group");
    auto *spin = child<QSpinBox>(group, "spin_period");
    // The value is set and read through the page but checked on the group inside it, so the
    // forwarding in both directions is covered too.
    page.set_send_interval(seconds);
    QCOMPARE(group->isChecked(), checked);
    QCOMPARE(spin->isEnabled(), checked);
    QCOMPARE(spin->value(), box);
    QCOMPARE(page.send_interval(), read_back);
}

void TestProfilePushEvents::emptied_period_box_gives_1()
{
    PeriodSendProfileGrb group;
    group.set_send_interval(300);
    auto *spin = child<QSpinBox>(&group, "spin_period");
    group.setChecked(false); // the user unchecks
    QVERIFY(!spin->isEnabled());
    // The box may still hold a number, but an unticked group means "not sent" and reads as 0.
    QCOMPARE(group.send_interval(), 0);
    group.setChecked(true); // and checks again: the box is cleared for typing
    QVERIFY(spin->isEnabled());
    QVERIFY(spin->cleanText().isEmpty());
    // With the tick on, an emptied box has to give 1, because 0 would read as "not sent". The box
    // itself also counts as 1 from here on.
    QCOMPARE(group.send_interval(), 1);
    QCOMPARE(spin->value(), 1);

    // Not read: no tick, as if sending were known either way, and nothing to write; a period
    // the user types ticks the box, and sending switched off after it is the user's too.
    group.clear_read_values();
    QVERIFY(!group.isChecked());
    // A checkable QGroupBox disables its children while unticked. In the unread state the box has
    // to stay enabled all the same, or the user could not type the period that brings the tick.
    QVERIFY(spin->isEnabled());
    QCOMPARE(spin->text(), QStringLiteral("не прочитано"));
    QVERIFY(!group.holds_period());
    spin->setValue(60);
    QVERIFY(group.isChecked());
    QCOMPARE(spin->text(), QStringLiteral("60"));
    QVERIFY(group.holds_period());
    QCOMPARE(group.send_interval(), 60);
    group.setChecked(false);
    // A 0 from the user's own choice counts as a value to write, unlike the unread state above,
    // where holds_period() is false.
    QVERIFY(group.holds_period());
    QCOMPARE(group.send_interval(), 0);
    // A read after it shows the meter's choice with its tick.
    group.clear_read_values();
    group.set_send_interval(0);
    // isChecked() is also false for a group without a check box, so isCheckable() is needed to
    // tell "read as off" from "not read".
    QVERIFY(group.isCheckable() && !group.isChecked());
    QVERIFY(group.holds_period());
}

void TestProfilePushEvents::answer_never_clears_the_box()
{
    // Starting from 0 leaves the group unticked, so the 120 that follows has to tick it. A tick
    // made by the user empties the box for typing; if that handling also ran here, the text would
    // be empty instead of 120.
    PeriodSendProfileGrb group;
    group.set_send_interval(0);
    group.set_send_interval(120); // checks the group with its signals blocked
    QCOMPARE(child<QSpinBox>(&group, "spin_period")->text(), QStringLiteral("120"));
    QCOMPARE(group.send_interval(), 120);
}

void TestProfilePushEvents::list_flags_data()
{
    // The mask works inverted: a set bit means its box is unticked. 5 is binary 101, so boxes 0
    // and 2 are off; 96 is 0x60, so boxes 5 and 6 are off.
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<bool>>("checked");
    QTest::newRow("0: all on") << 0 << QList<bool>{true, true, true, true, true, true, true};
    QTest::newRow("96: both options off") << 96 << QList<bool>{true, true, true, true, true, false, false};
    QTest::newRow("127: all off") << 127 << QList<bool>{false, false, false, false, false, false, false};
    QTest::newRow("5: A+ and R+ off") << 5 << QList<bool>{false, true, false, true, true, true, true};
}

void TestProfilePushEvents::list_flags()
{
    QFETCH(int, mask);
    QFETCH(QList<bool>, checked);
    PowerProfileSettingsWgt page;
    page.set_list_send_flags(mask | 0x80); // a stray high bit is not kept
    // The pointer from qPrintable() lives only until the end of the full expression, so the lookup
    // has to use it in place.
    for (int bit = 0; bit < 7; ++bit)
        QCOMPARE(child<QCheckBox>(&page, qPrintable(QStringLiteral("chk_bit_%1").arg(bit)))->isChecked(),
                 checked.at(bit));
    // For mask 5 the page was given 133 (5 + 128) and has to give back 5.
    QCOMPARE(page.list_send_flags(), mask);
}

void TestProfilePushEvents::list_group_by_version_data()
{
    // Each major version has its own starting minor: 11 for 6.x and 1 for 7.x, while 8.0 already
    // shows the list. 7.0 hides it although 6.11 shows it, and 5.20 shows that a high minor alone
    // is not enough.
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("shown");
    QTest::newRow("6.10") << 6 << 10 << false;
    QTest::newRow("6.11") << 6 << 11 << true;
    QTest::newRow("7.0") << 7 << 0 << false;
    QTest::newRow("7.1") << 7 << 1 << true;
    QTest::newRow("8.0") << 8 << 0 << true;
    QTest::newRow("5.20") << 5 << 20 << false;
}

void TestProfilePushEvents::list_group_by_version()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, shown);
    PowerProfileSettingsWgt page;
    auto *list = child<ListSendDataTavro4Grb>(&page, "list_group");
    // The list is present until a version is set, so hiding it is the work of the next call.
    // isHidden() is used because the page is not shown, and isVisible() would be false for each
    // child.
    QVERIFY(!list->isHidden());
    page.set_version_communication_soft({int16_t(major), int16_t(minor)});
    QCOMPARE(!list->isHidden(), shown);
}

void TestProfilePushEvents::profile_signals_and_enabling()
{
    PowerProfileSettingsWgt page;
    page.set_power_profile_interval(30);
    QCOMPARE(page.power_profile_interval(), 30);
    // 0 lies below the box's range and becomes 1.
    page.set_power_profile_interval(0);
    QCOMPARE(page.power_profile_interval(), 1);

    QSignalSpy interval(&page, &PowerProfileSettingsWgt::sgn_write_power_profile);
    QSignalSpy period(&page, &PowerProfileSettingsWgt::sgn_write_send_interval);
    QSignalSpy list(&page, &PowerProfileSettingsWgt::sgn_write_list_data_tavro4);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_interval"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_send_interval"), Qt::LeftButton);
    // The group's own signal has to reach the page's signal as the button does, hence two period
    // writes below: one click and one emission.
    emit child<PeriodSendProfileGrb>(&page, "period_group")->sgn_write_send_interval();
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_list"), Qt::LeftButton);
    QCOMPARE(interval.count(), 1);
    QCOMPARE(period.count(), 2);
    QCOMPARE(list.count(), 1);

    page.set_write_enabled(false);
    QVERIFY(!child<QPushButton>(&page, "btn_write_interval")->isEnabled());
    QVERIFY(!child<ListSendDataTavro4Grb>(&page, "list_group")->isEnabled());
    // The boxes become read-only, not disabled, when writing is off, whereas the list group is
    // disabled as a whole.
    QVERIFY(child<QSpinBox>(&page, "spin_interval")->isReadOnly());
    QVERIFY(child<QSpinBox>(&page, "spin_period")->isReadOnly());
    page.set_send_interval_enabled(false);
    QVERIFY(!child<PeriodSendProfileGrb>(&page, "period_group")->isEnabled());
}

void TestProfilePushEvents::push_ip_text_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // The three separators belong to the text even with nothing typed, so an empty address reads
    // as "..." and not as an empty string.
    QTest::newRow("empty") << QString() << QStringLiteral("...");
    QTest::newRow("partial groups") << QStringLiteral("10.0.0.1") << QStringLiteral("10.0.0.1");
    QTest::newRow("full") << QStringLiteral("192.168.100.200") << QStringLiteral("192.168.100.200");
    QTest::newRow("first group only") << QStringLiteral("10") << QStringLiteral("10...");
}

void TestProfilePushEvents::push_ip_text()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    PushSettingsWgt page;
    auto *line = child<QLineEdit>(&page, "line_ip");
    line->setFocus();
    // Typed characters go in at the cursor, so it is moved to the start first; false means that
    // nothing gets selected.
    line->home(false);
    QTest::keyClicks(line, typed);
    QCOMPARE(page.server_ip(), text);
    // The setter is called over the text just typed and has to give the same result as the typing.
    page.set_server_ip(typed);
    QCOMPARE(page.server_ip(), text);
}

void TestProfilePushEvents::push_buttons()
{
    PushSettingsWgt page;
    QCOMPARE(page.server_port(), 1);
    page.set_server_port(8080);
    QCOMPARE(page.server_port(), 8080);
    QSignalSpy write(&page, &PushSettingsWgt::write_push_settings);
    QSignalSpy push(&page, &PushSettingsWgt::send_push);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write"), Qt::LeftButton);
    QCOMPARE(write.count(), 1);

    auto *push1 = child<QPushButton>(&page, "btn_send_push1");
    QVERIFY(push1->isHidden());
    // click() works on a hidden button, and the signal carries that button's number, 1.
    push1->click(); // still wired
    QCOMPARE(push.count(), 1);
    QCOMPARE(push.at(0).at(0).value<uint8_t>(), uint8_t(1));
    page.btn_send_push_clicked(); // a direct call has no sender
    // The count stays at 1: without a sender there is no button to take the push number from, so
    // nothing is sent.
    QCOMPARE(push.count(), 1);

    page.set_write_enabled(false);
    QVERIFY(!child<QLineEdit>(&page, "line_ip")->isEnabled());
    QVERIFY(!child<QSpinBox>(&page, "spin_port")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write")->isEnabled());
}

void TestProfilePushEvents::event_mask_data()
{
    // Here a set bit means a ticked box, the opposite of the list flags. Bits 0 to 9 are the ten
    // boxes, and bit 10 is added to each value read back: 0x3FF gives 1023 + 1024 = 2047. 1535 is
    // 1024 + 511, so only box 9 is off. 0xF801 loses bits 11 to 15 and gives 1 + 1024 = 1025.
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("checked_bits");
    QTest::addColumn<int>("read_back");
    QTest::newRow("1535: quality unchecked") << 1535 << 0x1FF << 1535;
    QTest::newRow("1024: none") << 1024 << 0 << 1024;
    QTest::newRow("0: bit 10 still set") << 0 << 0 << 1024;
    QTest::newRow("all ten") << 0x3FF << 0x3FF << 2047;
    QTest::newRow("high bits ignored") << 0xF801 << 1 << 1025;
}

void TestProfilePushEvents::event_mask()
{
    QFETCH(int, mask);
    QFETCH(int, checked_bits);
    QFETCH(int, read_back);
    SendEventsFilterWgt page;
    page.set_send_events_filter(mask);
    for (int bit = 0; bit < 10; ++bit)
        QCOMPARE(child<QCheckBox>(&page, qPrintable(QStringLiteral("chk_journal_%1").arg(bit)))->isChecked(),
                 bool(checked_bits & (1 << bit)));
    QCOMPARE(page.send_events_filter(), read_back);
    // Two captions are pinned to their bit numbers, since boxes in another order would still pass
    // the mask checks above.
    QCOMPARE(child<QCheckBox>(&page, "chk_journal_9")->text(), QStringLiteral("Параметры качества сети"));
    QCOMPARE(child<QCheckBox>(&page, "chk_journal_5")->text(), QStringLiteral("Коммуникационные события"));
    QSignalSpy spy(&page, &SendEventsFilterWgt::sgn_write_send_events_filter);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestProfilePushEvents)
#include "test_profile_push_events.moc"
