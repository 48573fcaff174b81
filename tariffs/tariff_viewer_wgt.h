#pragma once

// The editor of one tariff schedule: the day profiles, one tab per season with its week
// profile, and the special days, kept consistent while the user edits them; and the
// conversions of the schedule to and from its calendar map (the tariff file's and the
// maker's packet form) and the DLMS trees of the Activity calendar and Special days.
//
// Tab position, week table and week id stay tied: tab k shows the week table of the season
// whose week id is k, so removing a season moves every later one down by one.

#include "common/types.h"
#include "tariffs/tariff_calendar_data.h"
#include "tariffs/tariff_models.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QGridLayout;
class QTabWidget;
class QTableView;

// Logical name of the tariff script table (0.0.10.0.100.255) that every switch names.
extern const QString script_table_obis;

class TariffViewerWgt : public QWidget
{
    Q_OBJECT
public:
    explicit TariffViewerWgt(QWidget *parent = nullptr);
    ~TariffViewerWgt() override;

    // What the page's add and remove buttons do on the editor of its current tab.
    void append_day_profile();
    void remove_selected_day_profile();
    void append_season();
    void remove_current_season();
    void ask_new_special_day();
    void remove_selected_special_day();

    void set_version(const Version_Communication_Soft &version) { comm_version = version; }
    void set_optimize_exchange(bool on) { optimize_exchange = on; }
    // Another maker's meter numbers as the standard does: script selector N is tariff N, and
    // day ids go to and from the meter as they are shown.
    void set_standard_numbering(bool on) { standard_numbering = on; }
    Version_Communication_Soft version() const { return comm_version; }
    bool is_optimize_exchange() const { return optimize_exchange; }
    // For viewing only: the tables still scroll and select, but no click or key changes them.
    void set_read_only(bool on);
    bool is_read_only() const { return read_only; }

    void remove_season_tabs();
    // Empties the day-profile table, removes all tabs and empties the special days.
    void clear_schedule();
    void clear_special_days();

    // The steps behind append_season and ask_new_special_day.
    void ask_new_season();
    void add_season(const QHash<int, int> &week, const QDate &date);
    void add_special_day(int number, const QDate &date);
    // One tab per season 0..n-1 of the record, titled "dd.MM" from its date key.
    void build_season_tabs(int n);

    // Editor to calendar map sections. weeks_to_map throws std::length_error when a tab's
    // week table lacks a weekday; a season shown without its week (all seven days empty, as
    // another maker's meter may send it) has no week entry.
    QVariantMap days_to_map(bool for_file) const;
    QVariantMap weeks_to_map() const;
    QVariantMap seasons_to_map() const;
    QVariantMap special_days_to_map() const;

    // The schedule's calendar map in file form: each section only when not empty. Throws as
    // weeks_to_map does. Besides the four sections it keeps what another maker's meter sent
    // that they cannot hold: switch times off the minute and script names (by day id and
    // minute), season names and starts (by date key), week names (by week id) and the weeks
    // no season uses (under the ids after the seasons').
    QVariantMap to_file_map() const;
    // The tables and tab titles as they stand, to tell an edit from the schedule loaded; it
    // never fails, whatever the tables hold.
    QByteArray tables_form() const;

    // DLMS trees of the four attributes; with OptimizeExchange on, the map sections instead.
    // Another maker's meter gets back what it sent wherever the user did not change it: the
    // switch times and script names, season names and starts, week names, the weeks no
    // season uses and the seasons without their week. weeks_to_dlms throws for a season
    // without its week on the maker's meters, which take only whole calendars.
    QVariantMap days_to_dlms() const;
    QVariantMap weeks_to_dlms() const;
    QVariantMap seasons_to_dlms() const;
    QVariantMap special_days_to_dlms() const;

    // Loads a section of a calendar map into the record (days and special days also refresh
    // their tables, days the season tabs too). A section that fails check_calendar_map is
    // refused whole: that part of the record is emptied, the tables stay as they were and
    // the error text is returned. An absent section does nothing. Empty text on success.
    QString seasons_from_map(const QVariantMap &map);
    QString weeks_from_map(const QVariantMap &map);
    QString days_from_map(const QVariantMap &map);
    QString special_days_from_map(const QVariantMap &map);
    // All four, in the order the record needs them; the first error text, if any.
    QString load_calendar_map(const QVariantMap &map);

    // Decoded attribute values ({"array": [...]}) to map sections, loaded as above. Entries
    // whose hour is not 0..23 or whose date is no day of a leap year are skipped.
    QString days_from_dlms(const QVariantMap &tree);
    QString weeks_from_dlms(const QVariantMap &tree);
    QString seasons_from_dlms(const QVariantMap &tree);
    QString special_days_from_dlms(const QVariantMap &tree);

