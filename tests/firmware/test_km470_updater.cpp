// The standalone updater against the scripted firmware device; its texts are read from the
// debug log.

#include "firmware/firmware_km470_updater.h"
#include "firmware/fw_packets.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/hex.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A Qt message handler is a plain function without an object, so its target list and the handler
// it replaces have to be globals. Null means that nothing is being captured.
QStringList *captured = nullptr;
QtMessageHandler previous_handler = nullptr;

// Texts of the firmware category go into the list and are not passed on; other messages reach the
// previous handler. The category may be null, so it is tested before it is compared.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (captured && context.category && QByteArray(context.category) == "configurator.firmware")
        captured->append(text);
    else if (previous_handler)
        previous_handler(type, context, text);
}

} // namespace

// The updater wired to a device; events in order, each packet answered by the device when
// `answering` is on.
class UpdaterRig
{
public:
    UpdaterRig()
    {
        updater.set_restart_wait(1);
        QObject::connect(&updater, &FirmwareKM470Updater::signal_write_data_to_tavro4,
                         [this](const QByteArray &b) {
                             // The packet is only recorded and queued here. Answering it at once
                             // would call back into the updater while it is still emitting the
                             // signal.
                             sent.append(b);
                             events.append("send " + b.toHex());
                             outbox.push_back({false, 0, b});
                         });
        QObject::connect(&updater, &FirmwareKM470Updater::signal_reconnect,
                         [this](bool on) { events.append(on ? "reconnect" : "reconnect false"); });
        QObject::connect(&updater, &FirmwareKM470Updater::signal_disconnect,
                         [this] { events.append("disconnect"); });
        QObject::connect(&updater, &FirmwareKM470Updater::signal_stop_keep_alive,
                         [this] { events.append("stop keep-alive"); });
    }

    // Feeds the queued packets to the device and its replies back to the updater, whose next
    // packets join the same queue. A reply that is neither an answer nor empty delivers nothing,
    // so the updater sees silence. Tests that skip this call play the meter by hand.
    void run()
    {
        pump(outbox, device, [this](const SentPacket &, const fw_device::Reply &r) {
            if (r.kind == fw_device::ReplyKind::Answer)
                updater.slot_read_data_tavro4(from_bytes(r.bytes));
            else if (r.kind == fw_device::ReplyKind::Empty)
                updater.slot_read_empty_data_tavro4();
        });
    }

    FirmwareKM470Updater updater;
    fw_device::FirmwareDevice device;
    std::deque<SentPacket> outbox;
    // Raw packets for exact comparison; the events list holds the same packets as hex text, mixed
    // with the other signals, to check their order.
    QList<QByteArray> sent;
    QStringList events;
};

