/*
 * Registers uint8_t by name so queued signals can carry it.
 */
#include "pages/settings/meta_types.h"

#include <QMetaType>
#include <cstdint>

void register_pages_settings_meta_types()
{
    qRegisterMetaType<uint8_t>("uint8_t");
}
