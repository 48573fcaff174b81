// The simulator against frames and APDUs written by hand from IEC 62056-46 and
// IEC 62056-5-3 (the published SNRM/UA example, the DLMS UA AARQ example), so that
// a fault shared by the codec's encoder and decoder cannot pass.
#include <QtTest>
#include <openssl/evp.h>

#include "cosem/bytebuffer.h"
#include "tests/support/meter_sim/meter_simulator.h"
#include "tests/support/meter_sim/sim_pipe.h"

using meter_sim::Bytes;
using meter_sim::Chunk;
using meter_sim::CosemServer;
using meter_sim::MeterSimulator;

namespace {

Bytes hex(const char* text) { return cosem::FromHex(text); }

Bytes joined(const std::vector<Chunk>& chunks) {
  Bytes all;
  for (const auto& c : chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
  return all;
}

QByteArray show(const Bytes& b) { return QByteArray::fromStdString(cosem::ToHex(b)); }

// HLS mechanism 2 as the meter's maker defines it, computed here with OpenSSL alone.
Bytes aesEcb(const Bytes& secret, const Bytes& challenge) {
  Bytes key = secret, in = challenge;
  key.resize(16, 0);
  in.resize((in.size() + 15) / 16 * 16, 0);
  Bytes out(in.size() + 16);
  int n = 0, m = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), int(in.size()));
  EVP_EncryptFinal_ex(ctx, out.data() + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(size_t(n + m));
  return out;
}

const char* const kInitiateLn = "BE 10 04 0E 01 00 00 00 06 5F 1F 04 00 00 38 1D FF FF";

Bytes aarq(const char* middle) {
  Bytes body = hex("A1 09 06 07 60 85 74 05 08 01 01");
  const Bytes m = hex(middle), init = hex(kInitiateLn);
  body.insert(body.end(), m.begin(), m.end());
  body.insert(body.end(), init.begin(), init.end());
  const uint8_t length = uint8_t(body.size());
  body.insert(body.begin(), {uint8_t(0x60), length});
  return body;
}

}  // namespace

class TestLink : public QObject {
  Q_OBJECT
 private slots:
  void publishedExchange();
  void aare_data();
  void aare();
  void highAuthentication();
  void highAuthenticationWrongReply();
  void servicesBeforeAssociation();
  void negotiatedLimits();
  void selectiveAccess_data();
  void selectiveAccess();
  void blockTransfers();
  void actions();
};

// SNRM and UA are the published IEC 62056-46 example (HCS F6 C5, FCS CE 6A); the AARQ is the
// DLMS UA example without authentication; the rest follows from the same rules.
void TestLink::publishedExchange() {
  MeterSimulator sim(meter_sim::defaultFixture());
  struct Step {
    const char* in;
    const char* out;
  };
  const Step steps[] = {
      {"7E A0 0A 00 02 00 23 21 93 18 71 7E",
       "7E A0 23 21 00 02 00 23 73 F6 C5 81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 00 00 01 "
       "CE 6A 7E"},
      // AARQ in I(0,0); its HCS happens to hold a 7E.
      {"7E A0 2E 00 02 00 23 21 10 7E CB E6 E6 00 60 1D A1 09 06 07 60 85 74 05 08 01 01 BE 10 04 0E 01 00 00 00 "
       "06 5F 1F 04 00 00 30 1D FF FF D4 C5 7E",
       "7E A0 3A 21 00 02 00 23 30 99 41 E6 E7 00 61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 "
       "02 01 00 BE 10 04 0E 08 00 06 5F 1F 04 00 00 30 1D 02 00 00 07 B8 51 7E"},
      // GET 1.0.1.8.0.255 attribute 2 in I(1,1): double-long-unsigned 1234567.
      {"7E A0 1C 00 02 00 23 21 32 9F 28 E6 E6 00 C0 01 C1 00 03 01 00 01 08 00 FF 02 00 32 68 7E",
       "7E A0 18 21 00 02 00 23 52 B5 55 E6 E7 00 C4 01 C1 00 06 00 12 D6 87 0C D3 7E"},
      // The same frame again (its answer was lost): the same answer again.
      {"7E A0 1C 00 02 00 23 21 32 9F 28 E6 E6 00 C0 01 C1 00 03 01 00 01 08 00 FF 02 00 32 68 7E",
       "7E A0 18 21 00 02 00 23 52 B5 55 E6 E7 00 C4 01 C1 00 06 00 12 D6 87 0C D3 7E"},
      {"7E A0 0A 00 02 00 23 21 53 14 B7 7E", "7E A0 0A 21 00 02 00 23 73 4C E7 7E"},
      // Disconnected now: an I frame gets DM.
      {"7E A0 1C 00 02 00 23 21 54 AF 2E E6 E6 00 C0 01 C1 00 03 01 00 01 08 00 FF 02 00 32 68 7E",
       "7E A0 0A 21 00 02 00 23 1F 26 4E 7E"},
  };
  for (const auto& s : steps) QCOMPARE(show(joined(sim.receive(hex(s.in)))), show(hex(s.out)));
  QCOMPARE(sim.counters().repeatsServed, 1);
}

