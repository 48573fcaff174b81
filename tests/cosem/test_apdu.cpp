// xDLMS and ACSE APDUs against frames written out by hand from IEC 62056-5-3 and the
// DLMS UA examples, in both directions.
#include <QtTest>

#include "cosem/apdu.h"
#include "cosem/bytebuffer.h"

using namespace cosem;
using namespace cosem::apdu;

namespace {

// The frames are written with spaces between octets, so every literal here relies on FromHex
// passing over them.
std::vector<uint8_t> bytes(const char* hex) { return FromHex(hex); }
// Expected frames go through bytes() and back through this, so the spacing and line splits of a
// literal do not matter, and a mismatch prints as readable octets.
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v)); }

// The index is an attribute for GET and SET and a method for ACTION. Class 3, {1, 0, 1, 8, 0,
// 255}, index 2 goes out as 00 03, 01 00 01 08 00 FF, 02: nine octets, class id high octet first.
Descriptor desc(uint16_t classId, std::array<uint8_t, 6> ln, int8_t index) {
  Descriptor d;
  d.classId = classId;
  d.logicalName = ln;
  d.index = index;
  return d;
}

// AARE, logical names without ciphering, accepted, with the InitiateResponse vector of
// 62056-5-3 E.4: conformance 00 7C 1F, server max receive PDU 0x0400, VAA name 0007.
const char* kAareAccepted =
    "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00 "
    "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 04 00 00 07";

// Accepted with user diagnostic 14 (authentication required), mechanism 2 and a
// 16-byte StoC, as HLS pass 2 answers.
const char* kAareHls =
    "61 4A A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 0E "
    "88 02 07 80 89 07 60 85 74 05 08 02 02 "
    "AA 12 80 10 50 36 77 52 4A 32 31 46 50 36 77 52 4A 32 31 46 "
    "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 04 00 00 07";

}  // namespace

// Encoders are compared octet for octet with whole frames, decoders field by field. Each slot
// builds its own objects, so none depends on another having run. Qt Test pairs a slot with the one
// of the same name ending in _data and runs it once for each row.
class TestApdu : public QObject {
  Q_OBJECT

 private slots:
  // With no mechanism set, the encoder leaves out the authentication fields 8A, 8B and AC, and the
  // frame goes straight from the context name (A1) to the user information (BE).
  void aarqWithoutAuthentication() {
    // G. Kmethy's example AARQ (DLMS UA FAQ) proposes 00 30 1D.
    AarqParameters p;
    // Replaces the default proposal, because the reference frame carries 00 30 1D where the frames
    // with default parameters carry 00 18 1D.
    p.conformance = 0x00301D;
    // The outer length 1D is 29: 11 octets of A1 field and 18 of BE field. FF FF at the end is the
    // client's max receive PDU size left at its default.
    QCOMPARE(hx(EncodeAarq(p)), hx(bytes("60 1D A1 09 06 07 60 85 74 05 08 01 01 BE 10 04 0E 01 "
                                         "00 00 00 06 5F 1F 04 00 00 30 1D FF FF")));
    // Ours: get, set, action, selective access, block transfer with get and with set.
    QCOMPARE(kProposedConformance, 0x00181Du);
  }

  // Setting a mechanism adds three fields: 8A, the mechanism name 8B, whose last octet is the
  // mechanism number, and AC with the secret or challenge. Both proposals use the default
  // conformance.
  void aarqLowAndHigh() {
    AarqParameters low;
    low.mechanism = 1;
    // Eight octets give AC 0A 80 08: the inner length counts the value, the outer one also the
    // inner tag and length. The whole body is then 29 + 4 + 9 + 12 = 54, or 36 hex.
    low.callingAuthenticationValue = bytes("31 32 33 34 35 36 37 38");  // "12345678"
    QCOMPARE(hx(EncodeAarq(low)),
             hx(bytes("60 36 A1 09 06 07 60 85 74 05 08 01 01 8A 02 07 80 8B 07 60 85 74 05 08 "
                      "02 01 AC 0A 80 08 31 32 33 34 35 36 37 38 BE 10 04 0E 01 00 00 00 06 5F "
                      "1F 04 00 00 18 1D FF FF")));
    AarqParameters high;
    high.mechanism = 2;
    // Sixteen octets here, so the wrappers become AC 12 80 10 and the body 29 + 4 + 9 + 20 = 62,
    // or 3E hex.
    high.callingAuthenticationValue = bytes("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    QCOMPARE(hx(EncodeAarq(high)),
             hx(bytes("60 3E A1 09 06 07 60 85 74 05 08 01 01 8A 02 07 80 8B 07 60 85 74 05 08 "
                      "02 02 AC 12 80 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F BE 10 04 "
                      "0E 01 00 00 00 06 5F 1F 04 00 00 18 1D FF FF")));
  }

