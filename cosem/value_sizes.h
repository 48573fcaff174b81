#pragma once
// What the value storage shares with the A-XDR codec inside cosem/: the content size of a type.
#include <cstddef>

#include "cosem/enums.h"

namespace cosem {

// Content size of a fixed-size type; 0 for the others.
size_t FixedSize(DLMS_DATA_TYPE t);

}  // namespace cosem
