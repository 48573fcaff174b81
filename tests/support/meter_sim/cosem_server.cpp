/*
 * Simulates a DLMS/COSEM meter for one client at a time: handle() takes a request APDU with the
 * client's address and returns the reply bytes, where an empty result means no reply. An AARQ
 * picks an association from the fixture and moves the state from Idle to Associated, or to
 * AwaitingHls until the ACTION carrying pass 3 succeeds; GET and SET are refused before that. Each
 * service decodes its descriptor, lets errorFor() inject a failure, and then reads, writes or
 * calls a method on the fixture data held in fx_. Values too long for one PDU travel in blocks,
 * whose progress is kept in members between calls, so requests must arrive in order. Requests and
 * refusals are traced through record(), with secrets masked.
 */
#include "tests/support/meter_sim/cosem_server.h"

#include <algorithm>

#include "cosem/bytebuffer.h"
#include "cosem/security.h"

namespace meter_sim {

namespace {

constexpr uint8_t kTagAarq = 0x60, kTagAare = 0x61, kTagRlrq = 0x62, kTagRlre = 0x63;
constexpr uint8_t kTagGet = 0xC0, kTagSet = 0xC1, kTagAction = 0xC3;
constexpr uint8_t kTagGetResponse = 0xC4, kTagSetResponse = 0xC5, kTagActionResponse = 0xC7;
constexpr uint8_t kTagException = 0xD8;
constexpr uint8_t kTagInitiateRequest = 0x01, kTagInitiateResponse = 0x08;
constexpr uint8_t kTagConfirmedServiceError = 0x0E;

// Application context and mechanism names: 2.16.756.5.8.1.x and 2.16.756.5.8.2.x
// (IEC 62056-5-3, 7.3.7.1), BER-encoded object identifiers.
constexpr uint8_t kContextPrefix[] = {0x60, 0x85, 0x74, 0x05, 0x08, 0x01};
constexpr uint8_t kMechanismPrefix[] = {0x60, 0x85, 0x74, 0x05, 0x08, 0x02};
constexpr uint8_t kContextLn = 1;  // logical name referencing, no ciphering

// ACSE result and user diagnostics (IEC 62056-5-3, AARE).
constexpr uint8_t kAccepted = 0, kRejectedPermanent = 1;
constexpr uint8_t kDiagNone = 0, kDiagNoReason = 1, kDiagContextNotSupported = 2,
                  kDiagMechanismNotRecognised = 11, kDiagMechanismRequired = 12,
                  kDiagAuthenticationFailure = 13, kDiagAuthenticationRequired = 14;

// Data-Access-Result / Action-Result (IEC 62056-5-3, 7.3).
constexpr int kOk = 0, kReadWriteDenied = 3, kUndefined = 4, kClassInconsistent = 9,
              kTypeUnmatched = 12, kNoLongGet = 16, kNoLongSet = 18, kBadBlockNumber = 19,
              kOtherReason = 250;

// ExceptionResponse (IEC 62056-5-3): state-error and service-error.
constexpr uint8_t kStateNotAllowed = 1, kStateUnknown = 2;
constexpr uint8_t kServiceNotPossible = 1, kServiceNotSupported = 2, kServicePduTooLong = 4;

// Stands for whichever association is open: associationByLn() maps it to current_, so it yields
// null while no association is held.
constexpr Obis kCurrentAssociation{{0, 0, 40, 0, 0, 255}};
// Checked in set() before a block is appended; a block that would pass 1048576 bytes ends the
// transfer with kOtherReason.
constexpr size_t kMaxSetData = 1 << 20;  // a written value joined from blocks
constexpr uint16_t kClassData = 1, kClassProfile = 7, kClassAssociation = 15, kClassSecuritySetup = 64;

void putLength(Bytes& out, size_t n) { cosem::EncodeLength(n, out); }

// Most significant byte first, as A-XDR wants it: 0x01020304 goes out as 01 02 03 04.
void putU32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// BER TLV with a definite length (short or 0x81/0x82 forms).
void putTlv(Bytes& out, uint8_t tag, const Bytes& content) {
  // The length form follows the content size: 5 bytes give 05, 200 give 81 C8, 300 give 82 01 2C.
  // Two length bytes are the longest form here, so the content must stay below 65536 bytes.
  out.push_back(tag);
  if (content.size() < 0x80) {
    out.push_back(uint8_t(content.size()));
  } else if (content.size() <= 0xFF) {
    out.push_back(0x81);
    out.push_back(uint8_t(content.size()));
  } else {
    out.push_back(0x82);
    out.push_back(uint8_t(content.size() >> 8));
    out.push_back(uint8_t(content.size()));
  }
  out.insert(out.end(), content.begin(), content.end());
}

// Accepts the same forms putTlv() writes; the indefinite form 0x80 and lengths of three or more
// bytes fail. The final comparison with the bytes left lets a caller fetch `length` bytes without
// running past the buffer. `length` may already be changed when the result is false.
bool readBerLength(cosem::ByteBuffer& in, size_t& length) {
  uint8_t first = 0;
  if (!in.GetUInt8(first)) return false;
  if (first < 0x80) {
    length = first;
  } else if (first == 0x81 || first == 0x82) {
    length = 0;
    for (int i = 0; i < (first & 0x7F); ++i) {
      uint8_t b = 0;
      if (!in.GetUInt8(b)) return false;
      length = (length << 8) | b;
    }
  } else {
    return false;
  }
  return length <= in.Available();
}

// Reads the nine bytes that open GET, SET and ACTION requests: class id, six bytes of logical
// name, index. On failure classId may already be overwritten, so callers must drop the descriptor.
bool readDescriptor(cosem::ByteBuffer& in, uint16_t& classId, Obis& ln, int& index) {
  uint8_t idx = 0;
  std::vector<uint8_t> name;
  if (!in.GetUInt16(classId) || !in.Get(6, name) || !in.GetUInt8(idx)) return false;
  std::copy(name.begin(), name.end(), ln.begin());
  // Attribute and method ids are signed on the wire: 0xFF becomes -1, which callMethod() turns
  // away with its test for an index below 1.
  index = int8_t(idx);
  return true;
}

// Decodes exactly one value from the rest of the buffer.
bool readValue(cosem::ByteBuffer& in, cosem::Value& out) {
  // Bytes left over after the value are not looked at here; get(), write() and action() test
  // Available() themselves to insist on an exact fit.
  return cosem::DecodeValue(in, out) == cosem::DLMS_ERROR_CODE_OK;
}

Bytes obisBytes(const Obis& ln) { return Bytes(ln.begin(), ln.end()); }

// Upper-case hex pairs separated by blanks; bytes from `maskFrom` on shown as "**".
std::string hexText(const Bytes& b, size_t maskFrom = SIZE_MAX) {
  // With maskFrom 1 the bytes 12 34 56 read "12 ** **"; with 0 the whole content is hidden, though
  // its length still shows. The default SIZE_MAX masks nothing.
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) out += ' ';
    if (i >= maskFrom) {
      out += "**";
    } else {
      out += digits[b[i] >> 4];
      out += digits[b[i] & 15];
    }
  }
  return out;
}

constexpr uint16_t kClassActivityCalendar = 20, kClassDisconnectControl = 70;

// Attributes and methods of the interface classes (IEC 62056-6-2), for the object list;
// a class not named here lists the attributes the fixture gives it and no methods.
struct ClassShape {
  uint16_t classId;
  uint8_t version;
  // Highest attribute index, logical_name counted as 1; objectList() emits one access entry for
  // each index from 1 up to it.
  int attributes;
  // Highest method index; 0 gives an empty method access list.
  int methods;
};
// Looked up by class id alone, so a class may have one row and thereby one version. {7, 1, 8, 2}
// reads: class 7, version 1, eight attributes, two methods.
constexpr ClassShape kClassShapes[] = {
    {1, 0, 2, 0},  {3, 0, 3, 1},   {4, 0, 5, 1},  {5, 0, 9, 2},   {7, 1, 8, 2},
    {8, 0, 9, 6},  {9, 0, 2, 1},   {11, 0, 2, 2}, {15, 1, 9, 4},  {17, 0, 2, 0},
    {18, 0, 9, 4}, {20, 0, 10, 1}, {21, 0, 4, 0}, {22, 0, 4, 0},  {23, 1, 9, 0},
    {40, 0, 7, 1}, {64, 0, 5, 2},  {70, 0, 4, 2}, {71, 0, 11, 0},
};

// Holds what aarq() needs from the client's proposal. The fields can be partly filled after a
// failed parse, so they count only when parseInitiateRequest() returned true.
struct InitiateRequest {
  uint8_t version = 0;
  uint32_t conformance = 0;
  // 0 is taken as "no limit from the client" when reply sizes are worked out.
  uint16_t maxPdu = 0;
};

