// The remote display page through the connection controller's display connector: the read of
// serial number and bound meter, the binding with its re-read, the meter chooser and the key
// store, and the key kept out of every log.

#include "connection/at_commands.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "connection/device_connector_wgt.h"
#include "display/meter_key_dialog.h"
#include "display/meter_key_store.h"
#include "tests/display/display_rig.h"
#include "tests/support/fake_serial_ports.h"

#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

// The page wired to the controller as the main window wires it, on a display panel.
struct PageRig : DisplayRig
{
    // Members are built in this order after the DisplayRig base, so port() already works in the
    // constructor and the addresses of panel and keys are valid when controller and page take
    // them. Destruction runs backwards: page goes before controller, controller before panel, and
    // keys outlives page. Keep the order when adding members.
    FakeSerialPorts ports;
    MeterKeyStore keys;
    DeviceConnectorWgt panel;
    ConnectionController controller{&panel};
    RemoteDisplayWidget page{&keys};

    // Runs even when the rig is not ok(), so the tests check ok() right after building it and skip
    // there.
    PageRig()
    {
        // The port list has to be filled before the panel updates its ports from it; the
        // connection parameters go in last, when the panel already has the port.
        ports.ports = {FakeSerialPorts::port(port())};
        panel.update_com_ports();
        panel.add_new_com_ports();
        ConnectionMeterParams p;
        p.device_type = 1; // the remote display
        p.connection_type = CONNECTION_DISPLAY;
        panel.apply_connection_params(p);
        // These connections close a loop: the page emits request_display_data, the controller
        // passes it to the display, and the reply comes back through data_from_display_recieved
        // into the page, which then asks for the next item. The page holds no pointer to the
        // controller, so a missing connection stops the loop without an error.
        QObject::connect(&controller, &ConnectionController::data_from_display_recieved, &page,
                         &RemoteDisplayWidget::data_from_display_read);
        QObject::connect(&controller, &ConnectionController::display_connected, &page,
                         &RemoteDisplayWidget::read_display_info);
        QObject::connect(&controller, &ConnectionController::display_disconnected, &page,
                         &RemoteDisplayWidget::display_disconnected);
        QObject::connect(&controller, &ConnectionController::display_no_answer, &page,
                         &RemoteDisplayWidget::no_answer_from_display);
        QObject::connect(&page, &RemoteDisplayWidget::request_display_data, &controller,
                         &ConnectionController::request_display_data);
    }
    void connect_display() { controller.btnConnectToDeviceClicked(true); }
    void disconnect_display() { controller.btnConnectToDeviceClicked(false); }
    // The tests compare the text of the fields, that is what the user sees, not a value inside the
    // page.
    QString serial() const { return page.serial_field()->text(); }
    QString bound() const { return page.bound_field()->text(); }
};

// The key appears in no debug line and no file of the application folder or the settings store.
void verify_key_nowhere(DisplayRig &r, const QString &secret)
{
    // The display reports the key as hex text, so a leak can take that form too: "Key" would show
    // up as 4b6579. toHex() gives lower-case digits, which is why file text is lowered before the
    // search and log lines are compared without regard to case.
    const QByteArray hex = secret.toLatin1().toHex();
    for (const QString &line : r.log.lines())
        QVERIFY2(!line.contains(secret) && !line.contains(QString::fromLatin1(hex), Qt::CaseInsensitive),
                 qPrintable(line));
    for (const QString &folder : {r.dir.path(), r.store.dir.path()}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A failed check returns from this helper alone; the test that called it is marked as
            // failed but runs on.
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains(secret.toLatin1()) && !text.toLower().contains(hex),
                     qPrintable(f.fileName()));
        }
    }
}

