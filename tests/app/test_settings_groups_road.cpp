// The settings groups against meters that lack what the maker's meters hold, through the main
// window over loopback TCP: what a failed read leaves on the page, which buttons stay off, what
// goes to a meter without the maker's tunnel, the boxes an unanswered group shows and the
// progress of every read.

#include "app/main_window.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "connection/device_connector_wgt.h"
#include "display/main_widget_display_data_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_settings_pulse_outputs.h"
#include "tests/app/identified_session.h"
#include "tests/app/meter_road.h"
#include "tests/support/named_child.h"
#include "tests/app/screenshot.h"
#include "tests/support/log_capture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>
#include <iterator>
#include <memory>
#include <vector>

namespace {

const QString not_read = QStringLiteral("не прочитано");

// Every value the page's progress bar was given.
struct ProgressLog
{
    QList<int> values;
    QMetaObject::Connection link;
    explicit ProgressLog(widget_meter_settings &page)
    {
        link = QObject::connect(&page, &widget_meter_settings::signal_progress_bar_value_changed, &page,
                                [this](int v) { values << v; });
    }
    ~ProgressLog() { QObject::disconnect(link); }
    int highest() const { return values.isEmpty() ? -1 : *std::max_element(values.begin(), values.end()); }
};

// The standard meter gives no serial number: the session waits for none.
struct Road : IdentifiedSession
{
    explicit Road(const char *fixture_name, int client = 48) : IdentifiedSession(fixture_name, {}, client) {}
};

// The group chosen on a meter of another maker: the switch reads it at once.
template <class S> bool read_foreign_group(S &s, int page_index)
{
    if (!settings_tab_read(s.window()))
        return false;
    s.page().pages_list()->setCurrentRow(row_of(s.page(), page_index));
    return exchange_ended(s.window());
}

// The meters the unread-values table meets, each with the meter whose groups a used window
// read before it.
enum KindBit { MAKER_7_6 = 1, MAKER_7_8 = 2, MAKER_6_1 = 4, STANDARD = 8, FOREIGN = 16, EVERY = 31 };
struct MeterKind
{
    const char *name;
    const char *fixture;
    int bit;
    const char *earlier;
};
const MeterKind meter_kinds[] = {
    {"maker's 7.6", "maker-7.6.fixture", MAKER_7_6, "settings-7.8.fixture"},
    {"maker's 7.8", "maker-7.8.fixture", MAKER_7_8, "settings-7.6.fixture"},
    {"maker's 6.1", "maker-6.1.fixture", MAKER_6_1, "settings-7.6.fixture"},
    {"standard", "standard.fixture", STANDARD, "settings-7.6.fixture"},
    {"foreign", "foreign.fixture", FOREIGN, "settings-7.6.fixture"},
};

// The values one group shows (by object name) and its writes. Each value says it was not read
// before the group is read; on the meters of unread_on it still does after the read, and on
// those of hidden_on its values are not shown at all.
struct Probe
{
    const char *name;
    int page;
    std::vector<const char *> spins = {};
    std::vector<const char *> lines = {};
    std::vector<const char *> combos = {};
    std::vector<const char *> checks = {}; // half-checked
    std::vector<const char *> marks = {}; // a "не прочитано" label shown
    std::vector<const char *> unticked = {}; // a checkable group box without its tick
    std::vector<const char *> buttons = {};
    int unread_on = 0;
    int entry_enables_on = 0; // where entering every value shown makes the first write live
    int entry_stays_off_on = 0; // where it leaves the first write off: it could send nothing
    int hidden_on = 0;
};
using P = widget_meter_settings;
// clang-format off
const Probe probes[] = {
    {"pulse outputs", P::PAGE_PULSE_OUTPUTS, {}, {"line_led", "line_opto"}, {"cmb_led_mode", "cmb_opto_mode"},
     {}, {}, {}, {"btn_write"}, EVERY},
    {"radio link", P::PAGE_LUMO, {"spb_period"}, {}, {"cmb_modes"}, {"chk_prohibit", "chk_rs485"},
     {"lbl_antenna_not_read", "lbl_mode_not_read"}, {}, {"btn_write_period", "btn_write_antenna", "btn_write_mode"},
     EVERY},
    // A DLMS object from 7.7: the 7.8 meter answers it while its tunnel answers empty.
    {"radio link display number", P::PAGE_LUMO, {}, {"le_fix_number"}, {}, {}, {}, {}, {}, EVERY & ~MAKER_7_8},
    {"clock correction", P::PAGE_TIME_CORRECTION, {"spin_correction"}, {}, {}, {}, {}, {}, {"btn_write"},
     EVERY & ~MAKER_7_6},
    {"date and time", P::PAGE_DATE_TIME, {"edit_date_time"}, {}, {"cmb_time_zone"}, {}, {}, {},
     {"btn_write_date_time", "btn_write_time_zone"}, 0},
    {"summer time", P::PAGE_DATE_TIME, {}, {}, {}, {"chk_summer_time"}, {}, {}, {"btn_write_summer_time"},
     MAKER_6_1 | STANDARD | FOREIGN},
    // The maker's power limiter: another maker's meter has no tunnel to take an entry.
    {"load control limits", P::PAGE_CONTROL_POWER, {"max_power", "period_calc_power", "time_for_enable"}, {}, {},
     {}, {}, {}, {"write_max_power", "write_period_calc_power", "write_time_for_enable"}, EVERY,
     MAKER_7_6 | MAKER_7_8 | MAKER_6_1, STANDARD | FOREIGN},
    {"relay timers", P::PAGE_CONTROL_POWER, {"activation", "duration", "interval"}, {}, {"action"}, {}, {},
     {"scheduler_1", "scheduler_2", "scheduler_3", "scheduler_4"}, {"write_schedulers"}, EVERY},
    // The 6.1 meter reads its module kind without the list of supported ones.
    {"modules", P::PAGE_MODULES, {}, {}, {"module_kind"}, {}, {}, {}, {"btn_write"}, EVERY & ~MAKER_6_1},
    {"load-profile sending", P::PAGE_POWER_PROFILE, {"spin_period"}, {}, {}, {"chk_bit_0"}, {}, {"period_group"},
     {"btn_write_send_interval", "btn_write_list"}, EVERY, MAKER_7_6},
    {"event sending", P::PAGE_SEND_EVENTS, {}, {}, {}, {"chk_journal_0"}, {}, {}, {"btn_write"}, EVERY},
    {"billing day", P::PAGE_BILLING_DAY, {"spin_day", "spin_hour"}, {}, {}, {}, {}, {}, {"btn_write"}, EVERY},
    // A group whose objects the meter has just named missing: an entry does not turn its write on.
    {"SPODES parameters", P::PAGE_SPODES_PARAMS, {"spin_address"}, {}, {"cmb_speed"}, {}, {}, {}, {"btn_write"},
     STANDARD, 0, STANDARD},
    // The password lock and the answer delay are the maker's commands, from 7.6 and 7.8: asked,
    // or not shown.
    {"SPODES lock and delay", P::PAGE_SPODES_PARAMS, {"spin_attempts", "spin_lock_duration", "spin_answer_delay"},
     {}, {}, {}, {}, {}, {"btn_write"}, MAKER_7_6 | MAKER_7_8, 0, 0, MAKER_6_1 | STANDARD | FOREIGN},
    {"passport ratios", P::PAGE_PASSPORT, {"spin_coeff_i", "spin_coeff_u"}, {}, {}, {}, {}, {},
     {"btn_write_coeffs"}, STANDARD, 0, STANDARD},
    {"differential current", P::PAGE_DIFFERENTIAL_CURRENT, {"spin_percent_threshold", "spin_percent_threshold_by_time"},
     {"line_current", "line_percent_current"}, {}, {}, {}, {}, {"btn_write"}, STANDARD, 0, STANDARD},
    {"tamper counters", P::PAGE_TAMPER_COUNTERS, {}, {"terminal_block_cover_count", "meter_box_count", "mag_fields_count"},
     {}, {}, {}, {}, {"terminal_block_cover_reset", "meter_box_reset", "mag_fields_reset"}, STANDARD},
    // Every meter here holds the terminal-block cover's counters alone.
    {"tamper resets", P::PAGE_TAMPER_COUNTERS, {},
     {"meter_box_count", "meter_box_last_time", "mag_fields_count", "mag_fields_last_time"}, {}, {}, {}, {},
     {"meter_box_reset", "mag_fields_reset"}, EVERY},
    // The threshold values are the next row's to check: an entry here would fill them.
    {"power quality", P::PAGE_POWER_QUALITY, {"spin_matched_voltage"}, {"line_total_deviation"},
     {}, {}, {}, {}, {"btn_write_0", "btn_write_1"}, STANDARD, 0, STANDARD},
    // Read and shown on the maker's meters from 7.8; a scaled threshold entered waits for its
    // factor.
    {"quality thresholds", P::PAGE_POWER_QUALITY,
     {"spin_power_interrupt", "spin_overvoltage", "spin_low_voltage", "spin_over_tg", "spin_nonsymmetry"}, {}, {}, {},
     {}, {}, {"btn_write_1", "btn_write_2", "btn_write_3", "btn_write_4", "btn_write_5"}, STANDARD, 0, STANDARD,
     MAKER_7_6},
    {"IEC 104", P::PAGE_IEC104, {"asdu", "power_channel", "current_ratio", "voltage_ratio"}, {},
     {"voltage_unit", "power_unit"}, {}, {}, {}, {"write_iec"}, EVERY},
    {"push", P::PAGE_PUSH, {"spin_port"}, {"line_ip"}, {}, {}, {}, {}, {"btn_write"}, EVERY & ~FOREIGN, 0,
     STANDARD},
    // The key transfer is a method of the security setup the meter has just named missing.
    {"encryption", P::PAGE_ENCRYPTION, {}, {"line_server_name"}, {}, {}, {}, {}, {"btn_write"}, STANDARD},
};
// clang-format on

// What of the probe shows a value as if read; empty when nothing does.
QString unread_faults(QWidget *group, const Probe &probe)
{
    QStringList faults;
    const auto find = [&](const char *name) -> QObject * {
        QObject *found = group->findChild<QObject *>(QLatin1String(name));
        if (!found)
            faults << QStringLiteral("no %1").arg(QLatin1String(name));
        return found;
    };
    for (const char *name : probe.spins)
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(find(name)); spin && spin->text() != not_read)
            faults << QStringLiteral("%1 shows \"%2\"").arg(QLatin1String(name), spin->text());
    for (const char *name : probe.lines) {
        auto *line = qobject_cast<QLineEdit *>(find(name));
        // A masked field keeps its separators when empty.
        QString shown = line ? line->text() : QString();
        if (line && !line->inputMask().isEmpty())
            shown.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
        if (!shown.isEmpty())
            faults << QStringLiteral("%1 shows \"%2\"").arg(QLatin1String(name), line->text());
    }
    for (const char *name : probe.combos)
        if (auto *combo = qobject_cast<QComboBox *>(find(name)); combo && combo->currentIndex() != -1)
            faults << QStringLiteral("%1 shows \"%2\"").arg(QLatin1String(name), combo->currentText());
    for (const char *name : probe.checks)
        if (auto *box = qobject_cast<QCheckBox *>(find(name));
            box && box->checkState() != Qt::PartiallyChecked)
            faults
                << QStringLiteral("%1 is %2").arg(QLatin1String(name), box->isChecked() ? "ticked" : "clear");
    for (const char *name : probe.marks)
        if (auto *mark = qobject_cast<QLabel *>(find(name)); mark && mark->isHidden())
            faults << QStringLiteral("%1 hidden").arg(QLatin1String(name));
    for (const char *name : probe.unticked)
        if (auto *box = qobject_cast<QGroupBox *>(find(name)); box && box->isChecked())
            faults << QStringLiteral("%1 ticked").arg(QLatin1String(name));
    return faults.join(QStringLiteral("; "));
}

