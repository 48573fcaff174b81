/*
 * Drives a firmware update step by step: a start sends one packet, and each answer, empty answer
 * or delivery notice selects the next from the update kind and the last step. Three paths share
 * the state: plain blocks, D-family writes tracked by step_, and a prepared differential list
 * worked off from its head. Input that arrives while in_flight_ is off is dropped; sending turns
 * it on and a failure turns it off. Delays and reconnection are asked for through signals, not
 * carried out here.
 */
#include "firmware/fw_update_conversation.h"

#include "common/app_folder.h"
#include "common/byte_order.h"
#include "common/constants.h"
#include "common/fw_update_commands.h"
#include "firmware/fw_archives.h"
#include "firmware/fw_packets.h"
#include "firmware/fw_targets.h"
#include "firmware/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The version in an image name of a differential archive: "tl3712_old.bin" gives 1.2.
bool version_from_image_name(const QString &name, Version_Communication_Soft *out)
{
    // Skips four characters, then takes one digit as the major version and the rest as the minor:
    // "tl37612_new.bin" gives 6.12. A part of fewer than six characters before the underscore
    // fails, because an empty minor does not convert.
    const QString digits = name.section(QLatin1Char('_'), 0, 0).mid(4);
    bool ok_major = false;
    bool ok_minor = false;
    const short major = digits.left(1).toShort(&ok_major, 10);
    const short minor = digits.mid(1).toShort(&ok_minor, 10);
    if (!ok_major || !ok_minor)
        return false;
    *out = {major, minor};
    return true;
}

// An empty file counts as read. load_image rejects it itself, and for a pair
// build_differential_packets refuses an empty new image.
bool read_whole_file(const QString &path, QByteArray *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *out = file.readAll();
    return true;
}

} // namespace

FwUpdateConversation::FwUpdateConversation(QObject *parent) : QObject(parent) { }

void FwUpdateConversation::debug(const QString &text)
{
    qCDebug(lc_firmware).noquote() << text;
    emit debug_line(text);
}

uint8_t FwUpdateConversation::cmd(int key) const
{
    // The remapping is done again for each packet, so a change of target or permission in the
    // middle of a write would switch the command codes.
    return byte_at(fw_update_command_bytes(remap_command(target_, key, chip_permission_)), 0);
}

void FwUpdateConversation::send_command(const QByteArray &bytes)
{
    // Set before the emit, because a directly connected receiver may answer inside it and answer()
    // drops input while the flag is off.
    in_flight_ = true;
    if (fw_target_uses_tunnel(target_))
        emit signal_write_data_via_tavro4(tunnel_request_id, bytes);
    else
        emit signal_write_data_to_tavro4_pseudo_hdlc(bytes);
}

// Plain blocks and the verification take the tunnel whatever the target. The plain start command
// goes through send_packet and follows the target's own route.
void FwUpdateConversation::send_via_tunnel(const QByteArray &bytes)
{
    in_flight_ = true;
    emit signal_write_data_via_tavro4(tunnel_request_id, bytes);
}

void FwUpdateConversation::send_packet(const QByteArray &bytes)
{
    // Kept so that a refused D-family block can be repeated byte for byte, with its old sequence
    // number and offset.
    last_sent_ = bytes;
    send_command(bytes);
}

// The common end of a failed update. An empty line means the cause has already been logged.
// in_flight_ goes off before the signals, so a late answer cannot continue the write, and the
// controls are released before the failure is reported.
void FwUpdateConversation::fail(const QString &line, const QString &box_text)
{
    if (!line.isEmpty())
        log(line, true);
    in_flight_ = false;
    first_packet_pending_ = false;
    reset_attempts();
    emit tab_lock_changed(false);
    emit controls_enabled_changed(true);
    emit update_failed(box_text);
}

QString FwUpdateConversation::result_code_text(uint8_t code)
{
    return tr("Ошибка обновления. Код результата обновления: ") + QString::number(code);
}

void FwUpdateConversation::fail_with_code(uint8_t code)
{
    fail(result_code_text(code), result_code_text(code));
}

// Counts refusals of the same block; a refusal of a different block starts the count anew. With a
// limit of 3, the first three refusals allow a resend and the fourth does not.
bool FwUpdateConversation::may_resend(int block)
{
    if (block != refused_block_) {
        refused_block_ = block;
        refusals_ = 0;
    }
    return ++refusals_ <= max_block_resends;
}