// Answers the next key dialog with this key, as the user types it.
void answer_key_dialog(DisplayRig &r, const QString &key)
{
    // The handler is registered here and runs later, when the dialog opens, so it must be in place
    // before the click that opens it. The key is captured by value because the handler outlives
    // this call. The cast is unchecked: the next dialog has to be a MeterKeyDialog.
    r.dialogs.answer([key](QDialog &d) {
        auto &dialog = static_cast<MeterKeyDialog &>(d);
        QTest::keyClicks(dialog.key_field(), key);
        dialog.bind_button()->click();
        return dialog.result();
    });
}

// Gives the requests as the page emitted them, with their closing \r\n. The scripted display lists
// received commands without it, so expected lists for the two are written differently.
QStringList sent(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << QString::fromLatin1(args[0].toByteArray());
    return out;
}

} // namespace

// Qt Test runs the private slots as tests in the order of declaration; replies_data() is not a
// test but fills the table from which replies() runs once per row.
class TestRemoteDisplay : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void replies_data();
    void replies();
    void connected_display_is_read();
    void disconnect_mid_read();
    void silent_display_ends_the_step();
    void binding_rereads();
    void binding_refusals();
    void key_store();
    void chooser();
    void key_reaches_no_log();
    void bind_without_key_asks_for_it();
    void display_not_acknowledging_the_key();
    void serial_number_asked_three_times();
    void key_dialog_entries();
};

void TestRemoteDisplay::layout()
{
    RemoteDisplayWidget page;
    QVERIFY(!page.serial_field()->isEnabled());
    QVERIFY(page.serial_field()->isReadOnly());
    QCOMPARE(page.serial_field()->font().pointSize(), 10);
    QCOMPARE(page.read_button()->text(), QString("Считать"));
    QCOMPARE(page.bind_button()->text(), QString("Привязать"));
    // Nothing is asked until a read starts, yet the queue is already full: 1 asks for the serial
    // number, 2 for the bound meter, 3 for the key.
    QCOMPARE(page.current(), DisplayScanner::no_command);
    QCOMPARE(page.read_queue(), (std::deque<int>{1, 2, 3}));
}

void TestRemoteDisplay::replies_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QList<int>>("queue"); // the read queue afterwards
    // The reply is the echo, then the value on the second line. The value is shown as a number, so
    // the leading zeros of 0001234567 disappear.
    QTest::newRow("serial number") << 1 << QByteArray("AT+ID=?\r\n0001234567\r\n\r\n") << "1234567" << ""
                                   << QList<int>{2, 3};
    // A second line that is no number leaves the field empty and puts command 1 at the back of the
    // queue, so {1, 2, 3} becomes {2, 3, 1}: the other items are read before the serial number is
    // tried again.
    QTest::newRow("no serial number") << 1 << QByteArray("AT+ID=?\r\nERR\r\n\r\n") << "" << ""
                                      << QList<int>{2, 3, 1};
    QTest::newRow("bound number") << 2 << QByteArray("AT+SR_SERVER_ID=?\r\n12345678\r\n\r\n") << "" << "12345678"
                                  << QList<int>{3};
    // An empty second line, and below a reply with no second line at all, both count as "no meter
    // bound" and show 0. Unlike the serial number, the command is not repeated.
    QTest::newRow("bound empty line") << 2 << QByteArray("AT+SR_SERVER_ID=?\r\n\r\n\r\n") << "" << "0"
                                      << QList<int>{3};
    QTest::newRow("bound one line") << 2 << QByteArray("AT+SR_SERVER_ID=?") << "" << "0" << QList<int>{3};
    // The key's answer fills no field; it just takes the last command off the queue.
    QTest::newRow("key") << 3 << QByteArray("AT+SR_SERVER_KEY=?\r\n4B6579\r\n\r\n") << "" << "" << QList<int>{};
}

