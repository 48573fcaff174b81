/*
 * Opens, feeds and closes the link to a meter, display, modem board or radio module chosen on the
 * connection panel. A connect takes the panel's values, puts a connector for the chosen type into
 * one of five slots, wires its signals and opens it; received bytes leave as this object's own
 * signals, and outgoing bytes go to the connector in the matching slot. Teardown runs through
 * disconnect_(), where the disconnecting flag and the reports_to_be_echoed counter tell closings
 * made here from links lost outside. Group reading sits on top: a queue of meter numbers is
 * connected one by one, and the failed ones are collected for further passes.
 */
#include "connection/connection_controller.h"

#include "common/cp1251.h"
#include "common/wait_events.h"
#include "connection/device_connector.h"
#include "connection/device_connector_wgt.h"
#include "connection/display_scanner.h"
#include "connection/display_serial_connector.h"
#include "connection/km470_serial_connector.h"
#include "connection/lumov5_connector.h"
#include "connection/qlumo_connector.h"
#include "connection/radio_fastdl_connector.h"
#include "connection/serial_connector.h"
#include "connection/tcp_connector.h"

#include "connection/log.h"

#include <QDebug>
#include <QHostAddress>
#include <QScopedValueRollback>
#include <QSerialPort>
#include <QTimer>

namespace {

// Takes the class out of a pointer to a member function returning void. The primary template has
// no definition, so a pointer of another shape fails to compile instead of yielding a wrong class.
template <typename Member> struct MemberClass;
template <typename Class, typename... Args> struct MemberClass<void (Class::*)(Args...)>
{
    using type = Class;
};

// Connects a signal that only one connector class declares, when `c` is of that class.
template <typename Signal, typename Receiver, typename Slot>
void connect_when_declared(DeviceConnector *c, Signal signal, Receiver *receiver, Slot slot)
{
    // For another class the cast gives null and the connection is skipped without a warning, which
    // is what lets the wiring code name signals that the connector in the slot may not have.
    if (auto *declaring = qobject_cast<typename MemberClass<Signal>::type *>(c))
        QObject::connect(declaring, signal, receiver, slot);
}

} // namespace

// The panel is used without null checks throughout, so it must exist and outlive the work of this
// object. The timer is a child and goes with it; the scanner window is deleted by hand in the
// destructor.
ConnectionController::ConnectionController(DeviceConnectorWgt *panel_, QObject *parent)
    : QObject(parent), panel(panel_), attempt_timer(new QTimer(this)), display_scanner(make_display_scanner())
{
    // Qt needs these types registered by name before they can be carried as arguments of queued
    // signals.
    qRegisterMetaType<std::vector<uint32_t>>("std::vector<uint32_t>");
    qRegisterMetaType<ConnectionMeterParams>("ConnectionMeterParams");
    qRegisterMetaType<DisplayConnectorMode>("DisplayConnectorMode");
    // The timer repeats: started with 5000 it fires after 5 s, 10 s and so on until it is stopped
    // or restarted, so a path that ends the wait has to stop it.
    attempt_timer->setSingleShot(false);
    connect(&meter_list_editor, &MeterNumberConfiguratorWgt::sgn_meter_numbers_loaded, this,
            &ConnectionController::load_meter_numbers);
    connect(panel, &DeviceConnectorWgt::connect_to_device, this,
            &ConnectionController::btnConnectToDeviceClicked);
    connect(display_scanner, &DisplayScannerWindow::connect_through_display, this,
            &ConnectionController::read_data);
    connect(attempt_timer, &QTimer::timeout, this, &ConnectionController::disconnect_timer_expired);
}

ConnectionController::~ConnectionController()
{
    delete display_scanner;
    // QPointer turns null when its object is destroyed, so a connector already deleted elsewhere
    // is skipped here.
    for (QPointer<DeviceConnector> *slot : {&lumo_module_connector, &km470_tcp_connector,
                                            &km470_serial_connector, &display_connector, &meter_connector}) {
        if (*slot) {
            (*slot)->disconnect(this);
            // A connector inside a nested wait still has its own function on the stack; deleting
            // it now would make that function return into a destroyed object, so dispose() is used
            // instead.
            if ((*slot)->in_nested_wait())
                (*slot)->dispose();
            else
                delete slot->data();
        }
    }
}

