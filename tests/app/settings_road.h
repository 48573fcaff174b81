#pragma once

// The settings page through the main window against a traced meter-sim child: what reached
// the meter is read back from the simulator's trace.

#include "app/main_window.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/meter_road.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

// A meter-sim child whose trace the test reads back.
struct TracedMeter
{
    QTemporaryDir dir;
    TcpMeter meter;

    explicit TracedMeter(const char *fixture_name)
        : meter(fixture_name, QStringList{"--trace", dir.filePath("trace.txt")})
    {
    }
    int port() const { return meter.port; }
    QStringList trace() const
    {
        QFile f(dir.filePath("trace.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The trace lines that contain the text, from line `from` on.
    QStringList lines_with(const QString &text, int from = 0) const
    {
        QStringList out;
        const QStringList all = trace();
        for (int i = from; i < all.size(); ++i)
            if (all[i].contains(text))
                out << all[i];
        return out;
    }
};

// A traced meter and the window connected to it, identification done.
struct Session
{
    TracedMeter meter;
    WindowRig rig;
    bool ready = false;

    explicit Session(const char *fixture_name, int client = 32, const char *password = "12345678")
        : meter(fixture_name)
    {
        if (meter.port() <= 0)
            return;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), client, password);
        ready = connect_and_read(rig);
        // The serial-number check of a tab's read must not repeat its request while the meter
        // is still answering: a second answer would reach the settings page's first read.
        if (ready) {
            MainWindowWaits waits = short_waits();
            waits.serial_retry_ms = 5000;
            rig.window->set_waits(waits);
        }
    }
    MainWindow &window() { return *rig.window; }
    widget_meter_settings &page() { return *rig.window->settings_page(); }
};

inline int row_of(widget_meter_settings &page, int page_index)
{
    for (int row = 0; row < page.pages_list()->count(); ++row)
        if (page.pages_list()->item(row)->data(Qt::UserRole).toInt() == page_index)
            return row;
    return -1;
}

// Switches to the settings tab and waits for its read to end.
inline bool settings_tab_read(MainWindow &w)
{
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    return QTest::qWaitFor(
        [&] {
            return w.progress() == 100 && !w.settings_page()->is_requesting() && !w.is_tabs_locked()
                   && w.state_text() == QStringLiteral("Готов");
        },
        read_timeout_ms);
}