void TestLink::aare_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray accepted =
      "61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 00 BE 10 04 0E 08 00 06 5F 1F 04 "
      "00 00 38 1D 02 00 00 07";
  auto rejected = [](const char* diag) {
    return QByteArray("61 29 A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 01 A3 05 A1 03 02 01 ") + diag +
           " BE 10 04 0E 08 00 06 5F 1F 04 00 00 38 1D 02 00 00 07";
  };
  const char* low = "8A 02 07 80 8B 07 60 85 74 05 08 02 01 AC 0A 80 08 31 32 33 34 35 36 37 38";
  QTest::newRow("none") << 16 << show(aarq("")) << accepted;
  QTest::newRow("low") << 32 << show(aarq(low)) << accepted;
  QTest::newRow("low, wrong password: authentication failure 13")
      << 32 << show(aarq("8A 02 07 80 8B 07 60 85 74 05 08 02 01 AC 0A 80 08 31 32 33 34 35 36 37 39"))
      << rejected("0D");
  QTest::newRow("low client without a mechanism: mechanism required 12") << 32 << show(aarq("")) << rejected("0C");
  QTest::newRow("none client asking for low: mechanism not recognised 11") << 16 << show(aarq(low))
                                                                            << rejected("0B");
  QTest::newRow("short names: context not supported 2")
      << 16
      << QByteArray("60 1D A1 09 06 07 60 85 74 05 08 01 02 ") + kInitiateLn
      << QByteArray("61 17 A1 09 06 07 60 85 74 05 08 01 02 A2 03 02 01 01 A3 05 A1 03 02 01 02");
  // DLMS version 5: initiateError, initiate, dlms-version-too-low.
  QTest::newRow("version 5: confirmed service error")
      << 16
      << QByteArray("60 1D A1 09 06 07 60 85 74 05 08 01 01 BE 10 04 0E 01 00 00 00 05 5F 1F 04 00 00 38 1D FF FF")
      << QByteArray("61 1F A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 01 A3 05 A1 03 02 01 01 BE 06 04 04 0E 01 06 01");
}

void TestLink::aare() {
  QFETCH(int, client);
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, expected);
  CosemServer server(meter_sim::defaultFixture());
  QCOMPARE(show(server.handle(hex(request.constData()), uint8_t(client))), show(hex(expected.constData())));
  const bool accepted = hex(expected.constData())[17] == 0;  // A2 03 02 01 <result>
  QCOMPARE(server.state() == CosemServer::State::Associated, accepted);
  if (!accepted)  // nothing may be read without an association: service not allowed, not possible
    QCOMPARE(show(server.handle(hex("C0 01 C1 00 03 01 00 01 08 00 FF 02 00"), uint8_t(client))),
             show(hex("D8 01 01")));
}

