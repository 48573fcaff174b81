/*
 * Defines the logging category behind the journal code's debug and warning lines.
 */
#include "journals/log.h"

Q_LOGGING_CATEGORY(lc_journals, "configurator.journals")
