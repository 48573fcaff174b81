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

// A scripted device on the far end of a pair; the connector under test opens near_end().
template <class Peer>
struct PeerOnPair
{
    PtyPair pair;
    Peer peer;

    template <class... Args>
    explicit PeerOnPair(Args &&...args) : peer(pair.ok() ? pair.ends[0] : QString(), std::forward<Args>(args)...)
    {
    }
    // False when socat is missing or the far end does not open.
    bool ok() { return pair.ok() && peer.open(); }
    QString near_end() const { return pair.ends.value(1); }
};
