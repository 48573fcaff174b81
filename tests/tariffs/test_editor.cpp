/*
 * Drives a real TariffViewerWgt through its day profiles, season tabs and special days, and checks
 * the tables, tab titles and exported maps that result. Dialogs and message boxes are answered by
 * ScriptedDialogRunner and ScriptedPrompt, which also record what was shown. A new editor starts
 * with one blank placeholder tab, so season indexes are one higher until remove_placeholder() is
 * called. Week and special day rows carry the hours of a day profile, so many checks compare them
 * with the profile they name.
 */
#include "tariff_fixture.h"

#include "common/scripted_dialog_runner.h"
#include "common/scripted_prompt.h"
#include "common/spin_box_delegate.h"
#include "tariffs/season_dialogs.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

QStringList tab_titles(const TariffViewerWgt &editor)
{
    QStringList titles;
    for (int i = 0; i < editor.season_tabs()->count(); ++i)
        titles << editor.season_tabs()->tabText(i);
    return titles;
}

// An answer that fills the season dialog and accepts it.
ScriptedDialogRunner::Answer season_answer(const QStringList &fields, const QDate &date)
{
    // The answer runs later, while the dialog is open, so the fields and the date are captured by
    // value.
    return [fields, date](QDialog &dialog) {
        auto *season = qobject_cast<Dialog_insert_date_season *>(&dialog);
        if (!season)
            return int(QDialog::Rejected);
        const QList<QLineEdit *> edits = season->form()->day_fields();
        // The fields run from Monday to Sunday. QList::value() gives an empty string past the end,
        // so a short list leaves the remaining days blank.
        for (int i = 0; i < edits.size(); ++i)
            edits.at(i)->setText(fields.value(i));
        season->form()->calendarWidget->setSelectedDate(date);
        return int(QDialog::Accepted);
    };
}

// Works like season_answer(), with one number field instead of seven. The number goes in as text,
// so values the editor must refuse, such as 65, can be tried too.
ScriptedDialogRunner::Answer special_answer(const QString &number, const QDate &date)
{
    return [number, date](QDialog &dialog) {
        auto *special = qobject_cast<Dialog_date_spec *>(&dialog);
        if (!special)
            return int(QDialog::Rejected);
        special->form()->lineEdit_number_day_profile->setText(number);
        special->form()->calendarWidget->setSelectedDate(date);
        return int(QDialog::Accepted);
    };
}

// Item views take mouse events on their viewport, and visualRect() is in viewport coordinates. The
// cell has to be laid out first, which is why the tests that click show the editor and wait for
// it.
void click(QTableView *view, const QModelIndex &index)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

} // namespace

class TestTariffEditor : public QObject
{
    Q_OBJECT
private slots:

    void fresh_editor_has_the_placeholder_tab();
    void removing_a_middle_season_moves_the_later_ones_down();
    void removing_the_last_season_shows_the_one_before();
    void season_dialog_paths();
    void duplicate_dates_are_refused();
    void special_day_dialog_paths();
    void week_cell_edits_take_an_existing_profile();
    void special_day_cell_edits();
    void deleting_a_profile_in_use_is_refused();
    void clicks_in_the_day_view_step_tariffs_everywhere();
    void duplicate_profile_number_shows_its_dialog();
    void at_most_64_seasons();
};

