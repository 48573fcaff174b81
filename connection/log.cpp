/*
 * Defines the logging category behind the debug lines of connection/.
 */
#include "connection/log.h"

Q_LOGGING_CATEGORY(lc_connection, "configurator.connection")
