// The firmware offer after the identification read, with a real package "updates.dat" (ZIP)
// and a real firmware database "updates.db3" (SQLite) in a temporary application folder, the
// questions answered through the prompt seam; and the firmware tab's service-password slots.

#include "app/main_window.h"
#include "common/clock.h"
#include "common/version.h"
#include "dlms/data_info_controller.h"
#include "firmware/widget_update_fw.h"
#include "tests/app/window_rig.h"
#include "tests/firmware/fw_test_support.h"

#include <QDir>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// The casts keep the braces legal: brace initialisation refuses to narrow a run-time int to the
// 16-bit fields.
Version_Communication_Soft v(int major, int minor)
{
    return {int16_t(major), int16_t(minor)};
}

// Defaults describe a meter that gets an offer rather than an update at once: client 16 is the
// low-level case, and phase 1 with build 3 matches images whose names begin with "tl13". Tests
// override only what they are about.
FirmwareOfferMeter meter(const Version_Communication_Soft &version, uint32_t client = 16, int module_type = 0,
                         CONNECTION_TYPE type = CONNECTION_TCP)
{
    FirmwareOfferMeter m;
    m.is_orvenn_meter = true;
    m.connection_type = type;
    m.client_address = client;
    m.version = version;
    m.phase_build = {METER_TYPE_1PH, 3};
    m.module_type = module_type;
    return m;
}

// A file that cannot be opened gives an empty list, so a log that was never written counts as zero
// lines. Skipping empty parts keeps the final newline from counting as a line.
QStringList file_lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Packages, databases and settings are put in place before open_window(). The helpers that use the
// window or the spies may only be called after it.
struct OfferRig : WindowRig
{
    // A fixed moment makes the log text exact: at_once_or_offered expects its line to begin with
    // "04.03.2024 05:06:07".
    FakeClock clock{QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7))};
    // Both spies stay null until open_window(), because QSignalSpy needs a live sender. As members
    // of the derived struct they are destroyed before anything WindowRig owns.
    std::unique_ptr<QSignalSpy> starts;
    std::unique_ptr<QSignalSpy> differentials;

    MainWindow &open_window()
    {
        MainWindow &w = open();
        starts = std::make_unique<QSignalSpy>(&w, &MainWindow::signal_start_fw_update);
        differentials = std::make_unique<QSignalSpy>(&w, &MainWindow::start_differencial_fw_update);
        return w;
    }
    QString path(const QString &name) const { return folder_dir.filePath(name); }
    // Built as an absolute path with a forward slash because the tests compare it, as a plain
    // string, with the path carried by the start signals.
    QString updates(const QString &name) const { return QDir(path("updates")).absolutePath() + '/' + name; }
    bool package(const Entries &entries) const { return write_zip(path("updates.dat"), entries); }
    bool database(const QList<FwDbRow> &rows) const
    {
        return write_firmware_database(path("updates.db3"), rows);
    }
    int questions() const { return prompts.count(ScriptedPrompt::Kind::Question); }
    // The folder appears only when images are unpacked, so its absence shows that a refused or
    // skipped update left nothing on disk.
    bool updates_folder() const { return QDir(path("updates")).exists(); }
    // The meter's raw version as the identification reader reports it.
    void identify(const QByteArray &raw)
    {
        emit window->identification_reader()->signal_version_communication_soft_determined_raw(raw);
    }
};

} // namespace

