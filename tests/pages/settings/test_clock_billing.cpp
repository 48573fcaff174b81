/*
 * Checks the clock, time correction and billing day forms on their own, with no settings page and
 * no link. Each test builds a form, fills it through the setters that a meter's answer would use,
 * works its child widgets found by object name, and compares the getters, the signals and what is
 * enabled. The common theme is the difference between a value that was read, one that was typed
 * and one that is not known yet. FakeClock stands in for the PC's clock where the current time
 * matters.
 */
#include "common/clock.h"
#include "common/scripted_prompt.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"
#include "tests/pages/settings/form_access.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include "common/scripted_prompt.h"

#include <QtTest>

namespace {
// A fixed moment for the fake clock, so that expected times can be written out exactly.
const QDateTime START(QDate(2025, 3, 14), QTime(9, 26, 53));
}

// No state is shared between the slots: each one builds its own form.
class TestClockBilling : public QObject
{
    Q_OBJECT
private slots:
    void editor_starts_not_read();
    void system_time_button();
    void time_zone_data();
    void time_zone();
    void time_zone_written();
    void summer_time_row_data();
    void summer_time_row();
    void date_time_signals_and_enabling();
    void time_correction();

    void billing_offset_data();
    void billing_offset();
    void end_of_month_writes_0();
    void day_1_has_no_hour_0();
    void radio_buttons_switch_the_boxes();
};

// Before any meter has sent its clock the editor shows no time of the PC's as the meter's, and
// only the system time can be written.
void TestClockBilling::editor_starts_not_read()
{
    // Set up before the form, so that any time the form might take while it is being built would
    // be this one.
    FakeClock clock(START);
    Widget_Setting_Meter_DateTime page;
    auto *edit = child<QDateTimeEdit>(&page, "edit_date_time");
    QCOMPARE(edit->displayFormat(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY(edit->calendarPopup());
    // A date editor always has some value inside; the text is what tells the user that it did not
    // come from a meter.
    QCOMPARE(edit->text(), QStringLiteral("не прочитано"));
    // The half-checked state means unknown, which neither on nor off could express.
    QCOMPARE(child<QCheckBox>(&page, "chk_summer_time")->checkState(), Qt::PartiallyChecked);
    // Permission to write is not enough by itself: the three buttons below would send a value
    // nobody has read or entered. The system time needs no such value.
    page.set_write_controls_enabled(true);
    QVERIFY(!child<QPushButton>(&page, "btn_write_date_time")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write_time_zone")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write_summer_time")->isEnabled());
    QVERIFY(child<QPushButton>(&page, "btn_write_system_date_time")->isEnabled());
    page.set_date_time(START);
    QCOMPARE(edit->text(), QStringLiteral("14.03.2025 09:26:53"));
}

void TestClockBilling::system_time_button()
{
    FakeClock clock(START);
    Widget_Setting_Meter_DateTime page;
    // Differs from the clock in every field, so the two cannot be confused in the comparisons.
    const QDateTime typed(QDate(2020, 1, 2), QTime(3, 4, 5));
    page.set_date_time(typed);
    // Moves the clock after the form exists: the button must take the time of the click, 10:26:53,
    // not one remembered from earlier.
    clock.advance_secs(3600);
    QDateTime at_signal;
    // Reads the editor from inside the signal, because a receiver does the same: the new time must
    // already be there when the signal is emitted.
    connect(&page, &Widget_Setting_Meter_DateTime::write_date_time, this,
            [&] { at_signal = page.date_time(); });
    child<QPushButton>(&page, "btn_write_system_date_time")->click();
    QCOMPARE(at_signal, START.addSecs(3600)); // the typed date is lost
    // The plain write keeps what the editor shows.
    page.set_date_time(typed);
    // Both buttons emit the same signal; they differ only in what the editor holds by then.
    child<QPushButton>(&page, "btn_write_date_time")->click();
    QCOMPARE(at_signal, typed);
}

void TestClockBilling::time_zone_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("entry");
    QTest::newRow("180") << 180 << "3";
    // Rounds towards zero: -179 / 60 gives -2, where rounding down would give -3.
    QTest::newRow("-179") << -179 << "-2";
    QTest::newRow("59") << 59 << "0";
    // This row and the next are the two ends of the list.
    QTest::newRow("-720") << -720 << "-12";
    QTest::newRow("720") << 720 << "12";
    // 900 / 60 is 15, which has no entry, so the earlier choice of 5 stays.
    QTest::newRow("900 leaves the list") << 900 << "5";
    QTest::newRow("-780 leaves the list") << -780 << "5";
}

