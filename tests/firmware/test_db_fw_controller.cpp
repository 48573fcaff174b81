// The firmware database on real SQLite files in a temporary application folder.

#include "common/app_folder.h"
#include "firmware/db_fw_controller.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

namespace {

// A row gives only versions; make_database() derives both images from them, so a test can
// recompute the expected file bytes without storing any.
struct FwRow
{
    QByteArray old_version;
    QByteArray new_version;
};

// The version inside the bytes lets a test tell which image of which row ended up in a file.
QByteArray image_of(const QByteArray &version)
{
    return "image of " + version;
}

bool make_database(const QString &path, const QList<FwRow> &rows)
{
    QList<FwDbRow> pairs;
    for (const FwRow &r : rows)
        pairs.append({r.old_version, r.new_version, image_of(r.old_version), image_of(r.new_version)});
    return write_firmware_database(path, pairs);
}

// A file that cannot be opened reads as empty, the same as an empty one, so comparing it with a
// real image fails instead of passing unnoticed.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QVariant must know the type before addColumn and QFETCH can carry it. The macro specialises a Qt
// template, so it stands at global scope, after FwRow and outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<FwRow>)

class TestDbFwController : public QObject
{
    Q_OBJECT

private slots:
    // The rows expect 0 for an old version equal to the meter's, 1 for a lone row whose range
    // encloses it, and 2 for no offer. An empty name means that no such file or path may exist.
    void lookup_data()
    {
        QTest::addColumn<QList<FwRow>>("rows");
        QTest::addColumn<QByteArray>("meter");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("old_name");
        QTest::addColumn<QString>("new_name");
        QTest::newRow("exact old version")
            << QList<FwRow>{{"3.1.7.5", "3.1.7.9"}} << QByteArray("3.1.7.5") << 0 << "tl3175_old.bin"
            << "tl3179_new.bin";
        QTest::newRow("only candidate, between")
            << QList<FwRow>{{"3.1.7.3", "3.1.7.9"}} << QByteArray("3.1.7.5") << 1 << ""
            << "tl3179_new.bin";
        QTest::newRow("second row by equality")
            << QList<FwRow>{{"3.1.7.3", "3.1.7.8"}, {"3.1.7.5", "3.1.7.9"}} << QByteArray("3.1.7.5") << 0
            << "tl3175_old.bin"
            << "tl3179_new.bin";
        QTest::newRow("no row equal") << QList<FwRow>{{"3.1.7.3", "3.1.7.8"}, {"3.1.7.4", "3.1.7.9"}}
                                      << QByteArray("3.1.7.5") << 2 << ""
                                      << "";
        QTest::newRow("up to date") << QList<FwRow>{{"3.1.7.3", "3.1.7.9"}} << QByteArray("3.1.7.9") << 2
                                    << ""
                                    << "";
        QTest::newRow("below the old version")
            << QList<FwRow>{{"3.1.7.5", "3.1.7.9"}} << QByteArray("3.1.7.4") << 2 << ""
            << "";
        // The explicit length 9 keeps the two zero bytes after the seven characters; without it
        // the array would end at the first zero. With two rows this filled version finds nothing,
        // while the single row below still gives 0.
        QTest::newRow("zero fill, several rows")
            << QList<FwRow>{{"3.1.7.5", "3.1.7.9"}, {"3.1.7.6", "3.1.7.9"}} << QByteArray("3.1.7.5\0\0", 9)
            << 2 << ""
            << "";
        QTest::newRow("zero fill, one row")
            << QList<FwRow>{{"3.1.7.5", "3.1.7.9"}} << QByteArray("3.1.7.5\0\0", 9) << 0 << "tl3175_old.bin"
            << "tl3179_new.bin";
        QTest::newRow("3.1.10.2 against 3.1.1x rows")
            << QList<FwRow>{{"3.1.12.0", "3.1.12.5"}, {"3.1.10.2", "3.1.11.0"}} << QByteArray("3.1.10.2") << 0
            << "tl31102_old.bin"
            << "tl31110_new.bin";
        // The old version equals the meter's, yet a new version that holds a slash makes the whole
        // row no offer.
        QTest::newRow("version part with a slash")
            << QList<FwRow>{{"3.1.7.5", "3.1./.9"}} << QByteArray("3.1.7.5") << 2 << ""
            << "";
        // The version's start is matched literally: "_" and "%" are no wildcards.
        QTest::newRow("underscore matches only itself")
            << QList<FwRow>{{"1x2.3.7.5", "1x2.3.7.9"}} << QByteArray("1_2.3.7.5") << 2 << "" << "";
        QTest::newRow("percent matches only itself")
            << QList<FwRow>{{"1.2.3.7.5", "1.2.3.7.9"}} << QByteArray("1.%2.7.5") << 2 << "" << "";
        // Here the old version holds the slash. The equal row still gives 0, but only the new
        // image gets a file and a path.
        QTest::newRow("new version part with a slash, parses")
            << QList<FwRow>{{"3.1/x.7.5", "3.1.8.9"}} << QByteArray("3.1/x.7.5") << 0 << ""
            << "tl3189_new.bin";
    }
    void lookup()
    {
        QFETCH(QList<FwRow>, rows);
        QFETCH(QByteArray, meter);
        QFETCH(int, result);
        QFETCH(QString, old_name);
        QFETCH(QString, new_name);
        // Declared before the application folder's scope object, so the directory is removed only
        // after that object is gone.
        QTemporaryDir dir;
        ScopedAppFolder app(dir.path());
        QVERIFY(make_database(dir.filePath("updates.db3"), rows));

        DB_FW_Controller controller;
        controller.set_version_communication_soft_raw(meter);
        QCOMPARE(controller.check_firmware_update(), result);
        const QString updates = dir.filePath("updates");
        QCOMPARE(controller.get_old_fw_fname(), old_name.isEmpty() ? QString() : updates + "/" + old_name);
        QCOMPARE(controller.get_new_fw_fname(), new_name.isEmpty() ? QString() : updates + "/" + new_name);
        QStringList written;
        for (const QString &n : {old_name, new_name})
            if (!n.isEmpty())
                written.append(n);
        // entryList() returns names in order, so the expected list is sorted too. Hidden files are
        // listed as well, so a stray one fails the test; a folder that does not exist lists as
        // empty, which suits the rows without an offer.
        written.sort();
        QCOMPARE(QDir(updates).entryList(QDir::Files | QDir::Hidden, QDir::Name), written);
        if (!new_name.isEmpty())
            QVERIFY(read_file(controller.get_new_fw_fname()).startsWith("image of 3.1."));
    }

