/*
 * Builds the request APDUs as byte vectors and takes response APDUs apart into plain structs,
 * keeping no state between calls. ACSE messages are BER: the encoder nests elements from the
 * inside out, since each length precedes its content, and DecodeAare peels them with BerReader and
 * the Unwrap helpers. GET, SET and ACTION requests are a fixed header followed by values that
 * arrive already encoded. DecodeResponse reads only the header of an answer and reports where its
 * data start, leaving the value to the caller. Decoders signal malformed bytes through the return
 * code, while a refusal by the peer is a successful decode whose result fields must be read.
 */
#include "cosem/apdu.h"

#include <algorithm>
#include <iterator>

#include "cosem/axdr.h"

namespace cosem {
namespace apdu {
namespace {

// Object identifier prefix 2.16.756.5.8 (joint-iso-ccitt country ch organization dlms-ua),
// 62056-5-3 7.3.7.
constexpr uint8_t kOidPrefix[] = {0x60, 0x85, 0x74, 0x05, 0x08};
constexpr uint8_t kOidContext = 1;    // application-context-name arc
constexpr uint8_t kOidMechanism = 2;  // mechanism-name arc

// Writes the seven content octets only; a caller that needs the 06 07 header puts it there first.
void AppendOid(Bytes& out, uint8_t arc, uint8_t id) {
  out.insert(out.end(), std::begin(kOidPrefix), std::end(kOidPrefix));
  out.push_back(arc);
  out.push_back(id);
}

// Accepts just the seven-octet form under the given arc. `id` is written only on a full match, so
// a failed call leaves the caller's value alone.
bool IsOid(const uint8_t* p, size_t n, uint8_t arc, uint8_t& id) {
  if (n != sizeof(kOidPrefix) + 2) return false;
  for (size_t i = 0; i < sizeof(kOidPrefix); ++i)
    if (p[i] != kOidPrefix[i]) return false;
  if (p[sizeof(kOidPrefix)] != arc) return false;
  id = p[sizeof(kOidPrefix) + 1];
  return true;
}

// Tag, BER length and content.
void AppendTlv(Bytes& out, uint8_t tag, const Bytes& content) {
  out.push_back(tag);
  EncodeLength(content.size(), out);
  out.insert(out.end(), content.begin(), content.end());
}

void AppendU16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void AppendU32(Bytes& out, uint32_t v) {
  AppendU16(out, uint16_t(v >> 16));
  AppendU16(out, uint16_t(v));
}

// Takes 2 + 6 + 1 = 9 octets, the figure that SetBlockHeaderSize and EncodeSetRequest count on.
void AppendDescriptor(Bytes& out, const Descriptor& d) {
  AppendU16(out, d.classId);
  out.insert(out.end(), d.logicalName.begin(), d.logicalName.end());
  out.push_back(uint8_t(d.index));
}

// Walks the BER elements of a constructed content: tag, length, content.
struct BerReader {
  // Borrowed, not copied: the content pointers handed out by Next point into this buffer and live
  // as long as it does.
  const uint8_t* data;
  size_t size;
  size_t pos = 0;

