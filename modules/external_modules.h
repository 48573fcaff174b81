#pragma once

// Kinds of plug-in communication module and the settings record the module pages and the
// settings page exchange.

#include "common/types.h"

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

enum EXTERNAL_MODULES : int {
    MODULE_NONE = 0,
    MODULE_RS485 = 1,
    MODULE_2G = 2,
    MODULE_2G_LUMO = 3,
    MODULE_NB_IOT_LUMO = 4,
    MODULE_4G_2G = 5,
    MODULE_4G_2G_LUMO = 6,
    MODULE_2G_NB_IOT = 7,
    MODULE_ETHERNET = 8,
    MODULE_WIFI = 9,
    MODULE_TALMIR_KEV_2G4G = 10, // the maker's own 2G/4G module
};

struct ExternalModuleSettings
{
    QString apn;
    QString login;
    QString password; // the Wi-Fi page keeps its network password here too
    QString host;
    uint16_t port = 0;
    uint8_t lumo_mode = 0;
    int used_sim = 2;
    int antenna_type = 2;
    int auth_type = 0;
    int connection_type = 2; // 1 needs a server host and port
    std::optional<uint16_t> heartbeat_period; // minutes; unset when the field gives none
    int nb_iot_network = 0;                   // already in bits 3 and 4 of the flags byte
    int network_type = 0;                     // bits 4 and 5
    int exchange_mode = 0;                    // bits 5 to 7
    bool dhcp = false;
    QString mask;
    QString gateway;
    QString local_ip;
    uint16_t server_port = 0;
    QString server_address;
    uint16_t local_port = 0;
    int ethernet_exchange_mode = 1;
    int wifi_exchange_mode = 16;
    QString ssid;
};

Q_DECLARE_METATYPE(EXTERNAL_MODULES)
Q_DECLARE_METATYPE(ExternalModuleSettings)
