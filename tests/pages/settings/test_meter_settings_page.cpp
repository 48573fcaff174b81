/*
 * Runs the whole meter settings page against a scripted link and compares what it sends, shows and
 * enables. A test identifies a meter, picks a group without starting a read, scripts the answers
 * and calls slot_start_requesting_meter_settings(), which sends queued writes if there are any and
 * otherwise reads the group. Answers arrive through the event loop, so results are awaited with
 * QTRY macros. In the sent list "D n" is a read of kind n, "W n" a write of it and "T hex" a
 * tunnel command. Answer handlers belong to the class, not to one page, and are cleared around
 * each test.
 */
#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_parameters.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/read_lists.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/tavro4_commands.h"
#include "pages/settings/widget_change_passwords.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/module_record_page.h"
#include "tests/pages/settings/settings_page_rig.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using Answer = ScriptedLink::Answer;

namespace {

// Collects the page numbers stored in the list items, in the order shown. Row numbers would not
// do, because a group left out shifts the rows below it.
QList<int> listed_pages(const widget_meter_settings &page)
{
    QList<int> out;
    for (int row = 0; row < page.pages_list()->count(); ++row)
        out << page.pages_list()->item(row)->data(Qt::UserRole).toInt();
    return out;
}

// Both ends are included: range(0, 13) holds 14 numbers.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// The tunnel answer the dispatch takes for a confirmed command of the maker's protocol.
void confirm_makers_writes(Info_Requesting_Data kind)
{
    // The handler only moves the queue on. Without a call to write_next_data() the page would stay
    // at the first command. It is registered for the class, so it serves any page until the
    // handlers are cleared.
    widget_meter_settings::set_answer_handler(kind, [](widget_meter_settings &page, const QVariant &) {
        page.write_next_data();
    });
}

} // namespace

// Sets the page's pending-write markers directly, so that a test can start in the middle of a
// write instead of playing the steps that lead there.
struct SettingsPageTestAccess
{
    enum Marker { antenna, lumo_state, connection_mode, factory_reset, display_frequency };
    static void set(widget_meter_settings &page, Marker marker)
    {
        switch (marker) {
        case antenna: page.antenna_writing = true; break;
        case lumo_state: page.lumo_state_change_pending = true; break;
        case connection_mode: page.connection_mode_change_pending = true; break;
        case factory_reset: page.factory_reset_pending = true; break;
        case display_frequency: page.external_display_frequency_written = true; break;
        }
    }
};
// Lets the enum travel through QVariant, which the test data columns use. It has to stand at
// global scope, ahead of the first use.
Q_DECLARE_METATYPE(SettingsPageTestAccess::Marker)


class TestMeterSettingsPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void page_list_by_version_data();
    void page_list_by_version();
    void page_list_order_after_changes();
    void enabling_data();
    void enabling();
    void network_server_admin_enables_reboot_at_once();

    void read_lists_data();
    void read_lists();
    void progress_steps_data();
    void progress_steps();
    void progress_through_a_read();

    void makers_writes_in_turn();
    void failing_dlms_write_shows_one_box_and_sends_the_next();
    void failing_reads_are_told_in_one_box();
    void write_with_reboot_after_writing();
    void command_table();

    void no_answer();
    void no_answer_after_the_reconnect_ends_it();
    void empty_answer_reconnects_once_per_group();
    void empty_answers_data();
    void empty_answers();
    void empty_answer_with_a_pending_write_data();
    void empty_answer_with_a_pending_write();
    void stop_and_late_answer();
    void disconnect_resets();
    void radio_page_follows_the_connection_data();
    void radio_page_follows_the_connection();
    void empty_read_list_leaves_requesting_clear();
    void write_after_stop_is_not_decoded_against_a_stale_read();
    void failing_makers_command_is_dropped();
    void stop_during_empty_answer_wait();
    void module_answer_log_hides_passwords();
    void control_and_iec_pages_follow_the_page();
};

// Switches on the debug category, because some tests count or search its log lines, and drops
// handlers so that each test starts with none.
void TestMeterSettingsPage::init()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    widget_meter_settings::clear_answer_handlers();
}

// A handler may hold a reference to a local variable of the test that set it, so none may outlive
// that test.
void TestMeterSettingsPage::cleanup()
{
    widget_meter_settings::clear_answer_handlers();
}

void TestMeterSettingsPage::page_list_by_version_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Meter_Phase_Build_Types>("meter");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("makers");
    const Meter_Phase_Build_Types three_2{METER_TYPE_3PH, 2};
    // The list grows with the version: groups 0 to 13 at 6.6, then 14 and 15 at 6.7, 16 at 6.9, 17
    // at 7.2, and 18 and 19 at 8.0.
    QTest::newRow("6.6") << ver(6, 6) << three_2 << range(0, 13) << true;
    QTest::newRow("6.7") << ver(6, 7) << three_2 << range(0, 15) << true;
    QTest::newRow("6.9") << ver(6, 9) << three_2 << range(0, 16) << true;
    QTest::newRow("7.2") << ver(7, 2) << three_2 << range(0, 17) << true;
    // The parts of a version compare as whole numbers: 11 is above 9, so 6.11 still has group 16.
    // Read as a decimal fraction, 6.11 would fall below 6.7 and lose groups 14 to 16.
    QTest::newRow("6.11 above 6.9") << ver(6, 11) << three_2 << range(0, 16) << true;
    QTest::newRow("8.0 three-phase build 2") << ver(8, 0) << three_2 << range(0, 19) << true;
    // Group 17 depends on the meter type as well as the version. Single-phase meters and the
    // three-phase builds in the loop below go without it at 8.0, while build 2 has it.
    QList<int> without_iec = range(0, 16);
    without_iec << 18 << 19;
    QTest::newRow("8.0 single-phase")
        << ver(8, 0) << Meter_Phase_Build_Types{METER_TYPE_1PH, 2} << without_iec << true;
    for (int build : {0, 4, 5, 6, 9})
        QTest::addRow("8.0 three-phase build %d", build)
            << ver(8, 0) << Meter_Phase_Build_Types{METER_TYPE_3PH, build} << without_iec << true;
    // The same version 0.0 gives opposite results. On the maker's own meter it ranks below every
    // threshold and leaves the basic groups, while the next row gets them all.
    QTest::newRow("0.0 unparsed") << ver(0, 0) << three_2 << range(0, 13) << true;
    // Another maker's meter gives no maker's version: every group.
    QTest::newRow("another maker's, no version") << ver(0, 0) << three_2 << range(0, 19) << false;
}

void TestMeterSettingsPage::page_list_by_version()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Meter_Phase_Build_Types, meter);
    QFETCH(QList<int>, pages);
    QFETCH(bool, makers);
    SettingsPageRig rig;
    // A maker's meter left the page at 6.6 before this one.
    rig.identify(ver(6, 6), true, meter);
    // Disconnecting does not rebuild the list, so the next identification starts from the short
    // 6.6 list. A meter without a version must still bring the missing groups back.
    rig.page.slot_disconnect();
    rig.identify(version, makers, meter);
    QCOMPARE(listed_pages(rig.page), pages);
    // Each item opens its own page.
    rig.choose_quietly(widget_meter_settings::PAGE_PUSH);
    // The short lists have no push group to open, so the page stack is checked just for the rows
    // that list it.
    if (pages.contains(widget_meter_settings::PAGE_PUSH))
        QCOMPARE(rig.page.pages()->currentIndex(), int(widget_meter_settings::PAGE_PUSH));
}

