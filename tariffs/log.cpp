#include "tariffs/log.h"

Q_LOGGING_CATEGORY(lc_tariffs, "configurator.tariffs")
