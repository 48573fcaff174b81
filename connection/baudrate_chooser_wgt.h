#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// Combo of the serial baud rates with its "Скорость" label.
class BaudrateChooserWgt : public QWidget
{
    Q_OBJECT
public:
    explicit BaudrateChooserWgt(QWidget *parent = nullptr);

    uint baudrate() const;
    // A rate not offered selects the first item, 9600.
    void set_baudrate(uint rate);
    void set_label_visible(bool visible);

private:
    QComboBox *combo;
    QLabel *label;
};
