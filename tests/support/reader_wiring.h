/*
 * Carries the reader's two kinds of request, plain and tunnelled, to the link and brings the
 * link's answers and failures back. These connections are queued, so each side runs from the event
 * loop and not inside the other's emit. The recording lambdas use the default connection: with
 * both objects in one thread they run during the emit, so a request is on record before the link
 * acts on it.
 */
#pragma once

// The identification reader wired to the DLMS link as the main window wires them (requests
// and answers queued), with a record of what it asks and its progress.

#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"

#include <QList>
#include <QObject>
#include <QStringList>

struct ReaderRecord
{
    QStringList requests; // request ids in order, "T" after a tunnelled one
    QList<int> progress;
};

// The lambdas keep a reference to `record`, so it must outlive the connections.
inline void wire_reader_to_link(DataInfoController &reader, GuruxController &link, ReaderRecord &record)
{
    using PduSignal = void (DataInfoController::*)(Info_Requesting_Data, Request_Types, QVariant, int);
    using PduSlot = void (GuruxController::*)(Info_Requesting_Data, Request_Types, QVariant, int);
    using TunnelSlot = void (GuruxController::*)(Info_Requesting_Data, QVariant);
    // The casts pick one overload of the signal and of the slot by argument list; a bare member
    // pointer would be ambiguous.
    QObject::connect(&reader, PduSignal(&DataInfoController::signal_write_data_via_PDU), &link,
                     PduSlot(&GuruxController::request_object), Qt::QueuedConnection);
    QObject::connect(&reader, &DataInfoController::signal_write_data_via_tavro4, &link,
                     TunnelSlot(&GuruxController::slot_tavro4_to_device), Qt::QueuedConnection);
    QObject::connect(&reader, PduSignal(&DataInfoController::signal_write_data_via_PDU), &link,
                     [&record](Info_Requesting_Data d, Request_Types, QVariant, int) {
                         record.requests << QString::number(d);
                     });
    // A tunnelled request with id 12 is recorded as "12T", a plain one as "12".
    QObject::connect(
        &reader, &DataInfoController::signal_write_data_via_tavro4, &link,
        [&record](Info_Requesting_Data d, QVariant) { record.requests << QString::number(d) + "T"; });
    QObject::connect(&reader, &DataInfoController::signal_progress_bar_value_changed, &link,
                     [&record](uint16_t p) { record.progress << p; });
    QObject::connect(&link, &GuruxController::signal_data_from_device, &reader,
                     &DataInfoController::data_recieved_pdu, Qt::QueuedConnection);
    QObject::connect(&link, &GuruxController::signal_tavro4_from_device_empty_arr, &reader,
                     &DataInfoController::data_tavro4_recieved_empty_arr, Qt::QueuedConnection);
    // Queued, so the reader can send its next request without re-entering the link code that
    // reported the failure.
    QObject::connect(&link, &GuruxController::error_request, &reader,
                     &DataInfoController::request_error_occured, Qt::QueuedConnection);
    QObject::connect(&link, &GuruxController::no_answer_from_meter, &reader,
                     &DataInfoController::no_answer_from_meter, Qt::QueuedConnection);
}
