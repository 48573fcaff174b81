/*
 * Checks the quality threshold, differential current, passport and reboot forms of the settings
 * pages on their own, by calling their setters and working their child widgets found by object
 * name. The quality form gets most of the attention: its rows convert between raw meter values and
 * displayed ones, some through a factor read separately, and a row may be written only once its
 * value and any factor it needs are known. The other tests cover clamping, which parts are shown
 * or locked, and which button raises which signal. Spies count the write signals, and the reboot
 * test answers its question through a scripted prompt. Each test makes new forms, so the order of
 * the tests does not matter.
 */
#include "common/scripted_prompt.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/passport_data_wgt.h"
#include "tests/pages/settings/form_access.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <limits>

class TestQualityPassport : public QObject
{
    Q_OBJECT
private slots:
    void matched_voltage_data();
    void matched_voltage();
    void thresholds_scale_by_their_factors();
    void over_tg_scales_as_real();
    void refused_factors_are_not_stored_data();
    void refused_factors_are_not_stored();
    void nonsymmetry_row_only_on_three_phase();
    void write_buttons_and_read_only();
    void differential_current_writes_both();
    void passport_clamps_and_shows();
    void passport_at_6_6_shows_only_ratios();
    void reboot_asks_first_data();
    void reboot_asks_first();
};

// A voltage outside the box's range is shown as such, not as a default that was never read.
void TestQualityPassport::matched_voltage_data()
{
    // "raw" is in hundredths of a volt, "text" is what the box shows in whole volts, and "written"
    // is the raw value given back, with -1 for a value that must not be written.
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written");
    // The hundredths are cut off, not rounded: 22999 / 100 shows as 229, where rounding would show
    // 230, and 22900 is written back.
    QTest::newRow("one hundredth below 230 V") << 22999 << "229" << 22900;
    QTest::newRow("230 V and 99 hundredths") << 23099 << "230" << 23000;
    // These three rows test both edges of the range: 5 V is accepted, while 4 V and 600 V fall
    // outside it.
    QTest::newRow("4 V") << 400 << "вне диапазона: 4" << -1;
    QTest::newRow("5 V") << 500 << "5" << 500;
    QTest::newRow("600 V") << 60000 << "вне диапазона: 600" << -1;
}

void TestQualityPassport::matched_voltage()
{
    QFETCH(int, raw);
    QFETCH(QString, text);
    QFETCH(int, written);
    ElectricityQualityIndicatorsWidget page;
    QSignalSpy writes(&page, &ElectricityQualityIndicatorsWidget::write_matched_voltage);
    page.set_matched_voltage(uint16_t(raw));
    QCOMPARE(child<QSpinBox>(&page, "spin_matched_voltage")->text(), text);
    // A value outside the range is not one to write: its button is off.
    QCOMPARE(child<QPushButton>(&page, "btn_write_0")->isEnabled(), written >= 0);
    // The click is made in the refused rows too. A disabled button ignores it, so the count of 0
    // shows that no write can start from there.
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_0"), Qt::LeftButton);
    QCOMPARE(writes.count(), written < 0 ? 0 : 1);
    if (written >= 0)
        QCOMPARE(page.matched_voltage_raw(), written);
}