bool FwUpdateConversation::load_image(const QString &path, QByteArray *out)
{
    // A plain block index has 16 bits and the header travels in front of the file, so the file may
    // have 65536 * 80 - 20 = 5242860 bytes. The other kinds are bound by the 21-bit offset.
    const qint64 limit = kind_ == Update_Kind::plain
                             ? qint64(max_plain_blocks) * plain_block_size - fw_header_size
                             : qint64(max_d_family_image_size);
    // Read into a local first: the caller's array changes only after all checks have passed.
    QByteArray bytes;
    if (!read_whole_file(path, &bytes)) {
        log(tr("Не удалось открыть файл прошивки: ") + path, true);
        return false;
    }
    if (bytes.isEmpty()) {
        log(tr("Файл прошивки пуст: ") + path, true);
        return false;
    }
    if (bytes.size() > limit) {
        log(tr("Файл прошивки слишком велик для обновления: ") + path, true);
        return false;
    }
    *out = bytes;
    return true;
}

// Start ---------------------------------------------------------------------------------

void FwUpdateConversation::start_update()
{
    if (image_queue_.isEmpty()) {
        debug(QStringLiteral("Nothing to send"));
        return;
    }
    // The path stays at the head of the queue, so a write that starts over calls this method again
    // and finds the same image.
    const QString path = image_queue_.first();
    emit update_started();
    set_progress(0);
    // Clearing the image also makes plain_answer ignore replies until a new one is loaded, since
    // it wants at least one block's worth of bytes.
    image_.clear();
    last_sent_.clear();
    switch (kind_) {
    case Update_Kind::plain: start_plain(path); break;
    case Update_Kind::bootloader: start_bootloader(path); break;
    case Update_Kind::talmirfix: start_talmirfix(path); break;
    }
}

void FwUpdateConversation::start_plain(const QString &path)
{
    log(tr("Загрузка обновления прошивки"));
    log(tr("Выбран файл: ") + path);
    QByteArray file;
    if (!load_image(path, &file)) {
        fail({}, {});
        return;
    }
    // The device takes no answer of an image under one block: it could never end.
    if (file.size() + fw_header_size < plain_block_size) {
        fail(tr("Файл прошивки меньше блока обновления: ") + path, {});
        return;
    }
    image_ = build_plain_image(diff_start_address(target_, version_), file);
    block_index_ = 0;
    last_sent_.clear();
    emit tab_lock_changed(true);
    // Only the start command goes out here. Block 0 follows once the device answers EF 30.
    const QByteArray start = fw_update_command_text(FW_CMD_PLAIN_START);
    debug(QStringLiteral("Send ") + QString::fromLatin1(start));
    send_packet(QByteArray::fromHex(start));
}

// Without the constant the header's check word would be mixed with 0, the fallback in send_header,
// so the update has to stop before the first packet.
bool FwUpdateConversation::bootloader_constant_known()
{
    if (bootloader_constant_)
        return true;
    log(tr("Не задана константа проверки бутлоадера в настройках программы. "
           "Прошивка бутлоадера не выполняется."),
        true);
    return false;
}

void FwUpdateConversation::start_bootloader(const QString &path)
{
    log(tr("Загрузка обновления бутлоадера"));
    log(tr("Выбран файл бутлоадера: ") + path);
    if (!bootloader_constant_known() || !load_image(path, &image_)) {
        fail({}, {});
        return;
    }
    emit controls_enabled_changed(false);
    // Unlike the talmirfix start, this reads no stored header and goes straight to the reset.
    send_reset_indexes();
}

void FwUpdateConversation::start_talmirfix(const QString &path)
{
    // Only the suffix "bin" selects a single image; any other file is treated as an archive
    // holding an old and a new image.
    if (QFileInfo(path).suffix() != QLatin1String("bin")) {
        emit tab_lock_changed(true);
        start_differential_archive(path);
        return;
    }
    block_index_ = 0;
    packet_list_mode_ = false;
    // A write that starts over has already logged its own line, so the file is not announced
    // again.
    if (!restart_from_start_) {
        log(tr("Загрузка обновления прошивки с помощью Talmirfix"));
        log(tr("Выбран файл: ") + path);
        debug(QStringLiteral("Choosed firmware file:") + path);
    }
    if (!load_image(path, &image_)) {
        fail({}, {});
        return;
    }
    emit tab_lock_changed(true);
    // header_check compares the stored header with this one to decide on resuming, so it has to be
    // built from the same kind, address and image as the one send_header writes.
    header_ = build_image_header(Update_Kind::talmirfix, diff_start_address(target_, version_), image_);
    header_addresses_ = header_read_addresses(target_, version_);
    send_read_header();
}

