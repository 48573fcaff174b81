// The firmware update page with the scripted firmware device behind its signals: the file,
// bootloader, offered-image, database-pair and .2bin flows, missing answers, cancel,
// disconnect and the radio module's delivery-driven writing.

#include "common/app_folder.h"
#include "common/clock.h"
#include "common/scripted_prompt.h"
#include "firmware/fw_packets.h"
#include "firmware/widget_update_fw.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/hex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <algorithm>

using fw_device::ReplyKind;
using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// One page wired to one device the way the main window wires it to the link and the
// connection controller: packets go out, the device's replies come back as answers, empty
// answers or delivery notices; the controller's disconnect comes back to the page.
class PageRig
{
public:
    // The initialiser list follows the declaration order of the members, not the order written
    // here. The connections are made in the body, when every list the lambdas append to already
    // exists; the page's first log line is written before that, so tests find it in the log but
    // not in events.
    explicit PageRig(int mode = 0, bool radio_device = false)
        : app(folder.path()), device(radio_device), page(mode)
    {
        // The tab number comes back in the lock and unlock events, so a radio page logs "unlock 1"
        // and a meter page "unlock 7". Tests that compare events rely on this pairing with the
        // mode.
        page.set_tab_index(mode == 3 ? 1 : 7);
        // Short waits keep the tests quick, yet long enough to be measured: the delivery test
        // checks that at least these 20 ms pass before the reconnect box.
        page.set_restart_wait_ms(20);
        page.set_delayed_start_interval_ms(20);
        page.set_version_communication_soft_raw("1.3.7.0");
        page.set_meter_number("4711");
        // The page has two ways out. Packets from this signal are marked as tunnel packets and
        // keep their request id; those from the pseudo-HDLC signal below are marked false with id
        // 0. Both enter one queue, so the order of sending is kept across the two.
        QObject::connect(&page, &widget_update_fw::signal_write_data_via_tavro4,
                         [this](Info_Requesting_Data id, const QVariant &v) {
                             queue({true, int(id), v.toByteArray()});
                         });
        QObject::connect(&page, &widget_update_fw::signal_write_data_to_tavro4_pseudo_hdlc,
                         [this](const QByteArray &b) {
                             queue({false, 0, b});
                         });
        // All side effects of the page go into one list of strings, so a single comparison checks
        // both what happened and in which order, for instance that the keep-alive stops before the
        // tab is locked.
        QObject::connect(&page, &widget_update_fw::signal_disable_tab_kn, [this](bool on, int tab) {
            events.append(QStringLiteral("%1 %2").arg(on ? "lock" : "unlock").arg(tab));
        });
        QObject::connect(&page, &widget_update_fw::signal_reconnect,
                         [this](bool) { events.append("reconnect"); });
        QObject::connect(&page, &widget_update_fw::signal_stop_keep_alive,
                         [this] { events.append("stop keep-alive"); });
        QObject::connect(&page, &widget_update_fw::signal_start_keep_alive,
                         [this] { events.append("start keep-alive"); });
        QObject::connect(&page, &widget_update_fw::signal_timer_disconnect_start,
                         [this](int ms) { events.append(QStringLiteral("disconnect in %1").arg(ms)); });
        QObject::connect(&page, &widget_update_fw::last_path_update_fw_file_changed,
                         [this](const QString &f) { events.append("folder " + f); });
        // The connection controller closes the line and tells the page (queued in the window).
        QObject::connect(
            &page, &widget_update_fw::signal_disconnect, &page,
            [this] {
                // Runs only when the event loop turns, so tests wait for this entry with
                // QTRY_VERIFY. It is appended before the slot is called, which is why "disconnect"
                // stands ahead of the "unlock" that the slot causes.
                events.append("disconnect");
                page.slot_disconnect();
            },
            Qt::QueuedConnection);
        // QProgressBar emits valueChanged only on a real change, so setting the same percentage
        // twice leaves one entry here.
        QObject::connect(progress(), &QProgressBar::valueChanged,
                         [this](int p) { progress_values.append(p); });
    }

    // sent is the full history and is not cleared by the tests; outbox is the work still to be
    // handed to the device. Clearing outbox alone makes a packet look lost on the way while last()
    // still returns it.
    void queue(const SentPacket &p)
    {
        sent.append(p);
        outbox.push_back(p);
    }

    // Turns one device reply into the page call the link would make. An answer takes one of two
    // slots depending on radio_answers, and a delivery notice carries the bytes of the packet that
    // was sent, not bytes from the device.
    void deliver(const SentPacket &p, const fw_device::Reply &r)
    {
        switch (r.kind) {
        case ReplyKind::Answer:
            if (radio_answers)
                page.data_from_meter_recieved_byte_array(from_bytes(r.bytes));
            else
                page.data_from_meter_recieved(QVariant(from_bytes(r.bytes)));
            break;
        case ReplyKind::Empty: page.slot_read_empty_data_tavro4(); break;
        case ReplyKind::Delivered:
            page.packet_delivered_to_device_via_lumo(7, p.bytes, QStringLiteral("dl"));
            break;
        // Nothing is called and no timeout is simulated here; a test that wants the page to notice
        // the silence calls no_answer_from_meter or no_answer_from_module itself.
        case ReplyKind::Silence: break;
        }
    }

    // Replies can make the page queue further packets, so one call can carry an update to its end.
    // A small limit stops part way and leaves the update in flight, with the page's next packet
    // waiting in outbox; the default limit bounds an exchange that would not end by itself.
    int run(int limit = 100000)
    {
        return pump(
            outbox, device, [this](const SentPacket &p, const fw_device::Reply &r) { deliver(p, r); }, limit);
    }

