// The network-server client, its controller and connectors against a real RabbitMQ broker
// (TLS and plain listeners) with the scripted network-server peer and a simulated meter.

#include "common/app_folder.h"
#include "common/clock.h"
#include "connection/connection_controller.h"
#include "connection/device_connector_wgt.h"
#include "connection/qlumo.h"
#include "connection/qlumo_connector.h"
#include "connection/qlumo_controller.h"
#include "dlms/gurux_controller.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/log_capture.h"
#include "tests/support/rabbit/test_broker.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// The decimal text of this number also stands in the routing keys written out below
// ("ul.70123456", "status.70123456"), so the two must change together.
constexpr uint32_t meter_number = 70123456;

// Text that is not a JSON object gives an empty object, whose values read as empty strings and
// zeros, so a message that never came shows up as a failed comparison.
QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Waits stay long enough for a real broker, while the pauses between reconnections shrink to 50 to
// 300 ms. Fields not set here keep their defaults; tests that depend on the disconnect grace or
// the downlink check interval set those themselves.
LumoTimings quick_timings()
{
    LumoTimings t;
    t.connect_wait_ms = 5000;
    t.queue_sleep_ms = 100;
    t.queue_wait_ms = 5000;
    t.link.socket_open_ms = 3000;
    t.link.handshake_ms = 3000;
    t.link.reconnect_first_ms = 50;
    t.link.reconnect_max_ms = 300;
    return t;
}

// Files where ssl_configuration() reads them, in a working directory of their own.
void write_tls_files(const QString &root, const QString &certs, const QString &ca)
{
    // QFile::copy neither creates directories nor overwrites a file, so the folders come first and
    // the root has to be a fresh one.
    QDir().mkpath(root + "/files/tls-gen/testca");
    QDir().mkpath(root + "/files/tls-gen/client");
    // The authority's file gets the same name whichever one is passed, so two roots can differ in
    // nothing but the CA they trust.
    QFile::copy(certs + "/" + ca, root + "/files/tls-gen/testca/cacert.pem");
    QFile::copy(certs + "/client.pem", root + "/files/tls-gen/client/cert.pem");
    QFile::copy(certs + "/client.key", root + "/files/tls-gen/client/key.pem");
}

} // namespace

// The tests share one broker, one peer and one log capture, and QtTest runs them in the order of
// declaration; the last one reads what the others have logged. The working directory of the
// process is shared state too, because the TLS files are looked up relative to it.
class TestLumo : public QObject
{
    Q_OBJECT

    TestBroker broker;
    QTemporaryDir work;
    // Same client certificate and key as in `work`, but with a CA that did not sign the broker's
    // certificate.
    QTemporaryDir other_work;
    QString initial_dir;
    // Held by pointer, because it can be made only after the broker has been checked and must go
    // before the directories do.
    std::unique_ptr<TestPeer> peer;
    std::unique_ptr<LogCapture> captured;
    // The last test searches the captured log for this text, so it has to stay distinctive enough
    // not to turn up there by chance.
    const QString api_key = "k3y-0001";

    // A client connected over TLS with its queue open for `modem`.
    std::unique_ptr<QLumo> connected_client(const QString &key, uint32_t modem,
                                            const LumoTimings &t = quick_timings())
    {
        auto client = std::make_unique<QLumo>(broker.url(true), key, nullptr, false, t);
        // Each step waits for proof of the one before: the connection, then the peer's word that
        // the queue exists, then the declaration seen by the client. A failure warns and returns
        // null, which callers must check.
        if (!client->connect_to_host(true, 5000)) {
            qWarning("no connection");
            return nullptr;
        }
        // Sends a request and returns the future name; the queue itself is made by the peer, which
        // is why its report is awaited before opening. The 1000 and 60 travel as max_length and
        // expires.
        const QString name = client->create_queue(QString::number(modem), 1000, 60);
        if (peer->wait_for("queue " + name).isNull()) {
            qWarning("the peer made no queue");
            return nullptr;
        }
        if (!client->open_queue(name, true, 5000)) {
            qWarning("the queue is not declared");
            return nullptr;
        }
        return client;
    }

    // A meter connector on any connection string, whose connect waits up to connect_wait_ms.
    std::unique_ptr<QLumoConnector> connector_on(const QString &url, int connect_wait_ms)
    {
        // No client address is set, as the tests using this helper expect the attempt to fail
        // before a meter is spoken to.
        auto c = std::make_unique<QLumoConnector>(url, api_key);
        LumoTimings t = quick_timings();
        t.connect_wait_ms = connect_wait_ms;
        c->set_timings(t);
        c->set_modem_id(meter_number);
        return c;
    }

    std::unique_ptr<QLumoConnector> meter_connector(bool tls = true)
    {
        auto c = std::make_unique<QLumoConnector>(broker.url(tls), api_key);
        c->set_timings(quick_timings());
        c->set_modem_id(meter_number);
        // Default for the tests that do not care; the association test overrides it with 32 before
        // connecting.
        c->set_client_address(16);
        return c;
    }

