#pragma once

// The cloud service as the tests meet it: a local HTTPS server with certificates of a test CA
// the program trusts, and the endpoints, the reachability probe and the process launcher
// pointed at the test.

#include "app/reachability_probe.h"
#include "common/cloud_endpoints.h"
#include "common/process_launcher.h"
#include "tests/support/event_wait.h"
#include "tests/support/https_peer/https_server.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <functional>

inline TestCertificates &test_certificates()
{
    static TestCertificates certs;
    return certs;
}

class LocalEndpoints : public CloudEndpoints
{
public:
    QString host;
    QString api;
    QString cookies = QStringLiteral("127.0.0.1");
    QString auth_host() const override { return host; }
    QString cookie_domain() const override { return cookies; }
    QString api_base_url() const override { return api; }
};

struct ScriptedProbe : ReachabilityProbe
{
    bool answer = true;
    QStringList asked;
    bool reachable(const QString &host, int) override
    {
        asked.append(host);
        return answer;
    }
};

struct RecordingLauncher : ProcessLauncher
{
    QStringList started;
    bool start_detached(const QString &program, const QStringList &) override
    {
        started.append(program);
        return true;
    }
};

// One trusted server on 127.0.0.1, set as the built-in host and the API base.
struct CloudRig
{
    HttpsServer server{test_certificates().server_cert, test_certificates().server_key};
    LocalEndpoints endpoints;
    ScriptedProbe probe;
    RecordingLauncher launcher;
    CloudEndpoints *previous_endpoints = nullptr;
    ReachabilityProbe *previous_probe = nullptr;
    ProcessLauncher *previous_launcher = nullptr;

    CloudRig()
    {
        trust_test_ca(test_certificates().ca);
        server.start();
        endpoints.host = server.host_port();
        endpoints.api = server.base();
        previous_endpoints = CloudEndpointsSeam::install(&endpoints);
        previous_probe = ReachabilityProbeSeam::install(&probe);
        previous_launcher = ProcessLauncherSeam::install(&launcher);
    }
    ~CloudRig()
    {
        CloudEndpointsSeam::install(previous_endpoints);
        ReachabilityProbeSeam::install(previous_probe);
        ProcessLauncherSeam::install(previous_launcher);
    }

    // Answers every login with this status and body.
    void answer_login(int status, const QByteArray &body)
    {
        server.set_handler([status, body](const HttpRequest &) { return HttpResponse{status, body, {}, false}; });
    }
};

// A token whose payload carries these claims; the other two parts are dummies.
inline QByteArray make_token(const QJsonObject &payload)
{
    const auto enc = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    return QByteArray("{\"alg\":\"HS256\"}").toBase64(enc) + '.'
        + QJsonDocument(payload).toJson(QJsonDocument::Compact).toBase64(enc) + '.' + QByteArray("sig").toBase64(enc);
}

inline QString md5_of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The file service of the self-update under "talmir_configurator4/": the list, each file's bytes,
// the MD5 of the names in md5s (404 for the others), the downloads of the names in cut cut
// half-way, those in not_base64 sent as they are, and on_download told before a file is served.
struct FileService
{
    QByteArray list;
    QMap<QString, QByteArray> files;
    QMap<QString, QString> md5s;
    QStringList cut;
    QStringList not_base64;
    std::function<void(const QString &)> on_download;

    HttpResponse answer(const HttpRequest &r) const
    {
        const QByteArray prefix = "/update/talmir_configurator4/";
        const QByteArray md5_prefix = "/update/md5/talmir_configurator4/";
        if (r.target == "/update/ls/talmir_configurator4/")
            return HttpResponse{200, list, {}, false};
        if (r.target.startsWith(md5_prefix)) {
            const QString name = QString::fromUtf8(r.target.mid(md5_prefix.size()));
            if (!md5s.contains(name))
                return HttpResponse{404, {}, {}, false};
            return HttpResponse{200, "{\"md5\":\"" + md5s[name].toLatin1() + "\"}", {}, false};
        }
        const QString name = QString::fromUtf8(r.target.mid(prefix.size()));
        if (!r.target.startsWith(prefix) || !files.contains(name))
            return HttpResponse{404, {}, {}, false};
        if (on_download)
            on_download(name);
        HttpResponse answer{200, not_base64.contains(name) ? files[name] : files[name].toBase64(), {}, false};
        answer.cut = cut.contains(name);
        return answer;
    }
};
