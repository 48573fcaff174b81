#pragma once

// Collects every log line (the message text) while alive; other than debug lines, they still
// reach the handler installed before.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture()
    {
        clear();
        previous_handler() = qInstallMessageHandler(capture);
    }
    ~LogCapture() { qInstallMessageHandler(previous_handler()); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return log_lines();
    }
    bool contains(const QString &text) const { return count(text) > 0; }
    // Lines that contain the text.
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
        log_lines().clear();
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &log_lines()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler &previous_handler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&mutex());
            log_lines() << message;
        }
        if (type != QtDebugMsg && previous_handler())
            previous_handler()(type, context, message);
    }
};
