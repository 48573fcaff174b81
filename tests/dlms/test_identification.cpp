// The identification reader: its whole read over the link against the simulated meters
// (the maker's meter at 6.1, 7.6 and 7.8, a foreign meter), and its rules answer by answer.

#include "common/constants.h"
#include "common/version.h"
#include "dlms/data_info_controller.h"
#include "tests/dlms/link_harness.h"
#include "tests/support/hex.h"
#include "tests/support/reader_wiring.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The reader wired to the link against a simulated meter.
struct WiredReader
{
    // The harness is declared first, so it is destroyed last: the reader goes before the link it
    // is wired to.
    LinkHarness h;
    DataInfoController reader;
    ReaderRecord record;

    // All three members exist before the body runs, so the wiring can join them. From then on the
    // wiring fills the record, whose request list and progress values the tests compare after the
    // read.
    explicit WiredReader(const char *name) : h(meter_sim::namedFixture(name))
    {
        wire_reader_to_link(reader, h.link, record);
    }
};

// The reader alone: requests recorded, answers given by the test.
struct Reader
{
    // The two lists grow together, one entry for each request sent, so the same index gives a
    // request's code and whether it went through the tunnel.
    DataInfoController reader;
    QList<int> codes;
    QList<bool> tunnelled;

    // Both lambdas hold this, so an instance must stay where it was built: a copy would leave them
    // filling the old lists. Without a receiver object they run directly inside the emit, which is
    // why head() is right as soon as a call to the reader returns.
    Reader()
    {
        using PduSignal = void (DataInfoController::*)(Info_Requesting_Data, Request_Types, QVariant, int);
        // The cast spells out the full signature, so the compiler can choose the signal even when
        // the name is overloaded.
        QObject::connect(&reader, PduSignal(&DataInfoController::signal_write_data_via_PDU),
                         [this](Info_Requesting_Data d, Request_Types, QVariant, int) {
                             codes << d;
                             tunnelled << false;
                         });
        QObject::connect(&reader, &DataInfoController::signal_write_data_via_tavro4,
                         [this](Info_Requesting_Data d, QVariant) {
                             codes << d;
                             tunnelled << true;
                         });
    }
    // The last request sent is taken as the head, because the next one goes out when the current
    // one is answered. It gives -1 before the first request, and after the end of a read it still
    // names the last code sent.
    int head() const { return codes.isEmpty() ? -1 : codes.last(); }
    // Answers the identification up to request 3 with the version text.
    void identify(const QByteArray &version)
    {
        // The answers are given by position, so they must match the fixed order 23, 0, 1, 2, 3. On
        // return the next request has already gone out; which one it is depends on the version
        // text.
        reader.begin_requests();
        reader.data_recieved_pdu(QVariant(QString("332E31"))); // 23: "3.1"
        // This answer has spaces between its hex pairs while the others have none, so both
        // spellings pass through the reader.
        reader.data_recieved_pdu(QVariant(QString("33 2D 32 2D 35"))); // 0: "3-2-5"
        reader.data_recieved_pdu(QVariant(QString("303132"))); // 1
        reader.data_recieved_pdu(QVariant(QString("31"))); // 2
        reader.data_recieved_pdu(QVariant(QString::fromLatin1(version.toHex()))); // 3
    }
    // Answers requests with a neutral value until the head is `code`.
    bool answer_until(int code)
    {
        // The bound of 40 answers stops a reader that keeps repeating a request from hanging the
        // test. The wanted request itself is left unanswered, so the caller can give its own
        // answer next. Requests are passed in queue order, so a code that has already gone by
        // cannot be reached again.
        for (int i = 0; i < 40 && head() != code; ++i) {
            // An empty queue means the read ended before the wanted code came up, which the caller
            // sees as a failed check.
            if (!reader.transmitt())
                return false;
            reader.data_recieved_pdu(QVariant(1));
        }
        return head() == code;
    }
};

} // namespace