void FwUpdateConversation::start_differential_archive(const QString &path)
{
    log(tr("Загрузка дифференцированного обновления прошивки с помощью Talmirfix"));
    log(tr("Выбран файл: ") + path);
    packet_list_mode_ = true;

    // The archive is unpacked only into a folder of its own: absent or empty beforehand, so
    // every file in it afterwards is this run's and may be deleted. An archive named after a
    // folder that holds anything (the program's own files) is refused.
    const QString name = QFileInfo(path).completeBaseName();
    QDir folder(app_folder() + QLatin1Char('/') + name);
    // Noted before unpacking, which creates the folder itself. At the end a folder that was absent
    // is removed, while one that stood empty is kept.
    const bool created = !folder.exists();
    const auto every_entry = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // An empty name would make the folder the application folder itself.
    if (name.isEmpty() || (!created && !folder.isEmpty(every_entry))) {
        fail(tr("Ошибка при распаковке *.2bin файла") + path, {});
        return;
    }
    int error = 0;
    QFile archive(path);
    // Both tests are needed: one good entry makes the result true even when the other failed and
    // set the error code.
    if (!extract_2bin_images(QDir(app_folder()), archive, &error) || error != 0)
        fail(tr("Ошибка при распаковке *.2bin файла") + path, {});
    else
        start_unpacked_pair(folder, path);
    // Both images are in memory as packets by now, so the files can go after a success as well as
    // after a failure.
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(file);
    if (created)
        folder.rmdir(folder.absolutePath());
}

void FwUpdateConversation::start_unpacked_pair(const QDir &folder, const QString &path)
{
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    if (names.size() != 2) {
        debug(QStringLiteral("Wrong firmware files count:") + QString::number(names.size()));
        fail(tr("Неверное количествой файлов прошивок в *.2bin-файле ") + path, {});
        return;
    }
    Version_Communication_Soft first;
    Version_Communication_Soft second;
    if (!version_from_image_name(names[0], &first) || !version_from_image_name(names[1], &second)) {
        debug(QStringLiteral("Unknown firmware versions in 2bin file! ") + names.join(QLatin1Char(' ')));
        fail(tr("Неизвестная версия прошивки в *.2bin-файле ") + path, {});
        return;
    }
    // Equal versions make the first name in sort order the new image. With 1.2 first and 1.3
    // second, the second is greater and becomes the new one.
    const bool first_is_new = !(second > first);
    const QString new_path = folder.filePath(names[first_is_new ? 0 : 1]);
    const QString old_path = folder.filePath(names[first_is_new ? 1 : 0]);
    if (!load_differential(new_path, old_path) || packets_.isEmpty()) {
        debug(QStringLiteral("Error on load differencial firmware!"));
        fail(tr("Ошибка при загрузке дифференциальной прошивки. Файлы: ") + old_path + QStringLiteral(", ")
                 + new_path,
             {});
        return;
    }
    // This path sends the head itself. Were the flag still on, list_answer would take the first
    // answer as a go-ahead and send the reset packet again.
    first_packet_pending_ = false;
    send_list_head();
}

bool FwUpdateConversation::load_differential(const QString &new_path, const QString &old_path)
{
    packets_.clear();
    packet_total_ = 0;
    QByteArray new_image;
    QByteArray old_image;
    if (!read_whole_file(new_path, &new_image) || !read_whole_file(old_path, &old_image))
        return false;
    if (!build_differential_packets(new_image, old_image, diff_start_address(target_, version_),
                                    meter_number_, &packets_))
        return false;
    // Keeps the full length for the progress, since packets_ shrinks from the head as answers come
    // in.
    packet_total_ = packets_.size();
    return true;
}

// Loads the list but sends nothing. The next input acts as the go-ahead: first_packet_pending_
// makes list_answer send the head, and in_flight_ is set by hand because without a send that input
// would be dropped.
bool FwUpdateConversation::prepare_differential(const QString &new_path, const QString &old_path)
{
    if (!load_differential(new_path, old_path) || packets_.isEmpty()) {
        debug(QStringLiteral("Error on load differencial firmware!"));
        return false;
    }
    kind_ = Update_Kind::talmirfix;
    in_flight_ = true;
    first_packet_pending_ = true;
    packet_list_mode_ = true;
    return true;
}

