/*
 * Brings the files of the program's folder up to date from an HTTPS service. A pass runs as a
 * chain of asynchronous requests: the file list, one MD5 after another, then the downloads of what
 * differs into a staging folder. Only when every download is staged does install swap files by
 * renaming, and it undoes the swaps if one fails. A shared Pass carries the state from callback to
 * callback, while update_lock marks the program as busy until the pass ends. The handler hears of
 * progress as well as of the outcome, so it can be called several times in one pass.
 */
#include "app/update_http.h"

#include "app/log.h"
#include "common/app_folder.h"
#include "common/clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <QVector>
#include <memory>

// The state of one pass. The callbacks hold it through a shared_ptr, so it lives until the last
// pending step lets go of it.
struct update_http::Pass
{
    QString app_name;
    handler_t handler;
    QStringList others; // the listed files other than the program
    QMap<QString, QString> md5; // the service's MD5 by name: the program's always, others where given
    bool program_differs = false;
    QStringList fetch; // what differs, in the order it is fetched and installed
    // Used twice: as the index into others while MD5s are asked for, then from 0 again as the
    // index into fetch.
    int next = 0;
};

namespace {
QString md5_hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// A file that cannot be read counts as empty, so that it differs from any real update.
QString file_md5(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// toHex gives lower-case digits, while the service may write "9F" for "9f"; both must count as
// equal.
bool same_md5(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

// An empty folder means the one the executable is in. The path is made absolute so that a later
// change of the working directory cannot redirect the update.
update_http::update_http(const QString &folder)
    : folder_(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).absolutePath())
{
    remove_tmp_files();
}

update_http::~update_http() = default;

void update_http::remove_tmp_files()
{
    // This also removes the old program that install left as "*.tmp.tmp", which could not be
    // relied on to go while it was still running.
    QDir dir(folder_);
    for (const QString &name : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
    // Copies of files an update could not put back stay for the user.
    remove_staging(false);
}

// An empty name gives the staging folder itself. It lies under the program's folder, so install
// can move files into place by renaming.
QString update_http::staging_path(const QString &name) const
{
    const QString staging = QDir(folder_).filePath(staging_name());
    return name.isEmpty() ? staging : QDir(staging).filePath(name);
}

QString update_http::backup_path(const QString &name) const
{
    return QDir(QDir(folder_).filePath(backup_name())).filePath(name);
}

void update_http::remove_staging(bool with_backups)
{
    QDir staging(staging_path());
    if (staging.exists())
        staging.removeRecursively();
    QDir backups(QDir(folder_).filePath(backup_name()));
    if (with_backups && backups.exists())
        backups.removeRecursively();
}

QString update_http::file_path(const QString &name) const
{
    return QDir(folder_).filePath(name);
}

void update_http::write_log(const QStringList &lines)
{
    for (const QString &line : lines)
        write_log(line);
}

void update_http::write_log(const QString &text)
{
    // A log that cannot be opened drops the line silently; logging does not stop an update.
    QFile file(app_file_path(QStringLiteral("update.log")));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    // Names and hashes come from the service: a line break inside one would forge a log line.
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        // A line feed, code 10, is written as \x0A: the hex digit "a" is put in upper case and
        // padded to two digits.
        if (c.category() == QChar::Other_Control)
            line += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            line += c;
    }
    file.write((app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(": ") + line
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

// Every request goes through here. The answer reaches done as a status and a body, also after a
// network error; the read_ functions of the callers judge it.
void update_http::get_raw(const QString &path, int watchdog, std::function<void(QVariant, QByteArray)> done)
{
    const QUrl url(base_url + path);
    if (url.scheme() != QLatin1String("https")) {
        write_log(QStringLiteral("Refused request over a connection that is not https: ") + url.toString());
        // Even a refusal is answered from the event loop, so done does not run before get_raw has
        // returned. The invalid status and empty body stand for no answer.
        QTimer::singleShot(0, &network_manager, [done]() { done(QVariant(), QByteArray()); });
        return;
    }
    QNetworkRequest req(url);
    add_common_headers(req, true);
    // Peer verification is the default; it is stated so that no configuration relaxes it.
    QSslConfiguration tls = req.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    req.setSslConfiguration(tls);
    watch(
        network_manager.get(req),
        [done](QNetworkReply *reply) {
            if (reply->error() != QNetworkReply::NoError)
                qCDebug(lc_app) << "Get file reply error:" << reply->errorString();
            done(answer_status(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute), reply->error()),
                 reply->readAll());
        },
        watchdog);
}

void update_http::get_file_list(std::function<void(request, QStringList)> callback)
{
    get_raw(QStringLiteral("update/ls/") + app_path, waits.list_ms, [this, callback](QVariant status, QByteArray body) {
        const reading<QStringList> r = read_file_list(status, body);
        write_log(r.log);
        callback(r.result, r.value);
    });
}

// The name must already carry app_path in front, as for get_file; get_file_list adds it itself.
void update_http::get_md5(const QString &name, std::function<void(request, QString)> callback)
{
    get_raw(QStringLiteral("update/md5/") + name, waits.md5_ms, [this, callback](QVariant status, QByteArray body) {
        const reading<QString> r = read_md5(status, body);
        write_log(r.log);
        callback(r.result, r.value);
    });
}

void update_http::get_file(const QString &name, std::function<void(request, QByteArray)> callback)
{
    qCDebug(lc_app) << "URL for download file:" << base_url + QStringLiteral("update/") + name;
    get_raw(QStringLiteral("update/") + name, waits.file_ms, [this, callback](QVariant status, QByteArray body) {
        const reading<QByteArray> r = read_file(status, body);
        write_log(r.log);
        callback(r.result, r.value);
    });
}

// Starts a pass and returns; the outcome comes through the handler. A pass already running or a
// folder that cannot be written is reported at once, before any request.
void update_http::check_and_update(QString app_name, handler_t handler)
{
    auto pass = std::make_shared<Pass>();
    pass->app_name = app_name;
    pass->handler = std::move(handler);
    // Two passes would share, and clear, one staging folder.
    if (is_running()) {
        write_log(QStringLiteral("An update pass is already running"));
        pass->handler(tr("обновление уже выполняется"), install_failed);
        return;
    }
    // Tried, not asked: the permission bits do not tell what this process may write.
    QTemporaryFile probe(QDir(folder_).filePath(QStringLiteral("write_probe_XXXXXX.tmp")));
    if (!probe.open()) {
        write_log(QStringLiteral("The program's folder cannot be written: ") + folder_);
        pass->handler(QStringLiteral("Can't write the program's folder - FAULT "), update_error);
        return;
    }
    // Set only after the refusals above, so they leave the lock as it was. From here on each way a
    // pass can end has to clear it.
    update_lock[app_name] = true;
    get_file_list([this, pass](request result, QStringList names) {
        if (result != request_ok) {
            write_log(QStringLiteral("Can't get file list on server"));
            pass->handler(QStringLiteral("Can't get file list - FAULT "), update_error);
            update_lock[pass->app_name] = false;
            return;
        }
        QStringList refused;
        // Refused names are only logged; the pass goes on with the names that are left.
        pass->others = other_files(names, pass->app_name, refused);
        for (const QString &name : qAsConst(refused))
            write_log(QStringLiteral("Refused file name from server: ") + name);
        get_md5(app_path + pass->app_name,
                [this, pass](request r, QString md5) { check_step(pass, r, md5); });
    });
}

void update_http::check_step(const std::shared_ptr<Pass> &pass, request result, const QString &md5)
{
    const QString &app = pass->app_name;
    // A missing program file hashes as empty data, so it differs from the service's MD5 and is
    // fetched like an outdated one.
    const QString current = file_md5(file_path(app));
    write_log(QStringLiteral("Hashes: current: ") + current + QStringLiteral(" from server: ") + md5);
    // Without the program's own MD5 the pass ends here, whereas a missing MD5 of another file is
    // tolerated later.
    if (result != request_ok) {
        write_log(QStringLiteral("can't check hash on server"));
        pass->handler(app + QStringLiteral(" - can't check hash - FAULT "), update_error);
        update_lock[app] = false;
        return;
    }
    pass->md5[app] = md5;
    pass->program_differs = !same_md5(current, md5);
    pass->next = 0;
    ask_next_md5(pass);
}

// Calls itself from each answer, so one request is open at a time. With two other files, next goes
// 0, 1, 2; at 2 the questions are over and the code below decides what to fetch.
void update_http::ask_next_md5(const std::shared_ptr<Pass> &pass)
{
    if (pass->next < pass->others.size()) {
        const QString name = pass->others.at(pass->next++);
        // A file the service gives no MD5 for is taken unchecked.
        get_md5(app_path + name, [this, pass, name](request r, QString md5) {
            if (r == request_ok)
                pass->md5[name] = md5;
            ask_next_md5(pass);
        });
        return;
    }
    // The program goes first in fetch, so it is also replaced first and, in a roll-back, put back
    // last.
    if (pass->program_differs)
        pass->fetch.append(pass->app_name);
    for (const QString &name : qAsConst(pass->others)) {
        const bool known = pass->md5.contains(name);
        // With a known MD5 the file is judged by itself: if only one library changed, only that
        // library is fetched and the program stays.
        if (known && same_md5(file_md5(file_path(name)), pass->md5.value(name)))
            continue;
        // Without an MD5 a file cannot be told unchanged: it comes with a new program only.
        if (known || pass->program_differs)
            pass->fetch.append(name);
    }
    const QString &app = pass->app_name;
    if (pass->fetch.isEmpty()) {
        write_log(QStringLiteral("already up to date"));
        pass->handler(app + QStringLiteral(" - already up to date - OK "), step_ok);
        update_lock[app] = false;
        pass->handler(QStringLiteral("update - all file up to date - OK "), up_to_date);
        return;
    }
    write_log(QStringLiteral("updating: ") + pass->fetch.join(QStringLiteral(", ")));
    pass->handler(app + QStringLiteral(" - need update"), downloading);
    // Staged files of an interrupted pass must not mix with this one; backups that could not be
    // put back are kept.
    remove_staging(false);
    if (!QDir().mkpath(staging_path())) {
        fail(pass, tr("не удалось создать папку %1").arg(staging_path()));
        return;
    }
    pass->next = 0;
    fetch_next(pass);
}

// Downloads one file per call and goes on from its answer. Nothing in use is touched until the
// list is exhausted, so a failed download costs only the staging folder.
void update_http::fetch_next(const std::shared_ptr<Pass> &pass)
{
    if (pass->next >= pass->fetch.size()) {
        install(pass);
        return;
    }
    const QString name = pass->fetch.at(pass->next++);
    get_file(app_path + name, [this, pass, name](request r, QByteArray bytes) {
        if (r != request_ok) {
            write_log(QStringLiteral("Download ") + name + QStringLiteral(" failed"));
            fail(pass, tr("файл %1 не загружен").arg(name));
            return;
        }
        const QString got = md5_hex(bytes);
        // Compared before anything is written, so bytes that do not match never reach the staging
        // folder.
        if (pass->md5.contains(name) && !same_md5(got, pass->md5.value(name))) {
            write_log(QStringLiteral("Downloaded file does not match the hash from server: ") + name
                      + QStringLiteral(" ") + got);
            fail(pass, tr("файл %1 не совпадает с контрольной суммой сервера").arg(name));
            return;
        }
        QFile staged(staging_path(name));
        // The file is buffered, so a full disk may show only at the flush; a short write counts as
        // a failure too.
        if (!staged.open(QIODevice::WriteOnly) || staged.write(bytes) != bytes.size() || !staged.flush()) {
            write_log(QStringLiteral("Can't save download file ") + name + QStringLiteral(". Error: ")
                      + staged.errorString());
            fail(pass, tr("файл %1 не сохранён: %2").arg(name, staged.errorString()));
            return;
        }
        // Closed by hand because fetch_next may run install before staged goes out of scope, and
        // Windows may refuse to rename an open file.
        staged.close();
        write_log(QStringLiteral("File written to file: ") + staging_name() + QLatin1Char('/') + name);
        fetch_next(pass);
    });
}

void update_http::install(const std::shared_ptr<Pass> &pass)
{
    struct Moved
    {
        QString target;
        QString backup; // empty when the file is new
    };
    // The files whose old copy was moved aside or whose new copy is in place: exactly what
    // roll_back has to undo.
    QVector<Moved> moved;
    // False when a file could not be put back: its backup then stays where it is.
    const auto roll_back = [&moved]() {
        bool whole = true;
        // The new file is removed first, because QFile::rename does not overwrite. A file with an
        // empty backup did not exist before, so removing it is enough.
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            QFile::remove(it->target);
            if (!it->backup.isEmpty() && !QFile::rename(it->backup, it->target))
                whole = false;
        }
        return whole;
    };
    const auto give_up = [&](const QString &name) {
        // The result goes on to fail as drop_backups: the backups are deleted only when every file
        // is back in place.
        const bool restored = roll_back();
        if (!restored)
            write_log(QStringLiteral("Files could not be put back; their copies are kept in ") + backup_name());
        fail(pass, tr("файл %1 не удалось заменить").arg(name), restored);
    };
    if (!QDir().mkpath(backup_path(QString()))) {
        fail(pass, tr("не удалось создать папку %1").arg(backup_path(QString())));
        return;
    }
    for (const QString &name : qAsConst(pass->fetch)) {
        const QString target = file_path(name);
        const bool is_program = name == pass->app_name;
        // The running program is moved aside beside itself (a running file may be renamed but
        // not always moved or deleted); the next start removes it as a "*.tmp" file.
        const QString backup = is_program ? target + QStringLiteral(".tmp.tmp") : backup_path(name);
        // For a file that did not exist before: the owner may read and write, the others only
        // read. An existing file keeps its own permissions.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                         | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
        Moved step{target, QString()};
        // A folder of that name is not replaced by a file (its content would go with the staging folder).
        if (QFileInfo(target).isDir()) {
            give_up(name);
            return;
        }
        if (QFileInfo::exists(target)) {
            permissions = QFile::permissions(target);
            // A backup left by an earlier pass would make the rename fail.
            QFile::remove(backup);
            // If this rename fails the file is still in place, so it is not added to moved and
            // only the earlier files are put back.
            if (!QFile::rename(target, backup)) {
                give_up(name);
                return;
            }
            step.backup = backup;
        }
        if (!QFile::rename(staging_path(name), target)) {
            // This one is put back with the others.
            moved.append(step);
            give_up(name);
            return;
        }
        moved.append(step);
        // The staged file was created as plain data without execute rights, and the program could
        // not be started without them on Unix.
        if (is_program)
            permissions |= QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(target, permissions);
        write_log(QStringLiteral("File installed: ") + name);
    }
    // The old program lies beside the new one and not in the backup folder, so it outlasts this
    // and waits for the next start.
    remove_staging();
    const QString &app = pass->app_name;
    update_lock[app] = false;
    pass->handler(app + QStringLiteral(" update - OK "), step_ok);
    if (all_unlocked())
        write_log(QStringLiteral("need reboot. update_lock[_filename]=false"));
    pass->handler(QStringLiteral("update - try reboot"), restart_needed);
}

// The common end of a pass that fails after the checks. The lock is released before the handler is
// called, so the handler already finds it free.
void update_http::fail(const std::shared_ptr<Pass> &pass, const QString &reason, bool drop_backups)
{
    write_log(QStringLiteral("Update not installed: ") + reason);
    remove_staging(drop_backups);
    update_lock[pass->app_name] = false;
    pass->handler(reason, install_failed);
}
