// The settings page's DLMS writes on a slow line, through the main window (the cases and their
// checks in slow_line_road.h): the clock's three writes, a disconnect limiter, the load
// profile's interval, the maximum current, the differential current, a tamper counter's reset,
// the matched voltage; the password change through the window's dialog; and the RS-485
// parameters, whose write ends with the meter's reboot.

#include "pages/control/widget_control_power.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/password_change_dialog.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_change_passwords.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/app/slow_line_road.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace slow_line;

namespace {

QComboBox *time_zones(Page &p)
{
    return named<QComboBox>(p.date_time_page(), "cmb_time_zone");
}

const std::vector<GroupWrite> &dlms_writes()
{
    static const std::vector<GroupWrite> writes = {
        {"time zone",
         Page::PAGE_DATE_TIME,
         "часовой пояс",
         [](Page &p, int step) { time_zones(p)->setCurrentText(QString::number(-1 - step % 3)); },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_write_time_zone"); },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_read"); },
         {"SET 8 0.0.1.0.0.255 3 value 10"},
         [](Page &p) { return QString::number(p.date_time_page()->time_zone_minutes()); }},
        {"date and time",
         Page::PAGE_DATE_TIME,
         "дата и время",
         [](Page &p, int step) {
             named<QDateTimeEdit>(p.date_time_page(), "edit_date_time")
                 ->setDateTime(QDateTime(QDate(2024, 6, 1 + step % 20), QTime(12, 0, 0)));
         },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_write_date_time"); },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_read"); },
         {"SET 8 0.0.1.0.0.255 2 value 09 0C"},
         // The meter's clock runs on from noon: the day is what it keeps.
         [](Page &p) { return p.date_time_page()->date_time().date().toString(Qt::ISODate); }},
        {"summer time",
         Page::PAGE_DATE_TIME,
         "перевод на летнее время",
         [](Page &p, int) {
             auto *box = named<QCheckBox>(p.date_time_page(), "chk_summer_time");
             box->setChecked(box->checkState() != Qt::Checked);
         },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_write_summer_time"); },
         [](Page &p) { return named<QAbstractButton>(p.date_time_page(), "btn_read"); },
         {"SET 8 0.0.1.0.0.255 8 value 03"},
         [](Page &p) {
             return QString::number(named<QCheckBox>(p.date_time_page(), "chk_summer_time")->checkState());
         }},
        {"disconnect limiter",
         Page::PAGE_CONTROL_POWER,
         Page::page_name(Page::PAGE_CONTROL_POWER),
         [](Page &p, int step) {
             named<QSpinBox>(p.control_power_page(), "current_active_threshold")->setValue(61 + step);
         },
         [](Page &p) {
             return named<QAbstractButton>(p.control_power_page(), "write_current_active_threshold");
         },
         no_button,
         {"SET 71 0.0.17.0.1.255 3 value 12"},
         [](Page &p) { return QString::number(p.control_power_page()->current_active_threshold()); }},
        {"load profile interval",
         Page::PAGE_POWER_PROFILE,
         Page::page_name(Page::PAGE_POWER_PROFILE),
         [](Page &p, int step) {
             named<QSpinBox>(p.power_profile_page(), "spin_interval")->setValue(10 + step);
         },
         [](Page &p) { return named<QAbstractButton>(p.power_profile_page(), "btn_write_interval"); },
         no_button,
         {"SET 3 1.0.0.8.4.255 2 value 12"},
         [](Page &p) { return QString::number(p.power_profile_page()->power_profile_interval()); }},
        {"maximum current",
         Page::PAGE_PASSPORT,
         Page::page_name(Page::PAGE_PASSPORT),
         [](Page &p, int step) {
             named<QSpinBox>(p.passport_page(), "spin_max_current")->setValue(80 + step);
         },
         [](Page &p) { return named<QAbstractButton>(p.passport_page(), "btn_write_max_current"); },
         no_button,
         {"SET 3 1.0.0.6.3.255 2 value 12"},
         [](Page &p) { return QString::number(p.passport_page()->max_current_value()); }},
        {"differential current",
         Page::PAGE_DIFFERENTIAL_CURRENT,
         Page::page_name(Page::PAGE_DIFFERENTIAL_CURRENT),
         [](Page &p, int step) {
             named<QSpinBox>(p.differential_current_page(), "spin_percent_threshold")->setValue(31 + step);
         },
         [](Page &p) { return named<QAbstractButton>(p.differential_current_page(), "btn_write"); },
         no_button,
         {"SET 3 1.0.91.35.132.255 2 value 12", "SET 3 1.0.91.44.132.255 2 value 12"},
         [](Page &p) { return QString::number(p.differential_current_page()->percent_threshold()); }},
        {"tamper counter reset",
         Page::PAGE_TAMPER_COUNTERS,
         Page::page_name(Page::PAGE_TAMPER_COUNTERS),
         [](Page &, int) {},
         [](Page &p) { return named<QAbstractButton>(p.tamper_counters_page(), "meter_box_reset"); },
         no_button,
         {"ACTION 1 0.0.96.20.1.255 1"},
         nullptr},
        {"matched voltage",
         Page::PAGE_POWER_QUALITY,
         Page::page_name(Page::PAGE_POWER_QUALITY),
         [](Page &p, int step) {
             named<QSpinBox>(p.power_quality_page(), "spin_matched_voltage")->setValue(220 + step);
         },
         [](Page &p) { return named<QAbstractButton>(p.power_quality_page(), "btn_write_0"); },
         no_button,
         {"SET 3 1.0.0.6.4.255 2 value 12"},
         [](Page &p) { return named<QSpinBox>(p.power_quality_page(), "spin_matched_voltage")->text(); }},
    };
    return writes;
}

} // namespace

class TestSlowLineRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(line.open()); }
    void cleanupTestCase() { line.session.reset(); }
    void group_writes_data() { add_rows(dlms_writes()); }
    void group_writes();
    void write_endings_data();
    void write_endings();
    void password_change();
    void rs485_write_with_reboot_data();
    void rs485_write_with_reboot();

private:
    SlowLine line;
};

void TestSlowLineRoad::group_writes()
{
    QFETCH(int, write);
    QFETCH(int, kind);
    QFETCH(int, delay);
    line.run(dlms_writes()[size_t(write)], Case(kind), delay);
}

enum Ending { stopped, link_lost, refused };

void TestSlowLineRoad::write_endings_data()
{
    QTest::addColumn<int>("ending");
    QTest::newRow("stopped") << int(stopped);
    QTest::newRow("link lost") << int(link_lost);
    // Last: the refusal stays for the rest of the program, which writes no summer time again.
    QTest::newRow("refused by the meter") << int(refused);
}

// The summer-time write that does not end as taken: cut by "Стоп", cut by the lost line,
// refused by the meter with its reason. The status says so once, never "Запись выполнена",
// and the page is free at once; a cut write's box says the meter may have taken it; after a
// stop the meter's late answer is taken by nothing.
void TestSlowLineRoad::write_endings()
{
    QFETCH(int, ending);
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    MainWindow &w = line.window();
    Page &p = line.page();
    WindowRig &rig = line.session->rig;
    QVERIFY(line.set_delay(0));
    QVERIFY(line.read_group(Page::PAGE_DATE_TIME));
    auto *summer = named<QCheckBox>(p.date_time_page(), "chk_summer_time");
    const bool held = summer->checkState() == Qt::Checked;
    summer->setChecked(!held);
    auto *button = named<QAbstractButton>(p.date_time_page(), "btn_write_summer_time");
    QVERIFY(button->isEnabled());
    if (ending == refused)
        QVERIFY(line.session->meter.meter.command(QStringLiteral("error set:0.0.1.0.0.255:8:3")));
    rig.prompts.clear();
    rig.notices.shown.clear();
    QSignalSpy status(&p, &Page::signal_write_status);
    QVERIFY(line.set_delay(1000));
    const int before = line.session->meter.trace().size();
    button->click();
    line.expect_busy(button, nullptr, QStringLiteral("перевод на летнее время"));
    WAIT_VERIFY_WITH_TIMEOUT(!line.trace_from(before).isEmpty(), read_timeout_ms);

    // One request, on the line when cut: the meter may or may not have taken it.
    const auto cut_box = [](const QString &cause) {
        return QStringLiteral("Запись (перевод на летнее время) %1\n"
                              "Без ответа ПУ осталась запись: 0.0.1.0.0.255, атрибут 8; ПУ мог её принять.\n"
                              "Считайте группу, чтобы увидеть, что хранит ПУ.")
            .arg(cause);
    };
    if (ending == stopped) {
        QCOMPARE(line.press_tool_button(QStringLiteral("Остановить чтение счетчика (CTRL+D)")), 1);
        QVERIFY(!p.is_busy());
        QVERIFY(button->isEnabled());
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        // The answer that was on its way comes and changes nothing.
        turn_events(1500);
        QCOMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        QCOMPARE(status.size(), 1);
        QCOMPARE(rig.prompts.messages(), QStringList{cut_box(QStringLiteral("остановлена."))});
    } else if (ending == link_lost) {
        // The window's notice tells the link's end, the page's box and status the write's.
        QVERIFY(line.session->meter.meter.command(QStringLiteral("drop")));
        WAIT_VERIFY_WITH_TIMEOUT(rig.panel().isVisible() && !p.is_busy(), read_timeout_ms);
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        QCOMPARE(status.size(), 1);
        QVERIFY(!p.is_write_running());
        QCOMPARE(rig.notices.shown, QStringList{QStringLiteral("Dialog_disconnect")});
        QCOMPARE(rig.prompts.messages(), QStringList{cut_box(QStringLiteral("прервана: нет связи с ПУ."))});
        QVERIFY(line.set_delay(0));
        rig.panel().hide();
        QVERIFY(identify(rig));
        QVERIFY(line.after_identification());
        return;
    } else {
        WAIT_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !p.is_busy() && !w.is_tabs_locked(), read_timeout_ms);
        QCOMPARE(status.size(), 1);
        const QString said = status.first().first().toString();
        QVERIFY2(said.startsWith(QStringLiteral("Запись не выполнена: ")), qPrintable(said));
        WAIT_COMPARE(w.state_text(), said);
        // The meter's refusal, with the reason the status gives.
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY2(rig.prompts.messages().first().contains(said.mid(said.indexOf(QLatin1Char(':')) + 2)),
                 qPrintable(rig.prompts.messages().first()));
        QVERIFY(button->isEnabled());
        // The log says what happened too.
        QVERIFY(!log.contains(QStringLiteral("All params write via SPODES success")));
        QVERIFY(log.contains(QStringLiteral("DLMS writes ended; the meter did not take all of them")));
    }
    const QStringList sent = line.trace_from(before);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].startsWith(QStringLiteral("SET 8 0.0.1.0.0.255 8 value 03"))
                 && sent[0].endsWith(ending == refused ? QStringLiteral("-> 3") : QStringLiteral("-> 0")),
             qPrintable(sent[0]));
    // The next read gets its own answers: the permission the meter holds.
    QVERIFY(line.set_delay(0));
    QVERIFY(line.read_group(Page::PAGE_DATE_TIME, true));
    QCOMPARE(summer->checkState() == Qt::Checked, ending == refused ? held : !held);
}

