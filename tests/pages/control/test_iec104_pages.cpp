/*
 * Drives the IEC 104 settings page, the parameter group inside it and the send filter through
 * their setters, packers and named child widgets. Most tests feed a big-endian record to
 * set_iec_params or set_ts_channel_settings, then compare the widgets and the repacked bytes with
 * literals. The communication version comes before the record, because it fixes the record length
 * and which inputs take part. The file tests save and load JSON in a temporary directory while
 * ScriptedPrompt answers the dialogs, so a path has to be queued before a call that should go
 * through. Test bodies build their own widgets and carry no page state into the next test.
 */
#include "common/scripted_prompt.h"
#include "pages/control/custom_rect_item.h"
#include "pages/control/iec_commands.h"
#include "pages/control/iec_parameters.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/parameters_filter_wgt.h"
#include "tests/app/screenshot.h"
#include "tests/pages/settings/form_access.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

// Gives the four bytes of a float, most significant first, as the records carry them. For 1.0f the
// bits are 0x3F800000, so the result is 3F 80 00 00.
static QByteArray be_float(float f)
{
    // The bits are copied with memcpy because reading a float through an integer pointer would
    // break the aliasing rules.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    QByteArray out(4, 0);
    // The shifts are 24, 16, 8 and 0. They work on the value and not on memory, so the order is
    // the same on a host of either endianness.
    for (int i = 0; i < 4; ++i)
        out[i] = char(bits >> (24 - 8 * i));
    return out;
}

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once for every row.
class TestIec104Pages : public QObject
{
    Q_OBJECT

private slots:
    void fresh_group_defaults();
    void default_record_lengths();
    void record_round_trip_59_and_67();
    void asdu_clamps_and_version_72_answer();
    void short_and_non_finite_answers_ignored();
    void unread_group_waits_for_the_record();
    void channel_records_data();
    void channel_records();
    void channel_answers();
    void units_byte_data();
    void units_byte();
    void squares_through_the_view();
    void inversion_buttons();
    void filter_masks();
    void version_gates_data();
    void version_gates();
    void file_round_trip_keeps_bit_63();
    void file_with_plain_numbers_and_odd_keys();
    void file_save_failure_reported_cancel_silent();
    void aperture_cells_not_clamped();
    void screenshot();
};

// A group used on its own, with no version set and no record read, starts from neutral values:
// ratios of 1 and zeros elsewhere.
void TestIec104Pages::fresh_group_defaults()
{
    IEC_Parameters g;
    QCOMPARE(g.current_ratio(), 1.0f);
    QCOMPARE(g.voltage_ratio(), 1.0f);
    QCOMPARE(int(g.units_byte()), 0);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(0));
    QCOMPARE(g.aperture_row_count(), 5);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(g.aperture(row).delta, 0.0f);
        QCOMPARE(g.aperture(row).percent, 0.0f);
    }
    QCOMPARE(g.send_filter_mask(), uint64_t(0));
    auto *table = child<QTableWidget>(&g, "apertures");
    // U+0394 is the Greek capital delta. Column 0 holds the row name, column 1 the delta and
    // column 2 the percent.
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QString(QChar(0x0394)));
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("Коэффициенты мощности"));
    QVERIFY(!(table->item(2, 0)->flags() & Qt::ItemIsEditable));
    // The untouched cell reads "0.0", while set_aperture and the file loader write six decimals,
    // such as "0.500000".
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("0.0"));
}

// The record takes 2 + 4 + 4 + 8 + 40 + 1 = 59 bytes at 7.3, and 7.6 appends 8 bytes of send
// filter to make 67.
void TestIec104Pages::default_record_lengths()
{
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, 3});
    // Field order is address, current ratio, voltage ratio, inversion mask, five dead band rows of
    // two floats, then the units byte at offset 58. A fresh page has address 1.
    const QByteArray expected = QByteArray::fromHex("0001") + be_float(1) + be_float(1) + QByteArray(8, 0) +
                                QByteArray(40, 0) + QByteArray(1, 0);
    QCOMPARE(page.pack_iec_params().toHex(), expected.toHex());
    page.set_version_communication_soft({7, 6});
    QCOMPARE(page.pack_iec_params().toHex(), (expected + QByteArray(8, 0)).toHex());
    // The expected record was built with be_float, so the helper itself is pinned to literal bytes
    // here.
    QCOMPARE(be_float(1).toHex(), QByteArray("3f800000"));
}

