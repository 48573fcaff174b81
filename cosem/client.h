// DLMS/COSEM client over HDLC: builds request frames and gathers replies.
// Bytes in, bytes out: no transport, no timers. Logical-name referencing, no ciphering.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cosem/axdr.h"
#include "cosem/bytebuffer.h"
#include "cosem/enums.h"
#include "cosem/hdlc.h"
#include "cosem/objects.h"

namespace cosem {

using Frame = std::vector<uint8_t>;
using Frames = std::vector<Frame>;

// One reply, gathered over HDLC segments and DLMS data blocks.
//
// Data: after a UA the HDLC parameter field; otherwise the xDLMS APDU from its tag on
// (HDLC header, check sequences and LLC removed, segments joined). A reply that came in
// GET data blocks is kept as one GET-Response-Normal (C4 01 iid 00 + all blocks' data).
// After parsing, the position stands behind the APDU header: at the Data of a GET
// response, at the return value of an ACTION response.
class ReplyData {
 public:
  void Clear();

  // APDU tag of the completed reply (DLMS_COMMAND_GET_RESPONSE, ...); NONE for a bare
  // link frame (UA, RR) or while nothing is complete.
  DLMS_COMMAND GetCommand() const { return command_; }
  // DLMS_MORE_DATA bits still pending: FRAME for an HDLC segment, BLOCK for a data block.
  int GetMoreData() const { return moreData_; }
  bool IsMoreData() const { return moreData_ != DLMS_MORE_DATA_NONE; }
  // General block transfer streaming; never used here, always false.
  bool IsStreaming() const { return false; }
  // The decoded value of a completed GET response or ACTION return value (all blocks
  // joined); null-data otherwise.
  const Value& GetValue() const { return value_; }
  Value& GetValue() { return value_; }
  // Bytes of the completed reply's data left after its value (0 when the value fills it).
  size_t GetSurplus() const { return surplus_; }
  ByteBuffer& GetData() { return data_; }
  const ByteBuffer& GetData() const { return data_; }
  // Number of the last GET data block of a transfer still going on (0 when none).
  uint32_t GetBlockNumber() const { return blockNumber_; }
  // The raw data of the GET data blocks of a transfer still going on, joined (empty once
  // the last block came and the value was decoded).
  const std::vector<uint8_t>& GetBlocks() const { return blocks_; }
  // HDLC control field of the last frame taken in.
  uint8_t GetFrameControl() const { return control_; }
  // DLMS_COMMAND_UA when the last frame taken in was a UA, else NONE.
  DLMS_COMMAND GetFrameKind() const { return frameKind_; }
  // The state-error and service-error of an ExceptionResponse (0 for any other reply).
  uint8_t GetStateError() const { return stateError_; }
  uint8_t GetServiceError() const { return serviceError_; }

