#include "common/growing_table_wgt.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

GrowingTableWgt::GrowingTableWgt(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->installEventFilter(this);
    refit_timer.setSingleShot(true);
    refit_timer.setInterval(0);
    connect(&refit_timer, &QTimer::timeout, this, [this] {
        if (refit_pending)
            fit_columns();
    });
    scroll_bar_timer.setSingleShot(true);
    scroll_bar_timer.setInterval(50);
    connect(&scroll_bar_timer, &QTimer::timeout, this, &GrowingTableWgt::updateGeometries);
}

void GrowingTableWgt::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : model_connections)
        disconnect(c);
    model_connections.clear();
    other_change = true;
    QTableView::setModel(model);
    if (model) {
        // Any change but rows appended lays the view out and paints it whole.
        auto anything_else = [this] { other_change = true; };
        model_connections << connect(model, &QAbstractItemModel::rowsRemoved, this, anything_else)
                          << connect(model, &QAbstractItemModel::rowsMoved, this, anything_else)
                          << connect(model, &QAbstractItemModel::columnsInserted, this, anything_else)
                          << connect(model, &QAbstractItemModel::columnsRemoved, this, anything_else)
                          << connect(model, &QAbstractItemModel::columnsMoved, this, anything_else)
                          << connect(model, &QAbstractItemModel::modelReset, this, anything_else)
                          << connect(model, &QAbstractItemModel::layoutChanged, this, anything_else);
        // Only rows and columns at the top level belong to a table.
        auto now_or_later = [this](const QModelIndex &parent) { refit_now_or_later(parent); };
        model_connections
            << connect(model, &QAbstractItemModel::rowsInserted, this, &GrowingTableWgt::rows_inserted)
            << connect(model, &QAbstractItemModel::rowsRemoved, this, now_or_later)
            << connect(model, &QAbstractItemModel::modelReset, this, [this] { refit_now_or_later({}); })
            << connect(model, &QAbstractItemModel::columnsInserted, this, now_or_later)
            << connect(model, &QAbstractItemModel::columnsRemoved, this, now_or_later)
            << connect(model, &QAbstractItemModel::columnsMoved, this, now_or_later)
            << connect(model, &QAbstractItemModel::dataChanged, this, &GrowingTableWgt::cells_changed)
            << connect(model, &QAbstractItemModel::headerDataChanged, this,
                       [this](Qt::Orientation orientation) {
                           if (orientation == Qt::Horizontal)
                               refit_now_or_later({});
                       })
            << connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
                   // A sort moves rows, not cells of other widths; columns changed this way
                   // have to be measured.
                   if (this->model() && widths.size() != this->model()->columnCount())
                       refit_later();
               });
    }
    fit_columns();
}

bool GrowingTableWgt::eventFilter(QObject *watched, QEvent *event)
{
    // The titles' font or style changed (the window reached a screen with another font or
    // resolution): the widths measured before are too narrow for them.
    if (watched == horizontalHeader()
        && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        refit_later();
    return QTableView::eventFilter(watched, event);
}

void GrowingTableWgt::doItemsLayout()
{
    // The rows in sight are the same: only the scroll bar has to follow the new rows, and a
    // slider redrawn for each row costs more than the row.
    const bool unseen
        = !other_change && first_appended >= 0 && rowViewportPosition(first_appended) >= viewport()->height();
    other_change = false;
    first_appended = -1;
    if (unseen) {
        if (!scroll_bar_timer.isActive())
            scroll_bar_timer.start();
        return;
    }
    scroll_bar_timer.stop();
    QTableView::doItemsLayout();
}

void GrowingTableWgt::fit_columns()
{
    refit_pending = false;
    QAbstractItemModel *m = model();
    QHeaderView *header = horizontalHeader();
    const int columns = m ? m->columnCount() : 0;
    widths = QVector<int>(columns, 0);
    // The titles are measured in the font the header is shown with: a header not yet polished
    // measures in the application's font, which on a desktop differs from the header's.
    ensurePolished();
    header->ensurePolished();
    for (int c = 0; c < columns; ++c)
        widths[c] = header->sectionSizeHint(c);
    if (m && columns > 0) {
        const int rows = m->rowCount();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                widths[c] = std::max(widths[c], cell_width(m->index(r, c)));
    }
    for (int c = 0; c < columns; ++c)
        apply_width(c);
}

void GrowingTableWgt::rows_inserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (last != model()->rowCount() - 1)
        other_change = true; // rows put in among the others move those in sight
    else if (first_appended < 0)
        first_appended = first;
    if (refit_pending)
        return;
    const int columns = model()->columnCount();
    if (widths.size() != columns) {
        refit_later();
        return;
    }
    measure_rows(first, last, 0, columns - 1);
}

void GrowingTableWgt::refit_now_or_later(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // An empty table has its titles alone to measure; a whole table once, not per removal.
    if (model()->rowCount() == 0)
        fit_columns();
    else
        refit_later();
}

void GrowingTableWgt::cells_changed(const QModelIndex &top_left, const QModelIndex &bottom_right,
                                    const QVector<int> &roles)
{
    if (top_left.parent().isValid() || refit_pending)
        return;
    // Colours and the like leave the texts as wide as they were.
    static const QVector<int> sized_roles
        = {Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole, Qt::SizeHintRole};
    if (!roles.isEmpty()
        && std::none_of(roles.begin(), roles.end(), [](int r) { return sized_roles.contains(r); }))
        return;
    if (!top_left.isValid() || !bottom_right.isValid() || widths.size() != model()->columnCount()) {
        refit_later();
        return;
    }
    // A few cells widen their columns at once; many are measured with the rest, once.
    constexpr int few_rows = 64;
    if (bottom_right.row() - top_left.row() < few_rows)
        measure_rows(top_left.row(), bottom_right.row(), top_left.column(), bottom_right.column());
    else
        refit_later();
}

void GrowingTableWgt::measure_rows(int first, int last, int first_column, int last_column)
{
    QAbstractItemModel *m = model();
    ensurePolished();
    QHeaderView *header = horizontalHeader();
    for (int c = std::max(first_column, 0); c <= last_column && c < widths.size(); ++c) {
        int widest = widths[c];
        for (int r = first; r <= last; ++r)
            widest = std::max(widest, cell_width(m->index(r, c)));
        if (widest == widths[c])
            continue;
        widths[c] = widest;
        // A column the user made wider, or the stretched last one, keeps its width.
        if (header->isSectionHidden(c) || header->sectionSize(c) < widest)
            apply_width(c);
    }
}

void GrowingTableWgt::refit_later()
{
    if (refit_pending)
        return;
    refit_pending = true;
    refit_timer.start();
}

void GrowingTableWgt::apply_width(int column)
{
    QHeaderView *header = horizontalHeader();
    header->resizeSection(
        column, qBound(header->minimumSectionSize(), widths.at(column), header->maximumSectionSize()));
}

int GrowingTableWgt::cell_width(const QModelIndex &index) const
{
    // An empty cell needs its margins alone, less than any title: the merged journal's rows
    // leave most of their cells empty, and a size hint costs far more than this look.
    if (!index.data(Qt::DisplayRole).isValid() && !index.data(Qt::DecorationRole).isValid())
        return 0;
    // As QTableView::sizeHintForColumn measures a cell, the grid line included.
    return sizeHintForIndex(index).width() + (showGrid() ? 1 : 0);
}
