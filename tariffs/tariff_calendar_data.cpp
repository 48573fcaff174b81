/*
 * Validates a calendar map and parses the numbers, date keys and hexadecimal bytes found in such
 * maps. check_calendar_map runs one check per section in a fixed order and passes on the first
 * error text it gets. The section checks rest on calendar_number, through in_range for ids,
 * minutes and indexes and through date_key_parts for dates, so numbers and decimal texts are
 * treated alike. The map is never changed and no state is kept between calls.
 */
#include "tariffs/tariff_calendar_data.h"

#include "common/number_text.h"

#include <QDate>
#include <QVariantList>

#include <algorithm>
#include <cmath>

const QString k_days_section = QStringLiteral("days");
const QString k_weeks_section = QStringLiteral("weeks");
const QString k_seasons_section = QStringLiteral("seasons");
const QString k_special_days_section = QStringLiteral("special_days");
const QString k_switch_times_section = QStringLiteral("day_switch_times");
const QString k_switch_scripts_section = QStringLiteral("day_switch_scripts");
const QString k_season_names_section = QStringLiteral("season_names");
const QString k_season_starts_section = QStringLiteral("season_starts");
const QString k_week_names_section = QStringLiteral("week_names");

// The double 7.0 and the text " 7 " both give 7, while 7.5 fails in either form. On failure *out
// keeps its old value; out may be null when only the verdict matters.
bool calendar_number(const QVariant &value, qint64 *out)
{
    bool ok = false;
    qint64 n = 0;
    const int type = value.userType();
    if (is_whole_number_type(type)) {
        n = value.toLongLong(&ok);
    } else if (is_real_number_type(type)) {
        const double d = value.toDouble();
        // JSON numbers arrive as doubles; only whole ones in a sane range are numbers here.
        ok = std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15;
        // Converted only after the check, since casting NaN or a double outside the integer's
        // range is undefined.
        n = ok ? qint64(d) : 0;
    } else if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        n = value.toString().trimmed().toLongLong(&ok, 10);
    }
    if (ok && out)
        *out = n;
    return ok;
}

// "1231" splits into month 12 and day 31. Either pointer may be null, and neither is written
// unless the whole key is valid.
bool date_key_parts(const QString &key, int *month, int *day)
{
    qint64 n = 0;
    if (!calendar_number(key, &n) || n < 0 || n > 9999)
        return false;
    const int m = int(n / 100);
    const int d = int(n % 100);
    // 2000 is a leap year, so "229" passes, while "230" and "1301" fail.
    if (!QDate(2000, m, d).isValid())
        return false;
    if (month)
        *month = m;
    if (day)
        *day = d;
    return true;
}

// "0a1F" gives the bytes 0x0a and 0x1f; an empty text passes and gives no bytes.
bool calendar_bytes(const QVariant &value, QByteArray *out)
{
    if (value.userType() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    // Checked beforehand because fromHex skips characters that are not hexadecimal instead of
    // reporting them.
    const bool hex
        = text.size() % 2 == 0 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
              return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
          });
    if (hex && out)
        *out = QByteArray::fromHex(text.toLatin1());
    return hex;
}

namespace {

// A value that is no number counts as out of range, so callers need no separate test.
bool in_range(const QVariant &value, qint64 low, qint64 high)
{
    qint64 n = 0;
    return calendar_number(value, &n) && n >= low && n <= high;
}

QString bad_day_id(const QVariant &v)
{
    return QObject::tr("Номер суточного профиля вне диапазона 0..63: %1").arg(v.toString());
}

QString bad_week_id(const QVariant &v)
{
    return QObject::tr("Номер недельного профиля вне диапазона 0..63: %1").arg(v.toString());
}

QString bad_date(const QString &key)
{
    return QObject::tr("Недопустимая дата в тарифном расписании: %1").arg(key);
}

QString check_days(const QVariantMap &days)
{
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (!in_range(day.key(), 0, k_max_profile_id))
            return bad_day_id(day.key());
        // A value that is not a map becomes an empty one here and is reported as a day without
        // switches.
        const QVariantMap switches = day.value().toMap();
        if (switches.isEmpty())
            return QObject::tr("Суточный профиль %1 не содержит ни одного переключения тарифа").arg(day.key());
        for (auto sw = switches.cbegin(); sw != switches.cend(); ++sw) {
            // 1439 is 23:59, the last minute of the day: 24 * 60 - 1.
            if (!in_range(sw.key(), 0, 1439))
                return QObject::tr("Время переключения тарифа вне диапазона 0..1439 минут: %1")
                    .arg(sw.key());
            if (!in_range(sw.value(), 0, 3))
                return QObject::tr("Индекс тарифа вне диапазона 0..3: %1")
                    .arg(sw.value().toString());
        }
    }
    return QString();
}

QString check_weeks(const QVariantMap &weeks)
{
    for (auto week = weeks.cbegin(); week != weeks.cend(); ++week) {
        if (!in_range(week.key(), 0, k_max_profile_id))
            return bad_week_id(week.key());
        const QVariantList ids = week.value().toList();
        // A value that cannot be read as a list gives an empty one and fails this count.
        if (ids.size() != 7)
            return QObject::tr("Недельный профиль %1 должен содержать семь суточных профилей")
                .arg(week.key());
        for (const QVariant &id : ids)
            if (!in_range(id, 0, k_max_profile_id))
                return bad_day_id(id);
    }
    return QString();
}

QString check_seasons(const QVariantMap &seasons)
{
    if (seasons.size() > k_max_seasons)
        return QObject::tr("Сезонов в тарифном расписании больше 64: %1").arg(seasons.size());
    for (auto season = seasons.cbegin(); season != seasons.cend(); ++season) {
        if (!date_key_parts(season.key(), nullptr, nullptr))
            return bad_date(season.key());
        if (!in_range(season.value(), 0, k_max_profile_id))
            return bad_week_id(season.value());
    }
    return QString();
}

QString check_special_days(const QVariantMap &special_days)
{
    for (auto day = special_days.cbegin(); day != special_days.cend(); ++day) {
        if (!date_key_parts(day.key(), nullptr, nullptr))
            return bad_date(day.key());
        if (!in_range(day.value(), 0, k_max_profile_id))
            return bad_day_id(day.value());
    }
    return QString();
}

} // namespace

QString check_calendar_map(const QVariantMap &map)
{
    struct Section
    {
        const QString &key;
        QString (*check)(const QVariantMap &);
    };
    const Section sections[] = {{k_days_section, check_days},
                                {k_weeks_section, check_weeks},
                                {k_seasons_section, check_seasons},
                                {k_special_days_section, check_special_days}};
    // The table's order decides which error is returned when several sections are bad.
    for (const Section &s : sections) {
        if (!map.contains(s.key))
            continue;
        const QString error = s.check(map.value(s.key).toMap());
        if (!error.isEmpty())
            return error;
    }
    return QString();
}
