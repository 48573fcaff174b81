#pragma once

// The main window: creates and owns every controller and page, wires them together (the
// table of main_window_wiring.cpp), and leads each exchange from the connection panel through
// the association to the read of the tab in front of the user.

#include "app/login_http.h"
#include "app/jwt_rabbit_params.h"
#include "app/update_http.h"
#include "common/error_password_types.h"
#include "common/types.h"
#include "dlms/meter_password_controller.h"
#include "dlms/request_catalogue.h"
#include "firmware/db_fw_controller.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QMessageBox>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QVariant>
#include <array>
#include <string>

class ConnectionController;
class DataInfoController;
class DeviceConnectorWgt;
class Login_Dialog;
class GuruxController;
class GroupMetersWgt;
class MeterKeyStore;
class KM470Wgt;
class UpdateZULWgt;
class LumoModuleWgt;
class widget_meter_settings;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class RemoteDisplayWidget;
class SerialPortWatcher;
class SettingsWgt;
class widget_about;
class widget_info;
class widget_log;
class widget_tarifs;
class widget_log_event;
class widget_update_fw;
class widget_power_data_1f;
class widget_power_data_3f;
struct MainWindowWiring;

// Meter tabs of the main window; pages lock the tabs by these indices.
enum MeterTab {
    TAB_INFO = 0,
    TAB_SETTINGS = 1,
    TAB_VALUES_3F = 2,
    TAB_VALUES_1F = 3,
    TAB_TARIFFS = 4,
    TAB_PROFILES = 5,
    TAB_JOURNALS = 6,
    TAB_FIRMWARE = 7,
    METER_TAB_COUNT = 8,
};

// What the firmware offer after reading knows of the meter and the connection.
struct FirmwareOfferMeter
{
    bool is_orvenn_meter = false;
    CONNECTION_TYPE connection_type = CONNECTION_NONE;
    uint32_t client_address = 0;
    Version_Communication_Soft version;
    Meter_Phase_Build_Types phase_build;
    int module_type = 0;
};

// The waits of the main window, settable so that tests need not sit through them.
struct MainWindowWaits
{
    int serial_reconnect_first_ms = 10000; // serial-number check, first reconnect
    int serial_reconnect_second_ms = 11000; // and the second
    int serial_retry_ms = 0; // retry interval; 0 = the answer timeout
    int close_pause_ms = 150; // pause before the disconnect on close (the loop keeps turning)
    int close_lumov5_ms = 1800; // v5 radio modem: events kept running on close
    int near_connection_ms = 800; // v5 radio modem: wait before the near-connection end
    int port_watch_ms = 1000; // serial-port list comparison
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
    friend struct MainWindowWiring;

public:
    explicit MainWindow(const std::string &exe_name, QWidget *parent = nullptr,
                        const MainWindowWaits &waits = MainWindowWaits());
    ~MainWindow() override;

    // The executable name: the file name of the program's own path.
    static std::string executable_name(const QString &application_file_path);

    const MainWindowWaits &waits() const { return waits_; }
    void set_waits(const MainWindowWaits &w);

