/*
 * Converts a calendar map to packet bytes and back, and checks the section bytes. Parsing steps
 * over the schedule byte, then walks from header to header and collects the entries of each kind
 * into its own map. Building writes day profiles, weeks, seasons, special days and activation in
 * that order, has the validator test the result and only then puts the schedule byte in front. The
 * order matters because the validator looks up each day or week id among those it has already
 * passed.
 */
#include "tariffs/tariff_packet.h"

#include "tariffs/tariff_calendar_data.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr quint16 k_more = 0x8000;

// Month times 100 plus day, as decimal text without a leading zero: 0x1940 holds month 3 and day 5
// and gives "305". date_entries splits such a key again.
QString date_key(quint16 word)
{
    return QString::number(((word >> 11) & 0x0F) * 100 + ((word >> 6) & 0x1F));
}

// Reads the entries of one section from `pos` until one has bit 15 clear, handing each word to
// `take`. False when the packet ends inside an entry. A header in the last byte has no entries.
template <class Take> bool read_entries(const QByteArray &bytes, int &pos, Take take)
{
    while (pos < bytes.size()) {
        if (pos + 1 >= bytes.size())
            return false;
        // The quint8 casts keep a byte of 0x80 or more from being sign-extended, which would
        // overwrite the high half of the word.
        const quint16 word = quint16(quint8(bytes.at(pos)) << 8 | quint8(bytes.at(pos + 1)));
        // `pos` belongs to the caller, so after the last entry it already stands on the next
        // header.
        pos += 2;
        take(word);
        if (!(word & k_more))
            break;
    }
    return true;
}

// Keys of a section in ascending numeric order, with their values.
QList<QPair<int, QVariant>> numeric_order(const QVariantMap &section)
{
    QList<QPair<int, QVariant>> items;
    for (auto it = section.cbegin(); it != section.cend(); ++it)
        items.append({it.key().toInt(), it.value()});
    // A QVariantMap orders its keys as text, which puts "1000" before "305"; entries have to go
    // out by number.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return items;
}

void append_word(QByteArray &out, quint16 word)
{
    out.append(char(word >> 8));
    out.append(char(word & 0xFF));
}

// Appends the entries, bit 15 set on all but the last.
void append_entries(QByteArray &out, const QList<quint16> &words)
{
    for (int i = 0; i < words.size(); ++i)
        append_word(out, words.at(i) | (i + 1 < words.size() ? k_more : 0));
}

// The reverse of date_key: key 1231 with id 2 becomes month 12 and day 31, the word 0x67C2. Bit 15
// stays clear here because append_entries sets it.
QList<quint16> date_entries(const QVariantMap &section)
{
    QList<quint16> words;
    for (const auto &item : numeric_order(section)) {
        const int month = item.first / 100;
        const int day = item.first % 100;
        words.append(quint16((month & 0x0F) << 11 | (day & 0x1F) << 6 | (item.second.toInt() & 0x3F)));
    }
    return words;
}

} // namespace

