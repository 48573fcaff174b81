#pragma once

// The firmware update conversation of the update page, without widgets: it holds the
// counters, the image, the header checks and the differential packet list, turns answers
// into the next packet, and tells the page what to show through signals. Texts are the
// page's own.

#include "common/types.h"
#include "firmware/fw_types.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class FwUpdateConversation : public QObject
{
    Q_OBJECT

public:
    static constexpr int tunnel_request_id = 280;
    // How long the radio module takes to restart before the reconnect box.
    static constexpr int radio_module_restart_wait_ms = 3000;
    // A block the device refuses is sent again this many times before the update fails.
    static constexpr int max_block_resends = 3;

    explicit FwUpdateConversation(QObject *parent = nullptr);

    void set_target(Firmware_Target target) { target_ = target; }
    Firmware_Target target() const { return target_; }
    void set_update_kind(Update_Kind kind) { kind_ = kind; }
    Update_Kind update_kind() const { return kind_; }
    void set_version(const Version_Communication_Soft &version) { version_ = version; }
    void set_meter_number(uint32_t number) { meter_number_ = number; }
    void set_measuring_chip_permission(bool on) { chip_permission_ = on; }
    // The 16-bit constant the device's bootloader expects in the bootloader header's check
    // word; a product setting. While unset no bootloader is written.
    void set_bootloader_constant(std::optional<uint16_t> constant) { bootloader_constant_ = constant; }
    // The page's delayed-start timer is running: delivery notices are then only noted.
    void set_delayed_start_running(bool running) { delayed_start_running_ = running; }

    void set_image_queue(const QStringList &paths) { image_queue_ = paths; }
    // Forgets the refusals and the resume retry of an earlier update: a new one starts.
    void reset_attempts()
    {
        refused_block_ = -1;
        refusals_ = 0;
        index_retry_used_ = false;
    }
    const QStringList &image_queue() const { return image_queue_; }

    // Starts the update of the first queued image by the update kind (a talmirfix file whose
    // suffix is not "bin" is a differential archive).
    void start_update();
    // Prepares the differential list of a pair from the firmware database; the first packet
    // goes out with the next answer or empty answer. False when the list cannot be built.
    bool prepare_differential(const QString &new_path, const QString &old_path);

    // Inputs. Every one is ignored while nothing is in flight.
    void answer(const QByteArray &bytes);
    void empty_answer();
    void delivery_notice(uint modem_id, const QByteArray &payload, const QString &tag);

    bool in_flight() const { return in_flight_; }
    void set_in_flight(bool on) { in_flight_ = on; }
    bool restart_from_start() const { return restart_from_start_; }
    void set_restart_from_start(bool on) { restart_from_start_ = on; }
    bool packet_list_mode() const { return packet_list_mode_; }
    void set_packet_list_mode(bool on) { packet_list_mode_ = on; }
    bool first_packet_pending() const { return first_packet_pending_; }
    Current_Bootloader_Action step() const { return step_; }
    uint32_t block_index() const { return block_index_; }
    uint16_t sequence_number() const { return sequence_number_; }
    void set_sequence_number(uint16_t s) { sequence_number_ = s; }
    uint32_t block_offset() const { return block_offset_; }
    const QByteArray &image() const { return image_; }
    const QByteArray &image_header() const { return header_; }
    const QByteArray &last_sent() const { return last_sent_; }
    void clear_last_sent() { last_sent_.clear(); }
    const QList<uint32_t> &header_addresses() const { return header_addresses_; }
    void clear_header_addresses() { header_addresses_.clear(); }
    const QList<fw_packet> &packets() const { return packets_; }
    int packet_total() const { return packet_total_; }

    // Sends by the target's transport (tunnel for targets 0 and 2, pseudo-HDLC for 1 and 3).
    void send_command(const QByteArray &bytes);
    // Sends through the tunnel whatever the target.
    void send_via_tunnel(const QByteArray &bytes);
    // The plain block at block_index, when there is one; false when the image is used up.
    bool send_plain_block();
    // The plain verification command, kept as the last packet sent.
    void send_plain_verify();
    // Progress of a plain transfer at block_index.
    int plain_progress() const;

signals:
    void signal_write_data_via_tavro4(int request_id, const QByteArray &bytes);
    void signal_write_data_to_tavro4_pseudo_hdlc(const QByteArray &bytes);
    void log_line(const QString &text, bool error);
    void debug_line(const QString &text);
    void progress_changed(int percent);
    // An update (or its restart from the first step) begins: the page clears its no-answer
    // count and stops the keep-alive.
    void update_started();
    void tab_lock_changed(bool locked);
    void controls_enabled_changed(bool enabled);
    // After `wait_ms` the page shows its reconnect box, then disconnects.
    void reconnect_box_then_disconnect(int wait_ms);
    // A block was missed on the radio module: the page starts its delayed-start timer.
    void delayed_restart_requested();
    void updates_folder_removal_requested();
    // The update ended without the device's confirmation; nothing is in flight, the tabs
    // are unlocked. A non-empty text is shown in the page's failure box.
    void update_failed(const QString &box_text);

private:
    void log(const QString &text, bool error = false) { emit log_line(text, error); }
    void debug(const QString &text);
    void set_progress(int percent) { emit progress_changed(percent); }
    uint8_t cmd(int key) const;
    void send_packet(const QByteArray &bytes);
    // Reads the file; a red line and false when it cannot start an update.
    bool load_image(const QString &path, QByteArray *out);

    void start_plain(const QString &path);
    void start_bootloader(const QString &path);
    void start_talmirfix(const QString &path);
    void start_differential_archive(const QString &path);
    void start_unpacked_pair(const QDir &folder, const QString &path);
    bool bootloader_constant_known();
    // Ends the update as failed: `line` (when not empty) as a red log line, then the
    // unlock and the failure signal.
    void fail(const QString &line, const QString &box_text);
    static QString result_code_text(uint8_t code);
    // Ends the update with the device's code in the red line and the box.
    void fail_with_code(uint8_t code);
    // A refusal of `block`: true while it may be sent again.
    bool may_resend(int block);
    void needed_index_unknown();
    bool list_refused(const fw_packet &answered, const QByteArray &bytes);

    void plain_answer(const QByteArray &bytes);
    void d_answer(const QByteArray &bytes);
    void d_empty_answer();
    void needed_index_answer(const QByteArray &bytes);
    void header_check(const QByteArray &bytes);
    // The answer to a data block: the radio module's status, or another target's refusal.
    void block_status(const QByteArray &bytes);
    bool module_absent(const QByteArray &bytes);
    void list_answer(const QByteArray &bytes, bool empty);
    void send_list_head();
    void unknown_answer(const QByteArray &bytes);

    void send_reset_indexes();
    void send_clear_area();
    void send_header();
    void send_data_block();
    void send_end_packet();
    void send_check(bool and_restart);
    void send_needed_index_request();
    void send_read_header();
    void send_apply_bootloader();
    void next_header_address();
    void reboot_device();
    bool block_left() const;
    bool load_differential(const QString &new_path, const QString &old_path);

    Firmware_Target target_ = Firmware_Target::main_controller;
    Update_Kind kind_ = Update_Kind::plain;
    Version_Communication_Soft version_;
    uint32_t meter_number_ = 0;
    bool chip_permission_ = false;
    std::optional<uint16_t> bootloader_constant_;
    bool delayed_start_running_ = false;

    QStringList image_queue_;
    QByteArray image_;
    uint32_t block_index_ = 0;
    uint16_t sequence_number_ = 1;
    uint32_t block_offset_ = 0;
    QByteArray last_sent_;
    bool in_flight_ = false;
    Current_Bootloader_Action step_ = Current_Bootloader_Action::reset_indexes;
    bool restart_from_start_ = false;
    QByteArray header_;
    QList<uint32_t> header_addresses_;
    QList<fw_packet> packets_;
    int packet_total_ = 0;
    bool packet_list_mode_ = false;
    bool first_packet_pending_ = false;
    int refused_block_ = -1;
    int refusals_ = 0;
    bool index_retry_used_ = false;
};
