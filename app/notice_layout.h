#pragma once

// The fixed notices of the main window share one shape: 10-point labels above one button
// that closes the notice.

#include <QDialog>
#include <QStringList>

class QPushButton;

// Builds the labels (object names "label", "label_2", ...) and the button "btnOK" into a
// vertical layout; `centred` centres every widget horizontally.
QPushButton *build_notice(QDialog &dialog, const QStringList &lines, const QString &button_text, bool centred,
                          bool large_font);
// The label row above a row of stretch, button, stretch.
QPushButton *build_fixed_notice(QDialog &dialog, const QString &text);
