#pragma once

// A spin box that shows a value read from the meter. Until a value is read, and when the
// meter's value lies outside the box's range, the box says so with its special-value text
// ("не прочитано", "вне диапазона: N", shown at its minimum) instead of a default or a
// clamped number that would look as if read; a value the user then enters is held again.

#include <QtGlobal>

class QAbstractSpinBox;
class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

// Follows the user's entries from now on; a box whose value changes is shown to hold it before
// any later slot of valueChanged runs.
void track_read_value(QSpinBox *spin);
void track_read_value(QDoubleSpinBox *spin);
void show_not_read(QSpinBox *spin);
void show_not_read(QDoubleSpinBox *spin);
// The meter said it has no such object: the box says it was not read, and no entry makes it
// hold a value to write (a write to the object would only be refused), until the next read.
void show_missing(QSpinBox *spin);
void show_missing(QDoubleSpinBox *spin);
// The value when it lies in the range (true); else the out-of-range text (false).
bool show_read_value(QSpinBox *spin, qint64 value);
bool show_read_value(QDoubleSpinBox *spin, double value);
// The value, clamped into the range, held as read (for boxes whose values are clamped).
void show_clamped_value(QSpinBox *spin, qint64 value);
// False while the box shows one of those texts, or its object is missing.
bool holds_value(const QAbstractSpinBox *spin);
// A check box has no empty look: half-checked until the meter's answer or the user sets it.
void show_not_read(QCheckBox *box);
bool holds_value(const QCheckBox *box);
