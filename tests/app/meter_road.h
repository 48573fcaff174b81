#pragma once

// The program against meter-sim over loopback TCP: a simulator child, the connect-and-identify
// road through the connection panel, and screenshots for the tests that take them.

#include "app/main_window.h"
#include "dlms/data_info_controller.h"
#include "pages/info/widget_info.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/widget_log.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/meter_sim/meter_process.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

inline constexpr int read_timeout_ms = 20000;

inline QString fixture(const char *name)
{
    return QStringLiteral(METER_SIM_FIXTURE_DIR "/") + QString::fromLatin1(name);
}

inline QString field(MainWindow &w, const char *name)
{
    auto *e = w.info_page()->findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<none>");
}

// The load profile's newest `rows` chosen on the profiles tab, made current.
inline widget_log *choose_load_profile(MainWindow &w, int rows)
{
    auto *profiles = w.findChild<widget_log *>();
    w.meter_tabs().setCurrentWidget(profiles);
    auto *combo = profiles->findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(15u));
    profiles->findChild<QRadioButton *>("radio_count")->setChecked(true);
    profiles->findChild<QSpinBox *>("spin_count")->setValue(rows);
    return profiles;
}

// A command to a meter-sim child started with --control; true on "ok".
inline bool meter_command(QProcess &process, const QString &text)
{
    process.write(text.toUtf8() + '\n');
    QByteArray reply;
    while (!reply.contains('\n') && process.waitForReadyRead(3000))
        reply += process.readAllStandardOutput();
    return reply.trimmed() == "meter-sim: ok";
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
    bool command(const QString &text) { return meter_command(process, text); }
    // An attribute's A-XDR bytes in hexadecimal ("20 0.0.13.0.0.255 7"), as the meter holds
    // them (the one meter of --keep-state); empty when it has no such attribute.
    QString value(const QString &attribute)
    {
        process.write("get " + attribute.toUtf8() + '\n');
        QByteArray reply;
        while (!reply.contains('\n') && process.waitForReadyRead(3000))
            reply += process.readAllStandardOutput();
        const QByteArray head = "meter-sim: value ";
        reply = reply.trimmed();
        return reply.startsWith(head) ? QString::fromLatin1(reply.mid(head.size())) : QString();
    }
};

// The identification read after a connect has ended: the serial number shown and the state
// `ready` ("Готов" in the Russian mode).
inline bool identified(MainWindow &w, const QString &ready = QStringLiteral("Готов"))
{
    return wait_until(
        [&] {
            return w.state_text() == ready && !w.identification_reader()->transmitt()
                   && !field(w, "le_meter_serial_number").isEmpty();
        },
        read_timeout_ms);
}

// The connect button pressed, then the identification read ended.
inline bool first_read_ends(WindowRig &rig, const QString &ready = QStringLiteral("Готов"))
{
    rig.connect_button().click();
    return identified(*rig.window, ready);
}

// Connects through the panel and waits for the first read to end.
inline bool connect_and_read(WindowRig &rig)
{
    MainWindow &w = rig.open();
    w.resize(1400, 1000);
    w.show();
    return first_read_ends(rig);
}

// Connects through the panel of an open window: true once the identification read has ended
// and the window rests at "Готов" with its tabs free (it stays there until the test acts).
inline bool identify(WindowRig &rig)
{
    MainWindow &w = *rig.window;
    QSignalSpy ended(w.identification_reader(), &DataInfoController::signal_end_of_read);
    rig.connect_button().click();
    return ended.wait(read_timeout_ms)
           && wait_until(
               [&] { return !w.is_tabs_locked() && w.state_text() == QStringLiteral("Готов"); },
               read_timeout_ms);
}

// Connects and identifies; the page of that type, nullptr when the first read does not end.
// The serial-number check before a later read gets its answer before any repeat: a repeat's
// late answer would reach the page as the answer of its first request.
template <typename Page> Page *connected_page(WindowRig &rig)
{
    if (!connect_and_read(rig))
        return nullptr;
    MainWindow &w = *rig.window;
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    return w.findChild<Page *>();
}

// Waits until the page has ended its read (tabs given back); `start` begins it.
template <typename Page, typename Start> Page *wait_read(Page *page, Start start)
{
    if (!page)
        return nullptr;
    QSignalSpy done(page, &Page::signal_disable_tab_kn);
    start();
    if (!wait_until([&] { return !done.isEmpty() && !done.last().at(0).toBool() && !page->is_reading(); },
                    read_timeout_ms))
        return nullptr;
    QTest::qWait(50); // the window handles the end of the read
    return page;
}

