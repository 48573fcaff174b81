#pragma once

#include <QLoggingCategory>

// Debug lines of connection/; QT_LOGGING_RULES="configurator.connection.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_connection)
