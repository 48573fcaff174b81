// HDLC framing against the published examples of IEC 62056-46 and the robustness cases
// a real adapter produces (echoes, junk, split reads, a 7E inside the check sequence).
#include <QtTest>

#include <random>

#include "cosem/bytebuffer.h"
#include "cosem/hdlc.h"

using namespace cosem;
using namespace cosem::hdlc;

namespace {

std::vector<uint8_t> bytes(const char* hex) { return FromHex(hex); }
// The octets are compared as hex text so that a failed QCOMPARE prints both frames readably. This
// relies on ToHex giving upper-case pairs separated by single spaces, as the expected strings are
// written.
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v)); }

// Length 0A counts the octets between the flags: 2 format, 4 destination, 1 source, 1 control and
// 2 check, which makes 10 of the 12 octets here.
const char* kSnrm = "7E A0 0A 00 02 00 23 21 93 18 71 7E";
// Group length 0x14 is 20: two entries of 4 octets (id, length, two value octets) and two of 6
// (id, length, four value octets).
const char* kUaInfo = "81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 00 00 01";
const char* kUa =
    "7E A0 23 21 00 02 00 23 73 F6 C5 81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 "
    "00 00 01 CE 6A 7E";

// Each address octet carries seven bits above an end bit, so this one goes out as 00 02 00 23:
// only the last octet is odd, 0x11 * 2 + 1 = 0x23.
Address meter() { return Address{1, 0x11, 4}; }  // upper 1, lower 0x11 in four octets
Address client() { return Address::Client(0x10); }

std::vector<uint8_t> frame(const Address& dst, const Address& src, uint8_t control,
                           const std::vector<uint8_t>& info, bool segmented = false) {
  std::vector<uint8_t> out;
  // QCOMPARE cannot be used in this helper because it returns without a value on failure. qFatal
  // ends the whole run instead, so tests of refused input must call EncodeFrame directly.
  if (EncodeFrame(dst, src, control, info.data(), info.size(), segmented, out) != DLMS_ERROR_CODE_OK)
    qFatal("frame did not encode");
  return out;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<uint8_t>)

class TestHdlc : public QObject {
  Q_OBJECT

 private slots:
  void crcCheckValue() {
    const std::vector<uint8_t> v = bytes("313233343536373839");  // "123456789"
    // 0x906E is the well-known check value of the CRC-16/X-25 variant for the digits 1 to 9, so a
    // wrong polynomial, bit order or final inversion shows up here before any frame test.
    QCOMPARE(Crc16(v.data(), v.size()), uint16_t(0x906E));
  }

  void goldenFramesBothWays() {
    // SNRM without information field: a single check sequence.
    QCOMPARE(hx(frame(meter(), client(), kControlSnrm, {})), hx(bytes(kSnrm)));
    // UA with the default parameters, as the meter sends it.
    std::vector<uint8_t> info;
    EncodeParameters(LinkParameters{}, info);
    QCOMPARE(hx(info), hx(bytes(kUaInfo)));
    QCOMPARE(hx(frame(client(), meter(), kControlUa, info)), hx(bytes(kUa)));

    const std::vector<uint8_t> ua = bytes(kUa);
    size_t pos = 0;
    Frame f;
    QCOMPARE(DecodeFrame(ua.data(), ua.size(), pos, f), DLMS_ERROR_CODE_OK);
    // After a lone frame the position stands past the closing flag, so a caller may discard
    // everything before it.
    QCOMPARE(pos, ua.size());
    QCOMPARE(f.Kind(), FrameKind::UA);
    QVERIFY(f.destination == client());
    QVERIFY(f.source == meter());
    // The size needs its own check because address equality ignores it, as
    // clientAddressesAndStations shows.
    QCOMPARE(f.source.size, uint8_t(4));
    QCOMPARE(hx(f.info), hx(bytes(kUaInfo)));
    LinkParameters p;
    QCOMPARE(ParseParameters(f.info.data(), f.info.size(), p), DLMS_ERROR_CODE_OK);
    QVERIFY(p == LinkParameters{});

    const std::vector<uint8_t> snrm = bytes(kSnrm);
    pos = 0;
    QCOMPARE(DecodeFrame(snrm.data(), snrm.size(), pos, f), DLMS_ERROR_CODE_OK);
    QCOMPARE(f.Kind(), FrameKind::SNRM);
    // f still holds the 23 information octets of the UA at this point, so this also proves that
    // decoding replaces the old field instead of keeping it.
    QVERIFY(f.info.empty());
    QVERIFY(f.destination == meter());
  }

