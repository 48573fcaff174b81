// The tariff page over the real link to the simulated meter: DLMS reads, writes and the
// activation by the Activity calendar, and the maker's packets through the tunnel.

#include "page_rig.h"
#include "tariff_fixture.h"

#include "common/scripted_prompt.h"
#include "dlms/gurux_controller.h"
#include "tariffs/tariff_packet.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tests/support/meter_sim/sim_pipe.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QtTest>

namespace {

// Stands up one page, one link and one simulated meter per test, so a schedule written in one test
// cannot reach another.
struct WireRig
{
    explicit WireRig(meter_sim::Fixture fixture) : pipe(std::move(fixture)), spies(page)
    {
        pipe.setDelayScale(0);
        link.set_tmr_wait_answer_interval(1000);
        link.set_physical_address(17);
        // The two connections close the loop: bytes from the link go to the simulated meter, and
        // its answers come back as if from a device. Without the second one the link would hear no
        // answers.
        QObject::connect(&link, &GuruxController::signal_HDLC_to_device, &pipe, &meter_sim::SimPipe::toMeter);
        QObject::connect(&pipe, &meter_sim::SimPipe::fromMeter, &link,
                         &GuruxController::data_from_meter_ready);
        wire_page(page, link);
        // The same client address, 48, is passed to slot_connect() in associate(); keep the two
        // equal.
        page.set_client_addr(48);
    }

    // Associates and gives the page what the identification read would.
    bool associate(bool maker, bool optimize, Version_Communication_Soft version)
    {
        page.set_OptimizeExchange(optimize);
        page.set_meter_detected(maker);
        page.set_version_communication_soft(version);
        // The spy has to exist before slot_connect(), or early state changes would go unrecorded.
        QSignalSpy states(&link, &GuruxController::state_changed);
        link.slot_connect(48, "1234567812345678");
        // Needs a state change within 3 s of waiting, and the latest one recorded must be the
        // connected state. The && also guards last(), which must not be called on an empty spy.
        return states.wait(3000) && states.last().at(0).toInt() == DLMS_STATE_CONNECTED;
    }

    // Runs an operation of the page until it gives the tab back.
    bool run(void (widget_tarifs::*operation)())
    {
        // Drops the tab signals of the previous operation, which would otherwise satisfy the exit
        // test below at once.
        spies.tab.clear();
        (page.*operation)();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The non-empty check stops the loop from ending before the operation has touched the
            // tab. True means only that the operation ended, not that it succeeded, so the tests
            // check the prompt as well.
            if (!page.is_reading() && !spies.tab.isEmpty() && !spies.tab_locked())
                return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse: spies takes page in its
    // constructor, so it must stay below it.
    ScriptedPrompt prompt;
    meter_sim::SimPipe pipe;
    GuruxController link;
    widget_tarifs page;
    PageSpies spies;
};

// The map is taken by value, so the caller's copy keeps its special days.
QVariantMap without_special_days(QVariantMap map)
{
    map.remove("special_days");
    return map;
}

} // namespace

class TestTariffPageWire : public QObject
{
    Q_OBJECT

private slots:
    // Read, edit the passive schedule, write it, activate it, read again: the active schedule
    // is now the one written.
    void dlms_read_write_activate()
    {
        WireRig rig(meter_sim::defaultFixture());
        QVERIFY(rig.associate(true, false, ver(7, 9)));
        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        QCOMPARE(rig.prompt.shown.size(), 0);
        QCOMPARE(rig.page.active_editor()->day_model()->count(), 2);
        QCOMPARE(rig.page.active_editor()->special_day_model()->count(), 2);
        QCOMPARE(rig.page.passive_editor()->day_model()->count(), 1);
        QVERIFY(!rig.page.not_activate_box()->isChecked());
        QCOMPARE(rig.page.activation_date_time().date(), QDate(2025, 1, 1));

        load_schedule(*rig.page.passive_editor(), larger_schedule());
        rig.page.activation_edit()->setDateTime(QDateTime(QDate(2026, 5, 1), QTime(12, 30)));
        QVERIFY(rig.run(&widget_tarifs::write_to_meter));
        QCOMPARE(rig.prompt.shown.size(), 0);

        // The answer is queued first because the question comes up while run() is still inside the
        // operation. From here only messages are counted, since a question is expected.
        rig.prompt.answer_question(QMessageBox::Yes);
        QVERIFY(rig.run(&widget_tarifs::activate_passive_calendar));
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 0);

        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 0);
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
        // The activation copies the calendar; the active special days are another table.
        QCOMPARE(json(without_special_days(file_map(*rig.page.active_editor()))),
                 json(without_special_days(larger_schedule())));
        QCOMPARE(rig.page.activation_date_time(), QDateTime(QDate(2026, 5, 1), QTime(12, 30)));
    }

    void not_activated_date_is_written_unspecified()
    {
        WireRig rig(meter_sim::defaultFixture());
        QVERIFY(rig.associate(false, false, ver(7, 9)));
        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        load_schedule(*rig.page.passive_editor(), small_schedule());
        rig.page.not_activate_box()->setChecked(true);
        QVERIFY(rig.run(&widget_tarifs::write_to_meter));
        // Cleared by hand so that the tick checked below can only come from the meter's answer,
        // not from what the test set earlier.
        rig.page.not_activate_box()->setChecked(false);
        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        QVERIFY(rig.page.not_activate_box()->isChecked());
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(small_schedule()));
    }

    // The maker's meter with OptimizeExchange on: both schedules as packets through the tunnel.
    void maker_packets()
    {
        WireRig rig(meter_sim::namedFixture("maker-7.6"));
        QVERIFY(rig.associate(true, true, ver(7, 6)));
        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        QCOMPARE(rig.prompt.shown.size(), 0);
        // The active schedule starts as the small one, so finding the larger one at the end shows
        // a change.
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
        QCOMPARE(rig.page.passive_editor()->day_model()->count(), 1);

        load_schedule(*rig.page.active_editor(), larger_schedule());
        load_schedule(*rig.page.passive_editor(), larger_schedule());
        QVERIFY(rig.run(&widget_tarifs::write_to_meter));
        QCOMPARE(rig.prompt.shown.size(), 0);
        rig.page.slot_disconnect();
        QVERIFY(rig.run(&widget_tarifs::slot_read_tarifs));
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(larger_schedule()));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
    }
};

// Supplies main() with the application object that widgets and event processing need. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTariffPageWire)
#include "test_tariff_page_wire.moc"