  // False at the end; MALFORMED when an element does not fit.
  bool Next(uint8_t& tag, const uint8_t*& content, size_t& length, bool& bad) {
    // Both the end and a broken element return false, so a caller that loops must look at `bad`
    // afterwards to tell them apart.
    bad = false;
    if (pos >= size) return false;
    tag = data[pos];
    size_t p = pos + 1;
    // DecodeLength also refuses a length larger than the bytes left, which keeps `content` and
    // `pos` within the buffer.
    if (!DecodeLength(data, size, p, length)) {
      bad = true;
      return false;
    }
    content = data + p;
    // Steps over the whole content without entering it; nested elements need a reader of their
    // own.
    pos = p + length;
    return true;
  }
};

// A single-element BER wrapper such as "02 01 r" or "80 L bytes"; false when it is not.
bool Unwrap(const uint8_t* p, size_t n, uint8_t tag, const uint8_t*& content, size_t& length) {
  BerReader r{p, n};
  uint8_t t;
  bool bad;
  // The position check rejects bytes after the element: 02 01 00 ends at 3 and passes with n = 3,
  // but not with n = 4.
  if (!r.Next(t, content, length, bad) || t != tag || r.pos != n) return false;
  return true;
}

bool UnwrapByte(const uint8_t* p, size_t n, uint8_t tag, uint8_t& value) {
  const uint8_t* c;
  size_t l;
  // Integers of more than one octet are refused rather than cut down.
  if (!Unwrap(p, n, tag, c, l) || l != 1) return false;
  value = c[0];
  return true;
}

// Octets EncodeLength writes for n. It must mirror that function, including the jump from 3 to 5,
// as there is no four-octet form: 127 takes 1, 128 takes 2, 256 takes 3.
size_t LengthSize(size_t n) { return n < 0x80 ? 1 : n < 0x100 ? 2 : n < 0x10000 ? 3 : 5; }

}  // namespace

// ----------------------------------------------------------------------------------------
// ACSE

Bytes EncodeInitiateRequest(uint32_t conformance, uint16_t maxReceivePduSize) {
  // xDLMS InitiateRequest (62056-5-3 9.5): no dedicated key, response-allowed default,
  // no proposed quality of service.
  // Conformance: [APPLICATION 31] IMPLICIT BIT STRING (SIZE(24)) = 5F 1F 04 00 c2 c1 c0.
  return {DLMS_COMMAND_INITIATE_REQUEST,
          0x00,
          0x00,
          0x00,
          kDlmsVersion,
          0x5F,
          0x1F,
          0x04,
          0x00,
          uint8_t(conformance >> 16),
          uint8_t(conformance >> 8),
          uint8_t(conformance),
          uint8_t(maxReceivePduSize >> 8),
          uint8_t(maxReceivePduSize)};
}

Bytes EncodeAarq(const AarqParameters& p) {
  Bytes body;
  // application-context-name [1]: logical names, no ciphering.
  Bytes context = {0x06, 0x07};
  // The seven OID octets match the 07 written above, giving A1 09 06 07 and then the OID.
  AppendOid(context, kOidContext, 1);
  AppendTlv(body, 0xA1, context);
  // With mechanism 0 all three authentication fields are left out, and callingAuthenticationValue
  // is ignored even if set.
  if (p.mechanism != 0) {
    // sender-acse-requirements [10]: BIT STRING with the authentication bit.
    body.insert(body.end(), {0x8A, 0x02, 0x07, 0x80});
    // mechanism-name [11] IMPLICIT OBJECT IDENTIFIER.
    Bytes mechanism;
    // The tag is implicit here, so the OID follows 8B and its length directly, without the inner
    // 06 that the context name has.
    AppendOid(mechanism, kOidMechanism, p.mechanism);
    AppendTlv(body, 0x8B, mechanism);
    // calling-authentication-value [12] EXPLICIT CHOICE { charstring [0] }.
    Bytes value;
    AppendTlv(value, 0x80, p.callingAuthenticationValue);
    AppendTlv(body, 0xAC, value);
  }
  // user-information [30] EXPLICIT OCTET STRING holding the InitiateRequest.
  Bytes initiate;
  AppendTlv(initiate, 0x04, EncodeInitiateRequest(p.conformance, p.maxReceivePduSize));
  AppendTlv(body, 0xBE, initiate);
  Bytes out;
  // Comes last because the outer length covers the finished body.
  AppendTlv(out, DLMS_COMMAND_AARQ, body);
  return out;
}

int DecodeInitiateResponse(const uint8_t* d, size_t n, Aare& out) {
  size_t pos = 0;
  // Empty input gets the same code as a wrong tag.
  if (n < 1 || d[0] != DLMS_COMMAND_INITIATE_RESPONSE) return DLMS_ERROR_CODE_INVALID_COMMAND;
  pos = 1;
  // negotiated-quality-of-service OPTIONAL: 00 absent, or 01 and one byte.
  if (pos >= n) return DLMS_ERROR_CODE_MALFORMED_DATA;
  // The step may pass the end of the input; the length check that follows catches that before
  // anything is read.
  if (d[pos] == 0x01)
    pos += 2;
  else if (d[pos] == 0x00)
    pos += 1;
  else
    return DLMS_ERROR_CODE_MALFORMED_DATA;
  // version(1) 5F 1F 04 00 ccc(3) max-pdu(2) vaa-name(2)
  if (n < pos + 1 + 7 + 2 + 2) return DLMS_ERROR_CODE_MALFORMED_DATA;
  out.dlmsVersion = d[pos++];
  if (d[pos] != 0x5F || d[pos + 1] != 0x1F || d[pos + 2] != 0x04)
    return DLMS_ERROR_CODE_MALFORMED_DATA;
  pos += 4;  // tag, length, unused-bits octet
  // Most significant octet first: 00 18 1D gives 0x00181D, the value of kProposedConformance.
  out.conformance = (uint32_t(d[pos]) << 16) | (uint32_t(d[pos + 1]) << 8) | d[pos + 2];
  pos += 3;
  out.maxReceivePduSize = ReadBe16(d + pos);
  pos += 2;
  out.vaaName = ReadBe16(d + pos);
  // Set only once the whole response has been read; on an earlier error, fields such as
  // dlmsVersion may already be filled.
  out.hasInitiateResponse = true;
  return DLMS_ERROR_CODE_OK;
}

int DecodeAare(const uint8_t* d, size_t n, Aare& out) {
  // Clears what an earlier decode left, so a field absent from the message reads as its default.
  out = Aare();
  if (n < 2 || d[0] != DLMS_COMMAND_AARE) return DLMS_ERROR_CODE_INVALID_COMMAND;
  size_t pos = 1, length = 0;
  if (!DecodeLength(d, n, pos, length)) return DLMS_ERROR_CODE_MALFORMED_DATA;
  // Bounded by the AARE's own length, so octets after it are not looked at.
  BerReader r{d + pos, length};
  uint8_t tag;
  const uint8_t* c;
  size_t l;
  bool bad = false, haveResult = false;
  // Elements are taken in whatever order they come; only the result is mandatory, which is checked
  // after the loop.
  while (r.Next(tag, c, l, bad)) {
    switch (tag) {
      case 0xA1: {  // application-context-name
        const uint8_t* oid;
        size_t ol;
        // Any context id under the arc is accepted and stored; comparing it with the proposed one
        // is left to the caller.
        if (!Unwrap(c, l, 0x06, oid, ol) || !IsOid(oid, ol, kOidContext, out.contextId))
          return DLMS_ERROR_CODE_MALFORMED_DATA;
        break;
      }
      case 0xA2:  // result: INTEGER
        if (!UnwrapByte(c, l, 0x02, out.result)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        haveResult = true;
        break;
      case 0xA3: {  // result-source-diagnostic: CHOICE { user [1], provider [2] } of INTEGER
        const uint8_t* inner;
        size_t il;
        if (l < 1 || (c[0] != 0xA1 && c[0] != 0xA2)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        out.diagnosticSource = c[0] == 0xA1 ? 1 : 2;
        // Peels the choice and then the integer: A1 03 02 01 0D gives source 1 and diagnostic 13,
        // an authentication failure.
        if (!Unwrap(c, l, c[0], inner, il) || !UnwrapByte(inner, il, 0x02, out.diagnostic))
          return DLMS_ERROR_CODE_MALFORMED_DATA;
        break;
      }
      case 0x89:  // mechanism-name
        // Implicit tag: the content is the bare OID, with no 06 to unwrap.
        if (!IsOid(c, l, kOidMechanism, out.mechanism)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        break;
      case 0xAA: {  // responding-authentication-value: charstring [0]
        const uint8_t* v;
        size_t vl;
        if (!Unwrap(c, l, 0x80, v, vl)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        // Copied, so the value outlives the input buffer.
        out.respondingAuthenticationValue.assign(v, v + vl);
        break;
      }
      case 0xBE: {  // user-information: OCTET STRING with InitiateResponse or an error
        const uint8_t* u;
        size_t ul;
        if (!Unwrap(c, l, 0x04, u, ul) || ul < 1) return DLMS_ERROR_CODE_MALFORMED_DATA;
        // The first octet tells a service error from an InitiateResponse; only one of the two
        // flags gets set for this element.
        if (u[0] == DLMS_COMMAND_CONFIRMED_SERVICE_ERROR) {
          if (ul < 4) return DLMS_ERROR_CODE_MALFORMED_DATA;
          out.hasServiceError = true;
          out.serviceErrorService = u[1];
          out.serviceErrorChoice = u[2];
          out.serviceErrorValue = u[3];
        } else {
          int rc = DecodeInitiateResponse(u, ul, out);
          if (rc != DLMS_ERROR_CODE_OK) return rc;
        }
        break;
      }
      default:  // protocol version, AP titles, requirements, ...: not needed
        break;
    }
  }
  // `bad` must be tested here because a broken element ends the loop just as the normal end does.
  // A rejected association still returns OK with its code in out.result.
  if (bad || !haveResult) return DLMS_ERROR_CODE_MALFORMED_DATA;
  return DLMS_ERROR_CODE_OK;
}

// ----------------------------------------------------------------------------------------
// Requests

Bytes EncodeGetRequestNormal(const Descriptor& attribute, const SelectiveAccess& access,
                             uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_GET_REQUEST, Normal, invokeId};
  AppendDescriptor(out, attribute);
  // Selector 0 stands for no selective access; any parameters are then dropped.
  if (access.selector == 0) {
    out.push_back(0x00);
  } else {
    out.push_back(0x01);
    out.push_back(access.selector);
    out.insert(out.end(), access.parameters.begin(), access.parameters.end());
  }
  return out;
}

Bytes EncodeGetRequestNext(uint32_t blockNumber, uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_GET_REQUEST, Next, invokeId};
  // The number is sent as given, without adding one: the caller passes the block it has just
  // received.
  AppendU32(out, blockNumber);
  return out;
}

Bytes EncodeSetRequestNormal(const Descriptor& attribute, const Bytes& data, uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_SET_REQUEST, Normal, invokeId};
  AppendDescriptor(out, attribute);
  out.push_back(0x00);  // no selective access
  // The data bring their own type tag, so nothing is written between the access flag and the
  // value.
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

namespace {
// Common tail of both block forms. The flag and number make the 5 octets counted in
// SetBlockHeaderSize; the length is extra, as its size varies. `raw` is a plain slice of the
// encoded value and may begin or end inside an element.
void AppendBlock(Bytes& out, bool last, uint32_t number, const uint8_t* raw, size_t size) {
  out.push_back(last ? 1 : 0);
  AppendU32(out, number);
  EncodeLength(size, out);
  out.insert(out.end(), raw, raw + size);
}
}  // namespace

Bytes EncodeSetRequestFirstBlock(const Descriptor& attribute, bool lastBlock, const uint8_t* raw,
                                 size_t size, uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_SET_REQUEST, WithBlock, invokeId};
  AppendDescriptor(out, attribute);
  out.push_back(0x00);
  // The first block is always number 1 and the only one to carry the descriptor.
  AppendBlock(out, lastBlock, 1, raw, size);
  return out;
}

Bytes EncodeSetRequestBlock(bool lastBlock, uint32_t blockNumber, const uint8_t* raw, size_t size,
                            uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_SET_REQUEST, WithDatablock, invokeId};
  AppendBlock(out, lastBlock, blockNumber, raw, size);
  return out;
}

// Gives 18 for the first block and 8 for later ones. Any change to the block encoders must be
// matched here, or EncodeSetRequest will exceed or waste the PDU size.
size_t SetBlockHeaderSize(bool first) {
  // tag, choice, invoke id [, descriptor 9, access 1], last 1, block number 4
  return first ? 3 + 9 + 1 + 1 + 4 : 3 + 1 + 4;
}

// With 300 data octets and a limit of 128, the blocks carry 109, 119 and 72 octets: 128 - 18 - 1,
// then 128 - 8 - 1, then the rest. An empty list means the limit is too small to send anything.
std::vector<Bytes> EncodeSetRequest(const Descriptor& attribute, const Bytes& data,
                                    size_t maxPduSize, uint8_t invokeId) {
  std::vector<Bytes> apdus;
  // 13 octets is the header of a SET-Request-Normal: tag, choice, invoke id, descriptor and access
  // flag.
  if (3 + 9 + 1 + data.size() <= maxPduSize) {
    apdus.push_back(EncodeSetRequestNormal(attribute, data, invokeId));
    return apdus;
  }
  size_t pos = 0;
  uint32_t number = 1;
  while (pos < data.size()) {
    // Keeps the unsigned subtractions below from wrapping and leaves room for at least one octet,
    // so each pass advances. The test depends on maxPduSize alone, so it fails on the first pass
    // or not at all, and no half-built list is dropped.
    if (maxPduSize <= SetBlockHeaderSize(true) + LengthSize(maxPduSize)) return {};
    size_t room = maxPduSize - SetBlockHeaderSize(number == 1);
    // The length octets are sized from the room before they are taken out of it. This can leave
    // one octet unused but never overruns: a room of 128 becomes 126, whose length needs only one
    // octet.
    room -= LengthSize(room);
    size_t size = std::min(room, data.size() - pos);
    bool last = pos + size == data.size();
    apdus.push_back(
        number == 1 ? EncodeSetRequestFirstBlock(attribute, last, data.data() + pos, size, invokeId)
                    : EncodeSetRequestBlock(last, number, data.data() + pos, size, invokeId));
    pos += size;
    ++number;
  }
  return apdus;
}

Bytes EncodeActionRequestNormal(const Descriptor& method, const Bytes* data, uint8_t invokeId) {
  Bytes out = {DLMS_COMMAND_METHOD_REQUEST, Normal, invokeId};
  AppendDescriptor(out, method);
  // The pointer decides whether a parameter is announced, not the size of what it points to.
  if (data == nullptr) {
    out.push_back(0x00);
  } else {
    out.push_back(0x01);
    out.insert(out.end(), data->begin(), data->end());
  }
  return out;
}

SelectiveAccess EntryAccess(uint32_t fromEntry, uint32_t toEntry, uint16_t fromColumn,
                            uint16_t toColumn) {
  SelectiveAccess a;
  a.selector = 2;
  Bytes& p = a.parameters;
  // The third octet is already the tag of the first entry number; each later field likewise has
  // its tag pushed just before its value.
  p = {DLMS_DATA_TYPE_STRUCTURE, 4, DLMS_DATA_TYPE_UINT32};
  AppendU32(p, fromEntry);
  p.push_back(DLMS_DATA_TYPE_UINT32);
  AppendU32(p, toEntry);
  p.push_back(DLMS_DATA_TYPE_UINT16);
  AppendU16(p, fromColumn);
  p.push_back(DLMS_DATA_TYPE_UINT16);
  AppendU16(p, toColumn);
  return a;
}

SelectiveAccess RangeAccess(uint16_t restrictingClass, const std::array<uint8_t, 6>& logicalName,
                            int8_t attribute, uint16_t dataIndex,
                            const std::array<uint8_t, 12>& from,
                            const std::array<uint8_t, 12>& to) {
  SelectiveAccess a;
  a.selector = 1;
  Bytes& p = a.parameters;
  // {restricting_object, from_value, to_value, selected_values}
  p = {DLMS_DATA_TYPE_STRUCTURE, 4, DLMS_DATA_TYPE_STRUCTURE, 4, DLMS_DATA_TYPE_UINT16};
  AppendU16(p, restrictingClass);
  p.insert(p.end(), {DLMS_DATA_TYPE_OCTET_STRING, 6});
  p.insert(p.end(), logicalName.begin(), logicalName.end());
  // The cast keeps the two's complement octet, so attribute -1 goes out as FF.
  p.insert(p.end(), {DLMS_DATA_TYPE_INT8, uint8_t(attribute), DLMS_DATA_TYPE_UINT16});
  AppendU16(p, dataIndex);
  p.insert(p.end(), {DLMS_DATA_TYPE_OCTET_STRING, 12});
  p.insert(p.end(), from.begin(), from.end());
  p.insert(p.end(), {DLMS_DATA_TYPE_OCTET_STRING, 12});
  p.insert(p.end(), to.begin(), to.end());
  p.insert(p.end(), {DLMS_DATA_TYPE_ARRAY, 0});  // all columns
  return a;
}

// ----------------------------------------------------------------------------------------
// Responses

int DecodeResponse(const uint8_t* d, size_t n, Response& out) {
  // The reset matters to the branches below: `lastBlock` starts true and `result` starts 0, and
  // several paths rely on that.
  out = Response();
  if (n < 1) return DLMS_ERROR_CODE_MALFORMED_DATA;
  out.tag = d[0];
  switch (d[0]) {
    case DLMS_COMMAND_EXCEPTION_RESPONSE:  // D8 state-error service-error
      if (n < 3) return DLMS_ERROR_CODE_MALFORMED_DATA;
      out.stateError = d[1];
      out.serviceError = d[2];
      return DLMS_ERROR_CODE_OK;
    case DLMS_COMMAND_CONFIRMED_SERVICE_ERROR:  // 0E service choice, error choice, value
      if (n < 4) return DLMS_ERROR_CODE_MALFORMED_DATA;
      // This error shares the exception response's fields: the service choice goes to `stateError`
      // and the error choice to `serviceError`.
      out.serviceError = d[2];
      out.serviceErrorValue = d[3];
      out.stateError = d[1];
      return DLMS_ERROR_CODE_OK;
    case DLMS_COMMAND_GET_RESPONSE:
    case DLMS_COMMAND_SET_RESPONSE:
    case DLMS_COMMAND_METHOD_RESPONSE:
      break;
    default:
      return DLMS_ERROR_CODE_INVALID_COMMAND;
  }
  // Four octets are the header and one of the body, so each branch may read d[3] without a check
  // of its own.
  if (n < 4) return DLMS_ERROR_CODE_MALFORMED_DATA;
  out.choice = d[1];
  out.invokeId = d[2];
  size_t pos = 3;
  if (d[0] == DLMS_COMMAND_GET_RESPONSE) {
    if (out.choice == Normal) {
      // Get-Data-Result: CHOICE { data [0], data-access-result [1] }
      if (d[pos] == 0x00) {
        out.hasData = true;
        // Only the position is recorded; the value is not decoded, but at least one octet of it
        // must be there.
        out.dataOffset = pos + 1;
        if (out.dataOffset >= n) return DLMS_ERROR_CODE_MALFORMED_DATA;
        return DLMS_ERROR_CODE_OK;
      }
      if (d[pos] != 0x01 || n < pos + 2) return DLMS_ERROR_CODE_MALFORMED_DATA;
      out.result = d[pos + 1];
      return DLMS_ERROR_CODE_OK;
    }
    if (out.choice != WithBlock) return DLMS_ERROR_CODE_INVALID_COMMAND;
    // DataBlock-G: last-block BOOLEAN, block-number u32, result CHOICE { raw-data [0]
    // OCTET STRING, data-access-result [1] }
    if (n < pos + 6) return DLMS_ERROR_CODE_MALFORMED_DATA;
    out.lastBlock = d[pos] != 0;
    out.blockNumber = ReadBe32(d + pos + 1);
    pos += 5;
    if (d[pos] == 0x01) {
      if (n < pos + 2) return DLMS_ERROR_CODE_MALFORMED_DATA;
      out.result = d[pos + 1];
      return DLMS_ERROR_CODE_OK;
    }
    if (d[pos] != 0x00) return DLMS_ERROR_CODE_MALFORMED_DATA;
    ++pos;
    size_t length = 0;
    // Fails unless the whole block lies within the APDU, so dataOffset + dataSize never passes
    // `n`.
    if (!DecodeLength(d, n, pos, length)) return DLMS_ERROR_CODE_MALFORMED_DATA;
    out.hasData = true;
    out.rawBlock = true;
    out.dataOffset = pos;
    out.dataSize = length;
    return DLMS_ERROR_CODE_OK;
  }
  if (d[0] == DLMS_COMMAND_SET_RESPONSE) {
    switch (out.choice) {
      case 1:  // result; further bytes are allowed (the maker's tunnel answers that way)
        out.result = d[pos];
        out.dataOffset = pos + 1;
        return DLMS_ERROR_CODE_OK;
      case 2:  // block number acknowledged
        if (n < pos + 4) return DLMS_ERROR_CODE_MALFORMED_DATA;
        out.blockNumber = ReadBe32(d + pos);
        // Must be cleared explicitly because the default is true; the last-datablock case below
        // keeps that default.
        out.lastBlock = false;
        out.dataOffset = pos + 4;
        return DLMS_ERROR_CODE_OK;
      case 3:  // last datablock: result and block number
        if (n < pos + 5) return DLMS_ERROR_CODE_MALFORMED_DATA;
        out.result = d[pos];
        out.blockNumber = ReadBe32(d + pos + 1);
        out.dataOffset = pos + 5;
        return DLMS_ERROR_CODE_OK;
      default:
        return DLMS_ERROR_CODE_INVALID_COMMAND;
    }
  }
  // ACTION-Response-Normal: result, return-parameters OPTIONAL Get-Data-Result.
  if (out.choice != Normal) return DLMS_ERROR_CODE_INVALID_COMMAND;
  out.result = d[pos++];
  out.dataOffset = pos;
  // A result with nothing after it is a complete answer.
  if (pos >= n) return DLMS_ERROR_CODE_OK;
  if (d[pos] == 0x00) {
    out.dataOffset = pos + 1;
    return DLMS_ERROR_CODE_OK;
  }
  // Asks for the presence flag, the choice and one more octet, so both the data offset and the
  // result read below stay in range.
  if (d[pos] != 0x01 || n < pos + 3) return DLMS_ERROR_CODE_MALFORMED_DATA;
  ++pos;
  if (d[pos] == 0x00) {
    out.hasData = true;
    // For the body 00 01 00 11 05 after the three header octets, the flag is at 4, the choice at 5
    // and the data start at 6.
    out.dataOffset = pos + 1;
    return DLMS_ERROR_CODE_OK;
  }
  if (d[pos] != 0x01) return DLMS_ERROR_CODE_MALFORMED_DATA;
  // A failing action result takes precedence; the data-access result is used only when the action
  // itself reported success, so that its error is not lost.
  if (out.result == 0) out.result = d[pos + 1];
  return DLMS_ERROR_CODE_OK;
}

}  // namespace apdu
}  // namespace cosem
