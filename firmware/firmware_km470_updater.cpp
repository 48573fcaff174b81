/*
 * Runs a meter firmware update as a state machine: packets leave through a signal, and an answer,
 * an empty answer or the timer decides the next step. Two packet families share the image, the
 * timer and the retry count. The plain one clears the flash, sends blocks by index, verifies and
 * restarts the meter. The D family first reads stored headers to choose between resuming and
 * starting over, then sends numbered packets and asks for a check. File and version have to be set
 * before start_update(), and while in_flight is false, answers and timeouts are ignored.
 */
#include "firmware/firmware_km470_updater.h"

#include "common/byte_order.h"
#include "common/fw_update_commands.h"
#include "common/version.h"
#include "firmware/fw_packets.h"
#include "firmware/fw_targets.h"
#include "firmware/log.h"

#include <QEventLoop>
#include <QFile>

namespace {

// The D family cuts its data packets by this size too.
constexpr int block_size = plain_block_size;
// The plain header of this updater always starts here, whatever the version.
constexpr uint32_t plain_start_address = 0x08001000u;

// First byte of a command, which the D family packet builders take as their command code.
uint8_t code(int key)
{
    return byte_at(fw_update_command_bytes(key), 0);
}

} // namespace

FirmwareKM470Updater::FirmwareKM470Updater(QObject *parent) : QObject(parent), command_timer(this)
{
    command_timer.setInterval(default_timer_interval_ms);
    connect(&command_timer, &QTimer::timeout, this, &FirmwareKM470Updater::slot_timer_fw_timeout);
}

void FirmwareKM470Updater::log(const QString &text)
{
    qCDebug(lc_firmware).noquote() << text;
}

void FirmwareKM470Updater::log_progress(int progress)
{
    log(QStringLiteral("Progress: %1%").arg(progress));
}

void FirmwareKM470Updater::set_version_communication_soft_raw(QByteArray ver_raw)
{
    version_raw = ver_raw;
}

void FirmwareKM470Updater::set_update_fw(QString fname_wf, bool is_talmirfix)
{
    file_names.append(fname_wf);
    kind = is_talmirfix ? Update_Kind::talmirfix : Update_Kind::plain;
}

void FirmwareKM470Updater::send(const QByteArray &packet)
{
    // The flag and the timer are set before the emit, because a directly connected receiver may
    // answer inside it. Starting a running timer restarts it, so the packet gets a full interval.
    in_flight = true;
    command_timer.start();
    emit signal_write_data_to_tavro4(packet);
}

// Keeps the bytes so that a timeout or a reconnect can repeat exactly this packet. Plain blocks go
// through send() instead: with last_sent empty, the timeout builds the block again from
// block_index.
void FirmwareKM470Updater::send_and_keep(const QByteArray &packet)
{
    last_sent = packet;
    send(packet);
}

bool FirmwareKM470Updater::read_image(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Can't open firmware file: ") + path);
        return false;
    }
    image = file.readAll();
    // An image over the limit is dropped whole, so no later step can send a part of it.
    if (image.isEmpty() || image.size() > limit) {
        log(QStringLiteral("Firmware file is empty or does not fit the update packets: ") + path);
        image.clear();
        return false;
    }
    return true;
}

// Start -----------------------------------------------------------------------------------

void FirmwareKM470Updater::start_update()
{
    retry_count = 0;
    image.clear();
    last_sent.clear();
    command_timer.stop();
    emit signal_stop_keep_alive();
    if (file_names.isEmpty())
        return;
    const QString path = file_names.first();
    const Version_Communication_Soft version = version_from_full_string(version_raw);

    if (kind == Update_Kind::plain) {
        log(QStringLiteral("Choosed firmware file:") + path);
        // The limit keeps fw_header_size bytes of the block space free for the header. The qint64
        // cast makes the product 64-bit.
        if (!read_image(path, qint64(max_plain_blocks) * block_size - fw_header_size))
            return;
        image = build_plain_image(plain_start_address, image);
        block_index = 0;
        log(QStringLiteral("Clear flash..."));
        send_and_keep(fw_update_command_bytes(FW_CMD_PLAIN_START));
        return;
    }

    // The flag is set when needed_index_answer() starts the update over; the file was already
    // logged then.
    if (!restart_from_start) {
        log(QStringLiteral("Load update via Talmirfix"));
        log(QStringLiteral("Choosed firmware file:") + path);
    }
    if (!read_image(path, max_d_family_image_size))
        return;
    // Built before any header is requested, since header_check() compares the stored ones with it.
    header = build_image_header(Update_Kind::talmirfix,
                                diff_start_address(Firmware_Target::main_controller, version), image);
    log(QStringLiteral("Request firmware header..."));
    header_addresses = header_read_addresses(Firmware_Target::main_controller, version);
    send_read_header();
}

