// The main window's firmware offer after the identification read, and the firmware tab's
// service-password slots.

#include "app/log.h"
#include "app/main_window.h"
#include "app/settings_wgt.h"
#include "common/app_folder.h"
#include "common/clock.h"
#include "common/connection_boxes.h"
#include "common/constants.h"
#include "common/meter_helpers.h"
#include "common/prompt.h"
#include "common/version.h"
#include "connection/device_connector_wgt.h"
#include "dlms/data_info_controller.h"
#include "firmware/fw_archives.h"
#include "firmware/widget_update_fw.h"
#include "modem/km470_wgt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The one client address for which firmware_update_mode can choose an update without a question.
constexpr uint32_t high_level_client_address = 48;
// Read as a zip archive from the application folder, whatever its extension suggests.
const QString package_file_name = QStringLiteral("updates.dat");
const QString check_update_log_name = QStringLiteral("log_check_update.txt");

// "tl3713_x.bin": the first "_" part less its first four characters, first digit the major,
// the rest the minor; a part that is no number counts 0.
Version_Communication_Soft package_entry_version(const QString &name)
{
    // For "tl3713_x.bin" the first part is "tl3713" and the rest after four characters is "13",
    // giving 1.3; "tl37512_x.bin" gives "512" and so 5.12.
    const QString digits = name.section(QLatin1Char('_'), 0, 0).mid(4);
    return {int16_t(digits.left(1).toShort()), int16_t(digits.mid(1).toShort())};
}

QString updates_folder_path()
{
    return QDir(app_file_path(updates_dir_name)).absolutePath();
}

} // namespace

void MainWindow::check_update_firmware()
{
    // Collects what is known about the meter into one value, so the decision in
    // check_update_firmware_for rests on a single snapshot.
    FirmwareOfferMeter meter;
    meter.is_orvenn_meter = data_info_controller->is_orvenn_meter();
    meter.connection_type = connection_type;
    meter.client_address = uint32_t(device_connector_wgt->client_address());
    meter.version = data_info_controller->communication_soft_version();
    meter.phase_build = data_info_controller->phase_build_types();
    meter.module_type = data_info_controller->module_type();
    check_update_firmware_for(meter);
}

void MainWindow::check_update_firmware_for(const FirmwareOfferMeter &meter)
{
    // Stored before any check because the later steps, such as the mode, the file prefix, the
    // image search and the question, all read offer_meter.
    offer_meter = meter;
    if (!meter.is_orvenn_meter)
        return;
    // No offer is made over these connection types; every other type goes on.
    switch (meter.connection_type) {
    case CONNECTION_NONE:
    case CONNECTION_VAVOZ4_TYPE2:
    case CONNECTION_VAVOZ4_TYPE2_GROUP:
    case CONNECTION_NETWORK_SERVER: return;
    default: break;
    }
    const Version_Communication_Soft version = meter.version;
    if (version.major <= 3)
        return;
    // Images of meters 4.x carry the major 5 in their names.
    const QString major_text = version.major == 4 ? QStringLiteral("5") : QString::number(version.major);

    // Kept in a field because emit_database_image needs it later to choose between a differential
    // and a full update. Results 0 and 1 lead to the database's image, 2 to the package alone, and
    // any other value to no offer.
    db_check_result = db_fw_controller.check_firmware_update();
    // Mode 0 starts the update without asking, mode 1 asks first.
    const int mode = firmware_update_mode();
    if (db_check_result == 0 || db_check_result == 1) {
        if (mode == 0)
            start_database_update_immediately();
        else
            offer_database_update();
    } else if (db_check_result == 2) {
        if (mode == 0)
            start_package_update_immediately(major_text);
        else
            offer_package_update(major_text);
    }
}