    // State the tests look at.
    QTabWidget &meter_tabs() { return tabMeter; }
    QStackedWidget *pages() const { return stacked_pages; }
    DeviceConnectorWgt *connection_panel() const { return device_connector_wgt; }
    ConnectionController *connections() const { return connection_controller; }
    GuruxController *link() const { return gurux_controller; }
    DataInfoController *identification_reader() const { return data_info_controller; }
    SettingsWgt *settings() const { return settings_wgt; }
    widget_info *info_page() const { return wgt_info; }
    widget_power_data_3f *values_3f_page() const { return wgt_power_data_3f; }
    widget_power_data_1f *values_1f_page() const { return wgt_power_data_1f; }
    GroupMetersWgt *group_page() const { return group_meters_wgt; }
    widget_meter_settings *settings_page() const { return wgt_meter_settings; }
    RemoteDisplayWidget *remote_display() const { return remote_display_wgt; }
    KM470Wgt *modem_board_page() const { return km470_wgt; }
    QTabWidget *modem_board_tabs() { return &tab_zul; }
    UpdateZULWgt *modem_firmware_page() const { return update_zul_wgt; }
    MeterKeyStore *meter_key_store() const { return meter_keys; }
    widget_update_fw *firmware_page() const { return wgt_update_fw; }
    widget_update_fw *module_firmware_page() const { return wgt_update_fw_module; }
    bool is_fw_update_accepted() const { return fw_update_accepted; }
    QString state_text() const;
    QString user_text() const;
    int progress() const;
    bool is_tabs_locked() const { return tabs_locked; }
    bool is_serial_check_pending() const { return serial_check_pending; }
    QByteArray serial_number() const { return session_serial_number; }
    int answer_timeout() const { return answer_timeout_ms; }
    SerialPortWatcher *port_watcher() const { return serial_port_watcher; }
    const MeterPasswordController &password_controller() const { return meter_password_controller; }
    bool is_optimize_exchange() const { return optimize_exchange; }
    Login_Dialog *login_window() const { return login_dialog; }
    Authorizer &cloud_login() { return authorizer; }
    update_http &self_updater() { return updater; }
    bool is_cloud_authorized() const { return is_authorized; }
    // The update pass's progress box while it is open, and the restart box once shown.
    QMessageBox *update_progress_box() const { return update_box; }
    QMessageBox *update_restart_box() const { return restart_box; }

signals:
    void signal_timer_disconnect_stop();
    void signal_timer_disconnect_start(int interval_msec);
    void signal_disconnect();
    void signal_read_tarifs();
    void signal_read_log();
    void signal_read_log_event();
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_reconnect(bool);
    void signal_start_requesting_meter_settings();
    void signal_start_pdata_3f();
    void signal_start_pdata_1f();
    void signal_stop_read_log();
    void signal_start_fw_update(QString fname_wf, bool is_user_agreed);
    void start_differencial_fw_update(QString old_fw_fname, QString new_fw_fname, bool is_user_agreed);

public slots:
    // Connect and read road.
    void slot_show_widget_connect();
    void set_connection_type(CONNECTION_TYPE type);
    void slot_action_read_data();
    void slot_begin_auth_to_meter();
    void state_meter_changed(DLMSControllerStates state);
    void slot_on_password_correct();
    void slot_no_keep_alive();
    void slot_no_answer_from_meter();
    void tmr_request_serial_number_timeout();
    void slot_control_serial_number(QVariant sn_data);
    void slot_serial_number_answer(int request, QVariant value, int error);
    void slot_serial_number_recieved(QByteArray sn);
    void slot_logical_device_name_recieved(QByteArray name);
    void tabMeterChanged(int index);

    // Reading state, stopping and disconnecting.
    void slot_disable_tabMeter_kn(bool fl, int act_tab);
    void slot_action_stop_reading();
    void stop_reading_for_lumov5();
    void slot_action_disconnect();
    void timeout_disconnect();
    void on_timeout_disconnect();
    void slot_progress_bar_value_changed(int data);
    void main_tab_connector_connection_tab_changed(int index_tab);
    void km470_disconnected();
    void set_OptimizeExchange(bool is_optimize);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void set_meter_detected(bool is_orvenn_meter);
    void slot_type_phase_meter_determined(Meter_type type);
    void set_text_to_info_action(QString text);
    void enable_button_stop_reading(bool enable);
    void enable_fw_zul_tab(bool enable);
    void set_first_tab_zul();
    void set_first_tab_lumo_module();
    void show_remote_display_widget();
    void show_km470_widget();
    void show_lumo_module_widget();
    void show_empty_widget();
    void ZUL_update_fw_start_stop(bool is_fw_started);
    // An offered update was accepted: the firmware tab logs the file and comes to the front.
    void ZUL_update_on_user_answer(QString fname_wf);

