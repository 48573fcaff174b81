/*
 * Flattens a settings record and the visible connection panel into strings with a fixed field
 * order, so that one comparison covers many fields and a failure prints them side by side.
 * record_text works on the plain record, while panel_text reads live widgets and picks its rows by
 * the current widget of info_stack. Expected texts in tests depend on the order and number of
 * fields, so adding or moving one changes them.
 */
#pragma once

// The modules page as one line of text, for table comparisons: a page's settings record and
// the connection panel it shows.

#include "modules/external_modules_wgt.h"
#include "modules/module_info.h"

#include <QLineEdit>
#include <QStringList>

// Numbers that could be mistaken for their neighbours carry a short tag such as "sim" or "ant". A
// missing heartbeat prints "hb -", which keeps it apart from a stored 0, "hb 0".
inline QString record_text(const ExternalModuleSettings &s)
{
    return QStringList{s.apn,
                       s.login,
                       s.password,
                       s.host,
                       QString::number(s.port),
                       QStringLiteral("sim %1").arg(s.used_sim),
                       QStringLiteral("ant %1").arg(s.antenna_type),
                       QStringLiteral("auth %1").arg(s.auth_type),
                       QStringLiteral("conn %1").arg(s.connection_type),
                       s.heartbeat_period ? QStringLiteral("hb %1").arg(*s.heartbeat_period) : QStringLiteral("hb -"),
                       QStringLiteral("net %1").arg(s.network_type),
                       QStringLiteral("nb %1").arg(s.nb_iot_network),
                       QStringLiteral("mode %1").arg(s.exchange_mode),
                       QStringLiteral("lumo %1").arg(s.lumo_mode),
                       s.dhcp ? QStringLiteral("dhcp") : QStringLiteral("fixed"),
                       s.mask,
                       s.gateway,
                       s.local_ip,
                       s.server_address,
                       QString::number(s.server_port),
                       QString::number(s.local_port),
                       QStringLiteral("eth %1").arg(s.ethernet_exchange_mode),
                       QStringLiteral("wifi %1").arg(s.wifi_exchange_mode),
                       s.ssid}
        .join(QLatin1Char('|'));
}

// The rows of the panel shown; the operator panel's hidden rows are left out.
inline QString panel_text(const ExternalModulesWgt &m)
{
    QStringList rows;
    // The choice follows the panel on display, not the selected module kind, so a wrong panel
    // gives a visibly different text.
    if (m.info_stack->currentWidget() == m.ethernet_info) {
        const EthernetModuleInfo *e = m.ethernet_info;
        rows << e->status_row()->text() << e->ip_row()->text() << e->gateway_row()->text() << e->mask_row()->text();
    } else {
        // isHidden looks at the row's own hide flag, so this works on a page that was never shown
        // on screen, where isVisible would be false for each row.
        for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r)
            if (!m.operator_info->row(MobileOperatorInfo::Row(r))->isHidden())
                rows << m.operator_info->row(MobileOperatorInfo::Row(r))->text();
    }
    return rows.join(QLatin1Char('|'));
}
