#pragma once

// Real numbers from the forms turned into the integers the meter stores.

#include <cstdint>

// The nearest integer, halves away from zero, held in 32 bits: a value beyond that range
// saturates and NaN gives 0, so no conversion can overflow. Callers cut the result to the
// width of the value they send.
int32_t rounded_to_int32(double value);
