/*
 * Exercises Zul_Update_Control on its own, with a real package file in a temporary application
 * folder and scripted answers in place of dialogs. A check unpacks a newer image from
 * zul_updates.dat, asks the user, and on "Да" emits the serial or the TCP start signal. A file
 * chosen by hand enters through update_fw_file_choosed() instead, and firmwaring_complete() ends
 * an update from either entry. The board's version and generation are set before a check, and the
 * TCP mode before the answer that depends on it. The signals are watched by spies, so no board or
 * link is needed.
 */
#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "modem/zul_package.h"
#include "modem/zul_update_control.h"
#include "tests/support/log_capture.h"
#include "tests/support/zip_writer.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Entries = QList<QPair<QString, QByteArray>>;

// An application folder inside a temporary root, so that a file written above it shows.
struct AppFolderFixture
{
    // Member order matters here: app is built from root, the directory is made before
    // ScopedAppFolder gets its path, and destruction runs backwards, so the folder override ends
    // before the temporary directory is removed.
    QTemporaryDir root;
    QString app = root.filePath(QStringLiteral("program/bin"));
    bool made = QDir().mkpath(app);
    ScopedAppFolder folder{app};
    ScriptedPrompt prompt;

    QString package_path() const { return app + QStringLiteral("/zul_updates.dat"); }
    QString unpacked(const QString &name) const { return app + QStringLiteral("/zul_updates/") + name; }
    // A missing folder and an empty one both give an empty list, so tests that care about the
    // difference also ask unpacked_folder_exists().
    QStringList unpacked_names() const
    {
        return QDir(app + QStringLiteral("/zul_updates")).entryList(QDir::Files);
    }
    bool unpacked_folder_exists() const { return QFileInfo(app + QStringLiteral("/zul_updates")).isDir(); }
};

Version_Communication_Soft v(int16_t major, int16_t minor)
{
    return {major, minor};
}

