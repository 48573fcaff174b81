#include "common/user_login_params_coder.h"

#include <QtTest>

class TestUserLoginParamsCoder : public QObject
{
    Q_OBJECT
private slots:
    void round_trips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoded_size");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("15 bytes") << QStringLiteral("user@example.ru") << 16;
        QTest::newRow("16 bytes") << QStringLiteral("0123456789abcdef") << 16;
        QTest::newRow("17 bytes") << QStringLiteral("0123456789abcdefg") << 32;
        QTest::newRow("32 bytes") << QString(32, QLatin1Char('p')) << 32;
        QTest::newRow("cyrillic") << QStringLiteral("Пароль ЁжикЪ №1") << 16;
        // 0x80 is 'Ђ' in Windows-1251: a whole block ending in it needs a padding block.
        QTest::newRow("whole block ending in 0x80") << QStringLiteral("0123456789abcdeЂ") << 32;
        QTest::newRow("ending in 0x80") << QStringLiteral("abcЂ") << 16;
    }
    void round_trips()
    {
        QFETCH(QString, text);
        QFETCH(int, encoded_size);
        UserLoginParamsCoder coder;
        bool ok = false;
        const QByteArray encoded = coder.encode(text, &ok);
        QVERIFY(ok);
        QCOMPARE(encoded.size(), encoded_size);
        QCOMPARE(coder.decode(encoded, &ok), text);
        QVERIFY(ok);
    }

    // Made with:  K=$(printf %s mint-harbor-owl | openssl dgst -sha256 -r | cut -d' ' -f1)
    //             IV=$(printf %s dusk-PQ-marble | openssl dgst -md5 -r | cut -d' ' -f1)
    //             { printf %s TEXT_IN_CP1251; printf '\x80'; zeros; } |
    //                 openssl enc -aes-256-cbc -nopad -K $K -iv $IV | xxd -p
    void known_answers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("15 bytes") << QStringLiteral("user@example.ru")
                                  << QByteArray::fromHex("91cc5174db409212b2532c6da444c31b");
        QTest::newRow("cyrillic") << QStringLiteral("Пароль1")
                                  << QByteArray::fromHex("bee4fb736121a7259e6025ba2b1fa7a2");
        QTest::newRow("16 bytes, no padding")
            << QStringLiteral("0123456789abcdef")
            << QByteArray::fromHex("a03e503270308c665ee00a12bf778f1d");
        QTest::newRow("17 bytes") << QStringLiteral("0123456789abcdefg")
                                  << QByteArray::fromHex("a03e503270308c665ee00a12bf778f1d"
                                                         "03ca4e09ea5f28c6ae5125526ffdeeef");
    }
    void known_answers()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        UserLoginParamsCoder coder;
        QCOMPARE(coder.encode(text).toHex(), encoded.toHex());
        QCOMPARE(coder.decode(encoded), text);
    }

    void refuses_what_windows_1251_lacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one foreign character") << QStringLiteral("pass€漢");
        QTest::newRow("all foreign") << QStringLiteral("漢字");
        QTest::newRow("emoji") << QStringLiteral("пароль😀");
    }
    void refuses_what_windows_1251_lacks()
    {
        QFETCH(QString, text);
        UserLoginParamsCoder coder;
        bool ok = true;
        QVERIFY(coder.encode(text, &ok).isEmpty());
        QVERIFY(!ok);
        // The euro sign alone is in the code page (0x88).
        QCOMPARE(coder.decode(coder.encode(QStringLiteral("pass€"))), QStringLiteral("pass€"));
    }

    void other_texts_decode_to_something_else()
    {
        const QByteArray stored = UserLoginParamsCoder().encode(QStringLiteral("secret"));
        QVERIFY(UserLoginParamsCoder(QStringLiteral("other key")).decode(stored) !=
                QStringLiteral("secret"));
        QVERIFY(UserLoginParamsCoder(UserLoginParamsCoder::default_key_text(),
                                     QStringLiteral("other iv"))
                    .decode(stored) != QStringLiteral("secret"));
        const UserLoginParamsCoder custom(QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(custom.decode(custom.encode(QStringLiteral("secret"))), QStringLiteral("secret"));
    }

    // The user's key: its own form, built-in values still read, the two never mixed up.
    void user_key_values()
    {
        const QByteArray user_key(32, '\x5a');
        UserLoginParamsCoder coder;
        const QByteArray old_value = coder.encode(QStringLiteral("Пароль1"));
        coder.set_user_key(user_key);
        bool ok = false;
        const QByteArray value = coder.encode(QStringLiteral("Пароль1"), &ok);
        QVERIFY(ok);
        QCOMPARE(value.size(), 17);
        QCOMPARE(coder.decode(value), QStringLiteral("Пароль1"));
        QCOMPARE(coder.decode(old_value), QStringLiteral("Пароль1"));
        QVERIFY(coder.is_legacy(old_value));
        QVERIFY(!coder.is_legacy(value));
        QVERIFY(!coder.is_legacy(QByteArray()));
        // Not the built-in key with a prefix: the user's key is in the derivation.
        QVERIFY(value.mid(1) != old_value);
        UserLoginParamsCoder other;
        other.set_user_key(QByteArray(32, '\x33'));
        QVERIFY(other.decode(value) != QStringLiteral("Пароль1"));
        // Without the user's key such a value is refused, not read as garbage.
        QVERIFY(UserLoginParamsCoder().decode(value, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!UserLoginParamsCoder().is_legacy(old_value));
    }

    void decode_edges()
    {
        UserLoginParamsCoder coder;
        bool ok = false;
        QVERIFY(coder.decode(QByteArray(), &ok).isEmpty());
        QVERIFY(ok);
        QVERIFY(coder.decode(QByteArray(15, 'x'), &ok).isEmpty());
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestUserLoginParamsCoder)
#include "test_user_login_params_coder.moc"
