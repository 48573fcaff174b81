/*
 * Edits a tariff calendar in linked tables (day profiles, one tab per season, special dates) and
 * converts it between three forms: the tables, a calendar map of named sections, and DLMS trees.
 * Loading a tree first makes a map section, which is checked, stored in calendar_data and then
 * shown; writing reads the tables back into sections and wraps those into trees. Whole-hour cells
 * hold less than a meter sends, so loaded_days, the kept names and starts, and spare_weeks carry
 * the rest and are used again on writing. Season tabs draw on seasons, weeks and days together, so
 * show_seasons rebuilds them after a load of days or seasons.
 */
#include "tariffs/tariff_viewer_wgt.h"

#include "common/dialog_runner.h"
#include "common/prompt.h"
#include "common/spin_box_delegate.h"
#include "tariffs/log.h"
#include "tariffs/season_dialogs.h"
#include "tariffs/validation_dialogs.h"

#include <QDataStream>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMap>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

// Written as the script name of a switch that has no six-byte script of its own. The digits are
// upper case because to_file_map compares this text with the output of hex_text.
const QString script_table_obis = QStringLiteral("00000A0064FF");

namespace {

// The type names double as map keys: a tree node is a map whose key is its type, and the readers
// find out the type by asking which key is there.
const QString k_array = QStringLiteral("array");
const QString k_structure = QStringLiteral("structure");
const QString k_octet_string = QStringLiteral("octet-string");
const QString k_unsigned = QStringLiteral("unsigned");
const QString k_long_unsigned = QStringLiteral("long-unsigned");

// For example node(k_unsigned, 5) is {"unsigned": 5}; an array or structure holds a QVariantList
// of further nodes as its value.
QVariantMap node(const QString &type, const QVariant &value)
{
    return QVariantMap{{type, value}};
}

// The mask keeps the result at exactly two digits whatever comes in: 10 gives "0A" and 256 gives
// "00". Callers join these pieces without separators, so the width matters.
QString hex_byte(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// "dd.MM" of a date key (month * 100 + day).
QString title_of_date_key(const QString &key)
{
    // Key 201 splits into day 201 % 100 = 1 and month 201 / 100 = 2, which gives "01.02".
    const int n = key.toInt();
    return QStringLiteral("%1.%2")
        .arg(n % 100, 2, 10, QLatin1Char('0'))
        .arg(n / 100, 2, 10, QLatin1Char('0'));
}

// The date key of a "dd.MM" text; "0" for any other text.
QString date_key_of_title(const QString &title)
{
    // Only the length and the dot are tested here; digits that do not parse end as "0" through
    // toInt below.
    if (title.size() != 5 || title.at(2) != QLatin1Char('.'))
        return QStringLiteral("0");
    // The month goes in front of the day, and the conversion to a number drops a leading zero:
    // "01.02" becomes "0201" and then "201". Keys without leading zeros are what the rest of the
    // code looks up.
    return QString::number((title.mid(3, 2) + title.left(2)).toInt());
}

// FF FF month day, then `tail` bytes FF.
QString cosem_date_hex(const QString &key, int tail)
{
    // Key 1105 gives FFFF0B05 before the tail. A tail of 8 makes the 12 bytes of a season start, a
    // tail of 1 the 5 bytes of a special date.
    const int n = key.toInt();
    return QStringLiteral("FFFF") + hex_byte(n / 100) + hex_byte(n % 100) +
           QString(2 * tail, QLatin1Char('F'));
}

// A week name's hexadecimal text read as a decimal number; 0 when it is not all digits.
int week_name_number(const QVariant &name_node)
{
    const QString text = name_node.toMap().value(k_octet_string).toString();
    // The test for empty text is needed because all_of is true for an empty range.
    bool ok = !text.isEmpty() &&
              std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    // toInt writes ok again, so digits too long for an int end as 0 too. A name of byte 0x12 has
    // the text "12" and reads as 12, the reverse of what weeks_to_dlms writes.
    const int n = ok ? text.toInt(&ok) : 0;
    return ok ? n : 0;
}

// A node of another type, or none at all, gives an empty array, so callers test the size before
// they use a byte.
QByteArray octets(const QVariant &octet_node)
{
    return QByteArray::fromHex(octet_node.toMap().value(k_octet_string).toString().toLatin1());
}

// Upper case is part of the contract: script names are compared as text with script_table_obis.
QString hex_text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// The start bytes of a switch the editor makes itself: hour, minute, 00, 00.
QByteArray plain_start(int hour, int minute)
{
    // 7 and 30 give the bytes 07 1E 00 00. A start equal to this can be rebuilt from the minute
    // key alone, so to_file_map does not store it.
    return QByteArray::fromHex((hex_byte(hour) + hex_byte(minute) + QStringLiteral("0000")).toLatin1());
}

// The elements of the structures of an array tree; other elements are skipped.
QList<QVariantList> structures(const QVariantMap &tree)
{
    // A tree without an array gives an empty list, which the readers treat as nothing received.
    QList<QVariantList> result;
    for (const QVariant &item : tree.value(k_array).toList()) {
        const QVariantMap element = item.toMap();
        if (element.contains(k_structure))
            result.append(element.value(k_structure).toList());
    }
    return result;
}

// The month and day of a COSEM date (bytes 2 and 3) as a date key, when they form a day of a
// leap year; the year and the other fields play no part.
bool cosem_date_key(const QByteArray &bytes, QString *key)
{
    // This must come before the reads of bytes 2 and 3, since at() needs an index inside the
    // array.
    if (bytes.size() < 4)
        return false;
    const int month = quint8(bytes.at(2));
    const int day = quint8(bytes.at(3));
    // Bytes 02 1D are 29 February and give the key 229, as 2000 is a leap year. A month or day of
    // 0xFF forms no date, so the entry is refused and key is left as it was.
    if (!QDate(2000, month, day).isValid())
        return false;
    *key = QString::number(month * 100 + day);
    return true;
}

// The first selected row, else the row of the current cell; -1 for none. No cell of these
// tables is both selectable and enabled, so a click on a row sets the current cell only.
int chosen_row(const QTableView *view)
{
    const QItemSelection selection = view->selectionModel()->selection();
    if (!selection.isEmpty())
        return selection.first().top();
    const QModelIndex current = view->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// For messages that only need to be seen: the result of the run is dropped. Dialogs with an answer
// call dialog_runner() themselves and test for Accepted.
template <class Dialog>
void show_dialog()
{
    Dialog dialog;
    dialog_runner().run(dialog);
}

// A present section empties its part of the record, then passes the limit check or is
// refused whole (its part stays empty). False when absent or refused.
template <class Item>
bool checked_section(const QVariantMap &map, const QString &key, QList<Item> &items,
                     QVariantMap *section, QString *error)
{
    // The error is not touched here, so a caller that passed an empty string returns it as
    // success: an absent section is no failure and leaves its part of the record alone.
    if (!map.contains(key))
        return false;
    // The old items go before the check, so a refused section cannot leave the previous calendar's
    // entries behind, and the caller can append without clearing.
    items.clear();
    *section = map.value(key).toMap();
    *error = check_calendar_map({{key, *section}});
    if (error->isEmpty())
        return true;
    qCDebug(lc_tariffs) << "Tariff section" << key << "refused:" << *error;
    return false;
}

} // namespace

// Builds the three tables one above the other inside a scroll area. The order matters in one
// place: the day table's edit triggers must be stored before the first new_slot call, which
// already applies them.
TariffViewerWgt::TariffViewerWgt(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    auto *container = new QWidget;
    // A new top-level widget has its default size here; the tables need room to show.
    container->setMinimumSize(qRound(container->width() * 2.5), qRound(container->height() * 2.5));
    auto *box = new QVBoxLayout(container);

    days = new TModel(this);
    days_view = new QTableView(container);
    days_view->setModel(days);
    days_view->setItemDelegateForColumn(0, new SpinBoxDelegate(this));
    // Sorting moves rows, so a row number identifies a profile only for the moment; the rest of
    // the code identifies profiles by the number in column 0.
    days_view->setSortingEnabled(true);
    days_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    days_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The table's own default triggers are remembered here, as leaving the read-only mode has to
    // put them back, for the season and special date tables too.
    edit_triggers = int(days_view->editTriggers());
    connect(days, &TModel::profile_break, this, &TariffViewerWgt::slot_profile_break);
    connect(days, &TModel::signal_change_profile, this, &TariffViewerWgt::slot_change_profile);
    // Edit triggers do not stop the clicked signal, so the read-only mode has to be tested here as
    // well.
    connect(days_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!read_only)
            days->slot_click_cell(index);
    });

