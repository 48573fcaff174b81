/*
 * Runs the modem through a chain of AT replies, where each recognised reply triggers the next
 * command. Opening goes from the near connection command to the radio packet, its id, status
 * queries, and at status 3 to transparent mode, where bytes are passed on as HDLC frames or raw
 * chunks. Closing runs back through the escape phrase, a synchro check and a reset before the port
 * is closed. The mode decides how incoming bytes are read, and the closing flag decides what the
 * same reply leads to.
 */
#include "connection/lumov5_connector.h"

#include "common/constants.h"
#include "common/meter_helpers.h"
#include "connection/at_commands.h"
#include "connection/at_replies.h"
#include "connection/log.h"

#include <QDebug>
#include <QEventLoop>

namespace {

QByteArray escape_phrase()
{
    return QByteArray::fromStdString(at_mode_passphrase);
}

} // namespace

Lumov5_Serial_Connector::Timings &Lumov5_Serial_Connector::timings()
{
    static Timings t;
    return t;
}

Lumov5_Serial_Connector::Lumov5_Serial_Connector(const QString &port_name, QObject *parent)
    : SerialOpto_RS485_DongleConnector(port_name, 115200, QSerialPort::NoParity, QSerialPort::OneStop,
                                       parent),
      status_tmr(new QTimer(this)),
      synchro_tmr(new QTimer(this))
{
    // Both intervals are fixed at construction; the other two delays are read from timings() when
    // they are used.
    status_tmr->setInterval(timings().status_ms);
    synchro_tmr->setInterval(timings().synchro_ms);
    connect(status_tmr, &QTimer::timeout, this, &Lumov5_Serial_Connector::tmr_timeout);
    connect(synchro_tmr, &QTimer::timeout, this, &Lumov5_Serial_Connector::tmr_synchro_timeout);
    // After an error only the timers are stopped; the AT closing dialogue is not started.
    connect(this, &DeviceConnector::signal_disconnect_on_error, this,
            &Lumov5_Serial_Connector::disconnect_on_error);
}

void Lumov5_Serial_Connector::connect_to_device()
{
    qCDebug(lc_connection) << "Lumov5_Serial_Connector::connect_to_device(). Connecting to device...";
    if (!open_port_with_reader(&Lumov5_Serial_Connector::serial_readyRead))
        return;
    // Remains of an earlier session would otherwise be read as the beginning of the first reply or
    // frame.
    at_buffer.clear();
    frames.clear();
    if (mode != DISPLAY_MODE_AT_COMMAND)
        return; // still transparent from before: the controller moves it on
    send_SwitchDisplayToNearConnection();
}

// Does nothing while the port is closed: the mode keeps its value and no signal goes out. Entering
// transparent mode starts the HDLC connection, entering AT mode sends the escape phrase.
void Lumov5_Serial_Connector::set_work_mode(int m)
{
    if (!port->isOpen())
        return;
    // Set before the signal, so a slot that asks work_mode() gets the new value, and before the
    // escape phrase is sent, so its answer is read as AT text and not as frames.
    mode = m;
    emit connector_mode_changed(DisplayConnectorMode(m));
    if (m == DISPLAY_MODE_TRANSPARENT) {
        qCDebug(lc_connection) << "Begin connect through DLMS/HDLC";
        frames.clear();
        // Announced ahead of signal_connect, so a directly connected slot knows the time limit
        // before the attempt begins.
        emit signal_timeout_disconnect_start(timings().transparent_attempt_ms);
        emit signal_connect(client_address, password);
    } else if (m == DISPLAY_MODE_AT_COMMAND) {
        qCDebug(lc_connection) << "Switch to AT mode...";
        send_to_device(escape_phrase());
    }
}

void Lumov5_Serial_Connector::send_step(const QByteArray &command, const char *text)
{
    qCDebug(lc_connection) << text << command;
    send_to_device(command);
}

