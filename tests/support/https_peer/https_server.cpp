#include "tests/support/https_peer/https_server.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

bool TestCertificates::run(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TestCertificates::TestCertificates()
{
    const QString ext = dir.filePath(QStringLiteral("san.ext"));
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    f.close();
    const auto key = [](const QString &name) {
        return QStringList{QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), name + QStringLiteral(".key")};
    };
    ok_ = run(key(QStringLiteral("ca")) + QStringList{"-x509", "-days", "2", "-subj", "/CN=Test CA", "-out", "ca.pem"})
        && run(key(QStringLiteral("server")) + QStringList{"-subj", "/CN=127.0.0.1", "-out", "server.csr"})
        && run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-days", "2", "-extfile", ext, "-out", "server.pem"})
        && run(key(QStringLiteral("untrusted"))
               + QStringList{"-x509", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                             "subjectAltName=IP:127.0.0.1", "-out", "untrusted.pem"});
    if (!ok_)
        return;
    ca = QSslCertificate(read_all(dir.filePath("ca.pem")));
    server_cert = QSslCertificate(read_all(dir.filePath("server.pem")));
    server_key = QSslKey(read_all(dir.filePath("server.key")), QSsl::Rsa);
    untrusted_cert = QSslCertificate(read_all(dir.filePath("untrusted.pem")));
    untrusted_key = QSslKey(read_all(dir.filePath("untrusted.key")), QSsl::Rsa);
    ok_ = !ca.isNull() && !server_cert.isNull() && !server_key.isNull() && !untrusted_cert.isNull();
}

void trust_test_ca(const QSslCertificate &ca)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = config.caCertificates();
    if (!cas.contains(ca))
        cas.append(ca);
    config.setCaCertificates(cas);
    QSslConfiguration::setDefaultConfiguration(config);
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QList<QByteArray> HttpRequest::header_names() const
{
    QList<QByteArray> names;
    for (const auto &h : headers)
        names.append(h.first);
    return names;
}

HttpsServer::HttpsServer(const QSslCertificate &cert_, const QSslKey &key_, QObject *parent)
    : QTcpServer(parent), cert(cert_), key(key_)
{
}

bool HttpsServer::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QString HttpsServer::base() const
{
    return QStringLiteral("https://%1/").arg(host_port());
}

QString HttpsServer::host_port() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

void HttpsServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(cert);
    socket->setPrivateKey(key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::readyRead, this, [this, socket]() { read_from(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), socket,
            [socket](const QList<QSslError> &) { socket->ignoreSslErrors(); });
    socket->startServerEncryption();
}

void HttpsServer::read_from(QSslSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const int head_end = buffer.indexOf("\r\n\r\n");
        if (head_end < 0)
            break;
        HttpRequest req;
        const QList<QByteArray> lines = buffer.left(head_end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.target = first.value(1);
        int length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            req.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toInt();
        }
        if (buffer.size() < head_end + 4 + length)
            break;
        req.body = buffer.mid(head_end + 4, length);
        buffer.remove(0, head_end + 4 + length);
        received.append(req);
        emit request_received();
        const HttpResponse resp = handler ? handler(req) : HttpResponse{404, {}, {}, false};
        if (resp.no_answer)
            continue;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.status) + " Status\r\n";
        for (const auto &h : resp.headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n\r\n";
        if (resp.cut) {
            socket->write(out + resp.body.left(resp.body.size() / 2));
            socket->disconnectFromHost();
            return;
        }
        socket->write(out + resp.body);
    }
    socket->setProperty("buffer", buffer);
}
