#pragma once

// The display lists of the maker's protocol: the automatic list (EF 1B, swapped 2-byte short
// codes) and the manual list (EF 1C, counted groups, the last group in 4-byte codes), built
// from the ticked codes and read back from the meter's answers as OBIS texts.

#include "common/obis.h"

#include <QByteArray>
#include <QVariantList>
#include <optional>
#include <vector>

namespace display_payloads {

// The manual payload never grows past this, EF 1C included.
constexpr int manual_payload_limit = 110;

// EF 1B and the codes; empty when fewer than 2 codes have the 2-byte form.
QByteArray auto_list_command(const std::vector<OBIS> &codes);
// EF 1C and the non-empty groups; the last group in the 4-byte form, the others in the
// 2-byte form. Empty when fewer than 2 codes are sent.
QByteArray manual_list_command(const std::vector<std::vector<OBIS>> &groups);

// Nothing for an answer of odd length; else the codes up to the first 00 00 pair or a pair
// that is not a 2-byte code.
std::optional<QVariantList> parse_display_auto_answer(const QByteArray &answer);
// The groups separated by "0.0.0.0.0.0", without a marker before the first group.
std::optional<QVariantList> parse_display_manual_answer(const QByteArray &answer);

} // namespace display_payloads
