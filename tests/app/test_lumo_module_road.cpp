// The radio module end to end, and a meter read through the network server: the main window
// on the test broker, the scripted network server and the radio module or meter behind it.
#include "app/main_window.h"
#include "common/constants.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "connection/qlumo_connector.h"
#include "dlms/data_info_controller.h"
#include "modules/lumo_module_wgt.h"
#include "tests/app/read_start.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/rabbit/test_broker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

const uint32_t module_id = 70123457;
const QString api_key = "k3y-0037";
// The log check at the end of connect_read_write_and_reboot searches each captured line for this
// text and its hex form, so keep it distinctive: a value that occurs in ordinary log text would
// fail the test.
const QByteArray meter_password = "s3cr3tPW";

// Text that is not a JSON object, or one without a "payload" string, gives an empty string instead
// of an error, so a caller sees it as a payload that matches no command.
QString dl_payload(const QString &dl_line)
{
    return QJsonDocument::fromJson(dl_line.toUtf8()).object().value("payload").toString();
}

} // namespace

// The slots share one TestPeer process, and the simulated module's settings and modes last from
// one slot to the next. Each slot therefore sets the modes it depends on at its start. A failed
// QVERIFY returns at once and skips the closing "module off", so a slot must not count on the one
// before it having tidied up.
class TestLumoModuleRoad : public QObject
{
    Q_OBJECT

    TestBroker broker;
    // Created in initTestCase, since it needs the address of a broker already known to be valid.
    // It is declared after the broker, so it is also destroyed before it.
    std::unique_ptr<TestPeer> peer;

    // "NAME=VALUE ..." of the module's store as a map.
    QMap<QString, QString> module_store()
    {
        // Written straight to the process because the answer is two lines: the data first, then
        // the acknowledgement. Both are awaited in that order.
        peer->process.write("module_dump\n");
        const QString dump = peer->wait_for("module ");
        peer->wait_for("ok module_dump");
        QMap<QString, QString> out;
        // Only the first '=' separates name from value, so a value may hold more of them: "a=b=c"
        // gives "a" and "b=c". A word without '=' is stored with an empty value, and an empty dump
        // gives an empty map.
        for (const QString &pair : dump.split(' ', Qt::SkipEmptyParts))
            out.insert(pair.section('=', 0, 0), pair.section('=', 1));
        return out;
    }
    // The payloads of the downlinks seen up to now.
    QStringList downlinks()
    {
        // Reads what the peer has printed so far, then scans everything kept in seen. Nothing is
        // removed, so the wait macros can call this repeatedly and get a growing list that starts
        // at the last forget_downlinks().
        peer->drain();
        QStringList out;
        for (const QString &line : qAsConst(peer->seen))
            if (line.startsWith("dl "))
                out << dl_payload(line.mid(3));
        return out;
    }

    // The window on the test broker with the radio module chosen in the panel.
    MainWindow &open_on_module(WindowRig &rig)
    {
        MainWindow &w = rig.open();
        w.connections()->set_rabbit_connection_params(broker.url(false), api_key);
        w.show();
        DeviceConnectorWgt &panel = rig.panel();
        panel.user_authorized(true);
        panel.set_module_device_enabled(true);
        auto *device = panel.findChild<QComboBox *>("device_combo");
        // A caption missing from the combo gives index -1, which selects nothing and reports no
        // failure here. The connection_type() comparison in connect_read_write_and_reboot is what
        // proves that the choice took effect.
        device->setCurrentIndex(device->findText(lumo_module_caption));
        panel.findChild<RadioBtnServerLumo *>()->set_meter_number(int(module_id));
        return w;
    }

    // Draining comes before clearing: lines the peer has printed but the test has not yet read
    // would otherwise turn up later as downlinks of the next step.
    void forget_downlinks()
    {
        peer->drain();
        peer->seen.clear();
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test slots, so none of them runs with a
        // null peer.
        QVERIFY2(broker.valid, "no test broker: run through ctest (connection_broker_start)");
        peer = std::make_unique<TestPeer>(broker.url(false));
        QVERIFY(!peer->wait_for("ready").isNull());
    }
    void cleanupTestCase() { peer.reset(); }

