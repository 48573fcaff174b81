// What the end of a connection leaves for the next one, through the main window against
// meter-sim over loopback TCP: the profile the user chose stays chosen for the next meter, and
// a meter that stops answering leaves the panel saying why the link ended, whatever was running.

#include "firmware/widget_update_fw.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tests/app/identified_session.h"
#include "tests/app/link_road.h"
#include "tests/firmware/fw_test_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

constexpr int update_timeout_ms = 30000;

uint chosen_kind(widget_log &page)
{
    return page.findChild<QComboBox *>("combo_profile_type")->currentData().toUInt();
}

} // namespace

class TestReconnectRoad : public QObject
{
    Q_OBJECT
private slots:
    void profile_choice_kept_over_a_reconnect_data();
    void profile_choice_kept_over_a_reconnect();
    void silent_meter_gives_the_panel_its_reason_data();
    void silent_meter_gives_the_panel_its_reason();
};

void TestReconnectRoad::profile_choice_kept_over_a_reconnect_data()
{
    QTest::addColumn<bool>("cut"); // the link cut in the read's first request, else the user's disconnect
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("rows"); // read from the next meter
    QTest::addColumn<QString>("box"); // the next meter's word on the profile
    QTest::newRow("user's disconnect, the next meter has it") << false << 15u << 3 << QString();
    QTest::newRow("cut before a row, the next meter has it") << true << 15u << 3 << QString();
    QTest::newRow("user's disconnect, the next meter lacks it")
        << false << 14u << 0 << "В счётчике нет профиля: Ежедневный (1.0.98.2.0.255)";
    QTest::newRow("cut before a row, the next meter lacks it")
        << true << 14u << 0 << "В счётчике нет профиля: Ежедневный (1.0.98.2.0.255)";
}

// A profile and period chosen on the maker's meter, the link ended with nothing read; the next
// connection, to a meter of another maker, reads that same profile without choosing again, or
// says that this meter has no such profile.
void TestReconnectRoad::profile_choice_kept_over_a_reconnect()
{
    QFETCH(bool, cut);
    QFETCH(uint, kind);
    QFETCH(int, rows);
    QFETCH(QString, box);
    TcpMeter first("maker-7.6.fixture", {"--keep-state", "--control"});
    QVERIFY(first.port > 0);
    WindowRig rig;
    QVERIFY(open_on(rig, first.port, 32));
    MainWindow &w = *rig.window;
    rig.notices.shown.clear();
    auto *page = w.findChild<widget_log *>();
    w.meter_tabs().setCurrentWidget(page);
    auto *combo = page->findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(kind));
    const bool by_count = kind == 15u;
    if (by_count) {
        page->findChild<QRadioButton *>("radio_count")->setChecked(true);
        page->findChild<QSpinBox *>("spin_count")->setValue(3);
    }

    if (cut) {
        // The meter falls silent and closes its line as the read's first request leaves: the
        // read ends with no row.
        bool done = false;
        const QMetaObject::Connection look
            = connect(w.link(), &GuruxController::signal_HDLC_to_device, this, [&] {
                  if (done || !page->is_reading())
                      return;
                  done = true;
                  QVERIFY(first.command("mute"));
                  QVERIFY(first.command("drop"));
              });
        w.slot_action_read_data();
        QVERIFY(wait_until([&] { return done; }, read_timeout_ms));
        disconnect(look);
    } else {
        rig.connect_button().click();
    }
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), read_timeout_ms);
    WAIT_VERIFY(!rig.connect_button().isChecked());
    if (cut)
        WAIT_COMPARE(rig.notices.shown, QStringList{"Dialog_disconnect"});
    QCOMPARE(page->pdu_model()->rowCount(), 0);
    QCOMPARE(chosen_kind(*page), kind);

    TcpMeter next("standard.fixture");
    QVERIFY(next.port > 0);
    point_panel_at(rig, next.port);
    rig.notices.shown.clear();
    QVERIFY(identify(rig));
    rig.prompts.clear();
    QCOMPARE(chosen_kind(*page), kind);
    w.meter_tabs().setCurrentWidget(page); // the identification shows the information tab
    QVERIFY(wait_read(page, [&] { w.slot_action_read_data(); }));
    QCOMPARE(chosen_kind(*page), kind);
    QCOMPARE(page->findChild<QRadioButton *>("radio_count")->isChecked(), by_count);
    QCOMPARE(page->pdu_model()->rowCount(), rows);
    QCOMPARE(rig.prompts.messages().filter(QStringLiteral("профил")),
             box.isEmpty() ? QStringList() : QStringList{box});
    QVERIFY(!w.is_tabs_locked());
    QCOMPARE(w.state_text(), QStringLiteral("Готов"));
}

