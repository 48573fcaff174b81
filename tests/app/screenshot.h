#pragma once

// With SCREENSHOT_DIR set (a run under Xvfb, say), a test saves what a window looks like.

#include <QString>
#include <QWidget>

inline void save_shot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + "/" + name);
}
