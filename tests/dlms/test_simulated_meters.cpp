// The link against the simulated meters of the fixtures: every meter associates at every
// level and tells its identification; long and stored tunnel answers arrive whole; the
// passwords change by either route and the next association needs the new one.

#include "tests/dlms/link_harness.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The value the link delivers for one read, or an invalid variant.
QVariant read_value(LinkHarness &h, Info_Requesting_Data id)
{
    QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
    h.link.request_object(id, REQUEST_READ);
    return data.wait(2000) ? data.at(0).at(0) : QVariant();
}

// The tunnel's answer to a command ("" for an empty answer, "none" for no signal).
QByteArray tunnel(LinkHarness &h, const QByteArray &command)
{
    QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
    QSignalSpy empty(&h.link, &GuruxController::signal_tavro4_from_device_empty_arr);
    h.link.slot_tavro4_to_device(request_tavro4, command);
    if (!QTest::qWaitFor([&] { return data.size() + empty.size() > 0; }, 2000))
        return "none";
    return empty.isEmpty() ? data.at(0).at(0).toByteArray() : QByteArray();
}

} // namespace

class TestSimulatedMeters : public QObject
{
    Q_OBJECT

private slots:
    void identification_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<uint>("client");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("version"); // 0.0.96.1.3.255 as the link delivers it
        for (uint client : {16u, 32u, 48u}) {
            const QByteArray password = client == 32 ? "12345678" : client == 48 ? "1234567812345678" : "";
            QTest::addRow("6.1 client %u", client)
                << "maker-6.1" << client << password << "32 2E 30 2E 36 2E 31";
            QTest::addRow("7.6 client %u", client)
                << "maker-7.6" << client << password << "32 2E 30 2E 37 2E 36";
            QTest::addRow("7.8 client %u", client) << "maker-7.8" << client << password << "4F 52 4E";
            QTest::addRow("foreign client %u", client) << "foreign" << client << password << "34 2E 32 2E 30";
        }
    }
    void identification()
    {
        QFETCH(QString, fixture);
        QFETCH(uint, client);
        QFETCH(QByteArray, password);
        QFETCH(QString, version);
        LinkHarness h(meter_sim::namedFixture(fixture.toStdString()));
        QCOMPARE(h.associate(client, password), int(DLMS_STATE_CONNECTED));
        QCOMPARE(read_value(h, version_communication_soft).toString(), version);
        QVERIFY(read_value(h, meter_serial_number).isValid());
        QCOMPARE(read_value(h, spodes_version).isValid(), true);
        QVERIFY(read_value(h, power_profile_interval).isValid());
    }

    void long_and_stored_answers()
    {
        meter_sim::Fixture fx = meter_sim::namedFixture("maker-7.6");
        meter_sim::TunnelRule rule;
        rule.command = {0xEF, 0x77};
        rule.reply.data.assign(300, 0x5A);
        rule.reply.data[0] = 0xEF;
        rule.reply.data[299] = 0x01;
        fx.tunnel.push_back(rule);
        LinkHarness h(fx);
        QCOMPARE(h.associate(16, {}), int(DLMS_STATE_CONNECTED));
        const QByteArray answer = tunnel(h, hex("EF77"));
        QCOMPARE(answer.size(), 300);
        QCOMPARE(
            answer.toHex(),
            QByteArray::fromRawData(reinterpret_cast<const char *>(rule.reply.data.data()), 300).toHex());
        // The relay mode written through the tunnel is read back.
        QCOMPARE(tunnel(h, hex("ED4060030A04")).toHex(), hex("ED4060030A041106").toHex());
        QCOMPARE(tunnel(h, hex("ED4060030A041102")).toHex(), hex("ED4060030A041102").toHex());
        QCOMPARE(tunnel(h, hex("ED4060030A04")).toHex(), hex("ED4060030A041102").toHex());
        // The foreign meter has no tunnel: the write is refused.
        LinkHarness foreign(meter_sim::namedFixture("foreign"));
        QCOMPARE(foreign.associate(16, {}), int(DLMS_STATE_CONNECTED));
        QSignalSpy errors(&foreign.link, &GuruxController::error_request);
        foreign.link.slot_tavro4_to_device(request_tavro4, hex("EF46"));
        QVERIFY(errors.wait(2000));
        QCOMPARE(int(errors.at(0).at(1).value<DLMS_ERROR_CODE>()), 4);
    }

    // The tunnel route (6.1) and the SPODES route (7.6) of a password change: the meter
    // takes the new password at the next association, and the old one no longer.
    void password_routes()
    {
        meter_sim::Fixture fx = meter_sim::namedFixture("maker-6.1");
        LinkHarness h(fx);
        QCOMPARE(h.associate(16, {}), int(DLMS_STATE_CONNECTED));
        QByteArray write = hex("EF22") + QByteArray("abc");
        write.append(QByteArray(15, '\0'));
        QCOMPARE(tunnel(h, write).left(5), hex("EF22616263"));
        QCOMPARE(h.associate(32, "12345678"), int(DLMS_STATE_FAILED));
        QCOMPARE(h.associate(32, "abc"), int(DLMS_STATE_CONNECTED));

        LinkHarness spodes(meter_sim::namedFixture("maker-7.6"));
        QCOMPARE(spodes.associate(48, "1234567812345678"), int(DLMS_STATE_CONNECTED));
        QSignalSpy method_done(&spodes.link, &GuruxController::method_request_done);
        QSignalSpy set_done(&spodes.link, &GuruxController::set_request_done);
        spodes.link.request_object(high_password_spodes, REQUEST_METHOD, QByteArray(16, 'h'), 2);
        QVERIFY(method_done.wait(2000));
        spodes.link.request_object(low_password_spodes, REQUEST_WRITE, QByteArray("low1"));
        QVERIFY(set_done.wait(2000));
        QCOMPARE(spodes.associate(48, QByteArray(16, 'h')), int(DLMS_STATE_CONNECTED));
        QCOMPARE(spodes.associate(32, "low1"), int(DLMS_STATE_CONNECTED));
        QCOMPARE(spodes.associate(32, "12345678"), int(DLMS_STATE_FAILED));
    }
};

QTEST_GUILESS_MAIN(TestSimulatedMeters)
#include "test_simulated_meters.moc"