// Feeds replies straight into a page without display or controller. After each one it compares the
// fields, the rest of the queue, what was logged, and that the command now at the front of the
// queue was the last one requested.
void TestRemoteDisplay::replies()
{
    QFETCH(int, command);
    QFETCH(QByteArray, reply);
    QFETCH(QString, serial);
    QFETCH(QString, bound);
    QFETCH(QList<int>, queue);
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true"));
    LogCapture log;
    RemoteDisplayWidget page;
    QSignalSpy requests(&page, &RemoteDisplayWidget::request_display_data);
    // Data before any read is ignored and not logged.
    page.data_from_display_read(reply);
    QVERIFY(log.lines().isEmpty());
    page.read_display_info();
    // The filler's second line is the number 1, so commands 1 and 2 accept it and are not queued
    // again. Rows for command 1 skip the loop, rows for command 3 pass it twice. No events are
    // processed here, so the loop ends because data_from_display_read() moves current() on before
    // it returns.
    while (page.current() != command) // walk the queue to the command
        page.data_from_display_read(QByteArray("x\r\n1\r\n"));
    // The filler left a 1 in the fields it passed through, and its log lines would satisfy the
    // check below; both are wiped so that what follows comes from the row's own reply.
    page.serial_field()->clear();
    page.bound_field()->clear();
    log.clear();
    page.data_from_display_read(reply);
    QCOMPARE(page.serial_field()->text(), serial);
    QCOMPARE(page.bound_field()->text(), bound);
    const std::deque<int> rest(queue.begin(), queue.end());
    QCOMPARE(page.read_queue(), rest);
    // The replies to commands 1 and 2 are logged, the reply to command 3 is not, because it
    // carries the key.
    QCOMPARE(log.contains("Recieved data from display:"), command != 3);
    QVERIFY(!log.contains("4B6579"));
    // After the key's answer the queue is empty and there is no next request to compare.
    if (!rest.empty())
        QCOMPARE(requests.last()[0].toByteArray(), display_at_commands.value(rest.front()));
    // Filter rules apply to the whole process, so they are put back for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
}

void TestRemoteDisplay::connected_display_is_read()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // Differs from the display's own number 12345678, so mixing up the two fields would show.
    r.peer.server_id = "87654321";
    r.connect_display();
    QTRY_COMPARE(r.serial(), QString("12345678"));
    QTRY_COMPARE(r.bound(), QString("87654321"));
    // The display receiving the last query does not mean its answer has arrived. The queue empties
    // when the page has handled that answer, so the test waits for both before it looks at the
    // list or starts another read.
    QTRY_VERIFY(r.peer.commands.contains("AT+SR_SERVER_KEY=?"));
    QTRY_VERIFY(r.page.read_queue().empty()); // its answer handled too
    // "AT" belongs to connecting, the other three to the read. The reads started below on the open
    // connection have no "AT".
    QCOMPARE(r.peer.commands, (QStringList{"AT", "AT+ID=?", "AT+SR_SERVER_ID=?", "AT+SR_SERVER_KEY=?"}));
    QVERIFY(r.page.serial_field()->isEnabled());
    // "Считать" reads again from the start.
    r.peer.commands.clear();
    // A new value makes the wait below meaningful: with the old number the field would match
    // before anything was read.
    r.peer.server_id = "5";
    r.page.read_button()->click();
    QTRY_COMPARE(r.bound(), QString("5"));
    QTRY_COMPARE(r.peer.commands, (QStringList{"AT+ID=?", "AT+SR_SERVER_ID=?", "AT+SR_SERVER_KEY=?"}));
    QTRY_VERIFY(r.page.read_queue().empty());
    // A second connect without a disconnect between: the queue starts afresh.
    r.page.read_display_info();
    // Three commands from the button's read are still in the list, so a fresh queue brings it to 6
    // and mid(3) leaves the second read.
    QTRY_COMPARE(r.peer.commands.size(), 6);
    QCOMPARE(r.peer.commands.mid(3), (QStringList{"AT+ID=?", "AT+SR_SERVER_ID=?", "AT+SR_SERVER_KEY=?"}));
    r.disconnect_display();
}

