#include "modules/log.h"

Q_LOGGING_CATEGORY(lc_modules, "configurator.modules")
