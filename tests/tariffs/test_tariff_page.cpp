// The tariff page against the scripted link: read and write orders, answers, failures,
// activation, gates and the tariff file.

#include "page_rig.h"
#include "tariff_fixture.h"

#include "common/scripted_prompt.h"
#include "cosem/axdr.h"
#include "dlms/typed_values.h"
#include "dlms/value_conversions.h"
#include "tariffs/tariff_packet.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tests/support/fakes/scripted_link.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Requests = QList<int>; // request ids, tunnel ones negative

// Hexadecimal text of the DLMS encoding of an attribute, as the link hands it over.
QString dlms_text(const QVariantMap &tree)
{
    // The conversion gives bytes while the link's DLMS answers are text, hence the hexadecimal
    // step. Packet answers, by contrast, are handed over as raw bytes.
    return QString::fromLatin1(typed_value_to_dlms(tree, false).toHex(' ').toUpper());
}

// The twelve octets of a COSEM date-time with every field "not specified". The page takes it as
// "do not activate": it ticks the box and holds no date.
const QByteArray not_specified(12, '\xFF');

// An independent server's calendar as its A-XDR bytes: the season names its week by an empty
// octet string that no week profile has; its one week no season names.
struct ServerCalendar
{
    // Hexadecimal literals spaced for reading; hex_of() takes the spaces out before they are
    // served or compared.
    const char *days, *weeks, *seasons;
};
// The page's message about this calendar, in unshown_calendar_held_until_changed_data(), names
// what is read from it: a season starting on 31.03 with an empty week name, and a week profile
// called "Monday".
const ServerCalendar server_active{"0101 0202 1101 0101 0203 0904061E2D00 09060000010000FF 120001",
                                   "0101 0208 09064D6F6E646179 1101 1101 1101 1101 1101 1101 1101",
                                   "0101 0203 090B53756D6D65722074696D65 090CFFFF031F07000000FFFFFF00 0900"};
// The same shape with other names and dates, so that a mix-up of the two calendars would show in
// the messages and in the bytes written back.
const ServerCalendar server_passive{"0101 0202 1101 0101 0203 0904071E1E00 09060000010000FF 120001",
                                    "0101 0208 090754756573646179 1101 1101 1101 1101 1101 1101 1101",
                                    "0101 0203 090B57696E7465722074696D65 090CFFFF0A1E07000000FFFFFF00 0900"};

// A file that cannot be opened gives an empty object, so the comparison after it fails on the
// missing key.
QJsonObject read_json_object(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString hex_of(const char *spaced)
{
    return QString::fromLatin1(spaced).remove(' ');
}

// The A-XDR bytes of what a request carried, in hexadecimal.
QString sent_hex(const ScriptedLink::Request &request)
{
    // The request carries a tree of QVariants, not bytes. Encoding it again lets a test compare
    // what was sent with the server's own octets, including details that the tables do not show.
    return QString::fromLatin1(QByteArray::fromStdString(
        cosem::ToHex(cosem::EncodeValue(qvariant_tree_to_dlms_variant(request.data)), false)));
}

// A week naming a day profile that the schedule lacks: its table misses that weekday.
QVariantMap broken_week()
{
    QVariantMap map = small_schedule();
    // Replaces the whole weeks section: Monday to Saturday stay on day 0, and Sunday, the seventh
    // entry, names day 5.
    map["weeks"] = QVariantMap{{"0", QVariantList{0, 0, 0, 0, 0, 0, 5}}};
    return map;
}

// How a read ends before it has shown everything.
enum class Cut { Refused, Lost, Stopped, NotUnderstood };

// A page wired to a scripted link and a scripted prompt. A test scripts the meter, calls a slot of
// the page, waits in finished() and then compares three records: the requests the link saw, the
// boxes the prompt was asked to show, and the schedules the editors hold.
struct Rig
{
    // The client defaults to 48, for which the page enables writing after a read; with 32 the
    // write button stays off (write_button_by_client).
    Rig(bool maker, bool optimize, Version_Communication_Soft version, uint32_t client = 48) : spies(page)
    {
        // Set before any request goes out, so that it holds for the first one too.
        link.set_tmr_wait_answer_interval(5);
        wire_page(page, link);
        page.set_client_addr(client);
        page.set_OptimizeExchange(optimize);
        page.set_meter_detected(maker);
        page.set_version_communication_soft(version);
        // Kept beside the page's own copy because script_meter() has to encode its answers for the
        // same version and numbering as the page expects.
        meter_version = version;
        maker_meter = maker;
    }

    // A meter holding these schedules, read by either route; every write succeeds, and a
    // packet write is answered with the packet (the meter shows what it now holds).
    void script_meter(const QVariantMap &active_map, const QVariantMap &passive_map,
                      const QByteArray &activation = QByteArray::fromHex("07E9010103030000FF800000"))
    {
        // Built with the real builder, so a schedule that it refuses would leave an empty packet
        // here. The schedules given must therefore pass its checks whenever the packet route is
        // used.
        const QByteArray active_packet = build_tariff_packet(active_map, false);
        const QByteArray passive_packet = build_tariff_packet(passive_map, true);
        link.answer_tunnel(
            "\x51",
            [active_packet](const ScriptedLink::Request &r) {
                // A command of one byte is only the kind byte and asks for the packet; a longer
                // one is a packet being written, and comes back as the answer.
                return ScriptedLink::Answer::value(r.command.size() == 1 ? active_packet : r.command);
            },
            true);
        link.answer_tunnel(
            "\x52",
            [passive_packet](const ScriptedLink::Request &r) {
                // The passive packet follows the same rule under its own kind byte 0x52, so the
                // two calendars can be scripted with different schedules.
                return ScriptedLink::Answer::value(r.command.size() == 1 ? passive_packet : r.command);
            },
            true);
        // Makes one DLMS answer by loading the schedule into a viewer of its own and running the
        // same conversion that the page uses for writing. The conversion comes in as a member
        // pointer, so that one lambda serves days, weeks, seasons and special days.
        const auto dlms = [this](Info_Requesting_Data id, const QVariantMap &map,
                                 QVariantMap (TariffViewerWgt::*conversion)() const) {
            // A separate viewer for each answer, so that nothing from one schedule is left when
            // the next is converted. They have no parent; the rig's destructor deletes them.
            auto *source = new TariffViewerWgt;
            sources.append(source);
            source->set_version(meter_version);
            // Must match the page's own numbering for this meter. With the wrong numbering the
            // references between days, weeks and seasons would be read back shifted.
            source->set_standard_numbering(!maker_meter); // another maker's meter numbers as the standard
            load_schedule(*source, map);
            const QString text = dlms_text((source->*conversion)());
            link.answer(id, REQUEST_READ, ScriptedLink::Answer::value(text));
        };
        dlms(request_active_day_profile, active_map, &TariffViewerWgt::days_to_dlms);
        dlms(request_active_week_profile, active_map, &TariffViewerWgt::weeks_to_dlms);
        dlms(request_active_season_profile, active_map, &TariffViewerWgt::seasons_to_dlms);
        dlms(request_spec_days, active_map, &TariffViewerWgt::special_days_to_dlms);
        dlms(request_passive_day_profile, passive_map, &TariffViewerWgt::days_to_dlms);
        dlms(request_passive_week_profile, passive_map, &TariffViewerWgt::weeks_to_dlms);
        dlms(request_passive_season_profile, passive_map, &TariffViewerWgt::seasons_to_dlms);
        dlms(request_spec_days_passive, passive_map, &TariffViewerWgt::special_days_to_dlms);
        // The default octets read as 07E9 = 2025, month 1, day 1, weekday 3, hour 3, which is the
        // 2025-01-01 03:00 that read_orders() expects.
        link.answer(request_date_activity_passive_calendar, REQUEST_READ,
                    ScriptedLink::Answer::value(activation));
        // The ids run from 155, the active season profiles, to 164, the passive special days, so
        // one loop covers the DLMS writes of both calendars and of the activation date. It depends
        // on that order of the enumeration.
        for (int id = request_active_season_profile; id <= request_spec_days_passive; ++id)
            link.answer(Info_Requesting_Data(id), REQUEST_WRITE, ScriptedLink::Answer::done());
        // Activation is a method call that goes out under the id of the active day profiles, so it
        // needs an answer of its own beside the read and the write.
        link.answer(request_active_day_profile, REQUEST_METHOD, ScriptedLink::Answer::done());
    }

    ~Rig() { qDeleteAll(sources); }

    // The sign tells the route: -152 and -153 are the active and the passive packet through the
    // tunnel, 157 a DLMS request. One list thus checks the order and the route together.
    Requests requests() const
    {
        Requests ids;
        for (const ScriptedLink::Request &r : link.requests())
            ids << (r.tunnel ? -int(r.info) : int(r.info));
        return ids;
    }

    // Waits until the page has given the tab back (or the time is up).
    bool finished(int timeout_ms = 15000) // returns as soon as the page is done
    {
        // The link answers through the event loop, so the loop has to be turned here; a plain wait
        // would leave the page without its answers.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeout_ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The last condition keeps an operation that never locked the tab from passing as
            // finished. The spy's list grows over the whole test, so this guards the first
            // operation only, unless the test clears the list.
            if (!page.is_reading() && !spies.tab_locked() && !spies.tab.isEmpty())
                return true;
        }
        // Returning false leaves the failure to the caller's QVERIFY, which names the test's own
        // line.
        return false;
    }

    // The requests of the next read slot, once the page is done.
    Requests read_again()
    {
        // Clears the log first, so that the result holds this read alone.
        link.clear_requests();
        page.slot_read_tarifs();
        // A read that does not end gives an empty list, which no expected order matches.
        return finished() ? requests() : Requests{};
    }

    // The schedules and an activation date, as a tariff file gives them.
    void fill_editors(const QVariantMap &active_map, const QVariantMap &passive_map)
    {
        load_schedule(*page.active_editor(), active_map);
        load_schedule(*page.passive_editor(), passive_map);
        // Local time, as in the page's date field. Tests that need another date, or none, change
        // it after this call.
        page.set_activation_seconds(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
    }

    // The order of the members matters. The page comes after the prompt and the link, so it is
    // destroyed before them, and the spies come after the page because their constructor takes it.
    ScriptedPrompt prompt;
    ScriptedLink link;
    widget_tarifs page;
    PageSpies spies;
    // Set in the constructor's body. script_meter() reads it, so a meter can only be scripted once
    // the rig is complete.
    Version_Communication_Soft meter_version;
    bool maker_meter = true;
    // Viewers made by script_meter(), which adds to the list at every call; they stay until the
    // rig goes.
    QList<TariffViewerWgt *> sources;
};

} // namespace

