#pragma once

// A traced meter-sim and the window connected to it over loopback TCP, the identification read
// ended: for any fixture, with or without a serial number, at LOW (client 32) or HIGH (48).

#include "tests/app/meter_road.h"

#include <QLineEdit>
#include <QSignalSpy>

// The window at HIGH (48) or LOW (32) on the meter at `port` over loopback TCP, identified;
// a service password, when given, typed into the panel as the user does.
inline bool open_on(WindowRig &rig, int port, int client = 48, const QString &service_password = {})
{
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", port, client,
                         client == 48 ? "1234567812345678" : "12345678");
    MainWindow &w = rig.open();
    w.resize(1400, 1000);
    w.show();
    if (!service_password.isEmpty())
        rig.panel().findChild<QLineEdit *>("service_password_field")->setText(service_password);
    // The serial-number check of a later read gets its answer before any repeat.
    MainWindowWaits waits = short_waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    return identify(rig);
}

struct IdentifiedSession
{
    TracedMeter meter;
    WindowRig rig;
    bool ready = false;

    explicit IdentifiedSession(const char *fixture_name, const QStringList &extra = {}, int client = 32)
        : meter(fixture_name, extra)
    {
        ready = meter.port() > 0 && open_on(rig, meter.port(), client);
    }
    MainWindow &window() { return *rig.window; }
    widget_meter_settings &page() { return *rig.window->settings_page(); }
};
