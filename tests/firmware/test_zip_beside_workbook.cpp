// One process holds both ZIP libraries: QuaZip (firmware packages) and libxlsxwriter's minizip
// (workbooks). They export the same minizip symbol names, so each must still reach its own:
// a workbook saved between two QuaZip extractions is read back whole, and both extractions work.

#include "common/workbook.h"
#include "firmware/fw_archives.h"
#include "tests/firmware/fw_test_support.h"
#include "tests/support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestZipBesideWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void both_libraries_in_one_process();
};

void TestZipBesideWorkbook::both_libraries_in_one_process()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archive = dir.filePath("package.zip");
    QVERIFY(write_zip(archive, {{"image.bin", QByteArray("\x01\x02\x03", 3)}}));

    const auto extract = [&](const QString &folder) {
        QVERIFY(QDir(dir.path()).mkpath(folder));
        QFile file(archive);
        int error = 0;
        QString name;
        QVERIFY(extract_fw_file_from_zip(QDir(dir.filePath(folder)), QStringLiteral("image"), file, &error, &name));
        QCOMPARE(name, QStringLiteral("image.bin"));
        QFile out(dir.filePath(folder + "/package/image.bin")); // the archive's own subfolder
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("\x01\x02\x03", 3));
    };
    extract("before");

    Workbook book;
    QVERIFY(book.write(1, 1, QStringLiteral("Счётчик")));
    QVERIFY(book.write(2, 1, 42));
    const QString xlsx = dir.filePath("table.xlsx");
    QVERIFY(book.save(xlsx));
    const QJsonObject read = read_xlsx(xlsx);
    const QJsonObject cells = read["sheets"].toArray().at(0).toObject()["cells"].toObject();
    QCOMPARE(cells["A1"].toObject()["value"].toString(), QStringLiteral("Счётчик"));
    QCOMPARE(cells["A2"].toObject()["value"].toInt(), 42);

    extract("after");
}

QTEST_MAIN(TestZipBesideWorkbook)
#include "test_zip_beside_workbook.moc"
