// The four display list editors, their containers and the display configuration page.

#include "common/app_folder.h"
#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "tests/support/obis_texts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The code of every box, in table order (the box text up to the first blank).
QStringList table_of(DisplayListEditor &e)
{
    QStringList out;
    for (QCheckBox *box : e.parameter_boxes())
        out << box->text().section(QLatin1Char(' '), 0, 0);
    return out;
}

// Select-all is not among parameter_boxes(), so it is never counted: with everything ticked the
// result equals the size of the table.
int ticked(DisplayListEditor &e)
{
    int n = 0;
    for (QCheckBox *box : e.parameter_boxes())
        n += box->isChecked();
    return n;
}

// Group -1 stands for all groups together; tables() relies on this to get the whole table back in
// table order.
std::vector<OBIS> all_of(DisplayListEditor &e)
{
    return e.checked_in_group(-1);
}

// 0 automatic single-phase, 1 automatic three-phase, 2 manual single-phase, 3 manual three-phase.
std::unique_ptr<DisplayListEditor> make_editor(int kind)
{
    switch (kind) {
    case 0: return std::make_unique<DisplayDataAutoWgt_1f>();
    case 1: return std::make_unique<DisplayDataAutoWgt_3f>();
    case 2: return std::make_unique<DisplayDataManualWgt_1f>();
    default: return std::make_unique<DisplayDataManualWgt_3f>();
    }
}

} // namespace

// The temporary folder lives as long as the test object, so preset files written by one test are
// still there for the next. Only the application folder guard is renewed, by init(), which Qt Test
// runs before each test function and data row.
class TestDisplayLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tables_data();
    void tables();
    void set_checked_obises_cases();
    void select_all_rules();
    void enabling();
    void not_read_until_held_data();
    void not_read_until_held();
    void group_getters();
    void containers_forward();
    void page_phase_type();
    void page_preset_data();
    void page_apply_preset();
    void page_preset_holds_both_lists();

private:
    QTemporaryDir dir;
    std::unique_ptr<ScopedAppFolder> folder;
};

void TestDisplayLists::init()
{
    // Assignment alone would build the new guard before destroying the old one. Resetting first
    // keeps the two from overlapping, so the old guard's cleanup cannot touch what the new one
    // sets up.
    folder.reset();
    folder = std::make_unique<ScopedAppFolder>(dir.path());
}

void TestDisplayLists::tables_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("auto 1f") << 0 << 11;
    QTest::newRow("auto 3f") << 1 << 13;
    QTest::newRow("manual 1f") << 2 << 29;
    QTest::newRow("manual 3f") << 3 << 40;
}

void TestDisplayLists::tables()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    const std::unique_ptr<DisplayListEditor> e = make_editor(kind);
    const QStringList table = table_of(*e);
    QCOMPARE(table.size(), count);
    QCOMPARE(e->title(), kind < 2 ? QStringLiteral("Дисплей автопереключение") : QStringLiteral("Дисплей вручную"));
    // The codes go in backwards and must come out in table order, so boxes are matched by code and
    // not by position in the list.
    QStringList reversed(table.crbegin(), table.crend());
    // The editor is held by its base type, so the signal is named as text and looked up on the
    // object's own class at run time.
    QSignalSpy changed(e.get(), SIGNAL(check_box_changed()));
    e->set_checked_obises(texts(reversed));
    // Filling the list from code is silent: check_box_changed stands for changes made through the
    // boxes, and loading a list must not look like one. A full list does tick select-all, as the
    // next check shows.
    QCOMPARE(changed.count(), 0);
    QVERIFY(e->select_all_box()->isChecked());
    QCOMPARE(dotted(all_of(*e)), table);
    // Texts: code, two blanks, description; billing one blank and two inside.
    for (QCheckBox *box : e->parameter_boxes()) {
        if (box->text().contains(QStringLiteral(".18.")))
            QVERIFY(box->text().contains(QStringLiteral("255 потребленная")) && box->text().contains(QStringLiteral("конец  расчетного")));
        else
            QVERIFY2(box->text().contains(QStringLiteral("255  ")), qPrintable(box->text()));
        QCOMPARE(box->font().pointSize(), 10);
    }
    if (kind == 1) {
        // QLatin1Char holds these endings to the Latin letters; the Cyrillic letters that look the
        // same would fail.
        QVERIFY(e->parameter_boxes()[9]->text().endsWith(QLatin1Char('B')));
        QVERIFY(e->parameter_boxes()[10]->text().endsWith(QLatin1Char('C')));
        QVERIFY(e->parameter_boxes()[8]->text().endsWith(QStringLiteral("фазы А")));
    }
}

