/*
 * Drives the updater end to end without a network: a scripted board stands in for the device,
 * connected only through the updater's send signal and its read slot. A request emitted by the
 * updater is recorded and queued, and the board's loop later feeds a reply back, which makes the
 * updater emit the next request. Tests therefore set payloads, silence and spies first, then call
 * start_update(), then run(). Replies are handled synchronously inside run(), while the reboot
 * wait and the repeats after silence need the event loop, which the QTRY and qWait calls spin.
 */
#include "modem/firmware_km470_update_codes.h"
#include "modem/firmware_km470_updater_tcp.h"
#include "tests/modem/firmware_test_support.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <map>

namespace {

using Updater = Firmware_KM470_Updater_TCP;

// The board's side of the TCP update: records every request and answers it with the payload
// scripted for its code (empty when none is), one request at a time.
struct TcpBoard
{
    Updater &updater;
    // Only these two codes need content by default: the memory answer gives the start 0x08004000,
    // and a single 00 byte passes the check. An empty check reply would leave the run standing at
    // that step.
    std::map<int, QByteArray> payloads{{Updater::step_memory_info, hex("0800400000000000")},
                                       {Updater::step_check_crc, hex("00")}};
    QList<QPair<int, QByteArray>> requests;
    std::deque<int> pending;
    // Request codes are positive, so -1 matches none and the board answers normally.
    int silent_from = -1; // a code that gets no answer

    // The handler only stores the request and never replies from inside the signal, so the updater
    // is not re-entered while it is still emitting. It captures this, so the board has to stay at
    // one address while the updater can emit.
    explicit TcpBoard(Updater &u) : updater(u)
    {
        QObject::connect(&updater, &Updater::send_data_to_zul, [this](int cmd, QByteArray data) {
            requests.append({cmd, data});
            pending.push_back(cmd);
        });
    }

    // Replying can queue the next request, so the loop carries an update through its steps until
    // nothing is pending. It returns when the updater sends nothing more or the board keeps
    // silent. A reboot request is never answered: the update then finishes by the reboot wait, not
    // by a reply.
    void run()
    {
        while (!pending.empty()) {
            const int cmd = pending.front();
            pending.pop_front();
            if (cmd == silent_from || cmd == Updater::step_reboot)
                continue;
            updater.slot_read_data_from_zul(payloads.count(cmd) ? payloads[cmd] : QByteArray());
        }
    }

    // Returns the payloads in sending order, repeats included, so the size of the list also tells
    // how often a code was sent.
    QList<QByteArray> data_of(int cmd) const
    {
        QList<QByteArray> out;
        for (const auto &r : requests)
            if (r.first == cmd)
                out.append(r.second);
        return out;
    }
};

// An update of a small image against a board that stays silent to one request code.
struct SilentRun
{
    // Member order matters: the board and the spy are initialised from updater, so it must be
    // declared before them. The directory comes first and so outlives the updater that was given a
    // path inside it.
    QTemporaryDir dir;
    Updater updater;
    TcpBoard board{updater};
    QSignalSpy done{&updater, &Updater::firmwaring_complete};

    // On return the updater is waiting at silent_code with its request sent once. No repeat has
    // gone out yet, because the constructor does not spin the event loop.
    explicit SilentRun(int silent_code)
    {
        updater.set_reboot_wait(1);
        updater.set_answer_timeout(5);
        board.silent_from = silent_code;
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
    }
};

} // namespace

