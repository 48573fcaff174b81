// Both updaters against the board's firmware side: what arrives must make a consistent image
// that the board's own check accepts, and applying it installs the version of that image.

#include "modem/firmware_km470_serial_updater.h"
#include "modem/firmware_km470_update_codes.h"
#include "modem/firmware_km470_updater_tcp.h"
#include "tests/modem/firmware_test_support.h"
#include "tests/support/zul_board/zul_firmware_target.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>

namespace {

// Carries the TCP updater's requests to the board as the protocol does: the memory reply only
// when it has a payload, the others always; a silent board leaves the update waiting.
struct TcpLink
{
    Firmware_KM470_Updater_TCP &updater;
    zul_board::FirmwareTarget &board;
    std::deque<QPair<int, QByteArray>> pending;
    // Changes a request on its way (a fault on the line).
    std::function<void(int, QByteArray &)> on_the_way = [](int, QByteArray &) {};

    TcpLink(Firmware_KM470_Updater_TCP &u, zul_board::FirmwareTarget &b) : updater(u), board(b)
    {
        QObject::connect(&updater, &Firmware_KM470_Updater_TCP::send_data_to_zul,
                         [this](int cmd, QByteArray data) {
                             pending.push_back({cmd, data});
                         });
    }
    void run()
    {
        while (!pending.empty()) {
            auto request = pending.front();
            pending.pop_front();
            on_the_way(request.first, request.second);
            const auto reply = board.tcp_request(request.first, request.second);
            if (!reply || (request.first == 1 && reply->isEmpty()) || request.first == 6)
                continue;
            updater.slot_read_data_from_zul(*reply);
        }
    }
};

// Carries the serial updater's commands inside the AT line and the board's answers back.
struct SerialLink
{
    Firmware_KM470_Updater &updater;
    zul_board::FirmwareTarget &board;
    std::deque<QByteArray> pending;
    QList<QByteArray> commands;

    SerialLink(Firmware_KM470_Updater &u, zul_board::FirmwareTarget &b) : updater(u), board(b)
    {
        QObject::connect(&updater, &Firmware_KM470_Updater::signal_write_data_to_tavro4,
                         [this](QByteArray c) {
                             commands.append(c);
                             pending.push_back(c);
                         });
    }
    // Answers up to `count` commands in the order they went out.
    void run(int count = -1)
    {
        for (; !pending.empty() && count != 0; --count) {
            const QByteArray command = pending.front();
            pending.pop_front();
            const auto value = board.serial_command(command);
            if (value)
                updater.slot_read_data_tavro4("AT+USER.10=" + *value + "\r\nOK\r\n");
        }
    }
    // Runs until the update reports its end, answering repeats as they come.
    bool run_until(const QSignalSpy &done, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (done.isEmpty() && t.elapsed() < ms) {
            run();
            QTest::qWait(5);
        }
        run();
        return !done.isEmpty();
    }
};

// A serial update of `image` against a board that knows it as version "X Y F1.76".
struct SerialRun
{
    QTemporaryDir dir;
    QByteArray image;
    zul_board::FirmwareTarget board;
    Firmware_KM470_Updater updater;
    SerialLink link{updater, board};
    QSignalSpy done{&updater, &Firmware_KM470_Updater::firmwaring_complete};

    explicit SerialRun(const QByteArray &bytes, uint32_t start_address = 0x08004000u)
        : image(bytes), board(start_address)
    {
        board.add_image(image, QStringLiteral("X Y F1.76"));
        updater.set_check_wait(1);
    }
    void start()
    {
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
    }
};

} // namespace