// Packs a filled page, checks single fields at their offsets, then reads the record into a second
// page and packs it again. Comparing the two records covers the fields that have no check of their
// own.
void TestIec104Pages::record_round_trip_59_and_67()
{
    for (bool with_filter : {false, true}) {
        IEC_Settings_Wgt from;
        from.set_version_communication_soft({7, int16_t(with_filter ? 6 : 3)});
        IEC_Parameters *g = from.parameters();
        // 65534 is the top of the address range and packs as FF FE, which also shows the byte
        // order.
        child<QSpinBox>(&from, "asdu")->setValue(65534);
        g->set_current_ratio(200);
        g->set_voltage_ratio(35);
        // Bits 63 and 0 are the two ends of the mask. A path through a signed number or a double
        // would damage one of them.
        g->set_ts_inversion_mask(0x8000000000000001ull);
        g->set_aperture(0, 0.5f, 1.25f);
        // A dead band row takes 8 bytes from offset 18, so row 4 starts at 18 + 4 * 8 = 50 and
        // ends right before the units byte at 58.
        g->set_aperture(4, -3.0f, 999.5f);
        // The byte is the voltage unit plus twice the power unit: 5 = 1 + 2 * 2.
        g->set_units_byte(5);
        // Set in both passes. At 7.3 the packer has to leave it out, and the receiving page then
        // keeps a filter of 0.
        g->set_send_filter_mask(0x60000001);
        const QByteArray record = from.pack_iec_params();
        QCOMPARE(record.size(), with_filter ? 67 : 59);
        QCOMPARE(record.left(2).toHex(), QByteArray("fffe"));
        QCOMPARE(record.mid(2, 4), be_float(200));
        QCOMPARE(record.mid(10, 8).toHex(), QByteArray("8000000000000001"));
        QCOMPARE(record.mid(18, 4), be_float(0.5f));
        QCOMPARE(record.mid(22, 4), be_float(1.25f));
        // Where char is signed, a byte above 127 would turn negative without the cast.
        QCOMPARE(int(uint8_t(record[58])), 5);
        if (with_filter)
            QCOMPARE(record.mid(59).toHex(), QByteArray("0000000060000001"));

        IEC_Settings_Wgt to;
        // The version has to be set before the record is read, since it decides how many bytes are
        // required and whether the filter is taken.
        to.set_version_communication_soft(from.version_communication_soft());
        to.set_iec_params(record);
        QCOMPARE(to.pack_iec_params().toHex(), record.toHex());
        QCOMPARE(to.parameters()->aperture(4).percent, 999.5f);
        QCOMPARE(to.parameters()->send_filter_mask(), with_filter ? uint64_t(0x60000001) : uint64_t(0));
    }
}

