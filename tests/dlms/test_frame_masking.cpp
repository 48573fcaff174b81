// Frame dumps hide passwords, challenges and keys, and show everything else as it is.

#include "common/frame_masking.h"
#include "dlms/meter_dlms_client.h"
#include "dlms/object_model.h"

#include <QtTest>

namespace {

QByteArray bytes(const cosem::Frame &f)
{
    return QByteArray(reinterpret_cast<const char *>(f.data()), int(f.size()));
}

// The unmasked reference that dumps are compared with: upper-case hex with single spaces, such as
// 7E A0.
QString plain_hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

QString spaced(const QByteArray &secret)
{
    return plain_hex(secret);
}

// A client ready to build requests with no link or meter. Address 32 selects LOW and any other
// address HIGH. The catalogue objects are registered here because the tests dereference what
// FindByLN() returns without checking it.
std::unique_ptr<MeterDlmsClient> client(uint32_t address, const QByteArray &password)
{
    auto c = std::make_unique<MeterDlmsClient>();
    c->set_password(password);
    c->SetClientAddress(int(address));
    c->SetAuthentication(address == 32 ? cosem::DLMS_AUTHENTICATION_LOW : cosem::DLMS_AUTHENTICATION_HIGH);
    register_catalogue_objects(c->GetObjects());
    return c;
}

} // namespace

// Real requests are built by the client, dumped through masked_frame_hex() and compared with the
// plain hex of the same bytes.
class TestFrameMasking : public QObject
{
    Q_OBJECT

private slots:
    void aarq_password()
    {
        const QByteArray password("s3cr3tpw");
        auto c = client(32, password);
        cosem::Frames frames;
        QCOMPARE(c->AARQRequest(frames), 0);
        const QByteArray frame = bytes(frames.at(0));
        QVERIFY(frame.contains(password));
        const QString dump = masked_frame_hex(frame);
        QVERIFY(!dump.contains(spaced(password)));
        // For this 8-character password that makes 10 masked octets.
        QCOMPARE(dump.count(QStringLiteral("**")), password.size() + 2); // 80 08 and the password
        // Everything else is shown.
        const QString plain = plain_hex(frame);
        // A masked octet takes two characters like a hex one, so the dump keeps its length and
        // positions in both strings correspond.
        QCOMPARE(dump.size(), plain.size());
        // The 3 takes in "AC " itself, so the tag must still be readable.
        QVERIFY(dump.startsWith(plain.left(plain.indexOf(QStringLiteral("AC ")) + 3)));
        // Eight characters are three octets with their spaces: the two of the check sequence and
        // the closing flag.
        QVERIFY(dump.endsWith(plain.right(8)));
    }

    void hls_challenge()
    {
        auto c = client(48, "1234567812345678");
        cosem::Frames frames;
        QCOMPARE(c->AARQRequest(frames), 0);
        const QString dump = masked_frame_hex(bytes(frames.at(0)));
        // The test does not know the challenge, so it counts masked octets instead of searching
        // for a text.
        QVERIFY(dump.count(QStringLiteral("**")) >= 18); // 80 10 and 16 challenge bytes
    }

    void aare_responding_value()
    {
        // AARE ... AA 0A 80 08 <StoC>
        const QByteArray aare = QByteArray::fromHex("7EA02E2123021A2CE6E700"
                                                    "611EA109060760857405080101A203020100"
                                                    "AA0A80085036775249323146" "0000" "7E");
        const QString dump = masked_frame_hex(aare);
        QVERIFY(!dump.contains(QStringLiteral("50 36 77 52")));
        // The AA element has length 0A: two octets for 80 08 and eight for the value, ten in all.
        QCOMPARE(dump.count(QStringLiteral("**")), 10);
    }

