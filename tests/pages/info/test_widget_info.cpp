// The meter information page: byte texts, the SPODES version and its row rule, the version
// gates, the software names, the radio block, the caption switch and the clock.

#include "pages/info/widget_info.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// Stops the whole run through qFatal when the name is unknown, so a renamed field can't pass as an
// empty value.
QString text(widget_info &w, const char *name)
{
    auto *e = w.findChild<QLineEdit *>(QString::fromLatin1(name));
    if (!e)
        qFatal("no field %s", name);
    return e->text();
}
// Gives the edit itself, for checks of its state or for presetting its text. Callers use the
// pointer straight away, so the name must exist on the page.
QLineEdit *field(widget_info &w, const char *name)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(name));
}
// Reads the widget's own hide flag rather than its visibility on screen. The tests never show the
// page, so isVisible() would be false for every widget. The lookup is by QWidget, which lets it
// serve labels and edits alike.
bool hidden(widget_info &w, const char *name)
{
    auto *widget = w.findChild<QWidget *>(QString::fromLatin1(name));
    return widget->isHidden();
}
// The fields that are enabled and disabled as one group. The start, version gate and disconnect
// tests all loop over this list, so a name added here is checked in all three.
const char *const radio_fields[] = {"leHwType",
                                    "leFreqRange",
                                    "le_total_send_packets",
                                    "le_delivered",
                                    "le_not_delivered",
                                    "le_total_recieved_packets",
                                    "le_avr_snr_transmit",
                                    "le_avr_snr_recieve"};
} // namespace

// Qt Test runs each private slot as a test and feeds a slot the rows of its _data partner. Every
// test body builds its own widget_info, so no state passes between tests or between rows.
class TestWidgetInfo : public QObject
{
    Q_OBJECT
private slots:
    void starts_empty();
    void byte_texts_data();
    void byte_texts();
    void spodes_version_data();
    void spodes_version();
    void version_gates_data();
    void version_gates();
    void software_names_data();
    void software_names();
    void radio_block();
    void caption_switch_and_disconnect();
    void clock_and_plain_values();
};

void TestWidgetInfo::starts_empty()
{
    widget_info w;
    const auto edits = w.findChildren<QLineEdit *>();
    int values = 0;
    for (QLineEdit *e : edits) {
        // The prefix separates values from codes: names such as lineEdit_13 begin with "li" and
        // fall out, and the leObis edits hold codes that are filled from the start.
        if (e->objectName().startsWith("le") && !e->objectName().startsWith("leObis")) {
            ++values;
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        }
        // This edit is left out of the read-only check, and nothing is asserted about it either
        // way.
        if (e->objectName() != "leObisChecksumNONMetrVPO")
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
    }
    // Guards the loop above, which would pass without checking anything if the names stopped
    // matching. Adding or removing a value field means changing this number.
    QCOMPARE(values, 32);
    QCOMPARE(text(w, "lineEdit_13"), QStringLiteral("0.0.96.1.0.255"));
    QCOMPARE(w.findChild<QLabel *>("lbl96_1_3")->text(),
             QStringLiteral("Номер версии ПО (идентификационный номер)"));
    QVERIFY(!hidden(w, "le_ver_comm_soft_spodes4"));
    QVERIFY(hidden(w, "leChecksumNonMetrologicalVPO"));
    for (const char *name : radio_fields)
        QVERIFY2(!field(w, name)->isEnabled(), name);
    QCOMPARE(w.minimumHeight(), 0);
    QCOMPARE(w.maximumHeight(), 900);
}

void TestWidgetInfo::byte_texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Expected from the setters that raise the case. The raising comes before the hexadecimal
    // form: for the bytes E9 7A the letter z (7A) becomes Z (5A), which gives "E9 5A", while the
    // "plain" column keeps "E9 7A".
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("plain");
    // The explicit length keeps the NUL and the tail in the array; without it the array would end
    // at "abc" and the row would not test the cut at the first NUL.
    QTest::newRow("nul inside") << QByteArray("abc\0xyz", 7) << "ABC"
                                << "abc";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("leading nul") << QByteArray("\0abc", 4) << ""
                                 << "";
    // Bytes that are no text show as hexadecimal, never as raw characters.
    QTest::newRow("not text") << QByteArray("\xe9z") << "E9 5A"
                              << "E9 7A";
    QTest::newRow("checksum") << QByteArray::fromHex("1A2B3C4D") << "1A 2B 3C 4D"
                              << "1A 2B 3C 4D";
}

