#include "app/update_http.h"

#include "app/log.h"
#include "common/app_folder.h"
#include "common/clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <memory>

struct update_http::Pass
{
    QString app_name;
    handler_t handler;
    int pending_files = 0;
    QString server_md5;
};

namespace {
QString status_text(const QVariant &status)
{
    return status.isValid() ? QString::number(status.toInt()) : QString();
}

QString md5_hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
} // namespace

update_http::update_http(const QString &folder)
    : folder_(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).absolutePath())
{
    remove_tmp_files();
}

update_http::~update_http() = default;

void update_http::remove_tmp_files()
{
    QDir dir(folder_);
    for (const QString &name : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

QString update_http::file_path(const QString &name) const
{
    return QDir(folder_).filePath(name);
}

bool update_http::is_plain_file_name(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

void update_http::write_log(const QString &text)
{
    QFile file(app_file_path(QStringLiteral("update.log")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write((app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(": ") + text
                + QLatin1Char('\n'))
                   .toUtf8());
}

bool update_http::all_unlocked() const
{
    for (bool locked : update_lock)
        if (locked)
            return false;
    return true;
}

void update_http::get_raw(const QString &path, int watchdog, std::function<void(QVariant, QByteArray)> done)
{
    const QUrl url(base_url + path);
    if (url.scheme() != QLatin1String("https")) {
        write_log(QStringLiteral("Refused request over a connection that is not https: ") + url.toString());
        QTimer::singleShot(0, &network_manager, [done]() { done(QVariant(), QByteArray()); });
        return;
    }
    QNetworkRequest req(url);
    add_common_headers(req, true);
    // Peer verification is the default; it is stated so that no configuration relaxes it.
    QSslConfiguration tls = req.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(tls);
    watch(network_manager.get(req), [done](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError)
            qCDebug(lc_app) << "Get file reply error:" << reply->errorString();
        done(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute), reply->readAll());
    }, watchdog);
}

void update_http::get_file_list(std::function<void(request, QStringList)> callback)
{
    get_raw(QStringLiteral("update/ls/") + app_path, waits.list_ms, [this, callback](QVariant status, QByteArray body) {
        if (status.isValid() && status.toInt() == 200) {
            write_log(QStringLiteral("file list downloaded. status code: ") + status_text(status));
            const QJsonDocument doc = QJsonDocument::fromJson(body);
            if (!doc.isArray()) {
                write_log(QStringLiteral("file list is not a JSON array"));
                callback(request_failed, {});
                return;
            }
            QStringList names;
            for (const QJsonValue &v : doc.array())
                names.append(v.toString());
            callback(request_ok, names);
        } else {
            write_log(QStringLiteral("File doesn't download. status code: ") + status_text(status));
            callback(request_failed, {});
        }
    });
}

void update_http::get_md5(const QString &name, std::function<void(request, QString)> callback)
{
    get_raw(QStringLiteral("update/md5/") + name, waits.md5_ms, [this, callback](QVariant status, QByteArray body) {
        const QJsonObject object = reply_to_json_object(body);
        if (status.isValid() && status.toInt() == 200 && object.contains(QStringLiteral("md5"))) {
            const QString md5 = object.value(QStringLiteral("md5")).toString();
            write_log(QStringLiteral("md5 from server recieved: ") + md5);
            callback(request_ok, md5);
        } else if (status.isValid() && status.toInt() == 200) {
            write_log(QStringLiteral("error on geting md5 from server. status code: 200"));
            callback(request_failed, QStringLiteral("no md5 in answer. check jwt"));
        } else {
            write_log(QStringLiteral("error on geting md5 from server. status code: ") + status_text(status));
            callback(request_failed, QString());
        }
    });
}

void update_http::get_file(const QString &name, std::function<void(request, QByteArray)> callback)
{
    qCDebug(lc_app) << "URL for download file:" << base_url + QStringLiteral("update/") + name;
    get_raw(QStringLiteral("update/") + name, waits.file_ms, [this, callback](QVariant status, QByteArray body) {
        if (status.isValid() && status.toInt() == 200) {
            write_log(QStringLiteral("File downloaded. status code: ") + status_text(status));
            callback(request_ok, QByteArray::fromBase64(body));
        } else {
            write_log(QStringLiteral("File doesn't download. status code: ") + status_text(status));
            callback(request_failed, QByteArray());
        }
    });
}

bool update_http::write_file(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(file_path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        write_log(QStringLiteral("Can't save download file ") + name + QStringLiteral(". Error: ")
                  + file.errorString());
        file.cancelWriting();
        return false;
    }
    write_log(QStringLiteral("File written to file: ") + name);
    return true;
}

void update_http::check_and_update(QString app_name, handler_t handler)
{
    auto pass = std::make_shared<Pass>();
    pass->app_name = app_name;
    pass->handler = std::move(handler);
    // Tried, not asked: the permission bits do not tell what this process may write.
    QTemporaryFile probe(QDir(folder_).filePath(QStringLiteral("write_probe_XXXXXX.tmp")));
    if (!probe.open()) {
        write_log(QStringLiteral("The program's folder cannot be written: ") + folder_);
        pass->handler(QStringLiteral("Can't write the program's folder - FAULT "), update_error);
        return;
    }
    update_lock[app_name] = true;
    get_file_list([this, pass](request result, QStringList names) {
        if (result != request_ok) {
            write_log(QStringLiteral("Can't get file list on server"));
            pass->handler(QStringLiteral("Can't get file list - FAULT "), update_error);
            update_lock[pass->app_name] = false;
            return;
        }
        names.removeOne(pass->app_name);
        QStringList files;
        for (const QString &name : qAsConst(names)) {
            if (is_plain_file_name(name))
                files.append(name);
            else
                write_log(QStringLiteral("Refused file name from server: ") + name);
        }
        pass->pending_files = files.size();
        if (files.isEmpty()) {
            qCDebug(lc_app) << "Call md5() for application file...";
            check_application(pass);
            return;
        }
        for (const QString &name : qAsConst(files)) {
            update_lock[name] = true;
            get_file(app_path + name,
                     [this, pass, name](request r, QByteArray bytes) { file_step(pass, name, r, bytes); });
        }
    });
}

void update_http::file_step(const std::shared_ptr<Pass> &pass, const QString &name, request result,
                            const QByteArray &bytes)
{
    if (result != request_ok)
        write_log(QStringLiteral("Download ") + name + QStringLiteral(" failed"));
    else
        write_file(name, bytes);
    update_lock[name] = false;
    // The executable is checked once every other file of the pass has ended, whatever the outcome,
    // so that the pass reaches exactly one closing state.
    if (--pass->pending_files == 0) {
        qCDebug(lc_app) << "Call md5() on download all files...";
        check_application(pass);
    }
}

void update_http::check_application(const std::shared_ptr<Pass> &pass)
{
    get_md5(app_path + pass->app_name, [this, pass](request r, QString md5) { check_step(pass, r, md5); });
}

void update_http::check_step(const std::shared_ptr<Pass> &pass, request result, const QString &md5)
{
    QFile file(file_path(pass->app_name));
    const QString current = md5_hex(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    write_log(QStringLiteral("Hashes: current: ") + current + QStringLiteral(" from server: ") + md5);
    const QString &app = pass->app_name;
    if (result != request_ok) {
        write_log(QStringLiteral("can't check hash on server"));
        pass->handler(app + QStringLiteral(" - can't check hash - FAULT "), update_error);
        update_lock[app] = false;
    } else if (current.compare(md5, Qt::CaseInsensitive) == 0) {
        write_log(QStringLiteral("already up to date"));
        pass->handler(app + QStringLiteral(" - already up to date - OK "), step_ok);
        update_lock[app] = false;
        pass->handler(QStringLiteral("update - all file up to date - OK "), up_to_date);
    } else {
        write_log(QStringLiteral("updating: ") + app);
        pass->server_md5 = md5;
        pass->handler(app + QStringLiteral(" - need update"), downloading);
        get_file(app_path + app, [this, pass](request r, QByteArray bytes) { executable_step(pass, r, bytes); });
    }
}

void update_http::executable_step(const std::shared_ptr<Pass> &pass, request result, const QByteArray &bytes)
{
    const QString &app = pass->app_name;
    update_lock[app] = false;
    if (result != request_ok) {
        pass->handler(app + QStringLiteral(" update - FAULT "), update_error);
        return;
    }
    const QString got = md5_hex(bytes);
    if (got.compare(pass->server_md5, Qt::CaseInsensitive) != 0) {
        write_log(QStringLiteral("Downloaded file does not match the hash from server: ") + got);
        pass->handler(app + QStringLiteral(" update - FAULT "), update_error);
        return;
    }
    if (!write_file(app + QStringLiteral(".tmp"), bytes)) {
        pass->handler(app + QStringLiteral(" update - FAULT "), update_error);
        return;
    }
    pass->handler(app + QStringLiteral(" update - OK "), step_ok);
    if (all_unlocked())
        write_log(QStringLiteral("need reboot. update_lock[_filename]=false"));
    pass->handler(QStringLiteral("update - try reboot"), restart_needed);
}
