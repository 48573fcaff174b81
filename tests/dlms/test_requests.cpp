// Every kind of request through the link to the simulated meter and back, and the errors.

#include "tests/dlms/link_harness.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a binary object name from its dotted text, so fixture keys and simulator calls can be
// written with readable literals. The outcome of parseObis is not looked at here, so callers must
// pass a well-formed name.
meter_sim::Obis obis(const char *text)
{
    meter_sim::Obis o{};
    meter_sim::parseObis(text, o);
    return o;
}

// The length comes from the byte array and not from a terminating zero, so zero bytes inside the
// data stay part of the octet string.
cosem::Value octets(const QByteArray &b)
{
    return cosem::Value::OctetString(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// The default meter plus objects of the classes it lacks.
meter_sim::Fixture fixture()
{
    // Works on a local copy of the default meter, so every caller can change its fixture further,
    // as failure_log_lines does, without touching another test's meter.
    meter_sim::Fixture fx = meter_sim::defaultFixture();
    // Keys an attribute by class, object name and attribute index. Assignment through operator[]
    // adds a missing entry and replaces an existing one, so put can also override a default.
    auto put = [&](uint16_t cls, const char *ln, int index, cosem::Value v) {
        fx.attributes[meter_sim::AttributeKey{cls, obis(ln), index}] = std::move(v);
    };
    put(21, "0.0.16.1.1.255", 2, cosem::Value::Array({cosem::Value::UInt16(100), cosem::Value::UInt16(200)}));
    // The read test expects just the middle element of this structure, the destination text, so
    // the two enums around it show that the right element is picked.
    put(40, "0.0.25.9.0.255", 3, cosem::Value::Structure({cosem::Value::Enum(0), octets("10.0.0.1:4059"),
                                                          cosem::Value::Enum(0)}));
    put(71, "0.0.17.0.1.255", 3, cosem::Value(uint32_t(60)));
    put(70, "0.0.96.3.10.255", 3, cosem::Value::Enum(1));
    put(20, "0.0.13.0.0.255", 2, octets("ACT"));
    // 1 << 40 is 1099511627776, too large for 32 bits. If the value were narrowed anywhere on the
    // way, the "Data long64-unsigned" row would come back as something else.
    put(1, "0.0.97.98.11.255", 2, cosem::Value(uint64_t(1) << 40));
    return fx;
}

// A harness that has already associated with the extended meter, so a test can start directly with
// the request it is about.
struct Connected : LinkHarness
{
    // The answer time decides how soon a silent meter leads to a repeat. Tests that need repeats
    // pass 30 or 40 to reach them quickly; the others keep 200, so that a normal answer does not
    // run into one.
    explicit Connected(int answer_ms = 200) : LinkHarness(fixture(), answer_ms)
    {
        // The result is stored rather than asserted, which leaves the check to the test body.
        // Clearing the log afterwards matters: later log checks must match lines of the request
        // under test, not lines of the association. The list of sent frames is not cleared, so
        // tests that count frames take the size beforehand.
        associated = associate(16, {}) == 3;
        log.clear();
    }
    bool associated = false;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data fills the table for
// its namesake, which then runs once per row. Every test builds its own harness and therefore its
// own simulated meter, so injected faults, written values and logs do not carry over and the order
// of tests does not matter.
class TestRequests : public QObject
{
    Q_OBJECT

private slots:
    void read_each_class_data()
    {
        // Each row pairs a request id with the exact QVariant the link should deliver. The C++
        // type of the expected value counts as well: 4800u is an unsigned expectation and 1800 a
        // signed one, and the test tells them apart.
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        // A visible string comes as its bytes, an octet-string as hexadecimal text.
        QTest::newRow("Data text") << int(meter_serial_number) << QVariant(QByteArray("012345678901"));
        QTest::newRow("Data date-time") << int(date_of_manufacture) << QVariant(hex("07E7030FFF000000FF800000"));
        QTest::newRow("Data long64-unsigned") << int(filter_event_disable_relay) << QVariant(qulonglong(1) << 40);
        QTest::newRow("Register value") << int(active_total_power) << QVariant(1234567);
        QTest::newRow("Register signed") << int(active_power) << QVariant(-1520);
        // The expected value is the factor itself as a double, not an exponent.
        QTest::newRow("Register scaler") << int(threshold_fixing_overvoltage_scaler) << QVariant(0.01);
        QTest::newRow("Clock time") << int(meter_system_time) << QVariant(hex("07E80501FF0A0000FF800000"));
        QTest::newRow("Clock zone") << int(meter_time_zone) << QVariant(-180);
        QTest::newRow("Clock DST") << int(enable_summer_time) << QVariant(false);
        QTest::newRow("HDLC setup enum") << int(request_rs485_baudrate) << QVariant(5);
        QTest::newRow("HDLC setup address") << int(request_spodes_address) << QVariant(17);
        // Here the octet string is expected as text with a blank between the bytes, including the
        // zero bytes in the middle, which would cut the title short if it were handled as a C
        // string.
        QTest::newRow("Security setup title") << int(server_system_title)
                                              << QVariant(QStringLiteral("4F 52 4E 00 00 BC 61 4E"));
        QTest::newRow("Profile entries in use") << int(busy_records) << QVariant(4800u);
        QTest::newRow("Profile capture period") << int(capture_period) << QVariant(1800);
        QTest::newRow("Profile capture objects")
            << int(get_captured_object_list)
            << QVariant(QStringList{"0.0.1.0.0.255", "1.0.1.29.0.255", "1.0.2.29.0.255", "1.0.3.29.0.255"});
        QTest::newRow("Register monitor") << int(relay_event_monitor) << QVariant(QVariantList{100, 200});
        QTest::newRow("Push setup") << int(push_destination_and_method) << QVariant(QStringLiteral("10.0.0.1:4059"));
        QTest::newRow("Limiter") << int(current_active_threshold) << QVariant(60);
        QTest::newRow("Disconnect control enum") << int(relay_control_state) << QVariant(1);
        QTest::newRow("Activity calendar") << int(request_name_active_calendar) << QVariant(QStringLiteral("41 43 54"));
        // The table is expected undivided, as the hexadecimal text of its encoded bytes, rather
        // than as a list with one item per day.
        QTest::newRow("Special days table")
            << int(request_spec_days)
            << QVariant(QStringLiteral("01 02 02 03 12 00 01 09 05 FF FF 01 01 FF 11 02 "
                                       "02 03 12 00 02 09 05 FF FF 05 09 FF 11 02"));
        QTest::newRow("SPODES version") << int(spodes_version) << QVariant(QByteArray("3.1"));
    }
    void read_each_class()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        Connected h;
        QVERIFY(h.associated);
        // The spy has to exist before the request is made, since it records just the emissions
        // that happen after its construction.
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(Info_Requesting_Data(id), REQUEST_READ);
        // wait() runs the event loop in which the simulated answer arrives. On a timeout the whole
        // link log becomes the failure message, which is usually the quickest way to see where the
        // exchange stopped.
        QVERIFY2(data.wait(2000), qPrintable(h.log.lines().join('\n')));
        const QVariant got = data.at(0).at(0);
        // Types are compared first because QVariant equality converts between numeric types: an
        // int 5 equals an unsigned 5, so the value check alone would miss a changed type.
        QCOMPARE(got.userType(), value.userType());
        QCOMPARE(got, value);
        QVERIFY(h.log.contains("Request"));
    }

    void profile_reads_data()
    {
        // The rows fit one buffer whose entries are 1800 seconds apart, starting at 00:00 with the
        // value 100 and growing by 3. Entry 2 is thus 00:30 with 103 and entry 3 is 01:00 with
        // 106. The last row reads a different, longer profile.
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("request");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("first_time");
        QTest::addColumn<int>("first_value");
        QTest::newRow("by entries") << int(get_records)
                                    << QVariant(QVariantMap{{"from_row_index", 2}, {"count_rows", 3}}) << 3
                                    << hex("07E80101FF001E00FF800000") << 103;
        // 2024-01-01 01:00 to 02:00 UTC
        QTest::newRow("by range") << int(get_records_by_range)
                                  << QVariant(QVariantMap{{"from", 1704070800u}, {"to", 1704074400u}}) << 3
                                  << hex("07E80101FF010000FF800000") << 106;
        // A lone "from" does not make a range. The complete pair of row index and count is used
        // instead, so entry 1 with the value 100 is expected.
        QTest::newRow("from without to reads entries")
            << int(get_records) << QVariant(QVariantMap{{"from", 1}, {"from_row_index", 1}, {"count_rows", 1}})
            << 1 << hex("07E80101FF000000FF800000") << 100;
        // Without a request map the buffer is read whole. Its 366 rows are enough to make the
        // answer span several blocks, which the checks for rows > 100 rely on.
        QTest::newRow("whole buffer in blocks") << int(get_records_profile_days) << QVariant() << 366
                                                << hex("07E80101FF000000FF800000") << 1000000;
    }
    // Checks one profile read from two sides: the complete list in signal_data_from_device, and
    // the batches that rows_received hands out while blocks are still coming in.
    void profile_reads()
    {
        QFETCH(int, id);
        QFETCH(QVariant, request);
        QFETCH(int, rows);
        QFETCH(QByteArray, first_time);
        QFETCH(int, first_value);
        Connected h;
        QVERIFY(h.associated);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        QSignalSpy parts(&h.link, &GuruxController::part_frame_recieved);
        QSignalSpy given(&h.link, &GuruxController::rows_received);
        h.link.request_object(Info_Requesting_Data(id), REQUEST_READ, request);
        QVERIFY2(data.wait(5000), qPrintable(h.log.lines().join('\n')));
        const QVariantList list = data.at(0).at(0).toList();
        QCOMPARE(list.size(), rows);
        // The blocks before the last give their entries first, each once and in order, as the
        // whole answer holds them.
        QVariantList from_blocks;
        // Each batch carries the request id, its rows and the expected total. The total must
        // already be right in the first batch, so a receiver can show progress against it.
        for (const QList<QVariant> &g : given) {
            QCOMPARE(g.at(0).toInt(), id);
            QCOMPARE(g.at(2).toUInt(), uint(rows));
            from_blocks += g.at(1).toList();
        }
        // Strictly fewer, because the rows of the last block arrive with the complete answer and
        // not as a batch. For an answer in a single block this allows no batch at all.
        QVERIFY(from_blocks.size() < rows);
        // Comparing with the same-length start of the full list catches a row that was lost,
        // repeated or moved at a block boundary.
        QCOMPARE(from_blocks, list.mid(0, from_blocks.size()));
        // An empty from_blocks would pass the two checks above, so the long read must also show
        // that batches really came: of 366 rows, more than 183.
        if (rows > 100)
            QVERIFY(from_blocks.size() > rows / 2);
        const QVariantList first = list.at(0).toList();
        // Compared as hexadecimal text so that a mismatch prints readable bytes.
        QCOMPARE(first.at(0).toByteArray().toHex(), first_time.toHex());
        QCOMPARE(first.at(1).toLongLong(), qlonglong(first_value));
        if (rows > 100)
            QVERIFY(parts.size() > 1);
    }

    void profile_read_without_a_pair_sends_nothing()
    {
        Connected h;
        // The association has already sent frames, so "nothing sent" means an unchanged count, not
        // an empty list.
        const int before = h.sent.size();
        // "from" alone completes neither the range pair nor the entry pair. The request is turned
        // down inside the call, which is why the log and the frame count can be checked without
        // waiting.
        h.link.request_object(get_records, REQUEST_READ, QVariantMap{{"from", 1}});
        QVERIFY(h.log.contains("No data to generate message for read profile generic"));
        QCOMPARE(h.sent.size(), before);
    }

    // "from" 0 is 1970-01-01 00:00:00 UTC with day of week, hundredths and deviation unspecified.
    void range_from_the_epoch()
    {
        // Guards the value 0 as a real start time: it must be encoded like any other second count
        // and not be taken for a missing bound.
        Connected h;
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(get_records_by_range, REQUEST_READ,
                              QVariantMap{{"from", 0u}, {"to", 1704067200u}});
        // The frame is already in the sent list when the call returns. 09 0C opens an octet string
        // of 12 bytes, then the year follows: 07B2 is 1970 for the second 0, and 07E8 is 2024 for
        // 1704067200.
        QVERIFY(h.sent.last().contains(hex("090C07B20101FF000000FF800000")));
        QVERIFY(h.sent.last().contains(hex("090C07E80101FF000000FF800000")));
        QVERIFY(data.wait(2000));
        // The upper bound is 2024-01-01 00:00, exactly the time of the buffer's first entry, so an
        // inclusive range gives one row.
        QCOMPARE(data.at(0).at(0).toList().size(), 1);
    }

    // A slow answer crosses the repeat: the duplicate that follows is no second result.
    void late_duplicate_after_a_repeat()
    {
        // The answer time of 30 is shorter than the injected delay of 50, so the request is
        // repeated while its first answer is still under way, and the meter ends up answering
        // twice.
        Connected h(30);
        h.sim().inject(meter_sim::Fault::Delay, 0, 50);
        // The delay has to pass in real time here; at scale 0, which is set again below, the
        // answer would come before the repeat.
        h.pipe.setDelayScale(1);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(data.wait(2000));
        // Leaves time for the second answer to arrive. Without this pause the count of one would
        // be checked before the duplicate had a chance to spoil it.
        QTest::qWait(150);
        QCOMPARE(data.size(), 1);
        QCOMPARE(errors.size(), 0);
        QVERIFY(h.log.contains("Repeat request:"));
        h.pipe.setDelayScale(0);
        // A following read shows that the duplicate left the link in step: it must bring the power
        // value, not a leftover answer with the serial number.
        h.link.request_object(active_total_power, REQUEST_READ);
        QVERIFY(data.wait(2000));
        QCOMPARE(data.last().at(0), QVariant(1234567));
    }

    void stop_reading_between_blocks()
    {
        Connected h;
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        // The link is both sender and receiver, so stop_reading runs directly inside the emission,
        // after a part has arrived and before the reading goes on.
        connect(&h.link, &GuruxController::part_frame_recieved, &h.link, &GuruxController::stop_reading);
        h.link.request_object(get_records_profile_days, REQUEST_READ);
        QTRY_VERIFY_WITH_TIMEOUT(h.log.contains("Reading stopped"), 3000);
        // Stopping ends the reading, not the association, so the keep-alive has to be running
        // again.
        QVERIFY(h.link.keep_alive_active());
        // Gives further blocks time to arrive, so the zero below means that the incomplete profile
        // is not delivered later either.
        QTest::qWait(50);
        QCOMPARE(data.size(), 0);
    }

    void write_and_method()
    {
        Connected h;
        QSignalSpy set_done(&h.link, &GuruxController::set_request_done);
        QSignalSpy method_done(&h.link, &GuruxController::method_request_done);
        h.link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(true));
        QVERIFY(set_done.wait(2000));
        QCOMPARE(set_done.at(0).at(0).toBool(), true);
        // The value is read back from the simulator itself, since a positive answer alone would
        // not show that the right attribute was changed. True is held there as 1.
        cosem::Value stored;
        QVERIFY(h.sim().server().attribute(8, obis("0.0.1.0.0.255"), 8, stored));
        QCOMPARE(stored.ToInt64(), 1);

        // Method 2 on an object other than the security setup is an ordinary call.
        h.link.request_object(relay_control_state, REQUEST_METHOD, QVariant::fromValue<signed char>(0), 2);
        QVERIFY(method_done.wait(2000));
        QCOMPARE(method_done.at(0).at(0).toBool(), true);
        // Looks at the call as the meter received it. The signed char passed above has to arrive
        // as an enum, so the parameter's type is checked along with class and method number.
        const auto &calls = h.sim().server().invocations();
        QVERIFY(!calls.empty());
        QCOMPARE(int(calls.back().classId), 70);
        QCOMPARE(calls.back().method, 2);
        QCOMPARE(int(calls.back().parameter.Type()), int(cosem::DLMS_DATA_TYPE_ENUM));
    }

    // Each frame of a long write waits for the meter's acknowledgement of the previous one.
    void multi_frame_write_steps_on_acknowledgements()
    {
        Connected h;
        QSignalSpy set_done(&h.link, &GuruxController::set_request_done);
        // The byte pattern i * 7 modulo 256 repeats only every 256 bytes, so a frame that is lost,
        // doubled or swapped with its neighbour changes the stored value. A constant fill would
        // hide a swap.
        QByteArray payload(700, '\0');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        // Drops the association's entries, so the string of events covers the write alone.
        h.events.clear();
        h.link.request_object(request_tavro4, REQUEST_WRITE, payload);
        QVERIFY(set_done.wait(3000));
        QCOMPARE(set_done.size(), 1);
        QVERIFY(h.events.count('S') >= 7);
        // Every send must be followed by a receive before the next send: with seven frames the
        // string is "SR" seven times. An "SS" anywhere would mean that a frame went out before the
        // previous one was acknowledged.
        QCOMPARE(h.events, QString("SR").repeated(h.events.count('S')));
        QVERIFY(h.log.contains("Send next part of data"));
        cosem::Value stored;
        QVERIFY(h.sim().server().attribute(1, obis("0.0.96.1.254.255"), 2, stored));
        const std::vector<uint8_t> bytes = stored.ToBytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())), payload);
    }

    // Each key has its own range of byte values, so a key stored under the wrong type is noticed.
    void key_transfer()
    {
        Connected h;
        QSignalSpy done(&h.link, &GuruxController::method_request_done);
        const QString kek = "000102030405060708090A0B0C0D0E0F";
        const QString new_kek = "101112131415161718191A1B1C1D1E1F";
        const QString unicast = "202122232425262728292A2B2C2D2E2F";
        const QString auth = "303132333435363738393A3B3C3D3E3F";
        h.link.request_object(write_authentication_key, REQUEST_METHOD,
                              QVariantMap{{"kek_for_encrypt", kek}, {"kek", new_kek},
                                          {"block_cipher_key", unicast}, {"authenticate_key", auth}},
                              2);
        QVERIFY(done.wait(2000));
        const auto &keys = h.sim().server().transferredKeys();
        // Three keys arrive although the map has four entries: kek_for_encrypt is used by the
        // transfer and is not itself handed over as a key.
        QCOMPARE(int(keys.size()), 3);
        auto key = [&](int type) {
            const auto &k = keys.at(type);
            return QByteArray(reinterpret_cast<const char *>(k.data()), int(k.size())).toHex().toUpper();
        };
        // The meter side must end up with the plain keys as they were given: type 3 holds "kek",
        // type 0 "block_cipher_key" and type 2 "authenticate_key".
        QCOMPARE(key(3), new_kek.toLatin1());
        QCOMPARE(key(0), unicast.toLatin1());
        QCOMPARE(key(2), auth.toLatin1());
    }

    void refused_key_transfer_is_an_error_data()
    {
        QTest::addColumn<QVariantMap>("request");
        // An empty text counts as a key that was not given, so this request has nothing to
        // transfer. The other row gives two bytes where the keys of key_transfer have sixteen.
        QTest::newRow("no keys") << QVariantMap{{"kek_for_encrypt", "000102030405060708090A0B0C0D0E0F"},
                                                {"kek", ""}};
        QTest::newRow("short key") << QVariantMap{{"kek_for_encrypt", "000102030405060708090A0B0C0D0E0F"},
                                                  {"authenticate_key", "0102"}};
    }
    void refused_key_transfer_is_an_error()
    {
        QFETCH(QVariantMap, request);
        Connected h;
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        const int before = h.sent.size();
        h.link.request_object(write_kek, REQUEST_METHOD, request, 2);
        // This error is raised before request_object returns, so it is counted without waiting.
        // That differs from the requests in unsendable_request_is_an_error, whose error arrives
        // through the event loop.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).value<std::string>(), std::string("0.0.43.0.2.255"));
        QCOMPARE(errors.at(0).at(1).value<DLMS_ERROR_CODE>(), cosem::DLMS_ERROR_CODE_INVALID_PARAMETER);
        QCOMPARE(h.sent.size(), before);
    }

    void tunnel_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer"); // empty: the empty-answer signal
        QTest::newRow("answered") << hex("0A01") << hex("0A0100020003");
        QTest::newRow("prefix rule") << hex("0B7777") << hex("0B00");
        QTest::newRow("empty answer") << hex("0C01") << QByteArray();
    }
    // A tunnel command can end in two ways, as data or as the separate signal for an empty answer,
    // and the expected bytes of the row decide which one is right.
    void tunnel()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        Connected h;
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        QSignalSpy empty(&h.link, &GuruxController::signal_tavro4_from_device_empty_arr);
        QSignalSpy set_done(&h.link, &GuruxController::set_request_done);
        h.link.slot_tavro4_to_device(request_tavro4, command);
        // Waiting for the sum of both spies lets one loop serve either ending; the branch below
        // then checks that it was the right one.
        QTRY_VERIFY_WITH_TIMEOUT(data.size() + empty.size() == 1, 2000);
        // A tunnel answer must not be announced as the end of an ordinary write as well, or a
        // listener for writes would react to it.
        QCOMPARE(set_done.size(), 0);
        if (answer.isEmpty()) {
            QCOMPARE(empty.size(), 1);
        } else {
            QCOMPARE(data.at(0).at(0).toByteArray().toHex(), answer.toHex());
        }
    }

    // Module settings carry the APN or Wi-Fi password: their repeated frame is dumped masked.
    void module_settings_dumps_are_masked()
    {
        Connected h(30);
        // Muted after the association, so the meter stays silent just for the tunnel command and
        // the link has to repeat it, which is what writes the frame to the log.
        h.sim().faults().mute = true;
        h.link.slot_tavro4_to_device(request_tavro4, hex("EF4602") + QByteArray("\"apn\",\"u\",\"Secret77\""));
        QTRY_VERIFY_WITH_TIMEOUT(h.log.contains("Repeat request:"), 1000);
        // Formats the password the way the log dumps bytes, in upper case with blanks between
        // them, since a search for the plain text would find nothing even in an unmasked dump.
        const QString secret = QString::fromLatin1(QByteArray("Secret77").toHex(' ').toUpper());
        for (const QString &line : h.log.lines())
            QVERIFY2(!line.contains(secret), qPrintable(line));
        // The missing password alone would also hold if no dump had been written. The asterisks
        // show that the frame was logged and masked.
        QVERIFY(h.log.contains("**"));
        // Other tunnel commands keep their bytes; the next goes out once the first has ended.
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        QVERIFY(no_answer.wait(1000));
        // Removes the first command's "Repeat request:" line, which would otherwise end the next
        // wait before the second command had been repeated.
        h.log.clear();
        h.link.slot_tavro4_to_device(request_tavro4, hex("EF0C01020304"));
        QTRY_VERIFY_WITH_TIMEOUT(h.log.contains("Repeat request:"), 1000);
        QVERIFY(h.log.contains("EF 0C 01 02 03 04"));
    }

    void tunnel_without_data_sends_nothing()
    {
        Connected h;
        const int before = h.sent.size();
        // Three requests that cannot go out: one without data, one tunnel id and one read id
        // without a catalogue row. The last two are logged with different texts, the tunnel one as
        // a missing object and the read as a missing request.
        h.link.slot_tavro4_to_device(request_tavro4);
        h.link.slot_tavro4_to_device(Info_Requesting_Data(81), hex("01"));
        h.link.request_object(Info_Requesting_Data(264), REQUEST_READ);
        QCOMPARE(h.sent.size(), before);
        QVERIFY(h.log.contains("Can't find object for request"));
        QVERIFY(h.log.contains("Can't find request"));
    }

    // A DM says the meter holds no association any more: the link ends, once, with nothing
    // more sent and no request left waiting; the DM to our own release says nothing new.
    void disconnected_mode_data()
    {
        QTest::addColumn<int>("when"); // 0 a read in flight, 1 the keep-alive read, 2 our release, 3 the SNRM
        QTest::newRow("read") << 0;
        QTest::newRow("keep-alive") << 1;
        QTest::newRow("release") << 2;
        QTest::newRow("association") << 3;
    }
    void disconnected_mode()
    {
        QFETCH(int, when);
        Connected h;
        QVERIFY(h.associated);
        if (when == 3) { // released first: a new association follows
            // Remembers how many events there were, so that the search for 'R' finds the answer to
            // the release and not one from the association.
            const int before = h.events.size();
            h.link.disconnect_from_meter();
            QTRY_VERIFY(h.events.mid(before).contains(QLatin1Char('R')));
        }
        // Created after the release above, so the signals of that regular ending are not counted.
        QSignalSpy lost(&h.link, &GuruxController::association_lost);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        QSignalSpy answered(&h.link, &GuruxController::request_answered);
        // Injected last, after any preparing exchange, so that the DM answers the frame the row is
        // about.
        h.sim().inject(meter_sim::Fault::Dm);
        if (when == 2) {
            const int before = h.events.size();
            h.link.disconnect_from_meter();
            QTRY_VERIFY(h.events.mid(before).contains(QLatin1Char('R')));
        } else {
            if (when == 3) {
                h.link.slot_connect(16, {});
            } else if (when == 0) {
                h.link.request_object(meter_serial_number, REQUEST_READ);
            } else {
                // With no request made, the keep-alive read is the next frame to go out, and the
                // short interval makes it come soon.
                h.link.set_keep_alive_interval(50);
                h.link.start_keep_alive();
            }
            QVERIFY(lost.wait(2000));
        }
        const int sent = h.sent.size();
        QTest::qWait(500); // past two answer times: no repeat, no keep-alive
        QCOMPARE(h.sent.size(), sent);
        // An ending that the user asked for is not a loss, so the release row expects no
        // association_lost; the other rows expect exactly one.
        QCOMPARE(lost.count(), when == 2 ? 0 : 1);
        QCOMPARE(int(h.link.state()), int(DLMS_STATE_DISCONNECTED));
        QVERIFY(!h.link.keep_alive_active());
        // The read in flight is dropped without an error or an answer of its own: association_lost
        // is the single report of what happened.
        QCOMPARE(errors.count(), 0);
        QCOMPARE(answered.count(), 0);
    }

    void meter_errors_data()
    {
        // For some codes the log names the error, while 9, 11 and the exception get the general
        // "Error occured." line. The text for the user is specific in each row, so it cannot be
        // derived from that log line.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("text"); // what the user reads
        QTest::newRow("1 hardware fault") << 1 << "Error: DLMS_ERROR_CODE_HARDWARE_FAULT"
                                          << "Ошибка доступа: аппаратная неисправность ПУ";
        QTest::newRow("4 undefined") << 4 << "Error: DLMS_ERROR_CODE_UNDEFINED_OBJECT"
                                     << "Ошибка доступа: объект не определён в ПУ";
        QTest::newRow("9 inconsistent class") << 9 << "Error occured."
                                              << "Ошибка доступа: класс не соответствует объекту";
        QTest::newRow("11 unavailable") << 11 << "Error occured." << "Ошибка доступа: объект недоступен в ПУ";
        QTest::newRow("-2 rejected") << -2 << "Error: DLMS_ERROR_CODE_REJECTED" << "ПУ не готов принять запрос";
        QTest::newRow("-3 unacceptable frame") << -3 << "Error: DLMS_ERROR_CODE_UNACCEPTABLE_FRAME"
                                               << "ПУ отверг кадр";
        QTest::newRow("exception response") << int(cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE) << "Error occured."
                                            << "ПУ ответил исключением: служба не разрешена, операция невозможна";
    }
    void meter_errors()
    {
        QFETCH(int, code);
        QFETCH(QString, log);
        QFETCH(QString, text);
        Connected h;
        // The two negative codes come from rejecting frames, so they are injected as faults of the
        // link. The others are answers of the meter to the GET and are set as rules on the very
        // attribute that is read.
        if (code == -2)
            h.sim().inject(meter_sim::Fault::Rej);
        else if (code == -3)
            h.sim().inject(meter_sim::Fault::Frmr);
        else if (code == cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE)
            h.sim().server().setError(meter_sim::Service::Get, obis("0.0.96.1.0.255"), 2,
                                      meter_sim::ErrorRule::kException);
        else
            h.sim().server().setError(meter_sim::Service::Get, obis("0.0.96.1.0.255"), 2, code);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(errors.wait(2000));
        // The signal carries the object name, the code and the user's text, in this order.
        QCOMPARE(errors.at(0).at(0).value<std::string>(), std::string("0.0.96.1.0.255"));
        QCOMPARE(int(errors.at(0).at(1).value<DLMS_ERROR_CODE>()), code);
        QCOMPARE(QString::fromStdString(errors.at(0).at(2).value<std::string>()), text);
        QVERIFY2(h.log.contains(log), qPrintable(h.log.lines().join('\n')));
        // The library's own text stays for the log.
        QVERIFY(h.log.contains(QString::fromStdString(cosem::GetErrorMessage(code))));
        QCOMPARE(data.size(), 0);
    }

    // Failures of the library are logged as one line each, parts joined without extra blanks.
    void failure_log_lines_data()
    {
        QTest::addColumn<int>("kind"); // 0 method index 0, 1 a scaler the register refuses
        QTest::addColumn<QString>("line");
        QTest::newRow("method not built")
            << 0
            << QString("Failed generate message for call method for object 0.0.96.3.10.255 Error: ")
                   + QString::fromStdString(cosem::GetErrorMessage(cosem::DLMS_ERROR_CODE_INVALID_PARAMETER));
        QTest::newRow("value refused")
            << 1
            << QString("Parse get value object 1.0.12.35.0.255, attr index: 3 failed. Error: ")
                   + QString::fromStdString(cosem::GetErrorMessage(cosem::DLMS_ERROR_CODE_UNMATCHED_TYPE));
    }
    void failure_log_lines()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        meter_sim::Fixture fx = fixture();
        // Puts a plain number in the place of the register's scaler. Reading it succeeds on the
        // link, but the object refuses the value, which gives the second row its unmatched-type
        // error.
        fx.attributes[meter_sim::AttributeKey{3, obis("1.0.12.35.0.255"), 3}] = cosem::Value(uint32_t(5));
        // Connected always uses the unchanged fixture(), so this test builds the harness itself
        // and associates by hand.
        LinkHarness h(fx);
        QCOMPARE(h.associate(16, {}), 3);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        if (kind == 0)
            h.link.request_object(relay_control_state, REQUEST_METHOD, QVariant(), 0);
        else
            h.link.request_object(threshold_fixing_overvoltage_scaler, REQUEST_READ);
        // Looks for an element of the line list equal to the whole text, not for a fragment as
        // h.log.contains() does, so one extra blank makes it fail.
        QTRY_VERIFY_WITH_TIMEOUT(h.log.lines().contains(line), 2000);
        // The row's kind doubles as the expected count. The refused value has been reported by
        // now, whereas the method that could not be built is logged during the call and its error
        // is still queued, hence 0 at this point.
        QCOMPARE(errors.size(), kind);
    }

    void missing_spodes_version_reads_as_minus_one()
    {
        Connected h;
        // Code 4 normally ends in error_request, as meter_errors shows for the serial number. For
        // this object it is a regular result instead: the number -1 in place of the version's
        // bytes.
        h.sim().server().setError(meter_sim::Service::Get, obis("0.0.96.1.6.255"), 2, 4);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(spodes_version, REQUEST_READ);
        QVERIFY(data.wait(2000));
        QCOMPARE(data.at(0).at(0), QVariant(-1));
        QCOMPARE(errors.size(), 0);
    }

    void refused_write_is_an_error()
    {
        Connected h;
        // The rule applies to the Set service on the attribute that enable_summer_time writes, so
        // the meter refuses the write with code 3 and set_request_done must stay silent.
        h.sim().server().setError(meter_sim::Service::Set, obis("0.0.1.0.0.255"), 8, 3);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        QSignalSpy set_done(&h.link, &GuruxController::set_request_done);
        h.link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(true));
        QVERIFY(errors.wait(2000));
        QCOMPARE(int(errors.at(0).at(1).value<DLMS_ERROR_CODE>()), 3);
        QCOMPARE(set_done.size(), 0);
    }

    // A tunnel command that got no answer leaves no expectation behind for the next write.
    void unanswered_tunnel_command_is_forgotten()
    {
        Connected h(40);
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        // One lost reply per attempt: the repeats have to fail as well, or the command would be
        // answered after all.
        for (int i = 0; i < 3; ++i)
            h.sim().inject(meter_sim::Fault::DropReply);
        h.link.slot_tavro4_to_device(request_tavro4, hex("0A01"));
        QVERIFY(no_answer.wait(2000));
        // The spies start after the failed command, so they see what the write causes. If the link
        // still expected a tunnel answer, the write's reply would show up in empty or data instead
        // of set_done.
        QSignalSpy set_done(&h.link, &GuruxController::set_request_done);
        QSignalSpy empty(&h.link, &GuruxController::signal_tavro4_from_device_empty_arr);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(false));
        QVERIFY(set_done.wait(2000));
        QCOMPARE(empty.size() + data.size(), 0);
    }

    // A long write that the meter breaks off leaves no frame behind to go out later.
    void broken_write_leaves_nothing_queued()
    {
        Connected h;
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        h.sim().inject(meter_sim::Fault::Rej, 1);
        // 700 bytes need several frames, as in multi_frame_write_steps_on_acknowledgements, so the
        // rejection comes while parts of the write are still unsent.
        h.link.request_object(request_tavro4, REQUEST_WRITE, QByteArray(700, '\x11'));
        QVERIFY(errors.wait(2000));
        QCOMPARE(int(errors.at(0).at(1).value<DLMS_ERROR_CODE>()), -2);
        QCOMPARE(h.associate(16, {}), 3);
        // Counted after the new association, whose own frames must not enter the difference.
        const int before = h.sent.size();
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(data.wait(2000));
        // Lets a leftover frame of the broken write go out if there is one; the difference would
        // then be more than the read's single frame.
        QTest::qWait(20);
        QCOMPARE(h.sent.size() - before, 1);
    }

    // A request that cannot be sent ends with error_request, queued like a meter's answer: the
    // undefined-object code for a kind without catalogue row or object, the link's own code
    // for the rest. The log lines stay, nothing goes out.
    void unsendable_request_is_an_error_data()
    {
        // "how" selects the action in the test body, and "ln" is the object name the error must
        // carry. It is empty where the id has no catalogue row, because no name is known then.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("ln");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("log");
        const int undefined = cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT;
        const int unsent = request_not_sent_error;
        QTest::newRow("read without row") << "read 264" << "" << undefined << "Can't find request";
        QTest::newRow("tunnel without row") << "tunnel 81" << "" << undefined
                                            << "Can't find object for request";
        QTest::newRow("read without object") << "unassociated read" << "0.0.96.1.0.255" << undefined
                                             << "Can't find object for request";
        // An empty log text means that the log is not checked for this row.
        QTest::newRow("tunnel without object") << "unassociated tunnel" << "0.0.96.1.254.255" << undefined
                                               << "";
        QTest::newRow("value not converted") << "write text" << "0.0.1.0.0.255" << unsent
                                             << "Unknown data type!";
        QTest::newRow("method not built") << "method 0" << "0.0.96.3.10.255" << unsent
                                          << "Failed generate message for call method for object ";
        QTest::newRow("write not built") << "broken write" << "0.0.1.0.0.255" << unsent
                                         << "Failed generate message for write object ";
        QTest::newRow("read not built") << "broken read" << "0.0.96.1.0.255" << unsent
                                        << "Failed generate message for read object ";
        QTest::newRow("profile read not built") << "broken profile" << "1.0.99.1.0.255" << unsent
                                                << "Failed generate message for read profile generic object ";
        QTest::newRow("range read not built") << "broken range" << "1.0.99.1.0.255" << unsent
                                              << "Failed generate message for read profile generic object by range ";
        QTest::newRow("profile read without a pair") << "profile from only" << "1.0.99.1.0.255" << unsent
                                                     << "No data to generate message for read profile generic";
        QTest::newRow("tunnel not built") << "broken tunnel" << "0.0.96.1.254.255" << unsent
                                          << "Failed generate message for write object ";
        QTest::newRow("value outside the read type")
            << "outside the read type"
            << "0.0.1.0.0.255" << unsent << "A value outside the type the meter holds it in";
    }
    void unsendable_request_is_an_error()
    {
        QFETCH(QString, how);
        QFETCH(QString, ln);
        QFETCH(int, code);
        QFETCH(QString, log);
        // The plain harness is used because the "unassociated" rows must run before any
        // association, when the link has no objects to look up.
        LinkHarness h(fixture());
        if (!how.startsWith("unassociated"))
            QCOMPARE(h.associate(16, {}), 3);
        // Set after the association, which needs a valid address to get through. From here on each
        // message fails while it is being built, whatever the request.
        if (how.startsWith("broken"))
            h.link.client()->SetClientAddress(200); // no HDLC address: no frame can be built
        if (how == "outside the read type") {
            // The zone is read first: the meter's long is the type its write takes.
            QSignalSpy read(&h.link, &GuruxController::signal_data_from_device);
            h.link.request_object(meter_time_zone, REQUEST_READ);
            QVERIFY(read.wait(2000));
        }
        // The association, and in one row the zone read, have filled the log and sent frames, so
        // both are reset or counted from here.
        h.log.clear();
        const int before = h.sent.size();
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        // Each text must match a row of the table exactly. A row without a branch would make no
        // request and fail below while waiting for the error.
        if (how == "read 264")
            h.link.request_object(Info_Requesting_Data(264), REQUEST_READ);
        else if (how == "tunnel 81")
            h.link.slot_tavro4_to_device(Info_Requesting_Data(81), hex("01"));
        else if (how == "unassociated read" || how == "broken read")
            h.link.request_object(meter_serial_number, REQUEST_READ);
        else if (how == "unassociated tunnel" || how == "broken tunnel")
            h.link.slot_tavro4_to_device(request_tavro4, hex("0A01"));
        else if (how == "write text")
            h.link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(QStringLiteral("yes")));
        else if (how == "method 0")
            h.link.request_object(relay_control_state, REQUEST_METHOD, QVariant(), 0);
        else if (how == "broken write")
            h.link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(true));
        else if (how == "broken profile")
            h.link.request_object(get_records, REQUEST_READ);
        else if (how == "broken range")
            h.link.request_object(get_records_by_range, REQUEST_READ, QVariantMap{{"from", 0u}, {"to", 60u}});
        else if (how == "outside the read type")
            h.link.request_object(meter_time_zone, REQUEST_WRITE, QVariant(40000u));
        else if (how == "profile from only")
            h.link.request_object(get_records, REQUEST_READ, QVariantMap{{"from", 1}});
        // The error is queued, so a caller never gets it from inside its own request call. It
        // needs the event loop, which the next line runs.
        QCOMPARE(errors.size(), 0); // after the call has returned
        QVERIFY(errors.wait(1000));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(QString::fromStdString(errors.at(0).at(0).value<std::string>()), ln);
        QCOMPARE(int(errors.at(0).at(1).value<DLMS_ERROR_CODE>()), code);
        // The wording is left open, but there has to be some text for the user.
        QVERIFY(!errors.at(0).at(2).value<std::string>().empty());
        QCOMPARE(h.sent.size(), before);
        if (!log.isEmpty())
            QVERIFY2(h.log.contains(log), qPrintable(h.log.lines().join('\n')));
    }

    // Bytes after the value of a GET reply are counted in the log; the value still counts.
    void surplus_reply_bytes_are_logged()
    {
        Connected h;
        // Changes replies on their way to the link: those whose information part starts as a GET
        // answer get three more bytes behind the value, and other frames pass unchanged.
        h.reply_filter = [](const QByteArray &bytes) {
            const QByteArray info = frame_info(bytes);
            return info.startsWith(QByteArray::fromHex("E6E700C401")) ? with_info(bytes, info + hex("0000AA"))
                                                                      : bytes;
        };
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(active_power, REQUEST_READ);
        QVERIFY(data.wait(2000));
        QVERIFY2(h.log.contains("GET reply of 1.0.1.7.0.255 holds 3 bytes after its value"),
                 qPrintable(h.log.lines().join('\n')));
        h.log.clear();
        // Without removing the filter the second reply would carry the surplus too, and the
        // comparison would not be with a regular answer.
        h.reply_filter = nullptr;
        h.link.request_object(active_power, REQUEST_READ);
        QVERIFY(data.wait(2000));
        // Compares the complete signal arguments of both reads, so the surplus bytes must not have
        // altered the value or anything delivered with it.
        QCOMPARE(data.at(0), data.at(1));
        QVERIFY(!h.log.contains("bytes after its value"));
    }
};

// Runs the tests with a QCoreApplication: no display is needed, but there is an event loop for the
// waits. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestRequests)
#include "test_requests.moc"