// Inputs --------------------------------------------------------------------------------

void FwUpdateConversation::answer(const QByteArray &bytes)
{
    if (!in_flight_)
        return;
    if (kind_ == Update_Kind::plain) {
        plain_answer(bytes);
        return;
    }
    debug(QStringLiteral("Received data: ") + fw_hex_text(bytes));
    if (bytes.isEmpty())
        return;
    // Comes before the step logic, which looks at the first byte, while the absence reply is
    // recognised by the bytes after it.
    if (module_absent(bytes))
        return;
    if (packet_list_mode_)
        list_answer(bytes, false);
    else
        d_answer(bytes);
}

void FwUpdateConversation::empty_answer()
{
    if (!in_flight_)
        return;
    if (packet_list_mode_)
        list_answer({}, true);
    else
        d_empty_answer();
}

// A notice that a D-family packet was delivered stands in for an empty answer, so a block can be
// followed by the next one without any reply bytes.
void FwUpdateConversation::delivery_notice(uint, const QByteArray &payload, const QString &tag)
{
    if (!in_flight_)
        return;
    debug(QStringLiteral("Packet delivered. DL_TAG:") + tag);
    if (payload.isEmpty())
        return;
    const uint8_t code = byte_at(payload, 0);
    // Payloads with other first bytes do not advance the write; a plain block, for instance,
    // begins with EF.
    if (code != 0xD4 && code != 0xD5 && code != 0xD6 && code != 0xD8)
        return;
    if (delayed_start_running_) {
        debug(QStringLiteral("Timer delayed start update started"));
        return;
    }
    // Delivery says nothing about the result of the check. Passed on as an empty answer, it would
    // send the restarting check at once.
    if (step_ == Current_Bootloader_Action::check_comparing_crc)
        return;
    empty_answer();
}

// Plain family --------------------------------------------------------------------------

int FwUpdateConversation::plain_progress() const
{
    return fw_block_progress(block_index_, image_.size(), plain_block_size);
}

// False means that the image is used up. The index is not advanced here but when the device
// accepts the block, so a second call repeats the same block.
bool FwUpdateConversation::send_plain_block()
{
    const QByteArray packet = plain_block_at(image_, block_index_);
    if (packet.isEmpty())
        return false;
    send_via_tunnel(packet);
    return true;
}

void FwUpdateConversation::send_plain_verify()
{
    last_sent_ = fw_update_command_bytes(FW_CMD_PLAIN_VERIFY);
    send_via_tunnel(last_sent_);
}

void FwUpdateConversation::plain_answer(const QByteArray &bytes)
{
    // start_plain refuses a transfer image under one block, so a smaller one here means that no
    // plain write is under way.
    if (image_.size() < plain_block_size || bytes.size() < 2)
        return;
    const uint8_t first = byte_at(bytes, 0);
    const uint8_t second = byte_at(bytes, 1);
    uint32_t id = 0;
    QString version;
    // An identification is logged and resets the progress display, but sends nothing and leaves
    // the block index alone.
    if (parse_identification(bytes, &id, &version)) {
        set_progress(0);
        log(tr("счетчик найден - ID:") + QString::number(id) + QStringLiteral("  VER:") + version);
        return;
    }
    if (first != 0xEF)
        return;
    // Status answers without their status byte are not ours.
    if ((second == 0x31 || second == 0x32) && bytes.size() < 3)
        return;
    last_sent_.clear();
    switch (second) {
    case 0x30:
        // The device accepted the start command, so writing begins at block 0 wherever an earlier
        // run stopped.
        block_index_ = 0;
        send_plain_block();
        set_progress(1);
        break;
    case 0x31: {
        const uint8_t s = byte_at(bytes, 2);
        // Success moves the index on; a refusal leaves it, so the common send below repeats the
        // block. If block 7 is refused with status 1, the cause is logged and block 7 goes out
        // again until may_resend(7) says no.
        if (s == 0) {
            ++block_index_;
        } else {
            if (s == 1 || s == 3)
                log(plain_block_error_text(s, plain_block_size));
            else
                log(tr("Неизвестная ошибка при отправке блока данных. Код: 0x") + QString::number(s, 16),
                    true);
            if (!may_resend(int(block_index_))) {
                fail_with_code(s);
                return;
            }
        }
        if (send_plain_block()) {
            set_progress(plain_progress());
        } else {
            // The last block was accepted and none is left: the device is asked to verify the
            // whole image, and 100 waits for its answer.
            send_plain_verify();
            set_progress(99);
        }
        break;
    }
    case 0x32: {
        const uint8_t s = byte_at(bytes, 2);
        switch (s) {
        case 0:
            set_progress(100);
            in_flight_ = false;
            reset_attempts();
            emit updates_folder_removal_requested();
            reboot_device();
            emit tab_lock_changed(false);
            emit controls_enabled_changed(true);
            return;
        case 1: log(tr("Ошибка чтения заголовка обновления")); break;
        case 2: log(tr("Ошибка CRC заголовка. Повторите обновление")); break;
        case 3: log(tr("Уже обновлено на текущую версию")); break;
        case 4: log(tr("Ошибка CRC заголовка обновления. Повторите обновление")); break;
        case 5: log(tr("Ошибка размера файла прошивки")); break;
        default: log(tr("Ошибка обновления. код: 0x") + QString::number(s, 16), true); break;
        }
        // The cases above logged the cause, so fail gets only the text for the box.
        fail({}, result_code_text(s));
        break;
    }
    default: break;
    }
}

