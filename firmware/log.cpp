#include "firmware/log.h"

Q_LOGGING_CATEGORY(lc_firmware, "configurator.firmware")
