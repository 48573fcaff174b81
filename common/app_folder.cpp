/*
 * Finds the application folder through a replaceable AppFolder, asked again at each lookup, so a
 * replacement shows at the next call. Each ScopedAppFolder saves the one it displaced, so nested
 * ones must be destroyed in reverse order.
 */
#include "common/app_folder.h"

#include "common/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
using AppFolderSeam = Seam<AppFolder, SystemAppFolder>;
}

AppFolder::~AppFolder() = default;

QString SystemAppFolder::path() const
{
    return choose(QCoreApplication::applicationDirPath());
}

QString SystemAppFolder::choose(const QString &beside)
{
    const QFileInfo info(beside);
    if (info.isDir() && info.isWritable())
        return info.absoluteFilePath();
    // An installed program's folder is read-only for its users.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Creates missing parent folders too, and changes nothing when the folder already exists.
    QDir().mkpath(user);
    return QFileInfo(user).absoluteFilePath();
}

// The path is made absolute before the object is installed, so a later change of working directory
// does not move it.
ScopedAppFolder::ScopedAppFolder(const QString &folder)
    : folder(QFileInfo(folder).absoluteFilePath()), previous(set_app_folder(this))
{
}

ScopedAppFolder::~ScopedAppFolder()
{
    set_app_folder(previous);
}

QString app_folder()
{
    return AppFolderSeam::current().path();
}

QString app_file_path(const QString &name)
{
    return app_folder() + QLatin1Char('/') + name;
}

AppFolder *set_app_folder(AppFolder *f)
{
    return AppFolderSeam::install(f);
}

QString application_dir_path()
{
    QString path = app_folder();
    // A root folder such as "/" already ends in a separator.
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}
