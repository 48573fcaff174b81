// The debug-line category of pages/settings/; QT_LOGGING_RULES turns its lines on.

#include "pages/settings/log.h"

Q_LOGGING_CATEGORY(lc_pages_settings, "configurator.pages.settings")
