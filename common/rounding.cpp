/*
 * Rounds first, then checks both limits before the cast, because converting an out-of-range double
 * to int32_t is undefined; 2.5 gives 3 and -2.5 gives -3.
 */
#include "common/rounding.h"

#include <cmath>
#include <limits>

int32_t rounded_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}
