/*
 * Builds the meter settings page, a list of groups beside a stack of sub-pages, and decides which
 * rows show and which inputs may be used. Setters store version, phase, build, client address and
 * password flags; the update_ methods and enable_inputs turn these into visible rows and enabled
 * controls. A request signal raises a count and makes the page busy; EndInHand, held while its end
 * is handled, lowers the count and closes an exchange that waits for nothing more. Phase and build
 * belong before the version, and the connection type before the client address, because the later
 * setter reads the earlier value.
 */
#include "pages/settings/widget_meter_settings.h"

#include "common/wait_events.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/log.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/read_lists.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_change_passwords.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Keys are the Page values. The literals are stored untranslated and only marked for the
// translation tools; page_name translates them at the moment of the call.
const std::map<int, const char *> &page_names()
{
    // A local static is filled once, on the first call, so the reference handed out stays valid
    // for later callers.
    static const std::map<int, const char *> names = {
        {0, QT_TRANSLATE_NOOP("QObject", "Настройки импульсных выходов")},
        {1, QT_TRANSLATE_NOOP("QObject", "Настройки Lumo")},
        {2, QT_TRANSLATE_NOOP("QObject", "Смена пароля")},
        {3, QT_TRANSLATE_NOOP("QObject", "Поправка точности хода часов")},
        {4, QT_TRANSLATE_NOOP("QObject", "Установка даты и времени")},
        {5, QT_TRANSLATE_NOOP("QObject", "Управление нагрузкой")},
        {6, QT_TRANSLATE_NOOP("QObject", "Установка данных дисплея")},
        {7, QT_TRANSLATE_NOOP("QObject", "Настройки модуля/модема связи")},
        {8, QT_TRANSLATE_NOOP("QObject", "Настройка профиля нагрузки")},
        {9, QT_TRANSLATE_NOOP("QObject", "Настройка отправки событий")},
        {10, QT_TRANSLATE_NOOP("QObject", "Расчетный день и час")},
        {11, QT_TRANSLATE_NOOP("QObject", "Перезагрузка ПУ")},
        {12, QT_TRANSLATE_NOOP("QObject", "Параметры СПОДЭС")},
        {13, QT_TRANSLATE_NOOP("QObject", "Паспортные данные")},
        {14, QT_TRANSLATE_NOOP("QObject", "Дифференциальный ток")},
        {15, QT_TRANSLATE_NOOP("QObject", "Счетчики вмешательств")},
        {16, QT_TRANSLATE_NOOP("QObject", "Показатели качества электроэнергии")},
        {17, QT_TRANSLATE_NOOP("QObject", "Настройки МЭК 104")},
        {18, QT_TRANSLATE_NOOP("QObject", "Настройки Push-уведомлений")},
        {19, QT_TRANSLATE_NOOP("QObject", "Настройки шифрования")},
    };
    return names;
}

// Used by update_antenna_input: over these connections the antenna choice needs a newer meter
// version than over the others.
bool is_radio_connection(CONNECTION_TYPE type)
{
    return type == CONNECTION_VAVOZ4_TYPE2 || type == CONNECTION_VAVOZ4_TYPE2_GROUP
           || type == CONNECTION_VAVOZ4_TYPE1 || type == CONNECTION_NETWORK_SERVER
           || type == CONNECTION_LUMOV5;
}

// Tells whether the maker's meter takes transformation ratios: three-phase with build 2 never
// fails the test, three-phase with build 1 does, and a single-phase meter fails it whatever its
// build.
bool ratio_build(const Meter_Phase_Build_Types &pb)
{
    return pb.phase == METER_TYPE_3PH && (pb.build == 2 || pb.build == 3 || pb.build == 6);
}

} // namespace

// A number without an entry gives an empty string rather than an error; that covers the -1 that
// current_page returns when no row is chosen.
QString widget_meter_settings::page_name(int page)
{
    const auto found = page_names().find(page);
    return found == page_names().end() ? QString() : QObject::tr(found->second);
}