// The low password changed through the window's dialog on a slow line: the passwords page is
// off until the meter has answered, and the status says the meter took it.
void TestSlowLineRoad::password_change()
{
    MainWindow &w = line.window();
    Page &p = line.page();
    WindowRig &rig = line.session->rig;
    QVERIFY(line.set_delay(0));
    QVERIFY(line.read_group(Page::PAGE_PASSWORDS));
    auto *low = named<QAbstractButton>(p.passwords_page(), "btn_low");
    QVERIFY(low->isEnabled());
    rig.notices.answer([&](QDialog &d) {
        auto &dialog = static_cast<PasswordChangeDialog &>(d);
        QTest::keyClicks(dialog.new_password_field(), QStringLiteral("12345678"));
        QTest::keyClicks(dialog.repeat_field(), QStringLiteral("12345678"));
        QTest::keyClicks(dialog.confirmation_field(), QStringLiteral("1234567812345678"));
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        return d.result();
    });
    rig.prompts.clear();
    QSignalSpy status(&p, &Page::signal_write_status);
    QVERIFY(line.set_delay(1000));
    const int before = line.session->meter.trace().size();
    low->click();
    QVERIFY(p.is_busy());
    WAIT_VERIFY_WITH_TIMEOUT(!line.trace_from(before).isEmpty(), read_timeout_ms);
    QVERIFY(p.is_busy());
    QVERIFY(!low->isEnabled());
    low->click();
    WAIT_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !p.is_busy() && !w.is_tabs_locked(), read_timeout_ms);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
    WAIT_COMPARE(w.state_text(), QStringLiteral("Запись выполнена"));
    QCOMPARE(rig.notices.shown.filter(QStringLiteral("Dialog_change_low_pass")).size(), 1);
    QCOMPARE(rig.prompts.messages(), QStringList{QStringLiteral("Пароль низкого уровня изменен.")});
    // The high password read to check the dialog's entry, then the low one written, once each.
    const QStringList sent = line.trace_from(before);
    QCOMPARE(sent.size(), 2);
    QVERIFY2(sent[0].contains("tunnel EF 23 answer EF 23 **") && sent[1].contains("tunnel EF 22 **")
                 && sent[1].endsWith("-> 0"),
             qPrintable(sent.join('\n')));
    QVERIFY(low->isEnabled());
}

