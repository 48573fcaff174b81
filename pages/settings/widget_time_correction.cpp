/*
 * Shows the correction in a spin box between a read and a write button. The widget does no
 * exchange itself: its signals ask the owner to read or write, and the owner passes a result in
 * through set_correction and fetches the entry through correction. The write button depends on two
 * conditions, the owner's permission and a held value, which update_write_button joins whenever
 * either may have changed.
 */
#include "pages/settings/widget_time_correction.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Widget_Time_Correction::Widget_Time_Correction(QWidget *parent) : QWidget(parent)
{
    btn_read = new QPushButton(tr("Считать"), this);
    btn_read->setObjectName(QStringLiteral("btn_read"));
    spin_correction = new QSpinBox(this);
    spin_correction->setRange(-60000, 60000);
    spin_correction->setSingleStep(100);
    spin_correction->setMinimumWidth(200);
    spin_correction->setObjectName(QStringLiteral("spin_correction"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    track_read_value(spin_correction);
    connect(spin_correction, qOverload<int>(&QSpinBox::valueChanged), this,
            &Widget_Time_Correction::update_write_button);
    // Runs after both buttons exist, because it ends in update_write_button, which reaches
    // btn_write.
    clear_read_values();
    connect(btn_read, &QPushButton::clicked, this, &Widget_Time_Correction::read_time_correction);
    connect(btn_write, &QPushButton::clicked, this, [this] {
        // A value never read nor entered is not written.
        if (has_correction())
            emit write_time_correction();
    });

    auto *row = new QHBoxLayout;
    row->addWidget(btn_read);
    row->addWidget(spin_correction);
    row->addWidget(btn_write);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Поправка точности хода часов, мсек/сут"), this));
    layout->addLayout(row);
    layout->addStretch();
}

void Widget_Time_Correction::set_correction(qint64 milliseconds_per_day)
{
    show_read_value(spin_correction, milliseconds_per_day);
    // Needed beside the valueChanged connection: QSpinBox emits nothing when the number stays the
    // same, as when 0 is read into a box already at 0.
    update_write_button();
}

bool Widget_Time_Correction::has_correction() const
{
    return holds_value(spin_correction);
}

// Returns the spin box's number whether or not it stands for a held value, so ask has_correction
// first.
int Widget_Time_Correction::correction() const
{
    return spin_correction->value();
}

void Widget_Time_Correction::set_editable(bool editable)
{
    spin_correction->setReadOnly(!editable);
}

void Widget_Time_Correction::set_write_enabled(bool enabled)
{
    write_enabled = enabled;
    update_write_button();
}

void Widget_Time_Correction::update_write_button()
{
    btn_write->setEnabled(write_enabled && has_correction());
}

void Widget_Time_Correction::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}

void Widget_Time_Correction::clear_read_values()
{
    show_not_read(spin_correction);
    update_write_button();
}
