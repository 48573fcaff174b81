#pragma once

// Writes a firmware image into the modem board over its TCP protocol: memory information,
// reset of the update index, the 20-byte header, 64-byte blocks, the check and the restart.
// It never touches frames: it asks for a request by `send_data_to_zul` and gets the payload of
// each reply through `slot_read_data_from_zul`, one step per reply.

#include "modem/km470_types.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>

class Firmware_KM470_Updater_TCP : public QObject
{
    Q_OBJECT

public:
    // The steps are the protocol's request codes 1 to 6.
    enum Step : int {
        step_idle = 0, // an update that could not start: replies are ignored
        step_memory_info = RequestMemoryInfo,
        step_reset_index = RequestResetUpdateIndex,
        step_write_header = RequestWriteHeader,
        step_write_block = RequestWriteBlock,
        step_check_crc = RequestCheckCrc,
        step_reboot = RequestReboot,
    };
    static constexpr int block_size = 64;
    static constexpr int default_reboot_wait_ms = 1000;
    // As the serial updater: a request without answer is sent again, up to this many times.
    static constexpr int default_answer_timeout_ms = 10000;
    static constexpr int max_resends = 3;

    explicit Firmware_KM470_Updater_TCP(QObject *parent = nullptr);

    // The wait between the restart request and the report of success.
    void set_reboot_wait(int ms) { reboot_wait_ms = ms; }
    void set_answer_timeout(int ms) { answer_timer.setInterval(ms); }
    int step() const { return current_step; }
    // The link is gone: no request is repeated. A report still due after the closing wait
    // goes out.
    void stop_update();

    // Loads the file and sends the first request; an unreadable or empty file ends the update
    // at once as failed.
    void start_update();

public slots:
    // The flag does not change this update.
    void set_update_fw(QString fname_wf, bool is_talmirfix);
    void slot_read_data_from_zul(QByteArray data);

signals:
    void send_data_to_zul(KM470_TCP_Requests cmd, QByteArray data);
    void add_text_to_log_update(QString text);
    void progress_bar_value_changed(int progress);
    void firmwaring_complete(bool ok, int error_code);

private:
    void send(Step step, const QByteArray &data = {});
    void check_answer(const QByteArray &data);
    void answer_timeout();
    void fail(int error_code);

    QString file_name;
    QByteArray image;
    std::deque<QByteArray> blocks;
    int block_count = 0;
    uint32_t start_address = 0;
    uint32_t memory_values[3] = {0, 0, 0}; // the rest of the memory information, not used
    int current_step = step_memory_info;
    int reboot_wait_ms = default_reboot_wait_ms;
    QTimer answer_timer;
    QByteArray last_data;
    int resends = 0;
};
