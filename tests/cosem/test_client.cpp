// The client end to end on bytes: golden frames written out by hand from IEC 62056-46
// and -5-3 (check sequences included), reply gathering over HDLC segments and GET data
// blocks, the RR-stepped write, and the error codes a meter's answer maps to.
#include <QtTest>

#include "cosem/apdu.h"
#include "cosem/client.h"
#include "cosem/hdlc.h"
#include "cosem/security.h"

using namespace cosem;

namespace {

// Test data is written as spaced hex text. Results go back through hx() before QCOMPARE, so a
// mismatch shows up as two readable strings and not just as two unequal vectors.
std::vector<uint8_t> bytes(const char* hex) { return FromHex(hex); }
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v)); }
// The first operand is taken by value and extended, so the caller's vector is unchanged and calls
// can be nested to splice three or more pieces.
std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// After the 81 80 header and length 0x14 (20 octets) come four tagged values: maximum information
// length 128 (00 80) under 05 and 06, and window 1 under 07 and 08.
const char* kUaInfo = "81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 00 00 01";
// Result 0 (A2) and diagnostic 0 (A3) mean accepted. The InitiateResponse under BE gives DLMS
// version 6, conformance 00 7C 1F and a server PDU size of 0x0400. Tests that need small SET
// blocks pass their own AARE with a smaller size in that last field.
const char* kAareAccepted =
    "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00 "
    "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 04 00 00 07";

// The meter's side of the link, built with the HDLC codec: server 1/0x11 in two octets.
struct Meter {
  // On the wire this is 02 23: each part is shifted left by one and the final octet has its low
  // bit set, so 1 gives 02 and 0x11 gives 23.
  hdlc::Address self{1, 0x11, 2};
  hdlc::Address client = hdlc::Address::Client(0x10);

  // Frames run from meter to client, so the client is the destination. An encoding failure ends in
  // qFatal() because QCOMPARE returns without a value and therefore cannot be used in a function
  // that returns a vector.
  std::vector<uint8_t> frame(uint8_t control, const std::vector<uint8_t>& info = {},
                             bool segmented = false) const {
    std::vector<uint8_t> out;
    if (hdlc::EncodeFrame(client, self, control, info.data(), info.size(), segmented, out) !=
        DLMS_ERROR_CODE_OK)
      qFatal("meter frame did not encode");
    return out;
  }
  // An I-frame holding a whole APDU behind the response LLC header.
  std::vector<uint8_t> apdu(uint8_t ns, uint8_t nr, const std::vector<uint8_t>& apdu) const {
    // ns is the meter's own send number and nr the next client frame it expects, so nr
    // acknowledges everything up to nr - 1. Segmented replies must use frame() directly, because
    // the LLC header stands only at the start of the first segment.
    return frame(hdlc::MakeI(ns, nr), cat(bytes("E6 E7 00"), apdu));
  }
};

// A client at 16 talking to server 1/0x11.
std::unique_ptr<Client> newClient() {
  // The client address is left at its default of 16, which appears as 21 in the golden frames.
  // GetServerAddress(1, 0x11) gives 0x91, the two-octet form 02 23 that Meter answers from.
  auto c = std::make_unique<Client>();
  c->SetServerAddress(Client::GetServerAddress(1, 0x11));
  return c;
}

// GetData() removes what it has consumed from the buffer it is given, so it works on a copy and
// the caller can feed the same frame again. Tests that check what remains in the buffer call
// GetData() themselves.
int feed(Client& c, const std::vector<uint8_t>& in, ReplyData& reply) {
  std::vector<uint8_t> rx = in;
  return c.GetData(rx, reply);
}

// SNRM/UA and AARQ/AARE with the given AARE; afterwards N(S) = N(R) = 1 on both sides.
void associate(Client& c, const char* aare = kAareAccepted) {
  // The AARQ goes out as N(S) 0 and the AARE comes back as N(S) 0, N(R) 1. The client's next
  // request is therefore I(1,1), control octet 32, and the meter's answer to it has to be
  // m.apdu(1, 2, ...). The sequence numbers in the tests below start from there.
  Meter m;
  Frames frames;
  ReplyData reply;
  QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
  QCOMPARE(feed(c, m.frame(hdlc::kControlUa, bytes(kUaInfo)), reply), int(DLMS_ERROR_CODE_OK));
  QCOMPARE(c.ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
  // From here on outgoing information fields are cut at 110 octets, a size the frame counts in
  // writeSteppedByBlocksAndSegments() depend on.
  c.SetMaxInfoTX(110);
  c.SetMaxInfoRX(110);
  QCOMPARE(c.AARQRequest(frames), int(DLMS_ERROR_CODE_OK));
  // A ReplyData gathers over several GetData() calls, so it has to be emptied between two
  // exchanges. Within one reply it must not be cleared, or the segments and blocks collected so
  // far are lost.
  reply.Clear();
  QCOMPARE(feed(c, m.apdu(0, 1, bytes(aare)), reply), int(DLMS_ERROR_CODE_OK));
  QCOMPARE(c.ParseAAREResponse(reply), int(DLMS_ERROR_CODE_OK));
}

// APDU carried by one of our frames (LLC removed), joined over its segments.
std::vector<uint8_t> apduOf(const Frames& frames, size_t first = 0, size_t count = 1) {
  // The frames from first to first + count - 1 must be the segments of a single APDU. Their
  // information fields are joined before the LLC header is removed, because that three-octet
  // header is present once per APDU and not once per segment.
  std::vector<uint8_t> out;
  for (size_t i = first; i < first + count; ++i) {
    size_t pos = 0;
    hdlc::Frame f;
    if (hdlc::DecodeFrame(frames[i].data(), frames[i].size(), pos, f) != DLMS_ERROR_CODE_OK)
      qFatal("our frame did not decode");
    out.insert(out.end(), f.info.begin(), f.info.end());
  }
  // Skips E6 E6 00. The joined information must hold at least these three octets, so this does not
  // suit SNRM, RR or DISC frames.
  return std::vector<uint8_t>(out.begin() + 3, out.end());
}

}  // namespace

// replyErrors_data() has a column of this type, and QFETCH needs the metatype to get it back. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

