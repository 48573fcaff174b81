#include "pages/control/log.h"

Q_LOGGING_CATEGORY(lc_pages_control, "configurator.pages.control")
