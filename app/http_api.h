#pragma once

// The small HTTP client every exchange with the cloud service is built on: two product
// headers on every request, the token as a bearer header where needed, a watchdog per
// request, and a callback with the outcome. Nothing throws.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;
class QNetworkRequest;
class QTimer;

enum request : qint32 { request_ok = 0, request_failed = 1 };

class http_api
{
public:
    static constexpr int default_watchdog_ms = 120000;

    http_api();
    ~http_api();
    http_api(const http_api &) = delete;
    http_api &operator=(const http_api &) = delete;

    void set_use_https(bool is_use) { use_https = is_use; }
    void set_base_url(QString url);
    QString get_base_url() const { return base_url; }
    void set_jwt_token(const QByteArray &token) { jwt_token = token; }
    QByteArray get_jwt_token() const { return jwt_token; }
    QNetworkAccessManager &manager() { return network_manager; }

    // The watchdog of every later request.
    void set_watchdog_ms(int ms) { watchdog_ms = ms; }
    int get_watchdog_ms() const { return watchdog_ms; }

    void get_json_array(const QUrl &url, std::function<void(request, QJsonArray)> callback);
    void post_json(const QUrl &url, QByteArray body, std::function<void(request, QByteArray)> callback);
    void get_json_object(const QUrl &url, std::function<void(request, QJsonObject)> callback);
    void post_binary(const QUrl &url, QByteArray body, std::function<void(request, QJsonObject)> callback);

    static QJsonObject reply_to_json_object(const QByteArray &body);
    static QJsonArray reply_to_json_array(const QByteArray &body);
    // The body as text: UTF-8 up to the first NUL byte.
    static QString body_text(const QByteArray &body);

protected:
    // The two product headers, then the bearer token when asked.
    void add_common_headers(QNetworkRequest &req, bool with_token) const;
    // A watchdog that aborts the reply; deleted by the reply's handler.
    QTimer *start_watchdog(QNetworkReply *reply, int ms) const;
    static bool was_aborted(const QNetworkReply *reply);
    // Starts the reply's watchdog and runs the handler when it finishes; then both are released.
    // ms: the watchdog; -1 for watchdog_ms.
    void watch(QNetworkReply *reply, std::function<void(QNetworkReply *)> handler, int ms = -1) const;
    static void object_reply(QNetworkReply *reply, const std::function<void(request, QJsonObject)> &callback);

    QString base_url;
    QByteArray jwt_token;
    QNetworkAccessManager network_manager;
    bool use_https = false;
    int watchdog_ms = default_watchdog_ms;
};

// The product header value.
extern const QByteArray product_user_agent;
