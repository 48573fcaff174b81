/*
 * Turns one offset in seconds into a radio choice plus day and hour boxes, and back again. Offset
 * 0 selects the end of the month, so the day and hour limits are arranged to keep a chosen day
 * from also giving 0. The radio state decides whether the boxes and the write button can be used,
 * combined with the flag kept by set_controls_enabled. The two buttons only emit signals; the
 * owner does the transfer and passes the result to set_billing_offset.
 */
#include "pages/settings/calculation_date_time_wgt.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const uint32_t SECONDS_PER_DAY = 86400;
const uint32_t SECONDS_PER_HOUR = 3600;
} // namespace

CalculationDateTimeWgt::CalculationDateTimeWgt(QWidget *parent) : QWidget(parent)
{
    btn_read = new QPushButton(tr("Считать"), this);
    btn_read->setObjectName(QStringLiteral("btn_read"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    spin_day = new QSpinBox(this);
    spin_day->setRange(1, 28);
    spin_day->setWrapping(true);
    spin_day->setObjectName(QStringLiteral("spin_day"));
    spin_hour = new QSpinBox(this);
    spin_hour->setRange(0, 23);
    spin_hour->setWrapping(true);
    spin_hour->setObjectName(QStringLiteral("spin_hour"));
    group = new QGroupBox(this);
    rb_end_of_month = new QRadioButton(tr("Конец месяца"), group);
    rb_end_of_month->setObjectName(QStringLiteral("rb_end_of_month"));
    rb_end_of_month->setChecked(true);
    rb_chosen_day = new QRadioButton(tr("Указанный день и час"), group);
    rb_chosen_day->setObjectName(QStringLiteral("rb_chosen_day"));
    auto *group_layout = new QVBoxLayout(group);
    group_layout->addWidget(rb_end_of_month);
    group_layout->addWidget(rb_chosen_day);

    connect(btn_read, &QPushButton::clicked, this, &CalculationDateTimeWgt::sgn_read_calc_date_time);
    connect(btn_write, &QPushButton::clicked, this, &CalculationDateTimeWgt::sgn_write_calc_date_time);
    connect(rb_end_of_month, &QRadioButton::clicked, this, &CalculationDateTimeWgt::radiobuttons_changed);
    connect(rb_chosen_day, &QRadioButton::clicked, this, &CalculationDateTimeWgt::radiobuttons_changed);
    // valueChanged fires for entered and for programmatic changes alike, so the hour minimum
    // follows the day in both cases.
    connect(spin_day, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CalculationDateTimeWgt::spDate_changed);

    auto *row = new QHBoxLayout;
    row->addWidget(group);
    row->addWidget(make_caption_label(tr("День:"), this));
    row->addWidget(spin_day);
    row->addWidget(make_caption_label(tr("Час:"), this));
    row->addWidget(spin_hour);
    row->addWidget(btn_read);
    row->addWidget(btn_write);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Расчетный день и час"), this));
    layout->addLayout(row);
    layout->addStretch();
}

void CalculationDateTimeWgt::set_billing_offset(uint32_t offset)
{
    // setChecked emits no clicked signal, so radiobuttons_changed does not run here; the boxes and
    // the write button keep their state until a click, clear_read_values or
    // set_controls_enabled(true).
    if (offset == 0) {
        rb_end_of_month->setChecked(true);
        spDate_changed(1);
        return;
    }
    rb_chosen_day->setChecked(true);
    // The boxes wrap, so a value beyond their range is held here instead.
    show_read_value(spin_day, int(qMin(offset / SECONDS_PER_DAY + 1, uint32_t(spin_day->maximum()))));
    // Called directly because valueChanged stays silent when the day box already held this value.
    // It has to precede the hour, whose lower limit depends on the day: 97200 gives day 2, hour 3,
    // while 1800 gives day 1, hour 0, which is raised to 1.
    spDate_changed(spin_day->value());
    show_read_value(spin_hour, qMax(int(offset % SECONDS_PER_DAY / SECONDS_PER_HOUR), spin_hour->minimum()));
}

int CalculationDateTimeWgt::billing_offset() const
{
    if (rb_end_of_month->isChecked())
        return 0;
    // Days count from 1, so day 2 at hour 3 is 86400 + 10800 = 97200. The largest result, day 28
    // at hour 23, is 2415600 and fits an int.
    return (spin_day->value() - 1) * int(SECONDS_PER_DAY) + spin_hour->value() * int(SECONDS_PER_HOUR);
}

void CalculationDateTimeWgt::clear_read_values()
{
    // An auto-exclusive group refuses to uncheck its checked button, so exclusivity is lifted
    // while both are cleared and then restored.
    for (QRadioButton *rb : {rb_end_of_month, rb_chosen_day})
        rb->setAutoExclusive(false);
    rb_end_of_month->setChecked(false);
    rb_chosen_day->setChecked(false);
    for (QRadioButton *rb : {rb_end_of_month, rb_chosen_day})
        rb->setAutoExclusive(true);
    show_not_read(spin_day);
    show_not_read(spin_hour);
    radiobuttons_changed();
}

void CalculationDateTimeWgt::set_controls_enabled(bool enabled)
{
    controls_enabled = enabled;
    btn_write->setEnabled(enabled && (rb_end_of_month->isChecked() || rb_chosen_day->isChecked()));
    group->setEnabled(enabled);
    spin_day->setEnabled(enabled);
    spin_hour->setEnabled(enabled);
    // The boxes were just enabled regardless of the choice; this narrows them again to the case
    // where a day is chosen.
    if (enabled)
        radiobuttons_changed();
}

void CalculationDateTimeWgt::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}

void CalculationDateTimeWgt::radiobuttons_changed()
{
    const bool chosen = rb_chosen_day->isChecked();
    spin_day->setEnabled(chosen);
    spin_hour->setEnabled(chosen);
    // With neither radio checked, as after clear_read_values, there is nothing to write and the
    // button stays off.
    btn_write->setEnabled(controls_enabled && (chosen || rb_end_of_month->isChecked()));
}

void CalculationDateTimeWgt::spDate_changed(int value)
{
    if (value != 1) {
        spin_hour->setMinimum(0);
        return;
    }
    // Raised first: a wrapping box would turn 0 below the new minimum into 23.
    if (spin_hour->value() < 1)
        spin_hour->setValue(1);
    spin_hour->setMinimum(1);
}