void TestRemoteDisplay::disconnect_mid_read()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.script("AT+SR_SERVER_ID=?", {}); // no answer: the read stops there
    r.connect_display();
    QTRY_COMPARE(r.serial(), QString("12345678"));
    // Waits until the question is on its way, so that the disconnect falls between a question and
    // its answer.
    QTRY_VERIFY(r.peer.commands.contains("AT+SR_SERVER_ID=?"));
    r.disconnect_display();
    // Compared without waiting: the fields are emptied and disabled before disconnect_display()
    // returns.
    QCOMPARE(r.serial(), QString());
    QVERIFY(!r.page.serial_field()->isEnabled());
    QVERIFY(!r.page.bound_field()->isEnabled());
    QCOMPARE(r.page.current(), DisplayScanner::no_command);
    r.peer.commands.clear();
    r.connect_display();
    // The empty script was used up by the first query, so the display answers now. It has no meter
    // bound, hence 0.
    QTRY_COMPARE(r.bound(), QString("0"));
    // The read starts again from the serial number instead of going on with the command it broke
    // off at. The list is cut to three because the key query may or may not have arrived yet.
    QCOMPARE(r.peer.commands.mid(0, 3), (QStringList{"AT", "AT+ID=?", "AT+SR_SERVER_ID=?"}));
    r.disconnect_display();
}

// A display that leaves a command unanswered ends the read, or the binding step, with a
// message; the page can read again at once.
void TestRemoteDisplay::silent_display_ends_the_step()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.script("AT+SR_SERVER_ID=?", {});
    r.connect_display();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Дисплей не ответил. Проверьте подключение к дисплею."});
    QCOMPARE(r.page.current(), DisplayScanner::no_command);
    // Giving up refills the queue, which is what lets the button start a whole new read; what was
    // read before the silence stays in its field.
    QCOMPARE(r.page.read_queue(), (std::deque<int>{1, 2, 3}));
    QCOMPARE(r.serial(), QString("12345678"));
    r.peer.server_id = "42";
    r.page.read_button()->click();
    QTRY_COMPARE(r.bound(), QString("42"));
    QTRY_VERIFY(r.page.read_queue().empty());

    // The binding's own repeat is far off: the display's silence ends the step first.
    RemoteDisplayWidget::timings().step_ms = 60000;
    // The key has to be stored first, otherwise the click would open the key dialog instead of
    // sending the number.
    r.keys.set_key(4711, "Key-4711");
    r.prompts.clear();
    r.peer.script("AT+SR_SERVER_ID=4711", {});
    r.page.meter_chooser()->setEditText("4711");
    r.page.bind_button()->click();
    QTRY_COMPARE(r.prompts.messages(),
                 QStringList{"Привязка не выполнена: дисплей не подтвердил номер счетчика."});
    // The unanswered number ends the whole binding: the key and the reset still queued behind it
    // are dropped, so the display is not restarted with half a binding.
    QVERIFY(r.page.bind_queue().empty());
    QCOMPARE(r.peer.resets, 0);
    // Leaves time for a second message, should the display's silence be reported twice for the
    // same step.
    QTest::qWait(400);
    QCOMPARE(r.prompts.messages().size(), 1);
    r.disconnect_display();
}

