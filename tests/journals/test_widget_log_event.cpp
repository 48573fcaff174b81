// The journal page against the scripted link: the requests of each road, the tables they
// fill, missing answers, errors, unusable answers, the journal choice and the export.

#include "journals/fixed_journal_models.h"
#include "journals/journal_models.h"
#include "journals/spodes_event_log_model.h"
#include "journals/time_correction_model.h"
#include "journals/total_events_model.h"
#include "tests/journals/journal_page_rig.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/xlsx_reader.h"

#include <QJsonArray>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace journal_rig;

namespace {
using Answer = ScriptedLink::Answer;

// The requests of one DLMS journal of n entries.
QStringList dlms_requests(int journal, int n, bool maker)
{
    // Reading a DLMS journal opens with two requests, the list of captured objects and the number
    // of entries in use, whichever meter it is.
    QStringList out{QString::number(capture_objects_id(journal)),
                    QString::number(entries_in_use_id(journal))};
    // The maker's meter counts entries from 0 and is asked for two at a time, another maker's from
    // 1 and for one. Two entries of journal 12 on the maker's meter give "244 0+2" and "244 1+2";
    // elsewhere the same loop would give 1+1 and 2+1.
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1 %2+%3").arg(entries_id(journal)).arg(maker ? i : i + 1).arg(maker ? 2 : 1);
    return out;
}

// Archive a of the maker's meter with `head` records, newest first.
QStringList archive_requests(int archive, int head)
{
    // The archive's state is asked first, with its number as two hex digits: archive 9 gives
    // EF0F09.
    QStringList out{QStringLiteral("EF0F%1").arg(archive, 2, 16, QLatin1Char('0')).toUpper()};
    // Records 0 to head - 1 are asked from the highest down. Archive 1 with head 3 gives
    // EF10010020, EF10010010 and EF10010000: the index takes the upper three hex digits of the
    // last four.
    for (int i = head - 1; i >= 0; --i)
        out << QString::fromLatin1(archive_record_request(uint8_t(archive), i).toHex().toUpper());
    return out;
}

// The maker's meter with archives 0..9 of one record each (voltage two) and the DLMS
// journals 11 to 13 of one entry each.
void script_maker_meter(Rig &rig)
{
    // Archive a is journal a + 1, so archives 0 to 9 fill the maker tables 1 to 10.
    for (int a = 0; a < 10; ++a)
        rig.script_simple_archive(a, a == 0 ? 2 : 1);
    for (int j = 11; j <= 13; ++j)
        rig.script_journal(j, 1, false);
}

// The order is part of the expectation: all archives first, then DLMS journals 11 to 13 where the
// meter has them.
QStringList maker_all_requests(bool with_dlms)
{
    QStringList out;
    for (int a = 0; a < 10; ++a)
        out << archive_requests(a, a == 0 ? 2 : 1);
    if (with_dlms)
        for (int j = 11; j <= 13; ++j)
            out << dlms_requests(j, 1, true);
    return out;
}

int rows(QAbstractItemModel *m)
{
    return m->rowCount();
}
} // namespace