    void secret_requests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("association secret write") << 0;
        QTest::newRow("change HLS secret") << 1;
        QTest::newRow("key transfer") << 2;
    }
    // Each kind goes through a different client call, but all must produce one frame that is
    // masked without any hint from the caller.
    void secret_requests()
    {
        QFETCH(int, kind);
        auto c = client(48, "1234567812345678");
        cosem::ObjectCollection &objects = c->GetObjects();
        // A run of one repeated octet makes a leak easy to find, wherever in the frame it starts.
        const std::vector<uint8_t> secret(16, 0x5A);
        cosem::Frames frames;
        int ret = 0;
        if (kind == 0)
            ret = c->Write(*objects.FindByLN(15, "0.0.40.0.2.255"), 7, cosem::Value::OctetString(secret), frames);
        else if (kind == 1)
            ret = c->Method(*objects.FindByLN(15, "0.0.40.0.3.255"), 2, cosem::Value::OctetString(secret), frames);
        else
            ret = c->GlobalKeyTransfer(*objects.FindByLN(64, "0.0.43.0.2.255"), std::vector<uint8_t>(16, 1),
                                       {{cosem::DLMS_GLOBAL_KEY_TYPE_AUTHENTICATION, secret}}, frames);
        QCOMPARE(ret, 0);
        QCOMPARE(int(frames.size()), 1);
        const QByteArray frame = bytes(frames.at(0));
        const QString dump = masked_frame_hex(frame);
        QVERIFY(!dump.contains(QStringLiteral("5A 5A 5A 5A")));
        // Needed beside the check above: if a call transforms the secret before sending it, the
        // missing 5A run alone would prove nothing about masking.
        QVERIFY(dump.contains(QStringLiteral("**")));
        // Passing true declares that the frame carries a secret. A frame already recognised as
        // such must give the same dump either way.
        QCOMPARE(masked_frame_hex(frame, true), dump);
    }

    void ordinary_frames_are_shown_whole()
    {
        auto c = client(32, "pw");
        cosem::Frames frames;
        QCOMPARE(c->Read(*c->GetObjects().FindByLN(1, "0.0.96.1.0.255"), 2, frames), 0);
        QCOMPARE(c->Method(*c->GetObjects().FindByLN(70, "0.0.96.3.10.255"), 1,
                           cosem::Value::Int8(0), frames), 0);
        QCOMPARE(c->SNRMRequest(frames), 0);
        for (const cosem::Frame &f : frames)
            QCOMPARE(masked_frame_hex(bytes(f)), plain_hex(bytes(f)));
        // A frame cut off after two octets and an empty one are dumped as they are, so the masking
        // must cope with input that has no complete header.
        QCOMPARE(masked_frame_hex(QByteArray::fromHex("7EA0")), QStringLiteral("7E A0"));
        QCOMPARE(masked_frame_hex(QByteArray()), QString());
    }

    // Every segment of a request that carries a secret is hidden past its header.
    void segmented_secret_request()
    {
        auto c = client(32, "pw");
        cosem::Frames frames;
        // 300 octets are too many for two frames, so there is at least one middle segment besides
        // the first and the last.
        const std::vector<uint8_t> command(300, 0x5A);
        QCOMPARE(c->Write(*c->GetObjects().FindByLN(1, "0.0.96.1.254.255"), 2,
                          cosem::Value::OctetString(command), frames), 0);
        QVERIFY(frames.size() >= 3);
        for (const cosem::Frame &f : frames) {
            const QString dump = masked_frame_hex(bytes(f), true);
            QVERIFY2(!dump.contains(QStringLiteral("5A 5A")), qPrintable(dump));
            // The comparison stops after the A because the next digit varies: the segmentation bit
            // makes it A8 on a frame with more to follow and A0 on the last.
            QVERIFY(dump.startsWith(QStringLiteral("7E A")));
            // With false the same frames are shown in full, so nothing in them gives the secret
            // away to the masking. The caller has to pass true for every segment.
            QCOMPARE(masked_frame_hex(bytes(f), false), plain_hex(bytes(f)));
        }
    }
};

// A core application is enough here, since the tests only build and compare byte strings.
QTEST_GUILESS_MAIN(TestFrameMasking)
#include "test_frame_masking.moc"
