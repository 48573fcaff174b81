#pragma once

// A communication firmware version, as the tests write it: ver(7, 6).

#include "common/types.h"

#include <cstdint>

inline Version_Communication_Soft ver(int major, int minor)
{
    return {int16_t(major), int16_t(minor)};
}