class TestTariffPage : public QObject
{
    Q_OBJECT

private slots:
    // Another maker's calendar the tables show only in part is held from writing, with that
    // reason, until the user changes it; the active calendar, never written to such a meter,
    // holds nothing. What the user did not change goes back as the meter sent it.
    void unshown_calendar_held_until_changed_data()
    {
        QTest::addColumn<bool>("active_unshown");
        QTest::addColumn<bool>("passive_unshown");
        QTest::addColumn<QString>("read_box"); // what the read says it could not show
        // Two faults of one calendar in one line: the season's week name matches no week profile,
        // and the one week profile is used by no season.
        const QString active = "активное ТР: сезон 31.03: недельного профиля «» нет в ПУ; недельный профиль "
                               "«Monday» не относится ни к одному сезону";
        // The passive calendar adds a second sentence, the hold on writing, because it is the one
        // that a write would replace.
        QTest::newRow("both calendars shown in part")
            << true << true
            << "Не показано из ПУ: " + active
                   + "; пассивное ТР: сезон 30.10: недельного профиля «» нет в ПУ; недельный профиль "
                     "«Tuesday» "
                     "не относится ни к одному сезону. Пассивное ТР не записывается в ПУ, пока его не "
                     "считают "
                     "снова, не откроют из файла или не изменят.";
        // Only the active calendar is affected, so the message ends after the fault and the write
        // below goes out at the first attempt.
        QTest::newRow("the active calendar shown in part")
            << true << false << "Не показано из ПУ: " + active + ".";
    }
    void unshown_calendar_held_until_changed()
    {
        QFETCH(bool, active_unshown);
        QFETCH(bool, passive_unshown);
        QFETCH(QString, read_box);
        // No maker's meter and no version: the case where the active calendar is never written and
        // the passive one always can be.
        Rig rig(false, false, ver(0, 0));
        const QByteArray activation = QByteArray::fromHex("07EA0A1E05000000FFFFFF00");
        rig.script_meter(small_schedule(), larger_schedule(), activation);
        // Replaces the three profile answers of one calendar. It has to run after script_meter(),
        // which would otherwise put the ordinary answers back.
        const auto serve = [&](const ServerCalendar &c, Info_Requesting_Data days, Info_Requesting_Data weeks,
                               Info_Requesting_Data seasons) {
            rig.link.answer(days, REQUEST_READ, ScriptedLink::Answer::value(hex_of(c.days)));
            rig.link.answer(weeks, REQUEST_READ, ScriptedLink::Answer::value(hex_of(c.weeks)));
            rig.link.answer(seasons, REQUEST_READ, ScriptedLink::Answer::value(hex_of(c.seasons)));
        };
        if (active_unshown)
            serve(server_active, request_active_day_profile, request_active_week_profile,
                  request_active_season_profile);
        if (passive_unshown)
            serve(server_passive, request_passive_day_profile, request_passive_week_profile,
                  request_passive_season_profile);
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // One box: this, then the switch times the hourly cells round.
        QCOMPARE(rig.prompt.messages().filter("Не показано").value(0).section("\n\n", 0, 0), read_box);
        TModel *active_days = rig.page.active_editor()->day_model();
        TModel *passive_days = rig.page.passive_editor()->day_model();
        const QString held
            = "Не показано из ПУ: пассивное ТР: сезон 30.10: недельного профиля «» нет в ПУ; недельный "
              "профиль "
              "«Tuesday» не относится ни к одному сезону. Пассивное ТР не записывается в ПУ, пока его не "
              "считают снова, не откроют из файла или не изменят.";
        // The first pass changes the active calendar and expects the write to stay held; the
        // second tries again after the passive one was changed. The loop leaves right after a
        // write that is expected to go out, so that its requests can be checked below.
        for (TModel *changed : {active_days, passive_days}) {
            rig.prompt.clear();
            rig.link.clear_requests();
            rig.page.write_to_meter();
            // Either there was never a hold, or the passive table was changed at the end of the
            // pass before. Both mean that the write just started is the real one.
            if (!passive_unshown || changed == passive_days)
                break;
            QVERIFY(rig.link.requests().isEmpty());
            QCOMPARE(rig.prompt.messages(), QStringList{held});
            // A click on a cell stands for the user's edit.
            changed->slot_click_cell(changed->index(0, 1 + 10));
            rig.page.write_to_meter(); // a change of the active calendar frees nothing
            QVERIFY(rig.link.requests().isEmpty());
            // One box for each refused attempt, with the same text: the change of the active
            // calendar did not alter the reason.
            QCOMPARE(rig.prompt.messages(), (QStringList{held, held}));
            // This is the edit that frees the write; the next pass starts by trying it.
            passive_days->slot_click_cell(passive_days->index(0, 1 + 10));
        }
        QVERIFY(rig.finished());
        // The activation date, then the passive days, weeks, seasons and special days.
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159, 164}));
        QCOMPARE(rig.prompt.messages(), QStringList());
        const QList<ScriptedLink::Request> sent = rig.link.requests();
        // The octets go back as they came, since nobody touched the date.
        QCOMPARE(sent.at(0).data.toByteArray(), activation);
        // Only the days were edited, so entry 1 is left out of the comparison, while the weeks and
        // the seasons must match the server's bytes, the empty week name included.
        if (passive_unshown) {
            QCOMPARE(sent_hex(sent.at(2)), hex_of(server_passive.weeks));
            QCOMPARE(sent_hex(sent.at(3)), hex_of(server_passive.seasons));
        }
    }

    // The activation time goes back in the meter's own octets while the date is the one it
    // sent, through a tariff file too; a date the user sets, or a file whose octets name
    // another time than its seconds, goes as that date.
    void activation_time_goes_back_as_sent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tariffs.json");
        Rig rig(false, false, ver(0, 0));
        const QByteArray octets = QByteArray::fromHex("07EA0A1E05000000FFFFFF00");
        rig.script_meter(small_schedule(), larger_schedule(), octets);
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // The activation date is the first request of a write, so its data tells which form went
        // out: a QByteArray is the meter's own octets, a QDateTime a date taken from the field.
        const auto written_date = [&] {
            rig.link.clear_requests();
            rig.page.write_to_meter();
            // A write that was held or did not end gives this text in place of a date, so that the
            // comparison fails with a readable value and first() is not called on an empty list.
            return rig.finished() && !rig.link.requests().isEmpty()
                       ? rig.link.requests().first().data
                       : QVariant(QStringLiteral("nothing written"));
        };
        QCOMPARE(written_date(), QVariant(octets));

        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        QJsonObject file = read_json_object(path);
        // The file keeps the octets as hexadecimal text beside the seconds. Without them a save
        // and an open would lose the fields that seconds cannot hold.
        QCOMPARE(file.value("date_activity_passive_octets").toString(),
                 QStringLiteral("07EA0A1E05000000FFFFFF00"));
        rig.prompt.answer_file_name(path);
        rig.page.slot_open();
        // Opening the file restores both forms, and they agree, so the octets win.
        QCOMPARE(written_date(), QVariant(octets));

        const QDateTime when(QDate(2027, 3, 1), QTime(0, 0));
        // From here the field differs from the date the octets stand for, so they no longer apply.
        rig.page.activation_edit()->setDateTime(when);
        QCOMPARE(written_date(), QVariant(when));

        // The seconds of another time beside the octets.
        file.insert("date_activity_passive", when.toSecsSinceEpoch());
        // The octets in the file are left as they were and only the seconds move to 2027-03-01, so
        // the two now name different times.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(file).toJson());
        // Closed before the page opens the same path, so that the text is on disk and not in the
        // buffer.
        out.close();
        rig.prompt.answer_file_name(path);
        rig.page.slot_open();
        // When the two disagree, the seconds decide.
        QCOMPARE(written_date(), QVariant(when));
    }

    void read_orders_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<Requests>("requests");
        // The bar starts at 0 and moves by 100 / n, in whole numbers, for n requests, with one
        // step more at the end. Three requests step by 33 and end at 132, nine step by 11 and end
        // at 110, so the last value goes past 100.
        QTest::addColumn<QList<int>>("progress");
        // Below 7.2 the maker's meter has no passive calendar to read, and so no activation date
        // either: one packet is the whole read.
        QTest::newRow("maker's packets 7.1")
            << true << true << ver(7, 1) << Requests{-152} << QList<int>{0, 100, 200};
        // From 7.2 the passive packet follows, and then the activation date, which goes over DLMS
        // on this route too.
        QTest::newRow("maker's packets 7.2")
            << true << true << ver(7, 2) << Requests{-152, -153, 162} << QList<int>{0, 33, 66, 99, 132};
        // Days, weeks, seasons and special days of the active calendar; the passive half is left
        // out at this version.
        QTest::newRow("DLMS 7.1") << true << false << ver(7, 1) << Requests{157, 156, 155, 163}
                                  << QList<int>{0, 25, 50, 75, 100, 125};
        // The order is the same for both calendars, active first, and the activation date comes
        // last. A write sends that date first instead.
        QTest::newRow("DLMS 7.5") << true << false << ver(7, 5)
                                  << Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}
                                  << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 99, 110};
        // The packets are the maker's own, so the option has no effect on another maker's meter.
        QTest::newRow("another maker's meter, OptimizeExchange on: DLMS")
            << false << true << ver(7, 9) << Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}
            << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 99, 110};
        // Its calendar object has a passive calendar whatever version the last meter had.
        QTest::newRow("another maker's meter without a version")
            << false << false << ver(0, 0) << Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}
            << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 99, 110};
    }
    // Both editors are loaded whichever route the read takes.
    void read_orders()
    {
        QFETCH(bool, maker);
        QFETCH(bool, optimize);
        QFETCH(Version_Communication_Soft, version);
        QFETCH(Requests, requests);
        QFETCH(QList<int>, progress);
        Rig rig(maker, optimize, version);
        rig.script_meter(small_schedule(), larger_schedule());
        rig.page.slot_read_tarifs();
        // The page must count as reading as soon as the slot returns, before any answer has come.
        QVERIFY(rig.page.is_reading());
        QCOMPARE(rig.spies.tab.first(), (QList<QVariant>{true, 4}));
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), requests);
        QCOMPARE(rig.spies.progress_values(), progress);
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
        // The same condition decides whether the passive tab can be used and whether its requests
        // were sent.
        QCOMPARE(rig.page.tab_widget()->isTabEnabled(1), !maker || version.is_at_least(7, 2));
        if (!maker || version.is_at_least(7, 2)) {
            QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
            // A real date came from the meter, so the "do not activate" box must be clear.
            QVERIFY(!rig.page.not_activate_box()->isChecked());
            QCOMPARE(rig.page.activation_date_time(), QDateTime(QDate(2025, 1, 1), QTime(3, 0)));
        } else {
            // Without passive requests the editor has to stay empty and not copy the active
            // schedule.
            QCOMPARE(rig.page.passive_editor()->day_model()->count(), 0);
        }
        QCOMPARE(rig.prompt.shown.size(), 0);
    }

    // Special-day tables the meter does not have: the read goes on to the passive calendar and
    // its date and says so once, in Russian; a write then sends nothing to them, and says once
    // what it left out when the user had given special days.
    void missing_special_days_are_told_and_skipped()
    {
        Rig rig(false, false, ver(0, 0));
        rig.script_meter(small_schedule(), larger_schedule());
        // Both tables are undefined for reading and for writing. The write answers would only be
        // used if the page sent such a write, which the request lists below rule out.
        for (Info_Requesting_Data id : {request_spec_days, request_spec_days_passive})
            for (Request_Types type : {REQUEST_READ, REQUEST_WRITE})
                rig.link.answer(id, type,
                                ScriptedLink::Answer::error(cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT));
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // Each missing table is still asked once. Only this error code lets the read go on to the
        // next request.
        QCOMPARE(rig.requests(), (Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}));
        QCOMPARE(rig.spies.progress_values().last(), 110);
        QVERIFY(rig.page.holds_activation_date());
        QCOMPARE(rig.page.passive_editor()->day_model()->count(), 2);
        QCOMPARE(rig.prompt.messages(), QStringList{"В счётчике нет таблицы особых дат: активное ТР "
                                                    "(0.0.11.0.0.255); пассивное ТР (0.0.11.0.1.255)"});

        // The boxes, requests and progress of the read are dropped, so that the checks below see
        // the write alone.
        rig.prompt.clear();
        rig.link.clear_requests();
        rig.spies.progress.clear();
        QSignalSpy status(&rig.page, &widget_tarifs::signal_write_status);
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        // 164 is missing: the page remembers from the read that there is no passive table. With
        // four requests the bar steps by 100 / 4 + 1 = 26 and ends at 104.
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159}));
        QCOMPARE(rig.spies.progress_values().last(), 104);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
        // The refused read left no special days in the editor, so nothing is lost by leaving them
        // out and no box is due.
        QCOMPARE(rig.prompt.messages(), QStringList());

        // Special days the table-less meter cannot take are named once at the write's end.
        rig.page.passive_editor()->add_special_day(1, QDate(2025, 3, 8));
        rig.link.clear_requests();
        status.clear();
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159}));
        QCOMPARE(status.size(), 1);
        // The status line has to carry the exception as well: a plain "done" would contradict the
        // box.
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена, кроме особых дат"));
        QCOMPARE(rig.prompt.messages(), QStringList{"Особые даты не записаны: в счётчике нет таблицы особых "
                                                    "дат: пассивное ТР (0.0.11.0.1.255)."});
    }

    // Another error on a special-day table ends the read as before.
    void special_days_read_error_ends_the_read()
    {
        Rig rig(false, false, ver(0, 0));
        rig.script_meter(small_schedule(), larger_schedule());
        // Access denied means that the table may well exist, so the page cannot treat it as
        // missing.
        rig.link.answer(request_spec_days, REQUEST_READ,
                        ScriptedLink::Answer::error(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED));
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // The refused request is the last one: the passive calendar is not asked for.
        QCOMPARE(rig.requests(), (Requests{157, 156, 155, 163}));
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompt.shown.at(0).title, QStringLiteral("Ошибка запроса к ПУ"));
    }

    // A read cut short ends with one box in Russian naming what was not read (none for a lost
    // answer, which reconnects, or for the user's stop), the page idle; a write then
    // sends nothing over the calendar the user saw only in part, and says what was not read,
    // even with an activation date entered.
    void partial_read_holds_the_write_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<int>("failing"); // request id, tunnel ones negative
        QTest::addColumn<int>("cut");
        QTest::addColumn<Requests>("requests");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("not_read");
        // The four active requests, which come first in each DLMS read and are complete in every
        // row that fails in the passive half.
        const Requests active{157, 156, 155, 163};
        // The unread list starts at the refused table and takes in those after it. The passive
        // days, 161, were answered before the refusal, so they are not named.
        QTest::newRow("passive week profiles refused")
            << false << false << ver(0, 0) << 160 << int(Cut::Refused) << (active + Requests{161, 160})
            << "Не удалось считать из ПУ: недельные профили (пассивное ТР).\nКод ошибки: 3\nOBIS: "
               "0.0.13.0.0.255"
            << "пассивное ТР (недельные профили, сезонные профили, особые даты)";
        // Everything but the special days was shown: without the rule the write would go.
        QTest::newRow("passive special days refused")
            << false << false << ver(0, 0) << 164 << int(Cut::Refused)
            << (active + Requests{161, 160, 159, 164})
            << "Не удалось считать из ПУ: особые даты (пассивное ТР).\nКод ошибки: 3\nOBIS: 0.0.11.0.1.255"
            << "пассивное ТР (особые даты)";
        // The failure lies in the active half, so the rest of it and the whole passive calendar
        // are unread. The passive calendar's own hold follows from that, although none of its
        // requests was sent.
        QTest::newRow("maker's meter over DLMS: active season profiles refused")
            << true << false << ver(7, 5) << 155 << int(Cut::Refused) << Requests{157, 156, 155}
            << "Не удалось считать из ПУ: сезонные профили (активное ТР).\nКод ошибки: 3\nOBIS: "
               "0.0.13.0.0.255"
            << "активное ТР (сезонные профили, особые даты); пассивное ТР (суточные профили, недельные "
               "профили, сезонные профили, особые даты)";
        // The page waits for the reconnection's read, which may never come.
        QTest::newRow("passive day profiles lost")
            << false << false << ver(7, 5) << 161 << int(Cut::Lost) << (active + Requests{161}) << QString()
            << "пассивное ТР (суточные профили, недельные профили, сезонные профили, особые даты)";
        // The user knows that he stopped the read, so no box is shown then; the write is held all
        // the same.
        QTest::newRow("stopped at the passive season profiles")
            << false << false << ver(7, 5) << 159 << int(Cut::Stopped) << (active + Requests{161, 160, 159})
            << QString() << "пассивное ТР (сезонные профили, особые даты)";
        // A packet holds a whole calendar, so the message names the calendar without a list of
        // tables. The activation date, 162, is not asked for after the refusal.
        QTest::newRow("maker's packets: passive packet refused")
            << true << true << ver(7, 5) << -153 << int(Cut::Refused) << Requests{-152, -153}
            << "Не удалось считать из ПУ: пассивное ТР.\nКод ошибки: 3\nOBIS: 0.0.96.1.254.255"
            << "пассивное ТР";
        // The answer arrives but has another kind byte. The read goes on to its end without a box,
        // and only the later write says that the active calendar is unread.
        QTest::newRow("maker's packets: active packet of another kind")
            << true << true << ver(7, 5) << -152 << int(Cut::NotUnderstood) << Requests{-152, -153, 162}
            << QString() << "активное ТР";
    }
    void partial_read_holds_the_write()
    {
        QFETCH(bool, maker);
        QFETCH(bool, optimize);
        QFETCH(Version_Communication_Soft, version);
        QFETCH(int, failing);
        QFETCH(int, cut);
        QFETCH(Requests, requests);
        QFETCH(QString, box);
        QFETCH(QString, not_read);
        Rig rig(maker, optimize, version);
        rig.script_meter(small_schedule(), larger_schedule());
        // The difference between Lost and Stopped: no_answer() is reported to the page, which then
        // asks for a reconnection, while silence() leaves the request open until the user stops
        // it. 53 in the last case is neither 51 nor 52, the kind bytes the page asks for.
        const ScriptedLink::Answer answer
            = cut == int(Cut::Refused) ? ScriptedLink::Answer::error(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED)
              : cut == int(Cut::Lost)  ? ScriptedLink::Answer::no_answer()
              : cut == int(Cut::Stopped) ? ScriptedLink::Answer::silence()
                                         : ScriptedLink::Answer::value(QByteArray::fromHex("5350"));
        // Replaces one answer of the complete meter scripted above; a negative id picks the tunnel
        // command by its kind byte, -152 as 51 and -153 as 52.
        if (failing < 0)
            rig.link.answer_tunnel(QByteArray(1, char(failing == -152 ? 0x51 : 0x52)), answer);
        else
            rig.link.answer(Info_Requesting_Data(failing), REQUEST_READ, answer);
        rig.page.slot_read_tarifs();
        if (cut == int(Cut::Lost)) {
            QTRY_COMPARE(rig.spies.reconnect.count(), 1);
            // The read waits for its reconnection, its buttons off; the user stops it.
            QVERIFY(!rig.page.write_button()->isEnabled());
            // finished() is not used on this path: the reconnection never comes, and the stop has
            // to put the page at rest at once.
            rig.page.slot_stop_reading();
        } else {
            if (cut == int(Cut::Stopped)) {
                // Waits until the request that gets no answer is out. value() gives 0 while the
                // list is still shorter, so the macro can go on trying without reading past the
                // end.
                QTRY_COMPARE(rig.requests().value(requests.size() - 1), failing);
                rig.page.slot_stop_reading();
            }
            QVERIFY(rig.finished());
        }
        QCOMPARE(rig.requests(), requests);
        QVERIFY(!rig.page.is_reading());
        if (box.isEmpty()) {
            QCOMPARE(rig.prompt.messages(), QStringList());
        } else {
            QCOMPARE(rig.prompt.messages(), QStringList{box});
            QCOMPARE(rig.prompt.shown.at(0).title, QStringLiteral("Ошибка запроса к ПУ"));
            // A refusal sets the bar to exactly 100 instead of letting it run on past it.
            QCOMPARE(rig.spies.progress_values().last(), 100);
        }

        rig.prompt.clear();
        rig.link.clear_requests();
        // Ticking the box settles the activation date, so the refusal below can only come from the
        // unread tables.
        rig.page.not_activate_box()->setChecked(true);
        rig.page.write_to_meter();
        // The write must be refused before anything is sent; a first request would already change
        // the meter.
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(
            rig.prompt.messages(),
            QStringList{"Из ПУ не считаны: " + not_read
                        + ". Считайте тарифное расписание снова, откройте его из файла или измените его."});
    }

    // What frees the write of a calendar read in part: a full read, a tariff file, or the
    // user's own change of that calendar; a change of the other calendar does not.
    void partly_read_calendar_is_freed_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("freed");
        QTest::newRow("a full read") << "read" << true;
        QTest::newRow("a tariff file") << "file" << true;
        QTest::newRow("a change of the passive schedule") << "passive" << true;
        QTest::newRow("a change of the active schedule") << "active" << false;
    }
    void partly_read_calendar_is_freed()
    {
        QFETCH(QString, by);
        QFETCH(bool, freed);
        Rig rig(false, false, ver(0, 0));
        rig.script_meter(small_schedule(), larger_schedule());
        // Only the last passive table is refused, so everything else is shown and the calendar
        // looks complete to the user.
        rig.link.answer(request_spec_days_passive, REQUEST_READ,
                        ScriptedLink::Answer::error(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED));
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        rig.page.not_activate_box()->setChecked(true);
        // Declared outside the branches, so that the folder outlives the file used in one of them.
        QTemporaryDir dir;
        if (by == "read") {
            // Scripting the meter again puts the ordinary answer back in place of the refusal, so
            // the second read is complete.
            rig.script_meter(small_schedule(), larger_schedule());
            rig.page.slot_read_tarifs();
            QVERIFY(rig.finished());
        } else if (by == "file") {
            const QString path = dir.filePath("passive.json");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file has an empty active schedule and no activation date. It replaces the
            // passive calendar as a whole, so the unread part no longer matters.
            file.write(QJsonDocument(QJsonObject::fromVariantMap(
                                         {{"active", QVariantMap()}, {"passive", larger_schedule()}}))
                           .toJson());
            file.close();
            rig.prompt.answer_file_name(path);
            rig.page.slot_open();
            // Ticked again because opening the file sets the date anew, and this file has none.
            rig.page.not_activate_box()->setChecked(true);
        } else {
            TModel *days
                = (by == "passive" ? rig.page.passive_editor() : rig.page.active_editor())->day_model();
            // One changed cell is enough: from then on the calendar counts as the user's own.
            days->slot_click_cell(days->index(0, 1 + 7));
        }
        rig.prompt.clear();
        rig.link.clear_requests();
        rig.page.write_to_meter();
        if (!freed) {
            QVERIFY(rig.link.requests().isEmpty());
            QCOMPARE(rig.prompt.messages().size(), 1);
            QVERIFY(
                rig.prompt.messages().first().startsWith("Из ПУ не считаны: пассивное ТР (особые даты)."));
            // Leaves before finished(), which would wait out its whole time for a write that never
            // started.
            return;
        }
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159, 164}));
        QCOMPARE(rig.prompt.messages(), QStringList());
    }

    // A table the meter refuses ends the write with a box in Russian naming it, and the bar at
    // its end; nothing after it is sent.
    void refused_table_is_named()
    {
        Rig rig(false, false, ver(0, 0));
        rig.script_meter(small_schedule(), larger_schedule());
        // The active editor is left empty on purpose. This meter only takes the passive calendar,
        // so the write must not depend on the other one.
        rig.fill_editors(QVariantMap(), larger_schedule());
        rig.page.not_activate_box()->setChecked(true);
        // Replaces the success that script_meter() set for this one table; the date and the days
        // ahead of it are still accepted.
        rig.link.answer(request_passive_week_profile, REQUEST_WRITE,
                        ScriptedLink::Answer::error(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED));
        QSignalSpy status(&rig.page, &widget_tarifs::signal_write_status);
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        // The weeks, 160, are refused, so the seasons, 159, and the special days, 164, are not
        // sent. The date and the days are in the meter by then.
        QCOMPARE(rig.requests(), (Requests{162, 161, 160}));
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompt.shown.at(0).title, QStringLiteral("Ошибка записи в ПУ"));
        QVERIFY2(rig.prompt.shown.at(0).text.startsWith(
                     QStringLiteral("ПУ не принял запись: недельные профили.\n")),
                 qPrintable(rig.prompt.shown.at(0).text));
        QCOMPARE(rig.spies.progress_values().last(), 100);
        // The status line ends with the refusal, never with success.
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(),
                 QStringLiteral("Запись не выполнена: недельные профили (пассивное ТР) — Ошибка доступа: ПУ "
                                "запретил чтение или запись"));
        QVERIFY(!rig.page.is_reading());
    }

    // A date neither read nor entered is not written, nor saved; the user's own entry is.
    void activation_date_not_read_is_not_written()
    {
        Rig rig(false, false, ver(0, 0));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        QVERIFY(rig.page.holds_activation_date());
        // A disconnect drops the date along with the schedules, so that one meter's date cannot be
        // written to the next.
        rig.page.slot_disconnect();
        QVERIFY(!rig.page.holds_activation_date());
        QCOMPARE(rig.page.activation_edit()->text(), QStringLiteral("не прочитано"));
        // The box must stay clear: a ticked box is a decision not to activate, and nobody has made
        // one.
        QVERIFY(!rig.page.not_activate_box()->isChecked());

        QTemporaryDir dir;
        // Saving is allowed without a date, unlike writing.
        rig.prompt.answer_file_name(dir.filePath("a.json"));
        rig.page.slot_save();
        QFile saved(dir.filePath("a.json"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The key is left out altogether. Stored as 0 it would mean "do not activate" when the
        // file is opened.
        QVERIFY(!saved.readAll().contains("date_activity_passive"));

        // Gives the write a full schedule, so that the missing date is the only thing left to stop
        // it.
        load_schedule(*rig.page.passive_editor(), larger_schedule());
        rig.link.clear_requests();
        rig.page.write_to_meter();
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QVERIFY(rig.prompt.messages().first().startsWith(
            QStringLiteral("Дата активации пассивного календаря не прочитана")));

        // Setting the field counts as the user's entry and lifts the refusal at once; no new read
        // is needed.
        rig.page.activation_edit()->setDateTime(QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
        QVERIFY(rig.page.holds_activation_date());
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159, 164}));
        QCOMPARE(rig.link.requests().first().data.toDateTime(), QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
    }

    void activation_date_not_specified()
    {
        Rig rig(false, false, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule(), not_specified);
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // The octets without a date are a definite answer, so the box is ticked. After a
        // disconnect it stays clear, as the date is then unknown.
        QVERIFY(rig.page.not_activate_box()->isChecked());
        QVERIFY(rig.page.activation_date_time().isNull());
        QVERIFY(!rig.page.activation_edit()->isEnabled());
        // 0 is also the value a tariff file stores for "do not activate".
        QCOMPARE(rig.page.activation_seconds(), 0);
    }

    void fresh_read_clears_both_editors()
    {
        Rig rig(true, true, ver(7, 5));
        // Both editors start full, so an empty result can only come from the read clearing them.
        rig.fill_editors(larger_schedule(), larger_schedule());
        // A packet of another kind and an empty passive schedule load nothing.
        rig.link.answer_tunnel("\x51", ScriptedLink::Answer::value(QByteArray::fromHex("5350")));
        // Kind byte and season header alone: the empty schedule as the builder writes it.
        rig.link.answer_tunnel("\x52", ScriptedLink::Answer::value(QByteArray::fromHex("5250")));
        rig.link.answer(request_date_activity_passive_calendar, ScriptedLink::Answer::value(not_specified));
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // The unusable first answer does not end the read.
        QCOMPARE(rig.requests(), (Requests{-152, -153, 162}));
        QCOMPARE(schedule_json(*rig.page.active_editor()), QByteArray("{}"));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), QByteArray("{}"));
    }

    // A meter with an empty calendar after one with a full one: nothing of the first is left,
    // neither in the tables nor in the record the tables are built from.
    void empty_calendar_after_a_full_one()
    {
        // The DLMS route, where each table has an answer of its own: an empty table must clear its
        // part even though it brings nothing to load.
        Rig rig(true, false, ver(7, 5));
        rig.script_meter(larger_schedule(), larger_schedule());
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(larger_schedule()));
        rig.page.slot_disconnect();
        // The same link now plays another meter; the new answers replace the full ones.
        rig.script_meter(QVariantMap(), QVariantMap());
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        for (TariffViewerWgt *editor : {rig.page.active_editor(), rig.page.passive_editor()}) {
            QCOMPARE(schedule_json(*editor), QByteArray("{}"));
            // The tables could look empty while the record behind them still held entries, which a
            // later conversion would write out again.
            QCOMPARE(editor->calendar().season_count(), 0);
            QCOMPARE(editor->calendar().day_count(), 0);
            QCOMPARE(editor->season_tabs()->count(), 0);
        }
    }

    // A schedule made on a fresh page, its placeholder tab still there, saves and writes.
    void fresh_page_schedule_saves_and_writes()
    {
        Rig rig(false, false, ver(7, 5));
        rig.script_meter(QVariantMap(), QVariantMap());
        TariffViewerWgt &passive = *rig.page.passive_editor();
        // A fresh page has read no activation date, so without the tick the write would be refused
        // for that reason.
        rig.page.not_activate_box()->setChecked(true);
        passive.append_day_profile();
        add_season(passive, QDate(2024, 4, 1), 1);
        add_season(passive, QDate(2024, 1, 1), 1);
        // Weeks are numbered in the order in which the seasons were added, not by date: April came
        // first and has week 0, January has week 1.
        QCOMPARE(passive.seasons_to_map(), (QVariantMap{{"401", 0}, {"101", 1}}));
        QCOMPARE(passive.weeks_to_map().size(), 2);
        QTemporaryDir dir;
        const QString path = dir.filePath("fresh.json");
        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        QVERIFY(QFileInfo::exists(path));
        // The placeholder tab must not be taken for a season without a week, which would end the
        // save with an error box.
        QVERIFY(rig.prompt.messages().isEmpty());
        QSignalSpy status(&rig.page, &widget_tarifs::signal_write_status);
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), (Requests{162, 161, 160, 159, 164}));
        QVERIFY(rig.prompt.messages().isEmpty());
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
    }

    // A write or an activation the meter turns down ends with its box, the page idle and the
    // tabs and the activation controls given back.
    void refusal_ends_with_a_box_data()
    {
        QTest::addColumn<bool>("activation");
        QTest::newRow("write") << false;
        QTest::newRow("activation") << true;
    }
    void refusal_ends_with_a_box()
    {
        QFETCH(bool, activation);
        Rig rig(false, false, ver(7, 9));
        rig.script_meter(small_schedule(), small_schedule());
        rig.fill_editors(QVariantMap(), small_schedule());
        // The meter answers, but with a refusal. No error code comes with it, so the status texts
        // below name only the operation or the table.
        rig.link.answer(request_passive_day_profile, REQUEST_WRITE, ScriptedLink::Answer::done(false));
        rig.link.answer(request_active_day_profile, REQUEST_METHOD, ScriptedLink::Answer::done(false));
        QSignalSpy status(&rig.page, &widget_tarifs::signal_write_status);
        if (activation) {
            // Activation asks first; the answer has to be in place before the call.
            rig.prompt.answer_question(QMessageBox::Yes);
            rig.page.activate_passive_calendar();
        } else {
            rig.page.write_to_meter();
        }
        QVERIFY(rig.finished());
        // A write sends the activation date ahead of the refused day profiles.
        QCOMPARE(rig.link.requests().size(), activation ? 1 : 2);
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompt.shown.last().title, QStringLiteral("Ошибка записи в ПУ"));
        QVERIFY(!rig.page.is_reading());
        // The page switches the activation controls off while a request is out, so each way out
        // has to switch them on again, the failed one too.
        QVERIFY(rig.page.not_activate_box()->isEnabled());
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(),
                 activation ? QStringLiteral("Активация не выполнена")
                            : QStringLiteral("Запись не выполнена: суточные профили (пассивное ТР)"));
    }

    void write_orders_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<Requests>("requests");
        // Packets start the bar at 10 and move it by 100 / n, so three end at 10 + 3 * 33 = 109.
        // DLMS starts at 0 and moves by 100 / n + 1, so five step by 21 and end at 105.
        QTest::addColumn<QList<int>>("progress");
        // No passive calendar at this version, so the active packet goes alone and no date is
        // sent.
        QTest::newRow("packets 7.1") << true << true << ver(7, 1) << Requests{-152} << QList<int>{10, 110};
        // Between 7.2 and 7.8 both calendars can be written; the date follows the passive packet.
        QTest::newRow("packets 7.5") << true << true << ver(7, 5) << Requests{-152, -153, 162}
                                     << QList<int>{10, 43, 76, 109};
        // From 7.9 the active calendar is no longer written: a new schedule gets there only
        // through the passive one and its activation.
        QTest::newRow("packets 7.9") << true << true << ver(7, 9) << Requests{-153, 162}
                                     << QList<int>{10, 60, 110};
        QTest::newRow("maker's meter over DLMS 7.1")
            << true << false << ver(7, 1) << Requests{157, 156, 155, 163} << QList<int>{0, 26, 52, 78, 104};
        // The active tables go first, then the activation date, then the passive tables in the
        // order of a read.
        QTest::newRow("maker's meter over DLMS 7.5")
            << true << false << ver(7, 5) << Requests{157, 156, 155, 163, 162, 161, 160, 159, 164}
            << QList<int>{0, 12, 24, 36, 48, 60, 72, 84, 96, 108};
        QTest::newRow("maker's meter over DLMS 7.9")
            << true << false << ver(7, 9) << Requests{162, 161, 160, 159, 164}
            << QList<int>{0, 21, 42, 63, 84, 105};
        // Another maker's meter gets the passive calendar only, whatever its version says.
        QTest::newRow("another maker's meter")
            << false << false << ver(7, 5) << Requests{162, 161, 160, 159, 164}
            << QList<int>{0, 21, 42, 63, 84, 105};
        QTest::newRow("another maker's meter, OptimizeExchange on")
            << false << true << ver(7, 5) << Requests{162, 161, 160, 159, 164}
            << QList<int>{0, 21, 42, 63, 84, 105};
    }
    // What each route sends, and what the meter then holds: each packet is the editor's
    // schedule, and each DLMS write the editor's attribute.
    void write_orders()
    {
        QFETCH(bool, maker);
        QFETCH(bool, optimize);
        QFETCH(Version_Communication_Soft, version);
        QFETCH(Requests, requests);
        QFETCH(QList<int>, progress);
        Rig rig(maker, optimize, version);
        rig.script_meter(small_schedule(), larger_schedule());
        // The editors are filled directly, without a read, so no unread or unshown part can hold
        // the write.
        rig.fill_editors(small_schedule(), larger_schedule());
        rig.page.not_activate_box()->setChecked(true);
        // The spy has to be there before the call, since the signal comes out while the write is
        // being started.
        QSignalSpy keep_alive(&rig.page, &widget_tarifs::signal_stop_keep_alive);
        rig.page.write_to_meter();
        // Page and tab must be locked when the call returns; otherwise a second operation could
        // start before the first answer.
        QVERIFY(rig.page.is_reading());
        QVERIFY(rig.spies.tab_locked());
        QCOMPARE(keep_alive.count(), 1);
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), requests);
        QCOMPARE(rig.spies.progress_values(), progress);
        QCOMPARE(rig.prompt.shown.size(), 0);
        for (const ScriptedLink::Request &r : rig.link.requests()) {
            if (r.tunnel) {
                const bool passive = r.info == request_passive_tariffs_from_meter;
                // Checks the kind byte against the request id: an active packet sent under the
                // passive id would overwrite the wrong calendar.
                QCOMPARE(r.command.at(0), passive ? k_passive_packet : k_active_packet);
                // Parsed back and compared as a schedule, so that the test does not depend on the
                // byte layout, which the packet tests cover.
                QCOMPARE(json(parse_tariff_packet(r.command)),
                         json(passive ? larger_schedule() : small_schedule()));
            } else if (r.info == request_date_activity_passive_calendar) {
                QVERIFY(r.data.toDateTime().isNull()); // "Не активировать": twelve bytes 0xFF on the wire
            } else {
                QCOMPARE(r.type, REQUEST_WRITE);
                // The small and the larger schedule have to give a value for each table written
                // here, special days included.
                QVERIFY(r.data.isValid());
            }
        }
        // After a packet write the editors show the meter's answer: the same schedules.
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
    }

    void dlms_write_values()
    {
        Rig rig(false, false, ver(7, 5));
        // The passive schedule scripted is the same as the one written, so only the values sent
        // are under test.
        rig.script_meter(small_schedule(), small_schedule());
        rig.fill_editors(QVariantMap(), small_schedule());
        rig.page.not_activate_box()->setChecked(false);
        rig.page.activation_edit()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        const QList<ScriptedLink::Request> &sent = rig.link.requests();
        QCOMPARE(sent.size(), 5);
        // The activation date goes ahead of the passive tables it sets going.
        QCOMPARE(sent.at(0).info, request_date_activity_passive_calendar);
        // A date entered by the user travels as a QDateTime; turning it into octets is left to
        // what lies below the page.
        QCOMPARE(sent.at(0).data.toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Made a second time from the same editor, to show that the request sent holds exactly
        // what this method gives for that table.
        const widget_tarifs::DlmsWrite days = rig.page.make_dlms_write(
            {{"days", rig.page.passive_editor()->days_to_dlms()}}, request_passive_day_profile);
        QCOMPARE(days.id, request_passive_day_profile);
        QCOMPARE(days.type, REQUEST_WRITE);
        // The method index matters to method calls only; a plain write leaves it at 0.
        QCOMPARE(days.method_index, 0);
        QCOMPARE(sent.at(1).data, days.data);
        // An absent section is written as an empty value.
        QVERIFY(!rig.page.make_dlms_write({}, request_spec_days).data.isValid());
    }

    void nothing_to_write_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<Version_Communication_Soft>("version");
        // Neither row offers a calendar that may be written: the passive schedule has no seasons,
        // or is empty, and the active one is barred.
        QTest::newRow("DLMS, passive schedule without seasons") << false << false << ver(7, 5);
        QTest::newRow("packets from 7.9, passive schedule empty") << true << true << ver(7, 9);
    }
    void nothing_to_write()
    {
        QFETCH(bool, maker);
        QFETCH(bool, optimize);
        QFETCH(Version_Communication_Soft, version);
        Rig rig(maker, optimize, version);
        QVariantMap only_specials = small_schedule();
        only_specials.remove("seasons");
        only_specials.remove("weeks");
        // The active editor is full in both rows. The message below therefore also shows that the
        // page does not fall back to it.
        rig.fill_editors(small_schedule(), maker ? QVariantMap() : only_specials);
        rig.page.write_to_meter();
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_reading());
        // The check comes before the lock, so there is nothing to give back and the activation
        // button stays on.
        QVERIFY(!rig.spies.tab_locked());
        QVERIFY(rig.page.activation_button()->isEnabled());
        QCOMPARE(rig.prompt.messages(), QStringList{"Нет данных для записи в счётчик"});
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Информация"));
    }

    void invalid_packet_not_sent()
    {
        Rig rig(true, true, ver(7, 5));
        // Special days without seasons: the empty season section would take the special-day
        // header for a season entry.
        QVariantMap map = small_schedule();
        // Days and special days stay behind. Taking only the seasons away would leave week
        // profiles that no season uses and mix a second matter into the test.
        map.remove("seasons");
        map.remove("weeks");
        // An active schedule alone is enough: at 7.5 its packet is built first.
        rig.fill_editors(map, QVariantMap());
        rig.page.write_to_meter();
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompt.shown.at(0).icon, Prompt::Icon::Critical);
        // The box ends with the builder's code as a number, which the user can pass on.
        QVERIFY2(rig.prompt.shown.at(0).text.endsWith(QString::number(k_sections_after_no_seasons)),
                 qPrintable(rig.prompt.shown.at(0).text));
    }

    void week_error_ends_write_before_sending()
    {
        Rig rig(false, false, ver(7, 5));
        rig.fill_editors(QVariantMap(), broken_week());
        rig.page.write_to_meter();
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_reading());
        // The tab was not locked even for a moment: the schedule is checked before the page begins
        // the write.
        QVERIFY(rig.spies.tab.isEmpty());
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Ошибка в тарифном расписании"));
        QVERIFY(rig.prompt.shown.at(0).text.contains("Ошибка в недельном профиле"));
    }

    // The first missing answer reconnects, and the read slot then resends the unanswered
    // packet; a second one in a row gives up.
    void missing_answers()
    {
        Rig rig(true, true, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.fill_editors(small_schedule(), larger_schedule());
        // Any answer that is not empty counts as success for a packet write; it need not repeat
        // the packet. answer_next() comes ahead of the standing answers and is used up by one
        // request.
        rig.link.answer_next(ScriptedLink::Answer::value(QByteArray::fromHex("EE00"))); // 152 answered
        rig.link.answer_next(ScriptedLink::Answer::no_answer()); // 153 lost
        rig.page.write_to_meter();
        QTRY_COMPARE(rig.spies.reconnect.count(), 1);
        // While the page waits for the reconnection it does not count as reading, although the
        // write is unfinished. A caller must not take this flag alone for "idle".
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.spies.reconnect.at(0).at(0).toBool(), true);
        // The write still runs while the link is made again: it is not started twice.
        rig.page.write_to_meter();
        rig.page.activate_passive_calendar();
        QCOMPARE(rig.requests(), (Requests{-152, -153}));
        // The read slot is also the way back into a cut write: with packets still queued it goes
        // on sending them and starts no read.
        rig.page.slot_read_tarifs(); // after the reconnection
        QVERIFY(rig.finished());
        // Only the unanswered packet is repeated. The active one, already answered, is not sent
        // again.
        QCOMPARE(rig.requests(), (Requests{-152, -153, -153, 162}));
        QCOMPARE(rig.prompt.messages().filter("прервана"), QStringList());
        QCOMPARE(rig.link.requests().at(2).command, rig.link.requests().at(1).command);

        rig.link.clear_requests();
        // The list still holds the notices of the first write; emptied, it shows the second one
        // alone.
        rig.spies.tab.clear();
        // Two losses in a row, with no good answer between them to start the count afresh.
        rig.link.answer_next(ScriptedLink::Answer::no_answer());
        rig.link.answer_next(ScriptedLink::Answer::no_answer());
        rig.page.write_to_meter();
        // The count runs on from the first write, so 2 is this write's first and only
        // reconnection.
        QTRY_COMPARE(rig.spies.reconnect.count(), 2);
        rig.page.slot_read_tarifs();
        QTRY_COMPARE(rig.spies.disconnect_timer.count(), 1);
        QCOMPARE(rig.spies.disconnect_timer.at(0).at(0).toInt(), 100);
        QCOMPARE(rig.spies.progress_values().last(), 100);
        QVERIFY(!rig.spies.tab_locked());
        QVERIFY(!rig.page.is_reading());
        // The first packet twice and nothing else: after the second loss the rest of the queue is
        // not tried.
        QCOMPARE(rig.requests(), (Requests{-152, -152}));
        // Given up, the page says which write was cut; the disconnect after it adds nothing.
        const QStringList cut = rig.prompt.messages().filter("прервана");
        QCOMPARE(cut.size(), 1);
        // The text keeps two cases apart: the write left without an answer, which the meter may or
        // may not have taken, and the parts that were surely never sent.
        QVERIFY2(
            cut.first().contains("Без ответа ПУ осталась запись: активное ТР;")
                && cut.first().contains("Не записано: пассивное ТР, дата активации пассивного календаря."),
            qPrintable(cut.first()));
        // The disconnect that follows drops the unsent packets: the next read is a read.
        rig.page.slot_disconnect();
        // Still one message: the disconnect must not report the same cut again.
        QCOMPARE(rig.prompt.messages().filter("прервана").size(), 1);
        QCOMPARE(rig.read_again(), (Requests{-152, -153, 162}));
        // One byte is a read request. A packet left in the queue would be longer and would be
        // written to whatever meter comes next.
        QCOMPARE(rig.link.requests().at(0).command, QByteArray("\x51"));
    }

    void unanswered_read_restarts()
    {
        Rig rig(false, false, ver(7, 1));
        rig.script_meter(small_schedule(), larger_schedule());
        // The first request is answered and the second is lost, so that a restart can be told from
        // a resumption.
        rig.link.answer_next(ScriptedLink::Answer::of(QString()));
        rig.link.answer_next(ScriptedLink::Answer::no_answer());
        rig.page.slot_read_tarifs();
        QTRY_COMPARE(rig.spies.reconnect.count(), 1);
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        // A read starts over at 157, although that request had its answer. A write resends only
        // what was lost.
        QCOMPARE(rig.requests(), (Requests{157, 156, 157, 156, 155, 163}));
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
    }

    // An error, or an empty answer to a packet, stops the write and empties both queues: the
    // next read slot starts a read.
    void write_ends_on_failure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The error text, the code and the object are on lines of their own; the object is the one
        // that carries the packets.
        QTest::newRow("request error") << int(ScriptedLink::Answer::Error)
                                       << QString("Ошибка доступа: ПУ запретил чтение или запись\n"
                                                  "Код ошибки: 3\nOBIS: 0.0.96.1.254.255");
        QTest::newRow("empty answer")
            << int(ScriptedLink::Answer::EmptyTunnel)
            << QString("Ошибка: пустой ответ\nКод ошибки: 0\nOBIS: 0.0.96.1.254.255");
    }
    void write_ends_on_failure()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Rig rig(true, true, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.fill_editors(small_schedule(), larger_schedule());
        // Only the first request fails. The meter would take the others, so a packet still in the
        // queue would show up in the log.
        rig.link.answer_next(kind == ScriptedLink::Answer::Error ? ScriptedLink::Answer::error(3)
                                                                 : ScriptedLink::Answer::empty_tunnel());
        rig.page.write_to_meter();
        QVERIFY(rig.finished());
        // Nothing follows the failed packet: the passive calendar and its date are dropped with
        // it.
        QCOMPARE(rig.requests(), (Requests{-152}));
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Ошибка запроса к ПУ"));
        QCOMPARE(rig.prompt.shown.at(0).text, text);
        QCOMPARE(rig.read_again(), (Requests{-152, -153, 162}));
        // The command is the bare kind byte, so the slot reads and does not go on with the cut
        // write.
        QCOMPARE(rig.link.requests().at(0).command, QByteArray("\x51"));
    }

    // In a read an empty answer is no schedule, and the read goes on.
    void empty_answer_in_a_read()
    {
        Rig rig(true, true, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule());
        // The same answer that ends a write in write_ends_on_failure().
        rig.link.answer_next(ScriptedLink::Answer::empty_tunnel());
        rig.page.slot_read_tarifs();
        QVERIFY(rig.finished());
        QCOMPARE(rig.requests(), (Requests{-152, -153, 162}));
        // The active editor ends up empty while the passive one is loaded as usual: each packet
        // stands for itself.
        QCOMPARE(schedule_json(*rig.page.active_editor()), QByteArray("{}"));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
    }

    void stop_and_disconnect_empty_the_queues_data()
    {
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("stop") << false;
        QTest::newRow("disconnect") << true;
    }
    void stop_and_disconnect_empty_the_queues()
    {
        QFETCH(bool, disconnect);
        Rig rig(true, false, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.fill_editors(small_schedule(), larger_schedule());
        // The first write stays open, so that the stop or the disconnect finds one request out and
        // the rest in the queue.
        rig.link.answer_next(ScriptedLink::Answer::silence());
        rig.page.write_to_meter();
        QVERIFY(rig.page.is_reading());
        if (disconnect)
            rig.page.slot_disconnect();
        else
            rig.page.slot_stop_reading();
        QVERIFY(!rig.page.is_reading());
        QVERIFY(!rig.spies.tab_locked());
        // A stop leaves the user's schedule in the editor; a disconnect clears it together with
        // the queues.
        QCOMPARE(schedule_json(*rig.page.active_editor()),
                 disconnect ? QByteArray("{}") : json(small_schedule()));
        // A late answer is dropped; the next read slot reads.
        emit rig.link.set_request_done(true);
        // A full read from the beginning: neither the queue nor the late answer has left a trace.
        QCOMPARE(rig.read_again(), (Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}));
    }

    // A write whose answer was lost waits for its reconnection with its button off; the user's
    // stop then ends it: the button is back, and the next read slot reads.
    void stop_while_a_write_reconnects()
    {
        Rig rig(true, false, ver(7, 5));
        rig.script_meter(small_schedule(), larger_schedule());
        // The write button is off until a read has ended, so one full read comes first to have it
        // on.
        QVERIFY(!rig.read_again().isEmpty());
        QVERIFY(rig.page.write_button()->isEnabled());
        rig.link.clear_requests();
        rig.link.answer_next(ScriptedLink::Answer::no_answer());
        rig.page.write_to_meter();
        QTRY_COMPARE(rig.spies.reconnect.count(), 1);
        // The flag alone would make the page look free here; the button, still off, shows that the
        // write is pending.
        QVERIFY(!rig.page.is_reading());
        QVERIFY(!rig.page.write_button()->isEnabled());
        rig.page.slot_stop_reading();
        // No event loop is turned in between: the stop gives the button back directly.
        QVERIFY(rig.page.write_button()->isEnabled());
        QVERIFY(!rig.spies.tab_locked());
        QCOMPARE(rig.read_again(), (Requests{157, 156, 155, 163, 161, 160, 159, 164, 162}));
    }

    void one_request_in_flight()
    {
        Rig rig(false, false, ver(7, 9));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.fill_editors(small_schedule(), larger_schedule());
        // Keeps the read's first request out, so that the calls below meet a busy page.
        rig.link.answer_next(ScriptedLink::Answer::silence());
        rig.page.slot_read_tarifs();
        // A "Yes" is laid ready, so that activation would go through if it got as far as asking.
        rig.prompt.answer_question(QMessageBox::Yes);
        rig.page.write_to_meter();
        rig.page.activate_passive_calendar();
        QCOMPARE(rig.requests(), (Requests{157}));
        // The calls are dropped without a word: neither the question nor a box may appear.
        QCOMPARE(rig.prompt.shown.size(), 0);
    }

    void activation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }
    void activation()
    {
        QFETCH(int, answer);
        // The activation button is offered from 7.9 on, so the test needs at least that version.
        Rig rig(true, false, ver(7, 9));
        rig.script_meter(small_schedule(), larger_schedule());
        rig.prompt.answer_question(QMessageBox::StandardButton(answer));
        // isVisible() would be false here, as the page itself is never shown; isVisibleTo() asks
        // whether the button would be seen if it were.
        QVERIFY(rig.page.activation_button()->isVisibleTo(&rig.page));
        rig.page.activate_passive_calendar();
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Активация тарифного расписания"));
        QCOMPARE(rig.prompt.shown.at(0).text,
                 QString("Будет выполнена активация пассивного тарифного расписания. Вы уверены?"));
        if (answer == QMessageBox::No) {
            QVERIFY(rig.link.requests().isEmpty());
            QVERIFY(!rig.page.is_reading());
            // A "No" has nothing to wait for, and finished() would use up its whole time.
            return;
        }
        // While the meter has it, the tabs (and so the window's read) and the buttons are off.
        QVERIFY(rig.spies.tab_locked());
        QVERIFY(!rig.page.activation_button()->isEnabled() && !rig.page.write_button()->isEnabled());
        QVERIFY(rig.finished());
        QVERIFY(rig.page.activation_button()->isEnabled());
        QCOMPARE(rig.link.requests().size(), 1);
        const ScriptedLink::Request &r = rig.link.requests().at(0);
        // The activity calendar's first method, activate_passive_calendar in COSEM, is addressed
        // through the active day profiles, an attribute of the same object.
        QCOMPARE(r.info, request_active_day_profile);
        QCOMPARE(r.type, REQUEST_METHOD);
        QCOMPARE(r.method_index, 1);
        // The type counts as much as the value: the method's parameter is an eight-bit integer,
        // and an int would be encoded differently.
        QCOMPARE(r.data.userType(), int(QMetaType::Char));
        QCOMPARE(r.data.value<char>(), char(0));
        // Only the first two values are compared, so the test does not fix what the bar does after
        // the answer.
        QCOMPARE(rig.spies.progress_values().mid(0, 2), (QList<int>{50, 100}));
    }

    void write_button_by_client_data()
    {
        QTest::addColumn<uint>("client");
        QTest::addColumn<bool>("enabled");
        // Client 32 may read but not write here; its button stays off after a complete read.
        QTest::newRow("32") << 32u << false;
        QTest::newRow("48") << 48u << true;
    }
    void write_button_by_client()
    {
        QFETCH(uint, client);
        QFETCH(bool, enabled);
        Rig rig(false, false, ver(7, 5), client);
        rig.script_meter(small_schedule(), larger_schedule());
        // Off before the first read for either client: there is nothing from the meter yet to
        // build a change on.
        QVERIFY(!rig.page.write_button()->isEnabled());
        rig.page.slot_read_tarifs();
        // Off while the read has a request out, whoever the client is.
        QVERIFY(!rig.page.write_button()->isEnabled());
        QVERIFY(rig.finished());
        QCOMPARE(rig.page.write_button()->isEnabled(), enabled);
    }

    void version_gates_data()
    {
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<bool>("foreign"); // another maker's meter identified, which sends no version
        QTest::addColumn<bool>("passive_tab");
        QTest::addColumn<bool>("activation_button");
        QTest::addColumn<bool>("editing_on_active_tab");
        QTest::newRow("7.1") << ver(7, 1) << false << false << false << true;
        // 7.2 brings the passive calendar. 7.8 and 7.9 sit on either side of the next change,
        // where the activation button appears and editing of the active calendar ends.
        QTest::newRow("7.2") << ver(7, 2) << false << true << false << true;
        QTest::newRow("7.8") << ver(7, 8) << false << true << false << true;
        QTest::newRow("7.9") << ver(7, 9) << false << true << true << false;
        QTest::newRow("8.0") << ver(8, 0) << false << true << true << false;
        // The version left over from the meter before must not count: with 7.8 alone the active
        // tab could be edited.
        QTest::newRow("another maker's meter after a 7.8") << ver(7, 8) << true << true << false << false;
    }
    // The active calendar is only shown where it is never written, with a caption saying why;
    // the passive tab edits whatever notice comes while it is shown.
    void version_gates()
    {
        QFETCH(Version_Communication_Soft, version);
        QFETCH(bool, foreign);
        QFETCH(bool, passive_tab);
        QFETCH(bool, activation_button);
        QFETCH(bool, editing_on_active_tab);
        widget_tarifs page;
        // Before any notice nothing is barred, so each of the limits below comes from the notices.
        QVERIFY(page.tab_widget()->isTabEnabled(1));
        QVERIFY(page.activation_edit()->isEnabled());
        // Both notices in the order version, then maker. Kept in a lambda because they are sent
        // again further down while the other tab is shown.
        const auto notices = [&] {
            page.set_version_communication_soft(version);
            if (foreign)
                page.set_meter_detected(false);
        };
        notices();
        QCOMPARE(page.tab_widget()->isTabEnabled(1), passive_tab);
        QCOMPARE(page.activation_button()->isVisibleTo(&page), activation_button);
        QCOMPARE(page.not_activate_box()->isEnabled(), passive_tab);
        QCOMPARE(page.activation_edit()->isEnabled(), passive_tab);
        QCOMPARE(page.active_editor()->is_read_only(), !editing_on_active_tab);
        QCOMPARE(page.active_read_only_caption()->isVisibleTo(&page), !editing_on_active_tab);
        QCOMPARE(page.editing_buttons().size(), 6);
        // The buttons are shared by both tabs, so their state follows the tab shown as well as the
        // meter.
        for (QPushButton *b : page.editing_buttons())
            QCOMPARE(b->isEnabled(), editing_on_active_tab);
        page.tab_widget()->setCurrentIndex(1);
        QVERIFY(page.editing_buttons().at(0)->isEnabled());
        QVERIFY(!page.active_read_only_caption()->isVisibleTo(&page));
        // A repeated notice must not apply the active tab's limits to the passive tab in front of
        // the user.
        notices();
        QVERIFY(page.editing_buttons().at(0)->isEnabled());
        page.tab_widget()->setCurrentIndex(0);
        // Going back brings the active tab's limits again, without a new notice.
        QCOMPARE(page.editing_buttons().at(0)->isEnabled(), editing_on_active_tab);
        QCOMPARE(page.active_editor()->is_read_only(), !editing_on_active_tab);
    }

    // --- the tariff file -------------------------------------------------------------------

    void file_round_trip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tariffs.json");
        Rig rig(false, false, ver(7, 5));
        rig.fill_editors(small_schedule(), larger_schedule());
        rig.page.not_activate_box()->setChecked(false);
        // A time given in seconds, so that the number expected in the file does not depend on the
        // time zone of the machine.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1767225600); // 2026-01-01 00:00 UTC
        rig.page.activation_edit()->setDateTime(when);
        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Сохранить в файл"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        // Parsing and printing the text again must give the same bytes: the file is plain indented
        // JSON with nothing added.
        QCOMPARE(text, QJsonDocument::fromJson(text).toJson(QJsonDocument::Indented));
        // The keys come out in text order, as QJsonObject keeps them, so two saves of one schedule
        // can be compared as text.
        QVERIFY(text.indexOf("\"active\"") < text.indexOf("\"date_activity_passive\""));
        QVERIFY(text.indexOf("\"date_activity_passive\"") < text.indexOf("\"passive\""));
        QVERIFY(text.contains("\"date_activity_passive\": 1767225600"));
        QVERIFY(text.contains(R"("1380": 1)"));

        // Empties the editors, and the tick after it puts the date away, so that what is found
        // after opening can only come from the file.
        rig.page.slot_disconnect();
        rig.page.not_activate_box()->setChecked(true);
        rig.prompt.answer_file_name(path);
        rig.page.slot_open();
        QCOMPARE(rig.prompt.shown.at(1).title, QString("Открыть файл"));
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
        QCOMPARE(rig.page.activation_edit()->dateTime().toSecsSinceEpoch(), when.toSecsSinceEpoch());
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 0);

        // "Не активировать" is stored as 0 and ticks the box again.
        rig.page.not_activate_box()->setChecked(true);
        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        // Cleared again before opening, so that the tick found at the end is the file's doing.
        rig.page.not_activate_box()->setChecked(false);
        rig.prompt.answer_file_name(path);
        rig.page.slot_open();
        QVERIFY(rig.page.not_activate_box()->isChecked());
    }

    void bad_files_change_nothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << QByteArray("{\"active\": ") << QString();
        // Well-formed JSON of the wrong shape: it passes the parser and needs a check of its own.
        QTest::newRow("not an object") << QByteArray("[1, 2]") << QString("объекта JSON");
        // Tariff 7 is over the highest index, 3.
        QTest::newRow("fails the limit check")
            << QByteArray(R"({"active": {"days": {"0": {"0": 7}}}, "passive": {}})") << QString();
        // The active part is in order and the passive one is not. Both editors must still keep
        // their content, so the whole file has to be checked before either is loaded.
        QTest::newRow("day without switches")
            << QByteArray(R"({"active": {}, "passive": {"days": {"0": {}}}})") << QString("переключения");
        // No text means that no file is written, so the page is given a path that does not exist.
        QTest::newRow("unreadable") << QByteArray() << QString();
    }
    void bad_files_change_nothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(text.isEmpty() ? "missing.json" : "bad.json");
        if (!text.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        Rig rig(false, false, ver(7, 5));
        // Schedules are in place beforehand, so that a partial load or a clearing would show.
        rig.fill_editors(small_schedule(), larger_schedule());
        rig.prompt.answer_file_name(path);
        rig.page.slot_open();
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        const ScriptedPrompt::Shown box = rig.prompt.shown.last();
        QCOMPARE(box.icon, Prompt::Icon::Critical);
        QVERIFY2(box.text.contains(QFileInfo(path).fileName()), qPrintable(box.text));
        // Rows without a reason pass here with any text; for them the file name and the icon are
        // the check.
        QVERIFY(box.text.contains(reason));
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
        QCOMPARE(schedule_json(*rig.page.passive_editor()), json(larger_schedule()));
    }

    void cancelled_dialogs_do_nothing()
    {
        Rig rig(false, false, ver(7, 5));
        rig.fill_editors(small_schedule(), larger_schedule());
        // No file name has been laid ready, so both dialogs come back without one.
        rig.page.slot_open();
        rig.page.slot_save();
        // A cancelled dialog is the user's choice and not an error, so no box follows.
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 0);
        QCOMPARE(schedule_json(*rig.page.active_editor()), json(small_schedule()));
    }

    void failed_saves_say_so()
    {
        // The folder and the guard beside it are locals, so both are still in force when the page
        // tries to save.
        ReadOnlyFolder folder;
        UnprivilegedFiles guard;
        Rig rig(false, false, ver(7, 5));
        rig.fill_editors(small_schedule(), larger_schedule());
        const QString path = folder.path() + "/tariffs.json";
        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::Message), 1);
        QCOMPARE(rig.prompt.shown.last().icon, Prompt::Icon::Critical);
        // The box gives the whole path, so that the user sees which place could not be written.
        QVERIFY(rig.prompt.shown.last().text.contains(path));
        // A failed save must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
    }

    void save_with_a_broken_week_writes_nothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tariffs.json");
        Rig rig(false, false, ver(7, 5));
        // The fault is in the passive schedule and the active one is in order: a file with only
        // one of the two is not saved either.
        rig.fill_editors(small_schedule(), broken_week());
        rig.prompt.answer_file_name(path);
        rig.page.slot_save();
        // The name laid ready is not used: the schedule is checked before the dialog opens, so the
        // user does not pick a file for nothing.
        QCOMPARE(rig.prompt.count(ScriptedPrompt::Kind::SaveFile), 0);
        QCOMPARE(rig.prompt.shown.at(0).title, QString("Ошибка в тарифном расписании"));
        QVERIFY(rig.prompt.shown.at(0).text.contains("Ошибка в недельном профиле"));
        QVERIFY(!QFile::exists(path));
    }
};

// The page is a widget, so this test needs the full QApplication, unlike the packet tests.
QTEST_MAIN(TestTariffPage)
#include "test_tariff_page.moc"