void FirmwareKM470Updater::send_read_header()
{
    if (header_addresses.isEmpty() || header_addresses.first() == 0)
        return;
    step = Current_Bootloader_Action::read_header;
    send_and_keep(d_read_header_packet(code(FW_CMD_READ_HEADER), header_addresses.first()));
}

// Reached when no stored header allows a resume. The clearing is not sent from here: it follows
// when the meter answers 0xD5. The sequence number is set there as well.
void FirmwareKM470Updater::start_from_scratch()
{
    block_index = 0;
    block_offset = 0;
    step = Current_Bootloader_Action::reset_indexes;
    log(QStringLiteral("Reset index of bootloader update"));
    send_and_keep(fw_update_command_bytes(FW_CMD_RESET_INDEXES));
}

// Inputs ----------------------------------------------------------------------------------

void FirmwareKM470Updater::slot_read_data_tavro4(QByteArray data)
{
    if (!in_flight)
        return;
    // An answer, even one that is dropped below, ends the run of silent timeouts that
    // slot_timer_fw_timeout() counts.
    retry_count = 0;
    if (data.isEmpty())
        return;
    if (kind == Update_Kind::plain)
        plain_answer(data);
    else
        d_answer(data);
}

void FirmwareKM470Updater::slot_read_empty_data_tavro4()
{
    if (!in_flight)
        return;
    retry_count = 0;
    d_empty_answer();
}

void FirmwareKM470Updater::proceed_firmwaring()
{
    // After a reconnect, a header of this image found on the meter may lead to a resume again.
    restart_from_start = false;
    if (!in_flight)
        return;
    if (kind == Update_Kind::plain) {
        log(QStringLiteral("Continue update firmware after reconnect"));
        // block_index moves on only after a confirmed block, so this repeats the block whose
        // answer was lost. False means that no block is left and the verification is due.
        if (send_plain_block()) {
            log(QStringLiteral("Firmwaring..."));
            retry_count = 0;
            log_progress(plain_progress());
        } else {
            log(QStringLiteral("Verification command..."));
            send_and_keep(fw_update_command_bytes(FW_CMD_PLAIN_VERIFY));
            log_progress(99);
        }
        return;
    }
    log(QStringLiteral("Continue firmwaring via Talmirfix after reconnect..."));
    retry_count = 0;
    command_timer.start();
    if (!last_sent.isEmpty())
        send(last_sent);
}

void FirmwareKM470Updater::same_data()
{
    if (!in_flight)
        return;
    log(QStringLiteral("Repeat data for meter..."));
    if (kind != Update_Kind::talmirfix)
        return;
    log(QStringLiteral("Request firmware header..."));
    // header_check() uses up the list address by address, so it is built anew and the search
    // starts at the first one. The result then decides again between resuming and starting over.
    header_addresses
        = header_read_addresses(Firmware_Target::main_controller, version_from_full_string(version_raw));
    send_read_header();
}

void FirmwareKM470Updater::slot_timer_fw_timeout()
{
    if (!in_flight)
        return;
    // With a silent meter, the first two timeouts repeat the packet, the third asks for a
    // reconnect and the fourth gives up. An answer or a resumed update sets the count back to 0.
    if (retry_count == 0 || retry_count == 1) {
        ++retry_count;
        if (kind == Update_Kind::plain) {
            // A kept packet is a command still waiting for its answer. When it is empty, the
            // blocks are under way and the current one is built again.
            if (!last_sent.isEmpty()) {
                log(QStringLiteral("Timeout on send command ") + fw_hex_text(last_sent));
                send(last_sent);
            } else if (send_plain_block()) {
                log(QStringLiteral("Repeat send block data"));
            } else {
                command_timer.stop();
                log(QStringLiteral("No data for send"));
            }
        } else {
            log(QStringLiteral("Timeout on flash firmware via Talmirfix"));
            if (!last_sent.isEmpty())
                send(last_sent);
        }
        return;
    }
    if (retry_count == 2) {
        retry_count = 3;
        log(QStringLiteral("Reconnect..."));
        emit signal_reconnect(true);
        // If the reconnect brings nothing, the next timeout finds the count at 3 and ends the
        // update.
        command_timer.start();
        return;
    }
    // Cleared so that an answer arriving late does not set the stopped update going again.
    in_flight = false;
    log(QStringLiteral("Timeout. Check connection and reconnect to meter. Firmwaring stopped."));
    retry_count = 0;
    command_timer.stop();
    emit signal_disconnect();
}

