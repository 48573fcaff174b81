#pragma once

// A record answer of the maker's journal archives: an 8-byte header (a byte not read, the
// record index times 16 plus a sub-index, the archive number, the operating time) and then
// entries of a size fixed by the archive. The answer comes from the meter, so it is read no
// further than its end.

#include <QByteArray>
#include <QVariantMap>

// The byte size of one entry of an archive; 0 for an archive whose entries are not read.
int journal_entry_size(int archive);

// The row map of the answer's last whole entry: "ts", "work", "timework", "event", "index",
// "ext_data" (voltage journal only) and "obis". Without a whole entry, or for an archive above
// 11, an empty map: no time, so no table adds a row for it.
QVariantMap parse_journal_record(const QByteArray &answer);
