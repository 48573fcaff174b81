#include "pages/info/log.h"

Q_LOGGING_CATEGORY(lc_pages_info, "configurator.pages.info")
