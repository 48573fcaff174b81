// The profile tab of the program against meter-sim over loopback TCP: a by-entry DLMS read of
// the load profile at 7.6, the archive route of the maker's meter at 6.1 (load profile merged
// with its daily archive through the tunnel), and both tables exported and read back; another
// maker's profile with its registers' units and a range read in the meter's order, a signed
// value on the maker's meter, and the meter each export names, one meter after another; the
// save button that waits for a read to end, and the load profile's caption of each meter.

#include "connection/connection_choosers.h"
#include "profiles/tmodel_log.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tests/app/meter_road.h"
#include "tests/support/xlsx_reader.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QJsonArray>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

QStringList column(const QAbstractItemModel *model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, c).data().toString();
    return out;
}

// Connects, identifies, then reads the load profile on the profile tab.
widget_log *read_load_profile(WindowRig &rig, int entries)
{
    return read_on_tab<widget_log>(rig, [entries](widget_log &page) {
        auto *combo = page.findChild<QComboBox *>("combo_profile_type");
        combo->setCurrentIndex(combo->findData(15u));
        if (entries > 0) {
            page.findChild<QRadioButton *>("radio_count")->setChecked(true);
            page.findChild<QSpinBox *>("spin_count")->setValue(entries);
        }
    });
}

QJsonObject saved_sheet(WindowRig &rig, widget_log *page, const QString &path)
{
    rig.prompts.answer_file_name(path);
    page->slot_click_bn_save_xls();
    return read_xlsx(path).value("sheets").toArray().at(0).toObject().value("cells").toObject();
}

QString cell(const QJsonObject &cells, const QString &name)
{
    return cells.value(name).toObject().value("value").toVariant().toString();
}

QString pdf_text(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window shown, with the serial-number check's retry well beyond the meter's answer.
MainWindow &open_window(WindowRig &rig)
{
    MainWindow &w = rig.open();
    w.resize(1400, 1000);
    w.show();
    MainWindowWaits waits = w.waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    return w;
}

// The profile of that kind read by the read button on the profile tab; `choose` sets the period.
widget_log *read_profile(WindowRig &rig, uint kind, const std::function<void(widget_log &)> &choose = {})
{
    MainWindow &w = *rig.window;
    auto *page = w.findChild<widget_log *>();
    w.meter_tabs().setCurrentWidget(page);
    auto *combo = page->findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(kind));
    if (choose)
        choose(*page);
    return wait_read(page, [&] { w.slot_action_read_data(); });
}

} // namespace

