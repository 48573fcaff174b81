// The meter password controller: its payloads, route rule and answers, both routes over the
// link against the simulated meter, a refused change, and a late keep-alive answer that must
// reach no reader.

#include "dlms/meter_password_controller.h"
#include "tests/dlms/link_harness.h"
#include "tests/support/event_wait.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using PduSignal = void (MeterPasswordController::*)(Info_Requesting_Data, Request_Types, QVariant, int);
using PduSlot = void (GuruxController::*)(Info_Requesting_Data, Request_Types, QVariant, int);
using TunnelSlot = void (GuruxController::*)(Info_Requesting_Data, QVariant);

// The controller wired to the link as the main window wires it.
struct Wired
{
    // The controller is declared after the harness and so is destroyed first, while the link it is
    // connected to still exists.
    LinkHarness h;
    MeterPasswordController c;

    explicit Wired(const char *name) : h(meter_sim::namedFixture(name))
    {
        // Requests are queued, so they reach the link once control is back in the event loop,
        // after the controller has finished its own call.
        QObject::connect(&c, &MeterPasswordController::signal_write_data_via_tavro4, &h.link,
                         TunnelSlot(&GuruxController::slot_tavro4_to_device), Qt::QueuedConnection);
        QObject::connect(&c, PduSignal(&MeterPasswordController::signal_write_data_via_PDU), &h.link,
                         PduSlot(&GuruxController::request_object), Qt::QueuedConnection);
        // The keep-alive signals use the default connection, which within one thread runs the slot
        // inside the emit. The stop therefore takes effect before a queued request is delivered.
        QObject::connect(&c, &MeterPasswordController::stop_keep_alive, &h.link,
                         &GuruxController::stop_keep_alive);
        QObject::connect(&c, &MeterPasswordController::start_keep_alive, &h.link,
                         &GuruxController::start_keep_alive);
        // Answers are queued as well, so a test that calls the link directly has to let the event
        // loop run before it checks what the controller did.
        QObject::connect(&h.link, &GuruxController::signal_data_from_device, &c,
                         &MeterPasswordController::data_from_meter_recieved, Qt::QueuedConnection);
        QObject::connect(&h.link, &GuruxController::set_request_done, &c,
                         &MeterPasswordController::set_request_spodes_done, Qt::QueuedConnection);
        QObject::connect(&h.link, &GuruxController::method_request_done, &c,
                         &MeterPasswordController::method_request_spodes_done, Qt::QueuedConnection);
        QObject::connect(&h.link, &GuruxController::signal_tavro4_from_device_empty_arr, &c,
                         &MeterPasswordController::tunnel_answer_empty, Qt::QueuedConnection);
        QObject::connect(&h.link, &GuruxController::error_request, &c,
                         &MeterPasswordController::request_refused, Qt::QueuedConnection);
    }
};

} // namespace

class TestPasswords : public QObject
{
    Q_OBJECT
private slots:
    void route_rule_data();
    void route_rule();
    void tunnel_write_payloads();
    void refused_before_sending_data();
    void refused_before_sending();
    void tunnel_answers();
    void spodes_write_of_the_high_password();
    void idle_and_busy_answers();
    void empty_tunnel_answer_and_refusal();
    void tunnel_route_over_the_link();
    void spodes_route_over_the_link();
    void refused_change_over_the_link();
    void late_keep_alive_answer_reaches_no_reader();
    void stopped_read_takes_no_later_answer();
};

void TestPasswords::route_rule_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("optimise");
    QTest::addColumn<bool>("spodes");
    QTest::newRow("7.5") << 7 << 5 << false << false;
    QTest::newRow("7.6") << 7 << 6 << false << true;
    QTest::newRow("8.0") << 8 << 0 << false << true;
    // The optimised exchange outweighs the version: 8.0 alone would take the SPODES route, but
    // with this flag it goes through the tunnel.
    QTest::newRow("8.0 optimised") << 8 << 0 << true << false;
    QTest::newRow("never read") << 0 << 0 << false << false;
}

