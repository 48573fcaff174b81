#pragma once

// A settings store of its own for each test: the application names that place it, and the
// store's folder in a temporary directory, removed when the test ends.

#include <QCoreApplication>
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
    }
    // The file the store writes.
    QString file() const { return QSettings().fileName(); }
    void set(const QString &key, const QVariant &value)
    {
        QSettings s;
        s.setValue(key, value);
        s.sync();
    }
};
