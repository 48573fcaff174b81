#include "connection/amqp_link.h"

#include "connection/log.h"

#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <amqp.h>
#include <amqp_ssl_socket.h>
#include <amqp_tcp_socket.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>

#include <sys/time.h>

namespace {

bool is_loopback_host(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

timeval to_timeval(int msec)
{
    timeval tv;
    tv.tv_sec = msec / 1000;
    tv.tv_usec = (msec % 1000) * 1000;
    return tv;
}

QString bytes_text(amqp_bytes_t b)
{
    return QString::fromUtf8(static_cast<const char *>(b.bytes), int(b.len));
}

amqp_bytes_t as_bytes(const QByteArray &b)
{
    amqp_bytes_t out;
    out.len = size_t(b.size());
    out.bytes = const_cast<char *>(b.constData());
    return out;
}

bool is_tls_status(int status)
{
    return status <= AMQP_STATUS_SSL_ERROR && status > _AMQP_STATUS_SSL_NEXT_VALUE;
}

// The reason of a failed attempt as the user reads it; the library's own English text stays in
// the debug log.
QString status_text(int status)
{
    switch (status) {
    case AMQP_STATUS_HOSTNAME_RESOLUTION_FAILED:
        return AmqpLink::tr("адрес сервера не найден");
    case AMQP_STATUS_CONNECTION_CLOSED:
    case AMQP_STATUS_SOCKET_CLOSED:
        return AmqpLink::tr("сервер закрыл соединение");
    case AMQP_STATUS_TIMEOUT:
        return AmqpLink::tr("сервер не ответил вовремя");
    case AMQP_STATUS_SOCKET_ERROR:
    case AMQP_STATUS_TCP_ERROR:
        return AmqpLink::tr("ошибка сети");
    case AMQP_STATUS_SSL_HOSTNAME_VERIFY_FAILED:
        return AmqpLink::tr("сертификат сервера выдан на другое имя");
    case AMQP_STATUS_SSL_PEER_VERIFY_FAILED:
        return AmqpLink::tr("сертификат сервера не прошёл проверку");
    default:
        break;
    }
    if (is_tls_status(status))
        return AmqpLink::tr("ошибка защищённого соединения");
    return AmqpLink::tr("ошибка протокола AMQP, код %1").arg(status);
}

} // namespace

AmqpUrl parse_amqp_url(const QString &text)
{
    AmqpUrl out;
    QByteArray buffer = text.trimmed().toUtf8();
    amqp_connection_info info;
    if (amqp_parse_url(buffer.data(), &info) != AMQP_STATUS_OK) {
        buffer.fill('\0');
        return out;
    }
    out.valid = true;
    out.tls = info.ssl != 0;
    out.user = QString::fromUtf8(info.user);
    out.password = QByteArray(info.password);
    out.host = QString::fromUtf8(info.host);
    out.port = info.port;
    buffer.fill('\0');
    return out;
}

AmqpLink::AmqpLink(const QString &ca_file, QObject *parent)
    : QObject(parent), ca_file(ca_file), service_timer(new QTimer(this)), retry_timer(new QTimer(this))
{
    retry_timer->setSingleShot(true);
    connect(retry_timer, &QTimer::timeout, this, &AmqpLink::retry);
    connect(service_timer, &QTimer::timeout, this, &AmqpLink::service);
}

AmqpLink::~AmqpLink()
{
    wanted = false;
    if (conn) {
        delete notifier;
        notifier = nullptr;
        amqp_destroy_connection(conn);
        conn = nullptr;
    }
    url.password.fill('\0');
}

void AmqpLink::set_timings(const AmqpLinkTimings &t)
{
    timings = t;
}

void AmqpLink::set_rpc_timeout(int msec)
{
    timings.rpc_ms = msec;
    if (conn) {
        const timeval tv = to_timeval(msec);
        amqp_set_rpc_timeout(conn, &tv);
    }
}

void AmqpLink::open(const QString &text, const QString &virtual_host)
{
    url.password.fill('\0');
    url = parse_amqp_url(text);
    vhost = virtual_host;
    wanted = true;
    backoff_ms = timings.reconnect_first_ms;
    retry_timer->stop();
    if (!url.valid) {
        qCDebug(lc_connection) << "AMQP: the connection string does not parse";
        emit attempt_failed(tr("строка подключения не разобрана"));
        return;
    }
    // The broker password travels in the clear over plain AMQP: only to this computer.
    if (!url.tls && !is_loopback_host(url.host)) {
        qCDebug(lc_connection).noquote() << "AMQP: plain amqp:// refused for" << url.host;
        emit attempt_failed(tr("незащищённое подключение amqp:// к %1 запрещено, нужно amqps://").arg(url.host));
        return;
    }
    if (conn)
        drop_connection(QStringLiteral("reopened"));
    if (!connect_once())
        schedule_retry();
}

void AmqpLink::close()
{
    wanted = false;
    retry_timer->stop();
    service_timer->stop();
    if (!conn)
        return;
    delete notifier;
    notifier = nullptr;
    amqp_connection_close(conn, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(conn);
    conn = nullptr;
    qCDebug(lc_connection).noquote() << "AMQP: closed" << url.where();
    emit lost();
}

void AmqpLink::shutdown()
{
    close();
    QThread *thread = QThread::currentThread();
    delete this;
    thread->quit();
}

void AmqpLink::retry()
{
    if (!wanted || conn)
        return;
    if (!connect_once())
        schedule_retry();
}

void AmqpLink::schedule_retry()
{
    if (!wanted)
        return;
    retry_timer->start(backoff_ms);
    backoff_ms = qMin(qMax(1, backoff_ms * 2), timings.reconnect_max_ms);
}

bool AmqpLink::connect_once()
{
    conn = amqp_new_connection();
    amqp_socket_t *socket = url.tls ? amqp_ssl_socket_new(conn) : amqp_tcp_socket_new(conn);
    if (!socket) {
        amqp_destroy_connection(conn);
        conn = nullptr;
        qCDebug(lc_connection) << "AMQP: no socket";
        emit attempt_failed(tr("не удалось создать сокет"));
        return false;
    }
    if (url.tls) {
        // Chain and host name are both checked; a failure ends the attempt.
        amqp_ssl_socket_set_verify_peer(socket, 1);
        amqp_ssl_socket_set_verify_hostname(socket, 1);
        auto *ctx = static_cast<SSL_CTX *>(amqp_ssl_socket_get_context(socket));
        if (ctx) {
            // The platform's CAs from their hashed folder, looked up per issuer: loading the
            // whole bundle file on every attempt is slow.
            const char *dir = getenv(X509_get_default_cert_dir_env());
            SSL_CTX_load_verify_locations(ctx, nullptr, dir ? dir : X509_get_default_cert_dir());
        }
        if (QFile::exists(ca_file))
            amqp_ssl_socket_set_cacert(socket, QFile::encodeName(ca_file).constData());
    }
    const QByteArray host = url.host.toUtf8();
    timeval open_tv = to_timeval(timings.socket_open_ms);
    const int status = amqp_socket_open_noblock(socket, host.constData(), url.port, &open_tv);
    if (status != AMQP_STATUS_OK) {
        const QString reason = QString::fromUtf8(amqp_error_string2(status));
        amqp_destroy_connection(conn);
        conn = nullptr;
        qCDebug(lc_connection).noquote() << "AMQP: cannot open" << url.where() << "-" << reason;
        if (is_tls_status(status))
            emit tls_failed(reason);
        emit attempt_failed(status_text(status));
        return false;
    }
    const timeval handshake_tv = to_timeval(timings.handshake_ms);
    amqp_set_handshake_timeout(conn, &handshake_tv);
    const QByteArray user = url.user.toUtf8();
    const QByteArray virtual_host = vhost.toUtf8();
    const amqp_rpc_reply_t login
        = amqp_login(conn, virtual_host.constData(), 0, 131072, timings.heartbeat_s, AMQP_SASL_METHOD_PLAIN,
                     user.constData(), url.password.constData());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) {
        const bool library = login.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION;
        const QString reason = library ? QString::fromUtf8(amqp_error_string2(login.library_error))
                                       : QStringLiteral("refused by the broker");
        amqp_destroy_connection(conn);
        conn = nullptr;
        qCDebug(lc_connection).noquote() << "AMQP: login at" << url.where() << "failed -" << reason;
        emit attempt_failed(library ? status_text(login.library_error) : tr("сервер отказал во входе"));
        return false;
    }
    const timeval rpc_tv = to_timeval(timings.rpc_ms);
    amqp_set_rpc_timeout(conn, &rpc_tv);
    ++connection_serial;
    next_channel = 1;
    exchange_channels.clear();
    confirms_on.clear();
    queues.clear();
    backoff_ms = timings.reconnect_first_ms;
    notifier = new QSocketNotifier(amqp_get_sockfd(conn), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &AmqpLink::service);
    service_timer->start(timings.service_ms);
    qCDebug(lc_connection).noquote() << "AMQP: connected to" << url.where() << (url.tls ? "over TLS" : "");
    emit opened();
    service();
    return true;
}

void AmqpLink::drop_connection(const QString &why)
{
    if (!conn)
        return;
    delete notifier;
    notifier = nullptr;
    service_timer->stop();
    amqp_destroy_connection(conn);
    conn = nullptr;
    qCDebug(lc_connection).noquote() << "AMQP: connection to" << url.where() << "lost -" << why;
    emit lost();
    schedule_retry();
}

// Frames the broker sent: deliveries, confirms, closes. Drains what the library and TLS
// hold, since the notifier only sees the socket.
void AmqpLink::service()
{
    while (conn) {
        amqp_frame_t frame;
        timeval zero{0, 0};
        const int status = amqp_simple_wait_frame_noblock(conn, &frame, &zero);
        if (status == AMQP_STATUS_TIMEOUT)
            break;
        if (status != AMQP_STATUS_OK) {
            drop_connection(QString::fromUtf8(amqp_error_string2(status)));
            return;
        }
        if (frame.frame_type != AMQP_FRAME_METHOD)
            continue;
        const int channel = frame.channel;
        switch (frame.payload.method.id) {
        case AMQP_BASIC_DELIVER_METHOD: {
            const auto *deliver = static_cast<amqp_basic_deliver_t *>(frame.payload.method.decoded);
            AmqpDelivery message;
            message.connection = connection_serial;
            message.channel = channel;
            message.delivery_tag = deliver->delivery_tag;
            message.routing_key = bytes_text(deliver->routing_key);
            amqp_message_t body;
            const amqp_rpc_reply_t reply = amqp_read_message(conn, amqp_channel_t(channel), &body, 0);
            if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
                drop_connection(QStringLiteral("message body not read"));
                return;
            }
            message.body = QByteArray(static_cast<const char *>(body.body.bytes), int(body.body.len));
            amqp_destroy_message(&body);
            emit delivered(message);
            break;
        }
        case AMQP_CHANNEL_CLOSE_METHOD: {
            const auto *close = static_cast<amqp_channel_close_t *>(frame.payload.method.decoded);
            qCDebug(lc_connection) << "AMQP: the broker closed channel" << channel << "with code"
                                   << close->reply_code;
            handle_channel_close(channel);
            break;
        }
        case AMQP_CONNECTION_CLOSE_METHOD: {
            const auto *close = static_cast<amqp_connection_close_t *>(frame.payload.method.decoded);
            const int code = close->reply_code;
            amqp_connection_close_ok_t ok;
            amqp_send_method(conn, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
            drop_connection(QStringLiteral("closed by the broker, code %1").arg(code));
            return;
        }
        default: break; // publisher confirms and the like: nothing waits for them
        }
        amqp_maybe_release_buffers(conn);
    }
}

void AmqpLink::handle_channel_close(int channel)
{
    amqp_channel_close_ok_t ok;
    amqp_send_method(conn, amqp_channel_t(channel), AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
    for (auto it = exchange_channels.begin(); it != exchange_channels.end();) {
        if (it->second == channel) {
            confirms_on.erase(it->first);
            it = exchange_channels.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = queues.begin(); it != queues.end();)
        it = it->second.channel == channel ? queues.erase(it) : std::next(it);
}

// The reply of the last synchronous method; a channel error closes only that channel.
bool AmqpLink::rpc_ok(const char *what)
{
    if (!conn)
        return false;
    const amqp_rpc_reply_t reply = amqp_get_rpc_reply(conn);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL)
        return true;
    if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION && reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto *close = static_cast<amqp_channel_close_t *>(reply.reply.decoded);
        qCDebug(lc_connection) << "AMQP:" << what << "refused with code" << close->reply_code;
        return false; // the caller answers the close on its channel
    }
    if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION
        && reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        amqp_connection_close_ok_t ok;
        amqp_send_method(conn, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        drop_connection(QStringLiteral("%1: connection closed by the broker").arg(QLatin1String(what)));
        return false;
    }
    drop_connection(QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                 QString::fromUtf8(amqp_error_string2(reply.library_error))));
    return false;
}