// Qt Test runs the private slots in turn. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row.
class TestIdentification : public QObject
{
    Q_OBJECT
private slots:
    void whole_read_data();
    void whole_read();
    void version_gates_data();
    void version_gates();
    void three_part_version_keeps_the_stored_one();
    void foreign_meter_skips_tunnel_requests();
    void standard_meter_reads_what_it_has();
    void unreadable_scaler_is_left_out();
    void errors_skip_or_reconnect_data();
    void errors_skip_or_reconnect();
    void no_answer_twice_ends_the_read();
    void resumed_read_without_head_starts_afresh();
    void clock_answers();
    void interval_and_numbers();
    void tunnel_replies();
    void spodes_version_forms();
    void stop_disconnect_and_serial_number_request();
};

void TestIdentification::whole_read_data()
{
    // The requests column holds the codes in sending order, with T after those that go through the
    // tunnel. It is compared as one string, so a change of order or of route fails just as a
    // missing request does.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("maker");
    QTest::addColumn<QString>("requests");
    QTest::addColumn<QString>("version");
    const QString identification = "23 0 1 2 3 ";
    // These requests are common to the three maker rows. What depends on the version is added
    // before them (11 and 10) or after them (9 and 26T).
    const QString tail = "7 22 4 5 6 13 15 16 17 18 19 14 20 21 12T";
    QTest::newRow("maker 6.1") << "maker-6.1" << true << identification + "24T 25T " + tail << "6.1";
    // Compared with 6.1, the one difference in the list is the closing 26T.
    QTest::newRow("maker 7.6") << "maker-7.6" << true << identification + "24T 25T " + tail + " 26T"
                               << "7.6";
    // Here request 3 does not yield the version, so 11 and 10 are asked before the rest. The
    // version known from 10 then adds 9 and 26T at the end.
    QTest::newRow("maker 7.8 (manufacturer id)")
        << "maker-7.8" << true << identification + "11 10 24T 25T " + tail + " 9 26T"
        << "7.8";
    // Another maker's meter: each summary register's scaler just before its value.
    QTest::newRow("foreign") << "foreign" << false
                             << identification + "11 10 7 22 4 5 6 188 13 188 15 188 16 188 17 188 18 188 19 188 14 188 20 188 21"
                             << "0.0";
}

