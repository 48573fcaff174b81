// A meter reached end to end: the panel's choice becomes a connector over a socat pty pair
// (optical port; "other" adapter with its parity and stop bits) or loopback TCP, meter-sim
// answers on the far end, the link associates and the identification reader runs its whole
// sequence.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "connection/device_connector_wgt.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "program_rig.h"
#include "tests/support/pty_pair.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts the simulator and returns its announcement without the 11-character "meter-sim: " prefix,
// so "meter-sim: tcp ..." comes back as "tcp ...". An empty string means the process did not
// start, stayed silent or printed something else; the caller's check on the text then fails.
QString start_meter(QProcess &process, const QStringList &args)
{
    process.start(METER_SIM_EXE, args);
    if (!process.waitForStarted(3000))
        return {};
    QByteArray line;
    // Output may arrive in pieces, so chunks are joined until a newline shows up. The 3000 ms
    // limit applies to a single wait, not to the whole loop.
    while (!line.contains('\n') && process.waitForReadyRead(3000))
        line += process.readAllStandardOutput();
    line = line.trimmed();
    return line.startsWith("meter-sim: ") ? QString::fromUtf8(line.mid(11)) : QString();
}

// Asks the process to end and kills it after 3 s without an exit; the last wait collects the
// killed process before its QProcess goes away.
void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished(3000);
}

QString fixture(const QString &name)
{
    return QStringLiteral(METER_SIM_FIXTURE_DIR "/") + name;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void identification_data();
    void identification();
};

void TestEndToEnd::identification_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("maker");
    // Bytes per second, as the timing check below uses it; 0 leaves that check out.
    QTest::addColumn<int>("pace");
    QTest::newRow("optical, maker 7.8") << int(CONNECTION_OPTICAL) << "maker-7.8.fixture" << true << 0;
    QTest::newRow("other adapter 8E2, foreign")
        << int(CONNECTION_SERIAL_OTHER) << "foreign.fixture" << false << 0;
    QTest::newRow("TCP, maker 7.8") << int(CONNECTION_TCP) << "maker-7.8.fixture" << true << 0;
    QTest::newRow("TCP, foreign, paced") << int(CONNECTION_TCP) << "foreign.fixture" << false << 40000;
}

void TestEndToEnd::identification()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(bool, maker);
    QFETCH(int, pace);
    Program program;
    QProcess meter;
    PtyPair pair;
    QStringList args{"--fixture", fixture(file), "--pace", QString::number(pace)};
    if (type == CONNECTION_TCP) {
        // Port 0 leaves the choice of a free port to the system, so the real one has to be read
        // from the announcement.
        const QString where = start_meter(meter, args << "--tcp"
                                                      << "0");
        QVERIFY2(where.startsWith("tcp 127.0.0.1:"), qPrintable(where));
        program.choose(type, "127.0.0.1", quint16(where.section(':', 1).toUInt()));
    } else {
        if (!pair.ok())
            QSKIP("socat is not available");
        // The simulator holds one end of the pair and the program opens the other.
        QCOMPARE(start_meter(meter, args << "--serial" << pair.ends[0]), "serial " + pair.ends[0]);
        program.choose(type, pair.ends[1]);
    }
    QCOMPARE(int(program.panel.connection_type()), type);
    // Switched on before connecting, because the association frames must be in the log that is
    // searched at the end.
    program.controller.enable_log_exchange(true);

    QSignalSpy end(&program.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy detected(&program.reader, &DataInfoController::meter_detected);
    QSignalSpy serial(&program.reader, &DataInfoController::signal_serial_number_recieved);
    QSignalSpy version(&program.reader, &DataInfoController::signal_version_communication_soft_determined);
    QSignalSpy hw(&program.reader, &DataInfoController::freq_range_hw_type_recieved);
    QSignalSpy clock(&program.reader, &DataInfoController::signal_date_time_from_meter_determined);
    QElapsedTimer elapsed;
    elapsed.start();
    program.controller.btnConnectToDeviceClicked(true);
    QVERIFY(program.controller.meter());
    QVERIFY(end.wait(20000));
    const qint64 ms = elapsed.elapsed();

    QCOMPARE(program.link.state(), DLMS_STATE_CONNECTED);
    QVERIFY(program.controller.is_connected());
    QCOMPARE(detected.count(), 1);
    QCOMPARE(detected[0][0].toBool(), maker);
    QCOMPARE(serial.count(), 1);
    QCOMPARE(clock.count(), 1);
    QCOMPARE(hw.count(), maker ? 1 : 0);
    if (maker) {
        QCOMPARE(version.last()[0].value<Version_Communication_Soft>(), (Version_Communication_Soft{7, 8}));
        // The recorded requests have to end in this order for the maker's meter, while a foreign
        // one must get no request with a T in it.
        QVERIFY(program.record.requests.join(' ').endsWith("12T 9 26T"));
    } else {
        QVERIFY(!program.record.requests.join(' ').contains('T'));
    }
    QCOMPARE(program.record.progress.first(), 0);
    QCOMPARE(program.record.progress.last(), 100);
    // No password went into the exchange log in clear.
    QFile log(program.dir.filePath("exchange.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // Proves that the log was filled; without this an empty file would pass the password check.
    QVERIFY(logged.contains("send to"));
    QVERIFY(!logged.contains("3132333435363738"));
    if (pace) {
        // Least time the traffic can take at the given pace: 20000 bytes at 40000 give 500 ms, and
        // with the tenth allowed below the run must last at least 450 ms.
        const qint64 line_ms = (program.bytes_out + program.bytes_in) * 1000 / pace;
        QVERIFY2(ms >= line_ms * 9 / 10, qPrintable(QString("%1 ms for %2 ms of line").arg(ms).arg(line_ms)));
    }

    program.controller.btnConnectToDeviceClicked(false);
    QVERIFY(!program.controller.is_connected());
    // The TCP connector outlives the disconnect, while a serial one may go a little later, hence
    // the retrying check.
    if (type == CONNECTION_TCP)
        QVERIFY(program.controller.meter()); // kept for the next TCP connect
    else
        QTRY_VERIFY(!program.controller.meter());
    // A failed check returns before this line; the QProcess destructor then ends the simulator.
    stop(meter);
}

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