    // The returned full path is what tests script as the file dialog's answer. The name may
    // contain a subfolder; tests that use one create it first.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        write_file(path, bytes);
        return path;
    }

    // Log lines without their time stamps.
    QStringList log() const
    {
        // A line starts with an eight-character time and a space, so "08:09:10 text" loses nine
        // characters and leaves "text". Empty lines are dropped, which makes a cleared log an
        // empty list rather than a list with one empty string.
        QStringList out;
        const QStringList lines
            = page.findChild<QTextBrowser *>("textBrowser_log")->toPlainText().split('\n');
        for (const QString &l : lines)
            if (!l.isEmpty())
                out.append(l.mid(9));
        return out;
    }
    QProgressBar *progress() const { return page.findChild<QProgressBar *>("progressBar"); }
    QPushButton *file_button() const { return page.findChild<QPushButton *>("pushButton_file_fw_update"); }
    QPushButton *bootloader_button() const { return page.findChild<QPushButton *>("btnBootloader"); }
    QByteArray last() const { return sent.isEmpty() ? QByteArray() : sent.last().bytes; }

    // The order of these members matters. The clock, the prompt and the application folder are
    // declared before the page because its constructor already stamps a log line and clears a
    // leftover folder; declared later, they would not be in place when it runs. The temporary
    // folder in turn precedes app, which takes its path.
    FakeClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30))};
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    ScopedAppFolder app;
    fw_device::FirmwareDevice device;
    widget_update_fw page;
    // Chooses the page slot for answers in deliver. It starts false even for a radio device, so
    // radio tests set it after building the rig and before the first run.
    bool radio_answers = false;
    std::deque<SentPacket> outbox;
    QList<SentPacket> sent;
    QStringList events;
    QList<int> progress_values;
};

} // namespace

