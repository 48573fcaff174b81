/*
 * Scan results and link state are separate: devices holds what the last scan accepted, while
 * controller and service describe the current link. Connecting by name needs a scan first, and
 * sending needs the service to have been found.
 */
#pragma once

// A Bluetooth LE link to one of the maker's Bluetooth devices: scan, connect by name,
// receive notifications, write data. No part of the program creates it yet.

#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QObject>
#include <QStringView>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyService;

class BleManager : public QObject
{
    Q_OBJECT
public:
    static const QBluetoothUuid service_uuid;

    explicit BleManager(QObject *parent = nullptr);

    // A reference to the live list: the next beginScanBt empties it, so copy what must outlast a
    // scan.
    const QList<QBluetoothDeviceInfo> &found_devices() const { return devices; }
    // True as soon as the service object exists, which is before its characteristics are known.
    bool has_service() const { return service != nullptr; }

public slots:
    void beginScanBt();
    void stopScanBt();
    void onDeviceDiscovered(const QBluetoothDeviceInfo &info);
    void connect_to_device(QStringView dev_name);
    void connectToDevice(const QBluetoothAddress &address);
    void serviceDiscovered(const QBluetoothUuid &uuid);
    void characteristicChanged(const QLowEnergyCharacteristic &c, const QByteArray &value);
    void send_data(const QByteArray &data);
    void ble_error_occured(QLowEnergyController::Error newError);

signals:
    void deviceFound(QString deviceName);
    void dataReceived(QByteArray data);
    void connected();
    void disconnected();
    void scanFinished();
    void scanStarted();

private:
    QBluetoothDeviceDiscoveryAgent *agent;
    // Null until the first connection, then replaced by each new one.
    QLowEnergyController *controller = nullptr;
    QLowEnergyService *service = nullptr;
    QBluetoothLocalDevice *local_device;
    QList<QBluetoothDeviceInfo> devices;
};
