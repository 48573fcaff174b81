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
    // Before a read: every box is half-checked (not read); the write waits until each box was
    // read or set by the user, so that no bit goes out that nobody saw.
    void clear_read_values();

signals:
    void sgn_write_send_events_filter();

private:
    QCheckBox *boxes[JOURNAL_COUNT];
    QPushButton *btn_write;
    bool write_enabled = true;
    void update_write_button();
};
