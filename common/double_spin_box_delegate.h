#pragma once

// Item delegate that edits a cell with a real-number spin box of three decimals.

#include <QStyledItemDelegate>

class DoubleSpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Range -10000..10000, step 0.01.
    explicit DoubleSpinBoxDelegate(QObject *parent = nullptr);
    DoubleSpinBoxDelegate(double min, double max, double step, QObject *parent = nullptr);
    ~DoubleSpinBoxDelegate() override;

    // Editors created afterwards use the new value.
    void set_minimum(double value) { minimum = value; }
    void set_maximum(double value) { maximum = value; }
    void set_step(double value) { step = value; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    double minimum = -10000.0;
    double maximum = 10000.0;
    double step = 0.01;
};
