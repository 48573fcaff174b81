#pragma once

// Collects every message (debug lines included) while alive; other messages still reach the
// previous handler, and debug lines do too when TEST_LOG_VERBOSE is set.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        clear();
        previous() = qInstallMessageHandler(capture);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return stored();
    }
    bool contains(const QString &text) const { return count(text) > 0; }
    int count(const QString &text) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(text);
        return n;
    }
    void clear()
    {
        QMutexLocker lock(&mutex());
        stored().clear();
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &stored()
    {
        static QStringList l;
        return l;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&mutex());
            stored() << message;
        }
        if (previous() && (type != QtDebugMsg || qEnvironmentVariableIsSet("TEST_LOG_VERBOSE")))
            previous()(type, context, message);
    }
};
