#pragma once

// Unpacking of firmware archives (ZIP): the packages beside the program and the two images
// of a differential archive. Each entry lands in the subfolder named by the archive's
// complete base name, under the entry's plain name (what follows its last "/" or "\").
//
// The caller sets `error` to 0; a failing step stores its code there: -1000 for an archive
// that cannot be opened, the unzip codes of the library, -1 for an entry whose name is not
// a plain file name or whose output file cannot be written. Failures are logged as warnings.

#include <QDir>
#include <QFile>
#include <QString>

// The first entry, in archive order, whose name begins with `name_prefix` (case-sensitive);
// on success its plain name goes into `extracted_name`.
bool extract_fw_file_from_zip(const QDir &destination, const QString &name_prefix, const QFile &archive,
                              int *error, QString *extracted_name);
// Every entry; true when at least one was extracted and the archive closed cleanly.
bool extract_2bin_images(const QDir &destination, const QFile &archive, int *error);

// Deletes the files of the folder "updates" of the application folder, then the folder when
// it is left empty.
void remove_updates_folder();
