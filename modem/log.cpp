// The debug-line category of modem/; QT_LOGGING_RULES turns its lines on.

#include "modem/log.h"

Q_LOGGING_CATEGORY(lc_modem, "configurator.modem")
