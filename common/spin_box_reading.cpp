#include "common/spin_box_reading.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
const char *const held_property = "holds_read_value";

// The user's own entry makes the box hold a value again.
void watch_edits(QSpinBox *spin)
{
    if (spin->property("watching_edits").toBool())
        return;
    spin->setProperty("watching_edits", true);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), spin, [spin] {
        spin->setSpecialValueText(QString());
        spin->setProperty(held_property, true);
    });
}

void show_text(QSpinBox *spin, const QString &text)
{
    watch_edits(spin);
    const QSignalBlocker quiet(spin);
    spin->setSpecialValueText(text);
    spin->setValue(spin->minimum());
    spin->setProperty(held_property, false);
}
} // namespace

void show_not_read(QSpinBox *spin)
{
    show_text(spin, QCoreApplication::translate("SpinBoxReading", "не прочитано"));
}

bool show_read_value(QSpinBox *spin, qint64 value)
{
    if (value < spin->minimum() || value > spin->maximum()) {
        show_text(spin, QCoreApplication::translate("SpinBoxReading", "вне диапазона: %1").arg(value));
        return false;
    }
    watch_edits(spin);
    const QSignalBlocker quiet(spin);
    spin->setSpecialValueText(QString());
    spin->setValue(int(value));
    spin->setProperty(held_property, true);
    return true;
}

bool holds_value(const QSpinBox *spin)
{
    const QVariant held = spin->property(held_property);
    return !held.isValid() || held.toBool();
}