void TestMeterSettingsPage::page_list_order_after_changes()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 5), true);
    // Shrinks the list and then lets it grow again. The groups from 14 up must come back at their
    // places in number order.
    rig.page.set_version_communication_soft(ver(6, 5));
    QCOMPARE(listed_pages(rig.page), range(0, 13));
    rig.page.set_version_communication_soft(ver(8, 0));
    QCOMPARE(listed_pages(rig.page), range(0, 19));
    // These three were removed at 6.5 and restored at 8.0. Opening them proves that a restored row
    // leads to its own page and not to a neighbour's.
    for (int p : {14, 17, 19}) {
        rig.choose_quietly(p);
        QCOMPARE(rig.page.pages()->currentIndex(), p);
        QCOMPARE(rig.page.pages_list()->currentItem()->text(), widget_meter_settings::page_name(p));
    }
}

void TestMeterSettingsPage::enabling_data()
{
    QTest::addColumn<uint>("client");
    QTest::addColumn<bool>("service_password");
    QTest::addColumn<bool>("makers");
    QTest::addColumn<int>("connection");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<bool>("writes");       // display writes, passwords, reboot page
    QTest::addColumn<bool>("coeffs");       // CT/VT ratio inputs
    QTest::addColumn<bool>("antenna");
    // Client 32 may read but gets none of the three kinds of write.
    QTest::newRow("client 32: reads only") << 32u << true << true << int(CONNECTION_TCP) << ver(7, 6)
                                           << false << false << false;
    // Client 48 alone is enough for the ratio inputs. Display writes, passwords and reboot stay
    // off in this row, and so does the antenna.
    QTest::newRow("48 foreign, no service password")
        << 48u << false << false << int(CONNECTION_TCP) << ver(7, 6) << false << true << false;
    QTest::newRow("48 maker's, service password") << 48u << true << true << int(CONNECTION_TCP) << ver(7, 6)
                                                  << true << true << true;
    // Over the radio modem the antenna needs version 5.8: 5.7 keeps it off and 5.8 turns it on,
    // while the other rights stay the same. The network server row shows the same lock at 5.7.
    QTest::newRow("antenna over the radio modem below 5.8")
        << 48u << true << true << int(CONNECTION_VAVOZ4_TYPE1) << ver(5, 7) << true << true << false;
    QTest::newRow("antenna over the radio modem from 5.8")
        << 48u << true << true << int(CONNECTION_VAVOZ4_TYPE2) << ver(5, 8) << true << true << true;
    QTest::newRow("antenna over the network server below 5.8")
        << 48u << true << true << int(CONNECTION_NETWORK_SERVER) << ver(5, 7) << true << true << false;
}

void TestMeterSettingsPage::enabling()
{
    QFETCH(uint, client);
    QFETCH(bool, service_password);
    QFETCH(bool, makers);
    QFETCH(int, connection);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(bool, writes);
    QFETCH(bool, coeffs);
    QFETCH(bool, antenna);
    SettingsPageRig rig;
    rig.identify(version, makers, {METER_TYPE_3PH, 2}, 0, client, service_password);
    rig.page.set_connection_type(CONNECTION_TYPE(connection));
    auto &p = rig.page;
    MainWidgetDisplayDataWgt &display = *p.display_page();
    // The display lists as a read leaves them: the rights alone decide their writes.
    display.set_checked_obises_auto_3f({});
    display.set_checked_obises_manual_3f({});
    // The ratios as a read leaves them: the rights alone decide their write.
    p.passport_page()->set_coeff_transform_i(1);
    p.passport_page()->set_coeff_transform_u(1);
    rig.page.slot_show_widget_pulse();
    // A module kind read: the module write then follows the rights alone.
    rig.page.modules_page()->select_module(MODULE_NONE);
    // Goes through the start and the end of an exchange, since the closing step is what applies
    // the rights to the inputs.
    rig.page.disable_inputs();
    rig.page.finish_exchange();

    // Reading stays possible for all rows, including client 32.
    QVERIFY(display.read_enabled_1f() && display.read_enabled_3f());
    QVERIFY(p.modules_page()->read_button_enabled());
    QCOMPARE(display.write_enabled_3f(), writes);
    // Lists not read keep their writes off whatever the rights allow, and the rights still say
    // whether the user may tick; once the lists are held again the rights decide once more.
    display.show_not_read();
    QVERIFY(!display.write_enabled_3f());
    QCOMPARE(display.container_3f()->manual_editor()->select_all_box()->isEnabled(), writes);
    display.set_checked_obises_auto_3f({});
    display.set_checked_obises_manual_3f({});
    QCOMPARE(display.write_enabled_3f(), writes);
    QCOMPARE(p.passwords_page()->isEnabled(), writes);
    QCOMPARE(p.reboot_page()->isEnabled(), writes);
    // The module write and the power control inputs depend on the client address alone here: they
    // are on even in the row where the display writes are off.
    QCOMPARE(p.modules_page()->write_button_enabled(), client == 48);
    QCOMPARE(p.control_power_page()->inputs_enabled(), client == 48);
    QCOMPARE(child<QPushButton>(p.passport_page(), "btn_write_coeffs")->isEnabled(), coeffs);
    QCOMPARE(p.lumo_page()->antenna_enabled(), antenna);
}

void TestMeterSettingsPage::network_server_admin_enables_reboot_at_once()
{
    SettingsPageRig rig;
    QVERIFY(!rig.page.reboot_page()->isEnabled());
    QVERIFY(!rig.page.passwords_page()->isEnabled());
    QVERIFY(!rig.page.modules_page()->isEnabled());
    // No meter is identified and no exchange runs, so the reboot page can become enabled only
    // through these two setters.
    rig.page.set_connection_type(CONNECTION_NETWORK_SERVER);
    rig.page.set_client_addr(48);
    QVERIFY(rig.page.reboot_page()->isEnabled());
}