void TestIdentification::whole_read()
{
    QFETCH(QString, file);
    QFETCH(bool, maker);
    QFETCH(QString, requests);
    QFETCH(QString, version);
    WiredReader w(qPrintable(file));
    QCOMPARE(w.h.associate(32, "12345678"), int(DLMS_STATE_CONNECTED));
    // The spies are attached before the read starts, so that signals sent early in the read are
    // counted too.
    QSignalSpy end(&w.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy detected(&w.reader, &DataInfoController::meter_detected);
    QSignalSpy serial(&w.reader, &DataInfoController::signal_serial_number_recieved);
    QSignalSpy clock(&w.reader, &DataInfoController::signal_date_time_from_meter_determined);
    QSignalSpy interval(&w.reader, &DataInfoController::signal_interval_power_profile_determined);
    QSignalSpy energy(&w.reader, &DataInfoController::signal_active_total_energy_recieved);
    QSignalSpy lumo(&w.reader, &DataInfoController::signal_lumo_parameters_recieved);
    QSignalSpy hw(&w.reader, &DataInfoController::freq_range_hw_type_recieved);
    QSignalSpy tabs(&w.reader, &DataInfoController::signal_disable_tab_kn);
    w.reader.begin_requests();
    // The wait runs the event loop that carries requests and answers between reader and link. It
    // fails if the read has not ended after ten seconds.
    QVERIFY(end.wait(10000));
    QCOMPARE(w.record.requests.join(' '), requests);
    QCOMPARE(detected.count(), 1);
    QCOMPARE(detected[0][0].toBool(), maker);
    QCOMPARE(w.reader.is_orvenn_meter(), maker);
    QCOMPARE(serial.count(), 1);
    QCOMPARE(clock.count(), 1);
    QCOMPARE(interval[0][0].value<uint16_t>(), uint16_t(30));
    // The maker's: the raw 1234567 / 1000; another maker's: 1234567 x 10^-2 Wh in kWh; every
    // digit the meter sent.
    QCOMPARE(energy[0][0].toString(), maker ? QString("1234.567") : QString("12.34567"));
    // The lumo signal comes from the answer to 26T, so the expected count is taken from the
    // request list: none for 6.1 or the foreign meter, one for 7.6 and 7.8.
    QCOMPARE(lumo.count(), requests.contains("26T") ? 1 : 0);
    QCOMPARE(hw.count(), maker ? 1 : 0);
    QCOMPARE(version_to_string(w.reader.communication_soft_version()), version);
    // The end of the read must leave the queue empty, so there is nothing more to send.
    QVERIFY(!w.reader.transmitt());
    // The signal's name says "disable", so a last value of false means that the tabs are usable
    // again.
    QCOMPARE(tabs.last()[0].toBool(), false);
    // Progress: the identification in fifths, then the details from 0, finally 100.
    QCOMPARE(w.record.progress.mid(0, 7), (QList<int>{0, 20, 40, 60, 80, 100, 0}));
    QCOMPARE(w.record.progress.last(), 100);
    // Entry 7 is the first step after the reset to 0. A longer list of details gives a smaller
    // step: 7.8, which also has 11 and 10 to ask, starts with 5, against 6 for the other two
    // maker's meters.
    QCOMPARE(w.record.progress.at(7), !maker ? 3 : file.endsWith("7.8") ? 5 : 6);
}

void TestIdentification::version_gates_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QList<int>>("appended");
    // The rows sit on both sides of each limit: 9 is asked at 7.7 but not at 7.6, and 26 at 6.3
    // but not at 6.2.
    QTest::newRow("7.7") << QByteArray("3.2.7.7") << QList<int>{9, 26};
    QTest::newRow("7.6") << QByteArray("3.2.7.6") << QList<int>{26};
    QTest::newRow("6.3") << QByteArray("3.2.6.3") << QList<int>{26};
    QTest::newRow("6.2") << QByteArray("3.2.6.2") << QList<int>{};
}

void TestIdentification::version_gates()
{
    QFETCH(QByteArray, version);
    QFETCH(QList<int>, appended);
    Reader r;
    QSignalSpy end(&r.reader, &DataInfoController::signal_end_of_read);
    r.identify(version);
    // Each pass answers the request now waiting. The loop stops at the end signal or when nothing
    // is left to send, so a read that stops without its end signal fails on the count below.
    while (end.isEmpty() && r.reader.transmitt()) {
        // The answer must suit the route of the waiting request: a tunnel request gets bytes, the
        // others a plain number. The two bytes carry no data, yet the read has to move on.
        if (r.tunnelled.last())
            r.reader.data_recieved_pdu(QVariant(hex("EF00")));
        else
            r.reader.data_recieved_pdu(QVariant(1));
    }
    QCOMPARE(end.count(), 1);
    // If 12 was never asked, indexOf gives -1 and mid(0) returns the whole list, so the comparison
    // fails rather than passing on an empty tail.
    const QList<int> tail = r.codes.mid(r.codes.indexOf(12) + 1);
    QCOMPARE(tail, appended);
}

void TestIdentification::three_part_version_keeps_the_stored_one()
{
    Reader r;
    QSignalSpy version(&r.reader, &DataInfoController::signal_version_communication_soft_determined);
    // This text holds no version numbers, so request 3 cannot settle the version, and the reader
    // turns to the manufacturer text and then to request 10.
    r.identify("ORN");
    QCOMPARE(version.count(), 0); // it comes with request 10
    QCOMPARE(r.head(), int(manufacturer_info));
    r.reader.data_recieved_pdu(QVariant(QString("4F524E")));
    QCOMPARE(r.head(), int(version_communication_soft_spodes77));
    r.reader.data_recieved_pdu(QVariant(QString::fromLatin1(QByteArray("7.8.1").toHex())));
    // "7.8.1" has three numbers instead of four. It is still announced once for display, but the
    // stored version that decides which requests are made stays at its initial 0.0.
    QCOMPARE(version.count(), 1);
    QCOMPARE(r.reader.communication_soft_version(), (Version_Communication_Soft{0, 0}));
}

