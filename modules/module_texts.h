#pragma once

// Pieces of the texts the plug-in modules make of their settings and state, which the meter
// passes on unchanged: key lookup in ";"-separated items and the value encodings.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Indices into module_settings_keys (common/constants.h).
enum ModuleKey { KEY_MASK, KEY_GATEWAY, KEY_LOCAL_IP, KEY_SERVER_ADDRESS, KEY_LOCAL_PORT, KEY_SERVER_PORT,
                 KEY_DHCP, KEY_HEARTBEAT, KEY_CONNECTION_STATUS, KEY_FLAGS, KEY_SSID, KEY_WIFI_PASSWORD };
const QString &module_key(ModuleKey key);

// The value of the first item that holds the key anywhere (case-sensitive): the item's text
// after the key's first occurrence. Nothing when no item holds it.
std::optional<QString> find_key_item(const QStringList &items, const QString &key);
std::optional<QString> find_key_item(const QStringList &items, ModuleKey key);
// Calls use with the key's value when an item holds the key.
template <typename Use> void with_key_item(const QStringList &items, ModuleKey key, Use use)
{
    if (const std::optional<QString> value = find_key_item(items, key))
        use(*value);
}

// The value's hexadecimal digits read as bytes, two digits each; with an odd count the first
// digit is a byte of its own. Other characters are skipped.
QByteArray hex_value_bytes(const QString &value);
// The bytes from the last to the first as decimal numbers joined by "."; no digits: empty.
// "0101A8C0" gives "192.168.1.1".
QString hex_ip_text(const QString &value);
// The first two bytes big-endian; a missing byte counts 0. "1F90" gives 8080.
uint16_t hex_port(const QString &value);
// Seconds in decimal (0 when no number) cut to 16 bits, as whole minutes.
uint16_t heartbeat_minutes(const QString &value);
// A decimal number, 0 when it is none.
qint64 decimal_or_zero(const QString &value);
// A hexadecimal number, 0 when it is none.
quint64 hex_or_zero(const QString &value);

// The signal level of a +CSQ code: "-115 dBm" for 0, "-111 dBm" for 1, 2n-114 otherwise, and
// "Неизвестно" for 99.
QString signal_level_text(int16_t code);

