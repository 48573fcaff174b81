#pragma once

// The journal page wired to the scripted link as the main window wires it (answers queued),
// with the prompt answered by script, and the journals a test scripts for a meter: DLMS
// profiles of n entries and archives of the maker's protocol behind the tunnel.

#include "common/cosem_date_time.h"
#include "common/scripted_prompt.h"
#include "journals/widget_log_event.h"
#include "tests/support/fakes/page_link.h"

#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>

namespace journal_rig {

inline Info_Requesting_Data entries_in_use_id(int journal)
{
    return Info_Requesting_Data(198 + 4 * (journal - 1));
}
inline Info_Requesting_Data entries_id(int journal)
{
    return Info_Requesting_Data(200 + 4 * (journal - 1));
}
inline Info_Requesting_Data capture_objects_id(int journal)
{
    return Info_Requesting_Data(201 + 4 * (journal - 1));
}

// Buffer entry p (from 0) of a DLMS journal: its time, an event code, two counters.
inline QVariantList dlms_entry(int p)
{
    const QDateTime t(QDate(2024, 4, 1), QTime(0, 0));
    return {date_time_to_cosem(t.addSecs(qint64(p) * 3600), true), 1 + p % 2, uint(100 + p), 7u};
}

// Seconds since 1970 at UTC offset zero, as the maker's archives count them.
inline quint32 archive_time(int p)
{
    return quint32(QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()) + quint32(p) * 60;
}

// A record answer of one entry of the archive's size: header, then time and event 1.
inline QByteArray journal_record(int archive, int index, quint32 ts, int entry_size)
{
    QByteArray r;
    r.append(char(0x55)).append(char(index >> 4)).append(char((index & 0x0F) << 4)).append(char(archive));
    char b[4];
    qToBigEndian<quint32>(5000u + quint32(index), b);
    r.append(b, 4);
    qToBigEndian<quint32>(ts, b);
    r.append(b, 4);
    r.append(char(1));
    r.append(QByteArray(entry_size - 5, char(0x10)));
    return r;
}

struct Rig
{
    ScriptedLink link;
    ScriptedPrompt prompt;
    widget_log_event page;
    QSignalSpy disable{&page, &widget_log_event::signal_disable_tab_kn};
    QSignalSpy progress{&page, &widget_log_event::signal_progress_bar_value_changed};
    QSignalSpy reconnect{&page, &widget_log_event::signal_reconnect};
    QSignalSpy disconnect_timer{&page, &widget_log_event::signal_timer_disconnect_start};
    QSignalSpy keep_alive{&page, &widget_log_event::signal_stop_keep_alive};

    Rig()
    {
        link.set_tmr_wait_answer_interval(5);
        wire_page_to_link(page, link);
    }

    void meter(bool maker, int major, int minor)
    {
        page.set_meter_detected(maker);
        page.set_version_communication_soft({int16_t(major), int16_t(minor)});
    }
    QComboBox *combo() { return page.journal_combo(); }
    void choose(int log) { combo()->setCurrentIndex(combo()->findData(QVariant::fromValue(Logs(log)))); }

    // Starts a read and waits until the page gives the tabs back. The event loop runs without
    // pauses in between, as in the program, so long reads take no longer than they must.
    bool read(int timeout_ms = 5000)
    {
        const int before = disable.size();
        QEventLoop loop;
        QObject::connect(&page, &widget_log_event::signal_disable_tab_kn, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
        page.slot_read_log_event();
        if (disable.size() == before)
            loop.exec();
        return disable.size() > before;
    }
    QList<int> progress_values() const
    {
        QList<int> out;
        for (const QList<QVariant> &p : progress)
            out << p.at(0).toInt();
        return out;
    }

    QStringList sent() const { return sent_requests(link); }

    // A DLMS journal of n entries; each entries request gives count_rows entries from its first.
    void script_journal(int journal, uint n, bool from_one = true)
    {
        link.answer(capture_objects_id(journal),
                    ScriptedLink::Answer::value(QVariantList{"0.0.1.0.0.255", "0.0.96.11.0.255",
                                                             "0.0.96.8.0.255", "0.0.96.11.9.255"}));
        link.answer(entries_in_use_id(journal), ScriptedLink::Answer::value(n));
        link.answer(entries_id(journal), [from_one](const ScriptedLink::Request &r) {
            const QVariantMap m = r.data.toMap();
            QVariantList list;
            const int first = m.value("from_row_index").toInt() - (from_one ? 1 : 0);
            for (int p = first; p < first + m.value("count_rows").toInt(); ++p)
                list.append(QVariant(dlms_entry(p)));
            return ScriptedLink::Answer::value(list);
        });
    }

    // An archive of the maker's protocol: its info answer and a record per index (an empty
    // record gives the empty tunnel answer).
    void script_archive(int archive, const QByteArray &info, std::function<QByteArray(int)> record)
    {
        ::script_archive(link, archive, info, std::move(record));
    }
    // Archive a with `head` records 0..head-1, no wrap.
    void script_simple_archive(int archive, int head)
    {
        const int size = archive == 0 ? 9 : archive == 3 ? 6 : archive == 5 ? 7 : 5;
        script_archive(archive, archive_info(archive, 100, head, 0), [archive, size](int i) {
            return journal_record(archive, i, archive_time(archive * 10 + i), size);
        });
    }
};

} // namespace journal_rig
