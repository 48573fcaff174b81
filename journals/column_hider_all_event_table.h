#pragma once

// Check boxes that show or hide columns 2 to 20 of the all-events table view. The shown or
// hidden state lives in the view only.

#include <QList>
#include <QPointer>
#include <QTableView>
#include <QWidget>

class QCheckBox;

class ColumnHiderAllEventTable : public QWidget
{
    Q_OBJECT
public:
    ColumnHiderAllEventTable(QTableView *view, QWidget *parent = nullptr);

    void set_all_checked(bool checked);

public slots:
    // Hides the sending box's column for state 0, shows it for any other state.
    void chk_state_changed(int state);

private:
    QPointer<QTableView> view_; // owned by the page
    QList<QCheckBox *> boxes_;
};