// Gives the text for log lines and for the panel's "not available" message. A value without a case
// keeps its number, so 99 becomes "unknown connection type 99".
QString ConnectionController::connection_type_name(int type)
{
    switch (type) {
    case CONNECTION_NONE: return QStringLiteral("no connection");
    case CONNECTION_VAVOZ4_TYPE2: return tr("Vavoz4 тип2");
    case CONNECTION_VAVOZ4_TYPE2_GROUP: return tr("Vavoz4 тип2 группа");
    case CONNECTION_RS485: return QStringLiteral("RS-485");
    case CONNECTION_OPTICAL: return tr("Оптический порт");
    case CONNECTION_SERIAL_OTHER: return tr("Прочие");
    case CONNECTION_DISPLAY: return QStringLiteral("remote display");
    case CONNECTION_KM470_SERIAL: return QStringLiteral("modem board over serial");
    case CONNECTION_KM470_TCP: return QStringLiteral("modem board over TCP");
    case CONNECTION_LUMO_MODULE: return QStringLiteral("radio module");
    case CONNECTION_VAVOZ4_TYPE1: return tr("Vavoz4 тип1");
    case CONNECTION_TCP: return QStringLiteral("TCP");
    case CONNECTION_NETWORK_SERVER: return QStringLiteral("network server");
    case CONNECTION_LUMOV5: return QStringLiteral("Lumov5");
    default: return QStringLiteral("unknown connection type %1").arg(type);
    }
}

// A registered maker takes precedence over the built-in construction in make_connector(); passing
// an empty one brings the built-in construction back for that type.
void ConnectionController::set_connector_maker(int type, ConnectorMaker maker)
{
    if (maker)
        makers[type] = std::move(maker);
    else
        makers.remove(type);
}

// Both are in milliseconds: the first is waited before a Lumov5 link outside AT mode is closed,
// the second after its connector has been told to disconnect.
void ConnectionController::set_disconnect_waits(int transparent_ms, int close_ms)
{
    lumov5_transparent_wait_ms = transparent_ms;
    lumov5_close_wait_ms = close_ms;
}

// --- the factory -------------------------------------------------------------------------------

ConnectionController::Slot ConnectionController::slot_of(int type)
{
    // Nine types share the meter slot, so a new meter connector takes the place of the one before,
    // while each auxiliary device has a slot to itself. CONNECTION_NONE and unknown values give
    // SLOT_NONE, for which connect_to_meter() makes no connector.
    switch (type) {
    case CONNECTION_VAVOZ4_TYPE2:
    case CONNECTION_VAVOZ4_TYPE2_GROUP:
    case CONNECTION_RS485:
    case CONNECTION_OPTICAL:
    case CONNECTION_SERIAL_OTHER:
    case CONNECTION_VAVOZ4_TYPE1:
    case CONNECTION_TCP:
    case CONNECTION_NETWORK_SERVER:
    case CONNECTION_LUMOV5: return SLOT_METER;
    case CONNECTION_DISPLAY: return SLOT_DISPLAY;
    case CONNECTION_KM470_SERIAL: return SLOT_KM470_SERIAL;
    case CONNECTION_KM470_TCP: return SLOT_KM470_TCP;
    case CONNECTION_LUMO_MODULE: return SLOT_LUMO_MODULE;
    default: return SLOT_NONE;
    }
}

// Returns the slot itself, so callers can replace its content. SLOT_NONE would land on the meter
// slot through the default case; callers must rule it out first, as connect_to_meter() does.
QPointer<DeviceConnector> &ConnectionController::slot_pointer(Slot slot)
{
    switch (slot) {
    case SLOT_DISPLAY: return display_connector;
    case SLOT_KM470_SERIAL: return km470_serial_connector;
    case SLOT_KM470_TCP: return km470_tcp_connector;
    case SLOT_LUMO_MODULE: return lumo_module_connector;
    default: return meter_connector;
    }
}

// Builds an unopened, unwired connector and hands it to the caller to store; null means that the
// type can't be built. CONNECTION_TCP doesn't come this way, because make_tcp_meter_connector()
// may reuse the one it has.
DeviceConnector *ConnectionController::make_connector(int type)
{
    if (makers.contains(type))
        return makers.value(type)(*panel);
    const QString port = panel->port_name();
    switch (type) {
    case CONNECTION_VAVOZ4_TYPE2:
    case CONNECTION_VAVOZ4_TYPE2_GROUP:
        return new RadioFastDL_HDLC_Connector(port, 115200);
    case CONNECTION_DISPLAY:
        return new DisplaySerialConnector(port);
    case CONNECTION_KM470_SERIAL:
        return new KM470SerialConnector(port);
    case CONNECTION_LUMOV5:
        return new Lumov5_Serial_Connector(port);
    case CONNECTION_RS485:
        return new SerialOpto_RS485_DongleConnector(port, int(panel->baudrate()), QSerialPort::NoParity,
                                                    QSerialPort::OneStop);
    // The optical port runs at a fixed 9600 with no parity and one stop bit, whatever the serial
    // chooser shows; CONNECTION_SERIAL_OTHER is the case that takes all these settings from the
    // panel.
    case CONNECTION_OPTICAL:
        return new SerialOpto_RS485_DongleConnector(port, 9600, QSerialPort::NoParity, QSerialPort::OneStop);
    case CONNECTION_SERIAL_OTHER:
        return new SerialOpto_RS485_DongleConnector(port, int(panel->baudrate()), panel->parity(),
                                                    panel->stop_bits());
    case CONNECTION_VAVOZ4_TYPE1:
        // The serial chooser's rate governs, as the panel gives it.
        return new SerialOpto_RS485_DongleConnector(port, int(panel->baudrate()), QSerialPort::NoParity,
                                                    QSerialPort::OneStop);
    case CONNECTION_KM470_TCP: return new TCP_KM470_connector(panel->tcp_ip(), panel->tcp_port());
    // The path and key are read at this moment, so a change through set_rabbit_connection_params()
    // reaches only connectors made after it.
    case CONNECTION_NETWORK_SERVER: return new QLumoConnector(server_conn_path, server_api_key);
    case CONNECTION_LUMO_MODULE: return new LumoModuleConnector(server_conn_path, server_api_key);
    default: break;
    }
    qCDebug(lc_connection).noquote() << "Connection type" << type << connection_type_name(type)
                                     << "is not available yet";
    if (type != CONNECTION_NONE && slot_of(type) != SLOT_NONE)
        panel->connector_errors_occured(
            tr("Тип соединения \"%1\" пока недоступен.").arg(connection_type_name(type)));
    return nullptr;
}