int MainWindow::firmware_update_mode()
{
    const Version_Communication_Soft v = offer_meter.version;
    const bool high = offer_meter.client_address == high_level_client_address;
    const int M = v.major;
    const int m = v.minor;
    if (!high)
        return 1;
    // With the high-level address, 5.10 gives mode 0 and 5.11 mode 1; 6.3 gives 0 with module type
    // 3 but 1 with module type 2; 7.x always gives 1.
    const bool logged
        = M < 5 || (M == 5 && m <= 10) || (M == 6 && m >= 0 && m <= 6 && offer_meter.module_type > 2);
    // Versions 8.0 to 8.2 also start unasked, but without a line in the log file.
    const bool silent = M == 8 && m >= 0 && m <= 2;
    if (!logged && !silent)
        return 1;
    if (logged) {
        QFile log(app_file_path(check_update_log_name));
        // A log file that cannot be opened does not stop the update; only the line is missing.
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            const QString line = app_clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                 + QStringLiteral(" Call update_fw_immediately. Current fw version: ")
                                 + QString::number(M) + QLatin1Char('.') + QString::number(m)
                                 + QLatin1Char('\n');
            log.write(line.toUtf8());
        }
    }
    return 0;
}

void MainWindow::start_firmware_update_steps()
{
    // Must be set before the service-password call below, which reads it to keep the firmware tab
    // enabled.
    fw_update_accepted = true;
    slot_action_stop_reading();
    // Set after the slot has run, so the action ends up enabled whatever state the slot left it
    // in.
    action_stop_reading->setEnabled(true);
    set_using_service_password_update_fw(true);
    // Comes last, once the call above has dealt with the tab's enabled state.
    tabMeter.setCurrentIndex(TAB_FIRMWARE);
}

QString MainWindow::package_prefix(const QString &major_text) const
{
    const Meter_Phase_Build_Types meter = offer_meter.phase_build;
    // The prefix selects the archive entry: the phase and build part, then the major digit, which
    // is "5" for a meter of version 4.x.
    return phase_build_file_prefix(QStringLiteral("tl"), meter.phase, meter.build) + major_text;
}

QString MainWindow::extract_from_package(const QString &prefix, int *error)
{
    *error = 0;
    QString name;
    const QFile archive(app_file_path(package_file_name));
    // An empty result alone means no image was extracted. Callers warn the user about a damaged
    // package only when the error is negative too.
    if (!extract_fw_file_from_zip(QDir(app_folder()), prefix, archive, error, &name))
        return {};
    return name;
}

void MainWindow::damaged_package_box(const QString &text, int error)
{
    prompt().warning(nullptr, tr("Ошибка файла прошивок"),
                     text + tr("Код ошибки: ") + QString::number(error));
}

void MainWindow::start_package_update_immediately(const QString &major_text)
{
    int error = 0;
    if (!extract_from_package(package_prefix(major_text), &error).isEmpty()) {
        // The extracted file is looked up again in the updates folder by phase and build, so the
        // image passed on is the first one there that fits the meter.
        const QString path = find_firmware_image(offer_meter.phase_build);
        if (!path.isEmpty()) {
            start_firmware_update_steps();
            // The flag is false for an update started unasked and true in offer_package_update,
            // where the user has agreed.
            emit signal_start_fw_update(path, false);
        }
    } else if (error < 0) {
        damaged_package_box(tr("Файл с прошивки поврежден. "), error);
    }
}

void MainWindow::offer_package_update(const QString &major_text)
{
    // Checked before the archive is touched, so a user who declined offers in the settings gets no
    // extraction and no warning.
    if (!settings_wgt->is_suggest_firmware())
        return;
    int error = 0;
    const QString name = extract_from_package(package_prefix(major_text), &error);
    if (name.isEmpty()) {
        if (error < 0)
            damaged_package_box(tr("Файл с прошивкой поврежден. "), error);
        return;
    }
    const QString path = find_firmware_image(offer_meter.phase_build);
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).fileName();
    // Cuts off whatever stands before "tl"; a name without it gives -1, which qMax turns into 0 so
    // the whole name is kept.
    const QString from_tl = file.mid(qMax(0, file.indexOf(QStringLiteral("tl"))));
    const Version_Communication_Soft offered
        = version_from_compact_string(from_tl.section(QLatin1Char('_'), 0, 0).mid(4));
    const Version_Communication_Soft current = offer_meter.version;
    // The question is asked only for a newer image, since && skips it otherwise.
    if (offered > current && ask_firmware_update(current, offered)) {
        start_firmware_update_steps();
        emit signal_start_fw_update(path, true);
        return;
    }
    // Reached when the image is not newer or the user declined; the extracted files are then of no
    // further use.
    remove_updates_folder();
}

