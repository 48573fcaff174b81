#pragma once

#include <QLoggingCategory>

// Debug lines of app/; QT_LOGGING_RULES="configurator.app.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_app)
