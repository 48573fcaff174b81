#pragma once

// Journal numbers of the event journals. 0 and 14 are views of the journal page only: every
// journal in its own table, and all journals in one table.

enum Logs : int {
    LOGS_ALL_SEPARATE = 0,
    LOGS_U = 1,              // voltage
    LOGS_I = 2,              // current
    LOGS_RELE = 3,           // meter on/off and load-relay switching
    LOGS_PROG = 4,           // parameter programming
    LOGS_EXT = 5,            // external influences
    LOGS_COM = 6,            // communication
    LOGS_ACCESS = 7,         // access control
    LOGS_DIAGNOS = 8,        // self-diagnostics
    LOGS_TG_POW = 9,         // reactive-power (tg) threshold
    LOGS_QUALITY = 10,       // network quality
    LOGS_TIME_CORRECTION = 11,
    LOGS_BLOCKING_RELAY = 12, // load-relay blocker
    LOGS_QUALITY_FOR_PERIOD = 13, // network quality for the billing period
    LOGS_ALL_TOGETHER = 14,
};