// D family ------------------------------------------------------------------------------

bool FwUpdateConversation::block_left() const
{
    // block_index_ counts the blocks already sent. With 8050 bytes in blocks of 80, index 100
    // gives 8000 and one short block remains; index 101 gives 8080 and none does.
    return qint64(block_index_) * fw_block_size(target_) < image_.size();
}

void FwUpdateConversation::send_reset_indexes()
{
    step_ = Current_Bootloader_Action::reset_indexes;
    // Index and offset go back together, because send_data_block cuts the image by one and labels
    // the packet with the other.
    block_index_ = 0;
    block_offset_ = 0;
    log(tr("Сброс индекса обновлений"));
    send_packet(QByteArray(1, char(cmd(FW_CMD_RESET_INDEXES))));
}

void FwUpdateConversation::send_clear_area()
{
    step_ = Current_Bootloader_Action::clear_area;
    log(tr("Очистка области для обновлений"));
    // The clear packet has the fixed sequence 1, so the counter is set to 2 for the header that
    // follows.
    sequence_number_ = 2;
    send_packet(d_clear_packet(cmd(FW_CMD_WRITE)));
}

void FwUpdateConversation::send_header()
{
    step_ = Current_Bootloader_Action::write_header;
    // The constant enters the check word of a bootloader header alone, and a bootloader start
    // without it was refused, so the fallback 0 reaches no packet whose check depends on it.
    const QByteArray header = build_image_header(kind_, diff_start_address(target_, version_), image_,
                                                 bootloader_constant_.value_or(0));
    const QByteArray packet = d_header_packet(cmd(FW_CMD_WRITE), sequence_number_, header);
    ++sequence_number_;
    send_packet(packet);
}

void FwUpdateConversation::send_data_block()
{
    if (!block_left()) {
        debug(QStringLiteral("Nothing to send"));
        return;
    }
    const int size = fw_block_size(target_);
    step_ = Current_Bootloader_Action::write_block;
    const QByteArray packet = d_data_packet(cmd(FW_CMD_WRITE), sequence_number_, block_offset_,
                                            image_.mid(int(block_index_) * size, size));
    // All three counters move on before the send, as the answer may arrive inside it. After block
    // 0 of 80 bytes they stand at index 1, sequence 4, offset 80. A refused block is therefore
    // repeated from last_sent_ and not built again.
    ++block_index_;
    ++sequence_number_;
    block_offset_ += uint32_t(size);
    set_progress(fw_block_progress(block_index_, image_.size(), size));
    send_packet(packet);
}

void FwUpdateConversation::send_end_packet()
{
    // The offset of the last image byte, which is where the end packet puts its single FF.
    block_offset_ = uint32_t(image_.size() - 1);
    step_ = Current_Bootloader_Action::write_end_byte;
    log(tr("Запись завершающего блока"));
    const QByteArray packet = d_end_packet(cmd(FW_CMD_WRITE), sequence_number_, block_offset_);
    ++sequence_number_;
    send_packet(packet);
}

