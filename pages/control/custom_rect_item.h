/*
 * Declares a scene item that keeps its own on/off flag and changes it by call or mouse press. It
 * emits no signal, so its owner has to ask is_checked when it needs the state.
 */
#pragma once

// One telesignal inversion square: a click toggles it, green when inverted.

#include <QGraphicsRectItem>

class QGraphicsTextItem;

class CustomRectItem : public QGraphicsRectItem
{
public:
    explicit CustomRectItem(QGraphicsItem *parent = nullptr);

    void set_checked(bool on);
    bool is_checked() const { return checked; }
    void set_label(const QString &text);
    QString label() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool checked = false;
    QGraphicsTextItem *text = nullptr;
};
