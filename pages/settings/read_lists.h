#pragma once

// What each settings group reads, as one table of requests with their conditions.

#include "common/types.h"
#include "pages/settings/meter_settings_items.h"

#include <vector>

// What the group's conditions look at.
struct ReadListContext
{
    Version_Communication_Soft version;
    bool meter_detected = false;
    Meter_Phase_Build_Types phase_build;
    int spodes_major = 0; // of the load control page's SPODES version
};

// How a group's list reaches the read queue.
enum class ReadListMode {
    replace,   // the queue is emptied, then the list appended
    untouched, // the queue is left as it is
    append,    // appended without emptying the queue first
};

ReadListMode read_list_mode(int page, bool meter_detected);
// Another maker's meter, which reports no version of the maker's firmware.
bool reads_without_version(const ReadListContext &context);
// The groups such a meter reads whatever the version: the standard's objects alone.
bool standard_group(int page);
// The requests of the group in the order they are read.
std::vector<meter_settings::RequestItem> read_list(int page, const ReadListContext &context);
