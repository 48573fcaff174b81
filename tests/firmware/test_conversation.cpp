// The update conversation against the scripted firmware device, at the boundary the page
// sees: packets per transport, log lines, progress and events.

#include "common/app_folder.h"
#include "common/crc.h"
#include "firmware/fw_packets.h"
#include "firmware/fw_targets.h"
#include "firmware/fw_update_conversation.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/hex.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using fw_device::ReplyKind;
using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// The casts are needed because brace initialisation refuses to narrow an int to the int16_t
// fields.
Version_Communication_Soft v(int major, int minor)
{
    return {int16_t(major), int16_t(minor)};
}

// Despite the name, this gives two raw bytes, high byte first, and the resume test passes it a
// byte offset: 240 becomes 00 F0 and 660 becomes 02 94. Only the low 16 bits are kept.
QByteArray seq_hex(int s)
{
    QByteArray out;
    out.append(char(s >> 8)).append(char(s & 0xFF));
    return out;
}

} // namespace

// One conversation wired to one device, recording what a page would get.
class Rig
{
public:
    // All recording is connected here, before a test can start an update, so the first signals are
    // caught too. The radio flag goes to the device; a radio target must be paired with radio =
    // true by the caller, since the two arguments are not checked against each other.
    explicit Rig(Firmware_Target target, const QString &folder, bool radio = false)
        : device(radio), app(folder)
    {
        conv.set_target(target);
        // Version 7.0 fixes the addresses the tests expect: headers are read at 3C0000 and the
        // main controller image starts at 0x1000. Tests that set 6.0 or 6.5 afterwards expect
        // 3D0000 and 3E0000 with start 0x08001000.
        conv.set_version(v(7, 0));
        conv.set_meter_number(4711);
        // Both transports end in the same queue, with the tunnel flag telling them apart. The
        // packet is only stored here, so the conversation's sending call returns before an answer
        // to it can come back in.
        QObject::connect(&conv, &FwUpdateConversation::signal_write_data_via_tavro4,
                         [this](int id, const QByteArray &b) {
                             queue({true, id, b});
                         });
        // This signal carries no request id, so 0 is recorded in its place.
        QObject::connect(&conv, &FwUpdateConversation::signal_write_data_to_tavro4_pseudo_hdlc,
                         [this](const QByteArray &b) {
                             queue({false, 0, b});
                         });
        QObject::connect(&conv, &FwUpdateConversation::log_line,
                         [this](const QString &t, bool red) { log.add(t, red); });
        QObject::connect(&conv, &FwUpdateConversation::debug_line,
                         [this](const QString &t) { debug.append(t); });
        // Every value is kept in order, which lets a test check the whole curve and also that 100
        // never appeared.
        QObject::connect(&conv, &FwUpdateConversation::progress_changed,
                         [this](int p) { progress.append(p); });
        QObject::connect(&conv, &FwUpdateConversation::update_started, [this] { events.append("started"); });
        QObject::connect(&conv, &FwUpdateConversation::tab_lock_changed,
                         [this](bool on) { events.append(on ? "lock" : "unlock"); });
        QObject::connect(&conv, &FwUpdateConversation::controls_enabled_changed,
                         [this](bool on) { events.append(on ? "controls on" : "controls off"); });
        // The delay becomes part of the event text, so "box 0" and "box 3000" are different events
        // for the comparisons below.
        QObject::connect(&conv, &FwUpdateConversation::reconnect_box_then_disconnect,
                         [this](int ms) { events.append(QStringLiteral("box %1").arg(ms)); });
        QObject::connect(&conv, &FwUpdateConversation::delayed_restart_requested,
                         [this] { events.append("delayed"); });
        QObject::connect(&conv, &FwUpdateConversation::updates_folder_removal_requested,
                         [this] { events.append("remove"); });
        QObject::connect(&conv, &FwUpdateConversation::update_failed,
                         [this](const QString &box) { events.append("failed: " + box); });
    }

    // The update ended as failed with this box text: nothing in flight, the tabs unlocked,
    // no restart command sent.
    void verify_failed(const QString &box) const
    {
        // Qt's check macros return from the function they stand in. A failure here leaves this
        // helper, is recorded against the running test, and the test function itself goes on.
        QVERIFY(!conv.in_flight());
        // The last three events are compared in order: the page is usable again before the failure
        // box is raised. Nothing may follow the failure, so an event emitted later would break
        // this check.
        QCOMPARE(events.mid(events.size() - 3), QStringList({"unlock", "controls on", "failed: " + box}));
        QCOMPARE(device.restarts(), 0);
        // The device's own counter is not enough, because a restart command could be sent and
        // still be waiting in the outbox. Both forms are looked for, the main one and the
        // measuring chip's.
        for (const SentPacket &p : sent)
            QVERIFY(p.bytes != hex("DA16F9B2") && p.bytes != hex("EF82AA55"));
        QVERIFY(!events.contains("box 0") && !events.contains("box 3000"));
        // 100 stands for a confirmed update, so a failed one may stop at 99 but not reach it. This
        // covers the whole life of the Rig, so the helper must be called before a later successful
        // run on the same Rig.
        QVERIFY(!progress.contains(100));
    }

    // The packet goes into two lists: sent is the full history for the checks, outbox is what the
    // device still has to see. A test can clear outbox to lose a packet and keep the history.
    void queue(const SentPacket &p)
    {
        sent.append(p);
        outbox.push_back(p);
    }

    // Turns the device's reply into the call a page would make. A delivery notice hands back the
    // bytes of the packet it reports on. Silence makes no call at all, so the conversation stays
    // where it was.
    void deliver(const SentPacket &p, const fw_device::Reply &r)
    {
        switch (r.kind) {
        case ReplyKind::Answer: conv.answer(from_bytes(r.bytes)); break;
        case ReplyKind::Empty: conv.empty_answer(); break;
        case ReplyKind::Delivered: conv.delivery_notice(7, p.bytes, QStringLiteral("dl-1")); break;
        case ReplyKind::Silence: break;
        }
    }

    // Exchanges queued packets with the device until the outbox is empty or the limit is reached.
    // Small limits stop an update midway: run(2) on a resumed update covers the header request and
    // the index request and leaves the first data block as the last packet. The large default ends
    // an exchange that would otherwise never stop.
    int run(int limit = 100000)
    {
        return pump(
            outbox, device, [this](const SentPacket &p, const fw_device::Reply &r) { deliver(p, r); }, limit);
    }

    // Kind and image must be set before start_update, which works from them. Starting only queues
    // the first packet, so a test can still change the device between start() and run().
    void start(Update_Kind kind, const QString &path)
    {
        conv.set_update_kind(kind);
        conv.set_image_queue({path});
        conv.start_update();
    }

    // Gives an empty array when nothing was sent, so a comparison fails cleanly instead of reading
    // past an empty list.
    QByteArray last() const { return sent.isEmpty() ? QByteArray() : sent.last().bytes; }
    // Drops transport and request id; tests that care about those walk through sent itself.
    QList<QByteArray> sent_bytes() const
    {
        QList<QByteArray> out;
        for (const SentPacket &p : sent)
            out.append(p.bytes);
        return out;
    }

