/*
 * Defines the logging category that the header declares, under the name that logging rules select.
 */
#include "app/log.h"

Q_LOGGING_CATEGORY(lc_app, "configurator.app")