 private:
  friend class Client;
  DLMS_COMMAND command_ = DLMS_COMMAND_NONE;
  DLMS_COMMAND frameKind_ = DLMS_COMMAND_NONE;
  int moreData_ = DLMS_MORE_DATA_NONE;
  uint8_t control_ = 0;
  uint32_t blockNumber_ = 0;
  uint8_t stateError_ = 0;
  uint8_t serviceError_ = 0;
  Value value_;
  size_t surplus_ = 0;
  ByteBuffer data_;
  std::vector<uint8_t> segments_;  // APDU bytes of the HDLC segments so far
  std::vector<uint8_t> blocks_;    // raw data of the GET data blocks so far
};

// Global key for Security setup global_key_transfer: type and 16-byte key.
using GlobalKey = std::pair<DLMS_GLOBAL_KEY_TYPE, std::vector<uint8_t>>;

class Client {
 public:
  // Defaults: logical names, client 16, server 1, no authentication, no password, HDLC.
  Client(bool useLogicalNameReferencing = true, int clientAddress = 16, int serverAddress = 1,
         DLMS_AUTHENTICATION authentication = DLMS_AUTHENTICATION_NONE,
         const char* password = nullptr,
         DLMS_INTERFACE_TYPE interfaceType = DLMS_INTERFACE_TYPE_HDLC);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // --- settings ------------------------------------------------------------------------
  DLMS_AUTHENTICATION GetAuthentication() const { return authentication_; }
  void SetAuthentication(DLMS_AUTHENTICATION value) { authentication_ = value; }
  int GetClientAddress() const { return clientAddress_; }
  void SetClientAddress(int value) { clientAddress_ = value; }
  // Server address as GetServerAddress combines it (logical in the upper bits); below 0x80
  // it is a logical device alone, sent in one octet.
  int GetServerAddress() const { return serverAddress_; }
  void SetServerAddress(int value) { serverAddress_ = value; }
  DLMS_INTERFACE_TYPE GetInterfaceType() const { return DLMS_INTERFACE_TYPE_HDLC; }
  DLMS_SECURITY GetSecurity() const { return DLMS_SECURITY_NONE; }
  // Only DLMS_SECURITY_NONE is accepted.
  int SetSecurity(DLMS_SECURITY value);
  const std::string& GetManufacturerId() const { return manufacturerId_; }
  void SetManufacturerId(const std::string& value) { manufacturerId_ = value; }
  // Password (LOW) or HLS secret (HIGH); empty in a new client.
  std::vector<uint8_t>& GetPassword() { return password_; }
  const std::vector<uint8_t>& GetPassword() const { return password_; }
  void SetPassword(const std::vector<uint8_t>& value) { password_ = value; }

  // Combined server address (IEC 62056-46 6.4.2.2): (logical << 7) | physical when both
  // are below 0x80, else (logical << 14) | physical; size 0 chooses by the values, 2 or 4
  // force that form. -1 when a part is 0x4000 or more or does not fit the forced size.
  static int GetServerAddress(int logicalAddress, int physicalAddress, int addressSize = 0);

  // --- HDLC limits -------------------------------------------------------------------
  // Our information field lengths. The segments we send are at most min(TX, the meter's
  // receive limit from the UA). RX is only kept: the SNRM never tells the meter of it, so
  // a received frame is refused only above the meter's transmit limit from the UA.
  void SetMaxInfoTX(uint16_t value) { maxInfoTX_ = value; }
  void SetMaxInfoRX(uint16_t value) { maxInfoRX_ = value; }
  uint16_t GetMaxInfoTX() const { return maxInfoTX_; }
  uint16_t GetMaxInfoRX() const { return maxInfoRX_; }
  // Limits the meter gave in its UA (128 each and window 1 until a UA was parsed).
  uint16_t GetMeterMaxInfoTX() const { return meterMaxInfoTX_; }
  uint16_t GetMeterMaxInfoRX() const { return meterMaxInfoRX_; }
  uint8_t GetMeterWindowTX() const { return meterWindowTX_; }
  uint8_t GetMeterWindowRX() const { return meterWindowRX_; }
  // Largest information field we put in one frame now.
  uint16_t GetSegmentSize() const;

  // Information field lengths the SNRM proposes (window 1 both ways); 0 (the default)
  // proposes nothing, so the defaults 128/128 apply.
  void SetProposedMaxInfo(uint16_t value) { proposedMaxInfo_ = std::min(value, hdlc::kMaxInfoLength); }
  uint16_t GetProposedMaxInfo() const { return proposedMaxInfo_; }