// Sends the same bytes through five setters: three that show the text in upper case and two that
// keep its case.
void TestWidgetInfo::byte_texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, upper);
    QFETCH(QString, plain);
    widget_info w;
    w.set_serial_number_from_meter(bytes);
    w.set_type_phase_meter_raw(bytes);
    w.set_version_metrologic_soft(bytes);
    w.set_checksum_non_metrological_vpo(bytes);
    QCOMPARE(text(w, "le_meter_serial_number"), upper);
    QCOMPARE(text(w, "le_meter_type"), upper);
    QCOMPARE(text(w, "le_metrological_soft_version"), upper);
    QCOMPARE(text(w, "leChecksumNonMetrologicalVPO"), plain);
    w.set_manuvacturer_info(bytes);
    QCOMPARE(text(w, "le_communication_soft_version"), plain);
}

// The version is shown with each part padded to at least two digits, so 12.5 gives "12.05" and
// 100.1 gives "100.01". The row5 column says which field takes the communication version text:
// true means le_communication_soft_version, false means le_ver_comm_soft_spodes4.
void TestWidgetInfo::spodes_version_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("row5");
    QTest::newRow("3.0") << 3 << 0 << "03.00" << true;
    QTest::newRow("4.1") << 4 << 1 << "04.01" << false;
    QTest::newRow("12.5") << 12 << 5 << "12.05" << false;
    QTest::newRow("100.1") << 100 << 1 << "100.01" << false;
    // As an int16_t the pattern 0x8003 is negative, -32765. The row expects it to be shown as
    // "02.05" and to route the text as a major up to 3 does.
    QTest::newRow("bit 15") << int(int16_t(0x8003)) << 5 << "02.05" << true;
    // The link's -1 for a meter without the object: the minor left from an earlier meter with it.
    QTest::newRow("no object") << -1 << 1 << "" << true;
}

void TestWidgetInfo::spodes_version()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, shown);
    QFETCH(bool, row5);
    widget_info w;
    // Must precede the version text, because the major set here decides which of the two fields
    // receives it.
    w.set_spodes_version({int16_t(major), int16_t(minor)});
    QCOMPARE(text(w, "leSPODES_Version"), shown);
    w.set_version_communication_soft_raw("1.0.7.6");
    // Both fields are checked, so text written to the two at once fails as surely as text in the
    // wrong one.
    QCOMPARE(text(w, "le_communication_soft_version"), row5 ? "1.0.7.6" : "");
    QCOMPARE(text(w, "le_ver_comm_soft_spodes4"), row5 ? "" : "1.0.7.6");
}

// The rows sit on both sides of two limits: the radio block opens at 6.3 and the checksum row at
// 7.7. The major counts before the minor: 5.9 stays shut although 9 is above 3, and 8.0 opens both
// although 0 is below 7.
void TestWidgetInfo::version_gates_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checksum");
    QTest::newRow("5.9") << 5 << 9 << false << false;
    QTest::newRow("6.2") << 6 << 2 << false << false;
    QTest::newRow("6.3") << 6 << 3 << true << false;
    QTest::newRow("7.6") << 7 << 6 << true << false;
    QTest::newRow("7.7") << 7 << 7 << true << true;
    QTest::newRow("8.0") << 8 << 0 << true << true;
    QTest::newRow("-1.0") << -1 << 0 << false << false;
}

// Each row starts from a fresh page, where both groups are already off. The false rows therefore
// prove that a gate stays shut, not that a later, lower version closes it again.
void TestWidgetInfo::version_gates()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, radio);
    QFETCH(bool, checksum);
    widget_info w;
    w.set_version_communication_soft({int16_t(major), int16_t(minor)});
    for (const char *name : radio_fields)
        QCOMPARE(field(w, name)->isEnabled(), radio);
    // The caption, the code and the value of the checksum row have to appear and disappear
    // together.
    for (const char *name :
         {"lblChecksum_non_metr_vpo", "leObisChecksumNONMetrVPO", "leChecksumNonMetrologicalVPO"})
        QCOMPARE(!hidden(w, name), checksum);
}

