#pragma once

// The meter settings page: the list of settings groups, one sub-page per group, the read
// queue and both write routes to the meter. Files by concern: widget_meter_settings.cpp
// (construction, meter context, page list, enabling), _reads.cpp (read queue, failures),
// _writes.cpp (write routes, reboot), _answers.cpp (dispatch of the link's answers),
// _decoders.cpp (the page's own decoders of those answers), _payloads.cpp (the writes of the
// settings groups), _control.cpp (load control and IEC 104 writes), _modules.cpp (plug-in
// module and display list writes), _radio.cpp (the radio link page's writes and answers).

#include "common/types.h"
#include "common/write_cut.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"
#include "modules/external_modules.h"
#include "pages/settings/meter_settings_items.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CalculationDateTimeWgt;
class DifferentialCurrentParamsWgt;
class ElectricityQualityIndicatorsWidget;
class ExternalModulesWgt;
class IEC_Settings_Wgt;
class InterventionCounterWgt;
class MainWgt_Settings_Pulse_Outputs;
class MainWidgetDisplayDataWgt;
class MeterRebooterWgt;
class PassportDataWgt;
class PowerProfileSettingsWgt;
class PushSettingsWgt;
class QListWidget;
class QStackedWidget;
class SecuritySetupSettingsWgt;
class SendEventsFilterWgt;
class SPODES_Params_Settings;
class Widget_Change_Passwords;
class Widget_Control_Power;
class Widget_Lumo_Settings;
class Widget_Setting_Meter_DateTime;
class Widget_Time_Correction;

class widget_meter_settings : public QWidget
{
    Q_OBJECT

public:
    using RequestItem = meter_settings::RequestItem;
    using WritingDataItem = meter_settings::WritingDataItem;
    using SpodesWritingItem = meter_settings::SpodesWritingItem;

    enum Page {
        PAGE_PULSE_OUTPUTS = 0,
        PAGE_LUMO = 1,
        PAGE_PASSWORDS = 2,
        PAGE_TIME_CORRECTION = 3,
        PAGE_DATE_TIME = 4,
        PAGE_CONTROL_POWER = 5,
        PAGE_DISPLAY = 6,
        PAGE_MODULES = 7,
        PAGE_POWER_PROFILE = 8,
        PAGE_SEND_EVENTS = 9,
        PAGE_BILLING_DAY = 10,
        PAGE_REBOOT = 11,
        PAGE_SPODES_PARAMS = 12,
        PAGE_PASSPORT = 13,
        PAGE_DIFFERENTIAL_CURRENT = 14,
        PAGE_TAMPER_COUNTERS = 15,
        PAGE_POWER_QUALITY = 16,
        PAGE_IEC104 = 17,
        PAGE_PUSH = 18,
        PAGE_ENCRYPTION = 19,
        PAGE_COUNT = 20,
    };

    // Decodes the answer of one request kind in place of the page's own decoder (tests and
    // later decoders register them per kind). A kind with neither gets only the continuation.
    using AnswerHandler = std::function<void(widget_meter_settings &, const QVariant &)>;

    explicit widget_meter_settings(QWidget *parent = nullptr);
    ~widget_meter_settings() override;

    static QString page_name(int page);

    bool is_requesting() const { return requesting; }
    bool is_meter_rebooting() const { return meter_rebooting; }
    // An exchange of the page is under way: its sub-pages' buttons and inputs are off.
    bool is_busy() const { return busy; }
    // A write of the page (of one request or several) is under way, and its name as the status
    // line shows it; empty while none runs.
    bool is_write_running() const { return write_running; }
    QString running_write_name() const { return write_running ? write_name : QString(); }
    // The link whose end the page hears next was lost (or given up), not closed by the user.
    void note_link_lost() { link_lost = true; }
    // The window's close ends the write under way: nothing more goes out, and no box is shown.
    void end_write_cut();

    // Waits in nested event loops: after an empty tunnel answer, and before the disconnect
    // that follows a reboot command.
    void set_empty_answer_wait_ms(int ms) { empty_answer_wait_ms = ms; }
    void set_reboot_wait_ms(int ms) { reboot_wait_ms = ms; }
    // Plug-in modules: the wait between a module write's last answer and its state read.
    void set_module_write_wait_ms(int ms) { module_write_wait_ms = ms; }