// The window leaves its meter and connects to the one on `port`, as a user does with the
// connect button: true once identified.
bool reconnect_to(WindowRig &rig, int port)
{
    MainWindow &w = *rig.window;
    QSignalSpy disconnected(&w, &MainWindow::signal_disconnect);
    rig.connect_button().click();
    if (disconnected.isEmpty() && !disconnected.wait(5000))
        return false;
    // The calls the disconnect queued reach the pages before the next connect.
    bool delivered = false;
    QMetaObject::invokeMethod(
        &w, [&] { delivered = true; }, Qt::QueuedConnection);
    if (!wait_until([&] { return delivered; }, 5000))
        return false;
    rig.panel().findChild<RadioBtn_TCP *>()->set_port(quint16(port));
    return identify(rig);
}

// The window at HIGH (48) or LOW (32) on the meter at `port`, identified; an empty tunnel
// answer is taken as such at once.
bool open_settings_on(WindowRig &rig, int port, int client = 48, const QString &service_password = {})
{
    if (!open_on(rig, port, client, service_password))
        return false;
    rig.window->settings_page()->set_empty_answer_wait_ms(20);
    return true;
}

// The EF 17 commands that carried values (a write), from trace line `from` on; the bare
// command is the group's read.
QStringList pulse_output_writes(const TracedMeter &meter, int from = 0)
{
    QStringList writes;
    for (const QString &line : meter.lines_with(QStringLiteral("tunnel EF 17 "), from))
        if (!line.contains(QStringLiteral("tunnel EF 17 answer"))
            && !line.contains(QStringLiteral("tunnel EF 17 ->")))
            writes << line;
    return writes;
}

