#pragma once

// The maker's tariff packet: one whole schedule in the maker's command protocol. Byte 0 names
// the schedule (0x51 active, 0x52 passive); then sections, each a header byte followed by
// two-byte entries (high byte first) whose bit 15 says another entry of the section follows.
//
//   0x80 | day id    day profile   tariff index (bits 11-14), minute of the switch (bits 0-10)
//   0xC0 | week id   week profile  weekday mask (bits 8-14, Monday = bit 8), day id (bits 0-5)
//   0x50             seasons       month (bits 11-14), day (bits 6-10), week id (bits 0-5)
//   0x60             special days  as seasons, with the day id
//   0x70             activation    no entries: four bytes, least significant first

#include <QByteArray>
#include <QVariantMap>

constexpr char k_active_packet = 0x51;
constexpr char k_passive_packet = 0x52;

// The calendar map of a packet (the tariff file's form). A header below 0x50, or a packet that
// ends inside an entry or inside the activation bytes, gives an empty map: nothing of such a
// packet is trusted.
QVariantMap parse_tariff_packet(const QByteArray &bytes);

// The codes of maps no packet can carry: a day profile without switches, and special days or
// an activation time without any season.
constexpr int k_day_without_switches = 32;
constexpr int k_sections_after_no_seasons = 35;

// The packet of a calendar map, or an empty array when the bytes fail validate_tariff_packet
// or the map is one no packet can carry (its code then goes to *error_code, else 0 does).
QByteArray build_tariff_packet(const QVariantMap &map, bool passive, int *error_code = nullptr);

// 0 when the sections (the packet without its first byte; the first `length` bytes count)
// are consistent, else the code of the first failed test.
int validate_tariff_packet(const QByteArray &bytes, quint16 length);