    // Password change and password errors.
    void slot_dialog_low_pass();
    void slot_dialog_high_pass();
    void meter_password_recieved(QByteArray password, PasswordType type);
    void meter_password_changed(PasswordType type);
    void error_on_change_password(QString err_str);
    void meter_password_change_unanswered(PasswordType type);
    void slot_error_password(ErrorPasswordTypes et);

    // Firmware offer after the identification read, and the firmware tab's service passwords.
    void check_update_firmware();
    // The same check for a given meter; the slot passes the identification reader's.
    void check_update_firmware_for(const FirmwareOfferMeter &meter);
    void set_using_service_password_update_fw(bool is_use);
    void set_using_service_password_update_fw_rarer_measurer(bool is_use);
    void enable_update_widget(bool enable);
    // Cloud login.
    void Authorize();
    void show_login_dialog();
    void execute_authorize_from_dialog();
    void wrong_password_on_authorize();
    void login_dialog_accepted();
    void request_server_login_params();
    void slot_logout();
    void authorize_server_not_availiable();
    void no_jwt_token_from_server();
    void ssl_error_on_authorize(int error_code, QString problem);
    void unknown_error_on_authorize(int status_code);
    void slot_authorized(auth_conf auth, QByteArray jwt);
    rabbit_params apply_rabbit_params_from_jwt(const QByteArray &jwt);

    // Self-update.
    void slot_update_application_triggered();
    void handle_update_state(QString text, update_http::state state);
    void restart_after_update();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void create_actions();
    void create_menus();
    void create_tool_bar();
    void create_status_bar();
    void create_pages();
    void create_data_info_controller();
    // Makes the wiring rows from `first` to `last` (ids of the table), in table order;
    // without `last`, to the table's end.
    void wire(const char *first, const char *last = nullptr);

    void apply_answer_timeouts();
    void begin_reading_after_auth();
    void continue_reading_after_serial_check();
    void start_reading_current_tab();
    void enable_tabs_by_phase_type();
    void enable_single_phase_tab();
    void enable_three_phase_tab();
    void reset_after_disconnect();
    void lock_unless_locked(int tab);
    int serial_retry_interval() const;
    void close_update_box();

    // Firmware offer: 0 updates at once, 1 offers.
    int firmware_update_mode();
    void start_package_update_immediately(const QString &major_text);
    void offer_package_update(const QString &major_text);
    void start_database_update_immediately();
    void offer_database_update();
    QString find_firmware_image(const Meter_Phase_Build_Types &meter) const;
    bool ask_firmware_update(const Version_Communication_Soft &current,
                             const Version_Communication_Soft &offered);
    // An update in flight ends only when the user agrees; `closing` names the window's close.
    bool may_end_firmware_update(bool closing_window);
    // A write of several requests that a close would cut ends only when the user agrees.
    bool may_close_during_write();
    // The password change whose write is out, named for the close question; empty while none.
    QString running_password_change() const;
    // The common start of an update: up to the tab switch; the caller emits the start.
    void start_firmware_update_steps();
    // Extracts the first package entry with the prefix into "updates"; its name, or empty.
    QString extract_from_package(const QString &prefix, int *error);
    void damaged_package_box(const QString &text, int error);
    QString package_prefix(const QString &major_text) const;
    void emit_database_image(int db_result);
    void request_password_change(PasswordType kind);
    void start_password_change();

    MainWindowWaits waits_;
    MainWindow *const main_window = this; // the window as one end of its own wiring rows

