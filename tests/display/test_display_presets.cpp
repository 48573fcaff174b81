// The display presets: the XML files in the preset folder, the panel and the name dialog,
// driven through the display configuration page.

#include "common/app_folder.h"
#include "common/scripted_dialog_runner.h"
#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/obis_texts.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected wherever a list has too few codes; add_refusals() and update_button_states() both
// compare the whole message with it.
const QString count_text = QStringLiteral(
    "Содержимое пресета должно содержать минимум 2 параметра для каждого типа переключения.");

// Keeps row order, so comparing the result also checks how the panel sorts its entries.
QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Scripts one run of the name dialog: type the name, then accept. The name is captured by value
// because the answer runs later, when the add button is clicked. The edit is found by object name,
// so renaming lePresetName in the dialog makes findChild() return null here.
ScriptedDialogRunner::Answer named(const QString &name)
{
    return [name](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("lePresetName"))->setText(name);
        return int(QDialog::Accepted);
    };
}

// Every file below root, relative to it.
QStringList files_below(const QString &root)
{
    QStringList out;
    // Hidden files are included so that a leftover temporary file with a leading dot would also
    // show up in the comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so the paths are sorted to keep comparisons stable.
    out.sort();
    return out;
}

// What a click on an entry does: the list makes it current, then the panel handles it.
void click(DisplayPresetsWgt *panel, int row)
{
    panel->preset_list()->setCurrentRow(row);
    panel->preset_item_clicked(panel->preset_list()->item(row));
}

} // namespace

// Each test function works on its own temporary application folder. Most build a page, choose the
// phase type so that the preset list is filled, and then drive the panel while ScriptedPrompt and
// ScriptedDialogRunner record messages and supply dialog answers.
class TestDisplayPresets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void file_format();
    void listing();
    void name_dialog();
    void add_refusals();
    void refused_names_data();
    void refused_names();
    void add_and_overwrite();
    void update_button_states();
    void click_and_delete();
    void unwritable_folder();

private:
    // Valid only between init() and cleanup(), because the path comes from dir.
    QString presets() const { return dir->path() + "/meter_display_presets"; }
    // A page of `type` with two automatic and two manual ticks.
    void tick(MainWidgetDisplayDataWgt &page, int extra = 0);

    // Declared before folder so that it is destroyed after it, the same order cleanup() uses.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScopedAppFolder> folder;
};

// QtTest calls this before each test function and before each data row, so every row of
// refused_names() also starts with an empty folder.
void TestDisplayPresets::init()
{
    dir = std::make_unique<QTemporaryDir>();
    folder = std::make_unique<ScopedAppFolder>(dir->path());
}

// The folder object was built on the path of dir, so it goes first; resetting dir then deletes the
// directory with its contents.
void TestDisplayPresets::cleanup()
{
    folder.reset();
    dir.reset();
}

// Picks the setters by the page's current phase type, so set_type_phase_meter() has to come first;
// any type other than 1PH goes to the three-phase lists. Two codes per list is the smallest number
// the panel accepts. A non-zero extra adds one automatic code, so tick(page, 1) gives three
// automatic and two manual.
void TestDisplayPresets::tick(MainWidgetDisplayDataWgt &page, int extra)
{
    QStringList automatic{"0.0.96.1.0.255", "1.0.1.8.0.255"};
    if (extra)
        automatic << "0.0.0.9.1.255";
    if (page.type_phase_meter() == METER_TYPE_1PH) {
        page.set_checked_obises_auto_1f(texts(automatic));
        page.set_checked_obises_manual_1f(texts({"1.0.1.8.0.255", "1.0.1.18.0.255"}));
    } else {
        page.set_checked_obises_auto_3f(texts(automatic));
        page.set_checked_obises_manual_3f(texts({"1.0.1.8.0.255", "1.0.1.18.0.255"}));
    }
}

