// The modem board page's firmware operations against the board simulator: the serial
// updater's commands inside "AT+USER.10=", the update codes of the TCP protocol, and the
// refusal of a file that cannot be used.

#include "modem/meta_types.h"
#include "tests/modem/board_rig.h"
#include "tests/modem/firmware_test_support.h"

#include <QSignalSpy>

class TestFirmwarePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { register_modem_meta_types(); }

    // Each command of the serial updater goes out as one AT line; the board's whole answer
    // comes back to the updater, and the update runs to its end.
    void serial_commands_travel_in_the_at_line()
    {
        BoardRig rig(false);
        if (!rig.ok())
            QSKIP("socat is not available");
        const QByteArray image = image_of(120);
        rig.board->firmware.add_image(image, QStringLiteral("KM-470 ZUL F1.76"));
        rig.page.serial_firmware_updater()->set_check_wait(5);
        rig.connect_board();
        QVERIFY(rig.read_done());
        QSignalSpy log(&rig.page, &KM470Wgt::add_text_to_log_update);
        QSignalSpy progress(&rig.page, &KM470Wgt::progress_changed);
        QSignalSpy disconnect(&rig.page, &KM470Wgt::disconnect_from_km470);
        const int before = rig.board->commands.size();
        rig.page.update_fw_file_choosed(write_image(rig.dir, image));
        QTRY_COMPARE_WITH_TIMEOUT(disconnect.size(), 1, 10000);

        const QStringList sent = rig.board->commands.mid(before);
        QCOMPARE(sent.mid(0, 3), (QStringList{"AT+USER.10=DA", "AT+USER.10=D5", "AT+USER.10=D4000120"}));
        QVERIFY(sent.at(3).startsWith(QStringLiteral("AT+USER.10=D4000240")));
        QCOMPARE(sent.filter(QStringLiteral("AT+USER.10=")).size(), sent.size());
        QCOMPARE(sent.last(), QStringLiteral("AT+USER.10=D8"));
        QCOMPARE(rig.prompts.messages(),
                 QStringList{"Прошивка произведена успешно. Переподключите устройство."});
        QCOMPARE(ints(progress).last(), 100);
        QVERIFY(texts(log).contains(QStringLiteral("Применение прошивки.")));
        QCOMPARE(rig.board->firmware.installed_version(), QStringLiteral("KM-470 ZUL F1.76"));
    }

    // While an update runs over TCP only update requests go out; a damaged reply to the
    // header is logged and leaves the update waiting.
    void tcp_update_codes()
    {
        BoardRig rig(true);
        QVERIFY(rig.ok());
        rig.connect_board();
        QVERIFY(rig.read_done());
        rig.board->spoiled.insert(3);
        QSignalSpy log(&rig.page, &KM470Wgt::add_text_to_log_update);
        QSignalSpy start_stop(&rig.page, &KM470Wgt::ZUL_firmwaring_start_stop);
        const int before = rig.board->tcp_requests.size();
        rig.page.update_fw_file_choosed(write_image(rig.dir, image_of(100)));
        QTRY_VERIFY(texts(log).contains(QStringLiteral("Ошибка записи заголовка. Код ответа: 3")));
        QTest::qWait(100);
        QList<int> codes;
        for (const BoardRequest &r : rig.board->tcp_requests.mid(before))
            codes << r.code;
        QCOMPARE(codes, (QList<int>{1, 2, 3}));
        QCOMPARE(start_stop.size(), 1);
        QVERIFY(rig.page.firmware_control()->updating());
        QVERIFY(rig.prompts.shown.isEmpty());
    }

    // A file that cannot be read starts nothing: a box names it and the link stays.
    void unusable_file_keeps_the_link()
    {
        BoardRig rig(true);
        QVERIFY(rig.ok());
        rig.connect_board();
        QVERIFY(rig.read_done());
        QSignalSpy start_stop(&rig.page, &KM470Wgt::ZUL_firmwaring_start_stop);
        QSignalSpy disconnect(&rig.page, &KM470Wgt::disconnect_from_km470);
        const int before = rig.board->tcp_requests.size();
        const QString missing = rig.dir.filePath(QStringLiteral("missing.bin"));
        rig.page.update_fw_file_choosed(missing);
        QTest::qWait(50);
        QCOMPARE(rig.board->tcp_requests.size(), before);
        QCOMPARE(rig.prompts.shown.size(), 1);
        QVERIFY(rig.prompts.shown[0].text.contains(missing));
        QCOMPARE(start_stop.size(), 1);
        QCOMPARE(start_stop[0][0].toBool(), false);
        QCOMPARE(disconnect.size(), 0);
        QVERIFY(rig.page.is_connected());
    }
};

QTEST_MAIN(TestFirmwarePage)
#include "test_firmware_page.moc"
