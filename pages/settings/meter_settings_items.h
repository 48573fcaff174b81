#pragma once

// Entries of the settings page's read queue and of its two write queues. In their own namespace:
// the password controller has a write entry of the same name.

#include "common/types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QVariant>

namespace meter_settings {

struct RequestItem
{
    Info_Requesting_Data info = Info_Requesting_Data(0);
    bool through_tavro4 = false; // the maker's command for info, through the tunnel; else a GET
};

inline bool operator==(const RequestItem &l, const RequestItem &r)
{
    return l.info == r.info && l.through_tavro4 == r.through_tavro4;
}

// A command of the maker's protocol (code and payload), or the value of a DLMS request of kind
// info when through_tavro4 is false.
struct WritingDataItem
{
    QByteArray data;
    Request_Types request_type = REQUEST_WRITE;
    bool through_tavro4 = true;
    Info_Requesting_Data info = Info_Requesting_Data(0); // what the answer decoders go by
};

// A DLMS SET or ACTION.
struct SpodesWritingItem
{
    int method_index = 0;
    QVariant value;
    Request_Types request_type = REQUEST_WRITE;
    Info_Requesting_Data info = Info_Requesting_Data(0);
};

} // namespace meter_settings