class TestProfileRoad : public QObject
{
    Q_OBJECT

private slots:
    // The meter number as the meter holds it: leading zeros and letters kept, in the table and
    // as a text cell of the workbook.
    void dlms_load_profile_by_entry_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::newRow("the fixture's") << "000000076001";
        QTest::newRow("with letters") << "012345678ab";
    }

    void dlms_load_profile_by_entry()
    {
        QFETCH(QString, serial);
        TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        QVERIFY(meter.command("serial " + serial));
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        widget_log *page = read_load_profile(rig, 3);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        save_shot(w, "profile-dlms.png");

        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));
        const TModel_PDU_Recieve *model = page->pdu_model();
        QCOMPARE(page->table_view()->model(), model);
        QCOMPARE(model->rowCount(), 3);
        // The simulator's first entries, half an hour apart, in their clock column.
        QCOMPARE(column(model, 3),
                 (QStringList{"01.01.2024 00:00:00", "01.01.2024 00:30:00", "01.01.2024 01:00:00"}));
        QVERIFY(model->column_title(3).startsWith(QStringLiteral("0.0.1.0.0.255")));
        QVERIFY(model->columnCount() > 4);
        QCOMPARE(column(model, 0).first(), serial);
        QCOMPARE(w.progress(), 100);
        QVERIFY(w.meter_tabs().isEnabled());
        QVERIFY(!w.is_tabs_locked());
        QVERIFY(rig.prompts.shown.isEmpty());

        const QString path = rig.folder_dir.filePath("dlms.xlsx");
        const QJsonObject cells = saved_sheet(rig, page, path);
        QCOMPARE(cells.value("A2").toObject().value("value").toString(), serial);
        QCOMPARE(cells.value("A2").toObject().value("type").toString(), QStringLiteral("s"));
        QCOMPARE(cells.value("D4").toObject().value("value").toString(),
                 QStringLiteral("01.01.2024 01:00:00"));
        QVERIFY(cells.contains("E4"));
        QVERIFY(!cells.contains("A5"));
    }

    // The profile column, the workbook and the PDF name the profile read, not the load profile
    // whatever was read.
    void profile_column_names_the_profile_read_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("billing period") << 13u << "1.0.98.1.0.255";
        QTest::newRow("daily") << 14u << "1.0.98.2.0.255";
        QTest::newRow("load profile") << 15u << "1.0.99.1.0.255";
    }
    void profile_column_names_the_profile_read()
    {
        QFETCH(uint, kind);
        QFETCH(QString, name);
        TcpMeter meter("maker-7.6-1ph.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        open_window(rig);
        QVERIFY(identify(rig));
        widget_log *page = read_profile(rig, kind, [](widget_log &p) {
            p.findChild<QRadioButton *>("radio_count")->setChecked(true);
            p.findChild<QSpinBox *>("spin_count")->setValue(2);
        });
        QVERIFY(page);
        QCOMPARE(column(page->pdu_model(), 1), (QStringList{name, name}));
        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("p.xlsx"));
        QCOMPARE(cell(cells, "B2"), name);
        QCOMPARE(cell(cells, "B3"), name);
        const QString pdf = rig.folder_dir.filePath("p.pdf");
        rig.prompts.answer_file_name(pdf);
        page->slot_click_bn_save_xls();
        const QString text = pdf_text(pdf);
        QCOMPARE(text.count(name), 2);
        if (name != "1.0.99.1.0.255")
            QVERIFY(!text.contains("1.0.99.1.0.255"));
    }

    // The whole load profile (4,800 entries, one per request as this meter is read) over
    // unpaced TCP ends well within a generous limit: a row shown costs the same however many
    // are shown. The columns then fit the widest cell and title they hold, as the view itself
    // measures them over every row.
    void long_load_profile_keeps_up_and_fits_its_columns()
    {
        TcpMeter meter("maker-7.6.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        widget_log *page = connected_page<widget_log>(rig);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        w.meter_tabs().setCurrentWidget(page);
        auto *combo = page->findChild<QComboBox *>("combo_profile_type");
        combo->setCurrentIndex(combo->findData(15u));
        page->findChild<QRadioButton *>("radio_all_data")->setChecked(true);
        QVERIFY2(run_read(
                     page, [&] { w.slot_action_read_data(); }, 120000),
                 "the read did not end within two minutes");
        QTest::qWait(50); // the window handles the end of the read
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));
        const TModel_PDU_Recieve *model = page->pdu_model();
        QCOMPARE(model->rowCount(), 4800);
        QCOMPARE(model->index(4799, 3).data().toString(), QStringLiteral("01.01.2024 00:00:00"));

        QAbstractItemView *view = page->table_view();
        QHeaderView *header = page->table_view()->horizontalHeader();
        header->setResizeContentsPrecision(-1); // the view's own measure over every row
        for (int c = 0; c < model->columnCount(); ++c) {
            const int widest = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
            const int width = page->table_view()->columnWidth(c);
            QVERIFY2(
                std::abs(width - widest) <= 2,
                qPrintable(
                    QStringLiteral("column %1: %2 px for %3 px of contents").arg(c).arg(width).arg(widest)));
        }
        QCOMPARE(w.progress(), 100);
        QVERIFY(!w.is_tabs_locked());
    }

    void maker_archives_merged()
    {
        TcpMeter meter("maker-6.1.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        widget_log *page = read_load_profile(rig, 0);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        save_shot(w, "profile-archive.png");

        const TModel_log *model = page->log_model();
        QCOMPARE(page->table_view()->model(), model);
        // The load profile with the two fillers of its gap; no daily row (00:00).
        QCOMPARE(column(model, 3),
                 (QStringList{"30.04.2024 11:00:00", "30.04.2024 10:00:00", "30.04.2024 09:00:00",
                              "30.04.2024 08:00:00", "30.04.2024 07:00:00", "30.04.2024 06:00:00"}));
        QCOMPARE(column(model, 2), (QStringList{"3", "2", "", "", "1", "0"}));
        // A+ tariff 2 from the daily archive; the sum over the four tariffs.
        QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("3.000"));
        QCOMPARE(model->index(0, 6).data().toString(), QStringLiteral("12.750"));
        QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("18.750"));
        QCOMPARE(w.progress(), 100);
        QVERIFY(rig.prompts.shown.isEmpty());

        const QString path = rig.folder_dir.filePath("archive.pdf");
        rig.prompts.answer_file_name(path);
        page->slot_click_bn_save_xls();
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(4), QByteArray("%PDF"));
        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("archive.xlsx"));
        QCOMPARE(cells.value("D2").toObject().value("value").toString(),
                 QStringLiteral("30.04.2024 11:00:00"));
        QCOMPARE(cells.value("G2").toObject().value("value").toDouble(), 12.75);
        QVERIFY(!cells.contains("C4"));
        QVERIFY(cells.contains("A7"));
        QVERIFY(!cells.contains("A8"));
    }

    void bad_archive_answers_add_no_row_and_each_record_is_read_once()
    {
        TracedMeter meter("maker-6.1-bad-archive.fixture");
        QVERIFY(meter.port() > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), 32, "12345678");
        auto *page = read_on_tab<widget_log>(rig, [](widget_log &p) {
            auto *combo = p.findChild<QComboBox *>("combo_profile_type");
            combo->setCurrentIndex(combo->findData(13u));
        });
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        // The head is above the last index: records 2, 1 and 0, each asked for once.
        const QStringList asked = meter.lines_with(QStringLiteral("tunnel EF 10 0D"));
        QCOMPARE(asked.size(), 3);
        for (const char *record : {"tunnel EF 10 0D 00 20", "tunnel EF 10 0D 00 10", "tunnel EF 10 0D 00 00"})
            QCOMPARE(meter.lines_with(QString::fromLatin1(record)).size(), 1);
        // The cut entry and the "00" answer add no row, dated 01.01.1970 or otherwise.
        const TModel_log *model = page->log_model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(column(model, 2), QStringList{"2"});
        QVERIFY(!column(model, 3).join(' ').contains(QStringLiteral("1970")));
        QCOMPARE(rig.window->progress(), 100);
    }

    // Another maker's billing-period profile read by a time range: the rows in the meter's
    // order, oldest first, each indexed by its place; the energy column names the unit of
    // its register's scaler_unit (Wh, scaled by 10^-2), in the table and the workbook.
    void foreign_range_read_with_units()
    {
        TcpMeter meter("foreign.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        open_window(rig);
        QVERIFY2(identify(rig), qPrintable(rig.window->state_text()));
        widget_log *page = read_profile(rig, 13, [](widget_log &p) {
            p.findChild<QRadioButton *>("radio_range")->setChecked(true);
            p.findChild<QDateTimeEdit *>("date_time_from")
                ->setDateTime(QDateTime(QDate(2022, 12, 31), QTime(12, 0)));
            p.findChild<QDateTimeEdit *>("date_time_to")
                ->setDateTime(QDateTime(QDate(2023, 4, 15), QTime(0, 0)));
        });
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));

        const TModel_PDU_Recieve *model = page->pdu_model();
        QCOMPARE(column(model, 3), (QStringList{"01.01.2023 00:00:00", "31.01.2023 00:00:00",
                                                "02.03.2023 00:00:00", "01.04.2023 00:00:00"}));
        QCOMPARE(column(model, 2), (QStringList{"0", "1", "2", "3"}));
        QCOMPARE(column(model, 4), (QStringList{"9000", "9100", "9200", "9300"}));
        const QString energy = model->column_title(4);
        QVERIFY2(energy.startsWith(QStringLiteral("1.0.1.8.0.255,\n")), qPrintable(energy));
        QVERIFY2(energy.endsWith(QStringLiteral(", Вт.ч")), qPrintable(energy));
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), energy);
        QCOMPARE(column(model, 0).first(), QStringLiteral("F00000000042"));

        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("foreign.xlsx"));
        QCOMPARE(cell(cells, "E1"), energy);
        QCOMPARE(cell(cells, "D2"), QStringLiteral("01.01.2023 00:00:00"));
        QCOMPARE(cell(cells, "D5"), QStringLiteral("01.04.2023 00:00:00"));
        QCOMPARE(cells.value("E5").toObject().value("value").toDouble(), 9300.0);
        QVERIFY(!cells.contains("A6"));
        const QString pdf = rig.folder_dir.filePath("foreign.pdf");
        rig.prompts.answer_file_name(pdf);
        page->slot_click_bn_save_xls();
        QVERIFY2(pdf_text(pdf).contains(QStringLiteral("тарифов, Вт.ч")), qPrintable(pdf_text(pdf)));
    }

    // The maker's daily profile over DLMS with a signed value: -7 thousandths shows as -0.007,
    // not as its unsigned bits; the maker's columns keep their titles and no scaler is asked.
    void maker_signed_value_keeps_its_sign()
    {
        TracedMeter meter("maker-7.6-signed.fixture");
        QVERIFY(meter.port() > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), 32, "12345678");
        open_window(rig);
        QVERIFY2(identify(rig), qPrintable(rig.window->state_text()));
        const int from = meter.trace().size();
        widget_log *page = read_profile(rig, 14);
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));

        const TModel_PDU_Recieve *model = page->pdu_model();
        QCOMPARE(model->rowCount(), 3);
        QList<double> power;
        for (int r = 0; r < model->rowCount(); ++r)
            power << model->index(r, 5).data().toDouble();
        std::sort(power.begin(), power.end());
        QCOMPARE(power, (QList<double>{-0.007, 0.0, 0.007}));
        QCOMPARE(model->column_title(5), QStringLiteral("1.0.16.7.0.255"));
        QCOMPARE(model->column_title(4),
                 QStringLiteral("1.0.1.8.0.255,\n") + capture_object_names().value("1.0.1.8.0.255"));
        for (const char *ln : {"1.0.1.8.0.255", "1.0.16.7.0.255"})
            QVERIFY(meter.lines_with(QStringLiteral("GET 3 %1 3").arg(QLatin1String(ln)), from).isEmpty());
        QVERIFY(!meter.lines_with(QStringLiteral("GET 7 1.0.98.2.0.255 2"), from).isEmpty());

        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("signed.xlsx"));
        QList<double> exported;
        for (const char *name : {"F2", "F3", "F4"})
            exported << cells.value(name).toObject().value("value").toDouble();
        std::sort(exported.begin(), exported.end());
        QCOMPARE(exported, power);
    }

    // The save button waits while the read fills the table: pressed meanwhile it says so and
    // writes nothing; once the read has ended it saves every row.
    void export_waits_for_the_read_to_end()
    {
        TcpMeter meter("maker-7.6.fixture", {"--delay", "5"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        MainWindow &w = open_window(rig);
        QVERIFY2(identify(rig), qPrintable(w.state_text()));
        auto *page = w.findChild<widget_log *>();
        auto *save = page->findChild<QToolButton *>("bn_save_xls");
        w.meter_tabs().setCurrentWidget(page);
        auto *combo = page->findChild<QComboBox *>("combo_profile_type");
        combo->setCurrentIndex(combo->findData(15u));
        page->findChild<QRadioButton *>("radio_count")->setChecked(true);
        page->findChild<QSpinBox *>("spin_count")->setValue(120);
        bool some_rows = false;
        bool save_off = false;
        QVERIFY(wait_read(page, [&] {
            w.slot_action_read_data();
            // Mid-read: rows only grow, the read has 120 to go.
            some_rows = wait_until([&] { return page->pdu_model()->rowCount() >= 5; }, read_timeout_ms);
            save_off = !save->isEnabled() && page->pdu_model()->rowCount() < 120;
            page->slot_click_bn_save_xls();
        }));
        QVERIFY(some_rows);
        QVERIFY(save_off);
        QCOMPARE(page->pdu_model()->rowCount(), 120);
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::SaveFile), 0);
        QCOMPARE(rig.prompts.messages(),
                 QStringList{"Чтение профиля ещё идёт: сохраните таблицу, когда оно закончится."});

        QVERIFY(save->isEnabled());
        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("after.xlsx"));
        QVERIFY(cells.contains("A121"));
        QVERIFY(!cells.contains("A122"));
    }

    // The load profile's caption names the interval of the meter being read: the maker's
    // meter tells 30 minutes, a meter with only the standard's objects tells none, and the
    // caption the first one left does not stay.
    void load_profile_caption_follows_the_meter()
    {
        TcpMeter first("maker-7.6.fixture");
        TcpMeter second("standard.fixture");
        QVERIFY(first.port > 0 && second.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", first.port, 32, "12345678");
        MainWindow &w = open_window(rig);
        QVERIFY2(identify(rig), qPrintable(w.state_text()));
        auto *combo = w.findChild<widget_log *>()->findChild<QComboBox *>("combo_profile_type");
        const int item = combo->findData(15u);
        QCOMPARE(combo->itemText(item), QStringLiteral("Профиль нагрузки 30 мин"));

        QSignalSpy disconnected(&w, &MainWindow::signal_disconnect);
        rig.connect_button().click();
        QVERIFY(!disconnected.isEmpty() || disconnected.wait(5000));
        bool delivered = false;
        QMetaObject::invokeMethod(
            &w, [&] { delivered = true; }, Qt::QueuedConnection);
        QVERIFY(wait_until([&] { return delivered; }, 5000));
        rig.panel().findChild<RadioBtn_TCP *>()->set_port(quint16(second.port));
        QVERIFY2(identify(rig), qPrintable(w.state_text()));
        QCOMPARE(combo->itemText(item), QStringLiteral("Профиль нагрузки"));
    }

    // One window, a meter with a serial number, then one without: the second meter's rows, its
    // workbook and its report carry its logical device name, as the title does, and nothing of
    // the first; a profile it does not have is said so in Russian.
    void meter_without_serial_after_one_with()
    {
        TcpMeter first("foreign.fixture");
        TcpMeter second("standard.fixture");
        QVERIFY(first.port > 0 && second.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", first.port, 32, "12345678");
        MainWindow &w = open_window(rig);
        QVERIFY2(identify(rig), qPrintable(w.state_text()));
        widget_log *page = read_profile(rig, 13);
        QVERIFY2(page, qPrintable(w.state_text()));
        QCOMPARE(column(page->pdu_model(), 0).first(), QStringLiteral("F00000000042"));

        QSignalSpy disconnected(&w, &MainWindow::signal_disconnect);
        rig.connect_button().click();
        QVERIFY(!disconnected.isEmpty() || disconnected.wait(5000));
        QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
        // The calls the disconnect queued reach the pages and the controller before the next
        // connect, as they do for a user.
        bool delivered = false;
        QMetaObject::invokeMethod(
            &w, [&] { delivered = true; }, Qt::QueuedConnection);
        QVERIFY(wait_until([&] { return delivered; }, 5000));
        rig.panel().findChild<RadioBtn_TCP *>()->set_port(quint16(second.port));
        QVERIFY2(identify(rig), qPrintable(w.state_text()));
        const QString name = QStringLiteral("STD0000000000421");
        QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР (") + name + ')');

        page = read_profile(rig, 15, [](widget_log &p) {
            p.findChild<QRadioButton *>("radio_count")->setChecked(true);
            p.findChild<QSpinBox *>("spin_count")->setValue(3);
        });
        QVERIFY2(page, qPrintable(w.state_text()));
        QCOMPARE(column(page->pdu_model(), 0), (QStringList{name, name, name}));

        const QJsonObject cells = saved_sheet(rig, page, rig.folder_dir.filePath("standard.xlsx"));
        for (const char *c : {"A2", "A3", "A4"})
            QCOMPARE(cell(cells, c), name);
        for (const QString &key : cells.keys())
            QVERIFY2(!cell(cells, key).contains("F00000000042"), qPrintable(key));
        const QString pdf = rig.folder_dir.filePath("standard.pdf");
        rig.prompts.answer_file_name(pdf);
        page->slot_click_bn_save_xls();
        const QString text = pdf_text(pdf);
        QVERIFY2(text.contains(QStringLiteral("Профили счетчика ") + name), qPrintable(text));
        QVERIFY(text.count(name) >= 4); // the header and the three rows
        QVERIFY(!text.contains("F00000000042"));

        // The meter has no billing-period profile.
        rig.prompts.clear();
        page = read_profile(rig, 13);
        QVERIFY2(page, qPrintable(w.state_text()));
        QCOMPARE(rig.prompts.messages().filter(QStringLiteral("профил")),
                 QStringList{"В счётчике нет профиля: Ежемесячный/Расчетный период (1.0.98.1.0.255)"});
        for (const ScriptedPrompt::Shown &box : rig.prompts.shown)
            QCOMPARE(box.title, QStringLiteral("Информация"));
        QCOMPARE(page->pdu_model()->rowCount(), 0);
        QVERIFY(!w.is_tabs_locked());
        QCOMPARE(w.progress(), 100);
    }
};

QTEST_MAIN(TestProfileRoad)
#include "test_profile_road.moc"
