/*
 * Polls the enumerator in use and compares port names with the previous list; the signals carry no
 * name, so listeners read the list again themselves.
 */
#include "connection/serial_port_watcher.h"

#include "connection/log.h"
#include "connection/serial_port_enumerator.h"

SerialPortWatcher::SerialPortWatcher(QObject *parent, int interval_ms) : QObject(parent)
{
    timer.setInterval(interval_ms);
    connect(&timer, &QTimer::timeout, this, &SerialPortWatcher::check);
}

QSet<QString> SerialPortWatcher::current_ports()
{
    QSet<QString> names;
    for (const SerialPortDescription &p : serial_port_enumerator().available_ports())
        names.insert(p.port_name);
    return names;
}

void SerialPortWatcher::start()
{
    // Ports present at the start become the baseline and are not announced.
    known = current_ports();
    timer.start();
}

void SerialPortWatcher::check()
{
    const QSet<QString> now = current_ports();
    const bool arrived = !(now - known).isEmpty();
    const bool removed = !(known - now).isEmpty();
    // Stored before the signals, so a listener that calls check() does not meet the same change
    // twice.
    known = now;
    // A port that went and one that came in the same interval: both lists change.
    if (arrived) {
        qCDebug(lc_connection) << "serial port arrived";
        emit port_arrived();
    }
    if (removed) {
        qCDebug(lc_connection) << "serial port removed";
        emit port_removed();
    }
}