// The group chosen on the settings tab, read to its end (after its reconnect and box, where
// its tunnel answers empty). A group already shown is not read again.
bool read_group(MainWindow &w, int page_index)
{
    widget_meter_settings &page = *w.settings_page();
    const int row = row_of(page, page_index);
    if (row < 0 || row == page.pages_list()->currentRow())
        return true;
    page.pages_list()->setCurrentRow(row);
    return wait_until(
        [&] {
            // A reconnect after an empty answer keeps the group's queue: only its end empties it.
            return w.progress() == 100 && !page.is_requesting() && !page.is_page_exchange_running()
                   && page.read_queue().empty() && page.makers_write_queue().empty()
                   && page.dlms_write_queue().empty() && !w.is_tabs_locked()
                   && w.state_text() == QStringLiteral("Готов");
        },
        read_timeout_ms);
}

} // namespace

class TestSettingsGroupsRoad : public QObject
{
    Q_OBJECT
private slots:
    void load_control_without_disconnect_control_data();
    void load_control_without_disconnect_control();
    void failed_reads_show_not_read_data();
    void failed_reads_show_not_read();
    void makers_groups_on_a_foreign_meter();
    void pulse_outputs_answered_empty();
    void summer_time_written_once_held_data();
    void summer_time_written_once_held();
    void groups_of_meters_without_the_objects_data();
    void groups_of_meters_without_the_objects();
    void push_written_where_it_was_read();
    void group_answered_empty_shows_one_box();
    void display_lists_answered_empty();
    void clock_read_asks_each_value_once();
    void encryption_group_asks_its_title_once();
};

void TestSettingsGroupsRoad::load_control_without_disconnect_control_data()
{
    QTest::addColumn<int>("client");
    QTest::newRow("LOW") << 32;
    QTest::newRow("HIGH") << 48;
}

// The standard meter has no 0.0.96.3.10.255: no state, no mode, no limits are shown, and at
// HIGH the relay buttons and the mode write stay off.
void TestSettingsGroupsRoad::load_control_without_disconnect_control()
{
    QFETCH(int, client);
    Road s("standard.fixture", client);
    QVERIFY(s.ready);
    ProgressLog progress(s.page());
    QVERIFY(read_foreign_group(s, widget_meter_settings::PAGE_CONTROL_POWER));
    Widget_Control_Power &p = *s.page().control_power_page();
    QVERIFY2(!p.relay_state_text().contains(QStringLiteral("ОТКЛЮЧЕНО"))
                 && !p.relay_state_text().contains(QStringLiteral("ВКЛЮЧЕНО")),
             qPrintable(p.relay_state_text()));
    QCOMPARE(p.relay_work_mode(), -1);
    for (const char *spin : {"max_power", "period_calc_power", "time_for_enable"})
        QCOMPARE(named<QAbstractSpinBox>(&p, spin)->text(), not_read);
    for (const char *button : {"disable_relay", "enable_relay", "write_mode", "write_max_power"})
        QVERIFY2(!named<QPushButton>(&p, button)->isEnabled(), button);
    QVERIFY(progress.highest() <= 100);
    // One box for the group; the object is named once, with both attributes.
    const QStringList boxes = s.rig.prompts.messages().filter(QStringLiteral("0.0.96.3.10.255"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].count(QStringLiteral("0.0.96.3.10.255")), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("атрибуты 3, 4")), qPrintable(boxes[0]));
}

