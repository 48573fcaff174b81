/*
 * Defines the constant table that gives a command's code by number.
 */
#include "modem/shared_command_codes.h"

const std::map<int, QString> shared_command_codes = {
    {3, QStringLiteral("DA16F9B2")},
};
