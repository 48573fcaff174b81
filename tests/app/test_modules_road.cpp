// The modules page of the settings page through the main window, against meter-sim over
// loopback TCP: "Считать" fills the module page and its panel, "Записать" without a change
// followed by a second read gives the same page, no module password reaches the exchange log
// or a debug line, at LOW no field of the module read can be changed, and the window asks
// before it closes on a module's write.

#include "app/main_window.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "modules/external_modules_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/meter_road.h"
#include "tests/modules/module_page_text.h"
#include "tests/support/log_capture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the modules page shows: the kind, the page's record and relay group, the panel and
// the 2G/4G module's firmware version.
QString page_state(const ExternalModulesWgt &m)
{
    QStringList parts{m.module_combo->currentText(), record_text(m.get_module_settings()),
                      QStringLiteral("gate %1 %2").arg(m.gate_speed()).arg(m.gate_frequency()), panel_text(m)};
    if (m.module_type() == MODULE_TALMIR_KEV_2G4G)
        parts << m.page_2g4g->firmware_version->text();
    return parts.join(QLatin1Char('|'));
}

// The trace line of a settings write: the command's data masked after its head.
const QString settings_write = QStringLiteral("tunnel EF 46 **");

// The exchange has ended, a module write with its state read included.
bool exchange_over(MainWindow &w)
{
    return exchange_ended(w)
           && wait_until([&] { return !w.settings_page()->is_modem_module_writing(); }, read_timeout_ms);
}

// The modules group chosen and the settings tab opened, its read over; a module's write waits
// 100 ms before its state read.
bool modules_group_read(MainWindow &w)
{
    widget_meter_settings &page = *w.settings_page();
    page.set_module_write_wait_ms(100);
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_MODULES));
    w.meter_tabs().setCurrentIndex(TAB_SETTINGS);
    return exchange_over(w);
}

} // namespace

class TestModulesRoad : public QObject
{
    Q_OBJECT
private slots:
    void read_write_read_data();
    void read_write_read();
    void fields_off_at_low_data();
    void fields_off_at_low();
    void close_during_a_module_write_asks_first_data();
    void close_during_a_module_write_asks_first();
};

void TestModulesRoad::read_write_read_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shot");
    const QString at_panel = "Статус соединения: TCP соединение установлено.|IP: 10.1.2.3|ICCID: "
                             "8970101234567890123|Телефон: +79001234567|RSSI: -78 dBm|IMEI: 861234567890123|"
                             "Текущая сеть: LTE-M|Оператор: NET ONE";
    const QString lan = "sim 2|ant 2|auth 0|conn 2|hb 15|net 0|nb 0|mode 0|lumo 0|fixed|255.255.255.0|192.168.1.1|"
                        "192.168.1.10|192.168.1.2|80|8080|";
    const QString lan_panel = "192.168.1.10|192.168.1.1|255.255.255.0";
    const QString wifi = "Wi-Fi|||WiFi5ecret||0|" + lan + "eth 32|wifi 32|HomeNet|gate 5386 868700000|"
                         "TCP-клиент, соединение установлено|" + lan_panel;
    const QString module_2g4g = "ТАЛМИР КЭВ 2G/4G|internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|"
                                "conn 1|hb 15|net 0|nb 0|mode 0|lumo 1|fixed|||||0|2571|eth 1|wifi 16||"
                                "gate 6155 868900000|Статус соединения: в работе.|IP: 10.2.3.4|ICCID: 8970|"
                                "RSSI: -70 dBm|IMEI: 86123|Текущая сеть: LTE-M|Оператор: MegaNet|";
    QTest::newRow("Ethernet TCP server at 7.7")
        << "modules_ethernet-7.7.fixture"
        << "Ethernet|||||0|" + lan + "eth 1|wifi 16||gate 6155 868900000|TCP-сервер, соединение установлено|" + lan_panel
        << "modules-ethernet.png";
    QTest::newRow("Wi-Fi at 7.3") << "modules_wifi-7.3.fixture" << wifi << QString();
    QTest::newRow("Wi-Fi at 7.4") << "modules_wifi-7.4.fixture" << wifi << QString();
    QTest::newRow("Wi-Fi at 7.4, long texts")
        << "modules_wifi-7.4-long.fixture"
        << "Wi-Fi|||WiFi5ecret-Long-Passphrase||0|" + QString(lan).replace("192.168.1.2|", "meter-gateway.region-01.example.org|")
               + "eth 32|wifi 32|Home-Network-Second-Floor-5GHz|gate 5386 868700000|"
                 "TCP-клиент, соединение установлено|" + lan_panel
        << QString();
    QTest::newRow("4G/2G at 7.7")
        << "modules_4g2g-7.7.fixture"
        << "4G/2G|internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|conn 1|hb 15|net 16|nb 0|mode 0|lumo 0|"
           "fixed|||||0|0|eth 1|wifi 16||gate 0 0|" + at_panel
        << QString();
    QTest::newRow("2G/4G module at 8.2, firmware text")
        << "modules_2g4g-8.2.fixture" << module_2g4g + "2.1.0" << "modules-2g4g.png";
    QTest::newRow("2G/4G module at 8.2, module absent")
        << "modules_2g4g-8.2-absent.fixture" << module_2g4g + "Модуль не отвечает или отсутствует." << QString();
}