void TestRemoteDisplay::binding_rereads()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // The largest 32-bit meter number, 4294967295, goes through the store, the chooser, the
    // command and the re-read. Held in a signed 32-bit integer anywhere on the way it would turn
    // into -1.
    r.keys.set_key(4294967295u, "Key-Max");
    r.connect_display();
    QTRY_COMPARE(r.bound(), QString("0"));
    QTRY_VERIFY(r.peer.commands.contains("AT+SR_SERVER_KEY=?"));
    QTRY_VERIFY(r.page.read_queue().empty()); // its answer handled too
    r.peer.commands.clear();
    r.page.meter_chooser()->setCurrentIndex(0);
    QCOMPARE(r.page.chosen_meter(), 4294967295u);
    QSignalSpy requests(&r.page, &RemoteDisplayWidget::request_display_data);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> at;
    // The spy and this lambda hear the same signal, so at[i] is the time of requests[i].
    connect(&r.page, &RemoteDisplayWidget::request_display_data, this, [&] { at << clock.elapsed(); });
    r.page.bind_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Счетчик привязан"});
    QCOMPARE(r.prompts.shown[0].title, QString("Информация"));
    // The order matters: number, then key, and the reset last, once the display has acknowledged
    // both.
    QCOMPARE(sent(requests).mid(0, 3), (QStringList{"AT+SR_SERVER_ID=4294967295\r\n",
                                                    "AT+SR_SERVER_KEY=Key-Max\r\n", "AT+RESET\r\n"}));
    // The box closed: 30 ms later the display is read again, and shows the new binding.
    QTRY_VERIFY(requests.count() >= 4);
    QCOMPARE(requests[3][0].toByteArray(), QByteArray("AT+ID=?\r\n"));
    // Measured from the reset request, which comes before the message box, so the gap is the 30 ms
    // plus whatever the box took. The limit of 25 leaves 5 ms for timer inaccuracy.
    QVERIFY2(at[3] - at[2] >= 25, qPrintable(QString::number(at[3] - at[2])));
    QTRY_COMPARE(r.bound(), QString("4294967295"));
    QCOMPARE(r.peer.server_key, QByteArray("Key-Max"));
    QCOMPARE(r.peer.resets, 1);
    QVERIFY(r.page.bind_queue().empty());
    r.disconnect_display();
}

// Needs no serial line, so there is no check for socat: the page is connected to no controller and
// the spy alone shows whether it would have sent something.
void TestRemoteDisplay::binding_refusals()
{
    DisplayRig r; // boxes and the settings store
    MeterKeyStore keys;
    RemoteDisplayWidget page(&keys);
    QSignalSpy requests(&page, &RemoteDisplayWidget::request_display_data);
    page.bind_button()->click();
    // A number typed by hand is a valid choice even when it is not in the list; this one fails at
    // the next condition, the key.
    page.meter_chooser()->setEditText("777");
    page.bind_button()->click();
    QCOMPARE(r.prompts.messages(), (QStringList{"Выберите номер счетчика", "Не найден ключ для счетчика 777"}));
    QCOMPARE(r.prompts.shown[0].title, QString("Не выбран номер счетчика"));
    QCOMPARE(r.prompts.shown[1].title, QString("Информация"));
    QCOMPARE(requests.count(), 0);
}