void FwUpdateConversation::send_check(bool and_restart)
{
    // The external module only knows the check that restarts it.
    and_restart = and_restart || target_ == Firmware_Target::external_module;
    // A status reply is handled alike in both steps. The difference is the empty answer: it moves
    // the comparing check on to the restarting one and does nothing more after that.
    step_ = and_restart ? Current_Bootloader_Action::restarting
                        : Current_Bootloader_Action::check_comparing_crc;
    log(and_restart ? tr("Проверка совпадения контрольной суммы и перезапуск устройства")
                    : tr("Проверка совпадения контрольной суммы"));
    const QByteArray packet = d_check_packet(cmd(FW_CMD_WRITE), sequence_number_, and_restart);
    ++sequence_number_;
    send_packet(packet);
}

// Leaves sequence_number_ alone, because the answer sets it anew together with the block index and
// offset.
void FwUpdateConversation::send_needed_index_request()
{
    step_ = Current_Bootloader_Action::request_needed_index;
    send_packet(d_needed_index_packet(cmd(FW_CMD_WRITE)));
}

void FwUpdateConversation::send_read_header()
{
    if (header_addresses_.isEmpty())
        return;
    step_ = Current_Bootloader_Action::read_header;
    log(tr("Запрос заголовка"));
    send_packet(d_read_header_packet(cmd(FW_CMD_READ_HEADER), header_addresses_.first()));
}

void FwUpdateConversation::send_apply_bootloader()
{
    step_ = Current_Bootloader_Action::apply_bootloader;
    log(tr("Применение обновления бутлоадера"));
    send_packet(QByteArray(1, char(cmd(FW_CMD_APPLY_BOOTLOADER))));
}

// Drops the address just answered and reads the next. When the last one has given no header to
// resume from, the write begins at the reset; a write that starts over ends up here as well.
void FwUpdateConversation::next_header_address()
{
    if (!header_addresses_.isEmpty())
        header_addresses_.removeFirst();
    if (!header_addresses_.isEmpty()) {
        send_read_header();
        return;
    }
    emit controls_enabled_changed(false);
    send_reset_indexes();
}

void FwUpdateConversation::reboot_device()
{
    debug(QStringLiteral("Reboot meter"));
    const int key = fw_restart_command_key(target_);
    // A negative key means there is no restart command, so only a log line is due. The
    // reconnection is asked for in both cases, and the radio module alone gets a wait before it.
    if (key < 0) {
        log(tr("Модуль прошит."));
    } else {
        send_packet(fw_update_command_bytes(key));
        log(tr("Применение прошивки, перезапуск устройства"));
    }
    emit reconnect_box_then_disconnect(target_ == Firmware_Target::radio_module ? radio_module_restart_wait_ms
                                                                                : 0);
}

void FwUpdateConversation::unknown_answer(const QByteArray &bytes)
{
    debug(QStringLiteral("Unknown data on write bootloader. data:") + fw_hex_text(bytes));
}

bool FwUpdateConversation::module_absent(const QByteArray &bytes)
{
    // The first byte is left out of the comparison, so the reply is recognised under any leading
    // code, but only at its full length of 7 bytes and for the external module.
    if (target_ != Firmware_Target::external_module || bytes.size() != 7
        || bytes.mid(1) != module_absent_reply)
        return false;
    log(tr("Модуль КЕВ не отвечает или отсутствует. Прошивка остановлена."));
    emit updates_folder_removal_requested();
    fail({}, {});
    return true;
}

void FwUpdateConversation::d_answer(const QByteArray &bytes)
{
    switch (byte_at(bytes, 0)) {
    case 0x00: d_empty_answer(); return;
    // Three reply codes share each branch; a reply is not matched against the code of the current
    // target. A reset reply leads to the clear packet whatever step_ says.
    case 0xD5:
    case 0xDB:
    case 0xB5: send_clear_area(); return;
    case 0xD4:
    case 0xDA:
    case 0xB4: break;
    case 0xD6:
    case 0xDC:
    case 0xB6:
        // A late or repeated header reply must not start another header check in the middle of a
        // write.
        if (step_ == Current_Bootloader_Action::read_header)
            header_check(bytes);
        return;
    case 0xD8:
    case 0xDE:
    case 0xB8:
        set_progress(100);
        step_ = Current_Bootloader_Action::restarting;
        log(tr("Применение бутлоадера, перезапуск устройства"));
        emit reconnect_box_then_disconnect(0);
        return;
    default: unknown_answer(bytes); return;
    }

    const bool bootloader = kind_ == Update_Kind::bootloader;
    // The replies to clear, header, block and check share one code. It is step_, not the kind byte
    // in the reply, that tells here which packet was answered, so each send method sets it before
    // sending.
    switch (step_) {
    case Current_Bootloader_Action::clear_area:
        log(bootloader ? tr("Запись заголовка бутлоадера") : tr("Запись заголовка прошивки"));
        send_header();
        break;
    case Current_Bootloader_Action::write_header:
        log(bootloader ? tr("Прошивка бутлоадера") : tr("Прошивка..."));
        send_data_block();
        break;
    case Current_Bootloader_Action::write_block:
        block_status(bytes);
        break;
    case Current_Bootloader_Action::check_comparing_crc:
    case Current_Bootloader_Action::restarting:
        if (bytes.size() <= 2) {
            unknown_answer(bytes);
            break;
        }
        // Only a confirmed check restarts the device.
        if (byte_at(bytes, 2) != 0) {
            fail_with_code(byte_at(bytes, 2));
            break;
        }
        set_progress(100);
        reset_attempts();
        reboot_device();
        break;
    case Current_Bootloader_Action::request_needed_index: needed_index_answer(bytes); break;
    default: break;
    }
}

