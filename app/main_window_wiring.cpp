/*
 * Holds one ordered table of signal-slot connections between the main window, its controllers and
 * its pages, and connects chosen stretches of it. Each row pairs an id and a connection type with
 * a readable text and a function that makes the connection on a given window. The table is built
 * once and shared; wire walks it from one id to another, handing each row's type to its function.
 * Table order is therefore connection order, and it decides which receiver of a shared signal is
 * served first. The objects a stretch refers to must exist before that stretch is wired.
 */
#include "app/login_dialog.h"

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/settings_wgt.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "connection/device_connector_wgt.h"
#include "display/remote_display_widget.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "firmware/widget_update_fw.h"
#include "journals/widget_log_event.h"
#include "modem/km470_wgt.h"
#include "modem/update_zul_wgt.h"
#include "modules/lumo_module_wgt.h"
#include "pages/info/group_meters_wgt.h"
#include "pages/info/widget_info.h"
#include "pages/info/widget_power_data_1f.h"
#include "pages/info/widget_power_data_3f.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/widget_log.h"
#include "tariffs/widget_tarifs.h"

#include <QTimer>

// Rows are written by the window's field names.
struct MainWindowWiring
{
    // Builds the whole table by value. The rows hold no window: each function receives the window
    // when it is called, so one table serves every window.
    static std::vector<WiringRow> rows()
    {
        // The type column is the one the connection uses, since it arrives in the function as t.
        // The text column is not parsed here and has to be kept in step with the function by hand.
        return {
            // Construction, before the pages.
            {"W1", Qt::AutoConnection,
             "device_connector_wgt.show_meter_configurator > connection_controller.show_meter_configurator",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The lambda reads the window's fields when it runs, not when the table is built,
                 // so both pointers must be set by the time this stretch is wired. That holds for
                 // every row.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::show_meter_configurator,
                                         w.connection_controller,
                                         &ConnectionController::show_meter_configurator, t);
             }},
            {"W2", Qt::AutoConnection,
             "device_connector_wgt.show_scan_meter > connection_controller.show_scan_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Runs inside the emit when both objects live in one thread; that is how every
                 // automatic row behaves, with the choice made at each emission.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::show_scan_meter,
                                         w.connection_controller, &ConnectionController::show_scan_meter, t);
             }},
            {"W3", Qt::AutoConnection,
             "tmr_request_serial_number.timeout > main_window.tmr_request_serial_number_timeout",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Each timeout calls the window's slot; whether the timer repeats is decided
                 // where it is set up, not by this connection.
                 return QObject::connect(w.tmr_request_serial_number, &QTimer::timeout, w.main_window,
                                         &MainWindow::tmr_request_serial_number_timeout, t);
             }},
            {"W4", Qt::AutoConnection,
             "connection_controller.sgn_timer_disconnect_timeout > main_window.timeout_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Shares its slot with W215, so an expired disconnect timer and a link lost on
                 // its own are handled by the same code.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::sgn_timer_disconnect_timeout, w.main_window,
                                         &MainWindow::timeout_disconnect, t);
             }},
            {"W5", Qt::AutoConnection,
             "device_connector_wgt.change_main_window > "
             "main_window.main_tab_connector_connection_tab_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The panel's tab change reaches the window here, before any page is wired, so
                 // the slot can run while the later stretches are still unconnected.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::change_main_window,
                                         w.main_window,
                                         &MainWindow::main_tab_connector_connection_tab_changed, t);
             }},
            {"W6", Qt::AutoConnection,
             "main_window.signal_timer_disconnect_stop > connection_controller.stop_timer_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The counterpart of W211: the window stops the controller's disconnect timer
                 // through this row and starts it through that one.
                 return QObject::connect(w.main_window, &MainWindow::signal_timer_disconnect_stop,
                                         w.connection_controller,
                                         &ConnectionController::stop_timer_disconnect, t);
             }},
            {"W7", Qt::AutoConnection,
             "settings_wgt.log_to_file_changed > connection_controller.enable_log_exchange",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Wired before the pages, so a change of the setting reaches the controller as
                 // soon as this stretch is connected.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::log_to_file_changed,
                                         w.connection_controller, &ConnectionController::enable_log_exchange,
                                         t);
             }},
            {"W8", Qt::QueuedConnection,
             "gurux_controller.signal_HDLC_to_device > connection_controller.slot_HDLC_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so the sender of a frame returns before the controller begins to
                 // transmit it. With W11 this forms the frame loop, and the queue keeps request
                 // and answer from nesting on the stack.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_HDLC_to_device,
                                         w.connection_controller, &ConnectionController::slot_HDLC_to_device,
                                         t);
             }},
            {"W9", Qt::QueuedConnection,
             "connection_controller.signal_connect > main_window.slot_begin_auth_to_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of the two receivers of this signal. Within one thread queued calls run
                 // in the order they were posted, so the window begins its part before the Gurux
                 // controller's slot in W10.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_connect,
                                         w.main_window, &MainWindow::slot_begin_auth_to_meter, t);
             }},
            {"W10", Qt::QueuedConnection,
             "connection_controller.signal_connect > gurux_controller.slot_connect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Has to stay after W9 if the window's slot is to run first when a connection is
                 // made.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_connect,
                                         w.gurux_controller, &GuruxController::slot_connect, t);
             }},
            {"W11", Qt::QueuedConnection,
             "connection_controller.signal_HDLC_from_device > gurux_controller.data_from_meter_ready",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The return path of W8. The frame is copied into the event, so the controller
                 // may reuse its own buffer once the emit returns.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_HDLC_from_device, w.gurux_controller,
                                         &GuruxController::data_from_meter_ready, t);
             }},
            {"W12", Qt::AutoConnection,
             "connection_controller.signal_save_connection_parameters > "
             "settings_wgt.set_connection_meter_parameters",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Carries the parameters of a connection back to the settings page, which makes
                 // the controller their source and the settings their receiver.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_save_connection_parameters,
                                         w.settings_wgt, &SettingsWgt::set_connection_meter_parameters, t);
             }},
            // create_pages.
            {"P1", Qt::AutoConnection, "km470_wgt.clear_fw_update_log > update_zul_wgt.clear_log",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The log shown belongs to another widget than the one doing the update, so the
                 // clearing travels as a signal. P2 adds the lines to the same log.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::clear_fw_update_log, w.update_zul_wgt,
                                         &UpdateZULWgt::clear_log, t);
             }},
            {"P2", Qt::AutoConnection, "km470_wgt.add_text_to_log_update > update_zul_wgt.add_text_log",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Keeps the same type as P1, so a clear followed by a line arrives in that order.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::add_text_to_log_update, w.update_zul_wgt,
                                         &UpdateZULWgt::add_text_log, t);
             }},
            {"P3", Qt::AutoConnection, "update_zul_wgt.fw_file_choosed > km470_wgt.update_fw_file_choosed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The opposite direction to P1 and P2: the page chooses the file and the modem
                 // widget acts on it.
                 return QObject::connect(w.update_zul_wgt, &UpdateZULWgt::fw_file_choosed, w.km470_wgt,
                                         &KM470Wgt::update_fw_file_choosed, t);
             }},
            {"P4", Qt::AutoConnection,
             "km470_wgt.sgn_enable_update_fw_button > main_window.enable_fw_zul_tab",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The modem widget does not touch the tabs itself; the window owns them and
                 // switches this one on request.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::sgn_enable_update_fw_button, w.main_window,
                                         &MainWindow::enable_fw_zul_tab, t);
             }},
            {"P5", Qt::AutoConnection,
             "settings_wgt.is_suggest_firmware_changed > km470_wgt.set_offer_fw_update",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Delivers changes of the setting only. The value in force at start-up has to
                 // reach the widget another way, since connecting emits nothing.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::is_suggest_firmware_changed, w.km470_wgt,
                                         &KM470Wgt::set_offer_fw_update, t);
             }},
            {"P6", Qt::AutoConnection,
             "wgt_update_fw_module.signal_write_data_to_tavro4_pseudo_hdlc > "
             "connection_controller.request_lumo_module_data",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Uses the same request slot as the module page in W34, so an update and the
                 // page's own traffic go out through one entry of the controller.
                 return QObject::connect(
                     w.wgt_update_fw_module, &widget_update_fw::signal_write_data_to_tavro4_pseudo_hdlc,
                     w.connection_controller, &ConnectionController::request_lumo_module_data, t);
             }},
            {"P7", Qt::QueuedConnection,
             "connection_controller.data_from_display_recieved > "
             "wgt_update_fw_module.data_from_meter_recieved_byte_array",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of four receivers of this signal; W17, W23 and W32 are the others. All of
                 // them get every packet, so each has to know whether the data is meant for it.
                 return QObject::connect(
                     w.connection_controller, &ConnectionController::data_from_display_recieved,
                     w.wgt_update_fw_module, &widget_update_fw::data_from_meter_recieved_byte_array, t);
             }},
            {"P8", Qt::QueuedConnection,
             "wgt_update_fw_module.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // One of eleven rows that end in this slot. The window applies the tab locking
                 // for all of them, so no page changes the tab bar directly.
                 return QObject::connect(w.wgt_update_fw_module, &widget_update_fw::signal_disable_tab_kn,
                                         w.main_window, &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"P9", Qt::QueuedConnection,
             "wgt_update_fw_module.signal_disconnect > connection_controller.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Lets the module's update end the link. Queued, because the controller's own
                 // disconnect signal comes back to this widget through P10.
                 return QObject::connect(w.wgt_update_fw_module, &widget_update_fw::signal_disconnect,
                                         w.connection_controller, &ConnectionController::slot_disconnect, t);
             }},
            {"P10", Qt::QueuedConnection,
             "connection_controller.signal_disconnect > wgt_update_fw_module.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The answer to P9 as well as the notice of a disconnection started elsewhere;
                 // the queue keeps the two widgets from calling each other recursively.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_disconnect,
                                         w.wgt_update_fw_module, &widget_update_fw::slot_disconnect, t);
             }},
            {"P11", Qt::QueuedConnection,
             "connection_controller.lumo_module_disconnected > wgt_update_fw_module.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A lost module ends in the same slot as P10, so that slot can be called twice
                 // for one disconnection and must bear it.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::lumo_module_disconnected,
                                         w.wgt_update_fw_module, &widget_update_fw::slot_disconnect, t);
             }},
            {"P12", Qt::QueuedConnection,
             "connection_controller.lumo_module_disconnected > main_window.slot_action_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted after P11, so within one thread the update widget has heard of the loss
                 // before the window starts its own disconnect handling.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::lumo_module_disconnected, w.main_window,
                                         &MainWindow::slot_action_disconnect, t);
             }},
            {"P13", Qt::AutoConnection, "tabMeter.currentChanged > main_window.tabMeterChanged",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tab widget is a member object, not a pointer, hence the address. The signal
                 // also fires when code changes the current tab, as start_firmware_update_steps
                 // does.
                 return QObject::connect(&w.tabMeter, &QTabWidget::currentChanged, w.main_window,
                                         &MainWindow::tabMeterChanged, t);
             }},
            // create_data_info_controller.
            {"I1", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > data_info_controller.data_recieved_pdu",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of nine receivers of the meter's decoded answers, the others being W71 to
                 // W73, W104 to W106, W108 and W144. Each sees every answer and has to pick out
                 // its own.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         w.data_info_controller, &DataInfoController::data_recieved_pdu, t);
             }},
            {"I2", Qt::DirectConnection,
             "gurux_controller.no_answer_from_meter > data_info_controller.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct and wired first, so the identification read learns of a missing answer
                 // before the pages in W79 to W85 and before the window in W221.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter,
                                         w.data_info_controller, &DataInfoController::no_answer_from_meter,
                                         t);
             }},
            {"I3", Qt::QueuedConnection,
             "main_window.signal_disconnect > data_info_controller.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of the ten queued receivers of the window's disconnect signal; W54 to W62
                 // are the rest. The emitter returns before any of them has run.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect,
                                         w.data_info_controller, &DataInfoController::slot_disconnect, t);
             }},
            {"I4", Qt::DirectConnection,
             "data_info_controller.signal_progress_bar_value_changed > "
             "main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the bar moves while the identification read is still in its own
                 // code. The pages' progress rows, W128 to W134 and W137, are queued instead.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_progress_bar_value_changed,
                                         w.main_window, &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"I5", Qt::QueuedConnection,
             "data_info_controller.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The reconnect enters through the same slot as the connect button's handling.
                 // Queued, so the read that asked for it has unwound before the link is touched.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_reconnect,
                                         w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"I6", Qt::QueuedConnection,
             "data_info_controller.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so the tabs are locked or released after the emitting step has
                 // finished, in the order the requests were made.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_disable_tab_kn,
                                         w.main_window, &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"I7", Qt::QueuedConnection,
             "data_info_controller.signal_timeout_disconnect_start > "
             "connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // One of ten rows that start the controller's disconnect timer. Each exchange
                 // reports its own end, and the timer stays in one place.
                 return QObject::connect(
                     w.data_info_controller, &DataInfoController::signal_timeout_disconnect_start,
                     w.connection_controller, &ConnectionController::timer_disconnect_start, t);
             }},
            {"I8", Qt::QueuedConnection,
             "data_info_controller.signal_disconnect_socket > connection_controller.slot_disconnect_socket",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Paired with I9: closing and reopening the socket are both queued, so a close
                 // followed by an open is carried out in that order.
                 return QObject::connect(
                     w.data_info_controller, &DataInfoController::signal_disconnect_socket,
                     w.connection_controller, &ConnectionController::slot_disconnect_socket, t);
             }},
            {"I9", Qt::QueuedConnection,
             "data_info_controller.signal_connect_socket > connection_controller.slot_connect_socket_tcp",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Must keep the same queued type as I8; a direct open could overtake a close that
                 // is still waiting in the event queue.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_connect_socket,
                                         w.connection_controller,
                                         &ConnectionController::slot_connect_socket_tcp, t);
             }},
            {"I10", Qt::DirectConnection,
             "data_info_controller.enable_button_stop_reading > main_window.enable_button_stop_reading",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the stop button has its new state before the controller takes its
                 // next step.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::enable_button_stop_reading, w.main_window,
                                         &MainWindow::enable_button_stop_reading, t);
             }},
            {"I11", Qt::QueuedConnection,
             "data_info_controller.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Both sides are overloaded, so qOverload names the four-argument form; without
                 // it the member pointers would be ambiguous and the row would not compile.
                 return QObject::connect(w.data_info_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &DataInfoController::signal_write_data_via_PDU),
                                         w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &GuruxController::request_object),
                                         t);
             }},
            {"I12", Qt::QueuedConnection,
             "data_info_controller.signal_end_of_read > connection_controller.connect_next_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted before I13, so in a group read the move to the next meter is queued
                 // ahead of the firmware check.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_end_of_read,
                                         w.connection_controller, &ConnectionController::connect_next_meter,
                                         t);
             }},
            {"I13", Qt::QueuedConnection,
             "data_info_controller.signal_end_of_read > main_window.check_update_firmware",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued because check_update_firmware can open a question box; run directly it
                 // would hold the controller inside its own emit until the user answered.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_end_of_read,
                                         w.main_window, &MainWindow::check_update_firmware, t);
             }},
            {"I14", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > "
             "data_info_controller.data_tavro4_recieved_empty_arr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // An empty answer travels on its own signal rather than as empty data through I1.
                 // W74 to W78 and W213 pass the same event to the pages and the password
                 // controller.
                 return QObject::connect(
                     w.gurux_controller, &GuruxController::signal_tavro4_from_device_empty_arr,
                     w.data_info_controller, &DataInfoController::data_tavro4_recieved_empty_arr, t);
             }},
            {"I15", Qt::DirectConnection,
             "data_info_controller.signal_type_phase_meter_determined > "
             "group_meters_wgt.set_type_phase_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The group page gets the identification values directly, I15 to I33, so each is
                 // in place before the controller goes on. The same signal reaches the window and
                 // the settings page queued, in I44 and I53.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_type_phase_meter_determined, w.group_meters_wgt,
                                         &GroupMetersWgt::set_type_phase_meter, t);
             }},
            {"I16", Qt::DirectConnection,
             "data_info_controller.signal_meter_phase_build_Types_determined > "
             "group_meters_wgt.set_meter_phase_build_Types",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Delivered at once here, while the settings, profile and firmware pages get the
                 // same value through the queue in I52, I54 and I55.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_meter_phase_build_Types_determined, w.group_meters_wgt,
                                         &GroupMetersWgt::set_meter_phase_build_Types, t);
             }},
            {"I17", Qt::DirectConnection,
             "data_info_controller.signal_serial_number_recieved > "
             "group_meters_wgt.set_serial_number_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of six receivers of the serial number. I36 to I38 are direct like this
                 // one; W41 and W42 are queued and so run after all four.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_serial_number_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_serial_number_from_meter, t);
             }},
            {"I18", Qt::DirectConnection,
             "data_info_controller.signal_version_metrologic_soft_recieved > "
             "group_meters_wgt.set_version_metrologic_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The information page receives the same value in I39, after the group page,
                 // because direct slots run in connection order.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_version_metrologic_soft_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_version_metrologic_soft, t);
             }},
            {"I19", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined_raw > "
             "group_meters_wgt.set_version_communication_soft_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The raw version goes to five receivers, I19 and I40 to I43, all of them direct.
                 // The parsed version is a separate signal with rows of its own from I45 on.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_version_communication_soft_determined_raw, w.group_meters_wgt,
                                         &GroupMetersWgt::set_version_communication_soft_raw, t);
             }},
            {"I20", Qt::DirectConnection,
             "data_info_controller.signal_coeff_transform_current_recieved > "
             "group_meters_wgt.set_coeff_transform_current",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The group page sees the current ratio before the information page does in I58;
                 // neither waits for the event loop.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_coeff_transform_current_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_coeff_transform_current, t);
             }},
            {"I21", Qt::DirectConnection,
             "data_info_controller.signal_coeff_transform_voltage_recieved > "
             "group_meters_wgt.set_coeff_transform_voltage",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same delivery as the current ratio in I20, so both ratios are set without an
                 // event loop pass between them and the values that follow.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_coeff_transform_voltage_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_coeff_transform_voltage, t);
             }},
            {"I22", Qt::DirectConnection,
             "data_info_controller.signal_date_of_manufacture_recieved > "
             "group_meters_wgt.set_date_of_manufacture",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The information page's copy is I60; both are direct, so the two pages agree by
                 // the time the emit returns.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_date_of_manufacture_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_date_of_manufacture, t);
             }},
            {"I23", Qt::DirectConnection,
             "data_info_controller.signal_date_time_from_meter_determined > "
             "group_meters_wgt.set_meter_date_time",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct here and in I61, but queued for the profile page in I56, which therefore
                 // gets the meter's time a little later.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_date_time_from_meter_determined, w.group_meters_wgt,
                                         &GroupMetersWgt::set_meter_date_time, t);
             }},
            {"I24", Qt::DirectConnection,
             "data_info_controller.signal_active_power_recieved > group_meters_wgt.set_active_power",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct delivery keeps the reading tied to the meter now being read; a queued
                 // one could arrive after the group read had moved on.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_power_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_power, t);
             }},
            {"I25", Qt::DirectConnection,
             "data_info_controller.signal_amperage_recieved > group_meters_wgt.set_amperage",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Goes on to the information page in I64. A slow slot here would delay that page
                 // and the read itself, as direct slots run inside the emit.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_amperage_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_amperage, t);
             }},
            {"I26", Qt::DirectConnection,
             "data_info_controller.signal_active_total_energy_recieved > "
             "group_meters_wgt.set_active_total_energy",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The total has a signal of its own beside the four tariff values in I27 to I30,
                 // so it is passed on as received and not summed up here.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_total_energy_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_total_energy, t);
             }},
            {"I27", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T1_recieved > group_meters_wgt.set_active_energy_T1",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Each tariff has its own signal and slot, so a meter that reports fewer tariffs
                 // simply leaves the remaining slots uncalled.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_energy_T1_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_energy_T1, t);
             }},
            {"I28", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T2_recieved > group_meters_wgt.set_active_energy_T2",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The slot has to match the tariff of the signal. Both take compatible arguments
                 // across the four rows, so a mix-up would compile without complaint.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_energy_T2_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_energy_T2, t);
             }},
            {"I29", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T3_recieved > group_meters_wgt.set_active_energy_T3",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The information page's row for this tariff is I68, in the same order as here.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_energy_T3_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_energy_T3, t);
             }},
            {"I30", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T4_recieved > group_meters_wgt.set_active_energy_T4",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the four tariff rows for the group page; I66 to I69 repeat the set for
                 // the information page.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_active_energy_T4_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_active_energy_T4, t);
             }},
            {"I31", Qt::DirectConnection,
             "data_info_controller.signal_reactive_energy_import_recieved > "
             "group_meters_wgt.set_reactive_energy_import",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Import and export are separate signals, so the sign or direction of reactive
                 // energy need not be worked out by the receiver.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_reactive_energy_import_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_reactive_energy_import, t);
             }},
            {"I32", Qt::DirectConnection,
             "data_info_controller.signal_reactive_energy_export_recieved > "
             "group_meters_wgt.set_reactive_energy_export",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The counterpart of I31; swapping the slots of the two rows would exchange the
                 // values on the page without any error.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_reactive_energy_export_recieved, w.group_meters_wgt,
                                         &GroupMetersWgt::set_reactive_energy_export, t);
             }},
            {"I33", Qt::DirectConnection,
             "data_info_controller.signal_interval_power_profile_determined > "
             "group_meters_wgt.set_interval_power_profile",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of three receivers of the interval. The information page follows directly
                 // in I72, the profile page through the queue in I57.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_interval_power_profile_determined, w.group_meters_wgt,
                                         &GroupMetersWgt::set_interval_power_profile, t);
             }},
            {"I34", Qt::DirectConnection, "data_info_controller.clear_info > wgt_info.clear_widget_info",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the page is emptied before the controller emits the first new value.
                 // Queued, the clearing could wipe values that had already been delivered
                 // directly.
                 return QObject::connect(w.data_info_controller, &DataInfoController::clear_info, w.wgt_info,
                                         &widget_info::clear_widget_info, t);
             }},
            {"I35", Qt::DirectConnection,
             "data_info_controller.signal_type_phase_meter_raw_determined > "
             "wgt_info.set_type_phase_meter_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The raw phase type has this one receiver in the table; the interpreted type is
                 // a different signal, handled in I15, I44 and I53.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_type_phase_meter_raw_determined,
                                         w.wgt_info, &widget_info::set_type_phase_meter_raw, t);
             }},
            {"I36", Qt::DirectConnection,
             "data_info_controller.signal_serial_number_recieved > wgt_info.set_serial_number_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Runs after the group page's slot in I17 and before the settings and firmware
                 // pages in I37 and I38.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_serial_number_recieved, w.wgt_info,
                                         &widget_info::set_serial_number_from_meter, t);
             }},
            {"I37", Qt::DirectConnection,
             "data_info_controller.signal_serial_number_recieved > wgt_meter_settings.set_meter_number",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the settings page already knows the number when the queued receivers
                 // in W41 and W42 act on it.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_serial_number_recieved, w.wgt_meter_settings,
                                         &widget_meter_settings::set_meter_number, t);
             }},
            {"I38", Qt::DirectConnection,
             "data_info_controller.signal_serial_number_recieved > wgt_update_fw.set_meter_number",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Goes to the meter's firmware widget. The module's widget is a second object of
                 // the same class and gets no serial number from this table.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_serial_number_recieved, w.wgt_update_fw,
                                         &widget_update_fw::set_meter_number, t);
             }},
            {"I39", Qt::DirectConnection,
             "data_info_controller.signal_version_metrologic_soft_recieved > "
             "wgt_info.set_version_metrologic_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second and last receiver of this value, after I18. Both are direct, so nothing
                 // of it waits in the queue when the emit returns.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_metrologic_soft_recieved,
                                         w.wgt_info, &widget_info::set_version_metrologic_soft, t);
             }},
            {"I40", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined_raw > "
             "wgt_info.set_version_communication_soft_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The page gets the version twice: raw and at once here, parsed and queued in
                 // I49, so the raw form arrives first whichever signal is emitted first in the
                 // same step.
                 return QObject::connect(
                     w.data_info_controller,
                     &DataInfoController::signal_version_communication_soft_determined_raw, w.wgt_info,
                     &widget_info::set_version_communication_soft_raw, t);
             }},
            {"I41", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined_raw > "
             "wgt_update_fw.set_version_communication_soft_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The firmware widget takes the raw form only; no row gives it the parsed
                 // version.
                 return QObject::connect(
                     w.data_info_controller,
                     &DataInfoController::signal_version_communication_soft_determined_raw, w.wgt_update_fw,
                     &widget_update_fw::set_version_communication_soft_raw, t);
             }},
            {"I42", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined_raw > "
             "wgt_meter_settings.set_version_communication_soft_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page also takes the parsed version in I46, and both rows are
                 // direct, so their order is the order in which the controller emits them.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_version_communication_soft_determined_raw, w.wgt_meter_settings,
                                         &widget_meter_settings::set_version_communication_soft_raw, t);
             }},
            {"I43", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined_raw > "
             "db_fw_controller.set_version_communication_soft_raw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The firmware database has to know the meter's version before
                 // check_firmware_update is called. That call follows from the queued row I13,
                 // well after this direct one.
                 return QObject::connect(
                     w.data_info_controller,
                     &DataInfoController::signal_version_communication_soft_determined_raw,
                     &w.db_fw_controller, &DB_FW_Controller::set_version_communication_soft_raw, t);
             }},
            {"I44", Qt::QueuedConnection,
             "data_info_controller.signal_type_phase_meter_determined > "
             "main_window.slot_type_phase_meter_determined",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so the window reacts to the phase type after the group page, which got
                 // it directly in I15, and after the controller has finished the step.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_type_phase_meter_determined,
                                         w.main_window, &MainWindow::slot_type_phase_meter_determined, t);
             }},
            {"I45", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "main_window.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of seven receivers of the parsed version. The window and the settings
                 // page are served directly, the other five, I47 to I51, through the queue.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         w.main_window, &MainWindow::set_version_communication_soft, t);
             }},
            {"I46", Qt::DirectConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "wgt_meter_settings.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct like I45 and run right after it, so the settings page has the version
                 // before any queued receiver does.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_version_communication_soft_determined, w.wgt_meter_settings,
                                         &widget_meter_settings::set_version_communication_soft, t);
             }},
            {"I47", Qt::QueuedConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "wgt_log.set_version_comm_soft_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of the queued receivers; a direct slot that itself asks for the profile
                 // page's version would still find the old one.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         w.wgt_log, &widget_log::set_version_comm_soft_meter, t);
             }},
            {"I48", Qt::QueuedConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "wgt_log_event.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued together with its neighbours, so the journal page learns the version in
                 // the same pass of the event loop as the profile page.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         w.wgt_log_event, &widget_log_event::set_version_communication_soft,
                                         t);
             }},
            {"I49", Qt::QueuedConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "wgt_info.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Unlike the page's other values this one is queued, so it lands after everything
                 // that was delivered directly in the same step.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         w.wgt_info, &widget_info::set_version_communication_soft, t);
             }},
            {"I50", Qt::QueuedConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "wgt_tarifs.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page depends on this value arriving before the user's next action,
                 // and events already posted to the queue come ahead of later ones.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         w.wgt_tarifs, &widget_tarifs::set_version_communication_soft, t);
             }},
            {"I51", Qt::QueuedConnection,
             "data_info_controller.signal_version_communication_soft_determined > "
             "meter_password_controller.set_version_communication_soft",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller is a member object, hence the address. It is not a
                 // page, but it hears of the version in the same way as the pages do.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_version_communication_soft_determined,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::set_version_communication_soft, t);
             }},
            {"I52", Qt::QueuedConnection,
             "data_info_controller.signal_meter_phase_build_Types_determined > "
             "wgt_meter_settings.set_phase_and_build_type_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, whereas the group page has the value directly from I16. It is posted
                 // ahead of I54 and I55, so the settings page comes first of the three.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_meter_phase_build_Types_determined, w.wgt_meter_settings,
                                         &widget_meter_settings::set_phase_and_build_type_meter, t);
             }},
            {"I53", Qt::QueuedConnection,
             "data_info_controller.signal_type_phase_meter_determined > "
             "wgt_meter_settings.type_phase_meter_determined",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted after the window's row I44, so within the GUI thread the window handles
                 // the phase type before the settings page does.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_type_phase_meter_determined, w.wgt_meter_settings,
                                         &widget_meter_settings::type_phase_meter_determined, t);
             }},
            {"I54", Qt::QueuedConnection,
             "data_info_controller.signal_meter_phase_build_Types_determined > "
             "wgt_log.set_phase_and_build_type_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Comes after the settings page's row I52 and before the firmware page's row I55,
                 // since events for one thread are handled in posting order.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_meter_phase_build_Types_determined,
                                         w.wgt_log, &widget_log::set_phase_and_build_type_meter, t);
             }},
            {"I55", Qt::QueuedConnection,
             "data_info_controller.signal_meter_phase_build_Types_determined > "
             "wgt_update_fw.set_phase_and_build_type_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The meter's firmware widget is told the phase and build; the module's widget
                 // has no such row.
                 return QObject::connect(
                     w.data_info_controller, &DataInfoController::signal_meter_phase_build_Types_determined,
                     w.wgt_update_fw, &widget_update_fw::set_phase_and_build_type_meter, t);
             }},
            {"I56", Qt::QueuedConnection,
             "data_info_controller.signal_date_time_from_meter_determined > wgt_log.set_date_time_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The one queued receiver of the meter's time. The value is the one read earlier
                 // and does not advance while it waits.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_date_time_from_meter_determined,
                                         w.wgt_log, &widget_log::set_date_time_from_meter, t);
             }},
            {"I57", Qt::QueuedConnection,
             "data_info_controller.signal_interval_power_profile_determined > "
             "wgt_log.set_power_profile_interval",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // One of two sources of the interval for the profile page. This one brings the
                 // value read at identification, W139 the value changed later on the settings
                 // page.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_interval_power_profile_determined,
                                         w.wgt_log, &widget_log::set_power_profile_interval, t);
             }},
            {"I58", Qt::DirectConnection,
             "data_info_controller.signal_coeff_transform_current_recieved > "
             "wgt_info.set_coeff_transform_current",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second receiver of the current ratio after I20, inside the same emit.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_coeff_transform_current_recieved,
                                         w.wgt_info, &widget_info::set_coeff_transform_current, t);
             }},
            {"I59", Qt::DirectConnection,
             "data_info_controller.signal_coeff_transform_voltage_recieved > "
             "wgt_info.set_coeff_transform_voltage",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second receiver of the voltage ratio after I21. The two ratios are independent
                 // signals, so the page may briefly hold a new one beside an old one.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_coeff_transform_voltage_recieved,
                                         w.wgt_info, &widget_info::set_coeff_transform_voltage, t);
             }},
            {"I60", Qt::DirectConnection,
             "data_info_controller.signal_date_of_manufacture_recieved > wgt_info.set_date_of_manufacture",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows the group page's row I22 for the same value.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_date_of_manufacture_recieved, w.wgt_info,
                                         &widget_info::set_date_of_manufacture, t);
             }},
            {"I61", Qt::DirectConnection,
             "data_info_controller.signal_date_time_from_meter_determined > wgt_info.set_meter_date_time",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Delivered at once, so the time shown is close to the moment it was read; the
                 // profile page's queued copy is I56.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_date_time_from_meter_determined,
                                         w.wgt_info, &widget_info::set_meter_date_time, t);
             }},
            {"I62", Qt::DirectConnection,
             "data_info_controller.signal_meter_time_deviation_recieved > "
             "wgt_info.set_meter_date_time_deviation",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The deviation is reported by the controller itself, so the page need not
                 // compare the meter's time from I61 with the computer's clock.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_meter_time_deviation_recieved,
                                         w.wgt_info, &widget_info::set_meter_date_time_deviation, t);
             }},
            {"I63", Qt::DirectConnection,
             "data_info_controller.signal_active_power_recieved > wgt_info.set_active_power",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second receiver after the group page's row I24. Both widgets get the same
                 // argument, so no conversion differs between the two rows.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_power_recieved, w.wgt_info,
                                         &widget_info::set_active_power, t);
             }},
            {"I64", Qt::DirectConnection,
             "data_info_controller.signal_amperage_recieved > wgt_info.set_amperage",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Runs after I25 in the same emit, so both pages show the reading before the next
                 // request is sent from the controller's code.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_amperage_recieved, w.wgt_info,
                                         &widget_info::set_amperage, t);
             }},
            {"I65", Qt::DirectConnection,
             "data_info_controller.signal_active_total_energy_recieved > wgt_info.set_active_total_energy",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The information page's total energy; like I26 it is taken as delivered and not
                 // derived from the tariff rows below.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_total_energy_recieved, w.wgt_info,
                                         &widget_info::set_active_total_energy, t);
             }},
            {"I66", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T1_recieved > wgt_info.set_active_energy_T1",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First tariff for the information page, served after the group page's row I27.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_energy_T1_recieved, w.wgt_info,
                                         &widget_info::set_active_energy_T1, t);
             }},
            {"I67", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T2_recieved > wgt_info.set_active_energy_T2",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows I28. As with the other tariffs, the number in the signal and in the
                 // slot must agree, because the compiler cannot check it.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_energy_T2_recieved, w.wgt_info,
                                         &widget_info::set_active_energy_T2, t);
             }},
            {"I68", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T3_recieved > wgt_info.set_active_energy_T3",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows I29, and like it is called only if the meter's answer for this tariff
                 // makes the controller emit.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_energy_T3_recieved, w.wgt_info,
                                         &widget_info::set_active_energy_T3, t);
             }},
            {"I69", Qt::DirectConnection,
             "data_info_controller.signal_active_energy_T4_recieved > wgt_info.set_active_energy_T4",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows I30 and completes the set of tariff rows for this page.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_active_energy_T4_recieved, w.wgt_info,
                                         &widget_info::set_active_energy_T4, t);
             }},
            {"I70", Qt::DirectConnection,
             "data_info_controller.signal_reactive_energy_import_recieved > "
             "wgt_info.set_reactive_energy_import",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows I31. Import and export must stay matched with their signals here too,
                 // as both slots would accept either value.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_reactive_energy_import_recieved,
                                         w.wgt_info, &widget_info::set_reactive_energy_import, t);
             }},
            {"I71", Qt::DirectConnection,
             "data_info_controller.signal_reactive_energy_export_recieved > "
             "wgt_info.set_reactive_energy_export",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Follows I32; with it the information page has received every energy value that
                 // the group page gets.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_reactive_energy_export_recieved,
                                         w.wgt_info, &widget_info::set_reactive_energy_export, t);
             }},
            {"I72", Qt::DirectConnection,
             "data_info_controller.signal_interval_power_profile_determined > "
             "wgt_info.set_interval_power_profile",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second receiver of the interval, ahead of the profile page, whose row I57 waits
                 // for the event loop.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_interval_power_profile_determined,
                                         w.wgt_info, &widget_info::set_interval_power_profile, t);
             }},
            {"I73", Qt::DirectConnection,
             "data_info_controller.spodes_version_determined > wgt_meter_settings.set_version_spodes",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page is told the protocol version before the information page in
                 // I74, and before the controller continues, as the row is direct.
                 return QObject::connect(w.data_info_controller, &DataInfoController::spodes_version_determined, w.wgt_meter_settings,
                                         &widget_meter_settings::set_version_spodes, t);
             }},
            {"I74", Qt::DirectConnection,
             "data_info_controller.spodes_version_determined > wgt_info.set_spodes_version",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The second of the two receivers of this version; pages without a row for it
                 // have to do without the value.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::spodes_version_determined, w.wgt_info,
                                         &widget_info::set_spodes_version, t);
             }},
            {"I75", Qt::QueuedConnection,
             "data_info_controller.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The second way to the meter beside I11, with its own overload of two arguments.
                 // Eight senders use this slot, and being queued they are taken one after another.
                 return QObject::connect(
                     w.data_info_controller, &DataInfoController::signal_write_data_via_tavro4,
                     w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"I76", Qt::DirectConnection,
             "data_info_controller.signal_crc_bootloader > wgt_update_fw.set_crc_bootloader",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the firmware widget holds the checksum before the end-of-read signal
                 // can lead to an update offer through I13.
                 return QObject::connect(w.data_info_controller, &DataInfoController::signal_crc_bootloader,
                                         w.wgt_update_fw, &widget_update_fw::set_crc_bootloader, t);
             }},
            {"I77", Qt::DirectConnection,
             "data_info_controller.signal_lumo_parameters_recieved > wgt_info.set_lumo_parameters",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Only the information page is given these parameters; the module's own page is
                 // fed by the connection controller in W32.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_lumo_parameters_recieved, w.wgt_info,
                                         &widget_info::set_lumo_parameters, t);
             }},
            {"I78", Qt::DirectConnection,
             "data_info_controller.manufacturer_info_recieved > wgt_info.set_manuvacturer_info",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Delivered to a single receiver, and directly, so it cannot arrive after a later
                 // clear_info that was emitted in the meantime.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::manufacturer_info_recieved, w.wgt_info,
                                         &widget_info::set_manuvacturer_info, t);
             }},
            {"I79", Qt::DirectConnection, "data_info_controller.change_names_in_tab > wgt_info.change_names",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the captions are changed before the values that belong under them
                 // are delivered by the rows above.
                 return QObject::connect(w.data_info_controller, &DataInfoController::change_names_in_tab,
                                         w.wgt_info, &widget_info::change_names, t);
             }},
            {"I80", Qt::DirectConnection,
             "data_info_controller.checksum_non_metrological_vpo_recieved > "
             "wgt_info.set_checksum_non_metrological_vpo",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A value with one receiver. It belongs to the set that clear_info in I34
                 // empties, so it too must not be delayed in the queue.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::checksum_non_metrological_vpo_recieved,
                                         w.wgt_info, &widget_info::set_checksum_non_metrological_vpo, t);
             }},
            {"I81", Qt::DirectConnection,
             "gurux_controller.error_request > data_info_controller.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of eight receivers of a refused request. Direct, so the identification
                 // read can react before the Gurux controller goes on; W177 to W180 deliver the
                 // same event queued.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request,
                                         w.data_info_controller, &DataInfoController::request_error_occured,
                                         t);
             }},
            {"I82", Qt::DirectConnection,
             "gurux_controller.error_request > wgt_power_data_1f.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The two power pages are direct like the identification read, unlike the other
                 // pages. They therefore see the refusal before any of those.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_power_data_1f,
                                         &widget_power_data_1f::request_error_occured, t);
             }},
            {"I83", Qt::DirectConnection,
             "gurux_controller.error_request > wgt_power_data_3f.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Both power pages are told of every refusal, whichever kind of meter is
                 // connected, so each has to ignore one that it did not cause.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_power_data_3f,
                                         &widget_power_data_3f::request_error_occured, t);
             }},
            {"I84", Qt::DirectConnection,
             "data_info_controller.freq_range_hw_type_recieved > wgt_info.set_freq_range_hw_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of two receivers of this value; the settings page follows in the same
                 // emit.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::freq_range_hw_type_recieved, w.wgt_info,
                                         &widget_info::set_freq_range_hw_type, t);
             }},
            {"I85", Qt::DirectConnection,
             "data_info_controller.freq_range_hw_type_recieved > wgt_meter_settings.set_freq_range_hw_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Comes right after I84. Being direct it is set before the end of the read lets
                 // the user start on the settings page.
                 return QObject::connect(w.data_info_controller, &DataInfoController::freq_range_hw_type_recieved, w.wgt_meter_settings,
                                         &widget_meter_settings::set_freq_range_hw_type, t);
             }},
            {"I86", Qt::DirectConnection,
             "data_info_controller.identification_objects_missing > wgt_info.set_missing_objects",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Tells the page which objects the read did not find, a case in which the
                 // ordinary value rows above are not called.
                 return QObject::connect(w.data_info_controller, &DataInfoController::identification_objects_missing,
                                         w.wgt_info, &widget_info::set_missing_objects, t);
             }},
            {"I87", Qt::QueuedConnection,
             "data_info_controller.logical_device_name_recieved > main_window.slot_logical_device_name_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so the window acts on the name after the controller has left the code
                 // that read it. Last row of this stretch; W13 follows it in the table although
                 // its number continues from W12.
                 return QObject::connect(w.data_info_controller, &DataInfoController::logical_device_name_recieved,
                                         w.main_window, &MainWindow::slot_logical_device_name_recieved, t);
             }},
            // Construction, after the pages.
            {"W13", Qt::AutoConnection,
             "connection_controller.sgn_meter_numbers_loaded > group_meters_wgt.set_list_meters",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // From here on the rows need the pages and the data controller as well, which is
                 // why this stretch is wired last. The list has to arrive before W14 to W16 refer
                 // to single meters.
                 return QObject::connect(w.connection_controller, &ConnectionController::sgn_meter_numbers_loaded, w.group_meters_wgt,
                                         &GroupMetersWgt::set_list_meters, t);
             }},
            {"W14", Qt::AutoConnection,
             "connection_controller.sgn_current_exchange_meter_number_changed > "
             "group_meters_wgt.set_meter_number_for_exchange",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Tells the group page which meter the following direct values from I15 to I33
                 // belong to, so it must not lag behind them.
                 return QObject::connect(w.connection_controller, &ConnectionController::sgn_current_exchange_meter_number_changed, w.group_meters_wgt,
                                         &GroupMetersWgt::set_meter_number_for_exchange, t);
             }},
            {"W15", Qt::AutoConnection,
             "connection_controller.sgn_no_connection_with_meters > "
             "group_meters_wgt.set_no_connection_meters",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The case in which a meter gives no values at all: the page hears of it here and
                 // not through the value rows.
                 return QObject::connect(w.connection_controller, &ConnectionController::sgn_no_connection_with_meters, w.group_meters_wgt,
                                         &GroupMetersWgt::set_no_connection_meters, t);
             }},
            {"W16", Qt::AutoConnection,
             "connection_controller.sgn_end_of_read_meters > group_meters_wgt.handle_end_of_read_meters",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Reports the end of the whole group, whereas I12 marks the end of one meter and
                 // moves on to the next.
                 return QObject::connect(w.connection_controller, &ConnectionController::sgn_end_of_read_meters, w.group_meters_wgt,
                                         &GroupMetersWgt::handle_end_of_read_meters, t);
             }},
            {"W17", Qt::AutoConnection,
             "connection_controller.data_from_display_recieved > remote_display_wgt.data_from_display_read",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Second receiver of the shared packet signal. The name speaks of a display, but
                 // modem and module data come the same way, as P7, W23 and W32 show.
                 return QObject::connect(w.connection_controller, &ConnectionController::data_from_display_recieved,
                                         w.remote_display_wgt, &RemoteDisplayWidget::data_from_display_read, t);
             }},
            {"W18", Qt::AutoConnection,
             "connection_controller.display_connected > remote_display_wgt.read_display_info",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Connected before W19, so when the signal is delivered directly the read of the
                 // display is started before its page is shown.
                 return QObject::connect(w.connection_controller, &ConnectionController::display_connected,
                                         w.remote_display_wgt, &RemoteDisplayWidget::read_display_info, t);
             }},
            {"W19", Qt::AutoConnection,
             "connection_controller.display_connected > main_window.show_remote_display_widget",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The page is shown by the window, not by the widget itself. W25 is the
                 // counterpart when the display goes away.
                 return QObject::connect(w.connection_controller, &ConnectionController::display_connected,
                                         w.main_window, &MainWindow::show_remote_display_widget, t);
             }},
            {"W20", Qt::DirectConnection, "connection_controller.km470_connected > km470_wgt.km470_connected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Explicitly direct and placed before W21 and W22, so the modem widget knows it
                 // is connected before it is asked to read or is shown.
                 return QObject::connect(w.connection_controller, &ConnectionController::km470_connected,
                                         w.km470_wgt, &KM470Wgt::km470_connected, t);
             }},
            {"W21", Qt::AutoConnection, "connection_controller.km470_connected > km470_wgt.read_km470_info",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Depends on W20 having run: the read starts in a widget that already counts
                 // itself connected.
                 return QObject::connect(w.connection_controller, &ConnectionController::km470_connected,
                                         w.km470_wgt, &KM470Wgt::read_km470_info, t);
             }},
            {"W22", Qt::AutoConnection,
             "connection_controller.km470_connected > main_window.show_km470_widget",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the three receivers, so the page appears once the widget has switched
                 // to connected and has begun its read.
                 return QObject::connect(w.connection_controller, &ConnectionController::km470_connected,
                                         w.main_window, &MainWindow::show_km470_widget, t);
             }},
            {"W23", Qt::AutoConnection,
             "connection_controller.data_from_display_recieved > km470_wgt.data_from_km470_read",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Third receiver of the shared packet signal. It hears the answers to the
                 // requests sent in W31, together with packets meant for the other widgets.
                 return QObject::connect(w.connection_controller, &ConnectionController::data_from_display_recieved,
                                         w.km470_wgt, &KM470Wgt::data_from_km470_read, t);
             }},
            {"W24", Qt::AutoConnection,
             "connection_controller.display_disconnected > remote_display_wgt.display_disconnected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Placed before W25, so the widget has reset itself before the window replaces it
                 // with the empty page.
                 return QObject::connect(w.connection_controller, &ConnectionController::display_disconnected,
                                         w.remote_display_wgt, &RemoteDisplayWidget::display_disconnected, t);
             }},
            {"W25", Qt::AutoConnection,
             "connection_controller.display_disconnected > main_window.show_empty_widget",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Undoes W19. If the order with W24 were reversed, the page would vanish before
                 // it was told why.
                 return QObject::connect(w.connection_controller, &ConnectionController::display_disconnected,
                                         w.main_window, &MainWindow::show_empty_widget, t);
             }},
            {"W26", Qt::AutoConnection,
             "connection_controller.km470_disconnected > km470_wgt.km470_disconnected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The widget ends its own state first; the window's tidying in W27 follows from
                 // the same signal.
                 return QObject::connect(w.connection_controller, &ConnectionController::km470_disconnected,
                                         w.km470_wgt, &KM470Wgt::km470_disconnected, t);
             }},
            {"W27", Qt::AutoConnection,
             "connection_controller.km470_disconnected > main_window.km470_disconnected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window's slot has the same name as the widget's in W26 but belongs to
                 // another object, so both rows are needed.
                 return QObject::connect(w.connection_controller, &ConnectionController::km470_disconnected,
                                         w.main_window, &MainWindow::km470_disconnected, t);
             }},
            {"W28", Qt::AutoConnection,
             "km470_wgt.disconnect_from_km470 > connection_controller.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Starts the disconnection from the modem page. Together with W29 it answers one
                 // signal, and this row comes first.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::disconnect_from_km470, w.connection_controller,
                                         &ConnectionController::slot_disconnect, t);
             }},
            {"W29", Qt::AutoConnection, "km470_wgt.disconnect_from_km470 > main_window.set_first_tab_zul",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Runs after the disconnect in W28 has been called, and returns the window to the
                 // first of the modem's tabs.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::disconnect_from_km470, w.main_window,
                                         &MainWindow::set_first_tab_zul, t);
             }},
            {"W30", Qt::AutoConnection,
             "remote_display_wgt.request_display_data > connection_controller.request_display_data",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The request side of the display exchange, with the answers arriving in W17 and
                 // a missing answer in W218.
                 return QObject::connect(w.remote_display_wgt, &RemoteDisplayWidget::request_display_data,
                                         w.connection_controller, &ConnectionController::request_display_data, t);
             }},
            {"W31", Qt::AutoConnection,
             "km470_wgt.request_km470_data > connection_controller.request_km470_data",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The request side of the modem exchange, with its answers in W23. Each device
                 // kind has its own request slot in the controller although the answers share a
                 // signal.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::request_km470_data, w.connection_controller,
                                         &ConnectionController::request_km470_data, t);
             }},
            {"W32", Qt::AutoConnection,
             "connection_controller.data_from_display_recieved > lumo_module_wgt.data_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Fourth and last receiver of the shared packet signal. The module's page and the
                 // module's update widget in P7 both see each packet, so they must not take each
                 // other's answers.
                 return QObject::connect(w.connection_controller, &ConnectionController::data_from_display_recieved,
                                         w.lumo_module_wgt, &LumoModuleWgt::data_recieved, t);
             }},
            {"W33", Qt::QueuedConnection,
             "connection_controller.packet_delivered_to_device_via_lumo > "
             "wgt_update_fw_module.packet_delivered_to_device_via_lumo",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Confirms that a packet has reached the device, which is a different event from
                 // the answer in P7. Queued, so the next packet is not sent from inside the
                 // confirmation of the last one.
                 return QObject::connect(
                     w.connection_controller, &ConnectionController::packet_delivered_to_device_via_lumo,
                     w.wgt_update_fw_module, &widget_update_fw::packet_delivered_to_device_via_lumo, t);
             }},
            {"W34", Qt::AutoConnection,
             "lumo_module_wgt.send_data > connection_controller.request_lumo_module_data",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Shares its slot with the module's update in P6, and the controller cannot tell
                 // from the call which of the two asked.
                 return QObject::connect(w.lumo_module_wgt, &LumoModuleWgt::send_data, w.connection_controller,
                                         &ConnectionController::request_lumo_module_data, t);
             }},
            {"W35", Qt::AutoConnection,
             "connection_controller.lumo_module_connected > main_window.show_lumo_module_widget",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Shows the module's page on connection; the widget itself has no row for this
                 // signal and learns of the link by other means.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::lumo_module_connected, w.main_window,
                                         &MainWindow::show_lumo_module_widget, t);
             }},
            {"W36", Qt::AutoConnection,
             "connection_controller.lumo_module_disconnected > lumo_module_wgt.module_disconnected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Wired after P11 and P12 but automatic, so in one thread it runs inside the emit
                 // while those two still wait in the queue. The page is thus the first to know.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::lumo_module_disconnected, w.lumo_module_wgt,
                                         &LumoModuleWgt::module_disconnected, t);
             }},
            {"W37", Qt::AutoConnection,
             "connection_controller.lumo_module_disconnected > main_window.set_first_tab_lumo_module",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Runs after W36 and ahead of the window's general disconnect handling, which P12
                 // has only queued at that point.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::lumo_module_disconnected, w.main_window,
                                         &MainWindow::set_first_tab_lumo_module, t);
             }},
            {"W38", Qt::AutoConnection, "lumo_module_wgt.set_text_info > main_window.set_text_to_info_action",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Automatic, so the text appears at once. The other rows to this slot, W185, W216
                 // and W217, are queued and can overwrite it a moment later.
                 return QObject::connect(w.lumo_module_wgt, &LumoModuleWgt::set_text_info, w.main_window,
                                         &MainWindow::set_text_to_info_action, t);
             }},
            {"W39", Qt::QueuedConnection,
             "connection_controller.signal_pseudo_HDLC_TAVRO4_from_device > "
             "wgt_update_fw.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // One of two rows into the same slot of the update widget. This one brings
                 // packets from the bare link during an update, W144 brings the decoded answers of
                 // the protocol layer.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_pseudo_HDLC_TAVRO4_from_device,
                                         w.wgt_update_fw, &widget_update_fw::data_from_meter_recieved, t);
             }},
            {"W40", Qt::QueuedConnection,
             "wgt_update_fw.signal_write_data_to_tavro4_pseudo_hdlc > "
             "connection_controller.send_TAVRO4_pseudo_HDLC_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The sending side of W39: these packets go straight to the connection controller
                 // and do not pass through the Gurux controller. The queue keeps send and receive
                 // from nesting, however many packets an image takes.
                 return QObject::connect(
                     w.wgt_update_fw, &widget_update_fw::signal_write_data_to_tavro4_pseudo_hdlc,
                     w.connection_controller, &ConnectionController::send_TAVRO4_pseudo_HDLC_to_device, t);
             }},
            {"W41", Qt::QueuedConnection,
             "data_info_controller.signal_serial_number_recieved > main_window.slot_serial_number_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so when the window reacts to the serial number the pages in I17 and I36
                 // to I38 already hold it.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_serial_number_recieved, w.main_window,
                                         &MainWindow::slot_serial_number_recieved, t);
             }},
            {"W42", Qt::QueuedConnection,
             "data_info_controller.signal_serial_number_recieved > wgt_log.set_meter_serial_number",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted after the window's row W41, so the profile page gets the number once the
                 // window has dealt with it.
                 return QObject::connect(w.data_info_controller,
                                         &DataInfoController::signal_serial_number_recieved, w.wgt_log,
                                         &widget_log::set_meter_serial_number, t);
             }},
            {"W43", Qt::QueuedConnection,
             "meter_password_controller.signal_timer_disconnect_start > "
             "connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // With W44 to W50 this lets each source of an exchange start the timer itself
                 // when its work is done. The slot is shared, so a new start has to be able to
                 // follow one that is already running.
                 return QObject::connect(
                     &w.meter_password_controller, &MeterPasswordController::signal_timer_disconnect_start,
                     w.connection_controller, &ConnectionController::timer_disconnect_start, t);
             }},
            {"W44", Qt::QueuedConnection,
             "wgt_meter_settings.signal_timer_disconnect_start > "
             "connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page's start request. Queued, so it is handled after whatever the
                 // page still does in the same step.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_timer_disconnect_start, w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W45", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same contract as W44, for the three-phase power page.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_timer_disconnect_start, w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W46", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same contract for the single-phase power page. Which of the two pages is in use
                 // does not matter, as an idle page emits nothing.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_timer_disconnect_start, w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W47", Qt::QueuedConnection,
             "wgt_tarifs.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's exchange also has to restart the timer, or the connection
                 // would be judged idle while the user is working there.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_timer_disconnect_start,
                                         w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W48", Qt::QueuedConnection,
             "wgt_log.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page can read for a long time; the start is reported by the page,
                 // since the controller does not know when a read is complete.
                 return QObject::connect(w.wgt_log, &widget_log::signal_timer_disconnect_start,
                                         w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W49", Qt::QueuedConnection,
             "wgt_log_event.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's start request, handled in the order of posting with those of
                 // the other pages.
                 return QObject::connect(w.wgt_log_event, &widget_log_event::signal_timer_disconnect_start,
                                         w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W50", Qt::QueuedConnection,
             "wgt_update_fw.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The meter's firmware widget starts the timer here; the module's widget has no
                 // such row.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_timer_disconnect_start,
                                         w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            {"W51", Qt::QueuedConnection,
             "wgt_meter_settings.signal_disconnect > connection_controller.slot_disconnect", [](MainWindow &w, Qt::ConnectionType t) {
                 // The page asks the controller to end the link. The notice comes back to it by
                 // way of the window, through W53 and then W60 if the window passes it on.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_disconnect, w.connection_controller,
                                         &ConnectionController::slot_disconnect, t);
             }},
            {"W52", Qt::AutoConnection,
             "wgt_update_fw.last_path_update_fw_file_changed > settings_wgt.set_last_path_to_fw_files",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Stores the folder as soon as it changes, so it is remembered even if the update
                 // that follows fails.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::last_path_update_fw_file_changed,
                                         w.settings_wgt, &SettingsWgt::set_last_path_to_fw_files, t);
             }},
            {"W53", Qt::QueuedConnection,
             "connection_controller.signal_disconnect > main_window.slot_action_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Brings a disconnection made by the controller to the window. As W56 leads the
                 // other way, the queue is what keeps the two from calling each other within one
                 // stack.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_disconnect,
                                         w.main_window, &MainWindow::slot_action_disconnect, t);
             }},
            {"W54", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_log.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window's signal is the common notice to the pages. They are told by the
                 // window rather than by the controller, so its own handling decides when they are
                 // reset.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_log,
                                         &widget_log::slot_disconnect, t);
             }},
            {"W55", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_log_event.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page is told right after the profile page; being queued, both run
                 // after the window has left the emitting code.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_log_event,
                                         &widget_log_event::slot_disconnect, t);
             }},
            {"W56", Qt::QueuedConnection,
             "main_window.signal_disconnect > connection_controller.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Not a notice but an order to the controller. It stands after the identification
                 // controller in I3 and the two reading pages in W54 and W55, so those are told to
                 // stop before the link is closed.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect,
                                         w.connection_controller, &ConnectionController::slot_disconnect, t);
             }},
            {"W57", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_power_data_3f.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted after the controller's row W56, so in one thread the page is reset when
                 // the link has already been told to close.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_power_data_3f,
                                         &widget_power_data_3f::slot_disconnect, t);
             }},
            {"W58", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_power_data_1f.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Both power pages are reset whatever the meter's type, so neither carries values
                 // over to the next connection.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_power_data_1f,
                                         &widget_power_data_1f::slot_disconnect, t);
             }},
            {"W59", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_info.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The page is reset through this slot on disconnection; clear_info in I34 empties
                 // it at the start of a read, which is a separate occasion.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_info,
                                         &widget_info::slot_disconnect, t);
             }},
            {"W60", Qt::QueuedConnection,
             "main_window.signal_disconnect > wgt_meter_settings.slot_disconnect", [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page may have caused the disconnection itself through W51, so its
                 // slot has to accept a notice of its own making.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_meter_settings,
                                         &widget_meter_settings::slot_disconnect, t);
             }},
            {"W61", Qt::QueuedConnection, "main_window.signal_disconnect > wgt_tarifs.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the pages to be told; only the answer timer in W62 comes after it.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.wgt_tarifs,
                                         &widget_tarifs::slot_disconnect, t);
             }},
            {"W62", Qt::QueuedConnection,
             "main_window.signal_disconnect > gurux_controller.stop_wait_answer_timer",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Stops the wait for an answer that can no longer come. Without it the timer
                 // would report a missing answer, and W79 to W85 would pass that on to pages
                 // already reset.
                 return QObject::connect(w.main_window, &MainWindow::signal_disconnect, w.gurux_controller,
                                         &GuruxController::stop_wait_answer_timer, t);
             }},
            {"W63", Qt::QueuedConnection, "main_window.signal_read_tarifs > wgt_tarifs.slot_read_tarifs",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window starts the read and the page carries it out. Queued, so the window's
                 // own state is settled before the first request goes out.
                 return QObject::connect(w.main_window, &MainWindow::signal_read_tarifs, w.wgt_tarifs,
                                         &widget_tarifs::slot_read_tarifs, t);
             }},
            {"W64", Qt::QueuedConnection, "main_window.signal_read_log > wgt_log.slot_read_log",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // W146 is the matching stop. Both are queued, so a start and a stop given in
                 // quick succession keep their order.
                 return QObject::connect(w.main_window, &MainWindow::signal_read_log, w.wgt_log,
                                         &widget_log::slot_read_log, t);
             }},
            {"W65", Qt::QueuedConnection,
             "main_window.signal_read_log_event > wgt_log_event.slot_read_log_event",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal's start has its own signal, whereas the stop in W147 is shared with
                 // the profile page.
                 return QObject::connect(w.main_window, &MainWindow::signal_read_log_event, w.wgt_log_event,
                                         &widget_log_event::slot_read_log_event, t);
             }},
            {"W66", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_disconnect_socket > connection_controller.slot_disconnect_socket",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Used with W69 when the page has to close and reopen the socket around a step;
                 // the controller keeps ownership of the socket.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_disconnect_socket, w.connection_controller,
                                         &ConnectionController::slot_disconnect_socket, t);
             }},
            {"W67", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_disconnect_socket > connection_controller.slot_disconnect_socket",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The single-phase page's half of the same pair, completed by W70.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_disconnect_socket, w.connection_controller,
                                         &ConnectionController::slot_disconnect_socket, t);
             }},
            {"W68", Qt::QueuedConnection,
             "wgt_meter_settings.signal_disconnect_socket > connection_controller.slot_disconnect_socket",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page has a close request but no matching open request in this
                 // table; it comes back through the full reconnect in W110.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_disconnect_socket, w.connection_controller,
                                         &ConnectionController::slot_disconnect_socket, t);
             }},
            {"W69", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_connect_socket > connection_controller.slot_connect_socket_tcp",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued like the close in W66, so the controller has finished closing before it
                 // opens again.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_connect_socket, w.connection_controller,
                                         &ConnectionController::slot_connect_socket_tcp, t);
             }},
            {"W70", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_connect_socket > connection_controller.slot_connect_socket_tcp",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Completes the pair with W67, under the same need for both rows to be queued.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_connect_socket, w.connection_controller,
                                         &ConnectionController::slot_connect_socket_tcp, t);
             }},
            {"W71", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_tarifs.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Connected after I1, so the identification read is given each answer before the
                 // pages are.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         w.wgt_tarifs, &widget_tarifs::data_from_meter_recieved, t);
             }},
            {"W72", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > meter_password_controller.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller filters the same stream of answers as the pages. It
                 // must stay queued like them, or it would see an answer before the identification
                 // read does.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::data_from_meter_recieved, t);
             }},
            {"W73", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_log_event.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page also receives the empty answers, which never come through this
                 // row but through W74.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         w.wgt_log_event, &widget_log_event::data_from_meter_recieved, t);
             }},
            {"W74", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > wgt_log_event.slot_log_event_empty_arr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // An empty answer means there is nothing to show, not that the meter failed to
                 // reply; the latter is W84.
                 return QObject::connect(w.gurux_controller,
                                         &GuruxController::signal_tavro4_from_device_empty_arr,
                                         w.wgt_log_event, &widget_log_event::slot_log_event_empty_arr, t);
             }},
            {"W75", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > wgt_log.slot_log_event_empty_arr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The slot's name speaks of an event journal, but here it is the profile page's
                 // own method, separate from that of W74.
                 return QObject::connect(w.gurux_controller,
                                         &GuruxController::signal_tavro4_from_device_empty_arr, w.wgt_log,
                                         &widget_log::slot_log_event_empty_arr, t);
             }},
            {"W76", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > wgt_meter_settings.slot_empty_arr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Lets a settings read that gets no content go on to its next step instead of
                 // waiting for data that will not follow.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_tavro4_from_device_empty_arr, w.wgt_meter_settings,
                                         &widget_meter_settings::slot_empty_arr, t);
             }},
            {"W77", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > wgt_tarifs.slot_log_event_empty_arr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Third page with a slot of this name. Every page gets each empty answer, so one
                 // that is not reading has to disregard it.
                 return QObject::connect(w.gurux_controller,
                                         &GuruxController::signal_tavro4_from_device_empty_arr, w.wgt_tarifs,
                                         &widget_tarifs::slot_log_event_empty_arr, t);
             }},
            {"W78", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > "
             "wgt_update_fw.slot_read_empty_data_tavro4",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // For the firmware widget an empty answer counts as an event of the exchange too,
                 // distinct from the silence reported in W85.
                 return QObject::connect(w.gurux_controller,
                                         &GuruxController::signal_tavro4_from_device_empty_arr,
                                         w.wgt_update_fw, &widget_update_fw::slot_read_empty_data_tavro4, t);
             }},
            {"W79", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_meter_settings.no_answer_from_meter", [](MainWindow &w, Qt::ConnectionType t) {
                 // First of seven automatic rows for a missing answer. In one thread they run
                 // inside the emit, after the identification controller's row I2 and before the
                 // window's row W221.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter, w.wgt_meter_settings,
                                         &widget_meter_settings::no_answer_from_meter, t);
             }},
            {"W80", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_power_data_3f.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Told at the same moment as the settings page, so a read in progress can stop
                 // before another request is sent.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter, w.wgt_power_data_3f,
                                         &widget_power_data_3f::no_answer_from_meter, t);
             }},
            {"W81", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_power_data_1f.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Both power pages hear of every missing answer and have to check whether the
                 // request was theirs.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter, w.wgt_power_data_1f,
                                         &widget_power_data_1f::no_answer_from_meter, t);
             }},
            {"W82", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_tarifs.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // As the row can run inside the emit, a new request made from this slot goes
                 // through the queued row W95 and starts after the emit has ended.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter,
                                         w.wgt_tarifs, &widget_tarifs::no_answer_from_meter, t);
             }},
            {"W83", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_log.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A long profile read depends on this to notice a break; the request it sends
                 // next again passes through the queue, in W93.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter,
                                         w.wgt_log, &widget_log::no_answer_from_meter, t);
             }},
            {"W84", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_log_event.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Handles silence during a journal read, beside the empty answer in W74 and the
                 // refusal in W180.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter,
                                         w.wgt_log_event, &widget_log_event::no_answer_from_meter, t);
             }},
            {"W85", Qt::AutoConnection,
             "gurux_controller.no_answer_from_meter > wgt_update_fw.no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the automatic receivers. The widget may answer by a reconnect through
                 // W116, which is queued and so does not start while the others are still being
                 // told.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter,
                                         w.wgt_update_fw, &widget_update_fw::no_answer_from_meter, t);
             }},
            {"W86", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // qOverload picks the four-argument form on both sides. Requests from all pages
                 // end in one queued slot, so they reach the Gurux controller one at a time and in
                 // order.
                 return QObject::connect(w.wgt_power_data_3f, qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&widget_power_data_3f::signal_write_data_via_PDU), w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&GuruxController::request_object), t);
             }},
            {"W87", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The same overload choice as in W86, needed here because this class overloads
                 // the signal as well.
                 return QObject::connect(w.wgt_power_data_1f, qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&widget_power_data_1f::signal_write_data_via_PDU), w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&GuruxController::request_object), t);
             }},
            {"W88", Qt::QueuedConnection,
             "wgt_meter_settings.signal_write_data_via_PDU > gurux_controller.request_object", [](MainWindow &w, Qt::ConnectionType t) {
                 // Third class whose signal needs qOverload; the signals of the profile, journal
                 // and tariff pages in W93 to W95 are named without it.
                 return QObject::connect(w.wgt_meter_settings, qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&widget_meter_settings::signal_write_data_via_PDU), w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&GuruxController::request_object), t);
             }},
            {"W89", Qt::QueuedConnection,
             "wgt_meter_settings.signal_stop_keep_alive > gurux_controller.stop_keep_alive", [](MainWindow &w, Qt::ConnectionType t) {
                 // Pauses the keep-alive traffic so that it does not mix with a long exchange. No
                 // row lets this page start it again; that is done by W121 and W214.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_stop_keep_alive, w.gurux_controller,
                                         &GuruxController::stop_keep_alive, t);
             }},
            {"W90", Qt::QueuedConnection,
             "wgt_tarifs.signal_stop_keep_alive > gurux_controller.stop_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's pause request, queued behind requests that it has already
                 // sent.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_stop_keep_alive,
                                         w.gurux_controller, &GuruxController::stop_keep_alive, t);
             }},
            {"W91", Qt::QueuedConnection,
             "wgt_log_event.signal_stop_keep_alive > gurux_controller.stop_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's pause request; it works on the one keep-alive shared by all
                 // pages, so it affects the others as well.
                 return QObject::connect(w.wgt_log_event, &widget_log_event::signal_stop_keep_alive,
                                         w.gurux_controller, &GuruxController::stop_keep_alive, t);
             }},
            {"W92", Qt::AutoConnection, "gurux_controller.no_keep_alive > main_window.slot_no_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The opposite direction: the Gurux controller reports that the keep-alive got no
                 // reply, and the window decides what becomes of the connection.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_keep_alive, w.main_window,
                                         &MainWindow::slot_no_keep_alive, t);
             }},
            {"W93", Qt::QueuedConnection,
             "wgt_log.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Only the slot needs qOverload here, as the signal's name is unambiguous in this
                 // class.
                 return QObject::connect(w.wgt_log, &widget_log::signal_write_data_via_PDU,
                                         w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &GuruxController::request_object),
                                         t);
             }},
            {"W94", Qt::QueuedConnection,
             "wgt_log_event.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Keeps the same queued type as the other request rows; a direct one would jump
                 // ahead of requests already waiting.
                 return QObject::connect(w.wgt_log_event, &widget_log_event::signal_write_data_via_PDU,
                                         w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &GuruxController::request_object),
                                         t);
             }},
            {"W95", Qt::QueuedConnection,
             "wgt_tarifs.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page sends by this way and by the one in W96, and since both are
                 // queued to the same object they keep the order in which the page emitted them.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_write_data_via_PDU,
                                         w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &GuruxController::request_object),
                                         t);
             }},
            {"W96", Qt::QueuedConnection,
             "wgt_tarifs.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The two-argument form of the slot is chosen by name. The answers to such
                 // requests come back in W71, or in W77 when they are empty.
                 return QObject::connect(
                     w.wgt_tarifs, &widget_tarifs::signal_write_data_via_tavro4, w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W97", Qt::QueuedConnection,
             "meter_password_controller.signal_write_data_via_tavro4 > "
             "gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller's requests on this way; an empty answer to one of them
                 // ends the step through W213.
                 return QObject::connect(
                     &w.meter_password_controller, &MeterPasswordController::signal_write_data_via_tavro4,
                     w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W98", Qt::QueuedConnection,
             "wgt_meter_settings.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page's requests on this way, with empty answers returned in W76.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_write_data_via_tavro4, w.gurux_controller,
                                         qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W99", Qt::QueuedConnection,
             "wgt_log.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page's requests on this way, with empty answers returned in W75.
                 return QObject::connect(
                     w.wgt_log, &widget_log::signal_write_data_via_tavro4, w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W100", Qt::QueuedConnection,
             "wgt_log_event.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's requests on this way, with empty answers returned in W74.
                 return QObject::connect(
                     w.wgt_log_event, &widget_log_event::signal_write_data_via_tavro4, w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W101", Qt::QueuedConnection,
             "main_window.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window itself can send too. It has no row for empty answers, so a request
                 // from here must not depend on hearing of one.
                 return QObject::connect(
                     w.main_window, &MainWindow::signal_write_data_via_tavro4, w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W102", Qt::QueuedConnection,
             "wgt_meter_settings.signal_dialog_low_pass > main_window.slot_dialog_low_pass",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued because the slot opens a dialog; run directly it would keep the page
                 // inside its emit for as long as the dialog is open.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_dialog_low_pass, w.main_window,
                                         &MainWindow::slot_dialog_low_pass, t);
             }},
            {"W103", Qt::QueuedConnection,
             "wgt_meter_settings.signal_dialog_high_pass > main_window.slot_dialog_high_pass",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same reason for the queue as in W102. The two levels have separate signals, so
                 // the window knows from the slot which password is concerned.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_dialog_high_pass, w.main_window,
                                         &MainWindow::slot_dialog_high_pass, t);
             }},
            {"W104", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_meter_settings.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page takes its answers after the receivers wired earlier, I1 and
                 // W71 to W73, all of them queued in that order.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device, w.wgt_meter_settings,
                                         &widget_meter_settings::data_from_meter_recieved, t);
             }},
            {"W105", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_power_data_3f.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The answers reach this page even while another is reading, so the requesting
                 // code carried with an answer has to decide.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device, w.wgt_power_data_3f,
                                         &widget_power_data_3f::data_from_meter_recieved, t);
             }},
            {"W106", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_power_data_1f.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same delivery as W105. Both power pages stand side by side, and the one not in
                 // use must let the answers pass.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device, w.wgt_power_data_1f,
                                         &widget_power_data_1f::data_from_meter_recieved, t);
             }},
            {"W107", Qt::QueuedConnection,
             "gurux_controller.request_answered > main_window.slot_serial_number_answer",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A separate signal that says a request was answered, so the window can follow
                 // its serial number request without reading the data stream.
                 return QObject::connect(w.gurux_controller, &GuruxController::request_answered,
                                         w.main_window, &MainWindow::slot_serial_number_answer, t);
             }},
            {"W108", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_log.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page gets whole answers here and the pieces of a long one
                 // beforehand through W181.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         w.wgt_log, &widget_log::data_from_meter_recieved, t);
             }},
            {"W109", Qt::QueuedConnection,
             "main_window.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of a run of eight reconnect rows, W109 to W116. All enter through the
                 // connect button's slot, so a reconnect takes the same path as a first
                 // connection.
                 return QObject::connect(w.main_window, &MainWindow::signal_reconnect,
                                         w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W110", Qt::QueuedConnection,
             "wgt_meter_settings.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page's way back after the socket closing of W68.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_reconnect, w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W111", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so the page has left its handler for a missing answer before the link
                 // is rebuilt.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_reconnect, w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W112", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // If two pages asked at once, the slot would run twice in a row, so the requests
                 // rely on one page being at work at a time.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_reconnect, w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W113", Qt::QueuedConnection,
             "wgt_tarifs.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's request; the reconnect that follows reaches the page through
                 // its ordinary notices, not through an answer to this signal.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_reconnect,
                                         w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W114", Qt::QueuedConnection,
             "wgt_log.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Lets an interrupted profile read ask for the link again instead of giving up at
                 // once.
                 return QObject::connect(w.wgt_log, &widget_log::signal_reconnect, w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W115", Qt::QueuedConnection,
             "wgt_log_event.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Same purpose for the journal read, whose missing answers arrive in W84.
                 return QObject::connect(w.wgt_log_event, &widget_log_event::signal_reconnect,
                                         w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W116", Qt::QueuedConnection,
             "wgt_update_fw.signal_reconnect > connection_controller.btnConnectToDeviceClicked",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The full reconnect for the firmware widget, beside the lighter reopening of the
                 // socket in W117.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_reconnect,
                                         w.connection_controller,
                                         &ConnectionController::btnConnectToDeviceClicked, t);
             }},
            {"W117", Qt::QueuedConnection,
             "wgt_update_fw.signal_connect_socket > connection_controller.slot_connect_socket_tcp",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Pairs with W118. Both are queued, so the order of a close and an open is kept
                 // although the open stands first in the table.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_connect_socket,
                                         w.connection_controller,
                                         &ConnectionController::slot_connect_socket_tcp, t);
             }},
            {"W118", Qt::QueuedConnection,
             "wgt_update_fw.signal_disconnect_socket > connection_controller.slot_disconnect_socket",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Closes the socket without ending the update; the full end of the link is W143.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_disconnect_socket,
                                         w.connection_controller,
                                         &ConnectionController::slot_disconnect_socket, t);
             }},
            {"W119", Qt::QueuedConnection,
             "wgt_update_fw.signal_stop_keep_alive > gurux_controller.stop_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // An update must not be disturbed by keep-alive requests. W214 is the row that
                 // switches them on again.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_stop_keep_alive,
                                         w.gurux_controller, &GuruxController::stop_keep_alive, t);
             }},
            {"W120", Qt::QueuedConnection,
             "meter_password_controller.stop_keep_alive > gurux_controller.stop_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A password exchange pauses the keep-alive, and W121 resumes it, so the
                 // controller is answerable for calling both.
                 return QObject::connect(&w.meter_password_controller,
                                         &MeterPasswordController::stop_keep_alive, w.gurux_controller,
                                         &GuruxController::stop_keep_alive, t);
             }},
            {"W121", Qt::QueuedConnection,
             "meter_password_controller.start_keep_alive > gurux_controller.start_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The counterpart of W120. Queued the same way, so a pause followed by a resume
                 // cannot be carried out in reverse.
                 return QObject::connect(&w.meter_password_controller,
                                         &MeterPasswordController::start_keep_alive, w.gurux_controller,
                                         &GuruxController::start_keep_alive, t);
             }},
            {"W122", Qt::AutoConnection,
             "meter_password_controller.password_recieved > main_window.meter_password_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Success of a password read. Automatic, so in one thread the window has the
                 // password before the controller goes on.
                 return QObject::connect(&w.meter_password_controller, &MeterPasswordController::password_recieved, w.main_window,
                                         &MainWindow::meter_password_recieved, t);
             }},
            {"W123", Qt::AutoConnection,
             "meter_password_controller.password_changed > main_window.meter_password_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Success of a password write, kept apart from the read in W122 because the
                 // window has to react differently.
                 return QObject::connect(&w.meter_password_controller, &MeterPasswordController::password_changed, w.main_window,
                                         &MainWindow::meter_password_changed, t);
             }},
            {"W124", Qt::AutoConnection,
             "meter_password_controller.error_on_set_password > main_window.error_on_change_password",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The failure side of W123; a write ends in one or the other, so the window
                 // should not wait for both.
                 return QObject::connect(&w.meter_password_controller, &MeterPasswordController::error_on_set_password, w.main_window,
                                         &MainWindow::error_on_change_password, t);
             }},
            {"W125", Qt::QueuedConnection,
             "main_window.signal_start_requesting_meter_settings > "
             "wgt_meter_settings.slot_start_requesting_meter_settings",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window starts the settings page's read. Queued, so a tab change that
                 // triggers it is complete before requests begin.
                 return QObject::connect(w.main_window, &MainWindow::signal_start_requesting_meter_settings, w.wgt_meter_settings,
                                         &widget_meter_settings::slot_start_requesting_meter_settings, t);
             }},
            {"W126", Qt::QueuedConnection,
             "main_window.signal_start_pdata_3f > wgt_power_data_3f.slot_start_pdata",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window picks the page by the signal it emits, so the three-phase read is
                 // not started by the single-phase signal in W127.
                 return QObject::connect(w.main_window, &MainWindow::signal_start_pdata_3f, w.wgt_power_data_3f,
                                         &widget_power_data_3f::slot_start_pdata, t);
             }},
            {"W127", Qt::QueuedConnection,
             "main_window.signal_start_pdata_1f > wgt_power_data_1f.slot_start_pdata_1f",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The single-phase start has its own slot name, while the three-phase page's slot
                 // carries no suffix.
                 return QObject::connect(w.main_window, &MainWindow::signal_start_pdata_1f, w.wgt_power_data_1f,
                                         &widget_power_data_1f::slot_start_pdata_1f, t);
             }},
            {"W128", Qt::QueuedConnection,
             "wgt_meter_settings.signal_progress_bar_value_changed > "
             "main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The progress rows of the pages are queued, so a busy page does not wait for the
                 // bar to be redrawn. The bar is shared, and the last value posted is the one that
                 // stays.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_progress_bar_value_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W129", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_progress_bar_value_changed > "
             "main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The three-phase page's progress, written to the same bar as all the others.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_progress_bar_value_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W130", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_progress_bar_value_changed > "
             "main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The single-phase page's progress; a page that is not reading emits nothing, so
                 // the two do not compete.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_progress_bar_value_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W131", Qt::QueuedConnection,
             "wgt_tarifs.signal_progress_bar_value_changed > main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's progress, shown in the order of the steps because queued
                 // calls keep their order.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_progress_bar_value_changed,
                                         w.main_window, &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W132", Qt::QueuedConnection,
             "wgt_log.signal_progress_bar_value_changed > main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page can report often. Each report is its own event, so they pile
                 // up in the queue if the window is busy.
                 return QObject::connect(w.wgt_log, &widget_log::signal_progress_bar_value_changed,
                                         w.main_window, &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W133", Qt::QueuedConnection,
             "wgt_log_event.signal_progress_bar_value_changed > main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's progress; its end value has to be emitted as well, since
                 // nothing else in this table resets the bar for it.
                 return QObject::connect(w.wgt_log_event,
                                         &widget_log_event::signal_progress_bar_value_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W134", Qt::QueuedConnection,
             "km470_wgt.progress_changed > main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The modem widget's signal has another name but fits the same slot, so modem
                 // work is shown on the same bar.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::progress_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W135", Qt::AutoConnection,
             "km470_wgt.ZUL_firmwaring_start_stop > main_window.ZUL_update_fw_start_stop",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Tells the window when a modem update begins and ends, so that it can adapt the
                 // rest of the interface; may_end_firmware_update asks the widget itself.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::ZUL_firmwaring_start_stop, w.main_window,
                                         &MainWindow::ZUL_update_fw_start_stop, t);
             }},
            {"W136", Qt::AutoConnection,
             "km470_wgt.start_zul_fw_update_on_user_answer > main_window.ZUL_update_on_user_answer",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The update the user agreed to is reported on its own, so the window can tell it
                 // from one started by hand.
                 return QObject::connect(w.km470_wgt, &KM470Wgt::start_zul_fw_update_on_user_answer, w.main_window,
                                         &MainWindow::ZUL_update_on_user_answer, t);
             }},
            {"W137", Qt::QueuedConnection,
             "lumo_module_wgt.progress_changed > main_window.slot_progress_bar_value_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The radio module's page joins the shared bar here; the module's update widget
                 // has no progress row in this table.
                 return QObject::connect(w.lumo_module_wgt, &LumoModuleWgt::progress_changed, w.main_window,
                                         &MainWindow::slot_progress_bar_value_changed, t);
             }},
            {"W138", Qt::QueuedConnection,
             "lumo_module_wgt.signal_disable_tab > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The signal's name differs from the pages' one, but the window applies the same
                 // tab locking as for them.
                 return QObject::connect(w.lumo_module_wgt, &LumoModuleWgt::signal_disable_tab, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W139", Qt::QueuedConnection,
             "wgt_meter_settings.signal_interval_power_profile_changed > wgt_log.set_power_profile_interval",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // After a successful change on the settings page the profile page would otherwise
                 // keep the interval read at identification in I57.
                 return QObject::connect(w.wgt_meter_settings,
                                         &widget_meter_settings::signal_interval_power_profile_changed,
                                         w.wgt_log, &widget_log::set_power_profile_interval, t);
             }},
            {"W140", Qt::QueuedConnection,
             "device_connector_wgt.signal_error_password > main_window.slot_error_password",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The connection panel reports the password fault, and the window, being queued,
                 // shows it after the panel has finished its own step.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_error_password,
                                         w.main_window, &MainWindow::slot_error_password, t);
             }},
            {"W141", Qt::AutoConnection, "gurux_controller.state_changed > main_window.state_meter_changed",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Automatic, so the window follows each change of the exchange state at once and
                 // not after later events.
                 return QObject::connect(w.gurux_controller, &GuruxController::state_changed, w.main_window,
                                         &MainWindow::state_meter_changed, t);
             }},
            {"W142", Qt::QueuedConnection,
             "connection_controller.signal_disconnect > wgt_update_fw.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted after the window's own row W53, so the meter's firmware widget hears of
                 // the disconnection second. P10 does the same for the module's widget.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_disconnect,
                                         w.wgt_update_fw, &widget_update_fw::slot_disconnect, t);
             }},
            {"W143", Qt::QueuedConnection,
             "wgt_update_fw.signal_disconnect > connection_controller.slot_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The widget's request to end the link. The controller's notice then returns
                 // through W142, and the queue separates the two steps.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_disconnect,
                                         w.connection_controller, &ConnectionController::slot_disconnect, t);
             }},
            {"W144", Qt::QueuedConnection,
             "gurux_controller.signal_data_from_device > wgt_update_fw.data_from_meter_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The second row into this slot besides W39, so during an update the widget has
                 // to accept data from both layers.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_data_from_device,
                                         w.wgt_update_fw, &widget_update_fw::data_from_meter_recieved, t);
             }},
            {"W145", Qt::QueuedConnection,
             "wgt_update_fw.signal_write_data_via_tavro4 > gurux_controller.slot_tavro4_to_device",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The firmware widget's requests through the protocol layer; its raw packets take
                 // the way of W40 instead.
                 return QObject::connect(
                     w.wgt_update_fw, &widget_update_fw::signal_write_data_via_tavro4, w.gurux_controller,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), t);
             }},
            {"W146", Qt::QueuedConnection, "main_window.signal_stop_read_log > wgt_log.slot_stop_read_log",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Stops a profile read started through W64. Queued, so an answer already posted
                 // is still handled before the stop.
                 return QObject::connect(w.main_window, &MainWindow::signal_stop_read_log, w.wgt_log,
                                         &widget_log::slot_stop_read_log, t);
             }},
            {"W147", Qt::QueuedConnection,
             "main_window.signal_stop_read_log > wgt_log_event.slot_stop_read_log_event",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // One stop signal serves both reading pages, so a page that is not reading must
                 // take the call without effect.
                 return QObject::connect(w.main_window, &MainWindow::signal_stop_read_log, w.wgt_log_event,
                                         &widget_log_event::slot_stop_read_log_event, t);
             }},
            {"W148", Qt::QueuedConnection,
             "wgt_meter_settings.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn", [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page locks and releases the tabs through the window, with no need
                 // to know the tab widget.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W149", Qt::QueuedConnection,
             "wgt_power_data_1f.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Each lock has to be followed by a release from the same source, as the window
                 // gets no other sign that the page has finished.
                 return QObject::connect(w.wgt_power_data_1f, &widget_power_data_1f::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W150", Qt::QueuedConnection,
             "wgt_power_data_3f.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The three-phase page's lock request, handled in turn with those of the other
                 // pages.
                 return QObject::connect(w.wgt_power_data_3f, &widget_power_data_3f::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W151", Qt::QueuedConnection,
             "wgt_tarifs.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's lock request. Being queued, it takes effect after the page
                 // has sent its first request.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W152", Qt::QueuedConnection,
             "wgt_log.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page's lock request; a stop through W146 has to lead to a release
                 // here too, or the tabs would stay locked.
                 return QObject::connect(w.wgt_log, &widget_log::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W153", Qt::QueuedConnection,
             "wgt_log_event.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's lock request, with the same duty to release after the stop
                 // in W147.
                 return QObject::connect(w.wgt_log_event, &widget_log_event::signal_disable_tab_kn,
                                         w.main_window, &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W154", Qt::QueuedConnection,
             "meter_password_controller.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller has no tab of its own, yet its exchange must not be
                 // crossed by a page's read, so it locks the tabs as well.
                 return QObject::connect(&w.meter_password_controller,
                                         &MeterPasswordController::signal_disable_tab_kn, w.main_window,
                                         &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W155", Qt::QueuedConnection,
             "device_connector_wgt.signal_connection_type_changed > main_window.set_connection_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window is the first to learn of a new connection type;
                 // check_update_firmware reads the stored value when it decides on an offer.
                 return QObject::connect(w.device_connector_wgt,
                                         &DeviceConnectorWgt::signal_connection_type_changed, w.main_window,
                                         &MainWindow::set_connection_type, t);
             }},
            {"W156", Qt::QueuedConnection,
             "device_connector_wgt.signal_connection_type_changed > wgt_power_data_3f.set_connection_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The same signal goes on to the pages that treat connection types differently.
                 // They are queued after the window, so its value is already set.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_connection_type_changed, w.wgt_power_data_3f,
                                         &widget_power_data_3f::set_connection_type, t);
             }},
            {"W157", Qt::QueuedConnection,
             "device_connector_wgt.signal_connection_type_changed > wgt_power_data_1f.set_connection_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The single-phase page keeps its own copy of the type, so every change has to
                 // reach it even when the page is hidden.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_connection_type_changed, w.wgt_power_data_1f,
                                         &widget_power_data_1f::set_connection_type, t);
             }},
            {"W158", Qt::QueuedConnection,
             "device_connector_wgt.signal_connection_type_changed > wgt_meter_settings.set_connection_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page's copy of the type, set in the same pass of the event loop as
                 // the others.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_connection_type_changed, w.wgt_meter_settings,
                                         &widget_meter_settings::set_connection_type, t);
             }},
            {"W159", Qt::QueuedConnection,
             "device_connector_wgt.signal_connection_type_changed > wgt_tarifs.set_connection_type",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last receiver of the type. The profile, journal and firmware pages have no row
                 // for it.
                 return QObject::connect(w.device_connector_wgt,
                                         &DeviceConnectorWgt::signal_connection_type_changed, w.wgt_tarifs,
                                         &widget_tarifs::set_connection_type, t);
             }},
            {"W160", Qt::QueuedConnection,
             "connection_controller.signal_current_client_addr_changed > wgt_tarifs.set_client_addr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of four receivers of the client address, the others being W161, W166 and
                 // W167. The address decides what a page may ask of the meter.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_current_client_addr_changed,
                                         w.wgt_tarifs, &widget_tarifs::set_client_addr, t);
             }},
            {"W161", Qt::QueuedConnection,
             "connection_controller.signal_current_client_addr_changed > wgt_meter_settings.set_client_addr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Posted right after the tariff page's row, so both pages hold the same address
                 // before the next event is handled.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_current_client_addr_changed, w.wgt_meter_settings,
                                         &widget_meter_settings::set_client_addr, t);
             }},
            {"W162", Qt::QueuedConnection,
             "connection_controller.signal_physical_server_address_changed > "
             "gurux_controller.set_physical_address",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The address goes to the protocol layer and not to a page, because it is part of
                 // the frames built there. A frame built before this runs still carries the old
                 // one.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_physical_server_address_changed,
                                         w.gurux_controller, &GuruxController::set_physical_address, t);
             }},
            {"W163", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password_changed > "
             "wgt_meter_settings.set_using_service_password",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The first service password is announced to the settings page alone; the second
                 // one in W164 also reaches the power pages.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_using_service_password_changed, w.wgt_meter_settings,
                                         &widget_meter_settings::set_using_service_password, t);
             }},
            {"W164", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password2_changed > "
             "wgt_meter_settings.set_using_service_password2",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of three receivers of the second service password flag, followed by W169
                 // and W170.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_using_service_password2_changed, w.wgt_meter_settings,
                                         &widget_meter_settings::set_using_service_password2, t);
             }},
            {"W165", Qt::DirectConnection,
             "connection_controller.signal_disconnecting_on_lumov5 > main_window.stop_reading_for_lumov5",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the window has stopped the reading before the controller goes on
                 // with the disconnection it is announcing. Queued, the stop would come after the
                 // link was gone.
                 return QObject::connect(w.connection_controller,
                                         &ConnectionController::signal_disconnecting_on_lumov5, w.main_window,
                                         &MainWindow::stop_reading_for_lumov5, t);
             }},
            {"W166", Qt::QueuedConnection,
             "connection_controller.signal_current_client_addr_changed > wgt_power_data_1f.set_client_addr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The single-phase page's copy of the client address, set after those of the
                 // tariff and settings pages.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_current_client_addr_changed, w.wgt_power_data_1f,
                                         &widget_power_data_1f::set_client_addr, t);
             }},
            {"W167", Qt::QueuedConnection,
             "connection_controller.signal_current_client_addr_changed > wgt_power_data_3f.set_client_addr",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Completes the four receivers of the client address; pages without a row have to
                 // ask elsewhere if they need it.
                 return QObject::connect(w.connection_controller, &ConnectionController::signal_current_client_addr_changed, w.wgt_power_data_3f,
                                         &widget_power_data_3f::set_client_addr, t);
             }},
            {"W168", Qt::AutoConnection,
             "connection_controller.error_occured > gurux_controller.stop_wait_answer_timer",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Stops the answer timer as soon as the link reports an error, so one fault is
                 // not reported a second time as a missing answer.
                 return QObject::connect(w.connection_controller, &ConnectionController::error_occured,
                                         w.gurux_controller, &GuruxController::stop_wait_answer_timer, t);
             }},
            {"W169", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password2_changed > "
             "wgt_power_data_1f.set_using_service_password2",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The power page treats this password as a case of its own, so it hears of the
                 // change as the settings page does in W164.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_using_service_password2_changed, w.wgt_power_data_1f,
                                         &widget_power_data_1f::set_using_service_password2, t);
             }},
            {"W170", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password2_changed > "
             "wgt_power_data_3f.set_using_service_password2",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last receiver of the flag, after which all three pages agree.
                 return QObject::connect(w.device_connector_wgt, &DeviceConnectorWgt::signal_using_service_password2_changed, w.wgt_power_data_3f,
                                         &widget_power_data_3f::set_using_service_password2, t);
             }},
            {"W171", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password_update_fw_changed > "
             "main_window.set_using_service_password_update_fw",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The slot switches the firmware tab and passes the flag on to the update widget,
                 // so that widget has no row of its own for this signal.
                 return QObject::connect(w.device_connector_wgt,
                                         &DeviceConnectorWgt::signal_using_service_password_update_fw_changed,
                                         w.main_window, &MainWindow::set_using_service_password_update_fw, t);
             }},
            {"W172", Qt::QueuedConnection,
             "device_connector_wgt.signal_using_service_password_update_fw_rarer_measurer_changed > "
             "main_window.set_using_service_password_update_fw_rarer_measurer",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A separate flag from W171, with a separate slot. Both slots end in
                 // enable_update_widget, so the later of the two calls decides the tab's state.
                 return QObject::connect(
                     w.device_connector_wgt,
                     &DeviceConnectorWgt::signal_using_service_password_update_fw_rarer_measurer_changed,
                     w.main_window, &MainWindow::set_using_service_password_update_fw_rarer_measurer, t);
             }},
            {"W173", Qt::QueuedConnection,
             "gurux_controller.set_request_done > wgt_meter_settings.set_request_spodes_done", [](MainWindow &w, Qt::ConnectionType t) {
                 // Confirms a write, where there is no data to deliver through W104. Without this
                 // the page could not tell that the meter had accepted the value.
                 return QObject::connect(w.gurux_controller, &GuruxController::set_request_done, w.wgt_meter_settings,
                                         &widget_meter_settings::set_request_spodes_done, t);
             }},
            {"W174", Qt::QueuedConnection,
             "gurux_controller.set_request_done > wgt_tarifs.set_request_spodes_done",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's confirmation of a write. All receivers hear of every
                 // confirmation, so each matches it with its own request.
                 return QObject::connect(w.gurux_controller, &GuruxController::set_request_done, w.wgt_tarifs,
                                         &widget_tarifs::set_request_spodes_done, t);
             }},
            {"W175", Qt::QueuedConnection,
             "gurux_controller.method_request_done > wgt_tarifs.method_request_spodes_done",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Confirms a called method, kept apart from the written value in W174 because the
                 // two are different requests to the meter.
                 return QObject::connect(w.gurux_controller, &GuruxController::method_request_done,
                                         w.wgt_tarifs, &widget_tarifs::method_request_spodes_done, t);
             }},
            {"W176", Qt::QueuedConnection,
             "gurux_controller.method_request_done > wgt_meter_settings.method_request_spodes_done", [](MainWindow &w, Qt::ConnectionType t) {
                 // The settings page is told after the tariff page; the order matters little, as
                 // the one that did not ask ignores it.
                 return QObject::connect(w.gurux_controller, &GuruxController::method_request_done, w.wgt_meter_settings,
                                         &widget_meter_settings::method_request_spodes_done, t);
             }},
            {"W177", Qt::QueuedConnection,
             "gurux_controller.error_request > wgt_meter_settings.request_error_occured", [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, unlike the direct refusal rows I81 to I83 and W212, so the page learns
                 // of the refusal after those have reacted.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_meter_settings,
                                         &widget_meter_settings::request_error_occured, t);
             }},
            {"W178", Qt::QueuedConnection,
             "gurux_controller.error_request > wgt_tarifs.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A refusal ends or skips the tariff step, where the confirmations in W174 and
                 // W175 would have continued it.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_tarifs,
                                         &widget_tarifs::request_error_occured, t);
             }},
            {"W179", Qt::QueuedConnection, "gurux_controller.error_request > wgt_log.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page's notice of a refusal, posted in the same run as W177 and
                 // W178.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_log,
                                         &widget_log::request_error_occured, t);
             }},
            {"W180", Qt::QueuedConnection,
             "gurux_controller.error_request > wgt_log_event.request_error_occured",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the queued refusal rows. A journal the meter will not give is thereby
                 // told apart from an empty one in W74.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request, w.wgt_log_event,
                                         &widget_log_event::request_error_occured, t);
             }},
            {"W181", Qt::QueuedConnection,
             "gurux_controller.part_frame_recieved > wgt_log.part_frame_recieved",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Reports a part of a long answer before the whole arrives in W108, so the page
                 // can show that the read is alive.
                 return QObject::connect(w.gurux_controller, &GuruxController::part_frame_recieved, w.wgt_log,
                                         &widget_log::part_frame_recieved, t);
             }},
            {"W182", Qt::QueuedConnection,
             "gurux_controller.set_request_done > meter_password_controller.set_request_spodes_done",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller's confirmation of a write; a refusal of the same write
                 // comes through W212 instead.
                 return QObject::connect(w.gurux_controller, &GuruxController::set_request_done,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::set_request_spodes_done, t);
             }},
            {"W183", Qt::QueuedConnection,
             "gurux_controller.method_request_done > meter_password_controller.method_request_spodes_done",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Completes the method confirmations: like the two pages in W175 and W176, the
                 // controller gets them through the queue.
                 return QObject::connect(w.gurux_controller, &GuruxController::method_request_done,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::method_request_spodes_done, t);
             }},
            {"W184", Qt::QueuedConnection,
             "wgt_update_fw.signal_disable_tab_kn > main_window.slot_disable_tabMeter_kn",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The meter's firmware widget locks the tabs through the same slot as the
                 // module's widget in P8.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_disable_tab_kn,
                                         w.main_window, &MainWindow::slot_disable_tabMeter_kn, t);
             }},
            {"W185", Qt::QueuedConnection,
             "wgt_update_fw.send_text_to_statusbar > main_window.set_text_to_info_action",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued, so a text from the update appears after texts that were posted earlier
                 // and is not overwritten by them.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::send_text_to_statusbar,
                                         w.main_window, &MainWindow::set_text_to_info_action, t);
             }},
            {"W186", Qt::QueuedConnection,
             "main_window.signal_start_fw_update > wgt_update_fw.update_fw_emmidiatley",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Carries the full image chosen in the firmware offer. Queued, so
                 // start_firmware_update_steps and the offer method have both finished when the
                 // widget starts.
                 return QObject::connect(w.main_window, &MainWindow::signal_start_fw_update, w.wgt_update_fw,
                                         &widget_update_fw::update_fw_emmidiatley, t);
             }},
            {"W187", Qt::QueuedConnection,
             "main_window.start_differencial_fw_update > wgt_update_fw.update_fw_differencial",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The differential counterpart of W186, emitted by emit_database_image when both
                 // the old and the new image are at hand.
                 return QObject::connect(w.main_window, &MainWindow::start_differencial_fw_update,
                                         w.wgt_update_fw, &widget_update_fw::update_fw_differencial, t);
             }},
            {"W188", Qt::AutoConnection,
             "authorizer.authorized > main_window.slot_authorized",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The success end of a login attempt, and the place where the token enters the
                 // window. W190 to W194 are its failure ends.
                 return QObject::connect(&w.authorizer, &Authorizer::authorized,
                                         w.main_window, &MainWindow::slot_authorized, t);
             }},
            {"W189", Qt::AutoConnection,
             "authorizer.logout_successfully > main_window.slot_logout",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Also fires for the logout that login_dialog_accepted makes before the new
                 // login, so the old token is gone before the new one arrives.
                 return QObject::connect(&w.authorizer, &Authorizer::logout_successfully,
                                         w.main_window, &MainWindow::slot_logout, t);
             }},
            {"W190", Qt::AutoConnection,
             "authorizer.wrong_password > main_window.wrong_password_on_authorize",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The one failure after which the window shows the login dialog again.
                 return QObject::connect(&w.authorizer, &Authorizer::wrong_password,
                                         w.main_window, &MainWindow::wrong_password_on_authorize, t);
             }},
            {"W191", Qt::AutoConnection,
             "authorizer.server_not_available > main_window.authorize_server_not_availiable",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The user gets a message only; a new attempt has to be started by the user.
                 return QObject::connect(&w.authorizer, &Authorizer::server_not_available,
                                         w.main_window, &MainWindow::authorize_server_not_availiable, t);
             }},
            {"W192", Qt::AutoConnection,
             "authorizer.no_jwt_token_from_server > main_window.no_jwt_token_from_server",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Covers a reply that came back without the token, so the window stays in its
                 // logged-out state although the server answered.
                 return QObject::connect(&w.authorizer, &Authorizer::no_jwt_token_from_server,
                                         w.main_window, &MainWindow::no_jwt_token_from_server, t);
             }},
            {"W193", Qt::AutoConnection,
             "authorizer.unknown_error > main_window.unknown_error_on_authorize",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The catch-all for other replies; the status code is passed along because it is
                 // all the message can show.
                 return QObject::connect(&w.authorizer, &Authorizer::unknown_error,
                                         w.main_window, &MainWindow::unknown_error_on_authorize, t);
             }},
            {"W194", Qt::AutoConnection,
             "authorizer.ssl_error > main_window.ssl_error_on_authorize",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Brings both the code and the description, so the message can name the problem
                 // with the certificate or the encryption.
                 return QObject::connect(&w.authorizer, &Authorizer::ssl_error,
                                         w.main_window, &MainWindow::ssl_error_on_authorize, t);
             }},
            {"W195", Qt::AutoConnection,
             "data_info_controller.meter_detected > main_window.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of eight receivers of the detection notice, W195 to W202. All are
                 // automatic, so in one thread the window has it before the pages do.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected,
                                         w.main_window, &MainWindow::set_meter_detected, t);
             }},
            {"W196", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_meter_settings.set_meter_detected", [](MainWindow &w, Qt::ConnectionType t) {
                 // Right after the window, so the page can be used as soon as the window enables
                 // it.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected, w.wgt_meter_settings,
                                         &widget_meter_settings::set_meter_detected, t);
             }},
            {"W197", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_power_data_1f.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Both power pages are told that a meter is present; which of them is shown
                 // follows from the phase type and not from this signal.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected, w.wgt_power_data_1f,
                                         &widget_power_data_1f::set_meter_detected, t);
             }},
            {"W198", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_power_data_3f.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The three-phase page's copy of the same notice, inside the same emit.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected, w.wgt_power_data_3f,
                                         &widget_power_data_3f::set_meter_detected, t);
             }},
            {"W199", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_tarifs.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The tariff page's copy. It starts nothing by itself, as the read is ordered
                 // through W63.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected,
                                         w.wgt_tarifs, &widget_tarifs::set_meter_detected, t);
             }},
            {"W200", Qt::AutoConnection, "data_info_controller.meter_detected > wgt_log.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The profile page's copy; it too waits for the window's signal in W64 before
                 // reading.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected,
                                         w.wgt_log, &widget_log::set_meter_detected, t);
             }},
            {"W201", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_log_event.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The journal page's copy of the notice, with its read started through W65.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected,
                                         w.wgt_log_event, &widget_log_event::set_meter_detected, t);
             }},
            {"W202", Qt::AutoConnection,
             "data_info_controller.meter_detected > wgt_update_fw.set_meter_detected",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Last of the eight. The module's firmware widget has no row, since it deals with
                 // a radio module and not with a meter.
                 return QObject::connect(w.data_info_controller, &DataInfoController::meter_detected,
                                         w.wgt_update_fw, &widget_update_fw::set_meter_detected, t);
             }},
            {"W203", Qt::AutoConnection,
             "settings_wgt.is_auto_login_changed > login_dialog.set_is_auto_login_checkbox",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // With W204 this keeps the checkbox and the setting equal in both directions. The
                 // pair must not bounce, so a setter called with an unchanged value should emit
                 // nothing.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::is_auto_login_changed,
                                         w.login_dialog, &Login_Dialog::set_is_auto_login_checkbox, t);
             }},
            {"W204", Qt::AutoConnection,
             "login_dialog.is_autologin_param_changed > settings_wgt.set_auto_login",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The other half of the pair in W203, so the setting is stored even if the dialog
                 // is then closed without a login.
                 return QObject::connect(w.login_dialog, &Login_Dialog::is_autologin_param_changed,
                                         w.settings_wgt, &SettingsWgt::set_auto_login, t);
             }},
            {"W205", Qt::AutoConnection,
             "login_dialog.request_saved_params_to_login > main_window.request_server_login_params",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The dialog has no access to the settings and asks the window, which answers by
                 // calling the dialog's setters.
                 return QObject::connect(w.login_dialog, &Login_Dialog::request_saved_params_to_login,
                                         w.main_window, &MainWindow::request_server_login_params, t);
             }},
            {"W206", Qt::AutoConnection,
             "login_dialog.accepted > main_window.login_dialog_accepted",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The signal belongs to QDialog, so it is named through the base class. A
                 // cancelled dialog emits rejected and therefore starts no login.
                 return QObject::connect(w.login_dialog, &QDialog::accepted,
                                         w.main_window, &MainWindow::login_dialog_accepted, t);
             }},
            {"W207", Qt::AutoConnection,
             "settings_wgt.is_optimize_exchange_changed > wgt_tarifs.set_OptimizeExchange",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of three receivers of the setting, all automatic, so in one thread they
                 // change together within a single emit.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::is_optimize_exchange_changed,
                                         w.wgt_tarifs, &widget_tarifs::set_OptimizeExchange, t);
             }},
            {"W208", Qt::AutoConnection,
             "settings_wgt.is_optimize_exchange_changed > meter_password_controller.set_OptimizeExchange",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller sends requests of its own and thus needs the setting
                 // just as the tariff page does.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::is_optimize_exchange_changed,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::set_OptimizeExchange, t);
             }},
            {"W209", Qt::AutoConnection,
             "settings_wgt.is_optimize_exchange_changed > main_window.set_OptimizeExchange",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Lets the window pass the setting on to parts that have no row here; the value
                 // at start-up must be set separately, as only changes are signalled.
                 return QObject::connect(w.settings_wgt, &SettingsWgt::is_optimize_exchange_changed,
                                         w.main_window, &MainWindow::set_OptimizeExchange, t);
             }},
            {"W210", Qt::QueuedConnection,
             "meter_password_controller.signal_write_data_via_PDU > gurux_controller.request_object",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The password controller's requests on the first way to the meter, beside the
                 // tunnel in W97. The signal is overloaded in this class too, hence qOverload on
                 // both sides.
                 return QObject::connect(&w.meter_password_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &MeterPasswordController::signal_write_data_via_PDU),
                                         w.gurux_controller,
                                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                                             &GuruxController::request_object),
                                         t);
             }},
            {"W211", Qt::QueuedConnection,
             "main_window.signal_timer_disconnect_start > connection_controller.timer_disconnect_start",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The window's own start of the disconnect timer, the counterpart of the stop in
                 // W6. It is queued while the stop is automatic, so a stop given right after a
                 // start can overtake it.
                 return QObject::connect(w.main_window, &MainWindow::signal_timer_disconnect_start,
                                         w.connection_controller,
                                         &ConnectionController::timer_disconnect_start, t);
             }},
            // A refusal of the meter ends a password read or write in flight.
            {"W212", Qt::DirectConnection,
             "gurux_controller.error_request > meter_password_controller.request_refused",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct, so the password controller has left its waiting state before the Gurux
                 // controller continues and before the queued confirmations are handled.
                 return QObject::connect(w.gurux_controller, &GuruxController::error_request,
                                         &w.meter_password_controller, &MeterPasswordController::request_refused,
                                         t);
             }},
            // An empty answer ends a password read or write in flight as well.
            {"W213", Qt::QueuedConnection,
             "gurux_controller.signal_tavro4_from_device_empty_arr > meter_password_controller.tunnel_answer_empty",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued like the other receivers of an empty answer, so it keeps its place
                 // behind answers with data that were posted before it.
                 return QObject::connect(w.gurux_controller, &GuruxController::signal_tavro4_from_device_empty_arr,
                                         &w.meter_password_controller,
                                         &MeterPasswordController::tunnel_answer_empty, t);
             }},
            // An update that ends without a restart keeps the link alive again.
            {"W214", Qt::QueuedConnection,
             "wgt_update_fw.signal_start_keep_alive > gurux_controller.start_keep_alive",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Undoes the pause of W119. Without it the meter would drop an idle link after an
                 // update that did not end in a reconnect.
                 return QObject::connect(w.wgt_update_fw, &widget_update_fw::signal_start_keep_alive,
                                         w.gurux_controller, &GuruxController::start_keep_alive, t);
             }},
            // A link that ends on its own is a disconnection the user is told of.
            {"W215", Qt::QueuedConnection, "connection_controller.sgn_link_lost > main_window.timeout_disconnect",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The second way into this slot after W4. Queued, so the controller has finished
                 // its own clearing up before the window reacts.
                 return QObject::connect(w.connection_controller, &ConnectionController::sgn_link_lost,
                                         w.main_window, &MainWindow::timeout_disconnect, t);
             }},
            // Queued: the text follows the "Готов" the window shows when the exchange ends.
            {"W216", Qt::QueuedConnection,
             "wgt_meter_settings.signal_write_status > main_window.set_text_to_info_action",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // A direct call would put the result of the write on display first and have it
                 // replaced at once.
                 return QObject::connect(w.wgt_meter_settings, &widget_meter_settings::signal_write_status,
                                         w.main_window, &MainWindow::set_text_to_info_action, t);
             }},
            {"W217", Qt::QueuedConnection, "wgt_tarifs.signal_write_status > main_window.set_text_to_info_action",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Queued for the same reason as W216, here for writes made on the tariff page.
                 return QObject::connect(w.wgt_tarifs, &widget_tarifs::signal_write_status, w.main_window,
                                         &MainWindow::set_text_to_info_action, t);
             }},
            // A silent remote display ends the page's read or binding step.
            {"W218", Qt::QueuedConnection,
             "connection_controller.display_no_answer > remote_display_wgt.no_answer_from_display",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // The display has no part in the Gurux controller's missing-answer signal, so its
                 // silence needs this row of its own.
                 return QObject::connect(w.connection_controller, &ConnectionController::display_no_answer,
                                         w.remote_display_wgt, &RemoteDisplayWidget::no_answer_from_display, t);
             }},
            // A silent radio module ends the page's read, write or update.
            {"W219", Qt::QueuedConnection,
             "connection_controller.lumo_module_no_answer > lumo_module_wgt.no_answer_from_module",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // First of two receivers; the page and the update widget share the module, so
                 // each has to check whether it was the one waiting.
                 return QObject::connect(w.connection_controller, &ConnectionController::lumo_module_no_answer,
                                         w.lumo_module_wgt, &LumoModuleWgt::no_answer_from_module, t);
             }},
            {"W220", Qt::QueuedConnection,
             "connection_controller.lumo_module_no_answer > wgt_update_fw_module.no_answer_from_module",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Without this an update of the module would wait for ever on a packet that is
                 // never confirmed through W33.
                 return QObject::connect(w.connection_controller, &ConnectionController::lumo_module_no_answer,
                                         w.wgt_update_fw_module, &widget_update_fw::no_answer_from_module, t);
             }},
            // A missing answer: the window says so, and a reconnect it caused that is not
            // answered either ends the connection.
            {"W221", Qt::DirectConnection, "gurux_controller.no_answer_from_meter > main_window.slot_no_answer_from_meter",
             [](MainWindow &w, Qt::ConnectionType t) {
                 // Direct and last, so the window speaks up once the identification controller and
                 // the pages have taken the missing answer into account.
                 return QObject::connect(w.gurux_controller, &GuruxController::no_answer_from_meter, w.main_window,
                                         &MainWindow::slot_no_answer_from_meter, t);
             }},
        };
    }
};

