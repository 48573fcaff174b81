// The modem board's firmware update in the main window, against the board simulator over a
// pseudo-terminal and over TCP: the offer after a read, an image chosen on the firmware tab,
// a failed check, and a disconnection in the middle of a serial update.

#include "modem/meta_types.h"
#include "modem/update_zul_wgt.h"
#include "tests/app/board_road.h"
#include "tests/app/screenshot.h"
#include "tests/support/zip_writer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>
#include <functional>

namespace {

const QString old_version = QStringLiteral("KM-470 ZUL F1.75");
const QString new_version = QStringLiteral("KM-470 ZUL F1.76");

QByteArray image_bytes(int size)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 11 + 5) & 0xFF);
    return out;
}

// Records, when a result box is shown, what the window showed at that moment.
class WatchingPrompt : public ScriptedPrompt
{
public:
    std::function<void()> on_message = [] {};
    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override
    {
        on_message();
        ScriptedPrompt::message(parent, icon, title, text);
    }
};

// The window, the board and the way between them, the board holding a newer image.
struct FirmwareRoad : BoardRoad
{
    WatchingPrompt prompts; // replaces the rig's boxes
    QString log_seen; // the firmware tab's log before the disconnection cleared it

    explicit FirmwareRoad(bool over_tcp) : BoardRoad(over_tcp) { }

    bool open(const QByteArray &image)
    {
        if (!BoardRoad::open(old_version.toLatin1()))
            return false;
        board().firmware.add_image(image, new_version);
        watch_progress();
        page->tcp_protocol()->firmware_updater()->set_reboot_wait(10);
        page->serial_firmware_updater()->set_check_wait(10);
        QObject::connect(w->modem_firmware_page()->log_view(), &QTextEdit::textChanged, [this] {
            const QString text = w->modem_firmware_page()->log_view()->toPlainText();
            if (!text.isEmpty())
                log_seen = text;
        });
        return true;
    }
    // The highest value the status bar's progress bar showed.
    int progress_seen = 0;
    void watch_progress()
    {
        for (QProgressBar *bar : w->statusBar()->findChildren<QProgressBar *>())
            QObject::connect(bar, &QProgressBar::valueChanged,
                             [this](int v) { progress_seen = qMax(progress_seen, v); });
    }
    QString package_path() const { return app_file_path(QStringLiteral("zul_updates.dat")); }
    QString write_file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = app_file_path(name);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }
};

} // namespace

class TestModemFirmwareRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { register_modem_meta_types(); }

    void offered_update_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("over a pseudo-terminal") << false;
        QTest::newRow("over TCP") << true;
    }

    // A read finds a newer image in the package and asks; "Да" runs the update to its end: the
    // progress reaches the status bar and the lines the firmware tab, the link is closed before
    // the result box, and the board comes back with the new version and nothing to offer.
    void offered_update()
    {
        QFETCH(bool, tcp);
        const QByteArray image = image_bytes(tcp ? 1000 : 300);
        FirmwareRoad road(tcp);
        if (!road.open(image))
            QSKIP("socat is not available");
        QVERIFY(write_zip(road.package_path(), {{"zul_1_76_0_0", image}}));
        road.prompts.answer_question(QMessageBox::Yes);
        int boxes_at_disconnect = -1;
        connect(road.page, &KM470Wgt::disconnect_from_km470, this,
                [&] { boxes_at_disconnect = road.prompts.shown.size(); });
        bool update_tab_current = false;
        connect(road.page, &KM470Wgt::ZUL_firmwaring_start_stop, this, [&](bool started) {
            if (started && tcp) {
                road.w->resize(1100, 700);
                road.w->show();
                save_shot(*road.w, "modem_firmware_tab.png");
            }
            if (started)
                update_tab_current
                    = road.w->modem_board_tabs()->currentWidget() == road.w->modem_firmware_page()
                      && !road.w->modem_board_tabs()->isTabEnabled(0)
                      && !road.w->modem_firmware_page()->update_button()->isEnabled();
        });

        road.connect_board();
        WAIT_COMPARE_WITH_TIMEOUT(road.prompts.count(ScriptedPrompt::Kind::Message), 1, 20000);
        QCOMPARE(road.prompts.shown[0].kind, ScriptedPrompt::Kind::Question);
        QCOMPARE(road.prompts.shown[0].text,
                 QStringLiteral("Доступна новая прошивка ЗУЛ версии 1.76. Текущая версия: 1.75. Обновить?"));
        QCOMPARE(road.prompts.shown[1].title, QStringLiteral("Прошивка ЗУЛ-1"));
        QCOMPARE(road.prompts.shown[1].text,
                 QStringLiteral("Прошивка произведена успешно. Переподключите устройство."));
        QCOMPARE(boxes_at_disconnect, 1);
        QCOMPARE(road.progress_seen, 100);
        QVERIFY(update_tab_current);
        QVERIFY(road.log_seen.contains(QStringLiteral("Файл с прошивкой: ")));
        QVERIFY(road.log_seen.contains(QStringLiteral("zul_1_76_0_0")));
        QVERIFY(road.log_seen.contains(QStringLiteral("Проверка CRC после прошивки.")));
        QCOMPARE(road.board().firmware.received_image().left(image.size() - 1), image.left(image.size() - 1));
        QCOMPARE(road.board().firmware.installed_version(), new_version);
        WAIT_VERIFY(!road.page->is_connected());
        QCOMPARE(road.w->modem_board_tabs()->currentIndex(), 0);
        QVERIFY(road.w->modem_board_tabs()->isTabEnabled(0));
        QVERIFY(road.w->modem_firmware_page()->update_button()->isEnabled());
        QVERIFY(!QFileInfo::exists(app_file_path(QStringLiteral("zul_updates"))));

        road.connect_board();
        WAIT_COMPARE_WITH_TIMEOUT(road.page->version_label()->text(), new_version, 10000);
        QTest::qWait(200);
        QCOMPARE(road.prompts.count(ScriptedPrompt::Kind::Question), 1);
        QCOMPARE(road.prompts.count(ScriptedPrompt::Kind::Message), 1);
    }

    void chosen_file_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("check_status");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("version_after");
        QTest::newRow("serial") << false << -1 << "Прошивка произведена успешно. Переподключите устройство."
                                << new_version;
        QTest::newRow("TCP") << true << -1 << "Прошивка произведена успешно. Переподключите устройство."
                             << new_version;
        QTest::newRow("TCP, check fails") << true << 4 << "Прошивка не удалась. Код ошибки: 4" << old_version;
        QTest::newRow("serial, check fails")
            << false << 4 << "Прошивка не удалась. Код ошибки: 4" << old_version;
    }

    // A file chosen on the firmware tab starts the update the same way; a failed check shows
    // its code.
    void chosen_file()
    {
        QFETCH(bool, tcp);
        QFETCH(int, check_status);
        QFETCH(QString, result);
        QFETCH(QString, version_after);
        const QByteArray image = image_bytes(200);
        FirmwareRoad road(tcp);
        if (!road.open(image))
            QSKIP("socat is not available");
        road.board().firmware.set_check_status(check_status);
        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        QVERIFY(road.w->modem_board_tabs()->isTabEnabled(1));
        const QString path = road.write_file(QStringLiteral("board.bin"), image);
        road.prompts.answer_file_name(path);
        QTest::mouseClick(road.w->modem_firmware_page()->update_button(), Qt::LeftButton);
        WAIT_COMPARE_WITH_TIMEOUT(road.prompts.count(ScriptedPrompt::Kind::Message), 1, 20000);
        QCOMPARE(road.prompts.messages(), QStringList{result});
        QVERIFY(road.log_seen.contains(QStringLiteral("Выбран файл: ") + path));
        WAIT_VERIFY(!road.page->is_connected());
        road.connect_board();
        WAIT_COMPARE_WITH_TIMEOUT(road.page->version_label()->text(), version_after, 10000);
    }

    void close_during_an_update_asks_first_data() { add_close_rows(); }

    // The window closed while the board's update runs: it asks as for a meter's update. "Нет"
    // lets the update end whole with its box; "Да" closes with the update ended, no result
    // shown and the board on its old firmware.
    void close_during_an_update_asks_first()
    {
        QFETCH(bool, tcp);
        QFETCH(bool, agree);
        const QByteArray image = image_bytes(200);
        FirmwareRoad road(tcp);
        if (!road.open(image))
            QSKIP("the board cannot be reached");
        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        road.prompts.answer_file_name(road.write_file(QStringLiteral("board.bin"), image));
        QTest::mouseClick(road.w->modem_firmware_page()->update_button(), Qt::LeftButton);
        QVERIFY(road.page->is_updating());

        road.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(road.w->close(), agree);
        QCOMPARE(
            questions_asked(road.prompts),
            QStringList{"Обновление прошивки | Идёт обновление прошивки. Прервать его и закрыть программу?"});
        if (!agree) {
            WAIT_COMPARE_WITH_TIMEOUT(road.prompts.messages(),
                                      QStringList{"Прошивка произведена успешно. Переподключите устройство."},
                                      20000);
            QCOMPARE(road.board().firmware.installed_version(), new_version);
            return;
        }
        WAIT_VERIFY(!road.page->is_connected());
        QVERIFY(!road.page->is_updating());
        QVERIFY(!road.page->serial_firmware_updater()->is_active());
        QCOMPARE(road.prompts.messages(), QStringList());
        QCOMPARE(road.board().firmware.applied_count(), 0);
    }

    void reboot_drops_the_link_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("serial") << false;
        QTest::newRow("TCP") << true;
    }

    // The board restarts into the new image and the link goes down during the updater's
    // closing wait: the success box is still shown, once, and the link is not closed again.
    void reboot_drops_the_link()
    {
        QFETCH(bool, tcp);
        const QByteArray image = image_bytes(200);
        FirmwareRoad road(tcp);
        if (!road.open(image))
            QSKIP("socat is not available");
        road.page->tcp_protocol()->firmware_updater()->set_reboot_wait(200);
        road.page->serial_firmware_updater()->set_check_wait(200);
        bool dropped = false;
        const auto drop = [&] {
            if (dropped)
                return;
            dropped = true;
            QTimer::singleShot(0, road.w, [&] { road.w->connections()->btnConnectToDeviceClicked(false); });
        };
        connect(road.page->tcp_protocol()->firmware_updater(), &Firmware_KM470_Updater_TCP::send_data_to_zul,
                this, [&](KM470_TCP_Requests cmd, QByteArray) {
                    if (cmd == RequestReboot)
                        drop();
                });
        connect(road.page->serial_firmware_updater(), &Firmware_KM470_Updater::signal_write_data_to_tavro4, this,
                [&](QByteArray command) {
                    if (command == "D8")
                        drop();
                });
        QSignalSpy closes(road.page, &KM470Wgt::disconnect_from_km470);
        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        road.prompts.answer_file_name(road.write_file(QStringLiteral("board.bin"), image));
        QTest::mouseClick(road.w->modem_firmware_page()->update_button(), Qt::LeftButton);
        WAIT_COMPARE_WITH_TIMEOUT(road.prompts.count(ScriptedPrompt::Kind::Message), 1, 20000);
        QVERIFY(dropped);
        QCOMPARE(road.prompts.messages(),
                 QStringList{QStringLiteral("Прошивка произведена успешно. Переподключите устройство.")});
        QTest::qWait(300);
        QCOMPARE(road.prompts.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(closes.size(), 0);
        QVERIFY(!road.page->is_connected());
        QVERIFY(road.w->modem_board_tabs()->isTabEnabled(0));
        QVERIFY(road.w->modem_firmware_page()->update_button()->isEnabled());
    }

    // The link goes down in the middle of a serial update: the updater stops, and the board
    // that comes back gets only the read, no leftover firmware commands.
    void disconnect_stops_serial_update()
    {
        const QByteArray image = image_bytes(6000);
        FirmwareRoad road(false);
        if (!road.open(image))
            QSKIP("socat is not available");
        Firmware_KM470_Updater *updater = road.page->serial_firmware_updater();
        updater->set_command_timeout(30);
        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        const QString path = road.write_file(QStringLiteral("board.bin"), image);
        road.prompts.answer_file_name(path);
        const auto firmware_lines
            = [&] { return road.board().commands.filter(QStringLiteral("AT+USER.10=")).size(); };
        QTest::mouseClick(road.w->modem_firmware_page()->update_button(), Qt::LeftButton);
        WAIT_VERIFY_WITH_TIMEOUT(firmware_lines() >= 5, 10000);
        road.board().firmware.go_silent(true);
        QTest::qWait(100); // a repeat or two of the unanswered command
        road.w->connections()->btnConnectToDeviceClicked(false);
        WAIT_VERIFY(!road.page->is_connected());
        QVERIFY(!updater->is_active());
        QSignalSpy sent(updater, &Firmware_KM470_Updater::signal_write_data_to_tavro4);
        QTest::qWait(150);
        QCOMPARE(sent.size(), 0);

        road.board().firmware.go_silent(false);
        const int before = firmware_lines();
        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        QTest::qWait(150);
        QCOMPARE(firmware_lines(), before);
        QCOMPARE(road.page->version_label()->text(), old_version);
    }

    void board_closes_the_tcp_link_data()
    {
        QTest::addColumn<bool>("during_update");
        QTest::newRow("during the read") << false;
        QTest::newRow("during a firmware update") << true;
    }

    // The board closes its TCP link: the connection ends as on a disconnect, the page and the
    // firmware tab are usable again, and a new connection reads the board in full.
    void board_closes_the_tcp_link()
    {
        QFETCH(bool, during_update);
        const QByteArray image = image_bytes(6000);
        FirmwareRoad road(true);
        if (!road.open(image))
            QSKIP("no loopback port");
        QPushButton &button = road.r.connect_button();
        road.connect_board();
        if (during_update) {
            WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
            const QString path = road.write_file(QStringLiteral("board.bin"), image);
            road.prompts.answer_file_name(path);
            QSignalSpy started(road.page, &KM470Wgt::ZUL_firmwaring_start_stop);
            QTest::mouseClick(road.w->modem_firmware_page()->update_button(), Qt::LeftButton);
            WAIT_VERIFY_WITH_TIMEOUT(!started.isEmpty() && started.first().first().toBool(), 10000);
            QVERIFY(!road.w->modem_firmware_page()->update_button()->isEnabled());
        } else {
            WAIT_VERIFY_WITH_TIMEOUT(road.page->is_connected(), 10000);
        }
        road.board().drop_tcp_client();

        WAIT_VERIFY_WITH_TIMEOUT(!road.page->is_connected(), 5000);
        WAIT_VERIFY(!road.w->connections()->km470_tcp());
        QVERIFY(!button.isChecked());
        QCOMPARE(button.text(), QStringLiteral("Соединение"));
        QVERIFY(road.w->modem_board_tabs()->isTabEnabled(0));
        QVERIFY(road.w->modem_firmware_page()->update_button()->isEnabled());

        road.connect_board();
        WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
        QCOMPARE(road.page->version_label()->text(), old_version);
    }
};

QTEST_MAIN(TestModemFirmwareRoad)
#include "test_modem_firmware_road.moc"
