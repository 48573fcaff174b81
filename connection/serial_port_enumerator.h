#pragma once

// Source of the serial-port lists of the connection panel. Tests install their own list
// (for example pseudo-terminals) in place of the system's ports.

#include <QList>
#include <QString>

struct SerialPortDescription
{
    QString port_name;
    QString manufacturer;
    QString serial_number;
    bool has_product_identifier = false;
    quint16 product_identifier = 0;
    bool has_vendor_identifier = false;
    quint16 vendor_identifier = 0;
};

class SerialPortEnumerator
{
public:
    virtual ~SerialPortEnumerator();
    virtual QList<SerialPortDescription> available_ports() const = 0;
};

// The ports QSerialPortInfo lists.
class SystemSerialPortEnumerator : public SerialPortEnumerator
{
public:
    QList<SerialPortDescription> available_ports() const override;
};

// The enumerator in use: the one installed by set_serial_port_enumerator, else the system's.
const SerialPortEnumerator &serial_port_enumerator();
// Installs e (not owned; nullptr restores the system's) and returns the previous one.
const SerialPortEnumerator *set_serial_port_enumerator(const SerialPortEnumerator *e);

// Text of a port's list item: name, manufacturer, serial number, then the product and vendor
// identifiers in upper-case hexadecimal where the port has them.
QString serial_port_item_text(const SerialPortDescription &port);
