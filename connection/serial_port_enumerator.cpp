/*
 * Turns the ports that QSerialPortInfo reports into plain descriptions and formats them for a
 * list. Callers reach the list through serial_port_enumerator(), so an installed replacement
 * serves them without any change on their side.
 */
#include "connection/serial_port_enumerator.h"

#include "common/seam.h"

#include <QSerialPortInfo>

SerialPortEnumerator::~SerialPortEnumerator() = default;

QList<SerialPortDescription> SystemSerialPortEnumerator::available_ports() const
{
    QList<SerialPortDescription> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        SerialPortDescription port;
        port.port_name = info.portName();
        port.manufacturer = info.manufacturer();
        port.serial_number = info.serialNumber();
        // The flag is kept beside the number because an identifier of 0 alone would not tell a
        // missing one from a real zero.
        port.has_product_identifier = info.hasProductIdentifier();
        port.product_identifier = info.productIdentifier();
        port.has_vendor_identifier = info.hasVendorIdentifier();
        port.vendor_identifier = info.vendorIdentifier();
        ports.append(port);
    }
    return ports;
}

namespace {
using EnumeratorSeam = Seam<const SerialPortEnumerator, const SystemSerialPortEnumerator>;
}

const SerialPortEnumerator &serial_port_enumerator()
{
    return EnumeratorSeam::current();
}

const SerialPortEnumerator *set_serial_port_enumerator(const SerialPortEnumerator *e)
{
    return EnumeratorSeam::install(e);
}

QString serial_port_item_text(const SerialPortDescription &port)
{
    QString text = port.port_name + ' ' + port.manufacturer + ' ' + port.serial_number;
    // The product comes before the vendor, without zero padding: product 0x6001 and vendor 0x0403
    // add " 6001 403".
    if (port.has_product_identifier)
        text += ' ' + QString::number(port.product_identifier, 16).toUpper();
    if (port.has_vendor_identifier)
        text += ' ' + QString::number(port.vendor_identifier, 16).toUpper();
    return text;
}
