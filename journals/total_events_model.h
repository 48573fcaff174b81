#pragma once

// All event journals in one table: one row per event, a block of columns per journal.
// Column 0 tells the journal: a one-entry map from the journal number (decimal text) to the
// record's archive index. A row holds only the columns its journal fills. Times are stored
// as date-times: those of the maker's protocol at UTC offset zero, DLMS ones as the local
// date-times of their COSEM octets. Every row has its meter time in column 2: a time
// correction its new time, the quality for the period its capture time.

#include "common/common_table_model.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TModel_TotalEvents : public CommonTableModel
{
    Q_OBJECT
public:
    enum Column {
        COL_INDEX = 0,
        COL_TIMEWORK = 1,
        COL_TIME = 2,
        COL_VOLTAGE = 3,
        COL_VOLTAGE_REACHED = 4,
        COL_EVENTS_U = 5, // journals 1 to 10: event text in column 4 + journal
        COL_EVENTS_QUALITY = 14,
        COL_NEW_TIME = 15,
        COL_OLD_TIME = 16,
        COL_BLOCKING_RELAY = 17,
        COL_CAPTURE_TIME = 18,
        COL_DEVIATION_TIME = 19,
        COL_OVERVOLTAGES = 20,
        COLUMN_COUNT = 21,
    };

    explicit TModel_TotalEvents(QObject *parent = nullptr);

    // Records of the maker's protocol ("index", "ts", "timework", "event", for journal 1 also
    // "ext_data"); a record without "ts" adds nothing. Network quality adds one row per set
    // status bit.
    void insert_events_U(const QVariantMap &record);
    void insert_events_I(const QVariantMap &record);
    void insert_events_rele(const QVariantMap &record);
    void insert_events_prog(const QVariantMap &record);
    void insert_events_ext(const QVariantMap &record);
    void insert_events_com(const QVariantMap &record);
    void insert_events_access(const QVariantMap &record);
    void insert_events_diagnos(const QVariantMap &record);
    void insert_events_tg_pow(const QVariantMap &record);
    void insert_events_quality(const QVariantMap &record);

    // Answers of a DLMS entry read; the first entry is used, index is its running number in
    // the journal's own table. An empty answer, or an entry short of the values read (three;
    // four for the quality for the period), adds nothing.
    void insert_events_time_correction(const QVariantList &answer, int index);
    void insert_events_blocking_relay(const QVariantList &answer, int index);
    void insert_events_quality_for_period(const QVariantList &answer, int index);

    // sort(2, ascending): by meter time as shown; a row whose time did not read comes first.
    void sort_by_meter_time();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // 0 by archive index, 1 unsigned, 2, 15 and 16 by the wall-clock time shown (an empty
    // cell first), so that the maker's and the DLMS times compare alike; the other columns
    // keep the order. Both layout signals either way. The selection follows its rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    int column_count() const override { return titles.size(); }

private:
    void insert_maker_record(int journal, const QVariantMap &record);
    QHash<int, QVariant> start_dlms_row(int journal, int index) const;
    void append(const QHash<int, QVariant> &row);

    QHash<int, QString> titles;
};