widget_meter_settings::widget_meter_settings(QWidget *parent) : QWidget(parent)
{
    // Advances the counter by which the answer dispatch sees that a decoder has already moved the
    // exchange on. A request and a requested disconnect both count as such a move.
    const auto moved = [this] { ++exchange_moves; };
    const auto sent = [this] {
        ++exchange_moves;
        request_sent();
    };
    // Whatever path sends it, every request of the page passes here first.
    connect(this, &widget_meter_settings::signal_write_data_via_tavro4, this, sent);
    // The signal has three overloads and this hooks the four-argument one: a request has to be
    // emitted in that form to be counted and to make the page busy.
    connect(this,
            qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                &widget_meter_settings::signal_write_data_via_PDU),
            this, sent);
    // After these the window connects again or ends the link: no answer of the page is awaited.
    const auto renewal = [this] {
        // With the flag set and the count at zero, end_if_stalled leaves the exchange alone until
        // the window has renewed or closed the link; the next request sent clears the flag.
        link_renewal_asked = true;
        requests_out = 0;
    };
    connect(this, &widget_meter_settings::signal_disconnect, this, moved);
    connect(this, &widget_meter_settings::signal_timer_disconnect_start, this, moved);
    connect(this, &widget_meter_settings::signal_disconnect, this, renewal);
    connect(this, &widget_meter_settings::signal_timer_disconnect_start, this, renewal);
    connect(this, &widget_meter_settings::signal_reconnect, this, renewal);
    update_read_progress_step();
    // The order matters: wire_pages connects signals of the objects that build_pages creates, and
    // the calls below it use the same pointers.
    build_pages();
    wire_pages();

    // Writing starts switched off, since neither the access level nor the meter is known yet;
    // enable_inputs opens what the stored context allows.
    passwords->setEnabled(false);
    time_correction_wgt->set_write_enabled(false);
    date_time->set_write_controls_enabled(false);
    display->set_write_enabled_3f(false);
    display->set_write_enabled_1f(false);
    date_time->set_date_time_enabled(false);

    pages_stack = new QStackedWidget(this);
    // The position here becomes the stack index and must equal the Page value, because
    // leave_makers_group passes a page number straight to setCurrentIndex. A new group goes into
    // this list at the place its enum value gives it, for example PAGE_DISPLAY = 6 as the seventh
    // entry.
    const QList<QWidget *> in_order = {
        pulse_outputs, lumo,          passwords,   time_correction_wgt,  date_time,
        control_power, display,       modules,     power_profile,        send_events,
        billing_day,   rebooter,      spodes_params, passport,           differential_current,
        tamper_counters, power_quality, iec104,    push,                 encryption};
    for (QWidget *page : in_order)
        pages_stack->addWidget(page);

    page_list = new QListWidget(this);
    for (int page = 0; page < PAGE_COUNT; ++page) {
        auto *item = new QListWidgetItem(page_name(page), page_list);
        // The page number travels with the item, since rows shift when update_page_list removes or
        // appends groups. Code that needs the page reads this value and not the row.
        item->setData(Qt::UserRole, page);
    }
    // Connected after the stack exists and the list is filled: the setCurrentRow below changes the
    // row from none to 0, so the slot already runs during construction.
    connect(page_list, &QListWidget::currentRowChanged, this,
            &widget_meter_settings::current_setting_changed);
    page_list->setCurrentRow(0);
    page_list->setFixedWidth(310);

    modules->setEnabled(false);
    modules->set_widgets_enabled(false);
    modules->clear_read_values();
    power_profile->set_write_enabled(false);
    rebooter->setEnabled(false);
    // Before any meter has answered, no group shows a default as if it were read.
    clear_all_group_values();
    // With no meter detected yet, this hides the password lock and answer delay rows.
    update_makers_rows();

    auto *scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the size of the scroll area, so scroll bars appear only when the window
    // is smaller than the content's minimum size.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *row = new QHBoxLayout(content);
    row->addWidget(page_list);
    row->addWidget(pages_stack);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
}

// Nothing is deleted by hand: the sub-pages, the list and the stack sit in this widget's tree of
// children, and Qt deletes them with it.
widget_meter_settings::~widget_meter_settings() = default;

void widget_meter_settings::build_pages()
{
    // The order in which the sub-pages are made and wired.
    pulse_outputs = new MainWgt_Settings_Pulse_Outputs(this);
    lumo = new Widget_Lumo_Settings(this);
    passwords = new Widget_Change_Passwords(this);
    time_correction_wgt = new Widget_Time_Correction(this);
    date_time = new Widget_Setting_Meter_DateTime(this);
    control_power = new Widget_Control_Power(this);
    billing_day = new CalculationDateTimeWgt(this);
    display = new MainWidgetDisplayDataWgt(this);
    modules = new ExternalModulesWgt(this);
    power_profile = new PowerProfileSettingsWgt(this);
    send_events = new SendEventsFilterWgt(this);
    rebooter = new MeterRebooterWgt(this);
    spodes_params = new SPODES_Params_Settings(this);
    passport = new PassportDataWgt(this);
    differential_current = new DifferentialCurrentParamsWgt(this);
    tamper_counters = new InterventionCounterWgt(this);
    power_quality = new ElectricityQualityIndicatorsWidget(this);
    iec104 = new IEC_Settings_Wgt(this);
    push = new PushSettingsWgt(this);
    encryption = new SecuritySetupSettingsWgt(this);
}