    tabs = new QTabWidget(container);
    // The placeholder tab: an empty page until a season is added or a schedule loaded.
    SeasonSlot placeholder = new_slot(false);
    // The flag keeps this page out of the season list and of the maps; only its tab is real.
    placeholder.placeholder = true;
    season_slots.append(placeholder);
    tabs->addTab(placeholder.page, QStringLiteral(" "));

    specials = new TModel_special(this);
    specials_view = new QTableView(container);
    specials_view->setModel(specials);
    // Column 0 holds the date here, so the profile number is edited in column 1, unlike in the
    // other two tables.
    specials_view->setItemDelegateForColumn(1, new SpinBoxDelegate(this));
    specials_view->setSortingEnabled(true);
    specials_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    specials_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(specials, &TModel_special::change_data, this, &TariffViewerWgt::slot_change_data_spec);

    box->addWidget(new QLabel(tr("Суточные профили тарифного расписания"), container), 0,
                   Qt::AlignLeft);
    box->addWidget(days_view);
    box->addWidget(new QLabel(tr("Сезонный недельный профиль тарифного расписания"), container));
    box->addWidget(tabs);
    box->addWidget(new QLabel(tr("Тарифное расписание особых дат"), container));
    box->addWidget(specials_view);
    scroll->setWidget(container);
}

TariffViewerWgt::~TariffViewerWgt() = default;

// Makes a page with its own week model and view, and wires edits to slot_change_data. The page has
// no parent until the caller hands it to tabs->addTab, which takes it over. The returned slot
// holds plain pointers, so its copies all refer to the same page.
TariffViewerWgt::SeasonSlot TariffViewerWgt::new_slot(bool with_table)
{
    SeasonSlot slot;
    slot.page = new QWidget;
    auto *layout = new QGridLayout(slot.page);
    // The model is a child of the page, as the view is, so deleting the page is enough to drop a
    // whole season.
    slot.model = new TModel_s(slot.page);
    slot.view = new QTableView(slot.page);
    slot.view->setModel(slot.model);
    slot.view->setItemDelegateForColumn(0, new SpinBoxDelegate(slot.view));
    slot.view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A season added while the editor is read-only must start out read-only, because set_read_only
    // reaches only the slots that exist when it is called.
    apply_read_only(slot.view);
    connect(slot.model, &TModel_s::change_data, this, &TariffViewerWgt::slot_change_data);
    // The model and view exist even without a table on show, so loops over season_slots can use
    // both without testing for null.
    if (with_table)
        layout->addWidget(slot.view, 0, 0);
    else
        slot.view->hide();
    return slot;
}

// The flag is set first because apply_read_only reads it, and new slots and the click handler of
// the day table consult it later.
void TariffViewerWgt::set_read_only(bool on)
{
    read_only = on;
    apply_read_only(days_view);
    apply_read_only(specials_view);
    for (const SeasonSlot &slot : qAsConst(season_slots))
        apply_read_only(slot.view);
}

void TariffViewerWgt::apply_read_only(QTableView *view) const
{
    if (view)
        view->setEditTriggers(read_only ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::EditTriggers(edit_triggers));
}

// An index outside the list gives null; this covers the -1 that a tab widget without tabs reports
// as its current index.
TModel_s *TariffViewerWgt::week_model(int tab) const
{
    return tab >= 0 && tab < season_slots.size() ? season_slots.at(tab).model : nullptr;
}

QTableView *TariffViewerWgt::week_view(int tab) const
{
    return tab >= 0 && tab < season_slots.size() ? season_slots.at(tab).view : nullptr;
}

// The model of the index decides which season was edited. The tab on view is only the fallback for
// an index that belongs to none of the season models.
TModel_s *TariffViewerWgt::week_model_of(const QModelIndex &index) const
{
    for (const SeasonSlot &slot : season_slots)
        if (slot.model == index.model())
            return slot.model;
    return week_model(tabs->currentIndex());
}

bool TariffViewerWgt::from_7_6() const
{
    return comm_version.is_above(7, 5);
}

// --- Editing -----------------------------------------------------------------------------

void TariffViewerWgt::append_day_profile()
{
    days->add_profile();
}

void TariffViewerWgt::remove_selected_day_profile()
{
    const int row = chosen_row(days_view);
    if (row < 0)
        return;
    // Weeks and special dates refer to a profile by its number, so that is what has to be looked
    // up, not the row.
    const int number = days->profile_number(row);
    const bool in_week = std::any_of(season_slots.cbegin(), season_slots.cend(),
                                     [number](const SeasonSlot &slot) {
                                         return slot.model->contains_profile(number);
                                     });
    // A profile still in use is not removed: week and special date rows name it by number, and a
    // written calendar would otherwise refer to a day it does not contain.
    if (in_week || specials->contains_profile(number)) {
        show_dialog<Dialog_err_del_profil>();
        return;
    }
    days->remove_row(row);
}

void TariffViewerWgt::append_season()
{
    if (tabs->count() < k_max_seasons)
        ask_new_season();
}

// Asks for a date and a week, then lets add_season check them. The two call each other: a choice
// of unknown profiles brings the dialog up again until the user gives valid ones or cancels.
void TariffViewerWgt::ask_new_season()
{
    Dialog_insert_date_season dialog;
    if (dialog_runner().run(dialog) != QDialog::Accepted)
        return;
    const QHash<int, int> week = dialog.week_profile();
    // An empty week is how the dialog's answer shows that the fields did not yield a usable set of
    // profiles.
    if (week.isEmpty()) {
        prompt().information(nullptr, tr("Информация"),
                             tr("Поля не должны быть пустыми. Существующих профилей может быть "
                                "не более 64."));
        return;
    }
    add_season(week, dialog.selected_date());
}

