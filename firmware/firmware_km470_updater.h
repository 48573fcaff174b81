#pragma once

// A headless driver of the firmware update of the meter's main controller: plain and
// talmirfix writes with the command table's target-0 codes, a command timer that repeats a
// packet twice, then asks for a reconnection, then stops. It reports only in the debug log.

#include "firmware/fw_types.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class FirmwareKM470Updater : public QObject
{
    Q_OBJECT

public:
    static constexpr int default_timer_interval_ms = 10000;
    static constexpr int default_restart_wait_ms = 300;
    static constexpr int max_block_resends = 3;

    explicit FirmwareKM470Updater(QObject *parent = nullptr);

    void set_timer_interval(int ms) { command_timer.setInterval(ms); }
    // The wait between the restart command and the disconnect.
    void set_restart_wait(int ms) { restart_wait_ms = ms; }

public slots:
    void set_version_communication_soft_raw(QByteArray ver_raw);
    void set_update_fw(QString fname_wf, bool is_talmirfix);
    void start_update();
    void slot_read_data_tavro4(QByteArray data);
    void slot_read_empty_data_tavro4();
    void proceed_firmwaring();
    void same_data();
    void slot_timer_fw_timeout();

signals:
    void signal_stop_keep_alive();
    void signal_write_data_to_tavro4(QByteArray data);
    void signal_disconnect();
    void signal_reconnect(bool);
    void signal_progress_bar_value_changed(int progress);

private:
    void log(const QString &text);
    void log_progress(int progress);
    void send(const QByteArray &packet);
    void send_and_keep(const QByteArray &packet);
    bool read_image(const QString &path, qint64 limit);

    void plain_answer(const QByteArray &data);
    bool send_plain_block();
    int plain_progress() const;

    void d_answer(const QByteArray &data);
    void d_empty_answer();
    void header_check(const QByteArray &data);
    void needed_index_answer(const QByteArray &data);
    void start_from_scratch();
    void send_read_header();
    void next_header_address();
    void send_clear_area();
    void send_header();
    void send_data_block();
    void send_end_packet();
    void send_check(bool and_restart);
    bool block_left() const;
    void restart_meter();

    QTimer command_timer;
    int restart_wait_ms = default_restart_wait_ms;
    Update_Kind kind = Update_Kind::plain;
    QStringList file_names;
    QByteArray image;
    uint32_t block_index = 0;
    uint16_t sequence_number = 1;
    uint32_t block_offset = 0;
    QByteArray last_sent;
    bool in_flight = false;
    Current_Bootloader_Action step = Current_Bootloader_Action::reset_indexes;
    bool restart_from_start = false;
    int16_t retry_count = 0;
    int refusals = 0;
    QByteArray version_raw;
    QByteArray header;
    QList<uint32_t> header_addresses;
};
