// The A-XDR codec: lengths, and values encoded to and decoded from their tagged octets.
#include "cosem/axdr.h"
#include "cosem/value_sizes.h"

#include <cstring>
#include <new>
#include <utility>

namespace cosem {
namespace {

bool KnownType(uint8_t tag) {
  switch (tag) {
    case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06:
    case 0x09: case 0x0A: case 0x0C: case 0x0D: case 0x0F: case 0x10: case 0x11:
    case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17: case 0x18:
    case 0x19: case 0x1A: case 0x1B: case 0xFF:
      return true;
    default:
      return false;
  }
}

}  // namespace

void EncodeLength(size_t n, std::vector<uint8_t>& out) {
  if (n < 0x80) {
    out.push_back(uint8_t(n));
  } else if (n <= 0xFF) {
    out.insert(out.end(), {0x81, uint8_t(n)});
  } else if (n <= 0xFFFF) {
    out.insert(out.end(), {0x82, uint8_t(n >> 8), uint8_t(n)});
  } else {
    out.insert(out.end(), {0x84, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  }
}

bool DecodeLength(const uint8_t* data, size_t size, size_t& pos, size_t& length) {
  if (pos >= size) return false;
  size_t p = pos;
  const uint8_t first = data[p++];
  size_t n = first;
  if (first & 0x80) {
    const size_t bytes = first & 0x7F;
    if (bytes == 0 || bytes > 4 || size - p < bytes) return false;
    n = 0;
    for (size_t i = 0; i < bytes; ++i) n = (n << 8) | data[p++];
  }
  if (n > size - p) return false;
  length = n;
  pos = p;
  return true;
}

namespace {

void PutBe(std::vector<uint8_t>& out, uint64_t v, size_t n) {
  for (size_t i = n; i-- > 0;) out.push_back(uint8_t(v >> (8 * i)));
}

// Content of a value without its tag. Inside compact-array contents (`compact`) arrays
// and structures are their bare items, since the type description gives their shape.
void EncodeContent(const Value& v, std::vector<uint8_t>& out, bool compact = false);

// Type description of a compact array (IEC 62056-6-2, 4.1.5: TypeDescription).
void EncodeTypeDescription(const Value& v, std::vector<uint8_t>& out) {
  out.push_back(v.Type());
  const auto& items = v.Items();
  if (v.Type() == DLMS_DATA_TYPE_ARRAY) {
    PutBe(out, items.size(), 2);
    if (items.empty()) out.push_back(DLMS_DATA_TYPE_NONE);
    else EncodeTypeDescription(items.front(), out);
  } else if (v.Type() == DLMS_DATA_TYPE_STRUCTURE) {
    EncodeLength(items.size(), out);
    for (const Value& i : items) EncodeTypeDescription(i, out);
  }
}

void EncodeContent(const Value& v, std::vector<uint8_t>& out, bool compact) {
  const DLMS_DATA_TYPE t = v.Type();
  switch (t) {
    case DLMS_DATA_TYPE_NONE:
    case DLMS_DATA_TYPE_DONT_CARE:
      return;
    case DLMS_DATA_TYPE_ARRAY:
    case DLMS_DATA_TYPE_STRUCTURE:
      if (compact) {
        for (const Value& i : v.Items()) EncodeContent(i, out, true);
        return;
      }
      EncodeLength(v.Items().size(), out);
      for (const Value& i : v.Items()) EncodeValue(i, out);
      return;
    case DLMS_DATA_TYPE_COMPACT_ARRAY: {
      const auto& items = v.Items();
      if (items.empty()) {
        out.insert(out.end(), {DLMS_DATA_TYPE_NONE, 0x00});
        return;
      }
      EncodeTypeDescription(items.front(), out);
      std::vector<uint8_t> contents;
      for (const Value& i : items) EncodeContent(i, contents, true);
      EncodeLength(contents.size(), out);
      out.insert(out.end(), contents.begin(), contents.end());
      return;
    }
    case DLMS_DATA_TYPE_BIT_STRING:
      EncodeLength(v.BitCount(), out);
      out.insert(out.end(), v.Data(), v.Data() + v.Size());
      return;
    case DLMS_DATA_TYPE_OCTET_STRING:
    case DLMS_DATA_TYPE_STRING:
    case DLMS_DATA_TYPE_STRING_UTF8:
      EncodeLength(v.Size(), out);
      out.insert(out.end(), v.Data(), v.Data() + v.Size());
      return;
    case DLMS_DATA_TYPE_DATETIME:
    case DLMS_DATA_TYPE_DATE:
    case DLMS_DATA_TYPE_TIME:
      out.insert(out.end(), v.Data(), v.Data() + v.Size());
      return;
    case DLMS_DATA_TYPE_FLOAT32: {
      const float f = float(v.ToDouble());
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      PutBe(out, bits, 4);
      return;
    }
    case DLMS_DATA_TYPE_FLOAT64: {
      const double d = v.ToDouble();
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      PutBe(out, bits, 8);
      return;
    }
    default:
      PutBe(out, v.ToUInt64(), FixedSize(t));
      return;
  }
}

// Minimal description tree for decoding compact-array contents.
struct TypeDesc {
  DLMS_DATA_TYPE type = DLMS_DATA_TYPE_NONE;
  size_t count = 0;    // array elements
  size_t minSize = 0;  // fewest content bytes an element of this shape takes (saturating)
  std::vector<TypeDesc> children;
};

constexpr size_t kSaturated = size_t(1) << 40;

size_t SaturatingAdd(size_t a, size_t b) { return a + b > kSaturated ? kSaturated : a + b; }

DLMS_ERROR_CODE DecodeTypeDescription(const uint8_t* d, size_t size, size_t& pos, TypeDesc& out,
                                      int depth) {
  if (depth <= 0) return DLMS_ERROR_CODE_NESTING_TOO_DEEP;
  if (pos >= size) return DLMS_ERROR_CODE_MALFORMED_DATA;
  const uint8_t tag = d[pos];
  if (!KnownType(tag) || tag == DLMS_DATA_TYPE_COMPACT_ARRAY || tag == DLMS_DATA_TYPE_DONT_CARE)
    return DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE;
  size_t p = pos + 1;
  out.type = DLMS_DATA_TYPE(tag);
  if (tag == DLMS_DATA_TYPE_ARRAY) {
    if (size - p < 2) return DLMS_ERROR_CODE_MALFORMED_DATA;
    out.count = ReadBe16(d + p);
    p += 2;
    out.children.resize(1);
    DLMS_ERROR_CODE r = DecodeTypeDescription(d, size, p, out.children[0], depth - 1);
    if (r != DLMS_ERROR_CODE_OK) return r;
    const size_t each = out.children[0].minSize;
    // Elements that take no bytes would let a few bytes describe millions of values.
    if (each == 0 && out.count > 0) return DLMS_ERROR_CODE_MALFORMED_DATA;
    out.minSize = each >= kSaturated / (out.count + 1) ? kSaturated : each * out.count;
  } else if (tag == DLMS_DATA_TYPE_STRUCTURE) {
    size_t n;
    if (!DecodeLength(d, size, p, n)) return DLMS_ERROR_CODE_MALFORMED_DATA;
    // Grown as the descriptions are read, never sized by the count up front: nested counts
    // that each claim the bytes left would multiply into gigabytes before the first fails.
    for (size_t i = 0; i < n; ++i) {
      out.children.emplace_back();
      DLMS_ERROR_CODE r = DecodeTypeDescription(d, size, p, out.children.back(), depth - 1);
      if (r != DLMS_ERROR_CODE_OK) return r;
      out.minSize = SaturatingAdd(out.minSize, out.children.back().minSize);
    }
  } else if (tag == DLMS_DATA_TYPE_BIT_STRING || tag == DLMS_DATA_TYPE_OCTET_STRING ||
             tag == DLMS_DATA_TYPE_STRING || tag == DLMS_DATA_TYPE_STRING_UTF8) {
    out.minSize = 1;  // the length
  } else {
    out.minSize = FixedSize(out.type);
  }
  pos = p;
  return DLMS_ERROR_CODE_OK;
}

}  // namespace

// Decodes in two passes of the same code. The first (kFill false) checks the whole value and
// counts what its tree needs: the values below the root and the bytes of strings too long to
// sit inside a value. The second fills one block of exactly that size, items of a compound
// side by side, so a reply costs one allocation, however many rows it has, and a hostile
// count can never allocate more than its value holds.
template <bool kFill>
class ValueDecoder {
 public:
  // Fill pass: the block to fill; count pass: nothing.
  explicit ValueDecoder(uint8_t* block = nullptr, size_t nodes = 0)
      : nextNode_(reinterpret_cast<Value*>(block)),
        nextByte_(block + nodes * sizeof(Value)) {}

  size_t nodes() const { return nodes_; }
  size_t bytes() const { return bytes_; }

  // The whole value at `pos` into `v` (null), with its block; `pos` moves on success.
  static DLMS_ERROR_CODE Tree(const uint8_t* data, size_t size, size_t& pos, Value& v, int maxDepth) {
    size_t p = pos;
    ValueDecoder<false> count;
    DLMS_ERROR_CODE r = count.At(data, size, p, nullptr, maxDepth);
    if (r != DLMS_ERROR_CODE_OK) return r;
    const size_t total = count.nodes() * sizeof(Value) + count.bytes();
    uint8_t* block = total ? static_cast<uint8_t*>(::operator new(total)) : nullptr;
    p = pos;
    r = ValueDecoder<true>(block, count.nodes()).At(data, size, p, &v, maxDepth);
    if (r != DLMS_ERROR_CODE_OK) {  // cannot differ from the count pass; kept safe all the same
      v.held_ = Value::kNothing;
      v.Destroy();
      ::operator delete(block);
      return r;
    }
    // The root takes the block: a compound's items open it, a long string is all of it.
    if (block && v.held_ == Value::kRun) v.held_ = Value::kBlock;
    else if (block && v.held_ == Value::kRef) v.held_ = Value::kOwnedBytes;
    else ::operator delete(block);
    pos = p;
    return DLMS_ERROR_CODE_OK;
  }

  DLMS_ERROR_CODE At(const uint8_t* d, size_t size, size_t& pos, Value* out, int depth) {
    if (pos >= size) return DLMS_ERROR_CODE_MALFORMED_DATA;
    // Content() refuses tags outside the list itself.
    size_t p = pos + 1;
    DLMS_ERROR_CODE r = Content(d, size, p, DLMS_DATA_TYPE(d[pos]), nullptr, out, depth);
    if (r == DLMS_ERROR_CODE_OK) pos = p;
    return r;
  }

 private:
  // `count` fresh values for the items of `out`, next in the block.
  Value* Run(Value* out, DLMS_DATA_TYPE t, size_t count) {
    if (!kFill) {
      nodes_ += count;
      return nullptr;
    }
    Value* run = nextNode_;
    for (size_t i = 0; i < count; ++i) new (run + i) Value();
    nextNode_ += count;
    out->type_ = t;
    out->held_ = Value::kRun;
    out->items_ = count ? run : nullptr;
    out->n_ = uint32_t(count);
    return run;
  }

  // `n` content bytes at `p`: inside the value when they fit, else copied into the block.
  uint8_t* PutBytes(Value* out, DLMS_DATA_TYPE t, const uint8_t* p, size_t n, bool inlineOk = true) {
    if (inlineOk && n <= Value::kInline) {
      if (kFill) {
        std::memcpy(out->InlineBytes(), p, n);
        out->held_ = Value::kInlineBytes;
        out->len_ = uint8_t(n);
        out->type_ = t;
      }
      return nullptr;
    }
    if (!kFill) {
      bytes_ += n;
      return nullptr;
    }
    uint8_t* at = nextByte_;
    if (n) std::memcpy(at, p, n);
    nextByte_ += n;
    out->held_ = Value::kRef;
    out->ref_ = at;
    out->n_ = uint32_t(n);
    out->type_ = t;
    return at;
  }

  static constexpr size_t kTruncated = ~size_t(0);

  // A big-endian integer of T's width, sign-extended into the 64-bit slot when T is signed.
  template <typename T>
  static inline size_t Int(DLMS_DATA_TYPE t, const uint8_t* c, size_t left, Value* out) {
    if (left < sizeof(T)) return kTruncated;
    if (kFill) {
      uint64_t v = 0;
      for (size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | c[i];
      out->type_ = t;
      out->i_ = int64_t(T(v));
    }
    return sizeof(T);
  }

  // Fixed-size content of type `t` at `c`: the bytes taken, 0 for a type of another kind,
  // kTruncated when fewer than its size are left. Inline, so the item loop runs the
  // common cells of a profile row without a call.
  inline size_t Fixed(DLMS_DATA_TYPE t, const uint8_t* c, size_t left, Value* out) {
    switch (t) {
      case DLMS_DATA_TYPE_BOOLEAN:
        if (left < 1) return kTruncated;
        if (kFill) {
          out->type_ = t;
          out->u_ = c[0] != 0;
        }
        return 1;
      case DLMS_DATA_TYPE_UINT8:
      case DLMS_DATA_TYPE_ENUM: return Int<uint8_t>(t, c, left, out);
      case DLMS_DATA_TYPE_INT8:
      case DLMS_DATA_TYPE_BCD: return Int<int8_t>(t, c, left, out);
      case DLMS_DATA_TYPE_UINT16: return Int<uint16_t>(t, c, left, out);
      case DLMS_DATA_TYPE_INT16: return Int<int16_t>(t, c, left, out);
      case DLMS_DATA_TYPE_UINT32: return Int<uint32_t>(t, c, left, out);
      case DLMS_DATA_TYPE_INT32: return Int<int32_t>(t, c, left, out);
      case DLMS_DATA_TYPE_UINT64:
      case DLMS_DATA_TYPE_INT64: return Int<uint64_t>(t, c, left, out);
      case DLMS_DATA_TYPE_FLOAT32:
        if (left < 4) return kTruncated;
        if (kFill) {
          const uint32_t bits = ReadBe32(c);
          float f;
          std::memcpy(&f, &bits, 4);
          out->type_ = t;
          out->d_ = double(f);
        }
        return 4;
      case DLMS_DATA_TYPE_FLOAT64:
        if (left < 8) return kTruncated;
        if (kFill) {
          const uint64_t bits = ReadBe64(c);
          out->type_ = t;
          std::memcpy(&out->d_, &bits, 8);
        }
        return 8;
      case DLMS_DATA_TYPE_DATETIME:
      case DLMS_DATA_TYPE_DATE:
      case DLMS_DATA_TYPE_TIME: {
        const size_t n = FixedSize(t);
        if (left < n) return kTruncated;
        PutBytes(out, t, c, n);
        return n;
      }
      default:
        return 0;
    }
  }

  // Items of an array or structure; with a description (compact array) they are untagged.
  DLMS_ERROR_CODE Items(const uint8_t* d, size_t size, size_t& p, size_t count,
                        const TypeDesc* desc, bool perItemDesc, Value* items, int depth) {
    for (size_t i = 0; i < count; ++i) {
      Value* item = kFill ? items + i : nullptr;
      DLMS_ERROR_CODE r;
      if (desc) {
        const TypeDesc& td = perItemDesc ? desc->children[i] : desc->children[0];
        r = Content(d, size, p, td.type, &td, item, depth);
      } else {
        if (p >= size) return DLMS_ERROR_CODE_MALFORMED_DATA;
        const size_t n = Fixed(DLMS_DATA_TYPE(d[p]), d + p + 1, size - p - 1, item);
        if (n == kTruncated) return DLMS_ERROR_CODE_MALFORMED_DATA;
        if (n) {
          p += 1 + n;
          continue;
        }
        r = At(d, size, p, item, depth);
      }
      if (r != DLMS_ERROR_CODE_OK) return r;
    }
    return DLMS_ERROR_CODE_OK;
  }

  DLMS_ERROR_CODE Content(const uint8_t* d, size_t size, size_t& p, DLMS_DATA_TYPE t,
                          const TypeDesc* desc, Value* out, int depth) {
    const size_t left = size - p;
    const uint8_t* c = d + p;
    switch (t) {
      case DLMS_DATA_TYPE_NONE:
      case DLMS_DATA_TYPE_DONT_CARE:
        if (kFill) out->type_ = t;
        return DLMS_ERROR_CODE_OK;
      case DLMS_DATA_TYPE_BOOLEAN:
      case DLMS_DATA_TYPE_UINT8:
      case DLMS_DATA_TYPE_ENUM:
      case DLMS_DATA_TYPE_INT8:
      case DLMS_DATA_TYPE_BCD:
      case DLMS_DATA_TYPE_UINT16:
      case DLMS_DATA_TYPE_INT16:
      case DLMS_DATA_TYPE_UINT32:
      case DLMS_DATA_TYPE_INT32:
      case DLMS_DATA_TYPE_UINT64:
      case DLMS_DATA_TYPE_INT64:
      case DLMS_DATA_TYPE_FLOAT32:
      case DLMS_DATA_TYPE_FLOAT64:
      case DLMS_DATA_TYPE_DATETIME:
      case DLMS_DATA_TYPE_DATE:
      case DLMS_DATA_TYPE_TIME: {
        const size_t n = Fixed(t, c, left, out);
        if (n == kTruncated) return DLMS_ERROR_CODE_MALFORMED_DATA;
        p += n;
        return DLMS_ERROR_CODE_OK;
      }
      case DLMS_DATA_TYPE_OCTET_STRING:
      case DLMS_DATA_TYPE_STRING:
      case DLMS_DATA_TYPE_STRING_UTF8: {
        size_t n;
        if (!DecodeLength(d, size, p, n)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        PutBytes(out, t, d + p, n);
        p += n;
        return DLMS_ERROR_CODE_OK;
      }
      case DLMS_DATA_TYPE_BIT_STRING: {
        // The length counts bits, so it may exceed the bytes left; check the bytes instead.
        size_t q = p;
        if (q >= size) return DLMS_ERROR_CODE_MALFORMED_DATA;
        const uint8_t first = d[q++];
        size_t bits = first;
        if (first & 0x80) {
          const size_t nb = first & 0x7F;
          if (nb == 0 || nb > 4 || size - q < nb) return DLMS_ERROR_CODE_MALFORMED_DATA;
          bits = 0;
          for (size_t i = 0; i < nb; ++i) bits = (bits << 8) | d[q++];
        }
        const size_t bytes = (bits + 7) / 8;
        if (bytes > size - q) return DLMS_ERROR_CODE_MALFORMED_DATA;
        // Bit-strings always live in the block: their value keeps the bit count instead.
        if (uint8_t* at = PutBytes(out, t, d + q, bytes, false)) {
          out->n_ = uint32_t(bits);
          if (bits % 8) at[bytes - 1] &= uint8_t(0xFF << (8 - bits % 8));  // unused bits are 0
        } else if (kFill) {
          out->n_ = 0;  // no bits: nothing in the block
        }
        p = q + bytes;
        return DLMS_ERROR_CODE_OK;
      }
      case DLMS_DATA_TYPE_ARRAY:
      case DLMS_DATA_TYPE_STRUCTURE: {
        if (depth <= 0) return DLMS_ERROR_CODE_NESTING_TOO_DEEP;
        size_t count;
        bool perItem = false;
        if (!desc) {
          // Every tagged item takes a byte at least, so the count is bounded by the bytes left.
          if (!DecodeLength(d, size, p, count)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        } else if (t == DLMS_DATA_TYPE_ARRAY) {
          count = desc->count;
          if (desc->minSize > left) return DLMS_ERROR_CODE_MALFORMED_DATA;
        } else {
          count = desc->children.size();
          perItem = true;
        }
        Value* items = Run(out, t, count);
        return Items(d, size, p, count, desc, perItem, items, depth - 1);
      }
      case DLMS_DATA_TYPE_COMPACT_ARRAY: {
        if (depth <= 0) return DLMS_ERROR_CODE_NESTING_TOO_DEEP;
        TypeDesc td;
        DLMS_ERROR_CODE r = DecodeTypeDescription(d, size, p, td, depth);
        if (r != DLMS_ERROR_CODE_OK) return r;
        size_t n;
        if (!DecodeLength(d, size, p, n)) return DLMS_ERROR_CODE_MALFORMED_DATA;
        const size_t end = p + n;
        if (n > 0 && td.minSize == 0) return DLMS_ERROR_CODE_MALFORMED_DATA;
        // Elements have no count of their own: the fill pass counts them again first, which
        // is cheap since a description never holds another compact array.
        size_t count = 0;
        if (kFill) {
          ValueDecoder<false> counter;
          for (size_t q = p; q < end; ++count) {
            r = counter.Content(d, end, q, td.type, &td, nullptr, depth - 1);
            if (r != DLMS_ERROR_CODE_OK) return r;
          }
        }
        Value* items = kFill ? Run(out, t, count) : nullptr;
        size_t i = 0;
        for (; p < end; ++i) {
          const size_t before = p;
          if (kFill && i == count) return DLMS_ERROR_CODE_MALFORMED_DATA;
          r = Content(d, end, p, td.type, &td, kFill ? items + i : nullptr, depth - 1);
          if (r != DLMS_ERROR_CODE_OK) return r;
          if (p == before) return DLMS_ERROR_CODE_MALFORMED_DATA;  // zero-size elements never end
        }
        if (!kFill) nodes_ += i;
        return DLMS_ERROR_CODE_OK;
      }
    }
    return DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE;
  }

  template <bool>
  friend class ValueDecoder;

  Value* nextNode_;
  uint8_t* nextByte_;
  size_t nodes_ = 0;
  size_t bytes_ = 0;
};

void EncodeValue(const Value& v, std::vector<uint8_t>& out) {
  out.push_back(v.Type());
  EncodeContent(v, out);
}

std::vector<uint8_t> EncodeValue(const Value& v) {
  std::vector<uint8_t> out;
  EncodeValue(v, out);
  return out;
}

DLMS_ERROR_CODE DecodeValue(const uint8_t* data, size_t size, size_t& pos, Value& out,
                            int maxDepth) {
  if (!data || pos > size) return DLMS_ERROR_CODE_MALFORMED_DATA;
  Value v;
  size_t p = pos;
  DLMS_ERROR_CODE r = ValueDecoder<true>::Tree(data, size, p, v, maxDepth);
  if (r != DLMS_ERROR_CODE_OK) return r;
  out = std::move(v);
  pos = p;
  return DLMS_ERROR_CODE_OK;
}

DLMS_ERROR_CODE DecodeValue(ByteBuffer& buffer, Value& out) {
  size_t pos = buffer.Position();
  DLMS_ERROR_CODE r = DecodeValue(buffer.Data(), buffer.Size(), pos, out);
  if (r == DLMS_ERROR_CODE_OK) buffer.SetPosition(pos);
  return r;
}

DLMS_ERROR_CODE PeekValue(const ByteBuffer& buffer, Value& out) {
  size_t pos = buffer.Position();
  return DecodeValue(buffer.Data(), buffer.Size(), pos, out);
}

DLMS_ERROR_CODE ArrayPrefixDecoder::Take(const uint8_t* data, size_t size,
                                         std::vector<Value>& items) {
  if (size < pos_ || (size > 0 && !data)) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  if (!header_) {
    if (size == 0) return DLMS_ERROR_CODE_OK;
    if (data[0] != DLMS_DATA_TYPE_ARRAY) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
    if (size < 2) return DLMS_ERROR_CODE_OK;
    // The count's length form as DecodeLength reads it, without its check against the bytes
    // left: the elements it counts are still to come.
    size_t p = 1;
    const uint8_t first = data[p++];
    size_t count = first;
    if (first & 0x80) {
      const size_t bytes = first & 0x7F;
      if (bytes == 0 || bytes > 4) return DLMS_ERROR_CODE_MALFORMED_DATA;
      if (size - p < bytes) return DLMS_ERROR_CODE_OK;
      count = 0;
      for (size_t i = 0; i < bytes; ++i) count = (count << 8) | data[p++];
    }
    header_ = true;
    declared_ = count;
    pos_ = p;
  }
  while (taken_ < declared_ && pos_ < size) {
    Value item;
    size_t p = pos_;
    // An element that does not decode yet is cut short (or malformed: the whole answer's
    // decoder says so when it comes).
    if (DecodeValue(data, size, p, item, kMaxNestingDepth - 1) != DLMS_ERROR_CODE_OK) break;
    items.push_back(std::move(item));
    pos_ = p;
    ++taken_;
  }
  return DLMS_ERROR_CODE_OK;
}

}  // namespace cosem
