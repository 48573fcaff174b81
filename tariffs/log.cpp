// The debug-line category of tariffs/; QT_LOGGING_RULES turns its lines on.

#include "tariffs/log.h"

Q_LOGGING_CATEGORY(lc_tariffs, "configurator.tariffs")
