#include "pages/settings/period_send_profile_grb.h"

#include "common/spin_box_reading.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

PeriodSendProfileGrb::PeriodSendProfileGrb(QWidget *parent)
    : QGroupBox(tr("Период отправки профиля мгновенных значений, сек"), parent)
{
    setCheckable(true);
    setChecked(true);
    spin_period = new QSpinBox(this);
    spin_period->setRange(1, 65535);
    spin_period->setSingleStep(1);
    spin_period->setMinimumWidth(100);
    spin_period->setObjectName(QStringLiteral("spin_period"));
    track_read_value(spin_period);
    connect(spin_period, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        // A period entered on an unread group: the user sets the profile as sent.
        if (!isCheckable()) {
            set_tick_shown(true);
            set_send_enabled(true);
            state_held = true;
        }
        emit sgn_period_changed();
    });
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(spin_period);
    connect(this, &QGroupBox::toggled, this, &PeriodSendProfileGrb::checked_group_box);
}

void PeriodSendProfileGrb::set_send_interval(int seconds)
{
    show_clamped_value(spin_period, seconds);
    set_tick_shown(true);
    set_send_enabled(seconds != 0);
    state_held = true;
    emit sgn_period_changed();
}

void PeriodSendProfileGrb::clear_read_values()
{
    show_not_read(spin_period);
    // Whether the profile is sent was not read either: no tick until the meter or the user says
    // so; the period stays open to an entry.
    set_tick_shown(false);
    spin_period->setEnabled(true);
    state_held = false;
    emit sgn_period_changed();
}

void PeriodSendProfileGrb::set_tick_shown(bool shown)
{
    // Making the box checkable ticks it: that is no user's choice to act on.
    const bool was_blocked = blockSignals(true);
    setCheckable(shown);
    blockSignals(was_blocked);
}

bool PeriodSendProfileGrb::holds_period() const
{
    return isChecked() ? holds_value(spin_period) : state_held;
}

void PeriodSendProfileGrb::set_send_enabled(bool enabled)
{
    const bool was_blocked = blockSignals(true);
    setChecked(enabled);
    blockSignals(was_blocked);
    spin_period->setEnabled(enabled);
}

int PeriodSendProfileGrb::send_interval()
{
    if (!isChecked())
        return 0;
    if (spin_period->cleanText().isEmpty())
        spin_period->setValue(spin_period->minimum());
    return spin_period->value();
}

void PeriodSendProfileGrb::set_read_only(bool read_only)
{
    spin_period->setReadOnly(read_only);
}

void PeriodSendProfileGrb::checked_group_box(bool state)
{
    state_held = true;
    spin_period->setEnabled(state);
    if (state) {
        // The user is about to type a new period.
        spin_period->setFocus(Qt::OtherFocusReason);
        spin_period->clear();
    }
    emit sgn_period_changed();
}