void TestSettingsGroupsRoad::failed_reads_show_not_read_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("used");
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("service"); // the second service password, which opens the correction
    for (int client : {48, 32})
        for (int kind = 0; kind < int(std::size(meter_kinds)); ++kind)
            for (bool used : {false, true})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2, %3")
                                   .arg(QLatin1String(meter_kinds[kind].name),
                                        used ? QStringLiteral("used window") : QStringLiteral("fresh window"),
                                        client == 48 ? QStringLiteral("HIGH") : QStringLiteral("LOW"))))
                    << kind << used << client << false;
    for (int kind = 0; kind < int(std::size(meter_kinds)); ++kind)
        QTest::newRow(qPrintable(QStringLiteral("%1, fresh window, HIGH, service password 2")
                                     .arg(QLatin1String(meter_kinds[kind].name))))
            << kind << false << 48 << true;
}

// At HIGH, where every write would be on (with the second service password the correction's
// too), and at LOW, in a fresh window and in one that read every group of another meter first:
// before its group is read nothing shows as this meter's; a group whose objects the meter
// lacks, or whose tunnel commands come back empty, or that this meter is not asked for, says
// its values were not read, or does not show them, and each of its writes is off: a press
// sends nothing.
void TestSettingsGroupsRoad::failed_reads_show_not_read()
{
    QFETCH(int, kind);
    QFETCH(bool, used);
    QFETCH(int, client);
    QFETCH(bool, service);
    const MeterKind &k = meter_kinds[kind];
    TracedMeter meter(k.fixture);
    QVERIFY(meter.port() > 0);
    std::unique_ptr<TracedMeter> earlier;
    if (used) {
        earlier = std::make_unique<TracedMeter>(k.earlier);
        QVERIFY(earlier->port() > 0);
    }
    WindowRig rig;
    QVERIFY(open_settings_on(rig, used ? earlier->port() : meter.port(), client,
                             service ? DeviceConnectorWgt::default_service_passwords().at(1) : QString()));
    MainWindow &w = *rig.window;
    widget_meter_settings &page = *w.settings_page();
    if (used) {
        // Every group of the earlier meter read, then this meter on the same window.
        QVERIFY(settings_tab_read(w));
        for (const Probe &probe : probes)
            QVERIFY2(read_group(w, probe.page), probe.name);
        w.meter_tabs().setCurrentIndex(TAB_INFO);
        QVERIFY(reconnect_to(rig, meter.port()));
    }

    // The tab opens on its first group; nothing else of this meter has been read yet.
    QVERIFY(settings_tab_read(w));
    const int first = page.pages()->currentIndex();
    for (const Probe &probe : probes) {
        if (row_of(page, probe.page) < 0 || probe.page == first)
            continue;
        const QString faults = unread_faults(page.pages()->widget(probe.page), probe);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("before the read, %1: %2").arg(probe.name, faults)));
    }
    QStringList unread;
    for (const Probe &probe : probes) {
        if (row_of(page, probe.page) < 0 || !((probe.unread_on | probe.hidden_on) & k.bit))
            continue;
        unread << QLatin1String(probe.name);
        QVERIFY2(read_group(w, probe.page), probe.name);
        QWidget *group = page.pages()->widget(probe.page);
        QCOMPARE(page.pages()->currentWidget(), group);
        const QString faults = unread_faults(group, probe);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(probe.name, faults)));
        if (probe.hidden_on & k.bit) {
            for (const char *name : probe.spins)
                QVERIFY2(named<QWidget>(group, QLatin1String(name))->isHidden(),
                         qPrintable(QStringLiteral("%1: %2 shown").arg(probe.name, name)));
        }
        if (!(probe.unread_on & k.bit))
            continue; // its values not shown: its writes go as the group's other values allow
        // A write of values not read could send nothing: it is off, and a press sends nothing.
        const int from = meter.trace().size();
        for (const char *name : probe.buttons) {
            auto *button = named<QPushButton>(group, QLatin1String(name));
            QVERIFY2(!button->isEnabled(), qPrintable(QStringLiteral("%1: %2 live").arg(probe.name, name)));
            button->click();
        }
        QVERIFY(page.dlms_write_queue().empty() && page.makers_write_queue().empty());
        QVERIFY(!page.is_requesting());
        for (const QString &line : meter.trace().mid(from))
            QVERIFY2(!line.startsWith(QStringLiteral("SET")) && !line.startsWith(QStringLiteral("ACTION")),
                     qPrintable(QStringLiteral("%1: %2").arg(probe.name, line)));
        // A value the user enters is one to write, where the write can take it.
        const int entry = probe.entry_enables_on | probe.entry_stays_off_on;
        if (client == 48 && (entry & k.bit)) {
            for (const char *spin : probe.spins)
                named<QAbstractSpinBox>(group, QLatin1String(spin))->stepBy(1);
            for (const char *combo : probe.combos)
                named<QComboBox>(group, QLatin1String(combo))->setCurrentIndex(0);
            for (const char *name : probe.lines)
                if (auto *line = named<QLineEdit>(group, QLatin1String(name)); !line->isReadOnly())
                    QTest::keyClicks(line, QStringLiteral("10.0.0.9"));
            QCOMPARE(named<QPushButton>(group, QLatin1String(probe.buttons[0]))->isEnabled(),
                     bool(probe.entry_enables_on & k.bit));
        }
    }
    qInfo("not read after the read: %s", qPrintable(unread.join(QStringLiteral(", "))));
    save_shot(w,
              QStringLiteral("settings-groups-%1-%2-%3-%4.png").arg(kind).arg(used).arg(client).arg(service));
}