void TestDisplayPresets::file_format()
{
    const QVariantMap content{{"auto", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})},
                              {"manual", texts({"1.0.1.8.0.255", "1.0.1.18.0.255"})}};
    // Compared byte for byte, so the doctype line, the one-space indentation, the order of the
    // elements and the final newline are all part of the format.
    const QByteArray expected = "<!DOCTYPE display_preset>\n"
                                "<preset>\n"
                                " <meter_params meter_type=\"3ph\"/>\n"
                                " <checked_obises_auto>\n"
                                "  <obis>0.0.96.1.0.255</obis>\n"
                                "  <obis>1.0.1.8.0.255</obis>\n"
                                " </checked_obises_auto>\n"
                                " <checked_obises_manual>\n"
                                "  <obis>1.0.1.8.0.255</obis>\n"
                                "  <obis>1.0.1.18.0.255</obis>\n"
                                " </checked_obises_manual>\n"
                                "</preset>\n";
    // No page is built in this test, and it is the page that creates the folder, as listing()
    // checks.
    QDir().mkpath(presets());
    const QString path = presets() + "/3ph_x.xml";
    QVERIFY(display_presets::write_preset(path, METER_TYPE_3PH, content));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(display_presets::read_preset(path), content);
    // No temporary file stays behind.
    QCOMPARE(QDir(presets()).entryList(QDir::Files | QDir::Hidden), QStringList{"3ph_x.xml"});

    // Any child names, any depth; a missing list gives the empty content.
    QFile odd(presets() + "/odd.xml");
    QVERIFY(odd.open(QIODevice::WriteOnly));
    // The automatic list sits one level deeper and its codes are in a and b instead of obis, yet
    // both are read in document order. The manual list is present but has no children, which gives
    // an empty list under its key, not an empty map.
    odd.write("<preset><x><checked_obises_auto><a>1</a><b>2</b></checked_obises_auto></x>"
              "<checked_obises_manual/></preset>");
    odd.close();
    QCOMPARE(display_presets::read_preset(odd.fileName()),
             (QVariantMap{{"auto", texts({"1", "2"})}, {"manual", QVariantList()}}));
    QVERIFY(odd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Here the manual element is absent altogether. That empties the whole result, although the
    // automatic element exists; a file that does not exist reads the same way.
    odd.write("<preset><checked_obises_auto/></preset>");
    odd.close();
    QVERIFY(display_presets::read_preset(odd.fileName()).isEmpty());
    QVERIFY(display_presets::read_preset(presets() + "/missing.xml").isEmpty());
}

