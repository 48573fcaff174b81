#include "cosem/client.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "cosem/apdu.h"
#include "cosem/security.h"

namespace cosem {
namespace {

// Association LN of the current association (62056-6-2 6.2.33) and its methods/attributes.
constexpr LogicalName kCurrentAssociation = {0, 0, 40, 0, 0, 255};
constexpr int8_t kReplyToHlsAuthentication = 1;  // method 1 (62056-6-2 4.4.3)
constexpr int8_t kLogicalNameAttribute = 1;
// Clock 0.0.1.0.0.255, the default restricting object of range reads.
constexpr LogicalName kClock = {0, 0, 1, 0, 0, 255};
// Security setup global_key_transfer (62056-6-2 4.4.7).
constexpr int8_t kGlobalKeyTransfer = 2;
constexpr size_t kKeySize = 16;
// Our max receive PDU size: an APDU above it is refused.
constexpr size_t kMaxReceivePdu = 0xFFFF;
// The only cap on a reply joined from data blocks.
constexpr size_t kMaxJoinedReply = 64u << 20;

// REJ, RRR P 1001 (ISO/IEC 13239): the meter refused our frame.
bool IsReject(uint8_t control) { return (control & 0x0F) == 0x09; }

apdu::Descriptor DescriptorOf(uint16_t classId, const LogicalName& ln, int index) {
  apdu::Descriptor d;
  d.classId = classId;
  d.logicalName = ln;
  d.index = int8_t(index);
  return d;
}

bool ValidIndex(int index) { return index >= 1 && index <= 127; }

}  // namespace

void ReplyData::Clear() { *this = ReplyData(); }

Client::Client(bool useLogicalNameReferencing, int clientAddress, int serverAddress,
               DLMS_AUTHENTICATION authentication, const char* password,
               DLMS_INTERFACE_TYPE /*interfaceType*/)
    : authentication_(authentication),
      clientAddress_(clientAddress),
      serverAddress_(serverAddress) {
  (void)useLogicalNameReferencing;
  if (password != nullptr)
    password_.assign(password, password + std::char_traits<char>::length(password));
}

Client::~Client() = default;

int Client::SetSecurity(DLMS_SECURITY value) {
  return value == DLMS_SECURITY_NONE ? DLMS_ERROR_CODE_OK : DLMS_ERROR_CODE_INVALID_PARAMETER;
}

int Client::GetServerAddress(int logicalAddress, int physicalAddress, int addressSize) {
  if (logicalAddress < 0 || physicalAddress < 0 || addressSize < 0) return -1;
  uint32_t address = 0;
  if (hdlc::GetServerAddress(uint32_t(logicalAddress), uint32_t(physicalAddress),
                             uint8_t(addressSize), address) != DLMS_ERROR_CODE_OK)
    return -1;
  return int(address);
}

uint16_t Client::GetSegmentSize() const {
  uint16_t size = std::min(maxInfoTX_, meterMaxInfoRX_);
  return std::max<uint16_t>(1, std::min<uint16_t>(size, hdlc::kMaxInfoLength));
}

// --- framing ---------------------------------------------------------------------------

int Client::ServerHdlcAddress(hdlc::Address& out) const {
  if (serverAddress_ <= 0) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  // Below 0x80 the combined address is a logical device alone, in one octet.
  return hdlc::Address::Server(uint32_t(serverAddress_), serverAddress_ < 0x80 ? 1 : 0, out);
}

int Client::BuildFrame(uint8_t control, const uint8_t* info, size_t size, bool segmented,
                       Frame& out) {
  if (clientAddress_ < 0 || clientAddress_ > 0x7F) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  hdlc::Address server;
  int rc = ServerHdlcAddress(server);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  out.clear();
  return hdlc::EncodeFrame(server, hdlc::Address::Client(uint8_t(clientAddress_)), control, info,
                           size, segmented, out);
}

int Client::BuildIFrames(const std::vector<std::vector<uint8_t>>& apdus, Frames& frames) {
  frames.clear();
  const size_t segment = GetSegmentSize();
  uint8_t ns = sendSequence_;
  for (size_t k = 0; k < apdus.size(); ++k) {
    // Each earlier APDU is answered by one I-frame of the meter before this one goes out.
    const uint8_t nr = uint8_t((receiveSequence_ + k) & 7);
    std::vector<uint8_t> info(std::begin(hdlc::kLlcRequest), std::end(hdlc::kLlcRequest));
    info.insert(info.end(), apdus[k].begin(), apdus[k].end());
    for (size_t pos = 0; pos < info.size(); pos += segment) {
      const size_t n = std::min(segment, info.size() - pos);
      const bool more = pos + n < info.size();
      Frame frame;
      int rc = BuildFrame(hdlc::MakeI(ns, nr), info.data() + pos, n, more, frame);
      if (rc != DLMS_ERROR_CODE_OK) {
        frames.clear();
        return rc;
      }
      ns = uint8_t((ns + 1) & 7);
      frames.push_back(std::move(frame));
    }
  }
  sendSequence_ = ns;
  return DLMS_ERROR_CODE_OK;
}

int Client::BuildIFrames(const std::vector<uint8_t>& apdu, Frames& frames) {
  return BuildIFrames(std::vector<std::vector<uint8_t>>{apdu}, frames);
}

// --- association -----------------------------------------------------------------------

int Client::SNRMRequest(Frames& frames) {
  frames.clear();
  sendSequence_ = receiveSequence_ = 0;
  lastBlock_ = 0;
  meterMaxInfoTX_ = meterMaxInfoRX_ = hdlc::kDefaultMaxInfoLength;
  meterWindowTX_ = meterWindowRX_ = hdlc::kDefaultWindowSize;
  associated_ = false;
  // No information field: the defaults (128/128, window 1) are proposed (62056-46 6.4.4.4.3.2).
  std::vector<uint8_t> info;
  if (proposedMaxInfo_) {
    hdlc::LinkParameters p;
    p.maxInfoTx = p.maxInfoRx = proposedMaxInfo_;
    hdlc::EncodeParameters(p, info);
  }
  Frame frame;
  int rc = BuildFrame(hdlc::kControlSnrm, info.empty() ? nullptr : info.data(), info.size(), false, frame);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  frames.push_back(std::move(frame));
  return DLMS_ERROR_CODE_OK;
}

int Client::ParseUAResponse(const ReplyData& reply) {
  if (reply.GetFrameKind() != DLMS_COMMAND_UA) return DLMS_ERROR_CODE_INVALID_COMMAND;
  return ParseUAResponse(reply.GetData());
}

int Client::ParseUAResponse(const ByteBuffer& data) {
  hdlc::LinkParameters p;
  int rc = hdlc::ParseParameters(data.Data(), data.Size(), p);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  // The meter's view: what it transmits at most bounds what we accept, what it receives
  // at most bounds our segments.
  meterMaxInfoTX_ = std::min<uint16_t>(p.maxInfoTx, hdlc::kMaxInfoLength);
  meterMaxInfoRX_ = std::min<uint16_t>(p.maxInfoRx, hdlc::kMaxInfoLength);
  meterWindowTX_ = uint8_t(p.windowTx);
  meterWindowRX_ = uint8_t(p.windowRx);
  sendSequence_ = receiveSequence_ = 0;
  return DLMS_ERROR_CODE_OK;
}

int Client::AARQRequest(Frames& frames) {
  frames.clear();
  associated_ = false;
  apdu::AarqParameters p;
  p.mechanism = uint8_t(authentication_);
  ctos_.clear();
  stoc_.clear();
  if (authentication_ == DLMS_AUTHENTICATION_LOW) {
    p.callingAuthenticationValue = password_;
  } else if (authentication_ == DLMS_AUTHENTICATION_HIGH) {
    int rc = security::MakeChallenge(ctos_);
    if (rc != DLMS_ERROR_CODE_OK) return rc;
    p.callingAuthenticationValue = ctos_;
  } else if (authentication_ != DLMS_AUTHENTICATION_NONE) {
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  }
  return BuildIFrames(apdu::EncodeAarq(p), frames);
}

int Client::ParseAAREResponse(const ReplyData& reply) { return ParseAAREResponse(reply.GetData()); }

int Client::ParseAAREResponse(const ByteBuffer& data) {
  apdu::Aare aare;
  int rc = apdu::DecodeAare(data.Data(), data.Size(), aare);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  const bool user = aare.diagnosticSource == 1;
  // ACSE user diagnostics (62056-5-3 Table 75).
  if (user && aare.diagnostic == apdu::DiagnosticContextNotSupported)
    return DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED;
  if (user && aare.diagnostic == apdu::DiagnosticAuthenticationFailure)
    return DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
  if (aare.result == apdu::ResultRejectedTransient) return DLMS_ERROR_CODE_AARE_REJECTED_TRANSIENT;
  if (aare.result != apdu::ResultAccepted) return DLMS_ERROR_CODE_AARE_REJECTED_PERMANENT;
  if (aare.contextId != 1) return DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED;
  if (aare.hasServiceError) return DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR;
  if (!aare.hasInitiateResponse) return DLMS_ERROR_CODE_MALFORMED_DATA;
  if (aare.dlmsVersion != apdu::kDlmsVersion) return DLMS_ERROR_CODE_INVALID_VERSION;
  if (authentication_ == DLMS_AUTHENTICATION_HIGH) {
    // Pass 2: accepted, authentication required, and a challenge of 8..64 bytes that is
    // not our own (62056-5-3 Table 32).
    const auto& stoc = aare.respondingAuthenticationValue;
    if (!user || aare.diagnostic != apdu::DiagnosticAuthenticationRequired || stoc.size() < 8 ||
        stoc.size() > 64 || stoc == ctos_)
      return DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
    stoc_ = stoc;
  }
  conformance_ = aare.conformance;
  serverMaxPdu_ = aare.maxReceivePduSize;
  associated_ = authentication_ != DLMS_AUTHENTICATION_HIGH;
  return DLMS_ERROR_CODE_OK;
}

int Client::GetApplicationAssociationRequest(Frames& frames) {
  frames.clear();
  if (authentication_ != DLMS_AUTHENTICATION_HIGH || stoc_.empty())
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  std::vector<uint8_t> response;
  int rc = security::HlsMechanism2(password_, stoc_, response);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  const auto data = EncodeValue(Value::OctetString(response));
  return BuildIFrames(
      apdu::EncodeActionRequestNormal(DescriptorOf(OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME,
                                                   kCurrentAssociation, kReplyToHlsAuthentication),
                                      &data),
      frames);
}

int Client::ParseApplicationAssociationResponse(const ReplyData& reply) {
  if (authentication_ != DLMS_AUTHENTICATION_HIGH || ctos_.empty())
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  Value value;
  if (GetValue(reply, value) != DLMS_ERROR_CODE_OK || value.Type() != DLMS_DATA_TYPE_OCTET_STRING)
    return DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
  std::vector<uint8_t> expected;
  int rc = security::HlsMechanism2(password_, ctos_, expected);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  if (!security::ConstantTimeEqual(value.Data(), value.Size(), expected.data(), expected.size()))
    return DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
  associated_ = true;
  return DLMS_ERROR_CODE_OK;
}

int Client::GetKeepAlive(Frames& frames) {
  frames.clear();
  return BuildIFrames(
      apdu::EncodeGetRequestNormal(DescriptorOf(OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME,
                                                kCurrentAssociation, kLogicalNameAttribute)),
      frames);
}

int Client::DisconnectRequest(Frames& frames) {
  frames.clear();
  associated_ = false;
  Frame frame;
  int rc = BuildFrame(hdlc::kControlDisc, nullptr, 0, false, frame);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  frames.push_back(std::move(frame));
  return DLMS_ERROR_CODE_OK;
}

// --- requests --------------------------------------------------------------------------

int Client::Read(const Object& object, int attributeIndex, Frames& frames) {
  frames.clear();
  if (!ValidIndex(attributeIndex)) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  return BuildIFrames(apdu::EncodeGetRequestNormal(DescriptorOf(
                          object.GetObjectType(), object.GetLogicalNameBytes(), attributeIndex)),
                      frames);
}

int Client::ReadRowsByEntry(ProfileGeneric& profile, uint32_t index, uint32_t count,
                            Frames& frames) {
  frames.clear();
  profile.ClearBuffer();
  const uint32_t to = count == 0 ? 0 : index + count - 1;
  return BuildIFrames(apdu::EncodeGetRequestNormal(DescriptorOf(OBJECT_TYPE_PROFILE_GENERIC,
                                                                profile.GetLogicalNameBytes(), 2),
                                                   apdu::EntryAccess(index, to, 1, 0)),
                      frames);
}

int Client::ReadRowsByRange(ProfileGeneric& profile, const DateTime& from, const DateTime& to,
                            Frames& frames) {
  frames.clear();
  profile.ClearBuffer();
  // The restricting object is the clock column when the first capture object is one.
  LogicalName ln = kClock;
  uint16_t dataIndex = 0;
  const auto& captured = profile.GetCaptureObjects();
  if (!captured.empty() && captured[0].classId == OBJECT_TYPE_CLOCK &&
      captured[0].attributeIndex == 2) {
    ln = captured[0].logicalName;
    dataIndex = captured[0].dataIndex;
  }
  return BuildIFrames(
      apdu::EncodeGetRequestNormal(
          DescriptorOf(OBJECT_TYPE_PROFILE_GENERIC, profile.GetLogicalNameBytes(), 2),
          apdu::RangeAccess(OBJECT_TYPE_CLOCK, ln, 2, dataIndex, from.Bytes(), to.Bytes())),
      frames);
}

int Client::Write(const Object& object, int attributeIndex, const Value& value, Frames& frames) {
  frames.clear();
  if (!ValidIndex(attributeIndex)) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const auto apdus = apdu::EncodeSetRequest(
      DescriptorOf(object.GetObjectType(), object.GetLogicalNameBytes(), attributeIndex),
      EncodeValue(value), serverMaxPdu_);
  if (apdus.empty()) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  return BuildIFrames(apdus, frames);
}

int Client::Method(const Object& object, int methodIndex, const Value& value, Frames& frames) {
  frames.clear();
  if (!ValidIndex(methodIndex)) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const auto descriptor =
      DescriptorOf(object.GetObjectType(), object.GetLogicalNameBytes(), methodIndex);
  if (value.IsNull())
    return BuildIFrames(apdu::EncodeActionRequestNormal(descriptor, nullptr), frames);
  const auto data = EncodeValue(value);
  return BuildIFrames(apdu::EncodeActionRequestNormal(descriptor, &data), frames);
}

int Client::GlobalKeyTransfer(const Object& securitySetup, const std::vector<uint8_t>& kek,
                              const std::vector<GlobalKey>& keys, Frames& frames) {
  frames.clear();
  if (securitySetup.GetObjectType() != OBJECT_TYPE_SECURITY_SETUP || keys.empty() ||
      kek.size() != kKeySize)
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  // key_data ::= array of structure { key_id enum, key_wrapped octet-string } (4.4.7)
  std::vector<Value> items;
  for (const auto& key : keys) {
    if (key.second.size() != kKeySize || key.first > DLMS_GLOBAL_KEY_TYPE_KEK)
      return DLMS_ERROR_CODE_INVALID_PARAMETER;
    std::vector<uint8_t> wrapped;
    int rc = security::AesKeyWrap(kek, key.second, wrapped);
    if (rc != DLMS_ERROR_CODE_OK) return rc;
    items.push_back(Value::Structure({Value::Enum(key.first), Value::OctetString(wrapped)}));
  }
  return Method(securitySetup, kGlobalKeyTransfer, Value::Array(std::move(items)), frames);
}

int Client::ReceiverReady(int moreData, Frame& frame) {
  frame.clear();
  if (moreData & DLMS_MORE_DATA_FRAME)
    return BuildFrame(hdlc::MakeRR(receiveSequence_), nullptr, 0, false, frame);
  if (moreData & DLMS_MORE_DATA_BLOCK) {
    Frames frames;
    int rc = BuildIFrames(apdu::EncodeGetRequestNext(lastBlock_), frames);
    if (rc != DLMS_ERROR_CODE_OK) return rc;
    if (frames.size() != 1) return DLMS_ERROR_CODE_INVALID_PARAMETER;
    frame = std::move(frames.front());
    return DLMS_ERROR_CODE_OK;
  }
  return DLMS_ERROR_CODE_INVALID_PARAMETER;
}

int Client::ReceiverReady(const ReplyData& reply, Frame& frame) {
  if (reply.GetBlockNumber() != 0) lastBlock_ = reply.GetBlockNumber();
  return ReceiverReady(reply.GetMoreData(), frame);
}

// --- replies ---------------------------------------------------------------------------

int Client::GetData(ByteBuffer& rx, ReplyData& reply) {
  std::vector<uint8_t> bytes(rx.Current(), rx.Current() + rx.Available());
  const size_t before = bytes.size();
  int rc = GetData(bytes, reply);
  rx.SetPosition(rx.Position() + (before - bytes.size()));
  return rc;
}

int Client::GetData(std::vector<uint8_t>& rx, ReplyData& reply) {
  hdlc::Address server;
  if (ServerHdlcAddress(server) != DLMS_ERROR_CODE_OK) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const hdlc::Address client = hdlc::Address::Client(uint8_t(clientAddress_));
  size_t pos = 0;
  int result = DLMS_ERROR_CODE_FALSE;
  while (pos < rx.size()) {
    hdlc::Frame frame;
    int rc = hdlc::DecodeFrame(rx.data(), rx.size(), pos, frame, meterMaxInfoTX_);
    if (rc == DLMS_ERROR_CODE_FALSE) break;
    if (rc != DLMS_ERROR_CODE_OK) {
      result = rc;
      break;
    }
    if (hdlc::IsEcho(frame, server)) continue;  // our own frame, echoed by the adapter
    if (frame.destination != client) continue;  // for another client on the bus
    if (frame.source != server) {
      result = DLMS_ERROR_CODE_INVALID_ADDRESS;
      break;
    }
    bool taken = false;
    rc = TakeFrame(frame, reply, taken);
    if (rc != DLMS_ERROR_CODE_OK) {
      result = rc;
      break;
    }
    if (taken) result = DLMS_ERROR_CODE_OK;
  }
  rx.erase(rx.begin(), rx.begin() + std::ptrdiff_t(std::min(pos, rx.size())));
  return result;
}

void Client::NoteSent(const Frame& sent) {
  size_t pos = 0;
  hdlc::Frame f;
  if (hdlc::DecodeFrame(sent.data(), sent.size(), pos, f) != DLMS_ERROR_CODE_OK) return;
  lastSentControl_ = f.control;
  const hdlc::FrameKind kind = f.Kind();
  awaitingUa_ = kind == hdlc::FrameKind::SNRM || kind == hdlc::FrameKind::DISC;
  if (kind == hdlc::FrameKind::I)
    awaitedAck_ = (hdlc::SendSequence(f.control) + 1) & 7;
  else if (kind == hdlc::FrameKind::SNRM || kind == hdlc::FrameKind::DISC)
    awaitedAck_ = -1;
  // An RR asking for the next segment leaves our last I-frame the one to be answered.
}

int Client::TakeFrame(const hdlc::Frame& frame, ReplyData& reply, bool& taken) {
  taken = false;
  const hdlc::FrameKind kind = frame.Kind();
  if (kind == hdlc::FrameKind::FRMR && lastSentControl_ >= 0 && !frame.info.empty() &&
      frame.info[0] != lastSentControl_) {
    ++droppedAnswers_;  // it rejects a frame of ours that is no longer on the line
    return DLMS_ERROR_CODE_OK;
  }
  // An SNRM or a DISC is answered by a UA or a DM: a numbered frame now is a late answer of
  // the association before, whose N(S) and N(R) no longer count.
  if (awaitingUa_ &&
      (kind == hdlc::FrameKind::I || kind == hdlc::FrameKind::RR || kind == hdlc::FrameKind::RNR)) {
    ++droppedAnswers_;
    return DLMS_ERROR_CODE_OK;
  }
  // And a UA once another frame of ours is on the line answers an SNRM repeated before it.
  if (kind == hdlc::FrameKind::UA && lastSentControl_ >= 0 && !awaitingUa_) {
    ++droppedAnswers_;
    return DLMS_ERROR_CODE_OK;
  }
  if ((kind == hdlc::FrameKind::I || kind == hdlc::FrameKind::RR) && awaitedAck_ >= 0 &&
      hdlc::ReceiveSequence(frame.control) != awaitedAck_) {
    ++droppedAnswers_;
    // Received in turn all the same: our next N(R) acknowledges it.
    if (kind == hdlc::FrameKind::I && hdlc::SendSequence(frame.control) == receiveSequence_)
      receiveSequence_ = uint8_t((receiveSequence_ + 1) & 7);
    return DLMS_ERROR_CODE_OK;
  }
  reply.control_ = frame.control;
  switch (kind) {
    case hdlc::FrameKind::UA:
      reply.frameKind_ = DLMS_COMMAND_UA;
      reply.command_ = DLMS_COMMAND_NONE;
      reply.moreData_ = DLMS_MORE_DATA_NONE;
      reply.data_ = ByteBuffer(frame.info);
      taken = true;
      return DLMS_ERROR_CODE_OK;
    case hdlc::FrameKind::DM:
      return DLMS_ERROR_CODE_DISCONNECTED_MODE;
    case hdlc::FrameKind::FRMR:
      return DLMS_ERROR_CODE_UNACCEPTABLE_FRAME;
    case hdlc::FrameKind::RNR:
      return DLMS_ERROR_CODE_REJECTED;
    case hdlc::FrameKind::RR:
      // The meter took our segment and waits for the next one.
      reply.frameKind_ = DLMS_COMMAND_NONE;
      reply.command_ = DLMS_COMMAND_NONE;
      reply.moreData_ &= ~DLMS_MORE_DATA_FRAME;
      taken = true;
      return DLMS_ERROR_CODE_OK;
    case hdlc::FrameKind::I:
      break;
    default:
      if (IsReject(frame.control)) return DLMS_ERROR_CODE_REJECTED;
      return DLMS_ERROR_CODE_OK;  // UI, or a kind a client never acts on
  }
  const uint8_t ns = hdlc::SendSequence(frame.control);
  if (ns == uint8_t((receiveSequence_ + 7) & 7)) {
    ++droppedAnswers_;
    return DLMS_ERROR_CODE_OK;  // a repeat of the frame we already took
  }
  receiveSequence_ = uint8_t((ns + 1) & 7);
  // The meter's N(R) is the N(S) it expects next; it resynchronises us after a write that
  // ended early.
  sendSequence_ = hdlc::ReceiveSequence(frame.control);
  reply.frameKind_ = DLMS_COMMAND_NONE;
  taken = true;

  const uint8_t* info = frame.info.data();
  size_t size = frame.info.size();
  if (reply.segments_.empty() && size >= 3 &&
      std::equal(std::begin(hdlc::kLlcResponse), std::end(hdlc::kLlcResponse), info)) {
    info += 3;
    size -= 3;
  }
  if (reply.segments_.size() + size > kMaxReceivePdu) {
    reply.segments_.clear();
    return DLMS_ERROR_CODE_PDU_TOO_LONG;
  }
  reply.segments_.insert(reply.segments_.end(), info, info + size);
  if (frame.segmented) {
    reply.moreData_ |= DLMS_MORE_DATA_FRAME;
    return DLMS_ERROR_CODE_OK;
  }
  reply.moreData_ &= ~DLMS_MORE_DATA_FRAME;
  std::vector<uint8_t> apdu;
  apdu.swap(reply.segments_);
  return TakeApdu(apdu, reply);
}

int Client::TakeApdu(std::vector<uint8_t>& bytes, ReplyData& reply) {
  if (bytes.empty()) return DLMS_ERROR_CODE_MALFORMED_DATA;
  const uint8_t tag = bytes[0];
  if (tag != DLMS_COMMAND_GET_RESPONSE && tag != DLMS_COMMAND_SET_RESPONSE &&
      tag != DLMS_COMMAND_METHOD_RESPONSE && tag != DLMS_COMMAND_EXCEPTION_RESPONSE &&
      tag != DLMS_COMMAND_CONFIRMED_SERVICE_ERROR) {
    // AARE, RLRE or anything else: the caller looks at the command.
    reply.command_ = DLMS_COMMAND(tag);
    reply.data_ = ByteBuffer(std::move(bytes));
    return DLMS_ERROR_CODE_OK;
  }
  apdu::Response r;
  int rc = apdu::DecodeResponse(bytes.data(), bytes.size(), r);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  if (tag == DLMS_COMMAND_EXCEPTION_RESPONSE) {
    reply.stateError_ = r.stateError;
    reply.serviceError_ = r.serviceError;
    return DLMS_ERROR_CODE_EXCEPTION_RESPONSE;
  }
  if (tag == DLMS_COMMAND_CONFIRMED_SERVICE_ERROR) return DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR;
  if (r.result != 0) {
    reply.blocks_.clear();
    reply.moreData_ = DLMS_MORE_DATA_NONE;
    return r.result;
  }
  reply.command_ = DLMS_COMMAND(tag);

  if (r.rawBlock) {
    // GET with datablock: blocks are numbered from 1 without gaps (62056-5-3 9.4.6.5).
    if (r.blockNumber != reply.blockNumber_ + 1) {
      reply.blocks_.clear();
      reply.moreData_ = DLMS_MORE_DATA_NONE;
      return DLMS_ERROR_CODE_DATA_BLOCK_NUMBER_INVALID;
    }
    if (r.dataOffset + r.dataSize > bytes.size()) return DLMS_ERROR_CODE_MALFORMED_DATA;
    if (reply.blocks_.size() + r.dataSize > kMaxJoinedReply) {
      reply.blocks_.clear();
      reply.moreData_ = DLMS_MORE_DATA_NONE;
      return DLMS_ERROR_CODE_OUT_OF_MEMORY;
    }
    reply.blockNumber_ = r.blockNumber;
    lastBlock_ = r.blockNumber;
    reply.blocks_.insert(reply.blocks_.end(), bytes.begin() + std::ptrdiff_t(r.dataOffset),
                         bytes.begin() + std::ptrdiff_t(r.dataOffset + r.dataSize));
    if (!r.lastBlock) {
      reply.moreData_ |= DLMS_MORE_DATA_BLOCK;
      return DLMS_ERROR_CODE_OK;
    }
    reply.moreData_ &= ~DLMS_MORE_DATA_BLOCK;
    reply.blockNumber_ = 0;  // the next transfer starts again at block 1
    // Kept as one GET-Response-Normal of the joined data.
    std::vector<uint8_t> joined = {DLMS_COMMAND_GET_RESPONSE, apdu::Normal, r.invokeId, 0x00};
    joined.insert(joined.end(), reply.blocks_.begin(), reply.blocks_.end());
    reply.blocks_.clear();
    bytes.swap(joined);
    r.dataOffset = 4;
    r.hasData = true;
  }

  reply.data_ = ByteBuffer(std::move(bytes));
  reply.data_.SetPosition(std::min(r.dataOffset, reply.data_.Size()));
  reply.value_ = Value();
  reply.surplus_ = 0;
  if (!r.hasData) return DLMS_ERROR_CODE_OK;
  size_t pos = r.dataOffset;
  Value value;
  rc = DecodeValue(reply.data_.Data(), reply.data_.Size(), pos, value);
  if (rc != DLMS_ERROR_CODE_OK) return rc;
  reply.value_ = std::move(value);
  reply.surplus_ = reply.data_.Size() - pos;
  return DLMS_ERROR_CODE_OK;
}

int Client::GetValue(const ReplyData& reply, Value& value) {
  return PeekValue(reply.GetData(), value);
}

int Client::UpdateValue(Object& object, int attributeIndex, const Value& value) {
  return object.SetValue(attributeIndex, value);
}

int Client::UpdateValue(Object& object, int attributeIndex, Value&& value) {
  return object.SetValue(attributeIndex, std::move(value));
}

}  // namespace cosem
