// The program against a meter of another maker that holds only the standard's objects
// (meter-sim --fixture standard over loopback TCP), at LOW and HIGH: the identification shows
// what it has, every tab reads or says what the meter lacks, no tab stays locked, the
// serial-number check asks once per read, and no mismatch is reported.

#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "journals/widget_log_event.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/tariff_models.h"
#include "tariffs/widget_tarifs.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "tests/app/meter_road.h"
#include "tests/support/xlsx_reader.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <array>

namespace {

// The window is idle again: no reader busy, the tabs free.
bool idle(MainWindow &w)
{
    return wait_until(
        [&] {
            return w.state_text() == QStringLiteral("Готов") && !w.identification_reader()->transmitt()
                   && !w.is_tabs_locked() && !w.is_serial_check_pending() && w.progress() == 100;
        },
        read_timeout_ms);
}

} // namespace

class TestAnyMeterRoad : public QObject
{
    Q_OBJECT

private slots:
    void standard_meter_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<QString>("password");
        QTest::newRow("LOW") << 32 << "12345678";
        QTest::newRow("HIGH") << 48 << "1234567812345678";
    }

    void standard_meter()
    {
        QFETCH(int, client);
        QFETCH(QString, password);
        TracedMeter meter("standard.fixture");
        QVERIFY(meter.port() > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), client, password);
        MainWindow &w = rig.open();
        w.resize(1400, 1000);
        w.show();
        MainWindowWaits waits = short_waits();
        waits.serial_retry_ms = 5000; // the meter answers well within it
        w.set_waits(waits);
        rig.connect_button().click();

        // The identification: what the meter has, and what it lacks, said.
        QVERIFY2(idle(w), qPrintable(w.state_text()));
        save_shot(w, "info-standard.png");
        QVERIFY(!w.identification_reader()->is_orvenn_meter());
        QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР (STD0000000000421)"));
        QCOMPARE(field(w, "le_date"), "10.03.2025");
        QVERIFY2(field(w, "le_time").startsWith("12:0"), qPrintable(field(w, "le_time"))); // it runs
        QCOMPARE(field(w, "leSPODES_Version"), "");
        QCOMPARE(field(w, "le_active_total_energy"), "1234.56"); // 123456 x 10 Wh
        QCOMPARE(field(w, "le_active_power"), "");                // no 1.0.1.7.0.255
        QCOMPARE(field(w, "le_meter_serial_number"), "");
        auto *lacking = w.info_page()->findChild<QLabel *>("lbl_missing_objects");
        QVERIFY(lacking->isVisibleTo(w.info_page()));
        QVERIFY(lacking->text().contains("0.0.96.1.0.255"));
        QVERIFY(lacking->text().contains("0.0.96.1.6.255"));
        QVERIFY(!w.meter_tabs().isTabEnabled(TAB_VALUES_3F));
        QVERIFY(!w.meter_tabs().tabToolTip(TAB_VALUES_3F).isEmpty());
        int serial_requests = 0;
        const auto serial_requests_since = [&](int from) {
            return meter.lines_with(QStringLiteral("GET 1 0.0.96.1.0.255 2"), from).size();
        };
        int from = meter.trace().size();

        // Settings, then Tariffs by a tab change: each read ends with the tabs free, its check
        // asking the serial number once.
        for (int tab : {int(TAB_SETTINGS), int(TAB_TARIFFS)}) {
            QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
            w.meter_tabs().setCurrentIndex(tab);
            QVERIFY2(wait_until([&] { return !reconnects.isEmpty(); }, 1000), "no reconnect");
            QTest::qWait(200);
            QVERIFY2(wait_until(
                         [&] {
                             return !w.is_tabs_locked() && !w.is_serial_check_pending()
                                    && w.state_text() == QStringLiteral("Готов");
                         },
                         read_timeout_ms),
                     qPrintable(w.state_text()));
            QTest::qWait(300);
            QVERIFY(!w.is_tabs_locked());
            QCOMPARE(reconnects.count(), 1); // no reconnect loop
            QCOMPARE(w.meter_tabs().currentIndex(), tab);
            serial_requests += serial_requests_since(from);
            from = meter.trace().size();
        }
        QCOMPARE(serial_requests, 2);

        // The tariff page: the meter's selector 1 is tariff 1, its day id 1 profile 1.
        TModel *days = w.findChild<widget_tarifs *>()->active_editor()->day_model();
        QCOMPARE(days->rowCount(), 2);
        QCOMPARE(days->index(0, 0).data().toInt(), 1);
        QCOMPARE(days->index(0, 1).data().toInt(), 2);     // 00:00 selector 2
        QCOMPARE(days->index(0, 1 + 7).data().toInt(), 1); // 07:00 selector 1

        // Profiles, by the read button: the load profile, each value with its register's scaler.
        auto *profiles = w.findChild<widget_log *>();
        QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
        w.meter_tabs().setCurrentWidget(profiles); // a change to Profiles reads nothing by itself
        QTest::qWait(100);
        QCOMPARE(reconnects.count(), 0);
        QVERIFY(!w.is_tabs_locked());
        auto *combo = profiles->findChild<QComboBox *>("combo_profile_type");
        combo->setCurrentIndex(combo->findData(15u));
        profiles->findChild<QRadioButton *>("radio_count")->setChecked(true);
        profiles->findChild<QSpinBox *>("spin_count")->setValue(3);
        w.slot_action_read_data();
        QVERIFY2(wait_until(
                     [&] {
                         return !profiles->is_reading() && !w.is_tabs_locked()
                                && profiles->pdu_model()->rowCount() == 3;
                     },
                     read_timeout_ms),
                 qPrintable(w.state_text()));
        const TModel_PDU_Recieve *model = profiles->pdu_model();
        // The newest three of 96 rows: energy (1000 + 7 i) x 10 Wh (scaled), power
        // (-2000 + 10 i) x 0.1 W (negative, scaled), power factor -1 + i / 64 (a float).
        using Row = std::array<double, 3>;
        QList<Row> values;
        for (int r = 0; r < model->rowCount(); ++r)
            values.append({model->index(r, 4).data().toDouble(), model->index(r, 5).data().toDouble(),
                           model->index(r, 6).data().toDouble()});
        std::sort(values.begin(), values.end());
        QCOMPARE(values, (QList<Row>{{16510.0, -107.0, 0.453125}, {16580.0, -106.0, 0.46875},
                                     {16650.0, -105.0, 0.484375}}));
        // Exported as shown.
        rig.prompts.answer_file_name(rig.folder_dir.filePath("standard.xlsx"));
        profiles->slot_click_bn_save_xls();
        const QJsonObject cells = read_xlsx(rig.folder_dir.filePath("standard.xlsx"))
                                      .value("sheets").toArray().at(0).toObject().value("cells").toObject();
        const auto number = [&](const char *column, int r) {
            return cells.value(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(r)).toObject().value("value").toDouble();
        };
        QList<Row> exported;
        for (int r = 2; r <= 4; ++r)
            exported.append({number("E", r), number("F", r), number("G", r)});
        std::sort(exported.begin(), exported.end());
        QCOMPARE(exported, values);
        QCOMPARE(meter.lines_with(QStringLiteral("GET 3 1.0.13.7.0.255 3"), from).size(), 1);
        QCOMPARE(meter.lines_with(QStringLiteral("GET 3 1.0.1.8.0.255 3"), from).size(), 1);
        QCOMPARE(meter.lines_with(QStringLiteral("GET 3 1.0.16.7.0.255 3"), from).size(), 1);
        serial_requests += serial_requests_since(from);
        from = meter.trace().size();

        // Journals, by the read button: the meter has none; the page says so and frees the tabs.
        auto *journals = w.findChild<widget_log_event *>();
        w.meter_tabs().setCurrentWidget(journals);
        journals->journal_combo()->setCurrentIndex(
            journals->journal_combo()->findData(QVariant::fromValue(Logs(LOGS_ALL_SEPARATE))));
        w.slot_action_read_data();
        QTest::qWait(300);
        QVERIFY2(wait_until([&] { return !journals->is_reading() && !w.is_tabs_locked(); }, read_timeout_ms),
                 qPrintable(w.state_text()));
        serial_requests += serial_requests_since(from);
        QCOMPARE(serial_requests, 4);
        QCOMPARE(rig.prompts.messages().filter(QStringLiteral("В счётчике нет журналов: ")).size(), 1);

        // One notice that the meter gives no serial number; no mismatch in this session.
        QCOMPARE(rig.prompts.messages().count(QStringLiteral("Счётчик не передаёт серийный номер, проверка "
                                                             "серийного номера не выполняется.")),
                 1);
        QVERIFY2(!rig.notices.shown.contains("Dialog_error_sn"), qPrintable(rig.notices.shown.join(' ')));
        QVERIFY(w.connections()->is_connected());
    }
};

QTEST_MAIN(TestAnyMeterRoad)
#include "test_any_meter_road.moc"
