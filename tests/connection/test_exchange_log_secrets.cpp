// The exchange log's masking of the module settings command (EF 46), whose octet-string can
// be longer than 127 bytes (a long BER length) and longer than one HDLC frame.

#include "connection/device_connector.h"

#include <QtTest>

namespace {

// An HDLC I-frame to client 0x21 from server 0x03 with the information field as given; the
// check sequences are not looked at by the log.
QByteArray i_frame(const QByteArray &info, bool segmented)
{
    QByteArray f;
    f += char(0x7E);
    f += char(segmented ? 0xA8 : 0xA0);
    f += char(info.size() + 10);
    f += char(0x21);
    f += char(0x03);
    f += char(0x10);
    f += QByteArray(2, '\x11');
    f += info;
    f += QByteArray(2, '\x22');
    f += char(0x7E);
    return f;
}

const QByteArray secret = "WiFi5ecret-Long-Passphrase";

// A GET answer holding the module settings with the secret in the middle of a long text.
QByteArray settings_answer(int text_length)
{
    QByteArray text = QByteArray(text_length / 2, 'a') + secret;
    text += QByteArray(text_length - text.size(), 'b');
    QByteArray octets = QByteArray::fromHex("EF4609") + text;
    QByteArray length;
    if (octets.size() < 0x80)
        length = QByteArray(1, char(octets.size()));
    else if (octets.size() < 0x100)
        length = QByteArray::fromHex("81") + char(octets.size());
    else
        length = QByteArray::fromHex("82") + char(octets.size() >> 8) + char(octets.size() & 0xFF);
    return QByteArray::fromHex("E6E700C401C10009") + length + octets;
}

bool shows_secret(const QString &logged)
{
    return logged.contains(QString::fromLatin1(secret.left(6).toHex()))
           || logged.contains(QString::fromLatin1(secret.right(6).toHex()));
}

} // namespace

class TestExchangeLogSecrets : public QObject
{
    Q_OBJECT
private slots:
    void one_frame_data();
    void one_frame();
    void secret_across_frames();
};

void TestExchangeLogSecrets::one_frame_data()
{
    QTest::addColumn<int>("text_length");
    QTest::newRow("short length") << 60;
    QTest::newRow("81 length") << 140;
    QTest::newRow("82 length") << 300;
}

void TestExchangeLogSecrets::one_frame()
{
    QFETCH(int, text_length);
    const QByteArray frame = i_frame(settings_answer(text_length), false);
    int carry = 0;
    const QString logged = exchange_log_hex(frame, &carry);
    QVERIFY2(!shows_secret(logged), qPrintable(logged));
    QVERIFY(logged.contains("ef46**")); // the command code stays readable
    QCOMPARE(carry, 0);
    QVERIFY(!shows_secret(exchange_log_hex(frame)));
}

// The answer split into segments as the meter sends it: the continuing frames carry the rest
// of the text, with nothing that says what it is.
void TestExchangeLogSecrets::secret_across_frames()
{
    const QByteArray info = settings_answer(140);
    const int cut = 40 + 12; // the secret starts in the second segment and ends in the third
    const QList<QByteArray> frames = {i_frame(info.left(cut), true), i_frame(info.mid(cut, 60), true),
                                      i_frame(info.mid(cut + 60), false)};
    int carry = 0;
    QString logged;
    for (const QByteArray &f : frames)
        logged += exchange_log_hex(f, &carry) + '\n';
    QVERIFY2(!shows_secret(logged), qPrintable(logged));
    QCOMPARE(carry, 0);
    // The next frame after the text is shown again.
    const QByteArray after = i_frame(QByteArray::fromHex("E6E700C401C1000903414243"), false);
    QVERIFY(exchange_log_hex(after, &carry).contains("414243"));
    // A receiver-ready between the segments carries nothing and consumes nothing.
    carry = 0;
    exchange_log_hex(frames[0], &carry);
    const int pending = carry;
    QVERIFY(pending > 0);
    exchange_log_hex(QByteArray::fromHex("7EA00A032151AAAA22227E"), &carry);
    QCOMPARE(carry, pending);
    // Without a carry a continuing frame is shown as it is: the caller keeps the count.
    QVERIFY(shows_secret(exchange_log_hex(frames[1])));
}

QTEST_MAIN(TestExchangeLogSecrets)
#include "test_exchange_log_secrets.moc"
