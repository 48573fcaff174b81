#pragma once
// HDLC frames of IEC 62056-46 (frame format type 3), for either side of the link:
// nothing here knows whether it runs in the client or in the meter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cosem/enums.h"

namespace cosem {
namespace hdlc {

constexpr uint8_t kFlag = 0x7E;
constexpr size_t kMaxFrameLength = 0x7FF;        // 11-bit length field (6.4.1.3)
constexpr uint16_t kMaxInfoLength = 2030;        // largest information field
constexpr uint16_t kDefaultMaxInfoLength = 128;  // when SNRM/UA say nothing (6.4.4.4.3.2)
constexpr uint32_t kDefaultWindowSize = 1;
constexpr uint32_t kMaxWindowSize = 7;           // modulo-8 sequence numbers

// LLC header in front of an APDU's first segment (IEC 62056-46, 8.1).
constexpr uint8_t kLlcRequest[3] = {0xE6, 0xE6, 0x00};   // client to server
constexpr uint8_t kLlcResponse[3] = {0xE6, 0xE7, 0x00};  // server to client

// Control field (6.4.3): the poll/final bit 0x10 is part of these values.
constexpr uint8_t kControlSnrm = 0x93;
constexpr uint8_t kControlDisc = 0x53;
constexpr uint8_t kControlUa = 0x73;
constexpr uint8_t kControlDm = 0x1F;
constexpr uint8_t kControlFrmr = 0x97;
constexpr uint8_t kControlUi = 0x13;

enum class FrameKind : uint8_t { I, RR, RNR, SNRM, DISC, UA, DM, FRMR, UI, Unknown };

FrameKind KindOf(uint8_t control);
// I frame: RRR P SSS 0.
inline uint8_t MakeI(uint8_t ns, uint8_t nr, bool poll = true) {
  return uint8_t(((nr & 7) << 5) | (poll ? 0x10 : 0) | ((ns & 7) << 1));
}
// RR: RRR P 0001; RNR: RRR P 0101.
inline uint8_t MakeRR(uint8_t nr, bool poll = true) {
  return uint8_t(((nr & 7) << 5) | (poll ? 0x10 : 0) | 0x01);
}
inline uint8_t MakeRNR(uint8_t nr, bool poll = true) {
  return uint8_t(((nr & 7) << 5) | (poll ? 0x10 : 0) | 0x05);
}
inline uint8_t SendSequence(uint8_t control) { return (control >> 1) & 7; }     // N(S)
inline uint8_t ReceiveSequence(uint8_t control) { return (control >> 5) & 7; }  // N(R)
inline bool PollFinal(uint8_t control) { return (control & 0x10) != 0; }

// HDLC address (6.4.2.1): 7 bits per octet, the last octet with its low bit set.
// A client address is one octet (its SAP). A server address is the upper (logical
// device) part alone in one octet, upper and lower (physical device) in two octets of
// 7 bits each, or in four octets of two 14-bit halves.
struct Address {
  uint16_t upper = 0;
  uint16_t lower = 0;
  uint8_t size = 1;  // octets on the wire: 1, 2 or 4

  static Address Client(uint8_t sap) { return Address{sap, 0, 1}; }
  // From a combined server address as GetServerAddress makes it. Size 0 picks one
  // octet (a logical device alone) below 0x80, two below 0x4000 and four above; 1, 2
  // and 4 force that form. Invalid parameter when the address does not fit the form.
  static DLMS_ERROR_CODE Server(uint32_t combined, uint8_t size, Address& out);

  // The same logical and physical parts, whichever size each is encoded in.
  bool SameStation(const Address& o) const { return upper == o.upper && lower == o.lower; }
  bool operator==(const Address& o) const { return SameStation(o); }
  bool operator!=(const Address& o) const { return !SameStation(o); }
  // All-station (0x7F / 0x3FFF) or no-station (0) upper part: never a valid source.
  bool IsBroadcastOrNone() const;
};

// Combined server address of a logical and a physical device: (l<<7)|p when both are
// below 0x80, else (l<<14)|p. Size 0 is automatic; 1 gives the logical part alone; 2
// and 4 force that form. A physical or logical address of 0x4000 or more, or one that
// does not fit the forced size, is an invalid parameter.
DLMS_ERROR_CODE GetServerAddress(uint32_t logical, uint32_t physical, uint8_t size,
                                 uint32_t& address);

// Appends the address octets; invalid parameter when a part does not fit its size.
DLMS_ERROR_CODE EncodeAddress(const Address& a, std::vector<uint8_t>& out);
// Reads octets up to the one with the low bit set; 1, 2 or 4 octets. False (pos
// unchanged) when truncated or of another length.
bool DecodeAddress(const uint8_t* data, size_t size, size_t& pos, Address& out);

// CRC-16/X.25 (6.4.1.6): reflected 0x8408, init and final xor 0xFFFF; sent low byte first.
uint16_t Crc16(const uint8_t* p, size_t n);

struct Frame {
  Address destination;
  Address source;
  uint8_t control = 0;
  bool segmented = false;  // format S bit: more segments of this APDU follow
  std::vector<uint8_t> info;

