#pragma once

// The roads on which the line goes away during a page's read: which page is reading, meter-sim
// on a pseudo-terminal typed into the port chooser, the read started and the end checked.

#include "app/main_window.h"
#include "app/translation.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/connection_choosers.h"
#include "connection/device_connector.h"
#include "connection/tcp_connector.h"
#include "firmware/widget_update_fw.h"
#include "tests/app/meter_road.h"
#include "tests/app/read_start.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTranslator>
#include <QTest>
#include <memory>

inline int values_tab(MainWindow &w)
{
    return w.meter_tabs().isTabEnabled(TAB_VALUES_3F) ? TAB_VALUES_3F : TAB_VALUES_1F;
}

// A meter-sim child on a new pseudo-terminal, taking commands; ending it closes the line's far
// end.
struct PtyMeter
{
    QProcess process;
    QString path;

    QTemporaryDir dir;

    explicit PtyMeter(const char *fixture_name, const QStringList &extra = {})
    {
        const QString line = meter_sim::startMeter(
            process, QStringList{"--pty", "--keep-state", "--control", "--fixture", fixture(fixture_name),
                                 "--trace", dir.filePath("trace.txt")}
                         + extra);
        if (line.startsWith("pty "))
            path = line.mid(4);
    }
    ~PtyMeter() { meter_sim::stop(process); }
    // A command of the control channel (see TcpMeter); true on "ok".
    bool command(const QString &text) { return meter_command(process, text); }
    QStringList trace() const
    {
        QFile f(dir.filePath("trace.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Types a device path into the panel's serial port chooser, as a user does.
inline void type_port(WindowRig &rig, const QString &path)
{
    auto *chooser = rig.panel().findChild<ComPortViewerWgt *>();
    auto *combo = chooser->findChild<QComboBox *>();
    QVERIFY(combo->isEditable());
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), path);
    QCOMPARE(rig.panel().port_name(), path);
}

// The serial-number check before a tab's read waits for its answer before any repeat: this
// meter answers slowly.
inline void patient_serial_check(MainWindow &w)
{
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
}

// Opens the window, types the pty's path into the chooser, connects and waits for the
// identification read.
inline bool connect_over_pty(WindowRig &rig, const QString &path)
{
    rig.store_connection(CONNECTION_OPTICAL, QString(), 0, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    type_port(rig, path);
    rig.connect_button().click();
    return identified(w);
}

// Starts the read of a tab: the information, profile and journal tabs by the read action, the
// others by choosing them.
inline void start_read(MainWindow &w, int tab)
{
    if (tab != TAB_INFO && tab != TAB_PROFILES && tab != TAB_JOURNALS) {
        w.meter_tabs().setCurrentIndex(tab);
        return;
    }
    w.meter_tabs().setCurrentIndex(tab);
    WAIT_VERIFY_WITH_TIMEOUT(!w.is_tabs_locked(), read_timeout_ms);
    w.slot_action_read_data();
}

// The panel's TCP choosers pointed at another port, as the user types it.
inline void point_panel_at(WindowRig &rig, int port)
{
    for (auto *tcp : rig.panel().findChildren<RadioBtn_TCP *>())
        tcp->set_port(quint16(port));
}

// The TCP attempt time for one test, put back when it ends.
struct AttemptTime
{
    const int saved = TCP_HDLC_Connector::attempt_time_ms();
    explicit AttemptTime(int ms) { TCP_HDLC_Connector::set_attempt_time_ms(ms); }
    ~AttemptTime() { TCP_HDLC_Connector::set_attempt_time_ms(saved); }
    AttemptTime(const AttemptTime &) = delete;
    AttemptTime &operator=(const AttemptTime &) = delete;
};

// Every box the window has shown: message boxes and notices.
inline QStringList boxes(WindowRig &rig)
{
    return rig.prompts.messages() + rig.notices.shown;
}

// Resolves the values tab, forgets the boxes so far, starts the tab's read and returns, the tab,
// once the read has sent its first request.
inline int begin_read(WindowRig &rig, int tab)
{
    MainWindow &w = *rig.window;
    patient_serial_check(w);
    if (tab < 0)
        tab = values_tab(w);
    rig.prompts.shown.clear();
    rig.notices.shown.clear();
    ReadStart started(w, tab);
    start_read(w, tab);
    [&] { WAIT_VERIFY_WITH_TIMEOUT(started.sent, read_timeout_ms); }();
    return tab;
}

// After the line went away: disconnected, the panel idle, nothing locked or reading, one notice.
inline void expect_disconnected(WindowRig &rig, int tab)
{
    MainWindow &w = *rig.window;
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    WAIT_VERIFY(!rig.connect_button().isChecked());
    WAIT_COMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(!page_busy(w, tab));
    QTest::qWait(200); // nothing more comes
    QCOMPARE(boxes(rig), QStringList{"Dialog_disconnect"});
    QVERIFY(!w.meter_tabs().isEnabled());
}

// A new connection's identification, then the tab's read to its end.
inline void expect_read_again(WindowRig &rig, int tab)
{
    MainWindow &w = *rig.window;
    rig.notices.shown.clear();
    rig.connect_button().click();
    QVERIFY(identified(w));
    QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_INFO));
    ReadStart started(w, tab);
    start_read(w, tab);
    WAIT_VERIFY_WITH_TIMEOUT(started.sent, read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(!page_busy(w, tab) && !w.is_tabs_locked()
                                 && w.state_text() == QStringLiteral("Готов"),
                             read_timeout_ms);
}

// The firmware tab opened with the service password's right and the image's update started.
inline void start_firmware_update(WindowRig &rig, const QString &image)
{
    MainWindow &w = *rig.window;
    w.set_using_service_password_update_fw(true);
    WAIT_VERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
    w.meter_tabs().setCurrentIndex(TAB_FIRMWARE);
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Готов"), read_timeout_ms);
    rig.prompts.answer_file_name(image);
    w.firmware_page()->findChild<QPushButton *>("pushButton_file_fw_update")->click();
    QVERIFY(w.firmware_page()->is_firmwaring());
}

// The message in the connection panel's status bar.
inline QString panel_message(WindowRig &rig)
{
    return rig.panel().findChild<QStatusBar *>("status_bar")->currentMessage();
}

// The program's English texts for one scope, as with LANG=en_GB.UTF-8; none when `english` is
// false.
struct ProgramLanguage
{
    explicit ProgramLanguage(bool english)
    {
        if (english)
            installed = install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~ProgramLanguage()
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            qApp->removeTranslator(t);
    }
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;
    bool installed = false;
};
