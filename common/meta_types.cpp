/*
 * Makes the value types known to Qt's meta-type system by name, which a queued connection needs to
 * copy its arguments, so the call has to come before such connections are made.
 */
#include "common/meta_types.h"

#include "common/error_password_types.h"
#include "common/log_types.h"
#include "common/obis.h"
#include "common/types.h"

void register_common_meta_types()
{
    qRegisterMetaType<Version_Communication_Soft>("Version_Communication_Soft");
    qRegisterMetaType<Meter_type>("Meter_type");
    qRegisterMetaType<Meter_Phase_Build_Types>("Meter_Phase_Build_Types");
    qRegisterMetaType<FrequencyRangeCountry>("FrequencyRangeCountry");
    qRegisterMetaType<TalmirTypes>("TalmirTypes");
    qRegisterMetaType<lumo_state_t>("lumo_state_t");
    qRegisterMetaType<CONNECTION_TYPE>("CONNECTION_TYPE");
    qRegisterMetaType<DLMSControllerStates>("DLMSControllerStates");
    qRegisterMetaType<Request_Types>("Request_Types");
    qRegisterMetaType<PasswordType>("PasswordType");
    qRegisterMetaType<ErrorPasswordTypes>("ErrorPasswordTypes");
    qRegisterMetaType<Log_Types>("Log_Types");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<OBIS>("OBIS");
    // Written without a space after the comma, as Qt normalizes signatures, so that a signal
    // parameter of this type is found by name.
    qRegisterMetaType<QMap<OBIS, QVariant>>("QMap<OBIS,QVariant>");
}
