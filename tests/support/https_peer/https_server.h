#pragma once

// A small HTTPS server on 127.0.0.1 for tests: each request is recorded as the server sees it
// and answered by the test's handler. Its certificates come from a test CA made with openssl
// (TestCertificates); trust_test_ca() makes the program's TLS connections trust that CA.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>

class QSslSocket;

class TestCertificates
{
public:
    // Makes the CA, a server certificate it signs (127.0.0.1, localhost) and a self-signed
    // one no one trusts. ok() is false when openssl failed.
    TestCertificates();
    bool ok() const { return ok_; }

    QSslCertificate ca;
    QSslCertificate server_cert;
    QSslKey server_key;
    QSslCertificate untrusted_cert;
    QSslKey untrusted_key;

private:
    bool run(const QStringList &args);
    QTemporaryDir dir;
    bool ok_ = false;
};

// Adds the CA to the default TLS configuration of the process.
void trust_test_ca(const QSslCertificate &ca);

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;
    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    QList<QByteArray> header_names() const;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool no_answer = false; // keep the connection open and never answer
    bool cut = false; // announce the whole body, send half of it, then close the connection
};

class HttpsServer : public QTcpServer
{
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpsServer(const QSslCertificate &cert, const QSslKey &key, QObject *parent = nullptr);
    bool start(); // listens on 127.0.0.1, any port
    QString base() const; // "https://127.0.0.1:<port>/"
    QString host_port() const; // "127.0.0.1:<port>"

    void set_handler(Handler h) { handler = std::move(h); }
    const QList<HttpRequest> &requests() const { return received; }
    void clear() { received.clear(); }

signals:
    void request_received();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void read_from(QSslSocket *socket);

    QSslCertificate cert;
    QSslKey key;
    Handler handler;
    QList<HttpRequest> received;
};
