/*
 * Gathers the registration calls of the program's folders into one function and adds the one type
 * registered directly here.
 */
#include "app/meta_types.h"

#include "app/login_http.h"

#include "common/meta_types.h"
#include "connection/meta_types.h"
#include "dlms/meta_types.h"
#include "journals/meta_types.h"
#include "modem/meta_types.h"
#include "modules/meta_types.h"
#include "pages/settings/meta_types.h"
#include "tariffs/meta_types.h"

void register_meta_types()
{
    register_common_meta_types();
    register_dlms_meta_types();
    register_connection_meta_types();
    register_journals_meta_types();
    register_tariffs_meta_types();
    register_modules_meta_types();
    register_modem_meta_types();
    register_pages_settings_meta_types();
    // Queued connections can copy an auth_conf argument only once Qt knows the type.
    qRegisterMetaType<auth_conf>("auth_conf");
}
