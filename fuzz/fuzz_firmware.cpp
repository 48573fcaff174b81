// The firmware update's outside bytes: the device's answers at each step of the conversation
// (needed index, header read-back, check status, list answers), for every target and update
// kind, and the archives (.2bin pairs and packages) unpacked through QuaZip from a file.
// Input: byte 0 picks the reader (bit 0: an archive), then
//   conversation: target, kind, version major, minor, image length (2 bytes) and image, then
//                 answers, each [length][bytes]; length 0 is an empty answer;
//   archive: the archive file's bytes; what it unpacks must land inside the folder, as plain files.
#include "common/app_folder.h"
#include "firmware/fw_archives.h"
#include "firmware/fw_update_conversation.h"
#include "fuzz/fuzz_support.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void conversation(fuzz::Input &in)
{
    QTemporaryDir folder;
    fuzz::check(folder.isValid());
    ScopedAppFolder app(folder.path());
    FwUpdateConversation conv;
    conv.set_target(Firmware_Target(in.byte() % 4));
    conv.set_update_kind(Update_Kind(in.byte() % 3));
    const uint8_t major = in.byte() % 10;
    const uint8_t minor = in.byte() % 16;
    conv.set_version({int16_t(major), int16_t(minor)});
    conv.set_meter_number(12345);
    conv.set_measuring_chip_permission(true);
    conv.set_bootloader_constant(0x5AA5);
    const QByteArray image = in.take(in.u16() % 4096);
    const fuzz::TempFile file(image, QStringLiteral(".bin"));
    conv.set_image_queue({file.path()});
    conv.set_in_flight(true);
    conv.start_update();
    int steps = 0;
    while (!in.empty() && steps++ < 256) {
        const QByteArray answer = in.chunk();
        if (answer.isEmpty())
            conv.empty_answer();
        else
            conv.answer(answer);
    }
}

void archive(const QByteArray &bytes)
{
    QTemporaryDir folder;
    fuzz::check(folder.isValid());
    const fuzz::TempFile file(bytes, QStringLiteral(".2bin"));
    const QDir destination(folder.path());
    int error = 0;
    QFile zip(file.path());
    (void)extract_2bin_images(destination, zip, &error);
    error = 0;
    QString name;
    (void)extract_fw_file_from_zip(destination, QStringLiteral("zul_"), zip, &error, &name);
    // Nothing is written outside the archive's own subfolder, and only plain files.
    const QString own = QDir::cleanPath(folder.path() + QLatin1Char('/') + QFileInfo(file.path()).completeBaseName());
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (path == own)
            continue;
        fuzz::check(info.isFile() && !info.isSymLink() && QFileInfo(path).absolutePath() == own);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    if (in.byte() & 1)
        archive(in.rest());
    else
        conversation(in);
    return 0;
}
