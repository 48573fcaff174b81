#pragma once

// Read-only globals shared by every area. Built once before main() and never written.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <string>

// The maker's three-letter DLMS manufacturer id.
extern const std::string manufacturer_id;
// Host of the cloud authentication service; a deployment setting (CMake option
// CONFIGURATOR_AUTH_SERVER_HOST).
extern const std::string auth_server_host;
// Cookie domain of the cloud service (CMake option CONFIGURATOR_COOKIE_DOMAIN) and the base
// address of its API and file service (CONFIGURATOR_CLOUD_API_URL); deployment settings.
extern const std::string cloud_cookie_domain;
extern const std::string cloud_api_base_url;
// Escape phrase that returns the v5 USB radio modem to AT command mode.
extern const std::string at_mode_passphrase;

// Folders and files beside the executable.
extern const QString updates_dir_name;
extern const QString display_presets_dir_name;
extern const QString firmware_db_file_name;
extern const QString zul_firmware_package_name;

// Caption of the radio module entry (translated when built).
extern const QString lumo_module_caption;

// Key prefixes of the items ("key=value;") of the Ethernet and Wi-Fi module settings texts.
extern const QStringList module_settings_keys;

// A reply field equal to this means the plug-in module is absent or does not answer.
extern const QByteArray module_absent_reply;

// Display names of the maker's device type codes (TalmirTypes).
extern const QHash<int, QString> device_type_names;

// Titles of the 13 meter event journals, in journal order, as written in the source (the list
// is made before a translation is installed).
extern const QStringList journal_titles;
// The title of journal index + 1 in the installed translation; empty out of range.
QString journal_title(int index);

// Radio frequency plans, keyed by FrequencyRangeCountry.
using FrequencyPlan = QList<QPair<QString, int>>; // label (source text, context Constants), frequency in Hz
extern const QHash<int, QString> frequency_range_names;
extern const QHash<int, FrequencyPlan> frequency_plans;
// Range code byte of the hardware-type reply -> FrequencyRangeCountry (a code not in the map
// counts as 0).
extern const QMap<unsigned char, int> frequency_range_codes;
