#pragma once
// A benchmark's link to meter-sim: its event loop run until a flag is set (the signal that
// sets the flag quits the loop, so the end of a measured read costs no polling interval),
// and the association through a connector.

#include "connection/device_connector.h"
#include "dlms/gurux_controller.h"

#include <QEventLoop>
#include <QTimer>

// False when `ms` passed first.
inline bool run_until(QEventLoop &loop, const bool &done, int ms)
{
    if (done)
        return true;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(ms);
    loop.exec();
    return done;
}

// Opens `connector` as client 16 and waits until `link` is associated; the frames between
// them are the caller's to carry.
inline bool associate(QEventLoop &loop, DeviceConnector &connector, GuruxController &link, int ms)
{
    bool associated = false;
    QObject::connect(&connector, &DeviceConnector::signal_connect, &link, &GuruxController::slot_connect,
                     Qt::QueuedConnection);
    const QMetaObject::Connection state =
        QObject::connect(&link, &GuruxController::state_changed, [&](DLMSControllerStates s) {
            associated = s == DLMS_STATE_CONNECTED;
            if (associated)
                loop.quit();
        });
    connector.set_client_address(16);
    connector.connect_to_device();
    const bool ok = run_until(loop, associated, ms);
    QObject::disconnect(state);
    return ok;
}
