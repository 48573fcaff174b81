/*
 * Converts between lists of OBIS codes and the byte strings of the two display lists. The builders
 * first filter and pack the codes through short_codes, then add the command prefix and either swap
 * the byte pairs or add group counts. The parsers skip the first two bytes without checking them,
 * undo that layout, and stop at the first element they cannot decode, keeping the codes found
 * before it.
 */
#include "pages/settings/display_payloads.h"

#include "pages/settings/log.h"

namespace display_payloads {

namespace {

const QString group_marker = QStringLiteral("0.0.0.0.0.0");

// The limits leave 1 bit for a, 7 for c, 4 for d and 3 for e: 15 bits, with the sixteenth being
// the top bit that parse_display_auto_answer requires to be set. b and f are not carried, so they
// must hold fixed values.
bool has_form2(const OBIS &o)
{
    return o.a <= 1 && o.b == 0 && o.c <= 127 && o.d <= 15 && o.e <= 7 && o.f == 255;
}

bool has_form4(const OBIS &o)
{
    return o.a <= 7 && o.b <= 7 && o.f == 255;
}

// Codes the display cannot take in the group's form are left out: a count byte must match
// the codes that follow it.
std::vector<QByteArray> short_codes(const std::vector<OBIS> &codes, bool four_bytes)
{
    std::vector<QByteArray> out;
    for (const OBIS &code : codes) {
        if (four_bytes ? has_form4(code) : has_form2(code))
            out.push_back(four_bytes ? short_obis_pack4(code) : short_obis_pack2(code));
        else
            qCDebug(lc_pages_settings) << "Display code without its short form skipped:" << obis_to_string(code);
    }
    return out;
}

} // namespace

QByteArray auto_list_command(const std::vector<OBIS> &codes)
{
    const std::vector<QByteArray> shorts = short_codes(codes, false);
    if (shorts.size() < 2)
        return {};
    QByteArray out = QByteArray::fromHex("EF1B");
    // Low byte first: a packed pair 81 08 goes out as 08 81, and parse_display_auto_answer swaps
    // it back.
    for (const QByteArray &s : shorts)
        out.append(s.at(1)).append(s.at(0));
    return out;
}

QByteArray manual_list_command(const std::vector<std::vector<OBIS>> &groups)
{
    QByteArray out = QByteArray::fromHex("EF1C");
    int sent = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const bool last = g + 1 == groups.size();
        const std::vector<QByteArray> shorts = short_codes(groups[g], last);
        // size starts at 1 for the group's count byte. In a first group after the 2-byte prefix,
        // 53 two-byte codes fit (2 + 1 + 106 = 109) and a 54th would make 111, over the limit of
        // 110.
        int fitting = 0, size = 1;
        for (const QByteArray &s : shorts) {
            if (out.size() + size + s.size() > manual_payload_limit)
                break;
            size += s.size();
            ++fitting;
        }
        // A group without codes gets no count byte, because a zero count ends the list in
        // parse_display_manual_answer.
        if (fitting == 0)
            continue;
        out.append(char(uint8_t(fitting)));
        for (int i = 0; i < fitting; ++i)
            out.append(shorts[size_t(i)]);
        sent += fitting;
    }
    return sent < 2 ? QByteArray() : out;
}

std::optional<QVariantList> parse_display_auto_answer(const QByteArray &answer)
{
    if (answer.size() % 2 != 0)
        return std::nullopt;
    QVariantList out;
    for (int at = 2; at + 1 < answer.size(); at += 2) {
        const uint8_t pair[2] = {uint8_t(answer[at + 1]), uint8_t(answer[at])};
        if (pair[0] == 0 && pair[1] == 0)
            break;
        OBIS code;
        if (!(pair[0] & 0x80) || decode_short_obis(pair, 2, code) != 2)
            break;
        out << obis_to_string(code);
    }
    return out;
}

std::optional<QVariantList> parse_display_manual_answer(const QByteArray &answer)
{
    // Not even the first group's count: no list at all, not an empty one.
    if (answer.size() < 3)
        return std::nullopt;
    QVariantList out;
    const auto *bytes = reinterpret_cast<const uint8_t *>(answer.constData());
    const int size = answer.size();
    int open = 0;
    for (int at = 2; at + 1 < size;) {
        // open is the number of codes still due in the current group; at 0 the next byte is a new
        // count. After the prefix, a count of 2, two codes, a count of 1 and one code give code,
        // code, marker, code once the leading marker is removed.
        if (open == 0) {
            open = bytes[at];
            if (open == 0)
                break;
            out << group_marker;
            ++at;
            continue;
        }
        if (at + 6 <= size && QByteArray(answer.constData() + at, 6) == QByteArray(6, '\0'))
            break;
        OBIS code;
        const int used = decode_short_obis(bytes + at, size - at, code);
        if (used == 0)
            break;
        out << obis_to_string(code);
        at += used;
        --open;
    }
    if (!out.isEmpty())
        out.removeFirst();
    return out;
}

} // namespace display_payloads
