#pragma once

// The event-code tables of the journals, written by scripts/gen_event_code_tables.py into
// event_code_tables.cpp. Each table is sorted by code.

struct EventCodeText
{
    int code;
    const char *text; // UTF-8, translatable under QObject
};

struct EventCodeTable
{
    int journal;
    const EventCodeText *entries;
    int size;
};

extern const EventCodeTable event_code_tables[];
extern const int event_code_table_count;
// Status bits 0 up of the network-quality journal, UTF-8, translatable under QObject.
extern const char *const quality_bit_texts[];
extern const int quality_bit_text_count;