// Gives the one shared table to wire and to other readers; the reference stays valid for the life
// of the program and must not be written through.
const std::vector<WiringRow> &main_window_wiring()
{
    // Built on the first call and kept, so later calls cost nothing. The language makes this first
    // construction safe against two threads arriving together.
    static const std::vector<WiringRow> rows = MainWindowWiring::rows();
    return rows;
}

// Connects the rows from first to last, both included, in table order; a null last means up to the
// end of the table. Nothing is remembered between calls, so wiring a stretch twice makes each of
// its slots run twice per signal.
void MainWindow::wire(const char *first, const char *last)
{
    // The numbers in the ids do not give the order: W12 is followed by P1, P13 by I1 and I87 by
    // W13. A range is what lies between two positions in the table.
    const std::vector<WiringRow> &rows = main_window_wiring();
    // Stays false until the first id is met, so the rows before it are passed over.
    bool inside = false;
    for (const WiringRow &row : rows) {
        // Tested before the row is connected, so the first row belongs to the range. With first
        // and last equal, exactly that one row is wired.
        if (qstrcmp(row.id, first) == 0)
            inside = true;
        if (inside)
            row.connect(*this, row.type);
        // Tested after the row is connected, so the last row is included too. A last that stands
        // before first is never matched, because inside is still false when it goes by.
        if (inside && last && qstrcmp(row.id, last) == 0)
            return;
    }
    // Reached by running off the end of the table, which is right only when first was found and no
    // last was given, as in a call for W13 and null that wires W13 to W221. The check is active in
    // debug builds only.
    Q_ASSERT_X(inside && !last, "MainWindow::wire", "row range not in the table");
}
