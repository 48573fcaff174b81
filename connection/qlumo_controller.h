#pragma once

// One connection to one modem or meter through the network server: connects, asks for the
// uplink queue and opens it, sends data to the modem number, passes on that modem's uplinks
// and reports deliveries. Every attempt starts with a fresh client.

#include "connection/qlumo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

class QLUMO_Controller : public QObject
{
    Q_OBJECT
public:
    explicit QLUMO_Controller(QObject *parent = nullptr);
    ~QLUMO_Controller() override;

    void set_connection_path(const QString &path) { conn_path = path; }
    void set_api_key(const QString &key) { api_key = key; }
    void set_timings(const LumoTimings &t) { timings = t; }
    void create_client();
    bool connect_to_server(quint32 modem_id);
    void disconnect_from_server();
    bool is_connected() const;
    bool is_manual_disconnect() const;
    // Why the last connection attempt failed, as the link said; empty when unknown.
    QString last_failure() const;
    bool is_queue_declared() const;

    QLumo *current_client() const { return client; }
    int pending_count() const { return pending_dls.size(); }

public slots:
    void send_data_to_server(QByteArray data);
    void uplink_message_recieved(ULReceived ul);
    void dl_delivered_to_meter(uint modem_id);
    void qlumo_connected();
    void qlumo_disconnected();
    void error_occured(QString error);
    void unknownTypeReceivedData(QJsonObject data);

signals:
    void recieved_data_from_meter(QByteArray data);
    void recieved_dl_mode_off(uint32_t modem_id);
    void resend_packet();
    void packet_delivered_to_device(uint modem_id, QByteArray payload, QString dl_tag);
    // The broker's connection is gone past its grace, not by a disconnect asked for.
    void server_lost();

private:
    QLumo *client = nullptr;
    QString conn_path;
    QString api_key;
    uint32_t modem_id = 0;
    QList<DLSend *> pending_dls; // identities only; the client owns the objects
    LumoTimings timings;
};
