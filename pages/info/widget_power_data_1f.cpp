/*
 * Builds a table of thirteen captioned read-only fields and fills it from the buffer of a
 * single-phase meter. The base class supplies the read and the decoding into cells; show_buffer()
 * puts each known cell in its row and then works out the differential current, the power factor
 * and the reactive to active ratio. The voltage deviation is added separately, from the voltage
 * text already on display, so the buffer has to be shown first. Row numbers tie everything
 * together: a row's caption and field both sit at index row - 1 of their lists.
 */
#include "pages/info/widget_power_data_1f.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
constexpr int tab_number = 3; // the meter tab of this page
// In amperes, while the raw reading is in thousandths: with a neutral reading present, a raw phase
// current of 749 shows the note and 750 hides it.
constexpr float small_phase_current = 0.75f; // below it the differential share is unreliable

// Numbering starts at 1 because grid row 0 holds the headings. The values must stay consecutive,
// as the constructor loops from the first to the last and indexes the lists by row - 1.
enum Row {
    ROW_VOLTAGE = 1,
    ROW_CURRENT,
    ROW_NEUTRAL_CURRENT,
    ROW_POWER_FACTOR,
    ROW_FREQUENCY,
    ROW_APPARENT_POWER,
    ROW_ACTIVE_POWER,
    ROW_REACTIVE_POWER,
    ROW_DIFFERENTIAL_MA,
    ROW_DIFFERENTIAL_PERCENT,
    ROW_RATIO,
    ROW_VOLTAGE_DEVIATION,
    ROW_FREQUENCY_DEVIATION,
};
} // namespace