void TestMeterSettingsPage::read_lists_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<bool>("makers");
    QTest::addColumn<Meter_Phase_Build_Types>("meter");
    QTest::addColumn<int>("spodes_major");
    QTest::addColumn<QStringList>("sent");
    // Differs from the chosen page in the rows built by moved(). In the others the two are equal.
    QTest::addColumn<int>("read_page"); // the group the tab's read opens on
    const Meter_Phase_Build_Types three_2{METER_TYPE_3PH, 2};
    const Meter_Phase_Build_Types single{METER_TYPE_1PH, 0};
    // Builds a row whose read stays on the chosen group, so the page number is stored twice: as
    // the choice and as the expected page. Rows that do not depend on the meter type use
    // three-phase build 2 and no SPODES version.
    auto row = [&](const char *name, int page, Version_Communication_Soft v, bool makers, QStringList sent,
                   Meter_Phase_Build_Types meter = {METER_TYPE_3PH, 2}, int spodes = 0) {
        QTest::newRow(name) << page << v << makers << meter << spodes << sent << page;
    };
    // A maker's group of another maker's meter: the tab's read opens on the clock group instead.
    auto moved = [&](const char *name, int page, Version_Communication_Soft v, QStringList sent) {
        // The expected commands are those of the clock group and not of the chosen one, which is
        // why they include D 8 from version 7.6 on.
        QTest::newRow(name) << page << v << false << three_2 << 0 << sent
                            << int(widget_meter_settings::PAGE_DATE_TIME);
    };
    const QString antenna = "T EF4405FFFFFF000000", near = "T EF41", sending = "T EF4400FFFFFF000000";
    row("pulse outputs, maker's", 0, ver(6, 0), true, {"T EF17"});
    moved("pulse outputs, foreign", 0, ver(6, 0), {"D 7", "D 64"});
    row("radio 5.8", 1, ver(5, 8), true, {antenna, near, sending});
    // The sending command stands twice in this list, and the comparison is exact. Dropping the
    // repeat as a duplicate would fail the row.
    row("radio 5.11", 1, ver(5, 11), true, {antenna, near, sending, sending, "T EF44110000000000"});
    // From here the sending state is asked with a longer run of FF bytes than at 5.11, and just
    // once.
    row("radio 6.4", 1, ver(6, 4), true, {antenna, near, "T EF4400FFFFFFFFFFFF"});
    row("radio 7.7", 1, ver(7, 7), true,
        {antenna, near, "T EF4400FFFFFFFFFFFF", "T EF50", "T EF440B000000000000", "D 260"});
    moved("radio, foreign", 1, ver(7, 7), {"D 7", "D 64", "D 8"});
    row("passwords", 2, ver(7, 7), true, {});
    row("clock correction, maker's", 3, ver(6, 0), true, {"T EF0C"});
    row("date and time 7.5", 4, ver(7, 5), false, {"D 7", "D 64"});
    row("date and time 7.6", 4, ver(7, 6), false, {"D 7", "D 64", "D 8"});
    row("load control, foreign 6.8", 5, ver(6, 8), false, {"D 79", "D 80"});
    // Another maker's meter has no tunnel: none of the maker's commands goes to it.
    row("load control, foreign 7.3", 5, ver(7, 3), false, {"D 79", "D 80", "D 110"});
    row("load control, maker's 7.3", 5, ver(7, 3), true,
        {"D 79", "D 80", "T ED910003", "T ED910006", "T ED910007", "D 110", "T EF5100", "T EF5101",
         "T EF5102", "T EF5103"});
    QStringList full{"D 79", "D 80", "T ED910003", "T ED910006", "T ED910007"};
    // Adds fifteen consecutive kinds, 49 to 63. Kinds 65 and 66 follow, and 64 is absent because
    // it belongs to the clock group.
    for (int kind = 49; kind <= 63; ++kind)
        full << QStringLiteral("D %1").arg(kind);
    full << "D 65" << "D 66" << "D 110" << "T EF5100" << "T EF5101" << "T EF5102" << "T EF5103" << "T EF58";
    // The row passes SPODES major version 1, where the 7.3 row above leaves it at 0. The two rows
    // therefore differ in both versions, not in one.
    row("load control, maker's 7.8 with a SPODES version", 5, ver(7, 8), true, full, three_2, 1);
    row("display, maker's", 6, ver(7, 0), true, {"T EF1B", "T EF1C"});
    row("modules 5.9", 7, ver(5, 9), true, {});
    row("modules 6.0", 7, ver(6, 0), true, {"T EF46", "T EF47"});
    row("modules 6.5", 7, ver(6, 5), true, {"T EF4C", "T EF46", "T EF47", "T EF48"});
    row("modules 7.7", 7, ver(7, 7), true, {"T EF4C", "T EF46", "T EF47", "T EF48", "T EF56"});
    row("load profile 6.10", 8, ver(6, 10), true, {"D 22", "T ED4800080902"});
    // The third command does not follow one simple threshold. It is there at 6.11, missing at 7.0
    // and back at 7.1, so each major version needs its own minor limit: 7.0 is above 6.11 and
    // still goes without it.
    row("load profile 6.11", 8, ver(6, 11), true, {"D 22", "T ED4800080902", "T ED4060501002"});
    row("load profile 7.0", 8, ver(7, 0), true, {"D 22", "T ED4800080902"});
    row("load profile 7.1", 8, ver(7, 1), true, {"D 22", "T ED4800080902", "T ED4060501002"});
    moved("event sending, foreign", 9, ver(7, 0), {"D 7", "D 64"});
    row("event sending, maker's", 9, ver(7, 0), true, {"T EF12"});
    row("billing day, maker's", 10, ver(7, 0), true, {"T ED8F0004"});
    row("reboot", 11, ver(7, 0), true, {});
    row("SPODES parameters 7.5", 12, ver(7, 5), false, {"D 46", "D 47"});
    // The same version as the next row, but on another maker's meter, so the two tunnel commands
    // are left out.
    row("SPODES parameters, foreign 7.8", 12, ver(7, 8), false, {"D 46", "D 47"});
    row("SPODES parameters, maker's 7.8", 12, ver(7, 8), true, {"D 46", "D 47", "T EF53", "T EF50"});
    row("passport, foreign 6.6", 13, ver(6, 6), false, {"D 4", "D 5"});
    // A single-phase meter stops after D 67 and D 68. Three-phase build 2 goes on with D 4 and D 5
    // at the same version.
    row("passport, maker's single-phase 6.7", 13, ver(6, 7), true, {"D 67", "D 68"}, single);
    row("passport, maker's three-phase build 2 6.7", 13, ver(6, 7), true, {"D 67", "D 68", "D 4", "D 5"});
    row("differential current 6.7", 14, ver(6, 7), false, {"D 69", "D 70", "D 71", "D 72"});
    QStringList tamper;
    // The kinds are listed one by one because the run has gaps: 89 and 94 are not asked.
    for (int kind : {85, 86, 87, 88, 90, 91, 92, 93, 95, 96, 97, 98})
        tamper << QStringLiteral("D %1").arg(kind);
    row("tamper counters 7.9", 15, ver(7, 9), false, tamper);
    row("tamper counters 8.0", 15, ver(8, 0), false,
        QStringList(tamper) << "D 100" << "D 101" << "D 102" << "D 103");
    row("power quality 6.9", 16, ver(6, 9), false, {"D 73", "D 108", "D 109"});
    // From the 6.9 list to this one the first read and the last two stay the same, and the added
    // kinds go between them. They are asked in pairs with the higher number first, which the exact
    // comparison also fixes.
    row("power quality 7.8", 16, ver(7, 8), false,
        {"D 73", "D 271", "D 270", "D 273", "D 272", "D 275", "D 274", "D 277", "D 276", "D 278", "D 108",
         "D 109"});
    row("IEC 104 7.2", 17, ver(7, 2), true, {"T EF86"});
    row("IEC 104 7.6", 17, ver(7, 6), true, {"T EF86", "T EF52"});
    moved("IEC 104, foreign", 17, ver(7, 6), {"D 7", "D 64", "D 8"});
    row("push 8.0", 18, ver(8, 0), false, {"D 265"});
    row("encryption 8.0", 19, ver(8, 0), false, {"D 266"});
    // Another maker's meter reports no maker's version: the groups of the standard's objects
    // ask for all they show; the others keep their gates.
    const Version_Communication_Soft none = ver(0, 0);
    // D 8 is missing although version 7.6 adds it for a foreign meter, so the absent version does
    // not open every optional object of this group.
    row("date and time, foreign without a version", 4, none, false, {"D 7", "D 64"});
    row("passport, foreign without a version", 13, none, false, {"D 4", "D 5"});
    row("differential current, foreign without a version", 14, none, false, {"D 69", "D 70", "D 71", "D 72"});
    row("tamper counters, foreign without a version", 15, none, false,
        QStringList(tamper) << "D 100" << "D 101" << "D 102" << "D 103");
    row("power quality, foreign without a version", 16, none, false,
        {"D 73", "D 271", "D 270", "D 273", "D 272", "D 275", "D 274", "D 277", "D 276", "D 278", "D 108",
         "D 109"});
    row("push, foreign without a version", 18, none, false, {"D 265"});
    moved("modules, foreign without a version", 7, none, {"D 7", "D 64"});
}

