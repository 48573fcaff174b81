// The Bluetooth LE link and its search window, offscreen and without an adapter: the
// device filter, the name lookup, and the window's buttons, list and status texts.

#include "connection/ble_manager.h"
#include "connection/bluetooth_scanner_wgt.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

namespace {

// Builds the discovery record that the tests hand straight to the manager, so no radio is needed.
// The flag chooses between the low energy and the base rate core configuration; the device class
// stays 0.
QBluetoothDeviceInfo device(const QString &name, const QString &address, bool low_energy)
{
    QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
    info.setCoreConfigurations(low_energy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                          : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    return info;
}

} // namespace

// Each test builds its own manager or window, so the tests share no state and can run in any
// order.
class TestBluetooth : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs the _data slot with the slot of the same name and runs that one once per row.
    void keeps_only_the_makers_le_devices_data();
    void keeps_only_the_makers_le_devices();
    void without_adapter_or_service();
    void scanner_window();
};

void TestBluetooth::keeps_only_the_makers_le_devices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("low_energy");
    QTest::addColumn<bool>("kept");
    // The only row that passes the filter. Each row below changes one input of this one, so a
    // failing row names the condition that broke.
    QTest::newRow("maker's LE device") << "Orvenn D1"
                                       << "11:22:33:44:55:66" << true << true;
    QTest::newRow("classic device") << "Orvenn D1"
                                    << "11:22:33:44:55:66" << false << false;
    QTest::newRow("other name") << "Speaker"
                                << "11:22:33:44:55:66" << true << false;
    QTest::newRow("name case differs") << "orvenn D1"
                                       << "11:22:33:44:55:66" << true << false;
    QTest::newRow("null address") << "Orvenn D1"
                                  << "00:00:00:00:00:00" << true << false;
}

void TestBluetooth::keeps_only_the_makers_le_devices()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, low_energy);
    QFETCH(bool, kept);
    BleManager ble;
    // The spy has to exist before the call, because it records only what is emitted after it was
    // attached.
    QSignalSpy found(&ble, &BleManager::deviceFound);
    ble.onDeviceDiscovered(device(name, address, low_energy));
    // The signal and the stored list must agree: a refused device is neither announced nor
    // remembered.
    QCOMPARE(found.count(), kept ? 1 : 0);
    QCOMPARE(ble.found_devices().size(), kept ? 1 : 0);
    // The spy holds an entry only for a kept device, so indexing it in the other rows would run
    // past the end.
    if (kept)
        QCOMPARE(found[0][0].toString(), name);
}

void TestBluetooth::without_adapter_or_service()
{
    BleManager ble;
    QSignalSpy started(&ble, &BleManager::scanStarted);
    QSignalSpy finished(&ble, &BleManager::scanFinished);
    QSignalSpy connected(&ble, &BleManager::connected);
    ble.beginScanBt(); // no adapter here: nothing starts
    QCOMPARE(started.count(), 0);
    // Stopping reports the end of a scan even though none started: zero starts, one finish.
    ble.stopScanBt();
    QCOMPARE(finished.count(), 1);
    // With one device in the list, the lookup below fails on the name D2 and not on an empty list.
    ble.onDeviceDiscovered(device("Orvenn D1", "11:22:33:44:55:66", true));
    ble.connect_to_device(u"Orvenn D2"); // not found: nothing
    ble.send_data("x"); // no service: nothing
    QVERIFY(!ble.has_service());
    // This service differs from service_uuid (180a against ffe0), so it must not be taken as the
    // data service.
    ble.serviceDiscovered(QBluetoothUuid(QStringLiteral("0000180a-0000-1000-8000-00805f9b34fb")));
    QVERIFY(!ble.has_service());
    QCOMPARE(BleManager::service_uuid.toString(), QString("{0000ffe0-0000-1000-8000-00805f9b34fb}"));
    QSignalSpy data(&ble, &BleManager::dataReceived);
    // The payload is passed on unchanged even with a default-constructed characteristic.
    ble.characteristicChanged(QLowEnergyCharacteristic(), "notified");
    QCOMPARE(data.count(), 1);
    QCOMPARE(data[0][0].toByteArray(), QByteArray("notified"));
    QCOMPARE(connected.count(), 0);
}

void TestBluetooth::scanner_window()
{
    BluetoothScannerWidget w;
    QCOMPARE(w.windowTitle(), QString("Поиск устройств Dornix"));
    QCOMPARE(w.start_button()->text(), QString("Начать поиск"));
    QCOMPARE(w.stop_button()->text(), QString("Остановить поиск"));
    QCOMPARE(w.status_bar()->currentMessage(), QString("Поиск остановлен"));
    QSignalSpy start(&w, &BluetoothScannerWidget::start_scan);
    QSignalSpy stop(&w, &BluetoothScannerWidget::stop_scan);
    // Added before the search so that the empty list checked after the click proves that starting
    // clears old results.
    w.add_found_device("old");
    w.start_button()->click();
    QCOMPARE(start.count(), 1);
    QCOMPARE(w.status_bar()->currentMessage(), QString("Идет поиск устройств Dornix..."));
    QCOMPARE(w.device_list()->count(), 0);
    w.add_found_device("Orvenn D1");
    QCOMPARE(w.device_list()->currentRow(), 0);
    // With one item left but no row selected, the next device shows that selection depends on
    // being first in the list, not on a missing selection.
    w.device_list()->setCurrentRow(-1);
    w.add_found_device("Orvenn D2"); // only the first one found is selected
    QCOMPARE(w.device_list()->currentRow(), -1);
    w.stop_button()->click();
    QCOMPARE(stop.count(), 1);
    QCOMPARE(w.status_bar()->currentMessage(), QString("Поиск остановлен"));
}

QTEST_MAIN(TestBluetooth)
#include "test_bluetooth.moc"
