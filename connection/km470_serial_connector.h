#pragma once

// The modem board's AT dialogue over a serial port: commands pass through, the board's text
// replies are collected until an "OK" line ends them, and a board that echoed a reset is
// probed again once it has restarted.

#include "connection/serial_connector.h"

#include <QTimer>

class KM470SerialConnector : public SerialOpto_RS485_DongleConnector
{
    Q_OBJECT
public:
    struct Timings
    {
        int answer_ms = 2000; // an answer of the board is awaited
        int resync_ms = 500; // after the reset echo, before the probe
    };
    static Timings &timings();

    KM470SerialConnector(const QString &port_name, QObject *parent = nullptr);

    QTimer *answer() const { return answer_timer; }

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    void serial_readyRead();
    void sendAT();
    void tmr_wait_answer_timeout();

signals:
    void data_from_km470_recieved(QByteArray data);
    void display_connected();

private:
    QTimer *answer_timer;
    QByteArray at_buffer;
};
