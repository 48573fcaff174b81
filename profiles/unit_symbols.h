#pragma once

// The symbol of a COSEM unit (the enum of a register's scaler_unit) as the pages write units
// ("Вт", "кВт.ч" style), translated; empty for a count, "other" and units the table lacks.

#include <QString>

QString unit_symbol(int unit);