// InitiateRequest (IEC 62056-5-3, 7.3.7.2, A-XDR): tag, dedicated key, response-allowed,
// proposed quality of service, DLMS version, conformance, client max receive PDU size.
bool parseInitiateRequest(const Bytes& data, InitiateRequest& out) {
  cosem::ByteBuffer in(data);
  uint8_t tag = 0, flag = 0, b = 0;
  if (!in.GetUInt8(tag) || tag != kTagInitiateRequest || !in.GetUInt8(flag)) return false;
  // A dedicated key is skipped by its length byte and not kept, since the one context accepted
  // here has no ciphering.
  if (flag) {
    uint8_t n = 0;
    if (!in.GetUInt8(n) || !in.Skip(n)) return false;
  }
  // Each of these optional fields is a presence flag followed by one byte if the flag is set; the
  // byte itself is read past and ignored.
  for (int i = 0; i < 2; ++i) {  // response-allowed, proposed-quality-of-service
    if (!in.GetUInt8(flag)) return false;
    if (flag && !in.GetUInt8(b)) return false;
  }
  uint8_t t1 = 0, t2 = 0, len = 0, unused = 0, c0 = 0, c1 = 0, c2 = 0;
  // The conformance block is itself a tagged bit string: 5F 1F, length 4, a count of unused bits,
  // then 24 bits in three bytes. The client's PDU size follows; anything after it is not examined.
  if (!in.GetUInt8(out.version) || !in.GetUInt8(t1) || !in.GetUInt8(t2) || t1 != 0x5F || t2 != 0x1F ||
      !in.GetUInt8(len) || len != 4 || !in.GetUInt8(unused) || !in.GetUInt8(c0) || !in.GetUInt8(c1) ||
      !in.GetUInt8(c2) || !in.GetUInt16(out.maxPdu))
    return false;
  // The three bytes join with the first on top: 00 12 34 gives 0x001234. aarq() splits the
  // negotiated value the same way for its answer.
  out.conformance = (uint32_t(c0) << 16) | (uint32_t(c1) << 8) | c2;
  return true;
}

}  // namespace

// The loops read fx_ and not the parameter, which has been moved from. Password tunnels enter
// devices_ ahead of the archives, and tunnelAnswer() asks the devices in that order, so a command
// both would take goes to the password tunnel.
CosemServer::CosemServer(Fixture fixture) : fx_(std::move(fixture)) {
  for (const auto& p : fx_.tunnelPasswords)
    devices_.push_back(std::make_shared<PasswordTunnel>(p.head, p.association));
  for (const auto& a : fx_.tunnelArchives)
    devices_.push_back(std::make_shared<ArchiveTunnel>(a.archive, a.entries));
}

void CosemServer::setAttribute(uint16_t classId, const Obis& ln, int index,
                               const cosem::Value& value) {
  // Direct access for the test or simulator: no access rights, type check or error rule applies,
  // unlike write(). The early return keeps a secret out of the attribute map.
  if (classId == kClassAssociation && index == 7) {  // the secret lives with its association
    for (auto& a : fx_.associations)
      if (a.ln == ln) a.secret = value.ToBytes();
    return;
  }
  // Creates the attribute if it is not there yet, which also makes the object known to
  // objectCheck().
  fx_.attributes[AttributeKey{classId, ln, index}] = value;
  // The stored time and clockSetAt_ belong together: read() adds the time passed since
  // clockSetAt_, so changing one without the other would make the clock jump.
  if (fx_.clockRuns && classId == 8 && ln == Obis{{0, 0, 1, 0, 0, 255}} && index == 2) clockSetAt_ = now_();
}

bool CosemServer::runningClock(const Descriptor& d) const {
  // Matches the time attribute of the clock 0.0.1.0.0.255 alone; other class 8 objects answer with
  // the value as stored.
  return fx_.clockRuns && d.classId == 8 && d.ln == Obis{{0, 0, 1, 0, 0, 255}} && d.index == 2;
}

std::string CosemServer::TraceEntry::line() const {
  // The four services named in the test carry no object of their own, so class and name are left
  // out: a block request reads "GET-NEXT 3 -> 0", with the block number in the index place.
  std::string out = service;
  if (service != "RLRQ" && service != "REFUSED" && service != "GET-NEXT" && service != "SET-BLOCK")
    out += " " + std::to_string(classId) + " " + obisText(ln);
  out += " " + std::to_string(index);
  if (!detail.empty()) out += " " + detail;
  return out + " -> " + std::to_string(result);
}

void CosemServer::record(TraceEntry e) {
  constexpr size_t kMaxTrace = 200000;  // a meter-sim running for days keeps the newest half
  // Cutting half at once spares an erase on each new entry: at 200000 entries the oldest 100000
  // go, and the push makes 100001. Positions held into trace_ are no longer valid after that.
  if (trace_.size() >= kMaxTrace) trace_.erase(trace_.begin(), trace_.begin() + kMaxTrace / 2);
  trace_.push_back(std::move(e));
  // Runs after the push, so the sink sees the entry as stored, already masked by whoever built it.
  if (traceSink_) traceSink_(trace_.back());
}

// A tunnel command or answer, its secret part masked: what follows a password head.
std::string CosemServer::maskedTunnel(const Bytes& bytes) const {
  // The first head that fits decides how much stays readable: a head of three bytes on a command
  // of five shows three bytes and then "** **". Answers pass through here too, because a stored
  // rule's answer repeats the command head.
  for (const Bytes& head : fx_.tunnelSecrets)
    if (bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin()))
      return hexText(bytes, head.size());
  return hexText(bytes);
}

// Drops the association together with a half-sent GET value and an open block SET, so none of it
// carries over to the next client. Used for RLRQ, at the start of an AARQ and after a failed pass
// 3.
void CosemServer::release() {
  state_ = State::Idle;
  current_ = nullptr;
  getData_.clear();
  setActive_ = false;
}

void CosemServer::setError(Service service, const Obis& ln, int index, int result) {
  // The override map reuses AttributeKey with the service in the class id place, so an override
  // applies to the name and index whatever class the request gives.
  AttributeKey key{uint16_t(service), ln, index};
  // Result 0 removes the override and does not force success: the fixture's own error rules, if
  // any match, apply again.
  if (result == 0) errorOverrides_.erase(key);
  else errorOverrides_[key] = result;
}

Bytes CosemServer::handle(const Bytes& apdu, uint8_t clientSap) {
  if (apdu.empty()) return {};
  // Tested before the tag, so an oversized AARQ is refused as well, and the association in force
  // stays as it is.
  if (apdu.size() > fx_.pduSize) {
    record({"REFUSED", 0, {}, apdu[0], "PDU too long", -1});
    return exception(kStateNotAllowed, kServicePduTooLong);
  }
  switch (apdu[0]) {
    case kTagAarq:
      return aarq(apdu, clientSap);
    case kTagRlrq:
      // Answered in any state, so a client may release an association it does not hold.
      release();
      record({"RLRQ", 0, {}, 0, "", 0});
      return {kTagRlre, 0x03, 0x80, 0x01, 0x00};  // reason normal
    case kTagGet:
    case kTagSet:
    case kTagAction: {
      // Before the association only pass 3 of HLS may come, as an ACTION.
      const bool allowed = state_ == State::Associated || (state_ == State::AwaitingHls && apdu[0] == kTagAction);
      if (!allowed) {
        record({"REFUSED", 0, {}, apdu[0], "not associated", -1});
        return exception(kStateNotAllowed, kServiceNotPossible);
      }
      // Handlers trace the requests they could decode. If one returns an exception without a new
      // entry, it gave up while parsing or on an unsupported request type, and the entry is added
      // below. Comparing sizes works even when record() trims the trace, since the size still
      // changes.
      const size_t traced = trace_.size();
      Bytes out = apdu[0] == kTagGet ? get(apdu) : apdu[0] == kTagSet ? set(apdu) : action(apdu);
      if (trace_.size() == traced && !out.empty() && out[0] == kTagException)
        record({"REFUSED", 0, {}, apdu[0], "malformed", -1});
      return out;
    }
    default:
      record({"REFUSED", 0, {}, apdu[0], "unknown service", -1});
      return exception(kStateUnknown, kServiceNotSupported);
  }
}

Bytes CosemServer::exception(uint8_t state, uint8_t service) {
  // Counts on each call, so build an exception only when it is going to be returned.
  ++counters_.exceptions;
  return {kTagException, state, service};
}

// --- Association -------------------------------------------------------------------