    static void set_answer_handler(Info_Requesting_Data kind, AnswerHandler handler);
    static void clear_answer_handlers();

    // Queues and state, for the answer decoders and the payload builders.
    std::deque<RequestItem> &read_queue() { return queue_requests; }
    std::deque<WritingDataItem> &makers_write_queue() { return current_writing_data; }
    std::deque<SpodesWritingItem> &dlms_write_queue() { return writing_queue_for_spodes1; }
    int progress() const { return count_bar; }
    // Sets and shows the progress (the payload builders start their writes with it).
    void start_progress(int value);
    int current_progress_step() const { return progress_step; }
    void set_reboot_after_writing(bool on) { reboot_after_writing = on; }
    bool is_page_exchange_running() const { return page_exchange_running; }

    // The hosted pages.
    MainWgt_Settings_Pulse_Outputs *pulse_outputs_page() const { return pulse_outputs; }
    Widget_Lumo_Settings *lumo_page() const { return lumo; }
    Widget_Change_Passwords *passwords_page() const { return passwords; }
    Widget_Time_Correction *time_correction_page() const { return time_correction_wgt; }
    Widget_Setting_Meter_DateTime *date_time_page() const { return date_time; }
    Widget_Control_Power *control_power_page() const { return control_power; }
    MainWidgetDisplayDataWgt *display_page() const { return display; }
    ExternalModulesWgt *modules_page() const { return modules; }
    PowerProfileSettingsWgt *power_profile_page() const { return power_profile; }
    SendEventsFilterWgt *send_events_page() const { return send_events; }
    CalculationDateTimeWgt *billing_day_page() const { return billing_day; }
    MeterRebooterWgt *reboot_page() const { return rebooter; }
    SPODES_Params_Settings *spodes_params_page() const { return spodes_params; }
    PassportDataWgt *passport_page() const { return passport; }
    DifferentialCurrentParamsWgt *differential_current_page() const { return differential_current; }
    InterventionCounterWgt *tamper_counters_page() const { return tamper_counters; }
    ElectricityQualityIndicatorsWidget *power_quality_page() const { return power_quality; }
    IEC_Settings_Wgt *iec104_page() const { return iec104; }
    PushSettingsWgt *push_page() const { return push; }
    SecuritySetupSettingsWgt *encryption_page() const { return encryption; }
    QListWidget *pages_list() const { return page_list; }
    QStackedWidget *pages() const { return pages_stack; }

    // Read side.
    void send_request(const RequestItem &item);
    void send_next_request();
    void drop_head_and_continue();
    // After a radio write: whether the read-back just sent was answered empty as well.
    bool read_back_given_up();
    void finish_exchange();
    void clear_queue_requests();
    void update_read_progress_step();
    void queue_reads_for_current_page();

    // Write side.
    void write_next_data();
    // The answered command of the maker's queue is done with: the next one goes, or the
    // exchange ends.
    void end_answered_write();
    // A DLMS write or method the meter answered as not done: its box, then the next entry.
    void refused_by_meter();
    void clear_current_writing_data();
    void clear_writing_queue_for_spodes();
    void update_write_progress_step();
    QByteArray pack_gate_settings() const;
    bool is_modem_module_writing() const { return modem_module_writing; }
    bool is_display_writing() const { return display_writing; }

    // The meter's display lists handed to the display page by phase type. An automatic list
    // of odd length is ignored: false, and the route does not go on.
    bool show_display_auto_answer(const QByteArray &answer);
    bool show_display_manual_answer(const QByteArray &answer);

    void disable_inputs();
    void enable_inputs();

