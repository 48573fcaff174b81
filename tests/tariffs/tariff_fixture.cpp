/*
 * Builds schedules through the editor's own models and season tabs, and turns its contents into
 * maps, text and integers for comparison. Profiles come before the seasons that name them by the
 * number add_day_profile() returns.
 */
#include "tariff_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>

int add_day_profile(TariffViewerWgt &editor, const QVector<int> &hours)
{
    TModel *days = editor.day_model();
    days->add_profile();
    const int row = days->count() - 1;
    // Column 0 holds the profile number, so hour h is in column h + 1. Hours missing from a short
    // list get tariff 1.
    for (int h = 0; h < 24; ++h)
        days->setData(days->index(row, h + 1), hours.value(h, 1));
    return days->profile_number(row);
}

QVector<int> two_tariffs(int night, int from, int to, int day)
{
    QVector<int> hours(24, day);
    // The modulo carries the range over midnight: 23 to 7 sets 23 and 0 to 6. Equal ends set no
    // hour.
    for (int h = from; h != to; h = (h + 1) % 24)
        hours[h] = night;
    return hours;
}

void add_season(TariffViewerWgt &editor, const QDate &date, const QVector<int> &week)
{
    QHash<int, int> mapping;
    for (int d = 0; d < 7; ++d)
        mapping.insert(d, week.value(d));
    editor.add_season(mapping, date);
}

void add_season(TariffViewerWgt &editor, const QDate &date, int profile)
{
    add_season(editor, date, QVector<int>(7, profile));
}

void remove_placeholder(TariffViewerWgt &editor)
{
    // Removal acts on the current tab, so the first one is selected beforehand.
    editor.season_tabs()->setCurrentIndex(0);
    editor.remove_current_season();
}

QVariantMap file_map(const TariffViewerWgt &editor)
{
    return editor.to_file_map();
}

QString load_map(TariffViewerWgt &editor, const QVariantMap &map)
{
    editor.remove_season_tabs();
    return editor.load_calendar_map(map);
}

QByteArray json(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

QVector<int> column0(const QAbstractItemModel &model)
{
    QVector<int> values;
    for (int r = 0; r < model.rowCount(); ++r)
        values << model.index(r, 0).data().toInt();
    return values;
}