class TestKm470Updater : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled by capture() through the global pointer, and shared by all rigs of a test.
    QStringList lines;

    QString image_file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        write_file(path, bytes);
        return path;
    }

    // A Talmirfix update of a 100-byte image answered up to its check (A0), which is sent last.
    bool talmirfix_to_the_check(UpdaterRig &rig)
    {
        // The device is not used here; the answers are given by hand. The three accepted codes
        // lead past the start, the 20 packet and the header to the first block. The image of 100
        // bytes makes blocks of 80 and 20, so the empty answers then bring the second block, the
        // end byte and the check. An empty answer therefore counts as acceptance.
        rig.updater.set_update_fw(image_file("t.bin", patterned(100, 5)), true);
        rig.updater.start_update();
        for (const char *h : {"D5", "D42000", "D44000"})
            rig.updater.slot_read_data_tavro4(hex(h));
        for (int i = 0; i < 3; ++i) // the second block, the end byte, the check
            rig.updater.slot_read_empty_data_tavro4();
        // last() must not be called on an empty list, so the size is tested first.
        return !rig.sent.isEmpty() && rig.sent.last().right(1) == hex("A0");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Without this rule the debug texts could be filtered out before they reach the handler,
        // and the checks on the lines would fail.
        QLoggingCategory::setFilterRules("configurator.firmware.debug=true");
        captured = &lines;
        previous_handler = qInstallMessageHandler(capture);
    }
    void cleanupTestCase()
    {
        // The handler is taken out before the pointer is cleared, in the reverse order of the
        // set-up.
        qInstallMessageHandler(previous_handler);
        captured = nullptr;
    }
    // Qt Test calls this before each test function and data row, so positions and counts in the
    // list concern the current test only.
    void init() { lines.clear(); }

    // run() is never called, so the packets stay in the queue and the updater meets a silent
    // meter. Its own timer drives the whole schedule.
    void schedule_without_answers()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(10);
        rig.updater.set_update_fw(image_file("p.bin", patterned(200, 1)), false);
        rig.updater.start_update();
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count("disconnect"), 1, 5000);
        // The start packet goes out once and is repeated twice; the third timeout gives up with
        // reconnect and disconnect.
        QCOMPARE(rig.events, QStringList({"stop keep-alive", "send ef30", "send ef30", "send ef30",
                                          "reconnect", "disconnect"}));
        QVERIFY(lines.contains("Timeout on send command EF 30"));
        QVERIFY(lines.contains("Reconnect..."));
        QVERIFY(lines.contains("Timeout. Check connection and reconnect to meter. Firmwaring stopped."));
        // Stopped: the timer is quiet from now on.
        QTest::qWait(50);
        QCOMPARE(rig.events.size(), 6);
    }

    void an_answer_resets_the_retries()
    {
        UpdaterRig rig;
        // A minute is longer than the test, so only the direct calls of the timeout slot count.
        rig.updater.set_timer_interval(60000);
        rig.updater.set_update_fw(image_file("p.bin", patterned(200, 1)), false);
        rig.updater.start_update();
        rig.updater.slot_timer_fw_timeout();
        rig.updater.slot_timer_fw_timeout();
        // Two timeouts have passed, and without a reset the next one would reconnect. After this
        // answer it again takes three.
        rig.updater.slot_read_data_tavro4(hex("EE00")); // any answer
        rig.updater.slot_timer_fw_timeout();
        rig.updater.slot_timer_fw_timeout();
        QVERIFY(!rig.events.contains("reconnect"));
        rig.updater.slot_timer_fw_timeout();
        QCOMPARE(rig.events.last(), QStringLiteral("reconnect"));
        rig.updater.proceed_firmwaring(); // the plain resume sends the block at block_index
        QCOMPARE(rig.sent.last(),
                 plain_block_packet(0, build_plain_image(0x08001000, patterned(200, 1)).left(80)));
    }

    void plain_update_of_a_meter_at_7_5()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_version_communication_soft_raw("3.1.7.5");
        const QByteArray file = patterned(150, 2);
        rig.updater.set_update_fw(image_file("p.bin", file), false);
        rig.updater.start_update();
        rig.run();
        const QByteArray image = build_plain_image(0x08001000, file);
        QCOMPARE(from_bytes(rig.device.plain_image()), image);
        // The address 0x08001000 stands in the image at offset 4 with its lowest byte first: 00 10
        // 00 08.
        QCOMPARE(image.mid(4, 4), hex("00100008"));
        // The restart packet goes out last, after the verification has passed, and the disconnect
        // follows it.
        QCOMPARE(rig.sent.last(), hex("DA16F9B2"));
        QCOMPARE(rig.events.last(), QStringLiteral("disconnect"));
        QCOMPARE(lines.mid(0, 3), QStringList({"Choosed firmware file:" + dir.filePath("p.bin"),
                                               "Clear flash...", "Begin writing firmware..."}));
        QVERIFY(lines.contains("Verification..."));
        QVERIFY(lines.contains("Progress: 100%"));
        QCOMPARE(lines.last(), QStringLiteral("Apply firmware, reboot meter"));
    }

    void plain_errors_keep_russian_texts()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        // Three failures in one run: status 1 has a text of its own, status 9 has none and is
        // shown as a hex code, and verification code 3 has its own ending. The blocks with errors
        // do not keep the updater from asking for the verification.
        rig.device.set_plain_block_status(0, 1);
        rig.device.set_plain_block_status(1, 9);
        rig.device.set_plain_verify_code(3);
        rig.updater.set_update_fw(image_file("p.bin", patterned(150, 2)), false);
        rig.updater.start_update();
        rig.run();
        QVERIFY(lines.contains("Несовпадение контрольной суммы"));
        QVERIFY(lines.contains("Unknown error on send block data. Code: 0x9"));
        QCOMPARE(lines.last(), QStringLiteral("Already updated to current version"));
        // The last packet is the verification request itself, so a code other than 0 leads to no
        // restart.
        QCOMPARE(rig.sent.last(), hex("EF32"));
        QVERIFY(!lines.contains("Progress: 100%"));
    }

    // A verification answer the updater did not ask for (here right after the first block)
    // neither restarts the meter nor stops the blocks.
    void unasked_verification_answer_is_ignored()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_update_fw(image_file("p.bin", patterned(150, 2)), false);
        rig.updater.start_update();
        // Accepts the start, after which block 0 is sent. The EF3200 that follows would mean a
        // passed verification if it had been asked for.
        rig.updater.slot_read_data_tavro4(hex("EF3000"));
        rig.updater.slot_read_data_tavro4(hex("EF3200"));
        QVERIFY(!rig.sent.contains(hex("DA16F9B2")));
        QVERIFY(!rig.events.contains("disconnect"));
        // The proper answer to block 0 still brings the next block, so the stray answer has not
        // disturbed the state.
        rig.updater.slot_read_data_tavro4(hex("EF3100"));
        QVERIFY(rig.sent.last().startsWith(hex("EF31FF0100")));
    }

    // D family: a late answer to a packet while the check is awaited restarts nothing; the
    // passed check restarts the meter once, whatever answers follow.
    void check_answer_restarts_once()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        QVERIFY(talmirfix_to_the_check(rig));
        // An acceptance of a 60 packet, which the updater has already left behind. It must not be
        // taken for the result of the check.
        rig.updater.slot_read_data_tavro4(hex("D46000"));
        QVERIFY(!rig.sent.contains(hex("DA16F9B2")));
        rig.updater.slot_read_data_tavro4(hex("D4A000"));
        // The same passed result once more; a second restart packet would make the count below 2.
        rig.updater.slot_read_data_tavro4(hex("D4A000"));
        QCOMPARE(rig.sent.count(hex("DA16F9B2")), 1);
    }

    // The check's second form, sent after an empty answer, is repeated and then ends the
    // update like any packet: a meter that never gives a status leaves nothing waiting.
    void unanswered_second_check_ends_the_update()
    {
        UpdaterRig rig;
        // The short interval is harmless to the steps by hand below: they run without the event
        // loop, so the timer cannot fire between them.
        rig.updater.set_timer_interval(10);
        QVERIFY(talmirfix_to_the_check(rig));
        // An empty answer to A0 gives no status, so the updater asks again with the C0 form.
        rig.updater.slot_read_empty_data_tavro4();
        QCOMPARE(rig.sent.last().right(1), hex("C0"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count("reconnect"), 1, 5000);
        // One send and two repeats, as for the start packet. They are counted by equality, so a
        // repeat must keep its sequence number.
        QCOMPARE(rig.sent.count(rig.sent.last()), 3);
        QVERIFY(!rig.sent.contains(hex("DA16F9B2")));
    }

    void block_refused_for_ever_ends_the_update()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(20);
        // Block 1 is refused with status 2 up to 1000 times, far more often than the updater
        // tries, so the updater's own limit has to end the run.
        rig.device.set_plain_block_status(1, 2, 1000);
        rig.updater.set_update_fw(image_file("r.bin", patterned(150, 2)), false);
        rig.updater.start_update();
        rig.run();
        QCOMPARE(lines.last(), QStringLiteral("Error update. Block refused, code: 2"));
        QCOMPARE(rig.sent.size(), 2 + 4); // start, block 0, block 1 and its three repeats
        // Four intervals of 20 ms: after the error the timer must not send the block again.
        QTest::qWait(80);
        QCOMPARE(rig.sent.size(), 6);
        QVERIFY(!rig.sent.contains(hex("DA16F9B2")));
    }

    void talmirfix_update_from_header_read_to_restart()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_version_communication_soft_raw("3.1.6.2");
        // Makes the run take the longer way through the check, with the C0 packet after A0.
        rig.device.set_check_answered_empty(true);
        const QByteArray image = patterned(170, 3);
        // The first address holds zeros: another header, not "no header".
        rig.device.store_header(0x3D0000, fw_device::Bytes(20, 0));
        rig.updater.set_update_fw(image_file("t.bin", image), true);
        rig.updater.start_update();
        rig.run();
        const QByteArray header = build_image_header(Update_Kind::talmirfix, 0x08001000, image);
        // Each D4 packet carries the next sequence number, 0001 to 0008. The 170 bytes go as 80,
        // 80 and 10 at offsets 0000, 0050 and 00A0. The end packet names 00A9, which is 169, the
        // offset of the last byte.
        QCOMPARE(rig.sent,
                 QList<QByteArray>({hex("D6 14 3D0000"), hex("D6 14 3E0000"), hex("D5"), hex("D4 0001 20"),
                                    hex("D4 0002 40") + header, hex("D4 0003 60 00 00") + image.left(80),
                                    hex("D4 0004 60 00 50") + image.mid(80, 80),
                                    hex("D4 0005 60 00 A0") + image.mid(160), hex("D4 0006 60 00 A9 FF"),
                                    hex("D4 0007 A0"), hex("D4 0008 C0"), hex("DA16F9B2")}));
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        // Zeros at the first address are another header; only the second address has none.
        QVERIFY(lines.indexOf("Request next firmware header...") >= 0);
        QCOMPARE(lines.count("No header"), 1);
        QVERIFY(lines.indexOf("No header") > lines.indexOf("Request next firmware header..."));
        QCOMPARE(lines.last(), QStringLiteral("Apply firmware, reboot meter"));
        QCOMPARE(rig.events.last(), QStringLiteral("disconnect"));
    }

    void talmirfix_resumes_with_the_needed_index()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_version_communication_soft_raw("3.1.7.1");
        const QByteArray image = patterned(400, 4);
        rig.device.store_header(0x3C0000,
                                to_bytes(build_image_header(Update_Kind::talmirfix, 0x00001000, image)));
        rig.device.set_last_sequence(5);
        rig.device.set_check_result(7);
        rig.updater.set_update_fw(image_file("t.bin", image), true);
        rig.updater.start_update();
        rig.run();
        // The device has taken sequence 5, so 6 is needed. Numbers 1 and 2 belong to the 20 packet
        // and the header, so block 0 has number 3, and number 6 starts at (6 - 3) * 80 = 240, or
        // 00F0.
        QCOMPARE(rig.sent.mid(0, 3), QList<QByteArray>({hex("D6 14 3C0000"), hex("D4 FFFF 80"),
                                                        hex("D4 0006 60 00 F0") + image.mid(240, 80)}));
        QVERIFY(lines.contains("Request need index of firmware"));
        QVERIFY(lines.contains("Continue firmwaring from need index: 6"));
        QVERIFY(lines.contains("Error update. Result update code: 7"));
        // The failed check ends the update: no restart, no repeat.
        QCOMPARE(rig.sent.last().right(1), hex("A0"));
        QVERIFY(!rig.sent.contains(hex("DA16F9B2")));
        QCOMPARE(rig.device.restarts(), 0);
        const int sent = rig.sent.size();
        // A late timeout must not bring the finished update back to life.
        rig.updater.slot_timer_fw_timeout();
        QCOMPARE(rig.sent.size(), sent);
    }

    void resume_and_same_data()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_version_communication_soft_raw("3.1.7.1");
        rig.updater.set_update_fw(image_file("t.bin", patterned(100, 5)), true);
        rig.updater.start_update();
        QCOMPARE(rig.sent.size(), 1);
        // A Talmirfix resume asks for the stored header again, so the meter's state decides where
        // to go on. The plain resume sends its current block instead.
        rig.updater.proceed_firmwaring();
        QCOMPARE(rig.sent, QList<QByteArray>({hex("D6 14 3C0000"), hex("D6 14 3C0000")}));
        QVERIFY(lines.contains("Continue firmwaring via Talmirfix after reconnect..."));
        rig.updater.same_data();
        QCOMPARE(rig.sent.size(), 3);
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({"Repeat data for meter...", "Request firmware header..."}));

        // A second rig writes to the same list of lines, so the last line below belongs to this
        // one.
        UpdaterRig plain;
        plain.updater.set_timer_interval(60000);
        plain.updater.set_update_fw(image_file("p.bin", patterned(100, 5)), false);
        plain.updater.start_update();
        plain.updater.same_data();
        // For a plain update same_data() only logs its text; the one packet is the start.
        QCOMPARE(plain.sent.size(), 1);
        QCOMPARE(lines.last(), QStringLiteral("Repeat data for meter..."));
    }

    void unreadable_image_sends_nothing_data()
    {
        QTest::addColumn<bool>("talmirfix");
        // A size of -1 leaves the file missing, and 0 creates it empty.
        QTest::addColumn<int>("size");
        QTest::newRow("plain, missing") << false << -1;
        QTest::newRow("talmirfix, missing") << true << -1;
        QTest::newRow("talmirfix, empty") << true << 0;
    }
    void unreadable_image_sends_nothing()
    {
        QFETCH(bool, talmirfix);
        QFETCH(int, size);
        const QString path = dir.filePath("gone.bin");
        // The rows share one path, so a file left by another row must go before a missing one is
        // tested.
        QFile::remove(path);
        if (size >= 0)
            write_file(path, QByteArray(size, 0));
        UpdaterRig rig;
        rig.updater.set_update_fw(path, talmirfix);
        rig.updater.start_update();
        QVERIFY(rig.sent.isEmpty());
        // The last text must end with the path, so the user can see which file could not be used.
        QVERIFY(lines.last().endsWith(path));
    }

    void unknown_codes_change_nothing()
    {
        UpdaterRig rig;
        rig.updater.set_timer_interval(60000);
        rig.updater.set_update_fw(image_file("t.bin", patterned(100, 5)), true);
        rig.updater.start_update();
        // None of these answers may move the update on or make it repeat: the start request stays
        // the only packet.
        for (const char *h : {"00", "DA00", "DC14", "B600", "B500"})
            rig.updater.slot_read_data_tavro4(hex(h));
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY(lines.last().startsWith("Unknown data on write bootloader. data:"));
    }
};

// The updater's timer needs a running event loop, which the application object provides without a
// GUI.
QTEST_GUILESS_MAIN(TestKm470Updater)
#include "test_km470_updater.moc"
