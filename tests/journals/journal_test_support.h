#pragma once

// Shared pieces of the journal tests: COSEM times, column reads and the model contract check.

#include "common/cosem_date_time.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <QStringList>

#include <algorithm>
#include <memory>

// The 12 COSEM date-time octets of a local wall-clock time.
inline QByteArray cosem_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return date_time_to_cosem(QDateTime(QDate(year, month, day), QTime(hour, minute, second)), true);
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
