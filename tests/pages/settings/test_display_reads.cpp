// The display lists read and written through the settings page: each list shows what the meter
// answered or says it was not read, and no list the meter did not give, no preset and no user
// chose is written.

#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "tests/pages/settings/settings_page_rig.h"
#include "tests/support/obis_texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using Answer = ScriptedLink::Answer;

namespace {

const QString refused_text = QStringLiteral("Списки дисплея не прочитаны: считайте их или выберите пресет.");
// The maker's lists: 0.0.96.1.0.255 and 1.0.1.8.0.255, the manual ones in two groups.
const QString auto_answer = QStringLiteral("EF1B10E08881");
const QString manual_answer = QStringLiteral("EF1C01E010018188");

Answer scripted(const QString &answer)
{
    return answer == QStringLiteral("error") ? Answer::error(3)
                                             : Answer::value(QByteArray::fromHex(answer.toLatin1()));
}

// A three-phase meter of the maker at HIGH, the display group chosen; an earlier meter's lists
// on the page.
struct DisplayRig : SettingsPageRig
{
    ScriptedPrompt prompts;
    QSignalSpy tunnel_sends{&page, &widget_meter_settings::signal_write_data_via_tavro4};

    DisplayRig()
    {
        identify(ver(7, 6), true, {METER_TYPE_3PH, 2});
        choose_quietly(widget_meter_settings::PAGE_DISPLAY);
        display().set_checked_obises_auto_3f(texts({"1.0.32.7.0.255", "0.0.0.9.1.255", "0.0.0.9.2.255"}));
        display().set_checked_obises_manual_3f(texts({"1.0.31.7.0.255", "1.0.1.18.0.255"}));
    }

    MainWidgetDisplayDataWgt &display() { return *page.display_page(); }
    DisplayListEditor &automatic() { return *display().container_3f()->auto_editor(); }
    DisplayListEditor &manual() { return *display().container_3f()->manual_editor(); }

    bool read_group(const QString &automatic_answer, const QString &manual_answer_)
    {
        link.answer_tunnel(QByteArray::fromHex("EF1B"), scripted(automatic_answer));
        link.answer_tunnel(QByteArray::fromHex("EF1C"), scripted(manual_answer_));
        tabs.clear();
        page.slot_start_requesting_meter_settings();
        return QTest::qWaitFor([this] { return finished(); }, 5000);
    }

    // "Записать все" pressed: whether anything went towards the meter.
    bool write_all_sends()
    {
        tunnel_sends.clear();
        display().presets_panel()->write_all_button()->click();
        return !tunnel_sends.isEmpty() || !page.makers_write_queue().empty() || page.is_display_writing();
    }
};

// The list shows the meter's codes and can be written, or shows nothing, says it was not read
// and cannot be written.
void check_list(DisplayListEditor &e, bool held, const QStringList &codes)
{
    QCOMPARE(e.holds_list(), held);
    QCOMPARE(dotted(e.checked_in_group(-1)), held ? codes : QStringList());
    QCOMPARE(e.not_read_label()->isHidden(), held);
    QCOMPARE(e.write_button()->isEnabled(), held);
}

} // namespace

class TestDisplayReads : public QObject
{
    Q_OBJECT
private slots:
    void group_read_shows_what_was_answered_data();
    void group_read_shows_what_was_answered();
    void list_read_clears_only_its_list();
    void users_choice_is_written();
};

void TestDisplayReads::group_read_shows_what_was_answered_data()
{
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<QString>("manual");
    QTest::newRow("both answered") << auto_answer << manual_answer;
    QTest::newRow("automatic refused") << QStringLiteral("error") << manual_answer;
    QTest::newRow("manual refused") << auto_answer << QStringLiteral("error");
    QTest::newRow("automatic of odd length") << QStringLiteral("EF1B10E088") << manual_answer;
    QTest::newRow("both refused") << QStringLiteral("error") << QStringLiteral("error");
}

