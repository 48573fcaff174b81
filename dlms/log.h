#pragma once

#include <QLoggingCategory>

// Debug lines of dlms/; QT_LOGGING_RULES="configurator.dlms.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_dlms)
