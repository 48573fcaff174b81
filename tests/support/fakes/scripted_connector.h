#pragma once

// A meter connector without a wire, for the connection controller's tests (group reading
// through the v4 radio modem, whose connector is built elsewhere): connect_to_device announces
// the attempt time and signal_connect, as a radio connector does, unless the meter number is
// scripted as silent. Every connector made and every frame sent is recorded.

#include "connection/device_connector.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <cstdint>

class ScriptedConnector : public DeviceConnector
{
    Q_OBJECT
public:
    struct Script
    {
        int attempt_time_ms = 1000;
        QSet<uint32_t> silent; // meters that never answer the connection attempt
        QList<uint32_t> connected; // modem ids of every connect_to_device, in order
        QList<QByteArray> sent;
        int made = 0;
        int deleted = 0;
    };

    explicit ScriptedConnector(Script &script, QObject *parent = nullptr);
    ~ScriptedConnector() override;

    bool open = false;

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    bool is_connected() override { return open; }

private:
    Script &script;
};
