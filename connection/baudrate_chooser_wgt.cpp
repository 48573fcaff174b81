/*
 * Offers serial baud rates in a combo box and keeps each rate twice, as the text shown and as item
 * data. Reading and selecting go by the data, so the texts never need parsing.
 */
#include "connection/baudrate_chooser_wgt.h"

#include "connection/panel_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

BaudrateChooserWgt::BaudrateChooserWgt(QWidget *parent)
    : QWidget(parent), combo(new QComboBox(this)), label(new QLabel(tr("Скорость"), this))
{
    set_panel_font(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (uint rate : {9600u, 14400u, 19200u, 38400u, 57600u, 115200u})
        combo->addItem(QString::number(rate), rate);
    // Index 5 is the sixth rate added above, 115200, so the index depends on the order of that
    // list.
    combo->setCurrentIndex(5);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(combo);
}

uint BaudrateChooserWgt::baudrate() const
{
    return combo->currentData().toUInt();
}

void BaudrateChooserWgt::set_baudrate(uint rate)
{
    const int index = combo->findData(rate);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void BaudrateChooserWgt::set_label_visible(bool visible)
{
    label->setVisible(visible);
}

void BaudrateChooserWgt::set_baudrates(const QList<uint> &rates)
{
    // Read before clear(), which drops the selection along with the items.
    const uint selected = baudrate();
    combo->clear();
    for (uint rate : rates)
        combo->addItem(QString::number(rate), rate);
    set_baudrate(selected);
}
