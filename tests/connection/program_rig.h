/*
 * Joins the connection panel, its controller, the DLMS link and the reader into one object that a
 * test can drive without the main window. Frames from the link go to the controller and on to the
 * device, answers come back by the same route, and the reader begins its requests once the link
 * reports DLMS_STATE_CONNECTED. The constructor makes the connections; choose() then fills the
 * port list and the panel, and has to run before a test connects.
 */
#pragma once

// The program's pieces a connection test needs, wired as the main window wires them.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector_wgt.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/reader_wiring.h"

#include <QSerialPort>
#include <QTemporaryDir>

// The program's wiring of panel, controller, link and reader (queued where the main window
// queues), with counts of the bytes that crossed the connector.
struct Program
{
    QTemporaryDir dir;
    // Declaration order matters from here on: folder needs the path of dir, and controller needs
    // panel to exist. Destruction runs in reverse, so each user goes before what it uses.
    ScopedAppFolder folder{dir.path()};
    FakeSerialPorts ports;
    ScriptedPrompt prompts;
    DeviceConnectorWgt panel;
    ConnectionController controller{&panel};
    GuruxController link;
    DataInfoController reader;
    ReaderRecord record;
    qint64 bytes_out = 0;
    qint64 bytes_in = 0;

    Program()
    {
        QObject::connect(&controller, &ConnectionController::signal_connect, &link,
                         &GuruxController::slot_connect, Qt::QueuedConnection);
        // Not queued, unlike its neighbours: on one thread the address is set at once, before a
        // slot_connect queued in the same turn can run.
        QObject::connect(&controller, &ConnectionController::signal_physical_server_address_changed, &link,
                         &GuruxController::set_physical_address);
        QObject::connect(&link, &GuruxController::signal_HDLC_to_device, &controller,
                         &ConnectionController::slot_HDLC_to_device, Qt::QueuedConnection);
        QObject::connect(&controller, &ConnectionController::signal_HDLC_from_device, &link,
                         &GuruxController::data_from_meter_ready, Qt::QueuedConnection);
        QObject::connect(&controller, &ConnectionController::error_occured, &link,
                         &GuruxController::connection_error_occured, Qt::QueuedConnection);
        // The window passes the connection's end on to the link.
        QObject::connect(&controller, &ConnectionController::signal_disconnect, &link,
                         &GuruxController::stop_wait_answer_timer, Qt::QueuedConnection);
        // A direct connection, so a frame is counted when it is emitted, before the queued slot
        // handles it.
        QObject::connect(&link, &GuruxController::signal_HDLC_to_device,
                         [this](const QByteArray &f) { bytes_out += f.size(); });
        QObject::connect(&controller, &ConnectionController::signal_HDLC_from_device,
                         [this](const QByteArray &f) { bytes_in += f.size(); });
        QObject::connect(&link, &GuruxController::state_changed, &reader, [this](DLMSControllerStates s) {
            if (s == DLMS_STATE_CONNECTED)
                reader.begin_requests();
        });
        wire_reader_to_link(reader, link, record);
    }

    void choose(int type, const QString &port_or_ip, quint16 tcp_port = 0, uint32_t modem_id = 0)
    {
        ConnectionMeterParams p;
        // The group type is chosen on the USB-modem chooser, never restored from settings.
        p.connection_type = type == CONNECTION_VAVOZ4_TYPE2_GROUP ? CONNECTION_VAVOZ4_TYPE2 : type;
        p.modem_id = modem_id;
        p.client_addr = 32;
        p.password = "12345678";
        p.is_no_address = false;
        p.server_addr_physical = 17;
        // For the serial types this holds the port name, not an address.
        p.ip = port_or_ip;
        p.port = tcp_port;
        p.rs485_baudrate = 9600;
        p.parity = QSerialPort::EvenParity;
        p.stop_bits = QSerialPort::TwoStop;
        // A serial port must be in the scripted list before the two refreshes below, and those
        // must come before the parameters are applied, so that the panel has the port to select.
        if (type != CONNECTION_TCP)
            ports.ports = {FakeSerialPorts::port(port_or_ip)};
        panel.update_com_ports();
        panel.add_new_com_ports(); // the USB-modem chooser's list too
        panel.apply_connection_params(p);
        if (type == CONNECTION_VAVOZ4_TYPE2_GROUP)
            panel.findChild<RadioBtnUSB_Modem *>()->set_type(CONNECTION_VAVOZ4_TYPE2_GROUP);
    }
};
