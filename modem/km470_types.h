#pragma once

// Values the modem board page, its form and the board's TCP protocol pass between them: the
// request codes of the protocol and the records its replies are decoded into.

#include "common/types.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <vector>

// The code byte of a request frame. A read and a write of the same settings share a code:
// the board tells them apart by whether data follows.
enum KM470_TCP_Requests : int {
    RequestMemoryInfo = 1,
    RequestResetUpdateIndex = 2,
    RequestWriteHeader = 3,
    RequestWriteBlock = 4,
    RequestCheckCrc = 5,
    RequestReboot = 6,
    RequestSerialNumber = 7,
    RequestBoardSettings = 9,
    RequestSim2Settings = 10,
    RequestSim1Settings = 11,
    RequestModuleState = 12,
    RequestFrequencyRange = 14,
    RequestDeviceInfo = 254,
};

enum SIM_Authorization_Type : int { SIM_AUTH_PAP = 0, SIM_AUTH_CHAP = 1, SIM_AUTH_NONE = 2 };

enum Mobile_Network_Types_for_4G_2G_Lumo : int { NETWORK_AUTO = 0, NETWORK_GSM = 16, NETWORK_LTE = 32 };

// The board's network byte: 1 GSM, 2 LTE, anything else automatic.
inline Mobile_Network_Types_for_4G_2G_Lumo network_from_wire(unsigned byte)
{
    return byte == 1 ? NETWORK_GSM : byte == 2 ? NETWORK_LTE : NETWORK_AUTO;
}
inline uint8_t network_to_wire(unsigned network)
{
    return network == NETWORK_GSM ? 1 : network == NETWORK_LTE ? 2 : 0;
}

// The board's settings block (reply to 9, and the layout of its write).
struct Lumo_Parameters
{
    int used_sim = 0;
    int client_mode_off = 0;
    int rs485_speed = 0;
    uint8_t rate_byte = 0;
    uint32_t ul_frequency = 0;
    uint16_t local_tcp_port = 0;
    uint16_t heartbeat_period = 0;
    uint16_t server_port = 0;
    QString server_address;
    int rate_index = 255;
};

struct ZUL_Module_State
{
    QString imei;
    QString rssi;
    QString iccid;
    QString ip;
};

namespace tcp_zul1 {

struct CDeviceInfo
{
    QByteArray version_text;
    QByteArray extra_text;
    std::vector<uint8_t> id_bytes;
};

} // namespace tcp_zul1

Q_DECLARE_METATYPE(KM470_TCP_Requests)
Q_DECLARE_METATYPE(SIM_Authorization_Type)
Q_DECLARE_METATYPE(Mobile_Network_Types_for_4G_2G_Lumo)
Q_DECLARE_METATYPE(Lumo_Parameters)
Q_DECLARE_METATYPE(ZUL_Module_State)
Q_DECLARE_METATYPE(tcp_zul1::CDeviceInfo)
