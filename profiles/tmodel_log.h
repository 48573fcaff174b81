#pragma once

// Records of the maker's billing-period, daily and load-profile archives, one row of 25 fixed
// columns each: meter, profile, index, meter time, Pmax, and the A+, A-, R+, R- registers as
// a sum and tariffs 1 to 4, in kWh / kvarh stored as text with three decimals.
// Times are seconds since 1970 taken at UTC and shown without a zone shift.

#include "common/common_table_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

class TModel_log : public CommonTableModel
{
    Q_OBJECT
public:
    static constexpr int column_total = 25;

    explicit TModel_log(QObject *parent = nullptr);

    // The setters affect rows added afterwards only.
    void set_serial_number(const QByteArray &serial) { serial_number = serial; }
    void set_archive_type(int type) { archive_type = type; }
    void set_meter_date_time(const QDateTime &date_time) { meter_date_time = date_time; }
    void set_all_data(bool all) { all_data = all; }

    // One record map keyed by short OBIS texts ("1.8.1") and "index".
    void add_record(const QVariantMap &record);
    // Replaces the rows by the records under "meterings" that pass the time filter: before
    // the meter's time plus three hours, and inside [from, to] unless all data is wanted.
    void add_records(const QVariantMap &answer, int from, int to);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QString column_title(quint16 column) const override;

protected:
    int column_count() const override { return column_total; }

private:
    bool all_data = true;
    QByteArray serial_number;
    int archive_type = 13;
    QDateTime meter_date_time;
    QStringList titles;
};