void TestLink::highAuthentication() {
  CosemServer server(meter_sim::defaultFixture());
  const Bytes ctos = hex("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
  const Bytes aare = server.handle(
      aarq("8A 02 07 80 8B 07 60 85 74 05 08 02 02 AC 12 80 10 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"), 48);
  // Accepted with diagnostic 14 (authentication required) and a 16-byte StoC.
  const Bytes head = hex(
      "61 4A A1 09 06 07 60 85 74 05 08 01 01 A2 03 02 01 00 A3 05 A1 03 02 01 0E 88 02 07 80 89 07 60 85 74 05 08 "
      "02 02 AA 12 80 10");
  QCOMPARE(aare.size(), head.size() + 16 + 18);
  QCOMPARE(show(Bytes(aare.begin(), aare.begin() + long(head.size()))), show(head));
  const Bytes stoc(aare.begin() + long(head.size()), aare.begin() + long(head.size()) + 16);
  QVERIFY(stoc != ctos);
  QCOMPARE(server.state(), CosemServer::State::AwaitingHls);
  // Before pass 3 nothing else is served.
  QCOMPARE(show(server.handle(hex("C0 01 C1 00 03 01 00 01 08 00 FF 02 00"), 48)), show(hex("D8 01 01")));

  // Pass 3: ACTION 15 / 0.0.40.0.0.255 / method 1 with f(StoC); pass 4 answers f(CtoS).
  const Bytes secret = {'1', '2', '3', '4', '5', '6', '7', '8', '1', '2', '3', '4', '5', '6', '7', '8'};
  Bytes pass3 = hex("C3 01 C1 00 0F 00 00 28 00 00 FF 01 01 09 10");
  const Bytes f = aesEcb(secret, stoc);
  pass3.insert(pass3.end(), f.begin(), f.end());
  Bytes pass4 = hex("C7 01 C1 00 01 00 09 10");
  const Bytes g = aesEcb(secret, ctos);
  pass4.insert(pass4.end(), g.begin(), g.end());
  QCOMPARE(show(server.handle(pass3, 48)), show(pass4));
  QCOMPARE(server.state(), CosemServer::State::Associated);
}

void TestLink::highAuthenticationWrongReply() {
  for (const bool asNull : {false, true}) {
    meter_sim::Fixture fx = meter_sim::defaultFixture();
    fx.hlsFailAsNull = asNull;
    CosemServer server(fx);
    server.handle(aarq("8A 02 07 80 8B 07 60 85 74 05 08 02 02 AC 12 80 10 00 11 22 33 44 55 66 77 88 99 AA BB CC DD "
                       "EE FF"),
                  48);
    const Bytes wrong = hex("C3 01 C1 00 0F 00 00 28 00 00 FF 01 01 09 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Refused: read-write-denied, or (as some meters do) success with null-data.
    QCOMPARE(show(server.handle(wrong, 48)), show(hex(asNull ? "C7 01 C1 00 01 00 00" : "C7 01 C1 03 00")));
    QCOMPARE(server.state(), CosemServer::State::Idle);
  }
}

void TestLink::servicesBeforeAssociation() {
  CosemServer server(meter_sim::defaultFixture());
  QCOMPARE(show(server.handle(hex("C1 01 C1 00 03 01 00 01 08 00 FF 02 00 06 00 00 00 01"), 16)),
           show(hex("D8 01 01")));
  QCOMPARE(show(server.handle(hex("E0 00"), 16)), show(hex("D8 02 02")));  // unknown APDU
  QCOMPARE(show(server.handle(hex("62 03 80 01 00"), 16)), show(hex("63 03 80 01 00")));
}

// The client proposes 64-byte information fields: the UA grants them and a long reply
// comes in 64-byte segments.
void TestLink::negotiatedLimits() {
  MeterSimulator sim(meter_sim::defaultFixture());
  QCOMPARE(show(joined(sim.receive(hex("7E A0 21 00 02 00 23 21 93 19 64 81 80 12 05 01 40 06 01 40 07 04 00 00 00 01 "
                                       "08 04 00 00 00 01 B7 2C 7E")))),
           show(hex("7E A0 23 21 00 02 00 23 73 F6 C5 81 80 14 05 02 00 40 06 02 00 40 07 04 00 00 00 01 08 04 00 00 00 01 "
                    "B1 AB 7E")));
  sim.receive(hex("7E A0 2E 00 02 00 23 21 10 7E CB E6 E6 00 60 1D A1 09 06 07 60 85 74 05 08 01 01 BE 10 04 0E 01 00 00 "
                  "00 06 5F 1F 04 00 00 30 1D FF FF D4 C5 7E"));
  // GET capture objects of the load profile (83 bytes with LLC) in I(1,1).
  cosem::hdlc::Address server{1, 0x11, 4}, client{0x10, 0, 1};
  const Bytes get = hex("E6 E6 00 C0 01 C1 00 07 01 00 63 01 00 FF 03 00");
  Bytes frame;
  cosem::hdlc::EncodeFrame(server, client, cosem::hdlc::MakeI(1, 1), get.data(), get.size(), false, frame);
  const Bytes first = joined(sim.receive(frame));
  QCOMPARE(first[1], uint8_t(0xA8));           // segmented
  QCOMPARE(first[2], uint8_t(2 + 1 + 4 + 1 + 2 + 64 + 2));
  // RR(2) asks for the rest.
  frame.clear();
  cosem::hdlc::EncodeFrame(server, client, cosem::hdlc::MakeRR(2), nullptr, 0, false, frame);
  const Bytes second = joined(sim.receive(frame));
  QCOMPARE(second[1], uint8_t(0xA0));
  QCOMPARE(second[2], uint8_t(2 + 1 + 4 + 1 + 2 + (3 + 4 + 2 + 4 * 18 - 64) + 2));
  QCOMPARE(second[8], cosem::hdlc::MakeI(2, 2));
}

void TestLink::selectiveAccess_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("response");
  const QByteArray get = "C0 01 C1 00 07 01 00 63 01 00 FF 02 01 ";
  // Entries 1..2, column 2 only (100 + 3 * row).
  QTest::newRow("by entry, one column")
      << get + "02 02 04 06 00 00 00 01 06 00 00 00 02 12 00 02 12 00 02"
      << QByteArray("C4 01 C1 00 01 02 02 01 06 00 00 00 64 02 01 06 00 00 00 67");
  // 2024-01-01 00:00 .. 00:30 by the clock column, selecting 1.0.2.29.0.255 (= row).
  QTest::newRow("by range, selected value")
      << get + "01 02 04 02 04 12 00 08 09 06 00 00 01 00 00 FF 0F 02 12 00 00 "
               "09 0C 07 E8 01 01 FF 00 00 00 FF 80 00 00 09 0C 07 E8 01 01 FF 00 1E 00 FF 80 00 00 "
               "01 01 02 04 12 00 03 09 06 01 00 02 1D 00 FF 0F 02 12 00 00"
      << QByteArray("C4 01 C1 00 01 02 02 01 06 00 00 00 00 02 01 06 00 00 00 01");
  QTest::newRow("by range on a column that is no clock: denied")
      << get + "01 02 04 02 04 12 00 03 09 06 01 00 02 1D 00 FF 0F 02 12 00 00 "
               "09 0C 07 E8 01 01 FF 00 00 00 FF 80 00 00 09 0C 07 E8 01 01 FF 00 1E 00 FF 80 00 00 01 00"
      << QByteArray("C4 01 C1 01 03");
  QTest::newRow("entry descriptor of the wrong shape: type unmatched")
      << get + "02 02 02 06 00 00 00 01 06 00 00 00 02" << QByteArray("C4 01 C1 01 0C");
  QTest::newRow("selective access on a register: denied")
      << QByteArray("C0 01 C1 00 03 01 00 01 08 00 FF 02 01 02 02 04 06 00 00 00 01 06 00 00 00 02 12 00 01 12 00 00")
      << QByteArray("C4 01 C1 01 03");
}

void TestLink::selectiveAccess() {
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, response);
  CosemServer server(meter_sim::defaultFixture());
  server.handle(aarq(""), 16);
  QCOMPARE(show(server.handle(hex(request.constData()), 16)), show(hex(response.constData())));
}