    // The terminal-block option for the last relay-disabling filter and a monitor condition.
    void apply_terminal_block_mode(uint32_t condition);

signals:
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_timer_disconnect_start(int interval_msec);
    void signal_disconnect();
    void signal_progress_bar_value_changed(int data);
    void signal_disable_tab_kn(bool disable, int tab);
    void signal_reconnect(bool checked);
    void signal_dialog_low_pass();
    void signal_dialog_high_pass();
    void signal_disconnect_socket();
    void signal_stop_keep_alive();
    // How a write ended, for the window's status line: "Запись выполнена" once the meter took
    // all of it, "Запись не выполнена: …" with the meter's reason, "Запись прервана" after a
    // stop, a disconnect or a lost link.
    void signal_write_status(const QString &text);
    // What the exchange that has just started does, for the status line: "Считывание..." or
    // "Запись: …" with the write's name.
    void signal_exchange_running(const QString &text);
    void signal_interval_power_profile_changed(uint16_t interval_minutes);

public slots:
    // Meter context from the identification reader and the connection panel.
    void type_phase_meter_determined(Meter_type type);
    void set_phase_and_build_type_meter(Meter_Phase_Build_Types meter);
    void set_version_communication_soft_raw(QByteArray ver);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void set_connection_type(CONNECTION_TYPE type);
    void set_using_service_password(bool use_paswd);
    void set_using_service_password2(bool use_paswd2);
    void set_client_addr(uint32_t cl_addr);
    void set_version_spodes(Version_Communication_Soft ver);
    void set_meter_number(QByteArray sn);
    void set_meter_detected(bool is_orvenn_meter);
    void set_freq_range_hw_type(FrequencyRangeCountry freq_range, QString hw_type);

    void slot_show_widget_pulse();
    void make_actions_on_end_read();

    // The window's password change, started on the passwords page: its end, its failure with
    // the reason, a write the meter left unanswered (changed or not, nobody knows), or the
    // dialog closed without a change.
    void password_changed(PasswordType type);
    void password_change_failed(QString reason);
    void password_change_unconfirmed(PasswordType type);
    void password_change_dropped();

    // Reads.
    void slot_start_requesting_meter_settings();
    void current_setting_changed(int row);
    void read_LED_outputs_params();
    void read_time_correction();
    void read_date_time_params();
    void read_calculate_date_time();
    void read_external_module_settings();
    void read_display_auto_1f();
    void read_display_auto_3f();
    void read_display_manual_1f();
    void read_display_manual_3f();
    void request_connected_antenna_type();
    void no_answer_from_meter();
    void slot_empty_arr();
    void slot_stop_reading();
    void slot_disconnect();

    // Writes.
    void send_data(Info_Requesting_Data info, Request_Types request_type, QByteArray data,
                   bool is_through_tavro4_protocol);
    void write_next_param_via_spodes();
    void set_request_spodes_done(bool result);
    void method_request_spodes_done(bool result);
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void reboot_meter();

    // Plug-in module writes: gate, flags, then settings.
    void write_external_module_settings(EXTERNAL_MODULES module);
    QByteArray pack_sim_params();
    QString pack_ethernet_params();
    QString pack_wifi_params73();
    QString pack_wifi_params_after73();
    void write_2g_settings();
    void write_nb_iot_lumo_settings();
    void write_4g_2g_settings();
    void write_4g_2g_lumo_settings();
    void write_2g_nb_iot_settings();
    void write_ethernet_settings();
    void write_wifi_settings();
    void write_talmir2g4g_settings();

    // Display lists.
    QByteArray configure_data_display_auto_3f();
    QByteArray configure_data_display_auto_1f();
    QByteArray configure_data_display_manual_3f();
    QByteArray configure_data_display_manual_1f();
    void write_display_auto_3f();
    void write_display_auto_1f();
    void write_display_manual_3f();
    void write_display_manual_1f();
    void write_display_all();

    // Writes of the settings groups: clock, correction, billing day, pulse outputs, load
    // profile, event sending, tamper resets, passport, differential current, quality
    // thresholds, push, keys and RS-485 (widget_meter_settings_payloads.cpp).
    void send_writing_impulse_data_outputs(QByteArray data);
    void write_time_correction();
    void write_calculate_date_time();
    void write_send_interval_profile_settings();
    void write_list_send_data_tavro4();
    void write_send_events_filter();
    void write_power_profile_settings();
    void write_coeffs_transform();
    void write_max_current();
    void write_differential_current_params();
    void write_matched_voltage();
    void write_ThresholdVoltageForFixingPowerInterrut();
    void write_ThresholdFixingOvervoltage();
    void write_ThresholdFixingLowVoltage();
    void write_ThresholdFixingOverTg();
    void write_ThresholdFixingKoeffNonsymmetricVoltages();
    // True, after its message, when the threshold's scale factor was not read from this meter.
    bool scaler_missing(int factor);
    void write_meter_date_time_spodes();
    void write_time_zone();
    void write_enable_summer_time();
    void reset_counter_opening_terminal_block_cover();
    void reset_counter_opening_meter_box();
    void reset_counter_mag_fields();
    void reset_counter_radio_freq_fileds();
    void write_push_settings();
    void send_push(uint8_t push_num);
    void write_security_setup_keys();
    void write_spodes_params();