// The kept TCP connector is reused with the panel's address and port; false when the address
// is not valid and the connect ends here.
bool ConnectionController::make_tcp_meter_connector()
{
    const QHostAddress address(panel->tcp_ip());
    if (meter_connector) {
        meter_connector->disconnect(this);
        disconnect(meter_connector, nullptr, panel, nullptr);
        if (address.isNull()) {
            panel->show_ip_error();
            return false;
        }
        // Only a connector of this class can take a new address; one left from a serial or other
        // meter type is released and replaced below.
        if (auto *tcp = qobject_cast<TCP_HDLC_Connector *>(meter_connector.data())) {
            tcp->set_host_port(panel->tcp_ip(), panel->tcp_port());
            return true;
        }
        release(meter_connector);
        meter_connector = new TCP_HDLC_Connector(panel->tcp_ip(), panel->tcp_port());
        return true;
    }
    if (address.isNull()) {
        panel->show_ip_error();
        return true;
    }
    meter_connector = new TCP_HDLC_Connector(panel->tcp_ip(), panel->tcp_port());
    return true;
}

// Never deleted at once: the connector may be the sender of a signal still on the stack.
void ConnectionController::release(QPointer<DeviceConnector> &slot)
{
    // The slot is emptied before the connector is closed, so code that runs during the closing
    // finds no connector there. The local QPointer keeps the object reachable and shows whether it
    // survived.
    QPointer<DeviceConnector> c = slot;
    slot = nullptr;
    if (!c)
        return;
    c->disconnect(this);
    disconnect(c, nullptr, panel, nullptr);
    c->disconnect_from_device();
    // Closing may run other code that destroys the connector, hence the second look before
    // dispose().
    if (c)
        c->dispose();
}

// The number 3000000000 fits the queue's uint32_t but not a signed 32-bit box, so asking the panel
// for it would give another meter. Outside group reading, or with the queue empty, the panel's
// modem id is used.
uint32_t ConnectionController::meter_number_for_connect() const
{
    // In group reading the number comes from the queue: the panel's boxes hold no number above
    // 2147483647.
    if (panel->connection_type() == CONNECTION_VAVOZ4_TYPE2_GROUP && !pending_meters.empty())
        return pending_meters.front();
    return panel->modem_id();
}

// --- connect -----------------------------------------------------------------------------------