void TestIdentification::foreign_meter_skips_tunnel_requests()
{
    Reader r;
    QSignalSpy stop(&r.reader, &DataInfoController::enable_button_stop_reading);
    QSignalSpy names(&r.reader, &DataInfoController::change_names_in_tab);
    // A version text of this kind marks another maker's meter. The stop button is enabled and the
    // tab names are switched as soon as the identification is over.
    r.identify("1.0.2");
    QCOMPARE(stop.last()[0].toBool(), true);
    QCOMPARE(names[0][0].toBool(), true);
    // Request 10's four numbers still append 26, dropped like the other tunnel entries.
    r.reader.data_recieved_pdu(QVariant(QString("31")));
    // The last two numbers, 6.4, are above the 6.3 from which 26 is added, so this answer really
    // does put the tunnel request to the test.
    r.reader.data_recieved_pdu(QVariant(QString::fromLatin1(QByteArray("1.0.6.4").toHex())));
    QSignalSpy end(&r.reader, &DataInfoController::signal_end_of_read);
    // Plain numbers are enough as answers here, since the checks after the loop expect that no
    // request used the tunnel.
    while (r.reader.transmitt())
        r.reader.data_recieved_pdu(QVariant(1));
    QCOMPARE(end.count(), 1);
    QVERIFY(!r.tunnelled.contains(true));
    QVERIFY(!r.codes.contains(24) && !r.codes.contains(26) && !r.codes.contains(12));
}