  // The plain case: four fields of 11, 5, 7 and 18 octets fill the declared length 29 hex, which
  // is 41.
  void aareAccepted() {
    const auto v = bytes(kAareAccepted);
    Aare a;
    QCOMPARE(DecodeAare(v.data(), v.size(), a), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(a.contextId, uint8_t(1));
    QCOMPARE(a.result, uint8_t(ResultAccepted));
    // The source is the choice tag inside A3: A1 gives 1. The integer within it, 00, is the
    // diagnostic itself.
    QCOMPARE(a.diagnosticSource, uint8_t(1));
    QCOMPARE(a.diagnostic, uint8_t(0));
    // The checks below read values that come from inside the BE field, so they mean something only
    // when this flag is set.
    QVERIFY(a.hasInitiateResponse);
    QCOMPARE(a.dlmsVersion, uint8_t(6));
    // The bit string after 5F 1F 04 holds four octets. The first, 00, counts unused bits and is no
    // part of the 24-bit conformance.
    QCOMPARE(a.conformance, 0x007C1Fu);
    QCOMPARE(a.maxReceivePduSize, uint16_t(0x0400));
    QCOMPARE(a.vaaName, uint16_t(0x0007));
  }

  // The result octet is still 00 in this frame; only the diagnostic tells that the association is
  // not finished. A caller that looked at the result alone would miss the pending authentication.
  void aareHlsPass2() {
    const auto v = bytes(kAareHls);
    Aare a;
    QCOMPARE(DecodeAare(v.data(), v.size(), a), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(a.diagnostic, uint8_t(DiagnosticAuthenticationRequired));
    QCOMPARE(a.mechanism, uint8_t(2));
    // The challenge is raw octets without a terminator, so the comparison passes its size. Both
    // wrappers, AA 12 and 80 10, must be gone, leaving 16 octets.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(a.respondingAuthenticationValue.data()),
                        int(a.respondingAuthenticationValue.size())),
             QByteArray("P6wRJ21FP6wRJ21F"));
  }