void TestDisplayLists::set_checked_obises_cases()
{
    DisplayDataAutoWgt_1f a1;
    QSignalSpy changed(&a1, &DisplayDataAutoWgt_1f::check_box_changed);
    a1.set_checked_obises({});
    QCOMPARE(ticked(a1), 0);
    QVERIFY(!a1.select_all_box()->isChecked());

    // Eleven entries, one twice and "0.0.0.9.2.255" missing: ten ticks, no select-all.
    QStringList table = table_of(a1);
    // The shortened list gets a repeated code, so it is again as long as the table: 11 - 1 + 1 =
    // 11. Select-all therefore has to follow the boxes and not the number of codes handed in.
    QStringList list = table;
    list.removeAll(QStringLiteral("0.0.0.9.2.255"));
    list << QStringLiteral("1.0.1.8.0.255");
    a1.set_checked_obises(texts(list));
    QCOMPARE(ticked(a1), 10);
    QVERIFY(!a1.parameter_boxes().last()->isChecked());
    QVERIFY(!a1.select_all_box()->isChecked());
    QCOMPARE(changed.count(), 0);

    // Codes of no table, written otherwise or of the other kind tick nothing.
    struct Case { const char *code; int kind; };
    // The second field is the index into editors below. A leading zero or a trailing blank is
    // enough to miss, because codes are matched as text and not as parsed numbers. The remaining
    // codes do exist, but in the table of another editor: 1.0.32.7.0.255, for one, ticks in the
    // automatic three-phase editor.
    const Case none[] = {{"0.0.0.0.0.0", 0}, {"01.0.1.8.0.255", 0}, {"1.0.1.8.0.255 ", 0},
                         {"1.0.12.7.0.255", 1}, {"1.0.12.7.0.255", 3}, {"1.0.32.7.0.255", 0},
                         {"1.0.32.7.0.255", 2}, {"1.0.2.8.0.255", 0}, {"1.0.2.8.0.255", 1}};
    DisplayDataAutoWgt_3f a3;
    DisplayDataManualWgt_1f m1;
    DisplayDataManualWgt_3f m3;
    DisplayListEditor *editors[] = {&a1, &a3, &m1, &m3};
    for (const Case &c : none) {
        // Each call replaces the whole selection. The first editor comes in with ten ticks left
        // from above and must end with none.
        editors[c.kind]->set_checked_obises(texts({QString::fromLatin1(c.code)}));
        QVERIFY2(ticked(*editors[c.kind]) == 0, c.code);
    }
    m1.set_checked_obises(texts({"1.0.2.8.0.255", "0.0.0.0.0.0", "1.0.12.7.0.255"}));
    // An unknown code is skipped without ending the run through the list: 0.0.0.0.0.0 stands
    // between the two codes that do tick.
    QCOMPARE(ticked(m1), 2);
}