    // Answers.
    void data_from_meter_recieved(QVariant data);
    // An answer of the maker's protocol, recognised by its first bytes.
    void read_data_tavro4(QByteArray data);

    // Load control and IEC 104 writes (widget_meter_settings_control.cpp).
    void btnWriteCurrent_active_threshold();
    void btnWriteCurrent_active_time_to_disable();
    void btnWriteCurrent_active_time_to_enable();
    void btnWriteVoltage_active_threshold();
    void btnWriteVoltage_time_to_disable();
    void btnWriteVoltage_time_to_enable();
    void btnWriteMagnetic_active_threshold();
    void btnWriteMagnetic_time_to_disable();
    void btnWriteMagnetic_time_to_enable();
    void btnWriteUnbalance_current_active_threshold();
    void btnWriteUnbalance_current_time_to_disable();
    void btnWriteUnbalance_current_time_to_enable();
    void btnWriteTemperature_active_threshold();
    void btnWriteTemperature_time_to_disable();
    void btnWriteTemperature_time_to_enable();
    void btnWriteTerminalBlockparams();
    void enable_relay();
    void disable_relay();
    void write_relay_work_mode();
    void write_relay_schedulers();
    void write_chain_relay_control();
    void send_request_on_buttons_control_power(Info_Requesting_Data info, QByteArray data);
    void write_iec_params();

    // Radio link page (widget_meter_settings_radio.cpp): its writes, each remembering which
    // answer it waits for.
    void send_writing_choosed_antenna_type(Info_Requesting_Data info, QByteArray data);
    void write_sendingDataToLumoState(Info_Requesting_Data info, QByteArray data);
    void request_sendingDataToLumoState(QByteArray data);
    void write_period_switch_near_connection(QByteArray data);
    void write_lumo_connection_mode_param(Info_Requesting_Data info, QByteArray data);
    void reset_lumo_settings_to_factory(QByteArray data);
    void write_frequency_external_display();
    void write_translation_packets_via_RS385();
    void write_fix_number_display();

private:
    // Radio link page (widget_meter_settings_radio.cpp).
    void wire_radio_page();
    // The radio-link answers (EF 44), by their third byte.
    void read_radio_answer(const QByteArray &answer);
    // Replaces the queue with the command, marks the answer it waits for and sends it.
    void start_radio_write(Info_Requesting_Data info, const QByteArray &command, bool &pending);

private:
    // Tests set the pending-write markers that the payload builders set in the program.
    friend struct SettingsPageTestAccess;

    // The page's busy state, kept in one place: on when a request goes out, off when the
    // exchange ends (finish_exchange, a stop, a disconnect). While on, the sub-pages are off as
    // a whole; their own per-group rules, kept underneath, decide again once it is off.
    void set_busy(bool on);
    void request_sent();
    // An end of the request out came from the link (answer, refusal, no answer).
    void request_ended();
    // After the link's end of a request has been handled: an exchange that sent nothing and
    // waits for nothing is ended here, so the page is never left waiting.
    void end_if_stalled();
    void begin_password_change();
    void end_password_change(const QString &status);
    // The write whose first request is about to go: its name and its status.
    void note_write_started(Info_Requesting_Data first);
    QString write_name_of(Info_Requesting_Data first) const;
    // The meter refused part of the write (or left it unanswered): its reason for the status.
    void refuse_write(const QString &reason);
    // A wait of the exchange in a nested event loop: the exchange goes on after it.
    void wait_in_exchange(int ms);
    // A stop or a lost link ends the exchange at once; a write under way is said to be cut by
    // `why` (none: nothing is said).
    // True when a write was under way.
    bool cut_exchange(const QString &why);
    // A write has sent its first request, and its end is not the reboot that follows it.
    bool write_to_cut() const;
    // What the meter did with each request of the write under way: taken, refused, on the
    // line, never sent.
    WriteCut write_cut() const;
    // The request at the head of a write queue is done with: the meter took it, unless it was
    // refused.
    void note_step_done(const QString &step);
    // The write at the head of the queue was answered: it counts among the steps taken.
    void note_head_done();
    // The one box of a write cut short: `why` first, then what the meter took.
    void tell_cut_write(const QString &why, const WriteCut &cut);
    // Held while one of the link's end signals is handled.
    class EndInHand
    {
    public:
        explicit EndInHand(widget_meter_settings &page);
        ~EndInHand();
        EndInHand(const EndInHand &) = delete;
        EndInHand &operator=(const EndInHand &) = delete;