class TestFirmwareBoardUpdates : public QObject
{
    Q_OBJECT

private slots:
    void tcp_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("forced");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("installed");
        QTest::newRow("one block") << 40 << -1 << true << 0 << "X Y F1.76";
        QTest::newRow("many blocks, short last") << 1000 << -1 << true << 0 << "X Y F1.76";
        QTest::newRow("check fails") << 1000 << 4 << false << 4 << "X Y F1.75";
    }

    void tcp()
    {
        QFETCH(int, size);
        QFETCH(int, forced);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(QString, installed);
        QTemporaryDir dir;
        const QByteArray image = image_of(size, 5);
        zul_board::FirmwareTarget board;
        board.set_installed_version(QStringLiteral("X Y F1.75"));
        board.add_image(image, QStringLiteral("X Y F1.76"));
        board.set_check_status(forced);
        Firmware_KM470_Updater_TCP updater;
        updater.set_reboot_wait(1);
        TcpLink link(updater, board);
        QSignalSpy done(&updater, &Firmware_KM470_Updater_TCP::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        link.run();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{ok, code}));
        QCOMPARE(board.received_image(), image);
        QCOMPARE(board.installed_version(), installed);
    }

    // A byte changed on its way fails the board's check of the image CRC.
    void tcp_damaged_block()
    {
        QTemporaryDir dir;
        const QByteArray image = image_of(300, 9);
        zul_board::FirmwareTarget board;
        Firmware_KM470_Updater_TCP updater;
        TcpLink link(updater, board);
        link.on_the_way = [](int cmd, QByteArray &data) {
            if (cmd == 4 && data.startsWith(QByteArray::fromHex("000040")))
                data[10] = char(data[10] ^ 0x01);
        };
        QSignalSpy done(&updater, &Firmware_KM470_Updater_TCP::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        link.run();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0], (QVariantList{false, int(zul_board::check_image_crc)}));
    }

    // A board that falls silent: each updater sends the request again three times, then the
    // update fails; nothing is applied.
    void silence_ends_the_update_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("TCP") << true;
        QTest::newRow("serial") << false;
    }
    void silence_ends_the_update()
    {
        QFETCH(bool, tcp);
        const QByteArray image = image_of(300, 2);
        if (tcp) {
            QTemporaryDir dir;
            zul_board::FirmwareTarget board;
            board.add_image(image, QStringLiteral("X Y F1.76"));
            Firmware_KM470_Updater_TCP updater;
            updater.set_answer_timeout(5);
            TcpLink link(updater, board);
            QSignalSpy done(&updater, &Firmware_KM470_Updater_TCP::firmwaring_complete);
            // The board answers the memory request, then nothing.
            link.on_the_way = [&board](int cmd, QByteArray &) { board.go_silent(cmd != 1); };
            updater.set_update_fw(write_image(dir, image), true);
            updater.start_update();
            link.run();
            QTRY_VERIFY((link.run(), done.size() == 1));
            QCOMPARE(done[0], (QVariantList{false, zul_update_error_no_answer}));
            QCOMPARE(board.applied_count(), 0);
            return;
        }
        SerialRun run(image);
        run.updater.set_command_timeout(5);
        run.start();
        run.link.run(3);
        run.board.go_silent(true);
        QVERIFY(run.link.run_until(run.done));
        QCOMPARE(run.done[0], (QVariantList{false, zul_update_error_no_answer}));
        QCOMPARE(run.board.applied_count(), 0);
        QVERIFY(!run.updater.is_active());
    }

    // The same image again: the board says it is the running one.
    void tcp_same_image()
    {
        QTemporaryDir dir;
        const QByteArray image = image_of(100, 1);
        zul_board::FirmwareTarget board;
        board.add_image(image, QStringLiteral("X Y F1.76"));
        board.set_installed_version(QStringLiteral("X Y F1.76"));
        Firmware_KM470_Updater_TCP updater;
        TcpLink link(updater, board);
        QSignalSpy log(&updater, &Firmware_KM470_Updater_TCP::add_text_to_log_update);
        QSignalSpy done(&updater, &Firmware_KM470_Updater_TCP::firmwaring_complete);
        updater.set_update_fw(write_image(dir, image), true);
        updater.start_update();
        link.run();
        QCOMPARE(done[0], (QVariantList{false, 3}));
        QCOMPARE(log.last()[0].toString(), QStringLiteral("UPDATE_APP_IS_ACTUAL"));
    }

    void serial_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("forced");
        QTest::addColumn<bool>("short_check");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("installed");
        QTest::newRow("one packet") << 30 << -1 << false << true << 0 << "X Y F1.76";
        QTest::newRow("many packets") << 1000 << -1 << false << true << 0 << "X Y F1.76";
        QTest::newRow("check fails") << 1000 << 4 << false << false << 4 << "X Y F1.75";
        QTest::newRow("check without status")
            << 200 << -1 << true << false << zul_update_error_short_answer << "X Y F1.75";
    }

    // Talmirfix over the AT line: the end byte overwrites the last byte, which the image CRC
    // leaves out, so the board's check passes and the image is known by its other bytes.
    void serial()
    {
        QFETCH(int, size);
        QFETCH(int, forced);
        QFETCH(bool, short_check);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(QString, installed);
        SerialRun run(image_of(size, 3), 0x00020000);
        run.board.set_installed_version(QStringLiteral("X Y F1.75"));
        run.board.set_check_status(forced);
        run.board.set_check_answer_short(short_check);
        run.start();
        QVERIFY(run.link.run_until(run.done));
        QCOMPARE(run.done.size(), 1);
        QCOMPARE(run.done[0], (QVariantList{ok, code}));
        QCOMPARE(run.board.received_image().left(size - 1), run.image.left(size - 1));
        QCOMPARE(run.board.installed_version(), installed);
        QCOMPARE(run.board.applied_count(), ok ? 1 : 0);
    }

    // A lost answer: the command goes again after the interval and the update still ends with
    // the right image.
    void serial_lost_answers()
    {
        SerialRun run(image_of(400, 7));
        run.updater.set_command_timeout(20);
        run.start();
        // The reset gets no answer the first time.
        run.link.run(1);
        run.board.silence(1);
        QVERIFY(run.link.run_until(run.done));
        QCOMPARE(run.done[0], (QVariantList{true, 0}));
        QCOMPARE(run.board.installed_version(), QStringLiteral("X Y F1.76"));
        QCOMPARE(run.board.received_image().left(399), run.image.left(399));
        QCOMPARE(run.link.commands.count("D5"), 2);
    }

    // Interrupted: the stored-header check finds this update's header, asks which block the
    // board needs and goes on from there to a good image.
    void serial_resume_from_stored_header()
    {
        SerialRun run(image_of(1200, 11));
        run.start();
        // The link breaks after a few data packets.
        run.link.run(8);
        run.link.pending.clear();
        run.updater.same_data();
        QVERIFY(run.link.run_until(run.done));
        QCOMPARE(run.done[0], (QVariantList{true, 0}));
        QCOMPARE(run.board.installed_version(), QStringLiteral("X Y F1.76"));
        // Continued after the last packet the board took (sequence 6), not started again.
        const int asked = run.link.commands.indexOf("D4ffff80");
        QVERIFY(asked > 0);
        QVERIFY(run.link.commands.at(asked + 1).startsWith("D400076000e0"));
        QCOMPARE(run.link.commands.count("DA"), 1);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareBoardUpdates)
#include "test_firmware_board_updates.moc"