void TestTariffEditor::fresh_editor_has_the_placeholder_tab()
{
    TariffViewerWgt editor;
    QCOMPARE(tab_titles(editor), QStringList{" "});
    QCOMPARE(editor.week_model(0)->rowCount(), 0);
    // isVisibleTo() asks whether the view would show if its tab page did, so the check works
    // although the editor itself is never shown.
    QVERIFY(!editor.week_view(0)->isVisibleTo(editor.season_tabs()->widget(0)));
    QCOMPARE(editor.version(), Version_Communication_Soft{});
    QVERIFY(!editor.is_optimize_exchange());
    auto *scroll = editor.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCOMPARE(scroll->widget()->minimumSize(), QSize(1600, 1200));
    for (QTableView *view : {editor.day_view(), editor.special_day_view()})
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(editor.day_view()->isSortingEnabled());
    QVERIFY(qobject_cast<SpinBoxDelegate *>(editor.day_view()->itemDelegateForColumn(0)));
    QVERIFY(qobject_cast<SpinBoxDelegate *>(editor.special_day_view()->itemDelegateForColumn(1)));

    // The placeholder is no season: a fresh editor gives no week and no season to write.
    editor.append_day_profile();
    // A day profile exists by now, so the empty maps are due to the placeholder and not to a lack
    // of profiles.
    QCOMPARE(editor.weeks_to_map(), QVariantMap());
    QCOMPARE(editor.seasons_to_map(), QVariantMap());

    add_season(editor, QDate(2024, 1, 1), 1);
    QCOMPARE(tab_titles(editor), (QStringList{" ", "01.01"}));
    // Index 1 is the new season, as the placeholder still holds 0. Week rows stand for Monday to
    // Sunday, so they must not be sortable.
    QVERIFY(!editor.week_view(1)->isSortingEnabled());
    QVERIFY(qobject_cast<SpinBoxDelegate *>(editor.week_view(1)->itemDelegateForColumn(0)));
    remove_placeholder(editor);
    QCOMPARE(tab_titles(editor), QStringList{"01.01"});
    // Exported profiles are counted from 0: a week made of profile 1 is written as seven zeros.
    QCOMPARE(editor.weeks_to_map(), (QVariantMap{{"0", QVariantList{0, 0, 0, 0, 0, 0, 0}}}));
}

void TestTariffEditor::removing_a_middle_season_moves_the_later_ones_down()
{
    TariffViewerWgt editor;
    // Profile n has tariff n in all 24 hours, so an hour cell shows which profile its row was
    // copied from.
    for (int tariff = 1; tariff <= 3; ++tariff)
        add_day_profile(editor, QVector<int>(24, tariff));
    add_season(editor, QDate(2024, 1, 1), 1);
    add_season(editor, QDate(2024, 4, 1), 2);
    add_season(editor, QDate(2024, 10, 1), QVector<int>{3, 3, 3, 3, 3, 1, 1});
    remove_placeholder(editor);
    QCOMPARE(tab_titles(editor), (QStringList{"01.01", "01.04", "01.10"}));

    editor.season_tabs()->setCurrentIndex(1);
    editor.remove_current_season();
    QCOMPARE(tab_titles(editor), (QStringList{"01.01", "01.10"}));
    QCOMPARE(editor.season_tabs()->count(), 2);
    QCOMPARE(column0(*editor.week_model(1)), (QVector<int>{3, 3, 3, 3, 3, 1, 1}));
    // Column 5 is hour 4. Tariff 3 there shows that the hours moved down together with the profile
    // numbers.
    QCOMPARE(editor.week_model(1)->index(0, 5).data().toInt(), 3);
    QCOMPARE(editor.weeks_to_map().value("1").toList(), (QVariantList{2, 2, 2, 2, 2, 0, 0}));
    // A season key is month * 100 + day, so 1 January gives 101 and 1 October gives 1001. The
    // value is the index of the week, which is 1 for October now that April is gone.
    QCOMPARE(editor.seasons_to_map(), (QVariantMap{{"101", 0}, {"1001", 1}}));
    QCOMPARE(editor.season_tabs()->currentIndex(), 1);
}

void TestTariffEditor::removing_the_last_season_shows_the_one_before()
{
    TariffViewerWgt editor;
    add_day_profile(editor, QVector<int>(24, 1));
    add_season(editor, QDate(2024, 1, 1), 1);
    add_season(editor, QDate(2024, 5, 1), 1);
    // With the placeholder at 0, the May season is at 2. Removing it leaves no tab at that index,
    // so the selection has to fall back to 1.
    editor.season_tabs()->setCurrentIndex(2);
    editor.remove_current_season();
    QCOMPARE(tab_titles(editor), (QStringList{" ", "01.01"}));
    QCOMPARE(editor.season_tabs()->currentIndex(), 1);
    ScriptedPrompt boxes;
    editor.remove_current_season();
    editor.remove_current_season(); // the last tab stays
    QCOMPARE(tab_titles(editor), QStringList{" "});
    QCOMPARE(boxes.messages(), QStringList()); // the placeholder is no season

    // The only season stays, and the editor says why.
    add_season(editor, QDate(2024, 5, 1), 1);
    // Without the placeholder the season is the only tab. This refusal comes with a message,
    // unlike the silent one above.
    remove_placeholder(editor);
    editor.remove_current_season();
    QCOMPARE(tab_titles(editor), QStringList{"01.05"});
    QCOMPARE(boxes.messages(),
             QStringList{"Сезон 01.05 не удалён: в тарифном расписании должен остаться хотя бы "
                         "один сезон. Добавьте другой сезон, затем удалите этот."});
}

