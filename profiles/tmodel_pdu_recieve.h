#pragma once

// The buffer of a DLMS profile (billing-period, daily or load profile) as a table: meter,
// profile and index, then one column per capture object. The first captured value is the
// entry's COSEM date-time, every further one a number divided by 1000 (or scaled by its
// register's scaler), its sign kept.

#include "profiles/profile_table_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QVector>
#include <QVariantList>
#include <QVariantMap>

// Captions of the capture objects the profiles hold, by logical name ("0.0.1.0.0.255").
const QHash<QString, QString> &capture_object_names();

class TModel_PDU_Recieve : public ProfileTableModel
{
    Q_OBJECT
public:
    explicit TModel_PDU_Recieve(QObject *parent = nullptr);

    // Column 0 of the rows added afterwards: the number as the meter reports it.
    void set_serial_number(const QByteArray &number) { serial = number; }
    // Column 1 of the rows added afterwards: the logical name of the profile read.
    void set_profile_name(const QString &logical_name) { profile_name = logical_name; }
    // Back to the three fixed columns, each removal and insertion announced on its own.
    void reset_columns();
    // Appends one column per logical name, titled with the name and its caption if known.
    void set_capture_objects(const QVariantList &logical_names);
    // The scaler (power of ten) of each captured value, index as in an entry (the clock's is
    // not used), from the registers' attribute 3. Without scalers a value is divided by 1000,
    // as the maker's meters need. reset_columns drops them.
    void set_value_scalers(const QVector<int> &scalers) { value_scalers = scalers; }
    // The unit (scaler_unit's enum) of each captured value, index as in an entry: a value's
    // column title ends in ", " and the unit's symbol. A unit without a symbol, and a column
    // without a unit, keep their titles.
    void set_value_units(const QVector<int> &units);
    // Appends one row; a first element shorter than a COSEM date-time gives an empty time.
    void add_row(const QVariantList &entry, int index);
    // Replaces the rows by the entries under "meterings", in the order the meter sent them
    // (oldest first), each indexed by its position in the list.
    void add_records(const QVariantMap &answer, int from = 0, int to = 0);

    // The same rows from entries given as typed value trees ({"structure": [...]} etc.).
    void add_typed_entry(const QVariantMap &entry, int index);
    void add_typed_row(const QVariantList &elements, int index);
    static QDateTime date_time_from_typed_value(const QVariantMap &value);

    // Column 2 by index, column 3 by time; any other column keeps the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    // The time and the values as text (value_text), the other cells as stored.
    QVariant display_value(const QModelIndex &index) const override;

private:
    QHash<int, QVariant> fixed_cells(int index) const;
    void append_row(QHash<int, QVariant> row);

    QByteArray serial; // shared by the rows, not copied per row
    QString profile_name = QStringLiteral("1.0.99.1.0.255");
    QVector<int> value_scalers;
};