void TestDisplayPresets::listing()
{
    // The folder must be absent before the page is built and present afterwards, which shows that
    // building the page creates it.
    QVERIFY(!QDir(presets()).exists());
    MainWidgetDisplayDataWgt page;
    QVERIFY(QDir(presets()).exists());
    const QVariantMap some{{"auto", texts({"1"})}, {"manual", texts({"2"})}};
    struct File { const char *name; Meter_type type; };
    // The names disagree with the stored types on purpose: 1ph_X.xml is written as three-phase and
    // must be listed there, so the meter_type attribute decides and not the prefix. 3ph_b is
    // written before 3ph_A to show that the list is sorted, and u.XML has an upper-case extension.
    for (const File &f : {File{"3ph_b.xml", METER_TYPE_3PH}, File{"3ph_A.xml", METER_TYPE_3PH},
                          File{"1ph_B.xml", METER_TYPE_1PH}, File{"1ph_X.xml", METER_TYPE_3PH},
                          File{"u.XML", METER_TYPE_UNKNOWN}})
        QVERIFY(display_presets::write_preset(presets() + "/" + f.name, f.type, some));
    // QVERIFY returns only from the lambda when it fails: the failure is recorded, but the test
    // function carries on.
    auto raw = [this](const char *name, const QByteArray &body) {
        QFile file(presets() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
    };
    // Four bodies without a usable type. A meter_params element with a missing or unknown
    // meter_type puts the file under the unknown type; the unclosed document and the one without
    // meter_params are listed under no type.
    raw("none.xml", "<preset><meter_params/></preset>");
    raw("other.xml", "<preset><meter_params meter_type=\"2ph\"/></preset>");
    raw("broken.xml", "<preset><meter_params meter_type=\"3ph\">");
    raw("no_params.xml", "<preset/>");
    // The files exist by now, but the list is only filled when a phase type is set.
    QCOMPARE(page.presets_panel()->preset_list()->count(), 0);
    page.set_type_phase_meter(METER_TYPE_3PH);
    QCOMPARE(entries(page.presets_panel()->preset_list()), (QStringList{"1ph_X", "3ph_A", "3ph_b"}));
    page.set_type_phase_meter(METER_TYPE_1PH);
    QCOMPARE(entries(page.presets_panel()->preset_list()), QStringList{"1ph_B"});
    ScriptedPrompt prompts;
    page.set_type_phase_meter(METER_TYPE_UNKNOWN);
    // Two hand-written files join u, which was saved with the unknown type; broken and no_params
    // stay out here too.
    QCOMPARE(entries(page.presets_panel()->preset_list()), (QStringList{"none", "other", "u"}));
}

void TestDisplayPresets::name_dialog()
{
    DisplayPresetNameDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Имя пресета"));
    QCOMPARE(dlg.objectName(), QStringLiteral("DisplayPresetNameDlg"));
    // Equal minimum and maximum sizes fix the dialog at 250 by 72.
    QCOMPARE(dlg.minimumSize(), QSize(250, 72));
    QCOMPARE(dlg.maximumSize(), QSize(250, 72));
    QCOMPARE(dlg.windowModality(), Qt::ApplicationModal);
    // Text placed in the edit before show() must not come back as the name, so a reused dialog
    // starts empty.
    dlg.name_edit()->setText("old");
    dlg.show();
    QVERIFY(dlg.preset_name().isEmpty());
}

void TestDisplayPresets::add_refusals()
{
    ScriptedPrompt prompts;
    ScriptedDialogRunner dialogs;
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_3PH);
    DisplayPresetsWgt *panel = page.presets_panel();
    // One automatic code: the message, no dialog.
    page.set_checked_obises_auto_3f(texts({"0.0.96.1.0.255"}));
    // Three manual codes bring the total to four, and the click is still refused: the minimum of
    // two applies to each list separately.
    page.set_checked_obises_manual_3f(texts({"1.0.1.8.0.255", "1.0.1.8.1.255", "1.0.1.8.2.255"}));
    panel->add_button()->click();
    QCOMPARE(prompts.messages(), QStringList{count_text});
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Ошибка числа параметров"));
    QVERIFY(dialogs.shown.isEmpty());
    // "Обновить пресет" with too few codes overwrites nothing; "+" after more ticks adds.
    tick(page);
    // One click uses up all three answers. An empty name and a name with "*" each raise a message
    // and open the dialog again, and the rejection ends the loop without a file or an entry. Hence
    // two messages but three dialogs.
    dialogs.answer(named(""));
    dialogs.answer(named("a*b"));
    dialogs.answer_rejected();
    prompts.clear();
    panel->add_button()->click();
    QCOMPARE(prompts.messages(), (QStringList{"Имя не должно быть пустым.", "Имя не должно содержать символ \"*\"."}));
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.titles.last(), QStringLiteral("Имя пресета"));
    QCOMPARE(files_below(presets()), QStringList());
    QCOMPARE(panel->preset_list()->count(), 0);
}

void TestDisplayPresets::refused_names_data()
{
    // The second column is the character the message must quote. For "../x" that is the slash,
    // because dots are allowed, as "Зима.1" in add_and_overwrite() shows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dots and slash") << "../x" << "/";
    QTest::newRow("slash") << "a/b" << "/";
    QTest::newRow("backslash") << "a\\b" << "\\";
    QTest::newRow("colon") << "a:b" << ":";
    QTest::newRow("tab") << "a\tb" << "\t";
    QTest::newRow("question") << "a?" << "?";
    QTest::newRow("quote") << "a\"" << "\"";
}

