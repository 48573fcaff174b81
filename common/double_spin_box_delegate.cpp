/*
 * Edits numeric table cells in a QDoubleSpinBox. The view calls createEditor, fills the editor
 * through setEditorData and takes the value back through setModelData. The last two cast the
 * editor without a check, so createEditor has to keep returning a QDoubleSpinBox.
 */
#include "common/double_spin_box_delegate.h"

#include <QDoubleSpinBox>

DoubleSpinBoxDelegate::DoubleSpinBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

DoubleSpinBoxDelegate::DoubleSpinBoxDelegate(double min, double max, double step_value,
                                             QObject *parent)
    : QStyledItemDelegate(parent), minimum(min), maximum(max), step(step_value)
{
}

DoubleSpinBoxDelegate::~DoubleSpinBoxDelegate() = default;

QWidget *DoubleSpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *editor = new QDoubleSpinBox(parent);
    editor->setRange(minimum, maximum);
    editor->setSingleStep(step);
    editor->setDecimals(3);
    return editor;
}

void DoubleSpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    double value = 0.0;
    if (index.model())
        value = index.model()->data(index, Qt::EditRole).toDouble();
    // The spin box clamps to its range and rounds to three decimals: with the default range 12000
    // is shown as 10000, and committing writes 10000 to the model.
    static_cast<QDoubleSpinBox *>(editor)->setValue(value);
}

void DoubleSpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    auto *spin = static_cast<QDoubleSpinBox *>(editor);
    // Takes in text that was typed but not yet turned into a value.
    spin->interpretText();
    model->setData(index, spin->value(), Qt::EditRole);
}

void DoubleSpinBoxDelegate::updateEditorGeometry(QWidget *editor,
                                                 const QStyleOptionViewItem &option,
                                                 const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
