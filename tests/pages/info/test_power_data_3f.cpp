// The three-phase instantaneous values page: read from the simulated meter over the real link,
// and the failure paths against the scripted link.

#include "pages/info/point_power.h"
#include "pages/info/widget_power_data_3f.h"
#include "tests/dlms/link_harness.h"
#include "common/scripted_prompt.h"
#include "tests/support/fakes/scripted_link.h"
#include "values_rig.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
// The default meter with a one-row instantaneous values profile of the given columns and the
// reference voltage register.
meter_sim::Fixture fixture_with(const std::string &columns, unsigned reference = 23000)
{
    // The given columns follow the clock in the caller's order, which some tests rely on. The
    // reference voltage is in hundredths of a volt: 23000 is 230 V.
    const std::string lines = "profile 1.0.94.7.0.255 1 2024-05-01T12:00:00 60\n"
                              "column 8 0.0.1.0.0.255 2 clock\n"
                              + columns + "attr 3 1.0.0.6.4.255 2 u16:" + std::to_string(reference) + "\n";
    meter_sim::Fixture extra;
    std::string error;
    // QVERIFY cannot be used in a function that returns a value, so a broken fixture text ends the
    // program with the parser's message.
    if (!meter_sim::Fixture::parse(lines, extra, error))
        qFatal("fixture: %s", error.c_str());
    meter_sim::Fixture fx = meter_sim::defaultFixture();
    // Takes out the default meter's profile of the same name, if there is one, so that the page
    // can meet just the profile built here.
    fx.profiles.erase(std::remove_if(fx.profiles.begin(), fx.profiles.end(),
                                     [&](const meter_sim::ProfileDef &q) { return q.ln == extra.profiles[0].ln; }),
                      fx.profiles.end());
    fx.profiles.push_back(extra.profiles[0]);
    // Assignment by key replaces a register the default meter already has, such as its own
    // reference voltage, and adds one it lacks.
    for (const auto &a : extra.attributes)
        fx.attributes[a.first] = a.second;
    return fx;
}

// The raw value is what the meter sends: thousandths for voltages, currents, angles and frequency,
// plain integers for the powers.
std::string column(const char *obis, long raw)
{
    return std::string("column 3 ") + obis + " 2 i32 " + std::to_string(raw) + " 0\n";
}

// Phase voltages first, then everything else of a balanced three-phase load.
std::string full_row(long u_b = 230100)
{
    // The phases cover three cases of the power factor: A has P 866 and Q 500, B has no load at
    // all, and C has a negative P of -500 with Q 500. Only the B voltage can be varied, to push
    // that phase below the usable level.
    return column("1.0.32.7.0.255", 230000) + column("1.0.52.7.0.255", u_b) + column("1.0.72.7.0.255", 229900)
           + column("1.0.31.7.0.255", 5123) + column("1.0.51.7.0.255", 5000) + column("1.0.71.7.0.255", 4900)
           + column("1.0.14.7.0.255", 50120) + column("1.0.9.7.0.255", 3500) + column("1.0.29.7.0.255", 1200)
           + column("1.0.49.7.0.255", 1150) + column("1.0.69.7.0.255", 1150) + column("1.0.1.7.0.255", 1234)
           + column("1.0.21.7.0.255", 866) + column("1.0.41.7.0.255", 0) + column("1.0.61.7.0.255", -500)
           + column("1.0.3.7.0.255", 600) + column("1.0.23.7.0.255", 500) + column("1.0.43.7.0.255", 0)
           + column("1.0.63.7.0.255", 500) + column("1.0.81.7.10.255", 118500) + column("1.0.81.7.21.255", 120000)
           + column("1.0.81.7.2.255", 121500) + column("1.0.12.7.1.255", 400000)
           + column("1.0.12.7.2.255", 398000) + column("1.0.12.7.3.255", 396000)
           + column("1.0.91.7.0.255", 120) + column("1.0.131.7.0.255", 7);
}

// A page wired to a link with the simulated meter behind it. The harness is declared before the
// page, so it is built first and destroyed last, and the page does not outlive its link.
struct SimRig
{
    explicit SimRig(meter_sim::Fixture fx) : h(std::move(fx))
    {
        // The result is kept instead of checked: a QVERIFY in a constructor would leave the
        // constructor, not the test. Hence a test has to check it before it starts a read.
        associated = h.associate(16, {}) == 3;
        wire_values_page(page, h.link);
    }
    LinkHarness h;
    widget_power_data_3f page;
    bool associated = false;
};

} // namespace