// Another maker's meter: the maker's tunnel groups are marked and cannot be chosen; the tab
// opens, every time, on the first group the meter can answer, with no box; the event filter's
// read sends no tunnel command, and the pulse outputs' "Считать" says why it sent nothing.
void TestSettingsGroupsRoad::makers_groups_on_a_foreign_meter()
{
    Session s("foreign.fixture", 48);
    QVERIFY(s.ready);
    widget_meter_settings &page = s.page();
    for (int visit = 0; visit < 2; ++visit) {
        QVERIFY(settings_tab_read(s.window()));
        QCOMPARE(page.pages()->currentIndex(), int(widget_meter_settings::PAGE_DATE_TIME));
        QCOMPARE(page.pages_list()->currentItem()->data(Qt::UserRole).toInt(),
                 int(widget_meter_settings::PAGE_DATE_TIME));
        QVERIFY(page.pages_list()->currentItem()->flags() & Qt::ItemIsEnabled);
        QCOMPARE(s.rig.prompts.messages(), QStringList());
        s.window().meter_tabs().setCurrentIndex(TAB_PROFILES); // a tab that reads nothing by itself
    }
    for (int p : {widget_meter_settings::PAGE_PULSE_OUTPUTS, widget_meter_settings::PAGE_LUMO,
                  widget_meter_settings::PAGE_DISPLAY, widget_meter_settings::PAGE_MODULES,
                  widget_meter_settings::PAGE_REBOOT, widget_meter_settings::PAGE_SEND_EVENTS}) {
        QListWidgetItem *item = page.pages_list()->item(row_of(page, p));
        QVERIFY2(!(item->flags() & Qt::ItemIsEnabled), qPrintable(item->text()));
        QVERIFY(!item->toolTip().isEmpty());
    }
    QCOMPARE(s.meter.trace().filter(QStringLiteral("tunnel")), QStringList());
    QVERIFY(settings_tab_read(s.window()));

    const int from = s.meter.trace().size();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_SEND_EVENTS));
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(200);
    QCOMPARE(s.meter.trace().mid(from).filter(QStringLiteral("EF 12")), QStringList());
    QCOMPARE(s.rig.prompts.messages(), QStringList());

    // The pulse outputs' "Считать": nothing sent, one box that says why.
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_PULSE_OUTPUTS));
    QVERIFY(exchange_ended(s.window()));
    const int before = s.meter.trace().size();
    page.read_LED_outputs_params();
    QTest::qWait(200);
    QCOMPARE(s.meter.trace().size(), before);
    QCOMPARE(s.rig.prompts.messages().size(), 1);
    QVERIFY2(s.rig.prompts.messages()[0].contains(QStringLiteral("изготовителя")),
             qPrintable(s.rig.prompts.messages()[0]));
    QVERIFY(!s.window().is_tabs_locked());

    // Its "Записать", once every value is entered: nothing sent either, and the box says why.
    Widget_Settings_Pulse_Outputs *form = page.pulse_outputs_page()->general_form();
    named<QLineEdit>(form, QStringLiteral("line_led"))->setText(QStringLiteral("1000"));
    named<QLineEdit>(form, QStringLiteral("line_opto"))->setText(QStringLiteral("100"));
    named<QComboBox>(form, QStringLiteral("cmb_led_mode"))->setCurrentIndex(0);
    named<QComboBox>(form, QStringLiteral("cmb_opto_mode"))->setCurrentIndex(0);
    auto *write = named<QPushButton>(form, QStringLiteral("btn_write"));
    QVERIFY(write->isEnabled());
    s.rig.prompts.clear();
    write->click();
    QTest::qWait(200);
    QCOMPARE(s.meter.trace().size(), before);
    QCOMPARE(s.rig.prompts.messages().size(), 1);
    QVERIFY2(s.rig.prompts.messages()[0].contains(QStringLiteral("изготовителя")),
             qPrintable(s.rig.prompts.messages()[0]));
    QVERIFY(!s.window().is_tabs_locked());
}