void ConnectionController::connect_to_meter()
{
    // The order matters: listeners learn the client and server addresses first, then the slot is
    // filled, the parameters are sent out for saving, and only then are the connectors wired and
    // opened.
    const uint32_t client = uint32_t(panel->client_address());
    emit signal_current_client_addr_changed(client);
    emit signal_physical_server_address_changed(panel->server_address());

    const int type = panel->connection_type();
    const Slot slot = slot_of(type);
    if (type == CONNECTION_VAVOZ4_TYPE2_GROUP) {
        emit sgn_current_exchange_meter_number_changed(meter_number_for_connect());
        qCDebug(lc_connection) << "Vavoz4_type2_group. Connecting to meter:" << meter_number_for_connect();
    }
    if (type == CONNECTION_TCP) {
        // On TCP the meter slot is managed by the function itself, so the release and replace
        // steps of the other branch must not run.
        if (!make_tcp_meter_connector())
            return;
    } else {
        // Kept only for RS-485 connects, so the parameters saved with a later connection of
        // another type still carry the last RS-485 rate.
        if (type == CONNECTION_RS485)
            rs485_baudrate = int32_t(panel->baudrate());
        // A TCP connector kept from an earlier connection goes with any other type.
        if (slot != SLOT_METER)
            release(meter_connector);
        if (slot != SLOT_NONE) {
            DeviceConnector *made = make_connector(type);
            // release() sets the slot to null, so the new connector can be stored only after it.
            // When make_connector() returned null, the slot simply ends up empty and nothing is
            // opened for it below.
            release(slot_pointer(slot));
            slot_pointer(slot) = made;
        }
        if (type == CONNECTION_VAVOZ4_TYPE2 && meter_connector)
            qCDebug(lc_connection) << "radio_FASTDL_HDLC. Connecting to meter:" << panel->modem_id();
        if (type == CONNECTION_LUMOV5 && meter_connector) {
            // The modem is still transparent from the last connector: no AT dialogue.
            auto *v5 = qobject_cast<Lumov5_Serial_Connector *>(meter_connector);
            if (display_work_mode == DISPLAY_MODE_TRANSPARENT && v5)
                v5->preset_work_mode(DISPLAY_MODE_TRANSPARENT);
        }
    }

    // Sent out before anything is opened, so the parameters of a connection that then fails are
    // announced as well.
    save_connection_parameters();

    if (meter_connector)
        open_meter_connector(client);

    // Goes over all four auxiliary slots and not just the chosen one: a connector still held from
    // an earlier connect is wired and opened again too.
    const Slot auxiliaries[] = {SLOT_DISPLAY, SLOT_KM470_SERIAL, SLOT_KM470_TCP, SLOT_LUMO_MODULE};
    for (Slot s : auxiliaries) {
        QPointer<DeviceConnector> &c = slot_pointer(s);
        if (!c)
            continue;
        wire_auxiliary(s, c);
        if (s != SLOT_DISPLAY)
            c->set_log_exchange(log_exchange_enabled);
        if (s == SLOT_LUMO_MODULE)
            c->set_modem_id(panel->modem_id());
        c->connect_to_device();
    }
}

void ConnectionController::open_meter_connector(uint32_t client)
{
    // Held through a local QPointer because connect_to_device() may let other code run that
    // releases the connector; c is then null in the check after it.
    QPointer<DeviceConnector> c = meter_connector;
    wire_meter(c);
    c->set_log_exchange(log_exchange_enabled);
    c->set_client_address(client);
    // The passwords are converted from the panel's Unicode text to CP1251 bytes, and like the
    // address, modem id and log flag they have to be set before the connector is opened.
    c->set_passwords(to_cp1251(panel->password()), to_cp1251(panel->service_password()));
    c->set_modem_id(meter_number_for_connect());
    c->connect_to_device();
    // Checked after the open because connector_mode_changed may have updated the remembered mode
    // meanwhile. Only the Lumov5 class has a work mode to set; others just leave a log line.
    if (display_work_mode == DISPLAY_MODE_TRANSPARENT && c) {
        if (auto *v5 = qobject_cast<Lumov5_Serial_Connector *>(c))
            v5->set_work_mode(DISPLAY_MODE_TRANSPARENT);
        else
            qCDebug(lc_connection) << "Can't dynamic cast!";
    }
}

// Old connections are cut first because a kept TCP connector comes through here on each connect;
// without that, its second connect would deliver every frame twice.
void ConnectionController::wire_meter(DeviceConnector *c)
{
    c->disconnect(this);
    disconnect(c, nullptr, panel, nullptr);
    connect(c, &DeviceConnector::signal_connect, this, &ConnectionController::signal_connect);
    connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::signal_disconnect);
    connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::meter_link_ended);
    connect(c, &DeviceConnector::signal_HDLC_from_device, this, &ConnectionController::data_recieved);
    connect(c, &DeviceConnector::signal_pseudo_HDLC_TAVRO4_from_device, this,
            &ConnectionController::data_recieved_pseudo_HDLC_TAVRO4_from_device);
    connect(c, &DeviceConnector::signal_read_data, this,
            &ConnectionController::data_recieved_on_signal_read_data);
    // The connector decides when an answer is due and for how long; the attempt timer here does
    // the counting and ends the attempt.
    connect(c, &DeviceConnector::signal_timeout_disconnect_start, this,
            &ConnectionController::timer_disconnect_start);
    connect(c, &DeviceConnector::error_occured, panel, &DeviceConnectorWgt::connector_errors_occured);
    connect(c, &DeviceConnector::error_occured, this, [this] { emit error_occured(); });
    connect(c, &DeviceConnector::signal_connect_failed, this, &ConnectionController::attempt_failed);
    // The v5 modem's link mode, remembered for the next connector.
    connect_when_declared(c, &Lumov5_Serial_Connector::connector_mode_changed, this,
                          &ConnectionController::set_display_work_mode);
}