class TestPowerData3f : public QObject
{
    Q_OBJECT
private slots:
    void every_key_from_the_meter();
    void low_phase_voltage_gives_no_pairs();
    void reference_voltage_data();
    void reference_voltage();
    void maker_meter_reads_three_requests();
    void pair_cells_before_voltages_use_this_read();
    void a_missing_cell_does_not_take_the_previous_read();
    void k2_without_real_value();
    void error_answer_ends_the_read_normally();
    void profile_refused_data();
    void profile_refused();
    void empty_buffer_is_said();
    void missed_answers_reconnect_then_give_up();
    void stop_and_disconnect();
    void capture_objects_past_255_are_ignored();
};

void TestPowerData3f::every_key_from_the_meter()
{
    SimRig r(fixture_with(full_row()));
    QVERIFY(r.associated);
    ReadRecord rec(r.page);
    r.page.slot_start_pdata();
    // Checked before the event loop runs: the page counts as reading from the start call on, not
    // from the first answer.
    QVERIFY(r.page.is_reading());
    QVERIFY(rec.wait_done());
    QVERIFY(!r.page.is_reading());
    // The start reports 0, each of the four answers adds 25, and the end of the read reports 100
    // once more.
    QCOMPARE(rec.progress_values(), QList<int>({0, 25, 50, 75, 100, 100}));
    QCOMPARE(rec.released.at(0), QVariantList({false, 2}));

    const QWidget &p = r.page;
    // Thousandths become units without trailing zeros: 230000 is "230" and 230100 is "230.1".
    QCOMPARE(field(p, "leVoltageA"), QStringLiteral("230"));
    QCOMPARE(field(p, "leVoltageB"), QStringLiteral("230.1"));
    QCOMPARE(field(p, "leVoltageC"), QStringLiteral("229.9"));
    QCOMPARE(field(p, "leAmperageA"), QStringLiteral("5.123"));
    QCOMPARE(field(p, "leAmperageB"), QStringLiteral("5"));
    QCOMPARE(field(p, "leAmperageC"), QStringLiteral("4.9"));
    QCOMPARE(field(p, "leFrequency"), QStringLiteral("50.12"));
    // Difference from 50 Hz, in hertz: 50.12 - 50.
    QCOMPARE(field(p, "le_freq_deviation"), QStringLiteral("0.12"));
    // Powers are the meter's raw integers.
    QCOMPARE(field(p, "leFullPower"), QStringLiteral("3500"));
    QCOMPARE(field(p, "leFullPowerA"), QStringLiteral("1200"));
    QCOMPARE(field(p, "leFullPowerB"), QStringLiteral("1150"));
    QCOMPARE(field(p, "leFullPowerC"), QStringLiteral("1150"));
    QCOMPARE(field(p, "leActivePower"), QStringLiteral("1234"));
    QCOMPARE(field(p, "leActivePowerA"), QStringLiteral("866"));
    QCOMPARE(field(p, "leActivePowerB"), QStringLiteral("0"));
    QCOMPARE(field(p, "leActivePowerC"), QStringLiteral("-500"));
    QCOMPARE(field(p, "leReactivePower"), QStringLiteral("600"));
    QCOMPARE(field(p, "leReactivePowerA"), QStringLiteral("500"));
    QCOMPARE(field(p, "leReactivePowerB"), QStringLiteral("0"));
    QCOMPARE(field(p, "leReactivePowerC"), QStringLiteral("500"));
    QCOMPARE(field(p, "leAngleVoltageAB"), QStringLiteral("118.5"));
    QCOMPARE(field(p, "leAngleVoltageBC"), QStringLiteral("120"));
    QCOMPARE(field(p, "leAngleVoltageAC"), QStringLiteral("121.5"));
    QCOMPARE(field(p, "leU_AB"), QStringLiteral("400"));
    QCOMPARE(field(p, "leU_BC"), QStringLiteral("398"));
    QCOMPARE(field(p, "leU_AC"), QStringLiteral("396"));
    QCOMPARE(field(p, "le_zero_wire_amperage"), QStringLiteral("0.12"));

    // Derived, at most the three decimals of the values they come from: P = 0.866, Q = 0.5 is
    // 30 degrees; P = Q = 0 is "1" and 0; P < 0 turns past 90.
    QCOMPARE(field(p, "leCoeffPowerA"), QStringLiteral("0.866"));
    // The angle of P 866 and Q 500 is 30.0007 degrees, which rounds to 30.001. The factor comes
    // from P and Q, not from the apparent power the meter sent: 866 / 1200 would give 0.722.
    QCOMPARE(field(p, "leCoeffPowerDegreesA"), QStringLiteral("30.001"));
    QCOMPARE(field(p, "leCoeffPowerB"), QStringLiteral("1"));
    QCOMPARE(field(p, "leCoeffPowerDegreesB"), QStringLiteral("0"));
    // -500 / sqrt(500 * 500 + 500 * 500) = -0.707. The angle has to take the signs of both powers
    // into account: a plain arctangent of Q / P would give -45 instead of 135.
    QCOMPARE(field(p, "leCoeffPowerC"), QStringLiteral("-0.707"));
    QCOMPARE(field(p, "leCoeffPowerDegreesC"), QStringLiteral("135"));
    // Reactive to active power of the whole load: 600 / 1234 = 0.486.
    QCOMPARE(field(p, "le_ratio_power"), QStringLiteral("0.486"));
    // Line voltages 400, 398 and 396 V.
    QCOMPARE(field(p, "le_koeff_K2"), QStringLiteral("0.58"));

    // Reference voltage 230 V.
    QCOMPARE(field(p, "le_matched_voltage"), QStringLiteral("230"));
    QCOMPARE(field(p, "leDeviationUA"), QStringLiteral("0"));
    // The deviation is a percentage of the reference: 0.1 / 230 = 0.0435 percent, shown with three
    // decimals.
    QCOMPARE(field(p, "leDeviationUB"), QStringLiteral("0.043"));

    // The diagram got the phases and the meter's angles.
    const point_power *d = r.page.phasor_diagram();
    QCOMPARE(d->voltage_angle_b(), 118.5f);
    // C is placed clockwise from A at 360 - 121.5 = 238.5. The B-C angle agrees with it: 118.5 +
    // 120 is the same place.
    QCOMPARE(d->voltage_angle_c(), 360.0f - 121.5f);
}