// Refuses a date already taken and profiles the day table lacks; only then is a tab made.
void TariffViewerWgt::add_season(const QHash<int, int> &week, const QDate &date)
{
    const QString title = date.toString(QStringLiteral("dd.MM"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The title is the season's date, and seasons_to_map makes its key from it, so two equal
        // titles would overwrite each other in the map.
        if (tabs->tabText(tab) == title) {
            show_dialog<Dialog_err_date_spec>();
            return;
        }
    }
    // The rows of a week are built from the day table, so every profile named must exist there
    // before the tab is made.
    if (days->count() == 0 || days->has_unknown_profile(week)) {
        // The user picks the profiles again.
        show_dialog<Dialog_error_profils_seasons>();
        ask_new_season();
        return;
    }
    add_season_tab(date, week);
}

// The slot and the tab are appended together: season_slots and tabs share their indexes, and the
// rest of the class relies on that.
void TariffViewerWgt::add_season_tab(const QDate &date, const QHash<int, int> &week)
{
    const SeasonSlot slot = new_slot(true);
    slot.model->set_week_rows(days->week_rows(week));
    season_slots.append(slot);
    tabs->addTab(slot.page, date.toString(QStringLiteral("dd.MM")));
}

void TariffViewerWgt::remove_current_season()
{
    // The count from before the removal decides which tab shows next: of 4 tabs, removing tab 3
    // shows tab 2, while removing tab 1 shows the tab that has moved to position 1.
    const int count = tabs->count();
    if (count <= 1) {
        // The calendar keeps one season; the placeholder of an empty editor is none.
        if (count == 1 && !season_slots.value(0).placeholder)
            prompt().information(nullptr, tr("Информация"),
                                 tr("Сезон %1 не удалён: в тарифном расписании должен остаться хотя бы один "
                                    "сезон. Добавьте другой сезон, затем удалите этот.")
                                     .arg(tabs->tabText(0)));
        return;
    }
    const int current = tabs->currentIndex();
    // The slot leaves the list along with its tab, so that the indexes of the later seasons still
    // agree in both.
    const SeasonSlot slot = season_slots.takeAt(current);
    tabs->removeTab(current);
    // removeTab only takes the page out of the widget and does not destroy it, so the page is
    // deleted here, with its model and view.
    delete slot.page;
    // The season after the removed one takes its place; removing the last shows the one
    // before it.
    tabs->setCurrentIndex(current == count - 1 ? count - 2 : current);
}

void TariffViewerWgt::ask_new_special_day()
{
    Dialog_date_spec dialog;
    if (dialog_runner().run(dialog) != QDialog::Accepted)
        return;
    const int number = dialog.day_profile_number();
    // The value -1 stands for no profile chosen. A number that is given may still be unknown to
    // the day table; add_special_day tests that.
    if (number == -1) {
        prompt().information(nullptr, tr("Информация"),
                             tr("Поле не должно быть пустым. Существующих профилей может быть не "
                                "более 64."));
        return;
    }
    add_special_day(number, dialog.selected_date());
}

void TariffViewerWgt::add_special_day(int number, const QDate &date)
{
    const QString text = date.toString(QStringLiteral("dd.MM"));
    // Dates must be unique because special_days_to_map uses the date as the key, and a second
    // entry would replace the first.
    if (specials->contains_date(text)) {
        show_dialog<Dialog_err_date_spec>();
        return;
    }
    // The row takes its tariffs from the day profile. An empty row means that none could be made
    // for this number, and nothing is added.
    const TariffRow row = days->special_day_row(text, number);
    if (row.isEmpty()) {
        show_dialog<Dialog_err_profil_spec>();
        return;
    }
    specials->append_row(row);
}

void TariffViewerWgt::remove_selected_special_day()
{
    const int row = chosen_row(specials_view);
    if (row >= 0)
        specials->remove_row(row);
}

// Drops all the tabs, the placeholder included, so a caller that wants seasons shown must build
// them anew.
void TariffViewerWgt::remove_season_tabs()
{
    while (!season_slots.isEmpty()) {
        const SeasonSlot slot = season_slots.takeLast();
        // After takeLast the size of the list is the index of the tab just taken: with 3 slots, 2
        // are left and tab 2 goes. Working from the end keeps the other indexes valid.
        tabs->removeTab(int(season_slots.size()));
        delete slot.page;
    }
}

void TariffViewerWgt::clear_schedule()
{
    // The record goes too: a section the next meter leaves empty must not show this one's.
    calendar_data = TariffCalendarData();
    // Without this a new day with the number and tariffs of an old one would be written with the
    // switch times and scripts of the previous meter.
    loaded_days.clear();
    week_names.clear();
    season_names.clear();
    season_starts.clear();
    spare_weeks.clear();
    days->clear();
    remove_season_tabs();
    specials->clear();
}

// Empties the table alone. The record in calendar_data keeps its special dates, but the maps are
// made from the table and so come out without them.
void TariffViewerWgt::clear_special_days()
{
    specials->clear();
}

// Replaces all tabs by at most n seasons of the record, with their week tables still to be filled.
// Slots of a meter with kept names get those names here.
void TariffViewerWgt::build_season_tabs(int n)
{
    remove_season_tabs();
    // The three limits keep the index inside the record and the tabs within k_max_seasons,
    // whatever n is.
    const int shown = std::min({n, calendar_data.season_count(), k_max_seasons});
    for (int i = 0; i < shown; ++i) {
        SeasonSlot slot = new_slot(true);
        const TariffCalendarData::Season &season = calendar_data.season_items.at(i);
        const auto name = season_names.constFind(season.date_key);
        const auto week = week_names.constFind(season.week_id.toInt());
        // A slot counts as named only when both the season's name and its week's name are known,
        // because the writers take both from a named slot. The start may be empty, and they test
        // its length.
        if (name != season_names.cend() && week != week_names.cend()) {
            slot.named = true;
            slot.season_name = *name;
            slot.season_start = season_starts.value(season.date_key);
            slot.week_name = *week;
        }
        season_slots.append(slot);
        tabs->addTab(slot.page, title_of_date_key(calendar_data.season_items.at(i).date_key));
    }
}

// Expects season_slots to follow the order of calendar_data.season_items, as build_season_tabs
// leaves them: slot i is filled from season i.
void TariffViewerWgt::fill_week_tables()
{
    for (int i = 0; i < season_slots.size(); ++i) {
        SeasonSlot &slot = season_slots[i];
        slot.model->fill_from_calendar(i, calendar_data);
        const QString week_id = calendar_data.season_items.value(i).week_id;
        const bool has_week
            = std::any_of(calendar_data.week_items.cbegin(), calendar_data.week_items.cend(),
                          [&](const TariffCalendarData::Week &w) { return w.week_id == week_id; });
        // A season whose week the meter lacks shows seven days for the user to give profiles.
        if (!has_week)
            slot.model->set_week_rows(QList<TariffRow>{TariffRow(), TariffRow(), TariffRow(), TariffRow(),
                                                       TariffRow(), TariffRow(), TariffRow()});
        // Remembers the day ids as they came, so that written_weeks can tell an edited week from
        // an untouched one. Profiles 1, 1, 1, 1, 1, 2, 2 give the ids 0, 0, 0, 0, 0, 1, 1; an
        // incomplete week leaves an invalid value.
        QVariantList ids;
        slot.loaded_week
            = week_state(slot.model->rows(), &ids) == WeekState::Full ? QVariant(ids) : QVariant();
    }
}

// Rebuilds the tabs from calendar_data, so edits made in the week tables since the last load are
// replaced. It also works out spare_weeks, which depend on which weeks the seasons name.
void TariffViewerWgt::show_seasons()
{
    build_season_tabs(calendar_data.season_count());
    fill_week_tables();
    // Another maker's weeks that no season names go back to its meter as they came.
    spare_weeks.clear();
    QSet<QString> used;
    for (const TariffCalendarData::Season &season : qAsConst(calendar_data.season_items))
        used.insert(season.week_id);
    for (const TariffCalendarData::Week &week : qAsConst(calendar_data.week_items)) {
        const auto name = week_names.constFind(week.week_id.toInt());
        // A week without a kept name is not stored, since its name is what it would be written
        // back under.
        if (used.contains(week.week_id) || name == week_names.cend())
            continue;
        QVariantList ids;
        // The record counts day profiles from 1 and the map's ids count from 0, so day number "3"
        // becomes id 2.
        for (const QString &number : week.day_numbers)
            ids << number.toInt() - 1;
        spare_weeks.append({*name, ids});
    }
}

// Sorts a week into three cases: Full with seven profile numbers of at least 1, Empty with seven
// rows that all lack one, and Broken for the rest, such as six filled days and one blank. The ids,
// counted from 0, are handed out only for a Full week, and day_ids may be null when just the state
// is wanted.
TariffViewerWgt::WeekState TariffViewerWgt::week_state(const QList<TariffRow> &rows, QVariantList *day_ids)
{
    const auto empty = [](const TariffRow &row) { return row.value(0).toString().isEmpty(); };
    // The size test comes with this one because a list without rows would pass all_of and look
    // Empty, while it has to count as Broken.
    if (rows.size() == 7 && std::all_of(rows.cbegin(), rows.cend(), empty))
        return WeekState::Empty;
    if (rows.size() < 7)
        return WeekState::Broken;
    QVariantList ids;
    for (int r = 0; r < 7; ++r) {
        bool ok = false;
        const int number = rows.at(r).value(0).toInt(&ok);
        if (!ok || number < 1)
            return WeekState::Broken;
        ids.append(number - 1);
    }
    if (day_ids)
        *day_ids = ids;
    return WeekState::Full;
}

// The position in the result is the week id that weeks_to_map and seasons_to_map give the season.
// The pointers lead into season_slots and hold only until that list changes.
QList<const TariffViewerWgt::SeasonSlot *> TariffViewerWgt::seasons() const
{
    QList<const SeasonSlot *> result;
    for (const SeasonSlot &slot : season_slots)
        if (!slot.placeholder)
            result.append(&slot);
    return result;
}

void TariffViewerWgt::slot_profile_break()
{
    show_dialog<Dialog_profile_break>();
}

// Week and special date rows carry copies of a day profile's tariffs, so a change in the day table
// has to be passed on to every season and to the special dates.
void TariffViewerWgt::slot_change_profile(TariffRow data)
{
    for (const SeasonSlot &slot : qAsConst(season_slots))
        slot.model->update_profile(data);
    specials->update_profile(data);
}

void TariffViewerWgt::slot_change_data(const QModelIndex &index, int value)
{
    // An unknown profile number is ignored, and the row keeps the profile it had.
    if (!days->contains_profile(value))
        return;
    TModel_s *week = week_model_of(index);
    if (!week)
        return;
    // The whole row is exchanged, since the hours next to the number belong to the profile chosen.
    week->replace_row(index.row(), days->profile_row(value));
    week->set_cell(index, value);
}

void TariffViewerWgt::slot_change_data_spec(const QModelIndex &index, int value)
{
    if (!days->contains_profile(value))
        return;
    // The new row is built with the date already in the table, so only the profile and its tariffs
    // change.
    const TariffRow row = days->special_day_row(specials->date_at(index.row()), value);
    if (!row.isEmpty())
        specials->replace_row(index.row(), row);
}

// --- Editor to calendar map --------------------------------------------------------------

int TariffViewerWgt::tariff_offset(bool for_file) const
{
    // This is what is subtracted from a table's tariff to get the stored number. Tables count from
    // 1, so with offset 1 tariff 2 is stored as 1, and with offset 0 it stays 2. Files use 1
    // whatever the meter is, so a file does not depend on the connected version.
    int offset = 1;
    if (!for_file && from_7_6())
        offset = optimize_exchange ? 1 : 0;
    // Tested last so that it overrides the choice by version and exchange mode above.
    if (!for_file && standard_numbering)
        offset = 0;
    return offset;
}

const TariffViewerWgt::LoadedDay *TariffViewerWgt::loaded_as_shown(const TariffRow &row) const
{
    // A profile added by the user, or one that came without switches, has nothing to give back and
    // yields null. The pointer returned leads into loaded_days and is good only until that hash
    // changes.
    const auto it = loaded_days.constFind(row.value(0).toInt());
    if (it == loaded_days.cend() || it->switches.isEmpty())
        return nullptr;
    // Columns 1 to 24 are hours 0 to 23. Presence is compared apart from the value because a cell
    // that is not there also converts to 0.
    for (int column = 1; column <= 24; ++column)
        if (row.contains(column) != it->cells.contains(column)
            || row.value(column).toInt() != it->cells.value(column).toInt())
            return nullptr;
    return &it.value();
}

QList<TariffViewerWgt::Switch> TariffViewerWgt::switches_of_row(const TariffRow &row) const
{
    // The cells hold whole hours only: a day the user left as it came keeps the meter's points.
    if (const LoadedDay *loaded = loaded_as_shown(row))
        return loaded->switches;
    // From here on the day differs from what was loaded, or was never loaded, and its switches are
    // worked out hour by hour.
    QList<Switch> switches;
    bool any_tariff = false;
    for (int h = 0; h < 24 && !any_tariff; ++h)
        any_tariff = row.contains(h + 1);
    // A day read without switches has no tariff in any hour: it stays without switches
    // rather than gaining one to a tariff that is none.
    if (!any_tariff)
        return switches;
    // With tariff 2 in hours 0 to 6, 1 in hours 7 to 22 and 2 in hour 23, the loop below finds a
    // switch at 7 to tariff 1 and one at 23 to tariff 2. Hour 0 gets none, as it agrees with hour
    // 23.
    int t[24];
    for (int h = 0; h < 24; ++h)
        t[h] = row.value(h + 1).toInt();
    const int number = row.value(0).toInt();
    const auto was = loaded_days.constFind(number);
    const bool had = was != loaded_days.cend() && !was->switches.isEmpty();
    const QByteArray script = script_of_day(number);
    for (int h = 0; h < 24; ++h) {
        // The day is a circle: for hour 0 the hour before is (0 + 23) % 24 = 23.
        const int before = (h + 23) % 24;
        // A switch the user did not touch keeps the meter's time and script: its hour and the
        // hour before it hold the tariffs they held as loaded.
        if (had && was->cells.value(h + 1).toInt() == t[h]
            && was->cells.value(before + 1).toInt() == t[before]) {
            // All points of the hour are taken, so 07:10 and 07:40 both survive an edit elsewhere
            // in the day. If the hour had none, nothing is added, even without a comparison of the
            // two tariffs.
            for (const Switch &sw : was->switches)
                if (sw.hour == h)
                    switches.append(sw);
            continue;
        }
        if (t[h] != t[before])
            switches.append({h, 0, 0, 0, t[h], {}, script});
    }
    // The last switch of the day carries over midnight when hour 23 and hour 0 agree; a day
    // that came with a switch at 00:00 keeps it all the same.
    const bool had_midnight = had
                              && std::any_of(was->switches.cbegin(), was->switches.cend(),
                                             [](const Switch &s) { return s.hour == 0 && s.on_the_hour(); });
    const bool has_midnight = std::any_of(switches.cbegin(), switches.cend(),
                                          [](const Switch &s) { return s.hour == 0 && s.on_the_hour(); });
    // One tariff for all 24 hours shows no change anywhere, so a switch at 00:00 has to state it;
    // otherwise the day would look as if it had no tariff.
    if (switches.isEmpty() || (had_midnight && !has_midnight))
        switches.prepend({0, 0, 0, 0, t[0], {}, script});
    // The sort is stable, so points with the same time keep the order they came in.
    std::stable_sort(switches.begin(), switches.end(), [](const Switch &a, const Switch &b) {
        return std::make_tuple(a.hour, a.minute, a.second, a.hundredths)
               < std::make_tuple(b.hour, b.minute, b.second, b.hundredths);
    });
    return switches;
}

// Finds the script for a switch the user has made: the first one named in the same day as loaded,
// else in the loaded day with the lowest number that names one. An empty result makes the writer
// use script_table_obis.
QByteArray TariffViewerWgt::script_of_day(int number) const
{
    const auto named = [](const LoadedDay &day) {
        for (const Switch &sw : day.switches)
            if (!sw.script.isEmpty())
                return sw.script;
        return QByteArray();
    };
    const auto it = loaded_days.constFind(number);
    if (it != loaded_days.cend() && !named(*it).isEmpty())
        return named(*it);
    QList<int> numbers = loaded_days.keys();
    // The keys of a hash come in no fixed order; sorting makes the choice the same each time.
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers)
        if (!named(loaded_days.value(n)).isEmpty())
            return named(loaded_days.value(n));
    return QByteArray();
}