void FwUpdateConversation::block_status(const QByteArray &bytes)
{
    const bool radio = target_ == Firmware_Target::radio_module;
    // The other targets take a block by an empty answer: only a refusal is read here.
    if (bytes.size() < 3) {
        if (radio)
            unknown_answer(bytes);
        return;
    }
    const uint8_t status = byte_at(bytes, 2);
    // An accepted block is followed up by the empty answer or the delivery notice. Moving on here
    // as well would send the next block twice.
    if (!radio && status == 0)
        return;
    if (!radio || status != 0x80) {
        log(tr("Неизвестная ошибка. Код ошибки:") + QString::number(status), true);
        // The two bytes after the command code of the kept packet are its sequence number, which
        // identifies the block for the refusal count.
        if (may_resend(int(be_at(last_sent_, 1, 2))))
            send_packet(last_sent_);
        else
            fail_with_code(status);
        return;
    }
    if (bytes.size() < 5) {
        unknown_answer(bytes);
        return;
    }
    debug(QStringLiteral("Error on write block firmware. Last index:") + QString::number(uint16_t(be_at(bytes, 3, 2))));
    // Counted under the index the module reports: restarts that get stuck at the same index run
    // out, while one that got further starts a new count.
    if (!may_resend(int(be_at(bytes, 3, 2)))) {
        fail(tr("Пропущен индекс загрузки прошивки. Прошивка остановлена."), result_code_text(status));
        return;
    }
    log(tr("Пропущен индекс загрузки прошивки. Повтор прошивки..."), true);
    emit delayed_restart_requested();
}

// Moves on the steps that need no reply bytes. A 170-byte image in blocks of 80 goes through three
// blocks, then the end packet, then the apply command for a bootloader or the check for a
// firmware.
void FwUpdateConversation::d_empty_answer()
{
    switch (step_) {
    case Current_Bootloader_Action::write_block:
        if (block_left())
            send_data_block();
        else
            send_end_packet();
        break;
    case Current_Bootloader_Action::write_end_byte:
        if (kind_ == Update_Kind::bootloader)
            send_apply_bootloader();
        else
            send_check(false);
        break;
    // Nothing is left to send after the apply command. The step changes so that a further empty
    // answer is only logged.
    case Current_Bootloader_Action::apply_bootloader: step_ = Current_Bootloader_Action::restarting; break;
    case Current_Bootloader_Action::check_comparing_crc: send_check(true); break;
    default:
        debug(QStringLiteral("EMPTY ARR!!! current_bootloader_action=") + QString::number(int(step_)));
        break;
    }
}

void FwUpdateConversation::needed_index_answer(const QByteArray &bytes)
{
    const int size = fw_block_size(target_);
    int needed = 0;
    switch (parse_needed_index(bytes, image_.size(), size, &needed)) {
    case Needed_Index::unknown_packet:
        log(tr("Не могу определить нужный индекс. Принят неизвестный пакет: ") + fw_hex_text(bytes));
        needed_index_unknown();
        return;
    case Needed_Index::undetermined:
        log(tr("Не могу определить нужный индекс."));
        needed_index_unknown();
        return;
    case Needed_Index::found: break;
    }
    // Sequence, index and offset all have to be set before sending, because send_data_block uses
    // the three as they stand. With 220-byte blocks and 7 as the last sequence held, 8 is needed:
    // block 5, offset 1100.
    sequence_number_ = uint16_t(needed);
    const Fw_Resume_Point resume = fw_resume_point(needed, size);
    // When starting over, this flag keeps header_check from asking for the index again. Without it
    // the same stored header would lead back here with the same answer.
    restart_from_start_ = resume.from_start;
    if (resume.from_start) {
        log(tr("Прошивка с начального индекса"));
        start_update();
        return;
    }
    block_index_ = resume.block_index;
    block_offset_ = resume.offset;
    log(tr("Продолжение прошивки с нужного индекса"));
    // Every block already there: only the end packet is missing.
    if (block_left())
        send_data_block();
    else
        send_end_packet();
}