void TestDisplayLists::select_all_rules()
{
    DisplayDataManualWgt_3f e;
    QSignalSpy changed(&e, &DisplayDataManualWgt_3f::check_box_changed);
    e.select_all_box()->setChecked(true);
    QCOMPARE(ticked(e), 40);
    // Select-all has no signal of its own to count here; each box that changes sends one, so 40
    // boxes give 40.
    QCOMPARE(changed.count(), 40);
    changed.clear();
    e.parameter_boxes()[5]->setChecked(false);
    QCOMPARE(changed.count(), 1);
    // Unticking one box turns select-all off, and that must not run on to clear the others: one
    // signal is sent and 39 ticks stay.
    QVERIFY(!e.select_all_box()->isChecked());
    QCOMPARE(ticked(e), 39);
    // Ticking the last box by hand leaves select-all off.
    e.parameter_boxes()[5]->setChecked(true);
    QVERIFY(!e.select_all_box()->isChecked());
    // Select-all is off after the hand tick, and setChecked(false) on a box already off would do
    // nothing. It is turned on first so that turning it off is a real change that clears all 40.
    e.select_all_box()->setChecked(true);
    changed.clear();
    e.select_all_box()->setChecked(false);
    QCOMPARE(ticked(e), 0);
    QCOMPARE(changed.count(), 40);

    // clear_checks on three ticks: three signals.
    DisplayDataAutoWgt_1f a;
    QSignalSpy a_changed(&a, &DisplayDataAutoWgt_1f::check_box_changed);
    for (int i : {0, 3, 7})
        a.parameter_boxes()[i]->setChecked(true);
    // Drops the three signals sent by the ticking itself, so the count below belongs to
    // clear_checks() alone. The eight boxes that were already off send nothing.
    a_changed.clear();
    a.clear_checks();
    QCOMPARE(a_changed.count(), 3);
    QCOMPARE(ticked(a), 0);
    // The buttons' signals.
    QSignalSpy read(&a, &DisplayDataAutoWgt_1f::read_display_auto);
    QSignalSpy write(&a, &DisplayDataAutoWgt_1f::write_display_auto);
    a.read_button()->click();
    // click() has no effect on a disabled button. The ticks above made the list held and so opened
    // the write button, and clear_checks() must not take that back.
    a.write_button()->click();
    QCOMPARE(read.count(), 1);
    QCOMPARE(write.count(), 1);
}

void TestDisplayLists::enabling()
{
    DisplayDataManualWgt_1f e;
    // A new editor holds no list: its boxes are open, its write waits for one.
    QVERIFY(!e.holds_list() && !e.not_read_label()->isHidden());
    // Writing needs two things at once: a held list and permission through set_write_enabled(). A
    // new editor lacks the list, so only its write button is closed and the boxes stay usable.
    QVERIFY(!e.write_button()->isEnabled() && e.select_all_box()->isEnabled());
    e.set_read_enabled(false);
    QVERIFY(!e.read_button()->isEnabled());
    e.parameter_boxes()[0]->click();
    // isHidden() tells whether the label itself was hidden. isVisible() would be false either way,
    // because the editor is never shown on screen.
    QVERIFY(e.write_button()->isEnabled() && e.not_read_label()->isHidden());
    e.set_read_enabled(true);
    e.set_write_enabled(false);
    QVERIFY(e.read_button()->isEnabled());
    // Without write permission the boxes are locked along with the button, while reading stays
    // open: the two permissions do not affect each other.
    QVERIFY(!e.write_button()->isEnabled() && !e.select_all_box()->isEnabled());
    for (QCheckBox *box : e.parameter_boxes())
        QVERIFY(!box->isEnabled());
    // Disabled boxes still take and give lists.
    e.set_checked_obises(texts({"0.0.0.9.1.255"}));
    QCOMPARE(dotted(e.get_checked_obises_datetime()), QStringList{"0.0.0.9.1.255"});
    // Receiving a list makes it held but does not lift the missing permission; once that is
    // granted, the button opens with no further list.
    QVERIFY(!e.write_button()->isEnabled());
    e.set_write_enabled(true);
    QVERIFY(e.write_button()->isEnabled());
}

// Together the rows use each of the four editors and each of the four ways a list comes to be
// held.
void TestDisplayLists::not_read_until_held_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("how");
    // 0 a list read or a preset applied, 1 an empty list read, 2 a box ticked, 3 "Выбрать все".
    QTest::newRow("auto 1f, list read") << 0 << 0;
    QTest::newRow("auto 3f, empty list read") << 1 << 1;
    QTest::newRow("manual 1f, box ticked") << 2 << 2;
    QTest::newRow("manual 3f, select all") << 3 << 3;
    QTest::newRow("auto 3f, box ticked") << 1 << 2;
}