// The maker's 7.6 meter answers the pulse outputs' command empty. After the group's box its
// "Записать" sends nothing; values the user enters go out as entered, and the write the meter
// leaves unanswered after its reconnect ends with the group's box, not "Запись выполнена".
void TestSettingsGroupsRoad::pulse_outputs_answered_empty()
{
    Session s("maker-7.6.fixture", 48);
    QVERIFY(s.ready);
    s.page().set_empty_answer_wait_ms(20);
    QSignalSpy status(&s.page(), &widget_meter_settings::signal_write_status);
    QVERIFY(settings_tab_read(s.window()));
    QVERIFY(
        wait_until([&] { return !s.rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty(); },
                   read_timeout_ms));
    QVERIFY(exchange_ended(s.window()));
    Widget_Settings_Pulse_Outputs *form = s.page().pulse_outputs_page()->general_form();
    auto *write = named<QPushButton>(form, QStringLiteral("btn_write"));
    QVERIFY(!write->isEnabled());
    write->click();
    QTest::qWait(200);
    QCOMPARE(pulse_output_writes(s.meter), QStringList());

    // Entered in full, the values are the user's to write.
    s.rig.prompts.clear();
    named<QLineEdit>(form, QStringLiteral("line_led"))->setText(QStringLiteral("1000"));
    QVERIFY(!write->isEnabled());
    named<QLineEdit>(form, QStringLiteral("line_opto"))->setText(QStringLiteral("100"));
    named<QComboBox>(form, QStringLiteral("cmb_led_mode"))->setCurrentIndex(0);
    named<QComboBox>(form, QStringLiteral("cmb_opto_mode"))->setCurrentIndex(1);
    QVERIFY(write->isEnabled());
    write->click();
    QVERIFY(
        wait_until([&] { return !s.rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty(); },
                   read_timeout_ms));
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(200);
    const QStringList sent = pulse_output_writes(s.meter);
    QCOMPARE(sent.size(), 2); // before and after the reconnect
    for (const QString &line : sent)
        QVERIFY2(line.contains(QStringLiteral("tunnel EF 17 00 01 E8 03 64 00")), qPrintable(line));
    for (const QList<QVariant> &said : status)
        QVERIFY(said.first().toString() != QStringLiteral("Запись выполнена"));
    QVERIFY(s.window().state_text() != QStringLiteral("Запись выполнена"));
    QVERIFY(!s.window().is_tabs_locked());
    // A later read does not send the write again.
    const int from = s.meter.trace().size();
    s.page().read_LED_outputs_params();
    QVERIFY(wait_until([&] { return !s.meter.lines_with(QStringLiteral("tunnel EF 17"), from).isEmpty(); },
                       read_timeout_ms));
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(pulse_output_writes(s.meter, from), QStringList());
}

void TestSettingsGroupsRoad::summer_time_written_once_held_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("earlier"); // read in the same window first, when given
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("shown"); // the box after the read
    QTest::newRow("standard, fresh window, HIGH")
        << "standard.fixture" << QString() << 48 << int(Qt::PartiallyChecked);
    QTest::newRow("standard after the maker's 7.6, HIGH")
        << "standard.fixture"
        << "settings-7.6.fixture" << 48 << int(Qt::PartiallyChecked);
    QTest::newRow("maker's 7.6 after the standard one, HIGH") << "settings-7.6.fixture"
                                                              << "standard.fixture" << 48 << int(Qt::Checked);
    QTest::newRow("maker's 7.6, LOW") << "settings-7.6.fixture" << QString() << 32 << int(Qt::Checked);
}

// The summer-time permission shows what this meter sent, or that it was not read, whatever the
// window met before; a write sends it only once it is held, and only at HIGH.
void TestSettingsGroupsRoad::summer_time_written_once_held()
{
    QFETCH(QString, fixture);
    QFETCH(QString, earlier);
    QFETCH(int, client);
    QFETCH(int, shown);
    TracedMeter meter(qPrintable(fixture));
    std::unique_ptr<TracedMeter> first;
    if (!earlier.isEmpty())
        first = std::make_unique<TracedMeter>(qPrintable(earlier));
    WindowRig rig;
    QVERIFY(open_settings_on(rig, first ? first->port() : meter.port(), client));
    MainWindow &w = *rig.window;
    if (first) {
        QVERIFY(settings_tab_read(w));
        QVERIFY(read_group(w, widget_meter_settings::PAGE_DATE_TIME));
        w.meter_tabs().setCurrentIndex(TAB_INFO);
        QVERIFY(reconnect_to(rig, meter.port()));
    }
    QVERIFY(settings_tab_read(w));
    QVERIFY(read_group(w, widget_meter_settings::PAGE_DATE_TIME));
    Widget_Setting_Meter_DateTime *clock = w.settings_page()->date_time_page();
    auto *box = named<QCheckBox>(clock, QStringLiteral("chk_summer_time"));
    auto *write = named<QPushButton>(clock, QStringLiteral("btn_write_summer_time"));
    QCOMPARE(int(box->checkState()), shown);
    QCOMPARE(write->isEnabled(), client == 48 && shown != Qt::PartiallyChecked);
    write->click();
    if (client != 48 || shown != Qt::PartiallyChecked)
        return;
    QTest::qWait(200);
    QCOMPARE(meter.lines_with(QStringLiteral("SET 8 0.0.1.0.0.255 8")), QStringList());
    // The user's choice is one to write.
    box->click();
    QCOMPARE(box->checkState(), Qt::Checked);
    QVERIFY(write->isEnabled());
    write->click();
    QVERIFY(wait_until([&] { return !meter.lines_with(QStringLiteral("SET 8 0.0.1.0.0.255 8")).isEmpty(); },
                       read_timeout_ms));
    QVERIFY(exchange_ended(w));
    QCOMPARE(meter.lines_with(QStringLiteral("SET 8 0.0.1.0.0.255 8")).size(), 1);
}

