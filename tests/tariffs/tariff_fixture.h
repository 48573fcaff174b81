#pragma once

// Schedules built the way a user builds them, for the tariff editor tests.

#include "tariffs/tariff_viewer_wgt.h"

#include <QDate>
#include <QVector>

// Adds a day profile whose hours hold the given tariffs (24 values) and returns its number.
int add_day_profile(TariffViewerWgt &editor, const QVector<int> &hours);
// Tariff `night` from `from` to `to` (over midnight when from > to), `day` elsewhere.
QVector<int> two_tariffs(int night, int from, int to, int day);
// Adds a season tab with the same profile on every weekday, or the given week.
void add_season(TariffViewerWgt &editor, const QDate &date, int profile);
void add_season(TariffViewerWgt &editor, const QDate &date, const QVector<int> &week);
// Removes the placeholder tab that a fresh editor shows in front of the seasons.
void remove_placeholder(TariffViewerWgt &editor);
// The four sections of the editor's calendar map, in file form.
QVariantMap file_map(const TariffViewerWgt &editor);
// Loads a calendar map as the page does: tabs removed, then the four sections in order.
QString load_map(TariffViewerWgt &editor, const QVariantMap &map);
// Compact JSON text of a map, keys in order.
QByteArray json(const QVariantMap &map);
// The column 0 values of a model, as integers.
QVector<int> column0(const QAbstractItemModel &model);
