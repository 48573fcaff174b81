// Another maker's calendar through the tariff tab of the program, against meter-sim over
// loopback TCP at the high-security client: a calendar built as an independent server builds
// it (seasons naming their weeks by an empty octet string that no week profile has, season
// starts with a time of day, switches off the hour to the clock's script), written as far as
// the user changed it; and the tariff file of the standard meter, whose round trip leaves the
// meter's calendar as it was. What the meter holds is compared byte for byte.

#include "tariffs/tariff_models.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tests/app/tariff_tab.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace {

const char write_button_text[] = "Записать тарифное расписание в счётчик";
const char season_ln[] = "20 0.0.13.0.0.255 ";

// What the standard's passive calendar says of its own: no special days, which every
// exchange with it names.
const char no_special_days[] = "В счётчике нет таблицы особых дат: ";

const char unshown_tail[] = ". Пассивное ТР не записывается в ПУ, пока его не считают снова, не откроют "
                            "из файла или не изменят.";
const char passive_unshown[] = "пассивное ТР: сезон 30.10: недельного профиля «» нет в ПУ; недельный профиль "
                               "«Tuesday» не относится ни к одному сезону";

// Attributes 2..10 of the activity calendar as the meter holds them, by index.
QMap<int, QString> calendar_state(TcpMeter &meter)
{
    QMap<int, QString> state;
    for (int index = 2; index <= 10; ++index)
        state.insert(index, meter.value(QString::fromLatin1(season_ln) + QString::number(index)));
    return state;
}

// The SETs of the trace on the activity calendar, from line `from` on.
QStringList calendar_sets(const QString &trace, int from)
{
    return traced_sets(trace, from).filter(QRegularExpression(QStringLiteral("^20 ")));
}

const QStringList passive_sets{"20 0.0.13.0.0.255 10 -> 0", "20 0.0.13.0.0.255 9 -> 0",
                               "20 0.0.13.0.0.255 8 -> 0", "20 0.0.13.0.0.255 7 -> 0"};

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// meter-sim with the fixture (and the control command), traced and keeping its state, what
// its calendar holds before the test, and the window identified at its high-security client.
struct CalendarMeter
{
    explicit CalendarMeter(const char *fixture_name, const QString &command = QString())
        : trace(dir.filePath("trace.txt")),
          meter(fixture_name, {"--trace", trace, "--keep-state", "--control"})
    {
        ready = meter.port > 0 && (command.isEmpty() || meter.command(command));
        before = calendar_state(meter);
        ready = ready && !before.values().contains(QString()) && connect_standard(rig, meter.port);
        if (ready)
            tab = std::make_unique<TariffTab>(rig);
    }

    QTemporaryDir dir;
    QString trace;
    TcpMeter meter;
    QMap<int, QString> before;
    WindowRig rig;
    std::unique_ptr<TariffTab> tab;
    bool ready = false;
};

} // namespace