void TestPowerData3f::low_phase_voltage_gives_no_pairs()
{
    // 20 V on phase B is too low for the pairs it belongs to, although the meter still sends their
    // angles and line voltages.
    SimRig r(fixture_with(full_row(20000)));
    QVERIFY(r.associated);
    ReadRecord rec(r.page);
    r.page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    const QWidget &p = r.page;
    QCOMPARE(field(p, "leVoltageB"), QStringLiteral("20"));
    // The four pair fields that involve B show the "no data" text, not the 118.5, 120, 400 and 398
    // that were in the row. The A-C pair below keeps its values.
    for (const char *name : {"leAngleVoltageAB", "leAngleVoltageBC", "leU_AB", "leU_BC"})
        QCOMPARE(field(p, name), QStringLiteral("Нет данных"));
    QCOMPARE(field(p, "leAngleVoltageAC"), QStringLiteral("121.5"));
    QCOMPARE(field(p, "leU_AC"), QStringLiteral("396"));
    // No B angle for the diagram: Vb would sit at its default place, but B is not drawn.
    QCOMPARE(r.page.phasor_diagram()->voltage_angle_b(), 120.0f);
}

void TestPowerData3f::reference_voltage_data()
{
    QTest::addColumn<unsigned>("raw");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("deviation_a");
    // The percentage is taken of the reference, not of the measured voltage: (230 - 220) / 220 =
    // 4.545.
    QTest::newRow("220 V") << 22000u << "220" << "4.545";
    // An implausible reference is replaced by 230 V, in the field as well as in the deviation,
    // which then comes to 0 for a phase at 230 V.
    QTest::newRow("3 V, too low") << 300u << "230" << "0";
    QTest::newRow("600 V, too high") << 60000u << "230" << "0";
    // High but still accepted, so it is used as it stands: (230 - 500) / 500 = -54 percent.
    QTest::newRow("500 V") << 50000u << "500" << "-54";
}

void TestPowerData3f::reference_voltage()
{
    QFETCH(unsigned, raw);
    QFETCH(QString, shown);
    QFETCH(QString, deviation_a);
    // The row holds phase A alone, which leaves B without a voltage for the last check.
    SimRig r(fixture_with(column("1.0.32.7.0.255", 230000), raw));
    QVERIFY(r.associated);
    ReadRecord rec(r.page);
    r.page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    QCOMPARE(field(r.page, "le_matched_voltage"), shown);
    QCOMPARE(field(r.page, "leDeviationUA"), deviation_a);
    // A phase the meter did not send has no deviation (not -100).
    QCOMPARE(field(r.page, "leDeviationUB"), QString());
}