// The day number less 1 is the key, and each switch is stored under its minute of the day: profile
// 1 with a switch at 07:30 gives key "0" with an entry "450". A day without switches stays in as
// an empty map.
QVariantMap TariffViewerWgt::days_to_map(bool for_file) const
{
    const int offset = tariff_offset(for_file);
    QVariantMap section;
    for (int r = 0; r < days->count(); ++r) {
        const TariffRow row = days->get_row(r);
        QVariantMap switches;
        // The key holds minutes only, so of two points in one minute the later one remains.
        // Seconds and scripts are not part of this section.
        for (const Switch &sw : switches_of_row(row))
            switches.insert(QString::number(sw.minutes()), sw.tariff - offset);
        section.insert(QString::number(row.value(0).toInt() - 1), switches);
    }
    return section;
}

QVariantMap TariffViewerWgt::weeks_to_map() const
{
    QVariantMap section;
    int week_id = 0;
    for (int i = 0; i < season_slots.size(); ++i) {
        // The placeholder tab is no season.
        if (season_slots.at(i).placeholder)
            continue;
        QVariantList ids;
        switch (week_state(season_slots.at(i).model->rows(), &ids)) {
        case WeekState::Full: section.insert(QString::number(week_id), ids); break;
        case WeekState::Empty: break; // the season names a week the meter did not hold
        case WeekState::Broken:
            // The exception leaves through every method that calls this one, with the text for the
            // user as its message, so callers of the writing methods must be ready to catch it.
            throw std::length_error(tr("Ошибка в недельном профиле сезона %1: не у всех дней недели есть "
                                       "суточный профиль. Проверьте корректность тарифного расписания.")
                                        .arg(tabs->tabText(i))
                                        .toStdString());
        }
        // The id advances for an Empty week too. Ids count seasons, not stored weeks, and would
        // otherwise no longer match those of seasons_to_map.
        ++week_id;
    }
    return section;
}

// Tabs "01.04" and "01.10" give {"1001": 1, "401": 0}: the map sorts its keys as text, while the
// week ids follow the order of the tabs.
QVariantMap TariffViewerWgt::seasons_to_map() const
{
    QVariantMap section;
    int week_id = 0;
    for (int i = 0; i < tabs->count(); ++i)
        if (i >= season_slots.size() || !season_slots.at(i).placeholder)
            section.insert(date_key_of_title(tabs->tabText(i)), week_id++);
    return section;
}

QVariantMap TariffViewerWgt::special_days_to_map() const
{
    QVariantMap section;
    for (int r = 0; r < specials->count(); ++r) {
        const TariffRow row = specials->get_row(r);
        // Profile numbers count from 1 in the table and from 0 in the map.
        section.insert(date_key_of_title(row.value(0).toString()), row.value(1).toInt() - 1);
    }
    return section;
}

