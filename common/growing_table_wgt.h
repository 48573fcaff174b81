#pragma once

// A table view for tables that fill while a read runs. Its columns fit the widest cell and
// title they hold, as the header's ResizeToContents mode fits them, but a row appended costs
// the measurement of its own cells only: ResizeToContents measures up to a thousand rows of
// every column again for each row added, so a read slowed down with every row it showed.
// While rows are appended a column only widens. Rows removed, a reset, columns added or
// removed and changes of many cells measure the whole table once more, when the event loop
// next runs (at once when the table is empty); sorting keeps the widths. Rows appended below
// the rows in sight leave the picture as it was: the view then updates its scroll bar alone,
// at most twenty times a second, instead of painting every cell in sight and the scroll bar
// again for each row.

#include <QList>
#include <QMetaObject>
#include <QTableView>
#include <QTimer>
#include <QVector>

class GrowingTableWgt : public QTableView
{
    Q_OBJECT
public:
    explicit GrowingTableWgt(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Measures every cell now, a pending measurement included, and sets the widths.
    void fit_columns();
    // The width the column's cells and title need, as the view's size hints give it.
    int content_width(int column) const { return widths.value(column); }

private:
    void rows_inserted(const QModelIndex &parent, int first, int last);
    // At once when the table is empty, else once when the event loop next runs.
    void refit_now_or_later(const QModelIndex &parent);
    void cells_changed(const QModelIndex &top_left, const QModelIndex &bottom_right,
                       const QVector<int> &roles);
    void measure_rows(int first, int last, int first_column, int last_column);
    void refit_later();
    void apply_width(int column);
    int cell_width(const QModelIndex &index) const;

    QVector<int> widths; // what each column's contents need
    QList<QMetaObject::Connection> model_connections;
    bool refit_pending = false;
    QTimer refit_timer;
    QTimer scroll_bar_timer;
    // Since the last layout: the first row appended (-1 none), and whether anything else changed.
    int first_appended = -1;
    bool other_change = true;
};