// A list the read did not fill shows nothing of the earlier meter and is not written, alone or
// by "Записать все", which then says why in one box.
void TestDisplayReads::group_read_shows_what_was_answered()
{
    QFETCH(QString, automatic);
    QFETCH(QString, manual);
    DisplayRig rig;
    QVERIFY(rig.read_group(automatic, manual));
    const bool auto_held = automatic == auto_answer;
    const bool manual_held = manual == manual_answer;
    check_list(rig.automatic(), auto_held, {"0.0.96.1.0.255", "1.0.1.8.0.255"});
    check_list(rig.manual(), manual_held, {"0.0.96.1.0.255", "1.0.1.8.0.255"});
    QCOMPARE(rig.display().lists_held(METER_TYPE_3PH), auto_held && manual_held);

    rig.prompts.clear();
    rig.link.clear_requests();
    const bool sent = rig.write_all_sends();
    if (auto_held && manual_held) {
        QVERIFY(sent);
        QVERIFY(rig.prompts.shown.isEmpty());
        QTRY_COMPARE(rig.sent(), QStringList{"T EF1B10E08881"});
        return;
    }
    QVERIFY(!sent);
    QCOMPARE(rig.prompts.messages(), QStringList{refused_text});
    // A list not held is not written on its own either, even if its button is bypassed.
    if (!manual_held)
        emit rig.display().write_display_manual_3f();
    else
        emit rig.display().write_display_auto_3f();
    QVERIFY(rig.tunnel_sends.isEmpty() && rig.page.makers_write_queue().empty());
    QCOMPARE(rig.prompts.shown.size(), 1);
}

// "Считать" of one list empties that list only: a refused read leaves it not read and the other
// as the meter gave it.
void TestDisplayReads::list_read_clears_only_its_list()
{
    DisplayRig rig;
    QVERIFY(rig.read_group(auto_answer, manual_answer));
    rig.link.answer_tunnel(QByteArray::fromHex("EF1C"), Answer::error(3));
    rig.tabs.clear();
    rig.manual().read_button()->click();
    QTRY_VERIFY(rig.finished());
    check_list(rig.manual(), false, {});
    check_list(rig.automatic(), true, {"0.0.96.1.0.255", "1.0.1.8.0.255"});

    // The read that answers fills it again.
    rig.link.answer_tunnel(QByteArray::fromHex("EF1C"), Answer::value(QByteArray::fromHex("EF1C02E0108188")));
    rig.tabs.clear();
    rig.manual().read_button()->click();
    QTRY_VERIFY(rig.finished());
    check_list(rig.manual(), true, {"0.0.96.1.0.255", "1.0.1.8.0.255"});
}

// What the user chose is held: a box ticked in a list not read makes that list writable, and a
// preset holds both lists, which "Записать все" then sends.
void TestDisplayReads::users_choice_is_written()
{
    DisplayRig rig;
    QVERIFY(rig.read_group(QStringLiteral("error"), QStringLiteral("error")));
    rig.manual().parameter_boxes()[0]->click();
    QVERIFY(rig.manual().write_button()->isEnabled());
    QVERIFY(!rig.automatic().write_button()->isEnabled());
    rig.prompts.clear();
    QVERIFY(!rig.write_all_sends());
    QCOMPARE(rig.prompts.messages(), QStringList{refused_text});

    rig.prompts.clear();
    rig.link.clear_requests();
    rig.display().apply_preset_data({{"auto", texts({"1.0.1.8.0.255", "0.0.96.1.0.255"})},
                                     {"manual", texts({"1.0.1.8.0.255", "0.0.96.1.0.255"})}});
    QVERIFY(rig.display().lists_held(METER_TYPE_3PH));
    QVERIFY(rig.write_all_sends());
    QVERIFY(rig.prompts.shown.isEmpty());
    QCOMPARE(rig.page.makers_write_queue().size(), size_t(2));
    QTRY_COMPARE(rig.sent(), QStringList{"T EF1B10E08881"});
}

QTEST_MAIN(TestDisplayReads)
#include "test_display_reads.moc"