void TestDisplayPresets::refused_names()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    ScriptedPrompt prompts;
    ScriptedDialogRunner dialogs;
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_3PH);
    tick(page);
    dialogs.answer(named(name));
    // The refused name brings the dialog up a second time, and this rejection closes it.
    dialogs.answer_rejected();
    page.presets_panel()->add_button()->click();
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Имя не должно содержать символ \"%1\".").arg(shown)});
    QCOMPARE(prompts.shown[0].icon, Prompt::Icon::Critical);
    QCOMPARE(dialogs.shown.size(), 2);
    // Searches the whole temporary directory instead of only presets(), so a file written outside
    // the preset folder would be noticed as well.
    QCOMPARE(files_below(dir->path()), QStringList());
}

void TestDisplayPresets::add_and_overwrite()
{
    ScriptedPrompt prompts;
    ScriptedDialogRunner dialogs;
    MainWidgetDisplayDataWgt page;
    page.set_type_phase_meter(METER_TYPE_1PH);
    DisplayPresetsWgt *panel = page.presets_panel();
    tick(page);
    // The dot checks that only the .xml extension is cut off for the entry: the file
    // 1ph_Зима.1.xml is listed as 1ph_Зима.1. The phase prefix is added by the panel.
    dialogs.answer(named("Зима.1"));
    panel->add_button()->click();
    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(files_below(presets()), QStringList{"1ph_Зима.1.xml"});
    QCOMPARE(entries(panel->preset_list()), QStringList{"1ph_Зима.1"});
    // 75 is QFont::Bold and 50 is QFont::Normal on the weight scale used here. Bold marks the
    // preset that matches the current ticks.
    QCOMPARE(panel->preset_list()->currentItem()->font().weight(), 75);
    QCOMPARE(display_presets::read_preset(presets() + "/1ph_Зима.1.xml"),
             (QVariantMap{{"auto", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})},
                          {"manual", texts({"1.0.1.8.0.255", "1.0.1.18.0.255"})}}));
    // Setting the same type again must still give one entry, neither lost nor doubled.
    page.set_type_phase_meter(METER_TYPE_1PH);
    QCOMPARE(entries(panel->preset_list()), QStringList{"1ph_Зима.1"});

    // Another preset, then the first name again: the file is overwritten, the list stays.
    tick(page, 1);
    dialogs.answer(named("Лето"));
    panel->add_button()->click();
    QCOMPARE(entries(panel->preset_list()), (QStringList{"1ph_Зима.1", "1ph_Лето"}));
    QCOMPARE(panel->preset_list()->item(0)->font().weight(), 50);
    QCOMPARE(panel->preset_list()->item(1)->font().weight(), 75);
    dialogs.answer(named("Зима.1"));
    panel->add_button()->click();
    QCOMPARE(entries(panel->preset_list()), (QStringList{"1ph_Зима.1", "1ph_Лето"}));
    // Overwriting does not move the mark: row 0 stays normal although its file now holds the
    // current ticks.
    QCOMPARE(panel->preset_list()->item(0)->font().weight(), 50);
    // The first preset had two automatic codes and the second three, so equal contents prove that
    // the first file was rewritten.
    QCOMPARE(display_presets::read_preset(presets() + "/1ph_Зима.1.xml"),
             display_presets::read_preset(presets() + "/1ph_Лето.xml"));
}

