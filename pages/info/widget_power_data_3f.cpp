/*
 * Shows the readings of a three-phase meter as a table of per-phase and total values below a
 * diagram of the phases. show_buffer() works in two passes: it first stores and displays every
 * known cell, then judges the angles and line voltages by the phase voltages and derives power
 * factors, phase angles, the reactive to active ratio and the voltage unbalance. The same results
 * go to the diagram, which is repainted through a queued signal at the end. The voltage deviations
 * are filled in separately from the displayed phase voltages, so they depend on show_buffer()
 * having run.
 */
#include "pages/info/widget_power_data_3f.h"

#include "pages/info/point_power.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {
constexpr int tab_number = 2; // the meter tab of this page
// Shown where a value cannot be had from what was read (a phase below 25 V, no triangle).
QString no_data()
{
    return widget_power_data_3f::tr("Нет данных");
}
const QChar phi_letter(0x03C6);
// In volts and inclusive: a phase at exactly 25 V counts as present.
constexpr float min_phase_voltage = 25.0f;

// As wide as its text in the font it is shown with, so that no caption is cut (the font a
// widget has before it is shown may be narrower).
class CaptionField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // The text is measured at each call, so the width follows a later change of font or text. The
    // 14 extra pixels leave room around the text, and the result is never narrower than the base
    // hint.
    QSize minimumSizeHint() const override
    {
        QSize size = QLineEdit::minimumSizeHint();
        size.setWidth(qMax(size.width(), fontMetrics().horizontalAdvance(text()) + 14));
        return size;
    }
};

// The field has no parent yet; adding it to a layout that belongs to the page gives it one.
QLineEdit *caption(const QString &text, const QString &name = QString())
{
    auto *e = new CaptionField(text);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!name.isEmpty())
        e->setObjectName(name);
    return e;
}

} // namespace

// Finds the negative to positive sequence ratio, in percent, from the lengths of the three line
// voltages alone. Equal sides of 400 give s = t = 480000, so u1 = 400, u2 = 0 and k2 = 0. Sides 3,
// 4 and 5 give s = 50, t of about 41.57 and k2 of about 30.3. Returns false and leaves k2
// untouched when there is no usable result.
bool calc_unbalance_k2(float a, float b, float c, float &k2)
{
    // In double: the difference of the two near sums below leaves a float too few digits.
    const double a2 = double(a) * a, b2 = double(b) * b, c2 = double(c) * c;
    const double s = a2 + b2 + c2;
    // This is 48 times the squared area of the triangle with sides a, b and c, so it is negative
    // when they cannot form one: 100, 100 and 250 give 8.1e9 - 12.31875e9.
    const double radicand = 6 * (a2 * b2 + b2 * c2 + a2 * c2) - 3 * (a2 * a2 + b2 * b2 + c2 * c2);
    // Written as a negated comparison so that NaN is rejected along with negative values.
    if (!(radicand >= 0))
        return false;
    const double t = std::sqrt(radicand);
    const double u1 = std::sqrt((s + t) / 6);
    // For nearly equal sides s and t almost cancel, and rounding can make the difference slightly
    // negative; the clamp keeps the square root from returning NaN.
    const double u2 = std::sqrt(std::max(0.0, (s - t) / 6));
    // Three zero voltages pass the radicand test with 0 but give u1 = 0, which must not become the
    // divisor.
    if (!(u1 > 0) || !std::isfinite(u2))
        return false;
    k2 = float(u2 / u1 * 100);
    return true;
}

widget_power_data_3f::widget_power_data_3f(QWidget *parent) : InstantaneousValuesPage(tab_number, parent)
{
    // Must come first: the connection below needs the diagram, and the visibility update needs the
    // fields created here.
    build_form();
    setWindowTitle(tr("Мгновенные показания 3ф"));
    // The queued connection delays the repaint until control is back in the event loop, after
    // show_buffer() has passed everything to the diagram. qOverload<>() picks the repaint()
    // without arguments.
    connect(this, &widget_power_data_3f::signal_repaint_diagram, diagram,
            qOverload<>(&QWidget::repaint), Qt::QueuedConnection);
    update_service_field_visibility();
}

widget_power_data_3f::~widget_power_data_3f() = default;

