// The journal tab of the program against meter-sim over loopback TCP: every journal of the
// maker's meter at 7.6 (archives through the tunnel, then the three DLMS journals) and one
// DLMS journal of another maker's meter.

#include "journals/fixed_journal_models.h"
#include "journals/journal_models.h"
#include "journals/spodes_event_log_model.h"
#include "journals/time_correction_model.h"
#include "journals/total_events_model.h"
#include "journals/widget_log_event.h"
#include "tests/app/meter_road.h"
#include "tests/support/xlsx_reader.h"

#include <QComboBox>
#include <QJsonArray>
#include <QTableView>
#include <QtTest>

namespace {

// Connects, identifies, then reads the chosen journals on the journal tab.
widget_log_event *read_journals(WindowRig &rig, int log)
{
    return read_on_tab<widget_log_event>(rig, [log](widget_log_event &page) {
        page.journal_combo()->setCurrentIndex(page.journal_combo()->findData(QVariant::fromValue(Logs(log))));
    });
}

// meter-sim with the fixture, the window connected to it over TCP and the chosen journals
// read; `page` is null when the read did not end.
struct JournalRead : TcpSession
{
    widget_log_event *page = nullptr;

    JournalRead(const char *fixture_name, int log) : TcpSession(fixture_name)
    {
        if (meter.port > 0)
            page = read_journals(rig, log);
    }
};

// Reads the chosen journal again over the open connection.
bool read_again(WindowRig &rig, widget_log_event &page, int log)
{
    page.journal_combo()->setCurrentIndex(page.journal_combo()->findData(QVariant::fromValue(Logs(log))));
    return wait_read(&page, [&] { rig.window->slot_action_read_data(); }) != nullptr;
}

QStringList texts_of(const QAbstractItemModel &model, int column)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, column).data().toString();
    return out;
}

// "dd.MM.yyyy hh:mm:ss" texts of `count` times `step` seconds apart from `first`.
QStringList times_from(const QDateTime &first, int step, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << first.addSecs(qint64(i) * step).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return out;
}

QJsonObject sheet_cells(const QJsonObject &book, const QString &name)
{
    for (const QJsonValue &s : book.value("sheets").toArray())
        if (s.toObject().value("name").toString() == name)
            return s.toObject().value("cells").toObject();
    return {};
}

QString cell_text(const QJsonObject &cells, char column, int row)
{
    return cells.value(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row)).toObject().value("value").toVariant().toString();
}

} // namespace

