#pragma once

// The settings page's command codes of the maker's protocol by request kind, as texts of hex
// digits. A read sends the code alone; a write appends its payload to it.

#include <QByteArray>
#include <QString>
#include <unordered_map>

extern const std::unordered_map<int, QString> tavro4_commands;

// The code's bytes; empty for a kind without a code.
QByteArray tavro4_command(int kind);
