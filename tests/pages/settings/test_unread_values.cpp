// What a settings group shows when its reads fail: each value the group reads says it was not
// read, whatever an earlier meter left on the page, and the writes of those values stay off
// until a value is read or entered.

#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_parameters.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>
#include <functional>

namespace {

using Fill = std::function<void(widget_meter_settings &)>;

template <class T> T *named(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Fill)

class TestUnreadValues : public QObject
{
    Q_OBJECT
private slots:
    void failed_group_read_data();
    void failed_group_read();
    void missing_object_keeps_its_write_off_data();
    void missing_object_keeps_its_write_off();
};

void TestUnreadValues::failed_group_read_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Fill>("earlier"); // values an earlier meter left
    QTest::addColumn<QStringList>("spins"); // say "не прочитано"
    QTest::addColumn<QStringList>("lines"); // empty
    QTest::addColumn<QStringList>("combos"); // nothing chosen
    QTest::addColumn<QStringList>("off"); // write buttons that stay off
    QTest::addColumn<QStringList>("checks"); // half-checked
    QTest::addColumn<QStringList>("labels"); // shown, saying "не прочитано"

    const QStringList none;
    QTest::newRow("date and time") << int(widget_meter_settings::PAGE_DATE_TIME) << ver(7, 6)
                                   << Fill([](widget_meter_settings &p) {
                                          p.date_time_page()->set_time_zone(-180);
                                          p.date_time_page()->set_summer_time_enabled(true);
                                      })
                                   << QStringList{"edit_date_time"} << none << QStringList{"cmb_time_zone"}
                                   << QStringList{"btn_write_summer_time", "btn_write_date_time",
                                                  "btn_write_time_zone"}
                                   << QStringList{"chk_summer_time"} << none;
    QTest::newRow("radio link") << int(widget_meter_settings::PAGE_LUMO) << ver(7, 7)
                                << Fill([](widget_meter_settings &p) {
                                       p.lumo_page()->set_antenna_type(1);
                                       p.lumo_page()->set_period_switch_near_connection(600);
                                       p.lumo_page()->set_translation_packets_via_RS485(true);
                                       p.lumo_page()->set_fix_number_display(QByteArray("5"));
                                   })
                                << QStringList{"spb_period"} << QStringList{"le_fix_number"} << none
                                << QStringList{"btn_write_period", "btn_write_antenna", "btn_write_rs485",
                                               "btn_write_fix_number"}
                                << QStringList{"chk_prohibit", "chk_rs485", "chk_fix_number"} << none;
    QTest::newRow("passport") << int(widget_meter_settings::PAGE_PASSPORT) << ver(6, 7)
                              << Fill([](widget_meter_settings &p) {
                                     p.passport_page()->set_nominal_current(5);
                                     p.passport_page()->set_max_current(100);
                                     p.passport_page()->set_coeff_transform_i(40);
                                 })
                              << QStringList{"spin_max_current", "spin_coeff_i", "spin_coeff_u"}
                              << QStringList{"line_nominal_current"} << none
                              << QStringList{"btn_write_max_current", "btn_write_coeffs"} << none << none;
    QTest::newRow("differential current")
        << int(widget_meter_settings::PAGE_DIFFERENTIAL_CURRENT) << ver(6, 7)
        << Fill([](widget_meter_settings &p) {
               p.differential_current_page()->set_current_value(12);
               p.differential_current_page()->set_percent_threshold(30);
           })
        << QStringList{"spin_percent_threshold", "spin_percent_threshold_by_time"}
        << QStringList{"line_current", "line_percent_current"} << none << QStringList{"btn_write"} << none
        << none;
    QTest::newRow("tamper counters") << int(widget_meter_settings::PAGE_TAMPER_COUNTERS) << ver(6, 7)
                                     << Fill([](widget_meter_settings &p) {
                                            p.tamper_counters_page()->set_terminal_block_cover_event_count(3);
                                        })
                                     << none << QStringList{"terminal_block_cover_count"} << none << none
                                     << none << none;
    QTest::newRow("push") << int(widget_meter_settings::PAGE_PUSH) << ver(8, 0)
                          << Fill([](widget_meter_settings &p) {
                                 p.push_page()->set_server_ip(QStringLiteral("10.0.0.1"));
                                 p.push_page()->set_server_port(4059);
                             })
                          << QStringList{"spin_port"} << none << none << QStringList{"btn_write"} << none
                          << none;
    QTest::newRow("encryption") << int(widget_meter_settings::PAGE_ENCRYPTION) << ver(8, 0)
                                << Fill([](widget_meter_settings &p) {
                                       p.encryption_page()->set_server_name(QByteArray("4F524E00"));
                                   })
                                << none << QStringList{"line_server_name"} << none << none << none << none;
    QTest::newRow("pulse outputs") << int(widget_meter_settings::PAGE_PULSE_OUTPUTS) << ver(7, 0)
                                   << Fill([](widget_meter_settings &p) {
                                          p.pulse_outputs_page()
                                              ->findChild<QLineEdit *>(QStringLiteral("line_led"))
                                              ->setText(QStringLiteral("5"));
                                      })
                                   << none << QStringList{"line_led", "line_opto"} << none << none << none
                                   << none;
    QTest::newRow("relay timers")
        << int(widget_meter_settings::PAGE_CONTROL_POWER) << ver(7, 6) << Fill([](widget_meter_settings &p) {
               for (uint8_t i = 0; i < 4; ++i)
                   p.control_power_page()->set_scheduler({i, 1, 1704067200u, 60, 3600});
           })
        << QStringList{"activation", "duration", "interval"} << none << QStringList{"action"}
        << QStringList{"write_schedulers"} << none << none;
    QTest::newRow("load profile") << int(widget_meter_settings::PAGE_POWER_PROFILE) << ver(7, 6)
                                  << Fill([](widget_meter_settings &p) {
                                         p.power_profile_page()->set_power_profile_interval(15);
                                         p.power_profile_page()->set_send_interval(300);
                                         p.power_profile_page()->set_list_send_flags(0);
                                     })
                                  << QStringList{"spin_interval", "spin_period"} << none << none
                                  << QStringList{"btn_write_list", "btn_write_interval",
                                                 "btn_write_send_interval"}
                                  << QStringList{"chk_bit_0", "chk_bit_6"} << none;
    QTest::newRow("IEC 104") << int(widget_meter_settings::PAGE_IEC104) << ver(7, 6)
                             << Fill([](widget_meter_settings &p) {
                                    p.iec104_page()->parameters()->set_current_ratio(40);
                                    named<QSpinBox>(p.iec104_page(), "asdu")->setValue(12);
                                })
                             << QStringList{"asdu", "power_channel", "current_ratio", "voltage_ratio"} << none
                             << QStringList{"voltage_unit", "power_unit"} << QStringList{"write_iec"} << none
                             << none;
    QTest::newRow("event sending") << int(widget_meter_settings::PAGE_SEND_EVENTS) << ver(7, 0)
                                   << Fill([](widget_meter_settings &p) {
                                          p.send_events_page()->set_send_events_filter(0x3FF);
                                      })
                                   << none << none << none << QStringList{"btn_write"}
                                   << QStringList{"chk_journal_0", "chk_journal_9"} << none;
    // Each list shows nothing of the earlier meter, says it was not read, and is not written.
    QTest::newRow("display lists") << int(widget_meter_settings::PAGE_DISPLAY) << ver(7, 6)
                                   << Fill([](widget_meter_settings &p) {
                                          p.display_page()->set_checked_obises_auto_3f({"1.0.1.8.0.255"});
                                          p.display_page()->set_checked_obises_manual_3f({"0.0.0.9.1.255"});
                                      })
                                   << none << none << none
                                   << QStringList{"btn_write_auto_3f", "btn_write_manual_3f"} << none
                                   << QStringList{"not_read_auto_3f", "not_read_manual_3f"};
    QTest::newRow("modules") << int(widget_meter_settings::PAGE_MODULES) << ver(7, 7)
                             << Fill([](widget_meter_settings &p) {
                                    ExternalModulesWgt *m = p.modules_page();
                                    m->select_module(MODULE_4G_2G);
                                    ExternalModuleSettings s;
                                    s.apn = QStringLiteral("internet");
                                    s.host = QStringLiteral("10.0.0.5");
                                    s.port = 5000;
                                    s.heartbeat_period = 15;
                                    m->set_module_settings(s);
                                    m->set_connection_type(1);
                                })
                             << none << none << QStringList{"module_kind"} << QStringList{"btn_write"}
                             << none << none;
}