    FwUpdateConversation conv;
    fw_device::FirmwareDevice device;
    ScopedAppFolder app;
    // Packets not yet given to the device. run() drains it, while answers passed straight to conv
    // leave it alone.
    std::deque<SentPacket> outbox;
    // Everything the conversation has sent since the Rig was made, over all its updates. Tests
    // that start twice remember the size first and compare the tail.
    QList<SentPacket> sent;
    LogRecord log;
    QStringList debug;
    QList<int> progress;
    // The page signals as short texts in one list, so their order across different signals can be
    // compared.
    QStringList events;
};

// Qt Test runs each private slot as a test and takes the rows for a test from the slot of the same
// name ending in _data. Each test builds its own Rig, so the temporary folder is the state they
// share; a test that reuses a file name writes or removes the file first.
class TestConversation : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Returns the full path because the log lines quote it. Some names, such as short.bin, are
    // used by several tests with different contents, so a test should not count on a file left by
    // another one.
    QString image_file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        write_file(path, bytes);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // 250 bytes make three blocks of 80 and one of 10, at offsets 00, 50, A0 and F0. The closing
    // block carries the offset of the last byte, 249 = F9, followed by FF. Sequence numbers run on
    // through all D4 packets, so data starts at 3; the resume tests depend on that.
    void main_controller_talmirfix_from_header_read_to_restart()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        // With an empty answer to the plain check (A0) the conversation has no result yet, so it
        // sends the C0 form before the restart command. When A0 is answered with a result of 0,
        // the C0 step is left out.
        rig.device.set_check_answered_empty(true);
        const QByteArray image = patterned(250, 1);
        rig.start(Update_Kind::talmirfix, image_file("main.bin", image));
        rig.run();

        // The header is rebuilt from the same kind, start address and image, so a wrong start
        // address shows up as a different fourth packet.
        const QByteArray header = build_image_header(Update_Kind::talmirfix, 0x00001000, image);
        const QList<QByteArray> expected = {
            hex("D6 14 3C0000"),
            hex("D5"),
            hex("D4 0001 20"),
            hex("D4 0002 40") + header,
            hex("D4 0003 60 00 00") + image.mid(0, 80),
            hex("D4 0004 60 00 50") + image.mid(80, 80),
            hex("D4 0005 60 00 A0") + image.mid(160, 80),
            hex("D4 0006 60 00 F0") + image.mid(240, 10),
            hex("D4 0007 60 00 F9 FF"),
            hex("D4 0008 A0"),
            hex("D4 0009 C0"),
            hex("DA16F9B2"),
        };
        QCOMPARE(rig.sent_bytes(), expected);
        for (const SentPacket &p : rig.sent) {
            QVERIFY(p.tunnel);
            QCOMPARE(p.request_id, 280);
        }
        // The device puts the image together from the blocks it received, which proves the offsets
        // as well as the packet bytes.
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.device.check_code(), 0);
        QCOMPARE(rig.device.restarts(), 1);
        QCOMPARE(rig.log.lines,
                 QStringList({"Загрузка обновления прошивки с помощью Talmirfix",
                              "Выбран файл: " + dir.filePath("main.bin"), "Запрос заголовка",
                              "Заголовок отсутствует", "Сброс индекса обновлений",
                              "Очистка области для обновлений", "Запись заголовка прошивки", "Прошивка...",
                              "Запись завершающего блока", "Проверка совпадения контрольной суммы",
                              "Проверка совпадения контрольной суммы и перезапуск устройства",
                              "Применение прошивки, перезапуск устройства"}));
        QVERIFY(rig.log.red.isEmpty());
        // No "unlock" follows: the update stays in the restarting step and the list ends with the
        // box that precedes the disconnect.
        QCOMPARE(rig.events, QStringList({"started", "lock", "controls off", "box 0"}));
        // Integer division gives 98 / 4 + 1 = 25, 196 / 4 + 1 = 50, 294 / 4 + 1 = 74 and 392 / 4 +
        // 1 = 99. The blocks thus end at 99, and 100 is left for the confirmed result.
        QCOMPARE(rig.progress.first(), 0);
        // block k of 4: k x 98 / (250 / 80 + 1) + 1
        QCOMPARE(rig.progress.mid(1, 4), QList<int>({25, 50, 74, 99}));
        QCOMPARE(rig.progress.last(), 100);
        QCOMPARE(rig.conv.step(), Current_Bootloader_Action::restarting);
    }

    void failed_check_ends_without_restart_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("answered_empty"); // the check without restart gets an empty answer
        QTest::addColumn<QByteArray>("last");
        // With 100 bytes the sequence is erase 1, header 2, blocks 3 and 4, closing block 5, check
        // 6. An empty answer to A0 adds the C0 form as 7.
        QTest::newRow("main controller") << int(Firmware_Target::main_controller) << false << hex("D4 0006 A0");
        QTest::newRow("main controller, restart form")
            << int(Firmware_Target::main_controller) << true << hex("D4 0007 C0");
        QTest::newRow("measuring chip") << int(Firmware_Target::measuring_chip) << false << hex("DA 0006 A0");
        // The external module is checked with C0 straight away, so its check is number 6 and no A0
        // comes before it.
        QTest::newRow("external module") << int(Firmware_Target::external_module) << false << hex("B4 0006 C0");
        // Radio blocks hold 220 bytes, so 100 bytes fit in one block: data 3, closing block 4,
        // check 5.
        QTest::newRow("radio module") << int(Firmware_Target::radio_module) << false << hex("D4 0005 A0");
    }
    void failed_check_ends_without_restart()
    {
        QFETCH(int, target);
        QFETCH(bool, answered_empty);
        QFETCH(QByteArray, last);
        const auto t = Firmware_Target(target);
        Rig rig(t, dir.path(), t == Firmware_Target::radio_module);
        // Given to all rows, though it changes the codes for the measuring chip alone: the main
        // controller and radio rows still expect D4, the external module B4.
        rig.conv.set_measuring_chip_permission(true);
        rig.device.set_check_result(5);
        rig.device.set_check_answered_empty(answered_empty);
        rig.start(Update_Kind::talmirfix, image_file("fail.bin", patterned(100, 2)));
        rig.run();
        // The check must be the last packet: after result 5 nothing more is sent, whichever form
        // the check had.
        QCOMPARE(rig.last(), last);
        QCOMPARE(rig.log.red, QStringList({"Ошибка обновления. Код результата обновления: 5"}));
        QVERIFY(!rig.log.lines.contains("Применение прошивки, перезапуск устройства"));
        rig.verify_failed("Ошибка обновления. Код результата обновления: 5");
        // A second update starts and, confirmed, restarts the device.
        rig.device.set_check_result(0);
        // The same conversation object is used again, so a failure must leave no state behind that
        // would block or spoil the next update.
        rig.start(Update_Kind::talmirfix, dir.filePath("fail.bin"));
        rig.run();
        // The external module restarts as part of its C0 check and gets no separate restart
        // command, so the device counts none for it.
        QCOMPARE(rig.device.restarts(), t == Firmware_Target::external_module ? 0 : 1);
    }

    // Answers are given by hand here, so each one can be cut short. A check answer without its
    // result byte must not be read as success, which would restart the device on an unconfirmed
    // image.
    void check_answer_without_result_byte_is_unknown()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.device.set_check_result(0);
        rig.device.silence(100);
        rig.start(Update_Kind::talmirfix, image_file("short.bin", patterned(100, 2)));
        // Twenty FF bytes mean no stored header, so the update starts from scratch. The next three
        // answers cover the index reset, the erase and the header write.
        rig.conv.answer(hex("D614") + QByteArray(20, char(0xFF)));
        rig.conv.answer(hex("D500"));
        rig.conv.answer(hex("D42000"));
        rig.conv.answer(hex("D44000"));
        // Data blocks are confirmed by empty answers: two for the blocks of 80 and 20 bytes and
        // one for the closing block, after which the check goes out with number 6.
        rig.conv.empty_answer();
        rig.conv.empty_answer();
        rig.conv.empty_answer();
        QCOMPARE(rig.last(), hex("D4 0006 A0"));
        // The code matches but the result byte is missing. The answer is logged as unknown and
        // nothing is sent, so the step still waits and the complete answer below is accepted.
        rig.conv.answer(hex("D4A0"));
        QCOMPARE(rig.last(), hex("D4 0006 A0"));
        QCOMPARE(rig.debug.last(), QStringLiteral("Unknown data on write bootloader. data:D4 A0"));
        rig.conv.answer(hex("D4A000"));
        QCOMPARE(rig.last(), hex("DA16F9B2"));
    }

    // With permission the chip is addressed with DC, DB and DA where the main controller has D6,
    // D5 and D4, and with its own restart command. 90 bytes make blocks of 80 and 10, and the
    // closing block names offset 59, which is 89.
    void measuring_chip_goes_as_pseudo_hdlc_with_its_own_codes()
    {
        Rig rig(Firmware_Target::measuring_chip, dir.path());
        rig.conv.set_measuring_chip_permission(true);
        rig.device.set_check_answered_empty(true);
        const QByteArray image = patterned(90, 3);
        rig.start(Update_Kind::talmirfix, image_file("chip.bin", image));
        rig.run();
        // The start address differs from the main controller's: 0x2000 in place of 0x1000.
        const QByteArray header = build_image_header(Update_Kind::talmirfix, 0x00002000, image);
        QCOMPARE(rig.sent_bytes(),
                 QList<QByteArray>({hex("DC 14 040000"), hex("DB"), hex("DA 0001 20"),
                                    hex("DA 0002 40") + header, hex("DA 0003 60 00 00") + image.left(80),
                                    hex("DA 0004 60 00 50") + image.mid(80), hex("DA 0005 60 00 59 FF"),
                                    hex("DA 0006 A0"), hex("DA 0007 C0"), hex("EF82AA55")}));
        for (const SentPacket &p : rig.sent)
            QVERIFY(!p.tunnel);
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.events.last(), QStringLiteral("box 0"));
    }

    // Permission selects the command codes only. Without it the first packet begins with D6, yet
    // it still reads the chip's address 040000 and still goes out as pseudo HDLC.
    void measuring_chip_without_permission_keeps_the_main_codes()
    {
        Rig rig(Firmware_Target::measuring_chip, dir.path());
        rig.start(Update_Kind::talmirfix, image_file("chip2.bin", patterned(90, 3)));
        QCOMPARE(rig.last(), hex("D6 14 040000"));
        QVERIFY(!rig.sent.last().tunnel);
    }

    // 120 bytes make blocks 3 and 4 and a closing block 5 at offset 77, which is 119. C0 follows
    // at once and its answer ends the update: the log says the module is done, and no restart
    // command is sent.
    void external_module_checks_with_restart_form()
    {
        Rig rig(Firmware_Target::external_module, dir.path());
        rig.conv.set_measuring_chip_permission(true);
        const QByteArray image = patterned(120, 4);
        rig.start(Update_Kind::talmirfix, image_file("module.bin", image));
        rig.run();
        QCOMPARE(rig.sent_bytes().first(), hex("B6 14 020000"));
        QCOMPARE(rig.sent_bytes().mid(rig.sent.size() - 2),
                 QList<QByteArray>({hex("B4 0005 60 00 77 FF"), hex("B4 0006 C0")}));
        for (const SentPacket &p : rig.sent)
            QVERIFY(p.tunnel);
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.device.restarts(), 0);
        QCOMPARE(
            rig.log.lines.mid(rig.log.lines.size() - 2),
            QStringList({"Проверка совпадения контрольной суммы и перезапуск устройства", "Модуль прошит."}));
        QCOMPARE(rig.events.last(), QStringLiteral("box 0"));
    }

    void external_module_absent_stops()
    {
        Rig rig(Firmware_Target::external_module, dir.path());
        rig.device.set_module_absent(true);
        rig.start(Update_Kind::talmirfix, image_file("absent.bin", patterned(120, 4)));
        rig.run();
        // The header request is the only packet: the absence is recognised from its answer, before
        // anything is erased.
        QCOMPARE(rig.sent.size(), 1);
        QCOMPARE(rig.log.lines.last(),
                 QStringLiteral("Модуль КЕВ не отвечает или отсутствует. Прошивка остановлена."));
        QVERIFY(rig.events.contains("remove"));
        // The failure is raised with an empty box text; the reason stands in the log line checked
        // above.
        rig.verify_failed("");
        // The same bytes from another target are just an unknown answer.
        Rig main(Firmware_Target::main_controller, dir.path());
        main.start(Update_Kind::talmirfix, dir.filePath("absent.bin"));
        main.conv.answer(hex("D6 080808080808"));
        QVERIFY(main.conv.in_flight());
    }

    // 500 bytes make radio blocks of 220, 220 and 60 with numbers 3, 4 and 5. Delivery notices
    // move the update on without an answer from the device. Losing number 4 makes the conversation
    // ask the page for a delayed restart, and that restart must go on from offset 220 (00 DC)
    // rather than from 0.
    void radio_module_advances_on_delivery_notices_and_resumes_a_missed_block()
    {
        Rig rig(Firmware_Target::radio_module, dir.path(), true);
        const QByteArray image = patterned(500, 5);
        rig.device.miss_block(4);
        rig.start(Update_Kind::talmirfix, image_file("radio.bin", image));
        rig.run();
        // The second block (sequence 4) was missed.
        QCOMPARE(rig.last(), hex("D4 0004 60 00 DC") + image.mid(220, 220));
        QCOMPARE(rig.log.red, QStringList({"Пропущен индекс загрузки прошивки. Повтор прошивки..."}));
        // The miss report names the last number the device did get, 3, so the block needed next is
        // 4.
        QVERIFY(rig.debug.contains("Error on write block firmware. Last index:3"));
        QCOMPARE(rig.events.last(), QStringLiteral("delayed"));

        // While the page's timer runs, delivery notices are only noted.
        rig.conv.set_delayed_start_running(true);
        const int before = rig.sent.size();
        rig.conv.delivery_notice(7, hex("D40004"), "late");
        QCOMPARE(rig.sent.size(), before);
        QCOMPARE(rig.debug.last(), QStringLiteral("Timer delayed start update started"));

        // The timer ends: the update starts again, finds its header and goes on.
        rig.conv.set_delayed_start_running(false);
        // The restart reads the header first and resumes only when it matches the image, so the
        // device must hold this one at the address that is read.
        rig.device.store_header(0x3C0000, to_bytes(rig.conv.image_header()));
        rig.conv.start_update();
        rig.run();
        const QList<QByteArray> tail = rig.sent_bytes().mid(before);
        // The three steps of a resume: the header is read, the needed number is asked for with
        // FFFF 80, and the missed block goes out. Erase and header write do not appear.
        QCOMPARE(tail.mid(0, 3), QList<QByteArray>({hex("D6 14 3C0000"), hex("D4 FFFF 80"),
                                                    hex("D4 0004 60 00 DC") + image.mid(220, 220)}));
        // The closing block has number 6 and offset 01 F3, which is 499. The check is answered
        // with a result, so the restart command follows it directly.
        QCOMPARE(tail.mid(tail.size() - 3),
                 QList<QByteArray>({hex("D4 0006 60 01 F3 FF"), hex("D4 0007 A0"), hex("DA16F9B2")}));
        for (const SentPacket &p : rig.sent)
            QVERIFY(!p.tunnel);
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        // The radio update gives the box 3000 where the tunnel updates give it 0.
        QCOMPARE(rig.events.last(), QStringLiteral("box 3000"));
        QVERIFY(rig.log.lines.contains("Продолжение прошивки с нужного индекса"));
    }

    // A block status other than the miss code 80 is treated as a refusal: it is logged in red and
    // the same block is sent again, up to a limit.
    void radio_module_other_block_status_is_red()
    {
        Rig rig(Firmware_Target::radio_module, dir.path(), true);
        rig.start(Update_Kind::talmirfix, image_file("radio2.bin", patterned(500, 5)));
        rig.run(5); // up to the first data block
        QCOMPARE(rig.conv.step(), Current_Bootloader_Action::write_block);
        const QByteArray block = rig.last();
        // The third byte is the status, here 7, and it appears in the log text and later as the
        // failure code.
        rig.conv.answer(hex("D4 60 07"));
        QCOMPARE(rig.log.red, QStringList({"Неизвестная ошибка. Код ошибки:7"}));
        QCOMPARE(rig.last(), block); // sent again
        const int sent = rig.sent.size();
        // Incomplete answers must neither resend the block nor use up one of its tries, and a miss
        // without its index must not ask for a delayed start.
        rig.conv.answer(hex("D4 60")); // too short to hold a status
        rig.conv.answer(hex("D4 60 80 00")); // a miss without its index
        QCOMPARE(rig.log.red.size(), 1);
        QCOMPARE(rig.sent.size(), sent);
        QVERIFY(!rig.events.contains("delayed"));
        // Refused three more times: the update fails with the device's code.
        for (int i = 0; i < 3; ++i)
            rig.conv.answer(hex("D4 60 07"));
        // One resend was already counted in sent. Of the three further refusals the first two
        // bring resends two and three, and the last ends the update without a packet.
        QCOMPARE(rig.sent.size(), sent + 2);
        rig.verify_failed("Ошибка обновления. Код результата обновления: 7");
    }

    void block_refused_for_ever_fails_after_three_resends()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        // Block 1 is refused with status 2 for far more times than the conversation tries, so the
        // limit that ends the run is the conversation's own.
        rig.device.set_plain_block_status(1, 2, 1000);
        const QByteArray file = patterned(150, 7);
        rig.start(Update_Kind::plain, image_file("refused.bin", file));
        rig.run();
        // The 150 byte file becomes an image of 170 bytes with its 20 byte header in front, so
        // block 1 holds image bytes 80 to 159.
        const QByteArray second = plain_block_packet(1, build_plain_image(0x1000, file).mid(80, 80));
        // One first sending and three resends make four.
        QCOMPARE(rig.sent_bytes().count(second), 4);
        QCOMPARE(rig.last(), second);
        rig.verify_failed("Ошибка обновления. Код результата обновления: 2");
    }

    // Each delayed start is a new start_update, so the count of misses has to survive a restart.
    // If it were cleared, a block that never arrives would keep the page restarting for ever.
    void radio_block_missed_for_ever_fails()
    {
        Rig rig(Firmware_Target::radio_module, dir.path(), true);
        const QByteArray image = patterned(500, 5);
        rig.start(Update_Kind::talmirfix, image_file("radio_miss.bin", image));
        // The header request is still in the outbox at this point, so the device can be given the
        // header before it answers. The conversation has the header ready once start() has run.
        rig.device.store_header(0x3C0000, to_bytes(rig.conv.image_header()));
        int delayed = 0;
        // Ten rounds are more than the update may take; the bound keeps the test finite should the
        // conversation never give up.
        for (int round = 0; round < 10 && rig.conv.in_flight(); ++round) {
            rig.device.miss_block(4);
            rig.run();
            if (rig.events.last() != "delayed")
                break;
            ++delayed;
            rig.conv.start_update(); // the page's delayed start
        }
        // Three misses each lead to a delayed start and the fourth fails the update. The code 128
        // is the miss status 80 in decimal.
        QCOMPARE(delayed, 3);
        rig.verify_failed("Ошибка обновления. Код результата обновления: 128");
    }

    // A bootloader update reads no header and starts at D5. 170 bytes give data blocks 3 to 5 and
    // a closing block 6 at offset A9, which is 169. D8 then takes the place of both the check and
    // the restart command.
    void bootloader_write_ends_in_d8()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.conv.set_bootloader_constant(0x5A3C);
        // Conversation and device are given the same constant; it goes into the header built
        // below.
        rig.device.set_bootloader_constant(0x5A3C);
        const QByteArray image = patterned(170, 6);
        rig.start(Update_Kind::bootloader, image_file("boot.btr", image));
        rig.run();
        const QByteArray header = build_image_header(Update_Kind::bootloader, 0, image, 0x5A3C);
        QCOMPARE(rig.sent_bytes().mid(0, 4),
                 QList<QByteArray>({hex("D5"), hex("D4 0001 20"), hex("D4 0002 40") + header,
                                    hex("D4 0003 60 00 00") + image.left(80)}));
        QCOMPARE(rig.sent_bytes().mid(rig.sent.size() - 2),
                 QList<QByteArray>({hex("D4 0006 60 00 A9 FF"), hex("D8")}));
        QVERIFY(rig.device.bootloader_applied());
        QCOMPARE(rig.device.check_code(), 0);
        QCOMPARE(rig.conv.step(), Current_Bootloader_Action::restarting);
        QCOMPARE(rig.log.lines.last(), QStringLiteral("Применение бутлоадера, перезапуск устройства"));
        QVERIFY(rig.log.lines.contains("Запись заголовка бутлоадера"));
        QVERIFY(rig.log.lines.contains("Прошивка бутлоадера"));
        QVERIFY(rig.log.lines.contains("Применение обновления бутлоадера"));
        // Unlike the other kinds, a bootloader update does not lock the tabs, so "lock" is missing
        // here.
        QCOMPARE(rig.events, QStringList({"started", "controls off", "box 0"}));
        QCOMPARE(rig.progress.last(), 100);
    }

    // An empty answer to D8 moves the step to restarting but confirms nothing, so the box that
    // leads to the disconnect is not raised.
    void bootloader_applied_by_empty_answer_waits()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.conv.set_bootloader_constant(0x1111);
        rig.device.set_apply_answered_empty(true);
        rig.start(Update_Kind::bootloader, image_file("boot2.btr", patterned(30, 1)));
        rig.run();
        QCOMPARE(rig.last(), hex("D8"));
        QCOMPARE(rig.conv.step(), Current_Bootloader_Action::restarting);
        QVERIFY(!rig.events.contains("box 0"));
    }

    // The file is readable, so the one thing missing is the constant. The update must stop before
    // the first packet, since D5 is already a write step.
    void bootloader_without_constant_sends_nothing()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.start(Update_Kind::bootloader, image_file("boot3.btr", patterned(30, 1)));
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.log.red.size(), 1);
        QVERIFY(rig.log.red.first().contains("бутлоадера"));
    }

    void plain_write_data()
    {
        QTest::addColumn<int>("block_status"); // status the device gives block 1 once (0: none)
        QTest::addColumn<int>("verify");
        QTest::addColumn<QString>("block_text");
        QTest::addColumn<bool>("block_red");
        QTest::addColumn<QString>("verify_text");
        QTest::addColumn<bool>("verify_red");
        // Each row combines a status for one data block with a result for the final check. The
        // texts are log lines; the red flags say whether that line is marked as an error.
        QTest::newRow("ok") << 0 << 0 << "" << false << "Применение прошивки, перезапуск устройства" << false;
        QTest::newRow("crc mismatch") << 1 << 1 << "Несовпадение контрольной суммы" << false
                                      << "Ошибка чтения заголовка обновления" << false;
        QTest::newRow("status 2") << 2 << 2 << "Неизвестная ошибка при отправке блока данных. Код: 0x2"
                                  << true << "Ошибка CRC заголовка. Повторите обновление" << false;
        QTest::newRow("too long") << 3 << 3 << "Отправленный блок данных больше 80" << false
                                  << "Уже обновлено на текущую версию" << false;
        QTest::newRow("status 0xfe") << 0xFE << 4 << "Неизвестная ошибка при отправке блока данных. Код: 0xfe"
                                     << true << "Ошибка CRC заголовка обновления. Повторите обновление"
                                     << false;
        QTest::newRow("code 5") << 0 << 5 << "" << false << "Ошибка размера файла прошивки" << false;
        // An unlisted code is logged in hex, 0x17, and in red. The failure box shows the same code
        // in decimal, as 23.
        QTest::newRow("code 0x17") << 0 << 0x17 << "" << false << "Ошибка обновления. код: 0x17" << true;
    }
    // The plain sequence is EF30, one EF31 packet per block, EF32 and then the restart command. A
    // block refused once is repeated before the next one follows, and a non-zero check result ends
    // the update without a restart.
    void plain_write()
    {
        QFETCH(int, block_status);
        QFETCH(int, verify);
        QFETCH(QString, block_text);
        QFETCH(bool, block_red);
        QFETCH(QString, verify_text);
        QFETCH(bool, verify_red);
        Rig rig(Firmware_Target::main_controller, dir.path());
        if (block_status)
            rig.device.set_plain_block_status(1, uint8_t(block_status));
        if (verify)
            rig.device.set_plain_verify_code(verify);
        const QByteArray file = patterned(150, 7);
        rig.start(Update_Kind::plain, image_file("plain.bin", file));
        rig.run();

        // 150 bytes of file and 20 of header make 170, so there are three blocks of 80, 80 and 10
        // bytes, numbered from 0.
        const QByteArray image = build_plain_image(0x00001000, file);
        QList<QByteArray> blocks;
        for (int k = 0; k * 80 < image.size(); ++k)
            blocks.append(plain_block_packet(uint16_t(k), image.mid(k * 80, 80)));
        QList<QByteArray> expected = {hex("EF30"), blocks[0], blocks[1]};
        if (block_status)
            expected.append(blocks[1]); // the same block again
        expected << blocks[2] << hex("EF32");
        // Only a result of 0 may be followed by the restart command; in the other rows EF32 has to
        // be the last packet.
        if (verify == 0)
            expected.append(hex("DA16F9B2"));
        QCOMPARE(rig.sent_bytes(), expected);
        for (const SentPacket &p : rig.sent)
            QVERIFY(p.tunnel);
        // The device stores the header together with the file, so the comparison is with the built
        // image and not with the file alone.
        if (verify == 0)
            QCOMPARE(from_bytes(rig.device.plain_image()), image);

        if (!block_text.isEmpty()) {
            QVERIFY(rig.log.lines.contains(block_text));
            QCOMPARE(rig.log.red.contains(block_text), block_red);
        }
        QVERIFY(rig.log.lines.contains(verify_text));
        QCOMPARE(rig.log.red.contains(verify_text), verify_red);
        // After the restart command only the disconnect ends the update.
        QCOMPARE(rig.conv.in_flight(), verify == 0);
        // 99 is reached in all rows, because the blocks are complete before the check result is
        // known.
        QVERIFY(rig.progress.contains(99));
        // A plain update unlocks the page after the box, which the talmirfix one does not do, and
        // it asks for the updates folder to be removed.
        if (verify == 0) {
            QCOMPARE(rig.progress.last(), 100);
            QCOMPARE(rig.events.mid(rig.events.size() - 4),
                     QStringList({"remove", "box 0", "unlock", "controls on"}));
        } else {
            // A refused image does not show 100 %.
            rig.verify_failed("Ошибка обновления. Код результата обновления: " + QString::number(verify));
        }
        QCOMPARE(rig.events.mid(0, 2), QStringList({"started", "lock"}));
    }

    void plain_block_count_data()
    {
        QTest::addColumn<int>("file_size");
        QTest::addColumn<QList<int>>("block_sizes");
        // The 20 byte header counts towards the blocks: 60 + 20 = 80 fills one block exactly and
        // must not add an empty second one, while 61 + 20 = 81 leaves one byte for another block.
        QTest::newRow("80-byte image") << 60 << QList<int>{80};
        QTest::newRow("81-byte image") << 61 << QList<int>{80, 1};
    }
    void plain_block_count()
    {
        QFETCH(int, file_size);
        QFETCH(QList<int>, block_sizes);
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.start(Update_Kind::plain, image_file("short.bin", patterned(file_size, 8)));
        rig.run();
        QList<int> got;
        // Seven bytes come before the data in an EF31 packet, so the packet size less 7 is the
        // block size. The header is looked up at position 7 of the first block for the same
        // reason.
        for (const QByteArray &p : rig.sent_bytes())
            if (p.startsWith(hex("EF31")))
                got.append(p.size() - 7);
        QCOMPARE(got, block_sizes);
        if (!block_sizes.isEmpty())
            QCOMPARE(rig.sent[1].bytes.mid(7, 20),
                     build_image_header(Update_Kind::plain, 0x1000, patterned(file_size, 8)));
    }

    void plain_identification_and_short_answers()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.start(Update_Kind::plain, image_file("ident.bin", patterned(200, 9)));
        // The version is read digit by digit from the hex: 31 gives 3.1 and 75 gives 7.5. The last
        // four bytes are the ID, 0x3039 = 12345. The answer is logged only; the update goes on
        // waiting for its answer to EF30.
        rig.conv.answer(hex("EE00 31 0000 75 00003039"));
        QCOMPARE(rig.log.lines.last(), QStringLiteral("счетчик найден - ID:12345  VER:3.1.7.5"));
        QCOMPARE(rig.progress.last(), 0);
        const int sent = rig.sent.size();
        // Answers that are only a command code carry no status, so they may neither send a block
        // nor end the update.
        rig.conv.answer(hex("EF31"));
        rig.conv.answer(hex("EF32"));
        QCOMPARE(rig.sent.size(), sent);
        QVERIFY(rig.conv.in_flight());
        QCOMPARE(rig.conv.last_sent(), hex("EF30"));
    }

    void resume_by_needed_index_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<int>("offset");
        // The device reports 5 as its last number, so 6 is needed. Data starts at 3, which makes
        // it block 3: 3 x 80 = 240 here and 3 x 220 = 660 for the radio module.
        QTest::newRow("main controller") << false << 240;
        QTest::newRow("radio module") << true << 660;
    }
    void resume_by_needed_index()
    {
        QFETCH(bool, radio);
        QFETCH(int, offset);
        const auto target = radio ? Firmware_Target::radio_module : Firmware_Target::main_controller;
        Rig rig(target, dir.path(), radio);
        const QByteArray image = patterned(1000, 10);
        const QString path = image_file("resume.bin", image);
        // The stored header must equal the one the conversation builds, so it uses the same
        // version 7.0 and the target's own start address; otherwise the update would begin from
        // scratch.
        rig.device.store_header(
            0x3C0000,
            to_bytes(build_image_header(Update_Kind::talmirfix, diff_start_address(target, v(7, 0)), image)));
        rig.device.set_last_sequence(5);
        rig.device.set_check_result(0);
        rig.start(Update_Kind::talmirfix, path);
        rig.run(2);
        QCOMPARE(rig.sent_bytes().mid(0, 2), QList<QByteArray>({hex("D6 14 3C0000"), hex("D4 FFFF 80")}));
        QCOMPARE(rig.last(), hex("D4 0006 60") + seq_hex(offset) + image.mid(offset, fw_block_size(target)));
        // Both counters already point past the block just sent: block 3 went out as number 6, so 4
        // and 7 are next.
        QCOMPARE(rig.conv.block_index(), 4u);
        QCOMPARE(rig.conv.sequence_number(), uint16_t(7));
        QVERIFY(rig.log.lines.contains("Запрос нужного индекса прошивки"));
        QVERIFY(rig.log.lines.contains("Продолжение прошивки с нужного индекса"));
        rig.run();
        QCOMPARE(rig.last(), hex("DA16F9B2"));
    }

    // A last number of 2 means the header was written but no data, so 3 is needed and nothing can
    // be resumed. The update starts over, and this time it must pass by its own matching header,
    // or it would ask for the index again without end.
    void needed_index_below_four_restarts_from_the_start()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.conv.set_version(v(6, 5));
        const QByteArray image = patterned(100, 11);
        rig.device.store_header(0x3D0000,
                                to_bytes(build_image_header(Update_Kind::talmirfix, 0x08001000, image)));
        rig.device.set_last_sequence(2);
        rig.device.set_check_answered_empty(true);
        rig.start(Update_Kind::talmirfix, image_file("again.bin", image));
        rig.run();
        QCOMPARE(rig.sent_bytes().mid(0, 7),
                 QList<QByteArray>({hex("D6 14 3D0000"), hex("D4 FFFF 80"),
                                    // again, now past the matching header to a write from scratch
                                    hex("D6 14 3D0000"), hex("D6 14 3E0000"), hex("D5"), hex("D4 0001 20"),
                                    hex("D4 0002 40") + rig.conv.image_header()}));
        QVERIFY(rig.log.lines.contains("Прошивка с начального индекса"));
        // The title line is logged once although "started" is raised for both passes, so the user
        // sees one update.
        QCOMPARE(rig.log.lines.count("Загрузка обновления прошивки с помощью Talmirfix"), 1);
        QCOMPARE(rig.events.count("started"), 2);
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.last(), hex("DA16F9B2"));
    }

    void needed_index_answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("next");
        // The longer text is followed by the bytes received; it is for answers too short to hold
        // an index. The shorter one is for answers of full length that give no usable index.
        const QString unknown = "Не могу определить нужный индекс. Принят неизвестный пакет: ";
        const QString cannot = "Не могу определить нужный индекс.";
        // An index the device cannot name: the write starts over from the first block.
        const QByteArray again = hex("D6 14 3C0000");
        QTest::newRow("three bytes") << hex("D48080") << unknown + "D4 80 80" << again;
        QTest::newRow("four bytes") << hex("D4808000") << unknown + "D4 80 80 00" << again;
        QTest::newRow("not 80 80") << hex("D4808100 05") << cannot << again;
        QTest::newRow("FF FF") << hex("D48080 FFFF") << cannot << again;
        // 250 bytes are 4 blocks: sequence 8 would be a fifth
        QTest::newRow("past the image") << hex("D48080 0007") << cannot << again;
        // Last number 6 means all four blocks (3 to 6) arrived, so 7 is needed: the closing block,
        // with offset F9 = 249.
        QTest::newRow("every block there")
            << hex("D48080 0006") << "Продолжение прошивки с нужного индекса" << hex("D4 0007 60 00 F9 FF");
        // With 5 as the last number, 6 is needed: block 3 at offset F0, which holds the 10 bytes
        // from 240 on.
        QTest::newRow("last block missing") << hex("D48080 0005") << "Продолжение прошивки с нужного индекса"
                                            << hex("D4 0006 60 00 F0") + patterned(250, 12).mid(240);
    }
    void needed_index_answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QFETCH(QByteArray, next);
        Rig rig(Firmware_Target::main_controller, dir.path());
        const QByteArray image = patterned(250, 12);
        rig.start(Update_Kind::talmirfix, image_file("needed.bin", image));
        // Handing back the conversation's own header makes it ask for the needed index, the step
        // whose answers are tested here.
        rig.conv.answer(hex("D614") + rig.conv.image_header());
        QCOMPARE(rig.last(), hex("D4FFFF80"));
        const int before = rig.sent.size();
        const int lines = rig.log.lines.size();
        rig.conv.answer(answer);
        // The first line logged after the answer counts, as a fresh start may add more. value()
        // gives an empty string if no line came, so the comparison fails without an index error.
        QCOMPARE(rig.log.lines.value(lines), text);
        QVERIFY(rig.sent.size() > before);
        QCOMPARE(rig.last(), next);
    }

    // An index the device cannot name is forgiven once by writing from scratch. A second time the
    // update must fail, or it could go round for ever.
    void needed_index_unknown_twice_fails()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        const QByteArray image = patterned(250, 12);
        rig.device.store_header(0x3C0000, to_bytes(build_image_header(Update_Kind::talmirfix, 0x1000, image)));
        rig.device.set_last_sequence(0xFFFF); // answered as FF FF
        rig.start(Update_Kind::talmirfix, image_file("unknown_index.bin", image));
        rig.run(3);
        // Started over once; the write from scratch is cut off, the next start asks again.
        QCOMPARE(rig.sent_bytes().mid(0, 4), QList<QByteArray>({hex("D6 14 3C0000"), hex("D4 FFFF 80"),
                                                                hex("D6 14 3C0000"), hex("D5")}));
        // Drops the waiting D5, so the device never sees the write from scratch begin and keeps
        // its header.
        rig.outbox.clear();
        // While this flag is set a matching header is passed over. Clearing it lets the next start
        // ask for the index again and reach the second unknown answer.
        rig.conv.set_restart_from_start(false);
        rig.conv.start_update();
        rig.run(2);
        QCOMPARE(rig.last(), hex("D4 FFFF 80"));
        rig.verify_failed("Не могу определить нужный индекс.");
    }

    void header_answers_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("restart_from_start");
        QTest::addColumn<bool>("absent_text");
        QTest::addColumn<QByteArray>("next");
        const QByteArray image = patterned(250, 13);
        // Start address 0x08001000 belongs to version 6.0, which the test sets; with another
        // address the "own" rows would not match.
        const QByteArray own = build_image_header(Update_Kind::talmirfix, 0x08001000, image);
        QByteArray reserved_differs = own;
        // Byte 15 is left out of the comparison, so this header still counts as the image's own.
        // Byte 12 is not: inverting it guarantees a different value, and the header is then
        // foreign.
        reserved_differs[15] = 0x55;
        QByteArray other = own;
        other[12] = char(~other[12]);
        const QByteArray second = hex("D6 14 3E0000");
        QTest::newRow("20 x FF") << QByteArray(20, char(0xFF)) << false << true << second;
        QTest::newRow("20 x 00") << QByteArray(20, 0) << false << true << second;
        QTest::newRow("another header") << other << false << false << second;
        // A header one byte short is no match, but it is not reported as absent either; the next
        // address is tried.
        QTest::newRow("19 bytes") << own.left(19) << false << false << second;
        QTest::newRow("own header") << own << false << false << hex("D4 FFFF 80");
        QTest::newRow("own header, reserved differs")
            << reserved_differs << false << false << hex("D4 FFFF 80");
        // While restarting, a matching header is handled as if there were none, down to the log
        // line.
        QTest::newRow("own header while restarting") << own << true << false << second;
    }
    void header_answers()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, restart_from_start);
        QFETCH(bool, absent_text);
        QFETCH(QByteArray, next);
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.conv.set_version(v(6, 0));
        rig.conv.set_restart_from_start(restart_from_start);
        rig.start(Update_Kind::talmirfix, image_file("hdr.bin", patterned(250, 13)));
        QCOMPARE(rig.last(), hex("D6 14 3D0000"));
        rig.conv.answer(hex("D614") + stored);
        QCOMPARE(rig.last(), next);
        QCOMPARE(rig.log.lines.contains("Заголовок отсутствует"), absent_text);
        // The second address is the last: anything but the own header starts from scratch.
        rig.conv.answer(hex("D614") + QByteArray(20, char(0xFF)));
        // The rows with a matching header are waiting for an index by now, so the header answer
        // above means nothing to them and they end here.
        if (next == hex("D4 FFFF 80"))
            return;
        QCOMPARE(rig.last(), hex("D5"));
        QVERIFY(rig.events.contains("controls off"));
    }

    void images_that_cannot_start_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size"); // -1: no file
        QTest::newRow("talmirfix, missing") << int(Update_Kind::talmirfix) << "missing.bin" << -1;
        QTest::newRow("talmirfix, empty") << int(Update_Kind::talmirfix) << "empty.bin" << 0;
        // One byte over the limit of 0x200000; the largest size allowed is tested in
        // largest_images_start.
        QTest::newRow("talmirfix, over 2 MiB") << int(Update_Kind::talmirfix) << "big.bin" << 0x200001;
        QTest::newRow("plain, empty") << int(Update_Kind::plain) << "empty.bin" << 0;
        // 59 bytes and the 20 byte header make 79, one short of a full block.
        QTest::newRow("plain, under one block") << int(Update_Kind::plain) << "short.bin" << 59;
        // With the header this is 65536 x 80 + 1 bytes. The extra byte would need block number
        // 65536, which does not fit in 16 bits.
        QTest::newRow("plain, over 65536 blocks") << int(Update_Kind::plain) << "huge.bin" << 65536 * 80 - 19;
        QTest::newRow("bootloader, missing") << int(Update_Kind::bootloader) << "missing.btr" << -1;
    }
    void images_that_cannot_start()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, size);
        const QString path = dir.filePath(name);
        // Names are shared between rows and tests, so a leftover file could turn a row about a
        // missing file into a readable one.
        QFile::remove(path);
        if (size >= 0)
            write_file(path, QByteArray(size, 'z'));
        Rig rig(Firmware_Target::main_controller, dir.path());
        // Without a constant the bootloader row would be refused for that reason and never get as
        // far as the missing file.
        rig.conv.set_bootloader_constant(1);
        rig.start(Update_Kind(kind), path);
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.log.red.size(), 1);
        QVERIFY(rig.log.red.first().endsWith(path));
        // The refusal comes before the tabs are locked, yet the failure still raises "unlock" and
        // "controls on", which verify_failed checks.
        QVERIFY(!rig.events.contains("lock"));
        rig.verify_failed("");
    }

    void largest_images_start()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        // 65536 x 80 - 20 bytes and the header fill exactly 65536 blocks, the last numbered FFFF.
        // Only the first packet is looked at; the image is not sent.
        rig.start(Update_Kind::plain, image_file("plain_max.bin", QByteArray(65536 * 80 - 20, 'p')));
        QCOMPARE(rig.last(), hex("EF30"));
        Rig d(Firmware_Target::main_controller, dir.path());
        d.start(Update_Kind::talmirfix, image_file("d_max.bin", QByteArray(0x200000, 'd')));
        QCOMPARE(d.last(), hex("D6 14 3C0000"));
    }

    void empty_answers_in_other_steps_change_nothing()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.start(Update_Kind::talmirfix, image_file("e.bin", patterned(100, 1)));
        rig.conv.empty_answer();
        QCOMPARE(rig.sent.size(), 1);
        // The number in the text is the numeric value of the current step, the one compared by
        // name below.
        QCOMPARE(rig.debug.last(), QStringLiteral("EMPTY ARR!!! current_bootloader_action=9"));
        rig.conv.answer(hex("77 01"));
        QCOMPARE(rig.debug.last(), QStringLiteral("Unknown data on write bootloader. data:77 01"));
        QCOMPARE(rig.conv.step(), Current_Bootloader_Action::read_header);
    }

    // A page may pass on answers that belong to other traffic. Without an update in flight they
    // must leave no trace, not even a debug line.
    void answers_are_ignored_when_nothing_is_in_flight()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        rig.conv.set_update_kind(Update_Kind::talmirfix);
        rig.conv.answer(hex("D500"));
        rig.conv.empty_answer();
        rig.conv.delivery_notice(1, hex("D4"), "x");
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.debug.isEmpty());
    }

    // The images differ at byte 5 and over bytes 200 to 299. The packets are all prepared in
    // advance as a list, and then one is sent for each answer until the list ends.
    void differential_pair_from_the_database()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        const QByteArray old_image = patterned(400, 14);
        QByteArray new_image = old_image;
        new_image[5] = 'a';
        new_image.replace(200, 100, QByteArray(100, 'b'));
        // The device compares its installed image with the base before it takes any piece, so it
        // has to hold the old one.
        rig.device.set_installed_image(to_bytes(old_image));
        QVERIFY(rig.conv.prepare_differential(image_file("tl3179_new.bin", new_image),
                                              image_file("tl3175_old.bin", old_image)));
        // The update counts as in flight although nothing was sent. The first packet waits for the
        // next answer of any content, so it does not cut into a reading already under way.
        QVERIFY(rig.conv.in_flight());
        QVERIFY(rig.conv.first_packet_pending());
        QVERIFY(rig.sent.isEmpty());
        const int total = rig.conv.packet_total();
        QCOMPARE(total, 4 + 1 + 2 + 3);

        rig.conv.answer(hex("0102")); // whatever the next reading brings
        QCOMPARE(rig.last(), hex("D5"));
        QCOMPARE(rig.conv.packets().size(), total);
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), new_image);
        QCOMPARE(rig.device.check_code(), 0);
        QCOMPARE(rig.sent.size(), total);
        QCOMPARE(rig.last(), hex("D4 0008 C0"));
        QList<int> expected_progress;
        // With 10 packets the values are 0, 10, 20 and so on up to 90, one for each packet, and
        // then 100 once the list is finished.
        for (int remaining = total; remaining >= 1; --remaining)
            expected_progress.append(100 - remaining * 100 / total);
        expected_progress.append(100);
        QCOMPARE(rig.progress, expected_progress);
        QCOMPARE(rig.log.lines, QStringList({"Применение прошивки, перезапуск устройства"}));
        // A prepared pair raises neither "started" nor "lock"; those come from start_update, as in
        // the archive test.
        QCOMPARE(rig.events, QStringList({"box 0"}));
        QCOMPARE(rig.debug.last(), QStringLiteral("Differencial firmwaring completed"));
    }

    void differential_refusals_stop_the_list_data()
    {
        QTest::addColumn<bool>("other_old_image"); // the device runs another image than the base
        QTest::addColumn<int>("check");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QString>("text");
        QTest::newRow("failed check") << false << 3 << hex("D4 0006 A0")
                                      << "Ошибка обновления. Код результата обновления: 3";
        // The base check names the first and last address of the old image: 144 bytes from 0x1000
        // end at 0x108F. A mismatch here stops the list before a piece is written.
        QTest::newRow("wrong old image") << true << 0 << hex("D4 0001 80 001000 00108F")
                                         << "Прошивка на устройстве не совпадает с базовой версией обновления";
    }
    void differential_refusals_stop_the_list()
    {
        QFETCH(bool, other_old_image);
        QFETCH(int, check);
        QFETCH(QByteArray, last);
        QFETCH(QString, text);
        Rig rig(Firmware_Target::main_controller, dir.path());
        const QByteArray old_image = patterned(144, 15);
        QByteArray new_image = old_image;
        new_image[3] = 'x';
        rig.device.set_installed_image(to_bytes(other_old_image ? patterned(144, 16) : old_image));
        rig.device.set_check_result(check);
        QVERIFY(rig.conv.prepare_differential(image_file("n.bin", new_image), image_file("o.bin", old_image)));
        // An empty answer releases the waiting first packet just as one with data does.
        rig.conv.empty_answer();
        rig.run();
        QCOMPARE(rig.last(), last);
        QCOMPARE(rig.log.red, QStringList({text}));
        rig.verify_failed(text);
        if (other_old_image)
            QCOMPARE(from_bytes(rig.device.written_image()), QByteArray()); // no piece written
    }

    // The absence pattern of repeated 08 is recognised in the packet list as well, on the first
    // packet, so the rest of the list is not sent.
    void differential_module_absent()
    {
        Rig rig(Firmware_Target::external_module, dir.path());
        const QByteArray image = patterned(100, 15);
        QVERIFY(rig.conv.prepare_differential(image_file("n.bin", image), image_file("o.bin", image)));
        rig.conv.empty_answer();
        rig.conv.answer(hex("D5 080808080808"));
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY(!rig.conv.in_flight());
        QCOMPARE(rig.log.lines.last(),
                 QStringLiteral("Модуль КЕВ не отвечает или отсутствует. Прошивка остановлена."));
    }

    void differential_pair_that_cannot_be_read()
    {
        Rig rig(Firmware_Target::main_controller, dir.path());
        QVERIFY(!rig.conv.prepare_differential(dir.filePath("none.bin"), image_file("o.bin", "x")));
        QVERIFY(!rig.conv.in_flight());
        QCOMPARE(rig.debug.last(), QStringLiteral("Error on load differencial firmware!"));
    }

    // An archive given to a normal talmirfix start turns into the same packet list, but it is
    // started by the user: the first packet goes out at once, and "started" and "lock" are raised.
    void differential_archive()
    {
        // A separate app folder keeps the check for leftovers independent of the files the other
        // tests write.
        QTemporaryDir app;
        Rig rig(Firmware_Target::main_controller, app.path());
        const QByteArray old_image = patterned(300, 16);
        QByteArray new_image = old_image;
        new_image[100] = 'n';
        rig.device.set_installed_image(to_bytes(old_image));
        // The second dot matters: only the last suffix is dropped, so a.b is the folder name
        // checked below.
        const QString archive = app.filePath("a.b.2bin");
        // The newer image is listed second; the higher version decides, not the order.
        QVERIFY(write_zip(archive, {{"tl3712_x.bin", old_image}, {"tl3713_y.bin", new_image}}));
        rig.start(Update_Kind::talmirfix, archive);
        QCOMPARE(rig.last(), hex("D5"));
        // Checked before the device runs: the images are already in memory as packets, so no
        // unpacked folder may remain once the first packet is out.
        QVERIFY(!QDir(app.filePath("a.b")).exists());
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), new_image);
        QCOMPARE(rig.log.lines.mid(0, 2),
                 QStringList({"Загрузка дифференцированного обновления прошивки с помощью Talmirfix",
                              "Выбран файл: " + archive}));
        QCOMPARE(rig.events.mid(0, 2), QStringList({"started", "lock"}));
    }

    void differential_archive_errors_data()
    {
        QTest::addColumn<Entries>("entries"); // empty: not a ZIP file
        QTest::addColumn<QString>("text");
        QTest::newRow("not a zip") << Entries{} << "Ошибка при распаковке *.2bin файла";
        QTest::newRow("three images")
            << Entries{{"tl3712_a.bin", "1"}, {"tl3713_b.bin", "2"}, {"tl3714_c.bin", "3"}}
            << "Неверное количествой файлов прошивок в *.2bin-файле ";
        // The version is read from the fifth and sixth characters of the name: 1 and 2 in tl3712.
        // If either is not a digit, the two images cannot be put in order and the archive is
        // refused.
        QTest::newRow("fifth character not a digit") << Entries{{"tl37x2_a.bin", "1"}, {"tl3713_b.bin", "2"}}
                                                     << "Неизвестная версия прошивки в *.2bin-файле ";
        QTest::newRow("no minor") << Entries{{"tl371_a.bin", "1"}, {"tl3713_b.bin", "2"}}
                                  << "Неизвестная версия прошивки в *.2bin-файле ";
    }
    void differential_archive_errors()
    {
        QFETCH(Entries, entries);
        QFETCH(QString, text);
        QTemporaryDir app;
        Rig rig(Firmware_Target::main_controller, app.path());
        const QString archive = app.filePath("pair.2bin");
        if (entries.isEmpty())
            write_file(archive, "not a zip");
        else
            QVERIFY(write_zip(archive, entries));
        rig.start(Update_Kind::talmirfix, archive);
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.log.lines.last(), text + archive);
        QCOMPARE(rig.log.red, QStringList({text + archive}));
        // Packet list mode is entered before the archive is unpacked and stays set after the
        // refusal.
        QVERIFY(rig.conv.packet_list_mode());
        // Unlike an unreadable plain image, an archive is refused after the tabs were locked, so
        // the unlock in verify_failed is really needed here.
        QVERIFY(rig.events.contains("lock"));
        rig.verify_failed("");
    }
};

// Runs the tests with a core application and no GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestConversation)
#include "test_conversation.moc"
