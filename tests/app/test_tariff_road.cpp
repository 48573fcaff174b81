// The tariff tab of the program against meter-sim over loopback TCP at the high-security
// client: DLMS at a 7.9 meter (read, open a file into the passive schedule, write, activate,
// read back) and the maker's packets through the tunnel at a 7.6 meter; another maker's meter
// without special-day tables (the standard fixture) read, written and read back over DLMS, and
// its reads refused partway.

#include "connection/connection_choosers.h"
#include "dlms/gurux_controller.h"
#include "tariffs/tariff_models.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tests/app/tariff_tab.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const char passive_file[] = R"({
    "active": {},
    "date_activity_passive": 1777638600,
    "passive": {
        "days": {"0": {"0": 0}, "1": {"0": 1, "1200": 0, "480": 2}},
        "seasons": {"1001": 0, "101": 1},
        "special_days": {"107": 1, "309": 0},
        "weeks": {"0": [1, 1, 1, 1, 1, 1, 1], "1": [0, 0, 0, 0, 0, 1, 1]}
    }
})";

// Passive day profiles whose switches fall inside an hour: 1 {00:00 → 1, 07:30 → 2,
// 22:15 → 1}, 2 {00:00 → 2}, 3 {00:00 → 1, 02:04:48 → 2}.
const char off_hour_days[]
    = "set 20 0.0.13.0.0.255 9 [{u8:1 [{oct:00000000 oct:00000A0064FF u16:1} {oct:071E0000 oct:00000A0064FF "
      "u16:2} "
      "{oct:160F0000 oct:00000A0064FF u16:1}]} {u8:2 [{oct:00000000 oct:00000A0064FF u16:2}]} "
      "{u8:3 [{oct:00000000 oct:00000A0064FF u16:1} {oct:02043000 oct:00000A0064FF u16:2}]}]";
const char off_hour_notice[] = "Переключения тарифа не в начале часа: пассивное ТР, суточные профили "
                               "1 (07:30, 22:15), 3 (02:04:48).";
const char write_status[] = "Запись тарифного расписания: ";
const char no_special_days[] = "В счётчике нет таблицы особых дат: ";
} // namespace

