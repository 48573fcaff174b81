/*
 * Holds the one definition of the category that log.h declares.
 */
#include "dlms/log.h"

Q_LOGGING_CATEGORY(lc_dlms, "configurator.dlms")
