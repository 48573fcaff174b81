#pragma once

// The local firmware database "updates.db3" beside the program: pairs of an older and a
// newer meter firmware image. For the connected meter's version it finds the pair that fits
// and writes the images it needs into the folder "updates". The database is only read.

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class DB_FW_Controller : public QObject
{
    Q_OBJECT

public:
    explicit DB_FW_Controller(QObject *parent = nullptr);
    ~DB_FW_Controller() override;

    // 0: the meter runs the pair's old version (old and new image written); 1: its version
    // lies between the pair's versions (new image written); 2: nothing to offer.
    int check_firmware_update();
    // Paths written by the last check; empty when not written.
    QString get_old_fw_fname() const { return old_fw_fname; }
    QString get_new_fw_fname() const { return new_fw_fname; }

public slots:
    void set_version_communication_soft_raw(QByteArray ver_raw) { version_raw = ver_raw; }

private:
    struct Row
    {
        QByteArray sw_ver_old;
        QByteArray sw_ver_new;
        QByteArray fw_old;
        QByteArray fw_new;
        QString desc;
        int active = 0;
    };

    bool open_database();
    int lookup();
    // Writes the image under the name made from the version; the path, or empty.
    QString write_image(const QByteArray &version, const QByteArray &image, const char *suffix);

    QSqlDatabase db;
    QByteArray version_raw;
    QString old_fw_fname;
    QString new_fw_fname;
    bool missing_reported = false;
};
