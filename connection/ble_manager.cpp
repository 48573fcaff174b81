/*
 * Scans for Bluetooth LE devices, keeps those that pass a filter, and opens a link to one picked
 * by name. Accepted devices gather in the devices list, which connect_to_device searches for an
 * address. Connecting replaces the controller, and serviceDiscovered picks the one service the
 * class works with. That service then carries data both ways: its notifications leave as
 * dataReceived, and send_data writes to it.
 */
#include "connection/ble_manager.h"

#include "connection/log.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QDebug>
#include <QLowEnergyService>
#include <QStringList>

const QBluetoothUuid BleManager::service_uuid(QStringLiteral("0000ffe0-0000-1000-8000-00805f9b34fb"));

BleManager::BleManager(QObject *parent)
    : QObject(parent),
      agent(new QBluetoothDeviceDiscoveryAgent(this)),
      local_device(new QBluetoothLocalDevice(this))
{
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BleManager::onDeviceDiscovered);
}

void BleManager::beginScanBt()
{
    // Without a usable local adapter the call ends here and scanStarted is not emitted, so a
    // caller must not count on that signal.
    if (!local_device->isValid())
        return;
    // Results of the previous scan go, so a connection by name can only reach a device found since
    // this start.
    devices.clear();
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    qCDebug(lc_connection) << "Начало сканирования Bluetooth";
    emit scanStarted();
}

void BleManager::stopScanBt()
{
    agent->stop();
    qCDebug(lc_connection) << "Сканирование остановлено";
    emit scanFinished();
}

void BleManager::onDeviceDiscovered(const QBluetoothDeviceInfo &info)
{
    QStringList uuids;
    for (const QBluetoothUuid &u : info.serviceUuids())
        uuids << u.toString();
    qCDebug(lc_connection) << "Discovered:" << info.name() << "Address:" << info.address().toString()
                           << "UUIDs:" << uuids.join(", ")
                           << "core configuration:" << info.coreConfigurations();
    // The core configurations are bit flags, so a device that supports both classic and low-energy
    // Bluetooth passes too. The name must contain the marker text, and a null address is refused
    // because nothing could connect to it.
    const bool low_energy = info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration;
    if (!low_energy || !info.name().contains(QStringLiteral("Orvenn")) || info.address().isNull())
        return;
    devices.append(info);
    emit deviceFound(info.name());
}

void BleManager::connect_to_device(QStringView dev_name)
{
    // Names need not be unique: the first match in order of discovery decides and the loop stops
    // there. An unknown name does nothing and emits no signal.
    for (const QBluetoothDeviceInfo &info : qAsConst(devices)) {
        if (info.name() != dev_name)
            continue;
        if (!info.address().isNull())
            connectToDevice(info.address());
        return;
    }
}

void BleManager::connectToDevice(const QBluetoothAddress &address)
{
    qCDebug(lc_connection) << "Connecting to:" << address.toString();
    // Deletion waits for the event loop, so this can run while a signal of the old controller is
    // still being handled.
    if (controller)
        controller->deleteLater();
    // The old service belongs to the previous link. Until the new link reports its own,
    // has_service() is false and send_data drops its data.
    service = nullptr;
    controller = QLowEnergyController::createCentral(address, local_device->address(), this);
    connect(controller, &QLowEnergyController::connected, this, &BleManager::connected);
    connect(controller, &QLowEnergyController::disconnected, this, &BleManager::disconnected);
    connect(controller, &QLowEnergyController::serviceDiscovered, this, &BleManager::serviceDiscovered);
    // In this class error names both a getter and a signal, so the overload has to be spelled out.
    connect(controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            &BleManager::ble_error_occured);
    controller->connectToDevice();
}

void BleManager::serviceDiscovered(const QBluetoothUuid &uuid)
{
    // The signal comes once for each service the device offers; all but service_uuid are ignored.
    if (uuid != service_uuid || !controller)
        return;
    service = controller->createServiceObject(uuid, this);
    if (!service)
        return;
    connect(service, &QLowEnergyService::characteristicChanged, this, &BleManager::characteristicChanged);
    // The service object knows no characteristics until its details are discovered, so send_data
    // finds nothing to write to before that completes.
    service->discoverDetails();
}

void BleManager::characteristicChanged(const QLowEnergyCharacteristic &, const QByteArray &value)
{
    emit dataReceived(value);
}

void BleManager::send_data(const QByteArray &data)
{
    // Data sent before the service is there is dropped, not queued, and the caller gets no notice.
    if (!service)
        return;
    for (const QLowEnergyCharacteristic &c : service->characteristics()) {
        if (c.properties() & QLowEnergyCharacteristic::WriteNoResponse) {
            service->writeCharacteristic(c, data, QLowEnergyService::WriteWithResponse);
            return;
        }
    }
}

void BleManager::ble_error_occured(QLowEnergyController::Error) { }
