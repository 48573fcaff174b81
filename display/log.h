#pragma once

#include <QLoggingCategory>

// Debug lines of display/; QT_LOGGING_RULES="configurator.display.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_display)