    private:
        widget_meter_settings &page;
        bool ours;
    };

    void build_pages();
    void wire_pages();
    // The settings groups' write routes (widget_meter_settings_payloads.cpp).
    void wire_payload_writes();
    void write_makers_command(Info_Requesting_Data kind, const QByteArray &command);
    void start_dlms_route(bool clear_makers_queue);
    void write_via_dlms(const std::vector<SpodesWritingItem> &entries, bool clear_makers_queue);
    void reset_counter(bool &pending, Info_Requesting_Data from_7_9, Info_Requesting_Data before);

    void update_page_list();
    void ensure_page(int page);
    void remove_page(int page);
    int current_page() const;
    void send_spodes_head();
    void button_read(bool makers_only, int start_progress_value, int page);
    void queue_reads_for_page(int page);
    void clear_group_values(int page);
    // Every group says its values were not read (a new page, a link that ended).
    void clear_all_group_values();
    // On another maker's meter a read of the maker's group sends nothing and says why: true.
    bool refuse_makers_read();
    // On another maker's meter a command of the maker's protocol is not sent: the exchange
    // ends, the box says why, true.
    bool refuse_makers_command();
    // The maker's groups are marked, and cannot be chosen, while the meter is another maker's.
    void mark_makers_groups();
    // Groups read and written only through the maker's tunnel.
    static bool makers_only_page(int page);
    // On another maker's meter a maker's group moves to the first group it can answer, without
    // reading it.
    void leave_makers_group();
    void update_makers_rows();
    // A failed read that the page asks again in another form: true when it did.
    bool read_elsewhere(DLMS_ERROR_CODE error_code, const QString &failure);
    void display_list_read(Info_Requesting_Data list);
    void write_module(int module);
    bool module_checks_pass(const ExternalModuleSettings &s, int module);
    QString checked_lan_text(int module, bool positional);
    void write_display_list(Info_Requesting_Data list, const QByteArray &payload);
    bool display_list_unheld(Meter_type kind, bool manual) const;
    // The page's own decoder of one request kind; false when the kind has none.
    bool decode_answer(int kind, const QVariant &data);
    bool decode_dlms_answer(int kind, const QVariant &data);
    // The read of `kind` found its object missing in the meter: the write to it stays off.
    void note_object_missing(int kind);
    bool decode_tunnel_answer(int kind, const QByteArray &answer);
    void decode_current_mode_v64(const QByteArray &answer);
    void read_makers_answer(const QByteArray &answer);
    void read_short_obis_answer(const QByteArray &answer);
    // Plug-in module answers (EF 46 settings, EF 48 flags), in widget_meter_settings_modules.cpp.
    void read_module_settings_answer(const QByteArray &answer);
    void read_module_flags_answer(const QByteArray &answer);
    void read_module_state_after_write();
    void next_write_if_pending();
    void end_if_single();

    // Load control and IEC 104 (widget_meter_settings_control.cpp).
    void wire_control_pages();
    void write_limiter(Info_Requesting_Data kind);
    void prepare_relay_exchange();
    void call_relay_method(int method);

    void update_billing_date_inputs();
    void update_antenna_input();
    void update_ratio_inputs();
    void update_differential_inputs();
    void update_counter_reset_inputs();

    QListWidget *page_list = nullptr;
    QStackedWidget *pages_stack = nullptr;
    MainWgt_Settings_Pulse_Outputs *pulse_outputs = nullptr;
    Widget_Lumo_Settings *lumo = nullptr;
    Widget_Change_Passwords *passwords = nullptr;
    Widget_Time_Correction *time_correction_wgt = nullptr;
    Widget_Setting_Meter_DateTime *date_time = nullptr;
    Widget_Control_Power *control_power = nullptr;
    MainWidgetDisplayDataWgt *display = nullptr;
    ExternalModulesWgt *modules = nullptr;
    PowerProfileSettingsWgt *power_profile = nullptr;
    SendEventsFilterWgt *send_events = nullptr;
    CalculationDateTimeWgt *billing_day = nullptr;
    MeterRebooterWgt *rebooter = nullptr;
    SPODES_Params_Settings *spodes_params = nullptr;
    PassportDataWgt *passport = nullptr;
    DifferentialCurrentParamsWgt *differential_current = nullptr;
    InterventionCounterWgt *tamper_counters = nullptr;
    ElectricityQualityIndicatorsWidget *power_quality = nullptr;
    IEC_Settings_Wgt *iec104 = nullptr;
    PushSettingsWgt *push = nullptr;
    SecuritySetupSettingsWgt *encryption = nullptr;

