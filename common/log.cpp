/*
 * Defines the logging category and silences debug lines by rule.
 */
#include "common/log.h"

Q_LOGGING_CATEGORY(lc_common, "configurator.common")

void switch_debug_lines_off()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=false"));
}
