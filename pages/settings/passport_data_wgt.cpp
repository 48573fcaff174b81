/*
 * Shows the nominal and maximum current and the two transformation ratios, and lets the user write
 * the last three. Values read from the meter come in through the setters, which also mark missing
 * or unread ones, and clicks go out as write_max_current and write_coeff_transform. Two enabled
 * flags and the state of the spin boxes decide whether writing is possible; update_write_buttons
 * works that out afresh after each change, so a new setter has to call it too.
 */
#include "pages/settings/passport_data_wgt.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCoreApplication>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The range starts at 1, so 0 cannot be typed in. The ratio setters take values up to 65535, above
// the 65000 limit used for their boxes, which is why they go through show_clamped_value.
QSpinBox *make_spin(int maximum, const char *name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(1, maximum);
    spin->setObjectName(QString::fromLatin1(name));
    return spin;
}
} // namespace

PassportDataWgt::PassportDataWgt(QWidget *parent) : QWidget(parent)
{
    line_nominal_current = new QLineEdit(this);
    line_nominal_current->setReadOnly(true);
    line_nominal_current->setObjectName(QStringLiteral("line_nominal_current"));
    spin_max_current = make_spin(120, "spin_max_current", this);
    btn_write_max_current = new QPushButton(tr("Записать"), this);
    btn_write_max_current->setObjectName(QStringLiteral("btn_write_max_current"));
    spin_coeff_i = make_spin(65000, "spin_coeff_i", this);
    spin_coeff_u = make_spin(65000, "spin_coeff_u", this);
    btn_write_coeffs = new QPushButton(tr("Записать"), this);
    btn_write_coeffs->setObjectName(QStringLiteral("btn_write_coeffs"));
    connect(btn_write_max_current, &QPushButton::clicked, this, &PassportDataWgt::write_max_current);
    connect(btn_write_coeffs, &QPushButton::clicked, this, &PassportDataWgt::write_coeff_transform);
    for (QSpinBox *spin : {spin_max_current, spin_coeff_i, spin_coeff_u}) {
        track_read_value(spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &PassportDataWgt::update_write_buttons);
    }

    QLabel *currents_heading = make_title_label(tr("Токи"), this);
    auto *nominal_caption = new QLabel(tr("Номинальный ток (А)"), this);
    auto *max_caption = new QLabel(tr("Максимальный ток (А)"), this);
    // Everything below the currents heading belongs in this list, captions and button included; a
    // widget left out would stay on screen when set_currents_visible hides the block.
    currents_block = {currents_heading, nominal_caption,  line_nominal_current,
                      max_caption,      spin_max_current, btn_write_max_current};

    auto *grid = new QGridLayout(this);
    grid->addWidget(make_title_label(tr("Паспортные данные"), this), 0, 0);
    grid->addWidget(currents_heading, 1, 0);
    grid->addWidget(nominal_caption, 2, 0);
    grid->addWidget(line_nominal_current, 2, 1);
    grid->addWidget(max_caption, 3, 0);
    grid->addWidget(spin_max_current, 3, 1);
    grid->addWidget(btn_write_max_current, 4, 1);
    grid->addWidget(make_title_label(tr("Коэффициенты трансформации"), this), 5, 0);
    grid->addWidget(new QLabel(tr("Коэффициент трансформации по току"), this), 6, 0);
    grid->addWidget(spin_coeff_i, 6, 1);
    grid->addWidget(new QLabel(tr("Коэффициент трансформации по напряжению"), this), 7, 0);
    grid->addWidget(spin_coeff_u, 7, 1);
    grid->addWidget(btn_write_coeffs, 8, 1);
    // The empty column and row take up the spare space and keep the form in the top left corner.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(12, 1);
}

void PassportDataWgt::set_nominal_current(uint16_t amperes)
{
    line_nominal_current->setText(QString::number(amperes));
}

void PassportDataWgt::set_max_current(int amperes)
{
    show_clamped_value(spin_max_current, amperes);
    // A spin box emits valueChanged only when its number differs. Reading the number already shown
    // would leave the buttons in their old state without this call.
    update_write_buttons();
}

int PassportDataWgt::max_current_value() const
{
    return spin_max_current->value();
}

void PassportDataWgt::set_coeff_transform_i(uint16_t ratio)
{
    show_clamped_value(spin_coeff_i, ratio);
    update_write_buttons();
}

void PassportDataWgt::set_coeff_transform_u(uint16_t ratio)
{
    show_clamped_value(spin_coeff_u, ratio);
    update_write_buttons();
}

int PassportDataWgt::coeff_transform_i_value() const
{
    return spin_coeff_i->value();
}

int PassportDataWgt::coeff_transform_u_value() const
{
    return spin_coeff_u->value();
}

void PassportDataWgt::set_currents_visible(bool visible)
{
    set_widgets_visible(currents_block, visible);
}

void PassportDataWgt::set_max_current_enabled(bool enabled)
{
    // The flag is remembered because the button also depends on the box holding a value, which may
    // arrive later. The box becomes read-only instead of disabled, unlike the ratio boxes.
    max_current_enabled = enabled;
    spin_max_current->setReadOnly(!enabled);
    update_write_buttons();
}

void PassportDataWgt::set_coeffs_enabled(bool enabled)
{
    coeffs_enabled = enabled;
    spin_coeff_i->setEnabled(enabled);
    spin_coeff_u->setEnabled(enabled);
    update_write_buttons();
}

void PassportDataWgt::clear_read_values()
{
    line_nominal_current->clear();
    // A placeholder is visible only while the line is empty, so the old text is cleared first.
    line_nominal_current->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    for (QSpinBox *spin : {spin_max_current, spin_coeff_i, spin_coeff_u})
        show_not_read(spin);
    update_write_buttons();
}

void PassportDataWgt::set_max_current_missing()
{
    show_missing(spin_max_current);
    update_write_buttons();
}

void PassportDataWgt::set_coeff_transform_i_missing()
{
    show_missing(spin_coeff_i);
    update_write_buttons();
}

void PassportDataWgt::set_coeff_transform_u_missing()
{
    show_missing(spin_coeff_u);
    update_write_buttons();
}

void PassportDataWgt::update_write_buttons()
{
    btn_write_max_current->setEnabled(max_current_enabled && holds_value(spin_max_current));
    // One button writes both ratios, so both must hold a value: with the current ratio read and
    // the voltage ratio missing, it stays disabled.
    btn_write_coeffs->setEnabled(coeffs_enabled && holds_value(spin_coeff_i) && holds_value(spin_coeff_u));
}
