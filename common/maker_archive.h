#pragma once

// Archive commands of the maker's protocol, carried by the DLMS tunnel: the archive-info
// command and its answer, the record request and the profile record answer. An answer comes
// from the meter, so every reader checks the length before it reads and refuses an answer it
// cannot read whole.

#include "common/obis.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <cstdint>
#include <vector>

// EF 0F and the archive number.
QByteArray archive_info_command(uint8_t archive);

// The short layout of the archive-info answer (16 bytes, 16-bit fields big-endian).
struct ArchiveInfo
{
    uint8_t type_log = 0; // the archive number
    uint8_t rec_size = 0;
    uint16_t count_max = 0; // ring size
    uint16_t index_send = 0;
    uint16_t index_head = 0; // next slot to write: index_head-1 is the newest record
    uint16_t index_last = 0; // when not 0, the ring has wrapped down to index_last+1
    uint16_t sec_before_send_max = 0;
    uint16_t sec_before_send = 0;
};

// One 8-byte descriptor of the list layout.
struct ArchiveDescriptor
{
    uint8_t index = 0;
    uint8_t rec_size = 0;
    uint16_t count_max = 0;
    uint16_t index_send = 0;
    uint16_t index_head = 0;
};

struct ArchiveInfoAnswer
{
    enum Layout { Short, List };
    Layout layout = Short;
    ArchiveInfo info; // Short only
    std::vector<ArchiveDescriptor> descriptors; // List only
};

// Answers of 20 bytes or more hold the list layout: descriptors from offset 2, the first
// always, each further one while it ends before the last byte. Shorter answers hold the short
// layout, which needs all 16 bytes. False, with `out` untouched, for an answer not starting
// EF 0F or shorter than its layout.
bool parse_archive_info(const QByteArray &answer, ArchiveInfoAnswer &out);

// The record indices that hold data, newest first, each once: index_head-1 down to 0, then,
// when the ring has wrapped (index_last not 0 and above index_head), count_max-1 down to
// index_last+1.
std::vector<int> archive_record_indices(const ArchiveInfo &info);

// The highest record index the request's 12-bit field carries.
constexpr int archive_record_index_max = 4095;

// EF 10, the archive number, the index in the upper 12 bits of a big-endian 16-bit number.
// Empty for an index outside 0..4095.
QByteArray archive_record_request(uint8_t archive, int index);

// One value of a record: the code of its short OBIS form and its value scaled by D:
// D = 7 a signed number / 1000 (double), D = 3 the unsigned number (uint), else the unsigned
// number / 1000 (double).
struct ArchiveValue
{
    OBIS obis;
    QVariant value;
};

struct ArchiveRecord
{
    uint8_t kind = 0;
    int index = 0;
    uint32_t time = 0; // seconds since 1970 as the meter keeps them
    QList<ArchiveValue> values;
};

// The record kinds a profile record answer may start with.
bool is_archive_record_kind(uint8_t kind);

// Kind, index, time, then pairs of a short OBIS code and 4 value bytes; a pair is read only
// when both lie whole inside the answer, and reading stops at the first that does not. False
// for an unknown kind or fewer than 7 bytes.
bool parse_archive_record(const QByteArray &answer, ArchiveRecord &out);