// A list the meter has not given says so and cannot be written; what the meter, a preset or
// the user gives it is held, and only then is it written.
void TestDisplayLists::not_read_until_held()
{
    QFETCH(int, kind);
    QFETCH(int, how);
    const std::unique_ptr<DisplayListEditor> e = make_editor(kind);
    QLabel *mark = e->not_read_label();
    QCOMPARE(mark->text(), QStringLiteral("не прочитано"));
    // An earlier meter's list is gone, and no box is left ticked.
    const QStringList table = table_of(*e);
    // Fills the list first so that show_not_read() has ticks, select-all and the held state to
    // take back.
    e->set_checked_obises(texts(table));
    QVERIFY(e->write_button()->isEnabled() && mark->isHidden());
    e->show_not_read();
    QCOMPARE(ticked(*e), 0);
    QVERIFY(!e->select_all_box()->isChecked());
    QVERIFY(!e->holds_list() && !mark->isHidden() && !e->write_button()->isEnabled());

    switch (how) {
    case 0: e->set_checked_obises(texts({table[0], table[1]})); break;
    // An empty list from the meter is still an answer: it counts as held and may be written,
    // unlike a list that was not read, though both show no ticks.
    case 1: e->set_checked_obises({}); break;
    case 2: e->parameter_boxes()[1]->click(); break;
    default: e->select_all_box()->click(); break;
    }
    QVERIFY(e->holds_list());
    QVERIFY(mark->isHidden());
    QVERIFY(e->write_button()->isEnabled());
    // Expected ticks by way: 2 codes from the list, 0 from the empty one, 1 clicked box, or the
    // whole table through select-all.
    QCOMPARE(ticked(*e), how == 0 ? 2 : how == 1 ? 0 : how == 2 ? 1 : int(table.size()));
}

void TestDisplayLists::group_getters()
{
    DisplayDataManualWgt_3f e;
    // The later billing code is handed in first; the getter still returns 1.0.1.18.0.255 before
    // 1.0.1.18.4.255.
    e.set_checked_obises(texts({"1.0.1.18.4.255", "1.0.1.18.0.255"}));
    const std::vector<OBIS> billing = e.get_checked_obises_billing();
    QCOMPARE(billing.size(), size_t(2));
    // One byte for each part of the code, so 18 becomes 12 in hex and 255 becomes ff.
    QCOMPARE(obis_to_bytes(billing[0]), QByteArray::fromHex("01000112" "00ff"));
    QCOMPARE(obis_to_bytes(billing[1]), QByteArray::fromHex("01000112" "04ff"));
    QVERIFY(e.get_checked_obises_info().empty());

    // Every code lands in its group, whatever the order handed in.
    const QStringList table = table_of(e);
    QStringList reversed(table.crbegin(), table.crend());
    e.set_checked_obises(texts(reversed));
    const size_t sizes[] = {e.get_checked_obises_info().size(), e.get_checked_obises_energy().size(),
                            e.get_checked_obises_instant().size(), e.get_checked_obises_phases().size(),
                            e.get_checked_obises_datetime().size(), e.get_checked_obises_quality().size(),
                            e.get_checked_obises_billing().size()};
    // The seven groups add up to 40, the size of the manual three-phase table, so no code is lost
    // or counted in two groups.
    const size_t expected[] = {4, 8, 6, 12, 2, 3, 5};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(sizes[i], expected[i]);
    DisplayDataManualWgt_1f m1;
    m1.set_all_checked(true);
    QCOMPARE(m1.get_checked_obises_instant().size(), size_t(7));
    QCOMPARE(m1.get_checked_obises_billing().size(), size_t(5));
    // set_all_checked() ticks the parameter boxes and leaves select-all off, unlike a full list
    // passed to set_checked_obises().
    QVERIFY(!m1.select_all_box()->isChecked());
}

void TestDisplayLists::containers_forward()
{
    MainWidgetDisplayData_3f c;
    QSignalSpy changed(&c, &MainWidgetDisplayData_3f::check_box_changed);
    QSignalSpy read_manual(&c, &MainWidgetDisplayData_3f::read_display_manual);
    QSignalSpy write_auto(&c, &MainWidgetDisplayData_3f::write_display_auto);
    // Ticking a box also makes the automatic list held. Without it the write button clicked below
    // would be disabled and send nothing.
    c.auto_editor()->parameter_boxes()[0]->setChecked(true);
    c.manual_editor()->parameter_boxes()[0]->setChecked(true);
    // Both editors feed the same signal of the container, one tick from each.
    QCOMPARE(changed.count(), 2);
    c.manual_editor()->read_button()->click();
    c.auto_editor()->write_button()->click();
    QCOMPARE(read_manual.count(), 1);
    QCOMPARE(write_auto.count(), 1);
    // One call on the container closes the write button of both editors.
    c.set_write_enabled(false);
    QVERIFY(!c.auto_editor()->write_button()->isEnabled() && !c.manual_editor()->write_button()->isEnabled());
}

