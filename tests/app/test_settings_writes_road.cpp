// What the settings tab sends and keeps, through the main window over loopback TCP: no command
// of the maker's protocol to another maker's meter, whatever the user presses; a group chosen
// after the maker's meter answered empty is read; the IEC 104 file holds only what was read.

#include "app/main_window.h"
#include "connection/device_connector_wgt.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/app/identified_session.h"
#include "tests/app/meter_road.h"
#include "tests/support/named_child.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

// Every exchange the settings page began has ended and the window is free again.
bool page_at_rest(MainWindow &w)
{
    widget_meter_settings &page = *w.settings_page();
    return wait_until(
        [&] {
            return !page.is_requesting() && !page.is_page_exchange_running() && page.read_queue().empty()
                   && page.makers_write_queue().empty() && page.dlms_write_queue().empty()
                   && !w.is_tabs_locked();
        },
        read_timeout_ms);
}

bool is_write(const QPushButton *button)
{
    const QString text = button->text();
    for (const char *word : {"Записать", "Сбросить", "Перезагрузить", "Включить", "Отключить", "Разрешить",
                             "Изменить", "Отправить", "Установить", "Привязать"})
        if (text.startsWith(QString::fromUtf8(word)))
            return true;
    return false;
}

// The user fills every input a group offers: a number stepped, a choice made, a box ticked, a
// text typed, so that each write has its values.
void enter_everything(QWidget *group)
{
    for (QAbstractSpinBox *box : group->findChildren<QAbstractSpinBox *>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
            box->stepBy(1);
    for (QComboBox *combo : group->findChildren<QComboBox *>())
        if (combo->isVisible() && combo->isEnabled() && combo->currentIndex() < 0 && combo->count() > 0)
            combo->setCurrentIndex(0);
    for (QCheckBox *box : group->findChildren<QCheckBox *>())
        if (box->isVisible() && box->isEnabled() && box->checkState() == Qt::PartiallyChecked)
            box->click();
    for (QLineEdit *line : group->findChildren<QLineEdit *>())
        if (line->isVisible() && line->isEnabled() && !line->isReadOnly() && line->text().isEmpty()
            && !qobject_cast<QAbstractSpinBox *>(line->parentWidget())
            && !qobject_cast<QComboBox *>(line->parentWidget()))
            line->setText(QStringLiteral("1"));
}

QStringList requests_from(const TracedMeter &meter, int from)
{
    QStringList sent;
    for (const QString &line : meter.trace().mid(from))
        if (line.startsWith(QStringLiteral("SET")) || line.startsWith(QStringLiteral("ACTION")))
            sent << line;
    return sent;
}

} // namespace

class TestSettingsWritesRoad : public QObject
{
    Q_OBJECT
private slots:
    void no_makers_command_to_another_makers_meter();
    void group_after_an_empty_answer_is_read_data();
    void group_after_an_empty_answer_is_read();
    void iec_file_holds_only_what_was_read();
};