void TestSlowLineRoad::rs485_write_with_reboot_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pressed again") << int(second_press);
    QTest::newRow("at the keep-alive") << int(at_keep_alive);
    QTest::newRow("read pressed") << int(read_pressed);
}

// The RS-485 parameters: two DLMS writes, the login lock through the tunnel, then the reboot
// that ends the link; no read goes to the rebooting meter. Each case connects again.
void TestSlowLineRoad::rs485_write_with_reboot()
{
    QFETCH(int, kind);
    MainWindow &w = line.window();
    Page &p = line.page();
    QVERIFY(line.set_delay(0));
    QVERIFY(line.read_group(Page::PAGE_SPODES_PARAMS));
    SPODES_Params_Settings *params = p.spodes_params_page();
    params->set_wrong_password_attempts(3 + ++line.step % 5);
    auto *button = named<QAbstractButton>(params, "btn_write");
    QVERIFY(button->isEnabled());
    line.session->rig.prompts.clear();
    QSignalSpy status(&p, &Page::signal_write_status);
    QVERIFY(line.set_delay(1000));
    const int before = line.session->meter.trace().size();
    line.press_during(button, nullptr, Page::page_name(Page::PAGE_SPODES_PARAMS), Case(kind), before,
                      Page::PAGE_BILLING_DAY);
    if (QTest::currentTestFailed())
        return;

    WAIT_VERIFY_WITH_TIMEOUT(line.session->rig.panel().isVisible() && !w.connections()->is_connected(),
                             read_timeout_ms);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
    QCOMPARE(line.session->rig.prompts.messages(), QStringList());
    line.expect_sent(before,
                     {"SET 23 0.1.22.0.0.255 2 value 16", "SET 23 0.1.22.0.0.255 9 value 12", "tunnel EF 53",
                      "tunnel DA 16 F9 B2"},
                     Case(kind));

    QVERIFY(line.set_delay(0));
    line.session->rig.panel().hide();
    QVERIFY(identify(line.session->rig));
    QVERIFY(line.after_identification());
}

QTEST_MAIN(TestSlowLineRoad)
#include "test_slow_line_road.moc"
