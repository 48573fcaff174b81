/*
 * Wraps a spin box in a widget that exposes just its integer value.
 */
#pragma once

#include <QWidget>

class QSpinBox;

// "Номер счетчика" spin box.
class MeterNumberWgt : public QWidget
{
    Q_OBJECT
public:
    explicit MeterNumberWgt(QWidget *parent = nullptr);

    int value() const;
    void set_value(int value);

private:
    QSpinBox *number;
};
