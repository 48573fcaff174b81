/*
 * Supplies the page tests with readings of the recorded signals, two fixed schedules, and loading
 * and comparing through the tariff fixture. Schedules are written as JSON and turned into variant
 * maps, the form the editor loads.
 */
#include "page_rig.h"

#include "tariff_fixture.h"
#include "tariffs/tariff_viewer_wgt.h"

#include <QJsonDocument>
#include <QJsonObject>

QList<int> PageSpies::progress_values() const
{
    QList<int> values;
    for (const QList<QVariant> &args : progress)
        values << args.at(0).toInt();
    return values;
}

bool PageSpies::tab_locked() const
{
    // Only the latest notice counts; before the first one the page is taken as unlocked.
    return !tab.isEmpty() && tab.last().at(0).toBool();
}

QVariantMap small_schedule()
{
    return QJsonDocument::fromJson(R"({"days": {"0": {"1380": 1, "420": 0}}, "seasons": {"101": 0},
        "special_days": {"107": 0}, "weeks": {"0": [0, 0, 0, 0, 0, 0, 0]}})")
        .object()
        .toVariantMap();
}

QVariantMap larger_schedule()
{
    return QJsonDocument::fromJson(R"({"days": {"0": {"0": 0}, "1": {"0": 1, "480": 2, "1200": 0}},
        "seasons": {"1001": 0, "101": 1}, "special_days": {"107": 1, "309": 0},
        "weeks": {"0": [1, 1, 1, 1, 1, 1, 1], "1": [0, 0, 0, 0, 0, 1, 1]}})")
        .object()
        .toVariantMap();
}

QByteArray schedule_json(const TariffViewerWgt &editor)
{
    QVariantMap shown;
    const QVariantMap map = file_map(editor);
    for (const QString &section :
         {k_days_section, k_weeks_section, k_seasons_section, k_special_days_section})
        if (map.contains(section))
            shown.insert(section, map.value(section));
    return json(shown);
}

void load_schedule(TariffViewerWgt &editor, const QVariantMap &map)
{
    // The error text isn't passed on; a test that needs it calls load_map() itself.
    load_map(editor, map);
}