namespace {

// The database's new image: "tl1376_new.bin" gives 1.3.7.6 and the prefix "tl137".
struct DatabaseImage
{
    Version_Communication_Soft version;
    QString prefix;
};

DatabaseImage database_image(const QString &new_path)
{
    DatabaseImage out;
    const QStringList parts = QFileInfo(new_path).completeBaseName().split(QLatin1Char('_'));
    // A name without "_" gives an empty prefix, and the callers then do not look into the package
    // at all.
    if (parts.size() < 2)
        return out;
    const QString digits = parts.first().mid(2);
    const QString full = digits.left(1) + QLatin1Char('.') + digits.mid(1, 1) + QLatin1Char('.')
                         + digits.mid(2, 1) + QLatin1Char('.') + digits.mid(3);
    out.version = version_from_full_string(full.toLatin1());
    // Five characters cover "tl", the phase digit, the build digit and the major digit, which is
    // the form package_prefix also builds.
    out.prefix = parts.first().left(5);
    return out;
}

} // namespace

void MainWindow::emit_database_image(int db_result)
{
    const QString old_path = db_fw_controller.get_old_fw_fname();
    const QString new_path = db_fw_controller.get_new_fw_fname();
    // A differential update needs result 0 and both images. Lacking either, the new image is sent
    // whole, and with no new image nothing is emitted.
    if (db_result == 0 && !old_path.isEmpty() && !new_path.isEmpty())
        emit start_differencial_fw_update(old_path, new_path, false);
    else if (!new_path.isEmpty())
        emit signal_start_fw_update(new_path, false);
}

void MainWindow::start_database_update_immediately()
{
    const DatabaseImage db = database_image(db_fw_controller.get_new_fw_fname());
    int error = 0;
    // The error is not reported here, because a failed extraction simply falls back to the
    // database's image.
    const QString name = db.prefix.isEmpty() ? QString() : extract_from_package(db.prefix, &error);
    // On equal versions the package is used; the database's image wins only when it is strictly
    // newer or the package gave nothing.
    if (name.isEmpty() || package_entry_version(name) < db.version) {
        // The database wrote no image: nothing to update with.
        if (db_fw_controller.get_new_fw_fname().isEmpty())
            return;
        start_firmware_update_steps();
        emit_database_image(db_check_result);
        return;
    }
    start_firmware_update_steps();
    emit signal_start_fw_update(updates_folder_path() + QDir::separator() + name, false);
}

void MainWindow::offer_database_update()
{
    if (!settings_wgt->is_suggest_firmware())
        return;
    const DatabaseImage db = database_image(db_fw_controller.get_new_fw_fname());
    int error = 0;
    const QString name = db.prefix.isEmpty() ? QString() : extract_from_package(db.prefix, &error);
    const Version_Communication_Soft current = offer_meter.version;
    // The same preference as in the unasked update: a package at least as new as the database's
    // image is the one offered.
    if (!name.isEmpty() && !(package_entry_version(name) < db.version)) {
        const Version_Communication_Soft package = package_entry_version(name);
        // If this package is refused or not newer than the meter, the database's image is not
        // offered in its place.
        if (package > current && ask_firmware_update(current, package)) {
            start_firmware_update_steps();
            emit signal_start_fw_update(updates_folder_path() + QDir::separator() + name, true);
            return;
        }
    } else if (db.version > current && ask_firmware_update(current, db.version)) {
        start_firmware_update_steps();
        emit_database_image(db_check_result);
        return;
    }
    remove_updates_folder();
}