void TestQualityPassport::thresholds_scale_by_their_factors()
{
    ElectricityQualityIndicatorsWidget page;
    auto *power = child<QSpinBox>(&page, "spin_power_interrupt");
    auto *over = child<QSpinBox>(&page, "spin_overvoltage");
    auto *low = child<QSpinBox>(&page, "spin_low_voltage");

    // A threshold is shown as raw × factor and read back as shown / factor: 2300 × 0.1 = 230, and
    // 230 / 0.1 = 2300.
    page.set_power_interrupt_scaler(0.1f);
    page.set_power_interrupt_threshold(2300);
    QCOMPARE(power->value(), 230);
    // 0.1f is not exactly 0.1, so the division can end up a hair away from 2300; hence the
    // rounding before the comparison.
    QCOMPARE(qRound(page.power_interrupt_threshold()), 2300);
    // A whole value stays whole through the float factor of a scaler -2.
    page.set_overvoltage_scaler(0.01f);
    // 0.01f is slightly below 0.01, so the exact product is just under 253 and a plain cut would
    // show 252.
    page.set_overvoltage_threshold(25300);
    QCOMPARE(over->value(), 253);

    // 333.33 rounds and truncates alike; 666.67 does not.
    page.set_overvoltage_scaler(0.3f);
    page.set_low_voltage_scaler(0.3f);
    over->setValue(100);
    low->setValue(100);
    // The two getters differ in kind. The overvoltage one keeps its fraction and is rounded here,
    // while the low voltage one gives a whole number with the fraction cut off. 100 / 0.3 = 333.33
    // cannot tell them apart, but 200 / 0.3 = 666.67 gives 667 and 666.
    QCOMPARE(qRound(page.overvoltage_threshold()), 333);
    QCOMPARE(page.low_voltage_threshold(), 333);
    over->setValue(200);
    low->setValue(200);
    QCOMPARE(qRound(page.overvoltage_threshold()), 667);
    QCOMPARE(page.low_voltage_threshold(), 666);

    // Factor 1.0: a value outside the box's range is shown as such, not clamped.
    ElectricityQualityIndicatorsWidget fresh;
    fresh.set_overvoltage_threshold(400);
    QCOMPARE(child<QSpinBox>(&fresh, "spin_overvoltage")->text(), QStringLiteral("вне диапазона: 400"));
    fresh.set_overvoltage_threshold(0);
    QCOMPARE(child<QSpinBox>(&fresh, "spin_overvoltage")->text(), QStringLiteral("вне диапазона: 0"));
    fresh.set_low_voltage_threshold(0);
    QCOMPARE(child<QSpinBox>(&fresh, "spin_low_voltage")->text(), QStringLiteral("вне диапазона: 0"));
    // 0.3 × 77 = 23.1 is cut to 23 before the box sees it.
    fresh.set_power_interrupt_scaler(0.3f);
    fresh.set_power_interrupt_threshold(77);
    QCOMPARE(child<QSpinBox>(&fresh, "spin_power_interrupt")->value(), 23);

    // The largest 32-bit unsigned number: passed through a signed int on its way to the text it
    // would appear as -1.
    page.set_total_deviation_time(4294967295u);
    QCOMPARE(child<QLineEdit>(&page, "line_total_deviation")->text(), QStringLiteral("4294967295"));
    page.set_overvoltage_count(7);
    QCOMPARE(child<QLineEdit>(&page, "line_overvoltage_count")->text(), QStringLiteral("7"));
}

void TestQualityPassport::over_tg_scales_as_real()
{
    ElectricityQualityIndicatorsWidget page;
    auto *tg = child<QDoubleSpinBox>(&page, "spin_over_tg");
    // The range starts above zero, and two decimals are needed for values such as the 2.25 entered
    // below.
    QCOMPARE(tg->minimum(), 0.1);
    QCOMPARE(tg->decimals(), 2);
    page.set_over_tg_scaler(0.01f);
    // 150 × 0.01 = 1.5 in the box; going back, 2.25 / 0.01 = 225.
    page.set_over_tg_threshold(150.0f);
    QCOMPARE(tg->value(), 1.5);
    tg->setValue(2.25);
    QCOMPARE(qRound(page.over_tg_threshold()), 225);
}

void TestQualityPassport::refused_factors_are_not_stored_data()
{
    // Reading a threshold divides by the factor, so none of these can be used: a zero of either
    // sign would give an infinity, and a NaN would spread into the result. Negative zero has its
    // own row because it equals zero yet differs in its sign bit.
    QTest::addColumn<float>("factor");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("negative zero") << -0.0f;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
}

void TestQualityPassport::refused_factors_are_not_stored()
{
    QFETCH(float, factor);
    ElectricityQualityIndicatorsWidget page;
    // First refusal: the factor stays at 1.0.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scale factor .* refused"));
    // The expected warning is announced before the call, because ignoreMessage() covers one later
    // message only, and the test fails if that message does not come. Each refused setter below
    // therefore has its own announcement.
    page.set_overvoltage_scaler(factor);
    page.set_overvoltage_threshold(200);
    QCOMPARE(page.overvoltage_threshold(), 200.0);
    // Later: the factor read before stays.
    page.set_low_voltage_scaler(0.5f);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scale factor .* refused"));
    page.set_low_voltage_scaler(factor);
    page.set_low_voltage_threshold(200);
    // 200 × 0.5 = 100 shows that the factor 0.5 survived the refusal, and 100 / 0.5 = 200 shows it
    // in the getter as well.
    QCOMPARE(child<QSpinBox>(&page, "spin_low_voltage")->value(), 100);
    QCOMPARE(page.low_voltage_threshold(), 200);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scale factor .* refused"));
    page.set_over_tg_scaler(factor);
    QVERIFY(std::isfinite(page.over_tg_threshold()));
}

