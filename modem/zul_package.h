#pragma once

// The modem board's firmware package "zul_updates.dat" beside the program: a ZIP archive with
// one image per board generation, named zul_<generation>_<major>_<minor>_<more>. A check
// unpacks the generation's entry into the folder "zul_updates" and compares its version with
// the board's.

#include "common/types.h"

#include <QString>

struct Zul_Package_Check
{
    enum Result {
        not_found, // no package, or no entry for the generation
        damaged, // the archive could not be read; `error` holds the library's code
        no_matching_file, // unpacked, but no file named for the generation
        not_newer,
        newer,
    };
    Result result = not_found;
    int error = 0;
    QString path; // the unpacked image
    Version_Communication_Soft version;
};

// The folder the package unpacks into, inside the application folder.
QString zul_unpacked_folder_path();
// The first entry names of the generation begin with this: zul_1_, zul_2_, zul__.
QString zul_entry_prefix(int fw_generation);
// Unpacks the generation's image and compares it with the board's version.
Zul_Package_Check check_zul_package(int fw_generation, const Version_Communication_Soft &board_version);
// Deletes the files of the unpacked folder, then the folder; failures are ignored.
void remove_unpacked_zul_firmware();
// The offer's question for a newer image.
QString zul_offer_question(const Version_Communication_Soft &offered,
                           const Version_Communication_Soft &current);
