/*
 * Builds and parses HDLC frames, packs their addresses and handles the link parameters exchanged
 * when a connection is set up. Encoding appends a whole frame, flags and check sequences included,
 * to the caller's buffer. Decoding scans a receive buffer from a position the caller keeps between
 * calls, and yields one frame, an error or a request for more bytes. Both directions share the
 * same address and CRC routines, so a change to either affects sending and receiving alike. The
 * only state kept here is a constant CRC table built on first use.
 */
#include "cosem/hdlc.h"

#include <algorithm>

namespace cosem {
namespace hdlc {
namespace {

constexpr uint8_t kFormatType3 = 0xA0;  // 1010 in the top nibble (6.4.1.3)
constexpr uint8_t kSegmentBit = 0x08;
// Format (2) + shortest addresses (1 + 1) + control (1) + FCS (2).
constexpr size_t kMinFrameLength = 7;

// One byte through the bit-reflected CCITT polynomial 0x1021, which reads 0x8408 when shifting
// right.
uint16_t CrcTable(uint8_t i) {
  uint16_t c = i;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? uint16_t((c >> 1) ^ 0x8408) : uint16_t(c >> 1);
  return c;
}

// Slicing by four: v[k][b] is the CRC of byte b followed by k zero bytes.
struct Table {
  uint16_t v[4][256];
  Table() {
    for (int i = 0; i < 256; ++i) v[0][i] = CrcTable(uint8_t(i));
    // Each table is derived from the one before it, so v[0] must be complete first.
    for (int k = 1; k < 4; ++k)
      for (int i = 0; i < 256; ++i)
        v[k][i] = uint16_t((v[k - 1][i] >> 8) ^ v[0][v[k - 1][i] & 0xFF]);
  }
};

// Covers everything from `from` to the current end and appends the result low byte first.
void PutCrc(std::vector<uint8_t>& out, size_t from) {
  uint16_t c = Crc16(out.data() + from, out.size() - from);
  out.push_back(uint8_t(c));
  out.push_back(uint8_t(c >> 8));
}

// Reads p[n] and p[n + 1], so the caller must have n + 2 bytes.
bool CrcOk(const uint8_t* p, size_t n) {  // n bytes followed by their CRC
  uint16_t c = Crc16(p, n);
  return p[n] == uint8_t(c) && p[n + 1] == uint8_t(c >> 8);
}

void PutMaxInfo(std::vector<uint8_t>& out, uint8_t id, uint16_t v) {
  out.insert(out.end(), {id, 2, uint8_t(v >> 8), uint8_t(v)});
}

void PutWindow(std::vector<uint8_t>& out, uint8_t id, uint32_t v) {
  out.insert(out.end(), {id, 4, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// 1: address read; 0: more bytes needed to tell; -1: not a valid address.
int ScanAddress(const uint8_t* fr, size_t limit, size_t length, size_t& q, Address& a) {
  if (DecodeAddress(fr, limit, q, a)) return 1;
  // A failed decode leaves q at the start of the address. More bytes cannot help once the whole
  // frame is visible or four address bytes have been seen.
  const bool decided = limit >= length || limit >= q + 4;
  return decided ? -1 : 0;
}

}  // namespace

FrameKind KindOf(uint8_t control) {
  if ((control & 0x01) == 0) return FrameKind::I;
  if ((control & 0x0F) == 0x01) return FrameKind::RR;
  if ((control & 0x0F) == 0x05) return FrameKind::RNR;
  // The constants are masked as well, so UA matches as 0x73 and as 0x63.
  switch (control & 0xEF) {  // poll/final bit ignored
    case kControlSnrm & 0xEF: return FrameKind::SNRM;
    case kControlDisc & 0xEF: return FrameKind::DISC;
    case kControlUa & 0xEF: return FrameKind::UA;
    case kControlDm & 0xEF: return FrameKind::DM;
    case kControlFrmr & 0xEF: return FrameKind::FRMR;
    case kControlUi & 0xEF: return FrameKind::UI;
    default: return FrameKind::Unknown;
  }
}

// Splits a combined number into upper and lower parts; size 0 picks the shortest form that fits.
// For example, 300 takes two bytes, with upper 300 >> 7 = 2 and lower 300 & 0x7F = 44. out changes
// only on success.
DLMS_ERROR_CODE Address::Server(uint32_t combined, uint8_t size, Address& out) {
  if (size == 0) size = combined < 0x80 ? 1 : combined < 0x4000 ? 2 : 4;
  Address a;
  a.size = size;
  switch (size) {
    case 1:
      a.upper = uint16_t(combined);
      if (combined >= 0x80) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      break;
    case 2:
      if (combined >= 0x4000) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      a.upper = uint16_t(combined >> 7);
      a.lower = uint16_t(combined & 0x7F);
      break;
    case 4:
      if (combined >= 0x10000000) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      a.upper = uint16_t(combined >> 14);
      a.lower = uint16_t(combined & 0x3FFF);
      break;
    default:
      return DLMS_ERROR_CODE_INVALID_PARAMETER;
  }
  out = a;
  return DLMS_ERROR_CODE_OK;
}

bool Address::IsBroadcastOrNone() const {
  if (upper == 0) return true;
  // All ones is the broadcast address, seven bits wide in the short forms and fourteen in the
  // four-byte form.
  return size == 4 ? upper == 0x3FFF : upper == 0x7F;
}

// Builds the number that Address::Server splits: logical 1 and physical 17 give 128 + 17 = 145.
// The number does not carry its size, so with logical 0 Server may pick a shorter form unless it
// is given the same size.
DLMS_ERROR_CODE GetServerAddress(uint32_t logical, uint32_t physical, uint8_t size,
                                 uint32_t& address) {
  if (logical >= 0x4000 || physical >= 0x4000) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  if (size == 0) size = (logical < 0x80 && physical < 0x80) ? 2 : 4;
  switch (size) {
    case 1:
      if (logical >= 0x80) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      address = logical;
      return DLMS_ERROR_CODE_OK;
    case 2:
      if (logical >= 0x80 || physical >= 0x80) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      address = (logical << 7) | physical;
      return DLMS_ERROR_CODE_OK;
    case 4:
      address = (logical << 14) | physical;
      return DLMS_ERROR_CODE_OK;
    default:
      return DLMS_ERROR_CODE_INVALID_PARAMETER;
  }
}

// Each byte carries seven address bits, and its low bit is set only on the last byte. Upper 1 and
// lower 17 in two bytes become 0x02 0x23. Ranges are checked before the first push, so a failure
// appends nothing.
DLMS_ERROR_CODE EncodeAddress(const Address& a, std::vector<uint8_t>& out) {
  switch (a.size) {
    case 1:
      if (a.upper >= 0x80) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      out.push_back(uint8_t((a.upper << 1) | 1));
      return DLMS_ERROR_CODE_OK;
    case 2:
      if (a.upper >= 0x80 || a.lower >= 0x80) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      out.push_back(uint8_t(a.upper << 1));
      out.push_back(uint8_t((a.lower << 1) | 1));
      return DLMS_ERROR_CODE_OK;
    case 4:
      if (a.upper >= 0x4000 || a.lower >= 0x4000) return DLMS_ERROR_CODE_INVALID_PARAMETER;
      out.push_back(uint8_t((a.upper >> 7) << 1));
      out.push_back(uint8_t((a.upper & 0x7F) << 1));
      out.push_back(uint8_t((a.lower >> 7) << 1));
      out.push_back(uint8_t(((a.lower & 0x7F) << 1) | 1));
      return DLMS_ERROR_CODE_OK;
    default:
      return DLMS_ERROR_CODE_INVALID_PARAMETER;
  }
}

// Finds the length from the low-bit end mark. pos and out change only on success; a three-byte
// address is refused.
bool DecodeAddress(const uint8_t* data, size_t size, size_t& pos, Address& out) {
  size_t n = 0;
  while (true) {
    if (pos + n >= size || n == 4) return false;
    if (data[pos + n++] & 1) break;
  }
  const uint8_t* p = data + pos;
  Address a;
  a.size = uint8_t(n);
  switch (n) {
    case 1: a.upper = p[0] >> 1; break;
    case 2: a.upper = p[0] >> 1; a.lower = p[1] >> 1; break;
    case 4:
      a.upper = uint16_t(((p[0] >> 1) << 7) | (p[1] >> 1));
      a.lower = uint16_t(((p[2] >> 1) << 7) | (p[3] >> 1));
      break;
    default: return false;
  }
  out = a;
  pos += n;
  return true;
}

uint16_t Crc16(const uint8_t* p, size_t n) {
  static const Table table;
  const auto& t = table.v;
  uint16_t c = 0xFFFF;
  size_t i = 0;
  // Takes four bytes per round. The first byte still has three behind it, hence t[3], and the last
  // has none, hence t[0].
  for (; i + 4 <= n; i += 4) {
    const uint16_t x = uint16_t(c ^ (p[i] | (p[i + 1] << 8)));
    c = uint16_t(t[3][x & 0xFF] ^ t[2][x >> 8] ^ t[1][p[i + 2]] ^ t[0][p[i + 3]]);
  }
  for (; i < n; ++i) c = uint16_t((c >> 8) ^ t[0][(c ^ p[i]) & 0xFF]);
  return uint16_t(~c);
}

// Appends to out, so several frames can be queued in one buffer. info is not read when infoSize is
// 0.
DLMS_ERROR_CODE EncodeFrame(const Address& destination, const Address& source, uint8_t control,
                            const uint8_t* info, size_t infoSize, bool segmented,
                            std::vector<uint8_t>& out) {
  const size_t header = 2 + destination.size + source.size + 1;
  // Counts from the format field to the FCS, without the flags. With one-byte addresses, a frame
  // without info is 5 + 2 = 7 long, and one with 10 info bytes is 5 + 12 + 2 = 19.
  const size_t length = header + (infoSize ? 2 + infoSize : 0) + 2;
  if (length > kMaxFrameLength) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  const size_t begin = out.size();
  out.reserve(begin + length + 2);
  out.push_back(kFlag);
  const size_t start = out.size();
  // Only three bits of this byte hold length, so a length of 2048 or more would spill into the
  // segment bit.
  out.push_back(uint8_t(kFormatType3 | (segmented ? kSegmentBit : 0) | (length >> 8)));
  out.push_back(uint8_t(length));
  if (EncodeAddress(destination, out) != DLMS_ERROR_CODE_OK ||
      EncodeAddress(source, out) != DLMS_ERROR_CODE_OK) {
    // Removes the half-written frame but keeps what the caller already had in out.
    out.resize(begin);
    return DLMS_ERROR_CODE_INVALID_PARAMETER;
  }
  out.push_back(control);
  // The header check sequence exists only when info follows. The final CRC starts at the same
  // place and covers it too.
  if (infoSize) {
    PutCrc(out, start);
    out.insert(out.end(), info, info + infoSize);
  }
  PutCrc(out, start);
  out.push_back(kFlag);
  return DLMS_ERROR_CODE_OK;
}

DLMS_ERROR_CODE EncodeFrame(const Frame& f, std::vector<uint8_t>& out) {
  return EncodeFrame(f.destination, f.source, f.control, f.info.data(), f.info.size(),
                     f.segmented, out);
}

DLMS_ERROR_CODE DecodeFrame(const uint8_t* data, size_t size, size_t& pos, Frame& frame,
                            size_t maxInfo, size_t* dropped) {
  size_t p = pos;
  // A closing flag we consumed may open this frame as well.
  if (p > 0 && p < size && data[p] != kFlag && data[p - 1] == kFlag) --p;
  // Resumes just after the bad opening flag instead of skipping the claimed length, because that
  // length may be wrong and a real frame may start inside it.
  auto drop = [&](size_t flagAt) {
    if (dropped) ++*dropped;
    p = flagAt + 1;
  };
  while (true) {
    while (p < size && data[p] != kFlag) ++p;
    if (p >= size) {
      pos = size;
      return DLMS_ERROR_CODE_FALSE;
    }
    const size_t flagAt = p;
    if (size - flagAt < 3) {
      // pos stays on the opening flag, so the caller must keep the bytes from there and call again
      // with more appended.
      pos = flagAt;
      return DLMS_ERROR_CODE_FALSE;
    }
    const uint8_t f0 = data[flagAt + 1];
    if ((f0 & 0xF0) != kFormatType3) {  // a lone or doubled flag, or junk: skip it
      p = flagAt + 1;
      continue;
    }
    // An 11-bit length: format bytes 0xA1 0x20 give 0x120 = 288.
    const size_t length = (size_t(f0 & 0x07) << 8) | data[flagAt + 2];
    if (length < kMinFrameLength) {
      drop(flagAt);
      continue;
    }
    const uint8_t* fr = data + flagAt + 1;  // format..FCS, `length` bytes
    const size_t have = size - flagAt - 1;
    // Parse the header as far as the bytes go, to refuse junk before waiting for it.
    size_t q = 2;
    Address dst, src;
    // Keeps address parsing within the claimed frame even when the buffer already holds later
    // bytes.
    const size_t limit = std::min(have, length);
    const int a1 = ScanAddress(fr, limit, length, q, dst);
    const int a2 = a1 > 0 ? ScanAddress(fr, limit, length, q, src) : a1;
    if (a2 < 0 || (a2 > 0 && q + 1 + 2 > length)) {
      drop(flagAt);
      continue;
    }
    if (a2 == 0) {
      pos = flagAt;
      return DLMS_ERROR_CODE_FALSE;
    }
    const size_t controlAt = q;
    const size_t hcsAt = controlAt + 1;
    // Bytes left over after one check sequence mean that the first one is the header's and info
    // follows it.
    const bool hasInfo = length > hcsAt + 2;
    if (hasInfo && length < hcsAt + 2 + 2 + 1) {  // room for HCS, info and FCS
      drop(flagAt);
      continue;
    }
    // Checked as soon as it has arrived, so a corrupted length does not leave the decoder waiting
    // for bytes that may not come.
    if (hasInfo && have >= hcsAt + 2 && !CrcOk(fr, hcsAt)) {
      drop(flagAt);
      continue;
    }
    if (have < length + 1) {  // frame and its closing flag
      pos = flagAt;
      return DLMS_ERROR_CODE_FALSE;
    }
    if (fr[length] != kFlag || !CrcOk(fr, length - 2)) {
      drop(flagAt);
      continue;
    }
    const size_t infoAt = hasInfo ? hcsAt + 2 : hcsAt;
    const size_t infoSize = hasInfo ? length - 2 - infoAt : 0;
    // Set before the size check, so an oversized frame is consumed and the next call moves on to
    // what follows. frame is left unchanged in that case.
    pos = flagAt + 1 + length + 1;
    if (infoSize > maxInfo) return DLMS_ERROR_CODE_FRAME_TOO_LONG;
    frame.destination = dst;
    frame.source = src;
    frame.control = fr[controlAt];
    frame.segmented = (f0 & kSegmentBit) != 0;
    frame.info.assign(fr + infoAt, fr + infoAt + infoSize);
    return DLMS_ERROR_CODE_OK;
  }
}

void EncodeParameters(const LinkParameters& p, std::vector<uint8_t>& out) {
  // The group length 0x14 is 20: two entries of 2 + 2 bytes and two of 2 + 4. It must change along
  // with the entry widths.
  out.insert(out.end(), {0x81, 0x80, 0x14});
  PutMaxInfo(out, 0x05, p.maxInfoTx);
  PutMaxInfo(out, 0x06, p.maxInfoRx);
  PutWindow(out, 0x07, p.windowTx);
  PutWindow(out, 0x08, p.windowRx);
}

DLMS_ERROR_CODE ParseParameters(const uint8_t* p, size_t n, LinkParameters& out) {
  LinkParameters r;
  // No parameter field means that the peer accepts the defaults of LinkParameters.
  if (n == 0) {
    out = r;
    return DLMS_ERROR_CODE_OK;
  }
  // Format identifier 0x81, group identifier 0x80, group length (6.4.4.4.3.2).
  if (n < 3 || p[0] != 0x81 || p[1] != 0x80 || size_t(p[2]) > n - 3)
    return DLMS_ERROR_CODE_MALFORMED_DATA;
  const size_t end = 3 + p[2];
  size_t i = 3;
  while (i < end) {
    if (end - i < 2) return DLMS_ERROR_CODE_MALFORMED_DATA;
    const uint8_t id = p[i], len = p[i + 1];
    i += 2;
    // i cannot exceed end here, so the unsigned subtraction does not wrap.
    if (len > end - i) return DLMS_ERROR_CODE_MALFORMED_DATA;
    uint64_t v = 0;
    for (size_t k = 0; k < len; ++k) v = (v << 8) | p[i + k];
    // Unknown identifiers are stepped over by their length. Known ones need 1 to 4 value bytes,
    // and a zero value leaves the default in place.
    const bool known = id >= 0x05 && id <= 0x08;
    if (known && (len == 0 || len > 4)) return DLMS_ERROR_CODE_MALFORMED_DATA;
    if (known && v != 0) {
      switch (id) {
        // The limit is applied before narrowing; otherwise 65536 would turn into 0.
        case 0x05: r.maxInfoTx = uint16_t(std::min<uint64_t>(v, kMaxInfoLength)); break;
        case 0x06: r.maxInfoRx = uint16_t(std::min<uint64_t>(v, kMaxInfoLength)); break;
        case 0x07: r.windowTx = uint32_t(std::min<uint64_t>(v, kMaxWindowSize)); break;
        case 0x08: r.windowRx = uint32_t(std::min<uint64_t>(v, kMaxWindowSize)); break;
      }
    }
    i += len;
  }
  out = r;
  return DLMS_ERROR_CODE_OK;
}

// The directions cross: what we send is bounded by what the peer can receive. With own maxInfoTx
// 1024 and peer maxInfoRx 128, we send at most 128.
LinkParameters Negotiate(const LinkParameters& peer, const LinkParameters& own) {
  LinkParameters r;
  r.maxInfoTx = std::min(own.maxInfoTx, peer.maxInfoRx);
  r.maxInfoRx = std::min(own.maxInfoRx, peer.maxInfoTx);
  r.windowTx = std::min(own.windowTx, peer.windowRx);
  r.windowRx = std::min(own.windowRx, peer.windowTx);
  return r;
}

}  // namespace hdlc
}  // namespace cosem
