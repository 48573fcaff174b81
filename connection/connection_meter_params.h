#pragma once

// One connection set-up of the connection panel as a value record. The defaults are the
// values used when nothing is stored.

#include <QMetaType>
#include <QString>
#include <cstdint>

struct ConnectionMeterParams
{
    int32_t device_type = 0;          // device combo data 0..3
    int32_t connection_type = 4;      // CONNECTION_TYPE
    uint32_t modem_id = 8018622;      // meter or modem number
    uint32_t client_addr = 32;        // 32 low, 48 high access level
    bool is_no_address = true;
    uint16_t server_addr_physical = 0;
    QString password;
    QString service_password;
    QString ip;                       // leading zeros stripped
    uint16_t port = 10022;
    uint16_t connect_attempts_number = 2; // per meter in group reading
    uint32_t rs485_baudrate = 9600;
    uint16_t stop_bits = 1;           // QSerialPort::StopBits
    uint16_t parity = 0;              // QSerialPort::Parity
    QString serial_port;              // the serial chooser's port, listed or typed; empty: none
};

Q_DECLARE_METATYPE(ConnectionMeterParams)
