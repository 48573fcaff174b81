// The single-phase instantaneous values page: the values from the simulated meter, the
// differential current and the failure paths.

#include "pages/info/widget_power_data_1f.h"
#include "tests/dlms/link_harness.h"
#include "values_rig.h"

#include <QLabel>
#include <QtTest>

namespace {
// Rows go by number. As the tests below use them: 1 voltage, 2 phase current, 3 neutral current, 4
// power factor, 5 frequency, 6 to 8 apparent, active and reactive power, 9 and 10 differential
// current in mA and percent, 11 reactive to active power, 12 and 13 voltage and frequency
// deviation.
QString row(const QWidget &page, int r)
{
    return field(page, qPrintable(QStringLiteral("value_row_%1").arg(r)));
}

bool note_shown(const QWidget &page)
{
    // isHidden() reads the label's own state. isVisible() would be false for a label of a page
    // that was not shown, and most tests here do not show it.
    return !page.findChild<QLabel *>(QStringLiteral("note_label"))->isHidden();
}
} // namespace

class TestPowerData1f : public QObject
{
    Q_OBJECT
private slots:
    void values_from_the_meter();
    void differential_current_data();
    void differential_current();
    void error_answer_ends_the_read_normally();
    void missed_answers_reconnect_then_give_up();
    void disconnect_clears_and_hides();
};

void TestPowerData1f::values_from_the_meter()
{
    meter_sim::Fixture extra;
    std::string error;
    QVERIFY2(meter_sim::Fixture::parse("profile 1.0.94.7.0.255 1 2024-05-01T12:00:00 60\n"
                                      "column 8 0.0.1.0.0.255 2 clock\n"
                                      "column 3 1.0.12.7.0.255 2 i32 220000 0\n"
                                      "column 3 1.0.11.7.0.255 2 i32 5000 0\n"
                                      "column 3 1.0.91.7.0.255 2 i32 5200 0\n"
                                      "column 3 1.0.1.7.0.255 2 i32 1000 0\n"
                                      "column 3 1.0.3.7.0.255 2 i32 -1000 0\n"
                                      "column 3 1.0.14.7.0.255 2 i32 49950 0\n"
                                      "column 3 1.0.9.7.0.255 2 i32 1414 0\n"
                                      "column 3 1.0.131.7.0.255 2 i32 3 0\n",
                                      extra, error),
             error.c_str());
    meter_sim::Fixture fx = meter_sim::defaultFixture();
    // The default meter may already hold a profile of this name, and it has to go before the new
    // one is added. erase() returns the next element, so the iterator advances by itself only when
    // nothing was erased.
    for (auto it = fx.profiles.begin(); it != fx.profiles.end();)
        it = it->ln == extra.profiles[0].ln ? fx.profiles.erase(it) : it + 1;
    fx.profiles.push_back(extra.profiles[0]);
    LinkHarness h(fx);
    QCOMPARE(h.associate(16, {}), 3);
    // Declared after the harness, the page is destroyed first, while the link it is wired to still
    // exists.
    widget_power_data_1f page;
    wire_values_page(page, h.link);
    ReadRecord rec(page);
    page.slot_start_pdata_1f();
    QVERIFY(rec.wait_done());
    QCOMPARE(rec.released.at(0), QVariantList({false, 3}));
    // Four requests make 100 / 4 = 25 for each answer; the second 100 comes with the end of the
    // read.
    QCOMPARE(rec.progress_values(), QList<int>({0, 25, 50, 75, 100, 100}));
    QCOMPARE(row(page, 1), QStringLiteral("220"));
    QCOMPARE(row(page, 2), QStringLiteral("5"));
    QCOMPARE(row(page, 3), QStringLiteral("5.2"));
    QCOMPARE(row(page, 4), QStringLiteral("0.707")); // at most the inputs' three decimals
    QCOMPARE(row(page, 5), QStringLiteral("49.95"));
    QCOMPARE(row(page, 6), QStringLiteral("1414"));
    QCOMPARE(row(page, 7), QStringLiteral("1000"));
    QCOMPARE(row(page, 8), QStringLiteral("-1000"));
    // |5.2 - 5| A is 200 mA, and 200 / 5000 is the 4 percent of the next row. Row 11 is -1000 /
    // 1000.
    QCOMPARE(row(page, 9), QStringLiteral("200"));
    QCOMPARE(row(page, 10), QStringLiteral("4"));
    QCOMPARE(row(page, 11), QStringLiteral("-1"));
    // The common fixture's reference voltage register holds 230 (2.3 V): replaced by 230 V.
    QCOMPARE(row(page, 12), QStringLiteral("-4.348"));
    // The voltage deviation above is a percentage, (220 - 230) / 230; this one is a plain
    // difference in hertz, 49.95 - 50.
    QCOMPARE(row(page, 13), QStringLiteral("-0.05"));
    QVERIFY(!note_shown(page));
}