void TestDisplayLists::page_phase_type()
{
    // Records the error box, so that the unknown type below can be checked without a window
    // waiting for an answer.
    ScriptedPrompt prompts;
    MainWidgetDisplayDataWgt page;
    QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget *>(page.container_3f()));
    page.set_type_phase_meter(METER_TYPE_UNKNOWN);
    QCOMPARE(prompts.messages(), QStringList{"Неизвестный тип ПУ"});
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(prompts.shown[0].icon, Prompt::Icon::Critical);
    QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget *>(page.container_3f()));

    QSignalSpy all_1f(&page, &MainWidgetDisplayDataWgt::write_all_1f);
    QSignalSpy all_3f(&page, &MainWidgetDisplayDataWgt::write_all_3f);
    page.write_all();
    // With an unknown phase type there is nothing to choose between the two signals, so
    // write_all() sends neither.
    QCOMPARE(all_1f.count() + all_3f.count(), 0);

    page.set_type_phase_meter(METER_TYPE_3PH);
    page.set_checked_obises_auto_3f(texts({"1.0.32.7.0.255"}));
    page.set_type_phase_meter(METER_TYPE_1PH);
    QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget *>(page.container_1f()));
    // Switching the phase type changes which container is shown; the list set for the three-phase
    // kind is still there.
    QCOMPARE(page.get_checked_obises_auto_3f().size(), size_t(1));
    page.presets_panel()->write_all_button()->click();
    QCOMPARE(all_1f.count(), 1);
    // Still the one box from the unknown type: changing to known types and writing raised no
    // other.
    QCOMPARE(prompts.shown.size(), 1);

    // The page's read signals come from the editors.
    QSignalSpy read_manual_1f(&page, &MainWidgetDisplayDataWgt::read_display_manual_1f);
    page.container_1f()->manual_editor()->read_button()->click();
    QCOMPARE(read_manual_1f.count(), 1);
}

void TestDisplayLists::page_preset_data()
{
    QCOMPARE(MainWidgetDisplayDataWgt::obises_to_variant_list({obis_from_string("1.0.1.8.0.255"), obis_from_string("0.0.96.1.0.255")}),
             texts({"1.0.1.8.0.255", "0.0.96.1.0.255"}));
    QCOMPARE(MainWidgetDisplayDataWgt::obises_to_variant_list({}).size(), 0);
    QCOMPARE(MainWidgetDisplayDataWgt::obises_to_variant_list({obis_from_string("1.0.1.8.0.255")}).first().userType(),
             int(QMetaType::QString));

    // The panel gets one entry keyed by the phase type, "manual" group after group: the file
    // holding exactly that is the one shown bold.
    const QString presets = dir.path() + "/meter_display_presets/";
    QDir().mkpath(presets);
    // The same two codes in both files, in opposite order. The page is filled in the swapped order
    // below but collects its codes group by group, so its data equals the first file and not the
    // second.
    const QVariantMap wanted{{"auto", QVariantList()}, {"manual", texts({"0.0.96.1.0.255", "1.0.1.18.0.255"})}};
    const QVariantMap swapped{{"auto", QVariantList()}, {"manual", texts({"1.0.1.18.0.255", "0.0.96.1.0.255"})}};
    QVERIFY(display_presets::write_preset(presets + "1ph_a.xml", METER_TYPE_1PH, wanted));
    QVERIFY(display_presets::write_preset(presets + "1ph_b.xml", METER_TYPE_1PH, swapped));
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_1PH);
    page.set_checked_obises_manual_1f(texts({"1.0.1.18.0.255", "0.0.96.1.0.255"}));
    // Setting a list from code is silent and starts no comparison, so the test asks for one
    // itself.
    page.check_equal_preset();
    QListWidget *list = page.presets_panel()->preset_list();
    QCOMPARE(list->count(), 2);
    // On the 0 to 99 scale 75 is the weight of QFont::Bold and 50 that of QFont::Normal, so the
    // first file is the match.
    QCOMPARE(list->item(0)->font().weight(), 75);
    QCOMPARE(list->item(1)->font().weight(), 50);
}

