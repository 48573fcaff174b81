#include "modem/log.h"

Q_LOGGING_CATEGORY(lc_modem, "configurator.modem")