// Extends the plain sections with what only bytes can hold, so that a calendar loaded from a
// meter, saved and opened again can still be written back as it came. Throws, through
// weeks_to_map, when a week is incomplete.
QVariantMap TariffViewerWgt::to_file_map() const
{
    QVariantMap weeks = weeks_to_map();
    // What the minutes of "days" cannot hold, as the meter sent it.
    QVariantMap times, scripts;
    for (int r = 0; r < days->count(); ++r) {
        const TariffRow row = days->get_row(r);
        QVariantMap day_times, day_scripts;
        for (const Switch &sw : switches_of_row(row)) {
            const QString minute = QString::number(sw.minutes());
            // A start is stored only when the minute key would not bring it back: 07 1E 00 00 is
            // left out, while 07 1E 00 FF is kept.
            if (sw.start.size() == 4 && sw.start != plain_start(sw.hour, sw.minute))
                day_times.insert(minute, hex_text(sw.start));
            if (sw.script.size() == 6 && hex_text(sw.script) != script_table_obis)
                day_scripts.insert(minute, hex_text(sw.script));
        }
        // This must be the same key that days_to_map uses, because load_days looks up the times
        // and scripts by the key of the day.
        const QString day = QString::number(row.value(0).toInt() - 1);
        if (!day_times.isEmpty())
            times.insert(day, day_times);
        if (!day_scripts.isEmpty())
            scripts.insert(day, day_scripts);
    }
    // Another maker's names and starts, and its weeks no season uses after the seasons' ids.
    QVariantMap season_name_map, season_start_map, week_name_map;
    const QList<const SeasonSlot *> list = seasons();
    const QVariantMap season_map = seasons_to_map();
    for (auto season = season_map.cbegin(); season != season_map.cend(); ++season) {
        // The value is the week id, which is also the season's position in the list; the order of
        // the map's keys plays no part.
        const SeasonSlot *slot = list.value(season.value().toInt());
        if (!slot || !slot->named)
            continue;
        season_name_map.insert(season.key(), hex_text(slot->season_name));
        if (slot->season_start.size() == 12)
            season_start_map.insert(season.key(), hex_text(slot->season_start));
        week_name_map.insert(season.value().toString(), hex_text(slot->week_name));
    }
    // With three seasons, the ids 0 to 2 are taken and the first spare week gets 3. Empty weeks
    // have used up their id as well.
    int id = int(list.size());
    for (const SpareWeek &spare : spare_weeks) {
        if (id > k_max_profile_id) {
            qCDebug(lc_tariffs) << "No week id left in the file for week" << spare.name.toHex();
            break;
        }
        weeks.insert(QString::number(id), spare.day_ids);
        week_name_map.insert(QString::number(id++), hex_text(spare.name));
    }
    QVariantMap map;
    const QPair<QString, QVariantMap> sections[] = {
        {k_days_section, days_to_map(true)},       {k_weeks_section, weeks},
        {k_seasons_section, season_map},           {k_special_days_section, special_days_to_map()},
        {k_switch_times_section, times},           {k_switch_scripts_section, scripts},
        {k_season_names_section, season_name_map}, {k_season_starts_section, season_start_map},
        {k_week_names_section, week_name_map},
    };
    // Empty sections are left out, and loading treats a section that is absent as not given rather
    // than as an error.
    for (const auto &s : sections)
        if (!s.second.isEmpty())
            map.insert(s.first, s.second);
    return map;
}

// Puts the whole content of the tables into bytes, so that two states can be compared for
// equality.
QByteArray TariffViewerWgt::tables_form() const
{
    // Cell by cell in column order: a hash's own order could differ for equal rows.
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    const auto put = [&stream](const TariffRow &row, int columns) {
        for (int c = 0; c < columns; ++c)
            stream << row.value(c).toString();
    };
    // The counts go in ahead of the rows so that the same cells divided differently among the
    // tables give different bytes.
    stream << days->count();
    for (int r = 0; r < days->count(); ++r)
        put(days->get_row(r), 25);
    stream << tabs->count();
    for (int i = 0; i < tabs->count(); ++i) {
        stream << tabs->tabText(i);
        const QList<TariffRow> rows
            = i < season_slots.size() ? season_slots.at(i).model->rows() : QList<TariffRow>();
        stream << int(rows.size());
        for (const TariffRow &row : rows)
            put(row, 25);
    }
    stream << specials->count();
    // One column more than the other tables: the date stands before the profile number and the
    // hours.
    for (int r = 0; r < specials->count(); ++r)
        put(specials->get_row(r), 26);
    return out;
}

// --- Calendar map to DLMS trees ----------------------------------------------------------

QVariantMap TariffViewerWgt::days_to_dlms() const
{
    // In this mode the section itself is the result, without a tree around it; the other three
    // writers do the same.
    if (optimize_exchange)
        return days_to_map(false);
    const int offset = tariff_offset(false);
    // By the day id's text, as the calendar map orders them.
    QMap<QString, QList<Switch>> by_day;
    for (int r = 0; r < days->count(); ++r) {
        const TariffRow row = days->get_row(r);
        // The switches come from the rows and not from days_to_map, whose minute keys would lose
        // seconds, scripts and a second point within one minute.
        by_day.insert(QString::number(row.value(0).toInt() - 1), switches_of_row(row));
    }
    QVariantList day_list;
    for (auto day = by_day.cbegin(); day != by_day.cend(); ++day) {
        // Switches go to the meter in the order of their times, not of their key texts.
        QList<Switch> switches = day.value();
        std::stable_sort(switches.begin(), switches.end(), [](const Switch &a, const Switch &b) {
            return std::make_tuple(a.hour, a.minute, a.second, a.hundredths)
                   < std::make_tuple(b.hour, b.minute, b.second, b.hundredths);
        });
        QVariantList script_list;
        for (const Switch &sw : switches) {
            // A point the meter sent goes back in its own bytes, naming its own script.
            const QString start = sw.start.size() == 4 ? hex_text(sw.start)
                                                       : hex_byte(sw.hour) + hex_byte(sw.minute)
                                                             + hex_byte(sw.second) + hex_byte(sw.hundredths);
            // A script of any length but six bytes, an empty one above all, gives way to the
            // common one.
            const QString script = sw.script.size() == 6 ? hex_text(sw.script) : script_table_obis;
            script_list.append(
                node(k_structure, QVariantList{node(k_octet_string, start), node(k_octet_string, script),
                                               node(k_long_unsigned, sw.tariff - offset)}));
        }
        // day_id_shift is added to every day id written, here and in the weeks and special dates,
        // and the readers subtract it again. The places have to agree, or weeks would point at
        // other days.
        day_list.append(node(k_structure, QVariantList{node(k_unsigned, day.key().toInt() + day_id_shift()),
                                                       node(k_array, script_list)}));
    }
    return node(k_array, day_list);
}

