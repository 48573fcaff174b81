#pragma once

// The connections the main window makes, as one table in the order they are made: W1-W12,
// P1-P13, the identification reader's rows I1-I87, then W13-W226 (the last range runs to the
// table's end). Slots connected to one signal run in the order of connection, so the order is
// part of the behaviour.

#include <QMetaObject>
#include <Qt>
#include <vector>

class MainWindow;

struct WiringRow
{
    using Connect = QMetaObject::Connection (*)(MainWindow &window, Qt::ConnectionType type);

    const char *id; // "W53", "P7", "I12"
    Qt::ConnectionType type; // as the row says: auto, direct or queued
    const char *what; // "sender.signal > receiver.slot", field names of the window
    Connect connect;
};

const std::vector<WiringRow> &main_window_wiring();