void TestUnreadValues::failed_group_read()
{
    QFETCH(int, page);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Fill, earlier);
    QFETCH(QStringList, spins);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, combos);
    QFETCH(QStringList, off);
    QFETCH(QStringList, checks);
    QFETCH(QStringList, labels);
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(version, true);
    rig.choose_quietly(page);
    earlier(rig.page);
    rig.refuse_everything();
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    QVERIFY(!rig.link.requests().isEmpty());
    QWidget *group = rig.page.pages()->widget(page);
    for (const QString &spin : spins)
        QCOMPARE(named<QAbstractSpinBox>(group, spin)->text(), QStringLiteral("не прочитано"));
    for (const QString &line : lines) {
        QCOMPARE(named<QLineEdit>(group, line)->text(), QString());
        QCOMPARE(named<QLineEdit>(group, line)->placeholderText(), QStringLiteral("не прочитано"));
    }
    for (const QString &combo : combos)
        QCOMPARE(named<QComboBox>(group, combo)->currentIndex(), -1);
    for (const QString &button : off)
        QVERIFY2(!named<QPushButton>(group, button)->isEnabled(), qPrintable(button));
    for (const QString &check : checks)
        QCOMPARE(named<QCheckBox>(group, check)->checkState(), Qt::PartiallyChecked);
    for (const QString &label : labels) {
        QVERIFY2(!named<QLabel>(group, label)->isHidden(), qPrintable(label));
        QCOMPARE(named<QLabel>(group, label)->text(), QStringLiteral("не прочитано"));
        // Nothing of the earlier meter is left ticked.
        for (QCheckBox *box : named<QLabel>(group, label)->parentWidget()->findChildren<QCheckBox *>())
            QVERIFY2(box->checkState() == Qt::Unchecked, qPrintable(box->text()));
    }
    if (!checks.isEmpty()) {
        // Each box the user sets is one to write; the write waits for all of them.
        const QList<QCheckBox *> all = group->findChildren<QCheckBox *>();
        for (QCheckBox *box : all)
            box->click();
        QVERIFY(named<QPushButton>(group, off.first())->isEnabled());
    }
    // One box for the failed reads of the group.
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
}

