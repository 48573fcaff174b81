/*
 * Carries bytes between a serial port and the DLMS link, driven by the port's signals.
 * connect_to_device attaches the read and error handlers, opens the port and announces the
 * connection. From then on serial_readyRead feeds arriving bytes into rx_buffer and emits each
 * whole frame it can cut, with pseudo_hdlc_mode choosing which kind of frame comes next. A port
 * error and a requested disconnect both end in close_port, which detaches the handlers first and
 * reports the disconnect once per opening.
 */
#include "connection/serial_connector.h"

#include "common/prompt.h"

#include "connection/log.h"

#include <QDebug>

namespace {

// Shared by all connectors of this class. It is read when a port has just opened, so a change
// leaves an attempt already announced with its old time.
int attempt_ms = 20000;

struct SerialErrorText
{
    QSerialPort::SerialPortError kind;
    const char *name;
    // Untranslated source text, looked up by tr() at the time of use. The context in
    // QT_TRANSLATE_NOOP must stay the name of the class whose tr() is called, or the translation
    // is not found.
    const char *text;
};

const SerialErrorText serial_error_texts[] = {
    {QSerialPort::DeviceNotFoundError, "QSerialPort::DeviceNotFoundError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Устройство не найдено: ")},
    {QSerialPort::PermissionError, "QSerialPort::PermissionError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Ошибка доступа к устройству: ")},
    {QSerialPort::OpenError, "QSerialPort::OpenError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector",
                       "Устройство уже открыто. Ошибка открытия устройства: ")},
    {QSerialPort::WriteError, "QSerialPort::WriteError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Ошибка записи в устройство: ")},
    {QSerialPort::ReadError, "QSerialPort::ReadError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Ошибка чтения из устройства: ")},
    {QSerialPort::ResourceError, "QSerialPort::ResourceError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Устройство стало недоступным: ")},
    {QSerialPort::UnsupportedOperationError, "QSerialPort::UnsupportedOperationError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector",
                       "Действие с устройством не поддерживается или запрещено: ")},
    {QSerialPort::UnknownError, "QSerialPort::UnknownError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Неизвестная ошибка устройства: ")},
    {QSerialPort::TimeoutError, "QSerialPort::TimeoutError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Ошибка устройстова по таймауту: ")},
    {QSerialPort::NotOpenError, "QSerialPort::NotOpenError",
     QT_TRANSLATE_NOOP("SerialOpto_RS485_DongleConnector", "Ошибка открытия устройства: ")},
};

} // namespace

// For a kind without a row both outputs stay untouched, so the caller passes in strings that are
// already empty.
bool serial_error_description(QSerialPort::SerialPortError error, QString *name, QString *text)
{
    for (const SerialErrorText &row : serial_error_texts) {
        if (row.kind == error) {
            *name = QString::fromLatin1(row.name);
            *text = SerialOpto_RS485_DongleConnector::tr(row.text);
            return true;
        }
    }
    return false;
}

// The error text is taken from the port at the moment of the call, so this has to run before
// clearError() resets it.
void log_serial_error(const QSerialPort &port, const QString &name)
{
    append_transport_log(QStringLiteral("error_serial.txt"),
                         transport_log_stamp() + QStringLiteral(": ") + port.errorString()
                             + QStringLiteral(" |") + name + QLatin1Char('\n'));
}

SerialOpto_RS485_DongleConnector::SerialOpto_RS485_DongleConnector(const QString &port_name, int baudrate,
                                                                   uint16_t parity, uint16_t stop_bits,
                                                                   QObject *parent)
    : DeviceConnector(parent), port(new QSerialPort(this))
{
    port->setPortName(port_name);
    port->setDataBits(QSerialPort::Data8);
    // The number is cast straight to Qt's enum, so it must be one of Qt's own values: 0 is no
    // parity, 2 even, 3 odd. Stop bits work the same way: 1 is one, 2 is two, 3 is one and a half.
    port->setParity(QSerialPort::Parity(parity));
    port->setStopBits(QSerialPort::StopBits(stop_bits));
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setBaudRate(baudrate, QSerialPort::AllDirections);
}

