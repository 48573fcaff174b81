// The settings page's writes of the maker's protocol on a slow line, through the main window
// (the cases and their checks in slow_line_road.h): the clock correction, the pulse outputs,
// the power limiter, a display list, the plug-in module's settings, the event sending, the
// billing day, the IEC 104 records and the radio page's RS-485 translation.

#include "display/display_data_editors.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/widget_settings_pulse_outputs.h"
#include "tests/app/slow_line_road.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace slow_line;

namespace {

// The pulse-outputs row finds its combo box and both buttons inside this inner form, not on the
// page itself. The pointer is fetched afresh on each call, so the table never holds a widget.
Widget_Settings_Pulse_Outputs *pulse_form(Page &p)
{
    return p.pulse_outputs_page()->general_form();
}

// The display-list row works on this one editor, reached through the 3f container. The write
// button it looks up, btn_write_auto_3f, carries the same suffix, so a change of container here
// needs a change of that name too.
DisplayListEditor *auto_list(Page &p)
{
    return p.display_page()->container_3f()->auto_editor();
}

// Test rows refer to these entries by index, so the rows and the test body must both read this
// same table.
const std::vector<GroupWrite> &makers_writes()
{
    // Built once, on the first call, and constant afterwards. The lambdas capture nothing and
    // receive the page object as an argument, so the table can outlive any window. Rows whose edit
    // lambda is empty write what the page already holds, and the IEC 104 row passes nullptr
    // because it supplies no value to read back.
    static const std::vector<GroupWrite> writes = {
        {"clock correction",
         Page::PAGE_TIME_CORRECTION,
         Page::page_name(Page::PAGE_TIME_CORRECTION),
         [](Page &p, int step) { p.time_correction_page()->set_correction(-100 * (1 + step)); },
         [](Page &p) { return named<QAbstractButton>(p.time_correction_page(), "btn_write"); },
         [](Page &p) { return named<QAbstractButton>(p.time_correction_page(), "btn_read"); },
         {"tunnel EF 0C"},
         [](Page &p) { return QString::number(p.time_correction_page()->correction()); }},
        {"pulse outputs",
         Page::PAGE_PULSE_OUTPUTS,
         Page::page_name(Page::PAGE_PULSE_OUTPUTS),
         [](Page &p, int step) {
             // Alternates between the first two entries: steps 0, 1, 2 select 0, 1, 0, so
             // neighbouring steps always differ.
             named<QComboBox>(pulse_form(p), "cmb_opto_mode")->setCurrentIndex(step % 2);
         },
         [](Page &p) { return named<QAbstractButton>(pulse_form(p), "btn_write"); },
         [](Page &p) { return named<QAbstractButton>(pulse_form(p), "btn_read"); },
         {"tunnel EF 17"},
         [](Page &p) {
             return QString::number(named<QComboBox>(pulse_form(p), "cmb_opto_mode")->currentIndex());
         }},
        {"power limiter",
         Page::PAGE_CONTROL_POWER,
         Page::page_name(Page::PAGE_CONTROL_POWER),
         [](Page &p, int step) {
             // Step 0 enters 4100 and step 1 enters 4200. QSpinBox clamps to its range, so a
             // maximum below these values would make different steps look the same.
             named<QSpinBox>(p.control_power_page(), "max_power")->setValue(4100 + 100 * step);
         },
         [](Page &p) { return named<QAbstractButton>(p.control_power_page(), "write_max_power"); },
         no_button,
         {"tunnel ED 91 00 03 12"},
         [](Page &p) { return QString::number(p.control_power_page()->max_power()); }},
        {"display list",
         Page::PAGE_DISPLAY,
         Page::page_name(Page::PAGE_DISPLAY),
         [](Page &, int) {},
         [](Page &p) { return auto_list(p)->findChild<QAbstractButton *>("btn_write_auto_3f"); },
         [](Page &p) { return auto_list(p)->read_button(); },
         {"tunnel EF 1B 10 E0 88 81 answer"},
         [](Page &p) { return QString::number(auto_list(p)->checked_in_group(-1).size()); }},
        {"module",
         Page::PAGE_MODULES,
         Page::page_name(Page::PAGE_MODULES),
         [](Page &, int) {},
         [](Page &p) { return named<QAbstractButton>(p.modules_page(), "btn_write"); },
         [](Page &p) { return named<QAbstractButton>(p.modules_page(), "btn_read"); },
         {"tunnel EF 48 ", "tunnel EF 46 **", "tunnel EF 47 answer"},
         [](Page &p) { return p.modules_page()->module_combo->currentText(); }},
        {"event sending",
         Page::PAGE_SEND_EVENTS,
         Page::page_name(Page::PAGE_SEND_EVENTS),
         [](Page &p, int) {
             // The step number is ignored: each call flips the box from its present state, so the
             // result depends on what the page showed before.
             auto *box = named<QCheckBox>(p.send_events_page(), "chk_journal_0");
             box->setChecked(!box->isChecked());
         },
         [](Page &p) { return named<QAbstractButton>(p.send_events_page(), "btn_write"); },
         no_button,
         {"tunnel EF 12 "},
         [](Page &p) { return QString::number(p.send_events_page()->send_events_filter()); }},
        {"billing day",
         Page::PAGE_BILLING_DAY,
         Page::page_name(Page::PAGE_BILLING_DAY),
         [](Page &p, int step) {
             // Keeps the hour within 1 to 20: step 0 gives 1, step 19 gives 20 and step 20 wraps
             // to 1. Hour 0 is never entered.
             named<QSpinBox>(p.billing_day_page(), "spin_hour")->setValue(1 + step % 20);
         },
         [](Page &p) { return named<QAbstractButton>(p.billing_day_page(), "btn_write"); },
         [](Page &p) { return named<QAbstractButton>(p.billing_day_page(), "btn_read"); },
         {"tunnel ED 8F 00 04 06"},
         [](Page &p) { return QString::number(p.billing_day_page()->billing_offset()); }},
        {"IEC 104",
         Page::PAGE_IEC104,
         Page::page_name(Page::PAGE_IEC104),
         [](Page &, int) {},
         [](Page &p) { return named<QAbstractButton>(p.iec104_page(), "write_iec"); },
         no_button,
         {"tunnel EF 86 00 05", "tunnel EF 52 00 01 00"},
         nullptr},
        {"RS-485 translation",
         Page::PAGE_LUMO,
         Page::page_name(Page::PAGE_LUMO),
         [](Page &p, int) {
             // Comparing checkState() makes a partially checked box count as not checked, so the
             // first call checks it fully. After that, calls alternate between checked and
             // unchecked.
             auto *box = named<QCheckBox>(p.lumo_page(), "chk_rs485");
             box->setChecked(box->checkState() != Qt::Checked);
         },
         [](Page &p) { return named<QAbstractButton>(p.lumo_page(), "btn_write_rs485"); },
         no_button,
         {"tunnel EF 50 0"},
         [](Page &p) { return QString::number(p.lumo_page()->translation_packets_via_RS485()); }},
    };
    return writes;
}

} // namespace

// Runs each row of the table over one shared slow line. The line is opened before the first row
// and its session dropped after the last, so state left by one row is there for the next.
class TestSlowLineTunnelRoad : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the rows, so group_writes can rely on an open line.
    void initTestCase() { QVERIFY(line.open()); }
    // Ends the session while the test run is still in progress, instead of leaving it to the
    // destructor of the test object.
    void cleanupTestCase() { line.session.reset(); }
    // Qt Test pairs this with group_writes by the _data suffix and calls it first to fill the
    // rows.
    void group_writes_data() { add_rows(makers_writes()); }
    void group_writes();

private:
    SlowLine line;
};

void TestSlowLineTunnelRoad::group_writes()
{
    // The three names and their int type must match the columns that add_rows declares, since
    // QFETCH looks them up by name and checks the type.
    QFETCH(int, write);
    QFETCH(int, kind);
    QFETCH(int, delay);
    // The vector index is unchecked, so write must come from rows built on this same table. The
    // kind travels as an int and is turned back into a Case here.
    line.run(makers_writes()[size_t(write)], Case(kind), delay);
}

QTEST_MAIN(TestSlowLineTunnelRoad)
#include "test_slow_line_tunnel_road.moc"
