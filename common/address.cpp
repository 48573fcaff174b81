/*
 * Converts IPv4 addresses between text and a 32-bit number and derives HDLC addresses from meter
 * numbers. Parsing does not validate, so a caller that must refuse bad text checks it with
 * is_valid_ipv4 first.
 */
#include "common/address.h"

#include <QRegularExpression>
#include <QStringList>

bool is_valid_ipv4(const QString &text)
{
    static const QString octet = QStringLiteral("(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])");
    static const QString dot = QStringLiteral("\\.");
    // \A and \z rather than ^ and $: "$" would also accept a trailing newline.
    static const QRegularExpression ipv4(QStringLiteral("\\A") + octet + dot + octet + dot + octet +
                                         dot + octet + QStringLiteral("\\z"));
    return ipv4.match(text).hasMatch();
}

QString ipv4_to_string(uint32_t address)
{
    if (address == 0)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24 & 0xFF)
        .arg(address >> 16 & 0xFF)
        .arg(address >> 8 & 0xFF)
        .arg(address & 0xFF);
}

uint32_t ipv4_from_string(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return 0;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i)
        address = address << 8 | (parts[i].toUInt(nullptr, 10) & 0xFF);
    return address;
}

int hdlc_address_from_meter_number(uint32_t meter_number)
{
    // The remainder is 0..16364, so meter numbers 0 and 16365 both give 16: an address does not
    // identify one meter.
    return int(meter_number % 16365 + 16);
}
