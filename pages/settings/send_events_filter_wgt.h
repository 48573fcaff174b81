#pragma once

// Which event journals the meter sends: ten check boxes, one bit each.

#include <QWidget>

class QCheckBox;
class QPushButton;

class SendEventsFilterWgt : public QWidget
{
    Q_OBJECT
public:
    explicit SendEventsFilterWgt(QWidget *parent = nullptr);

    static constexpr int JOURNAL_COUNT = 10;

    // Bits 0 to 9; higher bits are ignored.
    void set_send_events_filter(int mask);
    // Bits 0 to 9 from the boxes, bit 10 always set.
    int send_events_filter() const;
    void set_write_enabled(bool enabled);

signals:
    void sgn_write_send_events_filter();

private:
    QCheckBox *boxes[JOURNAL_COUNT];
    QPushButton *btn_write;
};