    widget_info *wgt_info = nullptr;
    widget_meter_settings *wgt_meter_settings = nullptr;
    widget_power_data_3f *wgt_power_data_3f = nullptr;
    widget_power_data_1f *wgt_power_data_1f = nullptr;
    widget_tarifs *wgt_tarifs = nullptr;
    widget_log *wgt_log = nullptr;
    widget_log_event *wgt_log_event = nullptr;
    widget_update_fw *wgt_update_fw = nullptr;
    widget_about *wgt_about = nullptr;
    SettingsWgt *settings_wgt = nullptr;
    RemoteDisplayWidget *remote_display_wgt = nullptr;
    MeterKeyStore *meter_keys = nullptr; // binding keys for the search window and the display page
    KM470Wgt *km470_wgt = nullptr;
    UpdateZULWgt *update_zul_wgt = nullptr;
    LumoModuleWgt *lumo_module_wgt = nullptr;
    widget_update_fw *wgt_update_fw_module = nullptr;
    QProgressBar *progress_bar = nullptr;
    QToolBar *tool_bar = nullptr;
    DataInfoController *data_info_controller = nullptr;
    QTabWidget tabMeter;
    bool serial_check_pending = false;
    bool tab_changed = false;
    bool tab_reconnect_pending = false; // a tab change's reconnect has not reached its check yet
    std::array<bool, METER_TAB_COUNT> saved_tab_enabled{};
    bool tabs_locked = false;
    QTimer *tmr_request_serial_number = nullptr;
    std::string exe_name;
    QLabel *user_label = nullptr;
    QLabel *state_label = nullptr;
    QAction *action_exit = nullptr;
    QAction *action_about = nullptr;
    QAction *action_connect = nullptr;
    QAction *action_check_updates = nullptr;
    QAction *action_stop_reading = nullptr;
    QAction *action_read_data = nullptr;
    QAction *action_authorize = nullptr;
    QAction *action_settings = nullptr;
    bool suppress_tab_change = false;
    Meter_type meter_phase_type = METER_TYPE_UNKNOWN;
    QByteArray session_serial_number;
    bool use_service_password_fw = false;
    bool use_service_password_fw_measurer = false;
    int read_state = 0;
    QLabel *tool_bar_hint_label = nullptr;
    bool info_box_shown = false;
    int serial_check_retries = 0;
    int answer_timeout_ms = 9000;
    CONNECTION_TYPE connection_type = CONNECTION_NONE;
    bool reopen_panel_after_disconnect = false;
    QStackedWidget *stacked_pages = nullptr;
    QTabWidget tab_display;
    QTabWidget tab_zul;
    QTabWidget tab_lumo_module;
    GroupMetersWgt *group_meters_wgt = nullptr;
    QMessageBox info_box;
    bool stop_for_lumov5 = false;
    bool fw_update_accepted = false;
    int db_check_result = 2; // of the last firmware check
    FirmwareOfferMeter offer_meter;
    bool is_authorized = false;
    Authorizer authorizer{true};
    update_http updater;
    Login_Dialog *login_dialog = nullptr;
    QPointer<QMessageBox> update_box;
    QPointer<QMessageBox> restart_box;
    MeterPasswordController meter_password_controller;
    Version_Communication_Soft version_communication_soft;
    bool optimize_exchange = true;
    PasswordType password_change_kind = PASSWORD_LOW;
    ConnectionController *connection_controller = nullptr;
    DeviceConnectorWgt *device_connector_wgt = nullptr;
    GuruxController *gurux_controller = nullptr;
    bool is_orvenn_meter = false;
    DB_FW_Controller db_fw_controller;
    SerialPortWatcher *serial_port_watcher = nullptr;
    bool closing = false;
    // Counts serial-number checks, so that an arming left from an abandoned one is dropped.
    int serial_check_ticket = 0;
    // The running check asked for the reconnect: the association it brings continues the
    // check with its count.
    bool serial_check_reconnecting = false;
    // The meter has no serial-number object; said once per connection.
    bool no_serial_notice_shown = false;
    // The lock is disabling tabs: a move of the current tab it causes is not the user's.
    bool locking_tabs = false;
    // A read's request went unanswered and its reader reconnects: an association that is
    // not answered either ends the connection.
    bool reconnect_after_no_answer = false;
    // The page the connection panel chose for its connection last.
    int panel_page = -1;
    void end_serial_check();
    void explain_disabled_tabs();
    static QString no_answer_reconnect_text();
    void carry_on_after_serial_check();
};