  // The decoder has to step over a field by its length, even a zero length as in BD 00. The QoS
  // octet pair 01 05 moves the version, conformance and PDU size one octet further than in the
  // plain frame, where a single 00 marks it absent.
  void aareUnknownFieldsAreSkipped() {
    // Protocol version (80), responding AP title (A4) and an implementation field (BD)
    // in front of the result, and a QoS inside the InitiateResponse.
    const auto v = bytes(
        "61 3C 80 02 07 80 A1 09 06 07 60 85 74 05 08 01 01 A4 0A 04 08 4D 4D 4D 00 00 BC 61 4E "
        "A2 03 02 01 00 A3 05 A1 03 02 01 00 BD 00 BE 11 04 0F 08 01 05 06 5F 1F 04 00 00 10 1D "
        "01 F4 00 07");
    Aare a;
    QCOMPARE(DecodeAare(v.data(), v.size(), a), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(a.result, uint8_t(0));
    // 01 F4 is 500. A decoder that did not allow for the QoS value would read this field from the
    // wrong place.
    QCOMPARE(a.maxReceivePduSize, uint16_t(500));
    QCOMPARE(a.conformance, 0x00101Du);
  }

  // Most rows break one thing and keep the lengths around it consistent, so that a single check
  // has to catch it.
  void aareMalformed_data() {
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << "";
    QTest::newRow("not an AARE") << "60 03 A2 03 02";
    // Declares 41 octets and supplies 11.
    QTest::newRow("length past end") << "61 29 A1 09 06 07 60 85 74 05 08 01 01";
    QTest::newRow("element past end") << "61 05 A2 07 02 01 00";
    // The lengths agree and the context name is valid; the frame is refused only because A2 is
    // mandatory.
    QTest::newRow("no result") << "61 0B A1 09 06 07 60 85 74 05 08 01 01";
    QTest::newRow("result not an integer") << "61 05 A2 03 04 01 00";
    // Outer lengths match (5 + 8 = 13), so the cut shows only when the InitiateResponse itself is
    // read and ends after 5F.
    QTest::newRow("initiate response cut") << "61 0D A2 03 02 01 00 BE 06 04 04 08 00 06 5F";
    // Tag 04 stands where the object identifier tag 06 belongs. The result that follows is valid
    // and must not rescue the frame.
    QTest::newRow("context not an OID") << "61 10 A1 09 04 07 60 85 74 05 08 01 01 A2 03 02 01 00";
  }
  void aareMalformed() {
    QFETCH(QString, hex);
    const auto v = bytes(hex.toLatin1().constData());
    Aare a;
    // Only the refusal is fixed here, not which error code is given nor what is left in the Aare.
    QVERIFY(DecodeAare(v.data(), v.size(), a) != DLMS_ERROR_CODE_OK);
  }

  // The final 00 of the normal request says that no selective access follows. The next request
  // names no attribute, only the block number in four octets, high octet first.
  void getRequests() {
    // Register 1.0.1.8.0.255 value, GET-Request-Normal without selective access.
    QCOMPARE(hx(EncodeGetRequestNormal(desc(3, {1, 0, 1, 8, 0, 255}, 2))),
             hx(bytes("C0 01 C1 00 03 01 00 01 08 00 FF 02 00")));
    QCOMPARE(hx(EncodeGetRequestNext(1)), hx(bytes("C0 02 C1 00 00 00 01")));
  }

  // Selective access replaces the final 00 with 01, then the selector (2 for entries, 1 for range)
  // and its parameter structure. In the entry form the last column 0 stands for no upper limit.
  void selectiveAccess() {
    // Profile generic 1.0.99.1.0.255 buffer, entries 1..10, all columns from the first.
    QCOMPARE(hx(EncodeGetRequestNormal(desc(7, {1, 0, 99, 1, 0, 255}, 2), EntryAccess(1, 10))),
             hx(bytes("C0 01 C1 00 07 01 00 63 01 00 FF 02 01 02 02 04 06 00 00 00 01 06 00 00 00 "
                      "0A 12 00 01 12 00 00")));
    // By range on the clock column, 1970-01-01 00:00 to 2020-06-01 00:00, all columns.
    const std::array<uint8_t, 12> from = {0x07, 0xB2, 1, 1, 0xFF, 0, 0, 0, 0xFF, 0x80, 0, 0};
    const std::array<uint8_t, 12> to = {0x07, 0xE4, 6, 1, 0xFF, 0, 0, 0, 0xFF, 0x80, 0, 0};
    // The four members are the restricting column (class, name, attribute, data index), both
    // limits as 12-octet strings tagged 09 0C, and the selected columns. The empty array 01 00
    // selects them all.
    QCOMPARE(hx(EncodeGetRequestNormal(desc(7, {1, 0, 99, 1, 0, 255}, 2),
                                       RangeAccess(8, {0, 0, 1, 0, 0, 255}, 2, 0, from, to))),
             hx(bytes("C0 01 C1 00 07 01 00 63 01 00 FF 02 01 01 02 04 02 04 12 00 08 09 06 00 00 "
                      "01 00 00 FF 0F 02 12 00 00 09 0C 07 B2 01 01 FF 00 00 00 FF 80 00 00 09 0C "
                      "07 E4 06 01 FF 00 00 00 FF 80 00 00 01 00")));
  }

  // The size limit picks the form: one SET-Request-Normal if everything fits, otherwise a first
  // request with a data block and then further blocks numbered from 1.
  void setRequests() {
    const auto data = bytes("12 00 05");  // long-unsigned 5
    const auto d = desc(23, {0, 1, 22, 0, 0, 255}, 9);
    auto apdus = EncodeSetRequest(d, data, 1024);
    QCOMPARE(int(apdus.size()), 1);
    QCOMPARE(hx(apdus[0]), hx(bytes("C1 01 C1 00 17 00 01 16 00 00 FF 09 00 12 00 05")));

    // 40 bytes into PDUs of 32: first block 32 - 18 header - 1 length = 13 bytes, then
    // 32 - 8 - 1 = 23 bytes, then the last 4.
    std::vector<uint8_t> big(40);
    // Each byte equals its offset, so a block's first byte shows where the split fell: 0D is 13,
    // 24 hex is 36.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i);
    apdus = EncodeSetRequest(d, big, 32);
    QCOMPARE(int(apdus.size()), 3);
    // The 18 header octets are 3 of service, 9 of descriptor, 1 for selective access, 1 last-block
    // flag and 4 of block number. With the length octet and 13 data bytes the PDU is exactly 32.
    QCOMPARE(hx(apdus[0]), hx(bytes("C1 02 C1 00 17 00 01 16 00 00 FF 09 00 00 00 00 00 01 0D 00 "
                                    "01 02 03 04 05 06 07 08 09 0A 0B 0C")));
    QCOMPARE(hx(apdus[1]), hx(bytes("C1 03 C1 00 00 00 00 02 17 0D 0E 0F 10 11 12 13 14 15 16 17 "
                                    "18 19 1A 1B 1C 1D 1E 1F 20 21 22 23")));
    // Only this block has the last-block flag 01. The three blocks carry 13 + 23 + 4 = 40 bytes.
    QCOMPARE(hx(apdus[2]), hx(bytes("C1 03 C1 01 00 00 00 03 04 24 25 26 27")));
    for (const auto& a : apdus) QVERIFY(a.size() <= 32);
    // A PDU size that leaves no room for data cannot be served.
    QVERIFY(EncodeSetRequest(d, big, 19).empty());
  }

  // The parameter is passed by pointer so that null can mean none. That writes 00 and ends the
  // frame, while a parameter writes 01 followed by its already encoded bytes unchanged.
  void actionRequests() {
    // Disconnect control remote_disconnect (method 1) with integer 0, and without parameter.
    const auto d = desc(70, {0, 0, 96, 3, 10, 255}, 1);
    const auto param = bytes("0F 00");
    QCOMPARE(hx(EncodeActionRequestNormal(d, &param)),
             hx(bytes("C3 01 C1 00 46 00 00 60 03 0A FF 01 01 0F 00")));
    QCOMPARE(hx(EncodeActionRequestNormal(d, nullptr)),
             hx(bytes("C3 01 C1 00 46 00 00 60 03 0A FF 01 00")));
  }

  // The offset column is where the payload starts, or where reading stopped if there is none. For
  // a GET block it is 3 + 1 flag + 4 number + 1 choice + 1 length = 10.
  void responses_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("last");
    QTest::addColumn<int>("block");
    QTest::newRow("get normal") << "C4 01 C1 00 06 00 00 30 39" << 0xC4 << 0 << true << 4 << true
                                << 0;
    // The offset 0 is a placeholder: the test does not compare it when the request was refused and
    // no data came.
    QTest::newRow("get access error") << "C4 01 C1 01 04" << 0xC4 << 4 << false << 0 << true << 0;
    QTest::newRow("get block 1") << "C4 02 C1 00 00 00 00 01 00 03 01 02 11" << 0xC4 << 0 << true
                                 << 10 << false << 1;
    QTest::newRow("get last block 2")
        << "C4 02 C1 01 00 00 00 02 00 02 01 05" << 0xC4 << 0 << true << 10 << true << 2;
    QTest::newRow("get block error")
        << "C4 02 C1 01 00 00 00 02 01 0E" << 0xC4 << 14 << false << 0 << true << 2;
    QTest::newRow("set normal") << "C5 01 C1 00" << 0xC5 << 0 << false << 4 << true << 0;
    // Octets after the result are not reported as data, yet the offset points at them, so a caller
    // that expects them can still find them.
    QTest::newRow("set normal with tunnel bytes")
        << "C5 01 C1 00 09 03 01 02 03" << 0xC5 << 0 << false << 4 << true << 0;
    QTest::newRow("set refused") << "C5 01 C1 03" << 0xC5 << 3 << false << 4 << true << 0;
    // A block acknowledgement carries no result octet. The result is reported as 0 and the last
    // flag as false, since more blocks are expected.
    QTest::newRow("set block ack")
        << "C5 02 C1 00 00 00 01" << 0xC5 << 0 << false << 7 << false << 1;
    QTest::newRow("set last block")
        << "C5 03 C1 00 00 00 00 03" << 0xC5 << 0 << false << 8 << true << 3;
    QTest::newRow("action no return") << "C7 01 C1 00" << 0xC7 << 0 << false << 4 << true << 0;
    QTest::newRow("action absent return")
        << "C7 01 C1 00 00" << 0xC7 << 0 << false << 5 << true << 0;
    // After the result, 01 says a return value is present and 00 that it is data rather than an
    // error, so the value starts at 6.
    QTest::newRow("action return value")
        << "C7 01 C1 00 01 00 09 02 AA BB" << 0xC7 << 0 << true << 6 << true << 0;
    QTest::newRow("action refused") << "C7 01 C1 0B 00" << 0xC7 << 11 << false << 5 << true << 0;
  }
  void responses() {
    QFETCH(QString, hex);
    QFETCH(int, tag);
    QFETCH(int, result);
    QFETCH(bool, hasData);
    QFETCH(int, offset);
    QFETCH(bool, last);
    QFETCH(int, block);
    const auto v = bytes(hex.toLatin1().constData());
    Response r;
    QCOMPARE(DecodeResponse(v.data(), v.size(), r), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(r.tag), tag);
    QCOMPARE(int(r.result), result);
    QCOMPARE(r.hasData, hasData);
    // A refusal without data leaves nothing to point at, so its offset is not part of the
    // contract.
    if (hasData || result == 0) QCOMPARE(int(r.dataOffset), offset);
    QCOMPARE(r.lastBlock, last);
    QCOMPARE(int(r.blockNumber), block);
  }