Bytes CosemServer::aarq(const Bytes& apdu, uint8_t clientSap) {
  // Comes before any parsing: a new AARQ ends the old association even if it is then malformed or
  // rejected.
  release();
  cosem::ByteBuffer in(apdu);
  uint8_t tag = 0;
  size_t total = 0;
  in.GetUInt8(tag);
  uint8_t context = 0;
  bool haveContext = false, haveInitiate = false;
  // Kept apart from 0 while parsing; an absent mechanism is treated as 0, no authentication,
  // further down.
  int mechanism = -1;  // none given
  Bytes callingValue, userInfo;
  // Broken BER framing gets no reply at all and no trace entry, here and inside the loop.
  if (!readBerLength(in, total)) return {};
  // readBerLength() has made sure that `total` bytes are present, so `end` lies within the buffer;
  // bytes beyond it are ignored.
  const size_t end = in.Position() + total;
  while (in.Position() < end) {
    uint8_t t = 0;
    size_t len = 0;
    // An element must end inside the AARQ, not just inside the buffer; without the last test a
    // field could take in bytes that follow the AARQ.
    if (!in.GetUInt8(t) || !readBerLength(in, len) || in.Position() + len > end) return {};
    Bytes content;
    in.Get(len, content);
    if (t == 0xA1 && content.size() == 9 && content[0] == 0x06 && content[1] == 7 &&
        std::equal(std::begin(kContextPrefix), std::end(kContextPrefix), content.begin() + 2)) {
      // The content is 06 07 and a seven-byte object identifier, whose last byte is the context
      // id. A name with another prefix leaves haveContext false and ends in a rejection.
      context = content[8];
      haveContext = true;
    } else if (t == 0x8B && content.size() == 7 &&
               std::equal(std::begin(kMechanismPrefix), std::end(kMechanismPrefix), content.begin())) {
      // The mechanism name comes without the inner 06 07 that the context name has, so its seven
      // bytes start the identifier directly and the id is at index 6.
      mechanism = content[6];
    } else if (t == 0xAC && content.size() >= 2 && content[0] == 0x80 && content[1] == content.size() - 2) {
      // Strips the inner tag 80 and its length. If that length does not match the content exactly,
      // the field counts as absent and callingValue stays empty.
      callingValue.assign(content.begin() + 2, content.end());
    } else if (t == 0xBE && content.size() >= 2 && content[0] == 0x04 && content[1] == content.size() - 2) {
      userInfo.assign(content.begin() + 2, content.end());
      haveInitiate = true;
    }
  }

  InitiateRequest init;
  const bool initOk = haveInitiate && parseInitiateRequest(userInfo, init);
  AssociationDef* def = nullptr;
  // The client address alone selects the association; if the fixture lists the same client twice,
  // the later entry is used.
  for (auto& a : fx_.associations)
    if (a.client == clientSap) def = &a;

  uint8_t result = kAccepted, diagnostic = kDiagNone;
  Bytes serviceError;  // ConfirmedServiceError in place of the InitiateResponse
  // 0 is a filler when no association matches; the chain tests !def before it compares mechanisms,
  // so the filler decides nothing.
  const int wanted = def ? int(def->mechanism) : 0;
  const int given = mechanism < 0 ? 0 : mechanism;
  // The first failing check decides the diagnostic, so the order matters: context,
  // InitiateRequest, known client, mechanism, then secret. The branches after !def rely on def
  // being set.
  if (!haveContext || context != kContextLn) {
    result = kRejectedPermanent;
    diagnostic = kDiagContextNotSupported;
  } else if (!initOk || init.version < 6) {
    // initiateError, service-error initiate: dlms-version-too-low (1) or other (0).
    result = kRejectedPermanent;
    diagnostic = kDiagNoReason;
    serviceError = {kTagConfirmedServiceError, 0x01, 0x06, uint8_t(initOk ? 1 : 0)};
  } else if (!def) {
    result = kRejectedPermanent;
    diagnostic = kDiagNoReason;
  } else if (given != wanted) {
    result = kRejectedPermanent;
    // A client that offers no mechanism where one is needed gets 12; any other mismatch gets 11,
    // including a password offered to a public association.
    diagnostic = given == 0 ? kDiagMechanismRequired : kDiagMechanismNotRecognised;
  } else if (wanted == cosem::DLMS_AUTHENTICATION_LOW &&
             !cosem::security::ConstantTimeEqual(callingValue, def->secret)) {
    result = kRejectedPermanent;
    diagnostic = kDiagAuthenticationFailure;
  } else if (wanted == cosem::DLMS_AUTHENTICATION_HIGH && (callingValue.size() < 8 || callingValue.size() > 64)) {
    // For HIGH just the length of the client's challenge, 8 to 64 bytes, is checked here. Proof of
    // the secret follows in callMethod() with pass 3.
    result = kRejectedPermanent;
    diagnostic = kDiagAuthenticationFailure;
  }

  const bool high = result == kAccepted && wanted == cosem::DLMS_AUTHENTICATION_HIGH;
  if (high) {
    // Kept until pass 4, where the meter proves its own knowledge of the secret by answering
    // f(CtoS).
    ctos_ = callingValue;
    // The two challenges must differ: with equal ones, the proof asked of the client and the proof
    // the meter gives would be the same bytes. If no challenge can be made, there is no reply and
    // the state stays Idle.
    do {
      if (cosem::security::MakeChallenge(stoc_) != cosem::DLMS_ERROR_CODE_OK) return {};
    } while (stoc_ == ctos_);
    // The result stays "accepted" while the diagnostic says authentication is still required; that
    // pair tells the client to go on with pass 3.
    diagnostic = kDiagAuthenticationRequired;
  }

  Bytes body;
  // Repeats the context the client named, even when it is being rejected, and falls back to plain
  // logical name referencing if none was readable.
  putTlv(body, 0xA1, {0x06, 0x07, 0x60, 0x85, 0x74, 0x05, 0x08, 0x01, haveContext ? context : kContextLn});
  putTlv(body, 0xA2, {0x02, 0x01, result});
  // A1 selects the service-user form of the diagnostic, around an INTEGER: diagnostic 13 goes out
  // as A3 05 A1 03 02 01 0D.
  putTlv(body, 0xA3, {0xA1, 0x03, 0x02, 0x01, diagnostic});
  if (high) {
    putTlv(body, 0x88, {0x07, 0x80});  // responder-acse-requirements: authentication
    Bytes mech(std::begin(kMechanismPrefix), std::end(kMechanismPrefix));
    mech.push_back(uint8_t(cosem::DLMS_AUTHENTICATION_HIGH));
    putTlv(body, 0x89, mech);
    // Written with a single length byte in the short form, so the challenge must stay below 128
    // bytes.
    Bytes value{0x80, uint8_t(stoc_.size())};
    value.insert(value.end(), stoc_.begin(), stoc_.end());
    putTlv(body, 0xAA, value);
  }
  // user-information: an octet string holding the xDLMS APDU.
  auto userInformation = [&](const Bytes& apdu) {
    // Two wrappers, the octet string inside the field: the 14-byte InitiateResponse becomes BE 10
    // 04 0E and then its bytes.
    Bytes octets;
    putTlv(octets, 0x04, apdu);
    putTlv(body, 0xBE, octets);
  };
  if (!serviceError.empty()) {
    userInformation(serviceError);
  } else if (haveContext && context == kContextLn) {
    // Reached also when the client, mechanism or secret was refused, so those rejections still
    // carry an InitiateResponse; a refused context has no user-information. Only bits both sides
    // set survive: 0x1C from the client and 0x18 in the fixture give 0x18.
    conformance_ = init.conformance & fx_.conformance;
    clientMaxPdu_ = init.maxPdu;
    // InitiateResponse: negotiated QoS absent, version 6, conformance, server max
    // receive PDU size, vaa-name 0x0007 (logical name referencing).
    Bytes initiate{kTagInitiateResponse, 0x00, 0x06, 0x5F, 0x1F, 0x04, 0x00,
                   uint8_t(conformance_ >> 16), uint8_t(conformance_ >> 8), uint8_t(conformance_),
                   uint8_t(fx_.pduSize >> 8), uint8_t(fx_.pduSize), 0x00, 0x07};
    userInformation(initiate);
  }
  Bytes out;
  putTlv(out, kTagAare, body);

  {
    std::string detail = "mechanism " + std::to_string(given);
    // Masked from the first byte, so the trace tells how long the password or challenge was and
    // nothing else of it.
    if (!callingValue.empty()) detail += " secret " + hexText(callingValue, 0);
    // The traced result is 0 for an association open at once, 14 for HIGH still waiting for pass
    // 3, and otherwise the diagnostic of the rejection.
    record({"AARQ", kClassAssociation, def ? def->ln : Obis{}, clientSap, detail,
            result == kAccepted ? (high ? int(diagnostic) : 0) : int(diagnostic)});
  }
  if (result == kAccepted) {
    // current_ points into fx_.associations, so that list must not be resized while an association
    // is held. A rejected AARQ skips this block and stays Idle from the release() above.
    current_ = def;
    state_ = high ? State::AwaitingHls : State::Associated;
  }
  return out;
}

