// Registers the modem board types that queued signals carry.

#include "modem/meta_types.h"

#include "modem/km470_types.h"

// Qt looks up the argument types of a queued signal by name at run time, so this has to run before
// the first such delivery; repeating it is harmless.
void register_modem_meta_types()
{
    qRegisterMetaType<KM470_TCP_Requests>("KM470_TCP_Requests");
    qRegisterMetaType<SIM_Authorization_Type>("SIM_Authorization_Type");
    qRegisterMetaType<Mobile_Network_Types_for_4G_2G_Lumo>("Mobile_Network_Types_for_4G_2G_Lumo");
    qRegisterMetaType<Lumo_Parameters>("Lumo_Parameters");
    qRegisterMetaType<ZUL_Module_State>("ZUL_Module_State");
    qRegisterMetaType<tcp_zul1::CDeviceInfo>("tcp_zul1::CDeviceInfo");
}