// Whatever the device, its data leaves through data_from_display_recieved; what differs per slot
// is the signal it comes from and who hears about the closing. As in wire_meter(), old connections
// go first to avoid double delivery.
void ConnectionController::wire_auxiliary(Slot slot, DeviceConnector *c)
{
    c->disconnect(this);
    disconnect(c, nullptr, panel, nullptr);
    connect(c, &DeviceConnector::signal_connect_failed, this, &ConnectionController::attempt_failed);
    switch (slot) {
    case SLOT_DISPLAY:
        connect_when_declared(c, &DisplaySerialConnector::data_from_display_recieved, this,
                              &ConnectionController::data_from_display_recieved);
        connect_when_declared(c, &DisplaySerialConnector::display_connected, this,
                              &ConnectionController::display_connected);
        connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::display_disconnected);
        // For the display, the request to start a disconnect timer is turned straight into
        // display_no_answer, and the attempt timer is not started.
        connect(c, &DeviceConnector::signal_timeout_disconnect_start, this,
                [this] { emit display_no_answer(); });
        break;
    case SLOT_KM470_SERIAL:
        connect_when_declared(c, &KM470SerialConnector::data_from_km470_recieved, this,
                              &ConnectionController::data_from_display_recieved);
        connect_when_declared(c, &KM470SerialConnector::display_connected, this,
                              &ConnectionController::km470_connected);
        connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::km470_disconnected);
        // A modem board that closes by itself triggers a full disconnect through link_lost(),
        // besides the notice to its page. The display and radio module slots send only the notice.
        connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::link_lost);
        connect(c, &DeviceConnector::error_occured, panel, &DeviceConnectorWgt::connector_errors_occured);
        connect(c, &DeviceConnector::error_occured, this, [this] { emit error_occured(); });
        break;
    case SLOT_KM470_TCP:
        connect(c, &DeviceConnector::signal_read_data, this,
                &ConnectionController::data_from_display_recieved);
        connect_when_declared(c, &TCP_KM470_connector::km470_connected, this,
                              &ConnectionController::km470_connected);
        connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::km470_disconnected);
        connect(c, &DeviceConnector::signal_disconnect, this, &ConnectionController::link_lost);
        connect(c, &DeviceConnector::error_occured, panel, &DeviceConnectorWgt::connector_errors_occured);
        connect(c, &DeviceConnector::error_occured, this, &ConnectionController::error_on_connect);
        break;
    case SLOT_LUMO_MODULE:
        connect_when_declared(c, &LumoModuleConnector::module_connected, this,
                              &ConnectionController::lumo_module_connected);
        connect_when_declared(c, &LumoModuleConnector::module_no_answer, this,
                              &ConnectionController::lumo_module_no_answer);
        connect(c, &DeviceConnector::signal_disconnect, this,
                &ConnectionController::lumo_module_disconnected);
        connect(c, &DeviceConnector::signal_HDLC_from_device, this,
                &ConnectionController::data_from_display_recieved);
        connect(c, &DeviceConnector::packet_delivered_to_device, this,
                &ConnectionController::packet_delivered_to_device_via_lumo);
        break;
    default: break;
    }
}

// Takes one snapshot of the panel plus two values held here, the attempt limit and the last RS-485
// rate, and sends it out; storing it is up to whoever receives the signal.
void ConnectionController::save_connection_parameters()
{
    ConnectionMeterParams p;
    p.device_type = panel->device_type();
    p.connection_type = panel->connection_type();
    p.modem_id = panel->modem_id();
    p.client_addr = uint32_t(panel->client_address());
    p.is_no_address = panel->is_no_address();
    p.server_addr_physical = uint16_t(panel->server_address());
    p.password = panel->password();
    p.service_password = panel->service_password();
    p.ip = panel->tcp_ip();
    p.port = panel->tcp_port();
    p.connect_attempts_number = max_connect_attempts;
    p.rs485_baudrate = uint32_t(rs485_baudrate);
    p.stop_bits = panel->stop_bits();
    p.parity = panel->parity();
    p.serial_port = panel->serial_port_name();
    emit signal_save_connection_parameters(p);
}

// --- disconnect --------------------------------------------------------------------------------

void ConnectionController::btnConnectToDeviceClicked(bool checked)
{
    // sender() is null on a plain call and equals the panel for a click, so only a signal from
    // some other object is held against the button's state. Without this check a late reconnect
    // would reopen a link the user has just closed.
    if (checked) {
        // A reader's reconnect that comes after the user's disconnect sends nothing.
        if (sender() && sender() != panel && !panel->is_connect_pressed()) {
            qCDebug(lc_connection) << "Reconnect after the disconnect dropped";
            return;
        }
        connect_to_meter();
        return;
    }
    // Listeners are told while the connector is still open, and the wait gives them time before
    // disconnect_() closes it. In AT mode there is nothing to wait for.
    if (panel->connection_type() == CONNECTION_LUMOV5 && display_work_mode != DISPLAY_MODE_AT_COMMAND) {
        emit signal_disconnecting_on_lumov5();
        wait_events(lumov5_transparent_wait_ms);
    }
    // Withheld only when the panel itself signals and marks the disconnect as made by the program;
    // a disconnect from any other sender, or from a plain call, is reported as the user's.
    if (!(sender() == panel && panel->is_program_disconnect()))
        emit signal_user_disconnect();
    disconnect_();
}