void TestMeterSettingsPage::read_lists()
{
    QFETCH(int, page);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(bool, makers);
    QFETCH(Meter_Phase_Build_Types, meter);
    QFETCH(int, spodes_major);
    QFETCH(QStringList, sent);
    QFETCH(int, read_page);
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(version, makers, meter, spodes_major);
    // Selecting the group must not start a read of its own, or its commands would be mixed with
    // those of the read under test.
    rig.choose_quietly(page);
    QCOMPARE(rig.page.pages()->currentIndex(), page);
    rig.answer_everything();
    // Clears what identification and selection have recorded, so that the checks below see this
    // read alone.
    rig.progress.clear();
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    // Compares order as well as content, since the commands are sent one at a time in list order.
    QCOMPARE(rig.sent(), sent);
    QVERIFY(!rig.page.is_requesting());
    QCOMPARE(rig.page.pages()->currentIndex(), read_page);
    QCOMPARE(rig.page.pages_list()->currentItem()->data(Qt::UserRole).toInt(), read_page);
    // The tab's own read says nothing: it reads a group the meter can answer.
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);
    // Every tunnel read goes to the link as the tunnel object.
    for (const ScriptedLink::Request &r : rig.link.requests())
        if (r.tunnel)
            QCOMPARE(int(r.info), int(request_tavro4));
    // Below the groups' first versions the lists are empty.
    ReadListContext below;
    // The list builder is asked directly here, because the page does not offer these groups at
    // such a version and so could not be made to read them.
    below.version = ver(6, 6);
    for (int empty_group : {14, 15, 16})
        QVERIFY(read_list(empty_group, below).empty());
    // Group 17 starts at 7.2. The meter is marked as detected so that the version, and not a
    // missing meter, is what empties the list.
    below.version = ver(7, 1);
    below.meter_detected = true;
    QVERIFY(read_list(17, below).empty());
}

void TestMeterSettingsPage::progress_steps_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("step");
    // The step is 100 divided by the number of entries, rounded to the nearest whole number: 100 /
    // 3 gives 33, 100 / 6 gives 17, and 12.5 for eight entries goes up to 13. With no entry or one
    // the step is 30, so the bar does not jump straight to its end.
    QTest::newRow("none") << 0 << 30;
    QTest::newRow("one") << 1 << 30;
    QTest::newRow("three") << 3 << 33;
    QTest::newRow("four") << 4 << 25;
    QTest::newRow("six") << 6 << 17;
    QTest::newRow("eight: halves up") << 8 << 13;
}

void TestMeterSettingsPage::progress_steps()
{
    QFETCH(int, entries);
    QFETCH(int, step);
    SettingsPageRig rig;
    // Only the number of entries matters to the step, so the same kind is queued again and again.
    for (int i = 0; i < entries; ++i)
        rig.page.read_queue().push_back({meter_system_time, false});
    rig.page.update_read_progress_step();
    QCOMPARE(rig.page.current_progress_step(), step);
    // The write side keeps its step for fewer than two entries.
    for (int i = 0; i < entries; ++i)
        rig.page.makers_write_queue().push_back({});
    // For two or more entries the write queue gives the same step as the read queue did. For none
    // or one, the 30 set by the read side must still be there.
    rig.page.update_write_progress_step();
    QCOMPARE(rig.page.current_progress_step(), step);
}

void TestMeterSettingsPage::progress_through_a_read()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    rig.choose_quietly(widget_meter_settings::PAGE_SPODES_PARAMS);
    rig.answer_everything();
    rig.progress.clear();
    rig.page.slot_start_requesting_meter_settings();
    // Four entries give a step of 25. The bar reaches 100 with the last answer, and the end of the
    // exchange reports 100 once more.
    QTRY_COMPARE(rig.progress_values(), (QList<int>{0, 25, 50, 75, 100, 100}));

    rig.choose_quietly(widget_meter_settings::PAGE_TIME_CORRECTION);
    rig.page.set_meter_detected(true);
    rig.progress.clear();
    rig.page.slot_start_requesting_meter_settings();
    // A single entry moves the bar by the fixed 30, and the closing report then takes it from 30
    // to 100.
    QTRY_COMPARE(rig.progress_values(), (QList<int>{0, 30, 100}));
    // The last signal with false and 1 is how the page gives the tabs back at the end of an
    // exchange.
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));
}

void TestMeterSettingsPage::makers_writes_in_turn()
{
    // The three commands differ in their last byte so that the sent list shows both the order and
    // that none is repeated.
    SettingsPageRig rig;
    LogCapture log;
    rig.identify(ver(7, 6), true);
    confirm_makers_writes(time_correction);
    auto &queue = rig.page.makers_write_queue();
    for (const char *hex : {"EF0C01", "EF0C02", "EF0C03"})
        queue.push_back({QByteArray::fromHex(hex), REQUEST_WRITE, true, time_correction});
    rig.page.update_write_progress_step();
    QCOMPARE(rig.page.current_progress_step(), 33);
    // The last argument makes the two bytes match as a prefix, so one scripted answer serves all
    // three commands.
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::value(QByteArray::fromHex("EF0C00")), true);
    rig.page.start_progress(0);
    // Removes the value reported by start_progress(), so that the list below begins with the first
    // confirmed write.
    rig.progress.clear();
    // A copy is taken because the entry stays in the queue while its command is on the way and is
    // removed during the confirmation. A reference into the queue would not survive that.
    const widget_meter_settings::WritingDataItem head = queue.front();
    rig.page.send_data(head.info, head.request_type, head.data, head.through_tavro4);
    // Waits for the queue and the progress together, because the queue may become empty before the
    // final 100 is reported.
    QTRY_VERIFY(queue.empty() && !rig.progress.isEmpty() && rig.progress_values().last() == 100);
    QCOMPARE(rig.sent(), (QStringList{"T EF0C01", "T EF0C02", "T EF0C03"}));
    // The step for three writes is 100 / 3 = 33, so two confirmations bring 66, and the end closes
    // the gap to 100.
    QCOMPARE(rig.progress_values().mid(0, 3), (QList<int>{33, 66, 100}));
    // Three commands mean two moves to a next one. The third confirmation finds the queue empty
    // and logs the end instead.
    QCOMPARE(log.count("Writing next data..."), 2);
    QCOMPARE(log.count("All data written"), 1);
    QVERIFY(!rig.page.is_requesting());
}

void TestMeterSettingsPage::failing_dlms_write_shows_one_box_and_sends_the_next()
{
    SettingsPageRig rig;
    ScriptedPrompt prompts;
    rig.identify(ver(7, 6), false);
    // The first write is refused and the second accepted, which shows whether a refusal stops the
    // queue.
    rig.link.answer(meter_time_zone, REQUEST_WRITE, Answer::error(3));
    rig.link.answer(enable_summer_time, REQUEST_WRITE, Answer::done());
    auto &queue = rig.page.dlms_write_queue();
    queue.push_back({0, QVariant(int16_t(180)), REQUEST_WRITE, meter_time_zone});
    queue.push_back({0, QVariant(true), REQUEST_WRITE, enable_summer_time});
    // With a write queued the slot sends the queue and does not read the selected group, as the
    // sent list below confirms.
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(queue.empty());
    QTRY_VERIFY(!rig.page.is_requesting());
    // The refused write is sent once and then dropped. Reads that fail are treated differently and
    // get a second try.
    QCOMPARE(rig.sent(), (QStringList{"W 64", "W 8"}));
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    const ScriptedPrompt::Shown box = prompts.shown.first();
    QCOMPARE(box.icon, Prompt::Icon::Critical);
    QCOMPARE(box.title, QStringLiteral("Ошибка запроса к ПУ"));
    const QStringList lines = box.text.split('\n');
    QCOMPARE(lines.size(), 3);
    // The link's text names its kind of error: "Ошибка" stands once.
    QCOMPARE(lines[0], QStringLiteral("Ошибка доступа: ПУ запретил чтение или запись"));
    QCOMPARE(lines[1], QStringLiteral("Код ошибки: 3"));
    // The box names the object by its OBIS code, here the one of the time zone, so the user can
    // tell which of several writes was refused.
    QCOMPARE(lines[2], QStringLiteral("OBIS: 0.0.1.0.0.255"));
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));

    // A text that does not say it is an error gets the box's word before it.
    prompts.clear();
    rig.link.answer(meter_time_zone, REQUEST_WRITE, Answer::error(cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME));
    queue.push_back({0, QVariant(int16_t(180)), REQUEST_WRITE, meter_time_zone});
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(queue.empty());
    QTRY_VERIFY(!rig.page.is_requesting());
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    QCOMPARE(prompts.shown.first().text.split('\n').value(0), QStringLiteral("Ошибка: ПУ отверг кадр"));
}

