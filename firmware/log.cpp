// The debug-line category of firmware/; QT_LOGGING_RULES turns its lines on.

#include "firmware/log.h"

Q_LOGGING_CATEGORY(lc_firmware, "configurator.firmware")
