/*
 * Sends GET and POST requests to the cloud and hands each outcome to a callback. The request
 * methods add the common headers and give the reply to watch(), which ties it to a timer; when the
 * reply finishes, a handler reads the body and the HTTP status and calls back with request_ok, or
 * with request_failed and the reason in the data. The methods return at once, and the callbacks
 * run later from the event loop.
 */
#include "app/http_api.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

const QByteArray product_user_agent = QByteArrayLiteral("Talmir configurator");

http_api::http_api() = default;
http_api::~http_api() = default;

void http_api::set_base_url(QString url)
{
    if (!url.startsWith(QLatin1String("http")))
        url.prepend(QLatin1String("https://"));
    if (!url.endsWith(QLatin1Char('/')))
        url.append(QLatin1Char('/'));
    base_url = url;
}

QString http_api::body_text(const QByteArray &body)
{
    const int nul = body.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? body : body.left(nul));
}

// A body that does not parse, an empty one included, comes back as text under the key "string"; a
// valid JSON array gives an empty object.
QJsonObject http_api::reply_to_json_object(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject{{QStringLiteral("string"), body_text(body)}};
    return doc.object();
}

// The result is an array in every case: an object, or the text of a body that does not parse,
// becomes its single element.
QJsonArray http_api::reply_to_json_array(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonArray{body_text(body)};
    if (doc.isArray())
        return doc.array();
    return QJsonArray{doc.object()};
}

void http_api::add_common_headers(QNetworkRequest &req, bool with_token) const
{
    req.setRawHeader("User-Agent", product_user_agent);
    req.setRawHeader("X-Custom-User-Agent", product_user_agent);
    if (with_token)
        req.setRawHeader("authorization", "bearer " + jwt_token);
}

// A negative ms means watchdog_ms. On expiry abort() finishes the reply with
// OperationCanceledError, so a timeout reaches the same finished handler as an answer, and
// was_aborted() tells them apart.
QTimer *http_api::start_watchdog(QNetworkReply *reply, int ms) const
{
    // A child of the reply, so that a reply dropped unfinished takes its timer along.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start(ms < 0 ? watchdog_ms : ms);
    return timer;
}

bool http_api::was_aborted(const QNetworkReply *reply)
{
    return reply->error() == QNetworkReply::OperationCanceledError;
}

namespace {
// The result is invalid when no HTTP answer came, for instance from an unreachable host.
QVariant status_of(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
}

// Runs inside the reply's own finished signal, where deleting the sender at once could crash;
// hence deleteLater().
void release(QNetworkReply *reply, QTimer *timer)
{
    timer->stop();
    timer->deleteLater();
    reply->deleteLater();
}
} // namespace

void http_api::watch(QNetworkReply *reply, std::function<void(QNetworkReply *)> handler, int ms) const
{
    QTimer *timer = start_watchdog(reply, ms);
    // With the reply as context, the connection ends with it. The handler runs before release(),
    // so it can still read the body and the status.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, timer, handler = std::move(handler)]() {
                         handler(reply);
                         release(reply, timer);
                     },
                     Qt::DirectConnection);
}

void http_api::get_json_array(const QUrl &url, std::function<void(request, QJsonArray)> callback)
{
    QNetworkRequest req(url);
    add_common_headers(req, true);
    watch(network_manager.get(req), [callback = std::move(callback)](QNetworkReply *reply) {
        QJsonArray array = reply_to_json_array(reply->readAll());
        if (was_aborted(reply))
            array.append(QStringLiteral("http request timeout"));
        const QVariant status = status_of(reply);
        if (!status.isValid()) {
            array.append(QStringLiteral("http code"));
            array.append(QStringLiteral("invalid"));
            callback(request_failed, array);
        } else if (status.toInt() == 200) {
            callback(request_ok, array);
        } else {
            // The reason follows the body's elements: an answer [] with status 404 is passed on as
            // ["http code", 404].
            array.append(QStringLiteral("http code"));
            array.append(status.toInt());
            callback(request_failed, array);
        }
    });
}

// Sends no bearer token and passes the answer on unparsed. An answer "denied" with status 403
// reaches the callback as "denied http code: 403".
void http_api::post_json(const QUrl &url, QByteArray body, std::function<void(request, QByteArray)> callback)
{
    QNetworkRequest req(url);
    add_common_headers(req, false);
    req.setRawHeader("Content-Type", "application/json");
    req.setRawHeader("Content-Length", QByteArray::number(body.size()));
    watch(network_manager.post(req, body), [callback = std::move(callback)](QNetworkReply *reply) {
        const QVariant status = status_of(reply);
        if (was_aborted(reply))
            callback(request_failed, QByteArrayLiteral("http request timeout"));
        else if (status.isValid() && status.toInt() == 200)
            callback(request_ok, reply->readAll());
        else if (status.isValid())
            callback(request_failed, reply->readAll() + " http code: " + QByteArray::number(status.toInt()));
        else
            callback(request_failed, reply->readAll() + " http code: invalid");
    });
}

// The common end of get_json_object() and post_binary(). On failure the status joins the parsed
// object: {"a":1} with status 404 becomes {"a":1,"http code":404}.
void http_api::object_reply(QNetworkReply *reply, const std::function<void(request, QJsonObject)> &callback)
{
    QJsonObject object = reply_to_json_object(reply->readAll());
    if (was_aborted(reply))
        object[QStringLiteral("string")] = QStringLiteral("http request timeout");
    const QVariant status = status_of(reply);
    if (status.isValid() && status.toInt() == 200) {
        callback(request_ok, object);
    } else {
        object[QStringLiteral("http code")] =
            status.isValid() ? QJsonValue(status.toInt()) : QJsonValue(QStringLiteral("invalid"));
        callback(request_failed, object);
    }
}

void http_api::get_json_object(const QUrl &url, std::function<void(request, QJsonObject)> callback)
{
    QNetworkRequest req(url);
    add_common_headers(req, true);
    watch(network_manager.get(req),
          [callback = std::move(callback)](QNetworkReply *reply) { object_reply(reply, callback); });
}

void http_api::post_binary(const QUrl &url, QByteArray body, std::function<void(request, QJsonObject)> callback)
{
    QNetworkRequest req(url);
    add_common_headers(req, true);
    req.setRawHeader("Content-Type", "application/octet-stream");
    req.setRawHeader("Content-Length", QByteArray::number(body.size()));
    watch(network_manager.post(req, body),
          [callback = std::move(callback)](QNetworkReply *reply) { object_reply(reply, callback); });
}
