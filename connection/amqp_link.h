#pragma once

// One AMQP 0-9-1 connection on librabbitmq, owned by a worker thread of its own: connect,
// TLS handshake and login block in librabbitmq, so they never run on the GUI thread. The
// GUI side talks to it only through queued calls and queued signals. Between calls the
// worker's event loop services the socket: a notifier on its descriptor, every frame that
// the library or TLS already buffered drained before waiting again, and a timer that lets
// the library send and check heartbeats. A lost connection is opened again with back-off.

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <cstdint>
#include <map>

class QSocketNotifier;
class QTimer;
struct amqp_connection_state_t_;

struct AmqpLinkTimings
{
    int socket_open_ms = 10000; // TCP connect and TLS handshake
    int handshake_ms = 10000; // AMQP connection handshake and login
    int rpc_ms = 1000; // a synchronous method and its reply (the write time-out)
    int reconnect_first_ms = 100; // first retry after a loss or a failed attempt
    int reconnect_max_ms = 5000; // back-off doubles up to this
    int service_ms = 1000; // heartbeat sending and checking
    int heartbeat_s = 360;
    int shutdown_wait_ms = 200; // the owner's wait for the thread; then it is left to end alone
};
Q_DECLARE_METATYPE(AmqpLinkTimings)

// One delivered message; `connection` tells acknowledgements of an older connection apart.
struct AmqpDelivery
{
    quint64 connection = 0;
    int channel = 0;
    quint64 delivery_tag = 0;
    QString routing_key;
    QByteArray body;
};
Q_DECLARE_METATYPE(AmqpDelivery)

// The parts of an AMQP URL; the password never leaves this record in text.
struct AmqpUrl
{
    bool valid = false;
    bool tls = false;
    QString user;
    QByteArray password;
    QString host;
    int port = 0;
    // "host:port", safe to log.
    QString where() const { return host + QLatin1Char(':') + QString::number(port); }
};
// "amqp://user:password@host:port/vhost" or "amqps://..."; the vhost part is not used.
AmqpUrl parse_amqp_url(const QString &url);

class AmqpLink : public QObject
{
    Q_OBJECT
public:
    // The CA file trusted besides the platform's CAs (read when each TLS attempt starts).
    explicit AmqpLink(const QString &ca_file, QObject *parent = nullptr);
    ~AmqpLink() override;

public slots:
    void set_timings(const AmqpLinkTimings &timings);
    void set_rpc_timeout(int msec);
    // Connects now and again after every loss until close().
    void open(const QString &url, const QString &vhost);
    void close();
    // Opens the channel that publishes to the exchange (made anew on every connection).
    void create_exchange(const QString &exchange);
    void enable_confirms(const QString &exchange);
    void publish(const QString &exchange, const QString &routing_key, const QByteArray &body);
    // Passive declare on a new channel; `queue_declared(handle)` when the broker confirms.
    void declare_queue(const QString &name, int handle);
    void consume(int handle, int prefetch);
    void ack(quint64 connection, int channel, quint64 delivery_tag);
    // Ends the link in its own thread and quits that thread.
    void shutdown();

signals:
    void opened();
    void lost();
    void attempt_failed(QString reason);
    void tls_failed(QString reason);
    void queue_declared(int handle);
    void delivered(AmqpDelivery message);

private slots:
    void service();
    void retry();

private:
    bool connect_once();
    void drop_connection(const QString &why);
    void schedule_retry();
    int new_channel();
    bool rpc_ok(const char *what);
    void handle_channel_close(int channel);

    QString ca_file;
    AmqpLinkTimings timings;
    AmqpUrl url;
    QString vhost;
    bool wanted = false;
    amqp_connection_state_t_ *conn = nullptr;
    quint64 connection_serial = 0;
    int next_channel = 1;
    std::map<QString, int> exchange_channels;
    std::map<QString, bool> confirms_on;
    struct QueueChannel
    {
        QString name;
        int channel = 0;
    };
    std::map<int, QueueChannel> queues; // by handle
    QSocketNotifier *notifier = nullptr;
    QTimer *service_timer = nullptr;
    QTimer *retry_timer = nullptr;
    int backoff_ms = 0;
};
