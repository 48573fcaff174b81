/*
 * Shows the load-profile settings and decides when their values may be written. Setters fill the
 * controls from a read, and the write buttons emit signals on which the owner fetches the values
 * through the getters. Both buttons depend on write_enabled and on whether their own value was
 * read or entered; update_write_button combines the two and has to run after a change to either. A
 * read starts with clear_read_values, followed by the setters for what the meter returned.
 */
#include "pages/settings/power_profile_settings_wgt.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"
#include "pages/settings/list_send_data_tavro4_grb.h"
#include "pages/settings/period_send_profile_grb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PowerProfileSettingsWgt::PowerProfileSettingsWgt(QWidget *parent) : QWidget(parent)
{
    spin_interval = new QSpinBox(this);
    spin_interval->setRange(1, 60);
    spin_interval->setSingleStep(1);
    // Wide enough for "не прочитано", which the box shows until a meter sends its interval.
    spin_interval->setMinimumWidth(140);
    spin_interval->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    spin_interval->setObjectName(QStringLiteral("spin_interval"));
    track_read_value(spin_interval);
    btn_write_interval = new QPushButton(tr("Записать"), this);
    btn_write_interval->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    btn_write_interval->setObjectName(QStringLiteral("btn_write_interval"));
    btn_write_send_interval = new QPushButton(tr("Записать"), this);
    btn_write_send_interval->setObjectName(QStringLiteral("btn_write_send_interval"));
    period_group = new PeriodSendProfileGrb(this);
    period_group->setObjectName(QStringLiteral("period_group"));
    list_group = new ListSendDataTavro4Grb(this);
    list_group->setObjectName(QStringLiteral("list_group"));

    connect(spin_interval, qOverload<int>(&QSpinBox::valueChanged), this,
            &PowerProfileSettingsWgt::update_write_button);
    connect(btn_write_interval, &QPushButton::clicked, this,
            &PowerProfileSettingsWgt::sgn_write_power_profile);
    connect(btn_write_send_interval, &QPushButton::clicked, this,
            &PowerProfileSettingsWgt::sgn_write_send_interval);
    // A request raised by the group itself does not pass through the button, so the held check
    // that disables the button is repeated here.
    connect(period_group, &PeriodSendProfileGrb::sgn_write_send_interval, this, [this] {
        if (period_group->holds_period())
            emit sgn_write_send_interval();
    });
    // The group emits this when its period is set, cleared, typed or toggled. set_send_interval
    // below relies on it and does not refresh the button itself.
    connect(period_group, &PeriodSendProfileGrb::sgn_period_changed, this,
            &PowerProfileSettingsWgt::update_write_button);
    connect(list_group, &ListSendDataTavro4Grb::write_list_send_data_tavro4, this,
            &PowerProfileSettingsWgt::sgn_write_list_data_tavro4);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Интервал профиля нагрузки, мин"), this), 0, 0);
    grid->addWidget(spin_interval, 0, 1);
    grid->addWidget(btn_write_interval, 0, 2);
    grid->addWidget(period_group, 1, 0, 1, 2);
    grid->addWidget(btn_write_send_interval, 1, 2);
    // Column 5 is empty and takes the spare width, which keeps the fields and their buttons
    // together at the left.
    grid->setColumnStretch(5, 1);

    auto *list_row = new QHBoxLayout;
    list_row->addWidget(list_group);
    list_row->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Настройка профиля нагрузки"), this));
    layout->addLayout(grid);
    layout->addLayout(list_row);
    layout->addStretch();
}

void PowerProfileSettingsWgt::set_power_profile_interval(int minutes)
{
    show_clamped_value(spin_interval, minutes);
    // QSpinBox emits valueChanged only when the number differs. A read of 30 into a box already at
    // 30 could otherwise leave the button off.
    update_write_button();
}

// The number means something only while the box holds a value; the write button is off the rest of
// the time.
int PowerProfileSettingsWgt::power_profile_interval() const
{
    return spin_interval->value();
}

void PowerProfileSettingsWgt::set_send_interval(int seconds)
{
    period_group->set_send_interval(seconds);
}

// Not const, because a ticked group with an emptied box has its minimum, 1, written into it first.
// An unread group gives 0, the same as "not sent", so only holds_period tells the two apart.
int PowerProfileSettingsWgt::send_interval()
{
    return period_group->send_interval();
}

void PowerProfileSettingsWgt::set_list_send_flags(int mask)
{
    list_group->set_send_flags(mask);
}

int PowerProfileSettingsWgt::list_send_flags() const
{
    return list_group->send_flags();
}

void PowerProfileSettingsWgt::set_version_communication_soft(Version_Communication_Soft v)
{
    version = v;
    // 7.0 stays hidden although it is later than 6.11, so a single lower bound would not do: 6.10
    // and 7.0 hide the list, 6.11 and 7.1 show it. The write_list_send_data row in read_lists.cpp
    // follows the same rule and has to change with this one.
    const bool shown = (v.major == 6 && v.minor >= 11) || (v.major == 7 && v.minor >= 1) || v.major >= 8;
    list_group->setVisible(shown);
}

void PowerProfileSettingsWgt::clear_read_values()
{
    show_not_read(spin_interval);
    period_group->clear_read_values();
    list_group->clear_read_values();
    update_write_button();
}

void PowerProfileSettingsWgt::set_power_profile_interval_missing()
{
    // Affects the interval alone; the send period and its button keep their state.
    show_missing(spin_interval);
    update_write_button();
}

void PowerProfileSettingsWgt::update_write_button()
{
    btn_write_interval->setEnabled(write_enabled && holds_value(spin_interval));
    btn_write_send_interval->setEnabled(write_enabled && period_group->holds_period());
}

void PowerProfileSettingsWgt::set_write_enabled(bool enabled)
{
    write_enabled = enabled;
    update_write_button();
    list_group->setEnabled(enabled);
    // Read-only and not disabled, so the numbers stay legible and can still be selected while
    // writing is off.
    spin_interval->setReadOnly(!enabled);
    period_group->set_read_only(!enabled);
}

void PowerProfileSettingsWgt::set_send_interval_enabled(bool enabled)
{
    period_group->setEnabled(enabled);
}