class TestClient : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs a slot named with the suffix _data first and then calls the slot without the
  // suffix once per row.
  void serverAddress_data() {
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("physical");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    // With size 0 the width follows from the physical address. Up to 127 the logical address is
    // shifted by 7 bits: 1 << 7 | 100 = 0xE4. From 128 on it is shifted by 14: 1 << 14 | 128 =
    // 0x4080.
    QTest::newRow("physical 0") << 1 << 0 << 0 << 0x80;
    QTest::newRow("physical 100") << 1 << 100 << 0 << 0xE4;
    QTest::newRow("physical 127") << 1 << 127 << 0 << 0xFF;
    QTest::newRow("physical 128") << 1 << 128 << 0 << 0x4080;
    // The + binds tighter than <<, so the row receives the sum 0x4000 + 5000 as one value.
    QTest::newRow("physical 5000") << 1 << 5000 << 0 << 0x4000 + 5000;
    QTest::newRow("physical 0x3FFF") << 1 << 0x3FFF << 0 << 0x7FFF;
    // 0x3FFF is the largest value two 7-bit groups can hold. One more does not fit and gives -1
    // instead of spilling into the logical address.
    QTest::newRow("physical 0x4000") << 1 << 0x4000 << 0 << -1;
    // 0x11 would fit the short form and give 0x91. Asking for four octets moves the logical
    // address up to bit 14, which is also how the width is recognised later.
    QTest::newRow("forced four octets") << 1 << 0x11 << 4 << 0x4011;
  }
  void serverAddress() {
    QFETCH(int, logical);
    QFETCH(int, physical);
    QFETCH(int, size);
    QFETCH(int, expected);
    QCOMPARE(Client::GetServerAddress(logical, physical, size), expected);
  }

  void snrmAddressOctets_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("physical");
    QTest::addColumn<QString>("snrm");
    // A physical address of -1 means that no server address is set, which leaves the client's
    // default: 1 << 1 | 1 = 03 in a single octet.
    QTest::newRow("default server 1, one octet") << 16 << -1 << "7E A0 07 03 21 93 0F 01 7E";
    QTest::newRow("client 16, physical 0") << 16 << 0 << "7E A0 08 02 01 21 93 3E D2 7E";
    QTest::newRow("client 32, physical 100") << 32 << 100 << "7E A0 08 02 C9 41 93 33 7B 7E";
    // Each 7-bit group is shifted left by one and the last one gets the low bit. 5000 = 39 * 128 +
    // 8, so the lower half is 39 << 1 = 4E and 8 << 1 | 1 = 11. The logical address 1 is widened
    // to match, 00 02.
    QTest::newRow("client 48, physical 5000")
        << 48 << 5000 << "7E A0 0A 00 02 4E 11 61 93 9D BC 7E";
  }
  void snrmAddressOctets() {
    QFETCH(int, client);
    QFETCH(int, physical);
    QFETCH(QString, snrm);
    Client c;
    c.SetClientAddress(client);
    if (physical >= 0) c.SetServerAddress(Client::GetServerAddress(1, physical));
    Frames frames;
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(frames.size()), 1);
    QCOMPARE(hx(frames[0]), hx(bytes(snrm.toLatin1().constData())));
  }

  void publishedSnrmAndUa() {
    // IEC 62056-46 example: server 1/0x11 in four octets, client 16.
    Client c;
    // Without the forced size the address would be sent as 02 23, and the published frame with 00
    // 02 00 23 could not be reproduced.
    c.SetServerAddress(Client::GetServerAddress(1, 0x11, 4));
    Frames frames;
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 0A 00 02 00 23 21 93 18 71 7E")));
    ReplyData reply;
    QCOMPARE(feed(c,
                  bytes("7E A0 23 21 00 02 00 23 73 F6 C5 81 80 14 05 02 00 80 06 02 00 80 07 04 "
                        "00 00 00 01 08 04 00 00 00 01 CE 6A 7E"),
                  reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetFrameKind(), DLMS_COMMAND_UA);
    // The reply keeps the information field alone, without addresses, control octet or check
    // sequences. ParseUAResponse() reads the link parameters from exactly this.
    QCOMPARE(hx(reply.GetData().Bytes()), hx(bytes(kUaInfo)));
    QCOMPARE(c.ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c.GetMeterMaxInfoTX(), uint16_t(128));
    QCOMPARE(c.GetMeterMaxInfoRX(), uint16_t(128));
    QCOMPARE(c.GetMeterWindowRX(), uint8_t(1));
  }

  // A proposed length goes into the SNRM both ways with window 1; the meter's UA decides.
  void snrmProposesMaxInfo() {
    Client c;
    c.SetServerAddress(Client::GetServerAddress(1, 0x11, 4));
    c.SetProposedMaxInfo(4000);  // above what HDLC carries: the largest, 2030
    Frames frames;
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    hdlc::Frame f;
    size_t pos = 0;
    QCOMPARE(hdlc::DecodeFrame(frames[0].data(), frames[0].size(), pos, f), DLMS_ERROR_CODE_OK);
    // 2030 is 07 EE. The tags and the two windows have the same layout as in kUaInfo, so the
    // proposal differs from a UA in the two lengths alone.
    QCOMPARE(hx(f.info), hx(bytes("81 80 14 05 02 07 EE 06 02 07 EE 07 04 00 00 00 01 08 04 00 00 00 01")));
    // 0 withdraws the proposal. The SNRM then has no information field at all and is again
    // identical to the published frame, with a single check sequence.
    c.SetProposedMaxInfo(0);
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 0A 00 02 00 23 21 93 18 71 7E")));
  }

  void lowAssociationReadAndDisconnect() {
    // Client 32 with password "12345678" to server 1/0x11 in two octets; every frame by hand.
    Client c(true, 32, Client::GetServerAddress(1, 0x11), DLMS_AUTHENTICATION_LOW, "12345678");
    Frames frames;
    ReplyData reply;
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    // Client 32 appears as 32 << 1 | 1 = 41. The destination comes first in the frame, so in the
    // meter's replies 41 moves to the front.
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 08 02 23 41 93 E8 01 7E")));
    // The UA comes from the four-octet form of the same station: accepted.
    QCOMPARE(feed(c,
                  bytes("7E A0 23 41 00 02 00 23 73 47 42 81 80 14 05 02 00 80 06 02 00 80 07 04 "
                        "00 00 00 01 08 04 00 00 00 01 CE 6A 7E"),
                  reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c.ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
    c.SetMaxInfoTX(110);
    c.SetMaxInfoRX(110);
    QCOMPARE(c.AARQRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(frames.size()), 1);
    // Control 10 is I(0,0) with the poll bit. Low authentication adds mechanism name ...02 01 and
    // the password as plain ASCII, 31 to 38, under AC. The InitiateRequest proposes conformance 00
    // 18 1D and a receive PDU size of FF FF.
    QCOMPARE(hx(frames[0]),
             hx(bytes("7E A0 45 02 23 41 10 2D 0A E6 E6 00 60 36 A1 09 06 07 60 85 74 05 08 01 01 "
                      "8A 02 07 80 8B 07 60 85 74 05 08 02 01 AC 0A 80 08 31 32 33 34 35 36 37 38 "
                      "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 18 1D FF FF 45 B0 7E")));
    // The AARE's HCS holds a 7E.
    reply.Clear();
    // The end of the frame has to come from the length in its format field, 0x38 = 56 octets
    // between the flags. Cutting at the next 7E would stop inside the header check sequence.
    QCOMPARE(feed(c,
                  bytes("7E A0 38 41 02 23 30 D0 7E E6 E7 00 61 29 A1 09 06 07 60 85 74 05 08 01 "
                        "01 A2 03 02 01 00 A3 05 A1 03 02 01 00 BE 10 04 0E 08 00 06 5F 1F 04 00 "
                        "00 7C 1F 04 00 00 07 8F 3F 7E"),
                  reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetCommand(), DLMS_COMMAND_AARE);
    QCOMPARE(c.ParseAAREResponse(reply), int(DLMS_ERROR_CODE_OK));
    QVERIFY(c.IsAuthenticated());
    // Both values come from the InitiateResponse at the end of the AARE: 00 7C 1F and 04 00.
    QCOMPARE(c.GetMaxServerPDUSize(), uint16_t(0x400));
    QCOMPARE(c.GetNegotiatedConformance(), 0x007C1Fu);

    auto reg = ObjectFactory::CreateObject(3, "1.0.1.8.0.255");
    QCOMPARE(c.Read(*reg, 2, frames), int(DLMS_ERROR_CODE_OK));
    // Control 32 is I(1,1): the AARQ used N(S) 0 and the AARE is acknowledged. The GET names class
    // 3, the logical name and attribute 2, and the closing 00 says that no selective access
    // follows.
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 1A 02 23 41 32 A3 17 E6 E6 00 C0 01 C1 00 03 01 00 01 "
                                     "08 00 FF 02 00 32 68 7E")));
    reply.Clear();
    QCOMPARE(
        feed(c, bytes("7E A0 16 41 02 23 52 ED 3F E6 E7 00 C4 01 C1 00 06 00 00 30 39 9D 02 7E"),
             reply),
        int(DLMS_ERROR_CODE_OK));
    QVERIFY(!reply.IsMoreData());
    QCOMPARE(reply.GetCommand(), DLMS_COMMAND_GET_RESPONSE);
    // The read position stands behind C4 01 C1 00, on the type tag 06 of the value. GetValue()
    // decodes from there: 00 00 30 39 is 12345.
    QCOMPARE(reply.GetData().Position(), size_t(4));
    // UpdateValue() is static: it stores the decoded value in the object and needs no link, so the
    // check below reads it back from the object and not from the reply.
    QCOMPARE(Client::UpdateValue(*reg, 2, reply.GetValue()), int(DLMS_ERROR_CODE_OK));
    Value v;
    QCOMPARE(reg->GetValue(2, v), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(v.Type(), DLMS_DATA_TYPE_UINT32);
    QCOMPARE(v.ToInt64(), int64_t(12345));

    QCOMPARE(c.DisconnectRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 08 02 23 41 53 E4 C7 7E")));
  }

  void aareResults_data() {
    QTest::addColumn<int>("auth");
    QTest::addColumn<QString>("aare");
    QTest::addColumn<int>("expected");
    // ctx and init are the fixed parts of an AARE, the application context and the
    // InitiateResponse. Each row varies the result (A2) and the diagnostic (A3) between them. A
    // refusal without init is 11 + 5 + 7 = 23 octets long, hence 61 17.
    const QString ctx = "A1 09 06 07 60 85 74 05 08 01 01 ";
    const QString init = "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 04 00 00 07";
    QTest::newRow("accepted") << 0 << QString(kAareAccepted) << int(DLMS_ERROR_CODE_OK);
    // Diagnostic 1 gives no reason, so here and in the next row the result decides: 1 is permanent
    // and 2 is transient.
    QTest::newRow("refused permanent")
        << 1 << "61 17 " + ctx + "A2 03 02 01 01 A3 05 A1 03 02 01 01"
        << int(DLMS_ERROR_CODE_AARE_REJECTED_PERMANENT);
    QTest::newRow("refused transient")
        << 1 << "61 17 " + ctx + "A2 03 02 01 02 A3 05 A1 03 02 01 01"
        << int(DLMS_ERROR_CODE_AARE_REJECTED_TRANSIENT);
    // The result is again 1, but diagnostic 0D (13) names the authentication and takes precedence
    // over the general rejection code.
    QTest::newRow("wrong password") << 1 << "61 17 " + ctx + "A2 03 02 01 01 A3 05 A1 03 02 01 0D"
                                    << int(DLMS_ERROR_CODE_AUTHENTICATION_FAILURE);
    QTest::newRow("wrong context, short names")
        << 0 << "61 17 A1 09 06 07 60 85 74 05 08 01 02 A2 03 02 01 01 A3 05 A1 03 02 01 02"
        << int(DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED);
    // A result of 0 is not enough: a diagnostic that names the context still turns the association
    // down.
    QTest::newRow("context not supported, even accepted")
        << 0 << "61 29 " + ctx + "A2 03 02 01 00 A3 05 A1 03 02 01 02 " + init
        << int(DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED);
    QTest::newRow("DLMS version 5")
        << 0
        << "61 29 " + ctx +
               "A2 03 02 01 00 A3 05 A1 03 02 01 00 BE 10 04 0E 08 00 05 5F 1F "
               "04 00 00 7C 1F 04 00 00 07"
        << int(DLMS_ERROR_CODE_INVALID_VERSION);
    // The user information holds a ConfirmedServiceError (0E 01 06 01) in place of the
    // InitiateResponse, and that wins over the accepting result.
    QTest::newRow("initiate error")
        << 0 << "61 1F " + ctx + "A2 03 02 01 00 A3 05 A1 03 02 01 00 BE 06 04 04 0E 01 06 01"
        << int(DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR);
    // This AARE is accepted but brings no StoC. High authentication has nothing to answer in pass
    // 3, so it fails here and does not count as open.
    QTest::newRow("high without challenge")
        << 2 << QString(kAareAccepted) << int(DLMS_ERROR_CODE_AUTHENTICATION_FAILURE);
    // The outer length promises three octets and two follow, and the inner A2 field claims a
    // content octet that is not there. Parsing has to stop at the end of the data.
    QTest::newRow("garbage") << 0 << "61 03 A2 01" << int(DLMS_ERROR_CODE_MALFORMED_DATA);
  }
  void aareResults() {
    QFETCH(int, auth);
    QFETCH(QString, aare);
    QFETCH(int, expected);
    Client c;
    c.SetAuthentication(DLMS_AUTHENTICATION(auth));
    c.SetPassword(bytes("31 32 33"));
    Frames frames;
    QCOMPARE(c.AARQRequest(frames), int(DLMS_ERROR_CODE_OK));
    // The APDU goes straight into the parser without frame or LLC header, so no SNRM and no
    // sequence numbers are involved.
    QCOMPARE(c.ParseAAREResponse(ByteBuffer(bytes(aare.toLatin1().constData()))), expected);
    // A refused AARE must leave the client unauthenticated. The accepted row uses no
    // authentication, so it is complete without passes 3 and 4.
    QCOMPARE(c.IsAuthenticated(), expected == DLMS_ERROR_CODE_OK);
  }

  void highAuthenticationPasses() {
    // Secret and StoC of the FIPS-197 AES-128 example: f(StoC) is its ciphertext.
    auto c = newClient();
    c->SetAuthentication(DLMS_AUTHENTICATION_HIGH);
    // The mechanism uses the secret as an AES-128 key, so its 16 octets fill the key exactly.
    c->SetPassword(bytes("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"));
    Meter m;
    Frames frames;
    ReplyData reply;
    QCOMPARE(c->SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    // A UA without an information field is valid too, and ParseUAResponse() accepts it.
    QCOMPARE(feed(*c, m.frame(hdlc::kControlUa), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->AARQRequest(frames), int(DLMS_ERROR_CODE_OK));
    const auto ctos = c->GetCtoSChallenge();
    QCOMPARE(int(ctos.size()), 16);
    // The challenge is random, so the expected AARQ is spliced around the value the client
    // reports. Compared with low authentication the mechanism name ends in 02 02 and AC carries 16
    // octets instead of 8.
    QCOMPARE(hx(apduOf(frames)),
             hx(cat(cat(bytes("60 3E A1 09 06 07 60 85 74 05 08 01 01 8A 02 07 80 8B 07 60 85 74 "
                              "05 08 02 02 AC 12 80 10"),
                        ctos),
                    bytes("BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 18 1D FF FF"))));
    // A second AARQ draws a new challenge.
    Frames again;
    QCOMPARE(c->AARQRequest(again), int(DLMS_ERROR_CODE_OK));
    QVERIFY(c->GetCtoSChallenge() != ctos);
    // From now on this is the challenge in force. The meter's proof in pass 4 has to be computed
    // over it and not over the first one.
    const auto ctos2 = c->GetCtoSChallenge();

    reply.Clear();
    // Diagnostic 0E (14) says that authentication is still required, and AA carries the meter's
    // 16-octet challenge StoC, 00 11 to FF.
    QCOMPARE(feed(*c,
                  m.apdu(0, 1,
                         bytes("61 4A A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 "
                               "02 01 0E 88 02 07 80 89 07 60 85 74 05 08 02 02 AA 12 80 10 00 11 "
                               "22 33 44 55 66 77 88 99 AA BB CC DD EE FF BE 10 04 0E 08 00 06 5F "
                               "1F 04 00 00 7C 1F 04 00 00 07")),
                  reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ParseAAREResponse(reply), int(DLMS_ERROR_CODE_OK));
    // A parsed AARE is half of the handshake for high authentication. The flag stays false until
    // the meter has proved its knowledge of the secret in pass 4.
    QVERIFY(!c->IsAuthenticated());

    // Pass 3.
    QCOMPARE(c->GetApplicationAssociationRequest(frames), int(DLMS_ERROR_CODE_OK));
    // An ACTION on method 1 of the association object 0.0.40.0.0.255 (class 15) with f(StoC) as
    // its parameter. Control 32 is I(1,1) although two AARQs were built, since the meter has
    // acknowledged one.
    QCOMPARE(hx(frames[0]),
             hx(bytes("7E A0 2C 02 23 21 32 BF 9D E6 E6 00 C3 01 C1 00 0F 00 00 28 00 00 FF 01 01 "
                      "09 10 69 C4 E0 D8 6A 7B 04 30 D8 CD B7 80 70 B4 C5 5A BF F5 7E")));

    // Pass 4: the meter's f(CtoS) at the reply position; a wrong byte fails.
    std::vector<uint8_t> f;
    QCOMPARE(security::HlsMechanism2(c->GetPassword(), ctos2, f), DLMS_ERROR_CODE_OK);
    auto bad = f;
    // Flipping one bit in the last octet shows that the comparison covers the whole value and not
    // just its beginning.
    bad[15] ^= 1;
    reply.Clear();
    QCOMPARE(feed(*c, m.apdu(1, 2, cat(bytes("C7 01 C1 00 01 00 09 10"), bad)), reply),
             int(DLMS_ERROR_CODE_OK));
    // Six octets are skipped: C7 01 C1 00 with the action result, then 01 00, which announce
    // returned data. The position is on the tag 09 of the octet-string.
    QCOMPARE(reply.GetData().Position(), size_t(6));
    QCOMPARE(c->ParseApplicationAssociationResponse(reply),
             int(DLMS_ERROR_CODE_AUTHENTICATION_FAILURE));
    reply.Clear();
    // The meter's N(S) moves on to 2, since a second frame with N(S) 1 would be dropped as a
    // repeat. N(R) stays 2 because the client has sent nothing in between. The failed check before
    // did not use up the challenge, so the right proof is still accepted.
    QCOMPARE(feed(*c, m.apdu(2, 2, cat(bytes("C7 01 C1 00 01 00 09 10"), f)), reply),
             int(DLMS_ERROR_CODE_OK));
    Value peek;
    QCOMPARE(Client::GetValue(reply, peek), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(peek.Type(), DLMS_DATA_TYPE_OCTET_STRING);
    QCOMPARE(reply.GetData().Position(), size_t(6));  // peeking does not move
    QCOMPARE(c->ParseApplicationAssociationResponse(reply), int(DLMS_ERROR_CODE_OK));
    QVERIFY(c->IsAuthenticated());
  }

  void highAuthenticationRefusals() {
    auto c = newClient();
    c->SetAuthentication(DLMS_AUTHENTICATION_HIGH);
    Frames frames;
    QCOMPARE(c->AARQRequest(frames), int(DLMS_ERROR_CODE_OK));
    const auto ctos = c->GetCtoSChallenge();
    // The meter echoing our own challenge is refused (62056-5-3 Table 32).
    auto aare = cat(bytes("61 4A A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 "
                          "0E 88 02 07 80 89 07 60 85 74 05 08 02 02 AA 12 80 10"),
                    ctos);
    aare = cat(aare, bytes("BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 04 00 00 07"));
    QCOMPARE(c->ParseAAREResponse(ByteBuffer(aare)), int(DLMS_ERROR_CODE_AUTHENTICATION_FAILURE));
    // With a fresh challenge but an empty secret, pass 3 cannot be built.
    aare[42] ^= 0xFF;
    QCOMPARE(c->ParseAAREResponse(ByteBuffer(aare)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->GetApplicationAssociationRequest(frames), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    // frames still held the AARQ from above, so this also shows that a failed request empties its
    // output and leaves no old frame to be sent by mistake.
    QVERIFY(frames.empty());
  }

  void keepAlive() {
    auto c = newClient();
    associate(*c);
    Frames frames;
    QCOMPARE(c->GetKeepAlive(frames), int(DLMS_ERROR_CODE_OK));
    // The link is kept alive by a harmless GET of attribute 1, the logical name, of the current
    // association object 0.0.40.0.0.255.
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C0 01 C1 00 0F 00 00 28 00 00 FF 01 00")));
  }

  void profileInSegmentsAndBlocks() {
    // Two rows {date-time as octet-string(12), uint32}; the raw data come in two GET
    // blocks, the first of them in two HDLC segments.
    const auto value = bytes(
        "01 02 02 02 09 0C 07 E4 06 01 01 00 00 00 FF 80 00 00 06 00 00 00 01 "
        "02 02 09 0C 07 E4 06 01 01 00 1E 00 FF 80 00 00 06 00 00 00 02");
    // The value is 44 octets long and is cut after 20, one octet into the uint32 of the first row.
    // Neither block can be decoded alone, so the raw data have to be joined first.
    const std::vector<uint8_t> part1(value.begin(), value.begin() + 20);
    const std::vector<uint8_t> part2(value.begin() + 20, value.end());
    auto c = newClient();
    associate(*c);
    auto pg = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    auto& profile = static_cast<ProfileGeneric&>(*pg);
    Frames frames;
    QCOMPARE(c->Read(profile, 2, frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(frames[0]), hx(bytes("7E A0 1A 02 23 21 32 F6 72 E6 E6 00 C0 01 C1 00 07 01 00 63 "
                                     "01 00 FF 02 00 54 89 7E")));
    Meter m;
    // Behind the LLC header: last-block 00, block number 1, 00 for raw data and the length 0x14.
    // That makes 13 octets before the data, so the cut at 15 leaves two raw octets in the first
    // segment.
    const auto block1 = cat(bytes("E6 E7 00 C4 02 C1 00 00 00 00 01 00 14"), part1);
    const std::vector<uint8_t> seg1(block1.begin(), block1.begin() + 15);
    const std::vector<uint8_t> seg2(block1.begin() + 15, block1.end());
    ReplyData reply;
    // The segmented bit tells the client that the APDU goes on in the next frame, so an RR is due
    // before anything in it is interpreted.
    QCOMPARE(feed(*c, m.frame(hdlc::MakeI(1, 2), seg1, true), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetMoreData(), int(DLMS_MORE_DATA_FRAME));
    Frame next;
    QCOMPARE(c->ReceiverReady(reply, next), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(next), hx(bytes("7E A0 08 02 23 21 51 A3 81 7E")));  // RR, N(R) 2
    // An RR uses up no send number, so the meter's N(R) is still 2 while its own N(S) goes up.
    QCOMPARE(feed(*c, m.frame(hdlc::MakeI(2, 2), seg2), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetMoreData(), int(DLMS_MORE_DATA_BLOCK));
    QCOMPARE(c->ReceiverReady(reply, next), int(DLMS_ERROR_CODE_OK));
    // Control 74 is I(2,3). ReceiverReady() picks the frame from the reply's state: an RR inside a
    // segmented APDU, but a numbered GET-Request-Next once the block is whole. That request
    // advances our N(S).
    QCOMPARE(hx(next), hx(bytes("7E A0 14 02 23 21 74 7C 34 E6 E6 00 C0 02 C1 00 00 00 01 51 BE "
                                "7E")));  // GET-Request-Next for block 1
    // Last-block is now 01 and the number 2. The length, 24, is below 128 and fits the one-octet
    // form used here.
    auto block2 = cat(bytes("C4 02 C1 01 00 00 00 02 00"), {uint8_t(part2.size())});
    QCOMPARE(feed(*c, m.apdu(3, 3, cat(block2, part2)), reply), int(DLMS_ERROR_CODE_OK));
    QVERIFY(!reply.IsMoreData());
    QCOMPARE(reply.GetCommand(), DLMS_COMMAND_GET_RESPONSE);
    // The joined blocks are presented behind the header of an ordinary GET response. Code that
    // reads the reply therefore need not know whether the meter used blocks.
    QCOMPARE(hx(reply.GetData().Bytes()), hx(cat(bytes("C4 01 C1 00"), value)));
    QCOMPARE(Client::UpdateValue(profile, 2, reply.GetValue()), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(profile.GetBuffer().size()), 2);
    const Value& stamp = profile.GetBuffer()[1][0];
    // The meter sent an octet-string of 12 octets. UpdateValue() has turned it into a date-time
    // while filling the buffer, and 1E in the second row is minute 30.
    QCOMPARE(stamp.Type(), DLMS_DATA_TYPE_DATETIME);
    DateTime dt;
    QVERIFY(stamp.GetDateTime(dt));
    QCOMPARE(int(dt.Minute()), 30);
    QCOMPARE(profile.GetBuffer()[1][1].ToInt64(), int64_t(2));
  }

  void segmentsInOneChunk() {
    // Both segments of one block arrive together: one call takes them both.
    auto c = newClient();
    associate(*c);
    Meter m;
    const auto apdu = bytes("E6 E7 00 C4 02 C1 00 00 00 00 01 00 03 01 01 11");
    // The cut after 8 octets falls inside the four-octet block number, so the header can be read
    // only once both segments are joined.
    const std::vector<uint8_t> a(apdu.begin(), apdu.begin() + 8), b(apdu.begin() + 8, apdu.end());
    ReplyData reply;
    QCOMPARE(
        feed(*c, cat(m.frame(hdlc::MakeI(1, 2), a, true), m.frame(hdlc::MakeI(2, 2), b)), reply),
        int(DLMS_ERROR_CODE_OK));
    // The segment state has already been resolved within the call. What remains open is the next
    // block, since the last-block flag in this one is 00.
    QCOMPARE(reply.GetMoreData(), int(DLMS_MORE_DATA_BLOCK));
    QCOMPARE(reply.GetBlockNumber(), 1u);
  }

  void segmentOfALaterBlock() {
    // While a later block comes in segments both bits are set and an RR is asked for, so a
    // stopped read never cuts a block in half.
    auto c = newClient();
    associate(*c);
    Meter m;
    ReplyData reply;
    // The first block holds 01 02, the head of an array with two elements. The elements follow in
    // the second block.
    QCOMPARE(feed(*c, m.apdu(1, 2, bytes("C4 02 C1 00 00 00 00 01 00 02 01 02")), reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetMoreData(), int(DLMS_MORE_DATA_BLOCK));
    // The segment ends right after the last-block flag 01, before the block number. N(R) 3 stands
    // for a GET-Request-Next that this test does not build.
    QCOMPARE(feed(*c, m.frame(hdlc::MakeI(2, 3), bytes("E6 E7 00 C4 02 C1 01"), true), reply),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetMoreData(), int(DLMS_MORE_DATA_FRAME | DLMS_MORE_DATA_BLOCK));
    Frame next;
    QCOMPARE(c->ReceiverReady(reply, next), int(DLMS_ERROR_CODE_OK));
    // Index 6 is the control octet: flag, two octets of format, two of server address and one of
    // client address come before it. The meter's N(S) 2 has arrived, so the RR asks for 3.
    QCOMPARE(int(next[6]), int(hdlc::MakeRR(3)));
    QCOMPARE(feed(*c, m.frame(hdlc::MakeI(3, 3), bytes("00 00 00 02 00 04 11 01 11 02")), reply),
             int(DLMS_ERROR_CODE_OK));
    QVERIFY(!reply.IsMoreData());
    // 11 01 and 11 02 are two unsigned octets. With the array head from the first block they make
    // one complete value.
    QCOMPARE(int(reply.GetValue().Items().size()), 2);
  }

  void physicalAddressZero() {
    // The panel's "no address": server 1/0 in two octets, 02 01; its replies are valid.
    Client c;
    c.SetServerAddress(Client::GetServerAddress(1, 0));
    Meter m;
    // The simulated meter has to answer from the same station, or its UA would be refused for its
    // source address.
    m.self = hdlc::Address{1, 0, 2};
    Frames frames;
    ReplyData reply;
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(feed(c, m.frame(hdlc::kControlUa), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetFrameKind(), DLMS_COMMAND_UA);

    // Client 1 has the station numbers of server 1/0: its replies (03 <- 02 01) are not
    // echoes of our own frames (02 01 <- 03), which are still dropped.
    c.SetClientAddress(1);
    m.client = hdlc::Address::Client(1);
    QCOMPARE(c.SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    // The echo and the UA arrive in one buffer. The echo is passed over and the UA behind it taken
    // in a single call, which leaves nothing in the buffer.
    std::vector<uint8_t> rx = frames[0];
    const auto ua = m.frame(hdlc::kControlUa);
    rx.insert(rx.end(), ua.begin(), ua.end());
    reply.Clear();
    QCOMPARE(c.GetData(rx, reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetFrameKind(), DLMS_COMMAND_UA);
    QVERIFY(rx.empty());
  }

  void blockNumbersMustFollow() {
    auto c = newClient();
    associate(*c);
    Meter m;
    ReplyData reply;
    // The first block of a reply has to be number 1. A reply that starts with 2 has lost data, so
    // it is an error and not a partial result.
    QCOMPARE(feed(*c, m.apdu(1, 2, bytes("C4 02 C1 00 00 00 00 02 00 01 11")), reply),
             int(DLMS_ERROR_CODE_DATA_BLOCK_NUMBER_INVALID));
  }

  void readRowsSelectors() {
    auto c = newClient();
    associate(*c);
    auto pg = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    auto& profile = static_cast<ProfileGeneric&>(*pg);
    // One row is put into the buffer so that the check after the request can show that building a
    // row request empties the old rows.
    QCOMPARE(profile.SetValue(2, Value::Array({Value::Structure({Value::UInt8(1)})})),
             int(DLMS_ERROR_CODE_OK));
    Frames frames;
    // The arguments are the first entry and a count. The wire wants the last entry: 5 + 3 - 1 = 7.
    // Selector 02 is by entry, and columns 1 to 0 ask for all of them.
    QCOMPARE(c->ReadRowsByEntry(profile, 5, 3, frames), int(DLMS_ERROR_CODE_OK));
    QVERIFY(profile.GetBuffer().empty());
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C0 01 C1 00 07 01 00 63 01 00 FF 02 01 02 02 04 06 00 "
                                          "00 00 05 06 00 00 00 07 12 00 01 12 00 00")));
    // A count of 0 has to give to-entry 0, which stands for no upper limit. Plain 0 + 0 - 1 would
    // wrap to FF FF FF FF.
    QCOMPARE(c->ReadRowsByEntry(profile, 0, 0, frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C0 01 C1 00 07 01 00 63 01 00 FF 02 01 02 02 04 06 00 "
                                          "00 00 00 06 00 00 00 00 12 00 01 12 00 00")));

    // Without capture objects the clock 0.0.1.0.0.255 restricts; from 0 is 1970-01-01.
    const DateTime from = DateTime::FromUnixUtc(0);
    const DateTime to = DateTime::FromUnixUtc(1590969600);  // 2020-06-01 00:00 UTC
    // Selector 01 is by range: the restricting object {class 8, name, attribute 2, data index},
    // both ends as octet-strings of 12 and an empty list of columns. %1 is the logical name and %2
    // the data index, which are what the capture objects can change.
    const char* range =
        "C0 01 C1 00 07 01 00 63 01 00 FF 02 01 01 02 04 02 04 12 00 08 09 06 %1 0F 02 12 %2 09 "
        "0C 07 B2 01 01 FF 00 00 00 FF 80 00 00 09 0C 07 E4 06 01 FF 00 00 00 FF 80 00 00 01 00";
    QCOMPARE(c->ReadRowsByRange(profile, from, to, frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(apduOf(frames)),
             hx(bytes(QString(range).arg("00 00 01 00 00 FF", "00 00").toLatin1().constData())));
    // A clock time column first restricts by itself, with its data index.
    const auto captures = Value::Array(
        {Value::Structure({Value::UInt16(8), Value::OctetString(bytes("00 00 01 00 00 FF")),
                           Value::Int8(2), Value::UInt16(3)})});
    // Attribute 3 holds the capture objects. The 3 in the last field of the entry has to come back
    // as 00 03 in the request.
    QCOMPARE(profile.SetValue(3, captures), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ReadRowsByRange(profile, from, to, frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(apduOf(frames)),
             hx(bytes(QString(range).arg("00 00 01 00 00 FF", "00 03").toLatin1().constData())));
    // Another first column does not.
    const auto other = Value::Array(
        {Value::Structure({Value::UInt16(3), Value::OctetString(bytes("01 00 01 08 00 FF")),
                           Value::Int8(2), Value::UInt16(0)})});
    // The first column is now a register of class 3, which cannot be compared with a date. The
    // request goes back to the standard clock with data index 0 and does not keep the 3 from
    // before.
    QCOMPARE(profile.SetValue(3, other), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ReadRowsByRange(profile, from, to, frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(apduOf(frames)),
             hx(bytes(QString(range).arg("00 00 01 00 00 FF", "00 00").toLatin1().constData())));
  }

  void writeNormal() {
    auto c = newClient();
    associate(*c);
    auto clock = ObjectFactory::CreateObject(8, "0.0.1.0.0.255");
    Frames frames;
    QCOMPARE(c->Write(*clock, 2, Value(DateTime::FromUnixUtc(1590969600)), frames),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(frames.size()), 1);
    // Tag 19 is the date-time type, which is followed by its 12 octets without a length. Weekday
    // and hundredths are FF and the deviation is 80 00, all meaning not specified.
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C1 01 C1 00 08 00 00 01 00 00 FF 02 00 19 07 E4 06 01 "
                                          "FF 00 00 00 FF 80 00 00")));
    // Attribute numbers start at 1, so 0 is refused before anything is built.
    QCOMPARE(c->Write(*clock, 0, Value::UInt8(1), frames), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
  }

  void writeSteppedByBlocksAndSegments() {
    // The meter takes PDUs of 128 bytes: a 300-byte octet-string goes in three SET blocks,
    // each block above 110 bytes in two HDLC segments.
    auto c = newClient();
    // The last size field of this AARE is 00 80 instead of 04 00, which is what forces the SET
    // into blocks.
    associate(*c,
              "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00 "
              "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 00 80 00 07");
    std::vector<uint8_t> payload(300);
    // Since 7 is odd, the pattern runs through all 256 octet values before it repeats. A piece
    // that is shifted, lost or doubled would therefore show up in the comparison.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7);
    // A length of 300 needs the long form: 82 for two length octets, then 01 2C. The blocks cut
    // the encoded value, 304 octets with this header, and not the bare payload.
    const auto encoded = cat(bytes("09 82 01 2C"), payload);
    auto data = ObjectFactory::CreateObject(1, "0.0.96.1.254.255");
    Frames frames;
    QCOMPARE(c->Write(*data, 2, Value::OctetString(payload), frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(frames.size()), 5);

    struct Expect {
      uint8_t ns, nr;
      bool segmented;
      size_t info;
    };
    // N(S) steps per frame; the first frame of each block expects one more meter I-frame.
    const Expect expect[] = {{1, 1, true, 110},
                             {2, 1, false, 21},
                             {3, 2, true, 110},
                             {4, 2, false, 21},
                             {5, 3, false, 88}};
    for (int i = 0; i < 5; ++i) {
      size_t pos = 0;
      hdlc::Frame f;
      QCOMPARE(hdlc::DecodeFrame(frames[i].data(), frames[i].size(), pos, f), DLMS_ERROR_CODE_OK);
      QCOMPARE(int(hdlc::SendSequence(f.control)), int(expect[i].ns));
      QCOMPARE(int(hdlc::ReceiveSequence(f.control)), int(expect[i].nr));
      QCOMPARE(f.segmented, expect[i].segmented);
      QCOMPARE(f.info.size(), expect[i].info);
    }
    // The first block spends 19 octets on its header, which names the attribute, and has room for
    // 128 - 19 = 109. The second needs 9 and carries 119, so it ends at 228. The remaining 76 go
    // into the last block. In hex these lengths are 6D, 77 and 4C.
    const std::vector<uint8_t> raw1(encoded.begin(), encoded.begin() + 109);
    const std::vector<uint8_t> raw2(encoded.begin() + 109, encoded.begin() + 228);
    const std::vector<uint8_t> raw3(encoded.begin() + 228, encoded.end());
    QCOMPARE(hx(apduOf(frames, 0, 2)),
             hx(cat(bytes("C1 02 C1 00 01 00 00 60 01 FE FF 02 00 00 00 00 00 01 6D"), raw1)));
    QCOMPARE(hx(apduOf(frames, 2, 2)), hx(cat(bytes("C1 03 C1 00 00 00 00 02 77"), raw2)));
    QCOMPARE(hx(apduOf(frames, 4, 1)), hx(cat(bytes("C1 03 C1 01 00 00 00 03 4C"), raw3)));

    // Each segment is answered by an RR, each block by a SET response.
    Meter m;
    ReplyData reply;
    // IsMoreData() is false after each answer, since in a write it is the caller who goes on with
    // the next prepared frame. An RR carries no APDU, hence DLMS_COMMAND_NONE.
    auto step = [&](const std::vector<uint8_t>& in, DLMS_COMMAND command) {
      reply.Clear();
      QCOMPARE(feed(*c, in, reply), int(DLMS_ERROR_CODE_OK));
      QVERIFY(!reply.IsMoreData());
      QCOMPARE(reply.GetCommand(), command);
    };
    // The meter's N(R) follows our frames: RR 2 confirms frame 1 and asks for the second segment,
    // and I(1,3) confirms frame 2 together with block 1. Its own N(S) rises with I-frames and not
    // with RRs.
    step(m.frame(hdlc::MakeRR(2)), DLMS_COMMAND_NONE);
    step(m.apdu(1, 3, bytes("C5 02 C1 00 00 00 01")), DLMS_COMMAND_SET_RESPONSE);
    step(m.frame(hdlc::MakeRR(4)), DLMS_COMMAND_NONE);
    step(m.apdu(2, 5, bytes("C5 02 C1 00 00 00 02")), DLMS_COMMAND_SET_RESPONSE);
    step(m.apdu(3, 6, bytes("C5 03 C1 00 00 00 00 03")), DLMS_COMMAND_SET_RESPONSE);
    // The next request continues the sequence.
    QCOMPARE(c->Read(*data, 2, frames), int(DLMS_ERROR_CODE_OK));
    // The five frames used N(S) 1 to 5, so the next one is 6. The meter has sent I-frames 0 to 3,
    // so N(R) is 4.
    QCOMPARE(int(frames[0][6]), int(hdlc::MakeI(6, 4)));
  }

  void writeRefusedMidwayResynchronises() {
    // The meter refuses the first of three blocks: the frames of the others are never
    // sent, and the next request carries the N(S) the meter expects.
    auto c = newClient();
    associate(*c,
              "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00 "
              "BE 10 04 0E 08 00 06 5F 1F 04 00 00 7C 1F 00 40 00 07");
    auto data = ObjectFactory::CreateObject(1, "0.0.96.1.254.255");
    Frames frames;
    // The encoded value has 122 octets: 09 78 and the data. With PDUs of 64 the blocks carry 45,
    // 55 and 22 octets, and each fits a single frame.
    QCOMPARE(c->Write(*data, 2, Value::OctetString(std::vector<uint8_t>(120, 0x33)), frames),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(frames.size()), 3);
    Meter m;
    ReplyData reply;
    // Access result 03 arrives with N(R) 2: the meter has taken frame 1 and waits for number 2.
    QCOMPARE(feed(*c, m.apdu(1, 2, bytes("C5 03 C1 03 00 00 00 01")), reply),
             int(DLMS_ERROR_CODE_READ_WRITE_DENIED));
    QCOMPARE(c->Read(*data, 2, frames), int(DLMS_ERROR_CODE_OK));
    // Building the write had already numbered the frames up to 3. The send number falls back to
    // the meter's N(R), so the read goes out as 2. With 4 it would be out of sequence for the
    // meter.
    QCOMPARE(int(frames[0][6]), int(hdlc::MakeI(2, 2)));
  }

  void setResponseWithTunnelAnswer() {
    auto c = newClient();
    associate(*c);
    Meter m;
    ReplyData reply;
    const auto apdu = bytes("C5 01 C1 00 09 03 AA BB CC");
    // The result is 00, yet an octet-string of three follows it. The extra octets must not make
    // the reply malformed, and they stay in the data for the caller to read.
    QCOMPARE(feed(*c, m.apdu(1, 2, apdu), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetCommand(), DLMS_COMMAND_SET_RESPONSE);
    QCOMPARE(hx(reply.GetData().Bytes()), hx(apdu));
  }

  void method() {
    auto c = newClient();
    associate(*c);
    auto data = ObjectFactory::CreateObject(1, "0.0.96.1.254.255");
    Frames frames;
    // Any class takes a method; an empty value sends no parameter.
    QCOMPARE(c->Method(*data, 1, Value(), frames), int(DLMS_ERROR_CODE_OK));
    // The final 00 is the flag for an absent parameter. In the next case it is 01, followed by the
    // encoded value 0F 00, so a parameter of zero stays distinct from no parameter.
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C3 01 C1 00 01 00 00 60 01 FE FF 01 00")));
    QCOMPARE(c->Method(*data, 3, Value::Int8(0), frames), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(apduOf(frames)), hx(bytes("C3 01 C1 00 01 00 00 60 01 FE FF 03 01 0F 00")));
    // Methods are numbered from 1 like attributes. frames held the previous request and must come
    // back empty.
    QCOMPARE(c->Method(*data, 0, Value(), frames), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    QVERIFY(frames.empty());
  }

  void keyTransfer() {
    // RFC 3394 4.1: KEK 000102..0F wraps 00112233..FF to 1FA68B0A...CFE5.
    auto c = newClient();
    associate(*c);
    auto setup = ObjectFactory::CreateObject(64, "0.0.43.0.2.255");
    const auto kek = bytes("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    const auto key = bytes("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    Frames frames;
    QCOMPARE(
        c->GlobalKeyTransfer(*setup, kek, {{DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION, key}}, frames),
        int(DLMS_ERROR_CODE_OK));
    // Method 2 of class 64 takes an array of structures {enum, octet-string}. Here it has one
    // element: type 00 and the wrapped key, which is 8 octets longer than the 16 of the key
    // itself, hence 09 18.
    QCOMPARE(hx(frames[0]),
             hx(bytes("7E A0 3A 02 23 21 32 67 12 E6 E6 00 C3 01 C1 00 40 00 00 2B 00 02 FF 02 01 "
                      "01 01 02 02 16 00 09 18 1F A6 8B 0A 81 12 B4 47 AE F3 4B D8 FB 5A 7B 82 9D "
                      "3E 86 23 71 D2 CF E5 A4 03 7E")));
    // Three keys keep their order.
    QCOMPARE(c->GlobalKeyTransfer(*setup, kek,
                                  {{DLMS_GLOBAL_KEY_TYPE_KEK, key},
                                   {DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION, key},
                                   {DLMS_GLOBAL_KEY_TYPE_AUTHENTICATION, key}},
                                  frames),
             int(DLMS_ERROR_CODE_OK));
    const auto apdu = apduOf(frames);
    QCOMPARE(int(apdu[14]), 3);  // array of three {enum type, octet-string(24)}
    // The first key type is at index 18, behind 13 octets of request header, the array head 01 03,
    // the structure head 02 02 and the enum tag 16. An element is 2 + 2 + 2 + 24 = 30 octets long,
    // so the other types are at 48 and 78.
    QCOMPARE(int(apdu[18]), 3);
    QCOMPARE(int(apdu[18 + 30]), 0);
    QCOMPARE(int(apdu[18 + 60]), 2);

    // Each bad input has to be caught before anything is built, so the check covers the error code
    // and the empty output together.
    auto refused = [&](const std::vector<uint8_t>& k, const std::vector<GlobalKey>& keys) {
      Frames f;
      QCOMPARE(c->GlobalKeyTransfer(*setup, k, keys, f), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
      QVERIFY(f.empty());
    };
    // The three cases are an empty key list, a key encryption key of 3 octets and a key of 8
    // octets. The last is a single 64-bit block, while RFC 3394 wraps at least two.
    refused(kek, {});
    refused(bytes("00 01 02"), {{DLMS_GLOBAL_KEY_TYPE_KEK, key}});
    refused(kek, {{DLMS_GLOBAL_KEY_TYPE_KEK, bytes("00 11 22 33 44 55 66 77")}});
    // The logical name is that of the security setup object, but the class is 1. The class decides
    // whether a key transfer is possible.
    auto data = ObjectFactory::CreateObject(1, "0.0.43.0.2.255");
    Frames f;
    QCOMPARE(c->GlobalKeyTransfer(*data, kek, {{DLMS_GLOBAL_KEY_TYPE_KEK, key}}, f),
             int(DLMS_ERROR_CODE_INVALID_PARAMETER));
  }

  void replyErrors_data() {
    QTest::addColumn<std::vector<uint8_t>>("in");
    QTest::addColumn<int>("expected");
    Meter m;
    // The frames are I(1,2), the answer due after associate(). The meter's data access result is
    // handed on as the return code unchanged, so the expected values in these rows are the octets
    // of the answer.
    QTest::newRow("hardware fault") << m.apdu(1, 2, bytes("C4 01 C1 01 01")) << 1;
    QTest::newRow("undefined object") << m.apdu(1, 2, bytes("C4 01 C1 01 04")) << 4;
    QTest::newRow("inconsistent class") << m.apdu(1, 2, bytes("C4 01 C1 01 09")) << 9;
    QTest::newRow("unavailable object") << m.apdu(1, 2, bytes("C4 01 C1 01 0B")) << 11;
    QTest::newRow("set refused") << m.apdu(1, 2, bytes("C5 01 C1 03")) << 3;
    // In a block response the result comes after the block number: choice 01 announces an error
    // instead of raw data, and 0E is 14.
    QTest::newRow("block unavailable")
        << m.apdu(1, 2, bytes("C4 02 C1 01 00 00 00 01 01 0E")) << 14;
    QTest::newRow("action type unmatched") << m.apdu(1, 2, bytes("C7 01 C1 0C 00")) << 12;
    QTest::newRow("exception response")
        << m.apdu(1, 2, bytes("D8 01 02")) << int(DLMS_ERROR_CODE_EXCEPTION_RESPONSE);
    QTest::newRow("confirmed service error")
        << m.apdu(1, 2, bytes("0E 05 01 03")) << int(DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR);
    // An octet-string of five octets with a single one present. A positive result does not excuse
    // a value that ends early.
    QTest::newRow("malformed value")
        << m.apdu(1, 2, bytes("C4 01 C1 00 09 05 01")) << int(DLMS_ERROR_CODE_MALFORMED_DATA);
    QTest::newRow("DM") << m.frame(hdlc::kControlDm) << int(DLMS_ERROR_CODE_DISCONNECTED_MODE);
    // The first information octet of an FRMR is the control octet of the refused frame, here 32
    // for I(1,1).
    QTest::newRow("FRMR") << m.frame(hdlc::kControlFrmr, bytes("32 20 04"))
                          << int(DLMS_ERROR_CODE_UNACCEPTABLE_FRAME);
    QTest::newRow("RNR") << m.frame(hdlc::MakeRNR(2)) << int(DLMS_ERROR_CODE_REJECTED);
    // 0x59 is REJ with N(R) 2, written as a number here.
    QTest::newRow("REJ") << m.frame(0x59) << int(DLMS_ERROR_CODE_REJECTED);
    // The destination is our client, so the frame does concern us, but the physical address 0x12
    // is not that of the configured meter. That is an error, whereas a frame for another client is
    // passed over in robustness().
    hdlc::Address other{1, 0x12, 2};
    std::vector<uint8_t> wrongSource;
    hdlc::EncodeFrame(m.client, other, hdlc::MakeI(1, 2), nullptr, 0, false, wrongSource);
    QTest::newRow("other meter") << wrongSource << int(DLMS_ERROR_CODE_INVALID_ADDRESS);
    // Above the meter's transmit limit of 128 from its UA.
    QTest::newRow("frame too long")
        << m.apdu(1, 2, cat(bytes("C4 01 C1 00 09 81 80"), std::vector<uint8_t>(128)))
        << int(DLMS_ERROR_CODE_FRAME_TOO_LONG);
  }
  void replyErrors() {
    QFETCH(std::vector<uint8_t>, in);
    QFETCH(int, expected);
    // Each row starts with a fresh association, so sequence numbers or a disconnected state left
    // by one error cannot affect the next.
    auto c = newClient();
    associate(*c);
    ReplyData reply;
    QCOMPARE(feed(*c, in, reply), expected);
  }

  void apduAboveOurMaxPdu() {
    // 33 segments of 2030 bytes join to more than 0xFFFF: refused.
    auto c = newClient();
    Meter m;
    Frames frames;
    ReplyData reply;
    QCOMPARE(c->SNRMRequest(frames), int(DLMS_ERROR_CODE_OK));
    std::vector<uint8_t> ua;
    hdlc::LinkParameters p;
    // The UA has to allow 2030 octets per frame. With the usual 128 the first chunk would be
    // refused as too long a frame, and the limit on the joined APDU would not be reached.
    p.maxInfoTx = p.maxInfoRx = 2030;
    hdlc::EncodeParameters(p, ua);
    QCOMPARE(feed(*c, m.frame(hdlc::kControlUa, ua), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
    const std::vector<uint8_t> chunk(2030, 0x11);
    int rc = DLMS_ERROR_CODE_OK;
    // 32 segments make 64960 octets and still fit, the 33rd makes 66990. N(S) has three bits, so i
    // counts on modulo 8. The loop ends at the first error, and rc then shows which one it was.
    for (uint8_t i = 0; i < 33 && rc == DLMS_ERROR_CODE_OK; ++i)
      rc = feed(*c, m.frame(hdlc::MakeI(i, 0), chunk, true), reply);
    QCOMPARE(rc, int(DLMS_ERROR_CODE_PDU_TOO_LONG));
  }

  void robustness() {
    auto c = newClient();
    associate(*c);
    Meter m;
    auto reg = ObjectFactory::CreateObject(3, "1.0.1.8.0.255");
    Frames frames;
    QCOMPARE(c->Read(*reg, 2, frames), int(DLMS_ERROR_CODE_OK));
    // 12 is the tag of a 16-bit unsigned value and 00 2A is 42. The later answers count up to 43
    // and 44, so a value left over from an earlier step would be noticed.
    const auto answer = m.apdu(1, 2, bytes("C4 01 C1 00 12 00 2A"));
    ReplyData reply;

    // The adapter's echo alone: nothing for us yet.
    std::vector<uint8_t> rx = frames[0];
    // DLMS_ERROR_CODE_FALSE means that no answer is there yet and the caller should go on reading.
    // It is not a failure, although the echo has been taken out of the buffer.
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_FALSE));
    QVERIFY(rx.empty());

    // Echo, junk and the answer in one chunk, then the same answer once more (a repeat
    // answered twice) is dropped as a duplicate.
    rx = cat(cat(frames[0], bytes("00 FF 13")), answer);
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetValue().ToInt64(), int64_t(42));
    reply.Clear();
    // N(S) 1 has been taken already and 2 is expected. The repeat gives no error, so the caller
    // just keeps waiting.
    QCOMPARE(feed(*c, answer, reply), int(DLMS_ERROR_CODE_FALSE));

    // Byte by byte: -1 until the last byte, which keeps everything before it.
    QCOMPARE(c->Read(*reg, 2, frames), int(DLMS_ERROR_CODE_OK));
    const auto answer2 = m.apdu(2, 3, bytes("C4 01 C1 00 12 00 2B"));
    rx.clear();
    // The loop leaves out the closing flag. Until it arrives the incomplete frame has to stay in
    // rx, because later octets are appended to it.
    for (size_t i = 0; i + 1 < answer2.size(); ++i) {
      rx.push_back(answer2[i]);
      QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_FALSE));
    }
    rx.push_back(answer2.back());
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetValue().ToInt64(), int64_t(43));
    QVERIFY(rx.empty());

    // A damaged frame is dropped; the good one behind it is taken.
    QCOMPARE(c->Read(*reg, 2, frames), int(DLMS_ERROR_CODE_OK));
    const auto answer3 = m.apdu(3, 4, bytes("C4 01 C1 00 12 00 2C"));
    auto damaged = answer3;
    // The closing flag and the two octets of the check sequence take the last three places, so
    // this changes the last octet of the value. The frame keeps its length and header and fails on
    // its final check sequence.
    damaged[damaged.size() - 4] ^= 0x55;
    reply.Clear();
    rx = damaged;
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_FALSE));
    // The damaged frame has not moved the expected N(S), so the intact copy with the same number 3
    // is new to the client and not a repeat.
    rx = cat(damaged, answer3);
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetValue().ToInt64(), int64_t(44));

    // A frame for another client on the bus is no concern of ours.
    hdlc::Address otherClient = hdlc::Address::Client(0x20);
    std::vector<uint8_t> foreign;
    // The frame is intact and comes from our own meter. Its destination, client 0x20, is what
    // makes the client pass over it.
    hdlc::EncodeFrame(otherClient, m.self, hdlc::MakeI(0, 0), nullptr, 0, false, foreign);
    rx = foreign;
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_FALSE));
  }

  void answersToEarlierFramesAreDropped() {
    // Our read N(S) 1 ran out of repeats and the next one, N(S) 2, is on the line: answers
    // that acknowledge N(S) 1 are late and dropped, the first of them still taken in turn.
    auto c = newClient();
    associate(*c);
    Meter m;
    auto reg = ObjectFactory::CreateObject(3, "1.0.1.8.0.255");
    Frames first, second;
    QCOMPARE(c->Read(*reg, 2, first), int(DLMS_ERROR_CODE_OK));
    // NoteSent() tells the client which frame is really on the line. With that it can compare the
    // N(R) of an answer with the frame it is waiting for, which building a request alone does not
    // establish.
    c->NoteSent(first[0]);
    QCOMPARE(c->Read(*reg, 2, second), int(DLMS_ERROR_CODE_OK));
    c->NoteSent(second[0]);
    ReplyData reply;
    const auto late = m.apdu(1, 2, bytes("C4 01 C1 00 12 00 2A"));
    // N(R) 2 confirms frame 1 while frame 2 is waiting. The first copy still moves the expected
    // N(S) to 2, or the real answer I(2,3) would be out of turn. The second copy is then a plain
    // repeat.
    QCOMPARE(feed(*c, late, reply), int(DLMS_ERROR_CODE_FALSE));
    QCOMPARE(feed(*c, late, reply), int(DLMS_ERROR_CODE_FALSE));
    // Reading the count also resets it, so each check in this test covers what was dropped since
    // the one before.
    QCOMPARE(c->TakeDroppedAnswers(), 2);
    QCOMPARE(feed(*c, m.apdu(2, 3, bytes("C4 01 C1 00 12 00 2B")), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reply.GetValue().ToInt64(), int64_t(43));
    QCOMPARE(c->TakeDroppedAnswers(), 0);
    // An RR for an earlier frame and an FRMR of a frame no longer on the line are dropped; an
    // FRMR of our last frame is the meter's refusal of it.
    reply.Clear();
    QCOMPARE(feed(*c, m.frame(hdlc::MakeRR(2)), reply), int(DLMS_ERROR_CODE_FALSE));
    // The control octets are copied from the two requests: 32 for the earlier frame and 34 for the
    // one on the line. This octet alone decides whether an FRMR is stale or a refusal, since the
    // rest of the two FRMRs is identical.
    QCOMPARE(feed(*c, m.frame(hdlc::kControlFrmr, {first[0][6], 0x44, 0x01}), reply),
             int(DLMS_ERROR_CODE_FALSE));
    QCOMPARE(c->TakeDroppedAnswers(), 2);
    QCOMPARE(feed(*c, m.frame(hdlc::kControlFrmr, {second[0][6], 0x44, 0x01}), reply),
             int(DLMS_ERROR_CODE_UNACCEPTABLE_FRAME));
    // Both answers of the meter are acknowledged by the next request.
    QCOMPARE(c->Read(*reg, 2, first), int(DLMS_ERROR_CODE_OK));
    // N(R) 3 confirms the meter's frames 1 and 2. The late answer was withheld from the caller but
    // is still acknowledged, so the meter need not repeat it.
    QCOMPARE(int(first[0][6]), int(hdlc::MakeI(3, 3)));
    // After an SNRM only its UA (or DM) answers: an I-frame or RR of the association before,
    // whatever its N(R), is dropped and counted, and the UA that follows is taken.
    Frames snrm;
    QCOMPARE(c->SNRMRequest(snrm), int(DLMS_ERROR_CODE_OK));
    c->NoteSent(snrm[0]);
    QCOMPARE(feed(*c, m.apdu(3, 4, bytes("C4 01 C1 00 12 00 2C")), reply),
             int(DLMS_ERROR_CODE_FALSE));
    QCOMPARE(feed(*c, m.frame(hdlc::MakeRR(4)), reply), int(DLMS_ERROR_CODE_FALSE));
    QCOMPARE(c->TakeDroppedAnswers(), 2);
    reply.Clear();
    QCOMPARE(feed(*c, m.frame(hdlc::kControlUa), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->ParseUAResponse(reply), int(DLMS_ERROR_CODE_OK));
    // From the AARQ on, a UA answers an SNRM repeated before it, and the new association's
    // N(R) counts: its first answer is taken.
    Frames aarq;
    QCOMPARE(c->AARQRequest(aarq), int(DLMS_ERROR_CODE_OK));
    // Noting the AARQ as sent ends the wait for a UA. From here a UA is counted as a dropped
    // answer, while before it was the one frame accepted.
    c->NoteSent(aarq[0]);
    reply.Clear();
    QCOMPARE(feed(*c, m.frame(hdlc::kControlUa), reply), int(DLMS_ERROR_CODE_FALSE));
    QCOMPARE(c->TakeDroppedAnswers(), 1);
    // N(S) 0 and N(R) 1 belong to the new association, where both counters began again at 0. The
    // payload is a simple GET response, as the test is about taking the frame in turn and not
    // about the AARE.
    QCOMPARE(feed(*c, m.apdu(0, 1, bytes("C4 01 C1 00 12 00 2D")), reply), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(c->TakeDroppedAnswers(), 0);
  }

  void getDataOverBufferPosition() {
    // The buffer form moves the read position over what was taken.
    auto c = newClient();
    associate(*c);
    Meter m;
    const auto answer = m.apdu(1, 2, bytes("C4 01 C1 00 11 07"));
    ByteBuffer rx(cat(answer, bytes("7E A0")));
    ReplyData reply;
    QCOMPARE(c->GetData(rx, reply), int(DLMS_ERROR_CODE_OK));
    // The two octets 7E A0 behind the answer may be the start of another frame. The position stops
    // in front of them, so they are still there for the next call.
    QCOMPARE(rx.Position(), answer.size());
    QCOMPARE(reply.GetValue().ToInt64(), int64_t(7));
  }

  void receiverReadyWithoutMoreData() {
    Client c;
    Frame f;
    // This form takes the state directly instead of a ReplyData. With nothing outstanding there is
    // neither an RR nor a block request to build, so the frame stays empty.
    QCOMPARE(c.ReceiverReady(DLMS_MORE_DATA_NONE, f), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    QVERIFY(f.empty());
  }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClient)
#include "test_client.moc"