// Each test builds its own OfferRig, so folder, settings, queued answers and spies start fresh for
// every data row. Qt Test pairs a slot with its table through the "_data" suffix.
class TestFirmwareOffer : public QObject
{
    Q_OBJECT

private slots:
    // Rows sit on both sides of each limit: 5.10 updates at once while 5.11 is only offered, 6.6
    // against 6.7, and 8.2 against 8.3. The minor 99 in the image names keeps the package newer
    // than every meter here, so the outcome depends on the meter alone.
    void at_once_or_offered_data()
    {
        // The connection type is a bare number that the test casts to CONNECTION_TYPE, so these
        // rows depend on the numeric values of that enum.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("orvenn");
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("expected"); // "at once", "offer", "nothing"
        QTest::addColumn<bool>("logged");
        QTest::addColumn<QString>("entry");
        QTest::newRow("5.10 high level")
            << 11 << true << 48 << 5 << 10 << 0 << "at once" << true << "tl13599_a.bin";
        QTest::newRow("5.11 high level")
            << 11 << true << 48 << 5 << 11 << 0 << "offer" << false << "tl13599_a.bin";
        // Version 5.3 lies below the 5.10 limit, yet client 16 turns the update at once into a
        // question.
        QTest::newRow("5.3 low level")
            << 11 << true << 16 << 5 << 3 << 0 << "offer" << false << "tl13599_a.bin";
        // A meter with major 4 takes the image whose name carries major 5: "tl13599" reads as
        // phase 1, build 3, major 5, minor 99.
        QTest::newRow("4.2 matches major 5")
            << 4 << true << 48 << 4 << 2 << 0 << "at once" << true << "tl13599_a.bin";
        QTest::newRow("6.6 module 3")
            << 11 << true << 48 << 6 << 6 << 3 << "at once" << true << "tl13699_a.bin";
        // Differs from the row above only in the module type, which shows that 6.6 updates at once
        // with module 3 and is merely offered with module 2.
        QTest::newRow("6.6 module 2")
            << 11 << true << 48 << 6 << 6 << 2 << "offer" << false << "tl13699_a.bin";
        QTest::newRow("6.7 module 3")
            << 11 << true << 48 << 6 << 7 << 3 << "offer" << false << "tl13699_a.bin";
        // The one row that updates at once without a line in the log, which is why "logged" is a
        // column of its own and not derived from "expected".
        QTest::newRow("8.2 high level")
            << 11 << true << 48 << 8 << 2 << 0 << "at once" << false << "tl13899_a.bin";
        QTest::newRow("8.3 high level")
            << 11 << true << 48 << 8 << 3 << 0 << "offer" << false << "tl13899_a.bin";
        // This row and the next two repeat the 5.10 high-level case, which would otherwise update
        // at once, and change only the connection type.
        QTest::newRow("network server")
            << 12 << true << 48 << 5 << 10 << 0 << "nothing" << false << "tl13599_a.bin";
        QTest::newRow("radio modem type 2")
            << 1 << true << 48 << 5 << 10 << 0 << "nothing" << false << "tl13599_a.bin";
        QTest::newRow("its meter list")
            << 2 << true << 48 << 5 << 10 << 0 << "nothing" << false << "tl13599_a.bin";
        QTest::newRow("foreign meter")
            << 11 << false << 48 << 5 << 10 << 0 << "nothing" << false << "tl13599_a.bin";
        // The package does hold an image for major 3, so nothing happens because of the meter's
        // version and not for want of a matching file.
        QTest::newRow("version 3.x") << 11 << true << 48 << 3 << 9 << 0 << "nothing" << false
                                     << "tl13399_a.bin";
    }
    void at_once_or_offered()
    {
        QFETCH(int, type);
        QFETCH(bool, orvenn);
        QFETCH(int, client);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, module);
        QFETCH(QString, expected);
        QFETCH(bool, logged);
        QFETCH(QString, entry);
        OfferRig rig;
        // A three-phase image first: the phase and build pick the single-phase one.
        QVERIFY(rig.package({{"tl33" + entry.mid(4), "3ph"}, {entry, "image"}}));
        MainWindow &w = rig.open_window();
        FirmwareOfferMeter m = meter(v(major, minor), uint32_t(client), module, CONNECTION_TYPE(type));
        m.is_orvenn_meter = orvenn;
        w.check_update_firmware_for(m);

