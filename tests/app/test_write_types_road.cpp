// The settings page's DLMS writes of values the meter gave, through the main window against
// meter-sim over loopback TCP (another maker's meter, the maker's 7.6 and 7.8): each write goes
// in the type the meter holds the attribute in (meter-sim's `get` before the write), the meter
// takes it, and holds the value written in that same type afterwards. Where another maker's
// meter holds a wider or an unsigned type than the maker's meters, the type follows the meter;
// where the meter holds the type the program always sent, that type stays.

#include "pages/control/widget_control_power.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/app/slow_line_road.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

using namespace slow_line;

namespace {

const char *const foreign = "foreign.fixture";
const char *const maker_7_6 = "slow-line-7.6.fixture";
const char *const maker_7_8 = "settings-7.8.fixture";

// One write: the group, the attributes it sets ("CLASS LN INDEX", as the trace and meter-sim's
// get name them), what the user changes and the button pressed.
struct TypedWrite
{
    // Shown as the data row's name in the test output. A type given in brackets is only a label:
    // the test compares with what the meter holds, not with this text.
    const char *row;
    const char *fixture;
    int page;
    // Each string serves twice: as the argument of the meter's value query and, between "SET " and
    // a space, as the text searched for in the trace. Its spelling has to fit both.
    QStringList attributes;
    // Runs after the group has been read, so the read cannot overwrite the user's values, and it
    // has to leave the button enabled.
    std::function<void(Page &)> change;
    const char *button;
};

// Gives back the change instead of making it, because the table is built without a page at hand;
// the widget is looked up when the change runs. The name is captured as a bare pointer, so it has
// to outlive the table, as a string literal does.
std::function<void(Page &)> spin(int page, const char *name, int value)
{
    return [=](Page &p) { named<QSpinBox>(p.pages()->widget(page), name)->setValue(value); };
}

// Built once, at the first call, and kept for the whole run, so references to its rows stay valid
// and a row's index can stand for it in the test data.
const std::vector<TypedWrite> &typed_writes()
{
    using P = Page;
    // clang-format off
    static const std::vector<TypedWrite> writes = {
        {"limiter threshold, foreign (u32)", foreign, P::PAGE_CONTROL_POWER, {"71 0.0.17.0.1.255 3"},
         spin(P::PAGE_CONTROL_POWER, "current_active_threshold", 55), "write_current_active_threshold"},
        {"limiter time, foreign", foreign, P::PAGE_CONTROL_POWER, {"71 0.0.17.0.5.255 7"},
         spin(P::PAGE_CONTROL_POWER, "temperature_time_to_enable", 200), "write_temperature_time_to_enable"},
        {"cover option, foreign", foreign, P::PAGE_CONTROL_POWER, {"1 0.0.97.98.11.255 2", "21 0.0.16.1.1.255 2"},
         [](Page &p) {
             auto *box = named<QComboBox>(p.control_power_page(), "terminal_block");
             // The item is chosen by its data, not by its place in the list. If no item carried 4,
             // findData would give -1 and the box would be left with nothing selected.
             box->setCurrentIndex(box->findData(4));
         },
         "write_terminal_block"},
        {"relay mode, foreign (enum)", foreign, P::PAGE_CONTROL_POWER, {"70 0.0.96.3.10.255 4"},
         [](Page &p) { named<QRadioButton>(p.control_power_page(), "mode_2")->click(); }, "write_mode"},
        {"matched voltage, foreign", foreign, P::PAGE_POWER_QUALITY, {"3 1.0.0.6.4.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_matched_voltage", 231), "btn_write_0"},
        {"interruption threshold, foreign (u16)", foreign, P::PAGE_POWER_QUALITY, {"3 1.0.12.39.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_power_interrupt", 170), "btn_write_1"},
        {"overvoltage threshold, foreign (u16)", foreign, P::PAGE_POWER_QUALITY, {"3 1.0.12.35.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_overvoltage", 250), "btn_write_2"},
        {"dip threshold, foreign (u16)", foreign, P::PAGE_POWER_QUALITY, {"3 1.0.12.31.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_low_voltage", 200), "btn_write_3"},
        {"tangent threshold, foreign (u16)", foreign, P::PAGE_POWER_QUALITY, {"3 1.0.131.35.0.255 2"},
         [](Page &p) { named<QDoubleSpinBox>(p.power_quality_page(), "spin_over_tg")->setValue(0.6); },
         "btn_write_4"},
        {"transformer ratios, foreign", foreign, P::PAGE_PASSPORT, {"1 1.0.0.4.2.255 2", "1 1.0.0.4.3.255 2"},
         [](Page &p) {
             // spin() returns a function, so the second pair of brackets runs it at once on this
             // page. Both ratios are set before the single button press, which has to produce one
             // SET for each of the two attributes.
             spin(P::PAGE_PASSPORT, "spin_coeff_i", 2)(p);
             spin(P::PAGE_PASSPORT, "spin_coeff_u", 3)(p);
         },
         "btn_write_coeffs"},
        {"maximum current, foreign", foreign, P::PAGE_PASSPORT, {"3 1.0.0.6.3.255 2"},
         spin(P::PAGE_PASSPORT, "spin_max_current", 90), "btn_write_max_current"},
        {"differential current, foreign", foreign, P::PAGE_DIFFERENTIAL_CURRENT,
         {"3 1.0.91.35.132.255 2", "3 1.0.91.44.132.255 2"},
         spin(P::PAGE_DIFFERENTIAL_CURRENT, "spin_percent_threshold", 40), "btn_write"},
        {"time zone, foreign", foreign, P::PAGE_DATE_TIME, {"8 0.0.1.0.0.255 3"},
         [](Page &p) { named<QComboBox>(p.date_time_page(), "cmb_time_zone")->setCurrentText("-2"); },
         "btn_write_time_zone"},
        {"push destination, foreign (enums)", foreign, P::PAGE_PUSH, {"40 0.0.25.9.0.255 3"},
         spin(P::PAGE_PUSH, "spin_port", 4060), "btn_write"},
        {"RS-485 parameters, foreign", foreign, P::PAGE_SPODES_PARAMS,
         {"23 0.1.22.0.0.255 2", "23 0.1.22.0.0.255 9"}, spin(P::PAGE_SPODES_PARAMS, "spin_address", 18),
         "btn_write"},

        {"limiter threshold, maker's 7.6 (u16)", maker_7_6, P::PAGE_CONTROL_POWER, {"71 0.0.17.0.1.255 3"},
         spin(P::PAGE_CONTROL_POWER, "current_active_threshold", 55), "write_current_active_threshold"},
        {"load profile interval, maker's 7.6", maker_7_6, P::PAGE_POWER_PROFILE, {"3 1.0.0.8.4.255 2"},
         spin(P::PAGE_POWER_PROFILE, "spin_interval", 20), "btn_write_interval"},
        {"maximum current, maker's 7.6", maker_7_6, P::PAGE_PASSPORT, {"3 1.0.0.6.3.255 2"},
         spin(P::PAGE_PASSPORT, "spin_max_current", 90), "btn_write_max_current"},
        {"differential current, maker's 7.6", maker_7_6, P::PAGE_DIFFERENTIAL_CURRENT,
         {"3 1.0.91.35.132.255 2", "3 1.0.91.44.132.255 2"},
         spin(P::PAGE_DIFFERENTIAL_CURRENT, "spin_percent_threshold", 40), "btn_write"},
        {"matched voltage, maker's 7.6", maker_7_6, P::PAGE_POWER_QUALITY, {"3 1.0.0.6.4.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_matched_voltage", 231), "btn_write_0"},
        {"time zone, maker's 7.6", maker_7_6, P::PAGE_DATE_TIME, {"8 0.0.1.0.0.255 3"},
         [](Page &p) { named<QComboBox>(p.date_time_page(), "cmb_time_zone")->setCurrentText("-2"); },
         "btn_write_time_zone"},

        // The interruption threshold is a long here, as the program always wrote it.
        {"interruption threshold, maker's 7.8 (i16)", maker_7_8, P::PAGE_POWER_QUALITY, {"3 1.0.12.39.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_power_interrupt", 170), "btn_write_1"},
        {"overvoltage threshold, maker's 7.8 (u16)", maker_7_8, P::PAGE_POWER_QUALITY, {"3 1.0.12.35.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_overvoltage", 250), "btn_write_2"},
        {"dip threshold, maker's 7.8 (u16)", maker_7_8, P::PAGE_POWER_QUALITY, {"3 1.0.12.31.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_low_voltage", 200), "btn_write_3"},
        {"tangent threshold, maker's 7.8 (u16)", maker_7_8, P::PAGE_POWER_QUALITY, {"3 1.0.131.35.0.255 2"},
         [](Page &p) { named<QDoubleSpinBox>(p.power_quality_page(), "spin_over_tg")->setValue(0.6); },
         "btn_write_4"},
        {"non-symmetry threshold, maker's 7.8 (u16)", maker_7_8, P::PAGE_POWER_QUALITY, {"3 1.0.133.35.0.255 2"},
         spin(P::PAGE_POWER_QUALITY, "spin_nonsymmetry", 6), "btn_write_5"},
        {"transformer ratios, maker's 7.8", maker_7_8, P::PAGE_PASSPORT, {"1 1.0.0.4.2.255 2", "1 1.0.0.4.3.255 2"},
         [](Page &p) {
             spin(P::PAGE_PASSPORT, "spin_coeff_i", 2)(p);
             spin(P::PAGE_PASSPORT, "spin_coeff_u", 3)(p);
         },
         "btn_write_coeffs"},
    };
    // clang-format on
    return writes;
}

// The type tags of an A-XDR value: its own and, for an array or a structure, its first item's.
QByteArray type_tags(const QByteArray &bytes)
{
    // In an array (01) or a structure (02) the second byte is the item count and the third is the
    // first item's tag: 02 02 12 00 05 gives 02 12. Later items are not compared. An empty array,
    // 01 00, is too short for this and gives just 01.
    if (bytes.size() >= 3 && (bytes[0] == 0x01 || bytes[0] == 0x02))
        return bytes.left(1) + bytes.mid(2, 1);
    // For a simple value the first byte is the tag, so 12 00 37 gives 12. Empty input gives an
    // empty result.
    return bytes.left(1);
}

// Cuts the written bytes out of a SET line of the trace. An empty result means the line has no
// value part, and the type comparison then fails against the meter's non-empty value.
QByteArray set_value(const QString &line)
{
    // The 7 used below is the length of " value ". In "SET 3 1.0.0.6.4.255 2 value 1200E7 -> 0" at
    // is 21 and end is 34, so 6 characters are taken from position 28: 1200E7.
    const int at = line.indexOf(QStringLiteral(" value "));
    const int end = line.lastIndexOf(QStringLiteral(" -> "));
    // The end < at check also covers a line without an arrow, where end is -1. fromHex skips
    // characters that are not hex digits, so spaces between the bytes do no harm.
    return at < 0 || end < at ? QByteArray() : QByteArray::fromHex(line.mid(at + 7, end - at - 7).toLatin1());
}

} // namespace

