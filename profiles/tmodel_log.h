#pragma once

// Records of the maker's billing-period, daily and load-profile archives, one row of 25 fixed
// columns each: meter, profile, index, meter time, Pmax, and the A+, A-, R+, R- registers as
// a sum and tariffs 1 to 4, in kWh / kvarh stored as text with three decimals.
// Times are seconds since 1970 taken at UTC and shown without a zone shift.

#include "profiles/profile_table_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantMap>

class TModel_log : public ProfileTableModel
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

protected:
    // The time as text, the values with three decimals (0.000 when absent).
    QVariant display_value(const QModelIndex &index) const override;

private:
    bool all_data = true;
    QByteArray serial_number;
    int archive_type = 13;
    QDateTime meter_date_time;
};