void TestClockBilling::time_zone()
{
    QFETCH(int, minutes);
    QFETCH(QString, entry);
    Widget_Setting_Meter_DateTime page;
    auto *combo = child<QComboBox>(&page, "cmb_time_zone");
    // Whole hours from -12 to 12, with 0 among them.
    QCOMPARE(combo->count(), 25);
    QCOMPARE(combo->currentIndex(), -1); // not read yet
    // Gives the list a known entry, "5", which the rows outside the list must leave selected.
    page.set_time_zone(300);
    page.set_time_zone(int16_t(minutes));
    QCOMPARE(combo->currentText(), entry);
}

void TestClockBilling::time_zone_written()
{
    Widget_Setting_Meter_DateTime page;
    auto *combo = child<QComboBox>(&page, "cmb_time_zone");
    // Chosen by its text, since an entry's position is not its offset.
    combo->setCurrentIndex(combo->findText("-5"));
    QSignalSpy spy(&page, &Widget_Setting_Meter_DateTime::signal_write_time_zone);
    child<QPushButton>(&page, "btn_write_time_zone")->click();
    QCOMPARE(spy.count(), 1);
    // The getter turns hours back into minutes: -5 * 60.
    QCOMPARE(page.time_zone_minutes(), -300);
}

void TestClockBilling::summer_time_row_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("shown");
    QTest::newRow("7.5") << 7 << 5 << false;
    QTest::newRow("7.6") << 7 << 6 << true;
    // The minor number counts only within the same major one: 8.0 has the row although 0 is less
    // than 6.
    QTest::newRow("8.0") << 8 << 0 << true;
    // The opposite case: minor 11 does not make up for major 6.
    QTest::newRow("6.11") << 6 << 11 << false;
}

void TestClockBilling::summer_time_row()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, shown);
    Widget_Setting_Meter_DateTime page;
    // The row is there until a version is set. isHidden is used because the form itself is never
    // shown, and isVisible would then be false for every child.
    QVERIFY(!child<QCheckBox>(&page, "chk_summer_time")->isHidden());
    page.set_version_communication_soft({int16_t(major), int16_t(minor)});
    QCOMPARE(!child<QCheckBox>(&page, "chk_summer_time")->isHidden(), shown);
    QCOMPARE(!child<QPushButton>(&page, "btn_write_summer_time")->isHidden(), shown);
}

void TestClockBilling::date_time_signals_and_enabling()
{
    Widget_Setting_Meter_DateTime page;
    // The box starts half-checked, and that unknown state reads as not enabled.
    QVERIFY(!page.is_summer_time_enabled());
    page.set_summer_time_enabled(true);
    QVERIFY(page.is_summer_time_enabled());
    QSignalSpy read(&page, &Widget_Setting_Meter_DateTime::signal_read_data);
    QSignalSpy summer(&page, &Widget_Setting_Meter_DateTime::signal_write_enable_summer_time);
    child<QPushButton>(&page, "btn_read")->click();
    child<QPushButton>(&page, "btn_write_summer_time")->click();
    QCOMPARE(read.count(), 1);
    QCOMPARE(summer.count(), 1);

    page.set_write_controls_enabled(false);
    // The name is passed as the message, so a failure tells which control stayed on.
    for (const char *name : {"btn_write_date_time", "btn_write_system_date_time", "btn_write_time_zone",
                             "cmb_time_zone", "chk_summer_time", "btn_write_summer_time"})
        QVERIFY2(!child<QWidget>(&page, name)->isEnabled(), name);
    // The editor and the read button are not covered by the write switch; each has its own setter,
    // tried next.
    QVERIFY(child<QWidget>(&page, "edit_date_time")->isEnabled());
    QVERIFY(child<QWidget>(&page, "btn_read")->isEnabled());
    page.set_date_time_enabled(false);
    page.set_read_enabled(false);
    QVERIFY(!child<QWidget>(&page, "edit_date_time")->isEnabled());
    QVERIFY(!child<QWidget>(&page, "btn_read")->isEnabled());
}

