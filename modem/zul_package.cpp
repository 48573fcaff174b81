/*
 * Looks for an image for the board's generation in the package, unpacks it and reports the outcome
 * with the image's path. The unpacked file stays on disk for the updater, so whoever ran the check
 * has to call the removal when it is no longer needed.
 */
#include "modem/zul_package.h"

#include "common/app_folder.h"
#include "common/constants.h"
#include "common/meter_helpers.h"
#include "common/version.h"
#include "firmware/fw_archives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// "zul_2_1_80_x.bin" has five parts and fits generation 2. `ok` is needed because toInt gives 0
// for text that is no number, which would otherwise pass as generation 0.
bool names_generation(const QString &file_name, int fw_generation)
{
    const QStringList parts = file_name.split(QLatin1Char('_'));
    bool ok = false;
    return parts.size() >= 5 && parts.at(1).toInt(&ok, 10) == fw_generation && ok;
}

} // namespace

QString zul_unpacked_folder_path()
{
    return app_file_path(zul_firmware_package_name.section(QLatin1Char('.'), 0, 0));
}

QString zul_entry_prefix(int fw_generation)
{
    return QStringLiteral("zul")
           + hw_version_file_prefix(fw_generation, QStringLiteral("_"), QLatin1Char('_'));
}

Zul_Package_Check check_zul_package(int fw_generation, const Version_Communication_Soft &board_version)
{
    Zul_Package_Check check;
    int error = 0;
    QString entry_name;
    const QFile package(app_file_path(zul_firmware_package_name));
    // A negative error code means an archive that could not be read; any other failure counts as
    // nothing found.
    if (!extract_fw_file_from_zip(QDir(app_folder()), zul_entry_prefix(fw_generation), package, &error,
                                  &entry_name)) {
        check.error = error;
        check.result = error < 0 ? Zul_Package_Check::damaged : Zul_Package_Check::not_found;
        return check;
    }

    const QDir folder(zul_unpacked_folder_path());
    // Sorted by name, so with several matching files the first in that order is taken.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    const auto match = std::find_if(names.begin(), names.end(), [&](const QString &name) {
        return names_generation(name, fw_generation);
    });
    if (match == names.end()) {
        check.result = Zul_Package_Check::no_matching_file;
        return check;
    }
    check.path = folder.absolutePath() + QDir::separator() + *match;

    const QStringList parts
        = check.path.mid(check.path.lastIndexOf(QStringLiteral("zul"))).split(QLatin1Char('_'));
    if (parts.size() < 3) {
        check.result = Zul_Package_Check::no_matching_file;
        return check;
    }
    check.version = version_from_strings(parts.at(1), parts.at(2));
    check.result = check.version > board_version ? Zul_Package_Check::newer : Zul_Package_Check::not_newer;
    return check;
}

void remove_unpacked_zul_firmware()
{
    QDir folder(zul_unpacked_folder_path());
    if (!folder.exists())
        return;
    // Hidden and system files are listed too, because rmdir removes only an empty folder.
    // Subfolders are not touched; one of them would make rmdir fail and the folder stay.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
    folder.rmdir(folder.absolutePath());
}

// A free function has no tr(), so the texts are looked up under the context "KM470Wgt".
QString zul_offer_question(const Version_Communication_Soft &offered,
                           const Version_Communication_Soft &current)
{
    return QCoreApplication::translate("KM470Wgt", "Доступна новая прошивка ЗУЛ версии %1")
               .arg(version_to_string(offered))
           + QCoreApplication::translate("KM470Wgt", ". Текущая версия: %1").arg(version_to_string(current))
           + QCoreApplication::translate("KM470Wgt", ". Обновить?");
}
