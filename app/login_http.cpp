/*
 * Logs in to and out of the cloud or a typed server. Authorizer::Authorize() gives the server text
 * to set_server(), which builds the login URL in base_url, and login() then posts the JSON body;
 * read_login_reply() sorts the answer into one result, which Authorizer turns into a signal.
 * logout() derives its URL from the same base_url, so a server must have been set before. Login is
 * asynchronous, while logout waits in a local event loop for a bounded time.
 */
#include "app/login_http.h"

#include "app/log.h"
#include "app/reachability_probe.h"
#include "common/cloud_endpoints.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <memory>

login_http::login_http(bool use_system_proxy)
{
    // Without an explicit NoProxy the manager would fall back to the application's proxy settings.
    if (!use_system_proxy)
        network_manager.setProxy(QNetworkProxy::NoProxy);
}

// Sets base_url to the complete login URL. It reads use_https while doing so, so set_use_https()
// has to come first.
void login_http::set_server(const QString &text)
{
    const QString host = cloud_endpoints().auth_host();
    // The empty check matters because contains() is true for an empty string, which would send
    // every server text into the cloud branch.
    if (!host.isEmpty() && text.contains(host)) {
        base_url = QStringLiteral("https://") + host + QStringLiteral("/?action=user-login");
        return;
    }
    QString url = text;
    // use_https overrides a typed scheme: a server typed with https while use_https is off is
    // asked by http, at the path "auth".
    const QString scheme = use_https ? QStringLiteral("https:") : QStringLiteral("http:");
    if (url.startsWith(QLatin1String("http"))) {
        const int slashes = url.indexOf(QLatin1String("//"));
        url = scheme + (slashes < 0 ? QString() : url.mid(slashes));
    } else {
        url.prepend(scheme + QStringLiteral("//"));
    }
    if (!url.endsWith(QLatin1Char('/')))
        url.append(QLatin1Char('/'));
    url.append(use_https ? QStringLiteral("?action=user-login") : QStringLiteral("auth"));
    base_url = url;
}

void login_http::login(const QJsonObject &body, login_callback callback)
{
    // Serialized once, so that Content-Length counts exactly the bytes sent.
    const QByteArray data = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkRequest req{QUrl(base_url)};
    add_common_headers(req, false);
    req.setRawHeader("Content-Type", "application/json");
    req.setRawHeader("x-requested-with", "XMLHttpRequest");
    req.setRawHeader("Content-Length", QByteArray::number(data.size()));
    QNetworkReply *reply = network_manager.post(req, data);
    // A login that never ends would leave the user waiting with no box at all.
    start_watchdog(reply, -1);
    // The SSL failure is the one report of a reply that failed for it.
    auto ssl_reported = std::make_shared<bool>(false);

    // A timeout ends here too: the watchdog's abort finishes the reply, and one that never got a
    // status is read as server_not_available.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, callback, ssl_reported]() {
        if (!*ssl_reported) {
            const login_reading r =
                read_login_reply(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute), reply->readAll());
            callback(r.result, r.data, r.code);
        }
        reply->deleteLater();
    });
    // The errors are logged but not ignored, so Qt fails the reply afterwards; the flag then keeps
    // the finished handler from calling back a second time.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply, callback, ssl_reported](const QList<QSslError> &errors) {
                         qCWarning(lc_app) << "SSL ERRORS:";
                         for (const QSslError &e : errors) {
                             const QSslCertificate cert = e.certificate();
                             qCWarning(lc_app) << "Error:" << e.errorString();
                             qCWarning(lc_app) << "Error certificate:" << cert.subjectDisplayName();
                             qCWarning(lc_app) << "Sert num:" << cert.serialNumber();
                             qCWarning(lc_app) << "Sert Expiry date:" << cert.expiryDate();
                             qCWarning(lc_app) << "Sert version:" << cert.version();
                         }
                         qCWarning(lc_app) << "=================";
                         *ssl_reported = true;
                         // The certificate problem in words, for the user; the code stays the int argument.
                         callback(ssl_error,
                                  errors.isEmpty() ? QByteArray() : errors.last().errorString().toUtf8(),
                                  errors.isEmpty() ? 0 : int(errors.last().error()));
                     });
}