void SerialOpto_RS485_DongleConnector::connect_to_device()
{
    pseudo_hdlc_mode = false;
    // Drops the connections of an earlier attempt; otherwise a second connect would run each
    // handler twice per signal.
    port->disconnect(this);
    connect(port, &QSerialPort::readyRead, this, &SerialOpto_RS485_DongleConnector::serial_readyRead);
    connect(port, &QSerialPort::errorOccurred, this, &SerialOpto_RS485_DongleConnector::serial_error_occured);
    // The error handler is already attached here, so a failed open also passes through
    // serial_error_occured before the box below appears.
    if (port->open(QIODevice::ReadWrite)) {
        emit signal_timeout_disconnect_start(attempt_time_ms());
        emit signal_connect(client_address, password);
        return;
    }
    port->disconnect(this);
    report_open_failure();
}

void SerialOpto_RS485_DongleConnector::report_open_failure()
{
    prompt().critical(nullptr, tr("Ошибка"), tr("Не могу открыть порт") + " " + port->portName());
    emit signal_connect_failed();
}

void SerialOpto_RS485_DongleConnector::close_port()
{
    // Detached before anything else, so that an error raised while clearing or closing the port
    // cannot enter serial_error_occured again.
    port->disconnect(this);
    if (!port->isOpen())
        return;
    // QSerialPort::clear() works on an open port only, hence before close(). It discards bytes
    // still waiting in either direction.
    port->clear();
    port->close();
    rx_buffer.clear();
    pseudo_hdlc_mode = false;
    qCDebug(lc_connection)
        << "SerialOpto_RS485_DongleConnector::disconnect_from_device(). Serial disconnected";
    // Reached only when the port was open, so a repeated disconnect, or one after a failed open,
    // emits nothing.
    emit signal_disconnect();
}

void SerialOpto_RS485_DongleConnector::disconnect_from_device()
{
    close_port();
}

void SerialOpto_RS485_DongleConnector::send_to_device(QByteArray data)
{
    // Data for a closed port is logged and dropped, not queued for the next connection.
    if (!port->isOpen()) {
        log_exchange(data, "SERIAL PORT CLOSED! not send to port name: " + port->portName(), true);
        return;
    }
    log_exchange(
        data, "send to serial port name: " + port->portName() + " " + QString::number(data.size()) + " bytes",
        true);
    port->write(data);
}

bool SerialOpto_RS485_DongleConnector::is_connected()
{
    return port && port->isOpen();
}

void SerialOpto_RS485_DongleConnector::serial_readyRead()
{
    rx_buffer.append(port->readAll());
    // One read may bring several frames or only part of one. The loop emits until no whole frame
    // is left; the rest waits in rx_buffer for the next readyRead. The mode is tested anew on each
    // pass, because a listener may change it while handling a frame.
    for (;;) {
        if (pseudo_hdlc_mode) {
            QByteArray frame, payload;
            bool fcs_ok = false;
            if (!rx_buffer.next_pseudo_frame(frame, payload, fcs_ok))
                return;
            if (!fcs_ok)
                qCDebug(lc_connection).noquote()
                    << "Wrong FCS of PSEUDO HDLC TAVRO4 frame:" << exchange_log_hex(frame);
            // The mode covers a single reply. It is reset before the signal, so a listener that
            // asks for another such reply while handling this one keeps its request.
            pseudo_hdlc_mode = false;
            log_exchange(frame, "RECIEVED PSEUDO HDLC TAVRO4 DATA from serial:", true);
            emit signal_pseudo_HDLC_TAVRO4_from_device(payload);
        } else {
            QByteArray frame;
            if (!rx_buffer.next_hdlc_frame(frame))
                return;
            log_exchange(frame, "recieved from serial:", true);
            emit signal_HDLC_from_device(frame);
        }
    }
}

void SerialOpto_RS485_DongleConnector::serial_error_occured(QSerialPort::SerialPortError error)
{
    // Qt also emits this signal with NoError, for instance when the error is cleared; that must
    // not close the port.
    if (error == QSerialPort::NoError)
        return;
    QString name, text;
    if (serial_error_description(error, &name, &text))
        text += port->portName();
    qCDebug(lc_connection) << "serial error:"
                           << "serial->errorString():" << port->errorString() << "type:" << name;
    write_error_log(name);
    emit signal_disconnect_on_error();
    emit error_occured(text);
    // This class's own close, whatever a derived class makes of disconnect_from_device.
    SerialOpto_RS485_DongleConnector::close_port();
    port->clearError();
}

void SerialOpto_RS485_DongleConnector::write_error_log(const QString &name)
{
    log_serial_error(*port, name);
}

int SerialOpto_RS485_DongleConnector::attempt_time_ms()
{
    return attempt_ms;
}

void SerialOpto_RS485_DongleConnector::set_attempt_time_ms(int ms)
{
    attempt_ms = ms;
}
