// The settings page through the main window, against meter-sim over loopback TCP: what reached
// the meter is read back from the simulator's trace.

#include "app/main_window.h"
#include "common/clock.h"
#include "common/meter_helpers.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "connection/device_connector_wgt.h"
#include "dlms/data_info_controller.h"
#include "pages/info/widget_info.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"
#include "tests/app/meter_road.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QSpinBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The group chosen, then read as the settings tab reads it. Right after connecting, the
// maker's meter reads nothing on a group switch: the tab's read takes the chosen group.
bool read_group(Session &session, int page_index, bool makers)
{
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    if (makers) {
        page.pages_list()->setCurrentRow(row_of(page, page_index));
        return settings_tab_read(w);
    }
    if (!settings_tab_read(w))
        return false;
    page.pages_list()->setCurrentRow(row_of(page, page_index));
    return exchange_ended(w);
}

} // namespace

class TestSettingsRoad : public QObject
{
    Q_OBJECT
private slots:
    void spodes_parameters_of_a_foreign_meter();
    void clock_correction_through_the_tunnel();
    void reboot_reopens_the_connection_panel();
    void display_lists_data();
    void display_lists();
    void date_and_time_group_data();
    void date_and_time_group();
    void rs485_group_written_then_reboot();
    void correction_written_and_read_back();
    void interruption_threshold_in_volts();
    void quality_thresholds_show_what_was_read();
    void group_chosen_during_a_read_waits();
    void system_clock_written_to_the_second();
};

void TestSettingsRoad::spodes_parameters_of_a_foreign_meter()
{
    Session session("foreign.fixture");
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    QVERIFY(settings_tab_read(w));

    const int before = meter.trace().size();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_SPODES_PARAMS));
    WAIT_VERIFY_WITH_TIMEOUT(w.progress() == 100 && !page.is_requesting() && !w.is_tabs_locked(),
                             read_timeout_ms);
    const QStringList gets = meter.lines_with("GET 23 0.1.22.0.0.255", before);
    QCOMPARE(gets.size(), 2);
    QVERIFY2(gets[0].startsWith("GET 23 0.1.22.0.0.255 2"), qPrintable(gets[0]));
    QVERIFY2(gets[1].startsWith("GET 23 0.1.22.0.0.255 9"), qPrintable(gets[1]));
    QVERIFY(meter.lines_with("0.0.96.1.254.255", before).isEmpty());
    // Inputs back on: the read buttons of the pages.
    w.resize(1400, 900);
    save_shot(w, "settings-spodes-foreign.png");
    QVERIFY(page.display_page()->read_enabled_1f());
    QVERIFY(page.modules_page()->read_button_enabled());
    QVERIFY(w.meter_tabs().isEnabled());
}

void TestSettingsRoad::clock_correction_through_the_tunnel()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    Session session("maker-7.6.fixture");
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    // Right after connecting the maker's meter reads nothing on a group switch; the tab's
    // read takes the chosen group.
    const int before = meter.trace().size();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_TIME_CORRECTION));
    QTest::qWait(50);
    QVERIFY(meter.lines_with("tunnel", before).isEmpty());
    QVERIFY(settings_tab_read(w));
    WAIT_VERIFY(!meter.lines_with("tunnel EF 0C", before).isEmpty());
    const QStringList tunnel = meter.lines_with("tunnel EF 0C", before);
    QCOMPARE(tunnel.size(), 1);
    QVERIFY2(tunnel[0].contains("answer EF 0C 00 00 00 64"), qPrintable(tunnel[0]));
    // That answer is the one that ended the exchange.
    QCOMPARE(log.count("DATA FROM METER RECIEVED:"), 1);
    QVERIFY(log.contains("DATA FROM METER RECIEVED: EF 0C 00 00 00 64"));
    QVERIFY(!page.is_requesting());
    QVERIFY(!w.is_tabs_locked());
}

