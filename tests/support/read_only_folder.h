#pragma once

// A folder that the test may not write into, and a guard that makes the permission checks
// bite when the tests run as root: while an UnprivilegedFiles guard lives, this thread's
// file-system access is checked as user "nobody" (setfsuid drops root's override for it).

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <unistd.h>

class ReadOnlyFolder
{
public:
    ReadOnlyFolder()
    {
        QDir(root.path()).mkdir(QStringLiteral("read_only"));
        // "nobody" must be able to reach the folder, only not write into it.
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(path(),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    QString path() const { return root.path() + QStringLiteral("/read_only"); }
    QString file(const QString &name) const { return path() + QLatin1Char('/') + name; }
    bool is_empty() const
    {
        return QDir(path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir root;
};

class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
    {
        if (geteuid() == 0) {
            previous = setfsuid(65534);
            active = true;
        }
    }
    ~UnprivilegedFiles()
    {
        if (active)
            setfsuid(previous);
    }
    UnprivilegedFiles(const UnprivilegedFiles &) = delete;
    UnprivilegedFiles &operator=(const UnprivilegedFiles &) = delete;

private:
    int previous = 0;
    bool active = false;
};
