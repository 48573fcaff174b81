#pragma once

// The main window as a test meets it: its own settings store, answered boxes and notices, a
// scripted serial-port list, a temporary application folder and short waits.

#include "app/main_window.h"
#include "common/app_folder.h"
#include "common/scripted_dialog_runner.h"
#include "common/scripted_prompt.h"
#include "common/user_login_params_coder.h"
#include "connection/device_connector_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/settings_store.h"
#include "tests/support/event_wait.h"
#include "tests/support/fake_serial_ports.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// The window's action with that text.
inline QAction *window_action(MainWindow &w, const QString &text)
{
    for (QAction *a : w.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The questions asked, each as "TITLE | TEXT", in order.
inline QStringList questions_asked(const ScriptedPrompt &prompts)
{
    QStringList asked;
    for (const ScriptedPrompt::Shown &shown : prompts.shown)
        if (shown.kind == ScriptedPrompt::Kind::Question)
            asked << shown.title + QStringLiteral(" | ") + shown.text;
    return asked;
}

inline MainWindowWaits short_waits()
{
    MainWindowWaits w;
    w.serial_reconnect_first_ms = 60;
    w.serial_reconnect_second_ms = 70;
    w.serial_retry_ms = 20;
    w.close_pause_ms = 1;
    w.close_lumov5_ms = 200;
    w.near_connection_ms = 10;
    w.port_watch_ms = 20;
    return w;
}

struct WindowRig
{
    ScopedSettingsStore store;
    QTemporaryDir folder_dir;
    ScopedAppFolder folder{folder_dir.path()};
    FakeSerialPorts ports;
    ScriptedPrompt prompts;
    ScriptedDialogRunner notices;
    std::unique_ptr<MainWindow> window;

    WindowRig() { ports.ports = {FakeSerialPorts::port("ttyTEST0")}; }

    // The stored connection the panel is filled with at start.
    void store_connection(int type, const QString &ip, int port, int client, const QString &password,
                          int server_physical = 17)
    {
        const QString g = QStringLiteral("settings_connection_params_to_meter/");
        store.set(g + "ConnectionType", type);
        store.set(g + "ip", ip);
        store.set(g + "port", port);
        store.set(g + "ClientAddr", client);
        store.set(g + "IsNoAddress", false);
        store.set(g + "ServerAddrPhysical", server_physical);
        store.set(g + "SavePasswordsForMeter", true);
        store.set(g + "Password", UserLoginParamsCoder().encode(password));
    }

    // exe: the program's file name, the one the self-updater hashes and replaces.
    MainWindow &open(const std::string &exe = "configurator")
    {
        window = std::make_unique<MainWindow>(exe, nullptr, short_waits());
        // A settings group that the meter answers empty is read again after a short pause.
        window->settings_page()->set_empty_answer_wait_ms(50);
        return *window;
    }

    DeviceConnectorWgt &panel() { return *window->connection_panel(); }
    QPushButton &connect_button() { return *panel().findChild<QPushButton *>("connect_button"); }
};