widget_power_data_1f::widget_power_data_1f(QWidget *parent) : InstantaneousValuesPage(tab_number, parent)
{
    setObjectName(QStringLiteral("widget_power_data_1f"));
    setWindowTitle(tr("Мгновенные показания 1ф"));
    note_label = new QLabel(tr("Может принимать большие значения при малых величинах фазного тока."));
    note_label->setObjectName(QStringLiteral("note_label"));
    // An explicitly hidden child stays hidden when its page is shown, so the note appears only
    // once show_buffer() asks for it.
    note_label->hide();

    auto *grid = new QGridLayout;
    grid->setAlignment(Qt::AlignLeft);
    // The empty column 3 takes the spare width, which keeps the table and the note together on the
    // left.
    grid->setColumnStretch(3, 1);
    auto *parameter = new QLabel(tr("Параметр"));
    auto *value = new QLabel(tr("Значение"));
    parameter->setAlignment(Qt::AlignCenter);
    value->setAlignment(Qt::AlignCenter);
    grid->addWidget(parameter, 0, 0);
    grid->addWidget(value, 0, 1);
    // The order must match Row: texts[0] belongs to ROW_VOLTAGE and texts[12] to
    // ROW_FREQUENCY_DEVIATION. A new row needs its text at the same place, or the captions after
    // it shift.
    const QString texts[] = {
        tr("Напряжение (В):"),
        tr("Ток (А):"),
        tr("Ток нулевого провода (A):"),
        tr("Коэффициент мощности (cos ") + QChar(0x03C6) + QStringLiteral("):"),
        tr("Частота сети (Гц):"),
        tr("Полная мощность (ВА):"),
        tr("Активная мощность (Вт):"),
        tr("Реактивная мощность (Вар):"),
        tr("Дифференциальный ток (мА)"),
        tr("Дифференциальный ток, % от фазного тока"),
        tr("Соотношение потребления реактивной и активной мощности (tg") + QChar(0x03C6) + QStringLiteral(")"),
        tr("Отклонение напряжения (%)"),
        tr("Отклонение частоты (Гц)"),
    };
    for (int row = ROW_VOLTAGE; row <= ROW_FREQUENCY_DEVIATION; ++row) {
        auto *cap = new QLineEdit(texts[row - 1]);
        cap->setReadOnly(true);
        cap->setAlignment(Qt::AlignRight);
        cap->setMinimumWidth(cap->fontMetrics().horizontalAdvance(cap->text()) + 14);
        auto *field = new QLineEdit;
        field->setReadOnly(true);
        field->setObjectName(QStringLiteral("value_row_%1").arg(row));
        grid->addWidget(cap, row, 0);
        grid->addWidget(field, row, 1);
        captions.append(cap);
        value_fields.append(field);
    }
    // Replaces the width measured in the loop. As all captions share column 0, this makes the
    // whole column at least 550 pixels wide.
    captions.at(ROW_RATIO - 1)->setMinimumWidth(550);
    grid->addWidget(note_label, ROW_DIFFERENTIAL_PERCENT, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Has to come after the loop, because it indexes both lists at the last row.
    update_service_field_visibility();
}

widget_power_data_1f::~widget_power_data_1f() = default;

void widget_power_data_1f::slot_start_pdata_1f()
{
    start_read();
}

void widget_power_data_1f::clear_values()
{
    for (QLineEdit *e : value_fields)
        e->clear();
}

// Resets only the numbers kept for the derived rows; the texts on display are emptied by
// clear_values().
void widget_power_data_1f::clear_stored_values()
{
    p_total = 0;
    q_total = 0;
}

void widget_power_data_1f::show_buffer(const QVariant &data)
{
    QList<Cell> cells;
    // When no cells can be taken from the data, the method leaves the table, the note and the
    // stored powers as they were.
    if (!take_buffer(data, cells))
        return;
    auto set = [this](int row, const QString &text) { value_fields.at(row - 1)->setText(text); };
    // Kept as raw integers so that the difference of the two currents is exact. The flags tell a
    // reading of zero from a reading that was not sent.
    qint64 phase_current = 0;
    bool phase_current_seen = false;
    bool neutral_seen = false;
    qint64 neutral_current = 0;
    bool p_seen = false;
    bool q_seen = false;
    // Cells may come in any order, and if a code occurs twice the later one wins. The key
    // comparison is case-sensitive, so keys must use upper-case hexadecimal digits.
    for (const Cell &cell : cells) {
        const float v = cell.v;
        if (cell.key == QLatin1String("01000C0700FF")) {
            set(ROW_VOLTAGE, value_text(cell.raw));
        } else if (cell.key == QLatin1String("01000B0700FF")) {
            set(ROW_CURRENT, value_text(cell.raw));
            phase_current = cell.raw;
            phase_current_seen = true;
        } else if (cell.key == QLatin1String("01005B0700FF")) {
            set(ROW_NEUTRAL_CURRENT, value_text(cell.raw));
            neutral_current = cell.raw;
            neutral_seen = true;
        } else if (cell.key == QLatin1String("0100010700FF")) {
            set(ROW_ACTIVE_POWER, thousandths_text(cell.raw));
            p_total = v;
            p_seen = true;
        } else if (cell.key == QLatin1String("0100030700FF")) {
            set(ROW_REACTIVE_POWER, thousandths_text(cell.raw));
            q_total = v;
            q_seen = true;
        } else if (cell.key == QLatin1String("01000E0700FF")) {
            set(ROW_FREQUENCY, value_text(cell.raw));
            set(ROW_FREQUENCY_DEVIATION, value_text(cell.raw - 50000));
        } else if (cell.key == QLatin1String("0100090700FF")) {
            set(ROW_APPARENT_POWER, thousandths_text(cell.raw));
        }
        // 1.0.131.7.0.255 and unknown codes are not shown.
    }
    // Derived after all cells, so the order of the capture objects does not matter, and only
    // from values the meter sent: from the numbers it sent, so that no float noise shows.
    note_label->setVisible(neutral_seen
                           && (!phase_current_seen || double(phase_current) / 1000 < small_phase_current));
    // With raw currents 5000 and 4900 the difference is 100, shown as 100 mA and as 100 * 100 /
    // 5000 = 2 percent. A phase current of zero gives "0" instead of a division by zero. If either
    // current is missing, both rows are left untouched.
    if (neutral_seen && phase_current_seen) {
        // Thousandths of an ampere are milliamperes.
        const qint64 d = std::llabs(phase_current - neutral_current);
        set(ROW_DIFFERENTIAL_MA, thousandths_text(d));
        set(ROW_DIFFERENTIAL_PERCENT,
            phase_current == 0 ? QStringLiteral("0") : derived_text(double(d) * 100 / double(phase_current)));
    }
    // Both powers must come from this buffer, since p_total and q_total may still hold an earlier
    // reading. Otherwise the two rows are emptied.
    const bool powers = p_seen && q_seen;
    set(ROW_POWER_FACTOR, powers ? power_factor_text(p_total, q_total) : QString());
    set(ROW_RATIO, powers ? ratio_text(q_total, p_total) : QString());
}

// Takes the measured voltage from its field rather than from a stored number, so it works on
// whatever show_buffer() last displayed there.
void widget_power_data_1f::show_reference_voltage(float ua)
{
    value_fields.at(ROW_VOLTAGE_DEVIATION - 1)
        ->setText(voltage_deviation_text(value_fields.at(ROW_VOLTAGE - 1)->text(), ua));
}

void widget_power_data_1f::update_service_field_visibility()
{
    // Only visibility changes here: show_buffer() fills the frequency deviation even while it is
    // hidden, so the row already has its value when it appears.
    const bool visible = client_addr == 48 && using_service_password2;
    captions.at(ROW_FREQUENCY_DEVIATION - 1)->setVisible(visible);
    value_fields.at(ROW_FREQUENCY_DEVIATION - 1)->setVisible(visible);
}

void widget_power_data_1f::clear_extras()
{
    note_label->hide();
}
