/*
 * Shows a bit mask as check boxes, one per information object, and reads the boxes back into a
 * mask. A single table drives it all: an entry's position is its bit number, and its address and
 * text make the label. The constructor creates the boxes in that order, and set_filter_mask and
 * filter_mask walk the same indexes, so the boxes themselves are the only copy of the mask.
 */
#include "pages/control/parameters_filter_wgt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bit number is not stored here; it is the entry's index in the table below. Inserting,
// removing or moving an entry therefore changes the meaning of the bits after it. Bit 0 is address
// 100 and bit 2 is address 103, so a mask of 5 selects these two.
struct InformationObject
{
    int address;
    // Only marked for translation in the table; the constructor looks the text up with tr(), so
    // the language in force when the widget is built decides the label.
    const char *suffix;
};

// Phase letters keep their script: some are Latin, some Cyrillic.
const InformationObject objects[ParametersFilterWgt::BITS] = {
    {100, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - номер ПУ")},
    {101, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - активная мощность к потребителю по сумме фаз")},
    {103, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - реактивная мощность к потребителю по сумме фаз")},
    {109, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - полная мощность по сумме фаз")},
    {111, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - ток по сумме фаз")},
    {113, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - общий коэффициент мощности")},
    {114, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - частота сети")},
    {121, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - активная мощность по фазе \u0410")},
    {123, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - реактивная мощность по фазе \u0410")},
    {129, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - полная мощность по фазе \u0410")},
    {131, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - Ток по фазе \u0410")},
    {132, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - напряжение фазы \u0410")},
    {133, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - коэффициент мощности фазы \u0410")},
    {141, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - активная мощность по фазе B")},
    {143, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - реактивная мощность по фазе B")},
    {149, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - полная мощность по фазе \u0412")},
    {151, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - ток по фазе B")},
    {152, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - напряжение фазы \u0412")},
    {153, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - коэффициент мощности фазы \u0412")},
    {161, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - активная мощность по фазе C")},
    {163, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - реактивная мощность по фазе C")},
    {169, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - полная мощность по фазе \u0421")},
    {171, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - ток по фазе C")},
    {172, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - напряжение фазы \u0421")},
    {173, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - коэффициент мощности фазы C")},
    {201, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - телесигнализация")},
    {247, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - линейное напряжение \u0410\u0412")},
    {257, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - линейное напряжение BC")},
    {267, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - линейное напряжение CA")},
    {1042, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - коэффициент трансформации по току")},
    {1043, QT_TRANSLATE_NOOP("ParametersFilterWgt", " - коэффициент трансформации по напряжению")},
};

} // namespace

ParametersFilterWgt::ParametersFilterWgt(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setObjectName(QStringLiteral("send_filter"));
    // BITS must match the number of table entries: with too few, the rest would be zero-filled,
    // with address 0 and a null suffix. The boxes belong to this widget as their parent.
    for (int bit = 0; bit < BITS; ++bit) {
        boxes[size_t(bit)]
            = new QCheckBox(QString::number(objects[bit].address) + tr(objects[bit].suffix), this);
        boxes[size_t(bit)]->setObjectName(QStringLiteral("ioa_%1").arg(objects[bit].address));
    }
    auto *all = new QPushButton(tr("Выделить все"), this);
    all->setObjectName(QStringLiteral("filter_check_all"));
    auto *none = new QPushButton(tr("Сбросить все"), this);
    none->setObjectName(QStringLiteral("filter_uncheck_all"));
    connect(all, &QPushButton::clicked, this, &ParametersFilterWgt::check_all);
    connect(none, &QPushButton::clicked, this, &ParametersFilterWgt::uncheck_all);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto *grid = new QGridLayout;
    // Bits 0 to 15 fill the left column and bits 16 to 30 the right one, so bit 16 lands in row 0
    // of column 1 and bit 30 in row 14.
    for (int bit = 0; bit < BITS; ++bit)
        grid->addWidget(boxes[size_t(bit)], bit < 16 ? bit : bit - 16, bit < 16 ? 0 : 1);
    grid->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Фильтр параметров отправки в скаду"), this));
    layout->addLayout(buttons);
    layout->addLayout(grid);
}

uint64_t ParametersFilterWgt::filter_mask() const
{
    uint64_t mask = 0;
    // The 1 is widened before the shift so that the arithmetic is done in 64 bits and not in int.
    // With all the boxes checked the result is 0x7FFFFFFF.
    for (int bit = 0; bit < BITS; ++bit)
        if (boxes[size_t(bit)]->isChecked())
            mask |= uint64_t(1) << bit;
    return mask;
}

void ParametersFilterWgt::set_filter_mask(uint64_t mask)
{
    // Bits from 31 up have no box and are dropped: after setting 0x80000001, filter_mask returns
    // 1. Boxes whose bit is clear are unchecked, so nothing of the previous mask remains.
    for (int bit = 0; bit < BITS; ++bit)
        boxes[size_t(bit)]->setChecked((mask >> bit) & 1);
}

void ParametersFilterWgt::check_all()
{
    for (QCheckBox *box : boxes)
        box->setChecked(true);
}

void ParametersFilterWgt::uncheck_all()
{
    for (QCheckBox *box : boxes)
        box->setChecked(false);
}