void TestTariffEditor::season_dialog_paths()
{
    TariffViewerWgt editor;
    for (int i = 0; i < 4; ++i)
        editor.append_day_profile();
    ScriptedPrompt boxes;
    ScriptedDialogRunner dialogs;

    // Sunday names profile 5 of 1..4: the error, then the season dialog again.
    dialogs.answer(season_answer({"1", "2", "3", "4", "1", "2", "5"}, QDate(2024, 3, 1)));
    // The error dialog uses up an answer of its own. Without this entry it would take the one
    // meant for the reopened season dialog.
    dialogs.answer_rejected();
    dialogs.answer(season_answer({"1", "2", "3", "4", "1", "2", "3"}, QDate(2024, 3, 1)));
    editor.append_season();
    QCOMPARE(dialogs.shown, (QStringList{"Dialog_insert_date_season", "Dialog_error_profils_seasons",
                                         "Dialog_insert_date_season"}));
    QCOMPARE(tab_titles(editor), (QStringList{" ", "01.03"}));
    QCOMPARE(column0(*editor.week_model(1)), (QVector<int>{1, 2, 3, 4, 1, 2, 3}));

    // An empty field: the information box, nothing added.
    dialogs.shown.clear();
    dialogs.answer(season_answer({"1", "2", "3", "", "1", "2", "3"}, QDate(2024, 6, 1)));
    editor.append_season();
    QCOMPARE(boxes.messages(), QStringList{"Поля не должны быть пустыми. Существующих профилей "
                                           "может быть не более 64."});
    QCOMPARE(boxes.shown.first().title, QStringLiteral("Информация"));
    // Cancelled: nothing.
    editor.append_season();
    // The two dialogs are the one with the empty field and the cancelled one. An empty field
    // therefore does not reopen the season dialog, as an unknown profile does.
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(editor.season_tabs()->count(), 2);
    QCOMPARE(boxes.shown.size(), 1);

    // Without any day profile the season is refused the same way.
    TariffViewerWgt empty;
    dialogs.shown.clear();
    // Only the first of the three dialogs has an answer. The error dialog and the reopened season
    // dialog go unanswered, and the call still returns with no season added.
    dialogs.answer(season_answer({"1", "1", "1", "1", "1", "1", "1"}, QDate(2024, 6, 1)));
    empty.append_season();
    QCOMPARE(dialogs.shown, (QStringList{"Dialog_insert_date_season", "Dialog_error_profils_seasons",
                                         "Dialog_insert_date_season"}));
    QCOMPARE(empty.season_tabs()->count(), 1);
}

void TestTariffEditor::duplicate_dates_are_refused()
{
    TariffViewerWgt editor;
    editor.append_day_profile();
    ScriptedDialogRunner dialogs;
    add_season(editor, QDate(2024, 3, 1), 1);
    add_season(editor, QDate(2025, 3, 1), 1); // another year, the same "dd.MM"
    QCOMPARE(dialogs.shown, QStringList{"Dialog_err_date_spec"});
    QCOMPARE(dialogs.titles, QStringList{"Ошибка"});
    QCOMPARE(editor.season_tabs()->count(), 2);

    editor.add_special_day(1, QDate(2024, 1, 7));
    editor.add_special_day(1, QDate(2024, 1, 7));
    // The list was not cleared, so its first entry is still the one from the season.
    QCOMPARE(dialogs.shown, (QStringList{"Dialog_err_date_spec", "Dialog_err_date_spec"}));
    QCOMPARE(editor.special_day_model()->count(), 1);
}

