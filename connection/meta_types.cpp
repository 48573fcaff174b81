/*
 * Registers value types with Qt's meta-type system, which queued signals need to copy their
 * arguments; it has to run before the first such delivery.
 */
#include "connection/meta_types.h"

#include "connection/connection_meter_params.h"
#include "connection/display_connector_mode.h"
#include "connection/meter_list_wgt.h"
#include "connection/qlumo.h"

#include <cstdint>

void register_connection_meta_types()
{
    qRegisterMetaType<ConnectionMeterParams>("ConnectionMeterParams");
    qRegisterMetaType<uint32_t>("uint32_t"); // the panel's client address signal
    qRegisterMetaType<DisplayConnectorMode>("DisplayConnectorMode");
    // The text has to match the spelling in the signal's parameter list, since moc stores type
    // names as text.
    qRegisterMetaType<std::vector<uint32_t>>("std::vector<uint32_t>");
    qRegisterMetaType<ULReceived>("ULReceived");
    qRegisterMetaType<AmqpDelivery>("AmqpDelivery");
}
