#pragma once

// meter-sim as a child process on loopback TCP for the window's tests, and the window's
// connect-and-read from the connection panel (the tests that define METER_SIM_EXE).

#include "app/main_window.h"
#include "dlms/data_info_controller.h"
#include "pages/info/widget_info.h"
#include "tests/app/window_rig.h"
#include "tests/meter_sim/meter_process.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

constexpr int read_timeout_ms = 20000;

inline QString fixture(const char *name)
{
    return QStringLiteral(METER_SIM_FIXTURE_DIR "/") + QString::fromLatin1(name);
}

inline QString field(MainWindow &w, const char *name)
{
    auto *e = w.info_page()->findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<none>");
}

// A meter-sim child on loopback TCP.
struct TcpMeter
{
    QProcess process;
    int port = 0;

    explicit TcpMeter(const char *fixture_name, const QStringList &extra = {})
    {
        const QString line = meter_sim::startMeter(
            process, QStringList{"--tcp", "0", "--fixture", fixture(fixture_name)} + extra);
        if (line.startsWith("tcp 127.0.0.1:"))
            port = line.mid(14).toInt();
    }
    ~TcpMeter() { meter_sim::stop(process); }
    // A command of the control channel; true on "ok".
    bool command(const QString &text)
    {
        process.write(text.toUtf8() + '\n');
        QByteArray reply;
        while (!reply.contains('\n') && process.waitForReadyRead(3000))
            reply += process.readAllStandardOutput();
        return reply.trimmed() == "meter-sim: ok";
    }
};

inline void save_shot(QWidget &w, const QString &name)
{
    const QByteArray dir = qgetenv("SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Connects through the panel and waits for the first read to end.
inline bool connect_and_read(WindowRig &rig)
{
    MainWindow &w = rig.open();
    w.resize(1400, 1000);
    w.show();
    rig.connect_button().click();
    return QTest::qWaitFor(
        [&] {
            return w.state_text() == QStringLiteral("Готов") && !w.identification_reader()->transmitt()
                   && !field(w, "le_meter_serial_number").isEmpty();
        },
        read_timeout_ms);
}
