/*
 * Builds a grid of check boxes for the all-events table and turns each tick or untick into showing
 * or hiding one column of the view. A fixed table pairs captions with column numbers. Each box
 * carries its number as a property, so a single slot can serve all of them by asking which box
 * sent the signal.
 */
#include "journals/column_hider_all_event_table.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTableView>

namespace {
struct Box
{
    // Only marked for translation here; the constructor passes it to tr(), which looks it up under
    // the same class name.
    const char *caption;
    int column;
};

// Columns 0 and 1 have no box, so they cannot be hidden from here.
const Box boxes[] = {
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Время ПУ"), 2},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Напряжение в момент\nформирования события"), 3},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Достигнутый\nминимум/максимум"), 4},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События U"), 5},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События I"), 6},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События вкл/выкл ПУ,\nреле нагрузки"), 7},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События программирования\nпараметров счетчика"), 8},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События\nвнешних\nвоздействий"), 9},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Коммуникационные\nсобытия"), 10},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "События\nконтроля\nдоступа"), 11},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Журнал\nсамодиагностики"), 12},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Превышение\nреактивной\nмощности"), 13},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Параметры\nкачества\nсети"), 14},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Коррекция времени\nНовое время"), 15},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Коррекция времени\nСтарое время"), 16},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Контроль блокиратора\nреле нагрузки"), 17},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Качество за отчетный период\nДата и время\nзахвата"), 18},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable",
                       "Качество за отчетный период\nСуммарное время\nотклонения U"),
     19},
    {QT_TRANSLATE_NOOP("ColumnHiderAllEventTable", "Качество за отчетный период\nКоличество перенапряжений"),
     20},
};

// Six boxes a grid row: ten side by side are wider than the window.
constexpr int boxes_per_row = 6;
} // namespace

ColumnHiderAllEventTable::ColumnHiderAllEventTable(QTableView *view, QWidget *parent)
    : QWidget(parent), view_(view)
{
    for (const Box &b : boxes) {
        auto *box = new QCheckBox(tr(b.caption), this);
        box->setProperty("col_num", b.column);
        // Connected before the boxes are first ticked, so that the set_all_checked(true) below
        // reaches the view.
        connect(box, &QCheckBox::stateChanged, this, &ColumnHiderAllEventTable::chk_state_changed);
        boxes_.append(box);
    }
    // New boxes start unticked, so this runs the slot for each of them and also shows columns that
    // were hidden in the view before.
    set_all_checked(true);
    auto *grid = new QGridLayout;
    // Box 7 goes to row 1, column 1; the 19 boxes fill three rows and leave one box in the fourth.
    for (int i = 0; i < boxes_.size(); ++i)
        grid->addWidget(boxes_.at(i), i / boxes_per_row, i % boxes_per_row);
    setLayout(grid);
}

void ColumnHiderAllEventTable::set_all_checked(bool checked)
{
    // A box already in the wanted state emits nothing, so its column is not touched.
    for (QCheckBox *box : qAsConst(boxes_))
        box->setChecked(checked);
}

void ColumnHiderAllEventTable::chk_state_changed(int state)
{
    // sender() is null when the slot is called directly, and view_ becomes null once the view is
    // destroyed; either way nothing happens.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box || !view_)
        return;
    const int column = box->property("col_num").toInt();
    if (state == 0)
        view_->hideColumn(column);
    else
        view_->showColumn(column);
}