// --- Objects -----------------------------------------------------------------------

const ProfileDef* CosemServer::profile(const Obis& ln) const {
  for (const auto& p : fx_.profiles)
    if (p.ln == ln) return &p;
  return nullptr;
}

AssociationDef* CosemServer::associationByLn(const Obis& ln) {
  if (ln == kCurrentAssociation) return current_;
  for (auto& a : fx_.associations)
    if (a.ln == ln) return &a;
  return nullptr;
}

int CosemServer::objectCheck(const Descriptor& d) const {
  // Works out which class lives under the logical name, trying profiles, associations, the tunnel
  // and then stored attributes. An unknown name gives kUndefined; a known name asked for with
  // another class gives kClassInconsistent.
  uint16_t cls = 0;
  bool found = true;
  if (profile(d.ln)) {
    cls = kClassProfile;
  } else if (d.ln == kCurrentAssociation ||
             std::any_of(fx_.associations.begin(), fx_.associations.end(),
                         [&](const AssociationDef& a) { return a.ln == d.ln; })) {
    cls = kClassAssociation;
  } else if (fx_.hasTunnel && d.ln == fx_.tunnelLn) {
    cls = kClassData;
  } else {
    // Looks for the exact class first, so two classes may share a logical name in the store.
    // Failing that, any entry of that name proves the object exists: class 1 asked for where just
    // class 3 is stored gives 9, not 4.
    const auto it = std::find_if(fx_.attributes.begin(), fx_.attributes.end(),
                                 [&](const auto& kv) { return kv.first.ln == d.ln && kv.first.classId == d.classId; });
    const auto any = std::find_if(fx_.attributes.begin(), fx_.attributes.end(),
                                  [&](const auto& kv) { return kv.first.ln == d.ln; });
    found = any != fx_.attributes.end();
    cls = it != fx_.attributes.end() ? d.classId : found ? any->first.classId : 0;
  }
  if (!found) return kUndefined;
  return cls == d.classId ? kOk : kClassInconsistent;
}

int CosemServer::errorFor(Service service, const Descriptor& d) const {
  // Overrides set at run time come before the fixture's rules, and among those rules the first
  // match counts.
  auto it = errorOverrides_.find(AttributeKey{uint16_t(service), d.ln, d.index});
  if (it != errorOverrides_.end()) return it->second;
  for (const auto& r : fx_.errors)
    if (r.service == service && r.ln == d.ln && r.index == d.index) return r.result;
  return kOk;
}

bool CosemServer::attribute(uint16_t classId, const Obis& ln, int index, cosem::Value& out) const {
  // The raw stored value, with no access rules and without the running clock's advance; a client's
  // view comes from read().
  auto it = fx_.attributes.find(AttributeKey{classId, ln, index});
  if (it == fx_.attributes.end()) return false;
  out = it->second;
  return true;
}

int CosemServer::read(const Descriptor& d, uint8_t selector, const cosem::Value* params, Bytes& encoded) {
  if (const int check = objectCheck(d)) return check;
  // Answered before the profile and store lookups, so logical_name need not be listed in the
  // fixture.
  if (d.index == 1) {  // logical_name of every class
    encoded = cosem::EncodeValue(cosem::Value::OctetString(obisBytes(d.ln)));
    return kOk;
  }
  // From here on a profile's attributes are all generated; anything stored under the same name is
  // not consulted.
  if (const ProfileDef* p = profile(d.ln)) return readProfile(*p, d.index, selector, params, encoded);
  if (selector) return kReadWriteDenied;  // selective access only on profile buffers
  if (d.classId == kClassAssociation && d.index == 7) return kReadWriteDenied;  // secrets stay inside
  if (d.classId == kClassAssociation && d.index == 2) {
    const AssociationDef* a = associationByLn(d.ln);
    if (!a) return kUndefined;
    encoded = objectList(*a);
    return kOk;
  }
  auto it = fx_.attributes.find(AttributeKey{d.classId, d.ln, d.index});
  if (it == fx_.attributes.end()) return kUndefined;
  int64_t when = 0;
  // The clock can run on just from an octet string of the date-time size that also converts to
  // UTC. In any other case the stored value is sent unchanged.
  const Bytes stored = it->second.Type() == cosem::DLMS_DATA_TYPE_OCTET_STRING ? it->second.ToBytes() : Bytes{};
  std::array<uint8_t, cosem::DateTime::kSize> time{};
  if (stored.size() == time.size()) std::copy(stored.begin(), stored.end(), time.begin());
  if (runningClock(d) && stored.size() == time.size() && cosem::DateTime(time).ToUnixUtc(when)) {
    // The sum is not written back, so repeated reads do not add the elapsed time twice: a clock
    // set to 12:00:00 and read 90 seconds later gives 12:01:30.
    when += std::chrono::duration_cast<std::chrono::seconds>(now_() - clockSetAt_).count();
    encoded = cosem::EncodeValue(
        cosem::Value::OctetString(cosem::DateTime::FromUnixUtc(when).Data(), cosem::DateTime::kSize));
    return kOk;
  }
  encoded = cosem::EncodeValue(it->second);
  return kOk;
}