    void connect_read_write_and_reboot()
    {
        LogCapture captured;
        // Switches on the program's debug lines while they are being captured. Without them the
        // password search below would have little to look through and would prove nothing about
        // debug output.
        QLoggingCategory::setFilterRules("configurator.*.debug=true");
        QVERIFY(peer->command("module on"));
        QVERIFY(peer->command("module_set mode 1"));
        QVERIFY(peer->command("module_set password " + meter_password.toHex()));
        QVERIFY(peer->command("module_set baud 4")); // 4800
        QVERIFY(peer->command("module_set address 16"));
        // With no answers, the page's first command stays pending, which gives the checks below
        // time to see the tabs in their locked state.
        QVERIFY(peer->command("module_answer silent"));

        WindowRig rig;
        MainWindow &w = open_on_module(rig);
        w.connections()->enable_log_exchange(true);
        QCOMPARE(int(rig.panel().connection_type()), int(CONNECTION_LUMO_MODULE));
        // Done just before the click, so that downlinks().value(0) is the first command of this
        // connection.
        forget_downlinks();
        rig.connect_button().click();

        // Connected: the page is shown and reads; the firmware tab waits for the read's end.
        auto *tabs = qobject_cast<QTabWidget *>(w.pages()->currentWidget());
        // The tab widget is fetched once, right after the click, so the page must already have
        // been switched by then; the wait does not look it up again. The class name check also
        // justifies the static_cast that follows.
        WAIT_VERIFY(tabs && tabs->widget(0)->inherits("LumoModuleWgt"));
        auto *page = static_cast<LumoModuleWgt *>(tabs->widget(0));
        QCOMPARE(tabs->tabText(0), lumo_module_caption);
        WAIT_COMPARE(downlinks().value(0), QString("EF06"));
        WAIT_VERIFY(!tabs->isTabEnabled(1));
        QVERIFY(tabs->isTabEnabled(0));

        QVERIFY(peer->command("module_answer normal"));
        QPushButton *read_button = nullptr, *write_button = nullptr;
        // The buttons are found by their Russian captions, so the test needs the Russian
        // interface. A renamed button leaves its pointer null and stops the test at the check
        // below.
        for (QPushButton *b : page->findChildren<QPushButton *>()) {
            if (b->text() == "Считать")
                read_button = b;
            if (b->text() == "Записать")
                write_button = b;
        }
        QVERIFY(read_button && write_button);
        read_button->click();
        WAIT_VERIFY_WITH_TIMEOUT(!page->is_busy(), 15000);
        WAIT_VERIFY(tabs->isTabEnabled(1));
        QCOMPARE(w.state_text(), QString("Готов"));
        QStringList labels;
        for (QLabel *l : page->findChildren<QLabel *>())
            labels << l->text();
        QVERIFY(labels.contains("12345678"));
        QVERIFY(labels.contains("1.7"));
        QComboBox *baud = nullptr;
        // The speed list is recognised by an entry whose data is the unsigned number 4800, not by
        // its caption or object name.
        for (QComboBox *c : page->findChildren<QComboBox *>())
            if (c->findData(4800u) >= 0)
                baud = c;
        QVERIFY(baud);
        QCOMPARE(baud->currentData().toUInt(), 4800u); // shown as it is
        w.resize(900, 600);
        save_shot(w, "lumo_module_page.png");

        // Address and flags changed: EF 88, EF 8A, the message, then the reboot.
        QSpinBox *address = nullptr;
        // The address field is recognised by its 16-bit upper limit. Another spin box with the
        // maximum 65535 on the page would make this choice ambiguous.
        for (QSpinBox *s : page->findChildren<QSpinBox *>())
            if (s->maximum() == 65535)
                address = s;
        QVERIFY(address);
        QCOMPARE(address->value(), 16);
        // The two bytes differ so that a swapped order shows: 0x0102 is 258, sent as EF880102 and
        // stored as "258", while swapped bytes would give 513.
        address->setValue(0x0102);
        page->findChild<QCheckBox *>()->setChecked(true);
        forget_downlinks();
        write_button->click();
        // The reboot command is the last of the sequence, so waiting for it means that the
        // settings have already been sent.
        WAIT_VERIFY_WITH_TIMEOUT(downlinks().contains("DA16F9B2"), 15000);
        WAIT_VERIFY(!page->is_busy());
        // The exact list shows that only the changed settings are sent, address before flags, and
        // the reboot once after them. Baud and password have no command here, and the store checks
        // below confirm that they kept their values.
        QCOMPARE(downlinks(), (QStringList{"EF880102", "EF8A01", "DA16F9B2"}));
        QCOMPARE(rig.prompts.messages(), QStringList{"Запись настроек произведена успешно."});
        const QMap<QString, QString> store = module_store();
        QCOMPARE(store.value("address"), QString("258"));
        QCOMPARE(store.value("flags"), QString("1"));
        QCOMPARE(store.value("baud"), QString("4")); // still 4800
        QCOMPARE(store.value("password"), QString(meter_password.toHex()));
        // An absolute count works because no earlier slot has rebooted the module. The later write
        // test compares with a count taken at its start instead.
        QCOMPARE(store.value("reboots"), QString("1"));

        // Replies that start with ED and do not echo the command read alike.
        QVERIFY(peer->command("module_first ED"));
        QVERIFY(peer->command("module_echo off"));
        // Puts a wrong value in the field, so that 258 after the read can only have come from the
        // module's reply.
        address->setValue(7);
        read_button->click();
        WAIT_VERIFY_WITH_TIMEOUT(!page->is_busy(), 15000);
        QCOMPARE(address->value(), 258);
        // The peer outlives this slot, so its reply format is put back for the slots that follow.
        QVERIFY(peer->command("module_first -"));
        QVERIFY(peer->command("module_echo on"));

        // The password appears in no debug line and no line of the exchange log.
        QFile exchange_log(QDir(rig.folder_dir.path()).filePath("exchange.log"));
        QVERIFY(exchange_log.open(QIODevice::ReadOnly));
        const QStringList log_lines = QString::fromUtf8(exchange_log.readAll()).split('\n');
        // Guards the search below: an empty or nearly empty log would contain no password and pass
        // without proving anything.
        QVERIFY(log_lines.size() > 10);
        const QString log_text = log_lines.join('\n');
        QVERIFY(log_text.contains("Send to Lumo-module"));
        QVERIFY(log_text.contains("|ef23****")); // the reply with the password, masked
        QVERIFY(log_text.contains("|ed00****")); // and the one without the echo
        // The password could leak as plain text or as hex, so both are searched for, in the debug
        // lines and in the exchange log. The comparison ignores case, which covers mixed-case hex
        // too.
        const QStringList secrets{QString::fromLatin1(meter_password),
                                  QString::fromLatin1(meter_password.toHex()),
                                  QString::fromLatin1(meter_password.toHex().toUpper())};
        for (const QStringList &lines : {captured.lines(), log_lines})
            for (const QString &line : lines)
                for (const QString &secret : secrets)
                    QVERIFY2(!line.contains(secret, Qt::CaseInsensitive), qPrintable(line));

        // Disconnected by the user: the page forgets the identity and the password, and the
        // tab widget returns to tab 0.
        tabs->setCurrentIndex(1);
        // The spy is set up before the click, so a signal emitted during the click itself is
        // counted as well.
        QSignalSpy module_gone(w.connections(), &ConnectionController::lumo_module_disconnected);
        rig.connect_button().click();
        WAIT_COMPARE(module_gone.count(), 1);
        WAIT_COMPARE(tabs->currentIndex(), 0);
        for (QLineEdit *e : page->findChildren<QLineEdit *>())
            QVERIFY(!e->text().contains(QString::fromLatin1(meter_password)));
        QVERIFY(!labels.isEmpty());
        for (QLabel *l : page->findChildren<QLabel *>())
            QVERIFY(l->text() != "12345678");
        QVERIFY(!page->is_reboot_pending());
        QVERIFY(peer->command("module off"));
    }

