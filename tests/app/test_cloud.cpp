// The cloud clients against a local HTTPS server: login results, headers and body, the
// untrusted certificate, logout, the HTTP API's replies and watchdog, the token's
// network-server parameters, and the self-updater's passes.

#include "app/http_api.h"
#include "app/jwt_rabbit_params.h"
#include "app/login_http.h"
#include "app/update_http.h"
#include "common/app_folder.h"
#include "tests/app/cloud_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString secret_password = QStringLiteral("Pa55-secret-word");

QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The endpoints with "cloud.test" as the built-in host, for the URL rules.
struct CloudTestHost
{
    LocalEndpoints endpoints;
    CloudEndpoints *previous;
    CloudTestHost() : previous((endpoints.host = QStringLiteral("cloud.test"), CloudEndpointsSeam::install(&endpoints))) {}
    ~CloudTestHost() { CloudEndpointsSeam::install(previous); }
};

// The signals of an Authorizer in the order they came.
struct Outcomes : QObject
{
    QStringList seen;
    QByteArray token;
    int code = -1;
    QString problem;
    explicit Outcomes(Authorizer &a)
    {
        connect(&a, &Authorizer::authorized, this, [this](auth_conf, QByteArray jwt) {
            seen << "authorized";
            token = jwt;
        });
        connect(&a, &Authorizer::wrong_password, this, [this]() { seen << "wrong_password"; });
        connect(&a, &Authorizer::server_not_available, this, [this]() { seen << "server_not_available"; });
        connect(&a, &Authorizer::ssl_error, this, [this](int c, QString text) {
            seen << "ssl_error";
            code = c;
            problem = text;
        });
        connect(&a, &Authorizer::no_jwt_token_from_server, this, [this]() { seen << "no_jwt_token"; });
        connect(&a, &Authorizer::logout_successfully, this, [this]() { seen << "logout"; });
        connect(&a, &Authorizer::unknown_error, this, [this](int c) {
            seen << "unknown_error";
            code = c;
        });
    }
};

// The name the updater knows the program by on this platform.
const QString program = QStringLiteral("configurator");

// One updater pass against the rig's server, which is the file service.
struct UpdaterRig : FileService
{
    CloudRig &cloud;
    QTemporaryDir program_dir;
    QTemporaryDir data_dir;
    ScopedAppFolder folder{data_dir.path()};
    QStringList states;
    QString reason; // the text of install_failed
    bool ended = false;

    explicit UpdaterRig(CloudRig &c) : cloud(c)
    {
        cloud.server.set_handler([this](const HttpRequest &r) { return answer(r); });
    }
    QString path(const QString &name) const { return QDir(program_dir.path()).filePath(name); }
    QString log() const { return QString::fromUtf8(read_file(QDir(data_dir.path()).filePath("update.log"))); }
    // Every entry of the program's folder with its content (folders as "<dir>").
    QMap<QString, QByteArray> installed() const
    {
        QMap<QString, QByteArray> all;
        QDir dir(program_dir.path());
        for (const QFileInfo &info :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            all[info.fileName()] = info.isDir() ? QByteArray("<dir>") : read_file(info.filePath());
        return all;
    }
    int requests_under(const QByteArray &prefix) const
    {
        int n = 0;
        for (const HttpRequest &r : cloud.server.requests())
            n += r.target.startsWith(prefix);
        return n;
    }

    void run(update_http &updater)
    {
        run_async(updater);
        WAIT_VERIFY_WITH_TIMEOUT(ended, 10000);
        QTest::qWait(50); // anything that would come after the closing state
    }
    // Starts the pass; `ended` tells when it has reached its closing state.
    void run_async(update_http &updater)
    {
        states.clear();
        ended = false;
        updater.set_base_url(cloud.server.base());
        updater.set_app_path(u"talmir_configurator4/");
        updater.check_and_update(program, [this](QString text, update_http::state s) {
            static const char *names[] = {"up_to_date",   "downloading", "restart_needed",
                                          "update_error", "step_ok",     "install_failed"};
            states << names[s];
            if (s == update_http::install_failed)
                reason = text;
            ended = ended || s == update_http::up_to_date || s == update_http::update_error
                    || s == update_http::restart_needed || s == update_http::install_failed;
        });
    }
};
} // namespace

class TestCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(test_certificates().ok(), "openssl could not make the test certificates");
        QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true"));
    }

    void login_url_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("url");
        QTest::newRow("built-in host, https off") << "cloud.test" << false << "https://cloud.test/?action=user-login";
        QTest::newRow("text holding the host") << "http://cloud.test:81" << false
                                               << "https://cloud.test/?action=user-login";
        QTest::newRow("host:port, https") << "srv:8443" << true << "https://srv:8443/?action=user-login";
        QTest::newRow("host:port, http") << "srv:8443" << false << "http://srv:8443/auth";
        QTest::newRow("http:// with https set") << "http://host" << true << "https://host/?action=user-login";
        QTest::newRow("https:// with https clear") << "https://host/" << false << "http://host/auth";
    }
    void login_url()
    {
        QFETCH(QString, server);
        QFETCH(bool, https);
        QFETCH(QString, url);
        CloudTestHost host;
        login_http client(false);
        client.set_use_https(https);
        client.set_server(server);
        QCOMPARE(client.get_base_url(), url);
    }

    void logout_url_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("url");
        QTest::newRow("built-in host") << "cloud.test" << false << "https://cloud.test/?action=user-logout";
        QTest::newRow("first label becomes auth") << "https://prod.domain.example" << true
                                                  << "https://auth.domain.example/?action=user-logout";
        QTest::newRow("http server") << "login.srv.example:8080" << false
                                     << "http://auth.srv.example:8080/?action=user-logout";
        QTest::newRow("host without a dot: the same server") << "srv:8443" << true
                                                             << "https://srv:8443/?action=user-logout";
        QTest::newRow("address: the same server")
            << "127.0.0.1:8443" << true << "https://127.0.0.1:8443/?action=user-logout";
        QTest::newRow("address over http")
            << "http://10.1.2.3:81" << false << "http://10.1.2.3:81/?action=user-logout";
    }
    void logout_url()
    {
        QFETCH(QString, server);
        QFETCH(bool, https);
        QFETCH(QString, url);
        CloudTestHost host;
        login_http client(false);
        QVERIFY(client.logout_url().isEmpty());
        client.set_use_https(https);
        client.set_server(server);
        QCOMPARE(client.logout_url(), url);
    }

    void login_results_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("signals_seen");
        QTest::addColumn<int>("code");
        QTest::newRow("token") << 200 << QByteArray("{\"ORVENN_JWT\":\"tok.en.value\"}") << QStringList{"authorized"}
                               << -1;
        QTest::newRow("no token key") << 200 << QByteArray("{\"other\":1}") << QStringList{"no_jwt_token"} << -1;
        QTest::newRow("plain text body") << 200 << QByteArray("hello") << QStringList{"no_jwt_token"} << -1;
        // A token that is no text, or one a request header cannot carry back, is none.
        QTest::newRow("token not text")
            << 200 << QByteArray("{\"ORVENN_JWT\":1}") << QStringList{"no_jwt_token"} << -1;
        QTest::newRow("empty token") << 200 << QByteArray("{\"ORVENN_JWT\":\"\"}")
                                     << QStringList{"no_jwt_token"} << -1;
        QTest::newRow("token with a line break")
            << 200 << QByteArray("{\"ORVENN_JWT\":\"t\\r\\nX-Other: 1\"}") << QStringList{"no_jwt_token"}
            << -1;
        QTest::newRow("token not in Latin-1")
            << 200 << QByteArray("{\"ORVENN_JWT\":\"t\\u0442\"}") << QStringList{"no_jwt_token"} << -1;
        QTest::newRow("302") << 302 << QByteArray() << QStringList{"wrong_password"} << -1;
        QTest::newRow("401") << 401 << QByteArray("no") << QStringList{"wrong_password"} << -1;
        QTest::newRow("500") << 500 << QByteArray() << QStringList{"unknown_error"} << 500;
    }
    void login_results()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, signals_seen);
        QFETCH(int, code);
        CloudRig rig;
        rig.answer_login(status, body);
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_COMPARE(out.seen, signals_seen);
        QCOMPARE(out.code, code);
        QCOMPARE(authorizer.is_authorized(), status == 200 && signals_seen.first() == "authorized");
        if (authorizer.is_authorized())
            QCOMPARE(out.token, QByteArray("tok.en.value"));
    }

    void login_request_as_the_server_sees_it()
    {
        CloudRig rig;
        rig.answer_login(200, "{\"ORVENN_JWT\":\"t\"}");
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_COMPARE(out.seen, QStringList{"authorized"});
        QCOMPARE(rig.server.requests().size(), 1);
        const HttpRequest &r = rig.server.requests().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/?action=user-login"));
        QCOMPARE(r.body, QByteArray("{\"login\":\"user\",\"password\":\"" + secret_password.toUtf8() + "\"}"));
        QCOMPARE(r.header("User-Agent"), QByteArray("Talmir configurator"));
        QCOMPARE(r.header("X-Custom-User-Agent"), QByteArray("Talmir configurator"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QCOMPARE(r.header("Content-Length"), QByteArray::number(r.body.size()));
        QVERIFY(r.header("authorization").isEmpty());
        const QList<QByteArray> names = r.header_names();
        QVERIFY(names.indexOf("User-Agent") < names.indexOf("X-Custom-User-Agent"));
        QVERIFY(names.indexOf("X-Custom-User-Agent") < names.indexOf("Content-Type"));
    }

    void server_down_is_not_available()
    {
        CloudRig rig;
        const QString host = rig.endpoints.host;
        rig.server.close();
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.Authorize(QStringLiteral("user"), secret_password, host);
        WAIT_COMPARE(out.seen, QStringList{"server_not_available"});
    }

    void untrusted_certificate_reports_ssl_once()
    {
        CloudRig rig;
        HttpsServer untrusted(test_certificates().untrusted_cert, test_certificates().untrusted_key);
        QVERIFY(untrusted.start());
        untrusted.set_handler([](const HttpRequest &) { return HttpResponse{200, "{\"ORVENN_JWT\":\"t\"}", {}, false}; });
        rig.endpoints.host = untrusted.host_port();
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.Authorize(QStringLiteral("user"), secret_password, untrusted.host_port());
        WAIT_COMPARE(out.seen, QStringList{"ssl_error"});
        QTest::qWait(200);
        QCOMPARE(out.seen, QStringList{"ssl_error"});
        QVERIFY(out.code > 0);
        QVERIFY2(out.problem.contains("self-signed"), qPrintable(out.problem));
        QVERIFY(untrusted.requests().isEmpty());
        QVERIFY(!authorizer.is_authorized());
    }

    void logout()
    {
        CloudRig rig;
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        // Before any login: nothing is sent, the signal still comes.
        authorizer.logout();
        QCOMPARE(out.seen, QStringList{"logout"});
        QVERIFY(rig.server.requests().isEmpty());

        rig.answer_login(200, "{\"ORVENN_JWT\":\"t\"}");
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_VERIFY(authorizer.is_authorized());
        rig.answer_login(401, QByteArray());
        authorizer.logout();
        QVERIFY(!authorizer.is_authorized());
        const HttpRequest &r = rig.server.requests().last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.target, QByteArray("/?action=user-logout"));
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QVERIFY(r.header("Content-Length").isEmpty());
    }

    void logout_by_address_reaches_that_server()
    {
        CloudRig rig;
        rig.endpoints.host = QStringLiteral("cloud.test"); // the built-in host is another one
        rig.server.set_handler([](const HttpRequest &) {
            return HttpResponse{200, "{\"ORVENN_JWT\":\"t\"}", {{"Set-Cookie", "sid=s3ss10n; Path=/"}}, false};
        });
        Authorizer authorizer(false);
        authorizer.set_use_https(true);
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.server.host_port());
        WAIT_VERIFY(authorizer.is_authorized());
        authorizer.logout();
        QCOMPARE(rig.server.requests().last().target, QByteArray("/?action=user-logout"));
        QCOMPARE(rig.server.requests().last().header("Cookie"), QByteArray("sid=s3ss10n"));
        QVERIFY(!authorizer.is_authorized());
        // The session's cookie is gone with the logout.
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.server.host_port());
        WAIT_VERIFY(authorizer.is_authorized());
        QVERIFY(rig.server.requests().last().header("Cookie").isEmpty());
    }

    void login_has_a_time_limit()
    {
        CloudRig rig;
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{200, {}, {}, true}; });
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.http_client().set_watchdog_ms(200);
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_COMPARE_WITH_TIMEOUT(out.seen, QStringList{"server_not_available"}, 5000);
    }

    void logout_without_answer_returns_after_its_wait()
    {
        CloudRig rig;
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        rig.answer_login(200, "{\"ORVENN_JWT\":\"t\"}");
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_VERIFY(authorizer.is_authorized());
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{200, {}, {}, true}; });
        authorizer.http_client().set_logout_wait_ms(300);
        QElapsedTimer t;
        t.start();
        authorizer.logout();
        QVERIFY(t.elapsed() >= 250 && t.elapsed() < 3000);
        QVERIFY(authorizer.is_authorized());
        QCOMPARE(out.seen.last(), QStringLiteral("logout"));
    }

    void reachability_goes_to_the_built_in_host()
    {
        CloudRig rig;
        Authorizer authorizer(false);
        rig.probe.answer = false;
        QVERIFY(!authorizer.check_server_reachable());
        rig.probe.answer = true;
        QVERIFY(authorizer.check_server_reachable());
        QCOMPARE(rig.probe.asked, (QStringList{rig.endpoints.host, rig.endpoints.host}));
        // The real probe: a listening server answers, a closed port does not, within the bound.
        TcpReachabilityProbe real;
        QVERIFY(real.reachable(rig.server.host_port(), 3000));
        const QString closed = rig.server.host_port();
        rig.server.close();
        QVERIFY(!real.reachable(closed, 3000));
    }

    void api_replies()
    {
        CloudRig rig;
        http_api api;
        api.set_jwt_token("the-token");
        rig.server.set_handler([](const HttpRequest &r) {
            if (r.target == "/404")
                return HttpResponse{404, "missing", {}, false};
            if (r.target == "/text")
                return HttpResponse{200, QByteArray("plain\0tail", 10), {}, false};
            if (r.target == "/array")
                return HttpResponse{200, "[1,2]", {}, false};
            if (r.target == "/object")
                return HttpResponse{200, "{\"a\":1}", {}, false};
            if (r.target == "/500")
                return HttpResponse{500, "[7]", {}, false};
            return HttpResponse{200, {}, {}, true};
        });
        const QString base = rig.server.base();
        QList<QPair<request, QVariant>> got;
        api.post_json(QUrl(base + "404"), "{}", [&](request r, QByteArray b) { got.append({r, b}); });
        WAIT_COMPARE(got.size(), 1);
        QCOMPARE(got[0].first, request_failed);
        QCOMPARE(got[0].second.toByteArray(), QByteArray("missing http code: 404"));
        QCOMPARE(rig.server.requests().last().header("authorization"), QByteArray());

        api.get_json_object(QUrl(base + "text"), [&](request r, QJsonObject o) { got.append({r, o}); });
        WAIT_COMPARE(got.size(), 2);
        QCOMPARE(got[1].first, request_ok);
        QCOMPARE(got[1].second.toJsonObject(), (QJsonObject{{"string", "plain"}}));
        QCOMPARE(rig.server.requests().last().header("authorization"), QByteArray("bearer the-token"));

        api.get_json_object(QUrl(base + "array"), [&](request r, QJsonObject o) { got.append({r, o}); });
        WAIT_COMPARE(got.size(), 3);
        QCOMPARE(got[2].second.toJsonObject(), QJsonObject());

        api.get_json_array(QUrl(base + "500"), [&](request r, QJsonArray a) { got.append({r, a}); });
        WAIT_COMPARE(got.size(), 4);
        QCOMPARE(got[3].first, request_failed);
        QCOMPARE(got[3].second.toJsonArray(), (QJsonArray{7, "http code", 500}));

        api.get_json_array(QUrl(base + "object"), [&](request r, QJsonArray a) { got.append({r, a}); });
        WAIT_COMPARE(got.size(), 5);
        QCOMPARE(got[4].first, request_ok);
        QCOMPARE(got[4].second.toJsonArray(), (QJsonArray{QJsonObject{{"a", 1}}}));

        api.post_binary(QUrl(base + "object"), QByteArray(3, '\x01'), [&](request r, QJsonObject o) { got.append({r, o}); });
        WAIT_COMPARE(got.size(), 6);
        QCOMPARE(rig.server.requests().last().header("Content-Type"), QByteArray("application/octet-stream"));
        QCOMPARE(rig.server.requests().last().body, QByteArray(3, '\x01'));
    }

    void api_watchdog()
    {
        CloudRig rig;
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{200, {}, {}, true}; });
        http_api api;
        api.set_watchdog_ms(200);
        QList<QPair<request, QVariant>> got;
        api.post_json(QUrl(rig.server.base() + "x"), "{}", [&](request r, QByteArray b) { got.append({r, b}); });
        api.get_json_object(QUrl(rig.server.base() + "y"), [&](request r, QJsonObject o) { got.append({r, o}); });
        WAIT_COMPARE_WITH_TIMEOUT(got.size(), 2, 5000);
        QCOMPARE(got[0].first, request_failed);
        QCOMPARE(got[0].second.toByteArray(), QByteArray("http request timeout"));
        QCOMPARE(got[1].second.toJsonObject(),
                 (QJsonObject{{"string", "http request timeout"}, {"http code", "invalid"}}));
    }

    void base_url()
    {
        http_api api;
        api.set_base_url(QStringLiteral("api.example"));
        QCOMPARE(api.get_base_url(), QStringLiteral("https://api.example/"));
        api.set_base_url(QStringLiteral("http://api.example/"));
        QCOMPARE(api.get_base_url(), QStringLiteral("http://api.example/"));
    }

    void jwt_params_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("conn_path");
        QTest::addColumn<QString>("api_key");
        QTest::newRow("two keys") << QJsonObject{{"rabbit_guest_api_connection", "amqp://g:p@broker.example//"},
                                                 {"apiKeys", QJsonArray{"k1", "k2"}}}
                                  << "srv" << "amqp://g:p@broker.example//" << "k1,k2";
        QTest::newRow("localhost, server with scheme and port")
            << QJsonObject{{"rabbit_guest_api_connection", "amqp://g:p@localhost//"}} << "https://srv:8443"
            << "amqp://g:p@srv//" << "";
        QTest::newRow("localhost, plain server") << QJsonObject{{"rabbit_guest_api_connection", "amqp://g:p@localhost//"}}
                                                 << "srv" << "amqp://g:p@srv//" << "";
        QTest::newRow("no claim") << QJsonObject{{"sub", "x"}} << "srv" << "" << "";
        // "??>" and "~~~" encode with the url-safe characters.
        QTest::newRow("base64url characters")
            << QJsonObject{{"rabbit_guest_api_connection", "amqp://u:??>~~~@h//"}, {"apiKeys", QJsonArray{"~~~??"}}}
            << "srv" << "amqp://u:??>~~~@h//" << "~~~??";
    }
    void jwt_params()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, server);
        QFETCH(QString, conn_path);
        QFETCH(QString, api_key);
        const QByteArray token = make_token(payload);
        if (QTest::currentDataTag() == QByteArray("base64url characters"))
            QVERIFY(token.contains('-') || token.contains('_'));
        const rabbit_params p = parse_jwt_rabbit_params(token, server);
        QCOMPARE(p.conn_path, conn_path);
        QCOMPARE(p.api_key, api_key);
    }

    void jwt_damaged_payload_gives_empty_params()
    {
        const auto enc = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
        const QByteArray token = "e30." + QByteArray("{\"rabbit_guest_api_connection\":").toBase64(enc) + ".x";
        const rabbit_params p = parse_jwt_rabbit_params(token, "srv");
        QVERIFY(p.conn_path.isEmpty());
        QVERIFY(p.api_keys.isEmpty());
    }

    // Updater passes.
    void update_up_to_date()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        write_file(up.path(program), "current build");
        up.list = "[\"configurator\"]";
        up.md5s[program] = md5_of("current build").toUpper(); // the case of the answer does not matter
        update_http updater(up.program_dir.path());
        updater.set_jwt_token("tok");
        up.run(updater);
        QCOMPARE(up.states, (QStringList{"step_ok", "up_to_date"}));
        QCOMPARE(rig.server.requests().size(), 2);
        QCOMPARE(rig.server.requests().first().header("authorization"), QByteArray("bearer tok"));
        const QString log = up.log();
        const QStringList expected{"file list downloaded. status code: 200", "md5 from server recieved: ",
                                   "Hashes: current: ", "already up to date"};
        int at = 0;
        for (const QString &line : expected) {
            at = log.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line));
        }
    }

    void update_installs_every_file_checked()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        write_file(up.path(program), "old build");
        QFile::setPermissions(up.path(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write_file(up.path("lib.so"), "old lib");
        up.files = {{program, "new build"}, {"lib.so", "new lib"}, {"data.bin", "data"}};
        up.list = "[\"lib.so\", \"configurator\", \"data.bin\"]"; // blanks are fine in JSON
        up.md5s = {{program, md5_of("new build")}, {"lib.so", md5_of("new lib")}}; // none for data.bin
        update_http updater(up.program_dir.path());
        up.run(updater);
        QCOMPARE(up.states, (QStringList{"downloading", "step_ok", "restart_needed"}));
        QCOMPARE(up.installed(), (QMap<QString, QByteArray>{{program, "new build"},
                                                            {program + ".tmp.tmp", "old build"},
                                                            {"lib.so", "new lib"},
                                                            {"data.bin", "data"}}));
        QVERIFY(QFileInfo(up.path(program)).isExecutable());
        QCOMPARE(up.requests_under("/update/md5/"), 3);

        // Installed as the service has it: nothing is offered again, nothing downloaded.
        rig.server.clear();
        up.run(updater);
        QCOMPARE(up.states, (QStringList{"step_ok", "up_to_date"}));
        QCOMPARE(up.requests_under("/update/talmir_configurator4/"), 0);
    }

    void update_of_a_data_file_alone()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        write_file(up.path(program), "build");
        write_file(up.path("lib.so"), "old lib");
        up.files = {{program, "build"}, {"lib.so", "new lib"}, {"data.bin", "data"}};
        up.list = "[\"configurator\",\"lib.so\",\"data.bin\"]";
        up.md5s = {{program, md5_of("build")}, {"lib.so", md5_of("new lib")}};
        update_http updater(up.program_dir.path());
        up.run(updater);
        QCOMPARE(up.states, (QStringList{"downloading", "step_ok", "restart_needed"}));
        // A file without an MD5 cannot be told changed: it waits for a new program.
        QCOMPARE(up.installed(), (QMap<QString, QByteArray>{{program, "build"}, {"lib.so", "new lib"}}));
    }

    void update_refused_leaves_the_install_as_it_was_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong MD5 of the program") << "program md5"
                                                  << "configurator не совпадает";
        QTest::newRow("wrong MD5 of a data file") << "data md5"
                                                  << "lib.so не совпадает";
        QTest::newRow("program download cut") << "cut program"
                                              << "configurator не";
        QTest::newRow("data download cut") << "cut data"
                                           << "data.bin не";
        QTest::newRow("listed file missing") << "missing"
                                             << "gone.bin не загружен";
        // A page in place of the file (data.bin has no MD5 that would catch it).
        QTest::newRow("download not base64") << "not base64"
                                             << "data.bin не загружен";
        QTest::newRow("staging folder blocked") << "staging"
                                                << "не удалось создать папку";
        QTest::newRow("move fails half-way") << "move"
                                             << "lib.so не удалось заменить";
        QTest::newRow("a folder of a listed name") << "folder"
                                                   << "data.bin не удалось заменить";
    }
    void update_refused_leaves_the_install_as_it_was()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        CloudRig rig;
        UpdaterRig up(rig);
        write_file(up.path(program), "old build");
        write_file(up.path("lib.so"), "old lib");
        up.files = {{program, "new build"}, {"lib.so", "new lib"}, {"data.bin", QByteArray(4000, 'd')}};
        up.list = "[\"configurator\",\"lib.so\",\"data.bin\"]";
        up.md5s = {{program, md5_of("new build")}, {"lib.so", md5_of("new lib")}};
        if (fault == "program md5")
            up.md5s[program] = md5_of("other build");
        else if (fault == "data md5")
            up.md5s["lib.so"] = md5_of("other lib");
        else if (fault == "cut program")
            up.cut << program;
        else if (fault == "cut data")
            up.cut << "data.bin";
        else if (fault == "not base64") {
            up.files["data.bin"] = "<html>Service unavailable</html>";
            up.not_base64 << "data.bin";
        }
        else if (fault == "missing")
            up.list = "[\"configurator\",\"lib.so\",\"gone.bin\",\"data.bin\"]";
        else if (fault == "staging")
            write_file(up.path(update_http::staging_name()), "in the way");
        else if (fault == "move")
            // Something in the way of lib.so's backup, made once the program is staged: the program
            // is moved first, so it must be put back.
            up.on_download = [&up](const QString &name) {
                if (name == "data.bin")
                    QVERIFY(QDir(up.program_dir.path()).mkpath(update_http::backup_name() + "/lib.so/x"));
            };
        else if (fault == "folder")
            QVERIFY(QDir(up.program_dir.path()).mkpath("data.bin/kept"));
        const QMap<QString, QByteArray> before = up.installed();
        update_http updater(up.program_dir.path());
        up.run(updater);
        QCOMPARE(up.states.last(), QStringLiteral("install_failed"));
        QVERIFY2(up.reason.contains(reason), qPrintable(up.reason));
        QCOMPARE(up.installed(), before);
        QVERIFY(up.log().contains("Update not installed: "));
        if (fault == "folder")
            QVERIFY(QFileInfo(up.path("data.bin/kept")).isDir());
    }

    void one_pass_at_a_time()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{200, {}, {}, true}; });
        update_http updater(up.program_dir.path());
        update_http::Waits waits;
        waits.list_ms = 300;
        updater.set_waits(waits);
        QStringList second;
        QString reason;
        up.run_async(updater);
        updater.check_and_update(program, [&](QString text, update_http::state s) {
            second << QString::number(s);
            reason = text;
        });
        QCOMPARE(second, QStringList{QString::number(update_http::install_failed)});
        QCOMPARE(reason, QStringLiteral("обновление уже выполняется"));
        QVERIFY(updater.is_running());
        WAIT_VERIFY_WITH_TIMEOUT(up.ended, 5000);
        QCOMPARE(up.states, QStringList{"update_error"});
        QVERIFY(!updater.is_running());
    }

    void update_failures_end_the_pass()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        write_file(up.path(program), "build");
        update_http updater(up.program_dir.path());
        // The list refused (no token, say).
        up.list = QByteArray();
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{403, {}, {}, false}; });
        up.run(updater);
        QCOMPARE(up.states, QStringList{"update_error"});
        QVERIFY(up.log().contains("File doesn't download. status code: 403"));

        // The program's MD5 is the one the pass cannot do without.
        UpdaterRig second(rig);
        write_file(second.path(program), "build");
        second.list = "[\"configurator\"]";
        update_http updater2(second.program_dir.path());
        second.run(updater2);
        QCOMPARE(second.states, QStringList{"update_error"});

        // Plain HTTP is refused without a request.
        rig.server.clear();
        update_http plain(second.program_dir.path());
        second.states.clear();
        second.ended = false;
        plain.set_base_url(QStringLiteral("http://127.0.0.1:1/"));
        plain.check_and_update(program, [&](QString, update_http::state s) {
            second.states << QString::number(s);
            second.ended = true;
        });
        WAIT_VERIFY(second.ended);
        QCOMPARE(second.states, QStringList{QString::number(update_http::update_error)});
    }

    void update_path_names_refused()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        QTemporaryDir outside;
        write_file(up.path(program), "build");
        const QString escape = "../" + QFileInfo(outside.path()).fileName() + "/evil.dll";
        up.files = {{escape, "evil"}, {"sub/x.dll", "x"}, {outside.path() + "/abs.dll", "abs"}};
        up.files["del\x7f.dll"] = "del";
        const QString forged = "a.dll\n01.01.2026 00:00:00: forged";
        up.list = QJsonDocument(QJsonArray{escape, "sub/x.dll", outside.path() + "/abs.dll", "..",
                                           update_http::staging_name(), update_http::backup_name(), "del\x7f.dll",
                                           forged, program})
                      .toJson(QJsonDocument::Compact);
        up.md5s[program] = md5_of("new build");
        up.files[program] = "new build";
        update_http updater(up.program_dir.path());
        up.run(updater);
        QCOMPARE(up.states, (QStringList{"downloading", "step_ok", "restart_needed"}));
        for (const HttpRequest &r : rig.server.requests())
            QVERIFY2(!r.target.contains(".dll") && !r.target.contains("staging"), r.target.constData());
        QVERIFY(QDir(outside.path()).isEmpty());
        QVERIFY(up.log().contains("Refused file name from server: sub/x.dll"));
        // A name's control characters are written escaped: it cannot forge a line of its own.
        QVERIFY(up.log().contains("Refused file name from server: del\\x7F.dll"));
        QVERIFY(up.log().contains("Refused file name from server: a.dll\\x0A01.01.2026 00:00:00: forged"));
        QVERIFY(!up.log().contains("\n01.01.2026 00:00:00: forged"));
    }

    void update_watchdog_ends_the_pass()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        rig.server.set_handler([](const HttpRequest &) { return HttpResponse{200, {}, {}, true}; });
        update_http updater(up.program_dir.path());
        update_http::Waits waits;
        waits.list_ms = 200;
        updater.set_waits(waits);
        QElapsedTimer t;
        t.start();
        up.run(updater);
        QCOMPARE(up.states, QStringList{"update_error"});
        QVERIFY(t.elapsed() < 5000);
    }

    void update_unwritable_folder_is_an_error()
    {
        CloudRig rig;
        UpdaterRig up(rig);
        ReadOnlyFolder folder;
        up.list = "[\"configurator\"]";
        update_http updater(folder.path());
        {
            UnprivilegedFiles guard;
            up.run(updater);
        }
        QCOMPARE(up.states, QStringList{"update_error"});
        QVERIFY(rig.server.requests().isEmpty());
    }

    void tmp_files_removed_only_in_the_program_folder()
    {
        QTemporaryDir program;
        QTemporaryDir elsewhere;
        write_file(QDir(program.path()).filePath("configurator.tmp.tmp"), "old");
        write_file(QDir(program.path()).filePath("keep.dll"), "k");
        QVERIFY(QDir(program.path()).mkpath(update_http::staging_name() + "/lib.so"));
        write_file(QDir(elsewhere.path()).filePath("other.tmp"), "o");
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        {
            update_http updater(program.path());
        }
        QDir::setCurrent(cwd);
        QVERIFY(!QFile::exists(QDir(program.path()).filePath("configurator.tmp.tmp")));
        QVERIFY(!QFile::exists(QDir(program.path()).filePath(update_http::staging_name())));
        QVERIFY(QFile::exists(QDir(program.path()).filePath("keep.dll")));
        QVERIFY(QFile::exists(QDir(elsewhere.path()).filePath("other.tmp")));
    }

    void no_secret_in_any_log_line()
    {
        LogCapture capture;
        CloudRig rig;
        const QByteArray token = make_token(QJsonObject{{"rabbit_guest_api_connection", "amqp://g:brokerpw@h//"}});
        rig.answer_login(200, "{\"ORVENN_JWT\":\"" + token + "\"}");
        Authorizer authorizer(false);
        Outcomes out(authorizer);
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_COMPARE(out.seen, QStringList{"authorized"});
        authorizer.logout();
        parse_jwt_rabbit_params(token, "srv");
        // The untrusted server and a wrong password as well.
        rig.answer_login(401, "denied " + secret_password.toUtf8());
        authorizer.Authorize(QStringLiteral("user"), secret_password, rig.endpoints.host);
        WAIT_VERIFY(out.seen.contains("wrong_password"));
        // An update pass with the token.
        UpdaterRig up(rig);
        write_file(up.path(program), "b");
        up.list = "[\"configurator\"]";
        up.md5s[program] = md5_of("b");
        update_http updater(up.program_dir.path());
        updater.set_jwt_token(token);
        up.run(updater);
        QVERIFY(capture.lines().size() > 0);
        for (const QString &line : capture.lines() + up.log().split('\n')) {
            QVERIFY2(!line.contains(secret_password), qPrintable(line));
            QVERIFY2(!line.contains(QString::fromLatin1(token)), qPrintable(line));
            QVERIFY2(!line.contains("brokerpw"), qPrintable(line));
        }
    }
};

QTEST_MAIN(TestCloud)
#include "test_cloud.moc"
