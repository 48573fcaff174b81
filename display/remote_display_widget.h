#pragma once

// The page "Дисплей" of a connected remote display: reads its serial number and the meter it
// is bound to, and binds it to a meter chosen on the page (number, key, reset, then a re-read).

#include <QPointer>
#include <QWidget>
#include <deque>

class MeterKeyStore;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

class RemoteDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    struct Timings
    {
        int reread_ms = 100; // after the box "Счетчик привязан" is closed
        int step_ms = 3000; // a binding step the display has not acknowledged by then is sent again
    };
    // Serial-number queries without a number before the page gives up and says so.
    static constexpr int id_query_tries = 3;
    static Timings &timings();

    // keys: not owned; without it no meter has a key.
    explicit RemoteDisplayWidget(MeterKeyStore *keys = nullptr, QWidget *parent = nullptr);
    ~RemoteDisplayWidget() override;

    // State the tests look at.
    QLineEdit *serial_field() const { return serial_number; }
    QLineEdit *bound_field() const { return bound_number; }
    QPushButton *read_button() const { return btn_read; }
    QPushButton *bind_button() const { return btn_write; }
    QComboBox *meter_chooser() const { return chooser; }
    int current() const { return current_command; }
    std::deque<int> read_queue() const { return request_queue; }
    std::deque<int> bind_queue() const { return writing_data; }
    // The chosen meter; 0 when none.
    uint32_t chosen_meter() const;
    // The binding before its reset (number and key not both acknowledged), for the window's
    // question before a close; empty when none.
    QString running_write_name() const;
    // The window closes on the user's word: nothing more of the binding goes to the display.
    void end_write_cut();

signals:
    void request_display_data(QByteArray request);

public slots:
    void read_display_info();
    void data_from_display_read(QByteArray data);
    void display_disconnected();
    // The display left the command in progress unanswered: the read or the binding ends, told.
    void no_answer_from_display();
    void btnReadClicked();
    void btnWriteClicked();
    void reset_meter();

private:
    void read_next();
    void bind_next();
    void send_next_bind_command();
    void start_binding();
    void reset_read_queue();
    void reload_meter_numbers();
    // The binding ends before the reset with the message naming its step.
    void fail_binding(int step);
    // The binding step in progress was not acknowledged: sent again, or the binding fails.
    void step_not_acknowledged();

    QLineEdit *serial_number;
    QLineEdit *bound_number;
    QPushButton *btn_read;
    QPushButton *btn_write;
    QComboBox *chooser;
    int current_command;
    std::deque<int> request_queue;
    std::deque<int> writing_data;
    QString key;
    QPointer<MeterKeyStore> key_store;
    QTimer *step_timer;
    int bind_tries = 0; // of the binding step in progress
    int id_queries = 0; // serial-number queries without a number, in a row
};