void TestSettingsRoad::reboot_reopens_the_connection_panel()
{
    Session session("maker-7.6.fixture");
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    WindowRig &rig = session.rig;
    widget_meter_settings &page = session.page();
    page.set_reboot_wait_ms(100);
    QVERIFY(rig.panel().isHidden());
    rig.prompts.answer_question(QMessageBox::Ok);
    page.reboot_page()->btnRebootClicked();
    WAIT_VERIFY_WITH_TIMEOUT(!meter.lines_with("tunnel DA 16 F9 B2").isEmpty(), read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(rig.panel().isVisible(), read_timeout_ms);
    QVERIFY(page.is_meter_rebooting());
}

void TestSettingsRoad::display_lists_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::newRow("three-phase") << "maker-7.6.fixture" << int(METER_TYPE_3PH);
    QTest::newRow("single-phase") << "maker-7.6-1ph.fixture" << int(METER_TYPE_1PH);
}

// The display lists through the tunnel: the read buttons ask for the fixture's lists, and
// "Записать все" sends the ticked codes, which the meter keeps and reads back.
void TestSettingsRoad::display_lists()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    const QByteArray name = fixture.toLatin1();
    Session session(name.constData());
    QVERIFY(session.ready);
    widget_meter_settings &page = session.page();
    MainWidgetDisplayDataWgt *d = page.display_page();
    QCOMPARE(int(d->type_phase_meter()), type);
    const bool three = type == METER_TYPE_3PH;
    QCOMPARE(d->stack()->currentWidget(), three ? static_cast<QWidget *>(d->container_3f()) : d->container_1f());
    DisplayListEditor *automatic = three ? static_cast<DisplayListEditor *>(d->container_3f()->auto_editor())
                                         : d->container_1f()->auto_editor();
    DisplayListEditor *manual = three ? static_cast<DisplayListEditor *>(d->container_3f()->manual_editor())
                                      : d->container_1f()->manual_editor();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_DISPLAY));
    QVERIFY(settings_tab_read(session.window()));

    // The fixture's lists tick the editors; the manual list's group markers tick nothing.
    automatic->read_button()->click();
    WAIT_COMPARE_WITH_TIMEOUT(automatic->checked_in_group(-1).size(), size_t(2), read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(!page.is_requesting(), read_timeout_ms);
    manual->read_button()->click();
    WAIT_COMPARE_WITH_TIMEOUT(manual->checked_in_group(-1).size(), size_t(2), read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(!page.is_requesting(), read_timeout_ms);
    QCOMPARE(obis_to_string(manual->checked_in_group(0).at(0)), QStringLiteral("0.0.96.1.0.255"));
    QCOMPARE(obis_to_string(manual->checked_in_group(1).at(0)), QStringLiteral("1.0.1.8.0.255"));

    // A preset of what "Записать все" is about to leave in the meter.
    const QVariantMap written{{"auto", QVariantList{"0.0.96.1.0.255", "1.0.1.8.0.255", "0.0.0.9.1.255"}},
                              {"manual", QVariantList{"0.0.96.1.0.255", "1.0.1.8.0.255", "0.0.0.9.2.255"}}};
    const Meter_type phase = Meter_type(type);
    QVERIFY(display_presets::write_preset(display_presets::folder_path() + "/" + meter_type_to_text(phase) + "_w.xml",
                                          phase, written));
    d->presets_panel()->set_type_phase_meter(phase);
    QListWidget *presets = d->presets_panel()->preset_list();
    QCOMPARE(presets->count(), 1);
    QCOMPARE(presets->item(0)->font().weight(), 50);

    const int before = session.meter.trace().size();
    d->apply_preset_data(written);
    d->presets_panel()->write_all_button()->click();
    // Both payloads are built; only the answers can tick the editors again.
    automatic->clear_checks();
    manual->clear_checks();
    WAIT_COMPARE_WITH_TIMEOUT(session.meter.lines_with("tunnel EF 1C", before).size(), 1, read_timeout_ms);
    WAIT_VERIFY_WITH_TIMEOUT(!page.is_requesting() && !page.is_display_writing(), read_timeout_ms);
    const QStringList auto_lines = session.meter.lines_with("tunnel EF 1B", before);
    QCOMPARE(auto_lines.size(), 1);
    QVERIFY2(auto_lines[0].contains("tunnel EF 1B 10 E0 88 81 91 80 answer EF 1B 10 E0 88 81 91 80"),
             qPrintable(auto_lines[0]));
    const QStringList manual_lines = session.meter.lines_with("tunnel EF 1C", before);
    QVERIFY2(manual_lines[0].contains("tunnel EF 1C 01 E0 10 01 81 88 01 80 92 answer EF 1C 01 E0 10 01 81 88 01 80 92"),
             qPrintable(manual_lines[0]));
    // The answers re-ticked the editors; the preset equal to them is bold after the exchange.
    QCOMPARE(automatic->checked_in_group(-1).size(), size_t(3));
    QCOMPARE(manual->checked_in_group(-1).size(), size_t(3));
    WAIT_COMPARE(presets->item(0)->font().weight(), 75);

    // A later read gives the lists last written.
    automatic->clear_checks();
    automatic->read_button()->click();
    WAIT_COMPARE_WITH_TIMEOUT(automatic->checked_in_group(-1).size(), size_t(3), read_timeout_ms);
}

void TestSettingsRoad::date_and_time_group_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("makers");
    QTest::addColumn<bool>("summer_read");
    QTest::newRow("maker's 7.6") << "settings-7.6.fixture" << true << true;
    // No version the page can gate on: the permission is not read.
    QTest::newRow("foreign") << "foreign.fixture" << false << false;
}

