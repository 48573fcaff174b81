#include "firmware/fw_archives.h"

#include "common/app_folder.h"
#include "common/constants.h"
#include "firmware/log.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <minizip/unzip.h>

namespace {

constexpr int entry_failed = -1;
constexpr int open_failed = -1000;
// Entry names without the UTF-8 flag are in the DOS code page of the packing tools.
constexpr unsigned long utf8_name_flag = 1u << 11;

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
    if (walk.prefix && walk.prefix->isEmpty())
        return false;
    const QString base = QFileInfo(archive.fileName()).completeBaseName();
    if (is_reserved_name(base) || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\'))) {
        qCWarning(lc_firmware) << "Error: archive name gives no folder name";
        return false;
    }
    const QString folder = destination.absoluteFilePath(base);
    if (!QFileInfo(folder).isDir())
        destination.mkdir(base);

    // minizip straight, the library libxlsxwriter writes with: QuaZip carries functions of
    // the same names, and with both in one program one of them gets the other's.
    unzFile zip = unzOpen64(QFile::encodeName(archive.fileName()).constData());
    if (!zip) {
        warn("Error: zip.open(): %d", open_failed);
        *walk.error = open_failed;
        return false;
    }
    QTextCodec *dos = QTextCodec::codecForName("IBM866");

    bool success = false;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        QByteArray raw_name(4096, '\0');
        int code = unzGetCurrentFileInfo64(zip, &info, raw_name.data(), uLong(raw_name.size()), nullptr, 0,
                                           nullptr, 0);
        if (code != UNZ_OK) {
            *walk.error = code;
            warn("Error: getCurrentFileInfo(): %d\n", code);
            continue;
        }
        raw_name.truncate(int(qMin<uLong>(info.size_filename, uLong(raw_name.size()))));
        const QString entry_name = (info.flag & utf8_name_flag) || !dos ? QString::fromUtf8(raw_name)
                                                                        : dos->toUnicode(raw_name);
        if (walk.prefix && !entry_name.startsWith(*walk.prefix))
            continue;
        if (entry_name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        const QString name = plain_name(entry_name);
        const QString path = QDir(folder).filePath(name);
        if (is_reserved_name(name)
            || QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
            *walk.error = entry_failed;
            warn("Error: entry name is not a file name: %d", entry_failed);
            continue;
        }

        code = unzOpenCurrentFile(zip);
        if (code != UNZ_OK) {
            *walk.error = code;
            warn("Error: file.open(): %d", code);
            continue;
        }
        QByteArray content;
        char buffer[16384];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            content.append(buffer, read);
        const bool at_end = read == 0 && unzeof(zip) == 1;
        code = unzCloseCurrentFile(zip); // checks the entry's CRC
        if (read < 0 || code != UNZ_OK) {
            *walk.error = read < 0 ? read : code;
            warn("Error: file.close(): %d", *walk.error);
            continue;
        }
        if (!at_end) {
            warn("Error: read all but not EOF", 0);
            if (walk.prefix)
                *walk.error = UNZ_ERRNO;
            continue;
        }
        // Written beside the target and renamed into place only once the entry checked out.
        QSaveFile out(path);
        const bool written = out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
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

    const int closed = unzClose(zip);
    if (closed != UNZ_OK) {
        *walk.error = closed;
        warn("Error: zip.close(): %d", closed);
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
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
    folder.rmdir(folder.absolutePath());
}