void TestPowerData3f::maker_meter_reads_three_requests()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    // For a detected meter the page leaves out the fourth request, the one for the reference
    // voltage.
    page.set_meter_detected(true);
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    // Three requests make steps of 100 / 3 = 33 in whole numbers, so the last answer gives 99 and
    // the end of the read brings the 100.
    QCOMPARE(rec.progress_values(), QList<int>({0, 33, 66, 99, 100}));
    QList<int> asked;
    for (const ScriptedLink::Request &q : link.requests()) {
        asked << int(q.info);
        QCOMPARE(q.type, REQUEST_READ);
        // No selection goes along with a request; the whole attribute is read.
        QVERIFY(!q.data.isValid());
    }
    // Order matters here: the capture objects come first, because they say which column of the
    // buffer is which, then the entries in use, then the buffer itself.
    QCOMPARE(asked, QList<int>({75, 74, 73}));
}

// The angle cell comes before the voltages: it is judged with this read's voltages, not the
// previous read's (which were below 25 V here).
void TestPowerData3f::pair_cells_before_voltages_use_this_read()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    // Both rounds use the same page. The first leaves 10 V in both phases; if the angle were
    // judged as soon as its cell arrives, the second round would still see those 10 V and refuse
    // the 119 degrees.
    for (const auto &read : {std::make_pair(10000, QStringLiteral("Нет данных")),
                             std::make_pair(230000, QStringLiteral("119"))}) {
        script_read(link, {"1.0.81.7.10.255", "1.0.32.7.0.255", "1.0.52.7.0.255"},
                    {119000, read.first, read.first});
        // A fresh recorder for each round, so that the wait is for this read and not satisfied by
        // the one before.
        ReadRecord rec(page);
        page.slot_start_pdata();
        QVERIFY(rec.wait_done());
        QCOMPARE(field(page, "leAngleVoltageAB"), read.second);
    }
}

void TestPowerData3f::a_missing_cell_does_not_take_the_previous_read()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    // The first read fills what the second must not reuse: P = Q = 1000 gives 45 degrees, and both
    // voltages are good enough for the A-B line voltage.
    script_read(link, {"1.0.32.7.0.255", "1.0.52.7.0.255", "1.0.21.7.0.255", "1.0.23.7.0.255", "1.0.12.7.1.255"},
                {230000, 230000, 1000, 1000, 400000});
    ReadRecord first(page);
    page.slot_start_pdata();
    QVERIFY(first.wait_done());
    QCOMPARE(field(page, "leCoeffPowerDegreesA"), QStringLiteral("45"));
    QCOMPARE(field(page, "leU_AB"), QStringLiteral("400"));

    // The second read has no phase B voltage and no phase A powers.
    script_read(link, {"1.0.32.7.0.255", "1.0.12.7.1.255"}, {230000, 400000});
    ReadRecord second(page);
    page.slot_start_pdata();
    QVERIFY(second.wait_done());
    QCOMPARE(field(page, "leVoltageB"), QString());
    // The line voltage cell did arrive with 400 V, but the pair is judged by its phase voltages,
    // and B has none in this read. The field says "no data" instead of keeping the old 400.
    QCOMPARE(field(page, "leU_AB"), QStringLiteral("Нет данных"));
    // Nothing derived from values the meter did not send this time.
    QCOMPARE(field(page, "leCoeffPowerA"), QString());
    QCOMPARE(field(page, "leCoeffPowerDegreesA"), QString());
    QCOMPARE(field(page, "le_ratio_power"), QString());
    // One line voltage out of three is not enough for the unbalance factor.
    QCOMPARE(field(page, "le_koeff_K2"), QString());
}

void TestPowerData3f::k2_without_real_value()
{
    float k2 = 0;
    // The function returns false when there is no real result, and k2 must then not be used. Three
    // zero voltages are the first such case.
    QVERIFY(!calc_unbalance_k2(0, 0, 0, k2));
    // The line voltages are treated as sides of a triangle, and 400 is longer than 10 + 10, so it
    // cannot close.
    QVERIFY(!calc_unbalance_k2(400, 10, 10, k2)); // no triangle
    QVERIFY(calc_unbalance_k2(400, 400, 400, k2));
    // Equal sides mean no unbalance, 0 in theory; the tolerance leaves room for rounding in float.
    QVERIFY(std::fabs(k2) < 0.5f);

    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    // No line voltage read: nothing to derive K2 from.
    QCOMPARE(field(page, "le_koeff_K2"), QString());
}

