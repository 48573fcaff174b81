// Owner-only files and the per-user key of the stored secrets.

#include "common/private_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// On Unix Qt reports the owner's rights as both Owner and User flags, so an exact comparison has
// to name both.
const QFile::Permissions owner_rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT
private slots:
    void restrict_creates_and_narrows()
    {
        QTemporaryDir dir;
        const QString made = dir.filePath("sub/new.ini");
        // Neither the file nor its folder exists yet, and the call has to create both.
        QVERIFY(restrict_to_owner(made));
        QCOMPARE(QFile::permissions(made), owner_rw);
        const QString open = dir.filePath("open.ini");
        {
            QFile f(open);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        // Widens the rights on purpose, so that the next call has something to take away. The
        // contents must survive it.
        QFile::setPermissions(open, owner_rw | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(restrict_to_owner(open));
        QCOMPARE(QFile::permissions(open), owner_rw);
        QFile f(open);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }

    void user_key_is_made_once()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data/credentials.key");
        // The path is state shared by the whole process, and user_secret_key works with whichever
        // file was set last.
        set_user_key_file_path(path);
        const QByteArray key = user_secret_key();
        QCOMPARE(key.size(), 32);
        QCOMPARE(QFile::permissions(path), owner_rw);
        QCOMPARE(user_secret_key(), key);
        // A new path gives a new key, so a key read earlier must not be handed out for another
        // file.
        set_user_key_file_path(dir.filePath("another.key"));
        QVERIFY(user_secret_key() != key);

        // A damaged key file is left alone: replacing it would lose what it protects for good.
        const QString damaged = dir.filePath("damaged.key");
        {
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("short");
        }
        set_user_key_file_path(damaged);
        // Five bytes are not a 32-byte key. The caller gets an empty array and has to treat it as
        // having no key.
        QVERIFY(user_secret_key().isEmpty());
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("short"));
        // The setting outlives this test but the temporary folder does not, so the path is taken
        // back.
        set_user_key_file_path(QString());
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "test_private_files.moc"