// A meter with the standard's objects only: no version object makes it another maker's, the
// summary goes on with what it has, an object it lacks is not asked for again in the read (the
// version object for the manufacturer text, a register whose scaler it lacks), its logical
// device name is read for the missing serial number, a register's value is scaled as the
// register says, and the reader names the identification objects it lacks.
void TestIdentification::standard_meter_reads_what_it_has()
{
    WiredReader w("standard");
    QCOMPARE(w.h.associate(32, "12345678"), int(DLMS_STATE_CONNECTED));
    QSignalSpy end(&w.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy detected(&w.reader, &DataInfoController::meter_detected);
    QSignalSpy serial(&w.reader, &DataInfoController::signal_serial_number_recieved);
    QSignalSpy clock(&w.reader, &DataInfoController::signal_date_time_from_meter_determined);
    QSignalSpy missing(&w.reader, &DataInfoController::identification_objects_missing);
    QSignalSpy reconnect(&w.reader, &DataInfoController::signal_reconnect);
    QSignalSpy name(&w.reader, &DataInfoController::logical_device_name_recieved);
    QSignalSpy energy(&w.reader, &DataInfoController::signal_active_total_energy_recieved);
    w.reader.begin_requests();
    QVERIFY(end.wait(10000));
    // 187 follows 1 because the serial number is missing, and 11 is not asked because its object
    // was already found missing at 3. Nine scalers are asked for, but only the second register has
    // one, so 15 is the single value read. The other eight are passed over after their scaler.
    QCOMPARE(w.record.requests.join(' '),
             QString("23 0 1 187 2 3 10 7 22 4 5 6 188 188 15 188 188 188 188 188 188 188"));
    QCOMPARE(energy.count(), 1);
    // The exact value is 1234560 Wh, or 1234.560 kWh; the closing zero is not shown.
    QCOMPARE(energy[0][0].toString(), QString("1234.56")); // 123456 x 10 Wh
    QCOMPARE(name.count(), 1);
    QCOMPARE(name[0][0].toByteArray(), QByteArray("STD0000000000421"));
    QCOMPARE(detected.count(), 1);
    QCOMPARE(detected[0][0].toBool(), false);
    // The logical device name has its own signal and must not be passed off as a serial number.
    QCOMPARE(serial.count(), 0);
    QCOMPARE(clock.count(), 1);
    QCOMPARE(reconnect.count(), 0);
    // The missing objects are collected over the read and reported in one signal, and the order of
    // the list is part of the check.
    QCOMPARE(missing.count(), 1);
    QCOMPARE(missing[0][0].toStringList(),
             QStringList({"0.0.96.1.6.255", "0.0.96.1.1.255", "0.0.96.1.0.255", "0.0.96.1.2.255",
                          "0.0.96.1.3.255", "0.0.96.1.8.255", "0.0.96.1.4.255"}));
    QVERIFY(!w.reader.transmitt());

    // The next read (perhaps of the next meter of a group) starts without that knowledge.
    const QString first_read = w.record.requests.join(' ');
    // The record is cleared so that the second list stands alone. The spies are not, so the counts
    // below are totals over both reads.
    w.record.requests.clear();
    w.reader.begin_requests();
    QVERIFY(end.wait(10000));
    // An equal list shows that the missing objects were asked for once more. Had the knowledge
    // been kept, the second list would be shorter.
    QCOMPARE(w.record.requests.join(' '), first_read);
    QCOMPARE(detected.count(), 2);
    QCOMPARE(detected[1][0].toBool(), false);
    QCOMPARE(missing.count(), 2);
}

// Another maker's register scaler that cannot be read in the expected form is left out; the
// reader does not reconnect for it.
void TestIdentification::unreadable_scaler_is_left_out()
{
    Reader r;
    QSignalSpy reconnect(&r.reader, &DataInfoController::signal_reconnect);
    QSignalSpy energy(&r.reader, &DataInfoController::signal_active_total_energy_recieved);
    r.identify("1.0.2");
    // This stops at the first scaler request, the one for the register named in the refusal below.
    QVERIFY(r.answer_until(register_scaler));
    // 1.0.1.7.0.255's scaler: refused in a form that is not "missing".
    r.reader.request_error_occured("1.0.1.7.0.255", DLMS_ERROR_CODE(-2), "text");
    QCOMPARE(reconnect.count(), 0);
    // The value is still asked for, without a scaler. That differs from a scaler whose object is
    // missing, where the register's value is passed over as well.
    QCOMPARE(r.head(), int(active_power));
    r.reader.data_recieved_pdu(QVariant(5));
    QCOMPARE(r.head(), int(register_scaler)); // 1.0.1.8.0.255's
    r.reader.data_recieved_pdu(QVariantMap{{"factor", 100.0}, {"scaler", 2}, {"unit", 30}});
    r.reader.data_recieved_pdu(QVariant(12345));
    QCOMPARE(energy.count(), 1);
    QCOMPARE(energy[0][0].toString(), QString("1234.5")); // 12345 x 100 Wh in kWh
}

void TestIdentification::errors_skip_or_reconnect_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("skipped");
    // Codes 4, 9 and 11 mean that the meter lacks the object, so asking again would not help. The
    // last two rows are other failures, for which the reader reconnects.
    QTest::newRow("4 undefined object") << 4 << true;
    QTest::newRow("9 inconsistent class") << 9 << true;
    QTest::newRow("11 unavailable") << 11 << true;
    QTest::newRow("12") << 12 << false;
    QTest::newRow("-2") << -2 << false;
}

void TestIdentification::errors_skip_or_reconnect()
{
    QFETCH(int, code);
    QFETCH(bool, skipped);
    Reader r;
    QSignalSpy reconnect(&r.reader, &DataInfoController::signal_reconnect);
    QSignalSpy progress(&r.reader, &DataInfoController::signal_progress_bar_value_changed);
    r.reader.begin_requests();
    // The refusal hits request 23, the first of the read.
    r.reader.request_error_occured("0.0.96.1.6.255", DLMS_ERROR_CODE(code), "text");
    QCOMPARE(reconnect.count(), skipped ? 0 : 1);
    // After a skip the next request is already out. After a failure the head stays where it was,
    // so that the read can resume with it once the link is back.
    QCOMPARE(r.head(), skipped ? int(meter_type) : int(spodes_version));
    QCOMPARE(progress.count(), 1); // the start only: a skip adds no step
    QVERIFY(r.reader.transmitt());
}