// Covers versions where the page understands only part of the record: below 7.3 just the address,
// below 7.6 everything but the filter. It also checks that addresses outside 1 to 65534 are pulled
// to the nearest end.
void TestIec104Pages::asdu_clamps_and_version_72_answer()
{
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, 2});
    // Below 7.3 nothing is written before a read: the page has no record to keep.
    QVERIFY(page.pack_iec_params().isEmpty());
    // 2 + 4 + 4 + 49 = 59 bytes. The FF filling spans the mask, the dead bands and the units byte,
    // so a value leaking into the group would be noticed.
    QByteArray answer = QByteArray::fromHex("1234") + be_float(50) + be_float(50) + QByteArray(49, char(0xFF));
    page.set_iec_params(answer);
    // 0x1234 is 18 * 256 + 52 = 4660.
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 4660);
    // The answer carries a ratio of 50 and a mask full of ones, yet at 7.2 the group keeps its
    // defaults.
    QCOMPARE(page.parameters()->current_ratio(), 1.0f);
    QCOMPARE(page.parameters()->ts_inversion_mask(), uint64_t(0));
    // The write keeps the ratios, mask and dead bands as read, whatever the hidden group holds.
    child<QSpinBox>(&page, "asdu")->setValue(0x0102);
    // Just the first two bytes are replaced. The other 57 come from the stored answer, so a write
    // does not reset settings that this version cannot show.
    QCOMPARE(page.pack_iec_params().toHex(), (QByteArray::fromHex("0102") + answer.mid(2)).toHex());
    // A new meter's version forgets the old meter's record.
    page.set_version_communication_soft({7, 2});
    // The version is the same 7.2 as before, so it is the call that drops the stored record and
    // not a change of number.
    QVERIFY(page.pack_iec_params().isEmpty());
    page.set_iec_params(answer);
    // Two bytes are enough at 7.2, because the address is the one field read. Address 0 is raised
    // to 1, and FFFF (65535) below is lowered to 65534.
    page.set_iec_params(QByteArray::fromHex("0000"));
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 1);
    page.set_iec_params(QByteArray::fromHex("FFFF"));
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 65534);
    // Below 7.6 the bytes after offset 58 are not read.
    page.set_version_communication_soft({7, 5});
    // This answer has 59 + 8 = 67 bytes, the length of a 7.6 record, but the page is at 7.5.
    answer = QByteArray::fromHex("0002") + be_float(2) + be_float(3) + QByteArray(49, 0) + QByteArray(8, char(0xFF));
    page.set_iec_params(answer);
    // The ratio of 3 shows that the longer answer was accepted and only its tail was passed over.
    QCOMPARE(page.parameters()->voltage_ratio(), 3.0f);
    QCOMPARE(page.parameters()->send_filter_mask(), uint64_t(0));
}

// A record shorter than the version needs is dropped whole, while a NaN or an infinity in a full
// record drops just that one number.
void TestIec104Pages::short_and_non_finite_answers_ignored()
{
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, 6});
    page.parameters()->set_current_ratio(10);
    page.parameters()->set_aperture(1, 2.5f, 3.5f);
    // The message is a debug one, so its category has to be switched on first. The rule applies to
    // the whole process.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.control.debug=true"));
    // Must stand before the call that logs. ignoreMessage also fails the test if the message never
    // comes, so it checks that the refusal is reported.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("too short: 59 of 67")));
    // 2 + 57 = 59 bytes would do for 7.5 but not for 7.6. The address stays 1 instead of becoming
    // 9, so nothing is taken from the start of a short record.
    page.set_iec_params(QByteArray::fromHex("0009") + QByteArray(57, 0));
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 1);
    QCOMPARE(page.parameters()->current_ratio(), 10.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QByteArray answer = QByteArray::fromHex("0009") + be_float(nan) + be_float(20) + QByteArray(8, 0);
    // Row 1 pairs an infinite delta with a valid percent of 7, to show that the two numbers of a
    // row are judged separately.
    for (int row = 0; row < 5; ++row)
        answer += row == 1 ? be_float(inf) + be_float(7) : be_float(0) + be_float(0);
    // The units byte and the filter bring the answer to the full 67 bytes, so its length cannot be
    // the reason for a skipped value.
    answer += QByteArray(1, 0) + QByteArray(8, 0);
    page.set_iec_params(answer);
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 9);
    // The NaN leaves the earlier 10 in place, and the 20 that follows it is still read.
    QCOMPARE(page.parameters()->current_ratio(), 10.0f);
    QCOMPARE(page.parameters()->voltage_ratio(), 20.0f);
    QCOMPARE(page.parameters()->aperture(1).delta, 2.5f);
    QCOMPARE(page.parameters()->aperture(1).percent, 7.0f);
}

