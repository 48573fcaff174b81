/*
 * Puts a test-filled port list in place of the program's serial-port enumerator: the constructor
 * installs the object and keeps the pointer it gets back, and the destructor reinstalls that
 * pointer, so nested instances must end in reverse order of creation.
 */
#pragma once

// Scripted serial-port list, installed while it lives.

#include "connection/serial_port_enumerator.h"

class FakeSerialPorts : public SerialPortEnumerator
{
public:
    FakeSerialPorts() { previous = set_serial_port_enumerator(this); }
    ~FakeSerialPorts() override { set_serial_port_enumerator(previous); }
    FakeSerialPorts(const FakeSerialPorts &) = delete;
    FakeSerialPorts &operator=(const FakeSerialPorts &) = delete;

    QList<SerialPortDescription> available_ports() const override { return ports; }

    static SerialPortDescription port(const QString &name, const QString &manufacturer = "FTDI",
                                      const QString &serial = "S1")
    {
        SerialPortDescription p;
        p.port_name = name;
        p.manufacturer = manufacturer;
        p.serial_number = serial;
        return p;
    }

    // Read afresh by available_ports, so a change made mid-test shows on the next call.
    QList<SerialPortDescription> ports;

private:
    const SerialPortEnumerator *previous = nullptr;
};
