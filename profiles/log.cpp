/*
 * Defines the logging category once for the code that includes the header.
 */
#include "profiles/log.h"

Q_LOGGING_CATEGORY(lc_profiles, "configurator.profiles")