// The clock, time zone and summer-time permission of the fixture reach the page's fields.
void TestSettingsRoad::date_and_time_group()
{
    QFETCH(QString, fixture);
    QFETCH(bool, makers);
    QFETCH(bool, summer_read);
    const QByteArray name = fixture.toLatin1();
    Session session(name.constData());
    QVERIFY(session.ready);
    const int before = session.meter.trace().size();
    QVERIFY(read_group(session, widget_meter_settings::PAGE_DATE_TIME, makers));
    Widget_Setting_Meter_DateTime *clock = session.page().date_time_page();
    QCOMPARE(clock->date_time(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
    QCOMPARE(clock->findChild<QDateTimeEdit *>("edit_date_time")->text(), QStringLiteral("01.05.2024 10:00:00"));
    QCOMPARE(clock->findChild<QComboBox *>("cmb_time_zone")->currentText(), QStringLiteral("-3"));
    QCOMPARE(clock->time_zone_minutes(), -180);
    auto *summer = clock->findChild<QCheckBox *>("chk_summer_time");
    // Read, the meter's permission; not read, the box says so.
    QCOMPARE(summer->checkState(), summer_read ? Qt::Checked : Qt::PartiallyChecked);
    QCOMPARE(session.meter.lines_with("GET 8 0.0.1.0.0.255 8", before).size(), summer_read ? 1 : 0);
    if (summer_read)
        QVERIFY(summer->isVisibleTo(clock));
    if (makers) {
        session.window().resize(1400, 900);
        save_shot(session.window(), "settings-date-time.png");
    }

}

// 46 and 47 over DLMS, then the login lock through the tunnel, then the reboot; the window
// shows the connection panel again.
void TestSettingsRoad::rs485_group_written_then_reboot()
{
    Session session("settings-7.6.fixture", 48);
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    widget_meter_settings &page = session.page();
    QVERIFY(read_group(session, widget_meter_settings::PAGE_SPODES_PARAMS, true));
    SPODES_Params_Settings *params = page.spodes_params_page();
    QCOMPARE(params->speed(), 5);
    QCOMPARE(params->address(), 17);
    QCOMPARE(params->wrong_password_attempts(), 5);
    QCOMPARE(params->lock_duration(), 3600);

    params->set_speed(6);
    params->set_address(300);
    params->set_wrong_password_attempts(200);
    params->set_lock_duration(60);
    page.set_reboot_wait_ms(100);
    // What the page shows once the meter answered the lock command, before the reboot ends
    // the link (the next meter then finds the group unread).
    int attempts_at_reboot = -1;
    connect(&page, &widget_meter_settings::signal_write_data_via_tavro4, this,
            [&](Info_Requesting_Data, QVariant v) {
                if (v.toByteArray() == QByteArray::fromHex("DA16F9B2"))
                    attempts_at_reboot = params->wrong_password_attempts();
            });
    const int before = meter.trace().size();
    auto *write = params->findChild<QPushButton *>("btn_write");
    QVERIFY(write->isEnabled());
    write->click();
    WAIT_VERIFY_WITH_TIMEOUT(session.rig.panel().isVisible(), read_timeout_ms);
    QVERIFY(page.is_meter_rebooting());
    QStringList written;
    const QStringList lines = meter.trace().mid(before);
    for (const QString &line : lines)
        if (line.startsWith("SET"))
            written << line;
    QCOMPARE(written.size(), 4);
    QVERIFY2(written[0].startsWith("SET 23 0.1.22.0.0.255 2 value 16 06 -> 0"), qPrintable(written[0]));
    QVERIFY2(written[1].startsWith("SET 23 0.1.22.0.0.255 9 value 12 01 2C -> 0"), qPrintable(written[1]));
    QVERIFY2(written[2].contains("tunnel EF 53 C8 00 00 00 3C answer EF 53 C8 00 00 00 3C"), qPrintable(written[2]));
    QVERIFY2(written[3].contains("tunnel DA 16 F9 B2"), qPrintable(written[3]));
    // The meter answered with the written number, unsigned.
    QCOMPARE(attempts_at_reboot, 200);
}

void TestSettingsRoad::correction_written_and_read_back()
{
    Session session("settings-7.6.fixture");
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    QVERIFY(read_group(session, widget_meter_settings::PAGE_TIME_CORRECTION, true));
    Widget_Time_Correction *correction = page.time_correction_page();
    QCOMPARE(correction->correction(), 100);

    const int before = meter.trace().size();
    correction->set_correction(-5);
    emit correction->write_time_correction();
    QVERIFY(exchange_ended(w));
    const QStringList sent = meter.lines_with("tunnel EF 0C", before);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].contains("tunnel EF 0C FB FF FF FF answer EF 0C FB FF FF FF"), qPrintable(sent[0]));

    correction->set_correction(0);
    page.read_time_correction();
    QVERIFY(exchange_ended(w));
    QCOMPARE(meter.lines_with("tunnel EF 0C", before).size(), 2);
    QCOMPARE(correction->correction(), -5);
}

