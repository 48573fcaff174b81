#pragma once

#include "cosem/client.h"

#include <QByteArray>

// The link's DLMS client: logical names, client 16, server 1, no authentication, HDLC,
// the maker's manufacturer id, no ciphering.
class MeterDlmsClient : public cosem::Client
{
public:
    MeterDlmsClient();

    // Appends to the password buffer, which a new client holds empty.
    void set_password(const QByteArray &password);
};
