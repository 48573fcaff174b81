/*
 * Maps seven checkboxes to a mask and back with inverted polarity: a set bit is an unchecked box.
 * set_send_flags fills the boxes, send_flags builds the mask from them, and clear_read_values puts
 * them in the not-read state. Filling, clearing and a user's click each end in
 * update_write_button, so the button that emits the write signal is on only while all the boxes
 * hold a value.
 */
#include "pages/settings/list_send_data_tavro4_grb.h"

#include "common/spin_box_reading.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <algorithm>
#include <iterator>

ListSendDataTavro4Grb::ListSendDataTavro4Grb(QWidget *parent)
    : QGroupBox(tr("Перечень отправляемых параметров в настроенный интервал профиля нагрузки"), parent)
{
    const QString captions[ITEM_COUNT] = {
        tr("A+"),
        tr("A-"),
        tr("R+"),
        tr("R-"),
        tr("Pmax"),
        tr("Отправлять только действующий тариф"),
        tr("Отправлять только не нулевые значения"),
    };
    auto *grid = new QGridLayout(this);
    for (int bit = 0; bit < ITEM_COUNT; ++bit) {
        boxes[bit] = new QCheckBox(captions[bit], this);
        boxes[bit]->setObjectName(QStringLiteral("chk_bit_%1").arg(bit));
        QCheckBox *box = boxes[bit];
        // clicked comes from the user and not from setChecked, so filling the boxes from code does
        // not run this. Turning tristate off keeps further clicks from returning to the
        // half-checked state.
        connect(box, &QCheckBox::clicked, this, [this, box] {
            box->setTristate(false);
            update_write_button();
        });
        if (bit < 5)
            grid->addWidget(boxes[bit], bit, 0);
        else
            grid->addWidget(boxes[bit], bit - 5, 1);
    }
    button = new QPushButton(tr("Записать"), this);
    button->setObjectName(QStringLiteral("btn_write_list"));
    connect(button, &QPushButton::clicked, this, &ListSendDataTavro4Grb::write_list_send_data_tavro4);
    grid->addWidget(button, 5, 0);
}

void ListSendDataTavro4Grb::set_send_flags(int mask)
{
    for (int bit = 0; bit < ITEM_COUNT; ++bit) {
        boxes[bit]->setTristate(false);
        // Mask 5 has bits 0 and 2 set, so A+ and R+ are unchecked and the rest checked; bits above
        // 6 are ignored.
        boxes[bit]->setChecked(!(mask & (1 << bit)));
    }
    update_write_button();
}

void ListSendDataTavro4Grb::clear_read_values()
{
    for (QCheckBox *box : boxes)
        show_not_read(box);
    update_write_button();
}

void ListSendDataTavro4Grb::update_write_button()
{
    const bool all_known =
        std::all_of(std::begin(boxes), std::end(boxes), [](const QCheckBox *box) { return holds_value(box); });
    button->setEnabled(all_known);
}

int ListSendDataTavro4Grb::send_flags() const
{
    int mask = 0;
    for (int bit = 0; bit < ITEM_COUNT; ++bit)
        if (!boxes[bit]->isChecked())
            mask |= 1 << bit;
    return mask;
}