// Decides under which name each season's week goes to the meter, and which weeks to send in what
// order. Names come in two rounds, untouched seasons first and the rest after; the table is then
// put together with each name once. The season_weeks list has one name per entry of seasons(), in
// that order.
TariffViewerWgt::WrittenWeeks TariffViewerWgt::written_weeks() const
{
    const QVariantMap weeks = weeks_to_map();
    const QList<const SeasonSlot *> list = seasons();
    QVector<QVariant> content(list.size()); // invalid for a season without its week
    for (int j = 0; j < list.size(); ++j)
        content[j] = weeks.value(QString::number(j));
    WrittenWeeks out;
    QVector<QByteArray> names(list.size());
    QVector<bool> given(list.size(), false);
    // Records what each name already stands for. The spare weeks are entered first, so a season
    // can take one of their names only if its days are the same.
    QHash<QByteArray, QVariant> days_of_name;
    for (const SpareWeek &spare : spare_weeks)
        days_of_name.insert(spare.name, spare.day_ids);
    // A season left as loaded keeps the name first, so the one the user changed moves off it.
    for (int j = 0; j < list.size(); ++j) {
        // A season whose week the meter lacked and the user left blank has an invalid value on
        // both sides, which compare equal, so it keeps its name too.
        if (!list.at(j)->named || content.at(j) != list.at(j)->loaded_week)
            continue;
        names[j] = list.at(j)->week_name;
        given[j] = true;
        if (!days_of_name.contains(names.at(j)))
            days_of_name.insert(names.at(j), content.at(j));
    }
    for (int j = 0; j < list.size(); ++j) {
        if (given.at(j))
            continue;
        QByteArray name = list.at(j)->week_name;
        // A season added by the user has no name of its own and always goes on to the search
        // below.
        bool has = list.at(j)->named;
        // Two seasons of one week name that the user has made different: this one's week
        // gets a name of its own.
        if (has && days_of_name.contains(name) && days_of_name.value(name) != content.at(j))
            has = false;
        // If seasons 0 and 1 share a week name and the user edits season 1, season 0 has kept the
        // name already; season 1 starts at n = 1 and takes byte 0x01 if it is free.
        for (int n = j; !has && n < 100; ++n) {
            const QByteArray candidate = QByteArray::fromHex(QByteArray::number(n).rightJustified(2, '0'));
            // A candidate must be neither in use nor the loaded name of another season, even one
            // that has moved off it, so that an old name does not turn up with unrelated days.
            has = !days_of_name.contains(candidate)
                  && std::none_of(list.cbegin(), list.cend(),
                                  [&](const SeasonSlot *s) { return s->named && s->week_name == candidate; });
            if (has)
                name = candidate;
        }
        names[j] = name;
        // Entered at once, so that the seasons still to come see this name as taken.
        if (!days_of_name.contains(name))
            days_of_name.insert(name, content.at(j));
    }
    out.season_weeks = names.toList();
    // The week table in the meter's order: a week it held stands where it stood, a new one
    // (a season's that the meter lacked among them) after them.
    const auto position = [this](const QByteArray &name, int otherwise) {
        // The key serves as the rank, since week_id_of_name numbers the names in the order it
        // meets them.
        for (auto it = week_names.cbegin(); it != week_names.cend(); ++it)
            if (it.value() == name)
                return it.key();
        return otherwise;
    };
    QList<std::tuple<int, QByteArray, QVariantList>> table;
    QSet<QByteArray> written;
    for (int j = 0; j < list.size(); ++j) {
        // A season without a week contributes no entry, though its name still appears in
        // season_weeks. Seasons that share a name share a single entry.
        if (!content.at(j).isValid() || written.contains(names.at(j)))
            continue;
        written.insert(names.at(j));
        // Only a week that was loaded complete and still goes by its own name takes its old place;
        // the others rank from 1000 on by season.
        const bool held
            = list.at(j)->named && list.at(j)->loaded_week.isValid() && names.at(j) == list.at(j)->week_name;
        table.append(
            {held ? position(names.at(j), 1000 + j) : 1000 + j, names.at(j), content.at(j).toList()});
    }
    for (int k = 0; k < spare_weeks.size(); ++k)
        table.append(
            {position(spare_weeks.at(k).name, 2000 + k), spare_weeks.at(k).name, spare_weeks.at(k).day_ids});
    std::stable_sort(table.begin(), table.end(),
                     [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto &week : table)
        out.weeks.append({std::get<1>(week), std::get<2>(week)});
    return out;
}

QVariantMap TariffViewerWgt::weeks_to_dlms() const
{
    if (!standard_numbering) {
        // The maker's meters take whole calendars only.
        const QList<const SeasonSlot *> list = seasons();
        // Empty weeks are refused here because weeks_to_map lets them pass. For standard_numbering
        // they are allowed: the season then names a week that is not in the table.
        for (int j = 0; j < list.size(); ++j)
            if (week_state(list.at(j)->model->rows(), nullptr) == WeekState::Empty)
                throw std::length_error(tr("Ошибка в недельном профиле сезона %1: у сезона нет недельного "
                                           "профиля. Задайте суточный профиль каждому дню недели.")
                                            .arg(tabs->tabText(tabs->indexOf(list.at(j)->page)))
                                            .toStdString());
    }
    const QVariantMap section = weeks_to_map();
    if (optimize_exchange)
        return section;
    QVariantList week_list;
    const auto week_node = [this](const QString &name, const QVariantList &ids) {
        QVariantList elements{node(k_octet_string, name)};
        // The result is cut to one byte, the width of the unsigned type.
        for (const QVariant &id : ids)
            elements.append(node(k_unsigned, (id.toInt() + day_id_shift()) & 0xFF));
        return node(k_structure, elements);
    };
    if (standard_numbering) {
        // Another maker's meter gets its own week names back, each week once.
        for (const auto &week : written_weeks().weeks)
            week_list.append(week_node(hex_text(week.first), week.second));
        return node(k_array, week_list);
    }
    // The week name is the id's decimal text read as hexadecimal: id 12 is byte 0x12.
    for (auto week = section.cbegin(); week != section.cend(); ++week)
        week_list.append(week_node(week.key(), week.value().toList()));
    return node(k_array, week_list);
}

QVariantMap TariffViewerWgt::seasons_to_dlms() const
{
    const QVariantMap section = seasons_to_map();
    if (optimize_exchange)
        return section;
    // In the order of their start dates: the keys as texts would put "1001" before "201".
    QList<QPair<int, QVariant>> by_date;
    // The keys become numbers before sorting, so 201 (1 February) comes before 1001 (1 October).
    for (auto season = section.cbegin(); season != section.cend(); ++season)
        by_date.append({season.key().toInt(), season.value()});
    std::sort(by_date.begin(), by_date.end(),
              [](const QPair<int, QVariant> &a, const QPair<int, QVariant> &b) { return a.first < b.first; });
    // Another maker's meter gets its own season names, starts and week names back.
    const QList<const SeasonSlot *> list = seasons();
    const QList<QByteArray> week_of_season
        = standard_numbering ? written_weeks().season_weeks : QList<QByteArray>();
    QVariantList season_list;
    int k = 0;
    for (const auto &season : by_date) {
        const int week_id = season.second.toInt();
        // By default a season is named by its place in the year: 1 February and 1 October get "1"
        // and "2".
        QString season_name = QString::number(k + 1);
        QString start = cosem_date_hex(QString::number(season.first), 8);
        // The same decimal text that weeks_to_dlms uses as the week's name, so the season finds
        // its week.
        QString week_name = season.second.toString();
        if (standard_numbering) {
            const SeasonSlot *slot = list.value(week_id);
            if (slot && slot->named) {
                season_name = hex_text(slot->season_name);
                if (slot->season_start.size() == 12)
                    start = hex_text(slot->season_start);
            }
            // Taken from written_weeks even for a named season, because an edited week may have
            // moved to a new name.
            week_name = hex_text(week_of_season.value(week_id));
        }
        season_list.append(
            node(k_structure, QVariantList{node(k_octet_string, season_name), node(k_octet_string, start),
                                           node(k_octet_string, week_name)}));
        ++k;
    }
    return node(k_array, season_list);
}

QVariantMap TariffViewerWgt::special_days_to_dlms() const
{
    const QVariantMap section = special_days_to_map();
    if (optimize_exchange)
        return section;
    QVariantList day_list;
    int k = 0;
    // The entries are numbered from 0 in the order of the map's text keys, so "1001" comes before
    // "201". Key 1231 becomes the date FFFF0C1FFF.
    for (auto day = section.cbegin(); day != section.cend(); ++day, ++k) {
        day_list.append(node(k_structure,
                             QVariantList{node(k_long_unsigned, k),
                                          node(k_octet_string, cosem_date_hex(day.key(), 1)),
                                          node(k_unsigned, day.value().toInt() + day_id_shift())}));
    }
    return node(k_array, day_list);
}

// --- DLMS trees to calendar map ----------------------------------------------------------

QString TariffViewerWgt::days_from_dlms(const QVariantMap &tree)
{
    // Brings the received number to the map's count from 0. Where 1 is subtracted, a received 3 is
    // stored as 2 and shown as tariff 3; otherwise a received 2 means the same tariff.
    const int subtract = from_7_6() || standard_numbering ? 1 : 0;
    QVariantMap section;
    // The points in full, under the same day keys as the section. load_days prefers them to points
    // rebuilt from the minute keys, which keeps seconds and several points in one minute.
    QHash<QString, QList<Switch>> exact;
    for (const QVariantList &day : structures(tree)) {
        const QVariantMap id = day.value(0).toMap();
        if (!id.contains(k_unsigned)) {
            qCDebug(lc_tariffs) << "Day profile without an id skipped";
            continue;
        }
        QVariantMap switches;
        QList<Switch> points;
        for (const QVariant &item : day.value(1).toMap().value(k_array).toList()) {
            const QVariantList sw = item.toMap().value(k_structure).toList();
            if (sw.isEmpty())
                continue;
            const QByteArray start = octets(sw.at(0));
            // Without bytes the hour becomes -1, so one range test drops both an empty start and
            // an hour such as 0xFF.
            const int hour = start.isEmpty() ? -1 : quint8(start.at(0));
            if (hour < 0 || hour > 23) {
                qCDebug(lc_tariffs) << "Switch with start time" << start.toHex() << "skipped";
                continue;
            }
            const QVariantMap selector = sw.value(2).toMap();
            // The tariff number is accepted in either of two integer types; with neither present
            // it converts to 0.
            const QVariant value = selector.contains(k_long_unsigned) ? selector.value(k_long_unsigned)
                                                                      : selector.value(k_unsigned);
            // A field not specified (0xFF) counts as 0.
            const auto field = [&](int i, int limit) {
                const int v = start.size() > i ? quint8(start.at(i)) : 0;
                return v < limit ? v : 0;
            };
            const QByteArray script = octets(sw.value(1));
            const Switch point{hour,
                               field(1, 60),
                               field(2, 60),
                               field(3, 100),
                               value.toInt() - subtract + 1,
                               start.left(4),
                               script.size() == 6 ? script : QByteArray()};
            // A second point in the same minute replaces the first in the section, while the list
            // of points keeps both.
            switches.insert(QString::number(point.minutes()), value.toInt() - subtract);
            points.append(point);
        }
        const QString key = QString::number(int(id.value(k_unsigned).toUInt()) - day_id_shift());
        section.insert(key, switches);
        exact.insert(key, points);
    }
    // With no usable day in the tree, the tables and the record stay as they are.
    if (section.isEmpty())
        return QString();
    return load_days(QVariantMap{{k_days_section, section}}, &exact);
}

QString TariffViewerWgt::weeks_from_dlms(const QVariantMap &tree)
{
    QVariantMap section;
    for (const QVariantList &week : structures(tree)) {
        QVariantList ids;
        // Element 0 is the name of the week and the days follow it. An element of another type is
        // passed over, which leaves the week with fewer than seven ids.
        for (int i = 1; i < week.size(); ++i) {
            const QVariantMap element = week.at(i).toMap();
            if (element.contains(k_unsigned))
                ids.append(element.value(k_unsigned).toInt() - day_id_shift());
        }
        // Named weeks get their id from the table shared with seasons_from_dlms, so either part
        // may be read first. The other meters carry the id in the name itself.
        const int week_id
            = standard_numbering ? week_id_of_name(octets(week.value(0))) : week_name_number(week.value(0));
        section.insert(QString::number(week_id), ids);
    }
    if (section.isEmpty())
        return QString();
    // weeks_from_map clears week_names and fills it from this section, so all names known so far
    // go along, those that only a season has mentioned among them.
    QVariantMap names;
    for (auto it = week_names.cbegin(); it != week_names.cend(); ++it)
        names.insert(QString::number(it.key()), hex_text(it.value()));
    return weeks_from_map(QVariantMap{{k_weeks_section, section}, {k_week_names_section, names}});
}

QString TariffViewerWgt::seasons_from_dlms(const QVariantMap &tree)
{
    QVariantMap section, names, starts;
    for (const QVariantList &season : structures(tree)) {
        QString key;
        const QByteArray start = octets(season.value(1));
        // The date is the key of the season, so an entry without a usable month and day cannot be
        // stored and is left out.
        if (!cosem_date_key(start, &key)) {
            qCDebug(lc_tariffs) << "Season with start" << start.toHex() << "skipped";
            continue;
        }
        if (standard_numbering) {
            names.insert(key, hex_text(octets(season.value(0))));
            starts.insert(key, hex_text(start));
            section.insert(key, week_id_of_name(octets(season.value(2))));
        } else {
            section.insert(key, week_name_number(season.value(2)));
        }
    }
    if (!section.isEmpty()) {
        const QString error = seasons_from_map(QVariantMap{{k_seasons_section, section},
                                                           {k_season_names_section, names},
                                                           {k_season_starts_section, starts}});
        if (!error.isEmpty())
            return error;
    }
    // Runs even when no season was received, so that weeks read before this one, which do not
    // redraw the tabs themselves, come into view.
    show_seasons();
    return QString();
}

QString TariffViewerWgt::special_days_from_dlms(const QVariantMap &tree)
{
    QVariantMap section;
    for (const QVariantList &day : structures(tree)) {
        QString key;
        // Only month and day are kept, so two entries for the same day in different years become
        // one, the later in the list.
        if (!cosem_date_key(octets(day.value(1)), &key)) {
            qCDebug(lc_tariffs) << "Special day with date" << octets(day.value(1)).toHex()
                                << "skipped";
            continue;
        }
        section.insert(key, day.value(2).toMap().value(k_unsigned).toInt() - day_id_shift());
    }
    if (section.isEmpty())
        return QString();
    return special_days_from_map(QVariantMap{{k_special_days_section, section}});
}

// --- What the tables cannot show ---------------------------------------------------------

namespace {

QString time_text(const TariffViewerWgt::Switch &sw, bool with_seconds)
{
    QString text = QStringLiteral("%1:%2")
                       .arg(sw.hour, 2, 10, QLatin1Char('0'))
                       .arg(sw.minute, 2, 10, QLatin1Char('0'));
    // Seconds appear only where there are some to show, as in "07:30:15", and hundredths only when
    // not 0, as in "07:30:15,50". With with_seconds false the text always ends at the minute.
    if (with_seconds && !sw.on_the_minute()) {
        text += QStringLiteral(":%1").arg(sw.second, 2, 10, QLatin1Char('0'));
        if (sw.hundredths != 0)
            text += QStringLiteral(",%1").arg(sw.hundredths, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// A name of another maker quoted, as its text where it is printable, else its bytes in
// hexadecimal; an empty name is «».
QString name_text(const QByteArray &name)
{
    // Printable means the characters from space to "~". Bytes from 0x80 up fail whether char is
    // signed or not. An empty name passes all_of and so shows as empty quotes.
    const bool printable
        = std::all_of(name.cbegin(), name.cend(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return QStringLiteral("«%1»").arg(printable ? QString::fromLatin1(name) : hex_text(name));
}

} // namespace

// Gives one id to each distinct name, whether a week or a season mentions it first. New names are
// numbered upwards from the last key, so the ids also record the order of arrival.
int TariffViewerWgt::week_id_of_name(const QByteArray &name)
{
    for (auto it = week_names.cbegin(); it != week_names.cend(); ++it)
        if (it.value() == name)
            return it.key();
    const int id = week_names.isEmpty() ? 0 : week_names.lastKey() + 1;
    week_names.insert(id, name);
    return id;
}

// Lists what the whole-hour cells hide, for instance "3 (07:30, 21:15)". It goes by the days as
// loaded, so later edits in the tables do not change the result.
QStringList TariffViewerWgt::off_hour_days() const
{
    QList<int> numbers = loaded_days.keys();
    std::sort(numbers.begin(), numbers.end());
    QStringList result;
    for (int number : numbers) {
        QStringList times;
        for (const Switch &sw : loaded_days.value(number).switches)
            if (!sw.on_the_hour())
                times << time_text(sw, true);
        if (!times.isEmpty())
            result << QStringLiteral("%1 (%2)").arg(number).arg(times.join(QStringLiteral(", ")));
    }
    return result;
}

// Lists what the minute keys of a calendar map round off, for instance "2 (07:30:15 → 07:30)".
// Unlike off_hour_days it goes by the rows as they stand now, edits included.
QStringList TariffViewerWgt::switches_moved_to_minutes() const
{
    QStringList result;
    for (int r = 0; r < days->count(); ++r) {
        const TariffRow row = days->get_row(r);
        QStringList moves;
        for (const Switch &sw : switches_of_row(row))
            if (!sw.on_the_minute())
                moves << time_text(sw, true) + QStringLiteral(" → ") + time_text(sw, false);
        if (!moves.isEmpty())
            result
                << QStringLiteral("%1 (%2)").arg(row.value(0).toInt()).arg(moves.join(QStringLiteral(", ")));
    }
    return result;
}

// Describes in the user's language how the loaded seasons and weeks fail to fit together: a season
// without its week, a week without all seven days, a week without a season. An empty list means
// nothing to report.
QStringList TariffViewerWgt::unshown_parts() const
{
    QStringList result;
    const auto week_label = [&](const QString &week_id) {
        const auto name = week_names.constFind(week_id.toInt());
        return name != week_names.cend() ? name_text(*name) : QStringLiteral("«%1»").arg(week_id);
    };
    QSet<QString> used;
    for (int i = 0; i < calendar_data.season_count() && i < k_max_seasons; ++i) {
        const TariffCalendarData::Season &season = calendar_data.season_items.at(i);
        used.insert(season.week_id);
        const auto week
            = std::find_if(calendar_data.week_items.cbegin(), calendar_data.week_items.cend(),
                           [&](const TariffCalendarData::Week &w) { return w.week_id == season.week_id; });
        const QString title = title_of_date_key(season.date_key);
        if (week == calendar_data.week_items.cend()) {
            result << tr("сезон %1: недельного профиля %2 нет в ПУ").arg(title, week_label(season.week_id));
            // The next test would not catch this season: fill_week_tables has given it seven blank
            // rows, so its row count looks right.
            continue;
        }
        const TModel_s *model = i < season_slots.size() ? season_slots.at(i).model : nullptr;
        if (!model || model->rows().size() < 7)
            result << tr("сезон %1: в недельном профиле %2 нет всех суточных профилей")
                          .arg(title, week_label(season.week_id));
    }
    for (const TariffCalendarData::Week &week : calendar_data.week_items)
        if (!used.contains(week.week_id))
            result
                << tr("недельный профиль %1 не относится ни к одному сезону").arg(week_label(week.week_id));
    return result;
}

// --- Calendar map to editor --------------------------------------------------------------

namespace {

// Brings a key or value to plain decimal text, so that texts made elsewhere with QString::number
// match it. With plus = 1 it also turns an id into a profile number: 0 becomes "1".
QString number_text(const QVariant &value, int plus = 0)
{
    qint64 n = 0;
    calendar_number(value, &n);
    return QString::number(n + plus);
}

// The entries of a kept section whose key passes and whose value is hexadecimal text of bytes
// that pass; the rest is left out, as a file of an earlier version has none of them.
QHash<QString, QByteArray>
kept_bytes(const QVariant &section, const std::function<bool(const QString &)> &key_ok,
           const std::function<bool(const QString &, const QByteArray &)> &bytes_ok)
{
    QHash<QString, QByteArray> result;
    const QVariantMap map = section.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QByteArray bytes;
        // One bad entry costs only itself: it is logged and the others are kept. Losing one means
        // that the plain value is written in its place.
        if (key_ok(it.key()) && calendar_bytes(it.value(), &bytes) && bytes_ok(it.key(), bytes))
            result.insert(number_text(it.key()), bytes);
        else
            qCDebug(lc_tariffs) << "Kept tariff entry refused:" << it.key() << it.value();
    }
    return result;
}

bool any_bytes(const QString &, const QByteArray &)
{
    return true;
}

} // namespace

QString TariffViewerWgt::seasons_from_map(const QVariantMap &map)
{
    QVariantMap section;
    QString error;
    if (!map.contains(k_seasons_section))
        return QString();
    // Names and starts belong to the seasons they came with, so they go as soon as a new section
    // is present, even if that section is then refused.
    season_names.clear();
    season_starts.clear();
    if (!checked_section(map, k_seasons_section, calendar_data.season_items, &section, &error))
        return error;
    for (auto it = section.cbegin(); it != section.cend(); ++it)
        calendar_data.season_items.append({number_text(it.key()), number_text(it.value())});
    const auto season_key = [&section](const QString &key) { return section.contains(key); };
    // Names and starts are accepted only for dates that the section itself contains.
    season_names = kept_bytes(map.value(k_season_names_section), season_key, any_bytes);
    // A start names the month and day of its season's date.
    season_starts = kept_bytes(map.value(k_season_starts_section), season_key,
                               [](const QString &key, const QByteArray &bytes) {
                                   int month = 0, day = 0;
                                   return bytes.size() == 12 && date_key_parts(key, &month, &day)
                                          && quint8(bytes.at(2)) == month && quint8(bytes.at(3)) == day;
                               });
    return QString();
}

QString TariffViewerWgt::weeks_from_map(const QVariantMap &map)
{
    QVariantMap section;
    QString error;
    if (!map.contains(k_weeks_section))
        return QString();
    // The names are dropped together with the weeks they belong to; weeks_from_dlms therefore
    // sends its names along in the map.
    week_names.clear();
    if (!checked_section(map, k_weeks_section, calendar_data.week_items, &section, &error))
        return error;
    const QHash<QString, QByteArray> names = kept_bytes(
        map.value(k_week_names_section),
        [](const QString &key) {
            // A name need not belong to a week in the section, since a season may refer to a week
            // that the meter did not hold. Only the range of the id is tested.
            qint64 n = 0;
            return calendar_number(key, &n) && n >= 0 && n <= k_max_profile_id;
        },
        any_bytes);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        week_names.insert(it.key().toInt(), it.value());
    for (auto it = section.cbegin(); it != section.cend(); ++it) {
        TariffCalendarData::Week week{number_text(it.key()), {}};
        // Ids in the map count from 0 and the record's day numbers from 1, so id 2 is stored as
        // "3".
        for (const QVariant &id : it.value().toList())
            week.day_numbers.append(number_text(id, 1));
        calendar_data.week_items.append(week);
    }
    return QString();
}

QString TariffViewerWgt::days_from_map(const QVariantMap &map)
{
    return load_days(map, nullptr);
}

// Fills the record and the day table, notes the state as loaded, and rebuilds the seasons. With
// exact the points come from a meter read; without it they are put together from the minute keys
// and the kept times and scripts.
QString TariffViewerWgt::load_days(const QVariantMap &map, const QHash<QString, QList<Switch>> *exact)
{
    QVariantMap section;
    QString error;
    if (!checked_section(map, k_days_section, calendar_data.day_items, &section, &error))
        return error;
    QHash<int, QList<Switch>> points;
    for (auto it = section.cbegin(); it != section.cend(); ++it) {
        TariffCalendarData::Day day{number_text(it.key(), 1), {}};
        const QVariantMap switches = it.value().toMap();
        // The list is made here even for a day without switches. The reference is used in this
        // round of the loop only, as later insertions into the hash may move its content.
        QList<Switch> &kept = points[day.number.toInt()];
        const auto is_switch = [&switches](const QString &key) { return switches.contains(key); };
        // The file's own times and scripts of the meter, where it kept them.
        const QHash<QString, QByteArray> times
            = kept_bytes(map.value(k_switch_times_section).toMap().value(it.key()), is_switch,
                         [](const QString &key, const QByteArray &b) {
                             // A kept start must agree with its key: under "450" the first bytes
                             // have to be 7 and 30. Otherwise the time written to a meter would
                             // differ from the one shown.
                             const int minutes = key.toInt();
                             return b.size() == 4 && quint8(b.at(0)) == minutes / 60
                                    && quint8(b.at(1)) == minutes % 60
                                    && (quint8(b.at(2)) < 60 || quint8(b.at(2)) == 0xFF)
                                    && (quint8(b.at(3)) < 100 || quint8(b.at(3)) == 0xFF);
                         });
        const QHash<QString, QByteArray> scripts
            = kept_bytes(map.value(k_switch_scripts_section).toMap().value(it.key()), is_switch,
                         [](const QString &, const QByteArray &b) { return b.size() == 6; });
        for (auto sw = switches.cbegin(); sw != switches.cend(); ++sw) {
            const int minutes = sw.key().toInt();
            // The record gets the hour alone, so key "450" appears in the table as a change at
            // hour 7; the full time lives on in the point.
            day.switches.append({QString::number(minutes / 60), number_text(sw.value())});
            // The map's tariff counts from 0, so 1 is added here as the tables and tariff_offset
            // expect.
            Switch point{minutes / 60, minutes % 60, 0, 0, int(number_text(sw.value()).toInt()) + 1};
            point.start = times.value(QString::number(minutes));
            if (point.start.size() == 4) {
                // A field not specified (0xFF) counts as 0, as in a read.
                point.second = quint8(point.start.at(2)) < 60 ? quint8(point.start.at(2)) : 0;
                point.hundredths = quint8(point.start.at(3)) < 100 ? quint8(point.start.at(3)) : 0;
            }
            point.script = scripts.value(QString::number(minutes));
            kept.append(point);
        }
        // Points from a read replace the rebuilt ones as a whole, since they may hold more than
        // one point for a single minute key.
        if (exact && exact->contains(it.key()))
            kept = exact->value(it.key());
        std::stable_sort(kept.begin(), kept.end(), [](const Switch &a, const Switch &b) {
            return std::make_tuple(a.hour, a.minute, a.second, a.hundredths)
                   < std::make_tuple(b.hour, b.minute, b.second, b.hundredths);
        });
        calendar_data.day_items.append(day);
    }
    days->fill_from_calendar(calendar_data.day_items);
    days->sort(0, Qt::AscendingOrder);
    // What each day profile looked like as loaded, to tell the user's edits from it.
    loaded_days.clear();
    // The rows are read back from the model after filling, so the baseline holds just what the
    // table shows, and any later difference is an edit by the user.
    for (int r = 0; r < days->count(); ++r) {
        const TariffRow row = days->get_row(r);
        loaded_days.insert(row.value(0).toInt(), {row, points.value(row.value(0).toInt())});
    }
    // Comes last because the week tables are filled from the day_items of the record, which have
    // only now been replaced.
    show_seasons();
    return QString();
}

QString TariffViewerWgt::special_days_from_map(const QVariantMap &map)
{
    QVariantMap section;
    QString error;
    if (!checked_section(map, k_special_days_section, calendar_data.special_day_items, &section, &error))
        return error;
    // The date key stays as it is and the profile id becomes a number counted from 1.
    for (auto it = section.cbegin(); it != section.cend(); ++it)
        calendar_data.special_day_items.append({number_text(it.key()), number_text(it.value(), 1)});
    specials->fill_from_calendar(calendar_data);
    specials->sort(0, Qt::AscendingOrder);
    return QString();
}

// Seasons and weeks go first because they only fill the record, and the tabs are built from it
// when the days are loaded.
QString TariffViewerWgt::load_calendar_map(const QVariantMap &map)
{
    QString error = seasons_from_map(map);
    // The braced list runs all three loads, from left to right, before the loop begins. A refused
    // section thus does not stop the others, and the first error in loading order is the one
    // returned.
    for (const QString &e : {weeks_from_map(map), days_from_map(map), special_days_from_map(map)})
        if (error.isEmpty())
            error = e;
    return error;
}