int CosemServer::readProfile(const ProfileDef& p, int index, uint8_t selector, const cosem::Value* params,
                             Bytes& encoded) {
  using cosem::Value;
  // Cells are computed from the row number, so a profile of any length takes no storage and
  // repeated reads agree. With a period of 900, row 4 has the capture time start + 3600.
  auto columnValue = [&](const ProfileColumn& c, uint32_t row) {
    if (c.clock)  // octet-string(12), as the clock's time attribute is
      return Value::OctetString(cosem::DateTime::FromUnixUtc(p.start + int64_t(row) * p.period).Data(),
                                cosem::DateTime::kSize);
    if (c.type == cosem::DLMS_DATA_TYPE_FLOAT32)
      return Value::Float32(float(c.realBase + double(row) * c.realStep));
    if (c.type == cosem::DLMS_DATA_TYPE_FLOAT64) return Value::Float64(c.realBase + double(row) * c.realStep);
    // Widened before multiplying, so a high row number times the step does not overflow 32 bits.
    const int64_t offset = int64_t(row) * c.step;
    // The modulo wraps the offset, not the sum: base 100, step 7, modulo 20 gives 100 + 21 % 20 =
    // 101 in row 3. A modulo of 0 or less lets the value run on.
    Value v = Value::Int64(c.base + (c.modulo > 0 ? offset % c.modulo : offset));
    v.ChangeType(c.type);
    return v;
  };
  auto captureObject = [](const ProfileColumn& c) {
    return Value::Structure({Value::UInt16(c.classId), Value::OctetString(obisBytes(c.ln)),
                             Value::Int8(c.attribute), Value::UInt16(c.dataIndex)});
  };
  switch (index) {
    case 3: {
      std::vector<Value> items;
      for (const auto& c : p.columns) items.push_back(captureObject(c));
      encoded = cosem::EncodeValue(Value::Array(std::move(items)));
      return kOk;
    }
    case 4: encoded = cosem::EncodeValue(Value::UInt32(p.period)); return kOk;
    case 5: encoded = cosem::EncodeValue(Value::Enum(1)); return kOk;  // fifo
    case 6:
      // Sort object with class 0 and an empty name: none applies, as the sort method is fifo.
      encoded = cosem::EncodeValue(Value::Structure({Value::UInt16(0), Value::OctetString(Bytes(6, 0)),
                                                     Value::Int8(0), Value::UInt16(0)}));
      return kOk;
    // Entries in use and profile entries are the same number, since a generated profile counts as
    // full.
    case 7:
    case 8: encoded = cosem::EncodeValue(Value::UInt32(p.rows)); return kOk;
    case 2: break;
    default: return kUndefined;
  }

  // Buffer: rows [first, last) and the chosen columns, all by default.
  uint32_t first = 0, last = p.rows;
  std::vector<size_t> columns;
  // Indexes into p.columns, in the order the cells are sent; the selectors below replace or narrow
  // this list.
  for (size_t c = 0; c < p.columns.size(); ++c) columns.push_back(c);
  if (selector == 1) {
    // range_descriptor: {restricting object, from, to, selected values}.
    if (!params || params->Type() != cosem::DLMS_DATA_TYPE_STRUCTURE || params->Items().size() != 4)
      return kTypeUnmatched;
    const auto& it = params->Items();
    // Its size must be tested before the fields are indexed, which the condition below does first.
    const auto& restricting = it[0].Items();
    cosem::DateTime from, to;
    int64_t tf = 0, tt = 0;
    if (restricting.size() != 4 || !it[1].GetDateTime(from) || !it[2].GetDateTime(to) || !from.ToUnixUtc(tf) ||
        !to.ToUnixUtc(tt))
      return kTypeUnmatched;
    // Only a clock column can restrict the range; naming another column is denied. The data index
    // of the restricting object is not compared.
    const auto column = std::find_if(p.columns.begin(), p.columns.end(), [&](const ProfileColumn& c) {
      return c.clock && restricting[0].ToInt() == c.classId &&
             restricting[1].ToBytes() == obisBytes(c.ln) && restricting[2].ToInt() == c.attribute;
    });
    if (column == p.columns.end()) return kReadWriteDenied;
    // Rows whose capture time lies within [from, to].
    auto rowAtOrAfter = [&](int64_t t) -> uint32_t {
      if (t <= p.start) return 0;
      // Rounds up to the next capture. With start 0 and period 900, t = 900 gives row 1 and t =
      // 901 gives row 2; the inclusive end 1800, passed as 1801, gives 3 and so keeps the row at
      // 1800. The period is the divisor and must not be 0.
      const int64_t r = (t - p.start + p.period - 1) / p.period;
      return uint32_t(std::min<int64_t>(r, p.rows));
    };
    first = rowAtOrAfter(tf);
    last = tt < p.start ? 0 : std::max(first, rowAtOrAfter(tt + 1));
    if (!it[3].Items().empty()) {  // selected values: capture object definitions
      // Columns follow the order of the client's list, and a column named twice is sent twice. An
      // empty list keeps them all; one unknown entry refuses the whole read.
      columns.clear();
      for (const auto& wanted : it[3].Items()) {
        const auto& w = wanted.Items();
        const auto c = std::find_if(p.columns.begin(), p.columns.end(), [&](const ProfileColumn& col) {
          return w.size() == 4 && w[0].ToInt() == col.classId && w[1].ToBytes() == obisBytes(col.ln) &&
                 w[2].ToInt() == col.attribute && w[3].ToInt() == col.dataIndex;
        });
        if (c == p.columns.end()) return kReadWriteDenied;
        columns.push_back(size_t(c - p.columns.begin()));
      }
    }
  } else if (selector == 2) {
    // entry_descriptor: {from_entry, to_entry (0 = last), from_selected_value, to_selected_value (0 = last)}.
    if (!params || params->Type() != cosem::DLMS_DATA_TYPE_STRUCTURE || params->Items().size() != 4)
      return kTypeUnmatched;
    const auto& it = params->Items();
    const uint64_t fe = it[0].ToUInt64(), te = it[1].ToUInt64(), fc = it[2].ToUInt64(), tc = it[3].ToUInt64();
    // Entries count from 1 and both ends are included, while rows count from 0 with an open end:
    // entries 3 to 5 become first = 2 and last = 5, rows 2, 3 and 4. Numbers beyond the profile
    // are cut to p.rows.
    first = uint32_t(std::min<uint64_t>(fe == 0 ? 0 : fe - 1, p.rows));
    last = te == 0 ? p.rows : uint32_t(std::min<uint64_t>(te, p.rows));
    // A "from" behind the "to" gives an empty selection; without this, last - first would wrap
    // around, both being unsigned.
    if (last < first) last = first;
    const size_t firstCol = std::min<size_t>(fc == 0 ? 0 : fc - 1, p.columns.size());
    const size_t lastCol = tc == 0 ? p.columns.size() : std::max(firstCol, std::min<size_t>(tc, p.columns.size()));
    columns.assign(columns.begin() + long(firstCol), columns.begin() + long(lastCol));
  } else if (selector != 0) {
    return kReadWriteDenied;
  }

  std::vector<Value> rows;
  rows.reserve(last - first);
  for (uint32_t r = first; r < last; ++r) {
    std::vector<Value> cells;
    for (size_t c : columns) cells.push_back(columnValue(p.columns[c], r));
    rows.push_back(Value::Structure(std::move(cells)));
  }
  // A selection without rows is still a success and is sent as an empty array.
  encoded = cosem::EncodeValue(Value::Array(std::move(rows)));
  return kOk;
}

TunnelReply CosemServer::tunnelAnswer(const Bytes& command) {
  // Devices come first and the first to claim the command answers it; the rules are consulted only
  // if none does.
  TunnelReply reply;
  for (const auto& device : devices_)
    if (device->command(command, reply, *this)) return reply;
  // A later rule wins: an included file's rules can be overridden below the include.
  for (auto r = fx_.tunnel.rbegin(); r != fx_.tunnel.rend(); ++r) {
    const bool startsWith = command.size() >= r->command.size() &&
                            std::equal(r->command.begin(), r->command.end(), command.begin());
    if (r->stored && startsWith) {
      // The head alone reads the stored data; the head with more bytes writes them.
      if (command.size() > r->command.size())
        r->reply.data.assign(command.begin() + long(r->command.size()), command.end());
      // Reads and writes are answered alike, head plus data. With head AA BB and data 01, the
      // command AA BB returns AA BB 01, while AA BB 02 03 stores 02 03 and returns AA BB 02 03.
      reply.data = r->command;
      reply.data.insert(reply.data.end(), r->reply.data.begin(), r->reply.data.end());
      return reply;
    }
    if (r->stored) continue;
    if (r->prefix ? startsWith : command == r->command) return r->reply;
  }
  return reply;  // unknown: a success without data
}

int CosemServer::write(const Descriptor& d, const Bytes& raw, TunnelReply& tunnel, bool& isTunnel) {
  if (const int check = objectCheck(d)) return check;
  cosem::ByteBuffer in(raw);
  cosem::Value v;
  // The raw bytes must be exactly one encoded value; a cut or overlong one gives a result code
  // here, not an exception.
  if (!readValue(in, v) || in.Available()) return kTypeUnmatched;
  if (d.index == 1) return kReadWriteDenied;
  if (fx_.hasTunnel && d.classId == kClassData && d.ln == fx_.tunnelLn && d.index == 2) {
    if (v.Type() != cosem::DLMS_DATA_TYPE_OCTET_STRING) return kTypeUnmatched;
    // Tells set() to trace the command as a tunnel exchange and to append the answer to its
    // response.
    isTunnel = true;
    tunnel = tunnelAnswer(v.ToBytes());
    // The command is stored whatever the answer was, so a later GET of the attribute returns the
    // last command sent, not its answer.
    fx_.attributes[AttributeKey{d.classId, d.ln, d.index}] = v;
    // A silent device also comes out as kOk; set() looks at the reply kind and holds the response
    // back.
    return tunnel.kind == TunnelReply::Error ? tunnel.result : kOk;
  }
  // A capture period written by the client is accepted but not kept: the rows go on being
  // generated from p.period.
  if (profile(d.ln)) return d.index == 4 ? kOk : kReadWriteDenied;
  if (d.classId == kClassAssociation && d.index == 7) {
    // A public association changes no secret.
    if (!current_ || current_->mechanism == cosem::DLMS_AUTHENTICATION_NONE)
      return kReadWriteDenied;
    // With the name 0.0.40.0.0.255 this is the association in use, otherwise the one named, which
    // may belong to another client.
    AssociationDef* a = associationByLn(d.ln);
    if (!a || v.Type() != cosem::DLMS_DATA_TYPE_OCTET_STRING) return a ? kTypeUnmatched : kUndefined;
    a->secret = v.ToBytes();
    return kOk;
  }
  // A client can change an attribute but not create one, unlike setAttribute().
  auto it = fx_.attributes.find(AttributeKey{d.classId, d.ln, d.index});
  if (it == fx_.attributes.end()) return kUndefined;
  // The type must stay as stored, except that a null value accepts any type and then takes that
  // type on.
  if (!it->second.IsNull() && it->second.Type() != v.Type()) return kTypeUnmatched;
  it->second = v;
  if (runningClock(d)) clockSetAt_ = now_();  // a set clock runs on from the time written
  return kOk;
}