// Before a read nothing is shown as a value and the write waits for the meter's record and
// channel; a ratio the answer gives as no number stays unread.
void TestIec104Pages::unread_group_waits_for_the_record()
{
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, 6});
    auto *write = child<QPushButton>(&page, "write_iec");
    auto *mark = child<QLabel>(&page, "not_read_mark");
    // Puts the page into the unread state. A page that has not had this call shows its defaults
    // and lets the user write.
    page.clear_read_values();
    QVERIFY(!write->isEnabled());
    QVERIFY(!mark->isHidden());
    QCOMPARE(child<QDoubleSpinBox>(&page, "current_ratio")->text(), QStringLiteral("не прочитано"));
    // The partly checked state stands for a polling flag that is not known yet.
    QCOMPARE(child<QCheckBox>(&page, "ts_polling")->checkState(), Qt::PartiallyChecked);
    // The getter gives 0 for an empty cell, so it cannot tell "not read" from a real zero. The
    // cell text can.
    QCOMPARE(page.parameters()->aperture(0).delta, 0.0f);
    QCOMPARE(child<QTableWidget>(&page, "apertures")->item(0, 1)->text(), QString());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    QByteArray answer = QByteArray::fromHex("0009") + be_float(nan) + be_float(20) + QByteArray(8, 0);
    for (int row = 0; row < 5; ++row)
        answer += be_float(1) + be_float(2);
    answer += QByteArray(1, 0) + QByteArray(8, 0);
    page.set_iec_params(answer);
    QVERIFY(mark->isHidden());
    // Unlike in the previous test there is no earlier value to fall back on, so the NaN leaves the
    // field marked as unread.
    QCOMPARE(child<QDoubleSpinBox>(&page, "current_ratio")->text(), QStringLiteral("не прочитано"));
    QCOMPARE(child<QSpinBox>(&page, "asdu")->value(), 9);
    QVERIFY(!write->isEnabled()); // the channel is sent too
    // Three zero bytes are a valid record: polling on, channel 1.
    page.set_ts_channel_settings(QByteArray::fromHex("000000"));
    QVERIFY(!write->isEnabled()); // the current ratio is sent too
    // A value typed by hand counts as known. It was the last one missing, so the write opens.
    child<QDoubleSpinBox>(&page, "current_ratio")->setValue(50);
    QVERIFY(write->isEnabled());
    // Turning writing off wins even when every value is known.
    page.set_write_enabled(false);
    QVERIFY(!write->isEnabled());
}

// The three bytes are the polling flag inverted (00 means polled), a group and an index, with
// channel = group * 12 + index + 1.
void TestIec104Pages::channel_records_data()
{
    QTest::addColumn<bool>("polling");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1 polled") << true << 1 << QByteArray::fromHex("000000");
    // Channels 12 and 13 sit on either side of a group border: 12 is group 0 index 11, 13 is group
    // 1 index 0. Channel 48 is the last one, 3 * 12 + 11 + 1.
    QTest::newRow("12") << true << 12 << QByteArray::fromHex("00000B");
    QTest::newRow("13") << true << 13 << QByteArray::fromHex("000100");
    QTest::newRow("48 not polled") << false << 48 << QByteArray::fromHex("01030B");
}

// Checks both directions, widgets to bytes on one page and bytes to bytes through a second one.
void TestIec104Pages::channel_records()
{
    QFETCH(bool, polling);
    QFETCH(int, channel);
    QFETCH(QByteArray, bytes);
    IEC_Settings_Wgt page;
    child<QCheckBox>(&page, "ts_polling")->setChecked(polling);
    child<QSpinBox>(&page, "power_channel")->setValue(channel);
    QCOMPARE(page.pack_ts_channel_settings().toHex(), bytes.toHex());
    IEC_Settings_Wgt back;
    back.set_ts_channel_settings(bytes);
    QCOMPARE(back.pack_ts_channel_settings().toHex(), bytes.toHex());
}

void TestIec104Pages::channel_answers()
{
    IEC_Settings_Wgt page;
    // Checked beforehand, so that the unchecked box below can only come from the record.
    child<QCheckBox>(&page, "ts_polling")->setChecked(true);
    // Flag 01 means not polled, and group 2 with index 5 gives 2 * 12 + 5 + 1 = 30.
    page.set_ts_channel_settings(QByteArray::fromHex("010205"));
    QVERIFY(!child<QCheckBox>(&page, "ts_polling")->isChecked());
    QCOMPARE(child<QSpinBox>(&page, "power_channel")->value(), 30);
    // Two bytes are one short, so the record is ignored and channel 30 stays. Group 0 with index 0
    // would have given 1.
    page.set_ts_channel_settings(QByteArray::fromHex("0000"));
    QCOMPARE(child<QSpinBox>(&page, "power_channel")->value(), 30);
    // A group above 3 or an index above 11 names no channel: the record is not read.
    for (const char *outside : {"00FFFF", "000400", "00000C"}) {
        // The flag byte is 00 in these records, which would check the box if it were applied
        // alone. The box staying clear shows that a bad channel rejects the flag too. Group 4 and
        // index 12 are the first values out of range.
        page.set_ts_channel_settings(QByteArray::fromHex(outside));
        QVERIFY(!child<QCheckBox>(&page, "ts_polling")->isChecked());
        QCOMPARE(child<QSpinBox>(&page, "power_channel")->value(), 30);
    }
    QCOMPARE(child<QSpinBox>(&page, "asdu")->toolTip(), QStringLiteral("Диапазон: от 1 до 65534"));
    page.set_ts_channel_rows_visible(false);
    // The page is never shown, so isVisible would be false either way. isHidden reports the
    // explicit hiding.
    QVERIFY(child<QSpinBox>(&page, "power_channel")->isHidden());
}

