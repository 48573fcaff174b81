// Firmware updates from the window against the standalone meter-sim over loopback TCP, its
// scripted firmware device behind the real DLMS tunnel: a database offer after the
// identification read, a talmirfix update from the firmware tab, and one that resumes after a
// lost answer and the reconnect it asks for; the status bar and the questions of a disconnect
// or a close while an update runs; the firmware tab's tool tip when it stays off.

#include "app/main_window.h"
#include "connection/device_connector_wgt.h"
#include "dlms/gurux_controller.h"
#include "firmware/widget_update_fw.h"
#include "tests/app/meter_road.h"
#include "tests/firmware/fw_test_support.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBrowser>
#include <QtTest>

namespace {

constexpr int update_timeout_ms = 30000;

// Every log line the page showed, across the clearing of its log by the disconnect.
struct PageLog
{
    QStringList lines;
    explicit PageLog(widget_update_fw *page)
    {
        auto *log = page->findChild<QTextBrowser *>("textBrowser_log");
        QObject::connect(log, &QTextBrowser::textChanged, [this, log] {
            const QStringList now = log->toPlainText().split('\n', Qt::SkipEmptyParts);
            if (!now.isEmpty())
                lines = now;
        });
    }
    bool contains(const QString &text) const
    {
        for (const QString &l : lines)
            if (l.mid(9) == text)
                return true;
        return false;
    }
    bool any_error() const
    {
        for (const QString &l : lines)
            if (l.contains(QStringLiteral("Ошибка")))
                return true;
        return false;
    }
};

bool reconnect_box_shown(const ScriptedPrompt &p)
{
    for (const auto &s : p.shown)
        if (s.title == QStringLiteral("Переподключение"))
            return true;
    return false;
}

} // namespace

class TestFirmwareEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void talmirfix_update_from_the_firmware_tab_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("lost_answer");
        QTest::newRow("to the restart") << 700 << false;
        // The meter takes a block but its answer is lost: the page reconnects and sends the
        // block again, which the device answers again.
        QTest::newRow("resumed after a lost answer") << 40000 << true;
    }
    void talmirfix_update_from_the_firmware_tab()
    {
        QFETCH(int, size);
        QFETCH(bool, lost_answer);
        TcpMeter meter("maker-7.6.fixture", {"--firmware", "--keep-state", "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        const QString image = rig.folder_dir.filePath("tl1377_new.bin");
        QVERIFY(write_file(image, patterned(size, 3)));
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        widget_update_fw *page = w.firmware_page();
        PageLog log(page);
        QSignalSpy reconnects(page, &widget_update_fw::signal_reconnect);

        w.set_using_service_password_update_fw(true);
        WAIT_VERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        w.meter_tabs().setCurrentIndex(TAB_FIRMWARE);
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Готов"), read_timeout_ms);
        // The link's answer time, short for the test.
        w.link()->set_tmr_wait_answer_interval(300);
        auto *button = page->findChild<QPushButton *>("pushButton_file_fw_update");
        QVERIFY(button->isEnabled());
        rig.prompts.answer_file_name(image);
        button->click();
        QVERIFY(page->is_firmwaring());
        WAIT_VERIFY_WITH_TIMEOUT(log.contains("Прошивка..."), update_timeout_ms);
        save_shot(w, "firmware-tab-during-update.png");
        if (lost_answer) {
            QVERIFY(meter.command("mute"));
            WAIT_COMPARE_WITH_TIMEOUT(reconnects.size(), 1, update_timeout_ms);
            QVERIFY(meter.command("speak"));
        }

        WAIT_VERIFY2_WITH_TIMEOUT(reconnect_box_shown(rig.prompts), qPrintable(log.lines.join('\n')),
                                  update_timeout_ms);
        if (lost_answer)
            QVERIFY(log.contains("Повторная отправка блока данных с помощью Talmirfix."));
        QVERIFY(log.contains("Проверка совпадения контрольной суммы"));
        QVERIFY(log.contains("Применение прошивки, перезапуск устройства"));
        QVERIFY2(!log.any_error(), qPrintable(log.lines.join('\n')));
        // The page asks the controller to close the line and returns to idle.
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), update_timeout_ms);
        QVERIFY(!page->is_firmwaring());
        QVERIFY(!w.is_tabs_locked());
    }

    void disconnect_or_close_during_an_update_data()
    {
        QTest::addColumn<bool>("close"); // else the panel's disconnect
        QTest::addColumn<bool>("agree");
        QTest::newRow("disconnect, Нет") << false << false;
        QTest::newRow("disconnect, Да") << false << true;
        QTest::newRow("close, Нет") << true << false;
    }
    // While an update runs, the status bar names it with its progress, not "Готов", and its
    // start is off; a disconnect or a close asks first: "Нет" leaves the update running to
    // its end, "Да" ends the link.
    void disconnect_or_close_during_an_update()
    {
        QFETCH(bool, close);
        QFETCH(bool, agree);
        // Paced, so that the update is still running when the user acts.
        TcpMeter meter("maker-7.6.fixture", {"--firmware", "--keep-state", "--delay", "5"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        const QString image = rig.folder_dir.filePath("tl1377_new.bin");
        QVERIFY(write_file(image, patterned(40000, 3)));
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        widget_update_fw *page = w.firmware_page();
        PageLog log(page);
        w.set_using_service_password_update_fw(true);
        WAIT_VERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        w.meter_tabs().setCurrentIndex(TAB_FIRMWARE);
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Готов"), read_timeout_ms);
        QSignalSpy status(page, &widget_update_fw::send_text_to_statusbar);
        QProgressBar *bar = w.statusBar()->findChild<QProgressBar *>();
        QVERIFY(bar);
        QSignalSpy bar_moves(bar, &QProgressBar::valueChanged);
        auto *button = page->findChild<QPushButton *>("pushButton_file_fw_update");
        rig.prompts.answer_file_name(image);
        button->click();
        WAIT_VERIFY_WITH_TIMEOUT(log.contains("Прошивка..."), update_timeout_ms);
        WAIT_VERIFY(w.state_text().startsWith(QStringLiteral("Обновление прошивки: ")));
        QVERIFY(!button->isEnabled());

        const int questions = rig.prompts.count(ScriptedPrompt::Kind::Question);
        rig.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
        if (close)
            QVERIFY(!w.close());
        else
            rig.connect_button().click();
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Question), questions + 1);
        QCOMPARE(rig.prompts.shown.last().title, QStringLiteral("Обновление прошивки"));
        QCOMPARE(rig.prompts.shown.last().text,
                 close ? QStringLiteral("Идёт обновление прошивки. Прервать его и закрыть программу?")
                       : QStringLiteral("Идёт обновление прошивки. Прервать его и отключиться?"));
        if (agree) {
            WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), update_timeout_ms);
            QVERIFY(!page->is_firmwaring());
            QVERIFY(!rig.connect_button().isChecked());
            QVERIFY(!reconnect_box_shown(rig.prompts));
            QVERIFY(!w.is_tabs_locked());
            return;
        }
        QVERIFY(rig.connect_button().isChecked());
        QVERIFY(page->is_firmwaring());
        WAIT_VERIFY2_WITH_TIMEOUT(reconnect_box_shown(rig.prompts), qPrintable(log.lines.join('\n')),
                                  update_timeout_ms);
        QVERIFY(log.contains("Применение прошивки, перезапуск устройства"));
        QVERIFY2(!log.any_error(), qPrintable(log.lines.join('\n')));
        // The progress the status named moved with the answers.
        QSet<QString> texts;
        for (const QList<QVariant> &args : status)
            texts.insert(args.at(0).toString());
        QVERIFY2(texts.size() >= 3, qPrintable(QStringList(texts.values()).join(" | ")));
        // ... and the window's progress bar with it.
        QSet<int> values;
        for (const QList<QVariant> &args : bar_moves)
            if (args.at(0).toInt() > 0 && args.at(0).toInt() < 100)
                values.insert(args.at(0).toInt());
        QVERIFY2(values.size() >= 3, qPrintable(QString::number(values.size())));
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), update_timeout_ms);
        QVERIFY(!w.is_tabs_locked());
    }

    void firmware_tab_says_why_it_is_off_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("service_password");
        QTest::addColumn<QString>("tip"); // empty: the tab is on
        QTest::newRow("maker's, no service password")
            << "maker-7.6.fixture" << false
            << "Обновление ПО открывает сервисный пароль при подключении с паролем высокого уровня";
        QTest::newRow("another maker's, service password")
            << "foreign.fixture" << true
            << "Счётчик другого производителя: обновление ПО через команды производителя недоступно";
        QTest::newRow("maker's, service password") << "maker-7.6.fixture" << true << "";
    }
    // At the high level the firmware tab opens with the service password of updates, on the
    // maker's meter only; left off, its tool tip says why.
    void firmware_tab_says_why_it_is_off()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, service_password);
        QFETCH(QString, tip);
        TcpMeter meter(fixture.toLatin1().constData());
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 48, "1234567812345678");
        MainWindow &w = rig.open();
        w.show();
        if (service_password)
            rig.panel().findChild<QLineEdit *>("service_password_field")
                ->setText(DeviceConnectorWgt::default_service_passwords().at(2));
        rig.connect_button().click();
        QVERIFY2(wait_until(
                     [&] {
                         return w.state_text() == QStringLiteral("Готов")
                                && !w.identification_reader()->transmitt() && !w.is_tabs_locked()
                                && !field(w, "le_meter_serial_number").isEmpty();
                     },
                     read_timeout_ms),
                 qPrintable(w.state_text()));
        QCOMPARE(w.meter_tabs().isTabEnabled(TAB_FIRMWARE), tip.isEmpty());
        QCOMPARE(w.meter_tabs().tabToolTip(TAB_FIRMWARE), tip);
    }

    void device_refusals_end_the_update_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("box");
        QTest::newRow("failed check") << QStringList{"--firmware-check", "5"}
                                      << "Ошибка обновления. Код результата обновления: 5";
        QTest::newRow("block refused for ever") << QStringList{"--firmware-refuse", "4:7"}
                                                << "Ошибка обновления. Код результата обновления: 7";
    }
    // The device refuses: the update ends failed, no restart command goes out, the tabs are
    // unlocked, the keep-alive runs again and the line stays up for a second update.
    void device_refusals_end_the_update()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, box);
        TcpMeter meter("maker-7.6.fixture", QStringList{"--keep-state"} + args);
        QVERIFY(meter.port > 0);
        WindowRig rig;
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        const QString image = rig.folder_dir.filePath("tl1377_new.bin");
        QVERIFY(write_file(image, patterned(300, 3)));
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        widget_update_fw *page = w.firmware_page();
        PageLog log(page);
        QList<QByteArray> sent;
        connect(page, &widget_update_fw::signal_write_data_via_tavro4, this,
                [&](Info_Requesting_Data, QVariant bytes) { sent.append(bytes.toByteArray()); });
        w.set_using_service_password_update_fw(true);
        WAIT_VERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        w.meter_tabs().setCurrentIndex(TAB_FIRMWARE);
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Готов"), read_timeout_ms);
        auto *button = page->findChild<QPushButton *>("pushButton_file_fw_update");
        rig.prompts.answer_file_name(image);
        button->click();
        QVERIFY(page->is_firmwaring());

        WAIT_VERIFY_WITH_TIMEOUT(!page->is_firmwaring(), update_timeout_ms);
        WAIT_COMPARE(rig.prompts.messages().value(0), box);
        QVERIFY(log.contains(box));
        QVERIFY(!reconnect_box_shown(rig.prompts));
        QVERIFY(!log.contains("Применение прошивки, перезапуск устройства"));
        QVERIFY(!sent.contains(QByteArray::fromHex("DA16F9B2")));
        // The tabs come back on the hop after the box.
        WAIT_VERIFY(!w.is_tabs_locked());
        WAIT_VERIFY(w.link()->keep_alive_active());
        QTest::qWait(200);
        QVERIFY(w.state_text() != QStringLiteral("Отключено"));
        // A second update starts on the same line.
        const int before = sent.size();
        rig.prompts.answer_file_name(image);
        button->click();
        QVERIFY(page->is_firmwaring());
        WAIT_VERIFY(sent.size() > before);
    }

    void database_offer_after_reading_runs_a_differential_update()
    {
        WindowRig rig;
        const QByteArray old_image = patterned(600, 8);
        QByteArray new_image = old_image;
        new_image[300] = char(new_image[300] ^ 0x5A);
        const QString installed = rig.folder_dir.filePath("installed.bin");
        QVERIFY(write_file(installed, old_image));
        QVERIFY(write_firmware_database(rig.folder_dir.filePath("updates.db3"),
                                        {{"2.0.7.6", "2.0.7.7", old_image, new_image}}));
        TcpMeter meter("maker-7.6.fixture", {"--firmware-image", installed, "--keep-state"});
        QVERIFY(meter.port > 0);
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
        rig.prompts.answer_question(QMessageBox::Yes);
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        MainWindow &w = *rig.window;
        widget_update_fw *page = w.firmware_page();
        PageLog log(page);

        // The offer is asked after the read and the pair waits on the page.
        WAIT_VERIFY_WITH_TIMEOUT(page->is_firmwaring(), read_timeout_ms);
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Question), 1);
        QCOMPARE(rig.prompts.shown.first().text,
                 QStringLiteral("Доступна новая прошивка ПУ версии 7.7. Текущая версия: 7.6. Обновить?"));
        QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_FIRMWARE));
        QVERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        QVERIFY(!QFile::exists(rig.folder_dir.filePath("updates/tl2077_new.bin")));

        // The switch to the firmware tab reads again; the first answer of that reading sends the
        // first packet.
        WAIT_VERIFY2_WITH_TIMEOUT(reconnect_box_shown(rig.prompts), qPrintable(log.lines.join('\n')),
                                  update_timeout_ms);
        QVERIFY(log.contains("Применение прошивки, перезапуск устройства"));
        QVERIFY2(!log.any_error(), qPrintable(log.lines.join('\n')));
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), update_timeout_ms);
    }
};

QTEST_MAIN(TestFirmwareEndToEnd)
#include "test_firmware_end_to_end.moc"
