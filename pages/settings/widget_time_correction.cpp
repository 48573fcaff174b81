#include "pages/settings/widget_time_correction.h"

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
    spin_correction->setValue(0);
    spin_correction->setObjectName(QStringLiteral("spin_correction"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_read, &QPushButton::clicked, this, &Widget_Time_Correction::read_time_correction);
    connect(btn_write, &QPushButton::clicked, this, &Widget_Time_Correction::write_time_correction);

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

void Widget_Time_Correction::set_correction(int milliseconds_per_day)
{
    spin_correction->setValue(milliseconds_per_day);
}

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
    btn_write->setEnabled(enabled);
}

void Widget_Time_Correction::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}