void TestTariffEditor::special_day_dialog_paths()
{
    TariffViewerWgt editor;
    add_day_profile(editor, two_tariffs(2, 23, 7, 1));
    ScriptedPrompt boxes;
    ScriptedDialogRunner dialogs;
    dialogs.answer(special_answer("1", QDate(2024, 1, 7)));
    dialogs.answer(special_answer("65", QDate(2024, 1, 8))); // stands, but is not acceptable
    dialogs.answer(special_answer("3", QDate(2024, 1, 9)));  // no such profile
    for (int i = 0; i < 4; ++i) // the fourth run is cancelled
        editor.ask_new_special_day();
    // Four runs give five entries: the unknown profile 3 opens an error dialog, while 65 leads to
    // a message box, which ScriptedPrompt records. Neither refusal reopens the entry dialog.
    QCOMPARE(dialogs.shown, (QStringList{"Dialog_date_spec", "Dialog_date_spec", "Dialog_date_spec",
                                         "Dialog_err_profil_spec", "Dialog_date_spec"}));
    QCOMPARE(boxes.messages(), QStringList{"Поле не должно быть пустым. Существующих профилей "
                                           "может быть не более 64."});
    TModel_special *special = editor.special_day_model();
    QCOMPARE(special->count(), 1);
    QCOMPARE(special->date_at(0), QStringLiteral("07.01"));
    QCOMPARE(special->index(0, 1).data().toInt(), 1);
    // A special day row starts with the date and the profile number, so hour h is in column 2 + h.
    QCOMPARE(special->index(0, 2 + 23).data().toInt(), 2);
    QCOMPARE(special->index(0, 2 + 12).data().toInt(), 1);
}

void TestTariffEditor::week_cell_edits_take_an_existing_profile()
{
    TariffViewerWgt editor;
    add_day_profile(editor, QVector<int>(24, 1));
    add_day_profile(editor, QVector<int>(24, 3));
    add_season(editor, QDate(2024, 1, 1), 1);
    add_season(editor, QDate(2024, 6, 1), 1);
    remove_placeholder(editor);
    TModel_s *week = editor.week_model(1);
    editor.season_tabs()->setCurrentIndex(1);

    week->setData(week->index(0, 0), 9); // no profile 9: Monday keeps its profile
    // The whole row is compared, so a refused edit may change neither the number nor the hours.
    QCOMPARE(week->rows().at(0), editor.day_model()->get_row(0));
    week->setData(week->index(0, 0), 2);
    QCOMPARE(week->index(0, 0).data(), QVariant(2));
    // Taking profile 2 replaces the hours as well: column 12, which is hour 11, goes from tariff 1
    // to 3.
    QCOMPARE(week->index(0, 12).data().toInt(), 3);
    QCOMPARE(column0(*editor.week_model(0)), QVector<int>(7, 1)); // the other season untouched

    // The delegate commits what the spin box holds, so the same path runs from the view.
    editor.season_tabs()->setCurrentIndex(0);
    QTableView *view = editor.week_view(0);
    SpinBoxDelegate *delegate = qobject_cast<SpinBoxDelegate *>(view->itemDelegateForColumn(0));
    // The spin box is made by calling the delegate directly, not by the view's own editing, so the
    // test deletes it itself after the commit. Row 6 is Sunday.
    auto *spin = qobject_cast<QSpinBox *>(delegate->createEditor(view, {}, week->index(6, 0)));
    spin->setValue(2);
    delegate->setModelData(spin, editor.week_model(0), editor.week_model(0)->index(6, 0));
    delete spin;
    QCOMPARE(column0(*editor.week_model(0)), (QVector<int>{1, 1, 1, 1, 1, 1, 2}));
    QCOMPARE(editor.weeks_to_map().value("0").toList(), (QVariantList{0, 0, 0, 0, 0, 0, 1}));
}

void TestTariffEditor::special_day_cell_edits()
{
    TariffViewerWgt editor;
    add_day_profile(editor, QVector<int>(24, 1));
    add_day_profile(editor, QVector<int>(24, 4));
    editor.add_special_day(1, QDate(2024, 5, 9));
    TModel_special *special = editor.special_day_model();
    // There is no profile 7, so the cell keeps 1. The next edit names an existing profile and
    // replaces the number and the hours, but not the date.
    special->setData(special->index(0, 1), 7);
    QCOMPARE(special->index(0, 1).data().toInt(), 1);
    special->setData(special->index(0, 1), 2);
    QCOMPARE(special->date_at(0), QStringLiteral("09.05"));
    QCOMPARE(special->index(0, 1).data().toInt(), 2);
    QCOMPARE(special->index(0, 2).data().toInt(), 4);
    // The key is 5 * 100 + 9 = 509, and profile 2 is written as 1.
    QCOMPARE(editor.special_days_to_map(), (QVariantMap{{"509", 1}}));
}

