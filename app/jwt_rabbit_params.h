#pragma once

// The network-server parameters a login token carries: the AMQP connection string and the
// API keys.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct rabbit_params
{
    QString conn_path;
    QStringList api_keys;
    QString api_key; // api_keys joined by ","
};

// server: the login dialog's server text, which replaces a "localhost" host of the string.
rabbit_params parse_jwt_rabbit_params(const QByteArray &jwt, const QString &server);
