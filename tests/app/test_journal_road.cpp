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

#include <QComboBox>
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

} // namespace

class TestJournalRoad : public QObject
{
    Q_OBJECT

private slots:
    void maker_all_journals()
    {
        TcpMeter meter("maker-7.6.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        widget_log_event *page = read_journals(rig, LOGS_ALL_SEPARATE);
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
    }

    void foreign_journal_2()
    {
        TcpMeter meter("foreign.fixture");
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        widget_log_event *page = read_journals(rig, LOGS_I);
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