class TestCalendarRoad : public QObject
{
    Q_OBJECT
private slots:
    // The read says what the tables cannot show, each name quoted; unchanged, the calendar is
    // held with that reason; one changed hour lifts the hold, and the write keeps every
    // attribute the user did not change, and in the day profile the meter's time and script.
    void changed_hour_written_the_rest_kept()
    {
        CalendarMeter m("foreign-calendar.fixture");
        QVERIFY(m.ready);
        widget_tarifs &page = *m.tab->page;
        m.rig.prompts.clear();
        QVERIFY(m.tab->show());
        QCOMPARE(
            m.rig.prompts.messages().filter("Не показано из ПУ"),
            QStringList{QStringLiteral("Не показано из ПУ: активное ТР: сезон 31.03: недельного профиля «» "
                                       "нет в ПУ; недельный профиль «Monday» не относится ни к одному "
                                       "сезону; ")
                        + passive_unshown + unshown_tail
                        + "\n\nПереключения тарифа не в начале часа: активное ТР, суточные профили 1 "
                          "(06:30:45); пассивное ТР, суточные профили 1 (07:30:30). Таблица показывает их "
                          "с начала часа; профиль, который не изменён, записывается в ПУ и сохраняется в "
                          "файл со временем из ПУ."});
        // The season is there with a week the user can fill.
        TariffViewerWgt &passive = *page.passive_editor();
        QCOMPARE(passive.season_tabs()->count(), 1);
        QCOMPARE(passive.season_tabs()->tabText(0), QStringLiteral("30.10"));
        TModel_s &week = *passive.week_model(0);
        QCOMPARE(week.rowCount(), 7);
        QVERIFY(week.flags(week.index(6, 0)) & Qt::ItemIsEditable);
        QCOMPARE(week.index(0, 0).data(), QVariant());

        // Unchanged, the write is held and says why.
        m.rig.prompts.clear();
        int from = trace_size(m.trace);
        page.write_button()->click();
        QCOMPARE(m.rig.prompts.messages(),
                 QStringList{QStringLiteral("Не показано из ПУ: ") + passive_unshown + unshown_tail});
        QVERIFY(!page.is_reading() && !m.rig.window->is_tabs_locked());
        QCOMPARE(traced_sets(m.trace, from), QStringList());

        // Hour 10 of day profile 1 stepped to tariff 2, then written.
        TModel &days = *passive.day_model();
        days.slot_click_cell(days.index(0, 1 + 10));
        m.rig.prompts.clear();
        from = trace_size(m.trace);
        QSignalSpy status(&page, &widget_tarifs::signal_write_status);
        QVERIFY(m.tab->click(write_button_text));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
        QCOMPARE(m.rig.prompts.messages().filter(QRegularExpression("^(?!" + QString(no_special_days) + ")")),
                 QStringList());
        QCOMPARE(calendar_sets(m.trace, from), passive_sets);

        QMap<int, QString> expected = m.before;
        // 07:30:30 as the meter had it, 10:00 to tariff 2 and 11:00 back, all to its script.
        expected[9] = "0101020211010103"
                      "0203090407 1E1E00 09060000010000FF 120001"
                      "020309040A000000 09060000010000FF 120002"
                      "020309040B000000 09060000010000FF 120001";
        expected[9].remove(' ');
        QCOMPARE(calendar_state(m.meter), expected);

        // Read back, the page shows what the meter now holds.
        QVERIFY(m.tab->read());
        QCOMPARE(days.index(0, 1 + 10).data().toInt(), 2);
        QCOMPARE(days.index(0, 1 + 9).data().toInt(), 1);
    }