// Each failing object of a group is asked twice, then dropped, and one the meter says it lacks
// is asked once; the group ends with one box naming every object that failed, and one that
// answers the second time is not in it.
void TestMeterSettingsPage::failing_reads_are_told_in_one_box()
{
    SettingsPageRig rig;
    ScriptedPrompt prompts;
    // For another maker's meter at 6.9 this group reads three objects, 73, 108 and 109, one for
    // each kind of outcome below.
    rig.identify(ver(6, 9), false);
    rig.choose_quietly(widget_meter_settings::PAGE_POWER_QUALITY);
    // Code 3 is worth a second try, so 73 is asked twice before it is given up. Code 4 on 109
    // means that the meter lacks the object, and it is asked once.
    rig.link.answer(Info_Requesting_Data(73), Answer::error(3));
    rig.link.answer(Info_Requesting_Data(109), Answer::error(4));
    int asked_108 = 0;
    // Counts its calls: the first request for 108 fails with code 3 and the second gets a value,
    // so the object must not appear in the box.
    rig.link.answer(Info_Requesting_Data(108), [&asked_108](const ScriptedLink::Request &) {
        return ++asked_108 == 1 ? Answer::error(3) : Answer::value(1);
    });
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    // Two requests for 73, two for 108 and one for 109. The retry comes directly after the
    // failure, not at the end of the list.
    QCOMPARE(rig.sent(), (QStringList{"D 73", "D 73", "D 108", "D 108", "D 109"}));
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    const ScriptedPrompt::Shown box = prompts.shown.first();
    QCOMPARE(box.icon, Prompt::Icon::Critical);
    QCOMPARE(box.title, QStringLiteral("Ошибка запроса к ПУ"));
    const QStringList lines = box.text.split('\n');
    // Two lines for the two objects that stayed unread, in the order in which they were asked.
    QCOMPARE(lines.size(), 2);
    // The OBIS codes come from the request catalogue, so the expected text follows the table
    // instead of repeating it here.
    const std::string obis_73 = request_catalogue_entry(Info_Requesting_Data(73))->logical_name;
    const std::string obis_109 = request_catalogue_entry(Info_Requesting_Data(109))->logical_name;
    QVERIFY2(lines[0].startsWith(
                 QStringLiteral("OBIS: %1, атрибут 2, Код ошибки: 3").arg(QString::fromStdString(obis_73))),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(
                 QStringLiteral("OBIS: %1, атрибут 2, Код ошибки: 4").arg(QString::fromStdString(obis_109))),
             qPrintable(lines[1]));
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));

    // The next read starts with an empty list: a clean read shows nothing.
    prompts.shown.clear();
    rig.link.answer(Info_Requesting_Data(73), Answer::value(1));
    rig.link.answer(Info_Requesting_Data(109), Answer::value(1));
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);

    // The failures of a read the link cut short are not told by the next connection's read.
    rig.link.answer(Info_Requesting_Data(73), Answer::error(3));
    // Object 73 fails and is noted, then silence on 108 breaks off the read before the closing box
    // could show the note.
    rig.link.answer(Info_Requesting_Data(108), Answer::no_answer());
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.reconnects.count(), 1);
    // Disconnecting has to drop that note. If it stayed, the box at the end of the clean read
    // below would name 73.
    rig.page.slot_disconnect();
    rig.identify(ver(6, 9), false);
    rig.choose_quietly(widget_meter_settings::PAGE_POWER_QUALITY);
    rig.link.answer(Info_Requesting_Data(73), Answer::value(1));
    rig.link.answer(Info_Requesting_Data(108), Answer::value(1));
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);
}

void TestMeterSettingsPage::write_with_reboot_after_writing()
{
    ScriptedPrompt prompts; // no box of the read after it reaches the screen
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true); // the reboot is the maker's command
    rig.link.answer(request_rs485_baudrate, REQUEST_WRITE, Answer::done());
    rig.link.answer(request_spodes_address, REQUEST_WRITE, Answer::done());
    auto &queue = rig.page.dlms_write_queue();
    queue.push_back({0, QVariant(uint8_t(6)), REQUEST_WRITE, request_rs485_baudrate});
    queue.push_back({0, QVariant(uint16_t(17)), REQUEST_WRITE, request_spodes_address});
    // The marker takes effect after the last write: the page sends the reboot command by itself
    // and then asks for a disconnect.
    rig.page.set_reboot_after_writing(true);
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.disconnects.count(), 1);
    // The reboot command follows both writes. Sent earlier, it would cut off the settings still
    // waiting in the queue.
    QCOMPARE(rig.sent(), (QStringList{"W 46", "W 47", "T DA16F9B2"}));
    QVERIFY(rig.page.is_meter_rebooting());
    // The next read with both queues empty clears the reboot marker.
    rig.page.slot_start_requesting_meter_settings();
    QVERIFY(!rig.page.is_meter_rebooting());
}

void TestMeterSettingsPage::command_table()
{
    // A fixed size makes an entry that was added or lost by accident show up here.
    QCOMPARE(int(tavro4_commands.size()), 40);
    // Two kinds may share one command. The command bytes alone therefore do not identify the kind,
    // and an answer needs the kind that was asked.
    QCOMPARE(tavro4_command(request_sending_Lumo_state), tavro4_command(request_speed_params));
    QCOMPARE(tavro4_command(request_ext_module_talmir4g2g_firmware_version), QByteArray::fromHex("B7"));
    // A kind that is read as a standard object has no tunnel command and yields an empty array,
    // not an error.
    QVERIFY(tavro4_command(meter_system_time).isEmpty());

    SettingsPageRig rig;
    // Without a module page that holds gate settings there is nothing to pack, and the result is
    // empty rather than a record of zeros.
    QVERIFY(rig.page.pack_gate_settings().isEmpty());
    RecordPage *shown = show_record_page(rig.page.modules_page(), MODULE_ETHERNET, ExternalModuleSettings());
    shown->gate = true;
    shown->speed = 3;
    shown->frequency = 0x01020304;
    // The record is the command EF56, then one byte of speed (03), then the frequency in four
    // bytes with the highest first: 0x01020304 gives 01 02 03 04.
    QCOMPARE(rig.page.pack_gate_settings(), QByteArray::fromHex("EF560301020304"));
}

void TestMeterSettingsPage::no_answer()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), false);
    rig.choose_quietly(widget_meter_settings::PAGE_DATE_TIME);
    rig.link.answer(meter_system_time, Answer::no_answer());
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.reconnects.count(), 1);
    QVERIFY(!rig.page.is_requesting());
    // The clock group at 7.6 holds D 7, D 64 and D 8. The first got no answer and is still at the
    // head of the queue, so nothing has been removed.
    QCOMPARE(int(rig.page.read_queue().size()), 3);
    QVERIFY(rig.disconnect_timers.isEmpty());
    // A no-answer while nothing is asked is ignored.
    rig.page.no_answer_from_meter();
    // Still one reconnect: with no request open the call must not count as a second missing
    // answer, which would end the exchange.
    QCOMPARE(rig.reconnects.count(), 1);
    QVERIFY(rig.disconnect_timers.isEmpty());
}

