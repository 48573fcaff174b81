#pragma once

// The v4 USB radio modem driven by its command frames (DD cmd data CRC-8 DE, byte-stuffed).
// Before the DLMS link connects, the dongle's radio settings are read, tuned to the meter
// and written back; then each HDLC frame leaves as one send-radio-data command and the
// meter's radio packets, filtered by modem id, are gathered back into one frame.

#include "connection/device_connector.h"

#include <QEventLoop>
#include <QHash>
#include <QSerialPort>
#include <QTimer>

// The dongle's radio settings, by settings group and byte (0.1 is byte 1 of group 0).
struct RadioModemSettings
{
    int32_t value_0_1 = 0;
    int32_t value_0_3 = 0;
    int32_t value_0_4 = 0;
    int32_t value_1_1 = 0;
    int32_t value_0_2 = 0; // feeds 0.2 and 1.2
    uint8_t value_0_6 = 0;
    uint8_t value_2_1 = 0;
    uint32_t target_modem_id = 0; // low 24 bits on the wire
    uint32_t frequency_1 = 0; // Hz
    uint32_t frequency_2 = 0; // Hz
    uint8_t value_5_2 = 0;
    uint8_t value_5_3 = 0;
    uint8_t value_0_5 = 0; // feeds 0.5 and 5.1
    uint16_t value_7_23 = 0;
    uint8_t value_7_1 = 0;
};

class RadioFastDL_HDLC_Connector : public DeviceConnector
{
    Q_OBJECT
public:
    struct Timings
    {
        int attempt_ms = 180000; // announced at connect
        int no_answer_ms = 65000; // no radio message from the meter
        int gather_ms = 12; // after the packet that begins a reply
        int exchange_ms = 67000; // one command exchange with the dongle
    };
    static Timings &timings();

    static constexpr quint8 cmd_send_radio = 0x32;
    static constexpr quint8 cmd_radio_packet = 0x10;
    static constexpr quint8 cmd_identify = 0x09;
    static constexpr quint8 cmd_settings = 0x40;
    static constexpr quint32 tuning_frequency = 447000000;
    // A frame carries at most this many data bytes (the length is counted in 8 bits).
    static constexpr int max_command_data = 255;

    RadioFastDL_HDLC_Connector(const QString &port_name, int baudrate, QObject *parent = nullptr);
    ~RadioFastDL_HDLC_Connector() override;

    // A failing port shows its own box.
    bool tells_own_link_loss() const override { return true; }

    // DD cmd data CRC DE with 0xDD/0xDE/0xDF in data and CRC escaped as DF + complement;
    // empty when the data does not fit a frame.
    static QByteArray make_modem_command(quint8 cmd, const QByteArray &data);
    // CRC-8/MAXIM table entry of one byte.
    static quint8 crc8(quint8 x);
    static quint8 crc8_of(const QByteArray &data);

    const RadioModemSettings &settings() const { return modem_settings; }
    QSerialPort *serial_port() const { return port; }

    // One command and its reply's data (empty on no reply or once a disconnect is asked).
    QByteArray tx_rx(quint8 cmd, const QByteArray &data);
    bool read_modem_settings();
    bool write_modem_settings();
    bool tune_to_meter(quint32 frequency);

public slots:
    void connect_to_device() override;
    void disconnect_from_device() override;
    void send_to_device(QByteArray data) override;
    bool is_connected() override;
    void serial_readyRead();
    void serial_error_occured(QSerialPort::SerialPortError error);
    void tmr_tout_timeout();
    void send_on_timeout_HDLC_from_device();

private:
    void dispatch(quint8 cmd, const QByteArray &data);
    void report_no_answer();
    // The attempt ends: port closed without signal_disconnect, then the no-answer error.
    void end_without_answer();
    // The gather time passed with nothing more: a whole frame goes on, a short one waits.
    void gather_time_out();

    int baudrate;
    QSerialPort *port;
    QByteArray radio_buffer;
    RadioModemSettings modem_settings;
    bool no_answer = false;
    QTimer *no_answer_timer;
    QTimer *gather_timer;
    bool gathering = false; // a meter's reply is being gathered from its radio packets
    QTimer *exchange_timer;
    QEventLoop wait_loop;
    bool disconnect_requested = false;
    // The frame reader's state survives from one chunk to the next.
    int reader_state = 0;
    quint8 reader_cmd = 0;
    QByteArray reader_frame;
    QHash<int, QByteArray> meter_commands;
};
