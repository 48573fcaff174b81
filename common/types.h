#pragma once

// Small value types shared by every area; all travel through queued signals by value.

#include <QMetaType>
#include <cstdint>
#include <string>

// Version of the meter's communication software: the third and fourth numbers of a.b.c.d.
// {0, 0} stands for a version not yet read.
struct Version_Communication_Soft
{
    int16_t major = 0;
    int16_t minor = 0;

    // Feature gates "above a.b" and "from a.b on"; both compare as signed numbers.
    bool is_above(int16_t a, int16_t b) const { return major > a || (major == a && minor > b); }
    bool is_at_least(int16_t a, int16_t b) const { return major > a || (major == a && minor >= b); }
};

inline bool operator==(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return l.major == r.major && l.minor == r.minor;
}
inline bool operator!=(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return !(l == r);
}
inline bool operator<(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return l.major < r.major || (l.major == r.major && l.minor < r.minor);
}
inline bool operator>(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return r < l;
}
inline bool operator<=(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return !(r < l);
}
inline bool operator>=(const Version_Communication_Soft &l, const Version_Communication_Soft &r)
{
    return !(l < r);
}

// Phase type of the meter: the first byte of the meter-type reply ('1' or '3'); other byte
// values can occur and stay unnamed.
enum Meter_type : int {
    METER_TYPE_UNKNOWN = 0,
    METER_TYPE_1PH = 49,
    METER_TYPE_3PH = 51,
};

// Phase type and build variant; {0, 0} stands for a pair not yet read.
struct Meter_Phase_Build_Types
{
    Meter_type phase = METER_TYPE_UNKNOWN;
    int build = 0;
};

inline bool operator==(const Meter_Phase_Build_Types &l, const Meter_Phase_Build_Types &r)
{
    return l.phase == r.phase && l.build == r.build;
}
inline bool operator!=(const Meter_Phase_Build_Types &l, const Meter_Phase_Build_Types &r)
{
    return !(l == r);
}

// Radio frequency plan.
enum FrequencyRangeCountry : int {
    FREQ_RANGE_RU = 0,
    FREQ_RANGE_KZ = 1,
};

// The maker's device type codes; they have no enumerator names and are shown through
// device_type_names.
enum TalmirTypes : int {};

// The meter's radio-link counters: 52 bytes copied unchanged from the reply, multi-byte
// fields little-endian. The accessors read the fields the information page shows.
struct lumo_state_t
{
    static constexpr int size = 52;
    unsigned char bytes[size] = {};

    uint32_t total_send_packets() const { return le32(0); }
    uint32_t total_recieved_packets() const { return le32(8); }
    uint8_t avr_snr_recieve() const { return bytes[16]; }
    uint8_t avr_snr_transmit() const { return bytes[17]; }
    uint16_t delivered() const { return le16(18); }
    uint16_t not_delivered() const { return le16(20); }

private:
    uint16_t le16(int at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
    uint32_t le32(int at) const
    {
        return uint32_t(le16(at)) | uint32_t(le16(at + 2)) << 16;
    }
};

// Connection kind chosen in the connection panel; 0 means none chosen.
enum CONNECTION_TYPE : int {
    CONNECTION_NONE = 0,
    CONNECTION_VAVOZ4_TYPE2 = 1,       // v4 USB radio modem driven by its command frames
    CONNECTION_VAVOZ4_TYPE2_GROUP = 2, // the same modem, a list of meters read in turn
    CONNECTION_RS485 = 3,
    CONNECTION_OPTICAL = 4,
    CONNECTION_SERIAL_OTHER = 5,
    CONNECTION_DISPLAY = 6,
    CONNECTION_KM470_SERIAL = 7,
    CONNECTION_KM470_TCP = 8,
    CONNECTION_LUMO_MODULE = 9,
    CONNECTION_VAVOZ4_TYPE1 = 10,      // v4 USB radio modem as a plain serial link
    CONNECTION_TCP = 11,
    CONNECTION_NETWORK_SERVER = 12,
    CONNECTION_LUMOV5 = 13,
};

// State of the DLMS link.
enum DLMSControllerStates : int {
    DLMS_STATE_DISCONNECTED = 1,
    DLMS_STATE_CONNECTING = 2,
    DLMS_STATE_CONNECTED = 3,
    DLMS_STATE_FAILED = 4,
};

// Kind of DLMS access; every value other than write and method is handled as a read.
enum Request_Types : int {
    REQUEST_READ = 0,
    REQUEST_WRITE = 1,
    REQUEST_METHOD = 2,
};

// Access level of a meter password.
enum PasswordType : int {
    PASSWORD_LOW = 0,
    PASSWORD_HIGH = 1,
};

Q_DECLARE_METATYPE(Version_Communication_Soft)
Q_DECLARE_METATYPE(Meter_type)
Q_DECLARE_METATYPE(Meter_Phase_Build_Types)
Q_DECLARE_METATYPE(FrequencyRangeCountry)
Q_DECLARE_METATYPE(TalmirTypes)
Q_DECLARE_METATYPE(lumo_state_t)
Q_DECLARE_METATYPE(CONNECTION_TYPE)
Q_DECLARE_METATYPE(DLMSControllerStates)
Q_DECLARE_METATYPE(Request_Types)
Q_DECLARE_METATYPE(PasswordType)
// Queued signals carry std::string too; program entry registers it by this name.
Q_DECLARE_METATYPE(std::string)