  void exceptionAndServiceError() {
    auto v = bytes("D8 01 02");  // state not-allowed, service unsupported
    Response r;
    QCOMPARE(DecodeResponse(v.data(), v.size(), r), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(r.tag), 0xD8);
    QCOMPARE(int(r.stateError), 1);
    QCOMPARE(int(r.serviceError), 2);
    // The same Response is decoded into again, and the tag must be that of the new frame.
    v = bytes("0E 05 01 03");  // read, hardware-resource, code 3
    QCOMPARE(DecodeResponse(v.data(), v.size(), r), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(r.tag), 0x0E);
  }

  // Covers each response type cut short, plus choices outside those defined. A GET with list is
  // refused as well, although its tag is known.
  void responsesMalformed_data() {
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown tag") << "C9 01 C1 00";
    QTest::newRow("get cut") << "C4 01 C1";
    QTest::newRow("get data missing") << "C4 01 C1 00";
    QTest::newRow("get bad choice") << "C4 01 C1 05 00";
    QTest::newRow("get with list") << "C4 03 C1 01 00 11 01";
    QTest::newRow("block header cut") << "C4 02 C1 00 00 00";
    // The block claims five raw bytes and has two; accepting it would let a reader run past the
    // frame.
    QTest::newRow("block raw too long") << "C4 02 C1 01 00 00 00 01 00 05 01 02";
    QTest::newRow("set ack cut") << "C5 02 C1 00 00";
    QTest::newRow("action bad return") << "C7 01 C1 00 02 00";
    QTest::newRow("exception cut") << "D8 01";
  }
  void responsesMalformed() {
    QFETCH(QString, hex);
    const auto v = bytes(hex.toLatin1().constData());
    Response r;
    QVERIFY(DecodeResponse(v.data(), v.size(), r) != DLMS_ERROR_CODE_OK);
  }
};

// Runs on a core application without a GUI, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestApdu)
#include "test_apdu.moc"
