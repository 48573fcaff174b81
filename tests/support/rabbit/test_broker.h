#pragma once

// The broker that broker.sh started for the test suite, and the scripted network-server
// peer (lumo-peer) on it. Found through LUMO_BROKER_DIR, LUMO_BROKER_SCRIPT and LUMO_PEER.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextStream>

struct TestBroker
{
    QMap<QString, QString> env;
    bool valid = false;

    TestBroker()
    {
        QFile f(QDir(qEnvironmentVariable("LUMO_BROKER_DIR")).filePath("broker.env"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const int eq = line.indexOf('=');
            if (eq > 0)
                env.insert(line.left(eq), line.mid(eq + 1));
        }
        valid = env.contains("BROKER_AMQPS_PORT");
    }

    QString password() const { return env.value("BROKER_PASSWORD"); }
    QString certs() const { return env.value("BROKER_CERTS"); }
    QString url(bool tls, const QString &host = "127.0.0.1", int port = 0) const
    {
        if (port == 0)
            port = env.value(tls ? "BROKER_AMQPS_PORT" : "BROKER_AMQP_PORT").toInt();
        return QString("%1://%2:%3@%4:%5")
            .arg(tls ? "amqps" : "amqp", env.value("BROKER_USER"), password(), host)
            .arg(port);
    }
    // rabbitmqctl against the broker; its exit code.
    int ctl(const QStringList &args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(qEnvironmentVariable("LUMO_BROKER_SCRIPT"),
                QStringList{"ctl", qEnvironmentVariable("LUMO_BROKER_DIR")} + args);
        p.waitForFinished(60000);
        return p.exitCode();
    }
};

// lumo-peer as a child process: lines of stdout collected, commands on stdin.
class TestPeer
{
public:
    explicit TestPeer(const QString &url)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(qEnvironmentVariable("LUMO_PEER"), {"--url", url});
    }
    ~TestPeer()
    {
        process.write("quit\n");
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }

    // The first unread line starting with prefix (the rest of it), waiting up to timeout_ms;
    // the lines before it are consumed.
    QString wait_for(const QString &prefix, int timeout_ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                seen << line;
                if (line.startsWith(prefix))
                    return line.mid(prefix.size()).trimmed();
            }
            if (t.elapsed() > timeout_ms)
                return QString();
            QTest::qWait(10);
        }
    }
    // Consumes the lines received so far.
    void drain()
    {
        QTest::qWait(0);
        while (process.canReadLine())
            seen << QString::fromUtf8(process.readLine()).trimmed();
    }
    // Sends a command and waits for its confirmation.
    bool command(const QString &line)
    {
        process.write((line + "\n").toUtf8());
        return !wait_for("ok " + line.section(' ', 0, 0)).isNull();
    }

    QProcess process;
    QStringList seen;
};
