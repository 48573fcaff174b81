#pragma once

// The single owner of the live transports: turns the panel's connection type into a
// connector, routes frames between it and the DLMS link, runs the connection-attempt timer
// and group reading, and closes everything on disconnect.

#include "common/types.h"
#include "connection/connection_meter_params.h"
#include "connection/display_connector_mode.h"
#include "connection/meter_list_wgt.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class DeviceConnector;
class DeviceConnectorWgt;
class DisplayScannerWindow;
class QTimer;

class ConnectionController : public QObject
{
    Q_OBJECT
public:
    // Makes the connector of a connection type from the panel's values.
    using ConnectorMaker = std::function<DeviceConnector *(const DeviceConnectorWgt &panel)>;

    explicit ConnectionController(DeviceConnectorWgt *panel, QObject *parent = nullptr);
    ~ConnectionController() override;

    // Name of a connection type, for messages and the log.
    static QString connection_type_name(int type);
    // Installs the maker of a type, which takes the place of the built-in one (tests put
    // scripted connectors there); an empty maker removes it.
    void set_connector_maker(int type, ConnectorMaker maker);
    // The nested waits of a v5 USB radio modem's disconnect (1800 and 1500 ms).
    void set_disconnect_waits(int transparent_ms, int close_ms);

    // The connector of a type, from the panel's values; null for a type not available.
    DeviceConnector *make_connector(int type);
    void connect_to_meter();
    void save_connection_parameters();
    void disconnect_();
    bool connect_queue_front();
    void take_next_meter();

    DeviceConnector *meter() const { return meter_connector; }
    DeviceConnector *display() const { return display_connector; }
    DeviceConnector *km470_serial() const { return km470_serial_connector; }
    DeviceConnector *km470_tcp() const { return km470_tcp_connector; }
    DeviceConnector *lumo_module() const { return lumo_module_connector; }
    QTimer *attempt() const { return attempt_timer; }
    DisplayScannerWindow *scanner() const { return display_scanner; }
    MeterNumberConfiguratorWgt &meter_list() { return meter_list_editor; }
    const std::deque<uint32_t> &pending() const { return pending_meters; }
    const std::deque<uint32_t> &failed() const { return failed_meters; }
    uint16_t retry_passes() const { return retry_pass_count; }
    uint16_t max_attempts() const { return max_connect_attempts; }
    DisplayConnectorMode work_mode() const { return display_work_mode; }
    // The network-server parameters of the last login.
    QString rabbit_conn_path() const { return server_conn_path; }
    QString rabbit_api_key() const { return server_api_key; }

signals:
    void signal_connect(uint32_t client, QByteArray pass);
    void signal_disconnect();
    void signal_HDLC_from_device(QByteArray data);
    void signal_pseudo_HDLC_TAVRO4_from_device(QByteArray data);
    void signal_read_data(QByteArray data);
    void error_occured();
    void signal_current_client_addr_changed(uint32_t cl_addr);
    void signal_physical_server_address_changed(int physical_address);
    void signal_save_connection_parameters(ConnectionMeterParams params);
    void sgn_timer_disconnect_timeout();
    // The meter's link ended on its own (peer closed, port gone), not by a disconnect asked for.
    void sgn_link_lost();
    // The user is ending the link (the panel's button): emitted before the link closes, so
    // that a page whose write it cuts can say who cut it.
    void signal_user_disconnect();
    void signal_disconnecting_on_lumov5();
    void sgn_meter_numbers_loaded(std::vector<uint32_t> meters);
    void sgn_current_exchange_meter_number_changed(uint32_t meter);
    void sgn_no_connection_with_meters(std::vector<uint32_t> meters);
    void sgn_end_of_read_meters();
    void data_from_display_recieved(QByteArray data);
    void display_connected();
    void display_disconnected();
    // The remote display left a command unanswered past its answer time.
    void display_no_answer();
    void km470_connected();
    void km470_disconnected();
    void lumo_module_connected();
    void lumo_module_disconnected();
    // The radio module left the data last sent unanswered past its answer time.
    void lumo_module_no_answer();
    void packet_delivered_to_device_via_lumo(uint modem_id, QByteArray payload, QString dl_tag);

public slots:
    void btnConnectToDeviceClicked(bool checked);
    void read_data();
    void slot_disconnect();
    void slot_HDLC_to_device(QByteArray data);
    void send_TAVRO4_pseudo_HDLC_to_device(QByteArray data);
    void request_display_data(QByteArray data);
    void request_km470_data(QByteArray data);
    void request_lumo_module_data(QByteArray data);
    void slot_disconnect_socket();
    void slot_connect_socket_tcp();
    void timer_disconnect_start(int interval_msec);
    void stop_timer_disconnect();
    void connecting_to_meter_timeout();
    void connect_next_meter();
    void data_recieved(QByteArray data);
    void data_recieved_pseudo_HDLC_TAVRO4_from_device(QByteArray data);
    void data_recieved_on_signal_read_data(QByteArray data);
    void error_on_connect(QString error_text);
    // A connector could not open its link: the attempt ends, the button is idle again.
    void attempt_failed();
    // A modem board's link ended on its side: the connection ends as on the user's disconnect.
    void link_lost();
    void meter_link_ended();
    // The meter said the association is gone while the transport stays open.
    void association_lost();
    void set_display_work_mode(DisplayConnectorMode m);
    void enable_log_exchange(bool enable);
    void set_rabbit_connection_params(QString conn_path, QString api_key);
    void set_connection_params(ConnectionMeterParams params);
    bool is_connected() const { return connected; }
    void show_meter_configurator();
    void show_scan_meter();
    void load_meter_numbers(std::vector<uint32_t> meters);

private:
    enum Slot { SLOT_NONE, SLOT_METER, SLOT_DISPLAY, SLOT_KM470_SERIAL, SLOT_KM470_TCP, SLOT_LUMO_MODULE };
    static Slot slot_of(int type);
    QPointer<DeviceConnector> &slot_pointer(Slot slot);
    bool make_tcp_meter_connector();
    void release(QPointer<DeviceConnector> &slot);
    void wire_meter(DeviceConnector *c);
    void wire_auxiliary(Slot slot, DeviceConnector *c);
    void open_meter_connector(uint32_t client);
    void mark_alive();
    uint32_t meter_number_for_connect() const;
    void disconnect_timer_expired();

    DeviceConnectorWgt *panel;
    bool connected = false;
    bool disconnecting = false;
    bool meter_end_heard = false; // the meter connector said its link ended
    int reports_to_be_echoed = 0; // closed connections reported, not yet passed back by the window
    QString server_conn_path;
    QString server_api_key;
    QPointer<DeviceConnector> meter_connector;
    QPointer<DeviceConnector> display_connector;
    QPointer<DeviceConnector> km470_serial_connector;
    QPointer<DeviceConnector> km470_tcp_connector;
    QPointer<DeviceConnector> lumo_module_connector;
    DisplayConnectorMode display_work_mode = DISPLAY_MODE_AT_COMMAND;
    MeterNumberConfiguratorWgt meter_list_editor;
    std::vector<uint32_t> meter_numbers;
    std::deque<uint32_t> pending_meters;
    std::deque<uint32_t> failed_meters;
    QTimer *attempt_timer;
    uint16_t max_connect_attempts = 0;
    uint16_t retry_pass_count = 0;
    bool log_exchange_enabled = false;
    int32_t rs485_baudrate = 9600;
    DisplayScannerWindow *display_scanner;
    QMap<int, ConnectorMaker> makers;
    int lumov5_transparent_wait_ms = 1800;
    int lumov5_close_wait_ms = 1500;
};