void TestDisplayLists::page_apply_preset()
{
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_3PH);
    // Ticks one code of the phases group and one of the date-time group, so that the preset below
    // has something to clear.
    page.set_checked_obises_manual_3f(texts({"1.0.31.7.0.255", "0.0.0.9.2.255"}));
    page.apply_preset_data({{"auto", texts({"1.0.32.7.0.255", "0.0.0.9.1.255"})}});
    QCOMPARE(dotted(page.get_checked_obises_auto_3f()), (QStringList{"1.0.32.7.0.255", "0.0.0.9.1.255"}));
    // A preset with no "manual" entry empties the manual list; it does not leave the old ticks
    // standing.
    QVERIFY(page.get_checked_obises_manual_3f_phases().empty() && page.get_checked_obises_manual_3f_datetime().empty());

    page.set_type_phase_meter(METER_TYPE_1PH);
    // With the single-phase kind shown, the preset goes to its editors. Neither automatic code is
    // in that table, so nothing is ticked there, while the manual list takes 1.0.1.8.0.255.
    page.apply_preset_data({{"auto", texts({"1.0.31.7.0.255", "1.0.32.7.0.255"})},
                            {"manual", texts({"1.0.31.7.0.255", "1.0.1.8.0.255"})}});
    QVERIFY(page.get_checked_obises_auto_1f().empty());
    QCOMPARE(dotted(page.get_checked_obises_manual_1f_energy()), QStringList{"1.0.1.8.0.255"});
    // Applying a preset starts no comparison; clearing the hidden page does, once per box.
    QSignalSpy compare(page.presets_panel(), &DisplayPresetsWgt::need_preset_data);
    page.apply_preset_data({{"manual", texts({"1.0.1.8.0.255"})}});
    QCOMPARE(compare.count(), 0);
    page.clear_checks_auto_3f();
    // The two boxes are the ones ticked by the first preset. The later single-phase presets left
    // the hidden three-phase lists alone, and each box cleared asks for one comparison.
    QCOMPARE(compare.count(), 2);
}

// A preset the user clicks fills both lists of the shown kind: both are held and can be written.
void TestDisplayLists::page_preset_holds_both_lists()
{
    const QString presets = dir.path() + "/meter_display_presets/";
    QDir().mkpath(presets);
    QVERIFY(display_presets::write_preset(presets + "3ph_p.xml", METER_TYPE_3PH,
                                          {{"auto", texts({"1.0.32.7.0.255", "0.0.0.9.1.255"})},
                                           {"manual", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})}}));
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_3PH);
    // Gives the kind that is not shown a list as well, so the checks after show_not_read() prove
    // that it reaches both kinds.
    page.set_checked_obises_auto_1f(texts({"1.0.12.7.0.255"}));
    page.show_not_read();
    QVERIFY(!page.lists_held(METER_TYPE_3PH) && !page.lists_held(METER_TYPE_1PH));
    QVERIFY(page.get_checked_obises_auto_1f().empty());
    for (DisplayListEditor *e : page.findChildren<DisplayListEditor *>())
        QCOMPARE(e->not_read_label()->text(), QStringLiteral("не прочитано"));
    QVERIFY(!page.write_enabled_3f());

    DisplayPresetsWgt *panel = page.presets_panel();
    // When the whole class runs, the single-phase files from page_preset_data() are still in the
    // folder. The count of 1 shows that the panel lists presets of the shown phase type only.
    QCOMPARE(panel->preset_list()->count(), 1);
    panel->preset_list()->setCurrentRow(0);
    // Calls the slot directly in place of a mouse click, after making the row current as a click
    // would.
    panel->preset_item_clicked(panel->preset_list()->item(0));
    QVERIFY(page.lists_held(METER_TYPE_3PH));
    QVERIFY(page.write_enabled_3f());
    QCOMPARE(page.get_checked_obises_manual_3f_energy().size(), size_t(1));
    // The other kind's lists are not this preset's.
    QVERIFY(!page.list_held(METER_TYPE_1PH, false) && !page.list_held(METER_TYPE_1PH, true));
    // An unknown type has no lists, so the answer is false and not that of the kind being shown.
    QVERIFY(!page.lists_held(METER_TYPE_UNKNOWN));
}

// The editors are widgets and need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestDisplayLists)
#include "test_display_lists.moc"
