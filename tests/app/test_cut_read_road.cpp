// Reads and an update cut by the meter closing its line, through the main window against
// meter-sim over loopback TCP: the rows read stay, exactly as the meter sent them, and the page
// says where the read was cut; the profile export says the table is partial; a cut firmware
// update says at what point it stopped, and a new start after the reconnect runs to the end.

#include "dlms/gurux_controller.h"
#include "firmware/widget_update_fw.h"
#include "journals/spodes_event_log_model.h"
#include "journals/widget_log_event.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tests/app/identified_session.h"
#include "tests/app/link_road.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/xlsx_reader.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBrowser>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

constexpr int update_timeout_ms = 30000;

// The rows of a table as it shows them.
QList<QStringList> shown_rows(const QAbstractItemModel &model)
{
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// Once the table holds `rows` rows, the meter stops answering and closes its line: the request
// the page sends after that row gets no answer, so the read is cut there and nowhere else.
struct CutAt
{
    QMetaObject::Connection watch;
    bool cut = false;
    CutAt(TcpMeter &meter, const QAbstractItemModel &model, int rows)
    {
        watch = QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&meter, &model, rows, this] {
            if (cut || model.rowCount() < rows)
                return;
            cut = true;
            // The row is shown before the next request leaves.
            QVERIFY(meter.command("mute"));
            QVERIFY(meter.command("drop"));
        });
    }
    ~CutAt() { QObject::disconnect(watch); }
    CutAt(const CutAt &) = delete;
    CutAt &operator=(const CutAt &) = delete;
};

// The link has ended with the window's one notice, the page idle and nothing locked.
bool ended_with_one_notice(WindowRig &rig)
{
    MainWindow &w = *rig.window;
    if (!wait_until([&] { return w.state_text() == QStringLiteral("Отключено"); }, read_timeout_ms))
        return false;
    QTest::qWait(200); // nothing more comes
    return rig.notices.shown == QStringList{"Dialog_disconnect"} && !w.is_tabs_locked();
}

// The meter answers again; a new connection and its identification.
bool reconnected(TcpMeter &meter, WindowRig &rig)
{
    rig.notices.shown.clear();
    return meter.command("speak") && identify(rig);
}

QString note_of(QWidget *page)
{
    auto *note = page->findChild<QLabel *>(QStringLiteral("read_cut_note"));
    return note && !note->isHidden() ? note->text() : QString();
}

// The page's read from the window, cut once `model` holds `rows` rows; the link has ended.
void read_cut_at(TcpMeter &meter, WindowRig &rig, const QAbstractItemModel &model, int rows)
{
    const CutAt cut(meter, model, rows);
    rig.window->slot_action_read_data();
    QVERIFY(wait_until([&] { return cut.cut; }, read_timeout_ms));
    QVERIFY2(ended_with_one_notice(rig), qPrintable(rig.notices.shown.join(" / ")));
}

// The cells of the workbook the profile tab saves.
QJsonObject saved_cells(WindowRig &rig, widget_log *page)
{
    const QString path = rig.folder_dir.filePath("cut.xlsx");
    rig.prompts.answer_file_name(path);
    page->slot_click_bn_save_xls();
    return read_xlsx(path).value("sheets").toArray().at(0).toObject().value("cells").toObject();
}

// The profile tab showing the profile of that kind, all of it to be read.
widget_log *profile_page_for_all_data(MainWindow &w, uint kind)
{
    auto *page = w.findChild<widget_log *>();
    w.meter_tabs().setCurrentWidget(page);
    auto *combo = page->findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(kind));
    page->findChild<QRadioButton *>("radio_all_data")->setChecked(true);
    return page;
}

// The page's read from the window, cut once `model` holds `rows` rows: those rows stay, with
// the note, also on the next connection; `kept` gets them.
void cut_read(TcpMeter &meter, WindowRig &rig, QWidget *page, const QAbstractItemModel &model, int rows,
              const QString &note, QList<QStringList> &kept)
{
    MainWindow &w = *rig.window;
    read_cut_at(meter, rig, model, rows);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(model.rowCount(), rows);
    kept = shown_rows(model);
    QCOMPARE(note_of(page), note);
    QVERIFY(rig.prompts.shown.isEmpty());
    QVERIFY(reconnected(meter, rig));
    QCOMPARE(shown_rows(model), kept);
    QCOMPARE(note_of(page), note);
    w.meter_tabs().setCurrentWidget(page);
}

} // namespace