int AmqpLink::new_channel()
{
    const int channel = next_channel++;
    amqp_channel_open(conn, amqp_channel_t(channel));
    return rpc_ok("channel.open") ? channel : 0;
}

void AmqpLink::create_exchange(const QString &exchange)
{
    if (!conn)
        return;
    const int channel = new_channel();
    if (channel)
        exchange_channels[exchange] = channel;
    service();
}

void AmqpLink::enable_confirms(const QString &exchange)
{
    if (!conn)
        return;
    auto it = exchange_channels.find(exchange);
    if (it == exchange_channels.end() || confirms_on[exchange])
        return;
    amqp_confirm_select_t select;
    select.nowait = 1;
    if (amqp_send_method(conn, amqp_channel_t(it->second), AMQP_CONFIRM_SELECT_METHOD, &select)
        != AMQP_STATUS_OK) {
        drop_connection(QStringLiteral("confirm.select not sent"));
        return;
    }
    confirms_on[exchange] = true;
}

void AmqpLink::publish(const QString &exchange, const QString &routing_key, const QByteArray &body)
{
    if (!conn)
        return;
    if (!exchange_channels.count(exchange))
        create_exchange(exchange); // its channel was closed by an error
    auto it = exchange_channels.find(exchange);
    if (!conn || it == exchange_channels.end())
        return;
    amqp_basic_properties_t props;
    props._flags = AMQP_BASIC_CONTENT_TYPE_FLAG;
    props.content_type = amqp_cstring_bytes("text/plain");
    const QByteArray name = exchange.toUtf8();
    const QByteArray key = routing_key.toUtf8();
    const int status = amqp_basic_publish(conn, amqp_channel_t(it->second), as_bytes(name), as_bytes(key), 0,
                                          0, &props, as_bytes(body));
    if (status != AMQP_STATUS_OK) {
        drop_connection(QStringLiteral("publish: %1").arg(QString::fromUtf8(amqp_error_string2(status))));
        return;
    }
    service();
}