void TestIdentification::no_answer_twice_ends_the_read()
{
    Reader r;
    QSignalSpy reconnect(&r.reader, &DataInfoController::signal_reconnect);
    QSignalSpy end(&r.reader, &DataInfoController::signal_end_of_read);
    QSignalSpy disconnect_in(&r.reader, &DataInfoController::signal_timeout_disconnect_start);
    r.reader.begin_requests();
    r.reader.data_recieved_pdu(QVariant(1));
    // This is the first silence, on request 0: it asks for a reconnect and keeps the queue.
    r.reader.no_answer_from_meter();
    QCOMPARE(reconnect.count(), 1);
    // The reconnect resumes with the same head; an answer resets the count.
    r.reader.begin_requests();
    // Code 0 appears twice because the resumed read repeats the unanswered request, and 23 is not
    // asked again because it already had its answer.
    QCOMPARE(r.codes, (QList<int>{23, 0, 0}));
    r.reader.data_recieved_pdu(QVariant(QString("313233")));
    // The count went back to zero with the answer, so this silence is again a first one: the read
    // does not end, and a second reconnect is asked for.
    r.reader.no_answer_from_meter();
    QCOMPARE(end.count(), 0);
    r.reader.no_answer_from_meter();
    QCOMPARE(end.count(), 1);
    QCOMPARE(disconnect_in[0][0].toInt(), 100);
    // The closing silence ends the read in place of a reconnect, so the count stays at two: one
    // from before the answer and one from after it.
    QCOMPARE(reconnect.count(), 2);
}

void TestIdentification::resumed_read_without_head_starts_afresh()
{
    Reader r;
    QSignalSpy clear(&r.reader, &DataInfoController::clear_info);
    r.reader.begin_requests();
    // The silence leaves a count of one, which alone would make the next begin_requests resume.
    r.reader.no_answer_from_meter();
    r.reader.slot_stop_reading(); // the queue goes, the count stays
    r.reader.begin_requests();
    // With an empty queue there is no head to resume, so the information is cleared a second time
    // and the read starts again from request 23.
    QCOMPARE(clear.count(), 2);
    QCOMPARE(r.head(), int(spodes_version));
}

