/*
 * Lets a test drive the settings page against scripted answers and then read back what the page
 * sent. A test scripts the link, describes the meter through identify(), picks a group and starts
 * an exchange on the page. Requests and most answers travel through queued connections, so nothing
 * moves until the event loop runs, and a test has to wait on finished() before it judges the
 * result. The requests come back as texts from sent(), while the spies keep the page's signals
 * from construction on.
 */
#pragma once

// The settings page wired to a scripted link the way the main window wires it to the DLMS
// link: answers queued, no-answer direct. Requests are rendered as short texts:
// "T EF0C" (a tunnel command), "D 46" (a GET), "W 46" (a SET), "M 89" (an ACTION).

#include "pages/settings/widget_meter_settings.h"
#include "tests/support/fakes/scripted_link.h"
#include "tests/support/soft_version.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QStringList>

// A tunnel request is known by its command bytes, any other by the number of its kind. That number
// is the enum value, so reordering Info_Requesting_Data changes the texts the tests expect. A type
// that is neither a write nor a method falls through to "D".
inline QString render_request(const ScriptedLink::Request &r)
{
    if (r.tunnel)
        return QStringLiteral("T ") + QString::fromLatin1(r.command.toHex().toUpper());
    const char *type = r.type == REQUEST_WRITE ? "W " : r.type == REQUEST_METHOD ? "M " : "D ";
    return QString::fromLatin1(type) + QString::number(int(r.info));
}

// The order of the members matters: the spies take the address of the page in their initialisers,
// so the page must be declared before them.
struct SettingsPageRig
{
    ScriptedLink link;
    widget_meter_settings page;
    QSignalSpy progress{&page, &widget_meter_settings::signal_progress_bar_value_changed};
    QSignalSpy tabs{&page, &widget_meter_settings::signal_disable_tab_kn};
    QSignalSpy reconnects{&page, &widget_meter_settings::signal_reconnect};
    QSignalSpy disconnect_timers{&page, &widget_meter_settings::signal_timer_disconnect_start};
    QSignalSpy disconnects{&page, &widget_meter_settings::signal_disconnect};

    SettingsPageRig()
    {
        // Waits of 20 and 10 ms let the tests for silent or rebooting meters run through the
        // page's real timers without slowing the suite.
        page.set_empty_answer_wait_ms(20);
        page.set_reboot_wait_ms(20);
        link.set_tmr_wait_answer_interval(10);
        // Queued delivery lets the page finish the handler that sent a request before the answer
        // comes in; a direct call would re-enter it.
        const auto q = Qt::QueuedConnection;
        QObject::connect(&link, &ScriptedLink::signal_data_from_device, &page,
                         &widget_meter_settings::data_from_meter_recieved, q);
        QObject::connect(&link, &ScriptedLink::signal_tavro4_from_device_empty_arr, &page,
                         &widget_meter_settings::slot_empty_arr, q);
        QObject::connect(&link, &ScriptedLink::no_answer_from_meter, &page,
                         &widget_meter_settings::no_answer_from_meter);
        QObject::connect(&link, &ScriptedLink::set_request_done, &page,
                         &widget_meter_settings::set_request_spodes_done, q);
        QObject::connect(&link, &ScriptedLink::method_request_done, &page,
                         &widget_meter_settings::method_request_spodes_done, q);
        QObject::connect(&link, &ScriptedLink::error_request, &page,
                         &widget_meter_settings::request_error_occured, q);
        // The signal and the slot are both overloaded, so each side has to name the argument list
        // it means.
        QObject::connect(&page,
                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                             &widget_meter_settings::signal_write_data_via_PDU),
                         &link,
                         qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                             &ScriptedLink::request_object),
                         q);
        QObject::connect(&page, &widget_meter_settings::signal_write_data_via_tavro4, &link,
                         qOverload<Info_Requesting_Data, QVariant>(&ScriptedLink::slot_tavro4_to_device), q);
        QObject::connect(&page, &widget_meter_settings::signal_stop_keep_alive, &link,
                         &ScriptedLink::stop_keep_alive, q);
    }

    // The meter as identification reports it; a network-server connection while the group
    // is chosen keeps the switch from reading.
    void identify(Version_Communication_Soft v, bool makers, Meter_Phase_Build_Types pb = {METER_TYPE_3PH, 2},
                  int spodes_major = 0, uint32_t client = 48, bool service_password = true)
    {
        // The communication version goes in last, so that whatever the page derives from it finds
        // the type, the SPODES version, the password mode and the client already set. The SPODES
        // minor is always 0 here.
        page.set_connection_type(CONNECTION_TCP);
        page.set_meter_detected(makers);
        page.type_phase_meter_determined(pb.phase);
        page.set_phase_and_build_type_meter(pb);
        page.set_version_spodes({int16_t(spodes_major), 0});
        page.set_using_service_password(service_password);
        page.set_client_addr(client);
        page.set_version_communication_soft(v);
    }

    // A list row need not equal the page index: each item carries its index under Qt::UserRole.
    // Returns -1 when the list has no item for that page.
    int row_of(int page_index) const
    {
        for (int row = 0; row < page.pages_list()->count(); ++row)
            if (page.pages_list()->item(row)->data(Qt::UserRole).toInt() == page_index)
                return row;
        return -1;
    }

    // The connection type is switched only around the selection. Afterwards it is TCP whatever it
    // was before, since the value put back is a constant and not read from the page.
    void choose_quietly(int page_index)
    {
        const CONNECTION_TYPE kept = CONNECTION_TCP;
        page.set_connection_type(CONNECTION_NETWORK_SERVER);
        page.pages_list()->setCurrentRow(row_of(page_index));
        page.set_connection_type(kept);
    }

    // Every GET answers 1 and every tunnel command its own code.
    void answer_everything()
    {
        // The loop ends before request_tavro4, so tunnel traffic is scripted separately below.
        for (int kind = 0; kind < request_tavro4; ++kind)
            link.answer(Info_Requesting_Data(kind), ScriptedLink::Answer::value(1));
        link.answer_tunnel(QByteArray(), [](const ScriptedLink::Request &r) {
            // The first two bytes of the command serve as its code: a command that begins EF 0C is
            // answered with EF 0C.
            return ScriptedLink::Answer::value(r.command.left(2));
        }, true);
    }

    // Every GET and every tunnel command refused, by default as an access the meter denies.
    void refuse_everything(int code = 3)
    {
        for (int kind = 0; kind < request_tavro4; ++kind)
            link.answer(Info_Requesting_Data(kind), ScriptedLink::Answer::error(code));
        // The code is captured by value because the link calls the lambda after this function has
        // returned.
        link.answer_tunnel(
            QByteArray(), [code](const ScriptedLink::Request &) { return ScriptedLink::Answer::error(code); },
            true);
    }

    QStringList sent() const
    {
        QStringList out;
        for (const ScriptedLink::Request &r : link.requests())
            out << render_request(r);
        return out;
    }

    // The exchange ended: the tabs were given back (progress can pass 100 on long lists).
    bool finished() const
    {
        // The emptiness check comes first because last() must not be called on an empty list. Only
        // the latest tab signal counts, as an earlier one may belong to a previous exchange, and
        // the page must also have no request under way.
        return !tabs.isEmpty() && tabs.last() == QList<QVariant>{false, 1} && !page.is_requesting();
    }

    // Keeps the first argument of each progress signal in the order of emission, so a test can
    // compare the whole course and not just the end value.
    QList<int> progress_values() const
    {
        QList<int> out;
        for (const QList<QVariant> &args : progress)
            out << args.at(0).toInt();
        return out;
    }
};
