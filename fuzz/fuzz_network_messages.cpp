// Messages from the network server and the cloud: AMQP delivery bodies (JSON) as the client
// receives them, downlink status and error records, the HTTP API's reply bodies as object and
// array, the login token's network-server parameters, and the replies to the updater (file
// list and the names a pass takes from it, MD5, file) and to the login and logout as their
// callbacks read them.
// Input: byte 0 picks the reader. Below 0x80, by its value modulo 4: 0 delivery, 1 downlink
// status, 2 HTTP reply, 3 login token; then the body. From 0x80, by its low 7 bits modulo 4:
// 0 file list, 1 MD5, 2 file, 3 login and logout; then the HTTP status (2 bytes, 0: the reply
// has none), for the updater's replies the reply's error (2 bytes), then the body.
#define FUZZ_READS_JSON
#include "app/http_api.h"
#include "app/jwt_rabbit_params.h"
#include "app/log.h"
#include "app/login_http.h"
#include "app/update_http.h"
#include "connection/amqp_link.h"
#include "connection/qlumo.h"
#include "connection/qlumo_controller.h"
#include "fuzz/fuzz_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>

namespace {

void delivery(const QByteArray &body)
{
    static QLUMO_Controller *controller = [] {
        fuzz::ensure_application();
        auto *c = new QLUMO_Controller;
        c->create_client();
        return c;
    }();
    static quint64 tag = 0;
    AmqpDelivery d;
    d.delivery_tag = ++tag;
    d.routing_key = QStringLiteral("ul");
    d.body = body;
    // The link thread delivers it by a queued call; here it is made at once.
    fuzz::check(QMetaObject::invokeMethod(controller->current_client(), "messageReceived", Qt::DirectConnection,
                                          Q_ARG(AmqpDelivery, d)));
}

void downlink_status(const QByteArray &body)
{
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    DLSend dl(QByteArray("\x01\x02", 2), 1);
    dl.parseStatusUL(o);
    dl.parseError(o);
    (void)ULReceived::from_json(o);
}

void http_reply(const QByteArray &body)
{
    (void)http_api::reply_to_json_object(body);
    (void)http_api::reply_to_json_array(body);
    (void)http_api::body_text(body);
}

QVariant status_of(fuzz::Input &in)
{
    const uint16_t code = in.u16();
    return code == 0 ? QVariant() : QVariant(int(code));
}

bool is_200(const QVariant &status)
{
    return status.isValid() && status.toInt() == 200;
}

// A name that, joined to a folder, is one entry of that folder on either system ('\\' separates
// there too, ':' names a drive or a stream), and holds no control character.
bool stays_in_folder(const QString &name)
{
    static const QString folder = QStringLiteral("/folder");
    static const QRegularExpression marks(QStringLiteral("[\\p{Cc}:]"));
    const QString path =
        folder + QLatin1Char('/') + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo joined(QDir::cleanPath(path));
    return joined.path() == folder && joined.fileName() == name && !name.contains(marks);
}

void file_list(const QVariant &status, const QByteArray &body)
{
    const auto r = update_http::read_file_list(status, body);
    fuzz::check(!r.log.isEmpty());
    if (r.result != request_ok) {
        fuzz::check(r.value.isEmpty());
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    fuzz::check(is_200(status) && doc.isArray() && r.value.size() == doc.array().size());

    const QString program = QStringLiteral("configurator");
    QStringList refused;
    const QStringList others = update_http::other_files(r.value, program, refused);
    QSet<QString> seen;
    for (const QString &name : others) {
        fuzz::check(stays_in_folder(name));
        fuzz::check(name != update_http::staging_name() && name != update_http::backup_name());
        fuzz::check(name != program);
        fuzz::check(!seen.contains(name));
        seen.insert(name);
    }
    // Every listed name is taken, refused, or the program or a repeat.
    for (const QString &name : r.value)
        fuzz::check(seen.contains(name) || refused.contains(name) || name == program);
}

void md5(const QVariant &status, const QByteArray &body)
{
    const auto r = update_http::read_md5(status, body);
    fuzz::check(r.log.size() == 1);
    if (r.result == request_ok) {
        const QJsonObject object = http_api::reply_to_json_object(body);
        fuzz::check(is_200(status) && object.contains(QStringLiteral("md5")));
        fuzz::check(r.value == object.value(QStringLiteral("md5")).toString());
    }
}

// Base64 as sent (blanks and line breaks aside): the alphabet, then at most two '=' closing a
// group of four; unpadded, a last group of one character holds no byte.
bool is_base64(const QByteArray &text)
{
    int data = 0;
    int pad = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                              || c == '+' || c == '/';
        if (alphabet && pad == 0)
            ++data;
        else if (c == '=')
            ++pad;
        else
            return false;
    }
    if (pad > 2 || data % 4 == 1)
        return false;
    return pad == 0 || (data + pad) % 4 == 0;
}

void file(const QVariant &status, const QByteArray &body)
{
    const auto r = update_http::read_file(status, body);
    fuzz::check(!r.log.isEmpty());
    if (r.result == request_ok) {
        fuzz::check(is_200(status) && is_base64(body));
        fuzz::check(r.value == QByteArray::fromBase64(body));
    } else {
        fuzz::check(r.value.isEmpty());
    }
}

// The lines the readers log while a login reply is read.
QStringList &logged()
{
    static QStringList lines;
    return lines;
}

void keep_line(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged().append(text);
}

// Reads the login and the logout reply, keeping what they log.
login_http::login_reading read_login(const QVariant &status, const QByteArray &body, bool &logout)
{
    static const bool logging = [] {
        const_cast<QLoggingCategory &>(lc_app()).setEnabled(QtDebugMsg, true);
        return true;
    }();
    (void)logging;
    logged().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_line);
    const login_http::login_reading r = login_http::read_login_reply(status, body);
    logout = login_http::read_logout_reply(status);
    qInstallMessageHandler(previous);
    return r;
}