// The tests share no state: every one builds its own page, all but the construction test through
// PageRig. The slots ending in _data supply the rows, and Qt Test runs the slot of the same name
// once for each row. A typical test scripts the file dialog, presses a button, pumps packets with
// run and then compares device, log, events and prompts.
class TestWidgetUpdateFw : public QObject
{
    Q_OBJECT

private slots:
    void construction_by_mode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("first_line");
        QTest::newRow("meter") << 0 << 3 << "Выберите файл с прошивкой для счетчика";
        QTest::newRow("radio module") << 3 << 4 << "Выберите файл с прошивкой для модуля Lumo";
    }
    void construction_by_mode()
    {
        QFETCH(int, mode);
        QFETCH(int, items);
        QFETCH(QString, first_line);
        QTemporaryDir app_dir;
        // The folder has to exist before the page is built, because the cleanup checked below
        // happens in the constructor. The file inside it shows that a folder with contents is
        // removed too, not just an empty one.
        QDir(app_dir.path()).mkpath("updates");
        write_file(app_dir.filePath("updates/tl1370_new.bin"), "x");
        ScopedAppFolder app(app_dir.path());
        FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(8, 9, 10)));
        widget_update_fw page(mode);
        // A leftover firmware folder goes at start.
        QVERIFY(!QDir(app_dir.filePath("updates")).exists());
        auto *combo = page.findChild<QComboBox *>("cmbChooseFwType");
        QCOMPARE(combo->count(), items);
        QCOMPARE(int(page.target()), mode);
        // The page is not shown in this test, so isVisible would be false for all its children.
        // isHidden tells whether a widget was hidden explicitly, which is the property wanted
        // here.
        QVERIFY(combo->isHidden());
        QVERIFY(page.findChild<QPushButton *>("btnBootloader")->isHidden());
        QVERIFY(page.findChild<QPushButton *>("pushButton_auto_update")->isHidden());
        // Comparing the whole text proves that the page writes exactly one line at start and takes
        // its time from the fake clock.
        QCOMPARE(page.findChild<QTextBrowser *>("textBrowser_log")->toPlainText(), "08:09:10 " + first_line);
        QCOMPARE(page.size(), QSize(801, 300));
    }

    void file_button_runs_a_talmirfix_update_to_the_reconnect_box_data()
    {
        QTest::addColumn<bool>("same_folder");
        QTest::newRow("new folder emitted") << false;
        QTest::newRow("same folder not emitted") << true;
    }
    void file_button_runs_a_talmirfix_update_to_the_reconnect_box()
    {
        QFETCH(bool, same_folder);
        PageRig rig;
        rig.device.set_check_answered_empty(true);
        const QByteArray image = patterned(250, 1);
        const QString path = rig.write("main.bin", image);
        // Setting the folder in advance has two effects checked below: the dialog opens there
        // instead of in the application folder, and choosing a file from it emits no folder
        // change.
        if (same_folder)
            rig.page.set_last_path_update_fw_file(rig.folder.path());
        rig.prompt.answer_file_name(path);
        rig.page.btn_file_fw_update_clicked();
        // Already true before anything is pumped: the click itself starts the exchange, and the
        // device has not seen a packet yet.
        QVERIFY(rig.page.is_firmwaring());
        rig.run();

        QCOMPARE(rig.prompt.shown.first().title, QStringLiteral("Выбор прошивки счетчика"));
        QCOMPARE(rig.prompt.shown.first().text, same_folder ? rig.folder.path() : application_dir_path());
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.device.restarts(), 1);
        QCOMPARE(rig.sent.first().bytes, hex("D6143C0000"));
        QCOMPARE(rig.sent.first().request_id, 280);
        // The full list pins the order of the steps. The header is asked for first; as the device
        // has none, the index is reset and the area cleared before the new header and the blocks
        // are written, and the restart comes only after the check.
        QCOMPARE(rig.log(),
                 QStringList({"Выберите файл с прошивкой для счетчика",
                              "Загрузка обновления прошивки с помощью Talmirfix", "Выбран файл: " + path,
                              "Запрос заголовка", "Заголовок отсутствует", "Сброс индекса обновлений",
                              "Очистка области для обновлений", "Запись заголовка прошивки", "Прошивка...",
                              "Запись завершающего блока", "Проверка совпадения контрольной суммы",
                              "Проверка совпадения контрольной суммы и перезапуск устройства",
                              "Применение прошивки, перезапуск устройства"}));
        // Only the first five values are compared, so a later return of the bar to 0 does not
        // matter here; that return is checked after the disconnect.
        QCOMPARE(rig.progress_values.mid(0, 5), QList<int>({25, 50, 74, 99, 100}));
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Переподключение"));
        // The disconnect is queued, so it is not in the list when run returns and needs a turn of
        // the event loop.
        QTRY_VERIFY(rig.events.contains("disconnect"));
        QStringList expected;
        if (!same_folder)
            expected << "folder " + rig.folder.path();
        // A completed update does not restart the keep-alive, since the link is closed instead.
        // The tab is unlocked only by the disconnect, so "unlock 7" has to be the last entry.
        expected << "stop keep-alive"
                 << "lock 7"
                 << "disconnect"
                 << "unlock 7";
        QCOMPARE(rig.events, expected);
        // The disconnect returns the page to idle; an update the device took is not said cut.
        QVERIFY(!rig.page.is_firmwaring());
        // After a completed update the disconnect empties the log. A disconnect in mid-update
        // keeps it and adds a line, as cancel_and_disconnect shows.
        QVERIFY(rig.log().isEmpty());
        QCOMPARE(rig.progress()->value(), 0);
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Переподключение"));
    }

    void update_in_flight_holds_its_start_data()
    {
        QTest::addColumn<bool>("cancel"); // else to the restart
        QTest::newRow("to the restart") << false;
        QTest::newRow("cancelled") << true;
    }
    // From its first packet to its end an update is the one exchange: its start buttons stay
    // off (a bootloader CRC arriving meanwhile does not turn them on), a second start asks for
    // no file and sends nothing, and the status names the update with a progress that moves.
    void update_in_flight_holds_its_start()
    {
        QFETCH(bool, cancel);
        PageRig rig;
        // On a meter page without this permission slot_stop_reading leaves the file button off, so
        // the check at the end would fail for a reason that has nothing to do with the update.
        rig.page.set_using_service_password_update_fw(true);
        QSignalSpy status(&rig.page, &widget_update_fw::send_text_to_statusbar);
        const QString path = rig.write("main.bin", patterned(2000, 1));
        rig.prompt.answer_file_name(path);
        rig.page.btn_file_fw_update_clicked();
        QVERIFY(rig.page.is_firmwaring());
        QVERIFY(!rig.file_button()->isEnabled());
        // The first four packets are the header read, reset, clear and header, so only four of
        // these eight can carry blocks. The 2000-byte image is therefore still being written
        // afterwards.
        rig.run(8);
        QVERIFY(rig.page.is_firmwaring());

        rig.page.set_crc_bootloader(hex("1234"));
        QVERIFY(!rig.file_button()->isEnabled());
        const int dialogs = rig.prompt.count(ScriptedPrompt::Kind::OpenFile);
        const int sent = rig.sent.size();
        // A file name is scripted although no dialog is expected. Without it, a dialog opened by
        // mistake would count as cancelled and send nothing, and the check on the number of
        // packets would prove less.
        rig.prompt.answer_file_name(path);
        rig.page.btn_file_fw_update_clicked();
        rig.page.btn_bootloader_update_clicked();
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::OpenFile), dialogs);
        QCOMPARE(rig.sent.size(), sent);
        QVERIFY(rig.page.is_firmwaring());

        if (cancel)
            rig.page.slot_stop_reading();
        else
            rig.run();
        // Cancelling makes the page idle at once, but after a restart the idle state comes with
        // the queued disconnect, so both rows wait here.
        QTRY_VERIFY(!rig.page.is_firmwaring());
        QVERIFY(rig.file_button()->isEnabled());
        QVERIFY(status.size() >= 3);
        QList<int> percents;
        const QRegularExpression text(QStringLiteral("^Обновление прошивки: (\\d+) %$"));
        for (const QList<QVariant> &args : status) {
            const QRegularExpressionMatch m = text.match(args.at(0).toString());
            QVERIFY2(m.hasMatch(), qPrintable(args.at(0).toString()));
            percents << m.captured(1).toInt();
        }
        QCOMPARE(percents.first(), 0);
        // Equal neighbours are allowed, steps back are not: 0, 3, 3, 7 passes and 0, 7, 3 fails.
        // This also means that the bar's return to 0 at the end must not be sent to the status bar
        // as a new percentage.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QVERIFY(percents.last() > 0);
    }

    void cancelled_file_dialog_changes_nothing()
    {
        PageRig rig;
        // No file name has been scripted, which stands for the user closing the dialog. The page
        // must then neither lock the tab nor stop the keep-alive.
        rig.page.btn_file_fw_update_clicked();
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(!rig.page.is_firmwaring());
        QVERIFY(rig.events.isEmpty());
    }

    void missing_answers_data()
    {
        QTest::addColumn<bool>("answer_between");
        QTest::newRow("two in a row stop") << false;
        QTest::newRow("an answer in between resets the count") << true;
    }
    void missing_answers()
    {
        QFETCH(bool, answer_between);
        PageRig rig;
        rig.device.set_check_answered_empty(true);
        rig.prompt.answer_file_name(rig.write("m.bin", patterned(250, 2)));
        rig.page.btn_file_fw_update_clicked();
        rig.run(5); // header read, reset, clear, header, first block
        // The reply to the fifth packet has already made the page queue a sixth. It is remembered
        // here and then dropped from outbox, so the device does not receive it and the page is
        // left waiting for its answer.
        const QByteArray pending = rig.last();
        rig.outbox.clear();
        rig.events.clear();

        rig.page.no_answer_from_meter();
        QCOMPARE(rig.events, QStringList({"reconnect"}));
        rig.page.proceed_firmwaring();
        // proceed_firmwaring stands for the completed reconnect: it sends the last packet again
        // byte for byte instead of starting over or skipping ahead.
        QCOMPARE(rig.last(), pending);
        QCOMPARE(rig.log().last(), QStringLiteral("Повторная отправка блока данных с помощью Talmirfix."));
        rig.events.clear();
        // This miss asks for another reconnect in both rows. What follows decides the outcome:
        // with no answer in between the next miss stops the update, while an answer sets the count
        // back and the next miss only counts as 1.
        rig.page.no_answer_from_meter();
        if (answer_between)
            rig.run(1); // the device answers the resent packet
        // When the device has answered, the page has queued a further packet; dropping it makes
        // the next miss belong to that packet.
        rig.outbox.clear();
        rig.page.no_answer_from_meter();
        if (answer_between) {
            QCOMPARE(rig.events, QStringList({"reconnect", "reconnect"}));
            QCOMPARE(rig.page.no_answer_count(), 1);
            return;
        }
        QCOMPARE(rig.log().last(), QStringLiteral("Таймаут. Проверьте связь и произведите переподключение к "
                                                  "счетчику. Прошивка остановлена."));
        // On giving up, the page unlocks the tab and asks for a disconnect 100 ms later instead of
        // resetting itself. The rig only records that request, so no disconnect reaches the page
        // in this test.
        QCOMPARE(rig.events, QStringList({"reconnect", "unlock 7", "disconnect in 100"}));
        QCOMPARE(rig.progress()->value(), 0);
        QCOMPARE(rig.page.no_answer_count(), 0);
        // In flight until the disconnect resets it.
        QVERIFY(rig.page.is_firmwaring());
    }

    void bootloader_gate_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("crc");
        QTest::addColumn<bool>("needed");
        // Both values have to match for the bootloader to be required; each of the other rows
        // changes just one of them, by one digit.
        QTest::newRow("3.9.6.2 with 34 E0") << QByteArray("3.9.6.2") << hex("34E0") << true;
        QTest::newRow("other crc") << QByteArray("3.9.6.2") << hex("34E1") << false;
        QTest::newRow("other version") << QByteArray("3.9.6.3") << hex("34E0") << false;
    }
    void bootloader_gate()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, crc);
        QFETCH(bool, needed);
        PageRig rig;
        // Page and device get the same constant so that the device can take the apply step, which
        // is verified by bootloader_applied at the end.
        rig.page.set_bootloader_constant(0x5AA5);
        rig.device.set_bootloader_constant(0x5AA5);
        rig.page.set_version_communication_soft_raw(version);
        rig.page.set_crc_bootloader(crc);
        // The three checks belong together: when the bootloader is needed its button appears, the
        // normal file button is blocked and the log says why. Otherwise all three are the other
        // way round.
        QCOMPARE(rig.bootloader_button()->isHidden(), !needed);
        QCOMPARE(rig.file_button()->isEnabled(), !needed);
        QCOMPARE(rig.log().last() == QStringLiteral("Требуется обновить бутлоадер"), needed);

        const QByteArray image = patterned(300, 9);
        rig.prompt.answer_file_name(rig.write("boot.btr", image));
        rig.page.btn_bootloader_update_clicked();
        QCOMPARE(rig.prompt.shown.first().title, QStringLiteral("Выбор прошивки бутлоадера ПУ"));
        QCOMPARE(rig.prompt.shown.first().text, application_dir_path());
        // The slot is called directly, even though the button is hidden in these rows. The dialog
        // still opens first, and the refusal comes as a message only after the file has been
        // chosen, before anything is sent.
        if (!needed) {
            QCOMPARE(rig.prompt.messages(), QStringList({"Прошивка бутлоадера не требуется"}));
            QVERIFY(rig.sent.isEmpty());
            return;
        }
        rig.run();
        QVERIFY(rig.device.bootloader_applied());
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QVERIFY(rig.log().contains("Загрузка обновления бутлоадера"));
        QCOMPARE(rig.log().last(), QStringLiteral("Применение бутлоадера, перезапуск устройства"));
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Переподключение"));
        // A reconnect after the apply sends nothing more.
        const int before = rig.sent.size();
        // While blocks are being written this call resends the last packet, as missing_answers
        // shows. Here it must send nothing, or the finished bootloader exchange would be taken up
        // again.
        rig.page.proceed_firmwaring();
        QCOMPARE(rig.sent.size(), before);
    }

    void two_bin_archive_from_the_file_button()
    {
        PageRig rig;
        const QByteArray old_image = patterned(300, 16);
        QByteArray new_image = old_image;
        new_image[100] = 'n';
        // A differential update builds on the image already installed, so the device must hold the
        // pair's old image. The "wrong base" row of failures_end_unlocked shows the refusal when
        // it does not.
        rig.device.set_installed_image(to_bytes(old_image));
        // The name has two dots on purpose: only the last suffix is removed to get the unpack
        // folder, giving "a.b" and not "a".
        const QString archive = rig.write("a.b.2bin", {});
        // The newer image is put into the archive first, so the order of the entries cannot be
        // what tells old from new; the file names are the only other difference offered.
        QVERIFY(write_zip(archive, {{"tl3713_y.bin", new_image}, {"tl3712_x.bin", old_image}}));
        rig.prompt.answer_file_name(archive);
        rig.page.btn_file_fw_update_clicked();
        // The folder is gone right after the click, before the device has received a packet, so
        // the update must work from images already read into memory.
        QVERIFY(!QDir(rig.folder.filePath("a.b")).exists());
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), new_image);
        QCOMPARE(rig.log().mid(1, 2),
                 QStringList({"Загрузка дифференцированного обновления прошивки с помощью "
                              "Talmirfix",
                              "Выбран файл: " + archive}));
        QCOMPARE(rig.progress_values.contains(100), true);
        QTRY_VERIFY(rig.events.contains("disconnect"));
    }

    void two_bin_archive_errors_clean_up_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("three images")
            << Entries{{"tl3712_a.bin", "1"}, {"tl3713_b.bin", "2"}, {"tl3714_c.bin", "3"}}
            << "Неверное количествой файлов прошивок в *.2bin-файле ";
        // In "tl37x2_a.bin" the fifth character is the x. The archive holds the right number of
        // images, so the name alone causes this error.
        QTest::newRow("fifth character not a digit") << Entries{{"tl37x2_a.bin", "1"}, {"tl3713_b.bin", "2"}}
                                                     << "Неизвестная версия прошивки в *.2bin-файле ";
        QTest::newRow("one image") << Entries{{"tl3712_a.bin", "1"}}
                                   << "Неверное количествой файлов прошивок в *.2bin-файле ";
    }
    void two_bin_archive_errors_clean_up()
    {
        QFETCH(Entries, entries);
        QFETCH(QString, text);
        PageRig rig;
        const QString archive = rig.folder.filePath("pair.2bin");
        QVERIFY(write_zip(archive, entries));
        rig.prompt.answer_file_name(archive);
        rig.page.btn_file_fw_update_clicked();
        QVERIFY(rig.sent.isEmpty());
        // The expected texts in the rows end with a space because the archive path is appended
        // directly to them.
        QCOMPARE(rig.log().last(), text + archive);
        // Every unpacked file is deleted and the folder removed, on the error paths too.
        QVERIFY(!QDir(rig.folder.filePath("pair")).exists());
    }

    void two_bin_archive_never_unpacks_into_a_folder_in_use()
    {
        PageRig rig;
        QDir(rig.folder.path()).mkdir("meter_display_presets");
        // The user's file has the same name as an archive entry. Unpacking over it would change
        // its contents and cleaning up afterwards would delete it, so the checks below catch
        // either.
        const QString own = rig.folder.filePath("meter_display_presets/tl3712_a.bin");
        write_file(own, "own preset");
        const QString archive = rig.folder.filePath("meter_display_presets.2bin");
        QVERIFY(write_zip(archive, {{"tl3712_a.bin", "1"}, {"tl3713_b.bin", "2"}}));
        rig.prompt.answer_file_name(archive);
        rig.page.btn_file_fw_update_clicked();
        QCOMPARE(rig.log().last(), "Ошибка при распаковке *.2bin файла" + archive);
        QVERIFY(rig.sent.isEmpty());
        QFile f(own);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("own preset"));
        // The second entry, tl3713_b.bin, must not be there either: the unpacking is refused as a
        // whole, not just for the name that collides.
        QCOMPARE(QDir(rig.folder.filePath("meter_display_presets")).entryList(QDir::Files),
                 QStringList({"tl3712_a.bin"}));
    }

    void offered_image_waits_for_proceed_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("notice"); // empty: none
        QTest::newRow("agreed") << QByteArray("1.3.7.9") << true << QString();
        QTest::newRow("7.9 long notice")
            << QByteArray("1.3.7.9") << false
            << "Требуется обновление программного обеспечения ПУ с целью приведения в "
               "соответствие требованиям минимального функционала (ПП РФ №890). Не "
               "отключать сетевое питание ПУ и не прерывать процесс обновления до "
               "автоматического рестарта ПУ.";
        QTest::newRow("8.0 short notice")
            << QByteArray("1.3.8.0") << false << "Требуется обновление программного обеспечения ПУ.";
    }
    void offered_image_waits_for_proceed()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, agreed);
        QFETCH(QString, notice);
        PageRig rig;
        rig.device.set_check_answered_empty(true);
        rig.page.set_version_communication_soft_raw(version);
        const QByteArray image = patterned(200, 3);
        const QString path = rig.write("tl1379_x.bin", image);
        // The path is passed in, so no dialog is involved. The update counts as in flight and
        // blocks the file button at once, but it sends nothing until proceed_firmwaring is called.
        rig.page.update_fw_emmidiatley(path, agreed);
        QVERIFY(rig.page.is_firmwaring());
        QVERIFY(rig.page.offered_update());
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(!rig.file_button()->isEnabled());
        QCOMPARE(rig.log().size(), notice.isEmpty() ? 1 : 2);
        if (!notice.isEmpty())
            QCOMPARE(rig.log().last(), notice);
        // An answer of another reading does not start it.
        rig.page.data_from_meter_recieved(QVariant(hex("0102")));
        QVERIFY(rig.sent.isEmpty());

        rig.page.proceed_firmwaring();
        QVERIFY(!rig.page.offered_update());
        // Checked before run, because the reconnect box at the end of the update would also be in
        // this list.
        QVERIFY(rig.prompt.shown.isEmpty()); // no file dialog
        QCOMPARE(rig.sent.first().bytes.left(2), hex("D614"));
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), image);
    }

    void database_pair_sends_its_first_packet_with_the_next_answer()
    {
        PageRig rig;
        const QByteArray old_image = patterned(300, 4);
        QByteArray new_image = old_image;
        new_image[10] = 'z';
        rig.device.set_installed_image(to_bytes(old_image));
        QDir(rig.folder.path()).mkdir("updates");
        const QString old_path = rig.write("updates/tl1370_old.bin", old_image);
        const QString new_path = rig.write("updates/tl1376_new.bin", new_image);
        // Unlike an offered single image, which waits for proceed_firmwaring, a pair waits for the
        // next answer of whatever kind. Both states count as in flight although nothing has been
        // sent.
        rig.page.update_fw_differencial(old_path, new_path, true);
        QVERIFY(rig.page.is_firmwaring());
        QVERIFY(rig.sent.isEmpty());
        QCOMPARE(rig.log().mid(1),
                 QStringList({"Выбран файл из БД: " + old_path, "Выбран файл из БД: " + new_path,
                              "Загрузка дифференцированного обновления прошивки с помощью Talmirfix"}));
        // Files and folder are removed while the update is still waiting for its start, so both
        // images have to be in memory by now.
        QVERIFY(!QFile::exists(old_path));
        QVERIFY(!QDir(rig.folder.filePath("updates")).exists());
        // A reconnect before the list started sends nothing either.
        rig.page.proceed_firmwaring();
        QVERIFY(rig.sent.isEmpty());

        // The content of the answer plays no part: it only shows that the line is free. Exactly
        // one packet may follow, since each further one waits for the reply to the one before.
        rig.page.data_from_meter_recieved(QVariant(QByteArray("any reading")));
        QCOMPARE(rig.sent.size(), 1);
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), new_image);
        QCOMPARE(rig.device.check_code(), 0);
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Переподключение"));
    }

    void database_pair_that_cannot_be_read()
    {
        PageRig rig;
        rig.page.update_fw_differencial(rig.folder.filePath("none_old.bin"),
                                        rig.folder.filePath("none_new.bin"), false);
        // With neither file readable the page is idle straight away, so there is no waiting update
        // left that a later answer could start.
        QVERIFY(!rig.page.is_firmwaring());
        QCOMPARE(rig.log().last(), "Ошибка при загрузке дифференциальной прошивки. Файлы: "
                                       + rig.folder.filePath("none_old.bin") + ", "
                                       + rig.folder.filePath("none_new.bin"));
    }

    void cancel_and_disconnect_data()
    {
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("cancel") << false;
        QTest::newRow("disconnect") << true;
    }
    void cancel_and_disconnect()
    {
        QFETCH(bool, disconnect);
        PageRig rig;
        rig.page.set_using_service_password_update_fw_rarer_measurer(true);
        auto *combo = rig.page.findChild<QComboBox *>("cmbChooseFwType");
        rig.prompt.answer_file_name(rig.write("c.bin", patterned(250, 5)));
        rig.page.btn_file_fw_update_clicked();
        // Four opening packets and two blocks, enough for the bar to leave 0, which the stopped
        // text needs for its percentage.
        rig.run(6);
        rig.outbox.clear();
        // Created only now, in mid-update, so that its removal can be credited to the cancel or
        // the disconnect and not to the page's start.
        QDir(rig.folder.path()).mkdir("updates");
        write_file(rig.folder.filePath("updates/x.bin"), "x");
        // The selection and the count of misses are both moved away from 0 here. Otherwise the
        // disconnect's reset, and the cancel's lack of one, could not be told apart below.
        combo->setCurrentIndex(2);
        rig.page.no_answer_from_meter();
        // Cleared after the miss, because that added a "reconnect" entry; from here on only
        // "unlock 7" is expected.
        rig.events.clear();
        const uint16_t sequence = rig.page.conversation().sequence_number();
        const int log_lines = rig.log().size();
        // Read before the update ends, since ending it puts the bar back to 0 while the message
        // still has to name the percentage reached.
        const int reached = rig.progress()->value();
        QVERIFY(reached > 0);

        if (disconnect)
            rig.page.slot_disconnect();
        else
            rig.page.slot_stop_reading();
        QVERIFY(!rig.page.is_firmwaring());
        QCOMPARE(rig.events, QStringList({"unlock 7"}));
        QCOMPARE(rig.progress()->value(), 0);
        QVERIFY(rig.file_button()->isEnabled());
        QVERIFY(!QDir(rig.folder.filePath("updates")).exists());
        if (disconnect) {
            // The link cut the update: said in a box, read while the tab is off, and kept as
            // the log's last line for the next time the tab opens.
            const QString stopped
                = QStringLiteral("Обновление прошивки остановлено на %1 %: связь с ПУ прервана.")
                      .arg(reached);
            const QString next = QStringLiteral("Следующий запуск начнёт обновление заново; ПУ может "
                                                "продолжить запись с уже принятого блока.");
            QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Обновление прошивки остановлено"));
            QCOMPARE(rig.prompt.shown.last().text, stopped + "\n" + next);
            QCOMPARE(rig.log().size(), log_lines + 1);
            QCOMPARE(rig.log().last(), stopped + " " + next);
            // A disconnect forgets the exchange: the sequence starts again at 1, and the last
            // packet and header addresses are emptied. With no last packet and no running update,
            // proceed_firmwaring below has nothing to resend.
            QCOMPARE(rig.page.conversation().sequence_number(), uint16_t(1));
            QVERIFY(rig.page.conversation().last_sent().isEmpty());
            QVERIFY(rig.page.conversation().header_addresses().isEmpty());
            QCOMPARE(rig.page.no_answer_count(), 0);
            QCOMPARE(combo->currentIndex(), 0);
            // The image stays; the update does not resume.
            QVERIFY(!rig.page.conversation().image().isEmpty());
            rig.page.proceed_firmwaring();
            QCOMPARE(rig.outbox.size(), size_t(0));
        } else {
            QCOMPARE(rig.log().size(), log_lines + 1);
            QCOMPARE(rig.log().last(), QStringLiteral("Отмена загрузки прошивки с помощью Talmirfix"));
            // Cancelling ends the update but leaves the conversation's sequence, the selected
            // target and the count of misses as they were; only a disconnect resets them.
            QCOMPARE(rig.page.conversation().sequence_number(), sequence);
            QCOMPARE(combo->currentIndex(), 2);
            QCOMPARE(rig.page.no_answer_count(), 1);
        }
        // Idle: answers are ignored.
        rig.page.data_from_meter_recieved(QVariant(hex("D400")));
        QCOMPARE(rig.outbox.size(), size_t(0));
    }

    void file_button_by_permission_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("permission");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("meter without permission") << 0 << false << false;
        QTest::newRow("meter with permission") << 0 << true << true;
        // The permission matters for the meter page only; the radio module page enables its button
        // without it.
        QTest::newRow("radio module without permission") << 3 << false << true;
    }
    void file_button_by_permission()
    {
        QFETCH(int, mode);
        QFETCH(bool, permission);
        QFETCH(bool, enabled);
        PageRig rig(mode);
        rig.page.set_using_service_password_update_fw(permission);
        // No update is running here. The call is used because it sets the controls anew, so the
        // button's state follows from mode and permission alone.
        rig.page.slot_stop_reading(); // enables the controls
        QCOMPARE(rig.file_button()->isEnabled(), enabled);
    }

    void log_lines_are_text_not_markup()
    {
        PageRig rig;
        // The name holds a tag and an entity. Read as markup, it would appear in the plain text as
        // "bold&.bin", so the comparison with the real path would fail.
        const QString path = rig.write("<b>bold</b>&amp;.bin", patterned(100, 1));
        rig.prompt.answer_file_name(path);
        rig.page.btn_file_fw_update_clicked();
        QVERIFY(rig.log().contains("Выбран файл: " + path));
        const QString html = rig.page.findChild<QTextBrowser *>("textBrowser_log")->toHtml();
        QVERIFY(!html.contains("<b>bold"));
    }

    // Every way an update can fail, on each page and target it applies to, against the
    // scripted device: no restart reaches it, the failure is shown with the device's code, no
    // tab stays locked, the keep-alive runs again and a second update starts.
    void failures_end_unlocked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown"); // the failure box, or the red log line when empty
        const QString code5 = "Ошибка обновления. Код результата обновления: 5";
        QTest::newRow("main controller, failed check") << 0 << 0 << "check" << code5;
        QTest::newRow("measuring chip, failed check") << 0 << 1 << "check" << code5;
        QTest::newRow("external module, failed check") << 0 << 2 << "check" << code5;
        QTest::newRow("radio module, failed check") << 3 << 3 << "check" << code5;
        // The code in the expected text is the status the device is told to give for the block,
        // here 2 and in the radio row 7, so the box must pass on the device's own value.
        QTest::newRow("main controller, block refused for ever")
            << 0 << 0 << "plain refused" << "Ошибка обновления. Код результата обновления: 2";
        QTest::newRow("radio module, block refused for ever")
            << 3 << 3 << "radio refused" << "Ошибка обновления. Код результата обновления: 7";
        QTest::newRow("database pair on another old image")
            << 0 << 0 << "wrong base" << "Прошивка на устройстве не совпадает с базовой версией обновления";
        QTest::newRow("image under the first block") << 0 << 0 << "short" << "";
        QTest::newRow("2bin that cannot be unpacked") << 0 << 0 << "bad 2bin" << "";
        QTest::newRow("empty database path") << 0 << 0 << "empty path" << "";
    }
    void failures_end_unlocked()
    {
        QFETCH(int, mode);
        QFETCH(int, target);
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        PageRig rig(mode, mode == 3);
        rig.radio_answers = mode == 3;
        const int tab = mode == 3 ? 1 : 7;
        // Only the meter page picks its target through the combo box. The permissions also matter
        // for the end of the test, where the file button has to be enabled again.
        if (mode == 0) {
            rig.page.set_using_service_password_update_fw(true);
            rig.page.set_using_service_password_update_fw_rarer_measurer(true);
            rig.page.findChild<QComboBox *>("cmbChooseFwType")->setCurrentIndex(target);
        }
        const QByteArray image = patterned(300, 9);
        QString path = rig.write("fw.bin", image);
        if (fault == "check") {
            rig.device.set_check_result(5);
        } else if (fault == "plain refused") {
            // Plain block writing is used only with this box unchecked; the status scripted on the
            // next line applies to those plain blocks.
            rig.page.findChild<QCheckBox *>("chkUseTalmirfix")->setChecked(false);
            rig.device.set_plain_block_status(1, 2, 1000);
        } else if (fault == "radio refused") {
            rig.device.refuse_block(3, 7, 1000);
        } else if (fault == "short") {
            rig.page.findChild<QCheckBox *>("chkUseTalmirfix")->setChecked(false);
            path = rig.write("short.bin", patterned(59, 1));
        } else if (fault == "bad 2bin") {
            path = rig.write("pair.2bin", "not a zip");
        }
        if (fault == "wrong base") {
            // Three different images are in play: pattern 10 is installed, the pair goes from 9 to
            // 11. The device therefore holds something other than the pair's old image.
            rig.device.set_installed_image(to_bytes(patterned(300, 10)));
            rig.page.update_fw_differencial(rig.write("tl1370_old.bin", image),
                                            rig.write("tl1376_new.bin", patterned(300, 11)), true);
            // A database pair sends its first packet only with the next answer, so without this
            // line run would find nothing to do.
            rig.page.data_from_meter_recieved(QVariant(QByteArray("any reading")));
        } else if (fault == "empty path") {
            rig.page.update_fw_emmidiatley(QString(), false);
            rig.page.proceed_firmwaring();
        } else {
            rig.prompt.answer_file_name(path);
            rig.page.btn_file_fw_update_clicked();
        }
        // In the rows that fail before a packet is sent, the queue is empty and this returns with
        // the page already idle.
        rig.run();

        QCOMPARE(rig.device.restarts(), 0);
        // The restart counter alone would not show a restart packet that was sent but not acted
        // on, so the packets themselves are searched as well.
        for (const SentPacket &p : rig.sent)
            QVERIFY(p.bytes != hex("DA16F9B2") && p.bytes != hex("EF82AA55"));
        QVERIFY(!rig.page.is_firmwaring());
        QVERIFY(!rig.events.contains("disconnect"));
        // The keep-alive the update stopped runs again.
        if (rig.events.contains("stop keep-alive"))
            QCOMPARE(rig.events.last(), QStringLiteral("start keep-alive"));
        // Equal counts also cover failures that come before the keep-alive was stopped: then both
        // are 0, and a start without a stop would be an error.
        QCOMPARE(rig.events.count("start keep-alive"), rig.events.count("stop keep-alive"));
        // lastIndexOf gives -1 when the tab was never locked. The next check then still asks for
        // an unlock at index 0 or later, since -1 is not greater than -1.
        const int locked = rig.events.lastIndexOf(QStringLiteral("lock %1").arg(tab));
        QVERIFY(rig.events.lastIndexOf(QStringLiteral("unlock %1").arg(tab)) > locked);
        QVERIFY(rig.progress()->value() < 100);
        QVERIFY(rig.file_button()->isEnabled());
        // Rows with an empty text fail without the failure box, but another box may have been
        // shown, so only the title of the last one is excluded.
        if (shown.isEmpty()) {
            QVERIFY(rig.prompt.shown.isEmpty() || rig.prompt.shown.last().title != "Ошибка обновления");
        } else {
            QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Ошибка обновления"));
            QCOMPARE(rig.prompt.shown.last().text, shown);
            QVERIFY(rig.log().contains(shown));
        }
        QVERIFY(!rig.log().contains("Применение прошивки, перезапуск устройства"));

        // A second update starts.
        const int sent = rig.sent.size();
        // The device keeps its scripted behaviour, so this second update is not run to its end; it
        // is enough that the page accepts it and sends a packet.
        rig.prompt.answer_file_name(rig.write("again.bin", image));
        rig.page.btn_file_fw_update_clicked();
        QVERIFY(rig.page.is_firmwaring());
        QVERIFY(rig.sent.size() > sent);
    }

    // The module restarts into the new image and its link goes down during the restart wait:
    // the reconnect box still shows, once, and the page does not close the link again.
    void radio_module_link_drop_during_the_restart_wait()
    {
        PageRig rig(3, true);
        rig.radio_answers = true;
        // Long enough for the 10 ms timer below to fire well inside the wait, so that the link
        // drop falls between the restart packet and the reconnect box.
        rig.page.set_restart_wait_ms(100);
        QObject::connect(&rig.page, &widget_update_fw::signal_write_data_to_tavro4_pseudo_hdlc, &rig.page,
                         [&](const QByteArray &b) {
                             // These bytes are the packet that restarts the module. The disconnect
                             // is put on a timer because calling the slot here would run it while
                             // the page is still sending the packet.
                             if (b == hex("DA16F9B2"))
                                 QTimer::singleShot(10, &rig.page, [&] { rig.page.slot_disconnect(); });
                         });
        rig.prompt.answer_file_name(rig.write("radio.bin", patterned(300, 5)));
        rig.page.btn_file_fw_update_clicked();
        rig.run();
        QCOMPARE(rig.device.restarts(), 1);
        // The boxes are counted over the whole list, because looking at the last title would not
        // reveal a second one.
        int boxes = 0;
        for (const auto &s : rig.prompt.shown)
            boxes += s.title == QStringLiteral("Переподключение");
        QCOMPARE(boxes, 1);
        // A disconnect asked for by the page would be queued, so the event loop has to turn before
        // its absence means anything.
        QTest::qWait(50);
        QVERIFY(!rig.events.contains("disconnect"));
        QVERIFY(!rig.page.is_firmwaring());
    }

    // The module falls silent in the middle of the image: the update ends with the log line
    // and the box, the tabs come back, and a late notice sends nothing.
    void radio_module_silence_ends_the_update()
    {
        PageRig rig(3, true);
        rig.radio_answers = true;
        rig.prompt.answer_file_name(rig.write("radio.bin", patterned(500, 5)));
        rig.page.btn_file_fw_update_clicked();
        rig.run(4);
        QVERIFY(rig.page.is_firmwaring());
        rig.outbox.clear(); // the module answers no more
        rig.events.clear();
        const int sent_before = rig.sent.size();
        // One call is enough to end a radio update. There is no reconnect and resend as on the
        // meter page, where the first miss keeps the update alive.
        rig.page.no_answer_from_module();
        QVERIFY(!rig.page.is_firmwaring());
        QVERIFY2(rig.events.contains("unlock 1"), qPrintable(rig.events.join(", ")));
        QVERIFY(!rig.events.contains("reconnect"));
        QVERIFY(rig.log().contains("Таймаут. Модуль не ответил. Прошивка остановлена."));
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Ошибка обновления"));
        QCOMPARE(rig.prompt.shown.last().text, QStringLiteral("Модуль не ответил. Проверьте связь с модулем."));
        QCOMPARE(rig.progress()->value(), 0);
        QVERIFY(rig.file_button()->isEnabled());
        const int boxes = rig.prompt.shown.size();
        // Both late events are tried: a delivery notice, which in a running update would bring the
        // next packet, and a second timeout, which must not show the box again.
        rig.page.packet_delivered_to_device_via_lumo(7, hex("D4"), "dl");
        rig.page.no_answer_from_module();
        QCOMPARE(rig.sent.size(), sent_before);
        QCOMPARE(rig.prompt.shown.size(), boxes);
    }

    void radio_module_advances_on_delivery_notices_and_restarts_after_a_missed_block()
    {
        PageRig rig(3, true);
        rig.radio_answers = true;
        const QByteArray image = patterned(500, 5);
        rig.device.miss_block(4);
        rig.prompt.answer_file_name(rig.write("radio.bin", image));
        rig.page.btn_file_fw_update_clicked();
        QCOMPARE(rig.prompt.shown.first().title, QStringLiteral("Выбор прошивки модуля Lumo"));
        // Returns with the image unfinished: after the missed block the page waits on its own
        // timer and queues nothing, so the pump runs dry.
        rig.run();
        QVERIFY(!rig.sent.first().tunnel);
        QVERIFY(rig.page.delayed_start_active());
        QVERIFY(rig.log().contains("Пропущен индекс загрузки прошивки. Повтор прошивки..."));
        // While the delayed start runs a notice sends nothing.
        const int before = rig.sent.size();
        rig.page.packet_delivered_to_device_via_lumo(7, hex("D4"), "dl");
        QCOMPARE(rig.sent.size(), before);

        // The restart reads the header back, finds its own and resumes at the needed index.
        QTRY_VERIFY(rig.sent.size() > before);
        QVERIFY(!rig.page.delayed_start_active());
        // The first packet after the delay is a header read again, not the block that was missed.
        // From the header the page learns that the device already holds this image's start.
        QCOMPARE(rig.sent.at(before).bytes.left(2), hex("D614"));
        QElapsedTimer clock;
        clock.start();
        rig.run();
        QCOMPARE(from_bytes(rig.device.written_image()), image);
        QCOMPARE(rig.device.restarts(), 1);
        // One request for each start, so the missed block caused exactly one restart of the
        // writing.
        QCOMPARE(rig.log().count("Запрос заголовка"), 2);
        // The reconnect box comes after the module's restart wait.
        QVERIFY(clock.elapsed() >= 20);
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Переподключение"));
    }
};

// With Qt Widgets in use this creates a QApplication, which the page's widgets need, and then runs
// the test slots.
QTEST_MAIN(TestWidgetUpdateFw)
#include "test_widget_update_fw.moc"