void TestUnreadValues::missing_object_keeps_its_write_off_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("spodes_major");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    struct Row
    {
        const char *name;
        int page;
        Version_Communication_Soft version;
        int spodes_major;
        const char *button;
    };
    using P = widget_meter_settings;
    const Row rows[] = {
        {"transformer ratios", P::PAGE_PASSPORT, ver(6, 7), 0, "btn_write_coeffs"},
        {"maximum current", P::PAGE_PASSPORT, ver(6, 7), 0, "btn_write_max_current"},
        {"differential current", P::PAGE_DIFFERENTIAL_CURRENT, ver(6, 7), 0, "btn_write"},
        {"matched voltage", P::PAGE_POWER_QUALITY, ver(7, 8), 0, "btn_write_0"},
        {"non-symmetry threshold", P::PAGE_POWER_QUALITY, ver(7, 8), 0, "btn_write_5"},
        {"load profile interval", P::PAGE_POWER_PROFILE, ver(7, 6), 0, "btn_write_interval"},
        {"disconnect limiter", P::PAGE_CONTROL_POWER, ver(7, 6), 3, "write_current_active_threshold"},
        {"cover option", P::PAGE_CONTROL_POWER, ver(7, 6), 3, "write_terminal_block"},
        {"RS-485 parameters", P::PAGE_SPODES_PARAMS, ver(7, 6), 0, "btn_write"},
        {"push", P::PAGE_PUSH, ver(8, 0), 0, "btn_write"},
        {"keys", P::PAGE_ENCRYPTION, ver(8, 0), 0, "btn_write"},
    };
    for (const Row &row : rows)
        for (int code : {int(cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT), 3})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(row.name),
                code == 3 ? QStringLiteral("access refused") : QStringLiteral("object missing"))))
                << row.page << row.version << row.spodes_major << QString::fromLatin1(row.button) << code;
}

// A group whose read the meter answers "no such object": whatever the user enters, the write to
// that object stays off (it could only be refused). Refused for another reason, the read leaves
// the write to the user's entry.
void TestUnreadValues::missing_object_keeps_its_write_off()
{
    QFETCH(int, page);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, spodes_major);
    QFETCH(QString, button);
    QFETCH(int, code);
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(version, true, {METER_TYPE_3PH, 2}, spodes_major);
    rig.choose_quietly(page);
    rig.refuse_everything(code);
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    QWidget *group = rig.page.pages()->widget(page);
    auto *write = named<QPushButton>(group, button);
    // Every value the group offers entered, as the user does.
    for (QAbstractSpinBox *box : group->findChildren<QAbstractSpinBox *>())
        if (box->isVisibleTo(group) && box->isEnabled() && !box->isReadOnly())
            box->stepBy(1);
    for (QComboBox *combo : group->findChildren<QComboBox *>())
        if (combo->isVisibleTo(group) && combo->isEnabled() && combo->currentIndex() < 0
            && combo->count() > 0)
            combo->setCurrentIndex(combo->count() - 1);
    if (page == widget_meter_settings::PAGE_PUSH)
        QTest::keyClicks(named<QLineEdit>(group, QStringLiteral("line_ip")), QStringLiteral("10.0.0.9"));
    const bool missing = code != 3;
    QVERIFY2(write->isEnabled() != missing, qPrintable(button));
    if (missing) {
        const int before = rig.link.requests().size();
        write->click();
        QCOMPARE(rig.link.requests().size(), before);
    }
}

QTEST_MAIN(TestUnreadValues)
#include "test_unread_values.moc"
