/*
 * Unpacks ZIP archives into a subfolder named after the archive and empties the updates folder.
 * Both extraction functions fill a Walk and hand it to one shared loop, which stops at the first
 * extracted match when a prefix is set and otherwise goes through the whole archive. A bad entry
 * is skipped rather than ending the loop, so a true result can come together with a non-zero error
 * code. Output is committed entry by entry, after that entry's own checks.
 */
#include "firmware/fw_archives.h"

#include "common/app_folder.h"
#include "common/constants.h"
#include "firmware/log.h"

#include <QFileInfo>
#include <QSaveFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

constexpr int entry_failed = -1;

void warn(const char *format, int code)
{
    qCWarning(lc_firmware).noquote() << QString::asprintf(format, code);
}

bool is_reserved_name(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
}

// What follows the last "/" or "\" of an entry name.
QString plain_name(const QString &entry_name)
{
    const int cut = qMax(entry_name.lastIndexOf(QLatin1Char('/')), entry_name.lastIndexOf(QLatin1Char('\\')));
    return entry_name.mid(cut + 1);
}

// What the shared loop needs from its caller. error must point to an int in both modes;
// extracted_name is written only when prefix is set and may stay null otherwise.
struct Walk
{
    const QString *prefix = nullptr; // null: every entry
    int *error = nullptr;
    QString *extracted_name = nullptr;
};

bool extract(const QDir &destination, const QFile &archive, const Walk &walk)
{
    if (!destination.exists() || !archive.exists())
        return false;
    // Every name begins with an empty prefix, so an empty one would match whatever entry comes
    // first.
    if (walk.prefix && walk.prefix->isEmpty())
        return false;
    const QString base = QFileInfo(archive.fileName()).completeBaseName();
    // The base name becomes a path component: "...zip" has the complete base name "..", which
    // would turn the destination's parent into the target folder.
    if (is_reserved_name(base) || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\'))) {
        qCWarning(lc_firmware) << "Error: archive name gives no folder name";
        return false;
    }
    const QString folder = destination.absoluteFilePath(base);
    if (!QFileInfo(folder).isDir())
        destination.mkdir(base);

    QuaZip zip(archive.fileName());
    if (!zip.open(QuaZip::mdUnzip)) {
        warn("Error: zip.open(): %d", zip.getZipError());
        *walk.error = zip.getZipError();
        return false;
    }
    // Entry names are decoded as code page 866, the DOS Cyrillic set. The prefix test and the
    // output names work on the decoded text, so the codec is set before the first entry is read.
    zip.setFileNameCodec("IBM866");

    bool success = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            *walk.error = zip.getZipError();
            warn("Error: getCurrentFileInfo(): %d\n", zip.getZipError());
            continue;
        }
        if (walk.prefix && !info.name.startsWith(*walk.prefix))
            continue;
        if (info.name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        // Folders inside the archive are flattened: "a/b.bin" lands as "b.bin". When two entries
        // share a plain name, the later one replaces the earlier.
        const QString name = plain_name(info.name);
        const QString path = QDir(folder).filePath(name);
        if (is_reserved_name(name)
            || QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
            *walk.error = entry_failed;
            warn("Error: entry name is not a file name: %d", entry_failed);
            continue;
        }

        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            *walk.error = file.getZipError();
            warn("Error: file.open(): %d", file.getZipError());
            continue;
        }
        if (file.getZipError() != UNZ_OK) {
            *walk.error = file.getZipError();
            warn("Error: file.getFileName(): %d", file.getZipError());
            continue;
        }
        // Written beside the target and renamed into place only once the entry checked out.
        QSaveFile out(path);
        // The result of the write is kept but judged last, so a damaged entry is reported with its
        // unzip code and not as a write failure.
        const QByteArray content = file.readAll();
        const bool written = out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        if (file.getZipError() != UNZ_OK) {
            *walk.error = file.getZipError();
            warn("Error: file.getFileName(): %d", file.getZipError());
            continue;
        }
        if (!file.atEnd()) {
            warn("Error: read all but not EOF", 0);
            if (walk.prefix)
                *walk.error = file.getZipError();
            continue;
        }
        // The library compares the entry's CRC when a fully read entry is closed, so the commit
        // has to wait for this result.
        file.close();
        if (file.getZipError() != UNZ_OK) {
            *walk.error = file.getZipError();
            warn("Error: file.close(): %d", file.getZipError());
            continue;
        }
        if (!written || !out.commit()) {
            *walk.error = entry_failed;
            warn("Error: write(): %d", int(out.error()));
            continue;
        }
        success = true;
        if (walk.prefix) {
            *walk.extracted_name = name;
            break;
        }
    }

    zip.close();
    // A failed close turns the result false although files extracted before it are already in
    // place.
    if (zip.getZipError() != UNZ_OK) {
        *walk.error = zip.getZipError();
        warn("Error: zip.close(): %d", zip.getZipError());
        success = false;
    }
    return success;
}

} // namespace

bool extract_fw_file_from_zip(const QDir &destination, const QString &name_prefix, const QFile &archive,
                              int *error, QString *extracted_name)
{
    Walk walk;
    walk.prefix = &name_prefix;
    walk.error = error;
    walk.extracted_name = extracted_name;
    return extract(destination, archive, walk);
}

bool extract_2bin_images(const QDir &destination, const QFile &archive, int *error)
{
    Walk walk;
    walk.error = error;
    return extract(destination, archive, walk);
}

void remove_updates_folder()
{
    QDir folder(app_file_path(updates_dir_name));
    if (!folder.exists())
        return;
    // Hidden and system files are listed too, because rmdir removes only an empty folder. A
    // subfolder is not touched and so keeps the folder in place.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
    folder.rmdir(folder.absolutePath());
}
