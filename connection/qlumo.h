#pragma once

// The client of the Lumo network server: asks the server for an uplink queue, sends
// downlinks as JSON over AMQP, follows the delivery status of every downlink and turns the
// uplinks, statuses and errors of its queue into signals. The payload bytes mean nothing here.

#include "connection/amqp_link.h"

#include <QByteArray>
#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QThread>
#include <QTimer>
#include <cstdint>

// Every interval and wait of the client, its controller and the AMQP link.
struct LumoTimings
{
    int connect_wait_ms = 10000; // the controller's wait for the connection
    int queue_sleep_ms = 1000; // blocking pause that lets the server make the queue
    int queue_wait_ms = 10000; // the controller's wait for the queue
    int disconnect_grace_ms = 5000; // a loss shorter than this is not reported
    int dl_check_ms = 60000; // the walk over the tracked downlinks
    uint32_t dl_unanswered_age_ms = 30000; // a downlink without any status expires after this
    uint32_t dl_lifetime_ms = 300000; // any downlink leaves the table after this
    int resend_after_connect_ms = 100;
    int resend_after_disconnect_ms = 5000;
    AmqpLinkTimings link;
};

// The record of one uplink.
struct ULReceived
{
    uint32_t modem_id = 0;
    QByteArray payload;
    int iterator = 0;
    int station_id = 0;
    double snr = 0;
    QDateTime time_detected;
    QDateTime time_saved;
    QDateTime last_success_dl_ts;
    QString hw_type;
    QString protocol;
    QString phy;
    QString dl_phy;
    int last_dl_bs = 0;
    QString dl_mode;

    static ULReceived from_json(const QJsonObject &object);
};
Q_DECLARE_METATYPE(ULReceived)

// The tracking record of one downlink.
class DLSend : public QObject
{
    Q_OBJECT
public:
    using DLPriority = int; // -1: the client's default

    DLSend(QByteArray payload, uint32_t modem_id, QObject *parent = nullptr);

    QByteArray payload() const { return m_payload; }
    uint32_t modem_id() const { return m_modem_id; }
    QString dl_tag() const { return m_dl_tag; }
    int state() const { return m_state; }
    int bs_id() const { return m_bs_id; }
    int snr() const { return m_snr; }
    int noise() const { return m_noise; }
    QString phy() const { return m_phy; }
    int priority() const { return m_priority; }
    void set_priority(int priority) { m_priority = priority; }
    bool is_finished() const { return m_state == 3 || m_state == 4; }
    qint64 age_msecs() const;
    // Expiry by the client's walk.
    void expire();

public slots:
    void setPayload(QByteArray payload) { m_payload = payload; }
    void setModemId(uint modem_id) { m_modem_id = modem_id; }
    void updateDLTag(QString dl_tag) { m_dl_tag = dl_tag; }
    void parseStatusUL(QJsonObject jobject);
    void parseError(QJsonObject jobject);

signals:
    void queued(uint modem_id);
    void inprocess(uint modem_id);
    void delivered(uint modem_id);
    void lost(uint modem_id);

private:
    QByteArray m_payload;
    uint32_t m_modem_id = 0;
    QString m_dl_tag;
    int m_state = 0;
    int m_bs_id = 0;
    int m_snr = 0;
    int m_noise = 0;
    QString m_phy;
    int m_priority = 2;
    QDateTime m_last_update;
};

class QLumo : public QObject
{
    Q_OBJECT
public:
    QLumo(QString conn_path, QString api_key, QObject *parent = nullptr, bool secondary = false,
          const LumoTimings &timings = LumoTimings());
    ~QLumo() override;

    bool connect_to_host(bool wait, int timeout_msec);
    QString create_queue(const QString &bind_suffix, int max_length, int expires);
    bool open_queue(const QString &name, bool wait, int timeout_msec);
    bool is_connected() const { return connected_state; }
    bool is_queue_declared() const { return queue_declared; }
    bool is_manual_disconnect() const { return manual_disconnect; }
    // Why the last connection attempt failed; empty while none has.
    QString last_failure() const { return failure; }
    void set_default_priority(int priority) { default_priority = priority; }

    // The TLS files under "files/tls-gen/" of the working directory; the CA file is also
    // trusted for the broker's certificate.
    static QSslConfiguration ssl_configuration();
    static QString ca_file_path();

    // The tracked downlinks, by tag.
    const QMap<QString, DLSend *> &tracked() const { return dls; }

public slots:
    void disconnect_from_host();
    DLSend *send(QByteArray payload, uint modem_id, DLSend::DLPriority priority);
    DLSend *send(QByteArray payload, uint modem_id);
    void disconnectAllDl();
    void setWriteTimeout(int timeout_msec);
    void check_all_dls();

signals:
    void receive(ULReceived ul);
    void error(QString text);
    void unknownTypeReceived(QJsonObject object);
    void connected();
    void disconnected();
    void queueDeclared();

    // To the AMQP link in its thread.
    void link_set_rpc_timeout(int msec);
    void link_open(QString url, QString vhost);
    void link_close();
    void link_create_exchange(QString exchange);
    void link_enable_confirms(QString exchange);
    void link_publish(QString exchange, QString routing_key, QByteArray body);
    void link_declare_queue(QString name, int handle);
    void link_consume(int handle, int prefetch);
    void link_ack(quint64 connection, int channel, quint64 delivery_tag);

private slots:
    void amqp_connected();
    void amqp_disconnected();
    void disconnect_takes_a_long_time();
    void amqp_declared(int handle);
    void messageReceived(AmqpDelivery message);
    void tls_failed(QString reason);
    void attempt_failed(QString reason);

private:
    void publish(const QJsonObject &object, const QString &routing_key);
    void wait_for(void (QLumo::*signal)(), const bool &done, int timeout_msec);
    QString first_api_key() const;

    QString conn_path;
    QString api_key;
    LumoTimings timings;
    QThread *link_thread = nullptr;
    AmqpLink *link = nullptr;
    bool library_connected = false; // the link's own state, as its signals report it
    bool connected_state = false; // set on connection, cleared only after the grace
    int queue_handle = 0; // 0: no queue object; grows with every declaration
    QString queue_name;
    bool queue_declared = false;
    QMap<QString, DLSend *> dls;
    int default_priority = 2;
    bool secondary = false;
    QHash<uint32_t, int> instances;
    QTimer dl_check_timer;
    uint32_t dl_lifetime_msec = 300000;
    QEventLoop wait_loop;
    QTimer disconnect_timer;
    bool manual_disconnect = false;
    QString failure;
};