void AmqpLink::declare_queue(const QString &name, int handle)
{
    if (!conn)
        return;
    const int channel = new_channel();
    if (!channel)
        return;
    const QByteArray queue = name.toUtf8();
    amqp_queue_declare(conn, amqp_channel_t(channel), as_bytes(queue), 1, 0, 0, 0, amqp_empty_table);
    if (rpc_ok("passive queue.declare")) {
        queues[handle] = QueueChannel{name, channel};
        emit queue_declared(handle);
    } else if (conn) {
        // An absent queue closes the channel; the declaration simply never confirms.
        amqp_channel_close_ok_t ok;
        amqp_send_method(conn, amqp_channel_t(channel), AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
    }
    service();
}

void AmqpLink::consume(int handle, int prefetch)
{
    auto it = queues.find(handle);
    if (!conn || it == queues.end())
        return;
    const int channel = it->second.channel;
    const QByteArray queue = it->second.name.toUtf8();
    amqp_basic_qos(conn, amqp_channel_t(channel), 0, uint16_t(prefetch), 0);
    if (!rpc_ok("basic.qos")) {
        if (conn)
            handle_channel_close(channel);
        return;
    }
    amqp_basic_consume(conn, amqp_channel_t(channel), as_bytes(queue), amqp_empty_bytes, 1, 0, 0,
                       amqp_empty_table);
    if (!rpc_ok("basic.consume")) {
        if (conn)
            handle_channel_close(channel);
        return;
    }
    service();
}

void AmqpLink::ack(quint64 connection, int channel, quint64 delivery_tag)
{
    if (!conn || connection != connection_serial)
        return; // a tag of an older connection means nothing now
    const int status = amqp_basic_ack(conn, amqp_channel_t(channel), delivery_tag, 0);
    if (status != AMQP_STATUS_OK)
        drop_connection(QStringLiteral("ack: %1").arg(QString::fromUtf8(amqp_error_string2(status))));
}