void TestPowerData1f::differential_current_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("cells");
    QTest::addColumn<QString>("milliamperes");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("note");
    const QStringList in_order{"1.0.11.7.0.255", "1.0.91.7.0.255"};
    const QStringList neutral_first{"1.0.91.7.0.255", "1.0.11.7.0.255"};
    // |500 - 450| = 50 mA, and 50 / 500 = 10 percent of the phase current. The note column is true
    // for phase currents of 0.5 A, zero or none, and false for those around 5 A.
    QTest::newRow("small current") << in_order << QVariantList{500, 450} << "50" << "10" << true;
    QTest::newRow("large current") << in_order << QVariantList{5000, 5200} << "200" << "4" << false;
    // All cells are in before the difference is taken, whatever their order.
    QTest::newRow("neutral first") << neutral_first << QVariantList{5200, 5000} << "200" << "4" << false;
    // Without the phase current there is no difference to show.
    QTest::newRow("no phase current") << QStringList{"1.0.91.7.0.255"} << QVariantList{300} << "" << "" << true;
    // The difference is still shown, but a share of a zero current would be a division by zero, so
    // 0 is expected.
    QTest::newRow("zero phase current") << in_order << QVariantList{0, 10} << "10" << "0" << true;
    // The difference of two values in thousandths is taken from the numbers the meter sent: no
    // float noise, and the share at most the three decimals of its inputs.
    QTest::newRow("the maker's 5.000 and 5.030 A") << in_order << QVariantList{5000, 5030} << "30"
                                                   << "0.6" << false;
    // The neutral current is the smaller one here and the difference stays positive; 23 / 5123 =
    // 0.44896 percent, rounded to 0.449.
    QTest::newRow("three decimals") << in_order << QVariantList{5123, 5100} << "23"
                                    << "0.449" << false;
}

void TestPowerData1f::differential_current()
{
    QFETCH(QStringList, names);
    QFETCH(QVariantList, cells);
    QFETCH(QString, milliamperes);
    QFETCH(QString, percent);
    QFETCH(bool, note);
    ScriptedLink link;
    widget_power_data_1f page;
    wire_values_page(page, link);
    // The answers have to be in place before the start, since the page begins asking at once.
    script_read(link, names, cells);
    ReadRecord rec(page);
    page.slot_start_pdata_1f();
    QVERIFY(rec.wait_done());
    QCOMPARE(row(page, 9), milliamperes);
    QCOMPARE(row(page, 10), percent);
    QCOMPARE(note_shown(page), note);
    // No powers in the row: no factor and no ratio derived from them.
    QCOMPARE(row(page, 4), QString());
    QCOMPARE(row(page, 11), QString());
}

void TestPowerData1f::error_answer_ends_the_read_normally()
{
    ScriptedLink link;
    widget_power_data_1f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.12.7.0.255"}, {220000});
    // Set after script_read, because a later answer for the same request replaces the earlier one.
    link.answer(matched_voltage, ScriptedLink::Answer::error(3));
    ReadRecord rec(page);
    page.slot_start_pdata_1f();
    QVERIFY(rec.wait_done());
    QCOMPARE(rec.released.at(0), QVariantList({false, 3}));
    QCOMPARE(rec.progress_values().last(), 100);
    QVERIFY(!page.is_reading());
    QCOMPARE(row(page, 1), QStringLiteral("220"));
    // The reference voltage was refused, so there is nothing to compare the 220 V with: the
    // deviation stays empty while the voltage itself is kept.
    QCOMPARE(row(page, 12), QString());
}

void TestPowerData1f::missed_answers_reconnect_then_give_up()
{
    ScriptedLink link;
    link.set_tmr_wait_answer_interval(5);
    widget_power_data_1f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.12.7.0.255"}, {220000});
    link.answer(obis_1_0_94_7_0_255_atr2_obis_params, ScriptedLink::Answer::no_answer());
    ReadRecord rec(page);
    page.slot_start_pdata_1f();
    // The miss comes from a timer, so the check has to keep the event loop running until the
    // signal arrives.
    QTRY_COMPARE_WITH_TIMEOUT(rec.reconnects.count(), 1, 5000);
    // The page asks for the reconnect but does not resume by itself; the test starts it again in
    // the window's place.
    page.slot_start_pdata_1f();
    QTRY_COMPARE_WITH_TIMEOUT(rec.released.count(), 1, 5000);
    QCOMPARE(rec.released.at(0), QVariantList({false, 3}));
    // A second miss in a row asks for a disconnect instead of another reconnect, and releases the
    // page.
    QCOMPARE(rec.disconnects.at(0), QVariantList({100}));
    QCOMPARE(rec.reconnects.count(), 1);

    // A stop in between starts the count again.
    rec.reconnects.clear();
    page.slot_start_pdata_1f();
    QTRY_COMPARE_WITH_TIMEOUT(rec.reconnects.count(), 1, 5000);
    page.slot_stop_reading();
    page.slot_start_pdata_1f();
    // Without the reset by the stop this miss would be the second in a row: the page would give up
    // and the count would stay at 1.
    QTRY_COMPARE_WITH_TIMEOUT(rec.reconnects.count(), 2, 5000);
}

void TestPowerData1f::disconnect_clears_and_hides()
{
    ScriptedLink link;
    widget_power_data_1f page;
    wire_values_page(page, link);
    script_read(link, {"1.0.11.7.0.255", "1.0.91.7.0.255", "1.0.14.7.0.255"}, {500, 450, 50000});
    // isVisible() needs a shown page, unlike note_shown().
    page.show();
    page.set_client_addr(48);
    // Address and second service password together bring out the deviation row, so both are set
    // before it is checked.
    page.set_using_service_password2(true);
    ReadRecord rec(page);
    page.slot_start_pdata_1f();
    QVERIFY(rec.wait_done());
    auto *deviation = page.findChild<QLineEdit *>(QStringLiteral("value_row_13"));
    QVERIFY(deviation->isVisible());
    // A deviation of nothing reads "0"; an empty field would mean that no frequency came.
    QCOMPARE(deviation->text(), QStringLiteral("0"));
    QVERIFY(note_shown(page));
    page.slot_disconnect();
    QVERIFY(!deviation->isVisible());
    QVERIFY(!note_shown(page));
    // Hiding is not enough after a disconnect: ordinary rows are emptied too, so that values of
    // the last meter do not linger.
    QCOMPARE(row(page, 2), QString());
}

QTEST_MAIN(TestPowerData1f)
#include "test_power_data_1f.moc"