// A mute meter: the one reconnect re-reads the group, and its second missing answer ends the
// exchange with the tabs given back; no second reconnect.
void TestMeterSettingsPage::no_answer_after_the_reconnect_ends_it()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), false);
    rig.choose_quietly(widget_meter_settings::PAGE_DATE_TIME);
    // The scripted silence stays in force, so the read after the reconnect meets it again.
    rig.link.answer(meter_system_time, Answer::no_answer());
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.reconnects.count(), 1);
    // The reconnect lands and the window reads the group again.
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    // The second silence is reported through the disconnect timer signal and not as another
    // reconnect. Without this limit a mute meter would keep the page reconnecting forever.
    QTRY_COMPARE(rig.disconnect_timers.count(), 1);
    QCOMPARE(rig.reconnects.count(), 1);
    QVERIFY(!rig.page.is_requesting());
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));
}

// A command answered empty: one reconnect for the group; empty again, the group says so in one
// box, the rest of its list is read and the tabs are given back.
void TestMeterSettingsPage::empty_answer_reconnects_once_per_group()
{
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(ver(6, 5), true);
    rig.choose_quietly(widget_meter_settings::PAGE_TIME_CORRECTION);
    rig.answer_everything();
    // Scripted after answer_everything(), so that this command gets an empty answer while the rest
    // would get a value.
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::empty_tunnel());
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.reconnects.count(), 1);
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    // Leaves time for a delayed reconnect to show itself. Checking at once could miss one that is
    // still waiting on a timer.
    QTest::qWait(50);
    QCOMPARE(rig.reconnects.count(), 1);
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    QVERIFY2(prompts.messages().first().contains(widget_meter_settings::page_name(
                 widget_meter_settings::PAGE_TIME_CORRECTION)),
             qPrintable(prompts.messages().first()));
    // One command for each of the two reads. An empty answer does not make the page ask again
    // within the same read.
    QCOMPARE(rig.sent(), (QStringList{"T EF0C", "T EF0C"}));

    // A later read of the group gets its own reconnect again.
    rig.page.slot_start_requesting_meter_settings();
    // Showing the box closed the group's count, so this read starts with a fresh allowance: the
    // counter goes from 1 to 2.
    QTRY_COMPARE(rig.reconnects.count(), 2);
}

void TestMeterSettingsPage::empty_answers_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<QStringList>("sent");
    // At 6.5 the module group ends with EF48. An empty answer to it is accepted, and the read
    // finishes as usual without a reconnect.
    QTest::newRow("active SIM is skipped") << int(widget_meter_settings::PAGE_MODULES) << false
                                           << QStringList{"T EF4C", "T EF46", "T EF47", "T EF48"};
    QTest::newRow("anything else reconnects") << int(widget_meter_settings::PAGE_TIME_CORRECTION) << true
                                              << QStringList{"T EF0C"};
}

void TestMeterSettingsPage::empty_answers()
{
    QFETCH(int, page);
    QFETCH(bool, reconnect);
    QFETCH(QStringList, sent);
    SettingsPageRig rig;
    rig.identify(ver(6, 5), true);
    rig.choose_quietly(page);
    rig.answer_everything();
    // Both empty answers are scripted in both rows. The module group never sends EF0C and the
    // clock correction never sends EF48, so each row meets just its own.
    rig.link.answer_tunnel(QByteArray::fromHex("EF48"), Answer::empty_tunnel());
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::empty_tunnel());
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    if (reconnect) {
        QTRY_COMPARE(rig.reconnects.count(), 1);
    } else {
        QTRY_VERIFY(rig.finished());
        QVERIFY(rig.reconnects.isEmpty());
    }
    QCOMPARE(rig.sent(), sent);
}

void TestMeterSettingsPage::empty_answer_with_a_pending_write_data()
{
    using A = SettingsPageTestAccess;
    // Each row sets one marker and names the single follow-up that the empty answer must bring: a
    // command, a signal of the radio page or a reconnect.
    QTest::addColumn<A::Marker>("marker");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("mode_before");     // the modes the radio page read, -1 for none
    QTest::addColumn<int>("mode_now");
    QTest::addColumn<bool>("mode_write_open"); // a mode write with commands left
    QTest::addColumn<QStringList>("sent_after"); // what the page sends after the empty answer
    QTest::addColumn<int>("lumo_signals");       // the radio page's read and mode signals
    QTest::addColumn<bool>("reconnect");
    QTest::newRow("antenna written: read it back")
        << A::antenna << ver(7, 6) << -1 << 130 << false << QStringList{"T EF4405FFFFFF000000"} << 0 << false;
    QTest::newRow("sending state: the radio page reads it again")
        << A::lumo_state << ver(7, 6) << -1 << 130 << false << QStringList{"T EF4400FFFFFF000000"} << 1 << false;
    // Commands of the mode change are still waiting, so the empty answer confirms the last one and
    // the radio page signals the next.
    QTest::newRow("mode change: the next mode command")
        << A::connection_mode << ver(7, 6) << -1 << 130 << true << QStringList{"T EF44CB4000FFFFFFFF"} << 1 << false;
    // The earlier mode 2 and the new mode 210 together lead to the reboot. In the next two rows
    // the new mode is 130, and the mode or the speed is read back instead.
    QTest::newRow("mode change to standard from 2: reboot")
        << A::connection_mode << ver(7, 6) << 2 << 210 << false << QStringList{"T DA16F9B2"} << 0 << false;
    // This row and the next lie on both sides of 6.4, where the readback changes from the short
    // sending command to the long one.
    QTest::newRow("mode change from 6.4: read the mode")
        << A::connection_mode << ver(6, 4) << 10 << 130 << false << QStringList{"T EF4400FFFFFFFFFFFF"} << 0 << false;
    QTest::newRow("mode change below 6.4: read the speed")
        << A::connection_mode << ver(6, 3) << 2 << 130 << false << QStringList{"T EF4400FFFFFF000000"} << 0 << false;
    // A factory reset sends nothing more. The page asks for a new connection instead, the one row
    // here that does.
    QTest::newRow("factory reset: reconnect")
        << A::factory_reset << ver(7, 6) << -1 << 130 << false << QStringList{} << 0 << true;
    QTest::newRow("display frequency written: read it back")
        << A::display_frequency << ver(5, 11) << -1 << 130 << false << QStringList{"T EF44110000000000"} << 0 << false;
}

void TestMeterSettingsPage::empty_answer_with_a_pending_write()
{
    QFETCH(SettingsPageTestAccess::Marker, marker);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, mode_before);
    QFETCH(int, mode_now);
    QFETCH(bool, mode_write_open);
    QFETCH(QStringList, sent_after);
    QFETCH(int, lumo_signals);
    QFETCH(bool, reconnect);
    SettingsPageRig rig;
    rig.identify(version, true);
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    {
        // The radio page's state as earlier reads and an unfinished write leave it; a mode
        // read before the last one is what the page remembers when its slider moves.
        const QSignalBlocker quiet(&lumo);
        // Setting two modes in a row leaves the first as the remembered one. A value of -1 skips
        // the first call, so the page then has no earlier mode to compare with.
        if (mode_before >= 0)
            lumo.set_current_mode_v64(uint8_t(mode_before));
        lumo.set_current_mode_v64(uint8_t(mode_now));
        if (mode_write_open)
            lumo.write_connection_mode_param_v64();
    }
    // The spies are attached after the setup, so they count just what the empty answer causes.
    QSignalSpy lumo_reads(&lumo, &Widget_Lumo_Settings::signal_request_sendingDataToLumoState);
    QSignalSpy lumo_modes(&lumo, &Widget_Lumo_Settings::signal_write_connection_mode_param);
    SettingsPageTestAccess::set(rig.page, marker);
    // The write the marker stands for, answered without payload.
    rig.link.answer_next(Answer::empty_tunnel());
    // The command on the way also stands in the queue, as it does in a real write, and the page
    // needs it there when the answer comes.
    rig.page.makers_write_queue().push_back({QByteArray::fromHex("EF4401"), REQUEST_WRITE, true, antenna_type});
    rig.page.send_data(antenna_type, REQUEST_WRITE, QByteArray::fromHex("EF4401"), true);
    // Each row's branch does one thing: wait for it, then the others stay undone.
    QTRY_COMPARE(rig.sent().mid(1), sent_after);
    QTRY_COMPARE(lumo_reads.count() + lumo_modes.count(), lumo_signals);
    QTRY_COMPARE(rig.reconnects.count(), reconnect ? 1 : 0);
    // The waits above stop as soon as a value fits. Checking again after all three catches an
    // extra command or signal that came while a later one was awaited.
    QCOMPARE(rig.sent().mid(1), sent_after);
    QCOMPARE(lumo_reads.count() + lumo_modes.count(), lumo_signals);
}