    // The file keeps the calendar the tables show only in part; opened and written, it leaves
    // the meter as it was. A season given its week gets it under the name the season names,
    // beside the meter's own week; the only season is not removed, and the page says why.
    void file_keeps_the_calendar_and_a_season_gets_its_week()
    {
        CalendarMeter m("foreign-calendar.fixture");
        QVERIFY(m.ready);
        widget_tarifs &page = *m.tab->page;
        QVERIFY(m.tab->show());

        m.rig.prompts.clear();
        const QJsonObject file = m.tab->saved(m.dir.filePath("calendar.json"));
        QCOMPARE(m.rig.prompts.count(ScriptedPrompt::Kind::Message), 0);
        const QJsonObject kept = file.value("passive").toObject();
        QCOMPARE(kept.value("seasons").toObject(), object(R"({"1030": 0})"));
        QCOMPARE(kept.value("weeks").toObject(), object(R"({"1": [0, 0, 0, 0, 0, 0, 0]})"));
        QCOMPARE(kept.value("week_names").toObject(), object(R"({"0": "", "1": "54756573646179"})"));
        QCOMPARE(kept.value("season_names").toObject(), object(R"({"1030": "57696E7465722074696D65"})"));
        QCOMPARE(kept.value("season_starts").toObject(), object(R"({"1030": "FFFF0A1E07000000FFFFFF00"})"));
        QCOMPARE(kept.value("day_switch_times").toObject(), object(R"({"0": {"450": "071E1E00"}})"));
        QCOMPARE(kept.value("day_switch_scripts").toObject(), object(R"({"0": {"450": "0000010000FF"}})"));
        QCOMPARE(file.value("date_activity_passive_octets").toString(),
                 QStringLiteral("07EA0A1E05000000FFFFFF00"));

        // The only season stays, and the page says why.
        page.tab_widget()->setCurrentIndex(1);
        m.rig.prompts.clear();
        button(&page, "Удалить недельный профиль\nна активной вкладке")->click();
        QCOMPARE(
            m.rig.prompts.messages(),
            QStringList{"Сезон 30.10 не удалён: в тарифном расписании должен остаться хотя бы один сезон. "
                        "Добавьте другой сезон, затем удалите этот."});
        QCOMPARE(page.passive_editor()->season_tabs()->count(), 1);

        // Opened and written: the meter holds what it held.
        m.tab->open(m.dir.filePath("calendar.json"));
        int from = trace_size(m.trace);
        QVERIFY(m.tab->click(write_button_text));
        WAIT_COMPARE(m.rig.window->state_text(), QStringLiteral("Запись выполнена"));
        QCOMPARE(calendar_sets(m.trace, from), passive_sets);
        QCOMPARE(calendar_state(m.meter), m.before);

        // Profile 1 on every day of the season, as the user enters it in the week table.
        TModel_s &week = *page.passive_editor()->week_model(0);
        for (int day = 0; day < 7; ++day)
            QVERIFY(week.setData(week.index(day, 0), 1, Qt::EditRole));
        QCOMPARE(week.index(6, 1 + 9).data().toInt(), 1);
        from = trace_size(m.trace);
        QVERIFY(m.tab->click(write_button_text));
        QCOMPARE(calendar_sets(m.trace, from), passive_sets);
        QMap<int, QString> expected = m.before;
        expected[8] = "0102"
                      "0208 090754756573646179 1101110111011101110111011101"
                      "0208 0900 1101110111011101110111011101";
        expected[8].remove(' ');
        const QMap<int, QString> after = calendar_state(m.meter);
        for (int index : expected.keys())
            QCOMPARE(after.value(index), expected.value(index));
    }