void TestSettingsGroupsRoad::groups_of_meters_without_the_objects_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("asked");   // a GET the read must send
    QTest::addColumn<QString>("field");   // a field that shows what the meter sent ...
    QTest::addColumn<QString>("shown");   // ... as this text
    QTest::addColumn<QString>("missing"); // an object the box names; empty: no box
    QTest::addColumn<QString>("write");   // a write live once the read showed its values
    const QString foreign = QStringLiteral("foreign.fixture"), standard = QStringLiteral("standard.fixture");
    QTest::newRow("differential current, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_DIFFERENTIAL_CURRENT)
        << "GET 3 1.0.91.7.131.255 2" << "line_current" << "12" << QString() << "btn_write";
    QTest::newRow("tamper counters, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_TAMPER_COUNTERS)
        << "GET 1 0.0.96.20.5.255 2" << "terminal_block_cover_count" << "3" << "0.0.96.20.0.255"
        << "terminal_block_cover_reset";
    QTest::newRow("quality thresholds, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_POWER_QUALITY)
        << "GET 3 1.0.12.35.0.255 2" << "spin_overvoltage" << "253" << QString() << QString();
    QTest::newRow("push, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.0.25.9.0.255 3"
        << "line_ip" << "10.0.0.1" << QString() << QString();
    QTest::newRow("push on channel 7, foreign")
        << foreign << QStringList{"--error", "get:0.0.25.9.0.255:3:4"}
        << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.7.25.9.0.255 3" << "line_ip" << "10.0.0.7"
        << QString() << QString();
    QTest::newRow("push, on neither")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.7.25.9.0.255 3"
        << "line_ip" << "..." << "0.7.25.9.0.255" << QString();
    QTest::newRow("load control, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_CONTROL_POWER)
        << "GET 70 0.0.96.3.10.255 4" << QString() << QString() << "0.0.96.3.10.255" << QString();
    QTest::newRow("SPODES parameters, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_SPODES_PARAMS)
        << "GET 23 0.1.22.0.0.255 9" << QString() << QString() << "0.1.22.0.0.255" << QString();
    QTest::newRow("passport ratios, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_PASSPORT) << "GET 1 1.0.0.4.3.255 2"
        << QString() << QString() << "1.0.0.4.2.255" << QString();
    QTest::newRow("encryption, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_ENCRYPTION)
        << "GET 64 0.0.43.0.2.255 5" << QString() << QString() << "0.0.43.0.2.255" << QString();
}

// Meters of other makers, which report no maker's version: each group asks for the objects it
// shows, each once per read, shows what the meter sent, and names what it lacks in one box.
void TestSettingsGroupsRoad::groups_of_meters_without_the_objects()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, extra);
    QFETCH(int, page);
    QFETCH(QString, asked);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, missing);
    QFETCH(QString, write);
    IdentifiedSession s(qPrintable(fixture), extra, 48);
    QVERIFY(s.ready);
    QVERIFY(row_of(s.page(), page) >= 0);
    QVERIFY(settings_tab_read(s.window()));
    s.rig.prompts.clear();
    const int from = s.meter.trace().size();
    s.page().pages_list()->setCurrentRow(row_of(s.page(), page));
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(200);
    const QStringList sent = s.meter.trace().mid(from);
    QCOMPARE(s.meter.lines_with(asked, from).size(), 1);
    QStringList twice;
    for (const QString &line : sent)
        if (line.startsWith(QStringLiteral("GET")) && sent.count(line) > 1 && !twice.contains(line))
            twice << line;
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    QVERIFY(sent.filter(QStringLiteral("tunnel")).isEmpty());
    QWidget *group = s.page().pages()->widget(page);
    QCOMPARE(s.page().pages()->currentWidget(), group);
    if (!field.isEmpty()) {
        QWidget *w = named<QWidget>(group, field);
        const QString text = qobject_cast<QLineEdit *>(w) ? static_cast<QLineEdit *>(w)->text()
                                                          : named<QAbstractSpinBox>(group, field)->text();
        QCOMPARE(text.isEmpty() || text == not_read ? QString() : text, shown);
    }
    const QStringList boxes = s.rig.prompts.messages();
    if (missing.isEmpty()) {
        QCOMPARE(boxes, QStringList());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(missing), qPrintable(boxes[0]));
    }
    if (!write.isEmpty())
        QVERIFY2(named<QPushButton>(group, write)->isEnabled(), qPrintable(write));
    QVERIFY(!s.window().is_tabs_locked());
}

// The push setup another maker's meter keeps on channel 7 is the one written.
void TestSettingsGroupsRoad::push_written_where_it_was_read()
{
    IdentifiedSession s("foreign.fixture", {"--error", "get:0.0.25.9.0.255:3:4"}, 48);
    QVERIFY(s.ready);
    QVERIFY(settings_tab_read(s.window()));
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_PUSH));
    QVERIFY(exchange_ended(s.window()));
    QWidget *group = s.page().pages()->widget(widget_meter_settings::PAGE_PUSH);
    QCOMPARE(named<QLineEdit>(group, QStringLiteral("line_ip"))->text(), QStringLiteral("10.0.0.7"));
    const int from = s.meter.trace().size();
    named<QSpinBox>(group, QStringLiteral("spin_port"))->setValue(5000);
    named<QPushButton>(group, QStringLiteral("btn_write"))->click();
    QVERIFY(exchange_ended(s.window()));
    QVERIFY(wait_until([&] { return !s.meter.lines_with(QStringLiteral("SET 40"), from).isEmpty(); },
                       read_timeout_ms));
    const QStringList written = s.meter.lines_with(QStringLiteral("SET 40"), from);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written[0].startsWith(QStringLiteral("SET 40 0.7.25.9.0.255 3 "))
                 && written[0].endsWith(QStringLiteral("-> 0")),
             qPrintable(written[0]));
}

