/*
 * Edits six power-quality settings, each with its own write button, and shows two read-only
 * results. Rows 1 to 4 pass through a scale factor read from the meter: setters multiply the raw
 * value by it and getters divide by it again. A read therefore runs in the order
 * clear_read_values, scalers, then values. The buttons follow from what the boxes hold, which
 * factors have arrived and the owner's permission, all combined in update_write_buttons.
 */
#include "pages/settings/electricity_quality_indicators_widget.h"

#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"
#include "pages/settings/log.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
QSpinBox *make_spin(int minimum, int maximum, const char *name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setObjectName(QString::fromLatin1(name));
    return spin;
}

QLineEdit *make_result_line(const char *name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setReadOnly(true);
    line->setAlignment(Qt::AlignRight);
    line->setObjectName(QString::fromLatin1(name));
    // Some extra width beyond the size hint leaves room for long counts.
    line->setMinimumWidth(line->sizeHint().width() + 30);
    return line;
}
} // namespace

ElectricityQualityIndicatorsWidget::ElectricityQualityIndicatorsWidget(QWidget *parent) : QWidget(parent)
{
    spin_matched_voltage = make_spin(5, 500, "spin_matched_voltage", this);
    spin_power_interrupt = make_spin(0, 325, "spin_power_interrupt", this);
    spin_overvoltage = make_spin(15, 325, "spin_overvoltage", this);
    spin_low_voltage = make_spin(30, 325, "spin_low_voltage", this);
    spin_over_tg = new QDoubleSpinBox(this);
    spin_over_tg->setRange(0.1, 1000);
    spin_over_tg->setSingleStep(0.1);
    spin_over_tg->setDecimals(2);
    spin_over_tg->setObjectName(QStringLiteral("spin_over_tg"));
    spin_nonsymmetry = make_spin(0, 100, "spin_nonsymmetry", this);
    line_total_deviation = make_result_line("line_total_deviation", this);
    line_overvoltage_count = make_result_line("line_overvoltage_count", this);

    auto *grid = new QGridLayout;
    // The captions, widgets and signals here and the boxes in row_writable are matched by row
    // index, so a row must be moved in all of them together. Rows 0 to 5 can be written; rows 6
    // and 7 are results without a button.
    const QString row_captions[] = {
        tr("Согласованное напряжение (В)"),
        tr("Пороговое напряжение для фиксации перерыва питания (В)"),
        tr("Порог для фиксации перенапряжения (В)"),
        tr("Порог для фиксации провала напряжения (В)"),
        tr("Порог для фиксации превышения тангенса нагрузки"),
        tr("Порог для фиксации коэффициента несимметрии напряжений (%)"),
        tr("Суммарное время отклонения напряжения за расчётный период (сек)"),
        tr("Количество перенапряжений за расчётный период"),
    };
    QWidget *const values[]
        = {spin_matched_voltage, spin_power_interrupt, spin_overvoltage,     spin_low_voltage,
           spin_over_tg,         spin_nonsymmetry,     line_total_deviation, line_overvoltage_count};
    using Signal = void (ElectricityQualityIndicatorsWidget::*)();
    const Signal signals_of_rows[] = {
        &ElectricityQualityIndicatorsWidget::write_matched_voltage,
        &ElectricityQualityIndicatorsWidget::write_ThresholdVoltageForFixingPowerInterrut,
        &ElectricityQualityIndicatorsWidget::write_ThreasholdFixingOvervoltage,
        &ElectricityQualityIndicatorsWidget::write_ThresholdFixingLowVoltage,
        &ElectricityQualityIndicatorsWidget::write_ThresholdFixingOverTg,
        &ElectricityQualityIndicatorsWidget::write_ThresholdFixingKoeffNonsymmetricVoltages,
    };
    for (int row = 0; row < 8; ++row) {
        QLabel *caption = make_caption_label(row_captions[row], this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(values[row], row, 1);
        if (row < 6) {
            auto *button = new QPushButton(tr("Записать"), this);
            button->setObjectName(QStringLiteral("btn_write_%1").arg(row));
            // Copied out of the local array, which is gone by the time the button is clicked; the
            // lambda holds the member pointer by value.
            const Signal write = signals_of_rows[row];
            connect(button, &QPushButton::clicked, this, [this, write, row] {
                // Checked again at the click, so the signal goes out only if the row still holds a
                // value and its factor.
                if (row_writable(row))
                    emit(this->*write)();
            });
            grid->addWidget(button, row, 2);
            write_buttons << button;
            rows[row] = {caption, values[row], button};
        }
    }
    for (QSpinBox *spin :
         {spin_matched_voltage, spin_power_interrupt, spin_overvoltage, spin_low_voltage, spin_nonsymmetry}) {
        track_read_value(spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                &ElectricityQualityIndicatorsWidget::update_write_buttons);
    }
    track_read_value(spin_over_tg);
    connect(spin_over_tg, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ElectricityQualityIndicatorsWidget::update_write_buttons);
    grid->setColumnStretch(3, 1);
    // Must come after the loop that fills write_buttons: it ends in update_write_buttons, which
    // would find no buttons earlier and leave the new ones enabled, as Qt creates them.
    clear_read_values();
    // Factor 0 belongs to row 1, hence the shift by one. The texts are kept for
    // missing_scaler_text because row_captions is local.
    for (int which = 0; which < FACTOR_COUNT; ++which)
        captions[which] = row_captions[which + 1];

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Показатели качества электроэнергии"), this));
    layout->addLayout(grid);
    layout->addStretch();
}

void ElectricityQualityIndicatorsWidget::clear_read_values()
{
    for (QSpinBox *spin :
         {spin_matched_voltage, spin_power_interrupt, spin_overvoltage, spin_low_voltage, spin_nonsymmetry})
        show_not_read(spin);
    show_not_read(spin_over_tg);
    for (QLineEdit *line : {line_total_deviation, line_overvoltage_count}) {
        line->clear();
        line->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    }
    // The factors go together with the values, so that a factor from an earlier read is not
    // applied to the next one. This also refreshes the buttons.
    clear_scalers();
}

void ElectricityQualityIndicatorsWidget::set_matched_voltage_missing()
{
    show_missing(spin_matched_voltage);
    update_write_buttons();
}

void ElectricityQualityIndicatorsWidget::set_nonsymmetry_threshold_missing()
{
    show_missing(spin_nonsymmetry);
    update_write_buttons();
}

bool ElectricityQualityIndicatorsWidget::row_writable(int row) const
{
    // Pins the first and last factor, because the code below finds a row's factor as row - 1: row
    // 4, the load tangent, uses factor_read[3].
    static_assert(POWER_INTERRUPT == 0 && OVER_TG == 3, "rows 1 to 4 are scaled by factors 0 to 3");
    QAbstractSpinBox *const boxes[] = {spin_matched_voltage, spin_power_interrupt, spin_overvoltage,
                                       spin_low_voltage,     spin_over_tg,         spin_nonsymmetry};
    const bool scaled = row >= 1 && row <= 4;
    return holds_value(boxes[row]) && (!scaled || factor_read[row - 1]);
}

// A row writes what it holds, read or entered, and a scaled row only once its factor came from
// this meter: the write could send nothing else.
void ElectricityQualityIndicatorsWidget::update_write_buttons()
{
    for (int row = 0; row < write_buttons.size(); ++row)
        write_buttons[row]->setEnabled(write_enabled && row_writable(row));
}

void ElectricityQualityIndicatorsWidget::set_matched_voltage(uint16_t raw)
{
    // Integer division drops the part below one volt: 23050 shows as 230, and matched_voltage_raw
    // then returns 23000.
    show_read_value(spin_matched_voltage, raw / 100);
    update_write_buttons();
}

int ElectricityQualityIndicatorsWidget::matched_voltage_raw() const
{
    return spin_matched_voltage->value() * 100;
}

void ElectricityQualityIndicatorsWidget::store_factor(Factor which, float factor)
{
    // Every getter divides by the factor.
    if (factor == 0.0f || !std::isfinite(factor)) {
        qCWarning(lc_pages_settings) << "scale factor" << factor << "refused for threshold" << int(which)
                                     << "- keeping" << factors[which];
        return;
    }
    factors[which] = factor;
    factor_read[which] = true;
    update_write_buttons();
}

void ElectricityQualityIndicatorsWidget::clear_scalers()
{
    for (int which = 0; which < FACTOR_COUNT; ++which) {
        // 1 keeps the getters' division defined before a factor arrives; factor_read is what tells
        // this default from a factor of 1 that was really read.
        factors[which] = 1.0f;
        factor_read[which] = false;
    }
    update_write_buttons();
}

// An empty text means the factor is present; otherwise the message names the threshold by its row
// caption.
QString ElectricityQualityIndicatorsWidget::missing_scaler_text(Factor which) const
{
    if (factor_read[which])
        return {};
    return tr("Масштабный коэффициент не прочитан из ПУ: \"%1\". Прочитайте страницу перед записью.")
        .arg(captions[which]);
}

void ElectricityQualityIndicatorsWidget::set_power_interrupt_scaler(float factor)
{
    store_factor(POWER_INTERRUPT, factor);
}

void ElectricityQualityIndicatorsWidget::set_overvoltage_scaler(float factor)
{
    store_factor(OVERVOLTAGE, factor);
}

void ElectricityQualityIndicatorsWidget::set_low_voltage_scaler(float factor)
{
    store_factor(LOW_VOLTAGE, factor);
}

void ElectricityQualityIndicatorsWidget::set_over_tg_scaler(float factor)
{
    store_factor(OVER_TG, factor);
}

namespace {
// Truncated toward zero; a value outside the box's range is shown as such. A scaler's factor
// is a power of ten held as a float (0.01 as 0.0099999998): it is taken as that power, or
// 25300 at 0.01 would show 252.
qint64 scaled(uint16_t raw, float factor)
{
    double f = double(factor);
    // The logarithm exists only for positive factors; a negative one is used as it is.
    if (f > 0) {
        const double power = std::pow(10.0, std::round(std::log10(f)));
        // The tolerance is relative, so it suits small and large powers alike. The float 0.01 is
        // about 2e-10 off and is replaced, so 25300 gives 253; a factor of 0.5 is compared with 1,
        // fails the test and stays 0.5.
        if (std::fabs(f - power) <= 1e-6 * power)
            f = power;
    }
    const double v = std::trunc(double(raw) * f);
    // Bounded before the cast, because converting a double that does not fit the integer type is
    // undefined; a very large factor could produce one.
    return qint64(qBound(-1e15, v, 1e15));
}
} // namespace

void ElectricityQualityIndicatorsWidget::set_power_interrupt_threshold(uint16_t raw)
{
    // Uses the factor stored at this moment. Storing a factor later does not rescale a value
    // already shown, so set_power_interrupt_scaler has to be called first; the other scaled
    // setters follow the same rule.
    show_read_value(spin_power_interrupt, scaled(raw, factors[POWER_INTERRUPT]));
    update_write_buttons();
}

void ElectricityQualityIndicatorsWidget::set_overvoltage_threshold(uint16_t raw)
{
    show_read_value(spin_overvoltage, scaled(raw, factors[OVERVOLTAGE]));
    update_write_buttons();
}

void ElectricityQualityIndicatorsWidget::set_low_voltage_threshold(uint16_t raw)
{
    show_read_value(spin_low_voltage, scaled(raw, factors[LOW_VOLTAGE]));
    update_write_buttons();
}

double ElectricityQualityIndicatorsWidget::power_interrupt_threshold() const
{
    // Reverses the scaling with the float factor itself, not the exact power of ten, and does not
    // round: 253 at 0.01 gives about 25300.0006. Any rounding is left to the caller.
    return spin_power_interrupt->value() / double(factors[POWER_INTERRUPT]);
}

double ElectricityQualityIndicatorsWidget::overvoltage_threshold() const
{
    return spin_overvoltage->value() / double(factors[OVERVOLTAGE]);
}

int ElectricityQualityIndicatorsWidget::low_voltage_threshold() const
{
    return int(std::trunc(spin_low_voltage->value() / double(factors[LOW_VOLTAGE])));
}

void ElectricityQualityIndicatorsWidget::set_over_tg_threshold(float raw)
{
    // Multiplied without truncation, since this threshold is fractional. The box works with two
    // decimals, so over_tg_threshold cannot return finer steps than that before its division.
    show_read_value(spin_over_tg, double(raw) * double(factors[OVER_TG]));
    update_write_buttons();
}

float ElectricityQualityIndicatorsWidget::over_tg_threshold() const
{
    return float(spin_over_tg->value() / double(factors[OVER_TG]));
}

void ElectricityQualityIndicatorsWidget::set_nonsymmetry_threshold(uint16_t percent)
{
    // Already a percentage, so no factor takes part, and row 5 can be written as soon as the box
    // holds a value.
    show_read_value(spin_nonsymmetry, percent);
    update_write_buttons();
}

int ElectricityQualityIndicatorsWidget::nonsymmetry_threshold() const
{
    return spin_nonsymmetry->value();
}

void ElectricityQualityIndicatorsWidget::set_total_deviation_time(uint32_t seconds)
{
    line_total_deviation->setText(QString::number(seconds));
}

void ElectricityQualityIndicatorsWidget::set_overvoltage_count(uint32_t count)
{
    line_overvoltage_count->setText(QString::number(count));
}

void ElectricityQualityIndicatorsWidget::set_meter_type(Meter_type type)
{
    // Only stored: the visible rows do not change until the next set_thresholds_visible, so the
    // type has to be set before that call.
    meter_type = type;
}

void ElectricityQualityIndicatorsWidget::set_matched_voltage_visible(bool visible)
{
    set_widgets_visible(rows[0], visible);
}

void ElectricityQualityIndicatorsWidget::set_thresholds_visible(bool visible)
{
    for (int row = 1; row <= 4; ++row)
        set_widgets_visible(rows[row], visible);
    // Unbalance compares the voltages of several phases, so this row appears only for a
    // three-phase meter, even when the other thresholds are shown.
    set_widgets_visible(rows[5], visible && meter_type == METER_TYPE_3PH);
}

void ElectricityQualityIndicatorsWidget::set_write_enabled(bool enabled)
{
    // Remembered so that values or factors arriving later refresh the buttons without overriding
    // the owner's choice.
    write_enabled = enabled;
    update_write_buttons();
    // The list is typed by the common base class because it mixes integer and fractional boxes;
    // setReadOnly belongs to that base.
    for (QAbstractSpinBox *spin : std::initializer_list<QAbstractSpinBox *>{
             spin_matched_voltage, spin_power_interrupt, spin_overvoltage, spin_low_voltage, spin_over_tg,
             spin_nonsymmetry})
        spin->setReadOnly(!enabled);
}
