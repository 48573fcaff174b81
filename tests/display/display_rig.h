#pragma once

// The scripted display on a socat pty pair, short waits, scripted boxes and dialogs, a settings store and
// an application folder of the test's own, and the debug lines of the run.

#include "common/app_folder.h"
#include "common/scripted_dialog_runner.h"
#include "common/scripted_prompt.h"
#include "connection/display_serial_connector.h"
#include "display/remote_display_scanner.h"
#include "display/remote_display_widget.h"
#include "tests/app/settings_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

// A beacon of `meter` with `type` and `iteration`, as the display shows it (hex text).
inline QByteArray beacon(quint32 meter, quint8 type, quint16 iteration)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((meter >> (8 * i)) & 0xFF);
    b += char(type);
    b += char(iteration >> 8);
    b += char(iteration & 0xFF);
    return b.toHex().toUpper();
}

struct DisplayTimings
{
    DisplayScanner::Timings scanner = DisplayScanner::timings();
    RemoteDisplayWidget::Timings page = RemoteDisplayWidget::timings();
    DisplaySerialConnector::Timings display = DisplaySerialConnector::timings();
    MeterScanner_Connector::Timings meter_scanner = MeterScanner_Connector::timings();
    DisplayTimings()
    {
        DisplayScanner::timings() = {20, 80, 200, 300};
        RemoteDisplayWidget::timings() = {30, 300};
        DisplaySerialConnector::timings() = {300, 50};
        MeterScanner_Connector::timings() = {40, 300};
    }
    ~DisplayTimings()
    {
        DisplayScanner::timings() = scanner;
        RemoteDisplayWidget::timings() = page;
        DisplaySerialConnector::timings() = display;
        MeterScanner_Connector::timings() = meter_scanner;
    }
};

struct DisplayRig
{
    DisplayTimings timings;
    PeerOnPair<RemoteDisplayPeer> line;
    RemoteDisplayPeer &peer = line.peer;
    ScriptedPrompt prompts;
    ScriptedDialogRunner dialogs; // the key dialog: rejected unless a test answers it
    QTemporaryDir dir;
    ScopedAppFolder folder{dir.path()};
    ScopedSettingsStore store;
    LogCapture log;

    DisplayRig() { QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true")); }
    ~DisplayRig() { QLoggingCategory::setFilterRules(QString()); }
    bool ok() { return line.ok(); }
    QString port() const { return line.near_end(); }
};
