// The debug-line category of pages/control/; QT_LOGGING_RULES turns its lines on.

#include "pages/control/log.h"

Q_LOGGING_CATEGORY(lc_pages_control, "configurator.pages.control")