// Plain family ----------------------------------------------------------------------------

int FirmwareKM470Updater::plain_progress() const
{
    return fw_block_progress(block_index, image.size(), block_size);
}

// Sends the block at block_index without moving the index. Callers take false as the end of the
// image.
bool FirmwareKM470Updater::send_plain_block()
{
    const QByteArray packet = plain_block_at(image, block_index);
    if (packet.isEmpty())
        return false;
    send(packet);
    return true;
}

void FirmwareKM470Updater::plain_answer(const QByteArray &data)
{
    if (image.size() < block_size || data.size() < 2)
        return;
    const uint8_t first = byte_at(data, 0);
    const uint8_t second = byte_at(data, 1);
    uint32_t id = 0;
    QString version;
    // An identification is no answer to an update command: last_sent stays, so the waiting command
    // can still be repeated.
    if (parse_identification(data, &id, &version)) {
        log(QStringLiteral("Meter found. ID: ") + QString::number(id) + QStringLiteral("  VER:") + version);
        return;
    }
    // Answers 0x31 and 0x32 carry a status in their third byte, while 0x30 is complete with two.
    if (first != 0xEF || ((second == 0x31 || second == 0x32) && data.size() < 3))
        return;
    // Only the answer to the verification restarts the meter: a stray one would take an image
    // written in part for a whole one.
    if (second == 0x32 && last_sent != fw_update_command_bytes(FW_CMD_PLAIN_VERIFY))
        return;
    // The command is answered. From here an empty last_sent tells the timeout to repeat a block,
    // unless the verification is sent below.
    last_sent.clear();
    if (second == 0x30) {
        log(QStringLiteral("Begin writing firmware..."));
        block_index = 0;
        send_plain_block();
        log_progress(1);
    } else if (second == 0x31) {
        const uint8_t s = byte_at(data, 2);
        if (s == 0) {
            ++block_index;
            refusals = 0;
        } else {
            // block_index stays, so the same block goes out again below. The count covers refusals
            // in a row: with a limit of n, refusal n + 1 stops the update.
            log(plain_block_error_text(s, block_size));
            // A block refused for ever ends the update.
            if (++refusals > max_block_resends) {
                log(QStringLiteral("Error update. Block refused, code: ") + QString::number(s));
                command_timer.stop();
                in_flight = false;
                refusals = 0;
                return;
            }
        }
        if (send_plain_block()) {
            log_progress(plain_progress());
        } else {
            log(QStringLiteral("Verification..."));
            // Has to be the kept packet, because a 0x32 answer is accepted only while last_sent
            // holds this command.
            send_and_keep(fw_update_command_bytes(FW_CMD_PLAIN_VERIFY));
            log_progress(99);
        }
    } else if (second == 0x32) {
        const uint8_t c = byte_at(data, 2);
        // The verification ends the exchange either way; on success restart_meter() sends one more
        // packet.
        command_timer.stop();
        in_flight = false;
        if (c == 0) {
            log_progress(100);
            restart_meter();
        } else {
            log(plain_verification_error_text(c));
        }
    }
}

void FirmwareKM470Updater::restart_meter()
{
    log(QStringLiteral("Apply firmware, reboot meter"));
    send_and_keep(fw_update_command_bytes(FW_CMD_RESTART));
    // No answer is waited for, and a running timer would repeat the restart command.
    command_timer.stop();
    // The local loop keeps events running during the wait, so the link can still work before the
    // disconnect.
    QEventLoop loop;
    QTimer::singleShot(restart_wait_ms, &loop, &QEventLoop::quit);
    loop.exec();
    emit signal_disconnect();
}

