/*
 * Turns raw archive records into table rows by walking them from oldest to newest with a running
 * map of energy registers. assemble_records shortens the codes, carries registers forward,
 * rebuilds totals from tariffs, fills time gaps and finally sorts the rows.
 * merge_daily_into_load_profile joins two archives in time order beforehand, so that daily
 * registers supply the load-profile records that follow them. Because state passes from record to
 * record, the input order decides the result.
 */
#include "profiles/archive_assembly.h"

#include "common/log_types.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString meterings = QStringLiteral("meterings");
constexpr uint hour = 3600;
constexpr uint day = 86400;
constexpr int load_profile_limit = 10000;
constexpr int daily_limit = 5000;

// Cuts instead of rounding: 1.2345 gives 1.234 and -1.2345 gives -1.234.
double three_decimals_toward_zero(double v)
{
    return std::trunc(v * 1000.0) / 1000.0;
}

// Keys stay distinct while e is below 16; C 2 with E 1 gives 33.
int energy_key(int c, int e)
{
    return c * 16 + e;
}

bool holds_any(const QVariantMap &record, const QStringList &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return record.contains(k); });
}

const QStringList &register_totals()
{
    static const QStringList keys{"1.0.1.8.0.255", "1.0.2.8.0.255", "1.0.3.8.0.255", "1.0.4.8.0.255"};
    return keys;
}

const QStringList &register_tariffs()
{
    static const QStringList keys = [] {
        QStringList k;
        for (int c = 1; c <= 4; ++c)
            for (int e = 1; e <= 4; ++e)
                k << QStringLiteral("1.0.%1.8.%2.255").arg(c).arg(e);
        return k;
    }();
    return keys;
}

// Appends fillers at each step boundary between the earlier record and this one; the first
// filler keeps the power value of this record, later ones and this record get 0.
void fill_gap(QVariantList &out, const QVariantMap &earlier, QVariantMap &record, uint step, int limit)
{
    // Without an earlier record, or when the indices are not consecutive, the gap stays unfilled.
    if (earlier.isEmpty() || earlier.value("index").toInt() + 1 != record.value("index").toInt())
        return;
    const uint until = record.value("1.0.0").toUInt();
    uint t = earlier.value("1.0.0").toUInt();
    // The order is tested before the subtraction, which would wrap round in unsigned arithmetic if
    // the time went back.
    if (until <= t || until - t <= step)
        return;
    // A copy of the later record, so fillers carry its registers, profile and type, but no index.
    QVariantMap filler = record;
    filler.remove(QStringLiteral("index"));
    // From 10:30 to 13:00 with an hourly step, fillers land on 11:00 and 12:00; the hour left is
    // not longer than the step and ends the loop. The limit counts the whole output list, not this
    // gap alone.
    while (until - t > step && out.size() < limit) {
        t = (t / step + 1) * step;
        filler.insert(QStringLiteral("1.0.0"), t);
        out.append(filler);
        filler.insert(QStringLiteral("1.6.0"), 0.0);
        record.insert(QStringLiteral("1.6.0"), 0.0);
    }
}

} // namespace

QVariantMap archive_record_map(const ArchiveRecord &record, uint type)
{
    QVariantMap map;
    map.insert(QStringLiteral("ts"), uint(record.time));
    map.insert(QStringLiteral("index"), record.index);
    map.insert(QStringLiteral("type"), type);
    for (const ArchiveValue &v : record.values)
        map.insert(obis_to_string(v.obis), v.value);
    return map;
}

QString profile_of_record(uint type, uint ts)
{
    switch (type) {
    case 13:
    case 70: return QStringLiteral("1.0.98.1.0.255");
    case 14:
    case 68: return QStringLiteral("1.0.98.2.0.255");
    case 15:
    case 50:
    case 66: return QStringLiteral("1.0.99.1.0.255");
    case 12:
    case 72: return QStringLiteral("1.0.94.7.8.255");
    case 16:
    case 74: return QStringLiteral("1.0.94.7.5.255");
    // Type 49 is split by time: 172800, a whole multiple of 86400, gets the first text, 172860 the
    // second.
    case 49: return ts % day == 0 ? QStringLiteral("1.0.98.2.0.255") : QStringLiteral("1.0.94.7.0.255");
    default: return QStringLiteral("1.0.94.7.0.255");
    }
}

bool record_is_later(const QVariantMap &a, const QVariantMap &b)
{
    const uint ta = a.value(QStringLiteral("1.0.0")).toUInt();
    const uint tb = b.value(QStringLiteral("1.0.0")).toUInt();
    if (ta != tb)
        return ta > tb;
    return a.value(QStringLiteral("profile")).toString() > b.value(QStringLiteral("profile")).toString();
}