void TestIdentification::clock_answers()
{
    Reader r;
    QSignalSpy when(&r.reader, &DataInfoController::signal_date_time_from_meter_determined);
    QSignalSpy deviation(&r.reader, &DataInfoController::signal_meter_time_deviation_recieved);
    r.identify("3.2.6.1");
    QVERIFY(r.answer_until(meter_system_time));
    const int sent = r.codes.size();
    // An empty clock answer does not count as an answer: the same request goes out once more and
    // the read stays where it is.
    r.reader.data_recieved_pdu(QVariant(QByteArray()));
    QCOMPARE(r.codes.size(), sent + 1); // asked again
    QCOMPARE(r.head(), int(meter_system_time));
    r.reader.data_recieved_pdu(QVariant(hex("07E80501FF0A0000FFFF4C00")));
    QCOMPARE(when.count(), 1);
    // Traced through the bytes: 07E8 is 2024, then month 05 and day 01, FF for the weekday, and 0A
    // 00 00 for ten o'clock. FF4C near the end, taken as a signed 16-bit number, is the deviation
    // of -180.
    QCOMPARE(when[0][0].toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    QCOMPARE(deviation[0][0].toString(), QString("-180"));
    QCOMPARE(r.head(), int(power_profile_interval));

    Reader r2;
    QSignalSpy deviation2(&r2.reader, &DataInfoController::signal_meter_time_deviation_recieved);
    QSignalSpy when2(&r2.reader, &DataInfoController::signal_date_time_from_meter_determined);
    r2.identify("3.2.6.1");
    QVERIFY(r2.answer_until(meter_system_time));
    // The time is the same, but the deviation bytes are now 8012. The clock must still be
    // reported, with no deviation signal.
    r2.reader.data_recieved_pdu(QVariant(hex("07E80501FF0A0000FF801200")));
    QCOMPARE(when2.count(), 1);
    QCOMPARE(deviation2.count(), 0);
    // A short answer is skipped, the read goes on.
    Reader r3;
    QSignalSpy when3(&r3.reader, &DataInfoController::signal_date_time_from_meter_determined);
    r3.identify("3.2.6.1");
    QVERIFY(r3.answer_until(meter_system_time));
    // Six of the twelve bytes arrive. Unlike the empty answer, this one is not asked for again;
    // the next request follows.
    r3.reader.data_recieved_pdu(QVariant(hex("07E80501FF0A")));
    QCOMPARE(when3.count(), 0);
    QCOMPARE(r3.head(), int(power_profile_interval));
}

void TestIdentification::interval_and_numbers()
{
    // Both values must give 30. The second is 67336, whose low 16 bits are 1800, and 1800 / 60 =
    // 30; divided in full it would give 1122.
    for (uint value : {1800u, 65536u + 1800u}) {
        Reader r;
        QSignalSpy interval(&r.reader, &DataInfoController::signal_interval_power_profile_determined);
        QSignalSpy amperage_spy(&r.reader, &DataInfoController::signal_amperage_recieved);
        QSignalSpy power_spy(&r.reader, &DataInfoController::signal_active_power_recieved);
        r.identify("3.2.6.1");
        QVERIFY(r.answer_until(power_profile_interval));
        r.reader.data_recieved_pdu(QVariant(value));
        QCOMPARE(interval[0][0].value<uint16_t>(), uint16_t(30));
        // The three requests are visited in the order in which the read sends them, because
        // answer_until only moves forward.
        QVERIFY(r.answer_until(active_power));
        r.reader.data_recieved_pdu(QVariant(-1520.0));
        // The sign is kept, and a whole number is shown without a decimal part.
        QCOMPARE(power_spy[0][0].toString(), QString("-1520"));
        QVERIFY(r.answer_until(amperage));
        r.reader.data_recieved_pdu(QVariant(5230));
        // The raw value is divided by 1000: 5230 gives 5.230, shown without the closing zero.
        QCOMPARE(amperage_spy[0][0].toString(), QString("5.23"));
    }
}

void TestIdentification::tunnel_replies()
{
    Reader r;
    QSignalSpy lumo(&r.reader, &DataInfoController::signal_lumo_parameters_recieved);
    QSignalSpy hw(&r.reader, &DataInfoController::freq_range_hw_type_recieved);
    QSignalSpy crc(&r.reader, &DataInfoController::signal_crc_bootloader);
    r.identify("3.2.7.6");
    QCOMPARE(r.head(), int(version_communication_soft_check_sums));
    r.reader.data_recieved_pdu(QVariant(hex("EE0612345678ABCD")));
    // The last two bytes of the eight-byte reply are passed on as the checksum; the bytes between
    // them and the two-byte command are left out.
    QCOMPARE(crc[0][0].toByteArray(), hex("ABCD"));
    r.reader.data_recieved_pdu(QVariant(hex("EF4603")));
    // The module type is the byte after the two command bytes, here 03.
    QCOMPARE(r.reader.module_type(), 3);
    QVERIFY(r.answer_until(Frequency_range_Hardware_Type_ID));
    r.reader.data_recieved_pdu(QVariant(hex("EF440A0000000000"))); // 8 bytes: no range byte
    QCOMPARE(hw.count(), 0);
    QCOMPARE(r.head(), int(lumo_parameters));
    r.reader.data_recieved_pdu(QVariant(hex("EF4A00") + QByteArray(51, '\1'))); // one byte short
    QCOMPARE(lumo.count(), 0);
    // Both short replies were dropped without a signal, and yet the read still came to its end.
    QVERIFY(!r.reader.transmitt());

    Reader r2;
    QSignalSpy hw2(&r2.reader, &DataInfoController::freq_range_hw_type_recieved);
    QSignalSpy lumo2(&r2.reader, &DataInfoController::signal_lumo_parameters_recieved);
    r2.identify("3.2.7.6");
    QVERIFY(r2.answer_until(Frequency_range_Hardware_Type_ID));
    // This reply has the ninth byte that the short one lacked. The eighth byte, 1F, gives the
    // hardware type, and the ninth, 01, is looked up as the frequency range.
    r2.reader.data_recieved_pdu(QVariant(hex("EF440A000000001F01")));
    QCOMPARE(hw2.count(), 1);
    QCOMPARE(hw2[0][0].value<FrequencyRangeCountry>(),
             FrequencyRangeCountry(frequency_range_codes.value(1, 0)));
    QCOMPARE(hw2[0][1].toString(), hardware_type_name(0x1F));
    QByteArray state = hex("EF4A00");
    // Each of the 52 bytes equals its own index, so finding 51 at index 51 shows that the three
    // leading bytes were removed and nothing was shifted or cut.
    for (int i = 0; i < 52; ++i)
        state += char(i);
    r2.reader.data_recieved_pdu(QVariant(state));
    QCOMPARE(lumo2.count(), 1);
    QCOMPARE(lumo2[0][0].value<lumo_state_t>().bytes[51], uchar(51));
    // An empty tunnel answer moves on without a step.
    Reader r3;
    r3.identify("3.2.6.1");
    r3.reader.data_tavro4_recieved_empty_arr();
    QCOMPARE(r3.head(), int(external_module));
}

void TestIdentification::spodes_version_forms()
{
    Reader r;
    QSignalSpy spodes(&r.reader, &DataInfoController::spodes_version_determined);
    r.reader.begin_requests();
    r.reader.data_recieved_pdu(QVariant(-1)); // no such object
    // A missing object is still announced, with -1 as the major number, which cannot be confused
    // with a version that was read.
    QCOMPARE(spodes[0][0].value<Version_Communication_Soft>().major, int16_t(-1));
    Reader r2;
    QSignalSpy spodes2(&r2.reader, &DataInfoController::spodes_version_determined);
    r2.reader.begin_requests();
    r2.reader.data_recieved_pdu(QVariant(QString("3.1"))); // a visible string arrives as text
    QCOMPARE(spodes2[0][0].value<Version_Communication_Soft>(), (Version_Communication_Soft{3, 1}));
}

void TestIdentification::stop_disconnect_and_serial_number_request()
{
    Reader r;
    QSignalSpy tabs(&r.reader, &DataInfoController::signal_disable_tab_kn);
    r.identify("3.2.7.6");
    QCOMPARE(r.reader.communication_soft_version(), (Version_Communication_Soft{7, 6}));
    // A tunnel reply with no data after its command still moves the read on, to the module type
    // request answered next.
    r.reader.data_recieved_pdu(QVariant(hex("EE00")));
    r.reader.data_recieved_pdu(QVariant(hex("EF4605")));
    r.reader.slot_stop_reading();
    QVERIFY(!r.reader.transmitt());
    QCOMPARE(tabs.last()[0].toBool(), false);
    // A stop empties the queue and frees the tabs but keeps what was learned about the meter;
    // forgetting is left to the disconnect.
    QCOMPARE(r.reader.communication_soft_version(), (Version_Communication_Soft{7, 6}));
    r.reader.slot_disconnect(); // idle: forgets the version, module type and maker flag
    QCOMPARE(r.reader.communication_soft_version(), (Version_Communication_Soft{0, 0}));
    QCOMPARE(r.reader.module_type(), 0);
    QVERIFY(!r.reader.is_orvenn_meter());
    QCOMPARE(r.reader.phase_build_types().build, 2);
    const int sent = r.codes.size();
    // The serial number can be asked for outside a read. The request goes out at once and is not
    // queued, so transmitt() still finds nothing to send.
    r.reader.slot_request_meter_serial_number();
    QCOMPARE(r.codes.size(), sent + 1);
    QCOMPARE(r.head(), int(meter_serial_number));
    QVERIFY(!r.reader.transmitt());
    r.reader.data_recieved_pdu(QVariant(1)); // idle: ignored
    QCOMPARE(r.codes.size(), sent + 1);
}

QTEST_MAIN(TestIdentification)
#include "test_identification.moc"
