// Registers the plug-in module types that queued signals carry.

#include "modules/meta_types.h"

#include "modules/external_modules.h"

void register_modules_meta_types()
{
    qRegisterMetaType<EXTERNAL_MODULES>("EXTERNAL_MODULES");
    qRegisterMetaType<ExternalModuleSettings>("ExternalModuleSettings");
}
