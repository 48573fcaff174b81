/*
 * Draws a 50 by 50 square with a text child, filled according to its checked flag. Construction,
 * callers and mouse presses all go through set_checked, which keeps the flag and the colour in
 * step.
 */
#include "pages/control/custom_rect_item.h"

#include <QBrush>
#include <QGraphicsTextItem>

CustomRectItem::CustomRectItem(QGraphicsItem *parent) : QGraphicsRectItem(0, 0, 50, 50, parent)
{
    // As a child item, the text moves with the square and is deleted with it.
    text = new QGraphicsTextItem(this);
    text->setDefaultTextColor(Qt::black);
    text->setPos(30, 30);
    set_checked(false);
}

void CustomRectItem::set_checked(bool on)
{
    checked = on;
    setBrush(QBrush(QColor(on ? QStringLiteral("lightgreen") : QStringLiteral("lightgray"))));
}

void CustomRectItem::set_label(const QString &label)
{
    text->setPlainText(label);
}

QString CustomRectItem::label() const
{
    return text->toPlainText();
}

void CustomRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsRectItem::paint(painter, option, widget);
}

void CustomRectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsRectItem::mousePressEvent(event);
    set_checked(!checked);
}
