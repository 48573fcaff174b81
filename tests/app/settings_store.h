#pragma once

// A settings store of its own for each test: the application names that place it, and the
// store's folder in a temporary directory, removed when the test ends. The per-user key file of
// the stored secrets goes there too.

#include "common/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

struct ScopedSettingsStore
{
    QTemporaryDir dir;

    ScopedSettingsStore()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Orvenn"));
        QCoreApplication::setApplicationName(QStringLiteral("Configurator Talmir"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        set_user_key_file_path(key_file());
    }
    ~ScopedSettingsStore() { set_user_key_file_path(QString()); }
    QString key_file() const { return QDir(dir.path()).filePath(QStringLiteral("credentials.key")); }
    // The file the store writes.
    QString file() const { return QSettings().fileName(); }
    void set(const QString &key, const QVariant &value)
    {
        QSettings s;
        s.setValue(key, value);
        s.sync();
    }
};
