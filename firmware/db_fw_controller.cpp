/*
 * Finds a firmware pair for the stored version text in a local SQLite file and writes the images
 * an update needs to disk. One check clears the old paths, opens the file read-only, queries by
 * version prefix, picks a row, compares versions and closes the connection again. The version text
 * has to be set before the check, because both the query and the comparisons start from it. The
 * outcome is the returned code together with two path members, and a path stays empty when its
 * image was not written.
 */
#include "firmware/db_fw_controller.h"

#include "common/app_folder.h"
#include "common/constants.h"
#include "common/version.h"
#include "firmware/log.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString table_name = QStringLiteral("firmwares");

// The four parts of a version text, each cut at its first zero byte; empty unless there are
// exactly four parts of decimal digits, since they become a file name.
QString image_name_digits(const QByteArray &version)
{
    const QList<QByteArray> parts = version.split('.');
    if (parts.size() != 4)
        return {};
    QString digits;
    for (QByteArray part : parts) {
        const int zero = part.indexOf('\0');
        if (zero >= 0)
            part.truncate(zero);
        if (part.isEmpty())
            return {};
        for (char c : part) {
            if (c < '0' || c > '9')
                return {};
        }
        digits += QString::fromLatin1(part);
    }
    return digits;
}

// The start of a version as a LIKE pattern that matches it literally.
QString version_prefix_pattern(const QByteArray &prefix)
{
    QString pattern;
    for (const QChar c : QString::fromLatin1(prefix)) {
        // The backslash is escaped too, since the query names it as its ESCAPE character: "1_2"
        // becomes "1\_2%".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

} // namespace

DB_FW_Controller::DB_FW_Controller(QObject *parent) : QObject(parent) { }

DB_FW_Controller::~DB_FW_Controller()
{
    db.close();
}

bool DB_FW_Controller::open_database()
{
    // A registration made by an earlier check is replaced.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        // The member handle has to let go of the connection before removeDatabase(), which expects
        // no handle still using it.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
    // Opening a missing file would create it empty: no database is no offer.
    const QString path = app_folder() + QDir::separator() + firmware_db_file_name;
    if (!QFileInfo(path).isFile()) {
        // Logged once for as long as the file stays missing; the flag is reset when the file is
        // found again.
        if (!missing_reported)
            qCDebug(lc_firmware).noquote() << "No firmware database:" << path;
        missing_reported = true;
        return false;
    }
    missing_reported = false;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    // Name and options take effect at open(), so both are set before it.
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        qCDebug(lc_firmware).noquote() << "Can't connect to database:" << db.lastError().text();
        qCDebug(lc_firmware) << "Error on check firmware update from data base";
    }
    return db.isOpen();
}

int DB_FW_Controller::check_firmware_update()
{
    // Cleared first, so a check that ends early leaves no paths of an earlier one.
    old_fw_fname.clear();
    new_fw_fname.clear();
    int result = 2;
    if (open_database())
        result = lookup();
    // The query lives inside lookup(), so no statement is still using the connection here.
    db.close();
    return result;
}

int DB_FW_Controller::lookup()
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT * FROM ") + table_name
                  + QStringLiteral(" WHERE sw_ver_old LIKE :ver ESCAPE '\\'"));
    // Bound as text: SQLite's LIKE matches no text column against a blob pattern.
    query.bindValue(QStringLiteral(":ver"), version_prefix_pattern(version_raw.left(5)));
    QList<Row> rows;
    if (!query.exec()) {
        qCDebug(lc_firmware).noquote() << "Error on execute SQL query:" << query.lastError().text()
                                       << ". Last Query:" << query.lastQuery();
    } else {
        while (query.next()) {
            Row row;
            row.sw_ver_old = query.value(QStringLiteral("sw_ver_old")).toByteArray();
            row.sw_ver_new = query.value(QStringLiteral("sw_ver_new")).toByteArray();
            row.fw_old = query.value(QStringLiteral("fw_old")).toByteArray();
            row.fw_new = query.value(QStringLiteral("fw_new")).toByteArray();
            row.desc = query.value(QStringLiteral("desc")).toString();
            row.active = query.value(QStringLiteral("active")).toInt();
            rows.append(row);
        }
    }

    Row chosen;
    // A single match is taken even when its old version differs from the meter's, which makes
    // result 1 possible. Among several rows only an exact old version counts; without one, chosen
    // keeps its empty fields.
    if (rows.size() == 1) {
        chosen = rows.first();
    } else {
        for (const Row &row : rows) {
            if (row.sw_ver_old == version_raw) {
                chosen = row;
                break;
            }
        }
    }

    const Version_Communication_Soft current = version_from_full_string(version_raw);
    const Version_Communication_Soft newer = version_from_full_string(chosen.sw_ver_new);
    if (!(current < newer))
        return 2;
    const Version_Communication_Soft older = version_from_full_string(chosen.sw_ver_old);
    if (current == older) {
        old_fw_fname = write_image(chosen.sw_ver_old, chosen.fw_old, "_old.bin");
        new_fw_fname = write_image(chosen.sw_ver_new, chosen.fw_new, "_new.bin");
        return 0;
    }
    // Here older < current < newer, so the old image does not describe what the meter runs and is
    // not written.
    if (current > older) {
        new_fw_fname = write_image(chosen.sw_ver_new, chosen.fw_new, "_new.bin");
        return 1;
    }
    return 2;
}

QString DB_FW_Controller::write_image(const QByteArray &version, const QByteArray &image, const char *suffix)
{
    const QString digits = image_name_digits(version);
    if (digits.isEmpty())
        return {};
    QDir(app_folder()).mkdir(updates_dir_name);
    const QString folder = QDir(app_file_path(updates_dir_name)).absolutePath();
    const QString path = folder + QDir::separator() + QStringLiteral("tl") + digits + QLatin1String(suffix);
    // QSaveFile puts the data under the final name at commit(), so a failed write leaves no
    // partial image there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit()) {
        qCDebug(lc_firmware).noquote() << "Can't save firmware!" << file.errorString();
        return {};
    }
    return path;
}