// Another maker's meter at HIGH with the first service password, which opens the most inputs:
// every button of every settings group is pressed, the maker's groups the list does not let the
// user choose included. No command of the maker's protocol reaches the meter; each write is off,
// or goes out as a DLMS request, or says why it sent nothing.
void TestSettingsWritesRoad::no_makers_command_to_another_makers_meter()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    TracedMeter meter("foreign.fixture");
    QVERIFY(meter.port() > 0);
    WindowRig rig;
    QVERIFY(open_on(rig, meter.port(), 48, DeviceConnectorWgt::default_service_passwords().at(0)));
    MainWindow &w = *rig.window;
    widget_meter_settings &page = *w.settings_page();
    QVERIFY(settings_tab_read(w));

    // The power limiter of the load control group is marked and off, its value not asked.
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_CONTROL_POWER));
    QVERIFY(page_at_rest(w));
    Widget_Control_Power &control = *page.control_power_page();
    auto *max_power = named<QSpinBox>(&control, QStringLiteral("max_power"));
    max_power->setValue(5000);
    QVERIFY(!named<QPushButton>(&control, QStringLiteral("write_max_power"))->isEnabled());
    QVERIFY(!max_power->isEnabled());
    QVERIFY(!named<QGroupBox>(&control, QStringLiteral("power_group"))->toolTip().isEmpty());
    // Reached by any other way, the command goes nowhere either and the box says why.
    rig.prompts.clear();
    emit control.signal_write_data_(write_max_power, QByteArray::fromHex("ED910003121388"));
    QVERIFY(page_at_rest(w));
    QCOMPARE(rig.prompts.messages().size(), 1);
    QVERIFY2(rig.prompts.messages()[0].contains(QStringLiteral("изготовителя")),
             qPrintable(rig.prompts.messages()[0]));
    QCOMPARE(log.count(QStringLiteral("All data written")), 0);

    QStringList pressed, silent;
    for (int p = 0; p < widget_meter_settings::PAGE_COUNT; ++p) {
        QWidget *group = page.pages()->widget(p);
        const int row = row_of(page, p);
        QListWidgetItem *item = row < 0 ? nullptr : page.pages_list()->item(row);
        if (item && (item->flags() & Qt::ItemIsEnabled)) {
            page.pages_list()->setCurrentRow(row); // as the user chooses it: it is read
            QVERIFY(page_at_rest(w));
        } else {
            page.pages()->setCurrentIndex(p); // a maker's group the list does not let the user choose
        }
        enter_everything(group);
        QList<QPushButton *> buttons = group->findChildren<QPushButton *>();
        // The writes first, while they hold what was entered; a read would mark it unread.
        std::stable_partition(buttons.begin(), buttons.end(), [](QPushButton *b) { return is_write(b); });
        for (QPushButton *button : buttons) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            rig.prompts.clear();
            const int dialogs = rig.notices.shown.size();
            const int from = meter.trace().size();
            const QString name
                = QStringLiteral("%1: %2 \"%3\"")
                      .arg(widget_meter_settings::page_name(p), button->objectName(), button->text());
            button->click();
            QVERIFY2(page_at_rest(w), qPrintable(name));
            const QStringList sent = requests_from(meter, from);
            const bool said = !rig.prompts.shown.isEmpty() || rig.notices.shown.size() > dialogs;
            pressed << name
                           + (sent.isEmpty() ? QString()
                                             : QStringLiteral(" -> ") + sent.join(QStringLiteral("; ")));
            if (is_write(button) && sent.isEmpty() && !said)
                silent << name;
        }
    }
    qInfo("pressed:\n%s", qPrintable(pressed.join(QLatin1Char('\n'))));
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char('\n'))));
    QCOMPARE(meter.trace().filter(QStringLiteral("tunnel")), QStringList());
    QVERIFY(meter.trace().filter(QStringLiteral("DA 16 F9 B2")).isEmpty());
}

void TestSettingsWritesRoad::group_after_an_empty_answer_is_read_data()
{
    QTest::addColumn<int>("client");
    QTest::newRow("LOW") << 32;
    QTest::newRow("HIGH") << 48;
}