// At 7.8 the threshold's scaler 0.1 turns 1760 into 176 V; 230 V goes out as 2300, a long
// (tag 0x10), and reads back as 230.
void TestSettingsRoad::interruption_threshold_in_volts()
{
    Session session("settings-7.8.fixture", 48);
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    QVERIFY(read_group(session, widget_meter_settings::PAGE_POWER_QUALITY, true));
    auto *volts = page.power_quality_page()->findChild<QSpinBox *>("spin_power_interrupt");
    QCOMPARE(volts->value(), 176);

    const int before = meter.trace().size();
    volts->setValue(230);
    auto *write = page.power_quality_page()->findChild<QPushButton *>("btn_write_1");
    QVERIFY(write->isEnabled());
    write->click();
    QVERIFY(exchange_ended(w));
    const QStringList sets = meter.lines_with("SET 3 1.0.12.39.0.255 2", before);
    QCOMPARE(sets.size(), 1);
    QVERIFY2(sets[0].contains("value 10 08 FC -> 0"), qPrintable(sets[0]));

    // Another group and back: each switch reads its group.
    volts->setValue(0);
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_DATE_TIME));
    QVERIFY(exchange_ended(w));
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_POWER_QUALITY));
    QVERIFY(exchange_ended(w));
    QCOMPARE(meter.lines_with("GET 3 1.0.12.39.0.255 2", before).size(), 1);
    QCOMPARE(volts->value(), 230);
}