// GET and SET with data blocks on a meter whose PDU is 64 bytes (52 bytes of raw data a block).
void TestLink::blockTransfers() {
  meter_sim::Fixture fx = meter_sim::defaultFixture();
  fx.pduSize = 64;
  CosemServer server(fx);
  server.handle(aarq(""), 16);
  const char* const col1 = "02 04 12 00 08 09 06 00 00 01 00 00 FF 0F 02 12 00 00 ";
  const char* const col2 = "02 04 12 00 03 09 06 01 00 01 1D 00 FF 0F 02 12 00 00 ";
  struct Step {
    QByteArray request, response;
  };
  const Step steps[] = {
      // Capture objects of the load profile: 74 bytes, in blocks of 52 and 22.
      {"C0 01 C1 00 07 01 00 63 01 00 FF 03 00",
       QByteArray("C4 02 C1 00 00 00 00 01 00 34 01 04 ") + col1 + col2 + "02 04 12 00 03 09 06 01 00 02 1D 00 FF 0F"},
      {"C0 02 C1 00 00 00 01",
       QByteArray("C4 02 C1 01 00 00 00 02 00 16 02 12 00 00 02 04 12 00 03 09 06 01 00 03 1D 00 FF 0F 02 12 00 00")},
      // Nothing more to send: no-long-get-in-progress.
      {"C0 02 C1 00 00 00 02", "C4 02 C1 01 00 00 00 02 01 10"},
      // Passive season profile, one season {"Summer", 1 April, week 01}, in two blocks.
      {"C1 02 C1 00 14 00 00 0D 00 00 FF 07 00 00 00 00 00 01 0A 01 01 02 03 09 06 53 75 6D 6D", "C5 02 C1 00 00 00 01"},
      {"C1 03 C1 01 00 00 00 02 13 65 72 09 0C FF FF 04 01 FF FF FF FF FF 80 00 00 09 01 01",
       "C5 03 C1 00 00 00 00 02"},
      // A block out of turn, and one without a first block.
      {"C1 02 C1 00 14 00 00 0D 00 00 FF 07 00 00 00 00 00 01 02 01 01", "C5 02 C1 00 00 00 01"},
      {"C1 03 C1 01 00 00 00 03 01 00", "C5 03 C1 13 00 00 00 03"},
      {"C1 03 C1 01 00 00 00 02 01 00", "C5 03 C1 12 00 00 00 02"},
  };
  for (const auto& step : steps)
    QCOMPARE(show(server.handle(hex(step.request.constData()), 16)), show(hex(step.response.constData())));
  meter_sim::Obis ln{};
  meter_sim::parseObis("0.0.13.0.0.255", ln);
  cosem::Value season;
  QVERIFY(server.attribute(20, ln, 7, season));
  QCOMPARE(show(cosem::EncodeValue(season)),
           show(hex("01 01 02 03 09 06 53 75 6D 6D 65 72 09 0C FF FF 04 01 FF FF FF FF FF 80 00 00 09 01 01")));
  QCOMPARE(server.counters().getBlocksSent, 2);
}

