#pragma once

// Connectors through the network server. A meter's frames travel with the prefix byte 0xD3;
// a radio module's data goes unchanged and its readiness is `module_connected`.

#include "connection/device_connector.h"
#include "connection/qlumo_controller.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>

class QLumoConnector : public DeviceConnector
{
    Q_OBJECT
public:
    QLumoConnector(QString conn_path, QString api_key, QObject *parent = nullptr);

    void set_connection_params(QString conn_path, QString api_key);
    void set_timings(const LumoTimings &timings) { controller->set_timings(timings); }
    QLUMO_Controller *lumo_controller() const { return controller; }
    QByteArray last_sent_frame() const { return last_frame; }

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    bool is_connected() override;
    virtual void server_Lumo_data_recieved(QByteArray data);
    void server_Lumo_dl_mode_off_recieved(uint32_t modem_id);
    void repeat_sending();

protected:
    // False after a failed attempt, which is reported here.
    bool connect_to_server();
    // The link that was open has ended: its listeners hear it once.
    void link_ended();

    QLUMO_Controller *controller = nullptr;
    QByteArray last_frame;
    bool link_open = false;
};

class LumoModuleConnector : public QLumoConnector
{
    Q_OBJECT
public:
    // The same answer time as a meter's through the network server.
    static constexpr int default_answer_timeout_ms = 240000;

    LumoModuleConnector(QString conn_path, QString api_key, QObject *parent = nullptr);

    void set_answer_timeout_ms(int ms);
    int answer_timeout_ms() const;
    bool waits_for_answer() const;

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    void server_Lumo_data_recieved(QByteArray data) override;

signals:
    void module_connected();
    // Nothing came back from the module within the answer time of the last data sent.
    void module_no_answer();

private:
    QTimer *answer_timer = nullptr;
    // The module's answer to a password command need not echo it; it is masked all the same.
    bool password_reply_due = false;
};