// The name follows from the software id and, for 53E9, from the meter type. "keep" in the name
// column means the id must leave the earlier name alone, while row7 still shows the id.
void TestWidgetInfo::software_names_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row7");
    QTest::newRow("A455") << QByteArray("3-2") << QByteArray("A455") << "ТАЛМИР 1"
                          << "A455";
    QTest::newRow("53E8") << QByteArray("1") << QByteArray("53E8") << "ТАЛМИР 3"
                          << "53E8";
    // For 53E9 the start of the type decides: this row and the next differ in the first character
    // alone, 1 against 3, and expect 1M and 3M. A leading M or blank also gives 3M, even with a 1
    // behind it.
    QTest::newRow("53E9 single") << QByteArray("1-2-100") << QByteArray("53E9") << "ТАЛМИР 1M"
                                 << "53E9";
    QTest::newRow("53E9 three") << QByteArray("3-2-100") << QByteArray("53E9") << "ТАЛМИР 3M"
                                << "53E9";
    QTest::newRow("53E9 M") << QByteArray("M1") << QByteArray("53E9") << "ТАЛМИР 3M"
                            << "53E9";
    QTest::newRow("53E9 blank") << QByteArray(" 1") << QByteArray("53E9") << "ТАЛМИР 3M"
                                << "53E9";
    QTest::newRow("53E9 no type") << QByteArray() << QByteArray("53E9") << "keep"
                                  << "53E9";
    QTest::newRow("53E9 other") << QByteArray("7") << QByteArray("53E9") << "keep"
                                << "53E9";
    // The id is matched as received, not as displayed: "a455" is shown as "A455" but finds no
    // name. The row with a trailing NUL pins the same rule.
    QTest::newRow("lower case") << QByteArray("1") << QByteArray("a455") << "keep"
                                << "A455";
    QTest::newRow("with nul") << QByteArray("1") << QByteArray("A455\0", 5) << "keep"
                              << "A455";
}

void TestWidgetInfo::software_names()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, id);
    QFETCH(QString, name);
    QFETCH(QString, row7);
    widget_info w;
    // A marker text, so that a name left untouched can be told from one that was cleared.
    field(w, "leSoftwareName")->setText("keep");
    // The type goes in before the id, since the name expected for 53E9 depends on it.
    w.set_type_phase_meter_raw(type);
    w.set_version_metrologic_soft(id);
    QCOMPARE(text(w, "le_metrological_soft_version"), row7);
    QCOMPARE(text(w, "leSoftwareName"), name);
}

void TestWidgetInfo::radio_block()
{
    widget_info w;
    lumo_state_t all;
    // All ones expose the width and the sign of each counter: 4294967295 needs 32 unsigned bits,
    // 65535 needs 16 and 255 needs 8. A signed reading would show -1.
    memset(all.bytes, 0xFF, sizeof all.bytes);
    w.set_lumo_parameters(all);
    QCOMPARE(text(w, "le_total_send_packets"), "4294967295");
    QCOMPARE(text(w, "le_total_recieved_packets"), "4294967295");
    QCOMPARE(text(w, "le_delivered"), "65535");
    QCOMPARE(text(w, "le_not_delivered"), "65535");
    QCOMPARE(text(w, "le_avr_snr_transmit"), "255");
    QCOMPARE(text(w, "le_avr_snr_recieve"), "255");

    lumo_state_t s;
    // Multi-byte values have the low byte first. Offset 0 holds 1, 2, giving 1 + 2 * 256 = 513
    // sent, and offset 8 holds 3 received. Offsets 16 and 17 are the receive and transmit SNR, 17
    // and 18. Offset 18 holds 5, 1, giving 5 + 256 = 261 delivered, and offset 20 holds 7 not
    // delivered.
    const unsigned char bytes[] = {1, 2, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 17, 18, 5, 1, 7, 0};
    memcpy(s.bytes, bytes, sizeof bytes);
    w.set_lumo_parameters(s);
    QCOMPARE(text(w, "le_total_send_packets"), "513");
    QCOMPARE(text(w, "le_total_recieved_packets"), "3");
    QCOMPARE(text(w, "le_avr_snr_recieve"), "17");
    QCOMPARE(text(w, "le_avr_snr_transmit"), "18");
    QCOMPARE(text(w, "le_delivered"), "261");
    QCOMPARE(text(w, "le_not_delivered"), "7");

    w.set_freq_range_hw_type(FREQ_RANGE_KZ, QStringLiteral("board-31"));
    QCOMPARE(text(w, "leFreqRange"), "Kz");
    QCOMPARE(text(w, "leHwType"), "board-31");
    // A null hardware name has to empty the field, not leave "board-31" from the call before.
    w.set_freq_range_hw_type(FREQ_RANGE_RU, QString());
    QCOMPARE(text(w, "leFreqRange"), "Ru");
    QCOMPARE(text(w, "leHwType"), "");
    // With a range cast from the number 2 the text still has to read "Ru", as after the call
    // before.
    w.set_freq_range_hw_type(FrequencyRangeCountry(2), QStringLiteral("x"));
    QCOMPARE(text(w, "leFreqRange"), "Ru");
}

