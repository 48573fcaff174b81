/*
 * Makes TariffRow known to Qt by name, as queued signals need.
 */
#include "tariffs/meta_types.h"

#include "tariffs/tariff_models.h"

#include <QMetaType>

void register_tariffs_meta_types()
{
    qRegisterMetaType<TariffRow>("TariffRow");
}
