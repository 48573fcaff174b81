/*
 * Drives a firmware write to a board as a state machine fed from outside: each answer passed in
 * picks the next command, which leaves through signal_write_data_to_tavro4. Two modes share the
 * image, the block position, the last command, the resend counter and one repeating timer. In
 * Talmirfix mode `action` records the current step, and an answer must match the outstanding
 * command before it moves the sequence on. In firmware-block mode the second byte of the reply
 * selects the step. File and mode have to be chosen with set_update_fw before start_update reads
 * them.
 */
#include "modem/firmware_km470_serial_updater.h"

#include "common/byte_order.h"
#include "common/fw_update_commands.h"
#include "firmware/fw_packets.h"
#include "modem/firmware_km470_update_codes.h"
#include "modem/log.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>

namespace {

// The board's firmware-data AT command; its answers repeat it before the value.
const QByteArray firmware_data_line = QByteArrayLiteral("AT+USER.10=");
constexpr int block_mode_block_size = plain_block_size;
constexpr uint32_t block_mode_start_address = 0x08001000u;

void debug(const QString &text)
{
    qCDebug(lc_modem).noquote() << text;
}

QString hex_text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Handed to the packet builders as their code; write_command later compares a packet's first byte
// with it to choose the text prefix.
uint8_t write_code()
{
    return byte_at(fw_update_command_bytes(FW_CMD_WRITE), 0);
}

// An empty name, a file that cannot be opened and an empty file all give an empty array, so
// callers have one case to test.
QByteArray read_file(const QString &name)
{
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Everything from the first NUL on is ignored. For example "\r\nAT+USER.10=D46000\r\nOK\r\n"
// yields text "D46000" and code 0xD4, and bytes() then gives D4 60 00. Without a matching line the
// code stays 0, which answers_last_command accepts for no command.
Zul_Serial_Answer parse_zul_serial_answer(const QByteArray &data)
{
    Zul_Serial_Answer answer;
    const int zero = data.indexOf('\0');
    const QByteArray text = zero < 0 ? data : data.left(zero);
    // Lines end in "\r\n"; a lone "\n" does not end one.
    int from = 0;
    // When no "\r\n" is left, end becomes the text size and from then lands two past it, which
    // ends the loop after that last line.
    while (from <= text.size()) {
        int end = text.indexOf("\r\n", from);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(from, end - from);
        if (line.contains(firmware_data_line)) {
            // The match above guarantees at least one '=', so part 1 exists; the value stops at a
            // further '=' if the line has one.
            const QList<QByteArray> parts = line.split('=');
            answer.text = parts.value(1);
            bool ok = false;
            answer.code = answer.text.left(2).toInt(&ok, 16);
            if (!ok)
                answer.code = 0;
            return answer;
        }
        from = end + 2;
    }
    return answer;
}

Firmware_KM470_Updater::Firmware_KM470_Updater(QObject *parent) : QObject(parent), command_timer(this)
{
    // Set in the body because command_timeout_ms is declared after the timer and has its default
    // only by now. The timer is not single-shot: it keeps firing until stopped, so on_timeout can
    // repeat a command without starting it again.
    command_timer.setInterval(command_timeout_ms);
    connect(&command_timer, &QTimer::timeout, this, &Firmware_KM470_Updater::on_timeout);
}

void Firmware_KM470_Updater::set_command_timeout(int ms)
{
    command_timeout_ms = ms;
    // On a running timer this also begins the current wait anew with the new length.
    command_timer.setInterval(ms);
}

// Only stores the choice. The mode is looked up at each answer and timeout, so changing it during
// a running update would pass the next answer to the other mode's handler.
void Firmware_KM470_Updater::set_update_fw(QString fname_wf, bool is_talmirfix)
{
    file_name = fname_wf;
    mode = is_talmirfix ? mode_talmirfix : mode_firmware_blocks;
}

// With active cleared, the data, timeout and reconnect slots send nothing more. The image, the
// last command and the position are left as they are.
void Firmware_KM470_Updater::stop_update()
{
    command_timer.stop();
    active = false;
}

// The state is settled before the signal goes out, so a directly connected receiver can start a
// new update from it without that run being stopped afterwards. Clearing resume_retry_used gives
// the next run its own single restart.
void Firmware_KM470_Updater::fail(int error_code)
{
    stop_update();
    resume_retry_used = false;
    emit firmwaring_complete(false, error_code);
}

void Firmware_KM470_Updater::progress(int value)
{
    debug(QStringLiteral("Progress: %1%").arg(value));
    emit signal_progress_bar_value_changed(value);
}

// Keeps the exact bytes for on_timeout and proceed_firmwaring, so a repeated Talmirfix packet
// carries the same packet number as the first try. Each new command starts with the full number of
// resends.
void Firmware_KM470_Updater::send(const QByteArray &command, bool start_timer)
{
    last_command = command;
    active = true;
    resends = 0;
    emit signal_write_data_to_tavro4(command);
    if (start_timer)
        command_timer.start(command_timeout_ms);
}

// Runs a nested event loop, so answers, timeouts and other slots may be handled before it returns,
// and the updater itself may be deleted. On false the caller must return without touching a
// member.
bool Firmware_KM470_Updater::wait(int ms)
{
    QPointer<Firmware_KM470_Updater> alive(this);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return !alive.isNull();
}

void Firmware_KM470_Updater::start_update()
{
    // The method is also re-entered from which_block_answer when a write has to begin again, so
    // whatever was pending is dropped here first.
    image.clear();
    last_command.clear();
    command_timer.stop();
    if (mode == mode_firmware_blocks) {
        start_block_mode();
        return;
    }
    if (mode != mode_talmirfix)
        return;
    if (!restart_from_begin) {
        debug(QStringLiteral("Load update via Talmirfix"));
        debug(QStringLiteral("Choosed firmware file:") + file_name);
    }
    image = read_file(file_name);
    if (image.isEmpty()) {
        // Nothing to write: the board is not asked anything.
        active = false;
        emit firmwaring_complete(false, zul_update_error_no_image);
        return;
    }
    emit add_text_to_log_update(tr("Запрос информации о памяти."));
    // The header cannot be built before the answer to this command, because that answer carries
    // the start address build_image_header needs.
    send(fw_update_command_text(FW_CMD_CHIP_WRITE));
}

void Firmware_KM470_Updater::slot_read_data_tavro4(QByteArray data)
{
    if (!active)
        return;
    if (data.isEmpty()) {
        debug(QStringLiteral("Empty data!"));
        return;
    }
    if (mode == mode_firmware_blocks)
        block_answer(data);
    else if (mode == mode_talmirfix)
        talmirfix_answer(data);
}

// An answer without content still moves some steps on: a data packet leads to the next packet or
// the end byte, the end byte to the check, the check to its second form. In the steps handled by
// default it is only logged, and the outstanding command's repeats continue.
void Firmware_KM470_Updater::slot_read_empty_data_tavro4()
{
    if (!active)
        return;
    switch (action) {
    case Current_Bootloader_Action::write_block: write_data_or_end(); break;
    case Current_Bootloader_Action::write_end_byte:
        if (mode == mode_talmirfix)
            send_check(false);
        break;
    case Current_Bootloader_Action::apply_bootloader: action = Current_Bootloader_Action::restarting; break;
    case Current_Bootloader_Action::check_comparing_crc:
        // The timer keeps guarding this form too: a board that never gives a status ends the
        // update as unanswered instead of leaving it waiting for ever.
        send_check(true);
        break;
    default:
        debug(QStringLiteral("EMPTY ARR!!! current_bootloader_action=") + QString::number(int(action)));
        break;
    }
}

// Resumes after a reconnect. Talmirfix mode repeats the last command unchanged. Block mode sends
// the block at block_index, which is still the unconfirmed one because the index moves only on a
// good status. The resend counter is not reset, so a reconnect grants no extra tries.
void Firmware_KM470_Updater::proceed_firmwaring()
{
    restart_from_begin = false;
    if (!active)
        return;
    if (mode == mode_talmirfix) {
        debug(QStringLiteral("Continue firmwaring via Talmirfix after reconnect..."));
        command_timer.start(command_timeout_ms);
        emit signal_write_data_to_tavro4(last_command);
        return;
    }
    debug(QStringLiteral("Continue update firmware after reconnect"));
    if (send_block()) {
        debug(QStringLiteral("Firmwaring..."));
        progress(block_progress());
        command_timer.start(command_timeout_ms);
    } else {
        debug(QStringLiteral("Verification command..."));
        last_command = fw_update_command_bytes(FW_CMD_PLAIN_VERIFY);
        active = true;
        emit signal_write_data_to_tavro4(last_command);
        progress(99);
    }
}

// Asks for the header stored on the board, to find out whether an interrupted write can continue.
// The answer is compared with expected_header, which is built when the memory information arrives,
// and a match leads on to the request for the needed packet.
void Firmware_KM470_Updater::same_data()
{
    if (!active)
        return;
    debug(tr("Repeat data for meter..."));
    if (mode != mode_talmirfix)
        return;
    debug(tr("Request firmware header..."));
    // With a single address in the list, a header that does not fit makes next_stored_header run
    // out at once and begin a full write.
    header_addresses = {stored_header_address};
    read_stored_header();
}

void Firmware_KM470_Updater::on_timeout()
{
    if (!active)
        return;
    // With max_resends at 3 the first three expiries repeat the command and the fourth gives up,
    // so at the default 10000 ms an unanswered command fails after 40 seconds.
    if (++resends > max_resends) {
        debug(QStringLiteral("No answer, firmwaring stopped"));
        emit add_text_to_log_update(tr("Нет ответа от устройства. Прошивка остановлена."));
        fail(zul_update_error_no_answer);
        return;
    }
    if (mode == mode_talmirfix) {
        if (last_command.isEmpty())
            return;
        debug(QStringLiteral("timeout. bootloader talmirfix index=") + QString::number(index_bootloader));
        debug(QStringLiteral("Timeout on flash firmware via Talmirfix"));
        emit add_text_to_log_update(tr("Таймаут при прошивке через Talmirfix."));
        emit signal_write_data_to_tavro4(last_command);
        return;
    }
    // In block mode a filled last_command is the start or verification command. block_answer
    // empties it once a reply is accepted, so an empty one means that a data block is awaited and
    // has to be cut from the image again.
    if (!last_command.isEmpty()) {
        debug(QStringLiteral("Timeout on send command ") + hex_text(last_command));
        emit signal_write_data_to_tavro4(last_command);
        return;
    }
    debug(QStringLiteral("timeout. block index=") + QString::number(block_index));
    debug(QStringLiteral("Repeat send block data"));
    if (send_block()) {
        command_timer.start(command_timeout_ms);
    } else {
        command_timer.stop();
        debug(QStringLiteral("No data for send"));
        emit add_text_to_log_update(tr("Нет данных для отправки."));
    }
}

// Talmirfix mode -------------------------------------------------------------------------

QByteArray Firmware_KM470_Updater::write_command(const QByteArray &packet)
{
    // The text is the code's table entry followed by the packet's other bytes in hex.
    const int key = uint8_t(packet.at(0)) == write_code() ? FW_CMD_WRITE : FW_CMD_READ_HEADER;
    return fw_update_command_text(key) + packet.mid(1).toHex();
}

// The product is widened so that it cannot overflow int. A 112-byte image has blocks 0 and 1: at
// index 2, 2 * 56 = 112 is not below 112, so nothing is left. One byte more would make a third
// block of a single byte.
bool Firmware_KM470_Updater::talmirfix_block_left() const
{
    return qint64(block_index) * talmirfix_block_size < image.size();
}

// Pairs the answer's code with what is outstanding. DA, D5 and D8 need the exact command text and
// D6 needs only the step. The write packets share D4, so there both the prefix and the step have
// to fit.
bool Firmware_KM470_Updater::answers_last_command(const Zul_Serial_Answer &answer) const
{
    using A = Current_Bootloader_Action;
    if (action == A::check_comparing_crc && answer.code == 0xD4) {
        // The board repeats the check's form (A0 or C0): a late answer to a packet (D4 60 00)
        // would otherwise read as a passed check.
        const QByteArray bytes = answer.bytes();
        // A one-byte answer passes this test on purpose of the size condition, and check_answer
        // then reports it as too short.
        if (bytes.size() >= 2 && byte_at(bytes, 1) != 0xA0 && byte_at(bytes, 1) != 0xC0)
            return false;
    }
    switch (answer.code) {
    case 0xDA: return last_command == fw_update_command_text(FW_CMD_CHIP_WRITE);
    case 0xD5: return last_command == fw_update_command_text(FW_CMD_RESET_INDEXES);
    case 0xD8: return last_command == fw_update_command_text(FW_CMD_APPLY_BOOTLOADER);
    case 0xD6: return action == A::read_header;
    case 0xD4:
        return last_command.startsWith(fw_update_command_text(FW_CMD_WRITE))
               && (action == A::clear_area || action == A::write_header || action == A::write_block
                   || action == A::write_end_byte || action == A::request_needed_index
                   || action == A::check_comparing_crc);
    default: return false;
    }
}

void Firmware_KM470_Updater::talmirfix_answer(const QByteArray &data)
{
    const Zul_Serial_Answer answer = parse_zul_serial_answer(data);
    if (!answers_last_command(answer)) {
        // Not an answer to the command: the wait for it, and its repeats, go on. A known code
        // out of step taken here would stop the timer and leave the update waiting for ever.
        debug(QStringLiteral("Unknown data on write bootloader. data: %1 d0: %2")
                  .arg(hex_text(data), QString::number(answer.code, 16)));
        return;
    }
    // The wait ends only for an accepted answer. The next send starts a new one, except for the
    // apply command.
    command_timer.stop();
    switch (answer.code) {
    case 0xDA: {
        // Skips the two code digits and the two digits after them. Four 4-byte values follow: the
        // start address at offset 0, the others at 4, 8 and 12.
        const QByteArray values = QByteArray::fromHex(answer.text.mid(4));
        start_address = int32_t(be_at(values, 0, 4));
        for (int i = 0; i < 3; ++i)
            memory_values[i] = int32_t(be_at(values, 4 * (i + 1), 4));
        // Kept for stored_header_answer, which uses it to tell this image's header from another
        // one.
        expected_header = build_image_header(Update_Kind::talmirfix, uint32_t(start_address), image);
        progress(1);
        reset_update_index();
        return;
    }
    case 0xD5: clear_update_area(); return;
    case 0xD4: d4_answer(answer.bytes()); return;
    case 0xD6: stored_header_answer(answer.bytes()); return;
    case 0xD8:
        // No result is emitted here, since check_answer reports it.
        action = Current_Bootloader_Action::restarting;
        debug(QStringLiteral("Apply bootloader. Reboot meter"));
        emit add_text_to_log_update(tr("Применение прошивки. Перезагрузка."));
        emit signal_disconnect();
        return;
    default: return;
    }
}

// Holds the order of a write: clear, header, data packets, end byte, check. Each sender sets
// `action` before its command goes out, so the next D4 lands in the right case. The bytes matter
// only for the needed-index and check answers.
void Firmware_KM470_Updater::d4_answer(const QByteArray &bytes)
{
    switch (action) {
    case Current_Bootloader_Action::clear_area: write_header(); break;
    case Current_Bootloader_Action::write_header:
        debug(QStringLiteral("Bootloader firmwaring..."));
        emit add_text_to_log_update(tr("Прошивка..."));
        write_data_packet();
        break;
    case Current_Bootloader_Action::write_block: write_data_or_end(); break;
    case Current_Bootloader_Action::write_end_byte: send_check(false); break;
    case Current_Bootloader_Action::request_needed_index: which_block_answer(bytes); break;
    case Current_Bootloader_Action::check_comparing_crc: check_answer(bytes); break;
    default: break;
    }
}

// Begins the write at its first packet, either after the memory answer or when no stored header
// can be used. The file is read again here, and this copy is the one the header and data packets
// are made from.
void Firmware_KM470_Updater::reset_update_index()
{
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    image = file.readAll();
    if (image.isEmpty()) {
        stop_update();
        emit firmwaring_complete(false, zul_update_error_no_image);
        return;
    }
    block_index = 0;
    bootloader_address = 0;
    action = Current_Bootloader_Action::reset_indexes;
    debug(QStringLiteral("Reset index of bootloader update"));
    emit add_text_to_log_update(tr("Сброс индекса обновлений."));
    send(fw_update_command_text(FW_CMD_RESET_INDEXES));
}

void Firmware_KM470_Updater::clear_update_area()
{
    action = Current_Bootloader_Action::clear_area;
    // The clear packet counts as number 1 although no index is passed to its builder. The header
    // therefore goes out as 2 and the first data packet as 3; the upper limit in
    // which_block_answer relies on this numbering.
    index_bootloader = 1;
    const QByteArray command = write_command(d_clear_packet(write_code()));
    ++index_bootloader;
    debug(QStringLiteral("Clear bootloader..."));
    emit add_text_to_log_update(tr("Очистка области для обновлений."));
    send(command);
}

void Firmware_KM470_Updater::write_header()
{
    debug(QStringLiteral("Writing bootloader header..."));
    emit add_text_to_log_update(tr("Запись заголовка."));
    // Made from the current image rather than taken from expected_header, so it describes the same
    // bytes that write_data_packet sends.
    const QByteArray header = build_image_header(Update_Kind::talmirfix, uint32_t(start_address), image);
    action = Current_Bootloader_Action::write_header;
    send(write_command(d_header_packet(write_code(), index_bootloader++, header)));
}

// The position moves on before the answer arrives, so this must not be called to repeat a packet;
// repeats use last_command. In a full write, block 2 covers image bytes 112 to 167, has address
// 112 and goes out as packet 5.
void Firmware_KM470_Updater::write_data_packet()
{
    if (!talmirfix_block_left())
        return;
    action = Current_Bootloader_Action::write_block;
    // mid() stops at the end of the image, so the last block may be short: 100 bytes are sent as
    // 56 and 44.
    const QByteArray block = image.mid(block_index * talmirfix_block_size, talmirfix_block_size);
    debug(QStringLiteral("Write bootloader block. index_bootloader=%1 block index=%2 bootloader_address %3 "
                         "block size:%4 wbin size=%5")
              .arg(index_bootloader)
              .arg(block_index)
              .arg(bootloader_address)
              .arg(block.size())
              .arg(image.size()));
    const QByteArray command
        = write_command(d_data_packet(write_code(), index_bootloader++, uint32_t(bootloader_address), block));
    bootloader_address += talmirfix_block_size;
    block_index += 1;
    progress(fw_block_progress(uint32_t(block_index), image.size(), talmirfix_block_size));
    send(command);
}

void Firmware_KM470_Updater::write_data_or_end()
{
    if (talmirfix_block_left())
        write_data_packet();
    else
        write_end_byte();
}

void Firmware_KM470_Updater::write_end_byte()
{
    action = Current_Bootloader_Action::write_end_byte;
    // The offset of the image's last byte, 111 for 112 bytes. This needs a non-empty image, which
    // start_update and reset_update_index check for.
    bootloader_address = image.size() - 1;
    debug(QStringLiteral("write_bootloader_end_byte(). bootloader_address ")
          + QString::number(bootloader_address));
    send(write_command(d_end_packet(write_code(), index_bootloader++, uint32_t(bootloader_address))));
}

// The first form follows the end byte; the second is requested when the board answers a check with
// nothing. Every check packet takes a new number.
void Firmware_KM470_Updater::send_check(bool second_form)
{
    debug(QStringLiteral("Check CRC after wirmwaring..."));
    emit add_text_to_log_update(tr("Проверка CRC после прошивки."));
    action = Current_Bootloader_Action::check_comparing_crc;
    send(write_command(d_check_packet(write_code(), index_bootloader++, second_form)));
}

void Firmware_KM470_Updater::check_answer(const QByteArray &bytes)
{
    if (bytes.size() < 3) {
        // No status: the update cannot be called done.
        debug(QStringLiteral("Short answer to the check: ") + hex_text(bytes));
        emit add_text_to_log_update(tr("Ошибка обновления: ответ на проверку CRC без кода."));
        stop_update();
        emit firmwaring_complete(false, zul_update_error_short_answer);
        return;
    }
    // The status is read as signed, so D4 A0 00 passes while D4 A0 FE is reported as -2.
    const int8_t status = int8_t(bytes.at(2));
    const bool ok = status == 0;
    if (ok) {
        progress(100);
        apply();
    } else {
        // Only a confirmed check applies the image.
        debug(QStringLiteral("Error update. Result update code: ") + QString::number(status));
        emit add_text_to_log_update(tr("Ошибка обновления. Код обновления: ") + QString::number(status));
        stop_update();
        resume_retry_used = false;
    }
    // The event loop runs during this wait, so the answer to the apply command, and
    // signal_disconnect with it, can come before the result is reported. The result is held in
    // locals and does not change meanwhile.
    if (wait(check_wait_ms))
        emit firmwaring_complete(ok, status);
}

void Firmware_KM470_Updater::apply()
{
    action = Current_Bootloader_Action::apply_bootloader;
    debug(QStringLiteral("Apply bootloader update"));
    emit add_text_to_log_update(tr("Применение прошивки."));
    // Not repeated: the board may restart instead of answering, and the update is already
    // reported done, so its silence must not end it a second time as failed.
    send(fw_update_command_text(FW_CMD_APPLY_BOOTLOADER), false);
}

void Firmware_KM470_Updater::read_stored_header()
{
    if (header_addresses.isEmpty() || header_addresses.first() == 0)
        return;
    action = Current_Bootloader_Action::read_header;
    // With the read code in front, write_command picks the read-header prefix instead of the write
    // one.
    const uint8_t read_code = byte_at(fw_update_command_bytes(FW_CMD_READ_HEADER), 0);
    send(write_command(d_read_header_packet(read_code, header_addresses.first())));
}

// Only a header matching this image leads to a resume. While restart_from_begin is set even a
// matching one is passed over, so a write meant to begin again does not ask for a resume point.
void Firmware_KM470_Updater::stored_header_answer(const QByteArray &bytes)
{
    const Stored_Header stored = classify_stored_header(bytes, expected_header, false);
    if (stored == Stored_Header::absent) {
        debug(QStringLiteral("No header"));
        emit add_text_to_log_update(tr("Заголовок отсутствует."));
        next_stored_header();
    } else if (stored == Stored_Header::own && !restart_from_begin) {
        header_addresses.clear();
        debug(QStringLiteral("Request need index of firmware"));
        emit add_text_to_log_update(tr("Запрос нужного индекса прошивки."));
        action = Current_Bootloader_Action::request_needed_index;
        send(write_command(d_needed_index_packet(write_code())));
    } else {
        next_stored_header();
    }
}

void Firmware_KM470_Updater::next_stored_header()
{
    if (!header_addresses.isEmpty())
        header_addresses.removeFirst();
    if (header_addresses.isEmpty()) {
        reset_update_index();
        return;
    }
    if (header_addresses.first() == 0)
        return;
    debug(tr("Request next firmware header..."));
    emit add_text_to_log_update(tr("Запрос следующего заголовка прошивки."));
    read_stored_header();
}

// Expects D4 80 80 and the number of the last packet the board has, high byte first. D4 80 80 00
// 0A means 10, so packet 11 is needed, which in the numbering begun by clear_update_area is data
// block 8 at offset 448.
void Firmware_KM470_Updater::which_block_answer(const QByteArray &bytes)
{
    // A four-byte answer has no complete number and counts as 0, which makes packet 1 the needed
    // one.
    const uint16_t last_had = bytes.size() >= 5 ? uint16_t(byte_at(bytes, 3) << 8 | byte_at(bytes, 4)) : 0;
    const bool known = bytes.size() > 3 && byte_at(bytes, 1) == 0x80 && byte_at(bytes, 2) == 0x80;
    // FF FF, or a packet past the image, names nothing the board could continue from.
    const qint64 packets = (image.size() + talmirfix_block_size - 1) / talmirfix_block_size;
    // For a 100-byte image packets is (100 + 55) / 56 = 2, so numbers up to 4 are accepted: clear
    // 1, header 2, data 3 and 4.
    if (!known || last_had == 0xFFFF || last_had > packets + 2) {
        debug(QStringLiteral("Can't discover need index. Recieved packet:") + hex_text(bytes));
        // The flag survives start_update, so a second unusable answer ends the update instead of
        // restarting it endlessly.
        if (resume_retry_used) {
            emit add_text_to_log_update(tr("Не могу определить нужный индекс. Прошивка остановлена."));
            fail(zul_update_error_no_resume_point);
            return;
        }
        // Once the write starts over from the first packet.
        resume_retry_used = true;
        restart_from_begin = true;
        start_update();
        return;
    }
    // Cannot wrap to 0, because 0xFFFF was refused above.
    const uint16_t needed = uint16_t(last_had + 1);
    index_bootloader = needed;
    const Fw_Resume_Point resume = fw_resume_point(needed, talmirfix_block_size);
    restart_from_begin = resume.from_start;
    if (resume.from_start) {
        debug(QStringLiteral("Firmwaring from begin index"));
        start_update();
        return;
    }
    block_index = int(resume.block_index);
    bootloader_address = int(resume.offset);
    debug(QStringLiteral("Continue firmwaring from need index: ") + QString::number(needed));
    // Every packet already there: only the end byte is missing.
    if (talmirfix_block_left())
        write_data_packet();
    else
        write_end_byte();
}

// Firmware-block mode --------------------------------------------------------------------

void Firmware_KM470_Updater::start_block_mode()
{
    debug(QStringLiteral("Choosed firmware file:") + file_name);
    const QByteArray file = read_file(file_name);
    // Under 80 bytes of image the board's answers could never be taken: refuse at once.
    if (file.size() + fw_header_size < block_mode_block_size) {
        active = false;
        emit firmwaring_complete(false, zul_update_error_no_image);
        return;
    }
    image = build_plain_image(block_mode_start_address, file);
    block_index = 0;
    // Held here so that on_timeout repeats the start command; block_answer sends block 0 once the
    // 0x30 reply arrives.
    last_command = fw_update_command_bytes(FW_CMD_PLAIN_START);
    active = true;
    debug(QStringLiteral("Clear flash..."));
    emit signal_write_data_to_tavro4(last_command);
    command_timer.start(command_timeout_ms);
}

int Firmware_KM470_Updater::block_progress() const
{
    return fw_block_progress(uint32_t(block_index), image.size(), block_mode_block_size);
}

// Cuts the block at block_index afresh, so a call without moving the index repeats the same block.
// False means there is no block at that index. The timer and last_command are left to the caller.
bool Firmware_KM470_Updater::send_block()
{
    const QByteArray packet = plain_block_at(image, uint32_t(block_index));
    if (packet.isEmpty())
        return false;
    debug(QStringLiteral("sending block index=%1 count blocks:%2")
              .arg(block_index)
              .arg(image.size() / block_mode_block_size));
    active = true;
    emit signal_write_data_to_tavro4(packet);
    return true;
}

void Firmware_KM470_Updater::send_verification()
{
    // Besides serving repeats, this value is what lets block_answer accept a 0x32 reply.
    last_command = fw_update_command_bytes(FW_CMD_PLAIN_VERIFY);
    active = true;
    debug(QStringLiteral("Verification..."));
    progress(99);
    command_timer.start(command_timeout_ms);
    emit signal_write_data_to_tavro4(last_command);
}

// A reply is EF, the kind, then a status. EF 31 00 confirms a block and moves to the next one; a
// non-zero status, as in EF 31 05, sends the same block again. When no block remains, the
// verification command follows.
void Firmware_KM470_Updater::block_answer(const QByteArray &data)
{
    debug(QStringLiteral("recieved data: ") + hex_text(data));
    uint32_t id = 0;
    QString version;
    if (parse_identification(data, &id, &version)) {
        debug(QStringLiteral("Meter found. ID: ") + QString::number(id) + QStringLiteral("  VER:") + version);
        return;
    }
    // Anything but a reply to one of the three commands is no answer: the command's repeats go
    // on, as stopping them here would leave the update waiting for ever.
    const uint8_t kind = byte_at(data, 1);
    if (image.size() < block_mode_block_size || data.size() < 2 || byte_at(data, 0) != 0xEF
        || (kind != 0x30 && kind != 0x31 && kind != 0x32))
        return;
    // Only the answer to the verification ends the update: a stray one would report an image
    // written in part as done.
    if (kind == 0x32 && last_command != fw_update_command_bytes(FW_CMD_PLAIN_VERIFY))
        return;
    command_timer.stop();
    // Cleared only after the 0x32 test has read it. From here on a timeout repeats the current
    // block, until send_verification fills it again.
    last_command.clear();
    const uint8_t status = byte_at(data, 2);
    switch (kind) {
    case 0x30:
        block_index = 0;
        resends = 0;
        send_block();
        debug(QStringLiteral("Begin writing firmware..."));
        progress(1);
        command_timer.start(command_timeout_ms);
        break;
    case 0x31:
        if (status == 0) {
            ++block_index;
            resends = 0;
        } else {
            debug(plain_block_error_text(status, block_mode_block_size));
            // Refusals and timeouts share this counter, which a confirmed block resets, so the
            // fourth failure on one block ends the update with the board's status as the error
            // code.
            if (++resends > max_resends) {
                emit add_text_to_log_update(plain_block_error_text(status, block_mode_block_size));
                fail(int8_t(status));
                return;
            }
        }
        if (send_block()) {
            progress(block_progress());
            command_timer.start(command_timeout_ms);
        } else {
            send_verification();
        }
        break;
    case 0x32:
        command_timer.stop();
        // Cleared before apply_blocks waits, so data arriving during that wait is dropped.
        active = false;
        if (status == 0) {
            progress(100);
            apply_blocks();
        } else {
            const QString text = plain_verification_error_text(status);
            debug(text);
            emit add_text_to_log_update(text);
            emit firmwaring_complete(false, int8_t(status));
        }
        break;
    default: break;
    }
}

// The restart command goes out once: the timer is stopped and active is already false. The wait
// lets the event loop run between the command and signal_disconnect, and success is reported only
// after that.
void Firmware_KM470_Updater::apply_blocks()
{
    debug(QStringLiteral("Apply firmware, reboot meter"));
    emit add_text_to_log_update(tr("Применение прошивки, перезагрузка."));
    last_command = fw_update_command_bytes(FW_CMD_RESTART);
    emit signal_write_data_to_tavro4(last_command);
    command_timer.stop();
    if (!wait(apply_wait_ms))
        return;
    emit signal_disconnect();
    emit firmwaring_complete(true, 0);
}
