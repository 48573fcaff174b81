/*
 * Runs the serial firmware updater against simulated boards and checks the exact commands it
 * sends, its progress, its log and its final report. The updater has two modes, chosen by the flag
 * of set_update_fw: true sends Talmirfix text commands inside AT lines, false sends binary
 * firmware blocks. Each board object listens to the updater's write signal, records the commands
 * and feeds replies into the updater's read slot, which in turn triggers the next command. Tests
 * create the updater first, then the board and the signal spies, and only then start the update,
 * because commands and even a failure can come out of start_update itself. Lost, late or wrong
 * answers are made by silencing chosen commands or by calling the read slots directly.
 */
#include "modem/firmware_km470_serial_updater.h"
#include "modem/firmware_km470_update_codes.h"
#include "tests/modem/firmware_test_support.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>

namespace {

using Updater = Firmware_KM470_Updater;

// Wraps a value the way the board sends it: the value line, then "OK", each ended by CR LF.
QByteArray at_answer(const QByteArray &value)
{
    return "AT+USER.10=" + value + "\r\nOK\r\n";
}

// The board's side of a Talmirfix update: answers each text command as the board does, one
// AT line with the value, then "OK". `silent` commands get no answer.
struct TalmirfixBoard
{
    // Held by reference, so the updater has to be declared before the board and outlive it.
    Updater &updater;
    // After DA and a zero byte come four-byte values. The first is the start address, here
    // 00060000, which the updater then writes into its header with the low byte first.
    QByteArray memory = "DA0000060000000000010000000200000003";
    // Two hex digits appended to the answer to either form of the CRC check; "00" means passed.
    QByteArray check_status = "00";
    // Forty digits are the 20 bytes of a header. All FF means that no header is stored.
    QByteArray stored_header = QByteArray(40, 'f');
    // The last four digits are a packet's sequence number, here 9; the updater goes on with the
    // one after it.
    QByteArray which_block = "D480800009";
    // Decides per command whether the board stays quiet. Tests replace it, even between two runs,
    // to stop an update at a chosen step.
    std::function<bool(const QByteArray &)> silent = [](const QByteArray &) { return false; };
    // Keeps every command, answered or not, and is what the tests compare; `pending` holds only
    // those that run() has not handled yet.
    QList<QByteArray> commands;
    std::deque<QByteArray> pending;

    explicit TalmirfixBoard(Updater &u) : updater(u)
    {
        // Commands are queued, not answered here: a reply from inside the signal would re-enter
        // the updater while it is still sending. The lambda holds `this`, so a board must not be
        // copied or moved.
        QObject::connect(&updater, &Updater::signal_write_data_to_tavro4, [this](QByteArray c) {
            commands.append(c);
            pending.push_back(c);
        });
    }

    // Builds the reply from the command text alone, without any state of the update. The special
    // commands have to be tested before the general D4 case.
    QByteArray value_for(const QByteArray &c) const
    {
        if (c == "DA")
            return memory;
        if (c == "D5" || c == "D8")
            return c;
        if (c.startsWith("D6"))
            return "D614" + stored_header;
        // Must come before the general case: its digits 6 and 7 are "80", so it would otherwise be
        // answered "D48000", without a packet number.
        if (c == "D4ffff80")
            return which_block;
        // A D4 command is D4, four digits of sequence number and two digits of kind.
        // "D40003600000010203" has kind 60 and gets "D46000"; "D40005a0" has kind a0 and gets
        // "D4a0" with the check status.
        const QByteArray kind = c.mid(6, 2);
        if (kind == "a0" || kind == "c0")
            return "D4" + kind + check_status;
        return "D4" + kind + "00";
    }

    // Each answer can make the updater send its next command, which joins the queue, so one call
    // carries the update on until a silent command or the end. Repeats sent later by a timer need
    // another call.
    void run()
    {
        while (!pending.empty()) {
            const QByteArray c = pending.front();
            pending.pop_front();
            // A silent command has already left the queue, so a later run() won't answer it even
            // if `silent` has changed; only a repeat would be answered.
            if (!silent(c))
                updater.slot_read_data_tavro4(at_answer(value_for(c)));
        }
    }
};

// The board's side of firmware-block mode: binary commands, binary replies.
struct BlockBoard
{
    Updater &updater;
    // Both statuses are hex text and are turned into a byte when the reply is built; 00 accepts.
    QByteArray block_status = "00";
    QByteArray verify_status = "00";
    QList<QByteArray> commands;