    // A radio module that does not answer: the page's read ends with the message and the
    // tabs come back, the link stays.
    void silent_module_ends_the_read()
    {
        QVERIFY(peer->command("module on"));
        QVERIFY(peer->command("module_answer silent"));
        WindowRig rig;
        MainWindow &w = open_on_module(rig);
        forget_downlinks();
        rig.connect_button().click();
        auto *tabs = qobject_cast<QTabWidget *>(w.pages()->currentWidget());
        WAIT_VERIFY(tabs && tabs->widget(0)->inherits("LumoModuleWgt"));
        auto *page = static_cast<LumoModuleWgt *>(tabs->widget(0));
        // Waiting for the command first makes sure that the read is really under way before
        // is_busy() is checked and the timeout is shortened.
        WAIT_COMPARE(downlinks().value(0), QString("EF06"));
        QVERIFY(page->is_busy());
        auto *module = qobject_cast<LumoModuleConnector *>(w.connections()->lumo_module());
        QVERIFY(module);
        // The default is checked before it is replaced, because the short value below would hide a
        // wrong one.
        QCOMPARE(module->answer_timeout_ms(), LumoModuleConnector::default_answer_timeout_ms);
        module->set_answer_timeout_ms(300); // the wait under way starts again with it
        WAIT_VERIFY(!page->is_busy());
        WAIT_VERIFY(tabs->isTabEnabled(1));
        QCOMPARE(rig.prompts.messages(), QStringList{"Модуль не ответил. Проверьте связь с модулем."});
        QVERIFY(rig.connect_button().isChecked()); // the link is kept
        QVERIFY(peer->command("module_answer normal"));
        rig.connect_button().click();
        QVERIFY(peer->command("module off"));
    }

