#pragma once

// The profile page wired to the scripted link as the main window wires it (every connection
// queued), with the prompt answered by script, and what a test scripts for a meter: DLMS
// profiles of n entries and archives of the maker's protocol behind the tunnel.

#include "common/cosem_date_time.h"
#include "common/maker_archive.h"
#include "common/scripted_prompt.h"
#include "profiles/widget_log.h"
#include "tests/support/event_wait.h"
#include "tests/support/fakes/page_link.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <map>

namespace page_rig {

// DLMS requests of a profile: captured objects, entries in use, by entry, by range.
struct ProfileIds
{
    Info_Requesting_Data capture_objects, entries_in_use, by_entry, by_range;
};

inline ProfileIds ids_of(uint kind)
{
    switch (kind) {
    case 15: return {get_captured_object_list, busy_records, get_records, get_records_by_range};
    case 14:
        return {get_captured_object_list_profile_days, busy_records_profile_days, get_records_profile_days,
                get_records_by_range_profile_days};
    default:
        return {get_captured_object_list_profile_month, busy_records_profile_month, get_records_profile_month,
                get_records_by_range_profile_month};
    }
}

inline const QDateTime &first_entry_time()
{
    static const QDateTime t(QDate(2024, 3, 1), QTime(0, 0));
    return t;
}

// Entry at position p (from 1): its clock and a register of p kWh in Wh.
inline QVariantList entry(int p)
{
    return {date_time_to_cosem(first_entry_time().addSecs(qint64(p) * 1800), true), uint(p * 1000)};
}

inline QVariantList entries(int first, int count)
{
    QVariantList list;
    list.reserve(count);
    for (int p = first; p < first + count; ++p)
        list.append(QVariant(entry(p)));
    return list;
}

// The entries a by-entry request asks for.
inline ScriptedLink::Answer entries_asked(const ScriptedLink::Request &r)
{
    const QVariantMap m = r.data.toMap();
    return ScriptedLink::Answer::value(
        entries(m.value("from_row_index").toInt(), m.value("count_rows").toInt()));
}

// Record answer: kind 42, the index, the time and values by OBIS text (D 3: a count;
// otherwise thousandths).
inline QByteArray archive_record(int index, uint ts, const std::map<QString, double> &values)
{
    QByteArray r;
    r.append(char(0x42)).append(char(index >> 4)).append(char((index & 0x0F) << 4));
    char t[4];
    qToBigEndian<quint32>(ts, t);
    r.append(t, 4);
    for (const auto &v : values) {
        const OBIS obis = obis_from_string(v.first);
        uint8_t code[6];
        r.append(reinterpret_cast<const char *>(code), encode_short_obis(obis, code));
        qToBigEndian<quint32>(obis.d == 3 ? quint32(v.second) : quint32(qint32(qRound(v.second * 1000))), t);
        r.append(t, 4);
    }
    return r;
}

// The link's answer to a register_scaler read.
inline QVariantMap scaler_unit(int scaler, int unit)
{
    return {{"factor", std::pow(10.0, scaler)}, {"scaler", scaler}, {"unit", unit}};
}

struct Rig
{
    ScriptedLink link;
    ScriptedPrompt prompt;
    widget_log page;
    QSignalSpy disable{&page, &widget_log::signal_disable_tab_kn};
    QSignalSpy progress{&page, &widget_log::signal_progress_bar_value_changed};
    QSignalSpy reconnect{&page, &widget_log::signal_reconnect};
    QSignalSpy disconnect_timer{&page, &widget_log::signal_timer_disconnect_start};

    Rig()
    {
        link.set_tmr_wait_answer_interval(5);
        wire_page_to_link(page, link);
        QObject::connect(&link, &ScriptedLink::rows_received, &page, &widget_log::rows_received,
                         Qt::QueuedConnection);
        page.set_meter_serial_number("012345678");
    }

    void meter(bool maker, int major, int minor)
    {
        page.set_meter_detected(maker);
        page.set_version_comm_soft_meter({int16_t(major), int16_t(minor)});
    }
    QComboBox *combo() { return page.findChild<QComboBox *>("combo_profile_type"); }
    void choose(uint kind) { combo()->setCurrentIndex(combo()->findData(kind)); }
    QRadioButton *radio(const char *name) { return page.findChild<QRadioButton *>(name); }
    QSpinBox *spin() { return page.findChild<QSpinBox *>("spin_count"); }
    void all_data() { radio("radio_all_data")->setChecked(true); }
    void range() { radio("radio_range")->setChecked(true); }
    void count(int n)
    {
        radio("radio_count")->setChecked(true);
        spin()->setValue(n);
    }

    // Starts a read and waits until the page gives the tabs back.
    bool read(int timeout_ms = 5000)
    {
        const int before = disable.size();
        page.slot_read_log();
        return QTest::qWaitFor([&] { return disable.size() > before; }, timeout_ms);
    }
    bool wait_requests(int n, int timeout_ms = 5000)
    {
        return QTest::qWaitFor([&] { return link.requests().size() >= n; }, timeout_ms);
    }
    // The last request sent is `info`.
    bool wait_sent(Info_Requesting_Data info, int timeout_ms = 5000)
    {
        return wait_until([&] { return !link.requests().isEmpty() && link.requests().last().info == info; },
                          timeout_ms);
    }
    int last_progress() const { return progress.isEmpty() ? -1 : progress.last().at(0).toInt(); }

    QStringList sent() const { return sent_requests(link); }

    // A DLMS profile of n entries; the range read gives `in_range` entries.
    void script_profile(uint kind, int n, int in_range = 3)
    {
        const ProfileIds ids = ids_of(kind);
        link.answer(ids.capture_objects,
                    ScriptedLink::Answer::value(QVariantList{"0.0.1.0.0.255", "1.0.1.8.0.255"}));
        link.answer(ids.entries_in_use, ScriptedLink::Answer::value(uint(n)));
        // Another maker's meter is asked the register's scaler and unit: Wh, 10^-3 as kWh.
        link.answer(register_scaler, ScriptedLink::Answer::value(scaler_unit(-3, 30)));
        link.answer(ids.by_entry, entries_asked);
        link.answer(ids.by_range, ScriptedLink::Answer::value(entries(1, in_range)));
    }

    // The maker's meter at 6.1 reading an archive kind: its info answer and a record per index.
    void maker_archive(uint kind, const QByteArray &info, std::function<QByteArray(int)> record)
    {
        meter(true, 6, 1);
        choose(kind);
        script_archive(int(kind), info, std::move(record));
    }

    // An archive of the maker's protocol: its info answer and a record per index.
    void script_archive(int archive, const QByteArray &info, std::function<QByteArray(int)> record)
    {
        ::script_archive(link, archive, info, std::move(record));
    }
};

} // namespace page_rig
