#pragma once

// A test's way to a widget by its object name: a missing one ends the test program at once,
// naming it, rather than crashing on a null pointer later.

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T> T *named(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}
