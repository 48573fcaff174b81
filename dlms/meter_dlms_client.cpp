/*
 * Fixes the connection parameters in the constructor; the password is added afterwards, so it has
 * to be set once per client object.
 */
#include "dlms/meter_dlms_client.h"

#include "common/constants.h"

MeterDlmsClient::MeterDlmsClient()
    : cosem::Client(true, 16, 1, cosem::DLMS_AUTHENTICATION_NONE, nullptr,
                    cosem::DLMS_INTERFACE_TYPE_HDLC)
{
    SetManufacturerId(manufacturer_id);
    SetServerAddress(1);
    SetSecurity(cosem::DLMS_SECURITY_NONE);
}

void MeterDlmsClient::set_password(const QByteArray &password)
{
    GetPassword().insert(GetPassword().end(), password.begin(), password.end());
}
