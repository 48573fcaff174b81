#pragma once

// A traced meter-sim and the window connected to it over loopback TCP, the identification read
// ended: for any fixture, with or without a serial number, at LOW (client 32) or HIGH (48).

#include "tests/app/meter_road.h"

#include <QSignalSpy>

struct IdentifiedSession
{
    TracedMeter meter;
    WindowRig rig;
    bool ready = false;

    explicit IdentifiedSession(const char *fixture_name, const QStringList &extra = {}, int client = 32)
        : meter(fixture_name, extra)
    {
        if (meter.port() <= 0)
            return;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), client,
                             client == 48 ? "1234567812345678" : "12345678");
        MainWindow &w = rig.open();
        w.resize(1400, 1000);
        w.show();
        // The serial-number check of a later read gets its answer before any repeat.
        MainWindowWaits waits = short_waits();
        waits.serial_retry_ms = 5000;
        w.set_waits(waits);
        QSignalSpy ended(w.identification_reader(), &DataInfoController::signal_end_of_read);
        rig.connect_button().click();
        ready = ended.wait(read_timeout_ms)
                && wait_until(
                    [&] { return !w.is_tabs_locked() && w.state_text() == QStringLiteral("Готов"); },
                    read_timeout_ms);
    }
    MainWindow &window() { return *rig.window; }
    widget_meter_settings &page() { return *rig.window->settings_page(); }
};