void TestPasswords::route_rule()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, optimise);
    QFETCH(bool, spodes);
    MeterPasswordController c;
    // A major number of 0 stands for "no version set", so the controller is tested in its initial
    // state, where the tunnel is the default.
    if (major)
        c.set_version_communication_soft({int16_t(major), int16_t(minor)});
    c.set_OptimizeExchange(optimise);
    QCOMPARE(c.spodes_route(), spodes);
    QSignalSpy tunnel(&c, &MeterPasswordController::signal_write_data_via_tavro4);
    QSignalSpy pdu(&c, PduSignal(&MeterPasswordController::signal_write_data_via_PDU));
    // One write must produce exactly one request, on the route chosen and not on the other.
    c.set_new_low_password("1234");
    QCOMPARE(tunnel.count(), spodes ? 0 : 1);
    QCOMPARE(pdu.count(), spodes ? 1 : 0);
}

void TestPasswords::tunnel_write_payloads()
{
    MeterPasswordController c;
    QSignalSpy tunnel(&c, &MeterPasswordController::signal_write_data_via_tavro4);
    QSignalSpy stop(&c, &MeterPasswordController::stop_keep_alive);
    c.set_new_low_password("  abc  ");
    QCOMPARE(tunnel.count(), 1);
    QCOMPARE(tunnel[0][0].toInt(), int(request_low_password));
    // The surrounding spaces are removed, and the field after the two command bytes is filled up
    // to 16 bytes: three characters and thirteen zeros.
    QCOMPARE(tunnel[0][1].toByteArray(), hex("EF22616263") + QByteArray(13, '\0'));
    QCOMPARE(stop.count(), 1);
    // The first write has no answer yet, and the second is sent all the same.
    c.set_new_high_password("1234567890123456");
    QCOMPARE(tunnel[1][0].toInt(), int(request_high_password));
    // A password of 16 characters fills the field, so no zeros follow it.
    QCOMPARE(tunnel[1][1].toByteArray(), hex("EF23") + "1234567890123456");
}

void TestPasswords::refused_before_sending_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("spodes");
    QTest::addColumn<QString>("text");
    // Spaces alone count as empty, because the text is trimmed before it is checked.
    QTest::newRow("blank, tunnel") << QByteArray("   ") << false << "Пустой пароль.";
    QTest::newRow("blank, SPODES") << QByteArray() << true << "Пустой пароль.";
    // Never cut: the meter would keep another password than the user typed.
    QTest::newRow("20 bytes, tunnel") << QByteArray(20, 'a') << false << "Пароль длиннее 16 символов.";
    // One character above the limit of 16, on the other route, so both ends of the check are
    // covered for both routes.
    QTest::newRow("17 bytes, SPODES") << QByteArray(17, 'a') << true << "Пароль длиннее 16 символов.";
}

void TestPasswords::refused_before_sending()
{
    QFETCH(QByteArray, password);
    QFETCH(bool, spodes);
    QFETCH(QString, text);
    MeterPasswordController c;
    // Version 7.8 selects the SPODES route; without it the controller uses the tunnel.
    if (spodes)
        c.set_version_communication_soft({7, 8});
    QSignalSpy error(&c, &MeterPasswordController::error_on_set_password);
    QSignalSpy stop(&c, &MeterPasswordController::stop_keep_alive);
    QSignalSpy tunnel(&c, &MeterPasswordController::signal_write_data_via_tavro4);
    QSignalSpy pdu(&c, PduSignal(&MeterPasswordController::signal_write_data_via_PDU));
    c.set_new_low_password(password);
    QCOMPARE(error.count(), 1);
    QCOMPARE(error[0][0].toString(), text);
    // The check comes before any side effect: no request leaves, and the keep-alive is not
    // stopped, so it does not have to be started again.
    QCOMPARE(stop.count() + tunnel.count() + pdu.count(), 0);
    QVERIFY(!c.is_busy());
}

