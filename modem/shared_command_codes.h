#pragma once

// Command codes of the maker's protocol that several pages send, as texts of hex digits.

#include <QString>
#include <map>

// Number to code. 3: reboot the meter.
extern const std::map<int, QString> shared_command_codes;
