/*
 * Drives a firmware update as a chain of requests and replies: send() records a step with its
 * payload, and slot_read_data_from_zul() takes the reply, keeps what later steps need and sends
 * the next request. The image is cut into blocks up front, and the queue loses one block with each
 * answered write. A single-shot timer guards the wait for an answer and repeats the recorded
 * request. The run closes with firmwaring_complete, which reports success only some time after the
 * restart request. The file name has to be set before start_update(), which is where the file is
 * read.
 */
#include "modem/firmware_km470_updater_tcp.h"

#include "common/byte_order.h"
#include "firmware/fw_packets.h"
#include "modem/firmware_km470_update_codes.h"
#include "modem/log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

// The caller has already taken out status 0. Codes 2 to 5 have names; the rest, 1 and negative
// values included, is logged as a number.
QString check_failure_text(int8_t result)
{
    switch (result) {
    case 2: return QStringLiteral("UPDATE_CRC_STRUCT_ERROR");
    case 3: return QStringLiteral("UPDATE_APP_IS_ACTUAL");
    case 4: return QStringLiteral("UPDATE_CRC_ERROR");
    case 5: return QStringLiteral("UPDATE_END_ADDR_ERROR");
    default:
        return QCoreApplication::translate("Firmware_KM470_Updater_TCP", "Код ответа не распознан. Код:")
               + QString::number(result);
    }
}

// One block: its offset in the image as 24 bits, high byte first, then up to 64 image bytes.
QByteArray zul_tcp_block(const QByteArray &image, int offset)
{
    // The shifts take the offset apart: 0x012340 gives 01 23 40. mid() returns just what is left
    // near the end, so the last block is not padded: a 200-byte image ends with 8 image bytes at
    // offset 192.
    QByteArray block;
    block.append(char((offset >> 16) & 0xFF));
    block.append(char((offset >> 8) & 0xFF));
    block.append(char(offset & 0xFF));
    return block + image.mid(offset, Firmware_KM470_Updater_TCP::block_size);
}

} // namespace

Firmware_KM470_Updater_TCP::Firmware_KM470_Updater_TCP(QObject *parent) : QObject(parent), answer_timer(this)
{
    answer_timer.setSingleShot(true);
    answer_timer.setInterval(default_answer_timeout_ms);
    connect(&answer_timer, &QTimer::timeout, this, &Firmware_KM470_Updater_TCP::answer_timeout);
}

void Firmware_KM470_Updater_TCP::stop_update()
{
    answer_timer.stop();
    current_step = step_idle;
}

void Firmware_KM470_Updater_TCP::fail(int error_code)
{
    // Going idle has to come first: a slot that starts a new update from the signal would
    // otherwise have its step and timer reset afterwards.
    stop_update();
    emit firmwaring_complete(false, error_code);
}

void Firmware_KM470_Updater_TCP::answer_timeout()
{
    if (current_step == step_idle)
        return;
    // With the default interval a request goes out at 0, 10, 20 and 30 seconds, and the failure is
    // reported at 40.
    if (resends >= max_resends) {
        emit add_text_to_log_update(tr("Нет ответа от устройства. Прошивка остановлена."));
        fail(zul_update_error_no_answer);
        return;
    }
    ++resends;
    qCDebug(lc_modem) << "No answer to request" << current_step << ", sent again";
    emit add_text_to_log_update(tr("Таймаут. Повтор запроса."));
    emit send_data_to_zul(KM470_TCP_Requests(current_step), last_data);
    answer_timer.start();
}

void Firmware_KM470_Updater_TCP::set_update_fw(QString fname_wf, bool)
{
    file_name = fname_wf;
}

void Firmware_KM470_Updater_TCP::send(Step step, const QByteArray &data)
{
    // Step, payload and counter are set before the signal, because answer_timeout() repeats this
    // very pair and a directly connected slot may react inside the emit.
    current_step = step;
    last_data = data;
    resends = 0;
    emit send_data_to_zul(KM470_TCP_Requests(step), data);
    // The board restarts instead of answering the restart request.
    if (step != step_reboot)
        answer_timer.start();
}

void Firmware_KM470_Updater_TCP::start_update()
{
    image.clear();
    blocks.clear();
    QFile file(file_name);
    if (file.open(QIODevice::ReadOnly))
        image = file.readAll();
    for (int offset = 0; offset < image.size(); offset += block_size)
        blocks.push_back(zul_tcp_block(image, offset));
    block_count = int(blocks.size());
    // An empty image has to stop here, since block_count would be 0 and it is the divisor of the
    // progress.
    if (image.isEmpty()) {
        current_step = step_idle;
        // No blocks to write: the board is not asked anything.
        qCWarning(lc_modem).noquote() << "Firmware file is empty or cannot be read:" << file_name;
        emit firmwaring_complete(false, zul_update_error_no_image);
        return;
    }
    emit add_text_to_log_update(tr("Запрос информации о памяти."));
    send(step_memory_info);
}

void Firmware_KM470_Updater_TCP::slot_read_data_from_zul(QByteArray data)
{
    // An empty reply to the check is no answer: the status may still follow.
    if (current_step == step_check_crc && data.isEmpty())
        return;
    // An accepted reply ends the wait. The empty check reply ignored above leaves the timer
    // running, so silence after it still leads to a repeat.
    if (current_step != step_reboot)
        answer_timer.stop();
    switch (current_step) {
    case step_memory_info:
        // Kept until the index reset is answered, when the image header is built from it.
        start_address = be_at(data, 0, 4);
        for (int i = 0; i < 3; ++i)
            memory_values[i] = be_at(data, 4 * (i + 1), 4);
        emit progress_bar_value_changed(1);
        emit add_text_to_log_update(tr("Сброс индекса обновлений."));
        send(step_reset_index);
        break;
    case step_reset_index:
        emit add_text_to_log_update(tr("Запись заголовка."));
        send(step_write_header, build_image_header(Update_Kind::talmirfix, start_address, image));
        break;
    case step_write_header:
        if (blocks.empty())
            break;
        emit add_text_to_log_update(tr("Прошивка..."));
        send(step_write_block, blocks.front());
        break;
    case step_write_block:
        if (blocks.empty())
            break;
        // A block stays at the front until its write is answered. With 4 blocks the progress goes
        // 25, 50, 75, 100.
        blocks.pop_front();
        emit progress_bar_value_changed((block_count - int(blocks.size())) * 100 / block_count);
        if (!blocks.empty()) {
            send(step_write_block, blocks.front());
        } else {
            emit add_text_to_log_update(tr("Проверка CRC после прошивки."));
            send(step_check_crc);
        }
        break;
    case step_check_crc: check_answer(data); break;
    default: break;
    }
}

void Firmware_KM470_Updater_TCP::check_answer(const QByteArray &data)
{
    // Reading byte 0 relies on the caller having dropped empty replies. The signed type turns 0xFF
    // into -1.
    const int8_t result = int8_t(data.at(0));
    if (result != 0) {
        emit add_text_to_log_update(check_failure_text(result));
        fail(result);
        return;
    }
    emit add_text_to_log_update(tr("Перезагрузка."));
    send(step_reboot);
    // Not a local event loop: the board drops the link meanwhile, and the socket whose answer
    // is being handled here may be gone when the loop returns.
    QTimer::singleShot(reboot_wait_ms, this, [this] { emit firmwaring_complete(true, 0); });
}
