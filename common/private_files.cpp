/*
 * Keeps files to their owner's permissions and manages the per-user key kept in one of them.
 * user_secret_key reads the key file or, only when none exists, creates it; failures yield an
 * empty array, which tells the caller to do without the user key. The path comes from
 * user_key_file_path on each call, so moving the file affects the next call.
 */
#include "common/private_files.h"

#include "common/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <openssl/rand.h>

namespace {
constexpr int user_key_size = 32;
constexpr QFile::Permissions owner_only
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The one override shared by the getter and the setter; empty means the default location.
QString &moved_key_path()
{
    static QString path;
    return path;
}
} // namespace

bool restrict_to_owner(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    // Opening with WriteOnly truncates, so only a missing file is opened; an existing one keeps
    // its content and just has its permissions changed.
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
    }
    return file.setPermissions(owner_only);
}

bool restrict_settings_to_owner(const QSettings &settings)
{
#ifdef Q_OS_WIN
    if (settings.format() == QSettings::NativeFormat)
        return true;
#endif
    return restrict_to_owner(settings.fileName());
}

QString user_key_file_path()
{
    if (!moved_key_path().isEmpty())
        return moved_key_path();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("credentials.key"));
}

void set_user_key_file_path(const QString &path)
{
    moved_key_path() = path;
}

QByteArray user_secret_key()
{
    const QString path = user_key_file_path();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        // One byte more than a key is asked for, so that a longer file shows up as 33 bytes and is
        // rejected instead of being cut to 32.
        const QByteArray key = existing.read(user_key_size + 1);
        if (key.size() == user_key_size) {
            existing.setPermissions(owner_only);
            return key;
        }
        // A damaged key file is not replaced: the values made under it would be lost for good.
        qCWarning(lc_common) << "The key file has the wrong length; the built-in key is used:" << path;
        return QByteArray();
    }
    // A file that exists but did not open may hold a good key, so it is left in place; only a
    // missing file leads on to a new key.
    if (existing.exists()) {
        qCWarning(lc_common) << "The key file cannot be read; the built-in key is used:" << path;
        return QByteArray();
    }
    QByteArray key(user_key_size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), key.size()) != 1)
        return QByteArray();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside the target and renames on commit, so a failed write leaves no
    // partial key file at this path.
    QSaveFile file(path);
    // The temporary file is narrowed before the key goes in.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(owner_only) || file.write(key) != key.size()
        || !file.commit()) {
        qCWarning(lc_common) << "The key file cannot be made; the built-in key is used:" << path;
        return QByteArray();
    }
    return key;
}