void TestQualityPassport::nonsymmetry_row_only_on_three_phase()
{
    // "visible" is what the page is told about the threshold rows, and "nonsymmetry" is whether
    // row 5 should then appear. It takes both a three-phase meter and visible rows.
    struct Case
    {
        Meter_type type;
        bool visible;
        bool nonsymmetry;
    };
    const Case cases[] = {{METER_TYPE_UNKNOWN, true, false},
                          {METER_TYPE_1PH, true, false},
                          {METER_TYPE_3PH, true, true},
                          {METER_TYPE_3PH, false, false}};
    for (const Case &c : cases) {
        ElectricityQualityIndicatorsWidget page;
        // The type goes in before the visibility, since the visibility call is the one that looks
        // at it. The second half of this test does it the other way round.
        page.set_meter_type(c.type);
        page.set_thresholds_visible(c.visible);
        QCOMPARE(child<QSpinBox>(&page, "spin_overvoltage")->isHidden(), !c.visible);
        QCOMPARE(child<QPushButton>(&page, "btn_write_4")->isHidden(), !c.visible);
        QCOMPARE(child<QSpinBox>(&page, "spin_nonsymmetry")->isHidden(), !c.nonsymmetry);
        QCOMPARE(child<QPushButton>(&page, "btn_write_5")->isHidden(), !c.nonsymmetry);
        // The matched voltage row does not follow the threshold switch; it has a switch of its
        // own, used at the end of this test.
        QVERIFY(!child<QSpinBox>(&page, "spin_matched_voltage")->isHidden());
    }
    // The phase type counts when the rows are switched, not later.
    ElectricityQualityIndicatorsWidget page;
    page.set_thresholds_visible(true);
    page.set_meter_type(METER_TYPE_3PH);
    // A caller that learns the meter type late has to set the visibility again, or the row stays
    // hidden on a three-phase meter.
    QVERIFY(child<QSpinBox>(&page, "spin_nonsymmetry")->isHidden());
    page.set_matched_voltage_visible(false);
    QVERIFY(child<QSpinBox>(&page, "spin_matched_voltage")->isHidden());
    QVERIFY(child<QPushButton>(&page, "btn_write_0")->isHidden());
}

