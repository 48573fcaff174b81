#pragma once

// The program's self-update from the cloud's file service. An update installs whole or not at
// all: every file that differs is fetched into a staging folder beside the program and checked
// against the service's MD5 (always for the program file, where given for the others); only then
// are they moved into place, and a failed move puts back what was moved.

#include "app/http_api.h"

#include <QCoreApplication>
#include <QMap>
#include <QNetworkReply>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class update_http : public http_api
{
    Q_DECLARE_TR_FUNCTIONS(update_http)

public:
    // update_error: the service could not be asked (list or the program's MD5); install_failed:
    // the update was refused or could not be put in place, the text says why for the user.
    enum state {
        up_to_date = 0,
        downloading = 1,
        restart_needed = 2,
        update_error = 3,
        step_ok = 4,
        install_failed = 5
    };
    using handler_t = std::function<void(QString, state)>;

    struct Waits
    {
        int list_ms = 300000;
        int md5_ms = 120000;
        int file_ms = 300000;
    };

    // folder: where the program's files are; empty means the executable's own folder.
    explicit update_http(const QString &folder = QString());
    ~update_http();

    // Removes "*.tmp" files and a staging folder an interrupted pass left in the program's folder
    // (not the copies of files a failed update could not put back).
    void remove_tmp_files();
    static QString staging_name() { return QStringLiteral(".update_staging"); }
    // Where the replaced files wait until the update is in place.
    static QString backup_name() { return QStringLiteral(".update_backup"); }
    void set_app_path(QStringView path) { app_path = path.toString(); }
    QString folder() const { return folder_; }
    void set_folder(const QString &folder) { folder_ = folder; }
    void set_waits(const Waits &w) { waits = w; }

    void get_file_list(std::function<void(request, QStringList)> callback);
    void get_md5(const QString &name, std::function<void(request, QString)> callback);
    void get_file(const QString &name, std::function<void(request, QByteArray)> callback);
    void check_and_update(QString app_name, handler_t handler);
    bool all_unlocked() const;
    // A pass is between its start and its closing state.
    bool is_running() const { return !all_unlocked(); }
    void write_log(const QString &text);
    void write_log(const QStringList &lines);

    // A name from the service that stays in the program's folder: no separators, no "..".
    static bool is_plain_file_name(const QString &name);

    // The readers of the service's replies (in cloud_replies.cpp, apart from the requests): what
    // a finished reply gives its callback, and the update log's lines about it.
    template <class T> struct reading
    {
        request result = request_failed;
        T value{};
        QStringList log;
    };
    // The HTTP status a reply stands for: none when the link failed. A connection lost or aborted
    // after the status line leaves a partial body behind a 200: the errors below 100 are those of
    // the link, not of the HTTP answer.
    static QVariant answer_status(const QVariant &status, QNetworkReply::NetworkError error);
    static reading<QStringList> read_file_list(const QVariant &status, const QByteArray &body);
    static reading<QString> read_md5(const QVariant &status, const QByteArray &body);
    // The file is sent in base64.
    static reading<QByteArray> read_file(const QVariant &status, const QByteArray &body);
    // The listed files a pass checks besides the program: each once, in the list's order, plain
    // names only and never the pass's own folders; refused gets the names left out for that.
    static QStringList other_files(QStringList names, const QString &app_name, QStringList &refused);

private:
    struct Pass;
    // GET of base_url + path over a verified TLS connection; anything else fails at once.
    void get_raw(const QString &path, int watchdog, std::function<void(QVariant, QByteArray)> done);
    void check_step(const std::shared_ptr<Pass> &pass, request result, const QString &md5);
    // Asks the MD5 of the other files one after the other.
    void ask_next_md5(const std::shared_ptr<Pass> &pass);
    // Downloads what differs into the staging folder, one file after the other.
    void fetch_next(const std::shared_ptr<Pass> &pass);
    void install(const std::shared_ptr<Pass> &pass);
    // drop_backups false: a file could not be put back, and the copies stay for the user.
    void fail(const std::shared_ptr<Pass> &pass, const QString &reason, bool drop_backups = true);
    QString file_path(const QString &name) const;
    QString staging_path(const QString &name = QString()) const;
    QString backup_path(const QString &name) const;
    void remove_staging(bool with_backups = true);

    QMap<QString, bool> update_lock;
    QString app_path;
    QString folder_;
    Waits waits;
};
