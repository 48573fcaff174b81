/*
 * Checks the two Lumo mode forms: how a mode code read from the device moves the slider, the mode
 * list, the warning and the gateway group, and which controls a given communication version opens.
 * In the newer form slider position 0 means the standard mode 130, and position 1 hands the choice
 * to the list, whose row 4 brings up the gateway group. The older form has a speed slider and an
 * external display list, both tied to minor versions of 5. Tests set the version or frequency
 * range first where the outcome depends on it, and ScriptedPrompt records the message boxes.
 */
#include "common/lumo_gate_settings_wgt.h"
#include "common/scripted_prompt.h"
#include "pages/control/widget_lumo_settings_before_v64.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"
#include "tests/pages/settings/form_access.h"
#include "tests/support/soft_version.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QtTest>

// The _data slots hold the tables of version and code cases, and the slot of the same name runs
// once per row with those values.
class TestLumoModeForms : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void current_mode_read_data();
    void current_mode_read();
    void via_module_keeps_the_slider_disabled();
    void remembered_mode();
    void gateway_row_by_version_data();
    void gateway_row_by_version();
    void gate_enabled_state();
    void unknown_gate_value_shows_the_critical_box_data();
    void unknown_gate_value_shows_the_critical_box();
    void before_v64_speed_window_data();
    void before_v64_speed_window();
    void before_v64_values();
};

namespace {

// A form together with its child widgets looked up by object name. Members are initialised in the
// order declared, so w has to stay first: the lookups search it. The pointers belong to w and are
// not deleted here.
struct Sinse
{
    Widget_LUMO_Settings_sinse_v64 w;
    QSlider *slider = child<QSlider>(&w, "sld_mode");
    QComboBox *modes = child<QComboBox>(&w, "cmb_modes");
    QLabel *warning = child<QLabel>(&w, "lbl_warning");

    // Lists the rows a user could pick. A row counts when its item is both enabled and selectable.
    QList<int> selectable_rows() const
    {
        QList<int> rows;
        // The flags belong to single items, which needs the QStandardItemModel that a QComboBox
        // uses by default.
        auto *model = qobject_cast<QStandardItemModel *>(modes->model());
        for (int row = 0; row < modes->count(); ++row) {
            if (model->item(row)->isEnabled() && model->item(row)->isSelectable())
                rows << row;
        }
        return rows;
    }
};

} // namespace

void TestLumoModeForms::construction()
{
    Sinse s;
    QCOMPARE(s.modes->count(), 5);
    // The codes in row order. Other tests pick modes by row number, so a new order here would
    // change their meaning. 130 is absent because the slider stands for it.
    const QList<int> codes{10, 129, 2, 0, 227};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(s.modes->itemData(row).toInt(), codes[row]);
    QCOMPARE(s.modes->itemText(4), QStringLiteral("Связь через Lumo-шлюз"));
    // The list rests on row 0 with code 10, but the slider is at 0, so the mode in force is 130.
    QCOMPARE(s.w.remembered_mode(), 10);
    QCOMPARE(s.w.current_mode(), 130);
    QVERIFY(s.w.gate()->isHidden());
    QVERIFY(!s.w.gate()->isCheckable());
    QCOMPARE(s.w.gate()->title(), QStringLiteral("Настройки связи через Lumo-шлюз"));
    QVERIFY(s.warning->text().isEmpty());
    // Not checkable: the pair's rule changes nothing.
    s.w.set_freq_range(FREQ_RANGE_RU);
    s.w.set_rate(0x150A);
    s.w.update_checked_state();
    QVERIFY(!s.w.gate()->isChecked());

    // Until a version is set, the older form keeps the speed controls disabled and the display
    // list hidden.
    Widget_LUMO_Settings_before_v64 b;
    QVERIFY(!child<QSlider>(&b, "sld_speed")->isEnabled());
    QVERIFY(!child<QPushButton>(&b, "btn_write_speed")->isEnabled());
    QVERIFY(child<QComboBox>(&b, "cmb_ext_display")->isHidden());
}