// The byte is voltage + 2 * power, with voltage 0 or 1 and power 0 to 2. The last column is what
// the group packs afterwards.
void TestIec104Pages::units_byte_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("voltage");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("read_back");
    QTest::newRow("3") << 3 << 1 << 1 << 3;
    QTest::newRow("5") << 5 << 1 << 2 << 5;
    // 6 asks for voltage 0 and power 3, which has no entry. The voltage is taken, the power unit
    // stays at 2, and the byte reads back as 0 + 2 * 2 = 4.
    QTest::newRow("6 keeps power") << 6 << 0 << 2 << 4;
    QTest::newRow("0") << 0 << 0 << 0 << 0;
}

void TestIec104Pages::units_byte()
{
    QFETCH(int, units);
    QFETCH(int, voltage);
    QFETCH(int, power);
    QFETCH(int, read_back);
    IEC_Parameters g;
    g.set_units_byte(5); // power unit 2 before
    g.set_units_byte(0);
    // Leaves voltage 0 and power 2 as the state before the tested byte. The row for 6 relies on
    // that 2.
    g.set_units_byte(4);
    g.set_units_byte(uint8_t(units));
    QCOMPARE(child<QComboBox>(&g, "voltage_unit")->currentIndex(), voltage);
    QCOMPARE(child<QComboBox>(&g, "power_unit")->currentData().toInt(), power);
    QCOMPARE(int(g.units_byte()), read_back);
    QCOMPARE(child<QComboBox>(&g, "power_unit")->itemText(2), QStringLiteral("МВт (Мвар, МВА)"));
}

// Clicks squares with real mouse events to tie their place on the scene to their bit: square n
// switches bit n - 1.
void TestIec104Pages::squares_through_the_view()
{
    IEC_Parameters g;
    // The view is disabled below 7.3, and a disabled widget takes no clicks.
    g.set_version_communication_soft({7, 3});
    g.resize(1400, 700);
    g.show();
    // Mapping scene points to pixels needs the final geometry, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    auto *view = child<QGraphicsView>(&g, "inversion_view");
    // Squares lie 16 to a row with a step of 55 from an origin of 5, and the click lands 10 units
    // inside. Number 64 is row 3, column 15, which gives the point (840, 180).
    auto click_square = [&](int number) {
        const int r = (number - 1) / 16, c = (number - 1) % 16;
        const QPoint at = view->mapFromScene(QPointF(5 + 55 * c + 10, 5 + 55 * r + 10));
        // A graphics view receives its mouse events through the viewport, and mapFromScene returns
        // viewport coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    click_square(1);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(1));
    click_square(1);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(0));
    click_square(64);
    // The 1 has to be 64 bits wide before the shift, since shifting an int by 63 is undefined.
    QCOMPARE(g.ts_inversion_mask(), uint64_t(1) << 63);
    // Going to the view and back rounds the point to the same pixel that was clicked.
    const auto items = view->scene()->items(view->mapToScene(view->mapFromScene(QPointF(5 + 55 * 15 + 10, 5 + 55 * 3 + 10))));
    bool found = false;
    // items() returns whatever lies under the point, so the cast picks out the squares.
    for (QGraphicsItem *item : items)
        if (auto *square = dynamic_cast<CustomRectItem *>(item)) {
            found = true;
            QCOMPARE(square->label(), QStringLiteral("64"));
            QCOMPARE(square->brush().color(), QColor(QStringLiteral("lightgreen")));
        }
    // Without this check an empty search would pass, because the comparisons stand inside the
    // loop.
    QVERIFY(found);
}

