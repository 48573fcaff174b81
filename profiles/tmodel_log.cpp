#include "profiles/tmodel_log.h"

#include "common/log_types.h"

namespace {
constexpr quint32 three_hours = 10800;

QString three_decimals(double v)
{
    return QString::number(v, 'f', 3);
}

QString profile_text(int archive_type)
{
    switch (archive_type) {
    case LOG_TYPE_PROFILE_MONTH: return QStringLiteral("1.0.98.1.0.255");
    case LOG_TYPE_PROFILE_DAY: return QStringLiteral("1.0.98.2.0.255");
    case LOG_TYPE_PROFILE_HOUR: return QStringLiteral("1.0.99.1.0.255");
    default: return QString();
    }
}
} // namespace

TModel_log::TModel_log(QObject *parent) : ProfileTableModel(parent)
{
    // The A+ and A- sums are written with Latin A and T, their tariffs with Cyrillic А and Т;
    // the unit dot is U+22C5. The export shows these titles as they are. A literal is split
    // after an escape that a digit follows, which lupdate would read as one longer escape.
    titles = QStringList{
        tr("счётчик"),
        tr("   профиль   "),
        QStringLiteral("index"),
        tr("время счётчика"),
        tr("Pmax, Вт"),
        tr("A+Tсум, кВт\u22C5ч"),
        tr("\u0410+\u0422"
           "1, кВт\u22C5ч"),
        tr("\u0410+\u0422"
           "2, кВт\u22C5ч"),
        tr("\u0410+\u0422"
           "3, кВт\u22C5ч"),
        tr("\u0410+\u0422"
           "4, кВт\u22C5ч"),
        tr("A-Tсум, кВт\u22C5ч"),
        tr("\u0410-\u0422"
           "1, кВт\u22C5ч"),
        tr("\u0410-\u0422"
           "2, кВт\u22C5ч"),
        tr("\u0410-\u0422"
           "3, кВт\u22C5ч"),
        tr("\u0410-\u0422"
           "4, кВт\u22C5ч"),
        tr("R+Tсум, квар\u22C5ч"),
        tr("R+T1, квар\u22C5ч"),
        tr("R+T2, квар\u22C5ч"),
        tr("R+T3, квар\u22C5ч"),
        tr("R+T4, квар\u22C5ч"),
        tr("R-Tсум, квар\u22C5ч"),
        tr("R-T1, квар\u22C5ч"),
        tr("R-T2, квар\u22C5ч"),
        tr("R-T3, квар\u22C5ч"),
        tr("R-T4, квар\u22C5ч"),
    };
}

void TModel_log::add_record(const QVariantMap &record)
{
    QHash<int, QVariant> row;
    row.insert(0, serial_number); // as the meter reports it: letters keep their case
    const QString profile = profile_text(archive_type);
    if (!profile.isEmpty())
        row.insert(1, profile);
    if (record.contains(QStringLiteral("index")))
        row.insert(2, record.value(QStringLiteral("index")));
    if (record.contains(QStringLiteral("1.0.0"))) {
        const quint32 t = record.value(QStringLiteral("1.0.0")).toUInt();
        row.insert(time_column, QDateTime::fromSecsSinceEpoch(t, Qt::UTC));
    }
    if (record.contains(QStringLiteral("1.6.0")))
        row.insert(4, three_decimals(record.value(QStringLiteral("1.6.0")).toDouble()));

    // Registers A+, A-, R+, R-: the tariffs divided by 1000, the sum of the tariffs when any
    // of them is non-zero, else the register's own total.
    for (int reg = 1; reg <= 4; ++reg) {
        const int sum_column = 5 * reg;
        double tariffs[4] = {0, 0, 0, 0};
        bool any = false;
        for (int k = 1; k <= 4; ++k) {
            const QString key = QStringLiteral("%1.8.%2").arg(reg).arg(k);
            if (record.contains(key)) {
                tariffs[k - 1] = record.value(key).toDouble() / 1000;
                row.insert(sum_column + k, three_decimals(tariffs[k - 1]));
                any = any || tariffs[k - 1] != 0;
            } else if (reg == 4) {
                row.insert(sum_column + k, 0);
            }
        }
        const QString total_key = QStringLiteral("%1.8.0").arg(reg);
        if (any)
            row.insert(sum_column, three_decimals(((tariffs[0] + tariffs[1]) + tariffs[2]) + tariffs[3]));
        else if (record.contains(total_key))
            row.insert(sum_column, three_decimals(record.value(total_key).toDouble() / 1000));
    }

    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append(row);
    endInsertRows();
}

void TModel_log::add_records(const QVariantMap &answer, int from, int to)
{
    clear_rows();
    // Without the meter's time there is nothing to bound the records by; they all pass it.
    const bool limited = meter_date_time.isValid();
    const quint32 limit = static_cast<quint32>(meter_date_time.toSecsSinceEpoch()) + three_hours;
    for (const QVariant &entry : answer.value(QStringLiteral("meterings")).toList()) {
        const QVariantMap record = entry.toMap();
        if (!record.contains(QStringLiteral("1.0.0")))
            continue;
        const quint32 t = record.value(QStringLiteral("1.0.0")).toUInt();
        if (limited && !(t < limit))
            continue;
        if (!all_data && !(qint64(from) <= qint64(t) && qint64(t) <= qint64(to)))
            continue;
        add_record(record);
    }
}

QVariant TModel_log::display_value(const QModelIndex &index) const
{
    if (index.column() == time_column)
        return time_text(index);
    const QVariant v = cell_value(index);
    if (index.column() > time_column)
        return three_decimals(v.toDouble());
    return v;
}
