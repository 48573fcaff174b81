#pragma once

// The program's self-update from the cloud's file service: the listed files are fetched and
// put in place, and a differing executable is stored beside the running one, checked against
// the service's MD5, for the restart to swap in.

#include "app/http_api.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class update_http : public http_api
{
public:
    enum state { up_to_date = 0, downloading = 1, restart_needed = 2, update_error = 3, step_ok = 4 };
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

    void remove_tmp_files();
    void set_app_path(QStringView path) { app_path = path.toString(); }
    QString folder() const { return folder_; }
    void set_folder(const QString &folder) { folder_ = folder; }
    void set_waits(const Waits &w) { waits = w; }

    void get_file_list(std::function<void(request, QStringList)> callback);
    void get_md5(const QString &name, std::function<void(request, QString)> callback);
    void get_file(const QString &name, std::function<void(request, QByteArray)> callback);
    void check_and_update(QString app_name, handler_t handler);
    bool all_unlocked() const;
    void write_log(const QString &text);

    // A name from the service that stays in the program's folder: no separators, no "..".
    static bool is_plain_file_name(const QString &name);

private:
    struct Pass;
    // GET of base_url + path over a verified TLS connection; anything else fails at once.
    void get_raw(const QString &path, int watchdog, std::function<void(QVariant, QByteArray)> done);
    void file_step(const std::shared_ptr<Pass> &pass, const QString &name, request result, const QByteArray &bytes);
    void check_application(const std::shared_ptr<Pass> &pass);
    void check_step(const std::shared_ptr<Pass> &pass, request result, const QString &md5);
    void executable_step(const std::shared_ptr<Pass> &pass, request result, const QByteArray &bytes);
    QString file_path(const QString &name) const;
    // Writes through a temporary file renamed into place; false (logged) on failure.
    bool write_file(const QString &name, const QByteArray &bytes);

    QMap<QString, bool> update_lock;
    QString app_path;
    QString folder_;
    Waits waits;
};