  // --- association ---------------------------------------------------------------------
  // SNRM without an information field (defaults 128/128, window 1), or with the proposed
  // lengths when set. Resets N(S)/N(R).
  int SNRMRequest(Frames& frames);
  // Takes the UA's parameters from reply data (empty = defaults).
  int ParseUAResponse(const ReplyData& reply);
  int ParseUAResponse(const ByteBuffer& data);
  // AARQ: LN context without ciphering; LOW sends the password, HIGH a fresh 16-byte
  // challenge from the OS random source; InitiateRequest version 6, 0xFFFF max PDU.
  int AARQRequest(Frames& frames);
  // 0 when accepted (for HIGH: accepted with diagnostic 14 and the meter's challenge).
  // Else 276 for diagnostic 2, AUTHENTICATION_FAILURE for 13, AARE_REJECTED_PERMANENT or
  // _TRANSIENT by the result, INVALID_VERSION for a DLMS version other than 6.
  int ParseAAREResponse(const ReplyData& reply);
  int ParseAAREResponse(const ByteBuffer& data);
  // HLS pass 3: ACTION method 1 of 0.0.40.0.0.255 with f(StoC).
  int GetApplicationAssociationRequest(Frames& frames);
  // HLS pass 4: the return value (at the reply position) must equal f(CtoS).
  int ParseApplicationAssociationResponse(const ReplyData& reply);
  // Granted conformance and the meter's max receive PDU size from the AARE.
  uint32_t GetNegotiatedConformance() const { return conformance_; }
  uint16_t GetMaxServerPDUSize() const { return serverMaxPdu_; }
  uint16_t GetMaxReceivePDUSize() const { return 0xFFFF; }
  // True once the association stands (after the AARE, or after pass 4 for HIGH).
  bool IsAuthenticated() const { return associated_; }
  // Our HLS challenge of the last AARQ (empty unless HIGH).
  const std::vector<uint8_t>& GetCtoSChallenge() const { return ctos_; }

  // GET of attribute 1 of 0.0.40.0.0.255; answered by a GET response.
  int GetKeepAlive(Frames& frames);
  // HDLC DISC.
  int DisconnectRequest(Frames& frames);

  // --- requests --------------------------------------------------------------------------
  // GET normal; a long answer comes back in blocks (ask with ReceiverReady).
  int Read(const Object& object, int attributeIndex, Frames& frames);
  // Buffer by entry: selector 2 {from, from+count-1 (0 when count is 0), 1, 0}; (0,0) reads
  // everything. Empties the profile's buffer first.
  int ReadRowsByEntry(ProfileGeneric& profile, uint32_t index, uint32_t count, Frames& frames);
  // Buffer by range: selector 1 with the first capture object when it is Clock attribute 2,
  // else {8, 0.0.1.0.0.255, 2, 0}. Empties the profile's buffer first.
  int ReadRowsByRange(ProfileGeneric& profile, const DateTime& from, const DateTime& to,
                      Frames& frames);
  // SET; data blocks above the meter's max PDU size, HDLC segments above the segment size;
  // all frames of the whole write are built now, to be sent one by one, each after the
  // acknowledgement of the previous one (an RR for a segment, a SET response per block).
  int Write(const Object& object, int attributeIndex, const Value& value, Frames& frames);
  // ACTION normal of any class and method index >= 1; an empty value sends no parameter.
  int Method(const Object& object, int methodIndex, const Value& value, Frames& frames);
  // Security setup global_key_transfer (method 2): [{enum type, octet-string
  // AES-key-wrap(kek, key)}], all keys 16 bytes. INVALID_PARAMETER for an empty list or
  // a wrong size.
  int GlobalKeyTransfer(const Object& securitySetup, const std::vector<uint8_t>& kek,
                        const std::vector<GlobalKey>& keys, Frames& frames);

  // Next part of a reply: an HDLC RR while the FRAME bit is set; a GET-Request-Next with
  // the last block number when only the BLOCK bit is set. INVALID_PARAMETER for none.
  int ReceiverReady(int moreData, Frame& frame);
  int ReceiverReady(const ReplyData& reply, Frame& frame);

