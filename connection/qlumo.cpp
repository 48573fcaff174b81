/*
 * Keeps a connection to the server through an AmqpLink that runs in its own thread, and turns the
 * JSON messages of a queue into signals. Calls to the link go out as link_ signals and its reports
 * come back to slots here, so both pass through event loops. The order of use is
 * connect_to_host(), create_queue(), open_queue() with the returned name, then send(). Downlinks
 * are tracked in dls by tag: status messages change their state, and a periodic walk drops old
 * ones. The duplicate filter is shared by all QLumo objects.
 */
#include "connection/qlumo.h"

#include "common/clock.h"
#include "connection/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSslCertificate>
#include <QSslKey>
#include <QUuid>
#include <cmath>
#include <limits>

namespace {

const QString exchange_name = QStringLiteral("pelra.api");
const QString command_key = QStringLiteral("cmd.in.serversoft");

// Absent keys and other JSON types read as empty text or 0; so does a number that is not whole.
QString read_text(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

// Gives 0 for anything but a whole number from low to high: 5.5 and a string both read as 0. The
// range is checked before the cast because converting a double that does not fit in qint64 is
// undefined.
qint64 read_whole(const QJsonObject &o, const QString &key, double low, double high)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < low || d > high)
        return 0;
    return qint64(d);
}

