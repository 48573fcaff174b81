#pragma once

// Writes a firmware image into the modem board reached over a serial port. Talmirfix mode
// (the one the page uses) sends the maker's update commands as hexadecimal text inside the
// board's AT line "AT+USER.10=": memory information, reset of the update index, clearing of
// the update area, the header, 56-byte data packets, the end byte, the check and the apply.
// Firmware-block mode sends the header and the file as binary 80-byte blocks. The page sends
// every command this emits and hands each answer back to `slot_read_data_tavro4`.

#include "firmware/fw_types.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

struct Zul_Serial_Answer;

class Firmware_KM470_Updater : public QObject
{
    Q_OBJECT

public:
    enum Update_Mode : int { mode_firmware_blocks = 1, mode_talmirfix = 2 };
    static constexpr int default_command_timeout_ms = 10000;
    static constexpr int default_check_wait_ms = 1000;
    static constexpr int default_apply_wait_ms = 300;
    // A command without answer, or a block the board refuses, goes again this many times.
    static constexpr int max_resends = 3;
    static constexpr int talmirfix_block_size = 56;
    // Where the board looks for a stored header of an interrupted update.
    static constexpr uint32_t stored_header_address = 0x060000;

    explicit Firmware_KM470_Updater(QObject *parent = nullptr);

    void set_command_timeout(int ms);
    // The wait between the check answer and the report (Talmirfix mode).
    void set_check_wait(int ms) { check_wait_ms = ms; }
    // The wait between the apply command and the disconnect (firmware-block mode).
    void set_apply_wait(int ms) { apply_wait_ms = ms; }

    bool is_active() const { return active; }
    int update_mode() const { return mode; }
    Current_Bootloader_Action current_action() const { return action; }

    // Ends a running update without a report: the board is gone, nothing is repeated.
    void stop_update();

public slots:
    void set_update_fw(QString fname_wf, bool is_talmirfix);
    void slot_read_data_tavro4(QByteArray data);
    void slot_read_empty_data_tavro4();
    void start_update();
    void proceed_firmwaring();
    void same_data();

signals:
    void signal_write_data_to_tavro4(QByteArray data);
    void signal_disconnect();
    void signal_progress_bar_value_changed(int progress);
    void firmwaring_complete(bool ok, int error_code);
    void add_text_to_log_update(QString text);

private:
    void on_timeout();
    void fail(int error_code);
    void progress(int value);
    void send(const QByteArray &command, bool start_timer = true);
    bool wait(int ms);

    // Talmirfix mode.
    QByteArray write_command(const QByteArray &packet);
    bool answers_last_command(const Zul_Serial_Answer &answer) const;
    void talmirfix_answer(const QByteArray &data);
    void d4_answer(const QByteArray &bytes);
    void reset_update_index();
    void clear_update_area();
    void write_header();
    void write_data_packet();
    void write_data_or_end();
    void write_end_byte();
    void send_check(bool second_form);
    void check_answer(const QByteArray &bytes);
    void apply();
    void read_stored_header();
    void stored_header_answer(const QByteArray &bytes);
    void next_stored_header();
    void which_block_answer(const QByteArray &bytes);
    bool talmirfix_block_left() const;

    // Firmware-block mode.
    void start_block_mode();
    void block_answer(const QByteArray &data);
    bool send_block();
    int block_progress() const;
    void send_verification();
    void apply_blocks();

    QTimer command_timer;
    int mode = mode_talmirfix;
    int command_timeout_ms = default_command_timeout_ms;
    int check_wait_ms = default_check_wait_ms;
    int apply_wait_ms = default_apply_wait_ms;
    QString file_name;
    QByteArray image;
    int block_index = 0;
    QByteArray last_command;
    bool active = false;
    int bootloader_address = 0;
    uint16_t index_bootloader = 0;
    Current_Bootloader_Action action = Current_Bootloader_Action::reset_indexes;
    bool restart_from_begin = false;
    int32_t start_address = 0;
    int32_t memory_values[3] = {0, 0, 0}; // the rest of the memory information, not used
    QByteArray expected_header;
    QList<uint32_t> header_addresses;
    int resends = 0;
    bool resume_retry_used = false;
};

// The value of a board answer: the part after "=" of the first line holding "AT+USER.10=",
// with its code (the first two hexadecimal digits, 0 when there is none).
struct Zul_Serial_Answer
{
    QByteArray text;
    int code = 0;
    QByteArray bytes() const { return QByteArray::fromHex(text); }
};
Zul_Serial_Answer parse_zul_serial_answer(const QByteArray &data);
