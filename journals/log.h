#pragma once

#include <QLoggingCategory>

// Debug lines of journals/; QT_LOGGING_RULES="configurator.journals.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_journals)
