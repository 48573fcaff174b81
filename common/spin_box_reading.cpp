/*
 * Shows meter readings in spin boxes and keeps, as dynamic properties on each box, whether it
 * holds a real value. show_text and show_value change the box with its signals blocked, so the
 * handler connected by watch_edits reacts only to changes made elsewhere. That handler clears the
 * special text and marks the value held unless the object is missing; holds_value reports the
 * result.
 */
#include "common/spin_box_reading.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
const char *const held_property = "holds_read_value";
const char *const missing_property = "object_missing";

// Qt forgets its cached size hint when the special-value text changes but tells no layout, so
// the box would keep the width of its numbers and cut the text.
void set_special_text(QAbstractSpinBox *spin, const QString &text)
{
    spin->setSpecialValueText(text);
    spin->updateGeometry();
}

// The user's own entry makes the box hold a value again.
template <class Box, class Value>
void watch_edits(Box *spin)
{
    // One connection per box: every show function comes through here, and repeats must not stack
    // handlers.
    if (spin->property("watching_edits").toBool())
        return;
    spin->setProperty("watching_edits", true);
    QObject::connect(spin, qOverload<Value>(&Box::valueChanged), spin, [spin] {
        set_special_text(spin, QString());
        spin->setProperty(held_property, !spin->property(missing_property).toBool());
    });
}

template <class Box, class Value>
void show_text(Box *spin, const QString &text)
{
    watch_edits<Box, Value>(spin);
    // Unblocked, setValue could run the edit handler, which would erase the text and mark the box
    // as held.
    const QSignalBlocker quiet(spin);
    set_special_text(spin, text);
    // Qt displays the special text only while the value equals the minimum.
    spin->setValue(spin->minimum());
    spin->setProperty(held_property, false);
    spin->setProperty(missing_property, false);
}

template <class Box, class Value, class Read>
bool show_value(Box *spin, Read value)
{
    // Written as a negated test so that NaN, which fails both comparisons, also counts as out of
    // range. The check precedes the narrowing to Value: with a range of 0..100, 4294967297 is
    // rejected here instead of being cast to 1.
    if (!(value >= spin->minimum() && value <= spin->maximum())) {
        show_text<Box, Value>(spin,
                              QCoreApplication::translate("SpinBoxReading", "вне диапазона: %1").arg(value));
        return false;
    }
    watch_edits<Box, Value>(spin);
    const QSignalBlocker quiet(spin);
    set_special_text(spin, QString());
    spin->setValue(Value(value));
    spin->setProperty(held_property, true);
    spin->setProperty(missing_property, false);
    return true;
}

QString not_read_text()
{
    return QCoreApplication::translate("SpinBoxReading", "не прочитано");
}
} // namespace

void track_read_value(QSpinBox *spin)
{
    watch_edits<QSpinBox, int>(spin);
}

void track_read_value(QDoubleSpinBox *spin)
{
    watch_edits<QDoubleSpinBox, double>(spin);
}

void show_not_read(QSpinBox *spin)
{
    show_text<QSpinBox, int>(spin, not_read_text());
}

void show_not_read(QDoubleSpinBox *spin)
{
    show_text<QDoubleSpinBox, double>(spin, not_read_text());
}

void show_missing(QSpinBox *spin)
{
    show_not_read(spin);
    // Must follow show_not_read, which resets this flag.
    spin->setProperty(missing_property, true);
}

void show_missing(QDoubleSpinBox *spin)
{
    show_not_read(spin);
    spin->setProperty(missing_property, true);
}

bool show_read_value(QSpinBox *spin, qint64 value)
{
    return show_value<QSpinBox, int>(spin, value);
}

void show_clamped_value(QSpinBox *spin, qint64 value)
{
    // After clamping, the range check in show_value passes, so its result needs no look.
    show_value<QSpinBox, int>(spin, qBound<qint64>(spin->minimum(), value, spin->maximum()));
}

bool show_read_value(QDoubleSpinBox *spin, double value)
{
    return show_value<QDoubleSpinBox, double>(spin, value);
}

bool holds_value(const QAbstractSpinBox *spin)
{
    const QVariant held = spin->property(held_property);
    // A box no show function or edit has touched lacks the property and counts as holding its
    // value.
    return !held.isValid() || held.toBool();
}

void show_not_read(QCheckBox *box)
{
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
}

bool holds_value(const QCheckBox *box)
{
    return box->checkState() != Qt::PartiallyChecked;
}