void login(const QVariant &status, const QByteArray &body)
{
    bool no_body_logout = false;
    (void)read_login(status, QByteArray(), no_body_logout);
    const QStringList no_body_lines = logged();
    bool logout = false;
    const login_http::login_reading r = read_login(status, body, logout);

    fuzz::check(logout == (status.isValid() && (status.toInt() == 200 || status.toInt() == 401)));
    const QJsonValue held = QJsonDocument::fromJson(body).object().value(QStringLiteral("ORVENN_JWT"));
    switch (r.result) {
    case login_http::server_not_available: fuzz::check(!status.isValid()); break;
    case login_http::connect_ok:
        // The token the body held, whole, and one a request header can carry back.
        fuzz::check(is_200(status) && r.code == 200 && held.isString() && !r.data.isEmpty());
        fuzz::check(QString::fromLatin1(r.data.constData(), r.data.size()) == held.toString());
        for (const char c : r.data)
            fuzz::check(c > 0x20 && c < 0x7f);
        break;
    case login_http::no_jwt_token: fuzz::check(is_200(status) && r.data.isEmpty()); break;
    case login_http::wrong_password: fuzz::check(r.code == 302 || r.code == 401); break;
    case login_http::unknown_error:
        fuzz::check(status.isValid() && r.code == status.toInt());
        fuzz::check(r.code != 200 && r.code != 302 && r.code != 401);
        break;
    default: fuzz::check(false);
    }
    // The token stays out of the log: a line holds it only where the same line, logged for a
    // reply without a body, holds it as well (a one-letter token is in every word).
    const QString token = held.toString();
    fuzz::check(logged().size() == no_body_lines.size() && logout == no_body_logout);
    for (int i = 0; i < logged().size(); ++i)
        fuzz::check(token.isEmpty() || !logged().at(i).contains(token)
                    || no_body_lines.at(i).contains(token));
}

void cloud_reply(uint8_t reader, fuzz::Input &in)
{
    const QVariant status = status_of(in);
    if (reader % 4 == 3) {
        login(status, in.rest());
        return;
    }
    // The enum's values fit in 9 bits.
    const auto error = QNetworkReply::NetworkError(in.u16() % 512);
    const QVariant answer = update_http::answer_status(status, error);
    fuzz::check(answer.isValid() == (status.isValid() && (error == QNetworkReply::NoError || error >= 100)));
    switch (reader % 4) {
    case 0: file_list(answer, in.rest()); break;
    case 1: md5(answer, in.rest()); break;
    default: file(answer, in.rest()); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    const uint8_t reader = in.byte();
    if (reader >= 0x80) {
        cloud_reply(reader & 0x7f, in);
        return 0;
    }
    switch (reader % 4) {
    case 0: delivery(in.rest()); break;
    case 1: downlink_status(in.rest()); break;
    case 2: http_reply(in.rest()); break;
    default: (void)parse_jwt_rabbit_params(in.rest(), QStringLiteral("server.example")); break;
    }
    return 0;
}
