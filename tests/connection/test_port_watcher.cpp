// The serial-port watcher: a port that comes, one that goes, both in one interval, and
// nothing while the list stands still.

#include "connection/serial_port_watcher.h"
#include "tests/support/fake_serial_ports.h"

#include <QSignalSpy>
#include <QtTest>

class TestPortWatcher : public QObject
{
    Q_OBJECT
private slots:
    void compares_the_lists();
    void runs_at_its_interval();
};

void TestPortWatcher::compares_the_lists()
{
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port("ttyUSB0")};
    SerialPortWatcher watcher(nullptr, 60000);
    QSignalSpy arrived(&watcher, &SerialPortWatcher::port_arrived);
    QSignalSpy removed(&watcher, &SerialPortWatcher::port_removed);
    watcher.start(); // the ports there at start are known, not new
    watcher.check();
    QCOMPARE(arrived.count(), 0);
    QCOMPARE(removed.count(), 0);

    ports.ports << FakeSerialPorts::port("ttyACM0");
    watcher.check();
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(removed.count(), 0);

    // Another description of the same port name is no change.
    ports.ports[1] = FakeSerialPorts::port("ttyACM0", "Other maker", "S9");
    watcher.check();
    QCOMPARE(arrived.count(), 1);

    // One goes and another comes between two looks: both lists hear of it.
    ports.ports = {FakeSerialPorts::port("ttyUSB0"), FakeSerialPorts::port("ttyUSB7")};
    watcher.check();
    QCOMPARE(arrived.count(), 2);
    QCOMPARE(removed.count(), 1);

    ports.ports.clear();
    watcher.check();
    QCOMPARE(removed.count(), 2);
}

void TestPortWatcher::runs_at_its_interval()
{
    FakeSerialPorts ports;
    SerialPortWatcher watcher(nullptr, 10);
    QCOMPARE(watcher.interval(), 10);
    QSignalSpy arrived(&watcher, &SerialPortWatcher::port_arrived);
    watcher.start();
    ports.ports = {FakeSerialPorts::port("ttyUSB3")};
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, 2000);
    watcher.stop();
    ports.ports.clear();
    QTest::qWait(50);
    QCOMPARE(arrived.count(), 1);
}

QTEST_MAIN(TestPortWatcher)
#include "test_port_watcher.moc"