void widget_meter_settings::wire_pages()
{
    // The read buttons and the signals re-emitted to the main window. The write buttons reach
    // the payload builders, which wire themselves.
    connect(pulse_outputs, &MainWgt_Settings_Pulse_Outputs::signal_read_data, this,
            &widget_meter_settings::read_LED_outputs_params);
    // Without the association object's route the window changes a password by the maker's
    // commands, which another maker's meter does not take. The window runs the change; the page
    // is busy until it hears the change's end.
    connect(passwords, &Widget_Change_Passwords::change_low_password, this, [this] {
        if (refuse_makers_command())
            return;
        // The busy state is set before the signal goes out. A directly connected receiver may run
        // its dialog to the end inside the emit and report the result from there;
        // end_password_change ignores such a report unless the change is already marked as
        // running.
        begin_password_change();
        emit signal_dialog_low_pass();
    });
    connect(passwords, &Widget_Change_Passwords::change_high_password, this, [this] {
        if (refuse_makers_command())
            return;
        begin_password_change();
        emit signal_dialog_high_pass();
    });
    connect(time_correction_wgt, &Widget_Time_Correction::read_time_correction, this,
            &widget_meter_settings::read_time_correction);
    connect(date_time, &Widget_Setting_Meter_DateTime::signal_read_data, this,
            &widget_meter_settings::read_date_time_params);
    connect(billing_day, &CalculationDateTimeWgt::sgn_read_calc_date_time, this,
            &widget_meter_settings::read_calculate_date_time);
    connect(display, &MainWidgetDisplayDataWgt::read_display_auto_1f, this,
            &widget_meter_settings::read_display_auto_1f);
    connect(display, &MainWidgetDisplayDataWgt::read_display_manual_1f, this,
            &widget_meter_settings::read_display_manual_1f);
    connect(display, &MainWidgetDisplayDataWgt::read_display_auto_3f, this,
            &widget_meter_settings::read_display_auto_3f);
    connect(display, &MainWidgetDisplayDataWgt::read_display_manual_3f, this,
            &widget_meter_settings::read_display_manual_3f);
    connect(modules, &ExternalModulesWgt::sgn_read_2g_settings, this,
            &widget_meter_settings::read_external_module_settings);
    connect(rebooter, &MeterRebooterWgt::reboot_meter, this, &widget_meter_settings::reboot_meter);

    connect(modules, &ExternalModulesWgt::sgn_write_external_module_settings, this,
            &widget_meter_settings::write_external_module_settings);
    connect(display, &MainWidgetDisplayDataWgt::write_display_auto_1f, this,
            &widget_meter_settings::write_display_auto_1f);
    connect(display, &MainWidgetDisplayDataWgt::write_display_manual_1f, this,
            &widget_meter_settings::write_display_manual_1f);
    connect(display, &MainWidgetDisplayDataWgt::write_display_auto_3f, this,
            &widget_meter_settings::write_display_auto_3f);
    connect(display, &MainWidgetDisplayDataWgt::write_display_manual_3f, this,
            &widget_meter_settings::write_display_manual_3f);
    // The single-phase and three-phase buttons for writing all lists share one slot, unlike the
    // buttons for a single list.
    connect(display, &MainWidgetDisplayDataWgt::write_all_1f, this, &widget_meter_settings::write_display_all);
    connect(display, &MainWidgetDisplayDataWgt::write_all_3f, this, &widget_meter_settings::write_display_all);
    wire_payload_writes();
    wire_control_pages();
    wire_radio_page();
}

// Meter context.

void widget_meter_settings::type_phase_meter_determined(Meter_type type)
{
    // Kept for update_page_list, where the IEC 104 group of versions from 8.0 depends on the meter
    // being three-phase. The page list is not refreshed here, so the type counts from the next
    // refresh on.
    meter_type = type;
    display->set_type_phase_meter(type);
    power_quality->set_meter_type(type);
}

void widget_meter_settings::set_phase_and_build_type_meter(Meter_Phase_Build_Types meter)
{
    // The stored pair feeds the rules for the ratios, the antenna, the IEC 104 row and
    // slot_show_widget_pulse. Storing it refreshes none of them; they read it when they next run.
    phase_build = meter;
    pulse_outputs->set_phase_and_build_type_meter(meter);
}

void widget_meter_settings::set_version_communication_soft_raw(QByteArray ver)
{
    pulse_outputs->set_version_communication_soft_raw(ver);
    tamper_counters->set_version_communication_soft_raw(ver);
}