void Lumov5_Serial_Connector::send_SwitchDisplayToNearConnection()
{
    send_step(display_at_commands.value(DISPLAY_AT_NEAR_CONNECTION_MODE),
              "Sending SwitchDisplayToNearConnection:");
}

void Lumov5_Serial_Connector::send_SwitchMeterToNearConnection()
{
    send_step(display_at_commands.value(DISPLAY_AT_SEND_NEAR_CONNECTION),
              "send_SwitchMeterToNearConnection(). sending ");
}

// Asks for the delivery status of the last acknowledged packet: with packet_id 17 the command ends
// in "17=?" and the line end.
void Lumov5_Serial_Connector::send_at_command()
{
    send_step(display_at_commands.value(DISPLAY_AT_SEND_STATUS) + QByteArray::number(packet_id) + "=?"
                  + at_line_end,
              "sending at-command:");
}

void Lumov5_Serial_Connector::synchronize()
{
    send_step(display_at_commands.value(DISPLAY_AT_SYNCHRO),
              "Lumov5_Serial_Connector::synchronize(). Sending synchro:");
    // Starting a running timer restarts it, so the check is repeated one interval after the latest
    // one until EchoOk stops it.
    synchro_tmr->start();
}

void Lumov5_Serial_Connector::reset()
{
    send_step(display_at_commands.value(DISPLAY_AT_RESET), "Lumov5_Serial_Connector::reset()");
}

void Lumov5_Serial_Connector::serial_readyRead()
{
    const QByteArray chunk = port->readAll();
    if (mode == DISPLAY_MODE_TRANSPARENT) {
        qCDebug(lc_connection).noquote() << "Recieved answer in Dongle mode:" << chunk.toHex();
        if (!framing) {
            // Without framing the chunk goes on as the port delivered it, whether it holds part of
            // a frame or several.
            emit signal_read_data(chunk);
            return;
        }
        frames.append(chunk);
        QByteArray frame;
        // The mode is tested again for each frame, because a slot of the signal below may leave
        // transparent mode; frames still in the buffer are then not passed on.
        while (mode == DISPLAY_MODE_TRANSPARENT && frames.next_hdlc_frame(frame)) {
            log_exchange(frame, QStringLiteral("recieved from serial Lumov5:"), true);
            emit signal_HDLC_from_device(frame);
        }
        return;
    }
    append_at_text(at_buffer, chunk);
    if (mode == DISPLAY_MODE_AT_COMMAND)
        at_mode_answer();
}