void TestReconnectRoad::silent_meter_gives_the_panel_its_reason_data()
{
    QTest::addColumn<bool>("firmware"); // an update on the firmware tab, else the profile tab's read
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("disconnected");
    QTest::addColumn<QString>("reason");
    QTest::newRow("profile read") << false << false << "Отключено"
                                  << "Счётчик не отвечает";
    QTest::newRow("profile read, English") << false << true << "Disconnected"
                                           << "The meter does not answer";
    QTest::newRow("firmware update") << true << false << "Отключено"
                                     << "Счётчик не отвечает";
}

// The meter stops answering in the middle of an exchange: after the page's missing answers the
// link ends with its one notice, and the panel's red line says that the meter does not answer.
void TestReconnectRoad::silent_meter_gives_the_panel_its_reason()
{
    QFETCH(bool, firmware);
    QFETCH(bool, english);
    QFETCH(QString, disconnected);
    QFETCH(QString, reason);
    const ProgramLanguage language(english);
    QCOMPARE(language.installed, english);
    QStringList args{"--keep-state", "--control"};
    if (firmware)
        args << "--firmware"
             << "--delay"
             << "2";
    else
        args << "--delay"
             << "40";
    TcpMeter meter("maker-7.6.fixture", args);
    QVERIFY(meter.port > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    MainWindow &w = rig.open();
    w.show();
    patient_serial_check(w);
    const QString ready = english ? QStringLiteral("Ready") : QStringLiteral("Готов");
    QVERIFY(first_read_ends(rig, ready));
    // Short answer waits; the connection-attempt time stays long: it must not be what ends it.
    w.link()->set_tmr_wait_answer_interval(300);
    rig.prompts.clear();
    rig.notices.shown.clear();

    bool muted = false;
    if (firmware) {
        const QString image = rig.folder_dir.filePath("tl1377_new.bin");
        QVERIFY(write_file(image, patterned(40000, 3)));
        widget_update_fw *page = w.firmware_page();
        const QMetaObject::Connection watch
            = connect(page, &widget_update_fw::signal_progress_bar_value_changed, this, [&](int percent) {
                  if (muted || percent < 10)
                      return;
                  muted = true;
                  QVERIFY(meter.command("mute"));
              });
        start_firmware_update(rig, image);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(wait_until([&] { return muted; }, update_timeout_ms));
        disconnect(watch);
    } else {
        widget_log *page = choose_load_profile(w, 50);
        ReadStart started(w, TAB_PROFILES);
        w.slot_action_read_data();
        WAIT_VERIFY_WITH_TIMEOUT(started.sent, read_timeout_ms);
        QVERIFY(page->is_reading());
        QVERIFY(meter.command("mute"));
        muted = true;
    }
    WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), disconnected, update_timeout_ms);
    WAIT_COMPARE(panel_message(rig), reason);
    QTest::qWait(200); // nothing more comes
    QCOMPARE(rig.notices.shown, QStringList{"Dialog_disconnect"});
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(rig.panel().isVisible());
    QCOMPARE(panel_message(rig), reason); // nothing said over it

    // The next connection begins with a clean line.
    QVERIFY(meter.command("speak"));
    w.link()->set_tmr_wait_answer_interval(w.answer_timeout());
    QVERIFY(first_read_ends(rig, ready));
    QCOMPARE(panel_message(rig), QString());
}

QTEST_MAIN(TestReconnectRoad)
#include "test_reconnect_road.moc"