        // The log is read straight after the call, so the line has to be written before
        // check_update_firmware_for() returns.
        const QStringList log = file_lines(rig.path("log_check_update.txt"));
        QCOMPARE(log.size(), logged ? 1 : 0);
        if (logged)
            QCOMPARE(
                log.first(),
                QStringLiteral("04.03.2024 05:06:07 Call update_fw_immediately. Current fw version: %1.%2")
                    .arg(major)
                    .arg(minor));
        if (expected == "nothing") {
            QCOMPARE(rig.starts->size(), 0);
            QCOMPARE(rig.questions(), 0);
            QVERIFY(!rig.updates_folder());
        } else if (expected == "at once") {
            QCOMPARE(rig.questions(), 0);
            QCOMPARE(rig.starts->size(), 1);
            // The second argument is false because nobody was asked; package_offer_questions sees
            // true there once the user has agreed.
            QCOMPARE(rig.starts->first(), QVariantList({rig.updates(entry), false}));
            QVERIFY(w.is_fw_update_accepted());
            QCOMPARE(w.meter_tabs().currentIndex(), int(TAB_FIRMWARE));
            QVERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
            // The offer reaches the page, which waits for the next reading.
            WAIT_VERIFY(w.firmware_page()->is_firmwaring());
            QVERIFY(w.firmware_page()->offered_update());
            // The page says why it is updating; Stop ends it as any update.
            auto *page_log = w.firmware_page()->findChild<QTextBrowser *>("textBrowser_log");
            QVERIFY(page_log->toPlainText().contains("Требуется обновление программного обеспечения ПУ"));
            w.slot_action_stop_reading();
            QVERIFY(!w.firmware_page()->is_firmwaring());
            QVERIFY(!w.is_tabs_locked());
        } else {
            // No answer was queued, so the prompt's own default reply decides. The missing folder
            // then shows that unpacking waits for a yes.
            QCOMPARE(rig.questions(), 1);
            QCOMPARE(rig.prompts.shown.first().title, QStringLiteral("Обновление прошивки ПУ"));
            QCOMPARE(rig.starts->size(), 0); // answered no
            QVERIFY(!rig.updates_folder());
        }
    }

    void package_offer_questions_data()
    {
        // Minor comes before major here, unlike in the table above, so a row starting with 5 and 7
        // means version 7.5.
        QTest::addColumn<int>("minor"); // of a 7.x meter
        QTest::addColumn<int>("major");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("started");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        // Going from below 7.6 to 7.6 or above brings a second, warning question. From 7.6 to 7.8
        // that limit is already passed, so one question is enough.
        QTest::newRow("7.5 to 7.6 asks twice")
            << 5 << 7 << "tl1376_a.bin" << QList<int>{yes, yes} << 2 << true;
        QTest::newRow("7.5 to 7.6, no to the second")
            << 5 << 7 << "tl1376_a.bin" << QList<int>{yes, no} << 2 << false;
        QTest::newRow("7.6 to 7.8 asks once") << 6 << 7 << "tl1378_a.bin" << QList<int>{yes} << 1 << true;
        QTest::newRow("no") << 6 << 7 << "tl1378_a.bin" << QList<int>{no} << 1 << false;
        // An image of the meter's own version is not newer, so it is not offered at all.
        QTest::newRow("7.5 to 7.5 asks nothing") << 5 << 7 << "tl1375_a.bin" << QList<int>{} << 0 << false;
    }
    void package_offer_questions()
    {
        QFETCH(int, minor);
        QFETCH(int, major);
        QFETCH(QString, entry);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, started);
        OfferRig rig;
        QVERIFY(rig.package({{entry, "image"}}));
        // Answers are queued in the order the questions will come, and before the window opens.
        for (int a : answers)
            rig.prompts.answer_question(QMessageBox::StandardButton(a));
        MainWindow &w = rig.open_window();
        const Version_Communication_Soft current = v(major, minor);
        w.check_update_firmware_for(meter(current));
        QCOMPARE(rig.questions(), questions);
        // The offered version is taken from the file name: in "tl1376_a.bin" the character at
        // index 5 is "6", giving 7.6. This works for one-digit minors of major 7 only, so new rows
        // must keep to that form.
        if (questions > 0)
            QCOMPARE(
                rig.prompts.shown.first().text,
                QStringLiteral("Доступна новая прошивка ПУ версии 7.%1. Текущая версия: %2.%3. Обновить?")
                    .arg(entry.mid(5, 1))
                    .arg(major)
                    .arg(minor));
        if (questions > 1) {
            QCOMPARE(rig.prompts.shown.at(1).title, QStringLiteral("Внимание"));
            QVERIFY(rig.prompts.shown.at(1).text.startsWith(
                "Внимание! При обновлении ВПО с более низкой версии до "
                "версии 7.6 и выше"));
        }
        QCOMPARE(rig.starts->size(), started ? 1 : 0);
        if (started)
            QCOMPARE(rig.starts->first(), QVariantList({rig.updates(entry), true}));
        // A no to either question leaves no folder: images are unpacked only after the last yes.
        QCOMPARE(rig.updates_folder(), started);
    }

    void offers_are_silent_with_the_option_off()
    {
        OfferRig rig;
        // Set before the window opens. The key must keep this exact spelling, or the option would
        // stay at its default and the test would check nothing.
        rig.store.set("settings_update_soft/EnableUpdateFirmvareIfExist", false);
        QVERIFY(rig.package({{"tl13599_a.bin", "image"}}));
        MainWindow &w = rig.open_window();
        // Version 5.11 with client 48 is the case that asks one question when the option is on.
        w.check_update_firmware_for(meter(v(5, 11), 48));
        QCOMPARE(rig.questions(), 0);
        QVERIFY(!rig.updates_folder());
        // An update at once still runs.
        w.check_update_firmware_for(meter(v(5, 10), 48));
        QCOMPARE(rig.starts->size(), 1);
    }

    void damaged_package_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        // The two paths word the message differently, "прошивки" at once and "прошивкой" in an
        // offer, so the text also shows which path reported the failure.
        QTest::newRow("at once") << 10 << "Файл с прошивки поврежден. Код ошибки: ";
        QTest::newRow("offer") << 11 << "Файл с прошивкой поврежден. Код ошибки: ";
    }
    void damaged_package()
    {
        QFETCH(int, minor);
        QFETCH(QString, text);
        OfferRig rig;
        QVERIFY(write_file(rig.path("updates.dat"), "not a zip archive at all"));
        MainWindow &w = rig.open_window();
        w.check_update_firmware_for(meter(v(5, minor), 48));
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompts.shown.first().title, QStringLiteral("Ошибка файла прошивок"));
        // The appended minus sign requires a negative error code without fixing its value.
        QVERIFY(rig.prompts.shown.first().text.startsWith(text + "-"));
        QCOMPARE(rig.starts->size(), 0);
    }

    // A database pair whose images could not be written starts nothing: no empty path reaches
    // the firmware page.
    void database_images_not_written_start_nothing()
    {
        OfferRig rig;
        // A row holds the old version, the new version and then the two images in the same order.
        QVERIFY(rig.database({{"1.3.5.10", "1.3.7.6", "old image", "new image"}}));
        // A plain file named "updates" takes the place of the folder, so the folder cannot be
        // created and neither image can be written.
        QFile in_the_way(rig.path("updates"));
        QVERIFY(in_the_way.open(QIODevice::WriteOnly));
        in_the_way.close();
        MainWindow &w = rig.open_window();
        rig.identify("1.3.5.10");
        w.check_update_firmware_for(meter(version_from_full_string("1.3.5.10"), 48));
        // Sizes are never negative, so a zero sum means that neither signal was sent.
        QCOMPARE(rig.starts->size() + rig.differentials->size(), 0);
        QVERIFY(!w.is_fw_update_accepted());
        // Lets the event loop run, because an offer may reach the page only after the call
        // returns; checking at once could pass too early.
        QTest::qWait(20);
        QVERIFY(!w.firmware_page()->is_firmwaring());
    }

    // The database always offers 7.6, so a package wins with 7.8 and loses with 7.4. Client 48
    // gives the updates at once, client 16 the questions.
    void database_offers_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("client");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("outcome"); // "differential", "package", "new image", "none"
        QTest::addColumn<bool>("agreed");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        QTest::newRow("at once, the pair")
            << QByteArray("1.3.5.10") << 48 << Entries{} << QList<int>{} << "differential" << false;
        QTest::newRow("at once, package 7.8 not older")
            << QByteArray("1.3.5.10") << 48 << Entries{{"tl1378_p.bin", "pkg"}} << QList<int>{} << "package"
            << false;
        QTest::newRow("at once, newer image only")
            << QByteArray("1.3.5.9") << 48 << Entries{} << QList<int>{} << "new image" << false;
        QTest::newRow("offer, package 7.8 preferred")
            << QByteArray("1.3.7.0") << 16 << Entries{{"tl1378_p.bin", "pkg"}} << QList<int>{yes, yes}
            << "package" << true;
        // "agreed" is false although the user says yes twice: a differential start carries false
        // as its last argument in every row, and this column is compared for package starts only.
        QTest::newRow("offer, package 7.4 loses")
            << QByteArray("1.3.7.0") << 16 << Entries{{"tl1374_p.bin", "pkg"}} << QList<int>{yes, yes}
            << "differential" << false;
        // Also crosses 7.6, but from major 6, and gets a single question, whereas 7.0 gets two.
        QTest::newRow("offer, 6.9 to 7.6 asks once")
            << QByteArray("1.3.6.9") << 16 << Entries{} << QList<int>{yes} << "differential" << false;
        QTest::newRow("offer declined")
            << QByteArray("1.3.7.0") << 16 << Entries{} << QList<int>{no} << "none" << false;
    }
    void database_offers()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, client);
        QFETCH(Entries, entries);
        QFETCH(QList<int>, answers);
        QFETCH(QString, outcome);
        QFETCH(bool, agreed);
        OfferRig rig;
        const QByteArray old_raw = raw == "1.3.5.9" ? QByteArray("1.3.5.5") : raw;
        QVERIFY(rig.database({{old_raw, "1.3.7.6", "old image", "new image"}}));
        if (!entries.isEmpty())
            QVERIFY(rig.package(entries));
        for (int a : answers)
            rig.prompts.answer_question(QMessageBox::StandardButton(a));
        MainWindow &w = rig.open_window();
        rig.identify(raw);
        QByteArray digits = raw;
        digits.replace(".", "");
        const QString old_path = rig.updates("tl" + QString::fromLatin1(digits) + "_old.bin");
        const QString new_path = rig.updates("tl1376_new.bin");
        w.check_update_firmware_for(meter(version_from_full_string(raw), uint32_t(client)));

        // As many questions as queued answers: none is left over, and updates at once ask nothing.
        QCOMPARE(rig.questions(), answers.size());
        if (outcome == "differential") {
            QCOMPARE(rig.differentials->size(), 1);
            QCOMPARE(rig.differentials->first(), QVariantList({old_path, new_path, false}));
            QCOMPARE(rig.starts->size(), 0);
        } else if (outcome == "package") {
            QCOMPARE(rig.starts->size(), 1);
            QCOMPARE(rig.starts->first(), QVariantList({rig.updates(entries.first().first), agreed}));
        } else if (outcome == "new image") {
            QCOMPARE(rig.starts->size(), 1);
            QCOMPARE(rig.starts->first(), QVariantList({new_path, false}));
        } else {
            QCOMPARE(rig.starts->size() + rig.differentials->size(), 0);
            QVERIFY(!rig.updates_folder());
        }
    }

    void service_password_slots_keep_an_accepted_update_open_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no update accepted") << false;
        QTest::newRow("update accepted") << true;
    }
    void service_password_slots_keep_an_accepted_update_open()
    {
        QFETCH(bool, accepted);
        OfferRig rig;
        QVERIFY(rig.package({{"tl13599_a.bin", "image"}}));
        MainWindow &w = rig.open_window();
        // The permission alone opens the tab, before any update has been accepted.
        w.set_using_service_password_update_fw(true);
        QVERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        if (accepted)
            w.check_update_firmware_for(meter(v(5, 10), 48));
        QCOMPARE(w.is_fw_update_accepted(), accepted);
        // Withdrawing the permission closes the tab only when no update was accepted; otherwise a
        // running update would lose its page.
        w.set_using_service_password_update_fw(false);
        QCOMPARE(w.meter_tabs().isTabEnabled(TAB_FIRMWARE), accepted);
        // The second permission follows the same rule: switching it off must not close the tab
        // under an accepted update.
        w.set_using_service_password_update_fw_rarer_measurer(false);
        QCOMPARE(w.meter_tabs().isTabEnabled(TAB_FIRMWARE), accepted);
        w.set_using_service_password_update_fw_rarer_measurer(true);
        QVERIFY(w.meter_tabs().isTabEnabled(TAB_FIRMWARE));
        // The page hears the measuring-chip permission: its target choice shows.
        QVERIFY(!w.firmware_page()->findChild<QWidget *>("cmbChooseFwType")->isHidden());
    }
};

// Supplies main() with the application object that the widgets need. The include below it is
// required because a Q_OBJECT class defined in a .cpp file has its generated code compiled in that
// same file.
QTEST_MAIN(TestFirmwareOffer)
#include "test_firmware_offer.moc"
