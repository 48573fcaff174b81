#pragma once

#include <QLoggingCategory>

// Debug lines of profiles/; QT_LOGGING_RULES="configurator.profiles.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_profiles)