int read_int(const QJsonObject &o, const QString &key)
{
    return int(read_whole(o, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

uint32_t read_uint32(const QJsonObject &o, const QString &key)
{
    return uint32_t(read_whole(o, key, 0, std::numeric_limits<uint32_t>::max()));
}

QDateTime read_time(const QJsonObject &o, const QString &key)
{
    // An absent key reads as 0 and so gives the start of 1970 in UTC, a valid time and not a null
    // one. Within these bounds a double still holds whole seconds exactly, and the same time in
    // milliseconds, up to 9.0e18, fits in qint64.
    return QDateTime::fromSecsSinceEpoch(read_whole(o, key, -9.0e15, 9.0e15), Qt::UTC);
}

// Link threads still inside a blocking connect when their client went away: each ends by
// itself; finished ones are deleted when another joins, the rest when the application ends.
QList<QThread *> &detached_threads()
{
    static QList<QThread *> threads;
    return threads;
}

// Without block, wait(0) only polls and running threads stay in the list; with it, each thread is
// waited for without limit. A thread is deleted only once wait() confirms its end, since
// destroying a running QThread aborts the program.
void reap_detached_threads(bool block)
{
    QList<QThread *> &threads = detached_threads();
    for (auto it = threads.begin(); it != threads.end();) {
        if ((*it)->wait(block ? ULONG_MAX : 0)) {
            delete *it;
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
}

void reap_all_detached_threads()
{
    reap_detached_threads(true);
}

void detach_thread(QThread *thread)
{
    static bool routine_added = false;
    reap_detached_threads(false);
    // The routine runs when the application object is destroyed, so it is added once and only
    // while that object exists.
    if (!routine_added && QCoreApplication::instance()) {
        qAddPostRoutine(reap_all_detached_threads);
        routine_added = true;
    }
    detached_threads().append(thread);
}

// The last message processed, for the duplicate filter: one for the whole program.
struct LastMessage
{
    bool set = false;
    QString routing_key;
    QByteArray payload;
};
LastMessage last_message;

} // namespace

// --- ULReceived --------------------------------------------------------------------------------

ULReceived ULReceived::from_json(const QJsonObject &o)
{
    ULReceived ul;
    ul.modem_id = read_uint32(o, QStringLiteral("modem_id"));
    // fromHex() skips characters that are not hex digits, so a malformed text gives fewer bytes,
    // not an error.
    ul.payload = QByteArray::fromHex(read_text(o, QStringLiteral("payload")).toLatin1());
    ul.iterator = read_int(o, QStringLiteral("iterator"));
    ul.station_id = read_int(o, QStringLiteral("station_id"));
    ul.snr = double(read_int(o, QStringLiteral("snr")));
    ul.time_detected = read_time(o, QStringLiteral("time_detected"));
    ul.time_saved = read_time(o, QStringLiteral("time_saved"));
    ul.last_success_dl_ts = read_time(o, QStringLiteral("last_success_dl_ts"));
    ul.hw_type = read_text(o, QStringLiteral("hw_type"));
    ul.protocol = read_text(o, QStringLiteral("protocol"));
    ul.phy = read_text(o, QStringLiteral("phy"));
    ul.dl_phy = read_text(o, QStringLiteral("dl_phy"));
    ul.last_dl_bs = read_int(o, QStringLiteral("last_dl_bs"));
    // 0 also means that the key was absent: with station_id 12 and no last_dl_bs, the result is
    // 12.
    if (ul.last_dl_bs == 0)
        ul.last_dl_bs = ul.station_id;
    if (o.contains(QStringLiteral("dl_mode")))
        ul.dl_mode = read_text(o, QStringLiteral("dl_mode"));
    return ul;
}

// --- DLSend ------------------------------------------------------------------------------------

DLSend::DLSend(QByteArray payload, uint32_t modem_id, QObject *parent)
    : QObject(parent),
      m_payload(payload),
      m_modem_id(modem_id),
      m_dl_tag(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_last_update(app_clock().now())
{ }

// Counts from the last status, not from creation: parseStatusUL() and parseError() renew
// m_last_update, so a downlink that makes progress stays tracked longer.
qint64 DLSend::age_msecs() const
{
    return m_last_update.msecsTo(app_clock().now());
}

void DLSend::expire()
{
    // 5 keeps expiry apart from 4, which a server's fault or error sets; listeners get the same
    // lost signal for both.
    m_state = 5;
    emit lost(m_modem_id);
}

void DLSend::parseStatusUL(QJsonObject o)
{
    // Both the modem and the tag must match. After that the age is renewed even if msg_type is
    // none of the four below, in which case the state stays and no signal is sent.
    if (read_uint32(o, QStringLiteral("modem_id")) != m_modem_id)
        return;
    if (read_text(o, QStringLiteral("status_id")) != m_dl_tag)
        return;
    m_last_update = app_clock().now();
    const QString type = read_text(o, QStringLiteral("msg_type"));
    if (type == QLatin1String("dl_queued")) {
        m_state = 1;
        m_phy = read_text(o, QStringLiteral("dl_phy"));
        emit queued(m_modem_id);
    } else if (type == QLatin1String("dl_inprocess")) {
        m_state = 2;
        m_phy = read_text(o, QStringLiteral("dl_phy"));
        emit inprocess(m_modem_id);
    } else if (type == QLatin1String("dl_success")) {
        m_state = 3;
        m_bs_id = read_int(o, QStringLiteral("bs_id"));
        m_snr = read_int(o, QStringLiteral("snr"));
        m_noise = read_int(o, QStringLiteral("noise"));
        m_phy = read_text(o, QStringLiteral("phy"));
        emit delivered(m_modem_id);
    } else if (type == QLatin1String("dl_fault")) {
        m_state = 4;
        m_bs_id = read_int(o, QStringLiteral("bs_id"));
        m_phy = read_text(o, QStringLiteral("dl_phy"));
        emit lost(m_modem_id);
    }
}

// Takes no data from the message: messageReceived() has already found this record by its tag.
void DLSend::parseError(QJsonObject)
{
    m_state = 4;
    m_last_update = app_clock().now();
    emit lost(m_modem_id);
}

// --- QLumo -------------------------------------------------------------------------------------

QLumo::QLumo(QString conn_path, QString api_key, QObject *parent, bool secondary, const LumoTimings &timings)
    : QObject(parent),
      conn_path(conn_path),
      api_key(api_key),
      timings(timings),
      secondary(secondary),
      dl_lifetime_msec(timings.dl_lifetime_ms)
{
    // The link's signals cross threads and are queued, which needs a registered argument type;
    // without it no delivery would reach messageReceived().
    qRegisterMetaType<AmqpDelivery>("AmqpDelivery");
    // Neither the link nor its thread gets a parent: an object with a parent cannot move to
    // another thread, and the thread may have to outlive this client in detached_threads().
    link = new AmqpLink(ca_file_path());
    link->set_timings(timings.link);
    link_thread = new QThread;
    link->moveToThread(link_thread);

    connect(link, &AmqpLink::opened, this, &QLumo::amqp_connected);
    connect(link, &AmqpLink::lost, this, &QLumo::amqp_disconnected);
    connect(link, &AmqpLink::tls_failed, this, &QLumo::tls_failed);
    connect(link, &AmqpLink::attempt_failed, this, &QLumo::attempt_failed);
    connect(link, &AmqpLink::queue_declared, this, &QLumo::amqp_declared);
    connect(link, &AmqpLink::delivered, this, &QLumo::messageReceived);
    connect(this, &QLumo::link_set_rpc_timeout, link, &AmqpLink::set_rpc_timeout);
    connect(this, &QLumo::link_open, link, &AmqpLink::open);
    connect(this, &QLumo::link_close, link, &AmqpLink::close);
    connect(this, &QLumo::link_create_exchange, link, &AmqpLink::create_exchange);
    connect(this, &QLumo::link_enable_confirms, link, &AmqpLink::enable_confirms);
    connect(this, &QLumo::link_publish, link, &AmqpLink::publish);
    connect(this, &QLumo::link_declare_queue, link, &AmqpLink::declare_queue);
    connect(this, &QLumo::link_consume, link, &AmqpLink::consume);
    connect(this, &QLumo::link_ack, link, &AmqpLink::ack);
    link_thread->setObjectName(QStringLiteral("amqp link"));
    link_thread->start();

    setWriteTimeout(timings.link.rpc_ms);

    // Downlinks expire only when this walk runs. With the default times, one that is 20 s old at a
    // walk and has no status stays, and expires at the next walk, aged 80 s.
    dl_check_timer.setInterval(timings.dl_check_ms);
    dl_check_timer.setSingleShot(false);
    connect(&dl_check_timer, &QTimer::timeout, this, &QLumo::check_all_dls);
    dl_check_timer.start();
    disconnect_timer.setInterval(timings.disconnect_grace_ms);
    disconnect_timer.setSingleShot(true);
    connect(&disconnect_timer, &QTimer::timeout, this, &QLumo::disconnect_takes_a_long_time);
}

QLumo::~QLumo()
{
    // Queued before the shutdown below, so the link handles the close first.
    disconnect_from_host();
    // The link ends in its own thread, after the calls already queued for it.
    QMetaObject::invokeMethod(link, "shutdown", Qt::QueuedConnection);
    link = nullptr;
    // A connect or handshake in progress is not waited for: the GUI thread never blocks on it.
    if (link_thread->wait(ulong(qMax(0, timings.link.shutdown_wait_ms))))
        delete link_thread;
    else
        detach_thread(link_thread);
    link_thread = nullptr;
}

QString QLumo::ca_file_path()
{
    // Made absolute when the constructor asks for it, so a later change of the working directory
    // does not alter the path the link holds.
    return QDir::current().absoluteFilePath(QStringLiteral("files/tls-gen/testca/cacert.pem"));
}

QSslConfiguration QLumo::ssl_configuration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(QStringLiteral("files/tls-gen/testca/cacert.pem")));
    const QList<QSslCertificate> local
        = QSslCertificate::fromPath(QStringLiteral("files/tls-gen/client/cert.pem"));
    // A missing file gives an empty list, on which first() must not be called; the configuration
    // then keeps its default.
    if (!local.isEmpty())
        config.setLocalCertificate(local.first());
    QFile key_file(QStringLiteral("files/tls-gen/client/key.pem"));
    if (key_file.open(QIODevice::ReadOnly))
        config.setPrivateKey(QSslKey(&key_file, QSsl::Rsa, QSsl::Pem));
    return config;
}

// "k1,k2" gives "k1"; a text without a comma is returned whole.
QString QLumo::first_api_key() const
{
    const int comma = api_key.indexOf(QLatin1Char(','));
    return comma < 0 ? api_key : api_key.left(comma);
}

// Without wait, true means only that the attempt was requested. With wait, the result is the
// connection state after the wait, however the wait ended.
bool QLumo::connect_to_host(bool wait, int timeout_msec)
{
    emit link_open(conn_path, QStringLiteral("/api"));
    manual_disconnect = false;
    failure.clear();
    if (!wait)
        return true;
    wait_for(&QLumo::connected, connected_state, timeout_msec);
    return connected_state;
}

// Runs the nested loop until the signal, the time-out or a disconnect_from_host.
void QLumo::wait_for(void (QLumo::*signal)(), const bool &done, int timeout_msec)
{
    // A signal that has already come would not come again. done refers to the member itself, and
    // the loop also ends on a time-out or failure, so callers read the flag again afterwards.
    if (done)
        return;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &wait_loop, &QEventLoop::quit);
    const QMetaObject::Connection reached = connect(this, signal, &wait_loop, &QEventLoop::quit);
    timer.start(timeout_msec);
    wait_loop.exec();
    // wait_loop outlives this call, so each wait would otherwise leave one more connection to it.
    disconnect(reached);
}

void QLumo::publish(const QJsonObject &object, const QString &routing_key)
{
    emit link_publish(exchange_name, routing_key, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Only sends the request: the returned name can be opened once the server has made the queue.
// Empty when the link is down.
QString QLumo::create_queue(const QString &bind_suffix, int max_length, int expires)
{
    if (!library_connected)
        return QString();
    // The text form is 38 characters with braces. right(13) takes the last 12 hex digits and the
    // closing brace, and left(12) drops the brace.
    const QString name = QUuid::createUuid().toString().right(13).left(12);
    QJsonObject request;
    request.insert(QStringLiteral("msg_type"), QStringLiteral("create_queue"));
    request.insert(QStringLiteral("bind"),
                   bind_suffix.isEmpty() ? QStringLiteral("#") : QStringLiteral("#.") + bind_suffix);
    request.insert(QStringLiteral("api_key"), api_key);
    request.insert(QStringLiteral("max_length"), max_length);
    request.insert(QStringLiteral("expires"), expires);
    request.insert(QStringLiteral("name"), name);
    emit link_enable_confirms(exchange_name);
    publish(request, command_key);
    // The request carries the whole api_key, but the queue name holds only its first key.
    return QStringLiteral("guest.") + first_api_key() + QLatin1Char('.') + name;
}

bool QLumo::open_queue(const QString &name, bool wait, int timeout_msec)
{
    if (!connected_state)
        return false;
    queue_name = name;
    // The new handle makes amqp_declared() ignore answers to earlier declarations.
    emit link_declare_queue(queue_name, ++queue_handle);
    if (!wait)
        return true;
    wait_for(&QLumo::queueDeclared, queue_declared, timeout_msec);
    return queue_declared;
}

void QLumo::disconnect_from_host()
{
    // Set before the wait is ended, so that the code that was waiting can tell a requested
    // disconnect from a failure.
    manual_disconnect = true;
    // Also ends the link's retries while it is not connected.
    emit link_close();
    if (wait_loop.isRunning())
        wait_loop.quit();
}

DLSend *QLumo::send(QByteArray payload, uint modem_id)
{
    return send(payload, modem_id, -1);
}

DLSend *QLumo::send(QByteArray payload, uint modem_id, DLSend::DLPriority priority)
{
    // Tests the link itself, not connected_state: during the grace after a loss is_connected() is
    // still true, yet this returns null and nothing is queued for later.
    if (!library_connected)
        return nullptr;
    auto *dl = new DLSend(payload, modem_id, this);
    dl->set_priority(priority == -1 ? default_priority : priority);
    QJsonObject message;
    message.insert(QStringLiteral("msg_type"), QStringLiteral("dl"));
    message.insert(QStringLiteral("api_key"), api_key);
    // A double holds every uint32_t exactly, while an int would turn large ids negative.
    message.insert(QStringLiteral("modem_id"), double(modem_id));
    message.insert(QStringLiteral("status_id"), dl->dl_tag());
    message.insert(QStringLiteral("payload"), QString::fromLatin1(payload.toHex().toUpper()));
    message.insert(QStringLiteral("priority"), dl->priority());
    QString routing_key = command_key;
    if (secondary) {
        dl->updateDLTag(QStringLiteral("secondary") + dl->dl_tag().mid(8));
        // A modem whose instance is known, say 7, is addressed through "cmd.in.instance.7"; others
        // go to the common secondary key.
        routing_key = instances.contains(modem_id)
                          ? QStringLiteral("cmd.in.instance.%1").arg(instances.value(modem_id))
                          : QStringLiteral("cmd.in.serversoft_secondary");
    }
    dls.insert(dl->dl_tag(), dl);
    if (library_connected)
        publish(message, routing_key);
    return dl;
}

void QLumo::disconnectAllDl()
{
    // Silences the downlinks without dropping them: they stay in dls and still change state.
    // qAsConst keeps the loop from detaching the map.
    for (DLSend *dl : qAsConst(dls))
        QObject::disconnect(dl, nullptr, nullptr, nullptr);
}

void QLumo::setWriteTimeout(int timeout_msec)
{
    emit link_set_rpc_timeout(timeout_msec);
}

void QLumo::check_all_dls()
{
    for (auto it = dls.begin(); it != dls.end();) {
        DLSend *dl = it.value();
        const uint32_t age = uint32_t(dl->age_msecs());
        // The short limit holds only while no status has come; after that the full lifetime counts
        // from the last status.
        if ((dl->state() == 0 && age > timings.dl_unanswered_age_ms) || age > dl_lifetime_msec) {
            dl->expire();
            // The next downlink to this modem uses the common key again, until a status names its
            // instance anew.
            instances.remove(dl->modem_id());
            // Leaves the table but is not deleted here: the record remains a child of this client,
            // so pointers to it stay usable.
            it = dls.erase(it);
        } else {
            ++it;
        }
    }
}

void QLumo::amqp_connected()
{
    library_connected = true;
    connected_state = true;
    // A loss that ends within the grace is never reported as disconnected().
    disconnect_timer.stop();
    qCDebug(lc_connection) << "QLumo. client amqp connected";
    emit connected();
    emit link_create_exchange(exchange_name);
    if (queue_handle != 0) {
        // A reconnection after the queue was opened: declare it again; no new queue request.
        emit link_declare_queue(queue_name, ++queue_handle);
    }
}

void QLumo::amqp_disconnected()
{
    // connected_state stays true until the grace runs out. With 5000 ms, a loss of 3 s sends no
    // disconnected(), but connected() is emitted again.
    library_connected = false;
    qCDebug(lc_connection) << "QLumo. client amqp disconnected";
    disconnect_timer.start();
}

void QLumo::disconnect_takes_a_long_time()
{
    qCDebug(lc_connection) << "QLumo. disconnected after client amqp disconnect";
    connected_state = false;
    emit disconnected();
}

void QLumo::amqp_declared(int handle)
{
    if (handle != queue_handle)
        return; // an older declaration
    queue_declared = true;
    emit queueDeclared();
    // 10 is the prefetch: the broker holds back further messages while ten are unacknowledged, so
    // every path of messageReceived() must acknowledge.
    emit link_consume(handle, 10);
}

void QLumo::tls_failed(QString reason)
{
    qCDebug(lc_connection).noquote() << "QLumo. TLS handshake failed:" << reason;
}

// A failed attempt ends a wait for the connection at once: the caller reports it rather than
// waiting out its time while the link retries.
void QLumo::attempt_failed(QString reason)
{
    failure = reason;
    // A wait for the queue goes on, because open_queue() starts one only while connected_state is
    // true.
    if (!connected_state && wait_loop.isRunning())
        wait_loop.quit();
}

void QLumo::messageReceived(AmqpDelivery message)
{
    const auto ack = [&] { emit link_ack(message.connection, message.channel, message.delivery_tag); };
    // Drops a body that repeats the last one under another routing key. The same body under the
    // same key is processed again, and so is a repeat with a different message in between.
    if (last_message.set && message.routing_key != last_message.routing_key
        && message.body == last_message.payload) {
        ack();
        return;
    }
    last_message.set = true;
    last_message.routing_key = message.routing_key;
    last_message.payload = message.body;

    QJsonParseError parse_error;
    const QJsonDocument doc = QJsonDocument::fromJson(message.body, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        qCDebug(lc_connection).noquote() << "JSON parse error: " + parse_error.errorString();
        // Acknowledged all the same: ten of them would stop every further delivery.
        ack();
        return;
    }
    // JSON that is not an object, such as an array, gives an empty object here and ends in
    // unknownTypeReceived().
    const QJsonObject o = doc.object();
    const QString type = read_text(o, QStringLiteral("msg_type"));
    if (type == QLatin1String("ul_app")) {
        emit receive(ULReceived::from_json(o));
    } else if (type == QLatin1String("dl_queued") || type == QLatin1String("dl_inprocess")
               || type == QLatin1String("dl_success") || type == QLatin1String("dl_fault")) {
        // value() gives null for a tag that is not tracked, for instance one that has expired; the
        // status is then skipped, but the instance below is still learned.
        if (DLSend *dl = dls.value(read_text(o, QStringLiteral("status_id"))))
            dl->parseStatusUL(o);
        if (secondary && o.contains(QStringLiteral("instance_id"))) {
            const int instance = read_int(o, QStringLiteral("instance_id"));
            // 0 also means an unreadable id, so it must not replace a known instance.
            if (instance != 0)
                instances.insert(read_uint32(o, QStringLiteral("modem_id")), instance);
        }
    } else if (type == QLatin1String("error")) {
        if (DLSend *dl = dls.value(read_text(o, QStringLiteral("tag"))))
            dl->parseError(o);
        emit error(o.contains(QStringLiteral("error")) ? read_text(o, QStringLiteral("error"))
                                                       : read_text(o, QStringLiteral("data")));
    } else {
        emit unknownTypeReceived(o);
    }
    // Comes after the signals, so slots called directly have finished with the message before it
    // is acknowledged.
    ack();
}