void widget_meter_settings::set_version_communication_soft(Version_Communication_Soft ver)
{
    // Stored before the refreshes at the end, which read the member and not the argument.
    version_communication_soft = ver;
    date_time->set_version_communication_soft(ver);
    control_power->set_version_communication_soft(ver);
    lumo->set_version_communication_soft(ver);
    modules->set_version_communication_soft(ver);
    pulse_outputs->set_version_communication_soft(ver);
    iec104->set_version_communication_soft(ver);
    if (ver.major > 5)
        modules->setEnabled(true);
    power_profile->set_version_communication_soft(ver);
    iec104->set_ts_channel_rows_visible(ver.is_at_least(7, 6));
    update_makers_rows();
    update_page_list();
    update_read_progress_step();
}

void widget_meter_settings::set_connection_type(CONNECTION_TYPE type)
{
    // Has to be known before set_client_addr, which compares it once on arrival and does not look
    // again.
    connection_type = type;
    control_power->set_connection_type(type);
    lumo->set_connection_type(type);
}

void widget_meter_settings::set_using_service_password(bool use_paswd)
{
    using_service_password = use_paswd;
}

void widget_meter_settings::set_using_service_password2(bool use_paswd2)
{
    using_service_password2 = use_paswd2;
}

void widget_meter_settings::set_client_addr(uint32_t cl_addr)
{
    client_addr = cl_addr;
    modules->set_client_addr(cl_addr);
    // Over a network server link the reboot page opens as soon as the high access level, client
    // address 48, is known, without waiting for enable_inputs.
    if (connection_type == CONNECTION_NETWORK_SERVER && cl_addr == 48)
        rebooter->setEnabled(true);
}

void widget_meter_settings::set_version_spodes(Version_Communication_Soft ver)
{
    control_power->set_version_spodes(ver);
}

void widget_meter_settings::set_meter_number(QByteArray sn)
{
    // Surrounding blanks are dropped and the rest must be a decimal number that fits 32 bits: "
    // 1234 " gives 1234, while an empty text, "12A" or a longer number gives 0.
    bool ok = false;
    const uint number = sn.trimmed().toUInt(&ok, 10);
    spodes_params->set_meter_number(ok ? int(number) : 0);
}

void widget_meter_settings::set_meter_detected(bool is_orvenn_meter)
{
    meter_detected = is_orvenn_meter;
    // The choice of push setup belongs to one meter: a new detection starts again from the first
    // form and forgets the failure noted for the previous meter.
    push_setup = push_destination_and_method;
    push_setup_failure.clear();
    control_power->set_meter_detected(is_orvenn_meter);
    update_makers_rows();
    if (!meter_detected) {
        update_page_list(); // its groups do not hang on the maker's versions
        rebooter->setEnabled(false); // the reboot is a command of the maker's
    }
    // Runs for both outcomes, because a detected meter must get back the rows greyed for another
    // maker's. Its list of rows is settled later, when set_version_communication_soft brings the
    // version.
    mark_makers_groups();
    leave_makers_group();
}

// Rows filled by the maker's commands show only where those are read: on the maker's meters
// of their versions.
void widget_meter_settings::update_makers_rows()
{
    // Both conditions need the maker's meter as well as its version, so a version left from an
    // earlier meter shows no row on another maker's.
    const Version_Communication_Soft &v = version_communication_soft;
    spodes_params->set_password_lock_visible(meter_detected && v.is_at_least(7, 6));
    spodes_params->set_answer_delay_visible(meter_detected && v.is_at_least(7, 8));
}

void widget_meter_settings::leave_makers_group()
{
    // With no current row the page is -1, which is not a maker's group, so the method leaves the
    // list as it is.
    if (meter_detected || !makers_only_page(current_page()))
        return;
    for (int row = 0; row < page_list->count(); ++row) {
        const int page = page_list->item(row)->data(Qt::UserRole).toInt();
        if (makers_only_page(page))
            continue;
        // Blocking the list's signals keeps currentRowChanged, and with it
        // current_setting_changed, from running. The stack therefore has to be switched by hand
        // below. With the full list, pages 0 to 3 are the maker's, so the choice lands on page 4,
        // the date and time.
        const QSignalBlocker quiet(page_list);
        page_list->setCurrentRow(row);
        pages_stack->setCurrentIndex(page);
        return;
    }
}

bool widget_meter_settings::makers_only_page(int page)
{
    // Their reads and writes go through the maker's tunnel, which no other meter has.
    static const int makers_only[]
        = {PAGE_PULSE_OUTPUTS, PAGE_LUMO,    PAGE_PASSWORDS,     PAGE_TIME_CORRECTION,
           PAGE_DISPLAY,       PAGE_MODULES, PAGE_POWER_PROFILE, PAGE_SEND_EVENTS,
           PAGE_BILLING_DAY,   PAGE_REBOOT,  PAGE_IEC104};
    return std::find(std::begin(makers_only), std::end(makers_only), page) != std::end(makers_only);
}