    // Builds the uplink message as the network server would publish it. A null dl_mode leaves the
    // key out altogether, whereas an empty but non-null string would still write it.
    QString ul_app(uint32_t modem, const QByteArray &payload, const QString &dl_mode = QString())
    {
        // The modem number goes in as a double because QJsonValue has no unsigned type; a double
        // holds any 32-bit number exactly.
        QJsonObject o{
            {"msg_type", "ul_app"}, {"modem_id", double(modem)}, {"payload", QString(payload.toHex())}};
        if (!dl_mode.isNull())
            o.insert("dl_mode", dl_mode);
        // The compact form has no line breaks, so the text can be the tail of a one-line peer
        // command.
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps QtTest from running the test functions, so a missing
        // broker is reported once and not by every test.
        QVERIFY2(broker.valid, "no test broker: run through ctest (connection_broker_start)");
        // Capturing starts before the first client exists, so that the final search covers the log
        // lines of all tests.
        captured = std::make_unique<LogCapture>();
        // Debug lines are turned on so that they, too, come under the final search for secrets.
        QLoggingCategory::setFilterRules("configurator.connection.debug=true");
        initial_dir = QDir::currentPath();
        write_tls_files(work.path(), broker.certs(), "ca.pem");
        write_tls_files(other_work.path(), broker.certs(), "other_ca.pem");
        // Has to happen before the first TLS client is made, since certificates are read from
        // paths relative to this directory.
        QVERIFY(QDir::setCurrent(work.path()));
        peer = std::make_unique<TestPeer>(broker.url(false));
        // Commands make sense only once the peer has its own broker connection, which it reports
        // with "ready".
        QVERIFY(!peer->wait_for("ready").isNull());
    }

    // The directory is restored here because `work` is deleted together with the test object, and
    // some platforms refuse to remove the current directory of a process.
    void cleanupTestCase()
    {
        peer.reset();
        QDir::setCurrent(initial_dir);
        captured.reset();
    }

    // Runs before each test function and each data row. It sets the peer's statuses, relay and
    // dl_mode again, so a test may change them without undoing it.
    void init()
    {
        QVERIFY(peer->command("statuses dl_queued,dl_inprocess,dl_success"));
        QVERIFY(peer->command("relay on"));
        QVERIFY(peer->command("dl_mode -"));
        // Comes last: a "dl " or "queue " line left over from the previous test would otherwise
        // satisfy the next wait_for.
        peer->drain();
    }