    explicit BlockBoard(Updater &u) : updater(u)
    {
        QObject::connect(&updater, &Updater::signal_write_data_to_tavro4,
                         [this](QByteArray c) { commands.append(c); });
    }
    // Answers the commands sent so far, one by one, until `count` commands went out.
    void run(int count)
    {
        // The list grows while it is walked, because each reply can bring the next command. The
        // walk begins at the first command in every call, so a second call for the same update
        // would answer old commands again.
        for (int i = 0; i < commands.size() && i < count; ++i) {
            // A copy, not a reference: the reply below can append to `commands` and move its
            // storage.
            const QByteArray c = commands.at(i);
            if (c == hex("EF30"))
                updater.slot_read_data_tavro4(hex("EF3000"));
            else if (c.startsWith(hex("EF31FF")))
                updater.slot_read_data_tavro4(hex("EF31") + hex(block_status));
            else if (c == hex("EF32"))
                updater.slot_read_data_tavro4(hex("EF32") + hex(verify_status));
        }
    }
};

// Builds a data packet: "0003600000" is sequence 0003, kind 60 and offset 0000, followed by the
// bytes in lower-case hex, as the updater writes them.
QByteArray packet(const char *seq_and_offset, const QByteArray &bytes)
{
    return QByteArray("D4") + seq_and_offset + bytes.toHex();
}

} // namespace

