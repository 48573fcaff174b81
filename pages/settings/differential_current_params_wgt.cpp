/*
 * Shows two present values as read-only text and lets two thresholds be edited and written
 * together through one button. Read results arrive through the setters, and the owner collects the
 * thresholds with the getters after write_diff_current_params is emitted. Each path that changes a
 * threshold or the write permission ends in update_write_button, which alone decides the button's
 * state. A read cycle starts with clear_read_values and then calls, for each threshold, either its
 * setter or its missing variant.
 */
#include "pages/settings/differential_current_params_wgt.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

DifferentialCurrentParamsWgt::DifferentialCurrentParamsWgt(QWidget *parent) : QWidget(parent)
{
    line_current = new QLineEdit(this);
    line_current->setReadOnly(true);
    line_current->setObjectName(QStringLiteral("line_current"));
    line_percent_current = new QLineEdit(this);
    line_percent_current->setReadOnly(true);
    line_percent_current->setObjectName(QStringLiteral("line_percent_current"));
    spin_percent_threshold = new QSpinBox(this);
    spin_percent_threshold->setRange(0, 100);
    spin_percent_threshold->setObjectName(QStringLiteral("spin_percent_threshold"));
    spin_percent_threshold_by_time = new QSpinBox(this);
    spin_percent_threshold_by_time->setRange(1, 3600);
    spin_percent_threshold_by_time->setObjectName(QStringLiteral("spin_percent_threshold_by_time"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_write, &QPushButton::clicked, this, &DifferentialCurrentParamsWgt::write_diff_current_params);
    for (QSpinBox *spin : {spin_percent_threshold, spin_percent_threshold_by_time}) {
        track_read_value(spin);
        // Entering a value by hand can also complete the pair, so the button is checked on each
        // change and not just after a read.
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                &DifferentialCurrentParamsWgt::update_write_button);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(make_title_label(tr("Дифференциальный ток"), this), 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Дифференциальный ток, текущее значение (мА)"), this), 1, 0);
    grid->addWidget(line_current, 1, 1);
    grid->addWidget(new QLabel(tr("Дифференциальный ток, % от величины наибольшего тока. "
                                  "Текущее значение (%)"),
                               this),
                    2, 0);
    grid->addWidget(line_percent_current, 2, 1);
    // Wrapped, so that the note does not make the page wider than the window.
    auto *note = new QLabel(tr("Может принимать большие значения при малых "
                               "величинах фазного тока"),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, 2, 2);
    grid->addWidget(new QLabel(tr("Дифференциальный ток, % от величины наибольшего тока. "
                                  "Пороговое значение (%)"),
                               this),
                    3, 0);
    grid->addWidget(spin_percent_threshold, 3, 1);
    grid->addWidget(new QLabel(tr("Дифференциальный ток, % от величины наибольшего тока. "
                                  "Пороговое значение по времени (сек)"),
                               this),
                    4, 0);
    grid->addWidget(spin_percent_threshold_by_time, 4, 1);
    grid->addWidget(btn_write, 5, 1);
    // The note's column takes the spare width, and the empty row 6 below the button takes the
    // spare height, which keeps the form packed at the top.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
}

void DifferentialCurrentParamsWgt::set_current_value(int milliamperes)
{
    line_current->setText(QString::number(milliamperes));
}

void DifferentialCurrentParamsWgt::set_percent_current_value(int percent)
{
    line_percent_current->setText(QString::number(percent));
}

void DifferentialCurrentParamsWgt::set_percent_threshold(int percent)
{
    show_clamped_value(spin_percent_threshold, percent);
    // Called explicitly because valueChanged is not emitted when the value read equals the one
    // already in the box, for example 0 read into a box at 0.
    update_write_button();
}

void DifferentialCurrentParamsWgt::set_percent_threshold_by_time(int seconds)
{
    show_clamped_value(spin_percent_threshold_by_time, seconds);
    update_write_button();
}

int DifferentialCurrentParamsWgt::percent_threshold() const
{
    return spin_percent_threshold->value();
}

int DifferentialCurrentParamsWgt::percent_threshold_by_time() const
{
    return spin_percent_threshold_by_time->value();
}

void DifferentialCurrentParamsWgt::clear_read_values()
{
    for (QLineEdit *line : {line_current, line_percent_current}) {
        line->clear();
        // Looked up in the SpinBoxReading context, since tr() would search this class's context
        // instead. A placeholder shows only while the line is empty, so the next setText replaces
        // it without further cleanup.
        line->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    }
    show_not_read(spin_percent_threshold);
    show_not_read(spin_percent_threshold_by_time);
    update_write_button();
}

void DifferentialCurrentParamsWgt::set_percent_threshold_missing()
{
    show_missing(spin_percent_threshold);
    // Both thresholds go out in one write, so one missing threshold also blocks the other.
    update_write_button();
}

void DifferentialCurrentParamsWgt::set_percent_threshold_by_time_missing()
{
    show_missing(spin_percent_threshold_by_time);
    update_write_button();
}

void DifferentialCurrentParamsWgt::update_write_button()
{
    // All three conditions are needed: permission from the owner and a usable value in each box.
    // With 30 % read and the time still unread, the button stays off.
    btn_write->setEnabled(write_enabled && holds_value(spin_percent_threshold)
                          && holds_value(spin_percent_threshold_by_time));
}

void DifferentialCurrentParamsWgt::set_write_enabled(bool enabled)
{
    // Kept as a flag so that a later read, which also ends in update_write_button, cannot switch
    // the button back on while writing is disabled.
    write_enabled = enabled;
    update_write_button();
    // Read-only rather than disabled: the thresholds can still be viewed and selected, and the
    // setters still work.
    spin_percent_threshold->setReadOnly(!enabled);
    spin_percent_threshold_by_time->setReadOnly(!enabled);
}