    // The rows vary the two inputs of the naming rule. With several comma-separated keys the name
    // uses the first one; the binding is "#." plus the suffix, or a bare "#" without a suffix. In
    // a topic binding "#" matches any number of words, so "#.5" takes every routing key ending in
    // ".5".
    void queue_request_and_name_rule_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("bind");
        QTest::newRow("one key") << "k3y-0001"
                                 << "70123456"
                                 << "k3y-0001"
                                 << "#.70123456";
        QTest::newRow("two keys") << "alpha,beta"
                                  << "5"
                                  << "alpha"
                                  << "#.5";
        QTest::newRow("no suffix") << "k3y-0001"
                                   << ""
                                   << "k3y-0001"
                                   << "#";
    }
    void queue_request_and_name_rule()
    {
        QFETCH(QString, key);
        QFETCH(QString, suffix);
        QFETCH(QString, first);
        QFETCH(QString, bind);
        QLumo client(broker.url(true), key, nullptr, false, quick_timings());
        // An unconnected client returns an empty name and does not wait.
        QVERIFY(client.create_queue(suffix, 1000, 60).isEmpty()); // not connected yet
        QVERIFY(client.connect_to_host(true, 5000));
        const QString name = client.create_queue(suffix, 1000, 60);
        // The key is escaped so that its characters are matched literally; what follows it is a
        // tail of twelve lower-case hex digits.
        QVERIFY2(QRegularExpression("^guest\\." + QRegularExpression::escape(first) + "\\.[0-9a-f]{12}$")
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        const QJsonObject request = json(peer->wait_for("request "));
        QCOMPARE(request.value("msg_type").toString(), QString("create_queue"));
        QCOMPARE(request.value("bind").toString(), bind);
        // The request carries the whole key list, "alpha,beta", although the name is built from
        // "alpha" alone.
        QCOMPARE(request.value("api_key").toString(), key);
        QCOMPARE(request.value("max_length").toInt(), 1000);
        QCOMPARE(request.value("expires").toInt(), 60);
        // The request holds the tail alone, and the full name is put together from three parts: a
        // tail of 0a1b2c3d4e5f with the key alpha gives "guest.alpha.0a1b2c3d4e5f".
        QCOMPARE("guest." + first + "." + request.value("name").toString(), name);
        // The peer reports the binding it really used, which confirms that the request was
        // understood and not merely sent.
        QCOMPARE(peer->wait_for("queue " + name), bind);
        QSignalSpy declared(&client, &QLumo::queueDeclared);
        QVERIFY(client.open_queue(name, true, 5000));
        QCOMPARE(declared.count(), 1);
        QVERIFY(client.is_queue_declared());
    }

    void absent_queue_never_confirms()
    {
        QLumo client(broker.url(true), api_key, nullptr, false, quick_timings());
        // With a wait of 0 the call has to give its answer straight away.
        QVERIFY(!client.open_queue("guest.nothing.here", false, 0)); // not connected
        QVERIFY(client.connect_to_host(true, 5000));
        QElapsedTimer t;
        t.start();
        QVERIFY(!client.open_queue("guest.k3y-0001.000000000000", true, 500));
        // Shows that the client used up its 500 ms and did not give up at the first refusal; the
        // 50 ms of slack allows for coarse timers.
        QVERIFY(t.elapsed() >= 450);
        QVERIFY(client.is_connected()); // a channel error, not a lost connection
    }

    void downlink_and_status_tracking()
    {
        auto client = connected_client(api_key, meter_number);
        QVERIFY(client);
        QVERIFY(peer->command("relay off"));
        DLSend *dl = client->send(QByteArray::fromHex("7ea0ff01"), meter_number);
        QVERIFY(dl);
        QCOMPARE(dl->dl_tag().size(), 36);
        // The spies are attached before the first wait, so an early status cannot slip past them.
        QSignalSpy queued(dl, &DLSend::queued), inprocess(dl, &DLSend::inprocess),
            delivered(dl, &DLSend::delivered);
        const QJsonObject sent = json(peer->wait_for("dl "));
        QCOMPARE(sent.value("msg_type").toString(), QString("dl"));
        QCOMPARE(sent.value("api_key").toString(), api_key);
        QCOMPARE(sent.value("modem_id").toDouble(), double(meter_number));
        // The tag goes out as status_id, and a status names its downlink by the same field.
        QCOMPARE(sent.value("status_id").toString(), dl->dl_tag());
        // Outgoing payloads are written as upper-case hex, while incoming ones are accepted in
        // lower case.
        QCOMPARE(sent.value("payload").toString(), QString("7EA0FF01"));
        // The priority used when send() gets none.
        QCOMPARE(sent.value("priority").toInt(), 2);
        // Waiting for the last status is enough: init() has the peer send queued, in process and
        // success in that order, so the two other counts are settled by now.
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(queued.count(), 1);
        QCOMPARE(inprocess.count(), 1);
        QCOMPARE(delivered.at(0).at(0).toUInt(), meter_number);
        // States seen in these tests: 3 after dl_success, 4 after a fault or an error message, 5
        // after expiry by age.
        QCOMPARE(dl->state(), 3);
        QCOMPARE(dl->bs_id(), 17);
        QCOMPARE(dl->snr(), 12);
        QCOMPARE(dl->noise(), -90);
        QCOMPARE(dl->phy(), QString("lora"));
        QVERIFY(dl->is_finished());

        // An explicit priority; a fault; a status for another modem changes nothing.
        QVERIFY(peer->command("statuses dl_fault"));
        DLSend *faulty = client->send("x", meter_number, 5);
        QSignalSpy lost(faulty, &DLSend::lost);
        QCOMPARE(json(peer->wait_for("dl ")).value("priority").toInt(), 5);
        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(faulty->state(), 4);
        QVERIFY(peer->command("statuses none"));
        // The peer stays silent about this one, so whatever happens to it comes from the messages
        // published by hand below.
        DLSend *quiet = client->send("y", meter_number);
        peer->wait_for("dl ");
        // Right tag but modem 1: a status has to match in both. The routing key still ends in the
        // client's own number, otherwise the message would never reach its queue.
        const QString other
            = QString(R"({"msg_type":"dl_success","status_id":"%1","modem_id":1})").arg(quiet->dl_tag());
        QSignalSpy quiet_delivered(quiet, &DLSend::delivered);
        QVERIFY(peer->command("publish status.70123456 " + other));
        // The error message names the downlink: it is lost and the text is reported.
        QSignalSpy errors(client.get(), &QLumo::error);
        QSignalSpy quiet_lost(quiet, &DLSend::lost);
        // An error names its downlink in "tag", not in status_id.
        QVERIFY(peer->command(
            QString(R"(publish status.70123456 {"msg_type":"error","tag":"%1","data":"queue full"})")
                .arg(quiet->dl_tag())));
        // The foreign status was published earlier to the same queue, so once this error has
        // arrived that status has been handled as well, and the delivered count of 0 below is
        // conclusive.
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("queue full"));
        QCOMPARE(quiet_lost.count(), 1);
        QCOMPARE(quiet_delivered.count(), 0);
        QCOMPARE(quiet->state(), 4);
    }

    // Ages on a standing clock: 30000 ms without any status, 300000 ms after the last one.
    void expiry_by_age()
    {
        FakeClock clock;
        LumoTimings t = quick_timings();
        // Ages come from the standing clock, but the check itself runs on a real timer. At 20 ms,
        // the 60 ms waits below leave room for several checks.
        t.dl_check_ms = 20;
        auto client = connected_client(api_key, meter_number, t);
        QVERIFY(client);
        QVERIFY(peer->command("relay off"));
        QVERIFY(peer->command("statuses none"));
        DLSend *silent = client->send("a", meter_number);
        QSignalSpy silent_lost(silent, &DLSend::lost);
        // The first downlink must reach the peer before it starts answering with statuses.
        QVERIFY(!peer->wait_for("dl ").isEmpty());
        QVERIFY(peer->command("statuses dl_success"));
        DLSend *done = client->send("b", meter_number);
        QSignalSpy done_delivered(done, &DLSend::delivered), done_lost(done, &DLSend::lost);
        QTRY_COMPARE(done_delivered.count(), 1);
        // Exactly at the limit nothing may be lost yet; the single millisecond added afterwards
        // crosses it. The limit is thus exclusive: an age of 30000 stays, 30001 goes.
        clock.advance_msecs(30000);
        QTest::qWait(60);
        QCOMPARE(silent_lost.count(), 0);
        clock.advance_msecs(1);
        QTRY_COMPARE(silent_lost.count(), 1);
        QCOMPARE(silent->state(), 5);
        QVERIFY(!client->tracked().contains(silent->dl_tag()));
        // The delivered downlink has the same age but has received a status, so the longer limit
        // applies to it.
        QVERIFY(client->tracked().contains(done->dl_tag()));
        // The clock already stands 30001 ms past the delivery; adding 269999 brings the age to
        // exactly 300000, which is still kept.
        clock.advance_msecs(300000 - 30001);
        QTest::qWait(60);
        QCOMPARE(done_lost.count(), 0);
        clock.advance_msecs(1);
        QTRY_COMPARE(done_lost.count(), 1); // a delivered one leaves the table with one more `lost`
        QCOMPARE(done->state(), 5);
        // Both downlinks have expired, so the table must not hold on to finished ones for as long
        // as the client lives.
        QVERIFY(client->tracked().isEmpty());
    }

    void uplinks_duplicates_and_non_json()
    {
        const uint32_t modem = 4242;
        auto client = connected_client(api_key, modem);
        QVERIFY(client);
        QSignalSpy received(client.get(), &QLumo::receive);
        // These messages must neither produce an uplink nor stop the consumer: the valid message
        // published after them still has to arrive as the first one received.
        for (int i = 0; i < 11; ++i)
            QVERIFY(peer->command(QString("publish ul.4242 not json %1").arg(i)));
        // The payload is written with separators on purpose; "d3:7e-a0" has to decode to the three
        // bytes d3 7e a0.
        const QJsonObject full{{"msg_type", "ul_app"},
                               {"modem_id", 4242},
                               {"payload", "d3:7e-a0"},
                               {"iterator", 3},
                               {"station_id", 77},
                               {"snr", 7.5},
                               {"time_detected", 1700000000},
                               {"hw_type", "hw"},
                               {"protocol", "p"},
                               {"phy", "x"},
                               {"dl_phy", "y"}};
        const QString text = QString::fromUtf8(QJsonDocument(full).toJson(QJsonDocument::Compact));
        QVERIFY(peer->command("publish ul.4242 " + text));
        QTRY_COMPARE(received.count(), 1);
        const ULReceived ul = received.at(0).at(0).value<ULReceived>();
        QCOMPARE(ul.modem_id, modem);
        QCOMPARE(ul.payload, QByteArray::fromHex("d37ea0"));
        QCOMPARE(ul.iterator, 3);
        QCOMPARE(ul.station_id, 77);
        // The station of an uplink is also taken as the one for the last downlink, so both fields
        // come from station_id.
        QCOMPARE(ul.last_dl_bs, 77);
        QCOMPARE(ul.snr, 0.0);
        QCOMPARE(ul.time_detected.toSecsSinceEpoch(), qint64(1700000000));
        // A message without dl_mode leaves the field empty, which must stay distinguishable from
        // an explicit "ON" or "OFF".
        QVERIFY(ul.dl_mode.isEmpty());
        QCOMPARE(ul.hw_type, QString("hw"));
        // The same payload under another routing key is a duplicate; under the same key it is not.
        QVERIFY(peer->command("publish other.4242 " + text));
        QVERIFY(peer->command("publish ul.4242 " + text));
        QVERIFY(peer->command("publish ul.4242 " + ul_app(modem, "\x01", "ON")));
        // Four valid messages were published and three count: the first, its repeat under the same
        // key, and the "ON" one.
        QTRY_COMPARE(received.count(), 3);
        QCOMPARE(received.at(1).at(0).value<ULReceived>().payload, QByteArray::fromHex("d37ea0"));
        QCOMPARE(received.at(2).at(0).value<ULReceived>().dl_mode, QString("ON"));
        // A dropped duplicate leaves no trace to wait for, so time is given for a wrong fourth
        // uplink to appear before counting again.
        QTest::qWait(100);
        QCOMPARE(received.count(), 3);
    }

    // With the meter password (LOW); the exchange log shows the prefixed frames, masked.
    void dlms_association_through_the_prefix()
    {
        ScopedAppFolder folder(work.path());
        // Another test writes exchange.log in the same folder, and its lines would blur the
        // searches below.
        QFile::remove(work.filePath("exchange.log"));
        auto connector = meter_connector();
        connector->set_client_address(32);
        connector->set_passwords("12345678", {});
        connector->set_log_exchange(true);
        GuruxController link;
        // Three connections close the loop: an open connector starts the link, frames of the link
        // go out through the connector, and received frames come back to the link. They have to be
        // in place before connect_to_device().
        connect(connector.get(), &DeviceConnector::signal_connect, &link, &GuruxController::slot_connect);
        connect(&link, &GuruxController::signal_HDLC_to_device, connector.get(),
                &DeviceConnector::send_to_device);
        connect(connector.get(), &DeviceConnector::signal_HDLC_from_device, &link,
                &GuruxController::data_from_meter_ready);
        QSignalSpy attempt(connector.get(), &DeviceConnector::signal_timeout_disconnect_start);
        QSignalSpy states(&link, &GuruxController::state_changed);
        QSignalSpy delivered(connector.get(), &DeviceConnector::packet_delivered_to_device);
        connector->connect_to_device();
        // Counted without waiting, so the attempt has to be announced before connect_to_device()
        // returns.
        QCOMPARE(attempt.count(), 1);
        QCOMPARE(attempt.at(0).at(0).toInt(), 540000);
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), 10000);
        QCOMPARE(states.last().at(0).toInt(), 3);
        // The remembered frame is the one really sent: the byte D3 in front of the HDLC flag 7E.
        QVERIFY(connector->last_sent_frame().startsWith("\xD3\x7E"));
        const QJsonObject first = json(peer->wait_for("dl "));
        QVERIFY(first.value("payload").toString().startsWith("D37EA0"));
        QTRY_VERIFY(!delivered.isEmpty());
        QVERIFY(delivered.at(0).at(1).toByteArray().startsWith("\xD3\x7E"));
        QCOMPARE(delivered.at(0).at(2).toString().size(), 36);
        QSignalSpy closed(connector.get(), &DeviceConnector::signal_disconnect);
        connector->disconnect_from_device();
        QCOMPARE(closed.count(), 1);
        // Disconnecting forgets the frame, so a repeat asked for later cannot send a frame of the
        // closed session.
        QVERIFY(connector->last_sent_frame().isEmpty());
        QFile log(work.filePath("exchange.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        // These two lines also prove that frames were logged in both directions, without which the
        // password check below would mean little.
        QVERIFY(lines.contains("send to server Lumo: |d37ea0"));
        QVERIFY(lines.contains("recieved from server Lumo: |d37ea0"));
        // The log holds hex, so the password "12345678" is looked for as its ASCII codes, 31 to
        // 38.
        QVERIFY(!lines.contains("3132333435363738"));
    }

    void connector_edges()
    {
        ScopedAppFolder folder(work.path());
        QFile::remove(work.filePath("exchange.log"));
        auto connector = meter_connector(false);
        connector->set_log_exchange(true);
        QSignalSpy closed(connector.get(), &DeviceConnector::signal_disconnect);
        connector->disconnect_from_device(); // never connected: still reported
        QCOMPARE(closed.count(), 1);
        // Nothing has been sent yet, so there is nothing to repeat; the call must leave just a
        // line in the log, looked for below.
        connector->repeat_sending();
        connector->send_to_device(QByteArray::fromHex("7ea001")); // not connected: dropped
        // The frame is remembered with its prefix even though it was dropped: 7ea001 becomes
        // d37ea001. The pending count stays 0, as no downlink was made.
        QCOMPARE(connector->last_sent_frame(), QByteArray::fromHex("d37ea001"));
        QCOMPARE(connector->lumo_controller()->pending_count(), 0);
        QFile log(work.filePath("exchange.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(log.readAll());
        QVERIFY(lines.contains("No data to repeat send to server Lumo!: |\n"));
        QVERIFY(captured->contains("Rabbit not connected!")); // written as text
        // Every attempt starts with a fresh client; the old one goes with its downlinks.
        connector->connect_to_device();
        // A QPointer turns null when its object is destroyed, which makes the deletion of the old
        // client and its downlink visible below.
        QPointer<QLumo> first = connector->lumo_controller()->current_client();
        connector->send_to_device(QByteArray::fromHex("7e01"));
        QCOMPARE(connector->lumo_controller()->pending_count(), 1);
        QPointer<DLSend> dl = first->tracked().first();
        // Connects again without a disconnect in between; the downlink still pending belongs to
        // the old client and must not be carried over.
        connector->connect_to_device();
        QVERIFY(first.isNull());
        QVERIFY(dl.isNull());
        QCOMPARE(connector->lumo_controller()->pending_count(), 0);
        QVERIFY(connector->is_connected());
    }

    void prefix_rule_of_received_data()
    {
        auto connector = meter_connector(false);
        QSignalSpy frames(connector.get(), &DeviceConnector::signal_HDLC_from_device);
        QVERIFY(peer->command("relay off"));
        connector->connect_to_device();
        QVERIFY(connector->is_connected());
        // Of the three payloads the first lacks the prefix and the second is empty, so both are
        // dropped. The third passes with its first byte removed: d37e027e arrives as 7e027e.
        for (const QByteArray &payload :
             {QByteArray::fromHex("7e01"), QByteArray(), QByteArray::fromHex("d37e027e")})
            QVERIFY(peer->command("publish ul.70123456 " + ul_app(meter_number, payload)));
        QVERIFY(peer->command("publish ul.70123456 "
                              + ul_app(1, QByteArray::fromHex("d37e037e")))); // another modem
        QTRY_COMPARE(frames.count(), 1);
        // Dropped messages give no signal, and the one for another modem was published last, so a
        // pause is needed before the count can be final.
        QTest::qWait(200);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames.at(0).at(0).toByteArray(), QByteArray::fromHex("7e027e"));
    }

    void dl_mode_off_ends_the_attempt()
    {
        auto connector = meter_connector();
        QSignalSpy attempt(connector.get(), &DeviceConnector::signal_timeout_disconnect_start);
        QSignalSpy frames(connector.get(), &DeviceConnector::signal_HDLC_from_device);
        connector->connect_to_device();
        QCOMPARE(attempt.count(), 1);
        QVERIFY(peer->command("dl_mode OFF"));
        // The answer to this frame comes marked OFF. Its payload is withheld, and the attempt is
        // announced a second time with the short value 500.
        connector->send_to_device(QByteArray::fromHex("7ea00a00020023219318717e"));
        QTRY_COMPARE(attempt.count(), 2);
        QCOMPARE(attempt.at(1).at(0).toInt(), 500);
        QTest::qWait(100);
        QCOMPARE(frames.count(), 0);
        QVERIFY(peer->command("dl_mode off"));
        // The same frame with the mode in lower case gets its answer through, so the comparison is
        // case-sensitive.
        connector->send_to_device(QByteArray::fromHex("7ea00a00020023219318717e"));
        QTRY_COMPARE(frames.count(), 1); // only "OFF" exactly stops the payload
    }

    // The broker drops every connection; the library is back within the grace, so nothing is
    // reported lost, the queue is declared again and the undelivered frame is sent again.
    void grace_reconnection_and_resend()
    {
        // The grace keeps its default here, unlike in the tests that shorten it to 200 ms in order
        // to outlast it.
        auto connector = meter_connector();
        connector->connect_to_device();
        QVERIFY(connector->is_connected());
        QLumo *client = connector->lumo_controller()->current_client();
        // Created after the first connect, so the counts below show the reconnection alone.
        QSignalSpy connected(client, &QLumo::connected), disconnected(client, &QLumo::disconnected),
            declared(client, &QLumo::queueDeclared);
        QVERIFY(peer->command("relay off"));
        // With "queued" as the last status the downlink stays undelivered, which is what entitles
        // it to be sent again.
        QVERIFY(peer->command("statuses dl_queued"));
        connector->send_to_device(QByteArray::fromHex("7e0102"));
        const QString first = json(peer->wait_for("dl ")).value("payload").toString();
        QCOMPARE(first, QString("D37E0102"));
        // Closes the connections of the whole virtual host, the peer's included, so the peer has
        // to report "ready" a second time before it can see the repeated frame.
        QCOMPARE(broker.ctl({"close_all_connections", "-p", "/api", "test"}), 0);
        QVERIFY(!peer->wait_for("ready").isNull());
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 5000);
        QTRY_COMPARE(declared.count(), 1);
        const QJsonObject again = json(peer->wait_for("dl ", 5000));
        QCOMPARE(again.value("payload").toString(), first);
        // The loss was mended within the grace, so users of the client must not hear of it.
        QCOMPARE(disconnected.count(), 0);
        QVERIFY(client->is_connected());
        // Uplinks flow on the declared-again queue.
        QSignalSpy frames(connector.get(), &DeviceConnector::signal_HDLC_from_device);
        QVERIFY(peer->command("publish ul.70123456 " + ul_app(meter_number, QByteArray::fromHex("d37e05"))));
        QTRY_COMPARE(frames.count(), 1);
    }

    void broker_restart_reports_and_redeclares()
    {
        LumoTimings t = quick_timings();
        // Short enough for the stopped broker to outlast it, so this time the loss has to be
        // reported.
        t.disconnect_grace_ms = 200;
        auto client = connected_client(api_key, meter_number, t);
        QVERIFY(client);
        QSignalSpy connected(client.get(), &QLumo::connected),
            disconnected(client.get(), &QLumo::disconnected), declared(client.get(), &QLumo::queueDeclared),
            received(client.get(), &QLumo::receive);
        // stop_app stops the broker application but leaves its node running, which is why
        // start_app can bring it back below.
        QCOMPARE(broker.ctl({"stop_app"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 5000);
        QVERIFY(!client->is_connected());
        const int tracked = client->tracked().size();
        // While disconnected, send() returns null, so callers have to check the pointer before
        // attaching to its signals.
        QVERIFY(!client->send("z", meter_number)); // nothing is sent or tracked meanwhile
        QCOMPARE(client->tracked().size(), tracked);
        QCOMPARE(broker.ctl({"start_app"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 10000);
        // The test does not call open_queue() again: after a reconnection the client declares its
        // queue by itself.
        QTRY_COMPARE_WITH_TIMEOUT(declared.count(), 1, 5000);
        QVERIFY(client->is_connected());
        // The peer lost its connection too; a publish command sent before its new "ready" could
        // get lost.
        QVERIFY(!peer->wait_for("ready").isNull());
        QVERIFY(peer->command("publish ul.70123456 " + ul_app(meter_number, "\x02")));
        QTRY_COMPARE(received.count(), 1);
    }

    // The broker goes away past the grace while the meter's link is open: the connector says
    // its link ended, once; a disconnect asked for later adds one more notice only.
    void broker_loss_ends_the_meter_link()
    {
        auto connector = meter_connector();
        LumoTimings t = quick_timings();
        t.disconnect_grace_ms = 200;
        // Replaces the timings given by meter_connector(), and has to come before the connect that
        // uses them.
        connector->set_timings(t);
        connector->connect_to_device();
        QVERIFY(connector->is_connected());
        QSignalSpy ended(connector.get(), &DeviceConnector::signal_disconnect);
        // Starts the broker again however the function is left. A failed check returns early, and
        // the tests that follow would otherwise find the broker stopped.
        struct Restart
        {
            const TestBroker &b;
            ~Restart() { b.ctl({"start_app"}); }
        } restart{broker};
        QCOMPARE(broker.ctl({"stop_app"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        // Longer than the 200 ms grace, so a second notice caused by its expiry would show up in
        // the count.
        QTest::qWait(300);
        QCOMPARE(ended.count(), 1);
    }

    // The module connector reports module_connected in place of the signals that start a meter
    // link. It adds no prefix to outgoing data, expects none on incoming data, and passes on even
    // an empty payload, which the meter connector drops.
    void module_connector_passes_data_unchanged()
    {
        LumoModuleConnector module(broker.url(false), api_key);
        module.set_timings(quick_timings());
        module.set_modem_id(meter_number);
        QSignalSpy ready(&module, &LumoModuleConnector::module_connected);
        QSignalSpy attempt(&module, &DeviceConnector::signal_timeout_disconnect_start);
        QSignalSpy connects(&module, &DeviceConnector::signal_connect);
        QSignalSpy frames(&module, &DeviceConnector::signal_HDLC_from_device);
        QVERIFY(peer->command("relay off"));
        module.connect_to_device();
        QCOMPARE(ready.count(), 1);
        // Neither the attempt's time limit nor signal_connect may appear, since there is no DLMS
        // association to wait for.
        QCOMPARE(attempt.count(), 0);
        QCOMPARE(connects.count(), 0);
        module.send_to_device(QByteArray::fromHex("0a0b0c"));
        QCOMPARE(json(peer->wait_for("dl ")).value("payload").toString(), QString("0A0B0C"));
        QVERIFY(peer->command("publish ul.70123456 " + ul_app(meter_number, QByteArray::fromHex("0a0b"))));
        QVERIFY(peer->command("publish ul.70123456 " + ul_app(meter_number, QByteArray())));
        QTRY_COMPARE(frames.count(), 2);
        QCOMPARE(frames.at(0).at(0).toByteArray(), QByteArray::fromHex("0a0b"));
        QCOMPARE(frames.at(1).at(0).toByteArray(), QByteArray());
    }

    void factory_makes_the_network_server_connectors()
    {
        QTemporaryDir dir;
        ScopedAppFolder folder(dir.path());
        FakeSerialPorts ports;
        DeviceConnectorWgt panel;
        ConnectionController controller(&panel);
        controller.set_rabbit_connection_params(broker.url(false), api_key);
        // The caller owns what make_connector() returns, hence the smart pointers.
        std::unique_ptr<DeviceConnector> meter(controller.make_connector(CONNECTION_NETWORK_SERVER));
        std::unique_ptr<DeviceConnector> module(controller.make_connector(CONNECTION_LUMO_MODULE));
        QVERIFY(qobject_cast<QLumoConnector *>(meter.get()));
        // Tells the two kinds apart even if one derives from the other: the meter's connector must
        // not be the module's.
        QVERIFY(!qobject_cast<LumoModuleConnector *>(meter.get()));
        auto *m = qobject_cast<LumoModuleConnector *>(module.get());
        QVERIFY(m);
        m->set_timings(quick_timings());
        m->set_modem_id(meter_number);
        QSignalSpy ready(m, &LumoModuleConnector::module_connected);
        // Timings and modem were set by hand, but the URL and the key were not, so success shows
        // that the factory passed on the stored ones.
        m->connect_to_device(); // with the stored connection string and key
        QCOMPARE(ready.count(), 1);
    }

    void tls_rejects_a_foreign_ca_or_host()
    {
        QFETCH(QString, cwd);
        QFETCH(QString, url);
        // Less than the usual 5000 ms, which keeps these failing rows short.
        auto connector = connector_on(url, 1500);
        QSignalSpy errors(connector.get(), &DeviceConnector::error_occured);
        QVERIFY(QDir::setCurrent(cwd)); // the CA file is taken from here when the attempt starts
        connector->connect_to_device();
        // Restored before the results are checked, so that a failed comparison does not leave
        // later tests in the wrong directory.
        QVERIFY(QDir::setCurrent(work.path()));
        QCOMPARE(errors.count(), 1);
        // Just the fixed start of the message is compared; the reason that follows is left open.
        QVERIFY2(errors.at(0).at(0).toString().startsWith("Не удалось подключиться к серверу Lumo: "),
                 qPrintable(errors.at(0).at(0).toString()));
    }

    // An attempt the link gives up at once ends at once, with the reason: no connect wait.
    void hopeless_attempts_end_at_once_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QString() << "bad connection string";
        QTest::newRow("not a URL") << "lumo server" << "bad connection string";
        // Unencrypted AMQP is refused by host: the mute-port test uses it on the local machine,
        // while these two rows name other hosts.
        QTest::newRow("plain AMQP to another computer")
            << "amqp://u:p@10.255.255.1:5672" << "plain amqp:// to 10.255.255.1 is refused";
        QTest::newRow("plain AMQP to a host name") << "amqp://u:p@broker.example:5672" << "broker.example";
    }
    void hopeless_attempts_end_at_once()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        // The wait of 10 s is far above the 1 s allowed below, so a quick return cannot be the
        // wait running out.
        auto connector = connector_on(url, 10000);
        QSignalSpy errors(connector.get(), &DeviceConnector::error_occured);
        QSignalSpy failed(connector.get(), &DeviceConnector::signal_connect_failed);
        QElapsedTimer clock;
        clock.start();
        connector->connect_to_device();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // One failure and one message for an attempt: a second of either would reach the user as a
        // second error.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(errors.count(), 1);
        const QString text = errors.at(0).at(0).toString();
        QVERIFY2(text.startsWith("Не удалось подключиться к серверу Lumo") && text.contains(reason), qPrintable(text));
        // The message may name the host but must not repeat the user name and password of the
        // connection string.
        QVERIFY(!text.contains("u:p"));
    }
    void tls_rejects_a_foreign_ca_or_host_data()
    {
        QTest::addColumn<QString>("cwd");
        QTest::addColumn<QString>("url");
        // The address is right, but the CA in this directory cannot vouch for the broker's
        // certificate.
        QTest::newRow("other CA") << other_work.path() << broker.url(true);
        // The CA is the right one here, so the refusal has to come from the host check.
        QTest::newRow("other host") << work.path()
                                    << broker.url(true, "127.0.0.2",
                                                  broker.env.value("BROKER_AMQPS_OTHER_PORT").toInt());
    }

    void gui_timer_runs_while_the_broker_port_is_mute()
    {
        QTcpServer mute; // accepts in the kernel, never speaks AMQP
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        LumoTimings t = quick_timings();
        // Longer than the 800 ms connect wait below, so the handshake is still pending when the
        // wait ends and when the client is destroyed.
        t.link.handshake_ms = 1200;
        auto client = std::make_unique<QLumo>(QString("amqp://u:p@127.0.0.1:%1").arg(mute.serverPort()),
                                              api_key, nullptr, false, t);
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(20);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client->connect_to_host(true, 800));
        // Returning before the 1200 ms handshake limit shows that the caller's own 800 ms ended
        // the wait.
        QVERIFY(clock.elapsed() < 1100);
        // A 20 ms timer can fire about 40 times in 800 ms. Asking for half of that tolerates a
        // slow machine, yet fails if the wait blocks the event loop.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        // Going away does not wait for the handshake still in progress either.
        clock.restart();
        client.reset();
        QVERIFY(clock.elapsed() < 500);
    }

    void ssl_configuration_reads_the_files()
    {
        const QSslConfiguration c = QLumo::ssl_configuration();
        // Exactly one authority: the system's store is not mixed in, so nothing but the CA from
        // the working directory can vouch for the broker.
        QCOMPARE(c.caCertificates().size(), 1);
        // A file that is missing or cannot be parsed would give a null certificate or key.
        QVERIFY(!c.localCertificate().isNull());
        QVERIFY(!c.privateKey().isNull());
    }

    // Last: nothing logged so far carries the broker password or the api key.
    void zz_no_secret_in_the_log()
    {
        const QStringList lines = captured->lines();
        // Guards against an empty capture, with which the loop below would pass without checking a
        // line.
        QVERIFY(lines.size() > 20);
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(broker.password()), qPrintable(line));
            // "alpha" is the first key of the two-key row, whose client does not use api_key and
            // so needs a search of its own.
            QVERIFY2(!line.contains(api_key) && !line.contains("alpha"), qPrintable(line));
        }
    }
};

// Creates the application object before the tests run; the panel widget in the factory test cannot
// exist without a QApplication.
QTEST_MAIN(TestLumo)
#include "test_lumo.moc"