// Until a row is read (or entered) its box says so and its "Записать" is off; a scaled row
// waits for its factor as well. Once read, or once the user enters a value, the row writes.
void TestQualityPassport::write_buttons_and_read_only()
{
    ElectricityQualityIndicatorsWidget page;
    // The signals, boxes and reads are all listed in the order of the button numbers, btn_write_0
    // to btn_write_5, so one index serves them all. A new row has to go into each list at the same
    // place.
    const char *signals_of_rows[] = {
        SIGNAL(write_matched_voltage()),
        SIGNAL(write_ThresholdVoltageForFixingPowerInterrut()),
        SIGNAL(write_ThreasholdFixingOvervoltage()),
        SIGNAL(write_ThresholdFixingLowVoltage()),
        SIGNAL(write_ThresholdFixingOverTg()),
        SIGNAL(write_ThresholdFixingKoeffNonsymmetricVoltages()),
    };
    const char *boxes[] = {"spin_matched_voltage", "spin_power_interrupt", "spin_overvoltage",
                           "spin_low_voltage",     "spin_over_tg",         "spin_nonsymmetry"};
    using FactorSetter = void (ElectricityQualityIndicatorsWidget::*)(float);
    // Only rows 1 to 4 have a factor, so this list is one step behind the others and is indexed
    // with row - 1.
    const FactorSetter factor_setters[] = {
        &ElectricityQualityIndicatorsWidget::set_power_interrupt_scaler,
        &ElectricityQualityIndicatorsWidget::set_overvoltage_scaler,
        &ElectricityQualityIndicatorsWidget::set_low_voltage_scaler,
        &ElectricityQualityIndicatorsWidget::set_over_tg_scaler,
    };
    const std::function<void()> reads[] = {
        [&] { page.set_matched_voltage(23000); },       [&] { page.set_power_interrupt_threshold(100); },
        [&] { page.set_overvoltage_threshold(250); },   [&] { page.set_low_voltage_threshold(180); },
        [&] { page.set_over_tg_threshold(1.5f); },      [&] { page.set_nonsymmetry_threshold(2); },
    };
    for (int row = 0; row < 6; ++row) {
        QSignalSpy spy(&page, signals_of_rows[row]);
        // The common base class is used because spin_over_tg is a QDoubleSpinBox and the others
        // are QSpinBox; the text is all that is needed here.
        auto *box = child<QAbstractSpinBox>(&page, boxes[row]);
        auto *button = child<QPushButton>(&page, qPrintable(QStringLiteral("btn_write_%1").arg(row)));
        QCOMPARE(box->text(), QStringLiteral("не прочитано"));
        QVERIFY2(!button->isEnabled(), qPrintable(QString::number(row)));
        const bool scaled = row >= 1 && row <= 4;
        reads[row]();
        QVERIFY(box->text() != QStringLiteral("не прочитано"));
        // Rows 0 and 5 can be written as soon as they are read. Rows 1 to 4 stay off, because
        // without the factor the shown number cannot be turned back into a raw one.
        QCOMPARE(button->isEnabled(), !scaled);
        if (scaled) {
            // Its factor read after the value, as from a meter that answered them apart.
            (page.*factor_setters[row - 1])(1.0f);
            QVERIFY(button->isEnabled());
        }
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one signal: neither reading the value nor reading the factor may start a write
        // by itself.
        QCOMPARE(spy.count(), 1);
    }
    // A value the user enters in a box not read is written, a scaled one once its factor is read.
    ElectricityQualityIndicatorsWidget entered;
    QSignalSpy low(&entered, SIGNAL(write_ThresholdFixingLowVoltage()));
    QSignalSpy nonsymmetry(&entered, SIGNAL(write_ThresholdFixingKoeffNonsymmetricVoltages()));
    // A change in the box that does not come from a read setter counts as the user's entry, and an
    // unscaled row needs nothing more.
    child<QSpinBox>(&entered, "spin_nonsymmetry")->setValue(4);
    QTest::mouseClick(child<QPushButton>(&entered, "btn_write_5"), Qt::LeftButton);
    QCOMPARE(nonsymmetry.count(), 1);
    child<QSpinBox>(&entered, "spin_low_voltage")->setValue(200);
    // The value is there but its factor is not, so the button comes on only after the next call.
    QVERIFY(!child<QPushButton>(&entered, "btn_write_3")->isEnabled());
    entered.set_low_voltage_scaler(1.0f);
    QTest::mouseClick(child<QPushButton>(&entered, "btn_write_3"), Qt::LeftButton);
    QCOMPARE(low.count(), 1);
    QCOMPARE(entered.low_voltage_threshold(), 200);
    // A new read forgets the factors with the values.
    entered.clear_read_values();
    // 210 is a new entry after the clearing, so the missing factor alone keeps the button off.
    child<QSpinBox>(&entered, "spin_low_voltage")->setValue(210);
    QVERIFY(!child<QPushButton>(&entered, "btn_write_3")->isEnabled());

    // By now the loop has read each row and factor of this page, so the disabled button comes from
    // the write switch and not from an unread value.
    page.set_write_enabled(false);
    QVERIFY(!child<QPushButton>(&page, "btn_write_3")->isEnabled());
    QVERIFY(child<QSpinBox>(&page, "spin_low_voltage")->isReadOnly());
    QVERIFY(child<QDoubleSpinBox>(&page, "spin_over_tg")->isReadOnly());
    page.set_write_enabled(true);
    QVERIFY(!child<QSpinBox>(&page, "spin_low_voltage")->isReadOnly());
}

void TestQualityPassport::differential_current_writes_both()
{
    DifferentialCurrentParamsWgt page;
    page.set_current_value(65535);
    // The measured percentage is only displayed and is not held to 100, unlike the thresholds,
    // which go through limited boxes.
    page.set_percent_current_value(250);
    page.set_percent_threshold(30);
    page.set_percent_threshold_by_time(0); // below the range
    QCOMPARE(child<QLineEdit>(&page, "line_current")->text(), QStringLiteral("65535"));
    QCOMPARE(child<QLineEdit>(&page, "line_percent_current")->text(), QStringLiteral("250"));
    QCOMPARE(page.percent_threshold(), 30);
    QCOMPARE(page.percent_threshold_by_time(), 1);
    // Together with the 0 above this gives the range of the time box: 0 becomes 1 and 5000 becomes
    // 3600.
    page.set_percent_threshold_by_time(5000);
    QCOMPARE(page.percent_threshold_by_time(), 3600);
    QSignalSpy spy(&page, &DifferentialCurrentParamsWgt::write_diff_current_params);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write"), Qt::LeftButton);
    // One signal stands for both thresholds, so whoever handles it has to read both getters.
    QCOMPARE(spy.count(), 1);
    page.set_write_enabled(false);
    QVERIFY(!child<QPushButton>(&page, "btn_write")->isEnabled());
    QVERIFY(child<QSpinBox>(&page, "spin_percent_threshold")->isReadOnly());
}

