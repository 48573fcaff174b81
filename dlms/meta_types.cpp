/*
 * Registers two value types by name, so that queued signals can carry them.
 */
#include "dlms/meta_types.h"

#include "dlms/gurux_controller.h"
#include "dlms/request_catalogue.h"

void register_dlms_meta_types()
{
    qRegisterMetaType<Info_Requesting_Data>("Info_Requesting_Data");
    qRegisterMetaType<DLMS_ERROR_CODE>("DLMS_ERROR_CODE");
}
