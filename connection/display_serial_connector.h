/*
 * Declares two AT connectors over the same serial base class, each with its own text buffer and
 * answer timer. Both override opening and closing, while incoming bytes and timeouts are handled
 * in slots. The display connector also overrides sending and reports through signals; the scanner
 * connector adds a state, a mode flag and a second timer for its polling.
 */
#pragma once

// The remote display's AT dialogue over a serial port: DisplaySerialConnector for the
// display page (complete answers passed on, recovery after a reset), MeterScanner_Connector
// for the meter search (scanner mode on, the last received radio packet polled, mode off).

#include "connection/serial_connector.h"

#include <QTimer>

class DisplaySerialConnector : public SerialOpto_RS485_DongleConnector
{
    Q_OBJECT
public:
    struct Timings
    {
        int answer_ms = 2000;
        int resync_ms = 500;
    };
    // One set of delays for the class rather than one per connector; the reference is not const,
    // so a caller can change the values.
    static Timings &timings();

    DisplaySerialConnector(const QString &port_name, QObject *parent = nullptr);

    // Gives out the timer itself, so whoever holds the pointer can stop or restart the wait.
    QTimer *answer() const { return answer_timer; }

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    void sendAT();
    void serial_readyRead();
    void tmr_wait_answer_timeout();

signals:
    void data_from_display_recieved(QByteArray data);
    void display_connected();

private:
    QTimer *answer_timer;
    QByteArray at_buffer;
};

class MeterScanner_Connector : public SerialOpto_RS485_DongleConnector
{
    Q_OBJECT
public:
    // A new connector starts in STOPPED, the last value, not in the one numbered 0.
    enum STATES : int {
        SYNCHRONIZING = 0,
        ENABLING_SCANNER = 1,
        DISABLING_SCANNER = 2,
        PREPARING_SCAN = 3,
        SCANNING = 4,
        STOPPED = 5,
    };
    struct Timings
    {
        int scan_ms = 200;
        int answer_ms = 2000;
    };
    static Timings &timings();

    MeterScanner_Connector(const QString &port_name, QObject *parent = nullptr);
    ~MeterScanner_Connector() override;

    STATES state() const { return current_state; }
    bool is_scanner_started() const { return scanner_started; }
    QTimer *scan() const { return scan_timer; }
    QTimer *answer() const { return answer_timer; }

    void synchronize();
    void stop_scan();

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void serial_readyRead();
    void tmr_scan_timeout();
    void tmr_wait_answer_timeout();

signals:
    void sgn_scanner_stopped();

private:
    void send_with_answer_timer(const QByteArray &bytes);
    void single_scan();
    void enable_scanner_mode();
    void disable_scanner_mode();
    void scan_step();
    void start_scanning();

    STATES current_state = STOPPED;
    QTimer *scan_timer;
    // Held apart from current_state, so the scanner flag can be read whatever step the dialogue is
    // in.
    bool scanner_started = false;
    QTimer *answer_timer;
    QByteArray at_buffer;
};