void TestDisplayPresets::update_button_states()
{
    ScriptedPrompt prompts;
    MainWidgetDisplayDataWgt page;
    QDir().mkpath(presets());
    const QVariantMap a{{"auto", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})},
                        {"manual", texts({"1.0.1.8.0.255", "1.0.1.18.0.255"})}};
    QVERIFY(display_presets::write_preset(presets() + "/3ph_a.xml", METER_TYPE_3PH, a));
    page.set_type_phase_meter(METER_TYPE_3PH);
    DisplayPresetsWgt *panel = page.presets_panel();
    QListWidget *list = panel->preset_list();
    QPushButton *update = panel->update_button();
    // Filling the list selects no preset to update, so the button starts disabled.
    QVERIFY(!update->isEnabled());

    // A click applies the preset and marks it.
    click(panel, 0);
    QCOMPARE(page.get_checked_obises_auto_3f().size(), size_t(2));
    QCOMPARE(list->item(0)->font().weight(), 75);
    QVERIFY(!update->isEnabled());

    // A tick that makes the lists differ enables it; ticking back disables it.
    QCheckBox *box = page.container_3f()->auto_editor()->parameter_boxes().last();
    box->setChecked(true);
    QVERIFY(update->isEnabled());
    QCOMPARE(list->item(0)->font().weight(), 50);
    box->setChecked(false);
    QVERIFY(!update->isEnabled());
    QCOMPARE(list->item(0)->font().weight(), 75);

    // An update writes the current ticks and disables the button.
    box->setChecked(true);
    update->click();
    QVERIFY(!update->isEnabled());
    // The two codes of the preset plus the box ticked above make three.
    QCOMPARE(display_presets::read_preset(presets() + "/3ph_a.xml").value("auto").toList().size(), 3);
    QCOMPARE(list->item(0)->font().weight(), 75);

    // After an exchange whose lists differ the button stays disabled; a tick then enables it.
    tick(page);
    // tick() puts the automatic list back to two codes while the file now holds three. This check
    // takes the bold mark away but must not enable the button; only a change to a box does that.
    page.check_equal_preset();
    QVERIFY(!update->isEnabled());
    QCOMPARE(list->item(0)->font().weight(), 50);
    page.container_3f()->manual_editor()->parameter_boxes().first()->setChecked(true);
    QVERIFY(update->isEnabled());
    QVERIFY(prompts.shown.isEmpty());

    // Phase type 0 delivers no codes: both buttons only show the count message.
    ScriptedDialogRunner dialogs;
    page.set_type_phase_meter(METER_TYPE_UNKNOWN);
    // Drops anything the change of type may have raised, so the two messages below come from the
    // two calls that follow.
    prompts.clear();
    panel->add_button()->click();
    // Called directly because click() does nothing on a disabled button, and the count check has
    // to be reached either way.
    panel->update_current_preset();
    QCOMPARE(prompts.messages(), (QStringList{count_text, count_text}));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestDisplayPresets::click_and_delete()
{
    MainWidgetDisplayDataWgt page;
    page.resize(900, 700);
    page.show();
    // The menu checks below use item rectangles and global positions, so the window has to be laid
    // out and on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QVariantMap a{{"auto", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})},
                        {"manual", texts({"1.0.1.8.0.255", "1.0.1.18.0.255"})}};
    QVariantMap reordered = a;
    // Same codes as in the first preset, only swapped; everything that differs between the two
    // entries below comes from order.
    reordered["auto"] = texts({"1.0.1.8.0.255", "0.0.96.1.0.255"});
    QVERIFY(display_presets::write_preset(presets() + "/3ph_a.xml", METER_TYPE_3PH, a));
    QVERIFY(display_presets::write_preset(presets() + "/3ph_r.xml", METER_TYPE_3PH, reordered));
    page.set_type_phase_meter(METER_TYPE_3PH);
    DisplayPresetsWgt *panel = page.presets_panel();
    QListWidget *list = panel->preset_list();

    // Another order applies the same ticks, but is not bold after the next tick change.
    click(panel, 1);
    QCOMPARE(page.get_checked_obises_auto_3f().size(), size_t(2));
    QCOMPARE(list->item(1)->font().weight(), 75);
    // Ticking and unticking leaves the selection as it was but makes the panel compare again. The
    // ticks now match 3ph_a and not 3ph_r, so the comparison depends on the order of the codes.
    page.container_3f()->auto_editor()->parameter_boxes().last()->setChecked(true);
    page.container_3f()->auto_editor()->parameter_boxes().last()->setChecked(false);
    QCOMPARE(list->item(0)->font().weight(), 75);
    QCOMPARE(list->item(1)->font().weight(), 50);

    // A file deleted outside: the click unticks both lists.
    QFile::remove(presets() + "/3ph_r.xml");
    click(panel, 1);
    QVERIFY(page.get_checked_obises_auto_3f().empty() && page.get_checked_obises_manual_3f_energy().empty());

    // The context menu: closing it keeps the entry, "Удалить" removes file and entry.
    QPoint asked_at;
    bool choose = false;
    // Takes the place of the real menu: it records where the menu would open and returns whether
    // "Удалить" was chosen. It refers to local variables, so it must not run after this function
    // returns.
    panel->menu_runner = [&](const QPoint &global) {
        asked_at = global;
        return choose;
    };
    // The rectangle is in viewport coordinates, which is what the slot expects; the panel converts
    // the point to global ones for the menu.
    const QPoint on_first = list->visualItemRect(list->item(0)).center();
    panel->slotCustomMenuRequested(on_first);
    QCOMPARE(asked_at, list->viewport()->mapToGlobal(on_first));
    QCOMPARE(list->count(), 2);
    choose = true;
    panel->slotCustomMenuRequested(on_first);
    QCOMPARE(entries(list), QStringList{"3ph_r"});
    QVERIFY(!QFile::exists(presets() + "/3ph_a.xml"));
    // A file that cannot be deleted keeps its entry; a click beside the entries does nothing.
    panel->slotCustomMenuRequested(list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->count(), 1);
    // Cleared so that a point still null after the next call proves the menu was never opened. The
    // click lands two pixels above the bottom of the viewport, well below the single remaining
    // entry.
    asked_at = {};
    panel->slotCustomMenuRequested(QPoint(5, list->viewport()->height() - 2));
    QCOMPARE(asked_at, QPoint());
}

