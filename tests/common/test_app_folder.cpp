// The application folder: beside the executable by default, any folder a test installs.

#include "common/app_folder.h"

#include <QtTest>

// Each slot works on the application folder the process sees, so one that changes it must put it
// back before it returns, or the slots after it would start from the wrong place.
class TestAppFolder : public QObject
{
    Q_OBJECT
private slots:
    void application_dir_ends_with_one_separator()
    {
        const QString path = application_dir_path();
        QVERIFY(path.endsWith(QDir::separator()));
        QVERIFY(!path.endsWith(QString(QDir::separator()) + QDir::separator()));
        QVERIFY(QFileInfo(path).isAbsolute());
        // canonicalFilePath() resolves links and drops the closing separator, so the two spellings
        // of the folder compare equal.
        QCOMPARE(QFileInfo(path).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    }

    void scoped_folder_redirects_and_restores()
    {
        // Read before the first redirection, to prove at the end that the original folder came
        // back.
        const QString beside = app_folder();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            ScopedAppFolder scoped(dir.path());
            QCOMPARE(app_folder(), QFileInfo(dir.path()).absoluteFilePath());
            QCOMPARE(app_file_path("updates.dat"), app_folder() + "/updates.dat");
            QCOMPARE(application_dir_path(), app_folder() + QDir::separator());
            QFile f(app_file_path("probe.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(QFile::exists(dir.filePath("probe.txt")));
            {
                QTemporaryDir inner;
                // Declared after its directory, so the redirection ends first and the temporary
                // folder is deleted only then.
                ScopedAppFolder nested(inner.path());
                QCOMPARE(app_folder(), QFileInfo(inner.path()).absoluteFilePath());
            }
            // Leaving the inner scope brings back the outer redirection, not the default folder:
            // redirections nest like a stack.
            QCOMPARE(app_folder(), QFileInfo(dir.path()).absoluteFilePath());
        }
        QCOMPARE(app_folder(), beside);
    }

    // An installed program's folder is read-only: files go to the per-user data folder.
    // (A folder that does not exist stands in for it, as root may write anywhere.)
    void unwritable_executable_folder_falls_back_to_user_data()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray old_home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString path = SystemAppFolder::choose(home.filePath("missing/bin"));
        // The variable is restored before the first check, because a failing QVERIFY2 returns at
        // once and would leave it changed. An empty old value counts as unset.
        if (old_home.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", old_home);
        // The added "/" keeps a sibling folder whose name merely starts with the same text from
        // matching.
        QVERIFY2(path.startsWith(QFileInfo(home.path()).absoluteFilePath() + "/"), qPrintable(path));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFileInfo(path).isWritable());
        QCOMPARE(SystemAppFolder::choose(home.path()), QFileInfo(home.path()).absoluteFilePath());
    }
};

QTEST_GUILESS_MAIN(TestAppFolder)
#include "test_app_folder.moc"
