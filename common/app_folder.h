#pragma once

// Where the program keeps the files that sit beside it: the executable's folder when it is
// writable, else the per-user application data folder. One place decides it, behind an
// interface so that tests point it at a temporary folder (ScopedAppFolder).

#include <QString>

class AppFolder
{
public:
    virtual ~AppFolder();
    // Absolute path without a trailing separator.
    virtual QString path() const = 0;
};

class SystemAppFolder : public AppFolder
{
public:
    QString path() const override;
    // The folder chosen for an executable in beside.
    static QString choose(const QString &beside);
};

// Installs a fixed folder as the application folder while it lives.
class ScopedAppFolder : public AppFolder
{
public:
    explicit ScopedAppFolder(const QString &folder);
    ~ScopedAppFolder() override;
    ScopedAppFolder(const ScopedAppFolder &) = delete;
    ScopedAppFolder &operator=(const ScopedAppFolder &) = delete;

    QString path() const override { return folder; }

private:
    QString folder;
    AppFolder *previous = nullptr;
};

QString app_folder();
// app_folder() + "/" + name.
QString app_file_path(const QString &name);
// app_folder() ending in the platform's directory separator, for paths built by appending.
QString application_dir_path();
// Installs f (not owned; nullptr restores the system one) and returns the previous one.
AppFolder *set_app_folder(AppFolder *f);
