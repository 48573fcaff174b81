#pragma once

// COSEM date-time (12 bytes: year big-endian, month, day, day of week, hour, minute, second,
// hundredths, deviation big-endian, status) to and from local date-time values.
// Only year, month, day, hour, minute and second are read; a not-specified field (0xFF, year
// 0xFFFF) or a too short input gives an invalid value.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

QDateTime date_time_from_cosem(const QByteArray &bytes); // needs 8 bytes
QDate date_from_cosem(const QByteArray &bytes);          // needs 4 bytes
QTime time_from_cosem(const QByteArray &bytes);          // needs 3 bytes

// Invalid input gives an empty array. Day of week and hundredths are written as not
// specified, the deviation as not specified (0x8000), status 0; second 0 without seconds.
QByteArray date_time_to_cosem(const QDateTime &date_time, bool with_seconds);