void TestDisplayPresets::unwritable_folder()
{
    ScriptedPrompt prompts;
    ScriptedDialogRunner dialogs;
    MainWidgetDisplayDataWgt page;
    const QVariantMap a{{"auto", texts({"0.0.96.1.0.255", "1.0.1.8.0.255"})},
                        {"manual", texts({"1.0.1.8.0.255", "1.0.1.18.0.255"})}};
    QVERIFY(display_presets::write_preset(presets() + "/3ph_a.xml", METER_TYPE_3PH, a));
    page.set_type_phase_meter(METER_TYPE_3PH);
    DisplayPresetsWgt *panel = page.presets_panel();
    click(panel, 0);
    // Three automatic codes against two in the file, so an update that got through would show in
    // the read-back below.
    page.set_checked_obises_auto_3f(texts({"0.0.96.1.0.255", "1.0.1.8.0.255", "0.0.0.9.1.255"}));

    // QTemporaryDir creates its directory for the owner alone. Others need read and search rights
    // here to reach the preset folder, which then loses its write permission.
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(presets(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // On Unix, permission bits do not stop root, so the missing write bit alone would not make
        // the writes fail in a run as root. The block limits the guard to the two attempts.
        UnprivilegedFiles as_nobody;
        dialogs.answer(named("new"));
        panel->add_button()->click();
        panel->update_current_preset();
    }
    // Restored before the checks, because a failing QCOMPARE leaves the function at once and
    // cleanup() could then not delete the files inside.
    QFile::setPermissions(presets(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString box = QStringLiteral("Не удалось записать файл пресета ");
    QCOMPARE(prompts.messages(), (QStringList{box + "3ph_new.xml", box + "3ph_a.xml"}));
    QCOMPARE(prompts.shown[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(prompts.shown[0].icon, Prompt::Icon::Critical);
    QCOMPARE(entries(panel->preset_list()), QStringList{"3ph_a"});
    // A failed update must leave the old preset complete, and the next check shows that no partial
    // or hidden temporary file remains.
    QCOMPARE(display_presets::read_preset(presets() + "/3ph_a.xml"), a);
    QCOMPARE(files_below(presets()), QStringList{"3ph_a.xml"});
}

// The widgets need the QApplication this macro creates. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDisplayPresets)
#include "test_display_presets.moc"