// Starting from an empty mask, one button sets all 64 bits and the other brings the mask back to
// 0. The version comes first because the buttons are disabled below 7.3.
void TestIec104Pages::inversion_buttons()
{
    IEC_Parameters g;
    g.set_version_communication_soft({7, 3});
    QTest::mouseClick(child<QPushButton>(&g, "invert_all"), Qt::LeftButton);
    QCOMPARE(g.ts_inversion_mask(), ~uint64_t(0));
    QTest::mouseClick(child<QPushButton>(&g, "uninvert_all"), Qt::LeftButton);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(0));
}

// The filter has 31 boxes on bits 0 to 30, so its full mask is 0x7FFFFFFF.
void TestIec104Pages::filter_masks()
{
    ParametersFilterWgt f;
    QCOMPARE(f.filter_mask(), uint64_t(0));
    f.check_all();
    QCOMPARE(f.filter_mask(), uint64_t(0x7FFFFFFF));
    f.uncheck_all();
    QCOMPARE(f.filter_mask(), uint64_t(0));
    // Bits 31 to 63 have no box. They are dropped on the way in and do not come back from
    // filter_mask.
    f.set_filter_mask(~uint64_t(0));
    QCOMPARE(f.filter_mask(), uint64_t(0x7FFFFFFF));
    // A shift that wrapped at 32 bits would turn this into bit 0 and check the first box.
    f.set_filter_mask(uint64_t(1) << 32);
    QCOMPARE(f.filter_mask(), uint64_t(0));
    f.set_filter_mask(uint64_t(1) << 29);
    QVERIFY(child<QCheckBox>(&f, "ioa_1042")->isChecked());
    QVERIFY(!child<QCheckBox>(&f, "ioa_1043")->isChecked());
    // Setting a mask replaces the old one: bit 29 is gone afterwards, as the mask check below
    // shows.
    f.set_filter_mask(uint64_t(1) << 30);
    QVERIFY(child<QCheckBox>(&f, "ioa_1043")->isChecked());
    QCOMPARE(f.filter_mask(), uint64_t(1) << 30);
    // Phase letters keep their script: Latin B in 141, Cyrillic В in 149.
    QCOMPARE(child<QCheckBox>(&f, "ioa_141")->text(), QStringLiteral("141 - активная мощность по фазе B"));
    // The letter is given by its code because the Cyrillic and Latin forms look alike in the
    // source.
    QCOMPARE(child<QCheckBox>(&f, "ioa_149")->text(), QString::fromUtf8("149 - полная мощность по фазе \u0412"));
    QCOMPARE(child<QCheckBox>(&f, "ioa_100")->text(), QStringLiteral("100 - номер ПУ"));
    QTest::mouseClick(child<QPushButton>(&f, "filter_check_all"), Qt::LeftButton);
    QCOMPARE(f.filter_mask(), uint64_t(0x7FFFFFFF));
}

// Minor versions of 7 on both sides of the gates. The main inputs open at 7.3 and the filter at
// 7.6; the power unit is still closed at 7.3 and open at 7.5.
void TestIec104Pages::version_gates_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("power");
    QTest::addColumn<bool>("filter");
    QTest::newRow("7.2") << 2 << false << false << false;
    QTest::newRow("7.3") << 3 << true << false << false;
    QTest::newRow("7.5") << 5 << true << true << false;
    QTest::newRow("7.6") << 6 << true << true << true;
}

