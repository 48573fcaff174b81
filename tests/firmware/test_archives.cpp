// Firmware archives: real ZIP files written with QuaZip in a temporary application folder.

#include "common/app_folder.h"
#include "common/constants.h"
#include "firmware/fw_archives.h"
#include "tests/firmware/fw_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// An unreadable file gives an empty array, just like an empty file, so the callers compare against
// non-empty contents, where a missing file fails the comparison.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Folders and hidden names are listed too, sorted by name, so comparing the whole list also
// catches stray output beside the expected files. A missing folder gives an empty list, which is
// why some tests check exists() separately.
QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Each test writes an archive into a fresh folder that plays the application folder, runs an
// extractor, then checks the return value, the error code and the folder contents. Output goes to
// a subfolder named after the archive. The return value tells whether something was extracted, and
// the error code is separate from it: one bad entry can leave a code behind while the call still
// succeeds.
class TestArchives : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir = nullptr;

    // Returns the path of the new archive. A failed write ends the whole process through qFatal,
    // so no test goes on to judge an extractor by a missing archive.
    QString zip(const QString &name, const Entries &entries)
    {
        const QString path = dir->filePath(name);
        if (!write_zip(path, entries))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so no output
    // carries over from one case to the next.
    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
    }
    // Deleting the QTemporaryDir also removes the folder with everything the test put in it.
    void cleanup() { delete dir; }

    void first_entry_with_the_prefix()
    {
        // The non-matching entry comes first and two entries match, so both the prefix filter and
        // the choice of the earlier match are exercised.
        const QString archive
            = zip("updates.dat", {{"readme.txt", "r"}, {"tl137_a.bin", "first"}, {"tl137_b.bin", "second"}});
        int error = 0;
        QString name;
        QVERIFY(extract_fw_file_from_zip(QDir(dir->path()), "tl137", QFile(archive), &error, &name));
        QCOMPARE(error, 0);
        QCOMPARE(name, QStringLiteral("tl137_a.bin"));
        QCOMPARE(files_in(dir->filePath("updates")), QStringList({"tl137_a.bin"}));
        QCOMPARE(read_file(dir->filePath("updates/tl137_a.bin")), QByteArray("first"));
    }

    void prefix_is_case_sensitive()
    {
        const QString archive = zip("updates.dat", {{"TL137_a.bin", "x"}});
        int error = 0;
        QString name;
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->path()), "tl", QFile(archive), &error, &name));
        // Finding no match is not an error: the call returns false, the code stays 0 and the name
        // stays empty, although the output subfolder has been created.
        QCOMPARE(error, 0);
        QVERIFY(name.isEmpty());
        QVERIFY(QDir(dir->filePath("updates")).exists());
        QVERIFY(files_in(dir->filePath("updates")).isEmpty());
    }

    void archive_without_entries()
    {
        // An end-of-central-directory record behind four leading bytes, as in a self-extracting archive.
        const QByteArray end_record = QByteArray("PK\x05\x06", 4) + QByteArray(18, 0);
        const QString archive = dir->filePath("empty.2bin");
        write_file(archive, QByteArray("head") + end_record);
        int error = 0;
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        // An archive that opens but holds nothing gives false with code 0; one that cannot be
        // opened gives false with -1000.
        QCOMPARE(error, 0);
        QVERIFY(QDir(dir->filePath("empty")).exists());
        // The library finds no central directory at offset 0: the record alone does not open.
        const QString bare = dir->filePath("bare.2bin");
        write_file(bare, end_record);
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(bare), &error));
        QCOMPARE(error, -1000);
    }

    void not_a_zip_file()
    {
        const QString archive = dir->filePath("zul_updates.dat");
        write_file(archive, "this is not an archive");
        int error = 0;
        QString name;
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->path()), "zul", QFile(archive), &error, &name));
        QCOMPARE(error, -1000);
        // Reset, so that the second -1000 must come from the second extractor.
        error = 0;
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(error, -1000);
        QVERIFY(QDir(dir->filePath("zul_updates")).exists());
    }

    // A name outside ASCII has to survive both writing to and reading from the archive unchanged.
    void cyrillic_dos_names()
    {
        const QString archive = zip("pair.2bin", {{"прошивка.bin", "x"}});
        int error = 0;
        QVERIFY(extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(files_in(dir->filePath("pair")), QStringList({"прошивка.bin"}));
    }

    void existing_output_is_overwritten()
    {
        QDir(dir->path()).mkdir("pair");
        // The old text is longer than the new one, so writing over it without truncation would
        // leave its tail behind "new".
        write_file(dir->filePath("pair/a.bin"), "an older and longer content");
        const QString archive = zip("pair.2bin", {{"a.bin", "new"}});
        int error = 0;
        QVERIFY(extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(read_file(dir->filePath("pair/a.bin")), QByteArray("new"));
        // Written beside and renamed: no temporary file is left.
        QCOMPARE(files_in(dir->filePath("pair")), QStringList({"a.bin"}));
    }

    // Only the last suffix is cut from the archive name: "a.b.2bin" gives the folder "a.b", and a
    // cut at the first dot would give "a". The expected files are in name order, not archive
    // order.
    void every_entry_of_a_2bin()
    {
        const QString archive = zip("a.b.2bin", {{"one.bin", "1"}, {"two.bin", "22"}, {"three.bin", "333"}});
        int error = 0;
        QVERIFY(extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(error, 0);
        QCOMPARE(files_in(dir->filePath("a.b")), QStringList({"one.bin", "three.bin", "two.bin"}));
        QVERIFY(!QDir(dir->filePath("a")).exists());
    }

    void entry_names_are_reduced_to_plain_names_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("plain");
        QTest::newRow("parent") << "../x.bin"
                                << "x.bin";
        QTest::newRow("absolute") << "/x.bin"
                                  << "x.bin";
        // A backslash separates folders just as a slash does.
        QTest::newRow("backslash") << "a\\x.bin"
                                   << "x.bin";
        QTest::newRow("deep parent") << "a/../../x.bin"
                                     << "x.bin";
    }
    void entry_names_are_reduced_to_plain_names()
    {
        QFETCH(QString, entry);
        QFETCH(QString, plain);
        const QString archive = zip("updates.dat", {{entry, "payload"}});
        int error = 0;
        QString name;
        // The prefix is the first character of the stored entry name, so matching happens before
        // the name is reduced: "../x.bin" is found by ".", which "x.bin" does not start with.
        QVERIFY(extract_fw_file_from_zip(QDir(dir->path()), entry.left(1), QFile(archive), &error, &name));
        QCOMPARE(error, 0);
        QCOMPARE(name, plain);
        QCOMPARE(files_in(dir->filePath("updates")), QStringList({plain}));
        // A name followed literally from "updates", such as "../x.bin", would land here beside the
        // archive.
        QCOMPARE(files_in(dir->path()), QStringList({"updates", "updates.dat"}));
    }

    void folder_entries_and_dot_names()
    {
        const QString archive
            = zip("pair.2bin", {{"sub/", ""}, {"sub/..", "dots"}, {"ok.bin", "ok"}, {"a/", ""}});
        int error = 0;
        // "sub/.." reduces to "..", which cannot be a file name and sets -1. The later "ok.bin" is
        // still extracted, so the call returns true and the code is kept. Folder entries create no
        // folders.
        QVERIFY(extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(error, -1); // the ".." entry
        QCOMPARE(files_in(dir->filePath("pair")), QStringList({"ok.bin"}));
        QCOMPARE(files_in(dir->path()), QStringList({"pair", "pair.2bin"}));

        // A folder entry alone extracts nothing and stores no code.
        const QString folders = zip("folders.2bin", {{"only/", ""}});
        error = 0;
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(folders), &error));
        QCOMPARE(error, 0);
    }

    void output_that_cannot_be_written()
    {
        // A file where the subfolder should be: nothing can be created inside it.
        write_file(dir->filePath("pair"), "in the way");
        const QString archive = zip("pair.2bin", {{"a.bin", "1"}, {"b.bin", "2"}});
        int error = 0;
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(error, -1);
        QString name;
        error = 0;
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->path()), "a", QFile(archive), &error, &name));
        QCOMPARE(error, -1);
        QVERIFY(name.isEmpty());
    }

    // Without the last suffix "..2bin" leaves "." and ".2bin" leaves an empty name; either would
    // mean the application folder itself. Both are refused with code 0 and nothing is written.
    void archive_names_without_a_folder_name()
    {
        const QString archive = zip("..2bin", {{"a.bin", "1"}});
        int error = 0;
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        QCOMPARE(error, 0);
        const QString dotted = zip(".2bin", {{"a.bin", "1"}});
        QVERIFY(!extract_2bin_images(QDir(dir->path()), QFile(dotted), &error));
        QCOMPARE(error, 0);
        QCOMPARE(files_in(dir->path()), QStringList({"..2bin", ".2bin"}));
        // The application folder must still be present in its parent.
        QVERIFY(files_in(dir->filePath("..")).contains(QFileInfo(dir->path()).fileName()));
    }

    void preconditions()
    {
        const QString archive = zip("updates.dat", {{"tl1.bin", "1"}});
        // A nonzero start value shows that refused calls leave the code alone. The refusals are a
        // missing application folder, a missing archive and an empty prefix, and none of them
        // creates the output subfolder.
        int error = 7;
        QString name;
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->filePath("none")), "tl", QFile(archive), &error, &name));
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->path()), "tl", QFile(dir->filePath("no.dat")), &error,
                                          &name));
        QVERIFY(!extract_fw_file_from_zip(QDir(dir->path()), "", QFile(archive), &error, &name));
        QVERIFY(!extract_2bin_images(QDir(dir->filePath("none")), QFile(archive), &error));
        QCOMPARE(error, 7);
        QCOMPARE(files_in(dir->path()), QStringList({"updates.dat"}));
    }

    void damaged_entry_is_not_placed()
    {
        // A stored (uncompressed) entry whose data is changed after writing: its CRC fails when
        // the entry is closed.
        const QString archive = dir->filePath("pair.2bin");
        {
            QuaZip z(archive);
            QVERIFY(z.open(QuaZip::mdCreate));
            for (const auto &e : Entries{{"bad.bin", "PAYLOAD-PAYLOAD"}, {"good.bin", "fine"}}) {
                QuaZipFile f(&z);
                // The last argument, method 0, stores the data uncompressed, so the payload text
                // can be found in the raw file.
                QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first), nullptr, 0, 0));
                f.write(e.second);
                f.close();
            }
            z.close();
        }
        QFile raw(archive);
        QVERIFY(raw.open(QIODevice::ReadWrite));
        QByteArray bytes = raw.readAll();
        const int at = bytes.indexOf("PAYLOAD-PAYLOAD");
        QVERIFY(at > 0);
        // One byte is replaced by another, so the file length and the offsets in the central
        // directory remain valid and only the checksum is wrong.
        bytes[at] = 'X';
        raw.seek(0);
        raw.write(bytes);
        raw.close();

        int error = 0;
        QVERIFY(extract_2bin_images(QDir(dir->path()), QFile(archive), &error));
        // The checksum error from the first entry remains reported even though the next entry was
        // placed.
        QCOMPARE(error, UNZ_CRCERROR);
        QCOMPARE(files_in(dir->filePath("pair")), QStringList({"good.bin"}));
    }

    void remove_updates_folder_deletes_its_files()
    {
        ScopedAppFolder app(dir->path());
        QDir(dir->path()).mkdir(updates_dir_name);
        write_file(dir->filePath("updates/a.bin"), "a");
        write_file(dir->filePath("updates/b.bin"), "b");
        remove_updates_folder();
        QVERIFY(!QDir(dir->filePath("updates")).exists());

        // The folder was removed above, so mkpath creates it again. This time a subfolder keeps it
        // from being empty: its file is deleted, but the folder and "sub" stay.
        QDir(dir->path()).mkpath("updates/sub");
        write_file(dir->filePath("updates/c.bin"), "c");
        remove_updates_folder();
        QCOMPARE(files_in(dir->filePath("updates")), QStringList({"sub"}));
    }
};

QTEST_GUILESS_MAIN(TestArchives)
#include "test_archives.moc"