void widget_meter_settings::mark_makers_groups()
{
    for (int row = 0; row < page_list->count(); ++row) {
        QListWidgetItem *item = page_list->item(row);
        if (!makers_only_page(item->data(Qt::UserRole).toInt()))
            continue;
        // Only the enabled bit is changed; the item's other flags stay as they were. Clearing it
        // both greys the row and keeps the user from choosing it.
        const Qt::ItemFlags flags = item->flags();
        item->setFlags(meter_detected ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
        item->setToolTip(meter_detected ? QString() : tr("Только для счётчиков изготовителя"));
    }
}

void widget_meter_settings::set_freq_range_hw_type(FrequencyRangeCountry freq_range, QString)
{
    lumo->set_gate_freq_range(freq_range);
    modules->set_freq_range_hw_type(freq_range);
}

// Page list.

void widget_meter_settings::ensure_page(int page)
{
    // Rows are matched by their text, so a group already listed is not added twice.
    const QString name = page_name(page);
    for (int row = 0; row < page_list->count(); ++row)
        if (page_list->item(row)->text() == name)
            return;
    // Passing the list to the constructor appends the item at the end. A group that was removed
    // and comes back therefore stands below the others, and its row no longer equals its page
    // number.
    auto *item = new QListWidgetItem(name, page_list);
    item->setData(Qt::UserRole, page);
}

void widget_meter_settings::remove_page(int page)
{
    const QString name = page_name(page);
    for (int row = 0; row < page_list->count(); ++row) {
        if (page_list->item(row)->text() == name) {
            // takeItem only detaches the item and hands over its ownership, so it is deleted here.
            // Signals are not blocked: if the current row goes, the list picks a neighbour and
            // current_setting_changed runs.
            delete page_list->takeItem(row);
            return;
        }
    }
}

void widget_meter_settings::update_page_list()
{
    const Version_Communication_Soft &v = version_communication_soft;
    // Another maker's meter gives no maker's version: every group is listed, the groups of the
    // standard's objects read whole (read_lists.cpp) and the maker's ones greyed.
    ReadListContext context;
    context.version = v;
    context.meter_detected = meter_detected;
    // True when the groups are read whatever the version says; it then opens the rows below in
    // place of the version checks.
    const bool any = reads_without_version(context);
    // The maker's meters are asked for the thresholds from 7.8 (read_lists.cpp): shown where read.
    power_quality->set_thresholds_visible(any || v.is_at_least(7, 8));
    tamper_counters->set_radio_freq_fields_visible(any || v.is_at_least(8, 0));
    const bool from_6_7 = v.is_at_least(6, 7);
    passport->set_currents_visible(from_6_7);
    if (any || from_6_7) {
        power_quality->set_matched_voltage_visible(true);
        ensure_page(PAGE_DIFFERENTIAL_CURRENT);
        ensure_page(PAGE_TAMPER_COUNTERS);
    } else {
        remove_page(PAGE_DIFFERENTIAL_CURRENT);
        remove_page(PAGE_TAMPER_COUNTERS);
    }
    if (any || v.is_at_least(6, 9))
        ensure_page(PAGE_POWER_QUALITY);
    else
        remove_page(PAGE_POWER_QUALITY);
    const int build = phase_build.build;
    // Version 7.2 up to, but not including, 8.0 shows IEC 104 for any phase type and build. From
    // 8.0 only three-phase meters of builds 1 to 3 keep it: 7.6 single-phase shows the group, 8.1
    // single-phase does not, 8.1 three-phase with build 2 does.
    const bool iec_line_7 = v.is_at_least(7, 2) && !v.is_at_least(8, 0);
    const bool iec_line_8 = v.is_at_least(8, 0) && meter_type == METER_TYPE_3PH
                            && (build == 1 || build == 2 || build == 3);
    if (any || iec_line_7 || iec_line_8)
        ensure_page(PAGE_IEC104); // on another maker's meter greyed, as its other tunnel groups
    else
        remove_page(PAGE_IEC104);
    if (any || v.is_at_least(8, 0)) {
        ensure_page(PAGE_PUSH);
        ensure_page(PAGE_ENCRYPTION);
    } else {
        remove_page(PAGE_PUSH);
        remove_page(PAGE_ENCRYPTION);
    }
    // Comes last because rows just put back by ensure_page start out enabled; on another maker's
    // meter the maker's ones among them must be greyed again.
    mark_makers_groups();
}

int widget_meter_settings::current_page() const
{
    // Returns the page number stored in the item, or -1 when there is no list yet or nothing is
    // chosen.
    const QListWidgetItem *item = page_list ? page_list->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void widget_meter_settings::make_actions_on_end_read()
{
    const QListWidgetItem *item = page_list ? page_list->currentItem() : nullptr;
    // Only the display group has something to do at the end of a read; for the other groups the
    // call has no effect.
    if (item && item->text() == page_name(PAGE_DISPLAY))
        display->check_equal_preset();
}

// Enabling.

void widget_meter_settings::slot_show_widget_pulse()
{
    // x is the weaker permission: any one of a newer meter that is neither single-phase nor of
    // build 9, client address 48, or the service password. y needs both the address and the
    // password. With address 48 alone x holds and y does not: the radio and clock inputs keep
    // their state, while display writing and pulse output values are closed.
    const bool x = (version_communication_soft.major > 4 && phase_build.phase != METER_TYPE_1PH
                    && phase_build.build != 9)
                   || client_addr == 48 || using_service_password;
    const bool y = client_addr == 48 && using_service_password;
    requesting = false;
    if (!x) {
        lumo->set_antenna_enabled(false);
        lumo->set_period_switch_near_connection_enabled(false);
        lumo->set_speed_mode_enabled(false);
        lumo->set_mode_v64_enabled(false);
        date_time->set_write_controls_enabled(false);
        date_time->set_date_time_enabled(false);
    }
    if (y) {
        display->set_write_enabled_3f(true);
        display->set_write_enabled_1f(true);
    } else {
        time_correction_wgt->set_editable(false);
        pulse_outputs->set_values_read_only(true);
        pulse_outputs->set_modes_enabled(false);
        display->set_write_enabled_3f(false);
        display->set_write_enabled_1f(false);
    }
    // Closed whatever x and y say; enable_inputs is the place that opens these two again.
    passwords->setEnabled(false);
    time_correction_wgt->set_write_enabled(false);
}

void widget_meter_settings::disable_inputs()
{
    // The window's tabs are about to be locked, so it still has to hear the end of this exchange.
    end_told = false;
    emit signal_disable_tab_kn(true, 1);
    pulse_outputs->set_read_enabled(false);
    pulse_outputs->set_write_enabled(false);
    pulse_outputs->set_values_read_only(true);
    pulse_outputs->set_modes_enabled(false);
    pulse_outputs->set_modes_and_inversion_enabled(false);
    lumo->set_inputs_enabled(false);
    passwords->setEnabled(false);
    control_power->set_inputs_enabled(false);
    time_correction_wgt->set_write_enabled(false);
    time_correction_wgt->set_read_enabled(false);
    date_time->set_date_time_enabled(false);
    date_time->set_write_controls_enabled(false);
    date_time->set_read_enabled(false);
    display->set_read_enabled_1f(false);
    display->set_read_enabled_3f(false);
    display->set_write_enabled_3f(false);
    display->set_write_enabled_1f(false);
    modules->set_widgets_enabled(false);
    modules->set_read_button_enabled(false);
    modules->set_write_button_enabled(false);
    power_profile->set_write_enabled(false);
    power_profile->set_send_interval_enabled(false);
    billing_day->set_controls_enabled(false);
    billing_day->set_read_enabled(false);
    rebooter->setEnabled(false);
    spodes_params->set_params_enabled(false);
    passport->set_max_current_enabled(false);
    power_quality->set_write_enabled(false);
    passport->set_coeffs_enabled(false);
    differential_current->set_write_enabled(false);
    tamper_counters->set_reset_enabled(false);
    iec104->set_write_enabled(false);
    iec104->set_inputs_enabled(false);
    push->set_write_enabled(false);
    encryption->set_keys_enabled(false);
    encryption->set_write_enabled(false);
}

void widget_meter_settings::enable_inputs()
{
    // Reading is opened first and needs no access level. The write controls set to false here are
    // starting values, which the steps below may raise for a higher level.
    pulse_outputs->set_read_enabled(true);
    pulse_outputs->set_values_read_only(true);
    pulse_outputs->set_modes_enabled(false);
    time_correction_wgt->set_read_enabled(true);
    date_time->set_read_enabled(true);
    display->set_read_enabled_1f(true);
    display->set_read_enabled_3f(true);
    modules->set_read_button_enabled(true);
    billing_day->set_read_enabled(true);
    lumo->set_inputs_enabled(false);
    send_events->set_write_enabled(false);
    // Below client address 48 the method ends here with reading only. The antenna rule still runs
    // and, because it demands address 48 too, switches the antenna off.
    if (client_addr != 48) {
        // The key fields stay off below the high access level: the write could send none.
        encryption->set_write_enabled(false, tr("Ключи записываются только на высоком уровне доступа."));
        update_antenna_input();
        return;
    }
    // The two service passwords open different things: the first the clock correction, the radio
    // inputs and the ratios, the second the clock correction and the pulse output values. With
    // both set, all of these are open.
    if (using_service_password) {
        time_correction_wgt->set_editable(true);
        time_correction_wgt->set_write_enabled(true);
        lumo->set_inputs_enabled(true);
        update_ratio_inputs();
    }
    if (using_service_password2) {
        pulse_outputs->set_values_read_only(false);
        time_correction_wgt->set_editable(true);
        time_correction_wgt->set_write_enabled(true);
    }
    pulse_outputs->set_write_enabled(true);
    pulse_outputs->set_modes_enabled(true);
    pulse_outputs->set_modes_and_inversion_enabled(true);
    date_time->set_write_controls_enabled(true);
    date_time->set_date_time_enabled(true);
    control_power->set_inputs_enabled(true);
    control_power->update_disable_relay_button();
    // These groups go through the maker's commands, so they open only on a detected meter, even at
    // the high level.
    const bool e = meter_detected;
    passwords->setEnabled(e);
    display->set_write_enabled_3f(e);
    display->set_write_enabled_1f(e);
    power_profile->set_write_enabled(e);
    power_profile->set_send_interval_enabled(e);
    send_events->set_write_enabled(e);
    rebooter->setEnabled(e);
    modules->set_widgets_enabled(true);
    modules->set_write_button_enabled(true);
    update_billing_date_inputs();
    spodes_params->set_params_enabled(true);
    passport->set_max_current_enabled(true);
    power_quality->set_write_enabled(true);
    tamper_counters->set_reset_enabled(true);
    // Must follow the general switch above: it sets the same control again and turns the resets
    // back off on a maker's meter below 6.7.
    update_counter_reset_inputs();
    update_differential_inputs();
    iec104->set_inputs_enabled(true);
    iec104->set_write_enabled(true);
    // Another maker's meter gets the ratios at the high level without a service password; on the
    // maker's meter they were decided in the password branch above.
    if (!meter_detected)
        update_ratio_inputs();
    push->set_write_enabled(true);
    encryption->set_keys_enabled(true);
    encryption->set_write_enabled(true);
    // Kept after the general switch for the radio inputs, so that the narrower rule for the
    // antenna has the last word.
    update_antenna_input();
}

void widget_meter_settings::update_billing_date_inputs()
{
    // Reading and editing the billing day go together here: version 5.6 turns both on, 5.5 turns
    // both off.
    const bool e = version_communication_soft.is_at_least(5, 6);
    billing_day->set_read_enabled(e);
    billing_day->set_controls_enabled(e);
}

void widget_meter_settings::update_antenna_input()
{
    // Starts from off, so each condition that fails leaves it off. Over a radio connection version
    // 5.7 is not enough and 5.8 is; over another connection the version does not matter.
    lumo->set_antenna_enabled(false);
    if (phase_build.phase == METER_TYPE_3PH && client_addr == 48 && using_service_password
        && (!is_radio_connection(connection_type) || version_communication_soft.is_at_least(5, 8)))
        lumo->set_antenna_enabled(true);
}

void widget_meter_settings::update_ratio_inputs()
{
    // Another maker's meter may take the ratios whatever its build; the maker's own only in the
    // builds that ratio_build accepts.
    passport->set_coeffs_enabled(!meter_detected || ratio_build(phase_build));
}

// Another maker's meter reports no maker's version: its groups of the standard's objects are
// written as they are read, whatever the version.
void widget_meter_settings::update_differential_inputs()
{
    differential_current->set_write_enabled(!meter_detected || version_communication_soft.is_at_least(6, 7));
}

void widget_meter_settings::update_counter_reset_inputs()
{
    tamper_counters->set_reset_enabled(!meter_detected || version_communication_soft.is_at_least(6, 7));
}

// Busy state.

void widget_meter_settings::set_busy(bool on)
{
    // Repeated calls do nothing, so the second and later requests of one exchange neither lock the
    // tabs again nor repeat the status text.
    if (busy == on)
        return;
    busy = on;
    // The stack as a whole: a sub-page that turns a button of its own on while the exchange
    // runs (a value just read) cannot offer a second request either.
    pages_stack->setEnabled(!on);
    if (!on)
        return;
    end_told = false;
    // Only the start is announced here. Switching the state off just enables the stack; telling
    // the window about the end is left to the code that ends the exchange.
    emit signal_disable_tab_kn(true, 1);
    // The window names a password change itself.
    if (!write_running && !password_change_running)
        emit signal_exchange_running(tr("Считывание..."));
}

void widget_meter_settings::begin_password_change()
{
    // The flag goes up first because set_busy reads it: otherwise the status line would show a
    // read instead of the password change.
    password_change_running = true;
    set_busy(true);
}

void widget_meter_settings::end_password_change(const QString &status)
{
    // A report that arrives with no change started from this page is ignored, so it can neither
    // free the page nor alter the status line.
    if (!password_change_running)
        return;
    password_change_running = false;
    // The page stays busy if an exchange of its own still runs; that exchange then frees it at its
    // own end.
    if (!requesting && !page_exchange_running)
        set_busy(false);
    if (!status.isEmpty())
        emit signal_write_status(status);
}

void widget_meter_settings::password_changed(PasswordType)
{
    end_password_change(tr("Запись выполнена"));
}

void widget_meter_settings::password_change_failed(QString reason)
{
    end_password_change(tr("Запись не выполнена: %1").arg(reason));
}

void widget_meter_settings::password_change_unconfirmed(PasswordType)
{
    end_password_change(tr("Запись не подтверждена: %1").arg(tr("счётчик не ответил на команду")));
}

void widget_meter_settings::password_change_dropped()
{
    // An empty status frees the page without a word in the status line, since nothing was written.
    end_password_change(QString());
}

void widget_meter_settings::request_sent()
{
    // The link takes one request at a time: a second one of the page would take the first's
    // answer for its own.
    if (requests_out > 0)
        qCWarning(lc_pages_settings) << "A request sent while another of the page is out";
    // Counted even after the warning, so that each request is matched by one end. A request also
    // shows that the link is in use again, which cancels the wait for its renewal.
    ++requests_out;
    link_renewal_asked = false;
    set_busy(true);
}

// Takes one request off the count before the handler runs, so that a follow-up request sent by the
// handler is not reported as a second one. With no request out, `ours` is false and the count
// stays at 0.
widget_meter_settings::EndInHand::EndInHand(widget_meter_settings &page)
    : page(page), ours(page.requests_out > 0)
{
    if (ours)
        --page.requests_out;
    ++page.ends_in_hand;
}

// Checks for a stall only if this end belonged to a request of the page. If the handler sent the
// next request, the count is 1 again and the exchange goes on; if it sent none, the count is 0 and
// the exchange may be closed. For an end handled inside another one's event loop, ends_in_hand is
// still above 0 and the check leaves the matter to the outer one.
widget_meter_settings::EndInHand::~EndInHand()
{
    --page.ends_in_hand;
    if (ours)
        page.end_if_stalled();
}

void widget_meter_settings::wait_in_exchange(int ms)
{
    // Marks the pause as intended: an end handled inside the nested loop finds no request out, and
    // without this mark end_if_stalled would close the exchange that resumes after the wait. A
    // count is used rather than a flag because waits can nest.
    ++waits_in_hand;
    wait_events(ms);
    --waits_in_hand;
}

void widget_meter_settings::end_if_stalled()
{
    // Each of these means that something can still move the exchange on: a request out, a handler
    // not yet finished, a wait, or a renewal of the link. Only when none holds is the exchange
    // stalled.
    if (!busy || requests_out > 0 || ends_in_hand > 0 || waits_in_hand > 0 || link_renewal_asked)
        return;
    // Nothing is out and nothing will come: the exchange ends here, and what it still held
    // goes with it rather than out unasked later.
    qCWarning(lc_pages_settings) << "The exchange waits for no answer: it ends";
    // Judged before the queues are emptied, because entries left in them are the sign that the
    // write did not get through whole.
    if (write_running && (!current_writing_data.empty() || !writing_queue_for_spodes1.empty()))
        refuse_write(tr("ПУ ответил не на всё"));
    // All queues and the running flag are cleared before finish_exchange, so that the end finds
    // nothing left to send.
    queue_requests.clear();
    current_writing_data.clear();
    writing_queue_for_spodes1.clear();
    page_exchange_running = false;
    finish_exchange();
}

QString widget_meter_settings::write_name_of(Info_Requesting_Data first) const
{
    // The clock's page has three writes; every other group is named by its own name.
    switch (first) {
    case meter_system_time: return tr("дата и время");
    case meter_time_zone: return tr("часовой пояс");
    case enable_summer_time: return tr("перевод на летнее время");
    default: return page_name(current_page());
    }
}

void widget_meter_settings::note_write_started(Info_Requesting_Data first)
{
    // A write of several requests comes here more than once; only the first sets the name and
    // clears the steps noted for the write before.
    if (write_running)
        return;
    write_running = true;
    write_taken.clear();
    write_refused_steps.clear();
    head_refused = false;
    // Fixed at the start: only the stack is disabled while busy, so the user can choose another
    // group in the list, and a name taken later would be that group's.
    write_name = write_name_of(first);
    emit signal_exchange_running(tr("Запись: %1…").arg(write_name));
}

void widget_meter_settings::refuse_write(const QString &reason)
{
    // Keeps the first reason: later refusals in the same write still mark it as refused but do not
    // replace the text shown for it.
    if (!write_refused)
        write_refusal = reason;
    write_refused = true;
}