void TestIec104Pages::version_gates()
{
    QFETCH(int, minor);
    QFETCH(bool, main);
    QFETCH(bool, power);
    QFETCH(bool, filter);
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, int16_t(minor)});
    for (const char *name : {"current_ratio", "voltage_ratio"})
        QCOMPARE(child<QWidget>(&page, name)->isEnabled(), main);
    QCOMPARE(child<QWidget>(&page, "apertures")->isEnabled(), main);
    QCOMPARE(child<QWidget>(&page, "inversion_view")->isEnabled(), main);
    QCOMPARE(child<QWidget>(&page, "invert_all")->isEnabled(), main);
    QCOMPARE(child<QWidget>(&page, "voltage_unit")->isEnabled(), main);
    // The power unit has its own gate, although it shares one byte with the voltage unit.
    QCOMPARE(child<QWidget>(&page, "power_unit")->isEnabled(), power);
    QCOMPARE(child<QWidget>(&page, "send_filter")->isEnabled(), filter);
    // Saving to a file does not depend on the version.
    QVERIFY(child<QWidget>(&page, "save_file")->isEnabled());
    QSignalSpy spy(&page, &IEC_Settings_Wgt::write_IEC_params);
    // The page was not put into the unread state, so the button works without a record and the
    // signal comes once at each listed version, 7.2 included.
    QTest::mouseClick(child<QPushButton>(&page, "write_iec"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    page.set_write_enabled(false);
    // Switching the inputs off overrides the version gates, so the group and the address are
    // closed even at 7.6.
    page.set_inputs_enabled(false);
    QVERIFY(!child<QWidget>(&page, "write_iec")->isEnabled());
    QVERIFY(!child<QWidget>(&page, "iec_parameters")->isEnabled());
    QVERIFY(!child<QWidget>(&page, "asdu")->isEnabled());
}

// Saves, reads the raw JSON to pin the file format apart from the loader, then loads the file into
// a fresh group.
void TestIec104Pages::file_round_trip_keeps_bit_63()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("iec.json"));
    ScriptedPrompt answers;
    IEC_Parameters from;
    from.set_current_ratio(150);
    from.set_voltage_ratio(100);
    from.set_units_byte(3);
    // Bits 63, 2 and 0 make 2^63 + 5 = 9223372036854775813. A JSON number held as a double has 53
    // bits of precision and would lose the 5, so the mask is stored as a string.
    from.set_ts_inversion_mask(0x8000000000000005ull);
    from.set_aperture(3, 0.01f, 12.5f);
    from.set_send_filter_mask(0x40000003);
    // A queued name serves one dialog, so the load further down needs its own.
    answers.answer_file_name(path);
    from.save_iec_to_file();
    QCOMPARE(answers.count(ScriptedPrompt::Kind::Message), 0);
    // value(0) gives a default entry when nothing was shown, so the test fails on the comparison
    // instead of reading past the end.
    QCOMPARE(answers.shown.value(0).title, QStringLiteral("Сохранить в файл"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(root.value("ts_inv").toString(), QStringLiteral("9223372036854775813"));
    // The filter stays below 2^31, which a double holds exactly, so it is stored as a plain
    // number.
    QCOMPARE(root.value("send_to_scada").toDouble(), double(0x40000003));
    QCOMPARE(root.value("UP_units").toInt(), 3);

    IEC_Parameters to;
    answers.answer_file_name(path);
    to.load_iec_from_file();
    QCOMPARE(answers.shown.last().title, QStringLiteral("Открыть файл"));
    QCOMPARE(to.current_ratio(), 150.0f);
    QCOMPARE(to.voltage_ratio(), 100.0f);
    QCOMPARE(int(to.units_byte()), 3);
    QCOMPARE(to.ts_inversion_mask(), 0x8000000000000005ull);
    // 0.01 has no exact binary form. QCOMPARE allows floats a small relative difference, so
    // rounding in the text does not fail the test.
    QCOMPARE(to.aperture(3).delta, 0.01f);
    QCOMPARE(to.aperture(3).percent, 12.5f);
    QCOMPARE(to.send_filter_mask(), uint64_t(0x40000003));
}

// The loader accepts a file that the saver would not write: numbers in place of strings, values
// too wide for their field, row keys out of range or not numeric, and missing fields.
void TestIec104Pages::file_with_plain_numbers_and_odd_keys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 261 is 256 + 5, ts_inv is 2^53 as a number, and send_to_scada has 32 bits set. Row keys "7"
    // and "-1" lie outside 0 to 4, "x" is no number, and row 2 has no delta.
    file.write(R"({"coeff_transformI": 20, "UP_units": 261, "ts_inv": 9007199254740992,
                  "apertures": {"7": {"delta": 5, "percent": 5}, "-1": {"delta": 6},
                                "x": {"delta": 1.5, "percent": 2000}, "2": {"percent": 4}},
                  "send_to_scada": 4294967295})");
    // Closing writes out the buffered text, so the loader finds the whole file.
    file.close();
    ScriptedPrompt answers;
    IEC_Parameters g;
    g.set_voltage_ratio(30);
    // Row 1 does not occur in the file, so its values have to survive the load.
    g.set_aperture(1, 9, 9);
    answers.answer_file_name(path);
    g.load_iec_from_file();
    QCOMPARE(g.current_ratio(), 20.0f);
    QCOMPARE(g.voltage_ratio(), 1.0f); // missing counts as 0, the spin box shows its minimum
    // Just the low byte of 261 is kept: 261 - 256 = 5.
    QCOMPARE(int(g.units_byte()), 5);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(1) << 53);
    auto *table = child<QTableWidget>(&g, "apertures");
    // The key "x" converts to 0, so its values land in row 0. The 2000 percent is kept as given.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1.500000"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2000.000000"));
    QCOMPARE(g.aperture(1).delta, 9.0f);
    QCOMPARE(g.aperture(2).delta, 0.0f);
    QCOMPARE(g.aperture(2).percent, 4.0f);
    // The 32 set bits are cut to the 31 that have a box.
    QCOMPARE(g.send_filter_mask(), uint64_t(0x7FFFFFFF));

    // Not JSON: every value as if 0; apertures untouched.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    file.close();
    answers.answer_file_name(path);
    g.load_iec_from_file();
    // A ratio of 0 shows as 1, the minimum of the spin box.
    QCOMPARE(g.current_ratio(), 1.0f);
    QCOMPARE(g.ts_inversion_mask(), uint64_t(0));
    QCOMPARE(g.aperture(1).delta, 9.0f);
    // Cancelled: nothing changes.
    g.set_current_ratio(7);
    // No name is queued, so the dialog counts as cancelled. Treating that as an empty file would
    // turn the 7 into 1.
    g.load_iec_from_file();
    QCOMPARE(g.current_ratio(), 7.0f);
}