void TestPowerData3f::error_answer_ends_the_read_normally()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    // The reference voltage is the last of the four requests, so the row is already complete when
    // it is refused, and the measured values stay on the page.
    link.answer(matched_voltage, ScriptedLink::Answer::error(3));
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    QCOMPARE(rec.progress_values().last(), 100);
    QVERIFY(!page.is_reading());
    QCOMPARE(field(page, "leVoltageA"), QStringLiteral("230"));
    QCOMPARE(field(page, "le_matched_voltage"), QString());
    // A late answer belongs to nobody.
    page.data_from_meter_recieved(QVariant(23000u));
    // The late 23000 would read as 230 V if it were taken; after the end of a read the page must
    // not assign it to the request that failed.
    QCOMPARE(field(page, "le_matched_voltage"), QString());
}

// Without its capture objects or its buffer the profile has nothing to show: the read ends at
// once and says why; the entries in use are not needed, so their refusal goes unremarked.
void TestPowerData3f::profile_refused_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("code");
    // An icon of -1 marks a row where no message may appear. The requests column counts what was
    // sent before the read ended.
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requests");
    const QString missing = QStringLiteral("В счётчике нет профиля мгновенных значений (1.0.94.7.0.255)");
    const int info = int(Prompt::Icon::Information), critical = int(Prompt::Icon::Critical);
    // The refusals with codes 4, 11 and 9 are told as a missing profile, with the information
    // icon. Code 3 is reported as an error with its number.
    QTest::newRow("capture objects: undefined object")
        << int(obis_1_0_94_7_0_255_atr3_obis_list) << 4 << info << missing << 1;
    QTest::newRow("capture objects: unavailable object")
        << int(obis_1_0_94_7_0_255_atr3_obis_list) << 11 << info << missing << 1;
    // The buffer is the third request, so three have gone out when its refusal ends the read. The
    // capture objects are the first, hence the 1 in the rows above.
    QTest::newRow("buffer: inconsistent class")
        << int(obis_1_0_94_7_0_255_atr2_obis_params) << 9 << info << missing << 3;
    QTest::newRow("buffer: read-write denied")
        << int(obis_1_0_94_7_0_255_atr2_obis_params) << 3 << critical
        << QStringLiteral("Код ошибки: 3") << 3;
    // Refused as the second request, yet the read goes on through all four and shows its values.
    QTest::newRow("entries in use: undefined object")
        << int(obis_1_0_94_7_0_255_row_count) << 4 << -1 << QString() << 4;
}

void TestPowerData3f::profile_refused()
{
    QFETCH(int, refused);
    QFETCH(int, code);
    QFETCH(int, icon);
    QFETCH(QString, text);
    QFETCH(int, requests);
    // Set up before the page can report anything, so that messages are collected for the checks
    // below.
    ScriptedPrompt prompts;
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    // The data column holds the request as an int, so it is cast back. The refusal has to follow
    // script_read, which would otherwise put the good answer back.
    link.answer(Info_Requesting_Data(refused), ScriptedLink::Answer::error(code));
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    // Ending early must still release the page, and exactly once: the window waits for that
    // signal.
    QCOMPARE(rec.released.count(), 1);
    QCOMPARE(rec.progress_values().last(), 100);
    QVERIFY(!page.is_reading());
    QCOMPARE(link.requests().size(), requests);
    // The refusal went unremarked: no message, and the voltage is read as usual.
    if (icon < 0) {
        QCOMPARE(prompts.shown.size(), 0);
        QCOMPARE(field(page, "leVoltageA"), QStringLiteral("230"));
        return;
    }
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(int(prompts.shown.first().icon), icon);
    // Only a part of the text is compared, since the message may say more than the fragment in the
    // row.
    QVERIFY2(prompts.shown.first().text.contains(text), qPrintable(prompts.shown.first().text));
    QCOMPARE(field(page, "leVoltageA"), QString());
}