void TestRemoteDisplay::key_store()
{
    // Comes first so that the key store and the raw QSettings below both work in the temporary
    // store and not in the user's settings.
    ScopedSettingsStore store;
    MeterKeyStore keys;
    // "!" and "~" are the lowest and highest printable ASCII characters besides the space; 0x7F,
    // one above "~", is among the refused keys below.
    QVERIFY(keys.set_key(10, "Good~Key!"));
    QCOMPARE(keys.key(10), QString("Good~Key!"));
    // A key is sent inside a command that ends with \r\n. Accepted as it stands, "Key\r\nAT+RESET"
    // would end that command early and put a second one on the line.
    for (const QString &bad : {QString("two words"), QString("Key\r\nAT+RESET"), QString("Ключ"),
                               QString("tab\tkey"), QString(QChar(0x7F))})
        QVERIFY2(!keys.set_key(11, bad), qPrintable(bad));
    // 0 stands for "no meter" throughout, so no key can be stored under it.
    QVERIFY(!keys.set_key(0, "Key"));
    QCOMPARE(keys.key(11), QString());
    // Kept encrypted; a stored value that decodes to no acceptable key counts as none.
    QSettings raw;
    QVERIFY(!raw.value("display_meter_keys/10").toByteArray().contains("Good"));
    // Writes entries behind the store's back. Number 12 decodes properly but holds a space, number
    // 13 does not decode to a key; keys are therefore checked when read as well as when stored.
    UserLoginParamsCoder coder;
    raw.setValue("display_meter_keys/12", coder.encode("bad key"));
    raw.setValue("display_meter_keys/13", QByteArray("garbage"));
    QCOMPARE(keys.key(12), QString());
    QCOMPARE(keys.key(13), QString());
    QVERIFY(keys.set_key(3, "K3"));
    // Sorted as numbers: as text, "10" would come before "3". Entries 12 and 13 are still in the
    // settings but are left out, as they yield no key.
    QCOMPARE(keys.meter_numbers(), (QList<uint32_t>{3, 10}));
    // Storing an empty key removes the entry and counts as success.
    QVERIFY(keys.set_key(3, QString()));
    QCOMPARE(keys.meter_numbers(), QList<uint32_t>{10});
    // Another coder reads nothing of the keys.
    UserLoginParamsCoder other("other", "texts");
    keys.set_coder(&other);
    QCOMPARE(keys.key(10), QString());
}

void TestRemoteDisplay::chooser()
{
    ScopedSettingsStore store;
    MeterKeyStore keys;
    keys.set_key(300, "A");
    keys.set_key(20, "B");
    RemoteDisplayWidget page(&keys);
    QComboBox *c = page.meter_chooser();
    QVERIFY(c->isEditable());
    QCOMPARE(c->count(), 2);
    QCOMPARE(c->itemText(0), QString("20"));
    QCOMPARE(c->itemText(1), QString("300"));
    // The list has entries, but none is preselected, so a binding needs a deliberate choice.
    QCOMPARE(page.chosen_meter(), 0u); // no text: no chosen meter
    keys.set_key(1, "C");
    // The key was stored after the page was built: the chooser follows the store, and 1 sorts to
    // the top.
    QCOMPARE(c->itemText(0), QString("1"));
    const QValidator *v = c->validator();
    QVERIFY(v);
    int pos = 0;
    // The loop variables are copies and not const because validate() takes its text by reference
    // and may change it. Empty text is acceptable and means no meter chosen.
    for (QString ok : {QString("1"), QString("4294967295"), QString()})
        QCOMPARE(v->validate(ok, pos), QValidator::Acceptable);
    // 4294967296 is one more than the largest unsigned 32-bit number.
    for (QString bad : {QString("4294967296"), QString("12a"), QString("-1"), QString("99999999999")})
        QCOMPARE(v->validate(bad, pos), QValidator::Invalid);
    // Intermediate lets the user go on typing but is not a finished entry; chosen_meter() treats
    // it like no choice.
    QString zero("0");
    QCOMPARE(v->validate(zero, pos), QValidator::Intermediate);
    c->setEditText("0");
    QCOMPARE(page.chosen_meter(), 0u);
    c->setEditText("4000000000");
    // Above 2147483647, so a conversion through a signed integer would not give this number back.
    QCOMPARE(page.chosen_meter(), 4000000000u);
}

