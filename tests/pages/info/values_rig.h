#pragma once

// An instantaneous-value page wired to a link as the main window wires it: requests out
// queued, answers, errors and missed answers back.

#include "dlms/gurux_controller.h"
#include "pages/info/instantaneous_read.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QtTest>

template <typename Link>
void wire_values_page(InstantaneousValuesPage &page, Link &link)
{
    QObject::connect(&page,
                     qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(
                         &InstantaneousValuesPage::signal_write_data_via_PDU),
                     &link, qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&Link::request_object),
                     Qt::QueuedConnection);
    QObject::connect(&link, &Link::signal_data_from_device, &page, &InstantaneousValuesPage::data_from_meter_recieved);
    QObject::connect(&link, &Link::error_request, &page, &InstantaneousValuesPage::request_error_occured);
    QObject::connect(&link, &Link::no_answer_from_meter, &page, &InstantaneousValuesPage::no_answer_from_meter);
}

// Progress values and tab releases of one read.
struct ReadRecord
{
    explicit ReadRecord(InstantaneousValuesPage &page)
        : progress(&page, &InstantaneousValuesPage::signal_progress_bar_value_changed),
          released(&page, &InstantaneousValuesPage::signal_disable_tab_kn),
          reconnects(&page, &InstantaneousValuesPage::signal_reconnect),
          disconnects(&page, &InstantaneousValuesPage::signal_timer_disconnect_start)
    {
    }
    QList<int> progress_values() const
    {
        QList<int> out;
        for (const QList<QVariant> &a : progress)
            out << a.at(0).toInt();
        return out;
    }
    // Waits until the page gives the tab back.
    bool wait_done(int ms = 5000) { return released.count() > 0 || released.wait(ms); }

    QSignalSpy progress;
    QSignalSpy released;
    QSignalSpy reconnects;
    QSignalSpy disconnects;
};

inline QString field(const QWidget &page, const char *name)
{
    auto *e = page.findChild<QLineEdit *>(QLatin1String(name));
    if (!e)
        qFatal("no field %s", name);
    return e->text();
}

#include "tests/support/fakes/scripted_link.h"

// Scripts one read of the profile: its capture objects, one buffer row and the reference
// voltage register (hundredths of a volt).
inline void script_read(ScriptedLink &link, const QStringList &names, const QVariantList &row,
                        unsigned reference = 23000)
{
    link.answer(obis_1_0_94_7_0_255_atr3_obis_list, ScriptedLink::Answer::value(names));
    link.answer(obis_1_0_94_7_0_255_row_count, ScriptedLink::Answer::value(1u));
    link.answer(obis_1_0_94_7_0_255_atr2_obis_params, ScriptedLink::Answer::value(QVariantList{QVariant(row)}));
    link.answer(matched_voltage, ScriptedLink::Answer::value(reference));
}
