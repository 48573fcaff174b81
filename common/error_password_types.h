#pragma once

// Password errors shown to the user by the main window.

#include <QMetaType>

enum ErrorPasswordTypes : int {
    ERROR_PASSWORD_WRONG = 0,         // the meter refused the association
    ERROR_PASSWORD_LENGTH = 1,        // meter password empty or longer than 16 characters
    ERROR_PASSWORD_SERVICE = 2,       // service password matches none of the configured ones
};

Q_DECLARE_METATYPE(ErrorPasswordTypes)
