#pragma once

// One relay timer of the load control page.

#include <QMetaType>
#include <cstdint>

struct SchedulerParams
{
    uint8_t index = 0;
    uint8_t action = 0;
    uint32_t activation_time = 0; // seconds since 1970, UTC
    int32_t duration = 0;         // seconds
    int32_t interval = 0;         // seconds
};

Q_DECLARE_METATYPE(SchedulerParams)
