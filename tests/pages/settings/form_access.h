#pragma once

// Reaches a form's widgets by object name; a missing one stops the test at once.

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
