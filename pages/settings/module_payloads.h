#pragma once

// Commands of the maker's protocol for the plug-in communication module: the radio relay,
// flags and settings commands built from a module record, and the settings texts the meter
// returns parsed back into records. Pure functions; the settings page shows the messages.

#include "common/types.h"
#include "modules/external_modules.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace module_payloads {

// A failed check: the box the page shows instead of writing.
struct CheckFailure
{
    QString text;
    QString title;
    bool critical = false;
};

// The module's checks in their order, then the framing and encoding refusals.
std::optional<CheckFailure> check_module_settings(const ExternalModuleSettings &s, int module,
                                                  Version_Communication_Soft v);

// EF 48 80 00 00 F for the cellular modules (2 to 7, 10); empty below 6.2 or for others.
QByteArray sim_flags_command(const ExternalModuleSettings &s, int module, Version_Communication_Soft v);
// EF 48 80 00 00 F for Ethernet (8) and Wi-Fi (9), whatever the version.
QByteArray lan_flags_command(const ExternalModuleSettings &s, int module);
// The radio relay command goes before the flags for this record.
bool wants_gate_command(const ExternalModuleSettings &s, int module, Version_Communication_Soft v);

// "192.168.1.10" -> "0a01a8c0"; an empty text "00000000".
QString reversed_octets(const QString &dotted);
QString ethernet_key_text(const ExternalModuleSettings &s);
QString wifi_key_text73(const ExternalModuleSettings &s);
QString wifi_positional_text(const ExternalModuleSettings &s);

// The settings command body after the type byte (checks passed). A cellular text that
// Windows-1251 cannot hold gives nothing.
std::optional<QByteArray> settings_body(const ExternalModuleSettings &s, int module,
                                        Version_Communication_Soft v);
// EF 46, the type byte and the body.
QByteArray settings_command(int module, const QByteArray &body);

// The record with its passwords as asterisks, for the debug lines.
ExternalModuleSettings masked(const ExternalModuleSettings &s);
// The text with every occurrence of the secret as asterisks.
QString mask_secret(const QString &text, const QString &secret);

ExternalModuleSettings parse_2g_settings(const QString &text);
ExternalModuleSettings parse_2g_lumo_settings(const QString &text);
ExternalModuleSettings parse_nb_iot_lumo_settings(const QString &text);
ExternalModuleSettings parse_4g_2g_settings(const QString &text);
ExternalModuleSettings parse_4g_2g_lumo_settings(const QString &text, Version_Communication_Soft v);
ExternalModuleSettings parse_2g_nb_iot_settings(const QString &text);

} // namespace module_payloads
