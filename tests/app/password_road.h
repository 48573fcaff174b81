#pragma once

// The window's password change as the road tests meet it: the window on the settings tab at the
// high level, and the change dialog filled in as a user does.

#include "app/main_window.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "pages/settings/password_change_dialog.h"
#include "tests/app/window_rig.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

inline constexpr int wait_ms = 20000;
inline const QString high_password = QStringLiteral("1234567812345678");

// Connects at the high level, reads, and goes to the settings tab, where the change buttons
// are. The tab change reconnects and checks the serial number: it waits until that is over.
inline MainWindow &connect_on_settings_tab(WindowRig &rig, int port, bool optimize)
{
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", port, 48, high_password);
    rig.store.set("settings_connection_params_to_meter/OptimizeExchange", optimize);
    MainWindow &w = rig.open();
    w.show();
    rig.connect_button().click();
    if (!wait_until(
            [&] {
                return w.state_text() == QStringLiteral("Готов") && !w.identification_reader()->transmitt();
            },
            wait_ms))
        qWarning("first read not over");
    QSignalSpy connected(w.link(), &GuruxController::state_changed);
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    wait_until([&] { return connected.count() > 0; }, wait_ms);
    wait_until(
        [&] { return !w.is_serial_check_pending() && w.link()->keep_alive_active() && !w.is_tabs_locked(); },
        wait_ms);
    return w;
}

// Types into the change dialog and presses its OK button.
inline int fill_and_accept(QDialog &d, const QString &new_password, const QString &current_high)
{
    auto &p = static_cast<PasswordChangeDialog &>(d);
    QTest::keyClicks(p.new_password_field(), new_password);
    QTest::keyClicks(p.repeat_field(), new_password);
    QTest::keyClicks(p.confirmation_field(), current_high);
    auto *box = p.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!box || !box->button(QDialogButtonBox::Ok))
        return -1;
    box->button(QDialogButtonBox::Ok)->click();
    return d.result();
}