int CosemServer::keyTransfer(const cosem::Value* param) {
  // global_key_transfer (class 64 method 2): array of {key_id enum, key_wrapped octet-string},
  // each key wrapped with the KEK in force (RFC 3394).
  if (fx_.kek.size() != 16) return kReadWriteDenied;
  if (!param || param->Type() != cosem::DLMS_DATA_TYPE_ARRAY || param->Items().empty()) return kTypeUnmatched;
  // All keys are unwrapped into this map before any is stored, so a bad item late in the array
  // leaves the keys in force untouched. If a key id comes twice, the later one counts.
  std::map<int, Bytes> unwrapped;
  for (const auto& item : param->Items()) {
    const auto& f = item.Items();
    if (item.Type() != cosem::DLMS_DATA_TYPE_STRUCTURE || f.size() != 2 ||
        f[0].Type() != cosem::DLMS_DATA_TYPE_ENUM || f[1].Type() != cosem::DLMS_DATA_TYPE_OCTET_STRING)
      return kTypeUnmatched;
    Bytes key;
    // Uses the old KEK for the whole array, even when the array brings a new one; fx_.kek changes
    // after the loop and counts from the next transfer on.
    if (cosem::security::AesKeyUnwrap(fx_.kek, f[1].ToBytes(), key) != cosem::DLMS_ERROR_CODE_OK) return kOtherReason;
    unwrapped[f[0].ToInt()] = key;
  }
  for (const auto& kv : unwrapped) keys_[kv.first] = kv.second;
  auto kek = unwrapped.find(cosem::DLMS_GLOBAL_KEY_TYPE_KEK);
  if (kek != unwrapped.end()) fx_.kek = kek->second;
  return kOk;
}

int CosemServer::callMethod(const Descriptor& d, const cosem::Value* param, Bytes& returned, bool& hasReturn) {
  if (const int check = objectCheck(d)) return check;
  // Ids are signed and methods count from 1, so 0 and negative ids end here.
  if (d.index < 1) return kUndefined;
  if (d.classId == kClassAssociation && d.index == 1) {
    // reply_to_HLS_authentication: pass 3 carries f(StoC); pass 4 answers f(CtoS).
    if (state_ != State::AwaitingHls || !current_ || associationByLn(d.ln) != current_) return kReadWriteDenied;
    // The chain below computes the meter's own answer only after the client's value has matched,
    // so a wrong client learns nothing derived from the secret.
    Bytes expected, answer;
    const bool ok = param && param->Type() == cosem::DLMS_DATA_TYPE_OCTET_STRING &&
                    cosem::security::HlsMechanism2(current_->secret, stoc_, expected) == cosem::DLMS_ERROR_CODE_OK &&
                    cosem::security::ConstantTimeEqual(param->ToBytes(), expected) &&
                    cosem::security::HlsMechanism2(current_->secret, ctos_, answer) == cosem::DLMS_ERROR_CODE_OK;
    if (!ok) {
      // A failed proof costs the association: the client has to start again with an AARQ, which
      // brings a new challenge.
      release();
      if (!fx_.hlsFailAsNull) return kReadWriteDenied;
      // The fixture can choose the other way of failing: the ACTION reports success, but null
      // stands where f(CtoS) would be, so the client must check the returned data and not just the
      // result.
      hasReturn = true;
      returned = cosem::EncodeValue(cosem::Value::Null());
      return kOk;
    }
    // The one place where an association of mechanism HIGH becomes usable for GET and SET.
    state_ = State::Associated;
    hasReturn = true;
    returned = cosem::EncodeValue(cosem::Value::OctetString(answer));
    return kOk;
  }
  // handle() lets every ACTION through while pass 3 is awaited; this line turns away those that
  // are not the HLS reply.
  if (state_ != State::Associated) return kReadWriteDenied;
  if (d.classId == kClassAssociation && d.index == 2) {  // change_HLS_secret
    if (!current_ || current_->mechanism == cosem::DLMS_AUTHENTICATION_NONE)
      return kReadWriteDenied;
    AssociationDef* a = associationByLn(d.ln);
    if (!a) return kUndefined;
    // An empty secret is refused with the same code as a wrong type.
    if (!param || param->Type() != cosem::DLMS_DATA_TYPE_OCTET_STRING || param->Size() == 0) return kTypeUnmatched;
    a->secret = param->ToBytes();
    return kOk;
  }
  // The methods the simulator carries out itself. Any other must be declared in the fixture; it is
  // then noted and answered with success, without an effect.
  const bool acting = (d.classId == kClassSecuritySetup && d.index == 2) ||
                      (d.classId == kClassActivityCalendar && d.index == 1) ||
                      (d.classId == kClassDisconnectControl && (d.index == 1 || d.index == 2));
  if (!acting && !methodDeclared(d)) return kReadWriteDenied;  // no such method here
  // Noted before the method runs, so a call that then fails is listed too. A missing parameter is
  // kept as a default Value.
  invocations_.push_back({d.classId, d.ln, d.index, param ? *param : cosem::Value()});
  if (d.classId == kClassSecuritySetup && d.index == 2) return keyTransfer(param);
  if (d.classId == kClassActivityCalendar && d.index == 1) {
    // activate_passive_calendar: the passive name, seasons, weeks and days (6..9) become
    // the active ones (2..5) (IEC 62056-6-2 4.5.5).
    for (int i = 0; i < 4; ++i) {
      // Pairs 6 with 2, 7 with 3, 8 with 4 and 9 with 5. A passive part missing from the store
      // leaves its active partner as it was, and the passive values stay in place.
      auto passive = fx_.attributes.find(AttributeKey{d.classId, d.ln, 6 + i});
      if (passive != fx_.attributes.end())
        fx_.attributes[AttributeKey{d.classId, d.ln, 2 + i}] = passive->second;
    }
    return kOk;
  }
  if (d.classId == kClassDisconnectControl) return disconnectControl(d);
  return kOk;
}

bool CosemServer::methodDeclared(const Descriptor& d) const {
  return std::any_of(fx_.methods.begin(), fx_.methods.end(), [&](const AttributeKey& k) {
    return k.classId == d.classId && k.ln == d.ln && k.index == d.index;
  });
}

// remote_disconnect (1) and remote_reconnect (2) of Disconnect control (IEC 62056-6-2
// 4.5.8): control_state 0 disconnected, 1 connected, 2 ready for reconnection; the modes
// 1, 3, 5 reconnect remotely at once (transition d), 2, 4, 6 only to ready (a); mode 0 is
// always connected and refuses both. output_state follows: true only when connected.
int CosemServer::disconnectControl(const Descriptor& d) {
  constexpr int kDisconnected = 0, kConnected = 1, kReady = 2;
  constexpr int kTemporaryFailure = 2;
  // Attributes the fixture leaves out get a fallback, mode 1 and connected, so an object with few
  // attributes can still be switched.
  auto get = [&](int index, int fallback) {
    auto it = fx_.attributes.find(AttributeKey{d.classId, d.ln, index});
    return it == fx_.attributes.end() ? fallback : int(it->second.ToInt64());
  };
  const int mode = get(4, 1);
  int state = get(3, kConnected);
  // Returns before anything is stored, so the state and output of a mode 0 object do not change.
  if (mode == 0) return kTemporaryFailure;
  if (d.index == 1) {
    state = kDisconnected;  // b from connected, c from ready
  } else if (state == kDisconnected) {
    // With mode 4 a reconnect leads from 0 to 2 and the output stays off; with mode 3 it leads
    // from 0 to 1 and switches it on. From connected or ready a reconnect changes nothing.
    state = mode % 2 == 1 ? kConnected : kReady;  // d or a
  }
  // Both attributes are written together, and created if missing, so that state and output agree
  // for the next read.
  fx_.attributes[AttributeKey{d.classId, d.ln, 3}] = cosem::Value::Enum(uint8_t(state));
  fx_.attributes[AttributeKey{d.classId, d.ln, 2}] = cosem::Value::Boolean(state == kConnected);
  return kOk;
}