// The first test runs once per table row over lines shared by fixture; the second opens a line of
// its own, because it changes a stored type in the meter and checks the boxes shown.
class TestWriteTypesRoad : public QObject
{
    Q_OBJECT
    SlowLines lines;
    // Rows with the same fixture share one line, so a row meets the values that earlier rows
    // wrote. Other fixtures' lines are not dropped here: the table test checks no boxes, so it
    // does not matter which window was opened last.
    SlowLine *line_for(const char *fixture) { return lines.line_for(fixture); }

private slots:
    // Qt Test calls this once after the last test, so the windows and their meters go while the
    // application object still exists.
    void cleanupTestCase() { lines.lines.clear(); }

    // Qt Test pairs this with the test by the _data suffix. A row carries just an index into the
    // table, so the struct needs no registration as a meta type.
    void write_goes_in_the_meters_type_data()
    {
        QTest::addColumn<int>("write");
        for (int i = 0; i < int(typed_writes().size()); ++i)
            QTest::newRow(typed_writes()[size_t(i)].row) << i;
    }

    // Takes the meter's own value before the write, presses the button as a user would, then
    // compares three things for each attribute: the value held before, the value in the trace and
    // the value held afterwards.
    void write_goes_in_the_meters_type()
    {
        QFETCH(int, write);
        const TypedWrite &w = typed_writes()[size_t(write)];
        SlowLine *line = line_for(w.fixture);
        QVERIFY(line);
        TcpMeter &meter = line->session->meter.meter;
        QVERIFY(line->read_group(w.page, true));
        QStringList held;
        for (const QString &attribute : w.attributes) {
            held << meter.value(attribute);
            // An empty answer would leave no type to compare with, so the row stops here and names
            // the attribute.
            QVERIFY2(!held.last().isEmpty(), qPrintable(attribute));
        }
        Page &p = line->page();
        w.change(p);
        auto *button = named<QPushButton>(p.pages()->widget(w.page), w.button);
        // click() does nothing on a disabled button; without this check the failure would show
        // only as a timeout while waiting for the status.
        QVERIFY(button->isEnabled());
        // The spy has to exist before the click, or a status sent during the click itself would be
        // missed.
        QSignalSpy status(&p, &Page::signal_write_status);
        // The trace also holds SETs of earlier rows on the same line. Only lines from this
        // position on belong to this write.
        const int from = line->session->meter.trace().size();
        button->click();
        QVERIFY(wait_until([&] { return !status.isEmpty(); }, read_timeout_ms));
        QCOMPARE(status.last().first().toString(), QStringLiteral("Запись выполнена"));
        QVERIFY(exchange_ended(line->window()));
        for (int i = 0; i < w.attributes.size(); ++i) {
            // The space after the attribute closes the index, so that "2" does not also match an
            // index such as 21.
            const QStringList sets
                = line->session->meter.lines_with(QStringLiteral("SET ") + w.attributes[i] + ' ', from);
            // Exactly one SET per attribute: a write left out fails here, and so does one sent
            // twice.
            QCOMPARE(sets.size(), 1);
            QVERIFY2(sets[0].endsWith(QStringLiteral("-> 0")), qPrintable(sets[0]));
            const QByteArray sent = set_value(sets[0]);
            const QByteArray before = QByteArray::fromHex(held[i].toLatin1());
            // Only the tags are compared, since the value itself is meant to change. The message
            // prints both values in full, so a wrong type can be read from the test log.
            QVERIFY2(type_tags(sent) == type_tags(before),
                     qPrintable(QStringLiteral("%1: the meter held %2, the write sent %3")
                                    .arg(w.attributes[i], before.toHex(' '), sent.toHex(' '))));
            // The meter holds what was sent, in its own type.
            QCOMPARE(QByteArray::fromHex(meter.value(w.attributes[i]).toLatin1()).toHex(' '),
                     sent.toHex(' '));
        }
    }