    bool requesting = false;
    bool page_exchange_running = false;
    int no_answer_count = 0;
    // The group whose empty answer made the one reconnect it gets (-1: none this exchange).
    int empty_answer_reconnected_page = -1;
    bool antenna_writing = false;
    bool pulse_outputs_writing = false;
    bool modem_module_writing = false;
    bool power_profile_interval_written = false;
    bool display_writing = false;
    Meter_type meter_type = METER_TYPE_UNKNOWN;
    Meter_Phase_Build_Types phase_build;
    Version_Communication_Soft version_communication_soft;
    CONNECTION_TYPE connection_type = CONNECTION_NONE;
    bool using_service_password = false;
    bool using_service_password2 = false;
    uint32_t client_addr = 0;
    std::deque<WritingDataItem> current_writing_data;
    int count_bar = 0;
    uint16_t progress_step = 30;
    bool lumo_state_change_pending = false;
    // A radio write's read-back is out and no answer with data has come since.
    bool read_back_unanswered = false;
    bool near_connection_period_pending = false;
    bool connection_mode_change_pending = false;
    bool factory_reset_pending = false;
    std::deque<RequestItem> queue_requests;
    bool meter_rebooting = false;
    bool no_answer_since_connect = true;
    std::deque<SpodesWritingItem> writing_queue_for_spodes1;
    bool reboot_after_writing = false;
    uint32_t disable_relay_event_filter = 0;
    bool relay_enabling = false;
    bool terminal_block_cover_reset_pending = false;
    bool meter_box_reset_pending = false;
    bool mag_fields_reset_pending = false;
    bool radio_freq_fields_reset_pending = false;
    bool external_display_frequency_written = false;
    bool meter_detected = false;
    // The push setup the meter answered for: another maker's meter may keep it on channel 7.
    Info_Requesting_Data push_setup = push_destination_and_method;
    // The failure of the first push setup while the second one is being asked.
    QString push_setup_failure;
    uint16_t request_error_count = 0;
    // Objects whose read failed during this exchange (OBIS, code, reason): one box at its end.
    QStringList failed_reads;

    // Advanced by every stop and disconnect: a wait that finds it changed does not go on.
    quint64 interruptions = 0;
    // Advanced whenever the read queue's head is dropped or sent; the dispatch uses it to see
    // whether a handler already moved the queue on.
    quint64 read_queue_moves = 0;
    // Advanced by every request sent and every disconnect asked: an answer whose decoder left
    // it unchanged has not moved the exchange on.
    quint64 exchange_moves = 0;
    // The queue of the command last sent: an error ends that command, not a guessed one.
    enum class Route { read, makers_write, spodes_write };
    Route last_route = Route::read;
    // A write is under way in this exchange; set when an error box has told how it ended.
    bool write_running = false;
    bool write_refused = false;
    QString write_name;
    QString write_refusal;
    // The requests of the write under way the meter took or refused, in their order; whether
    // the head now done with was refused.
    QStringList write_taken;
    QStringList write_refused_steps;
    bool head_refused = false;
    bool link_lost = false;
    bool busy = false;
    // The window has heard the end of the last exchange (its tabs back, the end status).
    bool end_told = false;
    bool password_change_running = false;
    // Requests of the page the link has not ended yet (one at most).
    int requests_out = 0;
    // The page asked for a reconnect or a disconnect: the window starts the exchange over or
    // ends it, and the page waits for that.
    bool link_renewal_asked = false;
    // Depth of the link's end signals being handled (boxes and waits inside run the loop).
    int ends_in_hand = 0;
    int waits_in_hand = 0;
    // A group chosen while an exchange ran, read once it has ended.
    bool group_read_waiting = false;
    int empty_answer_wait_ms = 1000;
    int reboot_wait_ms = 500;
    int module_write_wait_ms = 500;
};