// The 7.6 meter's power-quality group reads only the matched voltage: it shows its value, every
// threshold says it was not read instead of showing a default, and the write of a box never
// read is off: a press sends nothing.
void TestSettingsRoad::quality_thresholds_show_what_was_read()
{
    Session session("settings-7.6.fixture", 48);
    QVERIFY(session.ready);
    QVERIFY(read_group(session, widget_meter_settings::PAGE_POWER_QUALITY, true));
    QWidget *quality = session.page().power_quality_page();
    const auto text = [&](const char *name) { return quality->findChild<QAbstractSpinBox *>(name)->text(); };
    QCOMPARE(text("spin_matched_voltage"), QStringLiteral("230"));
    for (const char *name : {"spin_power_interrupt", "spin_overvoltage", "spin_low_voltage", "spin_over_tg",
                             "spin_nonsymmetry"})
        QCOMPARE(text(name), QStringLiteral("не прочитано"));

    const int before = session.meter.trace().size();
    session.rig.prompts.clear();
    for (const char *button : {"btn_write_1", "btn_write_4"}) {
        QVERIFY2(!quality->findChild<QPushButton *>(button)->isEnabled(), button);
        quality->findChild<QPushButton *>(button)->click();
    }
    QVERIFY(session.page().dlms_write_queue().empty());
    QCOMPARE(session.rig.prompts.shown.size(), 0);
    QVERIFY(exchange_ended(session.window()));
    QCOMPARE(session.meter.lines_with("SET", before), QStringList());
}

// A group chosen while another is being read waits for that read to end: the meter sees the
// first group's requests to the last, then the second group's.
void TestSettingsRoad::group_chosen_during_a_read_waits()
{
    Session session("settings-7.8.fixture", 48);
    QVERIFY(session.ready);
    MainWindow &w = session.window();
    widget_meter_settings &page = session.page();
    QVERIFY(read_group(session, widget_meter_settings::PAGE_POWER_QUALITY, true));
    const int before = session.meter.trace().size();
    // The switch comes as the read sends its first request, while it waits for the answer.
    bool switched = false;
    const QMetaObject::Connection on_request
        = QObject::connect(&page, &widget_meter_settings::signal_progress_bar_value_changed, &page, [&](int value) {
              if (switched || value == 0 || !page.is_requesting())
                  return;
              switched = true;
              page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_DATE_TIME));
          });
    w.slot_action_read_data();
    WAIT_VERIFY(switched);
    QObject::disconnect(on_request);
    WAIT_VERIFY(session.meter.lines_with("GET 8 0.0.1.0.0.255 2", before).size() == 1);
    QVERIFY(exchange_ended(w));
    const QStringList trace = session.meter.trace().mid(before);
    int last_quality = -1;
    int first_clock = -1;
    for (int i = 0; i < trace.size(); ++i) {
        if (trace[i].contains("GET 3 1.0.12.") || trace[i].contains("GET 1 1.0.12."))
            last_quality = i;
        if (first_clock < 0 && trace[i].contains("GET 8 0.0.1.0.0.255"))
            first_clock = i;
    }
    QVERIFY(last_quality >= 0);
    QVERIFY2(first_clock > last_quality, qPrintable(trace.join('\n')));
    // The whole first group was read: its threshold is there.
    QCOMPARE(session.meter.lines_with("GET 3 1.0.12.39.0.255 2", before).size(), 1);
    QCOMPARE(page.date_time_page()->date_time(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
}

// "Записать системную дату и время" sends the PC's time to the second, and the status line says
// the meter took it.
void TestSettingsRoad::system_clock_written_to_the_second()
{
    Session session("settings-7.6.fixture", 48);
    QVERIFY(session.ready);
    QVERIFY(read_group(session, widget_meter_settings::PAGE_DATE_TIME, true));
    Widget_Setting_Meter_DateTime *clock = session.page().date_time_page();
    FakeClock pc(QDateTime(QDate(2025, 6, 1), QTime(8, 30, 45)));
    const int from = session.meter.trace().size();
    QSignalSpy status(&session.page(), &widget_meter_settings::signal_write_status);
    auto *write = clock->findChild<QPushButton *>("btn_write_system_date_time");
    QVERIFY(write->isEnabled());
    write->click();
    QVERIFY(exchange_ended(session.window()));
    const QStringList sets = session.meter.lines_with("SET 8 0.0.1.0.0.255 2", from);
    QCOMPARE(sets.size(), 1);
    QVERIFY2(sets[0].contains("value 09 0C 07 E9 06 01 FF 08 1E 2D FF 80 00 00 -> 0"), qPrintable(sets[0]));
    QCOMPARE(status.size(), 1);
    WAIT_COMPARE(session.window().state_text(), QStringLiteral("Запись выполнена"));
}

QTEST_MAIN(TestSettingsRoad)
#include "test_settings_road.moc"