void TestPasswords::tunnel_answers()
{
    MeterPasswordController c;
    QSignalSpy read(&c, &MeterPasswordController::password_recieved);
    QSignalSpy changed(&c, &MeterPasswordController::password_changed);
    QSignalSpy start(&c, &MeterPasswordController::start_keep_alive);
    QSignalSpy tunnel(&c, &MeterPasswordController::signal_write_data_via_tavro4);
    c.request_high_password();
    // The command without data is a read; the same command followed by the 16-byte field is a
    // write.
    QCOMPARE(tunnel[0][1].toByteArray(), hex("EF23"));
    c.data_from_meter_recieved(QVariant(hex("EF233132330000")));
    QCOMPARE(read.count(), 1);
    // The two command bytes and the zeros at the end are removed, which leaves the three
    // characters.
    QCOMPARE(read[0][0].toByteArray(), QByteArray("123"));
    QCOMPARE(read[0][1].value<PasswordType>(), PASSWORD_HIGH);
    QCOMPARE(start.count(), 1);
    // The same answer after a write means "changed".
    c.set_new_high_password("123");
    c.data_from_meter_recieved(QVariant(hex("EF233132330000")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<PasswordType>(), PASSWORD_HIGH);
    QCOMPARE(read.count(), 1);
    // Another command's answer: ignored, busy cleared, keep-alive restarted.
    c.request_low_password();
    c.data_from_meter_recieved(QVariant(hex("EF24313233")));
    QVERIFY(!c.is_busy());
    // Each of the three exchanges so far has restarted the keep-alive, the ignored one included.
    // Without that restart a stray answer would leave the link without its keep-alive.
    QCOMPARE(start.count(), 3);
    QCOMPARE(read.count() + changed.count(), 2);
}

void TestPasswords::spodes_write_of_the_high_password()
{
    MeterPasswordController c;
    c.set_version_communication_soft({7, 6});
    QSignalSpy pdu(&c, PduSignal(&MeterPasswordController::signal_write_data_via_PDU));
    QSignalSpy changed(&c, &MeterPasswordController::password_changed);
    QSignalSpy tabs(&c, &MeterPasswordController::signal_disable_tab_kn);
    c.set_new_high_password("secret");
    QCOMPARE(pdu.count(), 1);
    QCOMPARE(pdu[0][0].toInt(), int(high_password_spodes));
    // The high password is changed by calling method 2 of its object, and the text goes out as it
    // is, without the zeros that the tunnel needs.
    QCOMPARE(pdu[0][1].toInt(), int(REQUEST_METHOD));
    QCOMPARE(pdu[0][2].toByteArray(), QByteArray("secret"));
    QCOMPARE(pdu[0][3].toInt(), 2);
    c.method_request_spodes_done(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<PasswordType>(), PASSWORD_HIGH);
    // When the change is done, the tabs are released with a single signal: false for "disable",
    // and 1 as its second argument.
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs[0][0].toBool(), false);
    QCOMPARE(tabs[0][1].toInt(), 1);
    // Low: a write of attribute 7 with method index 0.
    c.set_new_low_password("low");
    QCOMPARE(pdu[1][0].toInt(), int(low_password_spodes));
    QCOMPARE(pdu[1][1].toInt(), int(REQUEST_WRITE));
    QCOMPARE(pdu[1][3].toInt(), 0);
    c.set_request_spodes_done(false); // refused as a done flag: busy cleared, no signal
    // The count is still the one from the high password, so the refused write was not reported as
    // a change.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!c.is_busy());
}

void TestPasswords::idle_and_busy_answers()
{
    MeterPasswordController c;
    QSignalSpy read(&c, &MeterPasswordController::password_recieved);
    QSignalSpy changed(&c, &MeterPasswordController::password_changed);
    // No request is pending, so neither an answer nor a done flag may be taken as the result of
    // one.
    c.data_from_meter_recieved(QVariant(hex("EF2231")));
    c.set_request_spodes_done(true);
    QCOMPARE(read.count() + changed.count(), 0);
    // Busy on the SPODES route, any value completes the write.
    c.set_version_communication_soft({8, 0});
    c.set_new_low_password("x");
    // The value is neither bytes nor tied to a command. On this route a pending write is settled
    // by the arrival of an answer, and the type reported is the one that was being written.
    c.data_from_meter_recieved(QVariant(42));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<PasswordType>(), PASSWORD_LOW);
}