// True when the file opened and took the full byte count. Empty bytes count as success too, since
// 0 equals 0, which is how unusable_file() makes its zero-length file.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFirmwareZulOffer : public QObject
{
    Q_OBJECT

private slots:
    // offer() looks for debug texts in the captured log, and a category with debug output off
    // would drop them before the capture.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("configurator.modem.debug=true")); }

    // Each row gives the board's version, the package's entries and the expected result. The first
    // two numbers of an entry name are its version: zul_1_76_0_0 is offered as 1.76 to a board at
    // 1.75.
    void offer_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("generation");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<QString>("unpacked"); // the file offered
        QTest::addColumn<QString>("debug_line"); // empty: not checked

        const QByteArray image("image");
        QTest::newRow("same version") << 1 << 75 << 1 << Entries{{"zul_1_75_0_0", image}} << QString()
                                      << QString() << "No updates for ZUL";
        QTest::newRow("newer") << 1 << 75 << 1 << Entries{{"zul_1_76_0_0", image}}
                               << "Доступна новая прошивка ЗУЛ версии 1.76. Текущая версия: 1.75. Обновить?"
                               << "zul_1_76_0_0" << QString();
        // Both entries differ from the board's 2.3, but zul_1_9_0_0 belongs to generation 1, so
        // zul_2_4_0_0 alone is unpacked and offered.
        QTest::newRow("only the board's generation")
            << 2 << 3 << 2 << Entries{{"zul_1_9_0_0", image}, {"zul_2_4_0_0", image}}
            << "Доступна новая прошивка ЗУЛ версии 2.4. Текущая версия: 2.3. Обновить?"
            << "zul_2_4_0_0" << QString();
        // Versions compare as numbers: 9 is less than 80, so nothing is offered. Compared as text,
        // "9" would sort after "80" and an older image would be offered as new.
        QTest::newRow("minor 9 is below 80") << 1 << 80 << 1 << Entries{{"zul_1_9_0_0", image}} << QString()
                                             << QString() << "No updates for ZUL";
        // The Cyrillic part of the name has to survive the package's encoding, because the
        // unpacked file is looked up under exactly this name.
        QTest::newRow("IBM866 entry name")
            << 1 << 75 << 1 << Entries{{"zul_1_76_0_прошивка", image}}
            << "Доступна новая прошивка ЗУЛ версии 1.76. Текущая версия: 1.75. Обновить?"
            << "zul_1_76_0_прошивка" << QString();
        // The package exists here, yet with no entry for generation 1 the log line is the same as
        // for an absent package.
        QTest::newRow("no entry of the generation")
            << 1 << 75 << 1 << Entries{{"zul_2_76_0_0", image}} << QString() << QString()
            << "File zul_updates.dat not found!";
        // With no entries offer() writes no zip at all, so the package file is really missing
        // rather than empty.
        QTest::newRow("no package") << 1 << 75 << 1 << Entries{} << QString() << QString()
                                    << "File zul_updates.dat not found!";
    }

    // The check after a read: what is unpacked, what is asked, and what a "Да" starts.
    void offer()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, generation);
        QFETCH(Entries, entries);
        QFETCH(QString, question);
        QFETCH(QString, unpacked);
        QFETCH(QString, debug_line);
        AppFolderFixture f;
        if (!entries.isEmpty())
            QVERIFY(write_zip(f.package_path(), entries));
        LogCapture log;
        // Queued before the check because the question is asked inside check_firmware_updates().
        // Rows that expect no question simply leave the answer without effect.
        f.prompt.answer_question(QMessageBox::Yes);

        Zul_Update_Control control;
        control.set_board(v(int16_t(major), int16_t(minor)), generation);
        QSignalSpy answered(&control, &Zul_Update_Control::start_zul_fw_update_on_user_answer);
        QSignalSpy serial(&control, &Zul_Update_Control::start_serial_update);
        QSignalSpy tcp(&control, &Zul_Update_Control::start_tcp_update);
        control.check_firmware_updates();

        // Having nothing to offer is reported in the log alone; no row may raise a message box.
        QCOMPARE(f.prompt.count(ScriptedPrompt::Kind::Message), 0);
        if (!debug_line.isEmpty())
            QVERIFY(log.contains(debug_line));
        // Without a question no file may remain unpacked and no start signal may go out. When the
        // board is already up to date, the zul_updates folder itself must be absent as well.
        if (question.isEmpty()) {
            QCOMPARE(f.prompt.count(ScriptedPrompt::Kind::Question), 0);
            QVERIFY(f.unpacked_names().isEmpty());
            if (debug_line == QLatin1String("No updates for ZUL"))
                QVERIFY(!f.unpacked_folder_exists());
            QCOMPARE(serial.size() + tcp.size() + answered.size(), 0);
            return;
        }
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown[0].title, QStringLiteral("Обновление прошивки ЗУЛ"));
        QCOMPARE(f.prompt.shown[0].text, question);
        // The exact list shows that the other entries of the package were not unpacked beside the
        // offered one.
        QCOMPARE(f.unpacked_names(), QStringList{unpacked});
        const QString path = QDir::toNativeSeparators(f.unpacked(unpacked));
        QCOMPARE(answered.size(), 1);
        // Canonical paths make separators and links in the temporary path irrelevant. They are
        // empty for missing files, so the list comparison above has to come first: it proves that
        // the expected file exists.
        QCOMPARE(QFileInfo(answered[0][0].toString()).canonicalFilePath(),
                 QFileInfo(path).canonicalFilePath());
        QCOMPARE(serial.size(), 1);
        QCOMPARE(serial[0][0], answered[0][0]);
        // The TCP mode was not switched on, so "Да" takes the serial way, and the acceptance mark,
        // which belongs to TCP, stays clear although an update is running.
        QCOMPARE(tcp.size(), 0);
        QVERIFY(control.updating());
        QVERIFY(!control.tcp_update_accepted());
    }

    // "Нет" deletes the unpacked image; over TCP "Да" starts the TCP update and marks the
    // acceptance.
    void answers()
    {
        // One control gets both answers in each mode. "Нет" comes first, which also shows that a
        // refusal leaves the package in place: the second check unpacks and asks again.
        for (bool tcp_mode : {false, true}) {
            AppFolderFixture f;
            QVERIFY(write_zip(f.package_path(), {{"zul_1_76_0_0", "image"}}));
            Zul_Update_Control control;
            control.set_board(v(1, 75), 1);
            control.set_tcp_mode(tcp_mode);
            QSignalSpy serial(&control, &Zul_Update_Control::start_serial_update);
            QSignalSpy tcp(&control, &Zul_Update_Control::start_tcp_update);
            f.prompt.answer_question(QMessageBox::No);
            control.check_firmware_updates();
            // A refusal removes the folder along with the image, so nothing is left for a later
            // check to find.
            QVERIFY(!f.unpacked_folder_exists());
            QCOMPARE(serial.size() + tcp.size(), 0);

            f.prompt.answer_question(QMessageBox::Yes);
            control.check_firmware_updates();
            QCOMPARE(tcp.size(), tcp_mode ? 1 : 0);
            QCOMPARE(serial.size(), tcp_mode ? 0 : 1);
            QCOMPARE(control.tcp_update_accepted(), tcp_mode);
            // The link closing removes the offered image.
            control.board_disconnected();
            QVERIFY(!f.unpacked_folder_exists());
            QVERIFY(!control.updating());
        }
    }

    void damaged_package()
    {
        AppFolderFixture f;
        // 300 bytes of "x" do not form a zip archive, so the check ends in one warning box and no
        // question.
        QVERIFY(write_file(f.package_path(), QByteArray(300, 'x')));
        Zul_Update_Control control;
        control.set_board(v(1, 75), 1);
        control.check_firmware_updates();
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown[0].icon, Prompt::Icon::Warning);
        QCOMPARE(f.prompt.shown[0].title, QStringLiteral("Ошибка файла прошивок"));
        const QString text = f.prompt.shown[0].text;
        // The text is checked up to the minus sign: the error code has to be negative, but its
        // value is not fixed here.
        QVERIFY2(text.startsWith(QStringLiteral("Файл с прошивкой поврежден. Код ошибки: -")),
                 qPrintable(text));
    }

    // An entry whose name climbs out of the folder lands inside it under its plain name.
    void entry_name_stays_in_the_folder()
    {
        AppFolderFixture f;
        // Joined to zul_updates, this name resolves to program/bin/x: the first ".." cancels
        // zul_1_76_0_0 and the second leaves zul_updates. Joined to the application folder it
        // would give program/x. Both places are checked, and the root as well.
        QVERIFY(write_zip(f.package_path(), {{"zul_1_76_0_0/../../x", "escape"}}));
        Zul_Update_Control control;
        control.set_board(v(1, 75), 1);
        control.check_firmware_updates();
        QVERIFY(!QFileInfo::exists(f.root.filePath(QStringLiteral("program/x"))));
        QVERIFY(!QFileInfo::exists(f.root.filePath(QStringLiteral("program/bin/x"))));
        QVERIFY(!QFileInfo::exists(f.root.filePath(QStringLiteral("x"))));
        const QStringList inside = QDir(f.app + QStringLiteral("/zul_updates")).entryList(QDir::Files);
        // Two results are accepted: the entry is skipped, or it is written as plain "x". Neither
        // may lead to an offer.
        QVERIFY(inside.isEmpty() || inside == QStringList{"x"});
        QCOMPARE(f.prompt.count(ScriptedPrompt::Kind::Question), 0);
    }

    // The automatic check runs once per connection and after every completed update; every
    // read by the button checks; an update accepted over TCP and cut off suppresses the check
    // of the next connection.
    void when_the_check_runs()
    {
        AppFolderFixture f;
        QVERIFY(write_zip(f.package_path(), {{"zul_1_76_0_0", "image"}}));
        Zul_Update_Control control;
        control.set_board(v(1, 75), 1);
        control.set_tcp_mode(true);
        // The count grows over the whole test until the prompt is cleared, so each expected number
        // includes the questions asked before it.
        const auto asked = [&] { return f.prompt.count(ScriptedPrompt::Kind::Question); };

        // The argument tells a read by the button (true) from an automatic one (false). With the
        // option off, even the button's read asks nothing.
        control.read_finished(true);
        QCOMPARE(asked(), 0); // the option is off
        control.set_offer_fw_update(true);
        control.read_finished(false);
        QCOMPARE(asked(), 1);
        // The connection's automatic check is already spent, so the count stays at 1. A button
        // read still raises it to 2, and a disconnect renews the automatic check, giving 3.
        control.read_finished(false);
        QCOMPARE(asked(), 1);
        control.read_finished(true);
        QCOMPARE(asked(), 2);
        control.board_disconnected();
        control.read_finished(false);
        QCOMPARE(asked(), 3);

        f.prompt.answer_question(QMessageBox::Yes);
        control.read_finished(true);
        QCOMPARE(asked(), 4);
        QVERIFY(control.tcp_update_accepted());
        control.board_disconnected(); // lost before the update completed
        // The accepted TCP update was cut off by the disconnect, so this connection's automatic
        // read asks nothing and the count stays at 4. The button's read below is not held back and
        // makes it 5.
        control.read_finished(false);
        QCOMPARE(asked(), 4);
        f.prompt.answer_question(QMessageBox::Yes);
        control.read_finished(true);
        QCOMPARE(asked(), 5);

        // A completed update makes the next read check again.
        control.firmwaring_complete(true, 0);
        // Clearing restarts the count, so the question after the completed update is number 1, not
        // 6. No disconnect is needed before it: completion itself renews the automatic check.
        f.prompt.clear();
        control.read_finished(false);
        QCOMPARE(asked(), 1);
    }

    // An empty path is dropped silently, without even the stop signal, unlike the unreadable files
    // in unusable_file().
    void chosen_empty_path_starts_nothing()
    {
        AppFolderFixture f;
        Zul_Update_Control control;
        QSignalSpy start_stop(&control, &Zul_Update_Control::ZUL_firmwaring_start_stop);
        QSignalSpy serial(&control, &Zul_Update_Control::start_serial_update);
        control.update_fw_file_choosed(QString());
        QCOMPARE(start_stop.size() + serial.size(), 0);
        QVERIFY(f.prompt.shown.isEmpty());
    }

    // A file that cannot be used is named in a box; nothing starts and the tabs unlock.
    void unusable_file()
    {
        AppFolderFixture f;
        const QString empty = f.app + QStringLiteral("/empty.bin");
        QVERIFY(write_file(empty, {}));
        // A missing file and a zero-length one are refused alike. Both share one prompt, hence the
        // clear at the start of each pass.
        for (const QString &path : {f.app + QStringLiteral("/missing.bin"), empty}) {
            f.prompt.clear();
            Zul_Update_Control control;
            QSignalSpy start_stop(&control, &Zul_Update_Control::ZUL_firmwaring_start_stop);
            QSignalSpy serial(&control, &Zul_Update_Control::start_serial_update);
            QSignalSpy disconnect(&control, &Zul_Update_Control::disconnect_from_km470);
            control.update_fw_file_choosed(path);
            QCOMPARE(f.prompt.shown.size(), 1);
            QCOMPARE(f.prompt.shown[0].icon, Prompt::Icon::Critical);
            QCOMPARE(f.prompt.shown[0].title, QStringLiteral("Прошивка ЗУЛ-1"));
            QVERIFY(f.prompt.shown[0].text.contains(path));
            // The one emission carries false, with no true before it: listeners are told to unlock
            // although no update began, and the link is not closed.
            QCOMPARE(start_stop.size(), 1);
            QCOMPARE(start_stop[0][0].toBool(), false);
            QCOMPARE(serial.size() + disconnect.size(), 0);
            QVERIFY(!control.updating());
        }
    }

    void result_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        // The icon travels as an int, so the enum does not have to be registered as a type for the
        // data table.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << true << 0 << int(Prompt::Icon::Information)
                                 << "Прошивка произведена успешно. Переподключите устройство.";
        QTest::newRow("failure 4") << false << 4 << int(Prompt::Icon::Critical)
                                   << "Прошивка не удалась. Код ошибки: 4";
        // A negative code keeps its sign in the message.
        QTest::newRow("failure -127")
            << false << -127 << int(Prompt::Icon::Critical) << "Прошивка не удалась. Код ошибки: -127";
    }

    // The end of an update: the link is closed before the result box is shown.
    void result()
    {
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(int, icon);
        QFETCH(QString, text);
        AppFolderFixture f;
        const QString image = f.app + QStringLiteral("/fw.bin");
        QVERIFY(write_file(image, "image"));
        Zul_Update_Control control;
        control.set_tcp_mode(true);
        QSignalSpy start_stop(&control, &Zul_Update_Control::ZUL_firmwaring_start_stop);
        // Starting at -1 separates "the signal was never emitted" from the expected 0 boxes at the
        // time of the disconnect.
        int boxes_at_disconnect = -1;
        connect(&control, &Zul_Update_Control::disconnect_from_km470, this,
                [&] { boxes_at_disconnect = f.prompt.shown.size(); });
        control.update_fw_file_choosed(image);
        QVERIFY(control.updating());
        control.firmwaring_complete(ok, code);
        QCOMPARE(boxes_at_disconnect, 0);
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(int(f.prompt.shown[0].icon), icon);
        QCOMPARE(f.prompt.shown[0].title, QStringLiteral("Прошивка ЗУЛ-1"));
        QCOMPARE(f.prompt.shown[0].text, text);
        // One emission opens the update and one closes it, in that order, for failed updates too.
        QCOMPARE(start_stop.size(), 2);
        QCOMPARE(start_stop[0][0].toBool(), true);
        QCOMPARE(start_stop[1][0].toBool(), false);
        QVERIFY(!control.updating());
        // A failed update leaves a check pending just as a successful one does.
        QVERIFY(control.update_check_pending());
    }

    // A report that comes after the link went down (the board rebooted during the closing
    // wait) is still shown, once; the link is not closed a second time.
    void late_report_is_shown_once()
    {
        AppFolderFixture f;
        const QString image = f.app + QStringLiteral("/fw.bin");
        QVERIFY(write_file(image, "image"));
        Zul_Update_Control control;
        QSignalSpy disconnect(&control, &Zul_Update_Control::disconnect_from_km470);
        QSignalSpy start_stop(&control, &Zul_Update_Control::ZUL_firmwaring_start_stop);
        control.update_fw_file_choosed(image);
        // The link drops while the update runs, so completion has no link left to close and the
        // spy must stay at 0. The result is still owed to the user: the first report shows it, the
        // second finds nothing to report.
        control.board_disconnected();
        control.firmwaring_complete(true, 0);
        control.firmwaring_complete(true, 0);
        QCOMPARE(disconnect.size(), 0);
        // The start and a single stop: neither the disconnect nor the repeated report may add
        // another emission.
        QCOMPARE(start_stop.size(), 2);
        QCOMPARE(start_stop[1][0].toBool(), false);
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown[0].text, QStringLiteral("Прошивка произведена успешно. Переподключите устройство."));
        // A drop without an update leaves a later stray report unshown.
        control.board_disconnected();
        // With no update behind this disconnect, code 4 adds no box and the count stays at 1.
        control.firmwaring_complete(false, 4);
        QCOMPARE(f.prompt.shown.size(), 1);
    }
};

QTEST_MAIN(TestFirmwareZulOffer)
#include "test_firmware_zul_offer.moc"
