#pragma once

// The v5 USB radio modem: an AT dialogue opens the meter's near radio connection with a
// radio packet, polls its delivery and switches the modem to transparent mode, where HDLC
// frames pass through; the escape phrase, a check and a reset take it back and close.

#include "connection/display_connector_mode.h"
#include "connection/frame_reassembly.h"
#include "connection/serial_connector.h"

#include <QTimer>

class Lumov5_Serial_Connector : public SerialOpto_RS485_DongleConnector
{
    Q_OBJECT
public:
    struct Timings
    {
        int transparent_attempt_ms = 60000; // announced on entering transparent mode
        int status_ms = 300; // before the next delivery-status query
        int synchro_ms = 1000; // repeats the check while leaving
        int close_ms = 50; // after the reset, before the port closes
    };
    static Timings &timings();

    Lumov5_Serial_Connector(const QString &port_name, QObject *parent = nullptr);

    int work_mode() const { return mode; }
    quint8 packet() const { return packet_id; }
    bool is_closing() const { return closing; }
    bool hdlc_framing() const { return framing; }
    void set_hdlc_framing(bool on) { framing = on; }
    QTimer *status_timer() const { return status_tmr; }
    QTimer *synchro_timer() const { return synchro_tmr; }

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void set_work_mode(int m);
    void preset_work_mode(int m) { mode = m; }
    void serial_readyRead();
    void tmr_timeout();
    void tmr_synchro_timeout();
    void disconnect_on_error();

signals:
    void connector_mode_changed(DisplayConnectorMode mode);

private:
    void at_mode_answer();
    void send_step(const QByteArray &command, const char *text);
    void send_SwitchDisplayToNearConnection();
    void send_SwitchMeterToNearConnection();
    void send_at_command();
    void synchronize();
    void reset();

    int mode = DISPLAY_MODE_AT_COMMAND;
    quint8 packet_id = 0;
    QTimer *status_tmr;
    QTimer *synchro_tmr;
    bool closing = false;
    bool framing = true;
    QByteArray at_buffer;
    FrameReassembler frames;
};