QString MainWindow::find_firmware_image(const Meter_Phase_Build_Types &meter) const
{
    const QDir folder(app_file_path(updates_dir_name));
    // Files are tried in name order without regard to case, and the first that fits is returned,
    // so the choice does not depend on the order of the file system.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // For "tl3713_x.bin" the code is "3713": phase 3 and build 7. The version digits after
        // them play no part in the match.
        const QString code = name.mid(2).section(QLatin1Char('_'), 0, 0);
        if (code.size() < 2)
            continue;
        const QChar phase = code.at(0);
        const Meter_type type = phase == QLatin1Char('1')   ? METER_TYPE_1PH
                                : phase == QLatin1Char('3') ? METER_TYPE_3PH
                                                            : METER_TYPE_UNKNOWN;
        bool ok = false;
        const int build = code.mid(1, 1).toInt(&ok);
        // The conversion flag is tested because toInt gives 0 on failure, which could otherwise
        // pass for a build of 0.
        if (type != METER_TYPE_UNKNOWN && type == meter.phase && ok && build == meter.build)
            return folder.absolutePath() + QDir::separator() + name;
    }
    return {};
}

bool MainWindow::ask_firmware_update(const Version_Communication_Soft &current,
                                     const Version_Communication_Soft &offered)
{
    const QString text = tr("Доступна новая прошивка ПУ версии %1").arg(version_to_string(offered))
                         + tr(". Текущая версия: %1").arg(version_to_string(current)) + tr(". Обновить?");
    if (connection_prompt(QMessageBox::No).question(nullptr, tr("Обновление прошивки ПУ"), text)
        != QMessageBox::Yes)
        return false;
    // A second consent is needed when the step crosses 7.5: a meter at 7.3 offered 7.6 is asked
    // again, while 7.3 to 7.5 is not.
    const Version_Communication_Soft v75{7, 5};
    const Version_Communication_Soft meter = offer_meter.version;
    if (meter.major == 7 && meter.minor <= 5 && offered > v75)
        return connection_prompt(QMessageBox::No)
                   .question(
                       nullptr, tr("Внимание"),
                       tr("Внимание! При обновлении ВПО с более низкой версии до версии 7.6 и выше будет "
                          "произведена очистка архивных данных профилей мощности и журналов событий. "
                          "Обновить?"))
               != QMessageBox::No;
    return true;
}

bool MainWindow::may_end_firmware_update(bool closing_window)
{
    // The modem board's update too, when the window closes.
    const bool board_update = closing_window && km470_wgt->is_updating();
    // Returns true at once when no update is running; otherwise the user's answer decides, with
    // "No" as the default button.
    if (!wgt_update_fw->is_firmwaring() && !wgt_update_fw_module->is_firmwaring() && !board_update)
        return true;
    const QString text = closing_window
                             ? tr("Идёт обновление прошивки. Прервать его и закрыть программу?")
                             : tr("Идёт обновление прошивки. Прервать его и отключиться?");
    // The link's end ends the update too: nothing is left for the question to keep.
    return connection_prompt(QMessageBox::Yes)
               .question(nullptr, tr("Обновление прошивки"), text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No)
           == QMessageBox::Yes;
}

void MainWindow::set_using_service_password_update_fw(bool is_use)
{
    // Once an update has been accepted, the flag and the tab stay on even when this is called with
    // false; the widget below still gets the value as passed.
    if (fw_update_accepted) {
        use_service_password_fw = true;
        enable_update_widget(true);
    } else {
        use_service_password_fw = is_use;
        enable_update_widget(is_use);
    }
    wgt_update_fw->set_using_service_password_update_fw(is_use);
}

void MainWindow::set_using_service_password_update_fw_rarer_measurer(bool is_use)
{
    use_service_password_fw_measurer = is_use;
    // Skipped after acceptance, so switching this password off cannot disable the tab under a
    // running update.
    if (!fw_update_accepted)
        enable_update_widget(is_use);
    wgt_update_fw->set_using_service_password_update_fw_rarer_measurer(is_use);
}

void MainWindow::enable_update_widget(bool enable)
{
    // The disconnect reopens the connection panel when the firmware tab is closed under the
    // user's eyes.
    reopen_panel_after_disconnect = !enable && tabMeter.currentIndex() == TAB_FIRMWARE;
    // In read state 2 this leaves the tab alone, and only the measurer password can change it
    // below, provided the tabs are not locked.
    if (read_state != 2)
        tabMeter.setTabEnabled(TAB_FIRMWARE, enable);
    if (use_service_password_fw_measurer && !tabs_locked)
        tabMeter.setTabEnabled(TAB_FIRMWARE, enable);
    explain_disabled_tabs();
}
