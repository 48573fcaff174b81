/*
 * Sends commands to the board under an answer timer and gathers the reply text until it can be
 * passed on whole. A reset echo takes another path: the text is dropped and a probe command
 * follows after a delay, through the same send method.
 */
#include "connection/km470_serial_connector.h"

#include "connection/at_commands.h"
#include "connection/log.h"

#include <QDebug>

KM470SerialConnector::Timings &KM470SerialConnector::timings()
{
    static Timings t;
    return t;
}

KM470SerialConnector::KM470SerialConnector(const QString &port_name, QObject *parent)
    : SerialOpto_RS485_DongleConnector(port_name, 115200, QSerialPort::NoParity, QSerialPort::OneStop,
                                       parent),
      answer_timer(new QTimer(this))
{
    // The interval is read once, here; a later change of answer_ms does not reach an existing
    // connector, while resync_ms is read at each use.
    answer_timer->setInterval(timings().answer_ms);
    connect(answer_timer, &QTimer::timeout, this, &KM470SerialConnector::tmr_wait_answer_timeout);
    // Half a reply left from a closed session must not become the start of the next one.
    connect(this, &DeviceConnector::signal_disconnect, this, [this] { at_buffer.clear(); });
}

void KM470SerialConnector::connect_to_device()
{
    if (!open_port_with_reader(&KM470SerialConnector::serial_readyRead))
        return;
    at_buffer.clear();
    emit display_connected();
}

void KM470SerialConnector::disconnect_from_device()
{
    answer_timer->stop();
    SerialOpto_RS485_DongleConnector::disconnect_from_device();
}

void KM470SerialConnector::send_to_device(QByteArray data)
{
    // A reset does not start the wait; its echo is handled in serial_readyRead by the delayed
    // probe.
    if (!data.contains("AT+RESET"))
        answer_timer->start();
    SerialOpto_RS485_DongleConnector::send_to_device(data);
}

void KM470SerialConnector::serial_readyRead()
{
    // The first bytes end the wait, even if the reply is not complete yet.
    answer_timer->stop();
    append_at_text(at_buffer, port->readAll());
    if (at_buffer.contains(at_ok_reply)) {
        log_exchange(at_buffer, "Recieved from serial port name: " + port->portName(), false);
        // Copied and cleared before the signal, so a slot that sends the next command at once
        // finds an empty buffer.
        const QByteArray reply = at_buffer;
        at_buffer.clear();
        emit data_from_km470_recieved(reply);
    } else if (at_buffer.contains(display_at_commands.value(DISPLAY_AT_RESET))) {
        qCDebug(lc_connection) << "data_from_channel on reset km-470:" << at_buffer;
        at_buffer.clear();
        QTimer::singleShot(timings().resync_ms, this, &KM470SerialConnector::sendAT);
    }
}

void KM470SerialConnector::sendAT()
{
    send_to_device(km470_at_commands.value(KM470_AT_SYNCHRO));
}

void KM470SerialConnector::tmr_wait_answer_timeout()
{
    // A QTimer repeats by default; stopping it gives one timeout signal per wait.
    answer_timer->stop();
    emit signal_timeout_disconnect_start(50);
}