void TestModulesRoad::read_write_read()
{
    QFETCH(QString, fixture);
    QFETCH(QString, shown);
    QFETCH(QString, shot);
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true"));
    LogCapture log;
    const QByteArray name = fixture.toLatin1();
    Session session(name.constData(), 48);
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    WindowRig &rig = session.rig;
    MainWindow &w = session.window();
    w.connections()->enable_log_exchange(true);
    ExternalModulesWgt *modules = w.settings_page()->modules_page();

    // The tab's read takes the chosen group; then "Считать" reads it again.
    QVERIFY(modules_group_read(w));
    QVERIFY(modules->read_button->isEnabled());
    modules->read_button->click();
    QVERIFY(exchange_over(w));
    const QString first = page_state(*modules);
    QCOMPARE(first, shown);
    if (!shot.isEmpty()) {
        w.resize(1400, 1000);
        save_shot(w, shot);
    }

    // "Записать" without a change, then a second read.
    QVERIFY(modules->write_button->isEnabled());
    const int writes_before = meter.lines_with(settings_write).size();
    const int state_reads_before = meter.lines_with("tunnel EF 47").size();
    modules->write_button->click();
    WAIT_VERIFY_WITH_TIMEOUT(meter.lines_with(settings_write).size() > writes_before, read_timeout_ms);
    QVERIFY(exchange_over(w));
    // A cellular module's write ends with a read of its state after the wait.
    const bool lan = modules->module_type() == MODULE_ETHERNET || modules->module_type() == MODULE_WIFI;
    QCOMPARE(meter.lines_with("tunnel EF 47").size() - state_reads_before, lan ? 0 : 1);
    QVERIFY(rig.prompts.shown.isEmpty());
    modules->read_button->click();
    QVERIFY(exchange_over(w));
    QCOMPARE(page_state(*modules), first);

    // The module passwords are in no debug line (frame dumps among them) and no line of the
    // exchange log.
    QFile exchange_log(QDir(rig.folder_dir.path()).filePath("exchange.log"));
    QVERIFY(exchange_log.open(QIODevice::ReadOnly));
    const QStringList log_lines = QString::fromUtf8(exchange_log.readAll()).split('\n');
    QVERIFY(log_lines.size() > 10);
    QVERIFY(log.contains("EF 46 ********"));
    for (const QByteArray secret : {QByteArray("Apn5ecret"), QByteArray("WiFi5ecret")}) {
        const QStringList forms{QString::fromLatin1(secret), QString::fromLatin1(secret.toHex()),
                                QString::fromLatin1(secret.toHex(' '))};
        for (const QStringList &lines : {log.lines(), log_lines})
            for (const QString &line : lines)
                for (const QString &form : forms)
                    QVERIFY2(!line.contains(form, Qt::CaseInsensitive), qPrintable(line.left(300)));
    }
}

