#pragma once

// File names from a save dialog: a name typed without a suffix takes the one of the filter the
// user chose.

#include <QString>

// The first suffix a dialog filter offers, without its dot: "MS Excel (*.xlsx)" gives "xlsx";
// empty when it offers none.
QString filter_suffix(const QString &filter);

// `path` with the suffix of `chosen_filter` added when it has none; a name with a suffix, or
// an empty one (a cancelled dialog), is returned as it is.
QString with_filter_suffix(const QString &path, const QString &chosen_filter);
