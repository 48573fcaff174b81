// A whole update through the DLMS link's tunnel to the simulated meter, which hosts the
// scripted firmware device.

#include "firmware/fw_packets.h"
#include "firmware/fw_update_conversation.h"
#include "tests/dlms/link_harness.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/fw_device/fw_tunnel_device.h"

#include <QTemporaryDir>
#include <QtTest>

// Drives one complete image update end to end: packets from the conversation are written into the
// link, cross the tunnel to a scripted device registered with the simulated server, and the
// replies come back as link signals that feed the conversation. The tunnel device is added and the
// association made before the update starts. The spy on the closing signal is set up before
// start_update, so the end of the update cannot slip past it.
class TestOverTheLink : public QObject
{
    Q_OBJECT

private slots:
    void talmirfix_update_through_the_tunnel()
    {
        QTemporaryDir dir;
        const QByteArray image = patterned(330, 21);
        const QString path = dir.filePath("fw.bin");
        QVERIFY(write_file(path, image));

        auto device = std::make_shared<fw_device::FirmwareDevice>();
        device->set_check_answered_empty(true);
        LinkHarness h;
        h.sim().server().addTunnelDevice(std::make_shared<fw_device::FwTunnelDevice>(device));
        QCOMPARE(h.associate(16, {}), 3);

        FwUpdateConversation conv;
        conv.set_target(Firmware_Target::main_controller);
        conv.set_version({7, 0});
        // Queued as the page's signals to the link are.
        connect(
            &conv, &FwUpdateConversation::signal_write_data_via_tavro4, &h.link,
            [&h](int id, const QByteArray &bytes) {
                // Being queued, this runs from the event loop, after the conversation's emitting
                // call has returned; done.wait below keeps that loop turning.
                h.link.slot_tavro4_to_device(Info_Requesting_Data(id), bytes);
            },
            Qt::QueuedConnection);
        connect(&h.link, &GuruxController::signal_data_from_device, &conv,
                [&conv](const QVariant &v) { conv.answer(v.toByteArray()); });
        connect(&h.link, &GuruxController::signal_tavro4_from_device_empty_arr, &conv,
                &FwUpdateConversation::empty_answer);
        QSignalSpy done(&conv, &FwUpdateConversation::reconnect_box_then_disconnect);

        conv.set_update_kind(Update_Kind::talmirfix);
        conv.set_image_queue({path});
        conv.start_update();
        QVERIFY(done.wait(10000));
        QCOMPARE(from_bytes(device->written_image()), image);
        QCOMPARE(device->check_code(), 0);
        // Polled because the conversation's closing signal need not mean that the device has
        // counted its restart yet.
        QTRY_COMPARE_WITH_TIMEOUT(device->restarts(), 1, 5000);
        QCOMPARE(from_bytes(device->received().front()), QByteArray::fromHex("D6143C0000"));
    }
};

QTEST_MAIN(TestOverTheLink)
#include "test_over_the_link.moc"