  void serverAddress_data() {
    QTest::addColumn<uint>("physical");
    // The logical device sits above the physical address, shifted by 7 bits while the physical one
    // fits in 7 and by 14 bits otherwise: 0x80 + 100 = 0xE4, but 0x4000 + 128 = 0x4080.
    QTest::addColumn<uint>("combined");
    QTest::addColumn<QString>("octets");
    QTest::newRow("no address") << 0u << 0x80u << "02 01";
    QTest::newRow("100") << 100u << 0xE4u << "02 C9";
    QTest::newRow("127") << 127u << 0xFFu << "02 FF";
    QTest::newRow("128") << 128u << 0x4080u << "00 02 02 01";
    // 5000 splits into 39 * 128 + 8. The high part becomes 39 * 2 = 0x4E and the last octet 8 * 2
    // + 1 = 0x11.
    QTest::newRow("5000") << 5000u << (0x4000u + 5000u) << "00 02 4E 11";
    QTest::newRow("0x3FFF") << 0x3FFFu << 0x7FFFu << "00 02 FE FF";
  }

  void serverAddress() {
    QFETCH(uint, physical);
    QFETCH(uint, combined);
    QFETCH(QString, octets);
    uint32_t address = 0;
    // Size 0 lets the function choose the length itself: physical addresses up to 127 give two
    // octets in all, larger ones four.
    QCOMPARE(GetServerAddress(1, physical, 0, address), DLMS_ERROR_CODE_OK);
    QCOMPARE(uint(address), combined);
    Address a;
    QCOMPARE(Address::Server(address, 0, a), DLMS_ERROR_CODE_OK);
    std::vector<uint8_t> out;
    QCOMPARE(EncodeAddress(a, out), DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(out), octets);
    size_t pos = 0;
    Address back;
    QVERIFY(DecodeAddress(out.data(), out.size(), pos, back));
    QCOMPARE(pos, out.size());
    QCOMPARE(uint(back.upper), 1u);
    QCOMPARE(uint(back.lower), physical);
  }