void ConnectionController::attempt_failed()
{
    // Queued: the connector that failed is still on the stack.
    QTimer::singleShot(0, this, [this] {
        // The link is taken down before the panel is told. With this object as the timer's
        // context, the call is dropped if the controller is destroyed before it runs.
        disconnect_();
        panel->slot_disconnect();
    });
}

void ConnectionController::link_lost()
{
    if (disconnecting)
        return; // our own disconnect closing it
    // Deferred to the event loop because the closing connector is still emitting, and
    // slot_disconnect() goes on to release it.
    QTimer::singleShot(0, this, &ConnectionController::slot_disconnect);
}

// The meter ended the association while its transport stays open: the link is lost all the
// same, and ends the way a reader's giving up does (in a group reading, the next meter).
void ConnectionController::association_lost()
{
    // Without a meter connector there is no association to lose, and during our own disconnect its
    // end is expected; in both cases the queue must not move on.
    if (disconnecting || !meter_connector)
        return;
    qCDebug(lc_connection) << "The meter ended the association";
    // The panel tells why this connection ended; in a group reading the next meter follows.
    if (panel->connection_type() != CONNECTION_VAVOZ4_TYPE2_GROUP)
        panel->show_error_line(tr("Счётчик завершил соединение"));
    connecting_to_meter_timeout();
}

void ConnectionController::meter_link_ended()
{
    // Tells disconnect_() that the connector has reported its end by itself, so that no second
    // signal_disconnect is sent for the same closing.
    meter_end_heard = true;
    if (disconnecting) {
        ++reports_to_be_echoed; // passed on as this disconnect's report
        return;
    }
    // Nothing is in use any more: the disconnect that follows has no link to end.
    connected = false;
    attempt_timer->stop();
    // Some connectors announce the loss on their own; for those sgn_link_lost is left out so that
    // the user isn't told twice.
    const auto *c = qobject_cast<DeviceConnector *>(sender());
    if (!(c && c->tells_own_link_loss()))
        emit sgn_link_lost();
}

void ConnectionController::disconnect_()
{
    // The guard puts back the earlier value and not plain false, so a call nested in another
    // disconnect leaves the flag set until the outer one is done.
    const QScopedValueRollback<bool> guard(disconnecting, true);
    // A link that was in use ends for the window too, even when its connector had nothing
    // open to close (an attempt still under way): the pages reset as on any disconnect.
    const bool in_use = connected || attempt_timer->isActive();
    // Cleared before the connector is closed, since meter_link_ended() sets it from within that
    // closing; the test further down then reads only this disconnect's answer.
    meter_end_heard = false;
    connected = false;
    panel->set_connected(false);
    const int type = panel->connection_type();
    if (QPointer<DeviceConnector> c = meter_connector) {
        qCDebug(lc_connection) << "ConnectionController::disconnect_()...";
        // Frames arriving during the closing would reach mark_alive() and show the link as
        // connected again. The signal_disconnect wiring stays, as its report is still needed.
        disconnect(c, &DeviceConnector::signal_HDLC_from_device, this, nullptr);
        disconnect(c, &DeviceConnector::signal_read_data, this, nullptr);
        // A TCP meter connector stays for the next TCP connect.
        const bool keep = type == CONNECTION_TCP && qobject_cast<TCP_HDLC_Connector *>(c.data());
        c->disconnect_from_device();
        if (!keep) {
            if (type == CONNECTION_LUMOV5)
                wait_events(lumov5_close_wait_ms);
            // The slot may have been given another connector during the wait. In that case the new
            // one is left alone and only the old one, if it still exists, is disposed of.
            if (meter_connector == c)
                release(meter_connector);
            else if (c)
                c->dispose();
        }
        panel->set_using_service_password(false);
        panel->set_using_service_password2(false);
        panel->set_using_service_password_update_fw(false);
        // Back to AT mode, since otherwise the next Lumov5 connector would be preset as
        // transparent and skip its AT dialogue.
        display_work_mode = DISPLAY_MODE_AT_COMMAND;
        retry_pass_count = 0;
        // Covers an attempt cut short: the timer was running, so in_use is true, but the connector
        // had nothing to close and stayed silent. The report is then made here and counted, 0 to
        // 1, before it is emitted, so its echo is recognised in slot_disconnect().
        if (in_use && !meter_end_heard) {
            ++reports_to_be_echoed;
            emit signal_disconnect();
        }
    }
    // Closed while still wired, so that the display, modem board and radio module pages hear of it.
    for (QPointer<DeviceConnector> *slot :
         {&display_connector, &km470_serial_connector, &km470_tcp_connector, &lumo_module_connector})
        if (*slot)
            (*slot)->disconnect_from_device();
    // A separate pass, because release() cuts the wiring before it closes; with this step alone
    // the pages would never hear that their device is gone.
    for (QPointer<DeviceConnector> *slot :
         {&display_connector, &km470_serial_connector, &km470_tcp_connector, &lumo_module_connector})
        release(*slot);
    attempt_timer->stop();
    panel->refresh_connection_state();
}

