/*
 * Drives the gate settings box through its setters and checks which rate and frequency it then
 * shows, when it reports an unknown value and when its check mark changes. Each case builds its
 * own Gate, so selections and signal counts start fresh. The frequency range decides which
 * frequencies can be selected, so it has to be set before a frequency.
 */
#include "common/lumo_gate_settings_wgt.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

class TestLumoGateSettings : public QObject
{
    Q_OBJECT

private slots:
    void starts_unchecked_on_plan_0();
    void set_rate_data();
    void set_rate();
    void set_rate_byte_data();
    void set_rate_byte();
    void frequency_range_replaces_the_list();
    void checked_state_data();
    void checked_state();
};

namespace {

// Members are built in the order they are declared, so the widget must stand before the spy that
// connects to it.
struct Gate
{
    LumoGateSettingsWgt w{QStringLiteral("Шлюз"), QStringLiteral("Скорость"),
                          QStringLiteral("Частота")};
    QSignalSpy unknown{&w, &LumoGateSettingsWgt::unknown_data};
};

} // namespace

// Both lists begin on their first entry, so a rate and a frequency can be read before anything has
// been set.
void TestLumoGateSettings::starts_unchecked_on_plan_0()
{
    Gate g;
    QCOMPARE(g.w.title(), QStringLiteral("Шлюз"));
    QVERIFY(g.w.isCheckable());
    QVERIFY(!g.w.is_enabled());
    QCOMPARE(g.w.rate_list()->currentText(), QStringLiteral("DPBSK_50"));
    QCOMPARE(g.w.frequency_list()->currentText(), QStringLiteral("868.7 МГц"));
    QCOMPARE(g.w.ul_frequency(), 868700000u);
    QCOMPARE(g.w.rate_list()->count(), 3);
    QCOMPARE(g.w.frequency_list()->count(), 3);
}

void TestLumoGateSettings::set_rate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("unknown");
    QTest::newRow("400") << 0x180B << "DPBSK_400" << 0;
    QTest::newRow("25600") << 0x1C0D << "DPBSK_25600" << 0;
    QTest::newRow("unknown keeps the selection") << 0x1234 << "DPBSK_400" << 1;
    // set_rate compares all 16 bits: 0x0D is the low byte of 0x1C0D but is reported as unknown.
    // set_rate_byte takes that short form.
    QTest::newRow("low byte alone is not a code") << 0x0D << "DPBSK_400" << 1;
}

void TestLumoGateSettings::set_rate()
{
    QFETCH(int, code);
    QFETCH(QString, selected);
    QFETCH(int, unknown);
    Gate g;
    // Moves off the initial DPBSK_50 first, so a refused code that reset the list would be
    // noticed.
    g.w.set_rate(0x180B);
    g.w.set_rate(uint16_t(code));
    QCOMPARE(g.w.rate_list()->currentText(), selected);
    QCOMPARE(g.unknown.count(), unknown);
    QCOMPARE(g.w.rate_byte(), g.w.rate());
}

// A byte selects the rate whose code ends in it: 0x0A gives 0x150A. 0x0C matches none; it leaves
// the selection alone and, unlike an unknown code in set_rate, sends no signal.
void TestLumoGateSettings::set_rate_byte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("rate");
    QTest::newRow("0x0A") << 0x0A << 0x150A;
    QTest::newRow("0x0B") << 0x0B << 0x180B;
    QTest::newRow("0x0D") << 0x0D << 0x1C0D;
    QTest::newRow("0x0C ignored") << 0x0C << 0x180B;
}

void TestLumoGateSettings::set_rate_byte()
{
    QFETCH(int, byte);
    QFETCH(int, rate);
    Gate g;
    g.w.set_rate(0x180B);
    g.w.set_rate_byte(uint8_t(byte));
    QCOMPARE(int(g.w.rate()), rate);
    QCOMPARE(g.unknown.count(), 0);
    // rate_byte() returns the same value as rate(), so the low byte is masked out here. After the
    // ignored 0x0C it is still 0x0B, from 0x180B.
    QCOMPARE(int(g.w.rate_byte() & 0xFF), byte == 0x0C ? 0x0B : byte);
}

void TestLumoGateSettings::frequency_range_replaces_the_list()
{
    Gate g;
    g.w.set_ul_frequency(868900000);
    QCOMPARE(g.w.ul_frequency(), 868900000u);
    // Changing the range rebuilds the list and selects its first entry, so the 868.9 MHz chosen
    // before is lost.
    g.w.set_freq_range(FREQ_RANGE_KZ);
    QCOMPARE(g.w.ul_frequency(), 863900000u);
    QCOMPARE(g.w.frequency_list()->itemText(2), QStringLiteral("864.1 МГц"));
    // Valid in the first range but not in this one: it is reported once and the selection stays.
    g.w.set_ul_frequency(868800000);
    QCOMPARE(g.unknown.count(), 1);
    QCOMPARE(g.w.ul_frequency(), 863900000u);
    g.w.set_ul_frequency(864100000);
    QCOMPARE(g.w.ul_frequency(), 864100000u);
    // Rebuilding drops the selection, also on the same range.
    g.w.fill_ul_frequencies(FREQ_RANGE_KZ);
    QCOMPARE(g.w.ul_frequency(), 863900000u);
    QCOMPARE(g.w.frequency_list()->count(), 3);
    QCOMPARE(g.unknown.count(), 1);
}

// The box ends unchecked only for rate 0x1C0D with the range's default, 868.8 MHz in range 0 and
// 864.0 MHz in range 1. Where the range is known, checked_before is the opposite of the expected
// state, so a call that did nothing would fail.
void TestLumoGateSettings::checked_state_data()
{
    QTest::addColumn<int>("range"); // -1: never set
    QTest::addColumn<int>("rate");
    QTest::addColumn<uint>("hz");
    QTest::addColumn<bool>("checked_before");
    QTest::addColumn<bool>("checked");
    QTest::newRow("fastest with the default: unchecked") << 0 << 0x1C0D << 868800000u << true << false;
    QTest::newRow("other frequency: checked") << 0 << 0x1C0D << 868700000u << false << true;
    QTest::newRow("other rate: checked") << 0 << 0x180B << 868800000u << false << true;
    QTest::newRow("plan 1 default") << 1 << 0x1C0D << 864000000u << true << false;
    QTest::newRow("plan 1 other") << 1 << 0x1C0D << 864100000u << false << true;
    QTest::newRow("range unknown: unchanged") << -1 << 0x1C0D << 868800000u << true << true;
    QTest::newRow("range unknown: unchanged 2") << -1 << 0x150A << 868700000u << false << false;
}

void TestLumoGateSettings::checked_state()
{
    QFETCH(int, range);
    QFETCH(int, rate);
    QFETCH(uint, hz);
    QFETCH(bool, checked_before);
    QFETCH(bool, checked);
    Gate g;
    if (range >= 0)
        g.w.set_freq_range(FrequencyRangeCountry(range));
    g.w.set_rate(uint16_t(rate));
    g.w.set_ul_frequency(hz);
    // Set after the other setters, so the state before the update is the row's own, whatever they
    // did to it.
    g.w.setChecked(checked_before);
    g.w.update_checked_state();
    QCOMPARE(g.w.is_enabled(), checked);
    // No signal means the row's rate and frequency were really selected, not refused.
    QCOMPARE(g.unknown.count(), 0);
}

// Widgets need a GUI application object, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestLumoGateSettings)
#include "test_lumo_gate_settings.moc"