void TestPasswords::empty_tunnel_answer_and_refusal()
{
    MeterPasswordController c;
    QSignalSpy error(&c, &MeterPasswordController::error_on_set_password);
    QSignalSpy start(&c, &MeterPasswordController::start_keep_alive);
    c.tunnel_answer_empty(); // idle: not ours
    c.request_refused("x", DLMS_ERROR_CODE(3), "denied");
    QCOMPARE(error.count(), 0);
    c.request_high_password();
    // With a read pending, the same empty answer that was ignored above becomes an error, and the
    // keep-alive starts again.
    c.tunnel_answer_empty();
    QCOMPARE(error.count(), 1);
    QCOMPARE(start.count(), 1);
    QVERIFY(!c.is_busy());
    c.set_version_communication_soft({7, 8});
    c.set_new_low_password("new");
    c.request_refused("0.0.40.0.2.255", DLMS_ERROR_CODE(3), "Read write denied.");
    QCOMPARE(error.count(), 2);
    // The user sees a fixed opening followed by the link's own error text, unchanged.
    QCOMPARE(error[1][0].toString(), QString("Счётчик отказал в смене пароля: Read write denied."));
    QCOMPARE(start.count(), 2);
    QVERIFY(!c.is_busy());
}

void TestPasswords::tunnel_route_over_the_link()
{
    Wired w("maker-6.1");
    // The session is opened as client 48 and is used both to read the high password and to write
    // the low one; client 32 is used later to try the new low password.
    QCOMPARE(w.h.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
    w.c.set_version_communication_soft({6, 1});
    QSignalSpy read(&w.c, &MeterPasswordController::password_recieved);
    QSignalSpy changed(&w.c, &MeterPasswordController::password_changed);
    w.c.request_high_password();
    QVERIFY(read.wait(2000));
    // The password read back must be the one that the session was opened with.
    QCOMPARE(read[0][0].toByteArray(), QByteArray("1234567812345678"));
    w.c.set_new_low_password("87654321");
    QVERIFY(changed.wait(2000));
    QCOMPARE(changed[0][0].value<PasswordType>(), PASSWORD_LOW);
    // The meter now takes the new low password, and no password reached the log in clear.
    QCOMPARE(w.h.associate(32, "87654321"), int(DLMS_STATE_CONNECTED));
    // The search is for the hex digits of the new password's bytes, the form it would have in a
    // logged frame.
    QVERIFY(!w.h.log.lines().join('\n').contains("3837363534333231"));
}

void TestPasswords::spodes_route_over_the_link()
{
    Wired w("maker-7.6");
    QCOMPARE(w.h.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
    w.c.set_version_communication_soft({7, 6});
    QSignalSpy changed(&w.c, &MeterPasswordController::password_changed);
    w.c.set_new_low_password("abcdefgh");
    QVERIFY(changed.wait(2000));
    QCOMPARE(changed[0][0].value<PasswordType>(), PASSWORD_LOW);
    w.c.set_new_high_password("ABCDEFGHIJKLMNOP");
    // Each write is waited for before the next, so that the two results stay in order and can be
    // told apart by their type.
    QVERIFY(changed.wait(2000));
    QCOMPARE(changed[1][0].value<PasswordType>(), PASSWORD_HIGH);
    // Logging in again with both new passwords shows that the simulated meter stored them, which
    // the controller's own signals cannot prove.
    QCOMPARE(w.h.associate(32, "abcdefgh"), int(DLMS_STATE_CONNECTED));
    QCOMPARE(w.h.associate(48, "ABCDEFGHIJKLMNOP"), int(DLMS_STATE_CONNECTED));
}

void TestPasswords::refused_change_over_the_link()
{
    Wired w("maker-7.6");
    QCOMPARE(w.h.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
    // The simulated meter is told to refuse, with error 3, the write of attribute 7 that carries
    // the low password, after the session itself has opened normally.
    w.h.sim().server().setError(meter_sim::Service::Set, {{0, 0, 40, 0, 2, 255}}, 7, 3);
    w.c.set_version_communication_soft({7, 6});
    QSignalSpy error(&w.c, &MeterPasswordController::error_on_set_password);
    QSignalSpy changed(&w.c, &MeterPasswordController::password_changed);
    w.c.set_new_low_password("abcdefgh");
    QVERIFY(error.wait(2000));
    QVERIFY(error[0][0].toString().startsWith("Счётчик отказал в смене пароля: "));
    QCOMPARE(changed.count(), 0);
    // The keep-alive was stopped for the write, so a refusal must bring it back as a success does.
    QVERIFY(w.h.link.keep_alive_active());
}

void TestPasswords::late_keep_alive_answer_reaches_no_reader()
{
    Wired w("maker-6.1");
    QCOMPARE(w.h.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
    w.h.pipe.setDelayScale(1.0);
    // The wait for an answer, 2000, is far longer than the delay of 300 injected below, so the
    // late answer counts as late and not as missing.
    w.h.link.set_tmr_wait_answer_interval(2000);
    w.h.link.set_keep_alive_interval(20);
    w.c.set_version_communication_soft({6, 1});
    QSignalSpy values(&w.h.link, &GuruxController::signal_data_from_device);
    QSignalSpy read(&w.c, &MeterPasswordController::password_recieved);
    // The keep-alive's answer comes late; meanwhile the controller stops it and reads.
    w.h.sim().inject(meter_sim::Fault::Delay, 0, 300);
    const int before = w.h.sent.size();
    w.h.link.start_keep_alive();
    // The read must start after the keep-alive frame has left and before its answer arrives. The
    // growing count of sent frames marks that moment.
    QTRY_VERIFY_WITH_TIMEOUT(w.h.sent.size() > before, 1000);
    w.c.request_high_password();
    QVERIFY(read.wait(3000));
    QCOMPARE(read[0][0].toByteArray(), QByteArray("1234567812345678"));
    QCOMPARE(values.count(), 1); // the keep-alive's value went nowhere
    // The log line proves that the two requests really overlapped; without it the test could pass
    // when the keep-alive had already been answered.
    QVERIFY(w.h.log.contains("Request held until the keep-alive is answered"));
}

// A stop ends the password read with the link's request: the answer of the next request, the
// same command sent by another reader, is not taken for the password.
void TestPasswords::stopped_read_takes_no_later_answer()
{
    Wired w("maker-6.1");
    QCOMPARE(w.h.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
    w.c.set_version_communication_soft({6, 1});
    // The meter's answer is held back until release(), so the stop is sure to fall between request
    // and answer.
    w.h.sim().inject(meter_sim::Fault::Hold);
    w.c.request_high_password();
    WAIT_VERIFY(w.h.link.is_busy()); // the read is on the line, its answer held
    w.h.link.stop_reading(); // the window's stop, as it reaches both
    w.c.slot_stop_reading();
    // The spies are created after the stop, so they count only what happens later.
    QSignalSpy read(&w.c, &MeterPasswordController::password_recieved);
    QSignalSpy keep_alive(&w.c, &MeterPasswordController::start_keep_alive);
    QSignalSpy values(&w.h.link, &GuruxController::signal_data_from_device);
    // The same command as the stopped read goes straight to the link, so its answer looks just
    // like the one that the controller was waiting for.
    w.h.link.slot_tavro4_to_device(request_tavro4, hex("EF23"));
    w.h.pipe.release();
    QVERIFY(values.wait(2000));
    QCOMPARE(values.count(), 1); // the stopped read's own answer reached no one
    // The link's signal reaches the controller through a queued connection, so without this call
    // the zero counts below could be read before the controller had seen the answer.
    QCoreApplication::processEvents(); // the controller's queued share of it
    QCOMPARE(read.count(), 0);
    // A stopped controller must not restart the keep-alive either, since that answer belongs to
    // another reader's exchange.
    QCOMPARE(keep_alive.count(), 0);
}

QTEST_MAIN(TestPasswords)
#include "test_passwords.moc"