  // --- replies ---------------------------------------------------------------------------
  // Takes every complete frame at the start of rx (bytes before a flag, echoes of our own
  // frames and frames failing their checks are dropped) and removes what it consumed.
  // -1 (FALSE) when no frame for us was complete; 0 when a frame was processed (the reply
  // may still want more data, see ReplyData); else an error code. An RR answering our
  // own segment gives 0 with no more data and command NONE; a DM gives DISCONNECTED_MODE.
  int GetData(std::vector<uint8_t>& rx, ReplyData& reply);
  int GetData(ByteBuffer& rx, ReplyData& reply);

  // The frame just put on the line (a repeat too). From then on an I-frame or RR of the
  // meter counts only when its N(R) acknowledges our last I-frame, and an FRMR only when it
  // names the control field of our last frame (IEC 62056-46 6.4.3): an answer to an earlier
  // frame (late, after its repeats ran out, or a second answer to a repeat) is dropped, its
  // N(S) still taken in turn. After an SNRM or DISC only its UA, DM or FRMR answers it: an
  // I-frame, RR or RNR then belongs to the association before and is dropped the same way, and
  // a UA after any other frame of ours answers an SNRM repeated before it.
  void NoteSent(const Frame& frame);
  // Frames GetData dropped as answers to earlier frames (repeats served twice included)
  // since the last call.
  int TakeDroppedAnswers() { return std::exchange(droppedAnswers_, 0); }

  // Decodes one value at the reply's position without moving it.
  static int GetValue(const ReplyData& reply, Value& value);
  // Stores a received value into the object's attribute. For a large reply hand it over
  // with std::move(reply.GetValue()) to spare a copy.
  static int UpdateValue(Object& object, int attributeIndex, const Value& value);
  static int UpdateValue(Object& object, int attributeIndex, Value&& value);

  // The objects this client knows about.
  ObjectCollection& GetObjects() { return objects_; }
  const ObjectCollection& GetObjects() const { return objects_; }

  static std::string GetErrorMessage(int code) { return cosem::GetErrorMessage(code); }

 private:
  // I-frames for a list of APDUs, each split into segments; the first frame of APDU k
  // carries the N(R) that expects the meter's one I-frame answer to each earlier APDU.
  int BuildIFrames(const std::vector<std::vector<uint8_t>>& apdus, Frames& frames);
  int BuildIFrames(const std::vector<uint8_t>& apdu, Frames& frames);
  int BuildFrame(uint8_t control, const uint8_t* info, size_t size, bool segmented, Frame& out);
  int ServerHdlcAddress(hdlc::Address& out) const;
  int TakeApdu(std::vector<uint8_t>& apdu, ReplyData& reply);
  int TakeFrame(const hdlc::Frame& frame, ReplyData& reply, bool& taken);

  DLMS_AUTHENTICATION authentication_;
  int clientAddress_;
  int serverAddress_;
  std::string manufacturerId_;
  std::vector<uint8_t> password_;

  uint16_t maxInfoTX_ = 128;
  uint16_t maxInfoRX_ = 128;
  uint16_t meterMaxInfoTX_ = 128;
  uint16_t meterMaxInfoRX_ = 128;
  uint16_t proposedMaxInfo_ = 0;
  uint8_t meterWindowTX_ = 1;
  uint8_t meterWindowRX_ = 1;

  uint32_t conformance_ = 0;
  uint16_t serverMaxPdu_ = 0xFFFF;
  bool associated_ = false;
  std::vector<uint8_t> ctos_;  // our challenge
  std::vector<uint8_t> stoc_;  // meter's challenge

  uint8_t sendSequence_ = 0;     // N(S) of our next I-frame
  uint8_t receiveSequence_ = 0;  // N(S) we expect from the meter next
  int awaitedAck_ = -1;          // N(R) that answers our last I-frame; -1: none sent yet
  int lastSentControl_ = -1;     // control field of the frame we sent last
  bool awaitingUa_ = false;      // our last frame was an SNRM or a DISC
  int droppedAnswers_ = 0;
  uint32_t lastBlock_ = 0;       // last GET block number received

  ObjectCollection objects_;
};

}  // namespace cosem
