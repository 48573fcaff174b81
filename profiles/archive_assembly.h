#pragma once

// The maker's archive records turned into table records. Raw records come one per record
// answer, keyed by six-group OBIS texts ("1.0.1.8.0.255"); assembled records carry short keys
// ("1.8.1", "1.6.0") with the energy registers in Wh / varh, the time rounded to the minute
// ("1.0.0"), "index", "ts_get", "profile" and "type". Lists travel under "meterings".

#include "common/maker_archive.h"

#include <QString>
#include <QVariantMap>

// The raw record map of one record answer: "ts", "index", "type" and one key per value.
QVariantMap archive_record_map(const ArchiveRecord &record, uint type);

// The profile's OBIS text shown for a record type.
QString profile_of_record(uint type, uint ts);

// Newest first; equal times: the greater profile text first.
bool record_is_later(const QVariantMap &a, const QVariantMap &b);

// Keeps the running energy registers across the records (tariffs fill in from earlier
// records, the totals are the sums of the tariffs), fills hourly gaps of the load profile and
// daily gaps of the daily archive, and returns the records newest first. A list read from an
// archive arrives newest first and is turned round unless `merged`; a merged list comes in
// time order and its daily records are dropped from the result.
QVariantMap assemble_records(const QVariantMap &answer, bool merged);

// The daily records ahead of the load-profile records of the same time, all in time order,
// assembled as one merged list.
QVariantMap merge_daily_into_load_profile(const QVariantMap &daily, const QVariantMap &load_profile);
