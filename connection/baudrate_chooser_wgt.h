#pragma once

#include <QList>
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
    // Replaces the offered rates; the selected rate stays when it is offered still, else the
    // first one is selected.
    void set_baudrates(const QList<uint> &rates);
    // The combo itself, for a page that lays it out on its own.
    QComboBox *combo_box() const { return combo; }

private:
    QComboBox *combo;
    QLabel *label;
};
