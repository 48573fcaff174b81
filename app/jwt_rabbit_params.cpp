/*
 * Reads the AMQP connection string and the API keys out of a login token, and puts the given
 * server in place of a "localhost//" host. A token without the claim gives empty fields.
 */
#include "app/jwt_rabbit_params.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

rabbit_params parse_jwt_rabbit_params(const QByteArray &jwt, const QString &server)
{
    rabbit_params result;
    const QByteArray claim = QByteArrayLiteral("rabbit_guest_api_connection");
    // The pieces between the dots are base64url. The first one whose decoded bytes hold the
    // claim's name is used, and the search ends there even if its JSON does not parse.
    for (const QByteArray &piece : jwt.split('.')) {
        const QByteArray decoded =
            QByteArray::fromBase64(piece, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if (!decoded.contains(claim))
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(decoded, &error);
        if (error.error == QJsonParseError::NoError) {
            const QJsonObject object = doc.object();
            result.conn_path = object.value(QString::fromLatin1(claim)).toString();
            // Going through QVariant turns numeric keys into text too, where
            // QJsonValue::toString() would give an empty string.
            for (const QJsonValue &key : object.value(QStringLiteral("apiKeys")).toArray())
                result.api_keys.append(key.toVariant().toString());
        }
        break;
    }
    result.api_key = result.api_keys.join(QLatin1Char(','));

    const int at = result.conn_path.indexOf(QLatin1Char('@'));
    if (result.conn_path.mid(at + 1) == QLatin1String("localhost//")) {
        QString host = server;
        if (host.startsWith(QLatin1String("http"))) {
            const int scheme_end = host.indexOf(QLatin1String("://"));
            if (scheme_end >= 0)
                host = host.mid(scheme_end + 3);
        }
        result.conn_path = result.conn_path.left(at + 1) + host + QStringLiteral("//");
        // Drops a port that came with the server text: u:p@srv:8080// becomes u:p@srv//. The colon
        // between user and password stands before the "@" and is left alone.
        const int colon = result.conn_path.lastIndexOf(QLatin1Char(':'));
        if (colon > at)
            result.conn_path.replace(colon, 15, QStringLiteral("//"));
    }
    return result;
}
