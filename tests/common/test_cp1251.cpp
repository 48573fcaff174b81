// The Windows-1251 codec and the constant-time comparison shared by every folder.

#include "common/constant_time.h"
#include "common/cp1251.h"

#include <QtTest>

// The comparison rows are chosen so that a shortcut would show: stopping at a zero byte, padding
// the shorter input or dropping the top bit each breaks one of them.
class TestCp1251 : public QObject
{
    Q_OBJECT
private slots:
    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << QString() << QByteArray() << true;
        QTest::newRow("ascii") << QStringLiteral("Talmir 1.2") << QByteArray("Talmir 1.2") << true;
        QTest::newRow("cyrillic") << QStringLiteral("Пароль Ёё")
                                  << QByteArray::fromHex("cfe0f0eeebfc20a8b8") << true;
        QTest::newRow("numero and Ђ") << QStringLiteral("№Ђ") << QByteArray::fromHex("b980") << true;
        // Only the check mark is outside the code page. The euro sign has its own byte, 88, while
        // the mark becomes a single "?" (3F) and clears the flag.
        QTest::newRow("not in the code page") << QStringLiteral("a€b✓") << QByteArray::fromHex("6188623f")
                                              << false;
        QTest::newRow("greek") << QStringLiteral("λ") << QByteArray("?") << false;
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected value, so the check passes only if the encoder
        // really writes the flag, for success as well as failure.
        bool flag = !ok;
        QCOMPARE(to_cp1251(text, &flag), bytes);
        QCOMPARE(flag, ok);
        QCOMPARE(to_cp1251(text), bytes); // the flag is optional
        // Only lossless texts come back; a "?" no longer tells which character it replaced.
        if (ok)
            QCOMPARE(from_cp1251(bytes), text);
    }

    void every_byte_decodes_to_one_character()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = from_cp1251(all);
        // One character per byte, with no exception for a byte the code page leaves unassigned, so
        // offsets in bytes and in text agree.
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0xC0), QChar(0x0410)); // А
        // C0 to FF run without gaps from U+0410: 0x0410 + 0x3F = 0x044F.
        QCOMPARE(text.at(0xFF), QChar(0x044F)); // я
    }

    void constant_time_equal_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
        QTest::newRow("same") << QByteArray("secret") << QByteArray("secret") << true;
        QTest::newRow("last byte") << QByteArray("secret") << QByteArray("secreT") << false;
        QTest::newRow("first byte") << QByteArray("secret") << QByteArray("Secret") << false;
        QTest::newRow("prefix") << QByteArray("secret") << QByteArray("secre") << false;
        // The explicit length keeps the zero byte in the array; without it the literal would end
        // at "ab" and the two would be equal.
        QTest::newRow("trailing zero") << QByteArray("ab") << QByteArray("ab\0", 3) << false;
        QTest::newRow("one empty") << QByteArray() << QByteArray("\0", 1) << false;
        QTest::newRow("high bit") << QByteArray("\x80") << QByteArray("\x00", 1) << false;
    }
    void constant_time_equal()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        // The leading :: is required, because this slot has the same name and hides the function.
        // Both argument orders are tried, as the longer input may be on either side.
        QCOMPARE(::constant_time_equal(a, b), equal);
        QCOMPARE(::constant_time_equal(b, a), equal);
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "test_cp1251.moc"
