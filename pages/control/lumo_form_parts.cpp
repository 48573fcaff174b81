/*
 * Creates the shared button and switch slider, and pairs a slider with a mark that tracks whether
 * its value is known. show_not_read resets the slider and raises the mark; show_read or a user
 * action lowers it.
 */
#include "pages/control/lumo_form_parts.h"

#include <QCoreApplication>
#include <QObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

QPushButton *make_write_button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QObject::tr("Записать"), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QSlider *make_switch_slider(QWidget *parent, const char *name)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 1);
    slider->setPageStep(1);
    slider->setFixedWidth(50);
    slider->setObjectName(QLatin1String(name));
    return slider;
}

SliderReadMark::SliderReadMark(QSlider *slider, const char *name, QWidget *parent)
    : QLabel(QCoreApplication::translate("SpinBoxReading", "не прочитано"), parent), slider(slider)
{
    setObjectName(QLatin1String(name));
    hide();
    // A click, a key or a drag: the user chose the position, even the one already shown.
    connect(slider, &QSlider::actionTriggered, this, [this] {
        show_read();
        emit entered();
    });
}

void SliderReadMark::show_not_read()
{
    value_held = false;
    {
        // Without the blocker, listeners to valueChanged would take this reset for a new value.
        // setValue does not emit actionTriggered, so the mark stays up.
        const QSignalBlocker quiet(slider);
        slider->setValue(slider->minimum());
    }
    show();
}

void SliderReadMark::show_read()
{
    value_held = true;
    hide();
}