    // A switch point of a day profile as the meter or a file gave it; tariff 1..4.
    struct Switch
    {
        int hour = 0, minute = 0, second = 0, hundredths = 0;
        int tariff = 1;
        QByteArray start; // the meter's four bytes of the start time, when it sent them
        QByteArray script; // the logical name of the script it names, when the meter sent it
        bool on_the_hour() const { return minute == 0 && second == 0 && hundredths == 0; }
        bool on_the_minute() const { return second == 0 && hundredths == 0; }
        int minutes() const { return hour * 60 + minute; }
    };
    // The day profiles whose switch points the hourly cells cannot hold, each as
    // "N (07:30, 22:15)"; the cells show them from the start of their hour.
    QStringList off_hour_days() const;
    // The switches a form of whole minutes (the file, the maker's packet) would move, each as
    // "N (02:04:48 → 02:04)": only those of day profiles written with the meter's own points.
    QStringList switches_moved_to_minutes() const;
    // What the loaded calendar holds that the tables cannot show: seasons whose week profile
    // is missing or names a missing day profile, week profiles no season uses.
    QStringList unshown_parts() const;

    const TariffCalendarData &calendar() const { return calendar_data; }
    TModel *day_model() const { return days; }
    QTableView *day_view() const { return days_view; }
    TModel_special *special_day_model() const { return specials; }
    QTableView *special_day_view() const { return specials_view; }
    QTabWidget *season_tabs() const { return tabs; }
    TModel_s *week_model(int tab) const;
    QTableView *week_view(int tab) const;

public slots:
    void slot_profile_break();
    void slot_change_profile(TariffRow data);
    void slot_change_data(const QModelIndex &index, int value);
    void slot_change_data_spec(const QModelIndex &index, int value);

private:
    struct SeasonSlot
    {
        QWidget *page = nullptr;
        QTableView *view = nullptr;
        TModel_s *model = nullptr;
        bool placeholder = false; // the empty page of an editor without seasons
        // Another maker's season as read (or kept by a file): its name, start and the name of
        // its week profile. Not named: a season the user added, or one without them.
        bool named = false;
        QByteArray season_name, season_start, week_name;
        // The week as loaded (day ids Monday..Sunday), invalid for a season without its week.
        QVariant loaded_week;
    };
    // A week profile of another maker that no season used when it was loaded: written back as
    // it came.
    struct SpareWeek
    {
        QByteArray name;
        QVariantList day_ids;
    };
    // What a season tab's week table holds: seven day ids, nothing at all (a season loaded
    // without its week), or anything else.
    enum class WeekState { Full, Empty, Broken };
    static WeekState week_state(const QList<TariffRow> &rows, QVariantList *day_ids);
    // A day profile as loaded: its hourly cells and the switch points they came from.
    struct LoadedDay
    {
        TariffRow cells;
        QList<Switch> switches;
    };

    int tariff_offset(bool for_file) const;
    QString load_days(const QVariantMap &map, const QHash<QString, QList<Switch>> *exact);
    // The switch points a day-profile row is written with: the loaded ones while its cells are
    // as loaded, else those of its cells.
    QList<Switch> switches_of_row(const TariffRow &row) const;
    const LoadedDay *loaded_as_shown(const TariffRow &row) const;
    // The editor's id of another maker's week name; a new name gets the next id.
    int week_id_of_name(const QByteArray &name);
    // What another maker's meter gets for its week profiles: the name each season names (in
    // tab order, the placeholder left out) and the week table, in the order the meter sent it.
    // A season keeps its week's name unless the user made it differ from another week of
    // that name; a season the user added gets a name no other week has.
    struct WrittenWeeks
    {
        QList<QByteArray> season_weeks;
        QList<QPair<QByteArray, QVariantList>> weeks;
    };
    WrittenWeeks written_weeks() const;
    // The non-placeholder slots in tab order.
    QList<const SeasonSlot *> seasons() const;
    // The script a new switch of this day profile names: the one its switches named as
    // loaded, else the one the loaded calendar named, else the tariff script table.
    QByteArray script_of_day(int number) const;

    // A page with its week view and model; the placeholder page shows no table.
    SeasonSlot new_slot(bool with_table);
    void apply_read_only(QTableView *view) const;
    void add_season_tab(const QDate &date, const QHash<int, int> &week);
    // The season tabs of the record with their week tables (seven empty days for a season
    // whose week is missing), and the weeks no season uses.
    void show_seasons();
    void fill_week_tables();
    bool from_7_6() const;
    // The week model of the tab whose table holds the index.
    TModel_s *week_model_of(const QModelIndex &index) const;

    TariffCalendarData calendar_data;
    QTabWidget *tabs = nullptr;
    QList<SeasonSlot> season_slots; // slot k is tab k
    QTableView *days_view = nullptr;
    TModel *days = nullptr;
    QTableView *specials_view = nullptr;
    TModel_special *specials = nullptr;
    QHash<int, LoadedDay> loaded_days; // by day-profile number
    QMap<int, QByteArray> week_names; // another maker's week names by the record's week id
    QHash<QString, QByteArray> season_names; // another maker's season names by date key
    QHash<QString, QByteArray> season_starts; // and their starts
    QList<SpareWeek> spare_weeks;
    bool optimize_exchange = false;
    bool standard_numbering = false;
    bool read_only = false;
    int edit_triggers = 0; // the views' own, while editable
    int day_id_shift() const { return standard_numbering ? 1 : 0; }
    Version_Communication_Soft comm_version{};
};