class TestTariffRoad : public QObject
{
    Q_OBJECT
private slots:
    void dlms_schedule_written_and_activated()
    {
        QTemporaryDir dir;
        TcpMeter meter("maker-7.9.fixture", {"--trace", dir.filePath("trace.txt")});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.page);

        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.shown.size(), 0);
        const QJsonObject first = tab.saved(dir.filePath("first.json"));
        QCOMPARE(rig.prompts.messages(), QStringList());
        QCOMPARE(first.value("active").toObject().value("days").toObject().size(), 2);
        QCOMPARE(first.value("active").toObject().value("seasons").toObject().size(), 2);
        QCOMPARE(first.value("passive").toObject().value("days").toObject().size(), 1);
        QVERIFY(button(tab.page, "Активировать пассивное ТР")->isVisible());

        // The passive schedule from a file, written, activated and read back.
        QVERIFY(write_file(dir.filePath("passive.json"), passive_file));
        tab.open(dir.filePath("passive.json"));
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        WAIT_COMPARE(rig.window->state_text(), QStringLiteral("Запись выполнена"));
        rig.prompts.answer_question(QMessageBox::Yes);
        QVERIFY(tab.click("Активировать пассивное ТР"));
        QVERIFY(tab.read());
        save_shot(rig.window->meter_tabs(), "tariffs-7.9.png");
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 0);

        const QJsonObject expected = QJsonDocument::fromJson(passive_file).object();
        const QJsonObject after = tab.saved(dir.filePath("after.json"));
        QCOMPARE(after.value("passive"), expected.value("passive"));
        QCOMPARE(after.value("date_activity_passive"), expected.value("date_activity_passive"));
        // The activation copied the calendar; the active special days are a table of their own.
        QJsonObject active = after.value("active").toObject();
        QJsonObject passive = expected.value("passive").toObject();
        active.remove("special_days");
        passive.remove("special_days");
        QCOMPARE(active, passive);
        QFile trace(dir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QVERIFY(trace.readAll().contains("ACTION 20 0.0.13.0.0.255 1"));
    }

    // Meter A with a calendar, then meter B with an empty one in the same window: the editors
    // show B's empty calendar, nothing of A's.
    void empty_calendar_after_a_full_one()
    {
        TcpMeter a("maker-7.9.fixture");
        TcpMeter b("tariffs-empty-7.9.fixture");
        QVERIFY(a.port > 0 && b.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, a.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.show());
        QTemporaryDir dir;
        const QJsonObject first = tab.saved(dir.filePath("a.json"));
        QCOMPARE(first.value("active").toObject().value("seasons").toObject().size(), 2);

        MainWindow &w = *rig.window;
        QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
        w.slot_action_disconnect();
        const QList<RadioBtn_TCP *> choosers = rig.panel().findChildren<RadioBtn_TCP *>();
        QVERIFY(!choosers.isEmpty());
        for (RadioBtn_TCP *tcp : choosers)
            tcp->set_port(quint16(b.port));
        // The connection controller sends the link's end back queued and the window passes it on
        // once more; the controller's answer to that is the last hop. A connect before it would
        // be closed by it.
        WAIT_COMPARE(disconnects.count(), 2);
        QCoreApplication::sendPostedEvents();
        WAIT_VERIFY(rig.connect_button().isEnabled() && !w.is_tabs_locked()
                    && !rig.connect_button().isChecked());
        rig.connect_button().click();
        QVERIFY2(wait_until(
                     [&] {
                         return w.state_text() == QStringLiteral("Готов")
                                && !w.identification_reader()->transmitt();
                     },
                     read_timeout_ms),
                 qPrintable(w.state_text()));
        QVERIFY(w.meter_tabs().currentIndex() == 4 ? tab.read() : tab.show());
        for (TariffViewerWgt *editor : {tab.page->active_editor(), tab.page->passive_editor()}) {
            QCOMPARE(editor->calendar().season_count(), 0);
            QCOMPARE(editor->season_tabs()->count(), 0);
        }
        const QJsonObject second = tab.saved(dir.filePath("b.json"));
        QCOMPARE(second.value("active").toObject(), QJsonObject());
        QCOMPARE(second.value("passive").toObject(), QJsonObject());
    }

    // A write the meter refuses (its result code) ends with one box in Russian, the bar at its
    // end, the page idle, the tabs and the activation controls back, and the status line not
    // claiming success. The activation date goes first; nothing follows the refused table.
    void refused_write_shows_its_message_and_unlocks_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("sets");
        const QString date = "20 0.0.13.0.0.255 10 -> 0";
        QTest::newRow("day profiles")
            << "set:0.0.13.0.0.255:9:3" << QStringList{date, "20 0.0.13.0.0.255 9 -> 3"};
        QTest::newRow("special days")
            << "set:0.0.11.0.1.255:2:3"
            << QStringList{date, "20 0.0.13.0.0.255 9 -> 0", "20 0.0.13.0.0.255 8 -> 0",
                           "20 0.0.13.0.0.255 7 -> 0", "11 0.0.11.0.1.255 2 -> 3"};
    }
    void refused_write_shows_its_message_and_unlocks()
    {
        QFETCH(QString, error);
        QFETCH(QStringList, sets);
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        TcpMeter meter("maker-7.9.fixture", {"--trace", trace, "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.show());
        QVERIFY(write_file(dir.filePath("passive.json"), passive_file));
        tab.open(dir.filePath("passive.json"));
        QVERIFY(meter.command("error " + error));
        rig.prompts.clear();
        const int from = trace_size(trace);
        QSignalSpy status(tab.page, &widget_tarifs::signal_write_status);
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 1);
        const QString text = rig.prompts.messages().first();
        QVERIFY2(text.startsWith(QStringLiteral("ПУ не принял запись: ")) && !text.contains("Error"),
                 qPrintable(text));
        QCOMPARE(rig.window->progress(), 100);
        QVERIFY(!tab.page->is_reading());
        QVERIFY(!rig.window->is_tabs_locked());
        QVERIFY(tab.page->not_activate_box()->isEnabled());
        QVERIFY(tab.page->write_button()->isEnabled());
        // The status line ends with the refusal and the meter's reason.
        QCOMPARE(status.size(), 1);
        QVERIFY2(status.first().first().toString().startsWith(QStringLiteral("Запись не выполнена: ")),
                 qPrintable(status.first().first().toString()));
        WAIT_COMPARE(rig.window->state_text(), status.first().first().toString());
        QCOMPARE(traced_sets(trace, from).join('\n'), sets.join('\n'));
    }

    // Another maker's meter without special-day tables: its passive calendar and activation
    // date are read and shown; what the user changed is written, date first, and the meter
    // then holds it; the read says once, in Russian, that the meter has no special days, and
    // the write sends nothing to them.
    void standard_passive_calendar_read_written_and_kept()
    {
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        TcpMeter meter("standard.fixture", {"--trace", trace, "--keep-state"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.messages().filter(no_special_days),
                 QStringList{QString(no_special_days)
                             + "активное ТР (0.0.11.0.0.255); пассивное ТР (0.0.11.0.1.255)"});
        QVERIFY(rig.prompts.messages().filter("Error").isEmpty());
        QVERIFY(page.tab_widget()->isTabEnabled(1));
        QVERIFY(!page.activation_button()->isVisible());
        // The passive day profile 1 is tariff 1 all day, unlike the active one.
        TModel *days = page.passive_editor()->day_model();
        QCOMPARE(days->rowCount(), 2);
        QCOMPARE(days->index(0, 0).data().toInt(), 1);
        QCOMPARE(days->index(0, 1).data().toInt(), 1);
        QCOMPARE(page.active_editor()->day_model()->index(0, 1).data().toInt(), 2);
        QCOMPARE(page.passive_editor()->season_tabs()->count(), 1);
        QVERIFY(page.holds_activation_date());
        QVERIFY(!page.not_activate_box()->isChecked());
        QCOMPARE(page.activation_edit()->date(), QDate(2026, 1, 1));
        page.tab_widget()->setCurrentIndex(1);
        save_shot(rig.window->meter_tabs(), "tariffs-standard-passive.png");

        // The user steps hour 7 of profile 1 to tariff 2 and sets another date.
        days->slot_click_cell(days->index(0, 1 + 7));
        QCOMPARE(days->index(0, 1 + 7).data().toInt(), 2);
        page.activation_edit()->setDateTime(QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
        const QJsonObject shown = tab.saved(dir.filePath("shown.json"));
        rig.prompts.clear();
        const int from = trace_size(trace);
        QSignalSpy status(&page, &widget_tarifs::signal_write_status);
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
        QCOMPARE(rig.prompts.messages(), QStringList());
        QCOMPARE(rig.window->progress(), 100);
        QCOMPARE(traced_sets(trace, from).join('\n'),
                 QStringList({"20 0.0.13.0.0.255 10 -> 0", "20 0.0.13.0.0.255 9 -> 0",
                              "20 0.0.13.0.0.255 8 -> 0", "20 0.0.13.0.0.255 7 -> 0"})
                     .join('\n'));

        // Read back: the page shows what the meter now holds.
        QVERIFY(tab.read());
        const QJsonObject after = tab.saved(dir.filePath("after.json"));
        QCOMPARE(after.value("passive"), shown.value("passive"));
        QCOMPARE(after.value("date_activity_passive"), shown.value("date_activity_passive"));
        QCOMPARE(page.activation_edit()->dateTime(), QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
    }

    // A read the meter refuses partway ends with one box in Russian naming what it could not
    // read, the bar at its end, the page idle; "Записать" then sends nothing and says why.
    void refused_read_names_it_and_holds_the_write_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("read_box");
        QTest::addColumn<QString>("write_box");
        const QString not_read = "Из ПУ не считаны: пассивное ТР (%1). Считайте тарифное расписание снова, "
                                 "откройте его из файла или измените его.";
        QTest::newRow("active day profiles")
            << "get:0.0.13.0.0.255:5:3"
            << "Не удалось считать из ПУ: суточные профили (активное ТР)."
            << not_read.arg("суточные профили, недельные профили, сезонные профили, особые даты");
        QTest::newRow("passive week profiles")
            << "get:0.0.13.0.0.255:8:3"
            << "Не удалось считать из ПУ: недельные профили (пассивное ТР)."
            << not_read.arg("недельные профили, сезонные профили, особые даты");
        QTest::newRow("activation date")
            << "get:0.0.13.0.0.255:10:3"
            << "Не удалось считать из ПУ: дата активации пассивного календаря."
            << "Дата активации пассивного календаря не прочитана. Укажите её или отметьте «Не активировать».";
    }
    void refused_read_names_it_and_holds_the_write()
    {
        QFETCH(QString, error);
        QFETCH(QString, read_box);
        QFETCH(QString, write_box);
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        TcpMeter meter("standard.fixture", {"--trace", trace, "--error", error});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        rig.prompts.clear();
        QVERIFY(tab.show());
        // The window's serial-number notice aside, the read says one thing.
        QStringList boxes = rig.prompts.messages();
        boxes.removeAll("Счётчик не передаёт серийный номер, проверка серийного номера не выполняется.");
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(read_box + "\nКод ошибки: 3\n") && !boxes.first().contains("Error"),
                 qPrintable(boxes.first()));
        for (const ScriptedPrompt::Shown &box : rig.prompts.shown)
            if (box.text == boxes.first())
                QCOMPARE(box.title, QStringLiteral("Ошибка запроса к ПУ"));
        QCOMPARE(rig.window->progress(), 100);
        QVERIFY(!tab.page->is_reading());
        QVERIFY(!rig.window->is_tabs_locked());

        rig.prompts.clear();
        const int from = trace_size(trace);
        tab.page->write_button()->click();
        QCOMPARE(rig.prompts.messages(), QStringList{write_box});
        QVERIFY(!tab.page->is_reading());
        QVERIFY(!rig.window->is_tabs_locked());
        QCOMPARE(traced_sets(trace, from).join('\n'), QString());
    }

    // A meter whose passive calendar is empty: "Записать" says there is nothing to write and
    // sends nothing.
    void empty_passive_schedule_has_nothing_to_write()
    {
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        TcpMeter meter("standard.fixture", {"--trace", trace, "--control"});
        QVERIFY(meter.port > 0);
        for (int index : {7, 8, 9})
            QVERIFY(meter.command(QStringLiteral("set 20 0.0.13.0.0.255 %1 []").arg(index)));
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.show());
        QCOMPARE(tab.page->passive_editor()->day_model()->rowCount(), 0);
        QCOMPARE(tab.page->active_editor()->day_model()->rowCount(), 2);
        rig.prompts.clear();
        const int from = trace_size(trace);
        tab.page->write_button()->click();
        QCOMPARE(rig.prompts.messages(), QStringList{"Нет данных для записи в счётчик"});
        QVERIFY(!tab.page->is_reading());
        QVERIFY(!rig.window->is_tabs_locked());
        QCOMPARE(traced_sets(trace, from).join('\n'), QString());
    }

    // The maker's meter, then another maker's meter in the same window: the second shows its
    // own calendar and date and none of the first's special days, gates or date.
    void second_meter_shows_nothing_of_the_first()
    {
        TcpMeter a("maker-7.9.fixture");
        TcpMeter b("standard.fixture");
        QVERIFY(a.port > 0 && b.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, a.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        QVERIFY(tab.show());
        QCOMPARE(page.active_editor()->special_day_model()->rowCount(), 2);
        QCOMPARE(page.activation_edit()->date(), QDate(2025, 1, 1));
        QVERIFY(page.activation_button()->isVisible());

        MainWindow &w = *rig.window;
        QSignalSpy cleared(&w, &MainWindow::signal_disconnect);
        w.slot_action_disconnect();
        QVERIFY(wait_until([&] { return !cleared.isEmpty(); }, read_timeout_ms));
        WAIT_VERIFY(!page.holds_activation_date()); // the page hears of it queued
        QCOMPARE(page.activation_edit()->text(), QStringLiteral("не прочитано"));
        save_shot(page, "tariffs-not-read.png");
        QCOMPARE(page.active_editor()->special_day_model()->rowCount(), 0);

        for (RadioBtn_TCP *tcp : rig.panel().findChildren<RadioBtn_TCP *>())
            tcp->set_port(quint16(b.port));
        WAIT_VERIFY(rig.connect_button().isEnabled() && !w.is_tabs_locked());
        QTest::qWait(100); // the panel hears of the disconnect queued
        rig.connect_button().click();
        QVERIFY2(identified_by_title(w, standard_name), qPrintable(w.state_text()));
        QVERIFY(w.meter_tabs().currentIndex() == 4 ? tab.read() : tab.show());
        for (TariffViewerWgt *editor : {page.active_editor(), page.passive_editor()})
            QCOMPARE(editor->special_day_model()->rowCount(), 0);
        QCOMPARE(page.passive_editor()->day_model()->rowCount(), 2);
        QCOMPARE(page.activation_edit()->date(), QDate(2026, 1, 1));
        QVERIFY(!page.activation_button()->isVisible());
        QVERIFY(page.tab_widget()->isTabEnabled(1));
    }

    // Switches inside an hour: the read says so; the file keeps their times as the meter sent
    // them (the minutes in "days", the meter's bytes beside them), a name without suffix is
    // saved with ".json", and a write without an edit leaves the meter's day profiles as they
    // were.
    void off_hour_switches_said_and_kept()
    {
        QTemporaryDir dir;
        TcpMeter meter("standard.fixture", {"--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        QVERIFY(meter.command(off_hour_days));
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.messages().filter("не в начале часа").size(), 1);
        QVERIFY2(rig.prompts.messages().filter("не в начале часа").first().startsWith(off_hour_notice),
                 qPrintable(rig.prompts.messages().join('\n')));
        TModel *days = page.passive_editor()->day_model();
        QCOMPARE(days->index(0, 1 + 7).data().toInt(), 2);
        QCOMPARE(days->index(0, 1 + 22).data().toInt(), 1);

        // Nothing moves, so the save asks nothing.
        rig.prompts.clear();
        tab.saved(dir.filePath("tariff1"));
        QCOMPARE(rig.prompts.shown.size(), 1);
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::SaveFile), 1);
        QVERIFY(!QFile::exists(dir.filePath("tariff1")));
        const QJsonObject file = read_json(dir.filePath("tariff1.json"));
        const QJsonObject expected_days = QJsonDocument::fromJson(R"({"0": {"0": 0, "450": 1, "1335": 0},
            "1": {"0": 1}, "2": {"0": 0, "124": 1}})")
                                              .object();
        const QJsonObject expected_times = QJsonDocument::fromJson(R"({"2": {"124": "02043000"}})").object();
        QCOMPARE(file.value("passive").toObject().value("days").toObject(), expected_days);
        QCOMPARE(file.value("passive").toObject().value("day_switch_times").toObject(), expected_times);

        // Written without an edit and read back: the meter holds the same points.
        rig.prompts.clear();
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        WAIT_COMPARE(rig.window->state_text(), QStringLiteral("Запись выполнена"));
        rig.prompts.clear();
        QVERIFY(tab.read());
        QVERIFY2(rig.prompts.messages().filter("не в начале часа").value(0).startsWith(off_hour_notice),
                 qPrintable(rig.prompts.messages().join('\n')));
        const QJsonObject held = tab.saved(dir.filePath("held.json"));
        QCOMPARE(held.value("passive").toObject().value("days").toObject(), expected_days);
        QCOMPARE(held.value("passive").toObject().value("day_switch_times").toObject(), expected_times);

        // The file opened again into the page keeps the times too.
        tab.open(dir.filePath("tariff1.json"));
        const QJsonObject again = tab.saved(dir.filePath("again.json"));
        QCOMPARE(again.value("passive").toObject().value("days").toObject(), expected_days);
        QCOMPARE(again.value("passive").toObject().value("day_switch_times").toObject(), expected_times);
    }

    // Another maker's calendar named by text: the active seasons and weeks are shown; the
    // passive season names a week the meter lacks, which the read says, and its write is held.
    void foreign_calendar_shown_or_held()
    {
        QTemporaryDir dir;
        const QString trace = dir.filePath("trace.txt");
        TcpMeter meter("foreign.fixture", {"--trace", trace});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        rig.prompts.clear();
        QVERIFY(tab.show());
        TariffViewerWgt &active = *page.active_editor();
        QCOMPARE(active.season_tabs()->count(), 2);
        QCOMPARE(active.season_tabs()->tabText(0), QStringLiteral("01.01"));
        QCOMPARE(active.season_tabs()->tabText(1), QStringLiteral("01.04"));
        for (int t : {0, 1})
            QCOMPARE(active.week_model(t)->rowCount(), 7);
        QCOMPARE(active.week_model(0)->index(6, 0).data().toInt(), 2);
        QCOMPARE(active.week_model(1)->index(5, 0).data().toInt(), 1);
        QCOMPARE(
            rig.prompts.messages().filter("Не показано из ПУ"),
            QStringList{"Не показано из ПУ: пассивное ТР: сезон 01.04: недельного профиля «01» нет в ПУ; "
                        "недельный профиль «W1» не относится ни к одному сезону. Пассивное ТР не "
                        "записывается в ПУ, пока его не считают снова, не откроют из файла или не изменят."});

        rig.prompts.clear();
        const int from = trace_size(trace);
        page.write_button()->click();
        QCOMPARE(
            rig.prompts.messages(),
            QStringList{"Не показано из ПУ: пассивное ТР: сезон 01.04: недельного профиля «01» нет в ПУ; "
                        "недельный профиль «W1» не относится ни к одному сезону. Пассивное ТР не "
                        "записывается в ПУ, пока его не считают снова, не откроют из файла или не изменят."});
        QVERIFY(!page.is_reading());
        QCOMPARE(traced_sets(trace, from).join('\n'), QString());
    }

    // A write the meter answers late: while each element waits, the status names it and the
    // write button is off; at the end the button is back and the status says it is done.
    void write_in_flight_shows_itself()
    {
        TcpMeter meter("standard.fixture", {"--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        QVERIFY(tab.show());
        QVERIFY(meter.command("delay 300"));
        // Seen as each answer arrives, before the page hears of it.
        QStringList states;
        QList<bool> button_on;
        QList<int> bar;
        const QMetaObject::Connection look
            = QObject::connect(rig.window->link(), &GuruxController::set_request_done, [&] {
                  states << rig.window->state_text();
                  button_on << page.write_button()->isEnabled();
                  bar << rig.window->progress();
              });
        QVERIFY(page.write_button()->isEnabled());
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QObject::disconnect(look);
        QCOMPARE(states, (QStringList{QString(write_status) + "дата активации пассивного календаря…",
                                      QString(write_status) + "суточные профили (пассивное ТР)…",
                                      QString(write_status) + "недельные профили (пассивное ТР)…",
                                      QString(write_status) + "сезонные профили (пассивное ТР)…"}));
        QCOMPARE(button_on, (QList<bool>{false, false, false, false}));
        QCOMPARE(bar, (QList<int>{0, 26, 52, 78}));
        WAIT_COMPARE(rig.window->state_text(), QStringLiteral("Запись выполнена"));
        QVERIFY(page.write_button()->isEnabled());
        QCOMPARE(rig.window->progress(), 100);
    }

    // The line goes down while a write waits for its answer: the page says which write was
    // cut, what the meter took and that it may hold part of it; nothing stays locked.
    void write_cut_by_a_lost_link()
    {
        TcpMeter meter("standard.fixture", {"--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_standard(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        widget_tarifs &page = *tab.page;
        QVERIFY(tab.show());
        QVERIFY(meter.command("delay 1000"));
        QSignalSpy answers(rig.window->link(), &GuruxController::set_request_done);
        rig.prompts.clear();
        page.write_button()->click();
        QVERIFY(wait_until([&] { return !answers.isEmpty(); }, read_timeout_ms));
        QVERIFY(meter.command("drop"));
        WAIT_COMPARE_WITH_TIMEOUT(rig.window->state_text(), QStringLiteral("Отключено"), read_timeout_ms);
        WAIT_VERIFY(!page.is_reading() && !rig.window->is_tabs_locked());
        const QStringList cut = rig.prompts.messages().filter("прервана");
        QCOMPARE(cut.size(), 1);
        QCOMPARE(cut.first(),
                 QStringLiteral(
                     "Запись тарифного расписания прервана: нет связи с ПУ.\n"
                     "ПУ принял: дата активации пассивного календаря.\n"
                     "Без ответа ПУ осталась запись: суточные профили (пассивное ТР); ПУ мог её принять.\n"
                     "Не записано: недельные профили (пассивное ТР), сезонные профили (пассивное ТР).\n"
                     "ПУ может хранить часть записанного. Считайте тарифное расписание, чтобы увидеть, "
                     "что в нём."));
        QVERIFY(rig.window->state_text() != QStringLiteral("Запись выполнена"));
    }

    void maker_packets_through_the_tunnel()
    {
        QTemporaryDir dir;
        TcpMeter meter("maker-7.6.fixture", {"--trace", dir.filePath("trace.txt")});
        QVERIFY(meter.port > 0);
        WindowRig rig; // OptimizeExchange on, as by default
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 48, "1234567812345678");
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);

        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.shown.size(), 0);
        const QJsonObject first = tab.saved(dir.filePath("first.json"));
        QCOMPARE(first.value("active").toObject(),
                 QJsonDocument::fromJson(R"({"days": {"0": {"1380": 1, "420": 0}}, "seasons": {"101": 0},
                     "special_days": {"107": 0}, "weeks": {"0": [0, 0, 0, 0, 0, 0, 0]}})")
                     .object());

        // Both schedules from a file: the passive one into both editors, then written as packets.
        QJsonObject both = QJsonDocument::fromJson(passive_file).object();
        both.insert("active", both.value("passive"));
        QVERIFY(write_file(dir.filePath("both.json"), QJsonDocument(both).toJson()));
        tab.open(dir.filePath("both.json"));
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QVERIFY(tab.read());
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 0);
        const QJsonObject after = tab.saved(dir.filePath("after.json"));
        QCOMPARE(after.value("active"), both.value("passive"));
        QCOMPARE(after.value("passive"), both.value("passive"));
        QFile trace(dir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray lines = trace.readAll();
        QVERIFY2(lines.contains("tunnel 51 ") && lines.contains("tunnel 52 "), lines.constData());
    }
};

QTEST_MAIN(TestTariffRoad)
#include "test_tariff_road.moc"