void TestClockBilling::time_correction()
{
    Widget_Time_Correction page;
    auto *spin = child<QSpinBox>(&page, "spin_correction");
    // Nothing read yet: the box says so.
    QVERIFY(!page.has_correction());
    QCOMPARE(spin->text(), QStringLiteral("не прочитано"));
    // One step changes the correction by 100, but values in between are accepted too, as -250
    // shows below.
    QCOMPARE(spin->singleStep(), 100);
    // In range as read; outside it shown as such, never clamped.
    const struct
    {
        // Wide enough to hand over any 32-bit answer unchanged, so the form is the one that judges
        // the range.
        qint64 read;
        // Whether the form then has a correction that could be written.
        bool held;
        QString text;
    } values[] = {{-60000, true, "-60000"},
                  {60000, true, "60000"},
                  {1677721600, false, "вне диапазона: 1677721600"},
                  {-70000, false, "вне диапазона: -70000"},
                  {-250, true, "-250"}};
    // The rows share one form on purpose: -250 follows two values out of range and must replace
    // their text.
    for (const auto &v : values) {
        page.set_correction(v.read);
        QCOMPARE(page.has_correction(), v.held);
        QCOMPARE(spin->text(), v.text);
    }
    // A value not held leaves "Записать" off, also while writing is allowed; one the user
    // enters turns it on.
    auto *write_button = child<QPushButton>(&page, "btn_write");
    // Writing is allowed first, so the button being off below can only be due to the missing
    // value.
    page.set_write_enabled(true);
    page.set_correction(70000);
    QVERIFY(!write_button->isEnabled());
    page.clear_read_values();
    QVERIFY(!write_button->isEnabled());
    // A typed value counts as held just like one that was read.
    spin->setValue(500);
    QVERIFY(write_button->isEnabled());
    QVERIFY(page.has_correction());
    QCOMPARE(page.correction(), 500);
    page.set_correction(0);
    spin->stepUp();
    QCOMPARE(page.correction(), 100);
    QSignalSpy read(&page, &Widget_Time_Correction::read_time_correction);
    QSignalSpy write(&page, &Widget_Time_Correction::write_time_correction);
    // click() does nothing on a disabled button, so the counts below also show that both buttons
    // were on.
    child<QPushButton>(&page, "btn_read")->click();
    child<QPushButton>(&page, "btn_write")->click();
    QCOMPARE(read.count(), 1);
    QCOMPARE(write.count(), 1);
    // Editing, writing and reading have separate switches; each is checked through its own
    // control.
    page.set_editable(false);
    page.set_write_enabled(false);
    page.set_read_enabled(false);
    QVERIFY(spin->isReadOnly());
    QVERIFY(!child<QPushButton>(&page, "btn_write")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_read")->isEnabled());
}

void TestClockBilling::billing_offset_data()
{
    // Unsigned, because the largest row does not fit a signed 32-bit number.
    QTest::addColumn<uint>("offset");
    QTest::addColumn<bool>("end_of_month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    // What the form gives back for writing. It can differ from what was read, since the form holds
    // only whole hours and days 1 to 28.
    QTest::addColumn<int>("written");
    // Zero means the end of the month. The day and hour in this row are fillers and are not
    // compared.
    QTest::newRow("0") << 0u << true << 1 << 1 << 0;
    QTest::newRow("3600") << 3600u << false << 1 << 1 << 3600;
    // 3000 s is less than an hour, so it would be day 1, hour 0, which is 0 again and would mean
    // the end of the month. The hour is raised to 1.
    QTest::newRow("3000: hour 0 of day 1 becomes 1") << 3000u << false << 1 << 1 << 3600;
    // From day 2 on hour 0 is allowed: one full day is day 2, hour 0.
    QTest::newRow("86400") << 86400u << false << 2 << 0 << 86400;
    QTest::newRow("90000") << 90000u << false << 2 << 1 << 90000;
    // The 59 minutes are dropped, leaving 14 * 86400 + 12 * 3600 = 1252800.
    QTest::newRow("day 15 hour 12 and minutes")
        << 14u * 86400 + 12 * 3600 + 59 * 60 << false << 15 << 12 << 14 * 86400 + 12 * 3600;
    // Day 41 is cut to 28 while the hour stays 5, so 2350800 is written.
    QTest::newRow("40 days") << 40u * 86400 + 5 * 3600 << false << 28 << 5 << 27 * 86400 + 5 * 3600;
    // 4294967295 s is 49710 days and 23295 s. The day is cut to 28, and 23295 / 3600 leaves hour
    // 6.
    QTest::newRow("largest") << 4294967295u << false << 28 << 6 << 27 * 86400 + 6 * 3600;
}

void TestClockBilling::billing_offset()
{
    QFETCH(uint, offset);
    QFETCH(bool, end_of_month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, written);
    CalculationDateTimeWgt page;
    // Puts the form on day 6 first, so that each row has to change it, including the one that
    // returns to the end of the month.
    page.set_billing_offset(5 * 86400); // something else first
    page.set_billing_offset(offset);
    QCOMPARE(child<QRadioButton>(&page, "rb_end_of_month")->isChecked(), end_of_month);
    QCOMPARE(child<QRadioButton>(&page, "rb_chosen_day")->isChecked(), !end_of_month);
    if (!end_of_month) {
        QCOMPARE(child<QSpinBox>(&page, "spin_day")->value(), day);
        QCOMPARE(child<QSpinBox>(&page, "spin_hour")->value(), hour);
    }
    QCOMPARE(page.billing_offset(), written);
}

void TestClockBilling::end_of_month_writes_0()
{
    CalculationDateTimeWgt page;
    QVERIFY(child<QRadioButton>(&page, "rb_end_of_month")->isChecked());
    child<QSpinBox>(&page, "spin_day")->setValue(15);
    child<QSpinBox>(&page, "spin_hour")->setValue(12);
    // The boxes hold 15 and 12, but while the end of the month is chosen they do not count.
    QCOMPARE(page.billing_offset(), 0);
    // The typed day and hour were kept and take effect as soon as the button is chosen.
    child<QRadioButton>(&page, "rb_chosen_day")->click();
    QCOMPARE(page.billing_offset(), 14 * 86400 + 12 * 3600);
    QSignalSpy read(&page, &CalculationDateTimeWgt::sgn_read_calc_date_time);
    QSignalSpy write(&page, &CalculationDateTimeWgt::sgn_write_calc_date_time);
    child<QPushButton>(&page, "btn_read")->click();
    child<QPushButton>(&page, "btn_write")->click();
    QCOMPARE(read.count(), 1);
    QCOMPARE(write.count(), 1);
}

void TestClockBilling::day_1_has_no_hour_0()
{
    CalculationDateTimeWgt page;
    auto *day = child<QSpinBox>(&page, "spin_day");
    auto *hour = child<QSpinBox>(&page, "spin_hour");
    // Starts from a day other than 1, the only one that forbids hour 0.
    day->setValue(28);
    hour->setValue(0);
    QCOMPARE(hour->minimum(), 0);
    day->stepUp(); // wraps to 1
    QCOMPARE(day->value(), 1);
    // On day 1 the hour's lower limit rises to 1, and the spin box lifts its 0 along with it.
    QCOMPARE(hour->minimum(), 1);
    QCOMPARE(hour->value(), 1);
    day->stepDown(); // back to 28
    QCOMPARE(day->value(), 28);
    QCOMPARE(hour->minimum(), 0);
    // Leaving day 1 lowers the limit again, so 0 can be entered once more.
    hour->setValue(0);
    QCOMPARE(hour->value(), 0);
}

void TestClockBilling::radio_buttons_switch_the_boxes()
{
    CalculationDateTimeWgt page;
    auto *day = child<QSpinBox>(&page, "spin_day");
    auto *hour = child<QSpinBox>(&page, "spin_hour");
    // Allows editing, but the boxes also need the chosen-day button to be on.
    page.set_controls_enabled(true);
    QVERIFY(!day->isEnabled()); // "Конец месяца" keeps them off
    QVERIFY(!hour->isEnabled());
    // An answer changes the buttons but not the boxes' state.
    page.set_billing_offset(90000);
    QVERIFY(!day->isEnabled());
    // The answer has already checked this button; it is the user's click that turns the boxes on.
    child<QRadioButton>(&page, "rb_chosen_day")->click();
    QVERIFY(day->isEnabled());
    QVERIFY(hour->isEnabled());
    // Turns off the boxes and writing but not reading, which has its own switch.
    page.set_controls_enabled(false);
    QVERIFY(!day->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write")->isEnabled());
    QVERIFY(child<QPushButton>(&page, "btn_read")->isEnabled());
    page.set_read_enabled(false);
    QVERIFY(!child<QPushButton>(&page, "btn_read")->isEnabled());
    // The choice survived the time the controls were off, so the boxes come back without another
    // click.
    page.set_controls_enabled(true);
    QVERIFY(day->isEnabled());
    child<QRadioButton>(&page, "rb_end_of_month")->click();
    QVERIFY(!day->isEnabled());
}

QTEST_MAIN(TestClockBilling)
#include "test_clock_billing.moc"
