#pragma once

// COSEM date-time (12 bytes: year big-endian, month, day, day of week, hour, minute, second,
// hundredths, deviation big-endian, status) to and from local date-time values.
// Only year, month, day, hour, minute and second are read; a not-specified field (0xFF, year
// 0xFFFF) or a too short input gives an invalid value.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

QDateTime date_time_from_cosem(const QByteArray &bytes); // needs 8 bytes
QDate date_from_cosem(const QByteArray &bytes);          // needs 4 bytes
QTime time_from_cosem(const QByteArray &bytes);          // needs 3 bytes

// Invalid input gives an empty array. Day of week and hundredths are written as not
// specified, the deviation as not specified (0x8000), status 0; second 0 without seconds.
QByteArray date_time_to_cosem(const QDateTime &date_time, bool with_seconds);

// Bytes a meter sent for display, in the form their content has: printable ASCII up to the
// first NUL as that text, a COSEM date-time (12 bytes) or date (5 bytes) as "dd.MM.yyyy",
// anything else as upper-case hexadecimal pairs ("1A 2B 3C"). Never raw bytes as text.
QString bytes_shown(const QByteArray &bytes);

// A logical device name as the window's title shows it: printable ASCII as that text, anything
// else (an empty name too) as upper-case hexadecimal ("1A2B3C").
QString device_name_shown(const QByteArray &name);

// The wall-clock time a date-time shows, in milliseconds as if it were at UTC: meter times of
// different zones (the maker's at offset zero, DLMS ones local) compare as they are shown,
// and without a zone conversion per value. The date-time must be valid.
qint64 wall_clock_msecs(const QDateTime &date_time);