QVariantMap assemble_records(const QVariantMap &answer, bool merged)
{
    static const QRegularExpression code(QStringLiteral("^1\\.0\\.(\\d+)\\.(\\d+)\\.(\\d+)\\.255"));

    QVariantList raw = answer.value(meterings).toList();
    // Registers are carried forward, so the oldest record has to come first.
    if (!merged && raw.size() > 1)
        std::reverse(raw.begin(), raw.end());

    QMap<int, double> energy; // C * 16 + E -> last known register value
    QVariantMap last_load_profile;
    QVariantMap last_daily;
    QVariantList out;
    // Keeps its state across records until a load-profile record with register keys sets it again.
    bool totals_only = false;

    for (const QVariant &item : qAsConst(raw)) {
        const QVariantMap source = item.toMap();
        QVariantMap record;
        const uint type = source.value(QStringLiteral("type")).toUInt();
        const uint ts = source.value(QStringLiteral("ts")).toUInt();

        if (type == LOG_TYPE_PROFILE_HOUR) {
            if (holds_any(source, register_totals()))
                totals_only = true;
            // Tested second, so tariffs win when a record holds both kinds.
            if (holds_any(source, register_tariffs()))
                totals_only = false;
        }

        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            const QRegularExpressionMatch m = code.match(it.key());
            if (!m.hasMatch())
                continue;
            const int c = m.captured(1).toInt();
            const int d = m.captured(2).toInt();
            const int e = m.captured(3).toInt();
            const QString short_key = QStringLiteral("%1.%2.%3").arg(c).arg(d).arg(e);
            double value = it.value().toDouble();
            // True for C 0 to 10, 20 to 30, 40 to 50, 60 to 70 and 80; a value under C 13 or 32
            // stays as read.
            if (c % 20 <= 10 && c <= 80)
                value *= 1000.0;
            if (d != 8) {
                record.insert(short_key, three_decimals_toward_zero(value));
                continue;
            }
            const int key = energy_key(c, e);
            if (type == LOG_TYPE_PROFILE_HOUR) {
                // The load profile's registers only grow.
                if (!energy.contains(key) || energy.value(key) < value)
                    energy.insert(key, value);
            } else {
                // Here a smaller value replaces the stored one too.
                energy.insert(key, value);
            }
            // Type 64 shows just the registers it brought; it is outside the types filled from the
            // running map below.
            if (type == 64)
                record.insert(short_key, three_decimals_toward_zero(value));
        }

        // Totals become the sums of the tariffs, unknown ones counting as 0: 100 and 50 alone give
        // 150. While the load profile brings totals without tariffs, types outside 12 to 14 skip
        // this, so that a total just read is not overwritten.
        if (!(totals_only && (type < 12 || type > 14))) {
            for (int c = 1; c <= 4; ++c) {
                double sum = 0;
                for (int e = 1; e <= 4; ++e)
                    sum += energy.value(energy_key(c, e), 0.0);
                energy.insert(energy_key(c, 0), sum);
            }
        }

        // These types get the full set of registers from the running map, including those their
        // own answer lacked. Adding 0.5 before the cast rounds to the nearest unit: 1500.7 becomes
        // 1501.
        if (type >= 12 && type <= 15) {
            const int last_e = (type == LOG_TYPE_PROFILE_HOUR && totals_only) ? 0 : 4;
            for (int c = 1; c <= 4; ++c)
                for (int e = 0; e <= last_e; ++e) {
                    const double v = energy.value(energy_key(c, e), 0.0);
                    record.insert(QStringLiteral("%1.8.%2").arg(c).arg(e), uint(v + 0.5));
                }
        }

        record.insert(QStringLiteral("1.0.0"), ts - ts % 60);
        record.insert(QStringLiteral("ts_get"), source.value(QStringLiteral("ts_get")).toInt());
        record.insert(QStringLiteral("index"), source.value(QStringLiteral("index")).toInt());
        record.insert(QStringLiteral("profile"), profile_of_record(type, ts));
        record.insert(QStringLiteral("type"), type);

        // fill_gap reads the time and index set above and may zero this record's power, so it runs
        // before the record is remembered and appended.
        if (type == LOG_TYPE_PROFILE_HOUR) {
            fill_gap(out, last_load_profile, record, hour, load_profile_limit);
            last_load_profile = record;
        } else if (type == LOG_TYPE_PROFILE_DAY) {
            fill_gap(out, last_daily, record, day, daily_limit);
            last_daily = record;
        }
        out.append(record);
    }

    std::stable_sort(out.begin(), out.end(), [](const QVariant &a, const QVariant &b) {
        return record_is_later(a.toMap(), b.toMap());
    });
    // Dropped this late because their registers had to feed the running map first. Their fillers
    // share the type and go with them.
    if (merged) {
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const QVariant &r) {
                                     return r.toMap().value(QStringLiteral("type")).toUInt()
                                            == LOG_TYPE_PROFILE_DAY;
                                 }),
                  out.end());
    }
    return {{meterings, out}};
}

QVariantMap merge_daily_into_load_profile(const QVariantMap &daily, const QVariantMap &load_profile)
{
    QVariantList joined = daily.value(meterings).toList();
    // With the daily record first, its tariffs are already in the running map when the
    // load-profile record of that time is assembled.
    joined.append(load_profile.value(meterings).toList());
    // Stable, as the adjacent exchanges it stands for: a daily record stays ahead of a
    // load-profile record of the same time.
    std::stable_sort(joined.begin(), joined.end(), [](const QVariant &a, const QVariant &b) {
        return qint32(a.toMap().value(QStringLiteral("ts")).toUInt())
               < qint32(b.toMap().value(QStringLiteral("ts")).toUInt());
    });
    return assemble_records({{meterings, joined}}, true);
}
