/*
 * Defines the object behind lc_display, whose name the filter rules match.
 */
#include "display/log.h"

Q_LOGGING_CATEGORY(lc_display, "configurator.display")
