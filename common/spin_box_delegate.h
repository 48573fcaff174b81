#pragma once

// Item delegate that edits a cell with an integer spin box.

#include <QStyledItemDelegate>

class SpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Minimum and maximum both 0 mean the default range 1..64.
    explicit SpinBoxDelegate(QObject *parent = nullptr);
    SpinBoxDelegate(int min, int max, QObject *parent = nullptr);
    ~SpinBoxDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    int minimum = 0;
    int maximum = 0;
};
