// The debug-line category of pages/info/; QT_LOGGING_RULES turns its lines on.

#include "pages/info/log.h"

Q_LOGGING_CATEGORY(lc_pages_info, "configurator.pages.info")
