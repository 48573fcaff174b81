// The settings page through the main window, against meter-sim over loopback TCP: what reached
// the meter is read back from the simulator's trace.

#include "app/main_window.h"
#include "common/meter_helpers.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "connection/device_connector_wgt.h"
#include "dlms/data_info_controller.h"
#include "pages/info/widget_info.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/settings_road.h"
#include "tests/support/log_capture.h"

#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestSettingsRoad : public QObject
{
    Q_OBJECT
private slots:
    void spodes_parameters_of_a_foreign_meter();
    void clock_correction_through_the_tunnel();
    void reboot_reopens_the_connection_panel();
    void display_lists_data();
    void display_lists();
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
    QTRY_VERIFY_WITH_TIMEOUT(w.progress() == 100 && !page.is_requesting() && !w.is_tabs_locked(),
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
    QTRY_VERIFY(!meter.lines_with("tunnel EF 0C", before).isEmpty());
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
    QTRY_VERIFY_WITH_TIMEOUT(!meter.lines_with("tunnel DA 16 F9 B2").isEmpty(), read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel().isVisible(), read_timeout_ms);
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
    QTRY_COMPARE_WITH_TIMEOUT(automatic->checked_in_group(-1).size(), size_t(2), read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!page.is_requesting(), read_timeout_ms);
    manual->read_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(manual->checked_in_group(-1).size(), size_t(2), read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!page.is_requesting(), read_timeout_ms);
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
    QTRY_COMPARE_WITH_TIMEOUT(session.meter.lines_with("tunnel EF 1C", before).size(), 1, read_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!page.is_requesting() && !page.is_display_writing(), read_timeout_ms);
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
    QTRY_COMPARE(presets->item(0)->font().weight(), 75);

    // A later read gives the lists last written.
    automatic->clear_checks();
    automatic->read_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(automatic->checked_in_group(-1).size(), size_t(3), read_timeout_ms);
}

QTEST_MAIN(TestSettingsRoad)
#include "test_settings_road.moc"