    void close_during_a_write_asks_first_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("Нет") << false;
        QTest::newRow("Да") << true;
    }
    // The window closed right after "Записать", the first setting on its way: it asks as for
    // a meter's write. "Нет" lets the module take the write and its reboot and say so; "Да"
    // closes with nothing more sent, no reboot and no box.
    void close_during_a_write_asks_first()
    {
        QFETCH(bool, agree);
        QVERIFY(peer->command("module on"));
        QVERIFY(peer->command("module_answer normal"));
        // The module's reboot count carries over between slots and data rows, so the checks below
        // are relative to this starting value.
        const int reboots = module_store().value("reboots").toInt();
        WindowRig rig;
        MainWindow &w = open_on_module(rig);
        rig.connect_button().click();
        auto *tabs = qobject_cast<QTabWidget *>(w.pages()->currentWidget());
        WAIT_VERIFY(tabs && tabs->widget(0)->inherits("LumoModuleWgt"));
        auto *page = static_cast<LumoModuleWgt *>(tabs->widget(0));
        QPushButton *write_button = nullptr;
        for (QPushButton *b : page->findChildren<QPushButton *>())
            if (b->text() == "Записать")
                write_button = b;
        QVERIFY(write_button);
        // The read that follows the connection must end first: click() on a disabled button does
        // nothing, and no write would start.
        WAIT_VERIFY_WITH_TIMEOUT(!page->is_busy() && write_button->isEnabled(), 15000);
        QSpinBox *attempts = nullptr;
        for (QSpinBox *spin : page->findChildren<QSpinBox *>())
            if (spin->maximum() == 5)
                attempts = spin;
        QVERIFY(attempts);
        // Always gives a different value within 0 to 5: 2 becomes 3, and 5 wraps to 0. The check
        // box is toggled rather than set for the same reason, since the "Нет" row leaves its
        // changes in the module for the next row. Two changed settings plus the reboot make the
        // three sends expected below.
        attempts->setValue((attempts->value() + 1) % 6);
        page->findChild<QCheckBox *>()->toggle();
        QSignalSpy sent(page, &LumoModuleWgt::send_data);
        QSignalSpy module_gone(w.connections(), &ConnectionController::lumo_module_disconnected);
        rig.prompts.clear();
        // The answer is prepared before the window is closed, because close() does not return
        // until the question has been answered.
        rig.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
        write_button->click();
        // The first setting leaves within the click, and the next has not followed. No event loop
        // is run before close(), so the window is closed with the write still unfinished.
        QCOMPARE(sent.size(), 1);

        // close() returns whether the window accepted closing: true after "Да", false after "Нет".
        QCOMPARE(w.close(), agree);
        QCOMPARE(
            questions_asked(rig.prompts),
            QStringList{"Запись | Идёт запись (настройки модуля MC Lumo). Прервать её и закрыть программу?"});
        if (!agree) {
            WAIT_VERIFY_WITH_TIMEOUT(sent.size() == 3 && !page->is_busy(), 15000);
            QCOMPARE(sent.last().first().toByteArray(), QByteArray::fromHex("DA16F9B2"));
            QCOMPARE(rig.prompts.messages(), QStringList{"Запись настроек произведена успешно."});
            QCOMPARE(module_store().value("reboots").toInt(), reboots + 1);
            rig.connect_button().click();
            WAIT_VERIFY_WITH_TIMEOUT(!module_gone.isEmpty(), 15000);
        } else {
            QVERIFY(!page->is_write_running());
            // Nobody presses the connection button here, as closing the window ends the link. The
            // send count is checked only after that, so a command sent during the shutdown would
            // be noticed.
            WAIT_VERIFY_WITH_TIMEOUT(!module_gone.isEmpty(), 15000);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(rig.prompts.messages(), QStringList());
            QCOMPARE(module_store().value("reboots").toInt(), reboots);
        }
        QVERIFY(peer->command("module off"));
    }

    // A meter read through the network server, and the broker stops in the middle of it: the
    // read ends, the panel is idle, nothing stays locked, and the user hears it once.
    void broker_stopped_during_a_meter_read()
    {
        // The module may still be on if an earlier slot failed before its last line.
        QVERIFY(peer->command("module off"));
        QVERIFY(peer->command("relay on"));
        WindowRig rig;
        rig.store_connection(CONNECTION_NETWORK_SERVER, QString(), 0, 32, "12345678");
        MainWindow &w = rig.open();
        w.connections()->set_rabbit_connection_params(broker.url(false), api_key);
        w.show();
        DeviceConnectorWgt &panel = rig.panel();
        panel.user_authorized(true);
        auto *device = panel.findChild<QComboBox *>("device_combo");
        device->setCurrentIndex(0);
        auto *server = panel.findChild<RadioBtnServerLumo *>();
        QVERIFY(server);
        server->set_checked(true);
        server->set_meter_number(int(module_id));
        QCOMPARE(int(panel.connection_type()), int(CONNECTION_NETWORK_SERVER));
        rig.connect_button().click();
        auto *serial = w.findChild<QLineEdit *>("le_meter_serial_number");
        QVERIFY(serial);
        // The state text alone is not enough: the identification read must also have ended and
        // filled in the serial number, so that the frames seen later belong to the read started by
        // this test.
        WAIT_VERIFY_WITH_TIMEOUT(w.state_text() == QStringLiteral("Готов")
                                     && !w.identification_reader()->transmitt() && !serial->text().isEmpty(),
                                 30000);
        // Boxes shown while connecting are dropped, so the final comparison holds only what the
        // broker's stop caused.
        rig.prompts.shown.clear();
        rig.notices.shown.clear();
        w.meter_tabs().setCurrentIndex(TAB_INFO);
        // Starts watching before the read is requested. Waiting for its first frame then makes the
        // broker stop during the read and not ahead of it.
        ReadStart started(w, TAB_INFO);
        w.slot_action_read_data();
        WAIT_VERIFY(started.sent);

        // Starts the broker again on every way out of the slot, including a failed check, because
        // QVERIFY and QCOMPARE return early. It is declared after the window rig, so its
        // destructor runs first and the broker is back before the window is destroyed.
        struct Restart
        {
            const TestBroker &b;
            ~Restart() { b.ctl({"start_app"}); }
        } restart{broker};
        QCOMPARE(broker.ctl({"stop_app"}), 0);
        WAIT_COMPARE_WITH_TIMEOUT(w.state_text(), QStringLiteral("Отключено"), 20000);
        WAIT_VERIFY(!rig.connect_button().isChecked());
        WAIT_COMPARE(rig.connect_button().text(), QStringLiteral("Соединение"));
        QVERIFY(!w.is_tabs_locked());
        QVERIFY(!w.identification_reader()->transmitt());
        QTest::qWait(300); // nothing more comes
        // Message boxes and notices are joined into one list, so a second report of the same loss
        // fails the test whichever way it is shown.
        QCOMPARE(rig.prompts.messages() + rig.notices.shown, QStringList{"Dialog_disconnect"});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it; without that include the meta-object code would be missing at link time.
QTEST_MAIN(TestLumoModuleRoad)
#include "test_lumo_module_road.moc"