// As wait_read for a long read: the event loop runs freely until the page gives the tabs
// back, without the polling pause between exchanges that would set the pace of the read.
template <typename Page, typename Start> Page *run_read(Page *page, Start start, int timeout_ms)
{
    if (!page)
        return nullptr;
    QEventLoop loop;
    bool ended = false;
    const QMetaObject::Connection end
        = QObject::connect(page, &Page::signal_disable_tab_kn, &loop, [&](bool disable, int) {
              if (!disable && !page->is_reading()) {
                  ended = true;
                  loop.quit();
              }
          });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeout_ms);
    start();
    if (!ended)
        loop.exec();
    QObject::disconnect(end);
    return ended ? page : nullptr;
}

// Connects and identifies, then, with the page's tab current and `choose` run on the page,
// starts the read action and waits until the page has ended its read. Nullptr when either
// does not happen in time.
template <typename Page, typename Choose>
Page *read_on_tab(WindowRig &rig, Choose choose)
{
    Page *page = connected_page<Page>(rig);
    if (!page)
        return nullptr;
    MainWindow &w = *rig.window;
    w.meter_tabs().setCurrentWidget(page);
    choose(*page);
    return wait_read(page, [&] { w.slot_action_read_data(); });
}

// Connects and identifies, then opens the page's tab, whose change reads it.
template <typename Page> Page *read_by_opening_tab(WindowRig &rig)
{
    Page *page = connected_page<Page>(rig);
    return wait_read(page, [&] { rig.window->meter_tabs().setCurrentWidget(page); });
}

// meter-sim with the fixture and the window set to reach it over TCP (client 32).
struct TcpSession
{
    TcpMeter meter;
    WindowRig rig;

    explicit TcpSession(const char *fixture_name, const QStringList &extra = {}) : meter(fixture_name, extra)
    {
        if (meter.port > 0)
            rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    }
};

// A meter-sim child whose trace the test reads back.
struct TracedMeter
{
    QTemporaryDir dir;
    TcpMeter meter;

    explicit TracedMeter(const char *fixture_name, const QStringList &extra = {})
        : meter(fixture_name, QStringList{"--trace", dir.filePath("trace.txt")} + extra)
    {
    }
    int port() const { return meter.port; }
    QStringList trace() const
    {
        QFile f(dir.filePath("trace.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The trace lines that contain the text, from line `from` on.
    QStringList lines_with(const QString &text, int from = 0) const
    {
        QStringList out;
        const QStringList all = trace();
        for (int i = from; i < all.size(); ++i)
            if (all[i].contains(text))
                out << all[i];
        return out;
    }
};

// A traced meter and the window connected to it, identification done.
struct Session
{
    TracedMeter meter;
    WindowRig rig;
    bool ready = false;

    // Client 32 reads; 48 with the high secret also writes.
    explicit Session(const char *fixture_name, int client = 32) : meter(fixture_name)
    {
        if (meter.port() <= 0)
            return;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), client,
                             client == 48 ? "1234567812345678" : "12345678");
        ready = connect_and_read(rig);
        // The serial-number check of a tab's read gets its answer before its first retry: the
        // shortened schedule would otherwise reconnect before the meter has answered.
        if (ready) {
            MainWindowWaits waits = short_waits();
            waits.serial_retry_ms = 5000;
            rig.window->set_waits(waits);
        }
    }
    MainWindow &window() { return *rig.window; }
    widget_meter_settings &page() { return *rig.window->settings_page(); }
};

inline int row_of(widget_meter_settings &page, int page_index)
{
    for (int row = 0; row < page.pages_list()->count(); ++row)
        if (page.pages_list()->item(row)->data(Qt::UserRole).toInt() == page_index)
            return row;
    return -1;
}

// Switches to the settings tab and waits for its read to end.
inline bool settings_tab_read(MainWindow &w)
{
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    return wait_until(
        [&] {
            return w.progress() == 100 && !w.settings_page()->is_requesting() && !w.is_tabs_locked()
                   && w.state_text() == QStringLiteral("Готов");
        },
        read_timeout_ms);
}

// The settings page's exchange started last has ended.
inline bool exchange_ended(MainWindow &w)
{
    return wait_until(
        [&] { return w.progress() == 100 && !w.settings_page()->is_requesting() && !w.is_tabs_locked(); },
        read_timeout_ms);
}
