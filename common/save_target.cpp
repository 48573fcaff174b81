#include "common/save_target.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

SaveTarget::SaveTarget(const QString &target_path) : target(QFileInfo(target_path).absoluteFilePath())
{
    const QFileInfo info(target);
    temp.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                         + QStringLiteral(".XXXXXX"));
    if (info.fileName().isEmpty() || !temp.open())
        return;
    temp_name = temp.fileName();
    temp.close();
    ready = true;
}

// QTemporaryFile removes the file unless commit() moved it away.
SaveTarget::~SaveTarget() = default;

bool SaveTarget::commit()
{
    if (!ready)
        return false;
    // QTemporaryFile makes the file private to its owner; a saved document is not a secret.
    QFile::setPermissions(temp_name,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename(2) replaces an existing target atomically; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(temp_name).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    ready = false;
    return true;
}