  void addressRefusals() {
    uint32_t address = 0;
    // 0x4000 is one more than the 14 bits a physical address can have. The next two calls fail
    // because 200 does not fit the 7 bits of a two-octet address and because 3 is not a valid
    // size.
    QCOMPARE(GetServerAddress(1, 0x4000, 0, address), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(GetServerAddress(1, 200, 2, address), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(GetServerAddress(1, 5, 3, address), DLMS_ERROR_CODE_INVALID_PARAMETER);
    // An explicit size of 4 forces the 14-bit shift even for a small physical address that would
    // fit in two octets.
    QCOMPARE(GetServerAddress(1, 5, 4, address), DLMS_ERROR_CODE_OK);
    QCOMPARE(address, uint32_t((1 << 14) | 5));
    Address a;
    // 0x4000 is already a combined value with upper 1 in the 14-bit layout, so it cannot be
    // squeezed into two octets.
    QCOMPARE(Address::Server(0x4000, 2, a), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(Address::Server(1, 0, a), DLMS_ERROR_CODE_OK);  // a logical device alone
    QCOMPARE(int(a.size), 1);
    QCOMPARE(int(a.upper), 1);
    std::vector<uint8_t> out;
    // A one-octet address has 7 usable bits, so 0x80 is the first value that does not fit.
    QCOMPARE(EncodeAddress(Address{0x80, 0, 1}, out), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QVERIFY(out.empty());
    out = {0xAA};  // a refused frame leaves what the buffer held
    QCOMPARE(EncodeFrame(Address{1, 0, 3}, client(), kControlSnrm, nullptr, 0, false, out),
             DLMS_ERROR_CODE_INVALID_PARAMETER);
    // Here the destination is valid and only the source is refused, so the buffer must stay
    // untouched even when the fault lies in a later part of the frame.
    QCOMPARE(EncodeFrame(meter(), Address{0x80, 0, 1}, kControlSnrm, nullptr, 0, false, out),
             DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(out, std::vector<uint8_t>{0xAA});
    // Three octets is no valid address length; five never end.
    const std::vector<uint8_t> three = bytes("02 02 03"), five = bytes("02 02 02 02 03");
    size_t pos = 0;
    // The end bit is set in the third octet of the first sample and the fifth of the second. Both
    // are refused and the position stays where it was.
    QVERIFY(!DecodeAddress(three.data(), three.size(), pos, a));
    QVERIFY(!DecodeAddress(five.data(), five.size(), pos, a));
    QCOMPARE(pos, size_t(0));
  }

  void clientAddressesAndStations() {
    // A client address is one octet, the number shifted left with the end bit set: 16 * 2 + 1 =
    // 0x21.
    for (auto [sap, octet] : {std::pair<int, int>{16, 0x21}, {32, 0x41}, {48, 0x61}}) {
      std::vector<uint8_t> out;
      QCOMPARE(EncodeAddress(Address::Client(uint8_t(sap)), out), DLMS_ERROR_CODE_OK);
      QCOMPARE(out, std::vector<uint8_t>{uint8_t(octet)});
    }
    // The same station in either encoding size; a physical 0 is a real station.
    QVERIFY((Address{1, 5, 2}) == (Address{1, 5, 4}));
    QVERIFY((Address{1, 0, 2}) != (Address{1, 5, 2}));
    QVERIFY(!(Address{1, 0, 2}).IsBroadcastOrNone());
    // All ones is the broadcast address, and its value depends on the size: 0x7F in the two-octet
    // form, 0x3FFF in the four-octet form. An upper address of 0 counts as none, whatever the
    // lower part says.
    QVERIFY((Address{0x7F, 0, 2}).IsBroadcastOrNone());
    QVERIFY((Address{0x3FFF, 0, 4}).IsBroadcastOrNone());
    QVERIFY((Address{0, 5, 2}).IsBroadcastOrNone());
  }

  void controlField() {
    QCOMPARE(MakeI(0, 0), uint8_t(0x10));
    // The receive number takes the top three bits, then the poll bit 0x10, then the send number
    // above a clear lowest bit: 0x20 + 0x10 + 0x02 = 0x32.
    QCOMPARE(MakeI(1, 1), uint8_t(0x32));
    QCOMPARE(MakeI(7, 7), uint8_t(0xFE));
    QCOMPARE(MakeRR(1), uint8_t(0x31));
    // For RR and RNR only the receive number varies: 2 * 32 + 0x10 + 0x05 = 0x55.
    QCOMPARE(MakeRNR(2), uint8_t(0x55));
    QCOMPARE(SendSequence(0xFE), uint8_t(7));
    QCOMPARE(ReceiveSequence(0x32), uint8_t(1));
    QCOMPARE(KindOf(0x10), FrameKind::I);
    QCOMPARE(KindOf(0x51), FrameKind::RR);
    QCOMPARE(KindOf(0x15), FrameKind::RNR);
    QCOMPARE(KindOf(0x93), FrameKind::SNRM);
    QCOMPARE(KindOf(0x83), FrameKind::SNRM);  // poll bit clear
    QCOMPARE(KindOf(0x53), FrameKind::DISC);
    QCOMPARE(KindOf(0x73), FrameKind::UA);
    QCOMPARE(KindOf(0x1F), FrameKind::DM);
    QCOMPARE(KindOf(0x97), FrameKind::FRMR);
    QCOMPARE(KindOf(0x13), FrameKind::UI);
    QCOMPARE(KindOf(0x0B), FrameKind::Unknown);
  }

  void parameters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("wtx");
    QTest::addColumn<int>("wrx");
    QTest::newRow("empty is all defaults") << "" << 128 << 128 << 1 << 1;
    QTest::newRow("one-byte values") << "81 80 06 05 01 6E 06 01 80" << 110 << 128 << 1 << 1;
    // A value of zero leaves the default of 128 in place and is not an error.
    QTest::newRow("zero keeps default") << "81 80 04 05 02 00 00" << 128 << 128 << 1 << 1;
    // 0x0FA0 is 4000 and is cut to 2030, while 0x07EE is exactly 2030 and passes unchanged.
    QTest::newRow("above 2030 capped") << "81 80 08 05 02 0F A0 06 02 07 EE" << 2030 << 2030 << 1
                                       << 1;
    QTest::newRow("windows capped at 7") << "81 80 0C 07 04 00 00 00 09 08 04 00 00 00 03" << 128
                                         << 128 << 7 << 3;
    // The entry 0A is stepped over by its own length octet, so the 05 entry behind it is still
    // read as 0x40 = 64.
    QTest::newRow("unknown id skipped") << "81 80 07 0A 02 12 34 05 01 40" << 64 << 128 << 1 << 1;
    QTest::newRow("bytes after group ignored") << "81 80 03 06 01 50 99" << 128 << 80 << 1 << 1;
  }

  void parameters() {
    QFETCH(QString, field);
    QFETCH(int, tx);
    QFETCH(int, rx);
    QFETCH(int, wtx);
    QFETCH(int, wrx);
    const std::vector<uint8_t> f = FromHex(field.toStdString());
    LinkParameters p;
    // Parsing starts from the defaults, not from what the caller passed in: rows that don't
    // mention the transmit size must still give 128 here, not 1.
    p.maxInfoTx = 1;  // overwritten on success
    QCOMPARE(ParseParameters(f.data(), f.size(), p), DLMS_ERROR_CODE_OK);
    QCOMPARE(int(p.maxInfoTx), tx);
    QCOMPARE(int(p.maxInfoRx), rx);
    QCOMPARE(int(p.windowTx), wtx);
    QCOMPARE(int(p.windowRx), wrx);
  }

  void parameterRefusals_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("wrong format id") << "82 80 00";
    QTest::newRow("wrong group id") << "81 81 00";
    QTest::newRow("group longer than field") << "81 80 05 05 01 80";
    // The entry announces two value octets but the group ends after one.
    QTest::newRow("value runs past group") << "81 80 03 05 02 00";
    // The value is numerically 128, yet an entry of more than four octets is refused for its
    // length alone.
    QTest::newRow("five-byte value") << "81 80 07 05 05 00 00 00 00 80";
    QTest::newRow("lone id") << "81 80 01 05";
    QTest::newRow("two bytes") << "81 80";
  }

  void parameterRefusals() {
    QFETCH(QString, field);
    const std::vector<uint8_t> f = FromHex(field.toStdString());
    LinkParameters p;
    p.maxInfoTx = 77;
    QCOMPARE(ParseParameters(f.data(), f.size(), p), DLMS_ERROR_CODE_MALFORMED_DATA);
    // A refused field leaves the caller's parameters as they were, so a half-read group can't leak
    // into them.
    QCOMPARE(int(p.maxInfoTx), 77);
  }

  void negotiation() {
    // The client proposes 110/110; the meter can send 128 and receive 64.
    LinkParameters proposal{110, 110, 1, 1}, own{128, 64, 1, 1};
    // The result is seen from the meter's side and each size is the smaller of the two limits:
    // min(128, 110) = 110 to send and min(64, 110) = 64 to receive.
    const LinkParameters r = Negotiate(proposal, own);
    QCOMPARE(int(r.maxInfoTx), 110);  // the meter sends no more than the client takes
    QCOMPARE(int(r.maxInfoRx), 64);
    QCOMPARE(int(r.windowTx), 1);
  }

  void segmentationBitAndLengths() {
    const std::vector<uint8_t> info(100, 0x55);
    const std::vector<uint8_t> f = frame(meter(), client(), MakeI(0, 0), info, true);
    // 0xA0 is the format type and 0x08 the segmentation bit. The frame length is 112, so the upper
    // length bits that share this octet are zero.
    QCOMPARE(int(f[1]), 0xA8);
    QCOMPARE(size_t(f[2]), f.size() - 2);
    size_t pos = 0;
    Frame d;
    QCOMPARE(DecodeFrame(f.data(), f.size(), pos, d), DLMS_ERROR_CODE_OK);
    QVERIFY(d.segmented);
    QCOMPARE(d.info, info);
    // The 11-bit length field: the largest information field still fits, one more does not.
    std::vector<uint8_t> out;
    const std::vector<uint8_t> big(kMaxFrameLength - 12, 1);  // 12 = format, 4+1 address octets, control, HCS, FCS
    QCOMPARE(EncodeFrame(meter(), client(), 0x10, big.data(), big.size(), false, out),
             DLMS_ERROR_CODE_OK);
    QCOMPARE(out.size(), kMaxFrameLength + 2);
    pos = 0;
    // The fifth argument is the largest information field accepted, so it is raised to the size of
    // this one.
    QCOMPARE(DecodeFrame(out.data(), out.size(), pos, d, big.size()), DLMS_ERROR_CODE_OK);
    const std::vector<uint8_t> tooBig(kMaxFrameLength - 11, 1);
    // The buffer still holds the frame encoded above. It has to be emptied first for the check
    // below to prove that nothing was written.
    out.clear();
    QCOMPARE(EncodeFrame(meter(), client(), 0x10, tooBig.data(), tooBig.size(), false, out),
             DLMS_ERROR_CODE_INVALID_PARAMETER);
    QVERIFY(out.empty());
  }

  // An adapter echo and the reply in one chunk, behind line noise.
  void junkEchoAndReplyInOneChunk() {
    // The noise holds a false start, 7E 13, whose second octet is no format type 3, and then idle
    // flags. The real frame must be found behind all of them.
    std::vector<uint8_t> rx = bytes("00 FF 7E 13 7E 7E");
    const std::vector<uint8_t> request = frame(meter(), client(), MakeI(0, 0), bytes("E6 E6 00 C0 01"));
    const std::vector<uint8_t> reply = frame(client(), meter(), MakeI(0, 1), bytes("E6 E7 00 C4 01"));
    rx.insert(rx.end(), request.begin(), request.end());
    rx.insert(rx.end(), reply.begin(), reply.end());
    size_t pos = 0, dropped = 0;
    Frame f;
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f, kMaxInfoLength, &dropped), DLMS_ERROR_CODE_OK);
    // The request is addressed to the meter and the reply comes from it, which is how a caller
    // tells its own echo from an answer.
    QVERIFY(IsEcho(f, meter()));
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f, kMaxInfoLength, &dropped), DLMS_ERROR_CODE_OK);
    QVERIFY(!IsEcho(f, meter()));
    QCOMPARE(hx(f.info), QString("E6 E7 00 C4 01"));
    QCOMPARE(pos, rx.size());
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f), DLMS_ERROR_CODE_FALSE);
    // Only frames that fail a check count as dropped. Plain junk and idle flags do not.
    QCOMPARE(dropped, size_t(0));
  }

  void sharedFlagBetweenFrames() {
    std::vector<uint8_t> a = frame(client(), meter(), MakeRR(1), {});
    const std::vector<uint8_t> b = frame(client(), meter(), MakeI(1, 1), bytes("01 02"));
    a.insert(a.end(), b.begin() + 1, b.end());  // one flag closes a and opens b
    size_t pos = 0;
    Frame f;
    QCOMPARE(DecodeFrame(a.data(), a.size(), pos, f), DLMS_ERROR_CODE_OK);
    QCOMPARE(f.Kind(), FrameKind::RR);
    // This call can succeed only if the flag that closed the first frame still serves as the
    // opening flag of the second.
    QCOMPARE(DecodeFrame(a.data(), a.size(), pos, f), DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(f.info), QString("01 02"));
  }

  void flagByteInsideCheckSequenceAndData() {
    // Find an information field whose FCS holds a 7E; the length field still delimits it.
    std::vector<uint8_t> f;
    for (int i = 0; i < 65536; ++i) {
      // The field also begins and ends with 7E, so a decoder that looked for the next flag instead
      // of trusting the length would cut the frame short.
      f = frame(client(), meter(), MakeI(0, 1), {0x7E, uint8_t(i >> 8), uint8_t(i), 0x7E});
      if (f[f.size() - 3] == kFlag || f[f.size() - 2] == kFlag) break;
    }
    // The loop may also end without a hit, and then the rest of the test would prove nothing.
    QVERIFY(f[f.size() - 3] == kFlag || f[f.size() - 2] == kFlag);
    size_t pos = 0;
    Frame d;
    QCOMPARE(DecodeFrame(f.data(), f.size(), pos, d), DLMS_ERROR_CODE_OK);
    QCOMPARE(pos, f.size());
    QCOMPARE(int(d.info.front()), 0x7E);
  }

  void badCheckSequencesAreDroppedAndResynchronised_data() {
    QTest::addColumn<int>("corruptAt");  // index from the end of the bad frame
    QTest::newRow("FCS") << 2;
    QTest::newRow("information") << 5;
    QTest::newRow("closing flag") << 1;
    // The two-octet source puts the control octet at index 6 and the HCS at 7 and 8, so -9 hits
    // its second octet: 9 - 1 = 8.
    QTest::newRow("HCS") << -9;  // counted from the start: 7E A0 L 21 02 23 10 HCS
  }

  void badCheckSequencesAreDroppedAndResynchronised() {
    QFETCH(int, corruptAt);
    std::vector<uint8_t> bad = frame(client(), Address{1, 0x11, 2}, MakeI(0, 1), bytes("E6 E7 00 C4 01 C1 00"));
    if (corruptAt > 0) bad[bad.size() - size_t(corruptAt)] ^= 0x01;
    else bad[size_t(-corruptAt) - 1] ^= 0x01;
    const std::vector<uint8_t> good = frame(client(), Address{1, 0x11, 2}, MakeI(1, 1), bytes("C4 02"));
    std::vector<uint8_t> rx = bad;
    rx.insert(rx.end(), good.begin(), good.end());
    size_t pos = 0, dropped = 0;
    Frame f;
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f, kMaxInfoLength, &dropped), DLMS_ERROR_CODE_OK);
    QCOMPARE(hx(f.info), QString("C4 02"));
    // Each kind of damage must cost exactly one frame and be counted once, with the good frame
    // delivered by the same call.
    QCOMPARE(dropped, size_t(1));
    QCOMPARE(pos, rx.size());
  }

  void badHcsIsRefusedBeforeTheRestArrives() {
    std::vector<uint8_t> f = frame(client(), meter(), MakeI(0, 1), std::vector<uint8_t>(100, 0x11));
    f[9] ^= 0xFF;  // HCS of a header with a four-octet source
    size_t pos = 0, dropped = 0;
    Frame d;
    // Only 20 of the 114 octets are passed in, but the header and its HCS end at index 10, so the
    // damage is already certain. Waiting for the announced length would stall the link on a false
    // header.
    QCOMPARE(DecodeFrame(f.data(), 20, pos, d, kMaxInfoLength, &dropped), DLMS_ERROR_CODE_FALSE);
    QCOMPARE(dropped, size_t(1));
    QCOMPARE(pos, size_t(20));  // nothing of it is kept waiting
  }

  void shortReadsWaitAtTheFlag() {
    std::vector<uint8_t> rx = bytes("55 AA");
    const std::vector<uint8_t> ua = bytes(kUa);
    rx.insert(rx.end(), ua.begin(), ua.end());
    Frame f;
    for (size_t n = 3; n < rx.size(); ++n) {
      size_t pos = 0;
      QCOMPARE(DecodeFrame(rx.data(), n, pos, f), DLMS_ERROR_CODE_FALSE);
      // The two junk octets are consumed but the position stops at the opening flag, so a caller
      // can keep the rest, append the next read and try again.
      QCOMPARE(pos, size_t(2));
    }
    size_t pos = 0;
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f), DLMS_ERROR_CODE_OK);
    // No flag at all: everything is junk.
    pos = 0;
    QCOMPARE(DecodeFrame(rx.data(), 2, pos, f), DLMS_ERROR_CODE_FALSE);
    QCOMPARE(pos, size_t(2));
  }

  void oversizedFrameIsRefused() {
    const std::vector<uint8_t> f = frame(client(), meter(), MakeI(0, 1), std::vector<uint8_t>(129, 0));
    const std::vector<uint8_t> next = frame(client(), meter(), MakeRR(1), {});
    std::vector<uint8_t> rx = f;
    rx.insert(rx.end(), next.begin(), next.end());
    size_t pos = 0;
    Frame d;
    // A marker value, to show that a refused frame does not overwrite the caller's output.
    d.control = 0x99;
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, d, 128), DLMS_ERROR_CODE_FRAME_TOO_LONG);
    // The position moves past the whole oversized frame, so the next call finds the RR and does
    // not search inside the refused data.
    QCOMPARE(pos, f.size());
    QCOMPARE(int(d.control), 0x99);
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, d, 128), DLMS_ERROR_CODE_OK);
    QCOMPARE(d.Kind(), FrameKind::RR);
    pos = 0;
    // The limit is inclusive: 129 octets pass with a limit of 129.
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, d, 129), DLMS_ERROR_CODE_OK);
  }

  void implausibleHeadersAreSkipped_data() {
    QTest::addColumn<QString>("junk");
    QTest::newRow("length below minimum") << "7E A0 03 21 02 23";
    // A length of 3 cannot hold the format, two addresses, the control octet and a check sequence.
    QTest::newRow("address never ends") << "7E A0 20 20 02 02 02 02 02 02";
    QTest::newRow("not format type 3") << "7E 80 0A 00";
    // Format, addresses and control take 6 of the 9 octets. The 3 left are too many for a single
    // check sequence and too few for HCS plus FCS, which need 4.
    QTest::newRow("HCS room missing") << "7E A0 09 21 02 23 10 00 00 00 00 7E";
  }

  void implausibleHeadersAreSkipped() {
    QFETCH(QString, junk);
    std::vector<uint8_t> rx = FromHex(junk.toStdString());
    const std::vector<uint8_t> good = frame(client(), meter(), MakeRR(2), {});
    rx.insert(rx.end(), good.begin(), good.end());
    size_t pos = 0;
    Frame f;
    QCOMPARE(DecodeFrame(rx.data(), rx.size(), pos, f), DLMS_ERROR_CODE_OK);
    QCOMPARE(f.Kind(), FrameKind::RR);
    // The receive number 2 comes from the good frame, so this shows that the junk was skipped and
    // not decoded.
    QCOMPARE(ReceiveSequence(f.control), uint8_t(2));
  }

  // Damaged copies of real traffic: the deframer must always make progress and never
  // hand out a frame that does not re-encode to itself.
  void damagedTrafficNeverFaults() {
    std::vector<uint8_t> clean = bytes(kUa);
    for (int i = 0; i < 8; ++i) {
      // The fields grow from 0 to 140 octets, so with the limit of 100 used below the frame with i
      // = 5 just passes and the last two are refused as too long.
      const std::vector<uint8_t> f = frame(client(), meter(), MakeI(uint8_t(i), 1),
                                           std::vector<uint8_t>(size_t(20 * i), uint8_t(0x7E + i)),
                                           i % 2 == 1);
      clean.insert(clean.end(), f.begin(), f.end());
    }
    // The fixed seed makes every run repeat the same damage, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
      std::vector<uint8_t> rx = clean;
      // Up to five octets are overwritten, then up to 39 are cut from the end to imitate a read
      // that stops inside a frame.
      for (int k = int(rng() % 6); k > 0; --k) rx[rng() % rx.size()] = uint8_t(rng());
      rx.resize(rx.size() - rng() % 40);
      size_t pos = 0;
      Frame f;
      while (pos < rx.size()) {
        const size_t before = pos;
        const DLMS_ERROR_CODE r = DecodeFrame(rx.data(), rx.size(), pos, f, 100);
        if (r == DLMS_ERROR_CODE_FALSE) break;
        // Any result other than DLMS_ERROR_CODE_FALSE must consume something, otherwise this loop
        // and a caller's receive loop would never end.
        QVERIFY(pos > before && pos <= rx.size());
        if (r != DLMS_ERROR_CODE_OK) continue;
        QVERIFY(f.info.size() <= 100);
        std::vector<uint8_t> again;
        QCOMPARE(EncodeFrame(f, again), DLMS_ERROR_CODE_OK);
        // The flags are left out of the comparison, so what must appear unchanged in the input is
        // everything from the format field to the last check octet.
        QVERIFY(std::search(rx.begin(), rx.end(), again.begin() + 1, again.end() - 1) != rx.end());
      }
    }
  }
};

// Runs the private slots without a GUI application. A slot whose name ends in _data is not run as
// a test but fills the rows for the slot of the same name.
QTEST_GUILESS_MAIN(TestHdlc)
#include "test_hdlc.moc"
