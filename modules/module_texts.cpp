/*
 * Takes values out of key-marked text items and turns their decimal or hexadecimal text into
 * numbers, addresses and display strings. hex_ip_text and hex_port share hex_value_bytes but use
 * its bytes in opposite orders.
 */
#include "modules/module_texts.h"

#include "common/constants.h"

#include <QCoreApplication>

const QString &module_key(ModuleKey key)
{
    // The enum order must match the order of the list.
    return module_settings_keys.at(int(key));
}

std::optional<QString> find_key_item(const QStringList &items, const QString &key)
{
    for (const QString &item : items) {
        const int at = item.indexOf(key);
        // A key with nothing after it gives an empty string, which is not the same as no value.
        if (at >= 0)
            return item.mid(at + key.size());
    }
    return std::nullopt;
}

std::optional<QString> find_key_item(const QStringList &items, ModuleKey key)
{
    return find_key_item(items, module_key(key));
}

QByteArray hex_value_bytes(const QString &value)
{
    QString digits;
    for (const QChar c : value)
        if (c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            digits += c;
    // Pairs are aligned from the right: "1F9" becomes "01F9", bytes 01 and F9.
    if (digits.size() % 2)
        digits.prepend(QLatin1Char('0'));
    return QByteArray::fromHex(digits.toLatin1());
}

QString hex_ip_text(const QString &value)
{
    const QByteArray bytes = hex_value_bytes(value);
    QStringList parts;
    // Where char is signed, C0 would print as -64 without the cast instead of 192.
    for (int i = bytes.size() - 1; i >= 0; --i)
        parts << QString::number(uint8_t(bytes[i]));
    return parts.join(QLatin1Char('.'));
}

uint16_t hex_port(const QString &value)
{
    const QByteArray bytes = hex_value_bytes(value);
    const unsigned high = bytes.size() > 0 ? uint8_t(bytes[0]) : 0;
    // A lone byte is the high one: "50" gives 20480.
    const unsigned low = bytes.size() > 1 ? uint8_t(bytes[1]) : 0;
    return uint16_t(high << 8 | low);
}

qint64 decimal_or_zero(const QString &value)
{
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

quint64 hex_or_zero(const QString &value)
{
    bool ok = false;
    const quint64 n = value.trimmed().toULongLong(&ok, 16);
    return ok ? n : 0;
}

uint16_t heartbeat_minutes(const QString &value)
{
    // Seconds past 65535 wrap before the division: 65596 becomes 60 and gives 1. Less than 60
    // gives 0.
    return uint16_t(uint16_t(decimal_or_zero(value) & 0xFFFF) / 60);
}

QString signal_level_text(int16_t code)
{
    if (code == 99)
        return QCoreApplication::translate("ExternalModulesWgt", "Неизвестно");
    // The formula would give -114 for 0 and -112 for 1, hence the two cases; 31 gives -52.
    const int dbm = code == 0 ? -115 : code == 1 ? -111 : 2 * int(code) - 114;
    return QString::number(dbm) + QStringLiteral(" dBm");
}

