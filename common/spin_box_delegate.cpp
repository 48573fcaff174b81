/*
 * Edits a view's integer cells in a spin box. The view requests an editor, has it filled from the
 * model's edit role and laid over the cell, then has the number written back. The range fixed at
 * construction is applied to each new editor, whose box clamps what it is given.
 */
#include "common/spin_box_delegate.h"

#include <QSpinBox>

#include <limits>

SpinBoxDelegate::SpinBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

SpinBoxDelegate::SpinBoxDelegate(int min, int max, QObject *parent)
    : QStyledItemDelegate(parent), minimum(min), maximum(max)
{
}

SpinBoxDelegate::~SpinBoxDelegate() = default;

QWidget *SpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *editor = new QSpinBox(parent);
    if (minimum == 0 && maximum == 0)
        editor->setRange(1, 64);
    else
        editor->setRange(minimum, maximum);
    return editor;
}

void SpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Read wide, then saturate: QVariant's toInt() wraps a longer digit string around
    // (4294967297 would open as 1) instead of letting the spin box clamp it.
    qlonglong value = 0;
    // An index without a model leaves 0, which the box raises to its minimum. With range 1..64,
    // 4294967297 saturates to 2147483647 and opens as 64.
    if (index.model())
        value = index.model()->data(index, Qt::EditRole).toLongLong();
    static_cast<QSpinBox *>(editor)->setValue(
        int(qBound<qlonglong>(std::numeric_limits<int>::min(), value,
                              std::numeric_limits<int>::max())));
}

void SpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    auto *spin = static_cast<QSpinBox *>(editor);
    // Parses text still being typed, so value() returns what the user sees.
    spin->interpretText();
    model->setData(index, spin->value(), Qt::EditRole);
}

void SpinBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