void TestMeterSettingsPage::stop_and_late_answer()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), false);
    rig.choose_quietly(widget_meter_settings::PAGE_DATE_TIME);
    // The delay keeps the first read on its way long enough for the stop to arrive before its
    // answer.
    rig.link.set_answer_delay_ms(50);
    rig.answer_everything();
    rig.page.slot_start_requesting_meter_settings();
    QVERIFY(rig.page.is_requesting());
    rig.progress.clear();
    rig.page.slot_stop_reading();
    QVERIFY(!rig.page.is_requesting());
    // Stopping fills the bar and then empties it. The same list is checked again after the late
    // answer, which must not move the bar.
    QCOMPARE(rig.progress_values(), (QList<int>{100, 0}));
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));
    // The answer to the abandoned read arrives and is ignored.
    QTest::qWait(120);
    // Had the late answer been taken, the page would have gone on to D 64.
    QCOMPARE(rig.sent(), QStringList{"D 7"});
    QCOMPARE(rig.progress_values(), (QList<int>{100, 0}));
}

void TestMeterSettingsPage::disconnect_resets()
{
    SettingsPageRig rig;
    rig.identify(ver(8, 0), false);
    rig.page.set_meter_number("12345");
    // Starts far down the list, so that disconnecting really has to change the row and runs the
    // code that follows a change of group.
    rig.choose_quietly(widget_meter_settings::PAGE_PUSH);
    // Both write queues and the reboot marker are filled. Any of them left over would send this
    // meter's settings to the next one that connects.
    rig.page.makers_write_queue().push_back({QByteArray::fromHex("EF0C01"), REQUEST_WRITE, true, time_correction});
    rig.page.dlms_write_queue().push_back({0, QVariant(1), REQUEST_WRITE, meter_time_zone});
    rig.page.set_reboot_after_writing(true);
    // A stale read left in the queue must not be sent by the switch to row 0.
    rig.page.read_queue().push_back({meter_system_time, false});
    rig.page.slot_disconnect();
    QCOMPARE(rig.page.pages_list()->currentRow(), 0);
    QCOMPARE(rig.page.pages()->currentIndex(), 0);
    QVERIFY(rig.page.makers_write_queue().empty());
    QVERIFY(rig.page.dlms_write_queue().empty());
    QVERIFY(rig.page.read_queue().empty());
    QVERIFY(!rig.page.is_requesting());
    // The rights go with the connection, so pages that can change the meter are off again until
    // the next one is identified.
    QVERIFY(!rig.page.reboot_page()->isEnabled());
    QVERIFY(!rig.page.modules_page()->isEnabled());
    QVERIFY(!rig.page.lumo_page()->antenna_enabled());
    // The page list keeps the last version's groups.
    QCOMPARE(listed_pages(rig.page), range(0, 19));
    // Gives the event loop time to deliver a request that was started by mistake, before the link
    // is checked for silence.
    QTest::qWait(20);
    QVERIFY(rig.link.requests().isEmpty());
}

void TestMeterSettingsPage::radio_page_follows_the_connection_data()
{
    QTest::addColumn<int>("connection");
    QTest::addColumn<bool>("mode_inputs");
    QTest::newRow("TCP") << int(CONNECTION_TCP) << true;
    QTest::newRow("network server") << int(CONNECTION_NETWORK_SERVER) << false;
    QTest::newRow("v5 radio modem") << int(CONNECTION_LUMOV5) << false;
}

void TestMeterSettingsPage::radio_page_follows_the_connection()
{
    QFETCH(int, connection);
    QFETCH(bool, mode_inputs);
    SettingsPageRig rig;
    rig.identify(ver(6, 9), true);
    rig.page.set_connection_type(CONNECTION_TYPE(connection));
    // The range of the hardware decides the frequency list. With this one the first entry is
    // 863900000 Hz, checked below.
    rig.page.set_freq_range_hw_type(FREQ_RANGE_KZ, QString());
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    QCOMPARE(lumo.version_communication_soft(), ver(6, 9));
    QCOMPARE(lumo.connection_type(), CONNECTION_TYPE(connection));
    QCOMPARE(child<QStackedWidget>(&lumo, "forms")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(&lumo, "frequency_combo")->itemData(0).toUInt(), 863900000u);
    auto *write_mode = child<QPushButton>(&lumo, "btn_write_mode");
    // The mode as a read leaves it: the connection alone decides its write.
    lumo.set_current_mode_v64(0);
    // Taken through a whole exchange, because the write button gets its state in the closing step.
    // Over TCP it comes on, while over the network server and the v5 radio modem it stays off.
    rig.page.disable_inputs();
    QVERIFY(!write_mode->isEnabled());
    rig.page.finish_exchange();
    QCOMPARE(write_mode->isEnabled(), mode_inputs);
    // A mode write left unfinished is dropped on disconnect.
    {
        // Signals are blocked so that the commands of the mode change stay in the page's own list
        // instead of going out.
        const QSignalBlocker quiet(&lumo);
        lumo.set_current_mode_v64(130);
        lumo.write_connection_mode_param_v64();
    }
    // Confirms that an unfinished write exists: five commands are waiting. Without this the zero
    // after the disconnect would prove nothing.
    QCOMPARE(lumo.connection_mode_commands_left(), 5);
    rig.page.slot_disconnect();
    QCOMPARE(lumo.connection_mode_commands_left(), 0);
    QVERIFY(!write_mode->isEnabled());
    QCOMPARE(lumo.antenna_type(), 0);
}

void TestMeterSettingsPage::empty_read_list_leaves_requesting_clear()
{
    SettingsPageRig rig;
    // At 5.9 the module group is offered but has nothing to read, which gives an empty list.
    rig.identify(ver(5, 9), true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    rig.page.slot_start_requesting_meter_settings();
    // Checked without waiting: an empty list has no answer to wait for, so the exchange must be
    // closed before the slot returns. Otherwise the page would stay busy and the tabs locked.
    QVERIFY(!rig.page.is_requesting());
    QCOMPARE(rig.progress_values().last(), 100);
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));
    // The same through the module page's read button and a group switch.
    rig.page.read_external_module_settings();
    QVERIFY(!rig.page.is_requesting());
    // Changes the row the way a user does, with the signals that start a read. The password group
    // has an empty list at any version tried here, so this too must end at once.
    rig.page.pages_list()->setCurrentRow(rig.row_of(widget_meter_settings::PAGE_PASSWORDS));
    QVERIFY(!rig.page.is_requesting());
    QVERIFY(rig.link.requests().isEmpty());
}