// The tests build a Rig of their own, so page, scripted link and prompt start fresh. rig.read() is
// used where a read may run to its end; the tests that step in halfway call slot_read_log_event
// and wait for a signal or a count.
class TestWidgetLogEvent : public QObject
{
    Q_OBJECT
private slots:
    // Covers both ways of addressing entries, and journals on both sides of number 11, from which
    // the merged table also takes DLMS rows.
    void dlms_single_journals_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<int>("journal");
        QTest::addColumn<uint>("entries");
        QTest::newRow("another maker's journal 2") << false << 2 << 3u;
        QTest::newRow("the maker's journal 12") << true << 12 << 2u;
        QTest::newRow("the maker's journal 11") << true << 11 << 2u;
        QTest::newRow("another maker's journal 13") << false << 13 << 2u;
    }
    void dlms_single_journals()
    {
        QFETCH(bool, maker);
        QFETCH(int, journal);
        QFETCH(uint, entries);
        Rig rig;
        rig.meter(maker, 7, 6);
        rig.choose(journal);
        // The last argument is the opposite of maker: the scripted journal has to number its
        // entries as the meter under test does, or the requests would meet no matching answer.
        rig.script_journal(journal, entries, !maker);
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), dlms_requests(journal, int(entries), maker));
        QCOMPARE(rig.keep_alive.size(), 1);
        // The last disable signal carries false and the meter's minor version, which marks the
        // read as finished.
        QCOMPARE(rig.disable.last(), (QVariantList{false, 6}));
        QCOMPARE(rig.progress_values().last(), 100);
        // One row per answer, the first entry of each.
        QCOMPARE(rows(rig.page.journal_view(journal)->model()), int(entries));
        // Entries of journals 11 to 13 are copied to the merged table as well; those of another
        // maker's journal 2 stay in their own table.
        QCOMPARE(rows(rig.page.total_model()), journal >= 11 ? int(entries) : 0);
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(rig.prompt.shown.isEmpty());
    }

    // Log 0 shows the journals separately and 14 merged. At 7.5 the DLMS journals must not be
    // requested at all, though the link is scripted to answer them.
    void maker_all_journals_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("log");
        QTest::newRow("7.6 separate") << 6 << 0;
        QTest::newRow("7.6 together") << 6 << 14;
        QTest::newRow("7.5") << 5 << 0;
    }
    void maker_all_journals()
    {
        QFETCH(int, minor);
        QFETCH(int, log);
        Rig rig;
        rig.meter(true, 7, minor);
        rig.choose(log);
        script_maker_meter(rig);
        QVERIFY(rig.read());
        // Comparing the minor number alone is enough here because the major one is fixed at 7.
        const bool dlms = minor >= 6;
        // The same requests are expected for log 0 and log 14: the choice changes what is shown,
        // not what is read.
        QCOMPARE(rig.sent(), maker_all_requests(dlms));
        // One disable signal for the whole chain of journals, not one per journal.
        QCOMPARE(rig.disable.size(), 1);
        for (int j = 1; j <= 10; ++j)
            QCOMPARE(rows(rig.page.maker_model(j)), j == 1 ? 2 : 1);
        QCOMPARE(rows(rig.page.time_correction_model()), dlms ? 1 : 0);
        QCOMPARE(rows(rig.page.blocking_relay_model()), dlms ? 1 : 0);
        QCOMPARE(rows(rig.page.quality_for_period_model()), dlms ? 1 : 0);
        // Archive rows: voltage (2), then 9 journals; quality gives one row per set bit (1).
        QCOMPARE(rows(rig.page.total_model()), 11 + (dlms ? 3 : 0));
        QCOMPARE(rig.progress_values().last(), 100);
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(!rig.page.is_reading());
    }

    void foreign_all_journals_together()
    {
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(14);
        QStringList expected;
        // For another maker's meter an all-journals read ends with journal 11; journals 12 and 13
        // are not asked.
        for (int j = 1; j <= 11; ++j) {
            rig.script_journal(j, 1);
            expected << dlms_requests(j, 1, false);
        }
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), expected);
        for (int j = 1; j <= 10; ++j) {
            // The views of journals 1 to 10 must show the SPODES tables, and the maker tables of
            // the same numbers stay empty.
            QCOMPARE(rig.page.journal_view(j)->model(), rig.page.spodes_model(j));
            QCOMPARE(rows(rig.page.spodes_model(j)), 1);
            QCOMPARE(rows(rig.page.maker_model(j)), 0);
        }
        // Only the time-correction entry reaches the merged table.
        QCOMPARE(rows(rig.page.total_model()), 1);
        // A value in the new-time column shows that the single merged row is the time correction.
        QVERIFY(rig.page.total_model()->index(0, TModel_TotalEvents::COL_NEW_TIME).data().isValid());
    }

    void entries_in_use_zero()
    {
        {
            Rig rig;
            rig.meter(false, 7, 6);
            rig.choose(0);
            // Journal 5 reports no entries in the middle of an all-journals read. The read has to
            // pass over it without a box and go on.
            for (int j = 1; j <= 11; ++j)
                rig.script_journal(j, j == 5 ? 0 : 1);
            QVERIFY(rig.read());
            const QStringList sent = rig.sent();
            const int at = sent.indexOf(QString::number(entries_in_use_id(5)));
            // Right after the count of journal 5 comes the first request of journal 6, so no entry
            // of journal 5 was asked. Were the count request not found, at would be -1 and this
            // would compare the very first request and fail.
            QCOMPARE(sent.value(at + 1), QString::number(capture_objects_id(6)));
            QVERIFY(rig.prompt.shown.isEmpty());
        }
        {
            Rig rig;
            rig.meter(false, 7, 6);
            rig.choose(5);
            rig.script_journal(5, 0);
            QVERIFY(rig.read());
            // These are the captured objects and the entry count of journal 5. Chosen alone, an
            // empty journal ends the read there, and the user is told in a box.
            QCOMPARE(rig.sent(), (QStringList{"217", "214"}));
            QCOMPARE(rig.prompt.shown.size(), 1);
            QCOMPARE(rig.prompt.shown.at(0).title, QStringLiteral("Информация"));
            QCOMPARE(rig.prompt.shown.at(0).text, QStringLiteral("Нет данных в выбранном журнале"));
        }
    }

    // The indexes follow from three numbers of the archive's state: head, last and the capacity
    // count_max. An empty progress list means that the row does not check progress.
    void archive_queue_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("count_max");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QList<int>>("progress");
        // Head 3 means that the newest record has index 2. After the state answer the progress
        // stands at 1, then grows by 33 with each of the three records to 100, which is reported
        // once more at the end.
        QTest::newRow("3, 0") << 3 << 0 << 100 << QList<int>{2, 1, 0} << QList<int>{1, 34, 67, 100, 100};
        // Last lies above head, so the archive has wrapped: 4 down to 0, then from the top index
        // 11 down to last + 1, which is 10.
        QTest::newRow("wrapped") << 5 << 9 << 12 << QList<int>{4, 3, 2, 1, 0, 11, 10} << QList<int>();
        // With last below head nothing has wrapped, and last does not shorten the queue: 8 down to
        // 0 are read, index 5 and those below it included.
        QTest::newRow("head above last")
            << 9 << 5 << 12 << QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 0} << QList<int>();
        // Nothing lies below head 0, and the wrapped part would run from 11 down to 12, so it is
        // empty too. The read finishes at once with progress 100.
        QTest::newRow("nothing below the head") << 0 << 11 << 12 << QList<int>{} << QList<int>{100};
    }
    void archive_queue()
    {
        QFETCH(int, head);
        QFETCH(int, last);
        QFETCH(int, count_max);
        QFETCH(QList<int>, indices);
        QFETCH(QList<int>, progress);
        Rig rig;
        rig.meter(true, 7, 6);
        rig.choose(3);
        rig.script_archive(2, archive_info(2, count_max, head, last),
                           [](int i) { return journal_record(2, i, archive_time(i), 5); });
        QVERIFY(rig.read());
        QStringList expected{"EF0F02"};
        for (int i : indices)
            expected << QString::fromLatin1(archive_record_request(2, i).toHex().toUpper());
        QCOMPARE(rig.sent(), expected);
        QCOMPARE(rows(rig.page.maker_model(3)), indices.size());
        if (!progress.isEmpty())
            QCOMPARE(rig.progress_values(), progress);
        // An empty queue of a journal chosen alone brings one box; otherwise no box is shown.
        QCOMPARE(rig.prompt.shown.size(), indices.isEmpty() ? 1 : 0);
    }

    void empty_answer_to_the_last_record_of_journal_10()
    {
        Rig rig;
        rig.meter(true, 7, 6);
        script_maker_meter(rig);
        // Scripted after script_maker_meter, so this replaces the answers of archive 9: its state
        // still promises one record, but the record comes back empty.
        rig.script_archive(9, archive_info(9, 100, 1, 0), [](int) { return QByteArray(); });
        QVERIFY(rig.read());
        // An empty record adds no row, and the read must still step from the last archive to the
        // DLMS journals. The requests are therefore the same as in a full read.
        QCOMPARE(rig.sent(), maker_all_requests(true));
        QCOMPARE(rows(rig.page.maker_model(10)), 0);
        QCOMPARE(rows(rig.page.time_correction_model()), 1);
    }

    // A first missing answer asks for a reconnection; the read after it goes on where it
    // stopped.
    void first_no_answer_resumes()
    {
        {
            Rig rig;
            rig.meter(true, 7, 6);
            rig.choose(2);
            int asked = 0;
            // Three records are scripted, then record 1 gets an answer of its own: nothing the
            // first time, the record the second time.
            rig.script_archive(1, archive_info(1, 100, 3, 0),
                               [&](int i) { return journal_record(1, i, archive_time(i), 5); });
            rig.link.answer_tunnel(archive_record_request(1, 1), [&](const ScriptedLink::Request &) {
                return ++asked == 1 ? Answer::no_answer()
                                    : Answer::value(journal_record(1, 1, archive_time(1), 5));
            });
            // The slot is called directly because the read stops halfway for the reconnection and
            // does not finish in this call.
            rig.page.slot_read_log_event();
            QVERIFY(QTest::qWaitFor([&] { return rig.reconnect.size() == 1; }, 5000));
            QCOMPARE(rig.reconnect.at(0).at(0).toBool(), true);
            // The read is paused, not over: no disable signal has gone out and the journal choice
            // stays locked, so the choice cannot change under a read that is to be resumed.
            QVERIFY(rig.disable.isEmpty());
            QVERIFY(!rig.combo()->isEnabled());
            QVERIFY(rig.read());
            // EF10010010 is the one request sent twice. Neither the archive's state nor record 2,
            // already read, is asked again.
            QCOMPARE(rig.sent(),
                     (QStringList{"EF0F01", "EF10010020", "EF10010010", "EF10010010", "EF10010000"}));
            QCOMPARE(rows(rig.page.maker_model(2)), 3);
            QCOMPARE(rig.progress_values().last(), 100);
        }
        {
            Rig rig;
            rig.meter(true, 7, 6);
            rig.choose(12);
            rig.script_journal(12, 2, false);
            int asked = 0;
            rig.link.answer(entries_id(12), [&](const ScriptedLink::Request &r) {
                // The maker's meter counts from 0, so index 1 is the second of the two entries.
                // The counter goes up just for that entry, and its first request stays without an
                // answer.
                const int first = r.data.toMap().value("from_row_index").toInt();
                if (first == 1 && ++asked == 1)
                    return Answer::no_answer();
                return Answer::value(QVariantList{QVariant(dlms_entry(first))});
            });
            rig.page.slot_read_log_event();
            QVERIFY(QTest::qWaitFor([&] { return rig.reconnect.size() == 1; }, 5000));
            QVERIFY(rig.read());
            // The same rule on the DLMS road: after the reconnection the read repeats the entry
            // that failed, not the captured objects or the count.
            QCOMPARE(rig.sent(), (QStringList{"245", "242", "244 0+2", "244 1+2", "244 1+2"}));
            QCOMPARE(rows(rig.page.blocking_relay_model()), 2);
        }
    }

    void second_no_answer_gives_up()
    {
        Rig rig;
        rig.meter(true, 7, 6);
        rig.choose(2);
        rig.script_archive(1, archive_info(1, 100, 3, 0), [](int) { return QByteArray(); });
        // The last argument makes the command a prefix: EF1001 matches the record requests of
        // archive 1 whatever their index, while EF0F01 keeps its scripted answer.
        rig.link.answer_tunnel(QByteArray::fromHex("EF1001"), Answer::no_answer(), true);
        rig.page.slot_read_log_event();
        QVERIFY(QTest::qWaitFor([&] { return rig.reconnect.size() == 1; }, 5000));
        QVERIFY(rig.read());
        // The first missing answer asks for a reconnection. The second one, to the same record,
        // must not ask again but ends the read and starts the disconnect timer.
        QCOMPARE(rig.reconnect.size(), 1);
        QCOMPARE(rig.disable.last(), (QVariantList{false, 6}));
        QCOMPARE(rig.disconnect_timer.size(), 1);
        QCOMPARE(rig.disconnect_timer.at(0).at(0).toInt(), 100);
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.sent(), (QStringList{"EF0F01", "EF10010020", "EF10010020"}));
        // After giving up, the choice stays locked until slot_disconnect arrives. No row had been
        // read, so the choice then falls back to the first item even though 5 was chosen
        // meanwhile.
        QVERIFY(!rig.combo()->isEnabled());
        rig.choose(5);
        rig.page.slot_disconnect();
        QVERIFY(rig.combo()->isEnabled());
        QCOMPARE(rig.combo()->currentIndex(), 0);
    }

    // The link ends a read: the rows read so far stay in every table, the merged one in the
    // meter's time order, until the next read; the page says which journal was cut where, and
    // the export says the tables are partial.
    void cut_read_keeps_its_rows()
    {
        QTemporaryDir dir;
        Rig rig;
        rig.meter(true, 7, 6);
        rig.choose(14);
        rig.script_simple_archive(0, 2);
        rig.script_archive(1, archive_info(1, 100, 3, 0), [](int) { return QByteArray(); });
        // The records of archive 1 are dated from minute 10 on. Record 2, the first one read,
        // therefore falls at 00:12, after both records of archive 0.
        const auto record = [](const ScriptedLink::Request &r) {
            const int i = requested_index(r.command);
            return Answer::value(journal_record(1, i, archive_time(10 + i), 5));
        };
        int answered = 0;
        // One record is answered and the next request is left hanging. The counter includes that
        // unanswered request, so the value 2 below means that the page is waiting in the middle of
        // the journal.
        rig.link.answer_tunnel(QByteArray::fromHex("EF1001"), answered_then_gone(1, answered, record), true);
        rig.page.slot_read_log_event();
        QVERIFY(QTest::qWaitFor([&] { return answered == 2; }, 5000));
        rig.page.slot_disconnect();

        QCOMPARE(rows(rig.page.maker_model(1)), 2);
        QCOMPARE(rows(rig.page.maker_model(2)), 1);
        TModel_TotalEvents *merged = rig.page.total_model();
        // Two rows of the first archive and one of the second.
        QCOMPARE(rows(merged), 3);
        QStringList times;
        for (int r = 0; r < 3; ++r)
            times << merged->index(r, TModel_TotalEvents::COL_TIME).data().toString();
        // Records arrive newest first, so this order appears only if the cut read still sorts the
        // merged table by meter time.
        QCOMPARE(times, (QStringList{"01.05.2024 00:00:00", "01.05.2024 00:01:00", "01.05.2024 00:12:00"}));
        const QString text
            = QStringLiteral("Чтение журналов прервано: связь с ПУ прервана. Журнал «События, "
                             "связанные с током»: прочитано записей 1 из 3. Журналы после него не "
                             "прочитаны.");
        auto *note = rig.page.findChild<QLabel *>("read_cut_note");
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), text);
        // Rows were kept, so the choice stays on the merged view that shows them, unlike after a
        // read that brought nothing.
        QCOMPARE(rig.combo()->currentData().toInt(), 14);
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.prompt.shown.isEmpty());

        rig.prompt.answer_file_name(dir.filePath("cut.xlsx"));
        rig.page.slot_click_btn_SaveXls();
        // The first sheet of the file, as a map from cell name to its content.
        const QJsonObject cells = read_xlsx(dir.filePath("cut.xlsx"))
                                      .value("sheets")
                                      .toArray()
                                      .at(0)
                                      .toObject()
                                      .value("cells")
                                      .toObject();
        // The warning goes into the file itself, in row 2 above the column titles, with the same
        // text as the note on the page.
        QCOMPARE(cells.value("A2").toObject().value("value").toString(),
                 QStringLiteral("Таблица неполная. ") + text);
        QVERIFY(cells.contains("A6") && !cells.contains("A7")); // titles in row 3, the three rows

        // A second disconnect, as a link's end may bring, keeps them; the next read replaces
        // them and the note.
        rig.page.slot_disconnect();
        QCOMPARE(rows(merged), 3);
        QCOMPARE(note->text(), text);
        // The record requests get answers again, this time without a limit, so that the next read
        // can finish.
        rig.link.answer_tunnel(QByteArray::fromHex("EF1001"), record, true);
        // Now a single journal is read to its end; the note has to go even though the other
        // journals are not read again.
        rig.choose(2);
        QVERIFY(rig.read());
        QVERIFY(note->isHidden());
        QCOMPARE(rows(rig.page.maker_model(2)), 3);
    }

    // Another maker's single journal cut among its entries; a read cut before any entry keeps
    // nothing but still says so.
    void cut_dlms_journal_says_where()
    {
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(2);
        rig.script_journal(2, 5);
        int answered = 0;
        // Two entries are answered and the third request is not, hence the wait for 3. Another
        // maker's meter counts from 1, while dlms_entry takes a position from 0.
        rig.link.answer(entries_id(2), answered_then_gone(2, answered, [](const ScriptedLink::Request &r) {
                            const int p = r.data.toMap().value("from_row_index").toInt() - 1;
                            return Answer::value(QVariantList{QVariant(dlms_entry(p))});
                        }));
        rig.page.slot_read_log_event();
        QVERIFY(QTest::qWaitFor([&] { return answered == 3; }, 5000));
        rig.page.slot_disconnect();
        QCOMPARE(rows(rig.page.spodes_model(2)), 2);
        // A single journal was chosen, so the text has no sentence about journals left unread
        // after it.
        QCOMPARE(rig.page.cut_read_text(),
                 QStringLiteral("Чтение журналов прервано: связь с ПУ прервана. Журнал "
                                "«События, связанные с током»: прочитано записей 2 из 5."));

        // Silence on the very first request stops the read before the number of entries is known.
        rig.link.answer(capture_objects_id(2), Answer::silence());
        rig.page.slot_read_log_event();
        QVERIFY(rig.page.is_reading());
        rig.page.slot_disconnect();
        // The two rows of the previous cut read are gone: a new read empties the table when it
        // starts, not when its first entry arrives.
        QCOMPARE(rows(rig.page.spodes_model(2)), 0);
        QCOMPARE(rig.combo()->currentIndex(), 0);
        // Without a count there is no "n of m" to give, so a different sentence names the journal.
        QCOMPARE(rig.page.cut_read_text(),
                 QStringLiteral("Чтение журналов прервано: связь с ПУ прервана до чтения "
                                "записей журнала «События, связанные с током»."));
    }

    // The merged table's arrow shows the sort its rows follow, the meter's time, before a read
    // and after one, also when the user sorted by another column meanwhile.
    void merged_arrow_shows_the_time_sort()
    {
        Rig rig;
        rig.meter(true, 7, 6);
        rig.choose(14);
        QHeaderView *header = rig.page.merged_view()->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), int(TModel_TotalEvents::COL_TIME));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        script_maker_meter(rig);
        // Sorts by another column before the read, so that the arrow has to be moved back and does
        // not merely stay where it was.
        rig.page.merged_view()->sortByColumn(TModel_TotalEvents::COL_INDEX, Qt::DescendingOrder);
        QVERIFY(rig.read());
        QCOMPARE(header->sortIndicatorSection(), int(TModel_TotalEvents::COL_TIME));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        TModel_TotalEvents *merged = rig.page.total_model();
        // Guards the loop below, which would pass without checking anything on an empty table.
        QVERIFY(rows(merged) > 2);
        for (int r = 1; r < rows(merged); ++r) {
            const QDateTime before
                = merged->get_rows().at(r - 1).value(TModel_TotalEvents::COL_TIME).toDateTime();
            const QDateTime after = merged->get_rows().at(r).value(TModel_TotalEvents::COL_TIME).toDateTime();
            // A row without a valid time may stand before any other; otherwise times must not
            // decrease. The message gives the row number.
            QVERIFY2(!before.isValid() || before <= after, qPrintable(QString::number(r)));
        }
    }

    // An all-journals read of a meter that lacks some journals notes them and reads the others;
    // a single journal's refusal still ends its read with the box.
    void missing_journals_do_not_end_an_all_journals_read_data()
    {
        // Both DLMS error codes mean that the meter does not have the object, and both must be
        // treated alike.
        QTest::addColumn<int>("code");
        QTest::newRow("undefined") << 4;
        QTest::newRow("unavailable") << 11;
    }
    void missing_journals_do_not_end_an_all_journals_read()
    {
        QFETCH(int, code);
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(0);
        QStringList expected;
        for (int j = 1; j <= 11; ++j) {
            // Journals 1 and 5 refuse their first request, so neither their count nor their
            // entries are expected. Having journal 1 among them covers a refusal before anything
            // has been read.
            if (j == 1 || j == 5) {
                rig.link.answer(capture_objects_id(j), Answer::error(code));
                expected << QString::number(capture_objects_id(j));
                continue;
            }
            rig.script_journal(j, 1);
            expected << dlms_requests(j, 1, false);
        }
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), expected);
        QCOMPARE(rows(rig.page.spodes_model(1)), 0);
        QCOMPARE(rows(rig.page.spodes_model(2)), 1);
        QCOMPARE(rows(rig.page.spodes_model(10)), 1);
        // Counts the labels that end in the note for an absent journal; the comparison adds 1 for
        // each match.
        int noted = 0;
        for (const QLabel *label : rig.page.findChildren<QLabel *>())
            noted += label->text().endsWith(QStringLiteral(" (нет в счётчике)"));
        QCOMPARE(noted, 2);
        // The absent journals are gathered into one message at the end, not reported one by one.
        QCOMPARE(rig.prompt.messages().size(), 1);
        QVERIFY(rig.prompt.messages().first().startsWith(QStringLiteral("В счётчике нет журналов: ")));
        QCOMPARE(rig.prompt.messages().first().count(';'), 1); // journals 1 and 5
        QVERIFY(!rig.page.is_reading());
    }

    // Every title has the room of its sort arrow beside it, in the tables the page starts with
    // (journals 11 to 13 keep theirs) and in those a meter's kind puts in.
    void titles_have_room_beside_the_sort_arrow_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::newRow("the maker's meter") << true;
        QTest::newRow("another maker's meter") << false;
    }
    void titles_have_room_beside_the_sort_arrow()
    {
        QFETCH(bool, maker);
        Rig rig;
        rig.meter(maker, 7, 6);
        // The merged table comes first, so the position printed on failure is the journal number,
        // with 0 for the merged one.
        QList<QTableView *> views{rig.page.merged_view()};
        for (int j = 1; j <= 13; ++j)
            views << rig.page.journal_view(j);
        for (QTableView *view : views) {
            QHeaderView *header = view->horizontalHeader();
            // With the indicator shown, Qt's size hint for a section includes the arrow. Without
            // this check the comparison below could pass while leaving no room for it.
            QVERIFY(header->isSortIndicatorShown());
            for (int c = 0; c < header->count(); ++c)
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                         qPrintable(QStringLiteral("%1: \"%2\" %3 of %4")
                                        .arg(views.indexOf(view))
                                        .arg(view->model()->headerData(c, Qt::Horizontal).toString())
                                        .arg(header->sectionSize(c))
                                        .arg(header->sectionSizeHint(c))));
        }
    }

    // Another maker's network-quality entry names each status bit it holds on a line of its
    // own; its row is as tall as all of them, also after a sort, and a row of one stays low.
    void quality_cell_shows_every_event()
    {
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(10);
        const uint statuses[] = {0x19u, 0x01u, 0x06u}; // bits 0, 3, 4; bit 0; bits 1, 2
        // Three captured objects make three columns: the time, the status and the working time.
        // The entries are cut to three values further down to match.
        rig.link.answer(capture_objects_id(10),
                        Answer::value(QVariantList{"0.0.1.0.0.255", "0.0.96.11.9.255", "0.0.96.8.0.255"}));
        rig.link.answer(entries_in_use_id(10), Answer::value(3u));
        rig.link.answer(entries_id(10), [&statuses](const ScriptedLink::Request &r) {
            const int p = r.data.toMap().value("from_row_index").toInt() - 1;
            QVariantList entry = dlms_entry(p);
            // Position 0 gets 0x19, position 1 gets 0x01 and position 2 gets 0x06, so before
            // sorting the rows take three, one and two lines.
            entry[1] = statuses[p % 3];
            return Answer::value(QVariantList{QVariant(entry.mid(0, 3))});
        });
        QVERIFY(rig.read());
        QTableView *view = rig.page.journal_view(10);
        QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 3);
        // The title joins the OBIS code of the captured object with the name of its column.
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("0.0.96.11.9.255,\nКод события"));
        const QString three = model->index(0, 2).data().toString();
        QCOMPARE(three.split('\n'),
                 (QStringList{"Снижение напряжения более, чем на 10%", "Повышение напряжения более, чем на 10%",
                              "Снижение частоты более, чем на 0,4 Гц"}));
        // Bits without a known event are named by their own mask, one line each: 0x06 becomes 0x02
        // and 0x04, not a single line with 0x06.
        QCOMPARE(model->index(2, 2).data().toString(),
                 QStringLiteral("Неизвестное событие. Код статуса: 0x02\nНеизвестное событие. Код статуса: 0x04"));
        // Measured in the view's own font, so the test does not depend on a fixed pixel height.
        const int three_lines = view->fontMetrics().size(0, three).height();
        const int one_line = view->fontMetrics().height();
        // Finds a row by its text because sorting moves it; -1 if the text is nowhere.
        auto row_of = [&](const QString &text) {
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 2).data().toString() == text)
                    return r;
            return -1;
        };
        QVERIFY(view->rowHeight(row_of(three)) >= three_lines);
        QVERIFY(view->rowHeight(1) < three_lines);
        QVERIFY(view->rowHeight(1) >= one_line);
        // Reversing the order swaps rows 0 and 2. Row 2 held two lines before, so a height left
        // over from before the sort would be too low for the three lines now in it.
        view->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(row_of(three), 2);
        QVERIFY(view->rowHeight(2) >= three_lines);
        QVERIFY(view->rowHeight(1) < three_lines); // the row of one event, now in the middle
    }

    void request_error_shows_the_box()
    {
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(2);
        rig.script_journal(2, 3);
        // Replaces the scripted count with an error, so the journal fails at its second request.
        rig.link.answer(entries_in_use_id(2), Answer::error(3));
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.shown.size(), 1);
        const ScriptedPrompt::Shown box = rig.prompt.shown.at(0);
        QCOMPARE(box.icon, Prompt::Icon::Critical);
        QCOMPARE(box.title, QStringLiteral("Ошибка запроса к ПУ"));
        // The box opens with the explanation of the code, then gives the number itself and ends
        // with the OBIS code of the journal asked.
        QVERIFY(box.text.startsWith(QStringLiteral("Ошибка доступа: ПУ запретил чтение или запись\n")));
        QVERIFY(box.text.contains(QStringLiteral("\nКод ошибки: 3\n")));
        QVERIFY(box.text.endsWith(QStringLiteral("OBIS: 0.0.99.98.1.255")));
        QVERIFY(!rig.page.is_reading());
        // Nothing more is sent after the error; a single journal has no next one to go on to.
        QCOMPARE(rig.sent(), (QStringList{"205", "202"}));
    }

    void idle_events_are_ignored()
    {
        Rig rig;
        rig.meter(true, 7, 6);
        // Answers and errors are handed to the page while no read is running, as late ones might
        // arrive. They must not start a request, open a box or emit a signal.
        rig.page.data_from_meter_recieved(archive_info(0, 100, 3, 0));
        rig.page.slot_log_event_empty_arr();
        rig.page.request_error_occured("0.0.99.98.0.255", DLMS_ERROR_CODE(3), "refused");
        rig.page.no_answer_from_meter();
        // Gives queued calls a chance to run before the checks for silence.
        QTest::qWait(20);
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(rig.prompt.shown.isEmpty());
        QVERIFY(rig.disable.isEmpty() && rig.reconnect.isEmpty() && rig.progress.isEmpty());
    }

    void journal_choice()
    {
        Rig rig;
        rig.meter(true, 7, 6);
        script_maker_meter(rig);
        rig.choose(14);
        // isVisibleTo asks whether the view would show if the page did, so the page itself need
        // not be on screen.
        QVERIFY(rig.page.merged_view()->isVisibleTo(&rig.page));
        QVERIFY(!rig.page.journal_view(1)->isVisibleTo(&rig.page));
        QVERIFY(rig.read());
        // All journals shown separately after shown together keeps the rows ...
        rig.choose(0);
        QCOMPARE(rows(rig.page.maker_model(1)), 2);
        for (int j = 1; j <= 13; ++j)
            QVERIFY(rig.page.journal_view(j)->isVisibleTo(&rig.page));
        QVERIFY(!rig.page.merged_view()->isVisibleTo(&rig.page));
        // ... after a single journal it empties every table.
        rig.choose(4);
        QVERIFY(rig.page.journal_view(4)->isVisibleTo(&rig.page));
        QVERIFY(!rig.page.journal_view(1)->isVisibleTo(&rig.page));
        // Choosing a single journal hides the other tables but leaves their rows. They are emptied
        // on the way back to all journals, when fresh and old rows would otherwise stand side by
        // side.
        QCOMPARE(rows(rig.page.maker_model(1)), 2);
        rig.choose(0);
        QCOMPARE(rows(rig.page.maker_model(1)), 0);
        QCOMPARE(rows(rig.page.total_model()), 0);

        // Journals 11 to 13 are offered from 7.6 on.
        auto *list = qobject_cast<QListView *>(rig.combo()->view());
        // Journals are withdrawn by hiding rows of the drop-down list, which QListView can report
        // and a plain item view cannot.
        QVERIFY(list);
        auto hidden = [&](int log) {
            // The item data is of type Logs, so the number has to be wrapped as that type to be
            // found.
            return list->isRowHidden(rig.combo()->findData(QVariant::fromValue(Logs(log))));
        };
        QVERIFY(!hidden(11) && !hidden(12) && !hidden(13));
        rig.page.set_version_communication_soft({7, 5});
        QVERIFY(hidden(11) && hidden(12) && hidden(13) && !hidden(10));
        // 8.0 counts as later than 7.6 although its minor number is smaller: the major number is
        // compared first.
        rig.page.set_version_communication_soft({8, 0});
        QVERIFY(!hidden(13));

        // The views of journals 1 to 10 follow the meter kind, keeping the maker tables' rows.
        rig.page.maker_model(2)->insert_row({{"ts", 1u}, {"event", 1}, {"index", 0u}, {"timework", 0u}});
        rig.page.set_meter_detected(false);
        QCOMPARE(rig.page.journal_view(2)->model(), rig.page.spodes_model(2));
        // Journals 11 to 13 have one table for both kinds of meter, so their views keep it.
        QCOMPARE(rig.page.journal_view(11)->model(), rig.page.time_correction_model());
        rig.page.set_meter_detected(true);
        QCOMPARE(rig.page.journal_view(2)->model(), rig.page.maker_model(2));
        QCOMPARE(rows(rig.page.journal_view(2)->model()), 1);
    }

    // Answers to the archive's state that must be refused as a whole: the wrong form, the wrong
    // start, too short, or indexes that a record request cannot carry.
    void unusable_archive_answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("list form") << QByteArray::fromHex("EF0F"
                                                          "0009006400000003"
                                                          "0105006400000001"
                                                          "0205006400000002");
        QTest::newRow("list form, 20 bytes") << archive_info(0, 100, 3, 0) + QByteArray(4, '\0');
        QTest::newRow("EF then not 0F") << QByteArray::fromHex("EF11001E00640000000300000000000000");
        QTest::newRow("15 bytes") << archive_info(0, 100, 3, 0).left(15);
        // Head 4097 makes 4096 the newest index. A record request has three hex digits for the
        // index, FFF or 4095 at most.
        QTest::newRow("index 4096") << archive_info(0, 5000, 4097, 0);
        // Head 3 is harmless by itself, but last 9 means a wrapped archive whose second part would
        // start at index 4999.
        QTest::newRow("wrapped past 4095") << archive_info(0, 5000, 3, 9);
    }
    void unusable_archive_answers()
    {
        QFETCH(QByteArray, answer);
        Rig rig;
        rig.meter(true, 7, 6);
        rig.choose(1);
        rig.link.answer_tunnel(archive_info_command(0), Answer::value(answer));
        QVERIFY(rig.read());
        // The state request is the last one sent: the answer is judged before any record is asked.
        QCOMPARE(rig.sent(), QStringList{"EF0F00"});
        QCOMPARE(rig.disable.last(), (QVariantList{false, 6}));
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(!rig.page.is_reading());
        // An unusable answer ends the read like a refused request, with the same title, the
        // controls released and a single box.
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown.at(0).title, QStringLiteral("Ошибка запроса к ПУ"));
        QVERIFY(rig.prompt.shown.at(0).text.startsWith(QStringLiteral("Ошибка: неожиданный ответ\n")));
        QVERIFY(rig.prompt.shown.at(0).text.endsWith(QStringLiteral("OBIS: 0.0.96.1.254.255")));
    }

    // More than 32767 entries are read whole.
    void forty_thousand_entries()
    {
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(2);
        rig.script_journal(2, 40000);
        // Given a limit of its own, far above that of the other reads, for the number of requests
        // it makes.
        QVERIFY(rig.read(120000));
        // 40000 entries, one per request, plus the captured objects and the count.
        QCOMPARE(rig.link.requests().size(), 40002);
        // The last number sent is past 32767, where a signed 16-bit counter would have turned
        // negative.
        QCOMPARE(rig.sent().last(), QStringLiteral("204 40000+1"));
        QCOMPARE(rows(rig.page.spodes_model(2)), 40000);
        QCOMPARE(rig.progress_values().last(), 100);
    }

    // Export through the page, the file dialog answered by the test.
    void export_adds_the_suffix_and_reads_back()
    {
        QTemporaryDir dir;
        Rig rig;
        rig.meter(false, 7, 6);
        rig.choose(0);
        // Journal 2 gets three entries and the others one, so its sheet can be told from its
        // neighbours by its rows.
        for (int j = 1; j <= 11; ++j)
            rig.script_journal(j, j == 2 ? 3 : 1);
        QVERIFY(rig.read());
        // The name is given without a suffix; the page has to add .xlsx before it writes.
        rig.prompt.answer_file_name(dir.filePath("journals"));
        rig.page.slot_click_btn_SaveXls();
        QVERIFY(rig.prompt.count(ScriptedPrompt::Kind::Message) == 0);
        QVERIFY(QFile::exists(dir.filePath("journals.xlsx")));
        const QJsonArray sheets = read_xlsx(dir.filePath("journals.xlsx")).value("sheets").toArray();
        // One sheet per journal, 13 in all, although this meter was read for journals 1 to 11.
        // Sheet 1, counted from 0, is therefore journal 2.
        QCOMPARE(sheets.size(), 13);
        const QJsonObject sheet_i = sheets.at(1).toObject();
        QCOMPARE(sheet_i.value("name").toString(), QStringLiteral("I"));
        const QJsonObject cells = sheet_i.value("cells").toObject();
        // The rows of the DLMS table the view shows: numbers 1 to 3 from row 4.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(cells.value(QStringLiteral("A%1").arg(4 + k)).toObject().value("value").toInt(), k + 1);
        // Three entries fill rows 4 to 6, so nothing may stand in row 7.
        QVERIFY(!cells.contains("A7"));
    }

    void export_failures()
    {
        {
            Rig rig;
            // No file name was scripted, so the dialog returns without one. The page asks once and
            // then drops the export without a message.
            rig.page.slot_click_btn_SaveXls();
            QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::SaveFile), 1);
            QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 0);
        }
        {
            ReadOnlyFolder folder;
            Rig rig;
            const QString name = folder.file("journals.xlsx");
            rig.prompt.answer_file_name(name);
            {
                // Held in a block of its own, so the guard covers the export alone and is gone
                // before the folder is checked.
                UnprivilegedFiles as_nobody;
                rig.page.slot_click_btn_SaveXls();
            }
            QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
            const ScriptedPrompt::Shown box = rig.prompt.shown.last();
            QCOMPARE(box.icon, Prompt::Icon::Critical);
            // The box must name the file that could not be written, and the failed attempt must
            // leave nothing behind in the folder.
            QVERIFY(box.text.contains(name));
            QVERIFY(folder.is_empty());
        }
    }
};

// The tests create widgets, so they need the application object that this macro sets up before
// running them.
QTEST_MAIN(TestWidgetLogEvent)
#include "test_widget_log_event.moc"
