#include "pages/settings/log.h"

Q_LOGGING_CATEGORY(lc_pages_settings, "configurator.pages.settings")