    void images_hold_the_row_bytes_and_a_second_check_clears_paths()
    {
        QTemporaryDir dir;
        ScopedAppFolder app(dir.path());
        QVERIFY(make_database(dir.filePath("updates.db3"), {{"3.1.7.5", "3.1.7.9"}}));
        DB_FW_Controller controller;
        controller.set_version_communication_soft_raw("3.1.7.5");
        QCOMPARE(controller.check_firmware_update(), 0);
        QCOMPARE(read_file(controller.get_old_fw_fname()), image_of("3.1.7.5"));
        QCOMPARE(read_file(controller.get_new_fw_fname()), image_of("3.1.7.9"));
        // The same controller now holds the paths of the first check. A check without an offer
        // must drop them, or a caller could flash the earlier image.
        controller.set_version_communication_soft_raw("3.1.7.9");
        QCOMPARE(controller.check_firmware_update(), 2);
        QVERIFY(controller.get_old_fw_fname().isEmpty());
        QVERIFY(controller.get_new_fw_fname().isEmpty());
    }

    void missing_or_broken_database()
    {
        QTemporaryDir dir;
        ScopedAppFolder app(dir.path());
        DB_FW_Controller controller;
        controller.set_version_communication_soft_raw("3.1.7.5");
        {
            // A missing database is no offer, reported once, and never created.
            LogCapture log;
            QCOMPARE(controller.check_firmware_update(), 2);
            QCOMPARE(controller.check_firmware_update(), 2);
            QVERIFY(!QFile::exists(dir.filePath("updates.db3")));
            QCOMPARE(log.count("No firmware database:"), 1);
        }
        QFile f(dir.filePath("updates.db3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 letters are no SQLite file. The database now exists but cannot be read, which must
        // also end as no offer and leave no updates folder behind.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QCOMPARE(controller.check_firmware_update(), 2);
        QVERIFY(!QDir(dir.filePath("updates")).exists());
    }

    void image_that_cannot_be_written()
    {
        QTemporaryDir dir;
        ScopedAppFolder app(dir.path());
        QVERIFY(make_database(dir.filePath("updates.db3"), {{"3.1.7.5", "3.1.7.9"}}));
        // A plain file takes the name of the updates folder, so the images have nowhere to go. The
        // result stays 0 because it reports the match, so a caller must look at the paths too.
        QFile in_the_way(dir.filePath("updates"));
        QVERIFY(in_the_way.open(QIODevice::WriteOnly));
        in_the_way.close();
        DB_FW_Controller controller;
        controller.set_version_communication_soft_raw("3.1.7.5");
        QCOMPARE(controller.check_firmware_update(), 0);
        QVERIFY(controller.get_old_fw_fname().isEmpty());
        QVERIFY(controller.get_new_fw_fname().isEmpty());
    }
};

// The SQL driver is a plugin and needs an application object, but no GUI.
QTEST_GUILESS_MAIN(TestDbFwController)
#include "test_db_fw_controller.moc"