void TestQualityPassport::passport_clamps_and_shows()
{
    PassportDataWgt page;
    // Both values start at 1 before anything has been read.
    QCOMPARE(page.max_current_value(), 1);
    QCOMPARE(page.coeff_transform_i_value(), 1);
    page.set_nominal_current(65535);
    QCOMPARE(child<QLineEdit>(&page, "line_nominal_current")->text(), QStringLiteral("65535"));
    // Pairs of set and resulting value. The range is 1 to 120, so 0 is raised, 200 is lowered and
    // 60 passes unchanged.
    const QPair<int, int> max_currents[] = {{0, 1}, {200, 120}, {60, 60}};
    for (const auto &m : max_currents) {
        page.set_max_current(m.first);
        QCOMPARE(page.max_current_value(), m.second);
    }
    page.set_coeff_transform_i(0);
    page.set_coeff_transform_u(65535);
    QCOMPARE(page.coeff_transform_i_value(), 1);
    // The voltage ratio stops at 65000, below what 16 bits can hold, so 65535 does not survive a
    // round trip.
    QCOMPARE(page.coeff_transform_u_value(), 65000);

    QSignalSpy max_spy(&page, &PassportDataWgt::write_max_current);
    QSignalSpy coeff_spy(&page, &PassportDataWgt::write_coeff_transform);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_coeffs"), Qt::LeftButton);
    QCOMPARE(coeff_spy.count(), 1);
    // The two buttons write separate parts of the form, so neither may raise the other's signal.
    QCOMPARE(max_spy.count(), 0);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write_max_current"), Qt::LeftButton);
    QCOMPARE(max_spy.count(), 1);

    page.set_max_current_enabled(false);
    // The maximum current is locked as read-only, while the ratio boxes are disabled outright.
    QVERIFY(child<QSpinBox>(&page, "spin_max_current")->isReadOnly());
    QVERIFY(!child<QPushButton>(&page, "btn_write_max_current")->isEnabled());
    page.set_coeffs_enabled(false);
    QVERIFY(!child<QSpinBox>(&page, "spin_coeff_u")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write_coeffs")->isEnabled());
}

void TestQualityPassport::passport_at_6_6_shows_only_ratios()
{
    PassportDataWgt page;
    page.set_currents_visible(false); // the settings page's rule below 6.7
    // isVisible() is true only for a child whose window is shown, so the page has to be on screen
    // before its labels are collected.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QStringList shown;
    for (QLabel *label : page.findChildren<QLabel *>())
        if (label->isVisible())
            shown << label->text();
    // The comparison is ordered, and findChildren() returns the labels in the order they were
    // added, so moving labels in the form can fail this test even if the same ones are shown.
    QCOMPARE(shown,
             (QStringList{"Паспортные данные", "Коэффициенты трансформации",
                          "Коэффициент трансформации по току", "Коэффициент трансформации по напряжению"}));
    QVERIFY(!child<QLineEdit>(&page, "line_nominal_current")->isVisible());
    QVERIFY(!child<QPushButton>(&page, "btn_write_max_current")->isVisible());
    QVERIFY(child<QPushButton>(&page, "btn_write_coeffs")->isVisible());
}

void TestQualityPassport::reboot_asks_first_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("reboots");
    QTest::newRow("ok") << int(QMessageBox::Ok) << 1;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0;
    // Closing the box without an answer has to count as a refusal.
    QTest::newRow("closed") << int(QMessageBox::NoButton) << 0;
}

void TestQualityPassport::reboot_asks_first()
{
    QFETCH(int, answer);
    QFETCH(int, reboots);
    ScriptedPrompt prompt;
    // The answer has to be in place before the click, because mouseClick() runs the button's
    // handler, question included, before it returns.
    prompt.answer_question(QMessageBox::StandardButton(answer));
    MeterRebooterWgt page;
    QSignalSpy spy(&page, &MeterRebooterWgt::reboot_meter);
    QTest::mouseClick(child<QPushButton>(&page, "btn_reboot"), Qt::LeftButton);
    QCOMPARE(spy.count(), reboots);
    // The question is asked once whatever the answer, so a cancelled reboot differs only in the
    // missing signal.
    QCOMPARE(prompt.count(ScriptedPrompt::Kind::Question), 1);
    QCOMPARE(prompt.shown.at(0).title, QStringLiteral("Перезагрузка ПУ"));
    QCOMPARE(prompt.shown.at(0).text,
             QStringLiteral("Будет осуществлена перезагрузка ПУ.\nПерезапуск счетчика займет "
                            "около 15 секунд.\nВы уверены?"));
}

QTEST_MAIN(TestQualityPassport)
#include "test_quality_passport.moc"
