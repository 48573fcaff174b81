#pragma once

// A socat pseudo-terminal pair: what is written on one end comes out of the other.

#include <QProcess>
#include <QStringList>

class PtyPair
{
public:
    PtyPair()
    {
        socat.setReadChannel(QProcess::StandardError); // socat names the ptys on stderr
        socat.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
        if (!socat.waitForStarted(3000))
            return;
        QByteArray err;
        while (ends.size() < 2 && socat.waitForReadyRead(3000)) {
            err += socat.readAllStandardError();
            ends.clear();
            for (const QByteArray &line : err.split('\n'))
                if (line.contains("PTY is "))
                    ends << QString::fromUtf8(line.mid(line.indexOf("PTY is ") + 7)).trimmed();
        }
    }
    ~PtyPair() { stop(); }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool ok() const { return ends.size() == 2; }
    // Ends the pair: both ends see their peer vanish.
    void stop()
    {
        if (socat.state() == QProcess::NotRunning)
            return;
        socat.terminate();
        if (!socat.waitForFinished(3000))
            socat.kill();
        socat.waitForFinished(3000);
    }

    QStringList ends;

private:
    QProcess socat;
};
