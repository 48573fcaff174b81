#pragma once

// Starting another program, behind an interface so that tests see the start instead of a
// second process (the self-update restart).

#include "common/seam.h"

#include <QString>
#include <QStringList>

class ProcessLauncher
{
public:
    virtual ~ProcessLauncher();
    // Starts the program detached; false when it could not be started.
    virtual bool start_detached(const QString &program, const QStringList &arguments) = 0;
};

class QtProcessLauncher : public ProcessLauncher
{
public:
    bool start_detached(const QString &program, const QStringList &arguments) override;
};

using ProcessLauncherSeam = Seam<ProcessLauncher, QtProcessLauncher>;

inline ProcessLauncher &process_launcher()
{
    return ProcessLauncherSeam::current();
}