    void active_calendar_only_shown_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("independent server's calendar") << "foreign-calendar.fixture";
        QTest::newRow("standard") << "standard.fixture";
    }
    // Another maker's meter never gets its active calendar written: the editor shows it, and
    // what a tariff file puts there, only to view (a click on an hour changes nothing, the
    // editing buttons are off, a caption says why), while the passive one is edited; written,
    // the passive calendar goes and the meter's active one stays as it was, byte for byte.
    void active_calendar_only_shown()
    {
        QFETCH(QString, fixture);
        CalendarMeter m(fixture.toLatin1().constData());
        QVERIFY(m.ready);
        widget_tarifs &page = *m.tab->page;
        QVERIFY(m.tab->show());
        // Hour 10 of day profile 1 clicked as the user clicks it, once the table is laid out.
        const auto click_hour_10 = [](TariffViewerWgt &editor) {
            QTableView *view = editor.day_view();
            const QModelIndex cell = view->model()->index(0, 1 + 10);
            if (!wait_until([&] { return view->isVisible() && !view->visualRect(cell).isEmpty(); }, 5000))
                return -1;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            return cell.data().toInt();
        };
        // The active tab shows the calendar and the caption; nothing on it edits.
        const auto only_shown = [&] {
            page.tab_widget()->setCurrentIndex(0);
            const int tariff = page.active_editor()->day_model()->index(0, 1 + 10).data().toInt();
            QStringList editing;
            for (QPushButton *b : page.editing_buttons())
                if (b->isEnabled())
                    editing << b->text();
            return page.active_read_only_caption()->isVisible() && editing.isEmpty()
                   && click_hour_10(*page.active_editor()) == tariff;
        };
        QCOMPARE(page.active_read_only_caption()->text(),
                 QStringLiteral("Активное ТР только для просмотра: в этот счётчик оно не записывается. "
                                "Измените пассивное ТР, оно станет активным после активации."));
        QVERIFY(only_shown());

        page.tab_widget()->setCurrentIndex(1);
        QVERIFY(!page.active_read_only_caption()->isVisible());
        for (QPushButton *b : page.editing_buttons())
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        const int passive_before = page.passive_editor()->day_model()->index(0, 1 + 10).data().toInt();
        QCOMPARE(click_hour_10(*page.passive_editor()), passive_before % 4 + 1);

        // A file's active calendar fills the editor, and is only shown there too.
        const QString path = m.dir.filePath("calendar.json");
        QJsonObject file = m.tab->saved(path);
        file.insert("active", object(R"({"days": {"0": {"0": 3}}, "seasons": {"101": 0},
                                         "weeks": {"0": [0, 0, 0, 0, 0, 0, 0]}})"));
        QVERIFY(write_file(path, QJsonDocument(file).toJson()));
        m.rig.prompts.clear();
        m.tab->open(path);
        QCOMPARE(m.rig.prompts.messages(), QStringList());
        QCOMPARE(page.active_editor()->day_model()->index(0, 1 + 10).data().toInt(), 4);
        QVERIFY(only_shown());

        const int from = trace_size(m.trace);
        QVERIFY(m.tab->click(write_button_text));
        WAIT_COMPARE(m.rig.window->state_text(), QStringLiteral("Запись выполнена"));
        QCOMPARE(calendar_sets(m.trace, from), passive_sets);
        const QMap<int, QString> after = calendar_state(m.meter);
        for (int index = 2; index <= 5; ++index)
            QCOMPARE(after.value(index), m.before.value(index));
        QVERIFY(after.value(9) != m.before.value(9));
    }

    // The standard meter with a passive switch at 07:30:30 and its week named 01: saved (the
    // save asks nothing: the file keeps the meter's time), opened and written, the meter holds
    // its calendar as it was, byte for byte.
    void standard_file_round_trip_keeps_the_calendar()
    {
        CalendarMeter m("standard.fixture",
                        "set 20 0.0.13.0.0.255 9 [{u8:1 [{oct:00000000 oct:00000A0064FF u16:1} {oct:071E1E00 "
                        "oct:00000A0064FF u16:2}]} {u8:2 [{oct:00000000 oct:00000A0064FF u16:2}]}]");
        QVERIFY(m.ready);
        QVERIFY(m.tab->show());

        m.rig.prompts.clear();
        const QJsonObject file = m.tab->saved(m.dir.filePath("standard.json"));
        QCOMPARE(m.rig.prompts.shown.size(), 1); // the file dialog alone
        const QJsonObject kept = file.value("passive").toObject();
        QCOMPARE(kept.value("days").toObject(), object(R"({"0": {"0": 0, "450": 1}, "1": {"0": 1}})"));
        QCOMPARE(kept.value("day_switch_times").toObject(), object(R"({"0": {"450": "071E1E00"}})"));
        QCOMPARE(kept.value("week_names").toObject(), object(R"({"0": "01"})"));

        m.tab->open(m.dir.filePath("standard.json"));
        const int from = trace_size(m.trace);
        QVERIFY(m.tab->click(write_button_text));
        WAIT_COMPARE(m.rig.window->state_text(), QStringLiteral("Запись выполнена"));
        QCOMPARE(calendar_sets(m.trace, from), passive_sets);
        QCOMPARE(calendar_state(m.meter), m.before);
    }
};

QTEST_MAIN(TestCalendarRoad)
#include "test_calendar_road.moc"
