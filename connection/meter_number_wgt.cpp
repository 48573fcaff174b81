/*
 * Shows one labelled spin box and passes its number in and out.
 */
#include "connection/meter_number_wgt.h"

#include "connection/panel_style.h"

#include <QFormLayout>
#include <QSpinBox>

MeterNumberWgt::MeterNumberWgt(QWidget *parent) : QWidget(parent), number(new QSpinBox(this))
{
    set_panel_font(number);
    // A value given to set_value() is clamped to this range: 0 becomes 1. The top is the largest
    // int.
    number->setRange(1, 2147483647);
    number->setValue(7722279);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Номер счетчика"), number);
}

int MeterNumberWgt::value() const
{
    return number->value();
}

void MeterNumberWgt::set_value(int value)
{
    number->setValue(value);
}
