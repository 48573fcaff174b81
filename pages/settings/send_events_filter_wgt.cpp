/*
 * Turns a bit mask into check boxes and back, with bit n tied to box n both ways. Before a read
 * the boxes are put into a third, unread state; a read or the user's click then gives each one a
 * value. The write button is worked out again after each such change and needs both the outside
 * permission and a value in every box.
 */
#include "pages/settings/send_events_filter_wgt.h"

#include "common/constants.h"
#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
// The meter always expects this bit set.
const int FIXED_BIT = 1 << 10;
} // namespace

SendEventsFilterWgt::SendEventsFilterWgt(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout;
    grid->addWidget(make_title_label(tr("Настройка отправки событий"), this), 0, 0, 1, 2);
    for (int bit = 0; bit < JOURNAL_COUNT; ++bit) {
        boxes[bit] = new QCheckBox(journal_title(bit), this);
        boxes[bit]->setObjectName(QStringLiteral("chk_journal_%1").arg(bit));
        // Five boxes fill a column below the title: bit 7 lands in row 3 of column 1.
        grid->addWidget(boxes[bit], bit % 5 + 1, bit / 5);
        QCheckBox *box = boxes[bit];
        // Qt emits clicked for the user's clicks but not for setChecked, so values from a read do
        // not pass here. With the third state off, later clicks switch between on and off and
        // cannot bring "not read" back.
        connect(box, &QCheckBox::clicked, this, [this, box] {
            box->setTristate(false);
            update_write_button();
        });
    }
    grid->setColumnStretch(2, 1);
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_write, &QPushButton::clicked, this, &SendEventsFilterWgt::sgn_write_send_events_filter);
    auto *row = new QHBoxLayout;
    row->addWidget(btn_write);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(row);
    layout->addStretch();
}

// For example, 1029 is 1024 + 4 + 1: boxes 0 and 2 get checked, and send_events_filter() builds
// 1029 again from them.
void SendEventsFilterWgt::set_send_events_filter(int mask)
{
    for (int bit = 0; bit < JOURNAL_COUNT; ++bit) {
        boxes[bit]->setTristate(false);
        boxes[bit]->setChecked(mask & (1 << bit));
    }
    // setChecked triggers no clicked signal, so the button has to be refreshed by hand.
    update_write_button();
}

void SendEventsFilterWgt::clear_read_values()
{
    for (QCheckBox *box : boxes)
        show_not_read(box);
    update_write_button();
}

void SendEventsFilterWgt::update_write_button()
{
    const bool all_known =
        std::all_of(std::begin(boxes), std::end(boxes), [](const QCheckBox *box) { return holds_value(box); });
    // One unread box is enough to keep the button off.
    btn_write->setEnabled(write_enabled && all_known);
}

int SendEventsFilterWgt::send_events_filter() const
{
    int mask = FIXED_BIT;
    for (int bit = 0; bit < JOURNAL_COUNT; ++bit)
        if (boxes[bit]->isChecked())
            mask |= 1 << bit;
    return mask;
}

void SendEventsFilterWgt::set_write_enabled(bool enabled)
{
    write_enabled = enabled;
    update_write_button();
}
