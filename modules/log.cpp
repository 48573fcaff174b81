// The debug-line category of modules/; QT_LOGGING_RULES turns its lines on.

#include "modules/log.h"

Q_LOGGING_CATEGORY(lc_modules, "configurator.modules")
