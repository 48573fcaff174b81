#pragma once

// The controller behind the meter search window: through a meter scanner connector on a
// serial port it reports the meters the remote display hears, and binds the display to one
// meter (number, key, reset), telling its owner once the display has had time to restart.

#include "common/types.h"
#include "connection/display_serial_connector.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>

class DisplayScanner : public QObject
{
    Q_OBJECT
public:
    struct Timings
    {
        int reset_wait_ms = 50; // before "AT+RESET"
        int at_after_reset_ms = 500; // "AT" after the reset
        int rebooted_ms = 2500; // the display is back after the reset
        int step_ms = 3000; // a binding step the display has not acknowledged by then is sent again
    };
    // Tries of one binding step before the binding fails.
    static constexpr int bind_tries = 3;
    static Timings &timings();

    // No command: the initial current command.
    static constexpr int no_command = 19;

    explicit DisplayScanner(QObject *parent = nullptr);
    ~DisplayScanner() override;

    MeterScanner_Connector *connector() const { return scanner; }
    int current() const { return current_command; }
    std::deque<int> queue() const { return commands; }
    uint32_t remembered_meter() const { return old_meter_number; }
    uint16_t remembered_iteration() const { return old_iteration; }

public slots:
    void set_port_name(QString portname) { port_name = portname; }
    void enable_log_exchange(bool enable) { log_exchange = enable; }
    void start_scan();
    void stop_scan();
    void bind_meter(uint32_t meter_number, QString key_meter);
    bool is_connected();
    void close_scanner();
    MeterScanner_Connector::STATES get_state() const;
    void data_from_serial(QByteArray data);
    void on_disconnect_start(int timeout_msec);
    void meter_scanner_disconnected_on_error();

signals:
    void sgn_meter_found(uint32_t meter_number, TalmirTypes meter_type);
    void sgn_no_data_from_display();
    void sgn_scanner_disconnected_on_error();
    void sgn_display_rebooted_after_bind();
    void sgn_scanner_stopped();
    // The binding ended before the reset: the display did not acknowledge the step (the meter
    // number's or the key's code) within its tries.
    void sgn_bind_failed(int step);

private:
    void open_scanner();
    void clear_commands() { commands.clear(); }
    void send_next_command();
    void command_done();
    // The step was not acknowledged: sent again, or the binding fails after its tries.
    void step_not_acknowledged();

    bool log_exchange = false;
    MeterScanner_Connector *scanner = nullptr;
    QString port_name;
    uint32_t old_meter_number = 0;
    uint16_t old_iteration = 0;
    std::deque<int> commands;
    int current_command = no_command;
    uint32_t meter_number_to_bind = 0;
    QString key;
    QTimer *step_timer;
    int step_tries = 0;
};

// The bytes of a display command; a code the table does not hold throws std::out_of_range.
QByteArray display_command_bytes(int code);

// The message that ends a binding whose step (the meter number's or the key's code) the display
// did not acknowledge.
QString binding_failure_text(int step);
// The command line of a binding step as the display echoes it back (without the line end).
QByteArray binding_echo(int step, uint32_t meter_number, const QString &key);