void FwUpdateConversation::needed_index_unknown()
{
    // Once the write starts over from the first block; a second time it stops.
    if (index_retry_used_) {
        fail(tr("Не могу определить нужный индекс. Прошивка остановлена."),
             tr("Не могу определить нужный индекс."));
        return;
    }
    index_retry_used_ = true;
    // Set before the start, which reads the headers again: the image's own header is then passed
    // over and the write goes on to the reset.
    restart_from_start_ = true;
    log(tr("Прошивка с начального индекса"));
    start_update();
}

// Chooses between resuming and a fresh write. Only the image's own header leads to the
// needed-index request, and not while starting over; an absent or foreign one moves on to the next
// address. A header of zeros counts as absent too.
void FwUpdateConversation::header_check(const QByteArray &bytes)
{
    const Stored_Header stored = classify_stored_header(bytes, header_, true);
    if (stored == Stored_Header::absent) {
        log(tr("Заголовок отсутствует"));
        next_header_address();
    } else if (stored == Stored_Header::own && !restart_from_start_) {
        // The remaining addresses are no longer needed; a new start fills the list again.
        header_addresses_.clear();
        log(tr("Запрос нужного индекса прошивки"));
        send_needed_index_request();
    } else {
        next_header_address();
    }
}

// Differential list ---------------------------------------------------------------------

void FwUpdateConversation::list_answer(const QByteArray &bytes, bool empty)
{
    // The first input after prepare_differential answers no packet of the list, so the head is
    // sent and nothing is removed.
    if (first_packet_pending_) {
        first_packet_pending_ = false;
        send_list_head();
        return;
    }
    if (packets_.isEmpty())
        return;
    // The head is the packet being answered and stays in place until its answer has been compared
    // with its expected one. An empty answer carries nothing to compare and moves the list on.
    if (!empty && list_refused(packets_.first(), bytes))
        return;
    packets_.removeFirst();
    if (packets_.isEmpty()) {
        // The device took the check and restart.
        log(tr("Применение прошивки, перезапуск устройства"));
        emit reconnect_box_then_disconnect(0);
        debug(QStringLiteral("Differencial firmwaring completed"));
        set_progress(100);
        return;
    }
    send_list_head();
}

bool FwUpdateConversation::list_refused(const fw_packet &answered, const QByteArray &bytes)
{
    const QByteArray &expected = answered.expected_answer;
    // A refusal needs a result to compare: an expected answer of at least 3 bytes and a D4 reply
    // of the same kind. The reset, with D5 00, and the data packets, with no expected answer, can
    // therefore never be refused here.
    if (expected.size() < 3 || bytes.size() < 3 || byte_at(bytes, 0) != 0xD4
        || byte_at(bytes, 1) != byte_at(expected, 1))
        return false;
    switch (byte_at(expected, 1)) {
    case 0x80:
        // The pieces fit only on the old image they were taken from.
        if (bytes.size() < 4 || bytes.mid(2, 2) == expected.mid(2, 2))
            return false;
        fail(tr("Прошивка на устройстве не совпадает с базовой версией обновления"),
             tr("Прошивка на устройстве не совпадает с базовой версией обновления"));
        return true;
    case 0xA0:
    case 0xC0:
        // The third byte is the result of the check; anything but 0 ends the update with that
        // code.
        if (byte_at(bytes, 2) == 0)
            return false;
        fail_with_code(byte_at(bytes, 2));
        return true;
    default: return false;
    }
}

void FwUpdateConversation::send_list_head()
{
    send_packet(packets_.first().packet);
    // The packet just sent still counts as open, since it leaves the list when answered: 50 of 200
    // left give 100 - 25 = 75. The test for a zero total avoids a division by zero.
    set_progress(packet_total_ > 0 ? 100 - packets_.size() * 100 / packet_total_ : 0);
}
