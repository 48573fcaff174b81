#include "pages/control/parameters_filter_wgt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct InformationObject
{
    int address;
    const char *suffix;
};

// Phase letters keep their script: some are Latin, some Cyrillic.
const InformationObject objects[ParametersFilterWgt::BITS] = {
    {100, " - номер ПУ"},
    {101, " - активная мощность к потребителю по сумме фаз"},
    {103, " - реактивная мощность к потребителю по сумме фаз"},
    {109, " - полная мощность по сумме фаз"},
    {111, " - ток по сумме фаз"},
    {113, " - общий коэффициент мощности"},
    {114, " - частота сети"},
    {121, " - активная мощность по фазе \u0410"},
    {123, " - реактивная мощность по фазе \u0410"},
    {129, " - полная мощность по фазе \u0410"},
    {131, " - Ток по фазе \u0410"},
    {132, " - напряжение фазы \u0410"},
    {133, " - коэффициент мощности фазы \u0410"},
    {141, " - активная мощность по фазе B"},
    {143, " - реактивная мощность по фазе B"},
    {149, " - полная мощность по фазе \u0412"},
    {151, " - ток по фазе B"},
    {152, " - напряжение фазы \u0412"},
    {153, " - коэффициент мощности фазы \u0412"},
    {161, " - активная мощность по фазе C"},
    {163, " - реактивная мощность по фазе C"},
    {169, " - полная мощность по фазе \u0421"},
    {171, " - ток по фазе C"},
    {172, " - напряжение фазы \u0421"},
    {173, " - коэффициент мощности фазы C"},
    {201, " - телесигнализация"},
    {247, " - линейное напряжение \u0410\u0412"},
    {257, " - линейное напряжение BC"},
    {267, " - линейное напряжение CA"},
    {1042, " - коэффициент трансформации по току"},
    {1043, " - коэффициент трансформации по напряжению"},
};

} // namespace

ParametersFilterWgt::ParametersFilterWgt(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setObjectName(QStringLiteral("send_filter"));
    for (int bit = 0; bit < BITS; ++bit) {
        boxes[size_t(bit)] =
            new QCheckBox(QString::number(objects[bit].address) + QString::fromUtf8(objects[bit].suffix), this);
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
    for (int bit = 0; bit < BITS; ++bit)
        if (boxes[size_t(bit)]->isChecked())
            mask |= uint64_t(1) << bit;
    return mask;
}

void ParametersFilterWgt::set_filter_mask(uint64_t mask)
{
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