class TestCutReadRoad : public QObject
{
    Q_OBJECT

private slots:
    // The maker's daily profile, 366 entries read one by one, cut after its 150th: those 150
    // rows stay as a full read of the same meter shows them, the page says where, a new
    // connection finds them, and their workbook says the table is partial.
    void profile_read_cut_at_a_known_row()
    {
        TcpMeter meter("maker-7.6.fixture", {"--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY(open_on(rig, meter.port, 32));
        MainWindow &w = *rig.window;
        widget_log *page = profile_page_for_all_data(w, 14u);
        const TModel_PDU_Recieve &model = *page->pdu_model();
        const QString note = QStringLiteral("Чтение профиля прервано на 40 %: связь с ПУ прервана. В таблице "
                                            "прочитанные записи: 150 из 366.");
        QList<QStringList> kept;
        cut_read(meter, rig, page, model, 150, note, kept);
        if (QTest::currentTestFailed())
            return;

        const QJsonObject cells = saved_cells(rig, page);
        QCOMPARE(cells.value("D151").toObject().value("value").toString(), kept.last().at(3));
        QVERIFY(!cells.contains("A152"));
        QCOMPARE(cells.value("A153").toObject().value("value").toString(),
                 QStringLiteral("Таблица неполная. ") + note);

        // The same meter read to its end: the kept rows are its first 150.
        QVERIFY(run_read(
            page, [&] { w.slot_action_read_data(); }, 60000));
        QCOMPARE(model.rowCount(), 366);
        QCOMPARE(shown_rows(model).mid(0, 150), kept);
        QVERIFY(note_of(page).isEmpty());
    }

    // Another maker's load profile at HIGH, 3000 entries in one answer of data blocks, cut once
    // a third of them is shown: the entries of every block that came stay, as a full read shows
    // them, counted in the note against the 3000 asked for, and the workbook says it is partial.
    // The progress follows the entries and never passes 100.
    void block_read_cut_keeps_the_entries_of_its_blocks()
    {
        TcpMeter meter("standard-3000.fixture", {"--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY(open_on(rig, meter.port, 48));
        MainWindow &w = *rig.window;
        widget_log *page = profile_page_for_all_data(w, 15u);
        const TModel_PDU_Recieve &model = *page->pdu_model();
        int given = 0; // entries the link took out of the blocks
        connect(w.link(), &GuruxController::rows_received, this,
                [&](int, const QVariant &rows, quint32) { given += rows.toList().size(); });
        QList<int> progress;
        connect(page, &widget_log::signal_progress_bar_value_changed, this, [&](int p) { progress << p; });
        read_cut_at(meter, rig, model, 1000);
        if (QTest::currentTestFailed())
            return;
        const int kept = model.rowCount();
        QCOMPARE(kept, given);
        QVERIFY2(kept >= 1000 && kept < 3000, qPrintable(QString::number(kept)));
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(progress.last() < 100);
        const QString note = QStringLiteral("Чтение профиля прервано на %1 %: связь с ПУ прервана. В таблице "
                                            "прочитанные записи: %2 из 3000.")
                                 .arg(kept * 100 / 3000)
                                 .arg(kept);
        QCOMPARE(note_of(page), note);
        const QList<QStringList> rows = shown_rows(model);
        for (int r = 0; r < kept; ++r)
            QCOMPARE(rows.at(r).at(2), QString::number(r));

        const QJsonObject cells = saved_cells(rig, page);
        QCOMPARE(cells.value(QString("D%1").arg(kept + 1)).toObject().value("value").toString(),
                 rows.last().at(3));
        QCOMPARE(cells.value(QString("A%1").arg(kept + 3)).toObject().value("value").toString(),
                 QStringLiteral("Таблица неполная. ") + note);

        // The same meter read to its end: the kept rows are its first ones.
        QVERIFY(reconnected(meter, rig));
        w.meter_tabs().setCurrentWidget(page);
        progress.clear();
        QVERIFY(run_read(
            page, [&] { w.slot_action_read_data(); }, 60000));
        QCOMPARE(model.rowCount(), 3000);
        QCOMPARE(shown_rows(model).mid(0, kept), rows);
        QVERIFY(note_of(page).isEmpty());
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(progress.last(), 100);
    }

    // Another maker's current journal, 31 entries read one by one, cut after its 12th.
    void journal_read_cut_at_a_known_row()
    {
        TcpMeter meter("foreign.fixture", {"--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY(open_on(rig, meter.port, 32));
        MainWindow &w = *rig.window;
        auto *page = w.findChild<widget_log_event *>();
        w.meter_tabs().setCurrentWidget(page);
        page->journal_combo()->setCurrentIndex(page->journal_combo()->findData(QVariant::fromValue(LOGS_I)));
        const SpodesEventLogModel &model = *page->spodes_model(LOGS_I);
        QList<QStringList> kept;
        cut_read(meter, rig, page, model, 12,
                 QStringLiteral("Чтение журналов прервано: связь с ПУ прервана. Журнал «События, связанные с "
                                "током»: прочитано записей 12 из 31."),
                 kept);
        if (QTest::currentTestFailed())
            return;

        // The same journal read to its end: the kept rows are its first 12.
        QVERIFY(wait_read(page, [&] { w.slot_action_read_data(); }));
        QCOMPARE(model.rowCount(), 31);
        QCOMPARE(shown_rows(model).mid(0, 12), kept);
        QVERIFY(note_of(page).isEmpty());
    }

    // A talmirfix update cut when the meter closes its line: a box says at what point it
    // stopped and that the next start begins again, the firmware log keeps it, and after the
    // reconnect a new start runs to the device's restart.
    void firmware_update_cut_says_where_it_stopped()
    {
        TcpMeter meter("maker-7.6.fixture", {"--firmware", "--keep-state", "--control", "--delay", "2"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        const QString image = rig.folder_dir.filePath("tl1377_new.bin");
        QVERIFY(write_file(image, patterned(40000, 3)));
        QVERIFY(open_on(rig, meter.port, 32));
        MainWindow &w = *rig.window;
        widget_update_fw *page = w.firmware_page();
        auto *log = page->findChild<QTextBrowser *>("textBrowser_log");
        // The line goes once the update has passed a tenth.
        int reached = 0;
        const QMetaObject::Connection watch
            = connect(page, &widget_update_fw::signal_progress_bar_value_changed, this, [&](int percent) {
                  if (reached || percent < 10)
                      return;
                  reached = percent;
                  QVERIFY(meter.command("mute"));
                  QVERIFY(meter.command("drop"));
              });
        start_firmware_update(rig, image);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(wait_until([&] { return reached > 0; }, update_timeout_ms));
        disconnect(watch);
        QVERIFY2(ended_with_one_notice(rig), qPrintable(rig.notices.shown.join(" / ")));
        QVERIFY(!page->is_firmwaring());

        const QString stopped
            = QStringLiteral("Обновление прошивки остановлено на %1 %: связь с ПУ прервана.").arg(reached);
        const QString next = QStringLiteral(
            "Следующий запуск начнёт обновление заново; ПУ может продолжить запись с уже принятого блока.");
        const QList<ScriptedPrompt::Shown> boxes = rig.prompts.shown.mid(1); // after the file choice
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Обновление прошивки остановлено"));
        QCOMPARE(boxes.first().text, stopped + "\n" + next);
        QVERIFY(!w.meter_tabs().isEnabled());
        QVERIFY2(log->toPlainText().endsWith(stopped + " " + next), qPrintable(log->toPlainText()));

        // The next start after the reconnect runs to the device's restart.
        rig.prompts.clear();
        QVERIFY(reconnected(meter, rig));
        QVERIFY2(log->toPlainText().contains(stopped), qPrintable(log->toPlainText()));
        // Seen as it is written: the link the restarting device closes clears the log soon after.
        QString last_log;
        bool restarted = false;
        const QObject looking; // ends the look before what it writes goes
        connect(log, &QTextBrowser::textChanged, &looking, [&] {
            if (log->toPlainText().isEmpty())
                return;
            last_log = log->toPlainText();
            restarted = restarted
                        || last_log.contains(QStringLiteral("Применение прошивки, перезапуск устройства"));
        });
        start_firmware_update(rig, image);
        if (QTest::currentTestFailed())
            return;
        WAIT_VERIFY2_WITH_TIMEOUT(restarted, qPrintable(last_log), update_timeout_ms);
    }
};

QTEST_MAIN(TestCutReadRoad)
#include "test_cut_read_road.moc"
