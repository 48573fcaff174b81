#pragma once

// A meter page on the scripted link, wired as the main window wires it (requests and answers
// queued, the missing answer direct), and the requests the link got, as text.

#include "tests/support/fakes/scripted_link.h"
#include "tests/support/maker_archive_answers.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

template <typename Page> void wire_page_to_link(Page &page, ScriptedLink &link)
{
    const auto q = Qt::QueuedConnection;
    QObject::connect(
        &page, &Page::signal_write_data_via_PDU, &link,
        qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&ScriptedLink::request_object), q);
    QObject::connect(&page, &Page::signal_write_data_via_tavro4, &link,
                     qOverload<Info_Requesting_Data, QVariant>(&ScriptedLink::slot_tavro4_to_device), q);
    QObject::connect(&link, &ScriptedLink::signal_data_from_device, &page, &Page::data_from_meter_recieved,
                     q);
    QObject::connect(&link, &ScriptedLink::signal_tavro4_from_device_empty_arr, &page,
                     &Page::slot_log_event_empty_arr, q);
    QObject::connect(&link, &ScriptedLink::no_answer_from_meter, &page, &Page::no_answer_from_meter);
    QObject::connect(&link, &ScriptedLink::error_request, &page, &Page::request_error_occured, q);
}

// The line goes after `answered` requests: `rule` answers those, nothing answers a later one.
// `seen` counts the requests met, the first unanswered one included.
inline ScriptedLink::Rule answered_then_gone(int answered, int &seen, ScriptedLink::Rule rule)
{
    return [answered, &seen, rule](const ScriptedLink::Request &r) {
        return ++seen <= answered ? rule(r) : ScriptedLink::Answer::silence();
    };
}

// Each request as text: a tunnel command in hex; else the id, with " first+count" for a read by
// entry and " range" for a read by range.
inline QStringList sent_requests(const ScriptedLink &link)
{
    QStringList out;
    for (const ScriptedLink::Request &r : link.requests()) {
        if (r.tunnel) {
            out << QString::fromLatin1(r.command.toHex().toUpper());
            continue;
        }
        QString s = QString::number(int(r.info));
        const QVariantMap m = r.data.toMap();
        if (m.contains("from_row_index"))
            s += QStringLiteral(" %1+%2")
                     .arg(m.value("from_row_index").toInt())
                     .arg(m.value("count_rows").toInt());
        else if (m.contains("from"))
            s += QStringLiteral(" range");
        else if (m.contains("logical_name"))
            s += QLatin1Char(' ') + m.value("logical_name").toString();
        out << s;
    }
    return out;
}

// An archive of the maker's protocol behind the tunnel: its info answer, and a record per
// requested index (an empty record gives the empty tunnel answer).
inline void script_archive(ScriptedLink &link, int archive, const QByteArray &info,
                           std::function<QByteArray(int)> record)
{
    link.answer_tunnel(archive_info_command(uint8_t(archive)), ScriptedLink::Answer::value(info));
    link.answer_tunnel(
        QByteArray::fromHex("EF10") + char(archive),
        [record](const ScriptedLink::Request &r) {
            const QByteArray a = record(requested_index(r.command));
            return a.isEmpty() ? ScriptedLink::Answer::empty_tunnel() : ScriptedLink::Answer::value(a);
        },
        true);
}