// D family --------------------------------------------------------------------------------

bool FirmwareKM470Updater::block_left() const
{
    // True while the block's first byte lies inside the image: 2.5 blocks give indexes 0, 1 and 2,
    // exactly 2 blocks give 0 and 1. The cast keeps the product from overflowing.
    return qint64(block_index) * block_size < image.size();
}

void FirmwareKM470Updater::send_clear_area()
{
    step = Current_Bootloader_Action::clear_area;
    log(QStringLiteral("Clear bootloader..."));
    // Numbering starts at the header. With three data blocks, the header takes 2, the blocks 3 to
    // 5, the end packet 6 and the first check 7.
    sequence_number = 2;
    send_and_keep(d_clear_packet(code(FW_CMD_WRITE)));
}

void FirmwareKM470Updater::send_header()
{
    step = Current_Bootloader_Action::write_header;
    log(QStringLiteral("Writing bootloader header..."));
    const QByteArray packet = d_header_packet(code(FW_CMD_WRITE), sequence_number, header);
    // Counting on after the packet is built is harmless to repeats, since they send the kept bytes
    // with their old number.
    ++sequence_number;
    send_and_keep(packet);
}

void FirmwareKM470Updater::send_data_block()
{
    if (!block_left()) {
        qCDebug(lc_firmware) << "Nothing to send";
        return;
    }
    step = Current_Bootloader_Action::write_block;
    const QByteArray packet = d_data_packet(code(FW_CMD_WRITE), sequence_number, block_offset,
                                            image.mid(int(block_index) * block_size, block_size));
    // Unlike the plain family, the position moves on when the block is sent, not when it is
    // confirmed. It has to be done before the send, because an answer may arrive inside it and ask
    // for the next block. A repeat takes last_sent, not these counters.
    ++block_index;
    ++sequence_number;
    block_offset += block_size;
    log_progress(fw_block_progress(block_index, image.size(), block_size));
    send_and_keep(packet);
}

void FirmwareKM470Updater::send_end_packet()
{
    // Offset of the image's last byte: 999 for 1000 bytes.
    block_offset = uint32_t(image.size() - 1);
    step = Current_Bootloader_Action::write_end_byte;
    const QByteArray packet = d_end_packet(code(FW_CMD_WRITE), sequence_number, block_offset);
    ++sequence_number;
    send_and_keep(packet);
}

// Leaves step alone, so the caller has to set check_comparing_crc before the first check.
void FirmwareKM470Updater::send_check(bool and_restart)
{
    const QByteArray packet = d_check_packet(code(FW_CMD_WRITE), sequence_number, and_restart);
    ++sequence_number;
    send_and_keep(packet);
}

// Drops the address just answered and asks for the next one. When the list runs out, the update
// starts from the beginning.
void FirmwareKM470Updater::next_header_address()
{
    if (!header_addresses.isEmpty())
        header_addresses.removeFirst();
    if (!header_addresses.isEmpty()) {
        log(QStringLiteral("Request next firmware header..."));
        send_read_header();
        return;
    }
    start_from_scratch();
}

void FirmwareKM470Updater::header_check(const QByteArray &data)
{
    // Only 0xFF bytes mean no header here; zeros are another header.
    const Stored_Header stored = classify_stored_header(data, header, false);
    if (stored == Stored_Header::absent) {
        log(QStringLiteral("No header"));
        next_header_address();
    } else if (stored == Stored_Header::own && !restart_from_start) {
        // Reached only when this image's header is stored and no fresh start was ordered. Without
        // the second condition, an index that means "from the start" would lead back here through
        // start_update() again and again.
        header_addresses.clear();
        log(QStringLiteral("Request need index of firmware"));
        step = Current_Bootloader_Action::request_needed_index;
        send_and_keep(d_needed_index_packet(code(FW_CMD_WRITE)));
    } else {
        next_header_address();
    }
}