class TestFirmwareKm470UpdaterTcp : public QObject
{
    Q_OBJECT

private slots:
    // Each request carries 3 offset bytes and up to 64 image bytes. For 130 bytes the image splits
    // into 64 + 64 + 2, giving requests of 67, 67 and 5. Progress starts at 1 and then follows
    // blocks sent as a whole percentage, rounded down: 1/3 gives 33, 2/3 gives 66, 3/3 gives 100.
    void blocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("block_sizes");
        QTest::addColumn<QList<int>>("progress");
        QTest::newRow("two full blocks") << 128 << QList<int>{67, 67} << QList<int>{1, 50, 100};
        QTest::newRow("a short third block") << 130 << QList<int>{67, 67, 5} << QList<int>{1, 33, 66, 100};
        QTest::newRow("one byte") << 1 << QList<int>{4} << QList<int>{1, 100};
    }

    // The whole road: every step's request, the blocks with their offsets, progress, the
    // restart and the success at the end.
    void blocks()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, block_sizes);
        QFETCH(QList<int>, progress);
        QTemporaryDir dir;
        const QByteArray image = image_of(size);
        Updater updater;
        updater.set_reboot_wait(1);
        TcpBoard board(updater);
        QSignalSpy progress_spy(&updater, &Updater::progress_bar_value_changed);
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);

        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        board.run();

        QList<int> codes;
        for (const auto &r : board.requests)
            codes.append(r.first);
        // With 130 bytes the full sequence is 1, 2, 3, 4, 4, 4, 5, 6: one write request per block
        // between the header and the check.
        QList<int> expected_codes{1, 2, 3};
        for (int i = 0; i < block_sizes.size(); ++i)
            expected_codes.append(4);
        expected_codes << 5 << 6;
        QCOMPARE(codes, expected_codes);

        const QList<QByteArray> blocks = board.data_of(Updater::step_write_block);
        QByteArray joined;
        for (int i = 0; i < blocks.size(); ++i) {
            QCOMPARE(blocks[i].size(), block_sizes[i]);
            // The offset is three bytes, high byte first: block 1 starts at 64, which is padded to
            // "000040" and becomes 00 00 40. Without the padding, fromHex would give fewer than
            // three bytes.
            const int offset = i * 64;
            QCOMPARE(blocks[i].left(3),
                     QByteArray::fromHex(QByteArray::number(offset, 16).rightJustified(6, '0')));
            joined += blocks[i].mid(3);
        }
        // Equality with the image also shows that a short last block is sent without padding.
        QCOMPARE(joined, image);
        QCOMPARE(ints(progress_spy), progress);
        // The whole list is compared, so the line for writing must appear once, however many
        // blocks there are.
        QCOMPARE(texts(log),
                 (QStringList{"Запрос информации о памяти.", "Сброс индекса обновлений.", "Запись заголовка.",
                              "Прошивка...", "Проверка CRC после прошивки.", "Перезагрузка."}));
        // Success comes only after the reboot wait, so the event loop has to turn before the
        // signal can be counted.
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{true, 0}));
        QCOMPARE(updater.step(), int(Updater::step_reboot));
    }

    void header_data()
    {
        // The first four bytes of the memory answer are the start, high byte first, while the
        // header holds addresses low byte first. In the first row 08004000 becomes 00400008, and
        // the next field is 02400008, the start plus 2, since the image has 3 bytes and the last
        // is left out. The bytes 7313 stay the same across the rows because the image does, and
        // the final two change with the start.
        QTest::addColumn<QByteArray>("memory_info");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("start 0x08004000")
            << hex("08004000000000010000000200000003") << hex("01000100004000080240000873130000000041d3");
        // A memory answer cut short still moves on; the missing bytes count as 0.
        QTest::newRow("one byte") << hex("08") << hex("01000100000000080200000873130000000048d6");
        QTest::newRow("empty start") << hex("000000") << hex("0100010000000000020000007313000000006be7");
    }

    // The header covers the image without its last byte and the start from the memory answer.
    void header()
    {
        QFETCH(QByteArray, memory_info);
        QFETCH(QByteArray, header);
        QTemporaryDir dir;
        Updater updater;
        TcpBoard board(updater);
        board.payloads[Updater::step_memory_info] = memory_info;
        // Silence at the header stops the run right there, so exactly one header is recorded and
        // the step can still be read.
        board.silent_from = Updater::step_write_header;
        updater.set_update_fw(write_image(dir, hex("010203")), true);
        updater.start_update();
        board.run();
        QCOMPARE(board.data_of(Updater::step_write_header), QList<QByteArray>{header});
        QCOMPARE(updater.step(), int(Updater::step_write_header));
    }

    void failed_check_data()
    {
        // The first byte of the reply decides and later ones are ignored, as in 03ff. It is read
        // as a signed value: 0x81 is 129, and 129 - 256 gives -127. Codes without a text of their
        // own are logged with their number.
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << hex("01") << 1 << "Код ответа не распознан. Код:1";
        QTest::newRow("2") << hex("02") << 2 << "UPDATE_CRC_STRUCT_ERROR";
        QTest::newRow("3") << hex("03ff") << 3 << "UPDATE_APP_IS_ACTUAL";
        QTest::newRow("4") << hex("04") << 4 << "UPDATE_CRC_ERROR";
        QTest::newRow("5") << hex("05") << 5 << "UPDATE_END_ADDR_ERROR";
        QTest::newRow("0x81 is signed") << hex("81") << -127 << "Код ответа не распознан. Код:-127";
    }

    void failed_check()
    {
        QFETCH(QByteArray, result);
        QFETCH(int, code);
        QFETCH(QString, line);
        QTemporaryDir dir;
        Updater updater;
        TcpBoard board(updater);
        board.payloads[Updater::step_check_crc] = result;
        QSignalSpy log(&updater, &Updater::add_text_to_log_update);
        QSignalSpy done(&updater, &Updater::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image_of(10)), true);
        updater.start_update();
        board.run();
        // A failed check is reported while the reply is being handled, so no waiting is needed
        // here. Unlike a success, which leaves the step at the reboot, a failure returns it to
        // idle.
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, code}));
        QCOMPARE(texts(log).last(), line);
        QVERIFY(board.data_of(Updater::step_reboot).isEmpty());
        QCOMPARE(updater.step(), int(Updater::step_idle));
    }

    // An empty reply to the check changes nothing; the real answer that follows still counts.
    void empty_check_reply_waits()
    {
        // The event loop does not turn before the final wait, so no timed repeat can add to the
        // request count compared below.
        SilentRun run(Updater::step_check_crc);
        Updater &updater = run.updater;
        TcpBoard &board = run.board;
        QSignalSpy &done = run.done;
        const int sent = board.requests.size();
        updater.slot_read_data_from_zul({});
        QCOMPARE(board.requests.size(), sent);
        QCOMPARE(done.size(), 0);
        updater.slot_read_data_from_zul(hex("00"));
        QCOMPARE(board.requests.last().first, int(Updater::step_reboot));
        QTRY_COMPARE(done.size(), 1);
    }

    // A board that stops answering gets the request three more times, then the update fails
    // without a restart.
    void silence_ends_the_update()
    {
        SilentRun run(Updater::step_write_header);
        TcpBoard &board = run.board;
        QSignalSpy &done = run.done;
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
        // One first request plus three repeats. The repeats are recorded as they are emitted,
        // although run() is not called again.
        QCOMPARE(board.data_of(Updater::step_write_header).size(), 4);
        QVERIFY(board.data_of(Updater::step_reboot).isEmpty());
        // Lets the event loop turn a while longer, so that a late repeat or a second completion
        // would show up in the counts below.
        QTest::qWait(30);
        // The 2 are the memory and index requests, each answered at once and so sent once.
        QCOMPARE(board.requests.size(), 2 + 4);
        QCOMPARE(done.size(), 1);
    }

    // A file that cannot be read, or an empty one, asks the board nothing and ends as failed.
    void no_image()
    {
        QTemporaryDir dir;
        for (const QString &path : {dir.filePath(QStringLiteral("missing.bin")), write_image(dir, {})}) {
            Updater updater;
            TcpBoard board(updater);
            QSignalSpy done(&updater, &Updater::firmwaring_complete);
            updater.set_update_fw(path, true);
            updater.start_update();
            QVERIFY(board.requests.isEmpty());
            // The failure is emitted inside start_update(), so it can be counted without waiting.
            QCOMPARE(done.size(), 1);
            QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_image}));
            // A stray reply takes no block that is not there.
            updater.slot_read_data_from_zul(hex("00"));
            // Three replies are sent because in a normal run it is the third one, to the header,
            // that brings out the first block.
            updater.slot_read_data_from_zul(hex("00"));
            updater.slot_read_data_from_zul(hex("00"));
            QVERIFY(board.requests.isEmpty());
        }
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestFirmwareKm470UpdaterTcp)
#include "test_firmware_km470_updater_tcp.moc"