void TestLink::actions() {
  CosemServer server(meter_sim::defaultFixture());
  server.handle(aarq(""), 16);
  // Method 1 of a Data object the fixture declares, without a parameter; the same method of
  // an object that has none is refused (read-write-denied), not silently taken.
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 01 00 00 60 14 06 FF 01 00"), 16)),
           show(hex("C7 01 C1 00 00")));
  QVERIFY(server.invocations().back().parameter.IsNull());
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 01 00 00 60 01 00 FF 01 00"), 16)),
           show(hex("C7 01 C1 03 00")));
  // global_key_transfer with the RFC 3394 4.1 vector: KEK 000102..0F wraps
  // 00112233..FF to 1FA68B0A8112B447 AEF34BD8FB5A7B82 9D3E862371D2CFE5.
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 40 00 00 2B 00 02 FF 02 01 01 01 02 02 16 00 09 18 "
                                  "1F A6 8B 0A 81 12 B4 47 AE F3 4B D8 FB 5A 7B 82 9D 3E 86 23 71 D2 CF E5"),
                              16)),
           show(hex("C7 01 C1 00 00")));
  QCOMPARE(show(server.transferredKeys().at(0)), show(hex("00112233445566778899AABBCCDDEEFF")));
  // A corrupted wrap fails its integrity check: other-reason.
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 40 00 00 2B 00 02 FF 02 01 01 01 02 02 16 00 09 18 "
                                  "1F A6 8B 0A 81 12 B4 47 AE F3 4B D8 FB 5A 7B 82 9D 3E 86 23 71 D2 CF E6"),
                              16)),
           show(hex("C7 01 C1 FA 00")));
  // An unknown object, and a method on the wrong class.
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 01 00 00 60 01 C8 FF 01 00"), 16)), show(hex("C7 01 C1 04 00")));
  QCOMPARE(show(server.handle(hex("C3 01 C1 00 03 00 00 60 01 00 FF 01 00"), 16)), show(hex("C7 01 C1 09 00")));
}

QTEST_GUILESS_MAIN(TestLink)
#include "test_link.moc"