void FirmwareKM470Updater::needed_index_answer(const QByteArray &data)
{
    int needed = 0;
    switch (parse_needed_index(data, image.size(), block_size, &needed)) {
    case Needed_Index::unknown_packet:
        // The timer keeps running on both failures, so the request is repeated at the next
        // timeout.
        log(QStringLiteral("Can't discover need index. Recieved unknown packet:") + fw_hex_text(data));
        return;
    case Needed_Index::undetermined: log(QStringLiteral("Can't discover need index")); return;
    case Needed_Index::found: break;
    }
    // The needed index is also the number of the next packet, so numbering goes on where the meter
    // expects it.
    sequence_number = uint16_t(needed);
    const Fw_Resume_Point resume = fw_resume_point(needed, block_size);
    // Set before start_update(), which reads the headers again; header_check() then passes over
    // this image's own header and ends in start_from_scratch().
    restart_from_start = resume.from_start;
    if (resume.from_start) {
        log(QStringLiteral("Firmwaring from begin index"));
        start_update();
        return;
    }
    block_index = resume.block_index;
    block_offset = resume.offset;
    log(QStringLiteral("Continue firmwaring from need index: ") + QString::number(needed));
    // With all the data already on the meter, only the end packet and the check remain.
    if (block_left())
        send_data_block();
    else
        send_end_packet();
}

// The first byte selects the reaction. 0xD5 and 0xD8 act whatever the step is, 0xD6 counts only
// while a header is being read, and 0xD4 is a general confirmation whose meaning depends on step.
void FirmwareKM470Updater::d_answer(const QByteArray &data)
{
    switch (byte_at(data, 0)) {
    case 0xD5: send_clear_area(); return;
    case 0xD6:
        if (step == Current_Bootloader_Action::read_header)
            header_check(data);
        return;
    case 0xD8:
        step = Current_Bootloader_Action::restarting;
        log(QStringLiteral("Apply bootloader. Reboot meter"));
        emit signal_disconnect();
        return;
    case 0xD4: break;
    default:
        qCDebug(lc_firmware).noquote() << "Unknown data on write bootloader. data:" << fw_hex_text(data);
        return;
    }
    switch (step) {
    // A confirmed clearing brings the header, and a confirmed header the first data block. Later
    // blocks are driven by empty answers in d_empty_answer(), so 0xD4 does nothing in write_block.
    case Current_Bootloader_Action::clear_area: send_header(); break;
    case Current_Bootloader_Action::write_header:
        log(QStringLiteral("Bootloader firmwaring..."));
        send_data_block();
        break;
    case Current_Bootloader_Action::check_comparing_crc:
        // The check's answer repeats its form (A0 or C0): a late answer to a packet (D4 60 00)
        // is no passed check.
        if (data.size() <= 2 || (byte_at(data, 1) != 0xA0 && byte_at(data, 1) != 0xC0)) {
            qCDebug(lc_firmware).noquote() << "Unknown data on write bootloader. data:" << fw_hex_text(data);
            break;
        }
        if (byte_at(data, 2) != 0) {
            // Only a confirmed check restarts the meter.
            log(QStringLiteral("Error update. Result update code: ") + QString::number(byte_at(data, 2)));
            command_timer.stop();
            in_flight = false;
            break;
        }
        // Done: a later answer restarts nothing again.
        step = Current_Bootloader_Action::restarting;
        restart_meter();
        break;
    case Current_Bootloader_Action::request_needed_index: needed_index_answer(data); break;
    default: break;
    }
}

// An empty answer is the go-ahead after data: the next block, then the end packet, then the check
// without restart. A further empty answer in the check step asks for the check with restart.
void FirmwareKM470Updater::d_empty_answer()
{
    switch (step) {
    case Current_Bootloader_Action::write_block:
        if (block_left())
            send_data_block();
        else
            send_end_packet();
        break;
    case Current_Bootloader_Action::write_end_byte:
        // Set before the send, so that an answer arriving inside it is read as the check's.
        step = Current_Bootloader_Action::check_comparing_crc;
        send_check(false);
        break;
    case Current_Bootloader_Action::check_comparing_crc:
        // The step stays: the answer to this packet is read like the check's. Its timer runs
        // as for every packet, so a meter that never gives a status ends the update.
        send_check(true);
        break;
    case Current_Bootloader_Action::apply_bootloader: step = Current_Bootloader_Action::restarting; break;
    default:
        log(QStringLiteral("EMPTY ARR!!! current_bootloader_action=") + QString::number(int(step)));
        break;
    }
}
