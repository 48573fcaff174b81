#pragma once

// The calendar record: the intermediate store through which a schedule read from the meter
// or from a tariff file is loaded into the editor's tables. All cells are texts.
//
// Terms: a tariff is 1..4 as shown in the tables, a tariff index is tariff - 1; a day id is
// day-profile number - 1; a week id is the 0-based position of a season's tab; a date key is
// month * 100 + day as decimal text ("101" is 1 January).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TariffCalendarData
{
    struct Season
    {
        QString date_key;
        QString week_id;
    };
    struct Week
    {
        QString week_id;
        QStringList day_numbers; // Monday..Sunday, day id + 1
    };
    struct Switch
    {
        QString hour;
        QString tariff_index;
    };
    struct Day
    {
        QString number; // day id + 1
        QList<Switch> switches;
    };
    struct SpecialDay
    {
        QString date_key;
        QString day_number; // day id + 1
    };

    QList<Season> season_items;
    QList<Week> week_items;
    QList<Day> day_items;
    QList<SpecialDay> special_day_items;

    int season_count() const { return int(season_items.size()); }
    int week_count() const { return int(week_items.size()); }
    int day_count() const { return int(day_items.size()); }
    int special_day_count() const { return int(special_day_items.size()); }
};

// Section keys of a calendar map.
extern const QString k_days_section;
extern const QString k_weeks_section;
extern const QString k_seasons_section;
extern const QString k_special_days_section;
// What another maker's meter sent that the four sections cannot hold, kept by the tariff file
// in sections of their own (their values are the bytes in hexadecimal): switch times off the
// minute and script names by day id and minute, season names and starts by date key, week
// names by week id. A file without them loads as before.
extern const QString k_switch_times_section;
extern const QString k_switch_scripts_section;
extern const QString k_season_names_section;
extern const QString k_season_starts_section;
extern const QString k_week_names_section;

// Most seasons an editor shows (one tab each) and most day and week ids.
constexpr int k_max_seasons = 64;
constexpr int k_max_profile_id = 63;

// Checks the sections of a calendar map that the editor can hold: day and week ids 0..63,
// tariff indexes 0..3, switch minutes 0..1439, seven day ids per week, date keys that name
// a day of a leap year, at most 64 seasons. Returns the error text, or an empty text when
// the map passes. A section that is absent passes.
QString check_calendar_map(const QVariantMap &map);

// A whole number held as a number or as decimal text; false for anything else.
bool calendar_number(const QVariant &value, qint64 *out);
// A date key's month and day when they form a day of a leap year (29.02 passes).
bool date_key_parts(const QString &key, int *month, int *day);
// The bytes of hexadecimal text of an even number of digits; false for any other text.
bool calendar_bytes(const QVariant &value, QByteArray *out);