// object_list (Association LN attribute 2, IEC 62056-6-2 4.4.4, version 1): for every object
// {class_id, version, logical_name, {attribute_access, method_access}}. The rights say what
// this meter allows in that association: attribute 1 and generated profile data read-only,
// the values of the fixture read and write, attributes it does not hold no access, the
// secret write-only for LOW and HIGH and hidden from a public client.
Bytes CosemServer::objectList(const AssociationDef& a) const {
  using cosem::Value;
  struct Object {
    uint16_t classId;
    Obis ln;
  };
  std::vector<Object> objects;
  // The store has one entry for each attribute, so the same object comes up many times; class and
  // name together decide whether it is already listed.
  auto add = [&](uint16_t classId, const Obis& ln) {
    for (const auto& o : objects)
      if (o.classId == classId && o.ln == ln) return;
    objects.push_back({classId, ln});
  };
  for (const auto& as : fx_.associations) add(kClassAssociation, as.ln);
  for (const auto& kv : fx_.attributes) add(kv.first.classId, kv.first.ln);
  for (const auto& p : fx_.profiles) add(kClassProfile, p.ln);
  if (fx_.hasTunnel) add(kClassData, fx_.tunnelLn);
  for (const auto& m : fx_.methods) add(m.classId, m.ln);

  constexpr uint8_t kNoAccess = 0, kReadOnly = 1, kWriteOnly = 2, kReadWrite = 3;
  const bool pub = a.mechanism == cosem::DLMS_AUTHENTICATION_NONE;
  std::vector<Value> list;
  for (const auto& o : objects) {
    const ClassShape* shape = nullptr;
    for (const auto& c : kClassShapes)
      if (c.classId == o.classId) shape = &c;
    // For a class without a shape the highest stored index sets the length: attributes 2 and 5
    // give entries 1 to 5, with 3 and 4 shown as no access.
    int attributes = shape ? shape->attributes : 1;
    if (!shape)
      for (const auto& kv : fx_.attributes)
        if (kv.first.classId == o.classId && kv.first.ln == o.ln)
          attributes = std::max(attributes, kv.first.index);
    const int methods = shape ? shape->methods : 0;
    std::vector<Value> attributeAccess, methodAccess;
    for (int i = 1; i <= attributes; ++i) {
      uint8_t mode = kNoAccess;
      Value selectors = Value::Null();
      if (i == 1) {
        mode = kReadOnly;
      } else if (o.classId == kClassProfile && profile(o.ln)) {
        // Matches write(), which accepts attribute 4 of a profile and refuses the others.
        mode = i == 4 ? kReadWrite : kReadOnly;
        // The two selectors readProfile() handles, by range and by entry; keep this list in step
        // with it.
        if (i == 2) selectors = Value::Array({Value::Int8(1), Value::Int8(2)});
      } else if (o.classId == kClassAssociation) {
        // The secret can be written but not read, and a public client is shown no access, as
        // write() refuses it.
        mode = i == 7 ? (pub ? kNoAccess : kWriteOnly) : i == 2 ? kReadOnly : kNoAccess;
      } else if (fx_.hasTunnel && o.classId == kClassData && o.ln == fx_.tunnelLn && i == 2) {
        // Listed as accessible even if the fixture stores no value for the tunnel.
        mode = kReadWrite;
      } else if (fx_.attributes.count(AttributeKey{o.classId, o.ln, i})) {
        mode = kReadWrite;
      }
      attributeAccess.push_back(
          Value::Structure({Value::Int8(int8_t(i)), Value::Enum(mode), selectors}));
    }
    for (int i = 1; i <= methods; ++i) {
      Descriptor d{o.classId, o.ln, i};
      // Mirrors the test for `acting` in callMethod(); a method added there has to be added here,
      // or the list will deny what the meter does.
      bool allowed = methodDeclared(d) || (o.classId == kClassSecuritySetup && i == 2) ||
                     (o.classId == kClassActivityCalendar && i == 1) ||
                     (o.classId == kClassDisconnectControl && i <= 2);
      if (o.classId == kClassAssociation)
        allowed = i == 1 ? a.mechanism == cosem::DLMS_AUTHENTICATION_HIGH : i == 2 && !pub;
      methodAccess.push_back(
          Value::Structure({Value::Int8(int8_t(i)), Value::Enum(allowed ? 1 : 0)}));
    }
    list.push_back(
        Value::Structure({Value::UInt16(o.classId), Value::UInt8(shape ? shape->version : 0),
                          Value::OctetString(obisBytes(o.ln)),
                          Value::Structure({Value::Array(std::move(attributeAccess)),
                                            Value::Array(std::move(methodAccess))})}));
  }
  return cosem::EncodeValue(Value::Array(std::move(list)));
}

// --- GET ---------------------------------------------------------------------------