// Cancelling the dialog is no error and shows nothing, while a file that cannot be opened gives
// one message that names the path.
void TestIec104Pages::file_save_failure_reported_cancel_silent()
{
    ScriptedPrompt answers;
    IEC_Parameters g;
    g.save_iec_to_file(); // cancelled
    QCOMPARE(answers.count(ScriptedPrompt::Kind::Message), 0);
    QTemporaryDir dir;
    // The temporary directory exists but the folders below it do not, so opening the file for
    // writing fails.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/iec.json"));
    answers.answer_file_name(path);
    g.save_iec_to_file();
    QCOMPARE(answers.count(ScriptedPrompt::Kind::Message), 1);
    QVERIFY(answers.messages().value(0).contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestIec104Pages::aperture_cells_not_clamped()
{
    IEC_Parameters g;
    g.set_aperture(0, 0.5f, 2000);
    // Rows outside 0 to 4 are ignored and not moved to the nearest row, so row 4 still reads 0.
    g.set_aperture(5, 1, 1);
    g.set_aperture(-1, 1, 1);
    auto *table = child<QTableWidget>(&g, "apertures");
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("0.500000"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2000.000000"));
    QCOMPARE(g.aperture(4).delta, 0.0f);
    // An edit through the delegate stores a number that the record reads back.
    table->item(1, 1)->setData(Qt::EditRole, 0.125);
    QCOMPARE(g.aperture(1).delta, 0.125f);
}

// Makes a picture and compares nothing. The mask has bits 63, 5 and 0 set, so squares 64, 6 and 1
// appear inverted.
void TestIec104Pages::screenshot()
{
    IEC_Settings_Wgt page;
    page.set_version_communication_soft({7, 6});
    page.set_ts_channel_rows_visible(true);
    page.parameters()->set_ts_inversion_mask(0x8000000000000021ull);
    page.resize(1500, 1100);
    page.show();
    save_shot(page, QStringLiteral("iec104.png"));
}

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestIec104Pages)
#include "test_iec104_pages.moc"
