#pragma once

// Which values the meter sends for each load-profile interval, as a 7-bit mask in which a
// set bit turns the item off.

#include <QGroupBox>

class QCheckBox;

class ListSendDataTavro4Grb : public QGroupBox
{
    Q_OBJECT
public:
    explicit ListSendDataTavro4Grb(QWidget *parent = nullptr);

    static constexpr int ITEM_COUNT = 7;

    void set_send_flags(int mask);
    int send_flags() const;

signals:
    void write_list_send_data_tavro4();

private:
    QCheckBox *boxes[ITEM_COUNT];
};
