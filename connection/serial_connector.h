#pragma once

// The meter link over a serial port (optical probe, RS-485 or another adapter, the v4 USB
// radio modem as a plain serial link). Reassembles HDLC frames for the DLMS link and, when
// asked, one pseudo-HDLC reply of the maker's protocol.

#include "connection/device_connector.h"
#include "connection/frame_reassembly.h"

#include <QSerialPort>

// The kind name the serial error log writes ("QSerialPort::DeviceNotFoundError") and the
// text shown to the user, to be followed by the port name; false for the kinds that show
// and log nothing (no error, parity, framing, break condition, unknown codes).
bool serial_error_description(QSerialPort::SerialPortError error, QString *name, QString *text);
// One line of "error_serial.txt": stamp, the port's error text, the kind name.
void log_serial_error(const QSerialPort &port, const QString &name);

class SerialOpto_RS485_DongleConnector : public DeviceConnector
{
    Q_OBJECT
public:
    // The attempt time announced once the port is open.
    // (20000 ms; tests shorten it).
    static int attempt_time_ms();
    static void set_attempt_time_ms(int ms);

    SerialOpto_RS485_DongleConnector(const QString &port_name, int baudrate, uint16_t parity,
                                     uint16_t stop_bits, QObject *parent = nullptr);

    QSerialPort *serial_port() const { return port; }
    void write_error_log(const QString &name);

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    bool is_connected() override;
    void serial_readyRead();
    void serial_error_occured(QSerialPort::SerialPortError error);

protected:
    // Opens the port read-write with `reader` in place of the frame reader; false after the
    // box "Не могу открыть порт" when it cannot be opened.
    template <class Derived>
    bool open_port_with_reader(void (Derived::*reader)())
    {
        port->disconnect(this);
        connect(port, &QSerialPort::readyRead, static_cast<Derived *>(this), reader);
        connect(port, &QSerialPort::errorOccurred, this, &SerialOpto_RS485_DongleConnector::serial_error_occured);
        if (port->open(QIODevice::ReadWrite))
            return true;
        port->disconnect(this);
        report_open_failure();
        return false;
    }
    void report_open_failure();

    QSerialPort *port;
    FrameReassembler rx_buffer;

private:
    void close_port();
};