void TestMeterSettingsPage::write_after_stop_is_not_decoded_against_a_stale_read()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    QList<int> decoded;
    // Both kinds get a handler that records itself, so the list shows which kind the page took the
    // answer for. Only the write's handler moves the queue on.
    for (Info_Requesting_Data kind : {meter_system_time, time_correction})
        widget_meter_settings::set_answer_handler(kind, [&decoded, kind](widget_meter_settings &page,
                                                                        const QVariant &) {
            decoded << int(kind);
            if (kind == time_correction)
                page.write_next_data();
        });
    rig.choose_quietly(widget_meter_settings::PAGE_DATE_TIME);
    rig.page.slot_start_requesting_meter_settings(); // D 7 stays unanswered
    rig.page.slot_stop_reading();
    // Matches by prefix, because the command carries a third byte, 05, that the scripted key
    // leaves out.
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::value(QByteArray::fromHex("EF0C00")), true);
    rig.page.makers_write_queue().push_back({QByteArray::fromHex("EF0C05"), REQUEST_WRITE, true, time_correction});
    rig.page.send_data(time_correction, REQUEST_WRITE, QByteArray::fromHex("EF0C05"), true);
    QTRY_VERIFY(rig.page.makers_write_queue().empty());
    // If the abandoned read still counted as the open request, the confirmation would be decoded
    // as meter_system_time, and the write queue would never advance.
    QCOMPARE(decoded, QList<int>{int(time_correction)});
    QVERIFY(!rig.page.is_requesting());
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{false, 1}));
}

void TestMeterSettingsPage::failing_makers_command_is_dropped()
{
    SettingsPageRig rig;
    ScriptedPrompt prompts;
    rig.identify(ver(7, 6), true);
    confirm_makers_writes(time_correction);
    // These two answers match whole commands, not a prefix, so the first is refused and the second
    // confirmed.
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C01"), Answer::error(3));
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C02"), Answer::value(QByteArray::fromHex("EF0C00")));
    auto &queue = rig.page.makers_write_queue();
    queue.push_back({QByteArray::fromHex("EF0C01"), REQUEST_WRITE, true, time_correction});
    queue.push_back({QByteArray::fromHex("EF0C02"), REQUEST_WRITE, true, time_correction});
    rig.page.set_reboot_after_writing(true);
    rig.page.slot_start_requesting_meter_settings();
    QTRY_COMPARE(rig.disconnects.count(), 1);
    // The refused command is not repeated. The next one follows it, and the reboot asked for
    // beforehand still comes at the end of the queue.
    QCOMPARE(rig.sent(), (QStringList{"T EF0C01", "T EF0C02", "T DA16F9B2"}));
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
}

void TestMeterSettingsPage::stop_during_empty_answer_wait()
{
    SettingsPageRig rig;
    rig.identify(ver(6, 5), true);
    rig.choose_quietly(widget_meter_settings::PAGE_TIME_CORRECTION);
    // After an empty answer the page waits before it reconnects. The disconnect at 20 ms falls
    // inside the 60 ms wait, and the check at 150 ms comes well after its end.
    rig.page.set_empty_answer_wait_ms(60);
    rig.link.answer_tunnel(QByteArray::fromHex("EF0C"), Answer::empty_tunnel());
    rig.page.slot_start_requesting_meter_settings();
    // The page is the context of the timer, so the call is dropped if the page is destroyed first.
    QTimer::singleShot(20, &rig.page, &widget_meter_settings::slot_disconnect);
    QTest::qWait(150);
    // The pending reconnect has to be cancelled by the disconnect. Otherwise the page would open a
    // connection that the user has just closed.
    QVERIFY(rig.reconnects.isEmpty());
    QVERIFY(!rig.page.is_requesting());
}

void TestMeterSettingsPage::module_answer_log_hides_passwords()
{
    SettingsPageRig rig;
    LogCapture log;
    rig.identify(ver(6, 0), true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    // The escape \x46 ends at the letter s, which is not a hex digit. Sample text starting with a
    // letter from a to f would be read as part of the escape and change the command byte.
    rig.link.answer_tunnel(QByteArray::fromHex("EF46"), Answer::value(QByteArray("\xEF\x46secret-apn-password")));
    rig.link.answer_tunnel(QByteArray::fromHex("EF47"), Answer::value(QByteArray::fromHex("EF4701")));
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    // The command bytes stay readable and the payload is masked. The answer to EF 47 on the next
    // line is logged in full, so the masking depends on the command.
    QVERIFY(log.contains("DATA FROM METER RECIEVED: EF 46 ********"));
    QVERIFY(log.contains("DATA FROM METER RECIEVED: EF 47 01"));
    // Searches all captured lines and not just the masked one, for the text as it stands and for
    // its hex digits.
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("secret") && !line.contains(QByteArray("secret").toHex()), qPrintable(line));
}


void TestMeterSettingsPage::control_and_iec_pages_follow_the_page()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    // Set before the pages are inspected, since these checks concern the parts shown for a meter
    // at 7.8 with a SPODES version.
    rig.page.set_version_spodes(ver(1, 0));
    rig.page.set_connection_type(CONNECTION_TYPE(1));
    Widget_Control_Power &power = *rig.page.control_power_page();
    IEC_Settings_Wgt &iec = *rig.page.iec104_page();
    QCOMPARE(power.version_communication_soft(), ver(7, 8));
    QCOMPARE(int(power.connection_type()), 1);
    QVERIFY(!child<QWidget>(&power, "chain")->isHidden());
    QVERIFY(!child<QWidget>(&power, "mode_8")->isHidden());
    QVERIFY(!child<QWidget>(&power, "limiter_group")->isHidden());
    // Asks whether the filter is enabled relative to its container. A plain isEnabled() would also
    // be false while the whole container is off, and would hide the version rule checked here.
    auto filter_enabled = [&iec] {
        return child<QWidget>(&iec, "send_filter")->isEnabledTo(child<QWidget>(&iec, "iec_parameters"));
    };
    QVERIFY(filter_enabled());
    QVERIFY(!child<QWidget>(&iec, "power_channel")->isHidden());
    // At 7.8 the page builds a complete record of 67 bytes, the same size as the one given to it
    // below.
    QCOMPARE(iec.pack_iec_params().size(), 67);

    // Loads a relay mode so that the write button depends on the exchange, as the next checks
    // need. Mode 0 also fixes the state of the button for switching off.
    power.set_relay_work_mode(0);
    // The IEC record as a read leaves it: the rights alone decide its write.
    iec.set_iec_params(QByteArray(67, 0));
    iec.set_ts_channel_settings(QByteArray::fromHex("000000"));
    // All write inputs go off during an exchange and come back in its closing step, which also
    // applies the rule of the relay mode.
    rig.page.disable_inputs();
    QVERIFY(!child<QWidget>(&power, "write_mode")->isEnabled());
    QVERIFY(!child<QWidget>(&iec, "write_iec")->isEnabled());
    QVERIFY(!child<QWidget>(&iec, "iec_parameters")->isEnabled());
    rig.page.finish_exchange();
    QVERIFY(child<QWidget>(&power, "write_mode")->isEnabled());
    QVERIFY(child<QWidget>(&power, "schedulers")->isEnabled());
    // Mode 0 forbids any switching off, so the page's closing step leaves the button disabled.
    QVERIFY(!child<QWidget>(&power, "disable_relay")->isEnabled());
    QVERIFY(child<QWidget>(&iec, "write_iec")->isEnabled());
    QVERIFY(child<QWidget>(&iec, "send_filter")->isEnabled());

    // Lowering the version on an open page must hide again what 7.8 had shown, so the pages have
    // to react to the setter and not just to identification.
    rig.page.set_version_communication_soft(ver(7, 2));
    QVERIFY(child<QWidget>(&power, "chain")->isHidden());
    QVERIFY(!filter_enabled());
    QVERIFY(child<QWidget>(&iec, "power_channel")->isHidden());
    // Below 7.3 the page shows the ASDU alone and has no record of this meter to keep yet.
    QVERIFY(iec.pack_iec_params().isEmpty());
}

// Builds the main() with the application object that these widgets and the event loop need. The
// moc output of the class above is included right after it.
QTEST_MAIN(TestMeterSettingsPage)
#include "test_meter_settings_page.moc"