void TestTariffEditor::deleting_a_profile_in_use_is_refused()
{
    TariffViewerWgt editor;
    editor.resize(1200, 900);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (int i = 0; i < 3; ++i)
        editor.append_day_profile();
    add_season(editor, QDate(2024, 1, 1), 1);
    editor.add_special_day(2, QDate(2024, 1, 7)); // profile 2: used by a special day only
    ScriptedDialogRunner dialogs;

    editor.remove_selected_day_profile(); // nothing selected
    QTableView *view = editor.day_view();
    // Row 1 is profile 2, held by the special day, and row 0 is profile 1, held by the season, so
    // either use is enough to refuse. Column 0 is clicked because a click on an hour cell would
    // step its tariff.
    for (int row : {1, 0}) {
        click(view, editor.day_model()->index(row, 0));
        editor.remove_selected_day_profile();
    }
    QCOMPARE(dialogs.shown, (QStringList{"Dialog_err_del_profil", "Dialog_err_del_profil"}));
    QCOMPARE(column0(*editor.day_model()), (QVector<int>{1, 2, 3}));
    // Profile 3 is in no week and no special day, so it can be deleted.
    click(view, editor.day_model()->index(2, 0));
    editor.remove_selected_day_profile();
    QCOMPARE(column0(*editor.day_model()), (QVector<int>{1, 2}));

    click(editor.special_day_view(), editor.special_day_model()->index(0, 0));
    editor.remove_selected_special_day();
    QCOMPARE(editor.special_day_model()->count(), 0);
}

void TestTariffEditor::clicks_in_the_day_view_step_tariffs_everywhere()
{
    TariffViewerWgt editor;
    editor.resize(1200, 900);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    add_day_profile(editor, QVector<int>(24, 4));
    editor.append_day_profile();
    add_season(editor, QDate(2024, 1, 1), QVector<int>{1, 1, 1, 1, 1, 2, 2});
    editor.add_special_day(1, QDate(2024, 3, 8));

    // Column 0 holds the profile number, so hour 7 is in column 8. The index stays usable over
    // both clicks because they change data and move no rows.
    const QModelIndex hour7 = editor.day_model()->index(0, 8);
    click(editor.day_view(), hour7);
    // After tariff 4 the cycle starts again at 1. The same change must reach the copies, in column
    // 9 of the special day table because of its extra date column.
    QCOMPARE(hour7.data().toInt(), 1);
    QCOMPARE(editor.week_model(1)->index(0, 8).data().toInt(), 1);
    QCOMPARE(editor.week_model(1)->index(4, 8).data().toInt(), 1);
    QCOMPARE(editor.week_model(1)->index(4, 9).data().toInt(), 4);
    QCOMPARE(editor.special_day_model()->index(0, 9).data().toInt(), 1);
    click(editor.day_view(), hour7);
    QCOMPARE(editor.week_model(1)->index(2, 8).data().toInt(), 2);
    click(editor.day_view(), editor.day_model()->index(0, 0)); // the number column
    QCOMPARE(editor.day_model()->profile_number(0), 1);
}

void TestTariffEditor::duplicate_profile_number_shows_its_dialog()
{
    TariffViewerWgt editor;
    editor.append_day_profile();
    editor.append_day_profile();
    ScriptedDialogRunner dialogs;
    // Row 0 already has number 1, so typing it into row 1 opens the dialog and leaves the 2 in
    // place.
    editor.day_model()->setData(editor.day_model()->index(1, 0), 1);
    QCOMPARE(dialogs.shown, QStringList{"Dialog_profile_break"});
    QCOMPARE(editor.day_model()->profile_number(1), 2);
}

void TestTariffEditor::at_most_64_seasons()
{
    TariffViewerWgt editor;
    editor.append_day_profile();
    const QDate start(2024, 1, 1);
    // Consecutive days, 1 January to 3 March, give 63 different titles, so no season is refused as
    // a duplicate.
    for (int i = 0; i < 63; ++i)
        add_season(editor, start.addDays(i), 1);
    // The placeholder counts towards the 64 tabs. At that size append_season() returns without
    // opening its dialog.
    QCOMPARE(editor.season_tabs()->count(), 64);
    ScriptedDialogRunner dialogs;
    editor.append_season();
    QVERIFY(dialogs.shown.isEmpty());
}

// The class is declared in a .cpp file, so its moc output has to be included here as well.
QTEST_MAIN(TestTariffEditor)
#include "test_editor.moc"