// The columns give the state expected after reading each code. "selectable" lists the rows a user
// may still pick, and "current" is the code the form then reports.
void TestLumoModeForms::current_mode_read_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("list_enabled");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("gate_shown");
    QTest::addColumn<QList<int>>("selectable");
    QTest::addColumn<int>("current");
    QTest::newRow("gateway") << 227 << 1 << true << 4 << true << QList<int>{4} << 227;
    // 130, 210 and the unknown 77 all end in the standard mode and read back as 130, so the
    // original code is not kept. Row 1, the module mode, cannot be picked from here.
    QTest::newRow("standard 130") << 130 << 0 << false << 0 << false << QList<int>{0, 2, 3, 4} << 130;
    QTest::newRow("standard 210") << 210 << 0 << false << 0 << false << QList<int>{0, 2, 3, 4} << 130;
    QTest::newRow("unknown code") << 77 << 0 << false << 0 << false << QList<int>{0, 2, 3, 4} << 130;
    // When a code from the list is read, its own row is the one left selectable.
    QTest::newRow("accelerated") << 10 << 1 << true << 0 << false << QList<int>{0} << 10;
    QTest::newRow("near forever") << 2 << 1 << true << 2 << false << QList<int>{2} << 2;
    QTest::newRow("sending off") << 0 << 1 << true << 3 << false << QList<int>{3} << 0;
    QTest::newRow("via module") << 129 << 1 << true << 1 << false << QList<int>{1} << 129;
}

void TestLumoModeForms::current_mode_read()
{
    QFETCH(int, code);
    QFETCH(int, slider);
    QFETCH(bool, list_enabled);
    QFETCH(int, row);
    QFETCH(bool, gate_shown);
    QFETCH(QList<int>, selectable);
    QFETCH(int, current);
    // From a gateway mode read earlier, so every row really moves.
    Sinse s;
    // 6.9 is the first listed version that shows the gateway row.
    s.w.set_version_communication_soft(ver(6, 9));
    s.w.set_current_mode(227);
    s.w.set_current_mode(uint8_t(code));
    QCOMPARE(s.slider->value(), slider);
    QCOMPARE(s.modes->isEnabled(), list_enabled);
    QCOMPARE(s.modes->currentIndex(), row);
    // The gateway group appears for 227 alone.
    QCOMPARE(!s.w.gate()->isHidden(), gate_shown);
    QCOMPARE(s.selectable_rows(), selectable);
    QCOMPARE(s.w.current_mode(), current);
    // Code 129 locks the slider and brings up the warning. The other codes do neither.
    QCOMPARE(s.slider->isEnabled(), code != 129);
    QCOMPARE(s.warning->text().isEmpty(), code != 129);
}

// The lock that comes with code 129 outlives the general enabling of inputs and ends when another
// mode is read.
void TestLumoModeForms::via_module_keeps_the_slider_disabled()
{
    Sinse s;
    s.w.set_current_mode(129);
    QCOMPARE(s.warning->text(), QStringLiteral("Сброс настроек Lumo может привести к некорректной "
                                               "работе Lumo через дополнительный модуль."));
    s.w.set_mode_inputs_enabled(true);
    // The call above opens the list and the reset button but passes over the slider.
    QVERIFY(!s.slider->isEnabled());
    QVERIFY(s.modes->isEnabled());
    QVERIFY(child<QPushButton>(&s.w, "btn_reset_lumo")->isEnabled());
    // Reading the standard mode frees the slider and clears the warning text.
    s.w.set_current_mode(130);
    QVERIFY(s.slider->isEnabled());
    QVERIFY(s.warning->text().isEmpty());
    s.w.set_mode_inputs_enabled(true);
    QVERIFY(!s.modes->isEnabled()); // the list follows only at "Специальный"
}

// The code chosen in the list survives a move of the slider to the standard mode.
void TestLumoModeForms::remembered_mode()
{
    Sinse s;
    QSignalSpy write(&s.w, &Widget_LUMO_Settings_sinse_v64::sgnWrite);
    s.w.set_current_mode(2);
    s.slider->setValue(0);
    // remembered_mode follows the list and current_mode the slider, so they differ here: 2 against
    // 130.
    QCOMPARE(s.w.remembered_mode(), 2);
    QCOMPARE(s.w.current_mode(), 130);
    QVERIFY(!s.modes->isEnabled());
    s.slider->setValue(1);
    QVERIFY(s.modes->isEnabled());
    // click() does nothing on a disabled button, so the count of 1 also shows that the button is
    // enabled.
    child<QPushButton>(&s.w, "btn_write_mode")->click();
    QCOMPARE(write.count(), 1);
}

