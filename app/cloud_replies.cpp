// The readers of the cloud's replies to the updater and the login, apart from the requests: each
// takes what a finished reply gives (status, body) and returns what its callback gets, so that
// they can be read without the network.

#include "app/log.h"
#include "app/login_http.h"
#include "app/update_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString status_text(const QVariant &status)
{
    return status.isValid() ? QString::number(status.toInt()) : QString();
}

bool is_ok(const QVariant &status)
{
    return status.isValid() && status.toInt() == 200;
}

// Logs the status of a reply that brings a file or the list; false for any answer but 200.
template <class T> bool downloaded(update_http::reading<T> &r, const QVariant &status, const QString &what)
{
    if (!is_ok(status)) {
        r.log << QStringLiteral("File doesn't download. status code: ") + status_text(status);
        return false;
    }
    r.log << what + QStringLiteral(" downloaded. status code: ") + status_text(status);
    return true;
}

// The token goes into the bearer header of every later request: visible ASCII only, as a
// header carries it.
bool is_token(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return false;
    for (const QChar c : value.toString())
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}
} // namespace

bool update_http::is_plain_file_name(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QVariant update_http::answer_status(const QVariant &status, QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < 100 ? QVariant() : status;
}

update_http::reading<QStringList> update_http::read_file_list(const QVariant &status, const QByteArray &body)
{
    reading<QStringList> r;
    if (!downloaded(r, status, QStringLiteral("file list")))
        return r;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isArray()) {
        r.log << QStringLiteral("file list is not a JSON array");
        return r;
    }
    for (const QJsonValue &v : doc.array())
        r.value.append(v.toString());
    r.result = request_ok;
    return r;
}

update_http::reading<QString> update_http::read_md5(const QVariant &status, const QByteArray &body)
{
    reading<QString> r;
    const QJsonObject object = reply_to_json_object(body);
    if (is_ok(status) && object.contains(QStringLiteral("md5"))) {
        r.value = object.value(QStringLiteral("md5")).toString();
        r.log << QStringLiteral("md5 from server recieved: ") + r.value;
        r.result = request_ok;
    } else if (is_ok(status)) {
        r.log << QStringLiteral("error on geting md5 from server. status code: 200");
        r.value = QStringLiteral("no md5 in answer. check jwt");
    } else {
        r.log << QStringLiteral("error on geting md5 from server. status code: ") + status_text(status);
    }
    return r;
}

update_http::reading<QByteArray> update_http::read_file(const QVariant &status, const QByteArray &body)
{
    reading<QByteArray> r;
    if (!downloaded(r, status, QStringLiteral("File")))
        return r;
    // Line breaks and blanks aside, a body that is not base64 (a proxy's page, a garbled answer)
    // is no file: decoded leniently it would be installed as garbage where no MD5 checks it.
    QByteArray text;
    for (const char c : body)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            text.append(c);
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // The strict decoder passes a last group of one character, which holds no byte.
    int data_chars = text.size();
    while (data_chars > 0 && text.at(data_chars - 1) == '=')
        --data_chars;
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || data_chars % 4 == 1) {
        r.log << QStringLiteral("Downloaded file is not base64");
        return r;
    }
    r.value = decoded.decoded;
    r.result = request_ok;
    return r;
}

QStringList update_http::other_files(QStringList names, const QString &app_name, QStringList &refused)
{
    names.removeAll(app_name);
    QStringList others;
    for (const QString &name : qAsConst(names)) {
        if (!is_plain_file_name(name) || name == staging_name() || name == backup_name())
            refused.append(name);
        else if (!others.contains(name))
            others.append(name);
    }
    return others;
}

login_http::login_reading login_http::read_login_reply(const QVariant &status, const QByteArray &body)
{
    if (!status.isValid())
        return {server_not_available, body, 0};
    const int code = status.toInt();
    qCDebug(lc_app) << "HTTP Status Code =" << code;
    if (code == 200) {
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        const QJsonValue token = object.value(QStringLiteral("ORVENN_JWT"));
        // A token that is no text, or cannot be sent back, is none: logged in without one, every
        // later request would be refused.
        if (is_token(token))
            return {connect_ok, token.toString().toLatin1(), 200};
        return {no_jwt_token, QByteArray(), 200};
    }
    if (code == 302 || code == 401)
        return {wrong_password, body, code};
    return {unknown_error, body, code};
}

bool login_http::read_logout_reply(const QVariant &status)
{
    if (status.isValid() && (status.toInt() == 200 || status.toInt() == 401)) {
        qCDebug(lc_app) << "Logout ok";
        return true;
    }
    qCDebug(lc_app) << "Logout error. HTTP Status code:" << status.toInt();
    return false;
}