// Timeouts are cut to a few milliseconds where a test waits for repeats. Where no repeat is
// expected, the wait spans several intervals, so that a wrongly running timer would have fired.
class TestFirmwareKm470SerialUpdater : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("code");
        QTest::newRow("value line, OK") << at_answer("D5") << QByteArray("D5") << 0xD5;
        QTest::newRow("after another line")
            << QByteArray("OK\r\nAT+USER.10=D42000\r\nOK\r\n") << QByteArray("D42000") << 0xD4;
        // The length is given because the array would otherwise end at the zero byte: 11
        // characters of prefix, 2 of value, the zero and CR LF make 16.
        QTest::newRow("cut at a zero byte")
            << QByteArray("AT+USER.10=D8\0\r\n", 16) << QByteArray("D8") << 0xD8;
        QTest::newRow("empty value") << at_answer("") << QByteArray() << 0;
        // The text is kept as received even when no code can be read from it; code 0 matches no
        // answer.
        QTest::newRow("not hex") << at_answer("ZZ12") << QByteArray("ZZ12") << 0;
        QTest::newRow("no AT line") << QByteArray("D5\r\nOK\r\n") << QByteArray() << 0;
        // Only the text up to the AT prefix is skipped here, so the prefix needn't stand at the
        // start of a line.
        QTest::newRow("lone LF does not split") << QByteArray("x\nAT+USER.10=D5") << QByteArray("D5") << 0xD5;
    }

    void answers()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, value);
        QFETCH(int, code);
        const Zul_Serial_Answer answer = parse_zul_serial_answer(data);
        QCOMPARE(answer.text, value);
        QCOMPARE(answer.code, code);
    }

    void talmirfix_road_data()
    {
        // In `commands` an empty entry means the header packet, of which only the beginning is
        // compared. Spaces inside an entry are for reading and are removed before the comparison.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QByteArray>("memory");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<QList<int>>("progress");

        // Three bytes at address 0 fit one packet. The header holds start 00000000 and last
        // address 02000000, low byte first. The end byte ff then goes to offset 0002, that of the
        // last image byte, and the check takes the next sequence number, 5.
        const QByteArray three = hex("010203");
        QTest::newRow("three bytes at 0")
            << three << QByteArray("DA000000000000000000000000000000000000")
            << QList<QByteArray>{"DA",
                                 "D5",
                                 "D4000120",
                                 "D40002400100010000000000020000007313000000006be7",
                                 "D40003600000010203",
                                 "D40004600002ff",
                                 "D40005a0",
                                 "D8"}
            << QList<int>{1, 99, 100};

        // 112 bytes fill two packets of 56 exactly, and the end byte goes to offset 006f, which is
        // 111. The progress matches steps of 99 / (112 / 56 + 1) = 33, so the bar stands at 66
        // before it jumps to 100.
        const QByteArray i112 = image_of(112);
        // The memory answer cut after its first value still gives the start.
        QTest::newRow("two packets") << i112 << QByteArray("DA0000060000")
                                     << QList<QByteArray>{"DA",
                                                          "D5",
                                                          "D4000120",
                                                          QByteArray(),
                                                          packet("0003600000", i112.mid(0, 56)),
                                                          packet("0004600038", i112.mid(56, 56)),
                                                          "D4000560006fff",
                                                          "D40006a0",
                                                          "D8"}
                                     << QList<int>{1, 33, 66, 100};

        // One byte more needs a third packet at offset 0070, which is 112. The end byte goes to
        // the same offset, and every later command moves up by one sequence number. The step stays
        // 33, so the bar now reaches 99.
        const QByteArray i113 = image_of(113);
        QTest::newRow("a one-byte third packet") << i113 << QByteArray("DA0000060000")
                                                 << QList<QByteArray>{"DA",
                                                                      "D5",
                                                                      "D4000120",
                                                                      QByteArray(),
                                                                      packet("0003600000", i113.mid(0, 56)),
                                                                      packet("0004600038", i113.mid(56, 56)),
                                                                      packet("0005600070", i113.mid(112, 1)),
                                                                      "D4000660 0070ff",
                                                                      "D40007a0",
                                                                      "D8"}
                                                 << QList<int>{1, 33, 66, 99, 100};
    }

    // Every command of a whole update in order, with the sequence numbers, offsets, progress,
    // log lines and the success at the end.
    void talmirfix_road()
    {
        // One routine covers all image sizes, because only the data packets and the numbers after
        // them differ between the rows.
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, memory);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(QList<int>, progress);
        QTemporaryDir dir;
        Updater updater;
        updater.set_check_wait(1);
        TalmirfixBoard board(updater);
        board.memory = memory;
        QSignalSpy progress_spy(&updater, &Updater::signal_progress_bar_value_changed);
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        QSignalSpy disconnect(&updater, &Updater::signal_disconnect);

        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        board.run();

        // Compared first, since a failed QCOMPARE leaves the test and so protects the indexing in
        // the loop below.
        QCOMPARE(board.commands.size(), commands.size());
        // For the header only the low byte of the last address is computed. With 112 bytes it is
        // 0x60000 + 111 = 0x6006f, so "6f" follows the start address, as the lowest byte comes
        // first.
        for (int i = 0; i < commands.size(); ++i) {
            if (commands[i].isEmpty()) // the header at 0x00060000: its CRCs are checked by the first row
                QVERIFY(board.commands[i].startsWith(
                    "D40002400100010000000600"
                    + QByteArray::number(0x60000 + image.size() - 1, 16).rightJustified(8, '0').mid(6, 2)));
            else
                QCOMPARE(board.commands[i], QByteArray(commands[i]).replace(' ', ""));
        }
        QCOMPARE(ints(progress_spy), progress);
        // One log line covers all the data packets, so the log is the same for every row however
        // long the image is.
        QCOMPARE(texts(log), (QStringList{"Запрос информации о памяти.", "Сброс индекса обновлений.",
                                          "Очистка области для обновлений.", "Запись заголовка.",
                                          "Прошивка...", "Проверка CRC после прошивки.",
                                          "Применение прошивки.", "Применение прошивки. Перезагрузка."}));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{true, 0}));
        // The updater asks for the disconnect itself, once, and stays in the restarting state
        // after reporting success.
        QCOMPARE(disconnect.size(), 1);
        QCOMPARE(updater.current_action(), Current_Bootloader_Action::restarting);
    }

    // The answer is D4, the kind A0 and one status byte. The byte is read as signed, so 0x81 is
    // 129 - 256 = -127 in both the report and the log.
    void failed_check_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("status 4") << QByteArray("D4A004") << 4 << "Ошибка обновления. Код обновления: 4";
        QTest::newRow("0x81 is signed")
            << QByteArray("D4A081") << -127 << "Ошибка обновления. Код обновления: -127";
        // Without a status the update is not done: it ends with a code the board cannot send.
        QTest::newRow("no status") << QByteArray("D4A0") << zul_update_error_short_answer
                                   << "Ошибка обновления: ответ на проверку CRC без кода.";
    }

    void failed_check()
    {
        // The board is kept silent on the check so that the row's answer can be given by hand, in
        // upper-case hex, which the updater has to accept as well.
        QFETCH(QByteArray, answer);
        QFETCH(int, code);
        QFETCH(QString, line);
        QTemporaryDir dir;
        Updater updater;
        updater.set_check_wait(1);
        TalmirfixBoard board(updater);
        // The command is recognised by its last digits. The data packet isn't caught by this, as
        // the last byte of the ten-byte image is 9 * 7 + 3 = 66, written 42.
        board.silent = [](const QByteArray &c) { return c.endsWith("a0"); };
        QSignalSpy progress_spy(&updater, &Updater::signal_progress_bar_value_changed);
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        updater.slot_read_data_tavro4(at_answer(answer));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, code}));
        QCOMPARE(texts(log).last(), line);
        QVERIFY(!ints(progress_spy).contains(100));
        // A failed check has to end before the apply command, or the board would restart into an
        // image it has refused.
        QVERIFY(!board.commands.contains("D8"));
        QVERIFY(!updater.is_active());
    }

    // A board that restarts without answering the apply command: the update stays reported
    // done, the command is not repeated and no failure follows; nor does a stray answer start
    // the write again.
    void unanswered_apply_reports_once()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_check_wait(1);
        // Five milliseconds against the wait of 60 below leave room for all three repeats and a
        // failure, if the updater still had its timer running.
        updater.set_command_timeout(5);
        TalmirfixBoard board(updater);
        board.silent = [](const QByteArray &c) { return c == "D8"; };
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{true, 0}));
        const int sent = board.commands.size();
        // At its own step this answer would make the updater send the clear command, so an
        // unchanged command count shows that a finished update no longer reacts.
        updater.slot_read_data_tavro4(at_answer("D5"));
        QTest::qWait(60);
        QCOMPARE(done.size(), 1);
        QCOMPARE(board.commands.size(), sent);
        QCOMPARE(board.commands.last(), QByteArray("D8"));
    }

    // A late answer to the end byte (the board answered it and its repeat) while the check is
    // awaited is no passed check: nothing is applied until the check's own answer comes.
    void late_packet_answer_is_no_check()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_check_wait(1);
        TalmirfixBoard board(updater);
        board.silent = [](const QByteArray &c) { return c.endsWith("a0"); };
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        // This is kind 60 with status 00. An updater that looked at the status alone would take it
        // for a passed check and send the apply command.
        updater.slot_read_data_tavro4(at_answer("D46000"));
        QCOMPARE(done.size(), 0);
        QVERIFY(!board.commands.contains("D8"));
        updater.slot_read_data_tavro4(at_answer("D4A004"));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, 4}));
        QVERIFY(!board.commands.contains("D8"));
    }

    // An answer that comes with no update running is ignored; the same answer during one moves on.
    void answer_without_update_is_ignored()
    {
        QTemporaryDir dir;
        Updater updater;
        TalmirfixBoard board(updater);
        // Nothing has been started, so moving on here would send a clear command to a board that
        // is not being updated.
        updater.slot_read_data_tavro4(at_answer("D5"));
        QVERIFY(board.commands.isEmpty());

        board.silent = [](const QByteArray &c) { return c == "D5"; };
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        QCOMPARE(board.commands.last(), QByteArray("D5"));
        // Exactly the answer ignored above, now at the step that waits for it, brings the clear
        // command.
        updater.slot_read_data_tavro4(at_answer("D5"));
        QCOMPARE(board.commands.last(), QByteArray("D4000120"));
    }

    // A lost answer: the command goes again after each interval, with a log line, three times
    // at most; then the update fails. An answer the updater does not know counts as none.
    void lost_answer_is_sent_again()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(20);
        TalmirfixBoard board(updater);
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        // A well-formed line whose code 0x77 the updater doesn't know. It must neither move the
        // update on nor stop the repeat timer.
        updater.slot_read_data_tavro4(at_answer("7711"));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 2000);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
        // The first sending and three repeats make four. They are still in the board's queue, as
        // run() hasn't been called.
        QCOMPARE(board.commands, (QList<QByteArray>{"DA", "DA", "DA", "DA"}));
        QCOMPARE(texts(log).last(), QStringLiteral("Нет ответа от устройства. Прошивка остановлена."));
        QVERIFY(!updater.is_active());
        QTest::qWait(60);
        QCOMPARE(board.commands.size(), 4);

        // Both lists are emptied so that the old memory requests are neither counted nor answered
        // in the second part. The updater is started again with the image it already has.
        board.commands.clear();
        board.pending.clear();
        updater.start_update();
        board.silent = [](const QByteArray &c) { return c == "D5"; };
        board.run();
        // Three sendings are one short of the limit, so the update is still alive when the answer
        // finally arrives.
        QTRY_COMPARE_WITH_TIMEOUT(board.commands.count("D5"), 3, 2000);
        QVERIFY(texts(log).contains("Таймаут при прошивке через Talmirfix."));
        // The answer that finally comes stops the repeats.
        board.pending.clear();
        board.silent = [](const QByteArray &) { return true; };
        updater.slot_read_data_tavro4(at_answer("D5"));
        QCOMPARE(board.commands.last(), QByteArray("D4000120"));
        const int d5 = board.commands.count("D5");
        // The repeat timer now belongs to the clear command: that one is repeated, while the count
        // of D5 stays as it was.
        QTRY_VERIFY_WITH_TIMEOUT(board.commands.count("D4000120") >= 2, 2000);
        QCOMPARE(board.commands.count("D5"), d5);
    }

    // Each row names the command left unanswered and a valid answer to another command. D42000,
    // for example, answers the clear but comes while the index reset is waiting.
    void answer_out_of_step_data()
    {
        QTest::addColumn<QByteArray>("unanswered");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("header read answer to the clear") << QByteArray("D4000120") << QByteArray("D614ffff");
        QTest::newRow("apply answer to the clear") << QByteArray("D4000120") << QByteArray("D8");
        QTest::newRow("D4 answer to the index reset") << QByteArray("D5") << QByteArray("D42000");
    }

    // A known answer that does not fit the command sent is no answer: the command goes again
    // and the update ends as failed, instead of waiting for ever.
    void answer_out_of_step()
    {
        QFETCH(QByteArray, unanswered);
        QFETCH(QByteArray, answer);
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(5);
        TalmirfixBoard board(updater);
        board.silent = [&](const QByteArray &c) { return c == unanswered; };
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        // Confirms that the update really stopped at the chosen command before the wrong answer is
        // given.
        QCOMPARE(board.commands.last(), unanswered);
        updater.slot_read_data_tavro4(at_answer(answer));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 2000);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
        // One sending and three repeats. The wrong answer neither used up a repeat nor started the
        // count again.
        QCOMPARE(board.commands.count(unanswered), 4);
    }

    // Stopping (the board went away) ends the repeats; later answers are ignored.
    void stop_ends_the_update()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(20);
        TalmirfixBoard board(updater);
        board.silent = [](const QByteArray &c) { return c == "D5"; };
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        QVERIFY(updater.is_active());
        updater.stop_update();
        QVERIFY(!updater.is_active());
        // Five intervals of 20 ms, long enough for a repeat to show if the timer had survived the
        // stop.
        QTest::qWait(100);
        updater.slot_read_data_tavro4(at_answer("D5"));
        QCOMPARE(board.commands, (QList<QByteArray>{"DA", "D5"}));
    }

    // Empty answers move the data packets on and turn the check into its second form.
    void empty_answers()
    {
        QTemporaryDir dir;
        const QByteArray image = image_of(60);
        Updater updater;
        TalmirfixBoard board(updater);
        // Silences kind 60, the data packets and the end byte, so the update halts at the first
        // packet. The header has kind 40 and is still answered.
        board.silent = [](const QByteArray &c) { return c.size() > 8 && c.mid(6, 1) == "6"; };
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        board.run();
        // 60 bytes make a packet of 56 and one of 4. The second starts at offset 0038, which is
        // 56, and the end byte goes to 003b, which is 59.
        QCOMPARE(board.commands.last(), packet("0003600000", image.mid(0, 56)));
        updater.slot_read_empty_data_tavro4();
        QCOMPARE(board.commands.last(), packet("0004600038", image.mid(56)));
        updater.slot_read_empty_data_tavro4();
        QCOMPARE(board.commands.last(), QByteArray("D400056000 3bff").replace(' ', ""));
        updater.slot_read_empty_data_tavro4();
        QCOMPARE(board.commands.last(), QByteArray("D40006a0"));
        board.pending.clear();
        updater.slot_read_empty_data_tavro4();
        // The second form has kind c0 and a sequence number of its own, 7 after the 6 of the first
        // form.
        QCOMPARE(board.commands.last(), QByteArray("D40007c0"));
    }

    // The check's second form left without a status is repeated, then the update ends as
    // unanswered: it is never left waiting for ever.
    void unanswered_second_check_ends_the_update()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(5);
        TalmirfixBoard board(updater);
        // Both forms are silenced, since either one answered with a status would finish the
        // update.
        board.silent = [](const QByteArray &c) { return c.endsWith("a0") || c.endsWith("c0"); };
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        updater.slot_read_empty_data_tavro4();
        // For ten bytes the numbers are 3 for the packet, 4 for the end byte, 5 for the first
        // check and 6 for this one.
        QCOMPARE(board.commands.last(), QByteArray("D40006c0"));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 2000);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
        // A repeat keeps its sequence number, so all four sendings are the same text and can be
        // counted together.
        QCOMPARE(board.commands.count("D40006c0"), 4);
    }

    // `stored` chooses what the board holds: this update's own header, all FF, or a header that
    // differs. `next` is the beginning of the command at which the updater has to arrive.
    void stored_header_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("which_block");
        QTest::addColumn<QStringList>("log_tail");
        QTest::addColumn<QByteArray>("next");
        // Packet 9 was the last one taken, so 10 follows, written 000a. The first data packet has
        // number 3, which gives the offset (10 - 3) * 56 = 392, or 0188.
        QTest::newRow("own header, continue at the named block")
            << "own" << QByteArray("D480800009") << QStringList{"Запрос нужного индекса прошивки."}
            << QByteArray("D4000a60 0188");
        // Number 2 belongs to the header, so the board has taken no data packet yet and the write
        // begins again with the memory request.
        QTest::newRow("own header, from the beginning")
            << "own" << QByteArray("D480800002")
            << QStringList{"Запрос нужного индекса прошивки.", "Запрос информации о памяти."}
            << QByteArray("DA");
        // A packet the board cannot name: the write starts over from the first packet.
        QTest::newRow("own header, unknown answer")
            << "own" << QByteArray("D48080")
            << QStringList{"Запрос нужного индекса прошивки.", "Запрос информации о памяти."} << QByteArray("DA");
        // A full-length answer is not enough: FFFF names no packet and counts the same as a
        // missing number.
        QTest::newRow("own header, FF FF")
            << "own" << QByteArray("D48080FFFF")
            << QStringList{"Запрос нужного индекса прошивки.", "Запрос информации о памяти."} << QByteArray("DA");
        // Without a matching header the which-block question is skipped. The updater goes straight
        // to the index reset and doesn't ask for the memory again.
        QTest::newRow("no header") << "ff" << QByteArray()
                                   << QStringList{"Заголовок отсутствует.", "Сброс индекса обновлений."}
                                   << QByteArray("D5");
        QTest::newRow("another image's header")
            << "other" << QByteArray() << QStringList{"Сброс индекса обновлений."} << QByteArray("D5");
    }

    // The stored-header check after an interruption: the header read at 0x060000, then the
    // which-block question, or a fresh start.
    void stored_header()
    {
        // Two phases share one updater: a write cut off at the third data packet, then the
        // stored-header check. The first phase is needed because the updater's own header is taken
        // from it.
        QFETCH(QString, stored);
        QFETCH(QByteArray, which_block);
        QFETCH(QStringList, log_tail);
        QFETCH(QByteArray, next);
        QTemporaryDir dir;
        const QByteArray image = image_of(500);
        Updater updater;
        TalmirfixBoard board(updater);
        // The board stops answering in the middle of the data packets.
        board.silent = [](const QByteArray &c) { return c.startsWith("D4000560"); };
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        board.run();
        // The header is the fourth command, after the memory request, the index reset and the
        // clear. Without the eight digits of D4000240 it is what a board would have stored.
        const QByteArray header_command = board.commands.at(3);
        QVERIFY(header_command.startsWith("D4000240"));
        const QByteArray own = header_command.mid(8);
        // The third case changes only the last byte of the header, so the whole header has to
        // match and not just its addresses.
        board.stored_header = stored == "ff"    ? QByteArray(40, 'f')
                              : stored == "own" ? own
                                                : own.left(38) + "00";
        board.which_block = which_block;
        // Stops the board at every command a row can expect next, so the last recorded command is
        // the updater's decision.
        board.silent = [](const QByteArray &c) { return c.startsWith("D4000a60") || c == "D5" || c == "DA"; };
        // Created only now, so that it holds none of the log lines of the interrupted write.
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);

        updater.same_data();
        board.run();
        const int read = board.commands.indexOf("D614060000");
        QVERIFY(read > 0);
        // Only the last lines are compared, as the lines before them concern the header read
        // itself.
        QVERIFY2(texts(log).mid(texts(log).size() - log_tail.size()) == log_tail,
                 qPrintable(texts(log).join("|")));
        const QByteArray expected_next = QByteArray(next).replace(' ', "");
        QVERIFY2(board.commands.last().startsWith(expected_next), board.commands.last());
        // Just the continuing row sends data. Its bytes are compared too, since a right number
        // with bytes from another offset would spoil the image.
        if (expected_next.startsWith("D4000a60"))
            QCOMPARE(board.commands.last(), packet("000a600188", image.mid(392, 56)));
    }

    // A board that cannot name the packet it needs: the write starts over once; asked again
    // after the next interruption, the update fails without applying anything.
    void unnamed_resume_point_twice_fails()
    {
        QTemporaryDir dir;
        Updater updater;
        TalmirfixBoard board(updater);
        board.silent = [](const QByteArray &c) { return c.startsWith("D4000560"); };
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(500)), true);
        updater.start_update();
        board.run();
        // The board now holds the header of this very image, so the updater gets as far as asking
        // for the packet.
        board.stored_header = board.commands.at(3).mid(8);
        board.which_block = "D48080FFFF";
        updater.same_data();
        board.run(); // started over, cut off at the same packet
        // The second memory request shows that the write started over, and the missing report that
        // the first unnamed packet is tolerated.
        QCOMPARE(board.commands.count("DA"), 2);
        QCOMPARE(done.size(), 0);
        updater.proceed_firmwaring(); // the reconnect
        // Drops whatever is still queued, so the next run() answers only what the stored-header
        // check sends.
        board.pending.clear();
        updater.same_data();
        board.run();
        // The number of fresh starts is limited to one. Otherwise a board that never names a
        // packet would keep the write going round.
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_resume_point}));
        QVERIFY(!board.commands.contains("D8"));
        QVERIFY(!updater.is_active());
    }

    // Nothing to write: the board is asked nothing and the update ends as failed.
    void no_image()
    {
        QTemporaryDir dir;
        // Covers a file that can't be opened and one that exists but has no bytes; write_image
        // returns a path for the latter, since writing nothing succeeds.
        for (const QString &path : {dir.filePath(QStringLiteral("missing.bin")), write_image(dir, {})}) {
            Updater updater;
            TalmirfixBoard board(updater);
            QSignalSpy done(&updater, &Updater::firmwaring_complete);
            updater.set_update_fw(path, true);
            updater.start_update();
            QVERIFY(board.commands.isEmpty());
            // The failure is reported from inside start_update, so the spy must exist before the
            // call.
            QCOMPARE(done.size(), 1);
            QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_image}));
            QVERIFY(!updater.is_active());
        }
    }

    // Firmware-block mode ------------------------------------------------------------------

    // 140 bytes of file make 160 bytes of image: two blocks, the verification, the apply, the
    // disconnect and the success.
    void block_road()
    {
        // The image is a 20-byte header plus the file, sent in blocks of 80. The first block
        // carries the header and 60 file bytes, the second the remaining 80.
        QTemporaryDir dir;
        const QByteArray file = image_of(140);
        Updater updater;
        updater.set_apply_wait(1);
        BlockBoard board(updater);
        QSignalSpy progress_spy(&updater, &Updater::signal_progress_bar_value_changed);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        QSignalSpy disconnect(&updater, &Updater::signal_disconnect);
        // Two spies can't show which signal came first, so both connections write into one list.
        QList<int> order;
        connect(&updater, &Updater::signal_disconnect, this, [&] { order.append(1); });
        connect(&updater, &Updater::firmwaring_complete, this, [&] { order.append(2); });
        updater.set_update_fw(write_image(dir, file), false);
        updater.start_update();
        // The limit only has to exceed the five commands expected. The last one gets no reply from
        // this board, and success is reported all the same.
        board.run(10);

        QCOMPARE(board.commands.size(), 5);
        QCOMPARE(board.commands[0], hex("EF30"));
        // Seven bytes stand before the payload, so the header fills bytes 7 to 26 and the file
        // begins at 27.
        const QByteArray header = board.commands[1].mid(7, 20);
        // Low byte first, the start is 0x08001000 and the last address 0x0800108b. The difference
        // 0x8b is 139, the offset of the last of 140 file bytes.
        QCOMPARE(header.left(12), hex("01000100 00100008 8b100008"));
        QCOMPARE(board.commands[1].left(5), hex("EF31FF0000"));
        QCOMPARE(board.commands[1].size(), 7 + 80);
        QCOMPARE(board.commands[1].mid(27), file.left(60));
        QCOMPARE(board.commands[2].left(5), hex("EF31FF0100"));
        QCOMPARE(board.commands[2].mid(7), file.mid(60));
        QCOMPARE(board.commands[3], hex("EF32"));
        QCOMPARE(board.commands[4], hex("DA16F9B2"));
        QCOMPARE(ints(progress_spy), (QList<int>{1, 33, 99, 100}));
        QCOMPARE(disconnect.size(), 1);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{true, 0}));
        // The disconnect has to come before the report, so that the port is already being released
        // when a listener learns of the success.
        QCOMPARE(order, (QList<int>{1, 2}));
    }

    // Known and unknown refusal codes are handled alike: any status but 00 sends the same block
    // again.
    void block_rejected_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("checksum") << QByteArray("01");
        QTest::newRow("too long") << QByteArray("03");
        QTest::newRow("unknown") << QByteArray("07");
    }

    // A rejected block goes again; an accepted one moves on.
    void block_rejected()
    {
        QFETCH(QByteArray, status);
        QTemporaryDir dir;
        Updater updater;
        BlockBoard board(updater);
        updater.set_update_fw(write_image(dir, image_of(140)), false);
        updater.start_update();
        // Replies are given by hand, because the simulated board would answer with one fixed
        // status and couldn't refuse first and accept later.
        updater.slot_read_data_tavro4(hex("EF3000"));
        updater.slot_read_data_tavro4(hex("EF31") + hex(status));
        QCOMPARE(board.commands.size(), 3);
        // The repeat has to be identical, block number included, or the board would store the data
        // in another place.
        QCOMPARE(board.commands[2], board.commands[1]);
        updater.slot_read_data_tavro4(hex("EF3100"));
        QCOMPARE(board.commands[3].left(5), hex("EF31FF0100"));
    }

    // A verification answer that was not asked for (here to the first block) reports nothing
    // and applies nothing; the blocks go on.
    void unasked_verification_answer_is_ignored()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_apply_wait(1);
        BlockBoard board(updater);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(140)), false);
        updater.start_update();
        updater.slot_read_data_tavro4(hex("EF3000"));
        // Status 00 would mean a passed verification if one had been requested. Taken at face
        // value it would apply an image of which no block has been accepted.
        updater.slot_read_data_tavro4(hex("EF3200"));
        QCOMPARE(done.size(), 0);
        QVERIFY(!board.commands.contains(hex("DA16F9B2")));
        QVERIFY(updater.is_active());
        updater.slot_read_data_tavro4(hex("EF3100"));
        QVERIFY(board.commands.last().startsWith(hex("EF31FF0100")));
    }

    // An empty `last` marks the row in which the update stops on a refused block; that row checks
    // the number of commands instead of the last one.
    void block_failures_data()
    {
        QTest::addColumn<QByteArray>("block_status");
        QTest::addColumn<QByteArray>("verify_status");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");
        // Sent three more times, then the update fails with the board's code.
        QTest::newRow("block refused for ever")
            << QByteArray("01") << QByteArray("00") << QByteArray() << "Несовпадение контрольной суммы" << 1;
        // In the verification status 03 ends the update at once, unlike a refused block, which is
        // sent again for the same code.
        QTest::newRow("verification fails")
            << QByteArray("00") << QByteArray("03") << hex("EF32") << "Already updated to current version" << 3;
    }
    // A refused block or a failed verification ends the update there, in the log and the
    // report, without the restart and without 100 %.
    void block_failures()
    {
        QFETCH(QByteArray, block_status);
        QFETCH(QByteArray, verify_status);
        QFETCH(QByteArray, last);
        QFETCH(QString, line);
        QFETCH(int, code);
        QTemporaryDir dir;
        Updater updater;
        BlockBoard board(updater);
        board.block_status = block_status;
        board.verify_status = verify_status;
        QSignalSpy progress_spy(&updater, &Updater::signal_progress_bar_value_changed);
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(140)), false);
        updater.start_update();
        // A high limit, so that an updater that repeated without end would fail the checks below
        // and not hang the test.
        board.run(100);
        // One clear command and the first block four times: the first sending and three repeats.
        if (last.isEmpty())
            QCOMPARE(board.commands.size(), 1 + 4);
        else
            QCOMPARE(board.commands.last(), last);
        QVERIFY(!board.commands.contains(hex("DA16F9B2")));
        QVERIFY(!ints(progress_spy).contains(100));
        // A single line even after four refusals, so the repeats themselves are not logged.
        QCOMPARE(texts(log), QStringList{line});
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, code}));
        QVERIFY(!updater.is_active());
    }

    void block_short_file_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("starts");
        // With the 20-byte header 59 bytes make 79, one short of a block, and 60 make exactly 80.
        QTest::newRow("59 bytes") << 59 << false;
        QTest::newRow("60 bytes") << 60 << true;
        QTest::newRow("empty") << 0 << false;
    }

    // An image under 80 bytes could never be written: refused at the start.
    void block_short_file()
    {
        QFETCH(int, size);
        QFETCH(bool, starts);
        QTemporaryDir dir;
        Updater updater;
        BlockBoard board(updater);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(size)), false);
        updater.start_update();
        // Nothing replies here, so a started update shows just its clear command and no report
        // yet.
        QCOMPARE(board.commands.size(), starts ? 1 : 0);
        QCOMPARE(done.size(), starts ? 0 : 1);
        if (!starts)
            QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_image}));
    }

    void block_non_answer_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // Contains EF30, but not at the start. The command bytes must be looked for at the
        // beginning only, or this would pass for the answer to the clear.
        QTest::newRow("not EF") << hex("D003EF30");
        QTest::newRow("another command's") << hex("EF3500");
        QTest::newRow("verification not asked for") << hex("EF3200");
    }

    // A reply that answers none of the commands does not stop the repeats of the clear
    // command: the update ends as failed instead of waiting for ever.
    void block_non_answer()
    {
        QFETCH(QByteArray, reply);
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(5);
        BlockBoard board(updater);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(140)), false);
        updater.start_update();
        updater.slot_read_data_tavro4(reply);
        // The default timeouts would outlast this limit's purpose, so the interval is 5 ms and the
        // two seconds are only an upper bound for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 2000);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
        QCOMPARE(board.commands, (QList<QByteArray>{hex("EF30"), hex("EF30"), hex("EF30"), hex("EF30")}));
    }

    // Lost replies: the clear command and the current block go again after the interval.
    void block_timeouts()
    {
        QTemporaryDir dir;
        Updater updater;
        updater.set_command_timeout(20);
        BlockBoard board(updater);
        updater.set_update_fw(write_image(dir, image_of(140)), false);
        updater.start_update();
        // At least two, not exactly two, since the timer may fire again between two looks at the
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(board.commands.count(hex("EF30")) >= 2, 2000);
        updater.slot_read_data_tavro4(hex("EF3000"));
        // The repeat has to be this same block with the same number, so it is kept whole for
        // counting.
        const QByteArray block0 = board.commands.last();
        QVERIFY(block0.startsWith(hex("EF31FF0000")));
        QTRY_VERIFY_WITH_TIMEOUT(board.commands.count(block0) >= 2, 2000);
        // The current block is still unanswered, so the repeats have to be ended before the test
        // leaves.
        updater.stop_update();
    }
};

// No widgets are used, but the repeat timers and the waits need an event loop, for which a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFirmwareKm470SerialUpdater)
#include "test_firmware_km470_serial_updater.moc"