void TestModulesRoad::fields_off_at_low_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("kind");
    QTest::newRow("maker's 2G/4G module at 8.2") << "modules_2g4g-8.2.fixture" << "ТАЛМИР КЭВ 2G/4G";
    QTest::newRow("4G/2G at 7.7") << "modules_4g2g-7.7.fixture" << "4G/2G";
    QTest::newRow("Ethernet at 7.7") << "modules_ethernet-7.7.fixture" << "Ethernet";
    QTest::newRow("Wi-Fi at 7.4") << "modules_wifi-7.4.fixture" << "Wi-Fi";
}

// At LOW the modules group reads but writes nothing: once the module is read, its kind shows
// by name and not one of its fields can be changed or looks as if it could.
void TestModulesRoad::fields_off_at_low()
{
    QFETCH(QString, fixture);
    QFETCH(QString, kind);
    const QByteArray name = fixture.toLatin1();
    Session session(name.constData(), 32);
    QVERIFY(session.ready);
    MainWindow &w = session.window();
    ExternalModulesWgt *modules = w.settings_page()->modules_page();
    QVERIFY(modules_group_read(w));
    modules->read_button->click();
    QVERIFY(exchange_over(w));
    QCOMPARE(modules->module_combo->currentText(), kind);
    QWidget *shown = modules->page_stack->currentWidget();
    QVERIFY(qobject_cast<BaseExternalWgt *>(shown));
    if (modules->module_type() == MODULE_TALMIR_KEV_2G4G) {
        QCOMPARE(modules->page_2g4g->firmware_version->text(), QStringLiteral("2.1.0"));
        QCOMPARE(modules->page_2g4g->heartbeat.period->text(), QStringLiteral("15"));
    }
    // A line is off when disabled, or read-only on the window's colour (the LAN pages' way).
    const auto looks_on = [](QWidget *field) {
        if (!field->isEnabled())
            return false;
        const auto *line = qobject_cast<QLineEdit *>(field);
        return !line || !line->isReadOnly()
               || line->palette().color(QPalette::Base) != line->window()->palette().color(QPalette::Window);
    };
    QStringList on;
    for (QWidget *field : shown->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
                           || qobject_cast<QAbstractButton *>(field)
                           || qobject_cast<QAbstractSpinBox *>(field);
        if (input && field->isVisibleTo(shown) && looks_on(field))
            on << QString::fromLatin1(field->metaObject()->className()) + QLatin1Char(' ')
                      + field->property("text").toString();
    }
    QVERIFY2(on.isEmpty(), qPrintable(on.join(QStringLiteral(", "))));
    QVERIFY(!modules->write_button->isEnabled());
}

void TestModulesRoad::close_during_a_module_write_asks_first_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("Нет") << false;
    QTest::newRow("Да") << true;
}

// A module's write is a write of the settings page: the window closed right after "Записать"
// asks as for any other. "Нет" lets it send the settings and read the module's state after
// them; "Да" closes with neither sent.
void TestModulesRoad::close_during_a_module_write_asks_first()
{
    QFETCH(bool, agree);
    Session session("modules_4g2g-7.7.fixture", 48);
    QVERIFY(session.ready);
    TracedMeter &meter = session.meter;
    MainWindow &w = session.window();
    widget_meter_settings &page = *w.settings_page();
    ExternalModulesWgt *modules = page.modules_page();
    QVERIFY(modules_group_read(w));
    QVERIFY(modules->write_button->isEnabled());
    const int from = meter.trace().size();
    session.rig.prompts.clear();
    session.rig.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
    modules->write_button->click();

    QCOMPARE(w.close(), agree);
    QCOMPARE(
        questions_asked(session.rig.prompts),
        QStringList{"Запись в счётчик | Идёт запись в счётчик (Настройки модуля/модема связи). Прервать её и "
                    "закрыть программу?"});
    if (!agree) {
        QVERIFY(exchange_over(w));
        QCOMPARE(meter.lines_with(settings_write, from).size(), 1);
        QCOMPARE(meter.lines_with("tunnel EF 47", from).size(), 1);
        return;
    }
    QVERIFY(!page.is_write_running());
    WAIT_COMPARE(w.state_text(), QStringLiteral("Отключено"));
    QVERIFY(meter.lines_with(settings_write, from).isEmpty());
    QVERIFY(meter.lines_with("tunnel EF 47", from).isEmpty());
}

QTEST_MAIN(TestModulesRoad)
#include "test_modules_road.moc"