// The row appears from 6.9. 7.0 has a smaller minor number but is still later, so the major number
// has to be compared first.
void TestLumoModeForms::gateway_row_by_version_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("6.4") << 6 << 4 << true;
    QTest::newRow("6.8") << 6 << 8 << true;
    QTest::newRow("6.9") << 6 << 9 << false;
    QTest::newRow("7.0") << 7 << 0 << false;
}

void TestLumoModeForms::gateway_row_by_version()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, hidden);
    Sinse s;
    s.w.set_version_communication_soft(ver(major, minor));
    // The row is hidden in the popup's view and not taken out of the model, so row numbers and
    // codes stay matched.
    auto *view = qobject_cast<QListView *>(s.modes->view());
    QVERIFY(view);
    QCOMPARE(view->isRowHidden(4), hidden);
    for (int row = 0; row < 4; ++row)
        QVERIFY(!view->isRowHidden(row));
}

// The gateway group follows the input switch and the slider while it is shown. While hidden it
// keeps its enabled state.
void TestLumoModeForms::gate_enabled_state()
{
    Sinse s;
    s.w.set_version_communication_soft(ver(7, 0));
    s.w.set_current_mode(227);
    s.w.set_mode_inputs_enabled(false);
    QVERIFY(!s.w.gate()->isEnabled());
    s.w.set_mode_inputs_enabled(true);
    QVERIFY(s.w.gate()->isEnabled());
    // Moving to the standard mode disables the shown group.
    s.slider->setValue(0);
    QVERIFY(!s.w.gate()->isHidden());
    QVERIFY(!s.w.gate()->isEnabled());
    // A hidden group is left enabled and comes back so.
    s.slider->setValue(1);
    // setCurrentIndex ignores the item flags, so code can move to a row that a user could not pick
    // at this point.
    s.modes->setCurrentIndex(0);
    QVERIFY(s.w.gate()->isHidden());
    QVERIFY(s.w.gate()->isEnabled());
    // The group is hidden now, so switching the inputs off does not reach it.
    s.w.set_mode_inputs_enabled(false);
    QVERIFY(s.w.gate()->isEnabled());
    s.modes->setCurrentIndex(4);
    QVERIFY(!s.w.gate()->isHidden());
    QVERIFY(s.w.gate()->isEnabled());
}

// "rate" chooses the setter that gets the value, set_rate or set_ul_frequency, and "boxes" is the
// number of messages expected.
void TestLumoModeForms::unknown_gate_value_shows_the_critical_box_data()
{
    QTest::addColumn<bool>("rate");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("boxes");
    QTest::newRow("unknown rate") << true << 0x1234u << 1;
    QTest::newRow("known rate") << true << 0x180Bu << 0;
    // This frequency is not on offer in the range the test selects, so it counts as unknown there.
    QTest::newRow("frequency of the other plan") << false << 868800000u << 1;
    QTest::newRow("known frequency") << false << 864100000u << 0;
}

void TestLumoModeForms::unknown_gate_value_shows_the_critical_box()
{
    QFETCH(bool, rate);
    QFETCH(uint, value);
    QFETCH(int, boxes);
    ScriptedPrompt prompts;
    Sinse s;
    // The range comes first because it decides which frequencies the group knows.
    s.w.set_freq_range(FREQ_RANGE_KZ);
    s.w.set_current_mode(227);
    if (rate)
        s.w.set_rate(uint16_t(value));
    else
        s.w.set_ul_frequency(value);
    // A known value has to pass without a message, so the count is checked in both cases.
    QCOMPARE(prompts.shown.size(), boxes);
    if (boxes) {
        QCOMPARE(prompts.shown[0].icon, Prompt::Icon::Critical);
        QCOMPARE(prompts.shown[0].title, QStringLiteral("Ошибка записи режима связи"));
        QCOMPARE(prompts.shown[0].text, QStringLiteral("Не удалось записать режим связи. Повторите "
                                                       "запись, сделав перед этим сброс настроек Lumo."));
        // The selection stays as it was.
        QCOMPARE(s.w.rate(), uint16_t(0x150A));
        // Both fields are checked although one was set: a refused value leaves the rate and the
        // frequency alone.
        QCOMPARE(s.w.ul_frequency(), 863900000u);
    } else {
        // The casts bring the 16-bit rate and the frequency to the type of the column, so one
        // comparison serves both.
        QCOMPARE(rate ? uint(s.w.rate()) : s.w.ul_frequency(), value);
    }
}

