#pragma once

#include <QMetaType>

// Link mode of the v5 USB radio modem.
enum DisplayConnectorMode : int {
    DISPLAY_MODE_AT_COMMAND = 0,
    DISPLAY_MODE_TRANSPARENT = 1,
};

Q_DECLARE_METATYPE(DisplayConnectorMode)
