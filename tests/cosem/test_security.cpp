// AES, key wrap and HLS mechanism 2 against published vectors (FIPS-197 C.1, RFC 3394 4.1)
// and vectors computed independently with the openssl command line.
#include <QtTest>

#include "cosem/bytebuffer.h"
#include "cosem/security.h"

using namespace cosem;
using namespace cosem::security;

namespace {
std::vector<uint8_t> bytes(const char* hex) { return FromHex(hex); }
// The false makes ToHex leave out the blanks between pairs; the expected strings in this file are
// written without them.
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v, false)); }
const char* kKek = "000102030405060708090A0B0C0D0E0F";
}  // namespace

// The cipher functions return a status code and put their result in the last argument, so each
// test checks the code first and then the bytes.
class TestSecurity : public QObject {
  Q_OBJECT

 private slots:
  void fips197() {
    std::vector<uint8_t> out;
    QCOMPARE(Aes128EcbEncrypt(bytes(kKek), bytes("00112233445566778899AABBCCDDEEFF"), out),
             DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(out), QString("69C4E0D86A7B0430D8CDB78070B4C55A"));
    std::vector<uint8_t> back;
    QCOMPARE(Aes128EcbDecrypt(bytes(kKek), out, back), DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(back), QString("00112233445566778899AABBCCDDEEFF"));
    // A two-octet key and then a two-octet block are refused: neither is padded to the 16 octets
    // AES-128 works on.
    QCOMPARE(Aes128EcbEncrypt(bytes("0001"), out, back), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(Aes128EcbEncrypt(bytes(kKek), bytes("0001"), back), DLMS_ERROR_CODE_INVALID_PARAMETER);
  }

  void rfc3394() {
    std::vector<uint8_t> wrapped;
    QCOMPARE(AesKeyWrap(bytes(kKek), bytes("00112233445566778899AABBCCDDEEFF"), wrapped),
             DLMS_ERROR_CODE_OK);
    // The wrapped form is 8 octets longer than the key, 24 for 16, because it carries the
    // integrity value that unwrapping checks.
    QCOMPARE(hx(wrapped), QString("1FA68B0A8112B447AEF34BD8FB5A7B829D3E862371D2CFE5"));
    std::vector<uint8_t> key;
    QCOMPARE(AesKeyUnwrap(bytes(kKek), wrapped, key), DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(key), QString("00112233445566778899AABBCCDDEEFF"));
    // One flipped bit must fail the integrity check. The key from the good unwrap is cleared
    // first, or the final check would look at old bytes and not at what the failed call left.
    wrapped[3] ^= 1;
    key.clear();
    QCOMPARE(AesKeyUnwrap(bytes(kKek), wrapped, key), DLMS_ERROR_CODE_AUTHENTICATION_FAILURE);
    QVERIFY(key.empty());
  }

  void keyWrapRefusesWrongSizes_data() {
    QTest::addColumn<QString>("kek");
    QTest::addColumn<QString>("key");
    QTest::newRow("short kek") << "0001020304050607" << "00112233445566778899AABBCCDDEEFF";
    // Eight octets are a multiple of 8 but still too short, since the key wrap needs at least two
    // 8-octet blocks. The next row has 17 octets.
    QTest::newRow("key of 8") << kKek << "0011223344556677";
    QTest::newRow("key not a multiple of 8") << kKek << "00112233445566778899AABBCCDDEEFF00";
    QTest::newRow("empty key") << kKek << "";
  }

  void keyWrapRefusesWrongSizes() {
    QFETCH(QString, kek);
    QFETCH(QString, key);
    // Starts with one octet so that the size check shows a refused call neither clears the output
    // nor adds to it.
    std::vector<uint8_t> out = {1};
    QCOMPARE(AesKeyWrap(FromHex(kek.toStdString()), FromHex(key.toStdString()), out),
             DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(out.size(), size_t(1));
  }

  void hlsMechanism2_data() {
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("challenge");
    QTest::addColumn<QString>("expected");
    // Secret "12345678" and challenge "P6wRJ21F", both zero-padded to 16.
    QTest::newRow("padded key and challenge")
        << "3132333435363738" << "50367752 4A323146" << "581B1129EE22C77FE02AEB1798C158B9";
    // The challenge has 20 octets, so it is padded to 32 and gives two cipher blocks, 64 hex
    // digits.
    QTest::newRow("two blocks, full key")
        << "30303030303030303030303030303030"
        << "30313233343536373839414243444546 30313233"
        << "DB0F6D20402654841E8A50CE4F68DD5033D36872858F21549A1B99B06EBAD265";
  }

  void hlsMechanism2() {
    QFETCH(QString, secret);
    QFETCH(QString, challenge);
    QFETCH(QString, expected);
    std::vector<uint8_t> out;
    QCOMPARE(HlsMechanism2(FromHex(secret.toStdString()), FromHex(challenge.toStdString()), out),
             DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(out), expected);
  }

  void hlsMechanism2Refusals() {
    std::vector<uint8_t> out;
    QCOMPARE(HlsMechanism2({}, bytes("0102"), out), DLMS_ERROR_CODE_INVALID_PARAMETER);
    // A short secret is padded, but one of 17 octets is refused and not cut to 16; an empty one is
    // refused too.
    QCOMPARE(HlsMechanism2(std::vector<uint8_t>(17, 1), bytes("0102"), out),
             DLMS_ERROR_CODE_INVALID_PARAMETER);
  }

  // Two draws in a row must differ, which a fixed or identically seeded generator would not give.
  void challengesAreFresh() {
    std::vector<uint8_t> a, b;
    QCOMPARE(MakeChallenge(a), DLMS_ERROR_CODE_OK);
    QCOMPARE(MakeChallenge(b), DLMS_ERROR_CODE_OK);
    QCOMPARE(a.size(), kChallengeSize);
    QVERIFY(a != b);
  }

  void constantTimeCompare() {
    QVERIFY(ConstantTimeEqual(bytes("010203"), bytes("010203")));
    QVERIFY(!ConstantTimeEqual(bytes("010203"), bytes("010204")));
    // Unequal lengths compare as different even though the shorter input is a prefix of the
    // longer.
    QVERIFY(!ConstantTimeEqual(bytes("010203"), bytes("0102")));
    QVERIFY(ConstantTimeEqual({}, {}));
  }
};

QTEST_GUILESS_MAIN(TestSecurity)
#include "test_security.moc"