// The maker's 7.6 meter answers the first group's command empty, and has summer time on. The
// date-and-time group chosen after it is read: its permission shows the meter's tick, at LOW
// in its disabled box too. The load-profile group read after it shows no tick for a period it
// could not read.
void TestSettingsWritesRoad::group_after_an_empty_answer_is_read()
{
    QFETCH(int, client);
    TracedMeter meter("maker-7.6.fixture", {"--control"});
    QVERIFY(meter.port() > 0);
    QVERIFY(meter.meter.command(QStringLiteral("set 8 0.0.1.0.0.255 8 bool:1")));
    WindowRig rig;
    QVERIFY(open_on(rig, meter.port(), client));
    MainWindow &w = *rig.window;
    widget_meter_settings &page = *w.settings_page();
    page.set_empty_answer_wait_ms(20);
    QVERIFY(settings_tab_read(w));
    QVERIFY(page_at_rest(w));
    QVERIFY(!rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty());

    const int from = meter.trace().size();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_DATE_TIME));
    QVERIFY(
        wait_until([&] { return !meter.lines_with(QStringLiteral("GET 8 0.0.1.0.0.255 8"), from).isEmpty(); },
                   read_timeout_ms));
    QVERIFY(page_at_rest(w));
    auto *summer = named<QCheckBox>(page.date_time_page(), QStringLiteral("chk_summer_time"));
    QCOMPARE(summer->checkState(), Qt::Checked);
    QCOMPARE(summer->isEnabled(), client == 48);

    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_POWER_PROFILE));
    QVERIFY(wait_until([&] { return !meter.lines_with(QStringLiteral("tunnel ED 48"), from).isEmpty(); },
                       read_timeout_ms));
    QVERIFY(page_at_rest(w));
    PowerProfileSettingsWgt &profile = *page.power_profile_page();
    auto *period = named<QGroupBox>(&profile, QStringLiteral("period_group"));
    QCOMPARE(named<QSpinBox>(period, QStringLiteral("spin_period"))->text(), QStringLiteral("не прочитано"));
    QVERIFY(!period->isChecked());
    QVERIFY(!named<QPushButton>(&profile, QStringLiteral("btn_write_send_interval"))->isEnabled());
}

// The maker's 7.6 meter answers the IEC 104 records empty: "Сохранить в файл" writes no
// defaults as if they were the meter's and says why. Loaded from the user's file, the values
// are saved, to the name typed with the filter's ".json" added.
void TestSettingsWritesRoad::iec_file_holds_only_what_was_read()
{
    TracedMeter meter("maker-7.6.fixture");
    QVERIFY(meter.port() > 0);
    WindowRig rig;
    QVERIFY(open_on(rig, meter.port(), 48));
    MainWindow &w = *rig.window;
    widget_meter_settings &page = *w.settings_page();
    page.set_empty_answer_wait_ms(20);
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_IEC104));
    QVERIFY(settings_tab_read(w));
    QVERIFY(page_at_rest(w));
    QVERIFY(!meter.lines_with(QStringLiteral("tunnel EF 86")).isEmpty());
    IEC_Settings_Wgt &iec = *page.iec104_page();
    QCOMPARE(named<QAbstractSpinBox>(&iec, QStringLiteral("current_ratio"))->text(),
             QStringLiteral("не прочитано"));

    QTemporaryDir dir;
    const QString typed = dir.filePath(QStringLiteral("iec"));
    rig.prompts.clear();
    named<QPushButton>(&iec, QStringLiteral("save_file"))->click();
    QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::SaveFile), 0);
    QCOMPARE(rig.prompts.messages().size(), 1);
    QVERIFY2(rig.prompts.messages()[0].contains(QStringLiteral("не прочитаны")),
             qPrintable(rig.prompts.messages()[0]));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString source = dir.filePath(QStringLiteral("source.json"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"coeff_transformI": 150, "coeff_transformU": 10, "UP_units": 1, "ts_inv": 5})");
    file.close();
    rig.prompts.answer_file_name(source);
    named<QPushButton>(&iec, QStringLiteral("load_file"))->click();
    rig.prompts.clear();
    rig.prompts.answer_file_name(typed);
    named<QPushButton>(&iec, QStringLiteral("save_file"))->click();
    QCOMPARE(rig.prompts.messages(), QStringList());
    QVERIFY(!QFile::exists(typed));
    QFile saved(typed + QStringLiteral(".json"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(root.value(QStringLiteral("coeff_transformI")).toDouble(), 150.0);
    QCOMPARE(root.value(QStringLiteral("coeff_transformU")).toDouble(), 10.0);
    QCOMPARE(root.value(QStringLiteral("UP_units")).toInt(), 1);
}

QTEST_MAIN(TestSettingsWritesRoad)
#include "test_settings_writes_road.moc"