class TestJournalRoad : public QObject
{
    Q_OBJECT

private slots:
    void maker_all_journals()
    {
        JournalRead read("maker-7.6.fixture", LOGS_ALL_SEPARATE);
        WindowRig &rig = read.rig;
        widget_log_event *page = read.page;
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        save_shot(w, "journals-maker.png");
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));

        for (int j = 1; j <= 10; ++j) {
            QCOMPARE(page->journal_view(j)->model(), page->maker_model(j));
            QCOMPARE(page->maker_model(j)->rowCount(), j == 1 ? 2 : 1);
        }
        // The newest voltage record first, as read; its time from the archive at UTC.
        QCOMPARE(page->maker_model(1)->index(0, 3).data().toString(), QStringLiteral("01.05.2024 09:01:00"));
        QCOMPARE(page->maker_model(10)->index(0, 3).data().toString(), QStringLiteral("01.05.2024 00:00:00"));
        // One row per entry in use of the fixture's DLMS journals.
        QCOMPARE(page->time_correction_model()->rowCount(), 3);
        QCOMPARE(page->blocking_relay_model()->rowCount(), 4);
        QCOMPARE(page->quality_for_period_model()->rowCount(), 2);

        const TModel_TotalEvents *total = page->total_model();
        QCOMPARE(total->rowCount(), 11 + 3 + 4 + 2);
        // Sorted by meter time at the end of the read: rows without one first, then ascending.
        QDateTime previous;
        bool timed = false;
        for (int r = 0; r < total->rowCount(); ++r) {
            const QString text = total->index(r, TModel_TotalEvents::COL_TIME).data().toString();
            const QDateTime t = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
            if (!t.isValid()) {
                QVERIFY2(!timed, qPrintable(QStringLiteral("row %1 without a time after timed rows").arg(r)));
                continue;
            }
            if (timed)
                QVERIFY2(previous <= t, qPrintable(text));
            previous = t;
            timed = true;
        }
        QCOMPARE(w.progress(), 100);
        QVERIFY(!w.is_tabs_locked());
        QVERIFY(page->journal_combo()->isEnabled());

        // Shown together: the merged table with its column boxes, the rows kept.
        page->journal_combo()->setCurrentIndex(
            page->journal_combo()->findData(QVariant::fromValue(LOGS_ALL_TOGETHER)));
        QVERIFY(page->merged_view()->isVisible());
        QVERIFY(!page->journal_view(1)->isVisible());
        QCOMPARE(total->rowCount(), 20);
        save_shot(w, "journals-merged.png");

        // The newest voltage record reached nothing: "-----" in the table and in the workbook.
        QCOMPARE(page->maker_model(1)->index(0, 6).data().toString(), QStringLiteral("-----"));
        page->journal_combo()->setCurrentIndex(page->journal_combo()->findData(QVariant::fromValue(LOGS_U)));
        QTemporaryDir dir;
        rig.prompts.answer_file_name(dir.filePath("u.xlsx"));
        page->slot_click_btn_SaveXls();
        const QJsonObject cells = sheet_cells(read_xlsx(dir.filePath("u.xlsx")), QStringLiteral("U"));
        QCOMPARE(cell_text(cells, 'D', 4), QStringLiteral("01.05.2024 09:01:00"));
        QCOMPARE(cell_text(cells, 'F', 4), QStringLiteral("231"));
        QCOMPARE(cell_text(cells, 'G', 4), QStringLiteral("-----"));
        QCOMPARE(cell_text(cells, 'G', 5), QStringLiteral("240"));
    }

    void maker_dlms_journals_show_each_entry_once()
    {
        // meter-sim numbers the entries from 1, as the standard does; the page asks the maker's
        // meters for two entries from 0. Every entry comes once, the last one too.
        // The fixture's entries: daily corrections, hourly blocker states, monthly quality.
        JournalRead read("maker-7.8.fixture", LOGS_TIME_CORRECTION);
        WindowRig &rig = read.rig;
        widget_log_event *page = read.page;
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        QCOMPARE(texts_of(*page->time_correction_model(), 1),
                 times_from(QDateTime(QDate(2024, 4, 9), QTime(0, 0), Qt::UTC), 86400, 3));
        QVERIFY(read_again(rig, *page, LOGS_BLOCKING_RELAY));
        QCOMPARE(texts_of(*page->blocking_relay_model(), 1),
                 times_from(QDateTime(QDate(2024, 4, 10), QTime(0, 0), Qt::UTC), 3600, 4));
        QCOMPARE(texts_of(*page->blocking_relay_model(), 3), (QStringList{"36000", "39600", "43200", "46800"}));
        QVERIFY(read_again(rig, *page, LOGS_QUALITY_FOR_PERIOD));
        QCOMPARE(texts_of(*page->quality_for_period_model(), 1),
                 times_from(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC), 2592000, 2));
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));
    }

    void foreign_meter_exports_every_journal_through_its_columns()
    {
        JournalRead read("foreign.fixture", LOGS_ALL_SEPARATE);
        WindowRig &rig = read.rig;
        widget_log_event *page = read.page;
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));
        QTemporaryDir dir;
        const QString path = dir.filePath("journals.xlsx");
        rig.prompts.answer_file_name(path);
        page->slot_click_btn_SaveXls();
        const QJsonObject book = read_xlsx(path);
        const char *const names[] = {"U", "I", "rele", "prog", "ext", "com", "access", "diagnos", "tg_pow", "quality"};
        for (int j = 1; j <= 10; ++j) {
            const SpodesEventLogModel *model = page->spodes_model(j);
            QVERIFY2(model->rowCount() > 0, names[j - 1]);
            const QJsonObject cells = sheet_cells(book, QString::fromLatin1(names[j - 1]));
            // Time and event in their captioned columns, row for row as the table shows them.
            QCOMPARE(cell_text(cells, 'B', 3), model->column_title(1));
            QVERIFY2(model->column_title(1).endsWith(QStringLiteral("Время ПУ")), names[j - 1]);
            QVERIFY2(model->column_title(2).startsWith(QStringLiteral("0.0.96.11.%1.255").arg(j - 1)),
                     qPrintable(model->column_title(2)));
            QCOMPARE(cell_text(cells, 'C', 3), model->column_title(2));
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString time = model->index(r, 1).data().toString();
                QVERIFY(QDateTime::fromString(time, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid());
                QCOMPARE(cell_text(cells, 'B', 4 + r), time);
                const QString event = model->index(r, 2).data().toString();
                QVERIFY2(!event.isEmpty(), names[j - 1]);
                if (j < 10) // the quality journal's status bits have texts of their own
                    QVERIFY2(!event.startsWith(QStringLiteral("Неизвестное")), qPrintable(event));
                QCOMPARE(cell_text(cells, 'C', 4 + r), event);
            }
            QVERIFY(cell_text(cells, 'A', 4 + model->rowCount()).isEmpty());
        }
    }

    void foreign_journal_2()
    {
        JournalRead read("foreign.fixture", LOGS_I);
        WindowRig &rig = read.rig;
        widget_log_event *page = read.page;
        QVERIFY2(page, qPrintable(rig.window->state_text()));
        save_shot(*rig.window, "journals-foreign.png");
        QVERIFY2(rig.prompts.shown.isEmpty(), qPrintable(rig.prompts.messages().join(" / ")));
        const SpodesEventLogModel *model = page->spodes_model(2);
        QCOMPARE(page->journal_view(2)->model(), model);
        QCOMPARE(model->rowCount(), 31);
        QCOMPARE(page->maker_model(2)->rowCount(), 0);
        QVERIFY(model->columnCount() >= 3);
        QCOMPARE(model->index(0, 0).data().toInt(), 1);
        QCOMPARE(model->index(30, 0).data().toInt(), 31);
        QCOMPARE(rig.window->progress(), 100);
    }
};

QTEST_MAIN(TestJournalRoad)
#include "test_journal_road.moc"