Bytes CosemServer::getResponse(uint8_t invoke, uint8_t result, const Bytes& data) {
  // `data` must already be encoded. A failure carries its code instead: an undefined object is
  // answered C4 01, the invoke id, 01 04.
  Bytes out{kTagGetResponse, 0x01, invoke};
  if (result != kOk) {
    out.push_back(0x01);
    out.push_back(result);
    return out;
  }
  out.push_back(0x00);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes CosemServer::nextGetBlock(uint8_t invoke) {
  // DataBlock-G: last-block, block-number, raw-data (IEC 62056-5-3, GET-Response-With-Datablock).
  // Room for tag, type, invoke id, last, number, choice and a 3-byte length.
  const size_t limit = std::min<size_t>(fx_.pduSize, clientMaxPdu_ ? clientMaxPdu_ : 0xFFFF);
  // Those header fields add up to 3 + 1 + 4 + 1 + 3 = 12 bytes, so a limit of 128 leaves 116 for
  // data. A tiny limit still sends 4 bytes a block, so the transfer moves on.
  const size_t room = limit > 16 ? limit - 12 : 4;
  const size_t n = std::min(room, getData_.size() - getOffset_);
  const bool last = getOffset_ + n == getData_.size();
  // Raised before it is written, so the first block is number 1 and getBlock_ is the number of the
  // block sent last.
  ++getBlock_;
  Bytes out{kTagGetResponse, 0x02, invoke, uint8_t(last ? 1 : 0)};
  putU32(out, getBlock_);
  out.push_back(0x00);
  putLength(out, n);
  out.insert(out.end(), getData_.begin() + long(getOffset_), getData_.begin() + long(getOffset_ + n));
  getOffset_ += n;
  ++counters_.getBlocksSent;
  // Empty getData_ marks the transfer as finished. The block just built stays in lastGetBlock_, so
  // the final one can be repeated too.
  if (last) getData_.clear();
  lastGetBlock_ = out;
  return out;
}

Bytes CosemServer::get(const Bytes& apdu) {
  cosem::ByteBuffer in(apdu);
  uint8_t tag = 0, type = 0, invoke = 0;
  in.GetUInt8(tag);
  if (!in.GetUInt8(type) || !in.GetUInt8(invoke)) return exception(kStateNotAllowed, kServiceNotPossible);
  if (type == 0x02) {  // GET-Request-Next: the number of the block received last
    uint32_t number = 0;
    if (!in.GetUInt32(number)) return exception(kStateNotAllowed, kServiceNotPossible);
    auto blockError = [&](uint8_t dar) {
      record({"GET-NEXT", 0, {}, int(number), "", dar});
      Bytes out{kTagGetResponse, 0x02, invoke, 0x01};
      putU32(out, number);
      out.push_back(0x01);
      out.push_back(dar);
      return out;
    };
    if (getData_.empty() && lastGetBlock_.empty()) return blockError(kNoLongGet);
    // The client names the last block it received. With block 3 sent, a request with 2 means block
    // 3 was lost and it is sent again; a request with 3 moves on to block 4.
    if (number + 1 == getBlock_ && !lastGetBlock_.empty()) {  // a repeat: the block again
      record({"GET-NEXT", 0, {}, int(number), "repeat", kOk});
      Bytes again = lastGetBlock_;
      // The repeat must carry the invoke id of the new request, which is byte 2 of the response.
      again[2] = invoke;
      return again;
    }
    // Reached after the last block was delivered: there is nothing left to continue.
    if (getData_.empty()) return blockError(kNoLongGet);
    if (number != getBlock_) {
      // A wrong number ends the transfer; the client has to send the GET anew.
      getData_.clear();
      return blockError(kBadBlockNumber);
    }
    record({"GET-NEXT", 0, {}, int(number), "", kOk});
    return nextGetBlock(invoke);
  }
  if (type != 0x01) return exception(kStateNotAllowed, kServiceNotSupported);

  Descriptor d;
  uint8_t hasSelector = 0, selector = 0;
  cosem::Value params;
  if (!readDescriptor(in, d.classId, d.ln, d.index) || !in.GetUInt8(hasSelector) ||
      (hasSelector && (!in.GetUInt8(selector) || !readValue(in, params))) || in.Available())
    return exception(kStateNotAllowed, kServiceNotPossible);
  // A new GET gives up whatever transfer was running, even if it then fails itself.
  getData_.clear();
  lastGetBlock_.clear();
  getBlock_ = 0;
  getOffset_ = 0;
  int result = errorFor(Service::Get, d);
  const std::string detail = hasSelector ? "selector " + std::to_string(selector) : "";
  // An injected exception is answered with an exception APDU instead of a result code, and is
  // traced as -1.
  if (result == ErrorRule::kException) {
    record({"GET", d.classId, d.ln, d.index, detail, -1});
    return exception(kStateNotAllowed, kServiceNotPossible);
  }
  Bytes data;
  if (result == kOk) result = read(d, selector, hasSelector ? &params : nullptr, data);
  record({"GET", d.classId, d.ln, d.index, detail, result});
  if (result != kOk) return getResponse(invoke, uint8_t(result), {});
  const size_t limit = std::min<size_t>(fx_.pduSize, clientMaxPdu_ ? clientMaxPdu_ : 0xFFFF);
  // The 4 bytes are tag, type, invoke id and the data choice: with a limit of 128, 124 bytes of
  // data go out in one response and 125 go in blocks.
  if (data.size() + 4 <= limit) return getResponse(invoke, kOk, data);
  getData_ = std::move(data);
  return nextGetBlock(invoke);
}

// --- SET ---------------------------------------------------------------------------

Bytes CosemServer::set(const Bytes& apdu) {
  cosem::ByteBuffer in(apdu);
  uint8_t tag = 0, type = 0, invoke = 0;
  in.GetUInt8(tag);
  if (!in.GetUInt8(type) || !in.GetUInt8(invoke)) return exception(kStateNotAllowed, kServiceNotPossible);

  // Common end of a plain SET and of the last block of a long one; `block` and `number` affect
  // just the form of the response.
  auto finish = [&](const Descriptor& d, const Bytes& raw, bool block, uint32_t number) {
    int result = errorFor(Service::Set, d);
    const bool secret = d.classId == kClassAssociation && d.index == 7;
    std::string detail;
    if (result == ErrorRule::kException) {
      record({"SET", d.classId, d.ln, d.index, "value " + hexText(raw, secret ? 0 : SIZE_MAX), -1});
      return exception(kStateNotAllowed, kServiceNotPossible);
    }
    TunnelReply reply;
    bool tunnel = false;
    if (result == kOk) result = write(d, raw, reply, tunnel);
    if (tunnel) {
      // write() has decoded the same bytes already, and `tunnel` is set only after that worked, so
      // this second decoding is for the trace alone.
      cosem::ByteBuffer in(raw);
      cosem::Value command;
      readValue(in, command);
      detail = "tunnel " + maskedTunnel(command.ToBytes()) + " answer ";
      detail += reply.kind == TunnelReply::Silent  ? "none"
                : reply.kind == TunnelReply::Error ? "error"
                : reply.data.empty()               ? "empty"
                                                   : maskedTunnel(reply.data);
    } else {
      detail = "value " + hexText(raw, secret ? 0 : SIZE_MAX);
    }
    record({"SET", d.classId, d.ln, d.index, detail, result});
    if (tunnel && reply.kind == TunnelReply::Silent) {  // the meter says nothing at all
      // The write and its trace entry stand even though no response goes out.
      silent_ = true;
      return Bytes{};
    }
    // Type 03 closes a block transfer with the result and the last block number, 01 answers a
    // plain SET. A tunnel answer is appended to the plain form only.
    Bytes out{kTagSetResponse, uint8_t(block ? 0x03 : 0x01), invoke, uint8_t(result)};
    if (block) {
      putU32(out, number);
    } else if (tunnel && result == kOk && !reply.data.empty()) {
      // The maker's tunnel: its answer follows the result as an octet-string, in the
      // long length form above 127 bytes.
      out.push_back(0x09);
      putLength(out, reply.data.size());
      out.insert(out.end(), reply.data.begin(), reply.data.end());
    }
    return out;
  };

  Descriptor d;
  uint8_t hasSelector = 0;
  if (type == 0x01) {  // SET-Request-Normal: descriptor, no access selection, value
    if (!readDescriptor(in, d.classId, d.ln, d.index) || !in.GetUInt8(hasSelector))
      return exception(kStateNotAllowed, kServiceNotPossible);
    if (hasSelector) return Bytes{kTagSetResponse, 0x01, invoke, uint8_t(kReadWriteDenied)};
    // A plain SET abandons a block transfer left open.
    setActive_ = false;
    // Passed on undecoded: write() does the decoding, so a malformed value is answered with a
    // result code and appears in the trace as a SET.
    Bytes raw(in.Current(), in.Current() + in.Available());
    return finish(d, raw, false, 0);
  }
  if (type != 0x02 && type != 0x03) return exception(kStateNotAllowed, kServiceNotSupported);

  // SET-Request-With-First-Datablock (descriptor, selector, DataBlock-SA) or
  // SET-Request-With-Datablock (DataBlock-SA): last-block, block-number, raw-data.
  if (type == 0x02 && (!readDescriptor(in, d.classId, d.ln, d.index) || !in.GetUInt8(hasSelector)))
    return exception(kStateNotAllowed, kServiceNotPossible);
  uint8_t last = 0;
  uint32_t number = 0;
  if (!in.GetUInt8(last) || !in.GetUInt32(number)) return exception(kStateNotAllowed, kServiceNotPossible);
  size_t pos = in.Position(), length = 0;
  // `pos` moves past the length field, and the raw data must then end exactly where the APDU does.
  if (!cosem::DecodeLength(apdu.data(), apdu.size(), pos, length) || pos + length != apdu.size())
    return exception(kStateNotAllowed, kServiceNotPossible);
  const Bytes raw(apdu.begin() + long(pos), apdu.end());
  auto blockError = [&](uint8_t dar) {
    // Any block error closes the transfer; the client must begin again with a first block.
    setActive_ = false;
    Bytes out{kTagSetResponse, 0x03, invoke, dar};
    putU32(out, number);
    return out;
  };
  if (type == 0x02) {
    if (hasSelector) return blockError(kReadWriteDenied);
    if (number != 1) return blockError(kBadBlockNumber);
    setActive_ = true;
    setTarget_ = d;
    setData_.clear();
    // Number of the last block accepted. Starting at 0 keeps the rule "next is setBlock_ + 1" true
    // for block 1 as well.
    setBlock_ = 0;
  } else {
    if (!setActive_) return blockError(kNoLongSet);
    // Blocks must come without gaps or repeats: after block 2, both 2 and 4 are refused and end
    // the transfer.
    if (number != setBlock_ + 1) return blockError(kBadBlockNumber);
  }
  if (setData_.size() + raw.size() > kMaxSetData) return blockError(kOtherReason);
  setBlock_ = number;
  setData_.insert(setData_.end(), raw.begin(), raw.end());
  ++counters_.setBlocksReceived;
  if (!last) {
    // The value is not decoded yet, as it may be split at any byte; a wrong type shows only after
    // the last block.
    record({"SET-BLOCK", 0, {}, int(number), "", kOk});
    Bytes out{kTagSetResponse, 0x02, invoke};
    putU32(out, number);
    return out;
  }
  setActive_ = false;
  return finish(setTarget_, setData_, true, number);
}

// --- ACTION ------------------------------------------------------------------------

Bytes CosemServer::action(const Bytes& apdu) {
  cosem::ByteBuffer in(apdu);
  uint8_t tag = 0, type = 0, invoke = 0, hasParam = 0;
  in.GetUInt8(tag);
  if (!in.GetUInt8(type) || !in.GetUInt8(invoke)) return exception(kStateNotAllowed, kServiceNotPossible);
  // Only the plain form of ACTION is served; parameters split into blocks are refused.
  if (type != 0x01) return exception(kStateNotAllowed, kServiceNotSupported);
  Descriptor d;
  cosem::Value param;
  if (!readDescriptor(in, d.classId, d.ln, d.index) || !in.GetUInt8(hasParam) ||
      (hasParam && !readValue(in, param)) || in.Available())
    return exception(kStateNotAllowed, kServiceNotPossible);
  int result = errorFor(Service::Action, d);
  // Parameters of these classes carry HLS proofs, new secrets and wrapped keys, so the trace masks
  // them whole, whatever the method.
  const bool secret = d.classId == kClassAssociation || d.classId == kClassSecuritySetup;
  std::string detail;
  if (hasParam) {
    // Encoded again from the decoded value, as the reader has moved past the original bytes.
    const Bytes raw = cosem::EncodeValue(param);
    detail = "param " + hexText(raw, secret ? 0 : SIZE_MAX);
  }
  if (result == ErrorRule::kException) {
    record({"ACTION", d.classId, d.ln, d.index, detail, -1});
    return exception(kStateNotAllowed, kServiceNotPossible);
  }
  Bytes returned;
  bool hasReturn = false;
  // May change state_, for pass 3 to Associated or back to Idle; the response below is built the
  // same way in both cases.
  if (result == kOk) result = callMethod(d, hasParam ? &param : nullptr, returned, hasReturn);
  record({"ACTION", d.classId, d.ln, d.index, detail, result});
  // Action-Response-Normal: result, then optional Get-Data-Result (00 Data).
  Bytes out{kTagActionResponse, 0x01, invoke, uint8_t(result)};
  if (hasReturn) {
    // 01 says return data is present and the 00 after it selects data rather than an error;
    // without return data a single 00 closes the response.
    out.push_back(0x01);
    out.push_back(0x00);
    out.insert(out.end(), returned.begin(), returned.end());
  } else {
    out.push_back(0x00);
  }
  return out;
}

}  // namespace meter_sim
