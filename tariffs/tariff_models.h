#pragma once

// The three tables of a tariff schedule editor: day profiles (TModel), the week of one season
// (TModel_s) and special days (TModel_special). A row maps column number to value; a
// profile number is held as an integer or as its decimal text, and every comparison treats
// the two alike. A tariff cell holds 1..4, the tariff in force for that hour.

#include "tariffs/tariff_calendar_data.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

using TariffRow = QHash<int, QVariant>;
Q_DECLARE_METATYPE(TariffRow)

// Day-profile numbers of both forms compare equal when they name the same number.
bool same_profile_number(const QVariant &a, const QVariant &b);

// Hours 0..23 of a day profile of the record, from its switch points; the last tariff of
// the day runs on past midnight until the first switch. No switches give no hours.
QHash<int, int> calendar_day_hours(const TariffCalendarData::Day &day);

// What the three tables share: the row list, the cell values with the tariff colours of the
// hour columns, and the row operations with their notifications.
class TariffRowsModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Removes all rows, last first, each with notification.
    void clear();
    int count() const { return int(row_list.size()); }
    TariffRow get_row(int row) const { return row_list.value(row); }
    void remove_row(int row) { remove_row_at(row); }

protected:
    TariffRowsModel(int first_hour_column, QObject *parent);

    // The edit role on a valid index of a row in the table.
    bool editable(const QModelIndex &index, int role) const;
    void remove_row_at(int row);
    void append(const TariffRow &row);
    // Puts a whole row in place, with a layout change.
    void put_row(int row, const TariffRow &data);
    // Reorders the rows by less (unstable), keeping persistent indexes on their rows.
    void reorder(const std::function<bool(const TariffRow &, const TariffRow &)> &less);
    // "№ профиля\часы" then the hours "0".."23", from column first_hour_column - 1.
    QVariant hour_header(int section) const;

    QList<TariffRow> row_list;

private:
    const int first_hour_column;
};

// Day profiles: column 0 the number, columns 1..24 the tariffs of hours 0..23.
class TModel : public TariffRowsModel
{
    Q_OBJECT
public:
    explicit TModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The smallest unused number 1..64 with tariff 1 in every hour, at the end; nothing
    // when all 64 are in use.
    void add_profile();
    int profile_number(int row) const { return row_list.value(row).value(0).toInt(); }
    bool contains_profile(int number) const;
    TariffRow profile_row(int number) const;
    // Column 0 the date, columns 1..25 the profile's columns 0..24; empty when no profile
    // has the number.
    TariffRow special_day_row(const QString &date, int number) const;
    TariffRow special_day_row(const QDateTime &date, int number) const;
    // The rows of the profiles a week names (day 0 = Monday), Monday first.
    QList<TariffRow> week_rows(const QHash<int, int> &week) const;
    bool has_unknown_profile(const QHash<int, int> &week) const;
    void fill_from_calendar(const QList<TariffCalendarData::Day> &days);

signals:
    // A number typed into column 0 already stands in the table.
    void profile_break();
    // A click changed an hour; carries the whole changed row.
    void signal_change_profile(TariffRow row);

public slots:
    // Steps the tariff of a clicked hour: 1 -> 2 -> 3 -> 4 -> 1, an empty cell to 1.
    void slot_click_cell(const QModelIndex &index);
};

// The week of one season: rows Monday..Sunday, each a copy of that day's profile row.
class TModel_s : public TariffRowsModel
{
    Q_OBJECT
public:
    explicit TModel_s(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Stores nothing: emits change_data for the editor to decide.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QList<TariffRow> rows() const { return row_list; }
    void set_rows(const QList<TariffRow> &rows);
    // The first seven rows of the list, Monday first.
    void set_week_rows(const QList<TariffRow> &rows);
    void replace_row(int row, const TariffRow &data);
    void set_cell(const QModelIndex &index, int value);
    bool contains_profile(int number) const;
    void update_profile(const TariffRow &day_row);
    void fill_from_calendar(int season, const TariffCalendarData &calendar);

signals:
    void change_data(const QModelIndex &index, int value);
};

// Special days: column 0 the date "dd.MM", column 1 the profile number, columns 2..25 the
// profile's tariffs of hours 0..23.
class TModel_special : public TariffRowsModel
{
    Q_OBJECT
public:
    explicit TModel_special(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Stores nothing: emits change_data for the editor to decide.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // By date in the current year of app_clock(); a date that year lacks sorts first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString date_at(int row) const { return row_list.value(row).value(0).toString(); }
    bool contains_date(const QString &date) const;
    bool contains_profile(int number) const;
    void append_row(const TariffRow &row);
    void replace_row(int row, const TariffRow &data);
    void update_profile(const TariffRow &day_row);
    void fill_from_calendar(const TariffCalendarData &calendar);

signals:
    void change_data(const QModelIndex &index, int value);
};