void TestWidgetInfo::caption_switch_and_disconnect()
{
    widget_info w;
    // Hides the whole extra row: its caption, its code and its value.
    w.change_names(false);
    QVERIFY(hidden(w, "lbl96_1_8_spodes4"));
    QVERIFY(hidden(w, "lineEdit_2"));
    QVERIFY(hidden(w, "le_ver_comm_soft_spodes4"));

    w.change_names(true);
    QCOMPARE(w.findChild<QLabel *>("lbl96_1_3")->text(), QStringLiteral("Наименование производителя"));
    QVERIFY(!hidden(w, "le_ver_comm_soft_spodes4"));
    // Manufacturer text, then the version text with a SPODES major up to 3: the later wins.
    w.set_spodes_version({3, 1});
    w.set_manuvacturer_info("ORN");
    w.set_version_communication_soft_raw("2.0.7.8");
    QCOMPARE(text(w, "le_communication_soft_version"), "2.0.7.8");
    // Version 7.8 passes both gates, so the radio fields are enabled and the checksum row is
    // visible before the disconnect. The checks below would otherwise prove less.
    w.set_version_communication_soft({7, 8});
    w.set_active_power("12.5");

    // A disconnect empties the values and disables the radio fields, but the captions, the extra
    // row, the checksum row and the codes stay as the last meter left them.
    w.slot_disconnect();
    for (QLineEdit *e : w.findChildren<QLineEdit *>())
        if (e->objectName().startsWith("le") && !e->objectName().startsWith("leObis"))
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    for (const char *name : radio_fields)
        QVERIFY(!field(w, name)->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("lbl96_1_3")->text(), QStringLiteral("Наименование производителя"));
    QVERIFY(!hidden(w, "le_ver_comm_soft_spodes4"));
    QVERIFY(!hidden(w, "leChecksumNonMetrologicalVPO"));
    QCOMPARE(text(w, "leObisChecksumNONMetrVPO"), "0.0.96.1.128.255");
}

void TestWidgetInfo::clock_and_plain_values()
{
    widget_info w;
    // The time carries an offset of three hours, and the page must show it as given: 07:08:09, not
    // 04:08:09 in UTC.
    w.set_meter_date_time(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::OffsetFromUTC, 3 * 3600));
    QCOMPARE(text(w, "le_date"), "05.03.2024");
    QCOMPARE(text(w, "le_time"), "07:08:09");
    // The deviation is not worked out from the offset of the time; it stays empty until its own
    // setter is called.
    QCOMPARE(text(w, "le_deviation_minutes"), "");
    w.set_meter_date_time_deviation("-180");
    QCOMPARE(text(w, "le_deviation_minutes"), "-180");
    // The largest 16-bit value, which would show as -1 if it were held as signed.
    w.set_interval_power_profile(65535);
    QCOMPARE(text(w, "leIntervalPowerProfile"), "65535");
    // The text is shown exactly as passed; parsing and formatting it again could change the
    // exponent form.
    w.set_active_energy_T3("1.5e+06");
    QCOMPARE(text(w, "le_active_energy_t3"), "1.5e+06");
    w.clear_widget_info();
    QCOMPARE(text(w, "le_date"), "");
    QCOMPARE(text(w, "le_active_energy_t3"), "");
}

// The page is made of widgets, so the main function must create a QApplication, which this macro
// does when Qt Widgets is in use. The moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestWidgetInfo)
#include "test_widget_info.moc"
