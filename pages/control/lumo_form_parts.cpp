#include "pages/control/lumo_form_parts.h"

#include <QObject>
#include <QPushButton>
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
