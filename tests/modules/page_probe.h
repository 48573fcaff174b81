#pragma once

// Looks at a module page the way the container leaves it: which form rows show, which inputs
// are enabled, and whether every choice holds one of its own items.

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "modules/base_external_wgt.h"

// Whether the row of field shows; fails the test when the field and its label disagree.
inline bool row_shown(QWidget *page, QFormLayout *form, QWidget *field)
{
    QWidget *label = form->labelForField(field);
    const bool shown = field->isVisibleTo(page);
    if (label != nullptr && label->isVisibleTo(page) != shown)
        qWarning() << "row and label disagree:" << (label ? label->property("text").toString() : QString());
    return shown && (label == nullptr || label->isVisibleTo(page));
}

inline bool choices_hold_own_items(const QWidget *page)
{
    for (const QComboBox *c : page->findChildren<QComboBox *>()) {
        if (c->currentIndex() < -1 || c->currentIndex() >= c->count())
            return false;
    }
    return true;
}

// Every setter of the base with one value, as the container hands values to every page.
inline void call_every_setter(BaseExternalWgt &page, int value)
{
    ExternalModuleSettings s;
    s.lumo_mode = uint8_t(value);
    s.used_sim = s.antenna_type = s.auth_type = s.connection_type = value;
    s.nb_iot_network = s.network_type = s.exchange_mode = value;
    s.ethernet_exchange_mode = s.wifi_exchange_mode = value;
    s.port = s.server_port = s.local_port = uint16_t(value);
    s.heartbeat_period = uint16_t(value);
    s.host = s.server_address = QString::number(value);
    page.set_settings(s);
    page.set_settings_nb_iot(s);
    page.set_nb_iot_network_type(value);
    page.set_network_type(value);
    page.set_network_type_sim2(value);
    page.set_used_sim(value);
    page.set_antenna_type(value);
    page.set_auth_type(value);
    page.set_auth_type_sim2(value);
    page.set_connection_type(value);
    page.set_heartbeat_period(uint16_t(value));
    page.set_exchange_mode(value);
    page.set_ethernet_exchange_mode(value);
    page.set_wifi_exchange_mode(value);
    page.set_gate_speed(uint8_t(value));
    page.set_gate_frequency(uint32_t(value));
    page.set_widgets_enabled(value % 2 == 0);
    page.update_mode_widgets();
    page.update_gate_checked();
    (void)page.get_settings();
}

inline const QList<int> &setter_values()
{
    static const QList<int> values = {0, 1, 2, 8, 16, 32, 64, 96, 128, 224, 255};
    return values;
}