QVariantMap parse_tariff_packet(const QByteArray &bytes)
{
    QVariantMap days, weeks, seasons, special_days;
    // Byte 0 is not looked at, so an active and a passive packet with the same sections give the
    // same map.
    int pos = 1;
    while (pos < bytes.size()) {
        const quint8 header = quint8(bytes.at(pos++));
        bool whole = true;
        if (header >= 0x80 && header <= 0xBF) {
            QVariantMap switches;
            // The minute is the key and the tariff index the value: 0x0968 gives "360" -> 1, a
            // switch at 06:00. A repeated minute keeps the last index.
            whole = read_entries(bytes, pos, [&](quint16 w) {
                switches.insert(QString::number(w & 0x7FF), (w >> 11) & 0x0F);
            });
            days.insert(QString::number(header & 0x3F), switches);
        } else if (header >= 0xC0) {
            // -1 marks a weekday that no entry names; 0 can't serve, being a possible day id.
            QVariantList ids;
            for (int d = 0; d < 7; ++d)
                ids.append(-1);
            // 0x1F03 has mask bits 8 to 12 set, so Monday to Friday get day id 3. Where masks
            // overlap, the later entry wins.
            whole = read_entries(bytes, pos, [&](quint16 w) {
                for (int d = 0; d < 7; ++d)
                    if (w & (1 << (8 + d)))
                        ids[d] = w & 0x3F;
            });
            weeks.insert(QString::number(header & 0x3F), ids);
        } else if (header >= 0x50 && header <= 0x5F) {
            whole = read_entries(bytes, pos, [&](quint16 w) { seasons.insert(date_key(w), w & 0x3F); });
        } else if (header >= 0x60 && header <= 0x6F) {
            whole = read_entries(bytes, pos, [&](quint16 w) { special_days.insert(date_key(w), w & 0x3F); });
        } else if (header >= 0x70 && header <= 0x7F) {
            // All four activation bytes must be present; their value is not put into the map.
            whole = pos + 4 <= bytes.size();
            pos += 4;
        } else {
            return {};
        }
        if (!whole)
            return {};
    }
    QVariantMap map;
    const QPair<QString, QVariantMap> sections[] = {{k_days_section, days},
                                                    {k_weeks_section, weeks},
                                                    {k_seasons_section, seasons},
                                                    {k_special_days_section, special_days}};
    // Empty sections get no key, so a packet without sections gives the same empty map as a
    // refused one.
    for (const auto &s : sections)
        if (!s.second.isEmpty())
            map.insert(s.first, s.second);
    return map;
}

// The masks cut ids to six bits and minutes to eleven, and the validator judges what is left:
// minute 1440 still fits and is refused with 33. `error_code` may be null; otherwise it is written
// on every way out.
QByteArray build_tariff_packet(const QVariantMap &map, bool passive, int *error_code)
{
    QByteArray out;
    for (const auto &day : numeric_order(map.value(k_days_section).toMap())) {
        out.append(char(0x80 | (day.first & 0x3F)));
        QList<quint16> words;
        for (const auto &sw : numeric_order(day.second.toMap()))
            words.append(quint16((sw.second.toInt() & 0x0F) << 11 | (sw.first & 0x7FF)));
        // A day header without entries would take the next section's header as its first
        // switch: such a packet says something else to the meter.
        if (words.isEmpty()) {
            if (error_code)
                *error_code = k_day_without_switches;
            return {};
        }
        append_entries(out, words);
    }
    for (const auto &week : numeric_order(map.value(k_weeks_section).toMap())) {
        out.append(char(0xC0 | (week.first & 0x3F)));
        QVariantList list = week.second.toList();
        // Missing weekdays count as day id 0, so a short list passes validation only if day
        // profile 0 exists.
        while (list.size() < 7)
            list.append(0);
        // Weekdays with the same day profile share one entry.
        std::optional<int> ids[7];
        for (int d = 0; d < 7; ++d)
            if (!list.at(d).toString().isEmpty())
                ids[d] = list.at(d).toInt();
        // Monday to Friday on id 1 and the weekend on id 2 give masks 0x1F and 0x60, hence 0x9F01
        // (bit 15 added) and 0x6002. Entries go out by ascending mask.
        std::map<int, int> groups; // mask -> day id
        for (int i = 0; i < 7; ++i) {
            if (!ids[i])
                continue;
            int mask = 1 << i;
            for (int j = i + 1; j < 7; ++j)
                if (ids[j] && *ids[j] == *ids[i]) {
                    mask |= 1 << j;
                    // A day already in a group must not start its own, or its bit would go out
                    // twice.
                    ids[j].reset();
                }
            groups[mask] = *ids[i];
        }
        QList<quint16> words;
        for (const auto &g : groups)
            words.append(quint16(g.first << 8 | (g.second & 0x3F)));
        append_entries(out, words);
    }
    const QList<quint16> seasons = date_entries(map.value(k_seasons_section).toMap());
    const QVariantMap special_days = map.value(k_special_days_section).toMap();
    const quint32 activate = map.value(QStringLiteral("activate")).toUInt();
    // The season header always goes out; without entries it must end the packet, or the next
    // section's header would be read as a season.
    if (seasons.isEmpty() && (!special_days.isEmpty() || activate != 0)) {
        if (error_code)
            *error_code = k_sections_after_no_seasons;
        return {};
    }
    out.append(char(0x50));
    append_entries(out, seasons);
    if (!special_days.isEmpty()) {
        out.append(char(0x60));
        append_entries(out, date_entries(special_days));
    }
    if (activate != 0) {
        out.append(char(0x70));
        for (int i = 0; i < 4; ++i)
            out.append(char((activate >> (8 * i)) & 0xFF));
    }
    const int code = validate_tariff_packet(out, quint16(out.size()));
    if (error_code)
        *error_code = code;
    if (code != 0)
        return {};
    // Only now, since the validator expects a section header first and would refuse 0x51 with
    // -111.
    out.prepend(passive ? k_passive_packet : k_active_packet);
    return out;
}