// The maker's 7.6 meter answers the power limiter's tunnel commands empty: after the one
// reconnect the group shows one box and sends none of its other tunnel commands.
void TestSettingsGroupsRoad::group_answered_empty_shows_one_box()
{
    Session s("maker-7.6.fixture", 48);
    QVERIFY(s.ready);
    s.page().set_empty_answer_wait_ms(20);
    ProgressLog progress(s.page());
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_CONTROL_POWER));
    QVERIFY(settings_tab_read(s.window()));
    QTest::qWait(300);
    QVERIFY(exchange_ended(s.window()));
    const QStringList boxes = s.rig.prompts.messages().filter(QStringLiteral("не ответил на команду группы"));
    QCOMPARE(boxes,
             QStringList{QStringLiteral("Счётчик не ответил на команду группы \"Управление нагрузкой\".")});
    // The first command before and after the reconnect, then none of the group's others; its
    // DLMS reads went on.
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel ED 91 00 03")).size(), 2);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel ED 91 00 06")), QStringList());
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel EF 51")), QStringList());
    QCOMPARE(s.page().control_power_page()->relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QVERIFY(progress.highest() <= 100);
    QVERIFY(!s.window().is_tabs_locked());
}

// The maker's 7.8 meter answers the display lists' commands empty. After the group's one box
// both lists say they were not read, keep none of the ticks shown before, and are not written,
// not by "Записать все" either, which says why; a box the user ticks makes its own list writable.
void TestSettingsGroupsRoad::display_lists_answered_empty()
{
    Session s("maker-7.8.fixture", 48);
    QVERIFY(s.ready);
    s.page().set_empty_answer_wait_ms(20);
    MainWidgetDisplayDataWgt &d = *s.page().display_page();
    QCOMPARE(d.type_phase_meter(), METER_TYPE_3PH);
    DisplayListEditor *lists[] = {d.container_3f()->auto_editor(), d.container_3f()->manual_editor()};
    d.set_checked_obises_auto_3f({"1.0.1.8.0.255", "0.0.96.1.0.255"});
    d.set_checked_obises_manual_3f({"1.0.1.8.0.255", "0.0.96.1.0.255"});
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_DISPLAY));
    QVERIFY(settings_tab_read(s.window()));
    QVERIFY(
        wait_until([&] { return !s.rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty(); },
                   read_timeout_ms));
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(s.rig.prompts.messages().filter(QStringLiteral("не ответил")).size(), 1);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel EF 1C")), QStringList());
    for (DisplayListEditor *list : lists) {
        QVERIFY(list->not_read_label()->isVisible());
        QCOMPARE(list->not_read_label()->text(), not_read);
        QVERIFY(list->checked_in_group(-1).empty());
        QVERIFY(!list->write_button()->isEnabled());
        QVERIFY(list->select_all_box()->isEnabled());
    }

    s.rig.prompts.clear();
    const int from = s.meter.trace().size();
    d.presets_panel()->write_all_button()->click();
    QCOMPARE(s.rig.prompts.messages(),
             QStringList{QStringLiteral("Списки дисплея не прочитаны: считайте их или выберите пресет.")});
    QVERIFY(s.page().makers_write_queue().empty());
    QVERIFY(!s.window().is_tabs_locked());
    QTest::qWait(200);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel"), from), QStringList());

    lists[1]->parameter_boxes()[0]->click();
    QVERIFY(lists[1]->write_button()->isEnabled() && lists[1]->not_read_label()->isHidden());
    QVERIFY(!lists[0]->write_button()->isEnabled());
}

// One "Считать" of the clock group: the clock and the time zone are each asked once.
void TestSettingsGroupsRoad::clock_read_asks_each_value_once()
{
    Road s("standard.fixture", 48);
    QVERIFY(s.ready);
    QVERIFY(read_foreign_group(s, widget_meter_settings::PAGE_DATE_TIME));
    QTest::qWait(200);
    const int from = s.meter.trace().size();
    ProgressLog progress(s.page());
    named<QPushButton>(s.page().date_time_page(), QStringLiteral("btn_read"))->click();
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(300);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 8 0.0.1.0.0.255 2"), from).size(), 1);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 8 0.0.1.0.0.255 3"), from).size(), 1);
    QVERIFY(progress.highest() <= 100);
}

// The encryption group of the maker's 8.2 meter asks for the server's system title, once.
void TestSettingsGroupsRoad::encryption_group_asks_its_title_once()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    Session s("modules_2g4g-8.2.fixture", 48);
    QVERIFY(s.ready);
    QVERIFY(row_of(s.page(), widget_meter_settings::PAGE_ENCRYPTION) >= 0);
    const int from = s.meter.trace().size();
    ProgressLog progress(s.page());
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_ENCRYPTION));
    QVERIFY(settings_tab_read(s.window()));
    QTest::qWait(300);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 64 0.0.43.0.2.255 5"), from).size(), 1);
    QCOMPARE(log.count(QStringLiteral("Requesting \"server_system_title\"")), 1);
    QCOMPARE(log.count(QStringLiteral("Requesting \"\"")), 0);
    QVERIFY(progress.highest() <= 100);
}

QTEST_MAIN(TestSettingsGroupsRoad)
#include "test_settings_groups_road.moc"