void widget_power_data_3f::build_form()
{
    setObjectName(QStringLiteral("widget_power_data"));
    resize(814, 356);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Ties the minimum and maximum size of the page to those of its layout, so the page cannot be
    // made smaller than its contents need.
    verticalLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto *vLay_point_power = new QVBoxLayout;
    vLay_point_power->setObjectName(QStringLiteral("vLay_point_power"));
    // Added before the grid so that the diagram ends up above the table, although the diagram
    // itself is created last.
    verticalLayout->addLayout(vLay_point_power);
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(1);
    gridLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // One factor for each grid column: 0 holds the phase captions, 1, 2 and 4 the phases, 5 the
    // total captions and 6 the totals. Column 3 holds no widget and gets no stretch.
    const int stretches[] = {1, 1, 1, 0, 1, 2, 1};
    for (int c = 0; c < 7; ++c)
        gridLayout->setColumnStretch(c, stretches[c]);
    verticalLayout->addLayout(gridLayout);

    // Creates a read-only field, places it and registers it in value_fields. That list is what
    // clear_values() walks through, so a field made in another way would keep its old text.
    auto value = [this](const char *name, int row, int column) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // Sets a floor for these rows; the width set next can only raise it, because it takes the
        // larger of the two.
        if (row >= 2 && row <= 9)
            e->setMinimumSize(60, 20);
        // Room for six significant digits with sign and point.
        e->setMinimumWidth(std::max(e->minimumWidth(),
                                    e->fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000")) + 12));
        gridLayout->addWidget(e, row, column);
        value_fields.append(e);
        return e;
    };
    // The pointers are taken by reference because the helper assigns the members themselves. Until
    // their row is built here, they must not be used.
    auto phases = [&](int row, const QString &text, QLineEdit *&a, const char *na, QLineEdit *&b,
                      const char *nb, QLineEdit *&c, const char *nc) {
        gridLayout->addWidget(caption(text), row, 0);
        a = value(na, row, 1);
        b = value(nb, row, 2);
        c = value(nc, row, 4);
    };
    auto total = [&](int row, QLineEdit *cap, QLineEdit *&field, const char *name) {
        gridLayout->addWidget(cap, row, 5);
        field = value(name, row, 6);
    };

    gridLayout->addWidget(new QLabel(tr("Фаза")), 0, 0);
    gridLayout->addWidget(new QLabel(tr("А")), 0, 1);
    gridLayout->addWidget(new QLabel(tr("В")), 0, 2);
    gridLayout->addWidget(new QLabel(tr("С")), 0, 4);
    auto *totals = new QLabel(tr("Суммарные измерения"));
    QFont f = totals->font();
    f.setPointSize(10);
    totals->setFont(f);
    totals->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(totals, 0, 5);
    gridLayout->addWidget(new QLabel, 0, 6);

    phases(2, tr("Напряжение (В):"), leVoltageA, "leVoltageA", leVoltageB, "leVoltageB", leVoltageC, "leVoltageC");
    total(2, caption(tr("Активная мощность (Вт):")), leActivePower, "leActivePower");
    phases(3, tr("Ток (А):"), leAmperageA, "leAmperageA", leAmperageB, "leAmperageB", leAmperageC, "leAmperageC");
    total(3, caption(tr("Реактивная мощность (Вар):")), leReactivePower, "leReactivePower");
    // Built without phases() because this caption needs an object name, which that helper does not
    // pass on.
    gridLayout->addWidget(caption(tr("Коэф. мощности (cos ") + phi_letter + QStringLiteral("):"),
                                  QStringLiteral("lineEdit_13")),
                          4, 0);
    leCoeffPowerA = value("leCoeffPowerA", 4, 1);
    leCoeffPowerB = value("leCoeffPowerB", 4, 2);
    leCoeffPowerC = value("leCoeffPowerC", 4, 4);
    total(4, caption(tr("Полная мощность (ВА):")), leFullPower, "leFullPower");
    phases(5, tr("Угол между током и напряжением (градусы):"), leCoeffPowerDegreesA, "leCoeffPowerDegreesA",
           leCoeffPowerDegreesB, "leCoeffPowerDegreesB", leCoeffPowerDegreesC, "leCoeffPowerDegreesC");
    total(5, caption(tr("Частота (Гц):")), leFrequency, "leFrequency");
    phases(7, tr("Активная мощность (Вт):"), leActivePowerA, "leActivePowerA", leActivePowerB, "leActivePowerB",
           leActivePowerC, "leActivePowerC");
    total(7, caption(tr("Угол между напряжениями фаз А-В (градусы):")), leAngleVoltageAB, "leAngleVoltageAB");
    phases(8, tr("Реактивная мощность (Вар):"), leReactivePowerA, "leReactivePowerA", leReactivePowerB,
           "leReactivePowerB", leReactivePowerC, "leReactivePowerC");
    total(8, caption(tr("Угол между напряжениями фаз В-С (градусы):")), leAngleVoltageBC, "leAngleVoltageBC");
    phases(9, tr("Полная мощность (ВА):"), leFullPowerA, "leFullPowerA", leFullPowerB, "leFullPowerB", leFullPowerC,
           "leFullPowerC");
    total(9, caption(tr("Угол между напряжениями фаз С-А (градусы):")), leAngleVoltageAC, "leAngleVoltageAC");
    phases(10, tr("Отклонение напряжения (%):"), leDeviationUA, "leDeviationUA", leDeviationUB, "leDeviationUB",
           leDeviationUC, "leDeviationUC");
    total(10, caption(tr("Линейное напряжение AB (В):")), leU_AB, "leU_AB");
    total(11, caption(tr("Линейное напряжение BC (В):")), leU_BC, "leU_BC");
    total(12, caption(tr("Линейное напряжение AC (В):")), leU_AC, "leU_AC");
    total(13,
          caption(tr("Соотношение потребления реактивной и активной мощности (tg ") + phi_letter +
                      QStringLiteral("):"),
                  QStringLiteral("lineEdit_6")),
          le_ratio_power, "le_ratio_power");
    // This caption is kept in a member, like the one for the frequency deviation, because it has
    // to be shown and hidden together with its field.
    le_lbl_matched_voltage = caption(tr("Согласованное напряжение (В):"), QStringLiteral("le_lbl_matched_voltage"));
    total(14, le_lbl_matched_voltage, le_matched_voltage, "le_matched_voltage");
    le_lbl_freq_deviation = caption(tr("Отклонение частоты (Гц):"), QStringLiteral("le_lbl_freq_deviation"));
    total(15, le_lbl_freq_deviation, le_freq_deviation, "le_freq_deviation");
    total(16, caption(tr("Ток нулевого провода (А):")), le_zero_wire_amperage, "le_zero_wire_amperage");
    total(17, caption(tr("Коэфф несимметрии напряжений по обратной последовательности K2 (%):")), le_koeff_K2,
          "le_koeff_K2");

    diagram = new point_power(this);
    diagram->setObjectName(QStringLiteral("diagram"));
    vLay_point_power->addWidget(diagram, 1);
    gridLayout->setAlignment(Qt::AlignLeft);
}

// Empties every field made by the value() helper. The captions are not in the list and keep their
// text.
void widget_power_data_3f::clear_values()
{
    for (QLineEdit *e : value_fields)
        e->clear();
}

// With the phase voltages back at zero, each phase counts as absent until a new voltage cell
// arrives, so an angle or line voltage received without them is shown as no data.
void widget_power_data_3f::clear_stored_values()
{
    p_total = p_a = p_b = p_c = 0;
    q_total = q_a = q_b = q_c = 0;
    u_a = u_b = u_c = 0;
    u_ab = u_bc = u_ca = 0;
    angle_ab = angle_bc = angle_ac = 0;
}

void widget_power_data_3f::slot_start_pdata()
{
    start_read();
}

void widget_power_data_3f::clear_extras()
{
    diagram->clear_data();
}

void widget_power_data_3f::show_buffer(const QVariant &data)
{
    QList<Cell> cells;
    // On failure nothing on the page or in the diagram is changed by this method.
    if (!take_buffer(data, cells))
        return;

    // First every cell of this read, then what is judged or derived from them.
    struct Paired
    {
        // The reading is held back here because its validity depends on two phase voltages whose
        // cells may come later in the buffer.
        QLineEdit *field;
        float v;
        qint64 raw;
        // Pointers to the stored voltages, not copies: they are read after the loop, when the
        // voltages of this buffer are in place whatever the cell order.
        const float *u1;
        const float *u2;
        // Left empty for line voltages, which have no place in the diagram; it must be tested
        // before the call.
        std::function<void(std::optional<float>)> to_diagram;
    };
    QList<Paired> paired;
    // Powers in W: the thousandths of kW the meter sent.
    auto power = [](QLineEdit *e, qint64 raw) { e->setText(thousandths_text(raw)); };
    // Records which codes this buffer contained. The stored numbers cannot tell this, since a
    // member keeps its earlier value when its cell is missing.
    QSet<QString> sent;
    for (const Cell &cell : cells) {
        const QString &key = cell.key;
        sent.insert(key);
        const float v = cell.v;
        const QString text = value_text(cell.raw);
        if (key == QLatin1String("01001F0700FF")) {
            leAmperageA->setText(text);
        } else if (key == QLatin1String("0100330700FF")) {
            leAmperageB->setText(text);
        } else if (key == QLatin1String("0100470700FF")) {
            leAmperageC->setText(text);
        } else if (key == QLatin1String("0100200700FF")) {
            leVoltageA->setText(text);
            u_a = v;
        } else if (key == QLatin1String("0100340700FF")) {
            leVoltageB->setText(text);
            u_b = v;
        } else if (key == QLatin1String("0100480700FF")) {
            leVoltageC->setText(text);
            u_c = v;
        } else if (key == QLatin1String("01000E0700FF")) {
            leFrequency->setText(text);
            // The raw frequency is in thousandths of a hertz, so 50120 gives 120, a deviation of
            // 0.12 Hz from 50 Hz. Subtracting integers avoids float rounding.
            le_freq_deviation->setText(value_text(cell.raw - 50000));
        } else if (key == QLatin1String("0100090700FF")) {
            power(leFullPower, cell.raw);
        } else if (key == QLatin1String("01001D0700FF")) {
            power(leFullPowerA, cell.raw);
        } else if (key == QLatin1String("0100310700FF")) {
            power(leFullPowerB, cell.raw);
        } else if (key == QLatin1String("0100450700FF")) {
            power(leFullPowerC, cell.raw);
        } else if (key == QLatin1String("0100010700FF")) {
            power(leActivePower, cell.raw);
            p_total = v;
        } else if (key == QLatin1String("0100150700FF")) {
            power(leActivePowerA, cell.raw);
            p_a = v;
        } else if (key == QLatin1String("0100290700FF")) {
            power(leActivePowerB, cell.raw);
            p_b = v;
        } else if (key == QLatin1String("01003D0700FF")) {
            power(leActivePowerC, cell.raw);
            p_c = v;
        } else if (key == QLatin1String("0100030700FF")) {
            power(leReactivePower, cell.raw);
            q_total = v;
        } else if (key == QLatin1String("0100170700FF")) {
            power(leReactivePowerA, cell.raw);
            q_a = v;
        } else if (key == QLatin1String("01002B0700FF")) {
            power(leReactivePowerB, cell.raw);
            q_b = v;
        } else if (key == QLatin1String("01003F0700FF")) {
            power(leReactivePowerC, cell.raw);
            q_c = v;
        } else if (key == QLatin1String("010051070AFF")) {
            angle_ab = v;
            paired.append(
                {leAngleVoltageAB, v, cell.raw, &u_a, &u_b, [this](auto a) { diagram->set_angle_ab(a); }});
        } else if (key == QLatin1String("0100510715FF")) {
            angle_bc = v;
            paired.append(
                {leAngleVoltageBC, v, cell.raw, &u_b, &u_c, [this](auto a) { diagram->set_angle_bc(a); }});
        } else if (key == QLatin1String("0100510702FF")) {
            angle_ac = v;
            paired.append(
                {leAngleVoltageAC, v, cell.raw, &u_a, &u_c, [this](auto a) { diagram->set_angle_ac(a); }});
        } else if (key == QLatin1String("01000C0701FF")) {
            // Stored as well as paired, because the unbalance calculation below needs all three
            // line voltages as numbers.
            u_ab = v;
            paired.append({leU_AB, v, cell.raw, &u_a, &u_b, nullptr});
        } else if (key == QLatin1String("01000C0702FF")) {
            u_bc = v;
            paired.append({leU_BC, v, cell.raw, &u_b, &u_c, nullptr});
        } else if (key == QLatin1String("01000C0703FF")) {
            u_ca = v;
            paired.append({leU_AC, v, cell.raw, &u_a, &u_c, nullptr});
        } else if (key == QLatin1String("01005B0700FF")) {
            le_zero_wire_amperage->setText(text);
        }
        // 1.0.131.7.0.255 and unknown codes are not shown.
    }

    // Uses the stored voltages, so this has to wait until all cells have been read.
    diagram->set_phase_a_present(u_a >= min_phase_voltage);
    diagram->set_phase_b_present(u_b >= min_phase_voltage);
    diagram->set_phase_c_present(u_c >= min_phase_voltage);
    // Both phases of a pair must be present. With A at 230 V, B at 10 V and C at 230 V, the AB and
    // BC entries show the no-data text while AC keeps its reading.
    for (const Paired &p : paired) {
        const bool valid = *p.u1 >= min_phase_voltage && *p.u2 >= min_phase_voltage;
        p.field->setText(valid ? value_text(p.raw) : no_data());
        // An empty optional tells the diagram that the angle is not known, which a zero could not,
        // as zero is a possible angle.
        if (p.to_diagram)
            p.to_diagram(valid ? std::optional<float>(p.v) : std::nullopt);
    }

    // Derived values only from what the meter sent: a field stays empty otherwise.
    auto both = [&sent](const char *a, const char *b) {
        return sent.contains(QLatin1String(a)) && sent.contains(QLatin1String(b));
    };
    // One flag for each phase, in the order A, B, C: its active and reactive power must both be in
    // this buffer.
    const bool phase_powers[] = {both("0100150700FF", "0100170700FF"), both("0100290700FF", "01002B0700FF"),
                                 both("01003D0700FF", "01003F0700FF")};
    leCoeffPowerA->setText(phase_powers[0] ? power_factor_text(p_a, q_a) : QString());
    leCoeffPowerB->setText(phase_powers[1] ? power_factor_text(p_b, q_b) : QString());
    leCoeffPowerC->setText(phase_powers[2] ? power_factor_text(p_c, q_c) : QString());
    // atan2 keeps the quadrant and needs no check for zero active power: p = 1, q = 1 gives 45
    // degrees, p = -1, q = 1 gives 135, and two zeros give 0.
    phi_a = float(std::atan2(q_a, p_a) * 180 / M_PI);
    phi_b = float(std::atan2(q_b, p_b) * 180 / M_PI);
    phi_c = float(std::atan2(q_c, p_c) * 180 / M_PI);
    leCoeffPowerDegreesA->setText(phase_powers[0] ? derived_text(phi_a) : QString());
    leCoeffPowerDegreesB->setText(phase_powers[1] ? derived_text(phi_b) : QString());
    leCoeffPowerDegreesC->setText(phase_powers[2] ? derived_text(phi_c) : QString());
    // The diagram gets the angles even when a phase's powers were not sent; they then come from
    // the stored powers, while the fields above stay empty.
    diagram->set_phi_a(phi_a);
    diagram->set_phi_b(phi_b);
    diagram->set_phi_c(phi_c);
    le_ratio_power->setText(both("0100010700FF", "0100030700FF") ? ratio_text(q_total, p_total) : QString());
    float k2 = 0;
    const bool line_voltages = both("01000C0701FF", "01000C0702FF") && sent.contains(QLatin1String("01000C0703FF"));
    // Three outcomes: empty if a line voltage was not sent, the percentage if it can be
    // calculated, and the no-data text otherwise. The condition runs before derived_text(k2), so
    // k2 is set by the time it is read.
    le_koeff_K2->setText(!line_voltages                            ? QString()
                         : calc_unbalance_k2(u_ab, u_bc, u_ca, k2) ? derived_text(k2)
                                                                   : no_data());
    emit signal_repaint_diagram();
}

void widget_power_data_3f::show_reference_voltage(float ua)
{
    // Each deviation below is worked out from the voltage text on display, so a new reference
    // value can be applied without another buffer.
    le_matched_voltage->setText(derived_text(ua));
    const std::pair<QLineEdit *, QLineEdit *> phases[] = {
        {leVoltageA, leDeviationUA}, {leVoltageB, leDeviationUB}, {leVoltageC, leDeviationUC}};
    for (const auto &p : phases)
        p.second->setText(voltage_deviation_text(p.first->text(), ua));
}

void widget_power_data_3f::update_service_field_visibility()
{
    // Both pairs are filled whether visible or not, so switching them on shows the latest values
    // at once.
    const bool visible = client_addr == 48 && using_service_password2;
    for (QWidget *w : {static_cast<QWidget *>(le_lbl_matched_voltage), static_cast<QWidget *>(le_matched_voltage),
                       static_cast<QWidget *>(le_lbl_freq_deviation), static_cast<QWidget *>(le_freq_deviation)})
        w->setVisible(visible);
}
