#pragma once

// Journal numbers of the event journals: 1 voltage, 2 current, 3 meter on/off and load-relay
// switching, 4 parameter programming, 5 external influences, 6 communication, 7 access
// control, 8 self-diagnostics, 9 reactive-power (tg) threshold, 10 network quality, 11 time
// correction, 12 load-relay blocker, 13 network quality for the billing period. 0 and 14 are
// views of the journal page only: every journal in its own table, and all in one table.

enum Logs : int {
    LOGS_ALL_SEPARATE = 0,
    LOGS_U = 1,
    LOGS_I = 2,
    LOGS_RELE = 3,
    LOGS_PROG = 4,
    LOGS_EXT = 5,
    LOGS_COM = 6,
    LOGS_ACCESS = 7,
    LOGS_DIAGNOS = 8,
    LOGS_TG_POW = 9,
    LOGS_QUALITY = 10,
    LOGS_TIME_CORRECTION = 11,
    LOGS_BLOCKING_RELAY = 12,
    LOGS_QUALITY_FOR_PERIOD = 13,
    LOGS_ALL_TOGETHER = 14,
};