void TestRemoteDisplay::key_reaches_no_log()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    const QString secret = "Secret-Key-77";
    const QString secret_hex = QString::fromLatin1(secret.toLatin1().toHex());
    r.keys.set_key(4711, secret);
    r.controller.enable_log_exchange(true);
    r.connect_display();
    // Possible once connect_display() has run, as the display's connector is reached through the
    // controller. Logging is forced on to test the worst case.
    r.controller.display()->set_log_exchange(true); // the controller leaves it off
    QTRY_VERIFY(r.peer.commands.contains("AT+SR_SERVER_KEY=?"));
    QTRY_VERIFY(r.page.read_queue().empty()); // its answer handled too
    r.page.meter_chooser()->setEditText("4711");
    r.page.bind_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Счетчик привязан"});
    QCOMPARE(r.peer.server_key, secret.toLatin1());
    // The re-read after the binding's reset asks for the key, which the display reports as hex
    // text. It may start before the box is seen here, so nothing is cleared: the query counts
    // once it follows the reset.
    const auto key_asked_after_the_reset = [&r] {
        // With the reset at index 6, the first read's key query at index 3 does not count, but one
        // at index 9 does. The test for reset >= 0 is needed because indexOf() takes a negative
        // start as counted from the end of the list.
        const int reset = r.peer.commands.lastIndexOf(QStringLiteral("AT+RESET"));
        return reset >= 0 && r.peer.commands.indexOf(QStringLiteral("AT+SR_SERVER_KEY=?"), reset) > reset;
    };
    QTRY_VERIFY(key_asked_after_the_reset());
    QTRY_VERIFY(r.page.read_queue().empty()); // its answer handled too
    QTest::qWait(100);
    // Releases the port, which the scanner below opens for itself.
    r.disconnect_display();

    // The same through the search window's scanner.
    DisplayScanner s;
    s.set_port_name(r.port());
    s.enable_log_exchange(true);
    QSignalSpy rebooted(&s, &DisplayScanner::sgn_display_rebooted_after_bind);
    s.bind_meter(4711, secret);
    QVERIFY(rebooted.wait(3000));
    s.close_scanner();

    // Proves that the key command was logged at all; without it the search for the secret would
    // also pass on a log that never saw the binding.
    QVERIFY(r.log.contains("AT+SR_SERVER_KEY="));
    for (const QString &line : r.log.lines())
        QVERIFY2(!line.contains(secret) && !line.contains(secret_hex, Qt::CaseInsensitive), qPrintable(line));
    int files = 0;
    QDirIterator it(r.dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        ++files;
        QVERIFY2(!text.contains(secret.toLatin1()) && !text.toLower().contains(secret_hex.toLatin1()),
                 qPrintable(f.fileName()));
    }
    QVERIFY(files > 0); // the exchange log was written
}

void TestRemoteDisplay::bind_without_key_asks_for_it()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    const QString secret = "Typed~Key-9";
    r.connect_display();
    QTRY_VERIFY(r.page.read_queue().empty());
    r.page.meter_chooser()->setEditText("4711");
    // Set before the click, because the dialog opens and is answered while click() is still
    // running; that is why the next check does not wait.
    answer_key_dialog(r, secret);
    r.page.bind_button()->click();
    QCOMPARE(r.dialogs.shown, QStringList{"MeterKeyDialog"});
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Счетчик привязан"});
    QCOMPARE(r.peer.server_id, QByteArray("4711"));
    QCOMPARE(r.peer.server_key, secret.toLatin1());
    QCOMPARE(r.keys.key(4711), secret); // stored for the next binding, encrypted
    QTRY_COMPARE(r.bound(), QString("4711"));
    r.disconnect_display();
    // Comes after the disconnect, so that anything logged or written while disconnecting is
    // searched too.
    verify_key_nowhere(r, secret);
}