void TestLumoModeForms::before_v64_speed_window_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("display_rows");
    QTest::newRow("5.8") << 5 << 8 << false << false;
    QTest::newRow("5.9") << 5 << 9 << true << false;
    QTest::newRow("5.10") << 5 << 10 << true << false;
    QTest::newRow("5.11") << 5 << 11 << true << true;
    QTest::newRow("5.12") << 5 << 12 << true << true;
    // The 6.x rows close both again. 6.11 shows that a high minor number is not enough.
    QTest::newRow("6.0") << 6 << 0 << false << false;
    QTest::newRow("6.11") << 6 << 11 << false << false;
}

void TestLumoModeForms::before_v64_speed_window()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, speed);
    QFETCH(bool, display_rows);
    Widget_LUMO_Settings_before_v64 b;
    b.set_version_communication_soft(ver(major, minor));
    // Asking for enabled inputs cannot override the version: at 5.8 the slider stays off.
    b.set_speed_inputs_enabled(true);
    QCOMPARE(child<QSlider>(&b, "sld_speed")->isEnabled(), speed);
    QCOMPARE(child<QPushButton>(&b, "btn_write_speed")->isEnabled(), speed);
    QCOMPARE(!child<QComboBox>(&b, "cmb_ext_display")->isHidden(), display_rows);
    QCOMPARE(!child<QPushButton>(&b, "btn_write_ext_display")->isHidden(), display_rows);
    b.set_speed_inputs_enabled(false);
    QVERIFY(!child<QSlider>(&b, "sld_speed")->isEnabled());
}

// Device codes become slider positions: 10 gives 1 and 2 gives 0. Unknown values change nothing.
void TestLumoModeForms::before_v64_values()
{
    Widget_LUMO_Settings_before_v64 b;
    QSignalSpy speed(&b, &Widget_LUMO_Settings_before_v64::sgnWriteHighSpeedParams);
    b.set_speed_mode(10);
    QCOMPARE(b.speed_mode(), 1);
    // 5 is tried while the slider is at 1, so a fallback to 0 would show.
    b.set_speed_mode(5);
    QCOMPARE(b.speed_mode(), 1);
    b.set_speed_mode(2);
    QCOMPARE(b.speed_mode(), 0);
    b.set_sending_state(1);
    QCOMPARE(b.sending_state(), 1);
    QCOMPARE(b.external_display_frequency(), 0);
    b.set_external_display_frequency(0xCF5E);
    // 0xCF5E is 207 * 256 + 94 = 53086.
    QCOMPARE(b.external_display_frequency(), 53086);
    // 1 is not on the list, so the earlier choice stays.
    b.set_external_display_frequency(1);
    QCOMPARE(b.external_display_frequency(), 53086);
    b.set_external_display_inputs_enabled(false);
    QVERIFY(!child<QComboBox>(&b, "cmb_ext_display")->isEnabled());
    // The speed button is disabled until a version from its range is set and the inputs are
    // enabled, and click() would then send no signal.
    b.set_version_communication_soft(ver(5, 9));
    b.set_speed_inputs_enabled(true);
    child<QPushButton>(&b, "btn_write_speed")->click();
    QCOMPARE(speed.count(), 1);
}

// Defines main, so this test has to be built as a program of its own, separate from other
// QTEST_MAIN files.
QTEST_MAIN(TestLumoModeForms)
#include "test_lumo_mode_forms.moc"