void ConnectionController::slot_disconnect()
{
    // The window passes every closed connection on to its readers and back here: the echo of
    // a disconnect made here is not made again (and does not close a connect begun since).
    if (sender() && reports_to_be_echoed > 0) {
        // Each report made by our own disconnect pays for one returning signal: with the counter
        // at 1, the first call brings it to 0 and returns, and the next one really disconnects. A
        // plain call has no sender and is never taken for an echo.
        --reports_to_be_echoed;
        return;
    }
    disconnect_();
    panel->slot_disconnect();
}

// --- routing -----------------------------------------------------------------------------------

void ConnectionController::slot_HDLC_to_device(QByteArray data)
{
    if (meter_connector)
        meter_connector->send_to_device(data);
}

void ConnectionController::send_TAVRO4_pseudo_HDLC_to_device(QByteArray data)
{
    if (!meter_connector)
        return;
    const QByteArray frame = DeviceConnector::make_pseudo_hdlc_frame(data);
    if (frame.isEmpty())
        return; // too long to frame: nothing is sent, and the request ends without an answer
    // Switched on only once the frame is known to fit, so an overlong request leaves the
    // connector's mode as it was, and before sending, so the mode already applies to this frame.
    meter_connector->set_pseudo_hdlc_mode(true);
    meter_connector->send_to_device(frame);
}

void ConnectionController::request_display_data(QByteArray data)
{
    if (display_connector)
        display_connector->send_to_device(data);
}

void ConnectionController::request_km470_data(QByteArray data)
{
    // When both modem board slots are filled, the serial one gets the data; requests with neither
    // are dropped.
    if (km470_serial_connector)
        km470_serial_connector->send_to_device(data);
    else if (km470_tcp_connector)
        km470_tcp_connector->send_to_device(data);
}

void ConnectionController::request_lumo_module_data(QByteArray data)
{
    if (lumo_module_connector)
        lumo_module_connector->send_to_device(data);
}

void ConnectionController::slot_disconnect_socket()
{
    // The flag makes meter_link_ended() treat this closing as ours and not as a lost link. The
    // connector stays in its slot with its wiring, so slot_connect_socket_tcp() can open it again.
    const QScopedValueRollback<bool> guard(disconnecting, true);
    if (meter_connector)
        meter_connector->disconnect_from_device();
}

void ConnectionController::slot_connect_socket_tcp()
{
    if (meter_connector)
        meter_connector->connect_to_device();
}

// The link counts as connected once data has come from the meter, not when the port or socket
// opens. The attempt timer keeps running here; stop_timer_disconnect() ends it.
void ConnectionController::mark_alive()
{
    connected = true;
    panel->set_connected(true);
    panel->refresh_connection_state();
}

void ConnectionController::data_recieved(QByteArray data)
{
    mark_alive();
    emit signal_HDLC_from_device(data);
}

void ConnectionController::data_recieved_pseudo_HDLC_TAVRO4_from_device(QByteArray data)
{
    mark_alive();
    emit signal_pseudo_HDLC_TAVRO4_from_device(data);
}

void ConnectionController::data_recieved_on_signal_read_data(QByteArray data)
{
    mark_alive();
    qCDebug(lc_connection).noquote() << "recieved from meter on signal_read_data():"
                                     << exchange_log_hex(data);
    emit signal_read_data(data);
}

// The text is dropped because the panel gets it through its own connection to the same signal.
void ConnectionController::error_on_connect(QString)
{
    emit error_occured();
}

// --- settings ----------------------------------------------------------------------------------

void ConnectionController::set_display_work_mode(DisplayConnectorMode m)
{
    display_work_mode = m;
}

void ConnectionController::enable_log_exchange(bool enable)
{
    // Remembered for connectors made later, then applied at once to the meter connector and the
    // scanner. Modem board and radio module connectors get the flag at their next connect.
    log_exchange_enabled = enable;
    if (meter_connector)
        meter_connector->set_log_exchange(enable);
    display_scanner->enable_log_exchange(enable);
}

void ConnectionController::set_rabbit_connection_params(QString conn_path, QString api_key)
{
    server_conn_path = conn_path;
    server_api_key = api_key;
}

void ConnectionController::set_connection_params(ConnectionMeterParams params)
{
    // Only the attempt limit is taken over; the other fields are ignored because a connect reads
    // them from the panel. With 0, a group reading makes its first pass and no retries.
    max_connect_attempts = params.connect_attempts_number;
}

