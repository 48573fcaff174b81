/*
 * Starts a program through QProcess::startDetached, so it keeps running after the caller exits.
 */
#include "common/process_launcher.h"

#include <QProcess>

ProcessLauncher::~ProcessLauncher() = default;

bool QtProcessLauncher::start_detached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
