#pragma once

#include <QLoggingCategory>

// Debug lines of common/; QT_LOGGING_RULES="configurator.common.debug=true" shows them.
Q_DECLARE_LOGGING_CATEGORY(lc_common)

// The program's default in a Release build: no folder writes debug lines. Rules given in
// QT_LOGGING_RULES (or QT_LOGGING_CONF) are applied after these, so they turn a folder's
// lines back on.
void switch_debug_lines_off();