// Classifies the text collected so far and takes the next step of the dialogue. None leaves the
// buffer alone, so a reply that came in pieces can grow; the other kinds clear it before sending,
// so the next reply starts from empty text.
void Lumov5_Serial_Connector::at_mode_answer()
{
    const V5Answer reply = read_v5_reply(at_buffer);
    switch (reply.kind) {
    case V5Reply::None: return;
    case V5Reply::EchoOk: {
        synchro_tmr->stop();
        qCDebug(lc_connection) << "Recieved answer for" << at_buffer;
        at_buffer.clear();
        // The same reply has two meanings: while closing it leads to the reset, otherwise it
        // starts the opening dialogue again.
        if (!closing) {
            send_SwitchDisplayToNearConnection();
            return;
        }
        // Cleared before the nested wait, during which more bytes may be handled; another EchoOk
        // then cannot start a second reset.
        closing = false;
        reset();
        QEventLoop pause;
        // The loop object is the context of the shot, so leaving this block early also cancels the
        // pending quit.
        QTimer::singleShot(timings().close_ms, &pause, &QEventLoop::quit);
        // On false the object is not used again, not even its port.
        if (!run_nested_wait(pause))
            return;
        // The base version is named on purpose: this class's override would send the escape phrase
        // again instead of closing the port.
        SerialOpto_RS485_DongleConnector::disconnect_from_device();
        return;
    }
    case V5Reply::SrMode:
        qCDebug(lc_connection) << "Recieved answer for" << at_buffer;
        at_buffer.clear();
        send_SwitchMeterToNearConnection();
        return;
    case V5Reply::SendAck:
        qCDebug(lc_connection) << "Recieved answer for" << at_buffer;
        // Only the low byte is kept, and 0 counts as no id: 258 is queried as 2, while 256 becomes
        // 0 and the radio packet is sent again.
        packet_id = quint8(reply.number & 0xFF);
        at_buffer.clear();
        if (packet_id != 0) {
            send_at_command();
        } else {
            qCDebug(lc_connection) << "Recieved ID=0. Repeat sending"
                                   << display_at_commands.value(DISPLAY_AT_SEND_NEAR_CONNECTION);
            send_SwitchMeterToNearConnection();
        }
        return;
    case V5Reply::SendStatus:
        qCDebug(lc_connection) << "Recieved answer for" << at_buffer;
        qCDebug(lc_connection) << "recieved status packet = " << message_state_name(int(reply.number));
        at_buffer.clear();
        // 3 ends the polling and asks for dongle mode, 4 sends the radio packet again to get a new
        // id, and other numbers lead to another query after status_ms.
        if (reply.number == 3) {
            status_tmr->stop();
            send_step(display_at_commands.value(DISPLAY_AT_ENABLE_DONGLE_MODE), "Sending EnableDongleMode:");
        } else if (reply.number == 4) {
            qCDebug(lc_connection) << "Packet LOST. Lost id=" << packet_id
                                   << "sending AT+SEND again for switch to near connection";
            send_SwitchMeterToNearConnection();
        } else {
            status_tmr->start();
        }
        return;
    case V5Reply::DongleMode:
        qCDebug(lc_connection) << "Recieved:" << at_buffer;
        at_buffer.clear();
        set_work_mode(DISPLAY_MODE_TRANSPARENT);
        return;
    case V5Reply::ParamError:
        qCDebug(lc_connection) << "Recieved AT_PARAM_ERROR:" << at_buffer
                               << "sending the near connection packet again";
        at_buffer.clear();
        send_SwitchMeterToNearConnection();
        return;
    case V5Reply::Escape:
        qCDebug(lc_connection) << "Recieved answer to escape phrase";
        at_buffer.clear();
        // Outside closing the dialogue rests here: the modem is in AT mode and nothing more is
        // sent.
        if (closing)
            synchronize();
        return;
    }
}

void Lumov5_Serial_Connector::tmr_timeout()
{
    // Stopped first so that one start gives one query; the timer is started again only by a status
    // reply that calls for it.
    status_tmr->stop();
    if (!port->isOpen())
        return;
    qCDebug(lc_connection) << "check status on timeout. id packet=" << packet_id;
    send_at_command();
}

void Lumov5_Serial_Connector::tmr_synchro_timeout()
{
    qCDebug(lc_connection) << "Timeout synchro";
    // Repeats the check as long as the port is open and ends the repetition once it is not.
    if (port->isOpen())
        synchronize();
    else
        synchro_tmr->stop();
}

// Starts the way out but does not close the port itself; that happens in at_mode_answer after the
// check and the reset.
void Lumov5_Serial_Connector::disconnect_from_device()
{
    qCDebug(lc_connection) << "Lumov5_Serial_Connector::disconnect_from_device()...";
    status_tmr->stop();
    // Must be set before the escape phrase goes out, because the answer to it leads to
    // synchronize() only with this flag.
    closing = true;
    set_work_mode(DISPLAY_MODE_AT_COMMAND);
    packet_id = 0;
}

// Leaves mode as it was, and connect_to_device looks at it when the port is opened again.
void Lumov5_Serial_Connector::disconnect_on_error()
{
    qCDebug(lc_connection) << "Lumov5_Serial_Connector::disconnect_on_error()";
    status_tmr->stop();
    synchro_tmr->stop();
}