// A profile without a row leaves the page empty and says so once the read has ended.
void TestPowerData3f::empty_buffer_is_said()
{
    ScriptedPrompt prompts;
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    // The capture objects stay valid and only the buffer is empty, which is a successful answer
    // and not a refusal.
    link.answer(obis_1_0_94_7_0_255_atr2_obis_params, ScriptedLink::Answer::value(QVariantList{}));
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    // Unlike a refused buffer, an empty one does not cut the read short: the reference voltage is
    // still asked for.
    QCOMPARE(link.requests().size(), 4);
    QCOMPARE(rec.progress_values().last(), 100);
    QCOMPARE(prompts.messages(), QStringList{"Нет данных в профиле мгновенных значений (1.0.94.7.0.255)"});
    QCOMPARE(field(page, "leVoltageA"), QString());
    // The next read with a row says nothing.
    script_read(link, {"1.0.32.7.0.255"}, {230000});
    prompts.clear();
    page.slot_start_pdata();
    // The recorder still holds the release of the first read, so this waits for a new signal
    // instead of a finished state.
    QVERIFY(rec.released.wait(5000));
    QCOMPARE(prompts.shown.size(), 0);
    QCOMPARE(field(page, "leVoltageA"), QStringLiteral("230"));
}

void TestPowerData3f::missed_answers_reconnect_then_give_up()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    // The short waiting time makes the miss come quickly; the 5000 below is just the upper limit
    // for the test.
    link.set_tmr_wait_answer_interval(5);
    link.answer(obis_1_0_94_7_0_255_atr3_obis_list, ScriptedLink::Answer::no_answer());
    ReadRecord rec(page);
    page.slot_start_pdata();
    QTRY_COMPARE_WITH_TIMEOUT(rec.reconnects.count(), 1, 5000);
    QCOMPARE(rec.reconnects.at(0), QVariantList({true}));
    QVERIFY(!page.is_reading());
    // The page has stopped reading but is not released yet: the matter is still open until the
    // reconnect succeeds or the page gives up.
    QCOMPARE(rec.released.count(), 0);

    // After the reconnect the window starts the page again; the second miss in a row gives up.
    page.slot_start_pdata();
    QTRY_COMPARE_WITH_TIMEOUT(rec.released.count(), 1, 5000);
    // The second miss leaves this count at 1 and shows up as the single disconnect below.
    QCOMPARE(rec.reconnects.count(), 1);
    QCOMPARE(rec.disconnects.count(), 1);
    QCOMPARE(rec.disconnects.at(0), QVariantList({100}));
}

void TestPowerData3f::stop_and_disconnect()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    // Silence keeps the request pending, so the read is still running when the test stops it.
    link.answer(obis_1_0_94_7_0_255_atr3_obis_list, ScriptedLink::Answer::silence());
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(page.is_reading());
    page.slot_stop_reading();
    QVERIFY(!page.is_reading());
    // The release comes from within the stop call; no event loop runs between the two lines.
    QCOMPARE(rec.released.count(), 1);
    page.slot_stop_reading();
    QCOMPARE(rec.released.count(), 1); // only a running read is stopped

    // The service fields show only for the high level with the second service password.
    page.show();
    // The page has to be shown first, or isVisible() would be false whatever the access level.
    auto *matched = page.findChild<QLineEdit *>(QStringLiteral("le_matched_voltage"));
    QVERIFY(!matched->isVisible());
    page.set_client_addr(48);
    QVERIFY(!matched->isVisible()); // the address alone does not apply the rule
    page.set_using_service_password2(true);
    QVERIFY(matched->isVisible());
    // Losing the connection takes the service rights away, so the field has to disappear again.
    page.slot_disconnect();
    QVERIFY(!matched->isVisible());
}

void TestPowerData3f::capture_objects_past_255_are_ignored()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    QStringList names;
    QVariantList cells;
    // 300 columns with the same value, so the checks depend on position alone. Column 280 names
    // the phase A voltage beyond the limit; the filler name is not looked at.
    for (int i = 0; i < 300; ++i) {
        names << (i == 280 ? QStringLiteral("1.0.32.7.0.255") : QStringLiteral("1.0.200.7.0.255"));
        cells << 230000;
    }
    // Column 10 is the counterpart within the limit: it shows that the read worked and that A is
    // empty because of its place, not because of a failed read.
    names[10] = QStringLiteral("1.0.52.7.0.255");
    script_read(link, names, cells);
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    QCOMPARE(field(page, "leVoltageB"), QStringLiteral("230"));
    QCOMPARE(field(page, "leVoltageA"), QString());
}

QTEST_MAIN(TestPowerData3f)
#include "test_power_data_3f.moc"