// Day profiles must precede the weeks and special days that name them, and weeks the seasons, as
// ids are collected along the way.
int validate_tariff_packet(const QByteArray &bytes, quint16 length)
{
    const int n = std::min<int>(length, int(bytes.size()));
    const auto byte = [&](int i) { return quint8(bytes.at(i)); };
    QList<int> day_ids, week_ids;
    int pos = 0;
    // Reads the section's entries while their start lies before the last byte; `test`
    // returns a code to stop at.
    const auto entries = [&](auto test) {
        while (pos < n - 1) {
            const quint16 word = quint16(byte(pos) << 8 | byte(pos + 1));
            pos += 2;
            if (const int code = test(word))
                return code;
            if (!(word & k_more))
                break;
        }
        return 0;
    };
    // The day is tested first, so a word with neither day nor month gives the day code. Five bits
    // can't exceed 31, so no upper limit is tested; the day isn't matched to the month's length.
    const auto date_test = [](quint16 w, int day_code, int month_code) {
        const int month = (w >> 11) & 0x0F;
        if (((w >> 6) & 0x1F) == 0)
            return day_code;
        if (month == 0 || month > 12)
            return month_code;
        return 0;
    };
    // A lone last byte is not examined, which lets through the bare 0x50 that ends a packet
    // without seasons.
    while (pos < n - 1) {
        const quint8 header = byte(pos++);
        int code = 0;
        if (header <= 0x3F) {
            return 1;
        } else if (header <= 0x4F) {
            return -63;
        } else if (header <= 0x5F) {
            if (header & 0x0F)
                return -111;
            code = entries([&](quint16 w) {
                if (const int c = date_test(w, -110, -109))
                    return c;
                return week_ids.contains(w & 0x3F) ? 0 : -108;
            });
        } else if (header <= 0x6F) {
            if (header & 0x0F)
                return -95;
            code = entries([&](quint16 w) {
                if (const int c = date_test(w, -94, -93))
                    return c;
                return day_ids.contains(w & 0x3F) ? 0 : -92;
            });
        } else if (header <= 0x7F) {
            if (header & 0x0F)
                return -79;
            pos += 4;
        } else if (header <= 0xBF) {
            day_ids.append(header & 0x3F);
            code = entries([](quint16 w) {
                // 1439 is 23:59, the last minute of a day.
                if ((w & 0x7FF) > 1439)
                    return 33;
                if (((w >> 11) & 0x0F) > 3)
                    return 34;
                return 0;
            });
        } else {
            // Collects the weekday masks by XOR, which must end at 0x7F. 0x1F and 0x60 do; 0x1F
            // and 0x70 both name Friday, which cancels out and leaves 0x6F, so code 51.
            int named = 0;
            code = entries([&](quint16 w) {
                if (w & 0xC0)
                    return 49;
                if (!day_ids.contains(w & 0x3F))
                    return 50;
                named ^= (w >> 8) & 0x7F;
                return 0;
            });
            if (code == 0 && (0x7F ^ named) != 0)
                code = 51;
            if (code == 0)
                week_ids.append(header & 0x3F);
        }
        if (code != 0)
            return code;
    }
    return 0;
}