    // A value the meter's type cannot hold is not sent: the box says so and why, naming the
    // type and its range, with no error code and no request blamed.
    void value_outside_the_meters_type_is_not_sent()
    {
        // A meter of its own, and the window opened last, whose boxes the prompt seam shows.
        lines.lines.clear();
        // Owned by this test alone, so the window and the meter go at its end, also when a failed
        // check returns early.
        auto line = std::make_unique<SlowLine>();
        QVERIFY(line->open(foreign));
        TcpMeter &meter = line->session->meter.meter;
        // Has to come before the group read, so that the page meets the attribute as a one-byte
        // unsigned value. The 300 entered later is then above the type's limit of 255.
        QVERIFY(meter.command(QStringLiteral("set 3 1.0.0.6.4.255 2 u8:230")));
        QVERIFY(line->read_group(Page::PAGE_POWER_QUALITY, true));
        Page &p = line->page();
        spin(Page::PAGE_POWER_QUALITY, "spin_matched_voltage", 300)(p);
        WindowRig &rig = line->session->rig;
        // Boxes from opening and reading are dropped, so the count of one below speaks of this
        // write alone.
        rig.prompts.clear();
        QSignalSpy status(&p, &Page::signal_write_status);
        const int from = line->session->meter.trace().size();
        named<QPushButton>(p.power_quality_page(), "btn_write_0")->click();
        // Waits for the page to be idle as well as for the status, so the boxes and the trace are
        // checked after the attempt is over.
        QVERIFY(wait_until([&] { return !status.isEmpty() && !p.is_busy(); }, read_timeout_ms));
        // The same text is expected in the status, after its own prefix, and in the box, where the
        // OBIS code follows on a new line.
        const QString reason = QStringLiteral(
            "Запрос не отправлен: значение не помещается в тип данных, в котором его хранит ПУ "
            "(unsigned, от 0 до 255)");
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись не выполнена: ") + reason);
        QCOMPARE(rig.prompts.shown.size(), 1);
        QCOMPARE(rig.prompts.shown.first().title, QStringLiteral("Запрос не отправлен"));
        QCOMPARE(rig.prompts.shown.first().text, reason + QStringLiteral("\nOBIS: 1.0.0.6.4.255"));
        // No attribute is named, so a SET to any object after the click fails the test, not just
        // one to the matched voltage.
        QVERIFY(line->session->meter.lines_with(QStringLiteral("SET "), from).isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWriteTypesRoad)
#include "test_write_types_road.moc"
