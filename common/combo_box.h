#pragma once

// Choices are selected by the value their item carries, never by a shifted index.

#include <QVariant>

class QComboBox;

// Selects the item whose data equals value; false, and the choice kept, when there is none.
bool select_by_data(QComboBox *combo, const QVariant &value);
