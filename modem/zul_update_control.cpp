/*
 * Decides when to offer an update, asks the user and hands the image to the TCP or the serial
 * updater by signal. A finished read leads to the package check, a yes to start_fw_update, and the
 * updater's report comes back through firmwaring_complete. The flags tie these steps to the link:
 * they keep the offer from repeating and tell a report on this update from a stray one.
 */
#include "modem/zul_update_control.h"

#include "common/prompt.h"
#include "modem/log.h"
#include "modem/zul_package.h"

#include <QFile>

// Clears away an image that an earlier run left unpacked.
Zul_Update_Control::Zul_Update_Control(QObject *parent) : QObject(parent)
{
    remove_unpacked_firmware();
}

void Zul_Update_Control::set_board(const Version_Communication_Soft &board_version, int generation)
{
    version = board_version;
    fw_generation = generation;
}

// A read started by the button asks each time while offers are enabled. Other reads ask only while
// a check is pending and no update accepted over TCP is still open.
void Zul_Update_Control::read_finished(bool read_by_button)
{
    if (offer_fw_update && (read_by_button || (!update_accepted_over_tcp && check_pending)))
        check_firmware_updates();
}

void Zul_Update_Control::check_firmware_updates()
{
    // Cleared before the question, so that further automatic reads do not repeat it; the end of an
    // update or a disconnect sets it again.
    check_pending = false;
    const Zul_Package_Check check = check_zul_package(fw_generation, version);
    switch (check.result) {
    case Zul_Package_Check::damaged:
        prompt().warning(nullptr, tr("Ошибка файла прошивок"),
                         tr("Файл с прошивкой поврежден. ") + tr("Код ошибки: ")
                             + QString::number(check.error));
        return;
    case Zul_Package_Check::not_found: qCDebug(lc_modem) << "File zul_updates.dat not found!"; return;
    case Zul_Package_Check::no_matching_file: return;
    case Zul_Package_Check::not_newer:
        qCDebug(lc_modem) << "No updates for ZUL";
        remove_unpacked_firmware();
        return;
    case Zul_Package_Check::newer: break;
    }
    const QMessageBox::StandardButton answer = prompt().question(nullptr, tr("Обновление прошивки ЗУЛ"),
                                                                 zul_offer_question(check.version, version));
    if (answer != QMessageBox::Yes) {
        remove_unpacked_firmware();
        return;
    }
    // Set before the start, because start_fw_update takes it back when the file cannot be read.
    update_accepted_over_tcp = tcp_mode;
    emit start_zul_fw_update_on_user_answer(check.path);
    update_fw_file_choosed(check.path);
}

void Zul_Update_Control::update_fw_file_choosed(QString file_path)
{
    if (!file_path.isEmpty())
        start_fw_update(file_path);
}

void Zul_Update_Control::start_fw_update(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        // Nothing is sent: the link stays and the tabs are unlocked again.
        update_accepted_over_tcp = false;
        prompt().critical(nullptr, tr("Прошивка ЗУЛ-1"),
                          tr("Файл с прошивкой не читается или пуст: ") + path);
        emit ZUL_firmwaring_start_stop(false);
        return;
    }
    file.close();
    // Set before the signals, since firmwaring_complete would discard a report that arrives while
    // they are still being handled.
    is_updating = true;
    result_after_drop = false;
    emit ZUL_firmwaring_start_stop(true);
    if (tcp_mode)
        emit start_tcp_update(path);
    else
        emit start_serial_update(path);
}

void Zul_Update_Control::firmwaring_complete(bool ok, int error_code)
{
    qCDebug(lc_modem) << "Firmwaring complete. Result:" << ok;
    if (!is_updating && !result_after_drop) {
        // No update of this link: a stray report.
        return;
    }
    // A board that reboots drops the link during the updater's closing wait: the result is
    // still shown, but closing the link again could hit the next connection.
    if (is_updating)
        emit disconnect_from_km470();
    // Cleared only after the disconnect signal: if that leads straight to board_disconnected, it
    // sets result_after_drop, which has to be cleared here as well. The message box comes last,
    // when the state is idle again.
    is_updating = false;
    result_after_drop = false;
    emit ZUL_firmwaring_start_stop(false);
    update_accepted_over_tcp = false;
    check_pending = true;
    if (ok)
        prompt().information(nullptr, tr("Прошивка ЗУЛ-1"),
                             tr("Прошивка произведена успешно. Переподключите устройство."));
    else
        prompt().critical(nullptr, tr("Прошивка ЗУЛ-1"),
                          tr("Прошивка не удалась. Код ошибки: ") + QString::number(error_code));
}

void Zul_Update_Control::board_disconnected()
{
    // Copied before is_updating is cleared, so that a report arriving after the drop is still
    // shown, once.
    result_after_drop = is_updating;
    is_updating = false;
    check_pending = true;
    remove_unpacked_firmware();
}

void Zul_Update_Control::remove_unpacked_firmware()
{
    remove_unpacked_zul_firmware();
}
