/*
 * Selects a combo box item by its data; among duplicates the first match wins.
 */
#include "common/combo_box.h"

#include <QComboBox>

bool select_by_data(QComboBox *combo, const QVariant &value)
{
    const int index = combo->findData(value);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}