void TestRemoteDisplay::display_not_acknowledging_the_key()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // With a stored key no dialog opens, and the binding gets as far as the step that fails here.
    r.keys.set_key(4711, "Key-4711");
    r.peer.acknowledge_key = false;
    r.connect_display();
    QTRY_VERIFY(r.page.read_queue().empty());
    r.page.meter_chooser()->setEditText("4711");
    r.page.bind_button()->click();
    QTRY_COMPARE(r.prompts.messages(),
                 QStringList{"Привязка не выполнена: дисплей не подтвердил ключ счетчика."});
    QTest::qWait(100);
    QCOMPARE(r.prompts.messages().size(), 1);
    // The reset comes after the key, so a key that is not acknowledged leaves the display running
    // without a restart.
    QCOMPARE(r.peer.resets, 0);
    QVERIFY(r.page.bind_queue().empty());
    QVERIFY(r.peer.server_key.isEmpty());
    r.disconnect_display();

    // A display that echoes something else is asked again, three times in all.
    RemoteDisplayWidget page(&r.keys);
    // This page is not wired to the controller: its requests go to the spy and the replies are
    // handed in below.
    QSignalSpy requests(&page, &RemoteDisplayWidget::request_display_data);
    page.meter_chooser()->setEditText("4711");
    r.prompts.clear();
    page.bind_button()->click();
    // The echo names 4712 instead of 4711. The first two such replies cause a repeat, the third
    // ends the binding: one request plus two repeats makes three.
    for (int i = 0; i < 3; ++i)
        page.data_from_display_read("AT+SR_SERVER_ID=4712\r\n\r\n");
    // The filter looks for "=4711", which the key command would not match, as it reads
    // "=Key-4711".
    QCOMPARE(
        sent(requests).filter("=4711"),
        (QStringList{"AT+SR_SERVER_ID=4711\r\n", "AT+SR_SERVER_ID=4711\r\n", "AT+SR_SERVER_ID=4711\r\n"}));
    QCOMPARE(r.prompts.messages(),
             QStringList{"Привязка не выполнена: дисплей не подтвердил номер счетчика."});
    QVERIFY(page.bind_queue().empty());
}

void TestRemoteDisplay::serial_number_asked_three_times()
{
    PageRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // Not a number, so each answer sends the serial number query to the back of the queue until
    // the third one ends the read.
    r.peer.id = "NONE";
    r.connect_display();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Дисплей не сообщил серийный номер (попыток: 3)."});
    QTest::qWait(200);
    // Counted after a pause, so a fourth query would have had time to arrive.
    QCOMPARE(r.peer.commands.count("AT+ID=?"), 3);
    QVERIFY(r.page.read_queue().empty());
    r.disconnect_display();
}

void TestRemoteDisplay::key_dialog_entries()
{
    DisplayRig r;
    MeterKeyStore keys;
    keys.set_key(10, "Key-10");
    keys.set_key(20, "Key-20");
    MeterKeyDialog dialog(keys, 30);
    QCOMPARE(dialog.stored_list()->count(), 2);
    // A key the display cannot take is refused and nothing is stored.
    dialog.key_field()->setText("two words");
    dialog.bind_button()->click();
    QCOMPARE(r.prompts.messages().size(), 1);
    // Rejected is also the result of a dialog nobody has finished: the refused key did not close
    // it with success.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(keys.key(30), QString());
    QCOMPARE(dialog.key_field()->maxLength(), MeterKeyStore::max_key_length);
    QCOMPARE(dialog.key_field()->echoMode(), QLineEdit::Password);
    // The selected entry is replaced by the typed key, or removed.
    dialog.stored_list()->setCurrentRow(0);
    dialog.key_field()->setText("New-10");
    dialog.replace_button()->click();
    // The typed key went to the selected entry, meter 10, and not to meter 30, for which the
    // dialog was opened.
    QCOMPARE(keys.key(10), QString("New-10"));
    QVERIFY(dialog.key_field()->text().isEmpty());
    // Row 1 is meter 20, as the entries are sorted by number.
    dialog.stored_list()->setCurrentRow(1);
    dialog.remove_button()->click();
    QCOMPARE(keys.meter_numbers(), QList<uint32_t>{10});
    QCOMPARE(dialog.stored_list()->count(), 1);
    // Cancelled: no key, and the caller says so.
    r.dialogs.answer_rejected();
    // An empty string stands for "cancelled"; it cannot be mistaken for a key, since an empty key
    // is never stored.
    QVERIFY(MeterKeyDialog::ask(keys, 30).isEmpty());
}

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestRemoteDisplay)
#include "test_remote_display.moc"
