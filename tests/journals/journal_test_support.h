#pragma once

// Shared pieces of the journal tests: COSEM times, records of the maker's protocol, column
// reads and the model contract check.

#include "common/cosem_date_time.h"
#include "common/obis.h"
#include "journals/journal_models.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <memory>

// The 12 COSEM date-time octets of a local wall-clock time.
inline QByteArray cosem_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return date_time_to_cosem(QDateTime(QDate(year, month, day), QTime(hour, minute, second)), true);
}

// Seconds since 1970 of a UTC wall-clock time, as the maker's protocol counts them.
inline uint utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return uint(QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// A record map of the maker's protocol as the journal page decodes it.
inline QVariantMap record(uint ts, int event, uint index = 1, uint timework = 100)
{
    return {{"ts", ts},   {"event", event},           {"index", index}, {"timework", timework},
            {"work", 7u}, {"obis", "0.0.99.98.0.255"}};
}

// The "ext_data" of a voltage record: values by logical name.
inline QVariant ext(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QMap<OBIS, QVariant> map;
    for (const auto &v : values)
        map.insert(obis_from_string(QString::fromLatin1(v.first)), v.second);
    return QVariant::fromValue(map);
}

// The table of journal 1 to 10 of the maker's protocol.
inline std::unique_ptr<MakerJournalModel> make_model(int journal)
{
    switch (journal) {
    case 1: return std::make_unique<TModel_U>();
    case 2: return std::make_unique<TModel_I>();
    case 3: return std::make_unique<TModel_rele>();
    case 4: return std::make_unique<TModel_prog>();
    case 5: return std::make_unique<TModel_ext>();
    case 6: return std::make_unique<TModel_com>();
    case 7: return std::make_unique<TModel_access>();
    case 8: return std::make_unique<TModel_diagnos>();
    case 9: return std::make_unique<TModel_tg_pow>();
    default: return std::make_unique<TModel_Quality>();
    }
}

// The display values of one column, top to bottom.
inline QVariantList column_values(const QAbstractItemModel &model, int column)
{
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, column));
    return values;
}

inline QStringList column_texts(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (const QVariant &v : column_values(model, column))
        texts << v.toString();
    return texts;
}

inline QVariantList ints(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values)
        out << v;
    return out;
}

// The horizontal header titles, left to right.
inline QStringList header_titles(const QAbstractItemModel &model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

// Lets QSignalSpy record the layout signals' arguments.
inline void register_layout_signal_types()
{
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

// Fails the running test at the first broken rule of the model contract.
inline std::unique_ptr<QAbstractItemModelTester> watch_model(QAbstractItemModel *model)
{
    return std::make_unique<QAbstractItemModelTester>(model,
                                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// The column's values read against an order written "a b|c d": b and c hold equal keys, so
// either may come first. Gives the expected text when they match, else what the column holds.
inline QString in_expected_order(const QVariantList &values, const QString &expected)
{
    QStringList groups;
    int at = 0;
    for (const QString &group : expected.split(QLatin1Char(' '))) {
        QStringList wanted = group.split(QLatin1Char('|'));
        QStringList members;
        for (int i = 0; i < wanted.size() && at < values.size(); ++i)
            members << values.at(at++).toString();
        std::sort(members.begin(), members.end());
        std::sort(wanted.begin(), wanted.end());
        groups << (members == wanted ? group : members.join(QLatin1Char('|')));
    }
    if (at < values.size())
        groups << QStringLiteral("and %1 more").arg(values.size() - at);
    return groups.join(QLatin1Char(' '));
}

// Sorts the model and reads column 0 against `expected` as in_expected_order does; names the
// layout signals instead when they did not come once each.
inline QString sort_and_read(QAbstractItemModel &model, int column, int order, const QString &expected)
{
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.sort(column, Qt::SortOrder(order));
    if (about.count() != 1 || changed.count() != 1)
        return QStringLiteral("layout signals: %1 before, %2 after").arg(about.count()).arg(changed.count());
    return in_expected_order(column_values(model, 0), expected);
}
