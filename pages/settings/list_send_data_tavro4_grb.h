#pragma once

// Which values the meter sends for each load-profile interval, as a 7-bit mask in which a
// set bit turns the item off.

#include <QGroupBox>

class QCheckBox;
class QPushButton;

class ListSendDataTavro4Grb : public QGroupBox
{
    Q_OBJECT
public:
    explicit ListSendDataTavro4Grb(QWidget *parent = nullptr);

    static constexpr int ITEM_COUNT = 7;

    void set_send_flags(int mask);
    int send_flags() const;
    // Before a read: every box is half-checked (not read); the write waits until each box was
    // read or set by the user.
    void clear_read_values();

signals:
    void write_list_send_data_tavro4();

private:
    void update_write_button();
    QCheckBox *boxes[ITEM_COUNT];
    QPushButton *button;
};