// Keeps the login URL up to its last slash, which drops the login path or query. In a typed host
// name with dots the first label is replaced, so a.b.c is asked as auth.b.c; the built-in cloud
// host stays as it is.
QString login_http::logout_url() const
{
    if (base_url.isEmpty())
        return QString();
    const QString host = cloud_endpoints().auth_host();
    const int last_slash = base_url.lastIndexOf(QLatin1Char('/'));
    const int scheme_end = base_url.indexOf(QLatin1String("://"));
    const int first_dot = base_url.indexOf(QLatin1Char('.'));
    // A host without a dot, or an address, has no first label to replace: the same server is asked.
    const bool is_address = !QHostAddress(QUrl(base_url).host()).isNull();
    QString url;
    if ((!host.isEmpty() && base_url.contains(host)) || is_address || first_dot < 0 || first_dot > last_slash
        || scheme_end < 0)
        url = base_url.left(last_slash + 1);
    else
        url = base_url.left(scheme_end) + QStringLiteral("://auth")
            + base_url.mid(first_dot, last_slash - first_dot + 1);
    return url + QStringLiteral("?action=user-logout");
}

// With no server set, nothing is sent and the callback is not called. Otherwise the caller is held
// until the reply finishes or logout_wait_ms runs out, while the thread's other events go on being
// handled.
void login_http::logout(logout_callback callback)
{
    if (base_url.isEmpty())
        return;
    QNetworkRequest req{QUrl(logout_url())};
    add_common_headers(req, false);
    req.setRawHeader("Content-Type", "application/json");
    req.setRawHeader("x-requested-with", "XMLHttpRequest");
    QNetworkReply *reply = network_manager.get(req);
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [](QNetworkReply::NetworkError error) {
        qCDebug(lc_app) << "Reply Error on logout:" << error;
    });
    // The callback comes only for an answer that read_logout_reply() accepts, status 200 or 401.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, callback]() {
        if (read_logout_reply(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)))
            callback(logout_ok);
    });

    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit the signal that quits the loop, and exec()
    // would last the full wait.
    if (!reply->isFinished()) {
        bound.start(logout_wait_ms);
        loop.exec();
    }
    // A reply still running is dropped with its handlers.
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
    // The session's cookies go with it; the manager deletes the old jar.
    network_manager.setCookieJar(new QNetworkCookieJar);
}

Authorizer::Authorizer(bool use_system_proxy, QObject *parent) : QObject(parent), client(use_system_proxy)
{
    // Registered so that auth_conf can travel through queued signal connections; the static makes
    // it happen once.
    static const int registered = qRegisterMetaType<auth_conf>("auth_conf");
    Q_UNUSED(registered)
}

void Authorizer::Authorize(const QString &login, const QString &password, const QString &server)
{
    const QJsonObject body{{QStringLiteral("login"), login}, {QStringLiteral("password"), password}};
    client.set_server(server);
    // data holds the token for connect_ok and the error text for ssl_error; code is the HTTP
    // status or, for ssl_error, the number of the SSL error.
    client.login(body, [this, login, password, server](login_http::connect result, QByteArray data, int code) {
        switch (result) {
        case login_http::connect_ok:
            // Set only after a successful login, so a failed attempt leaves the earlier conf in
            // place.
            conf = auth_conf{login, password, server};
            emit authorized(conf, data);
            authorized_flag = true;
            break;
        case login_http::server_not_available: emit server_not_available(); break;
        case login_http::wrong_password: emit wrong_password(); break;
        case login_http::no_jwt_token: emit no_jwt_token_from_server(); break;
        case login_http::ssl_error:
            qCWarning(lc_app) << "SSL support:" << (QSslSocket::supportsSsl() ? "true" : "false");
            qCWarning(lc_app) << "Build SSL lib version:" << QSslSocket::sslLibraryBuildVersionNumber();
            qCWarning(lc_app) << "SSL lib version:" << QSslSocket::sslLibraryVersionString();
            qCWarning(lc_app) << "SSL Library Build Version:" << QSslSocket::sslLibraryBuildVersionString();
            emit ssl_error(code, QString::fromUtf8(data));
            break;
        case login_http::unknown_error: emit unknown_error(code); break;
        default: break;
        }
    });
}

// The client waits for the reply before it returns, so by the time the signal goes out a confirmed
// logout has already reset conf and authorized_flag.
void Authorizer::logout()
{
    client.logout([this](login_http::connect result) {
        if (result == login_http::logout_ok) {
            conf = auth_conf();
            authorized_flag = false;
        }
    });
    emit logout_successfully();
}

// Asks about the built-in cloud host, whatever server was last given to Authorize(); the result
// changes neither conf nor authorized_flag.
bool Authorizer::check_server_reachable()
{
    const QString host = cloud_endpoints().auth_host();
    if (ReachabilityProbeSeam::current().reachable(host, probe_timeout_ms))
        return true;
    qCWarning(lc_app) << "Failed ping server" << host << "Exit code:" << 1;
    return false;
}