  FrameKind Kind() const { return KindOf(control); }
};

// Appends 7E, format, addresses, control, HCS (when there is information), the
// information, FCS, 7E. Invalid parameter for a bad address or an information field
// that makes the frame longer than kMaxFrameLength.
DLMS_ERROR_CODE EncodeFrame(const Address& destination, const Address& source, uint8_t control,
                            const uint8_t* info, size_t infoSize, bool segmented,
                            std::vector<uint8_t>& out);
DLMS_ERROR_CODE EncodeFrame(const Frame& frame, std::vector<uint8_t>& out);

// Finds and decodes the next frame in data[pos, size). Frames are delimited by their
// length field, never by scanning for 7E (a 7E inside the FCS or the data is common).
// Bytes before a flag are skipped; a frame whose HCS, FCS or closing flag is wrong is
// dropped and the search resumes just behind its opening flag, so the buffer
// resynchronises. A closing flag may double as the next frame's opening flag.
//   OK: `frame` filled, `pos` behind the closing flag.
//   DLMS_ERROR_CODE_FALSE: no complete frame yet; `pos` at the opening flag of the
//     incomplete frame, or at `size` when no frame has begun (skipped and dropped
//     bytes are consumed either way).
//   DLMS_ERROR_CODE_FRAME_TOO_LONG: a sound frame whose information field exceeds
//     `maxInfo`; `pos` behind it.
// `dropped`, when given, is increased by the number of frames dropped.
DLMS_ERROR_CODE DecodeFrame(const uint8_t* data, size_t size, size_t& pos, Frame& frame,
                            size_t maxInfo = kMaxInfoLength, size_t* dropped = nullptr);

// An adapter echoes our own frames back: a received frame addressed to the peer we
// talk to, in the very octets we send (destination = the peer, same size), is one of
// ours. The size matters: client 1 and server 1 with physical 0 (02 01) are the same
// station numbers, and the meter's replies to that client must not count as echoes.
inline bool IsEcho(const Frame& received, const Address& peer) {
  return received.destination == peer && received.destination.size == peer.size;
}

// SNRM/UA information field (6.4.4.4.3.2), in the sender's view: what the sender
// transmits at most, what it receives at most, and the window sizes.
struct LinkParameters {
  uint16_t maxInfoTx = kDefaultMaxInfoLength;
  uint16_t maxInfoRx = kDefaultMaxInfoLength;
  uint32_t windowTx = kDefaultWindowSize;
  uint32_t windowRx = kDefaultWindowSize;

  bool operator==(const LinkParameters& o) const {
    return maxInfoTx == o.maxInfoTx && maxInfoRx == o.maxInfoRx && windowTx == o.windowTx &&
           windowRx == o.windowRx;
  }
};

// Appends 81 80 LL 05 02 tx 06 02 rx 07 04 wtx 08 04 wrx.
void EncodeParameters(const LinkParameters& p, std::vector<uint8_t>& out);
// Parses a parameter field; empty means all defaults, absent or zero values keep their
// default, unknown parameters are skipped by their length, information lengths above
// 2030 become 2030 and windows above 7 become 7. Malformed data for a wrong format or
// group id, or a length that runs past the end.
DLMS_ERROR_CODE ParseParameters(const uint8_t* p, size_t n, LinkParameters& out);
// The result for the receiver of `peer`'s proposal, in the receiver's view: per
// direction the smaller of what one side sends and the other receives.
LinkParameters Negotiate(const LinkParameters& peer, const LinkParameters& own);

}  // namespace hdlc
}  // namespace cosem
