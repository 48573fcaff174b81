#pragma once

// The tariff page wired to a link as the main window wires it, with a record of what the page
// reported, and the schedules the page tests load and compare.

#include "tariffs/widget_tarifs.h"

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QVariantMap>

class TariffViewerWgt;

// Connects the page to a link with the DLMS link's slots and signals (GuruxController or
// ScriptedLink).
template <class Link> void wire_page(widget_tarifs &page, Link &link)
{
    QObject::connect(&link, &Link::signal_data_from_device, &page, &widget_tarifs::data_from_meter_recieved);
    QObject::connect(&link, &Link::signal_tavro4_from_device_empty_arr, &page,
                     &widget_tarifs::slot_log_event_empty_arr);
    QObject::connect(&link, &Link::no_answer_from_meter, &page, &widget_tarifs::no_answer_from_meter);
    QObject::connect(&link, &Link::set_request_done, &page, &widget_tarifs::set_request_spodes_done);
    QObject::connect(&link, &Link::method_request_done, &page, &widget_tarifs::method_request_spodes_done);
    QObject::connect(&link, &Link::error_request, &page, &widget_tarifs::request_error_occured);
    QObject::connect(&page, &widget_tarifs::signal_write_data_via_PDU, &link,
                     qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&Link::request_object));
    QObject::connect(&page, &widget_tarifs::signal_write_data_via_tavro4, &link,
                     qOverload<Info_Requesting_Data, QVariant>(&Link::slot_tavro4_to_device));
    QObject::connect(&page, &widget_tarifs::signal_stop_keep_alive, &link, &Link::stop_keep_alive);
}

// What the page reported to the main window and the connection controller.
struct PageSpies
{
    explicit PageSpies(widget_tarifs &page)
        : progress(&page, &widget_tarifs::signal_progress_bar_value_changed),
          tab(&page, &widget_tarifs::signal_disable_tab_kn),
          reconnect(&page, &widget_tarifs::signal_reconnect),
          disconnect_timer(&page, &widget_tarifs::signal_timer_disconnect_start)
    { }
    QList<int> progress_values() const;
    // The last tab notice: true while the page works.
    bool tab_locked() const;
    QSignalSpy progress, tab, reconnect, disconnect_timer;
};

// One day profile (number 1: tariff 2 from 23:00 to 07:00, else 1), one season from
// 1 January, one special day on 7 January.
QVariantMap small_schedule();
// Two day profiles, seasons from 1 October and 1 January (week ids in the editor's order:
// date keys as text), two special days.
QVariantMap larger_schedule();
// What the editor's tables show, in file form (the four sections, without what the file keeps
// of another maker's meter beside them), as compact JSON.
QByteArray schedule_json(const TariffViewerWgt &editor);
// Loads a calendar map into an editor as the page loads a file.
void load_schedule(TariffViewerWgt &editor, const QVariantMap &map);