void ConnectionController::show_meter_configurator()
{
    meter_list_editor.show();
}

void ConnectionController::show_scan_meter()
{
    display_scanner->set_port_name(panel->port_name());
    display_scanner->show();
}

// --- attempt timer and group reading -------------------------------------------------------------

void ConnectionController::timer_disconnect_start(int interval_msec)
{
    // Starting a running QTimer restarts it with the new interval, so each call gives the meter a
    // full new wait.
    attempt_timer->start(interval_msec);
}

void ConnectionController::stop_timer_disconnect()
{
    attempt_timer->stop();
}

// Whoever started it, the timer runs out because the meter left a request or the connection
// attempt unanswered: a silent meter has no word of its own, so the panel says why, as it does
// for a closed line or the meter's end of the association.
void ConnectionController::disconnect_timer_expired()
{
    if (panel->connection_type() != CONNECTION_VAVOZ4_TYPE2_GROUP)
        panel->show_error_line(tr("Счётчик не отвечает"));
    connecting_to_meter_timeout();
}

// Shared end of an unanswered attempt and of a lost association. Outside group reading it closes
// nothing itself and leaves that to the receivers of the signal; in group reading it notes the
// failure and moves on.
void ConnectionController::connecting_to_meter_timeout()
{
    if (panel->connection_type() != CONNECTION_VAVOZ4_TYPE2_GROUP) {
        attempt_timer->stop();
        emit sgn_timer_disconnect_timeout();
        return;
    }
    if (pending_meters.empty()) {
        qCDebug(lc_connection) << "connecting_to_meter_timeout. EMPTY QUEUE METER FOR CONNECT!";
        attempt_timer->stop();
        return;
    }
    // Copied before connect_next_meter() removes the front of the queue; the other way round, the
    // wrong meter would be noted as failed.
    failed_meters.push_back(pending_meters.front());
    connect_next_meter();
}

void ConnectionController::read_data()
{
    // The list is read afresh from the editor on each start, so edits made since the last reading
    // count. It must be loaded before connecting, because the first number is taken from the
    // queue.
    if (panel->connection_type() == CONNECTION_VAVOZ4_TYPE2_GROUP)
        load_meter_numbers(meter_list_editor.listed_meter_numbers());
    connect_to_meter();
}

// A new list replaces whatever the passes before left queued.
void ConnectionController::load_meter_numbers(std::vector<uint32_t> meters)
{
    // A new list gets its full number of retry passes, whatever the previous reading used up.
    retry_pass_count = 0;
    meter_numbers = meters;
    emit sgn_meter_numbers_loaded(meters);
    pending_meters.assign(meters.begin(), meters.end());
    failed_meters.clear();
    if (!pending_meters.empty()) {
        // Shows and announces the first meter without connecting to it; the connect is a separate
        // step, made by read_data() or by the receiver.
        panel->set_meter_number(pending_meters.front());
        emit sgn_current_exchange_meter_number_changed(pending_meters.front());
    }
}

bool ConnectionController::connect_queue_front()
{
    if (pending_meters.empty())
        return false;
    // The panel is set for display, while the number used for the link comes from the queue
    // itself. Nothing is popped here, so the meter stays at the front for as long as it is being
    // read.
    panel->set_meter_number(pending_meters.front());
    emit sgn_current_exchange_meter_number_changed(pending_meters.front());
    connect_to_meter();
    return true;
}

void ConnectionController::connect_next_meter()
{
    // Called for a meter that is finished, whether read or failed, so the front goes first. When
    // that empties the queue, the pass is over and take_next_meter() decides what follows.
    if (!pending_meters.empty())
        pending_meters.pop_front();
    if (!connect_queue_front())
        take_next_meter();
}

void ConnectionController::take_next_meter()
{
    // The failed meters become the next pass. With 11, 12 and 13 queued and only 12 failing, the
    // queue turns into 12 alone, and the list of failures starts empty again.
    pending_meters.swap(failed_meters);
    failed_meters.clear();
    if (pending_meters.empty()) {
        emit sgn_end_of_read_meters();
        return;
    }
    // The first pass is not counted: with a limit of 2, a meter that stays silent is tried three
    // times, once at first and then with the count at 1 and 2, unless a disconnect sets the count
    // back to 0 in between.
    if (retry_pass_count < max_connect_attempts) {
        ++retry_pass_count;
        connect_queue_front();
        return;
    }
    qCDebug(lc_connection) << "Exceeded connection attemps. max attemps=" << max_connect_attempts;
    attempt_timer->stop();
    // Copied out before the queue is cleared, as the signal needs the numbers. With the queue
    // empty, a late timeout only stops the timer and starts no further connect.
    std::vector<uint32_t> numbers(pending_meters.begin(), pending_meters.end());
    pending_meters.clear();
    emit sgn_no_connection_with_meters(numbers);
}
