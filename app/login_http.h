#pragma once

// The login and logout requests to the cloud's authentication endpoint, each reply sorted
// into a result code; and Authorizer, which keeps the last successful login.

#include "app/http_api.h"

#include <QJsonObject>
#include <QObject>
#include <functional>

struct auth_conf
{
    QString login;
    QString password;
    QString server;
};
Q_DECLARE_METATYPE(auth_conf)

class login_http : public http_api
{
public:
    enum connect {
        connect_ok = 0,
        server_not_available = 1,
        wrong_password = 2,
        logout_ok = 3,
        no_jwt_token = 4,
        ssl_error = 5,
        unknown_error = 6,
    };
    using login_callback = std::function<void(connect, QByteArray, int)>;
    using logout_callback = std::function<void(connect)>;

    static constexpr int default_logout_wait_ms = 5000;

    explicit login_http(bool use_system_proxy);

    void set_server(const QString &text);
    void login(const QJsonObject &body, login_callback callback);
    // Blocks, processing events, until the reply finishes or the wait passes.
    void logout(logout_callback callback);
    // The logout URL for the login URL in base_url; empty before any set_server.
    QString logout_url() const;

    void set_logout_wait_ms(int ms) { logout_wait_ms = ms; }

    // What a finished login reply gives the callback (cloud_replies.cpp).
    struct login_reading
    {
        connect result;
        QByteArray data;
        int code;
    };
    // status: none when the server could not be reached; a certificate failure is reported apart.
    static login_reading read_login_reply(const QVariant &status, const QByteArray &body);
    // Whether a finished logout reply ended the session.
    static bool read_logout_reply(const QVariant &status);

private:
    int logout_wait_ms = default_logout_wait_ms;
};

class Authorizer : public QObject
{
    Q_OBJECT

public:
    static constexpr int default_probe_timeout_ms = 3000;

    explicit Authorizer(bool use_system_proxy, QObject *parent = nullptr);

    void Authorize(const QString &login, const QString &password, const QString &server);
    void logout();
    bool is_authorized() const { return authorized_flag; }
    void set_use_https(bool is_use) { client.set_use_https(is_use); }
    // Whether the built-in host answers within the probe's bound.
    bool check_server_reachable();

    login_http &http_client() { return client; }
    void set_probe_timeout_ms(int ms) { probe_timeout_ms = ms; }

signals:
    void authorized(auth_conf auth, QByteArray jwt);
    void wrong_password();
    void server_not_available();
    // problem: the certificate problem in words.
    void ssl_error(int ssl_error_code, QString problem);
    void no_jwt_token_from_server();
    void logout_successfully();
    void unknown_error(int code);

private:
    login_http client;
    auth_conf conf;
    bool authorized_flag = false;
    int probe_timeout_ms = default_probe_timeout_ms;
};
