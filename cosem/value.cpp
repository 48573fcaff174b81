// Value: the 16-byte storage of a COSEM value and its items, conversions and comparisons.
#include "cosem/axdr.h"
#include "cosem/value_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace cosem {
namespace {

// The kind of content a type calls for. Where the content lies at the moment is a separate matter,
// kept in held_: byte content can be inline, borrowed or owned.
enum class Storage : uint8_t { None, Scalar, Bytes, Items };

Storage StorageOf(DLMS_DATA_TYPE t) {
  switch (t) {
    case DLMS_DATA_TYPE_NONE:
    case DLMS_DATA_TYPE_DONT_CARE:
      return Storage::None;
    case DLMS_DATA_TYPE_ARRAY:
    case DLMS_DATA_TYPE_STRUCTURE:
    case DLMS_DATA_TYPE_COMPACT_ARRAY:
      return Storage::Items;
    case DLMS_DATA_TYPE_BIT_STRING:
    case DLMS_DATA_TYPE_OCTET_STRING:
    case DLMS_DATA_TYPE_STRING:
    case DLMS_DATA_TYPE_STRING_UTF8:
    case DLMS_DATA_TYPE_DATETIME:
    case DLMS_DATA_TYPE_DATE:
    case DLMS_DATA_TYPE_TIME:
      return Storage::Bytes;
    default:
      // Integers, floats and any type not listed above count as scalars.
      return Storage::Scalar;
  }
}

// Boolean, enum and BCD count as integers here, so they take part in the number conversions and
// ToInt64 reads them.
bool IsIntegerType(DLMS_DATA_TYPE t) {
  switch (t) {
    case DLMS_DATA_TYPE_BOOLEAN:
    case DLMS_DATA_TYPE_INT8:
    case DLMS_DATA_TYPE_INT16:
    case DLMS_DATA_TYPE_INT32:
    case DLMS_DATA_TYPE_INT64:
    case DLMS_DATA_TYPE_UINT8:
    case DLMS_DATA_TYPE_UINT16:
    case DLMS_DATA_TYPE_UINT32:
    case DLMS_DATA_TYPE_UINT64:
    case DLMS_DATA_TYPE_ENUM:
    case DLMS_DATA_TYPE_BCD:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(DLMS_DATA_TYPE t) {
  return t == DLMS_DATA_TYPE_FLOAT32 || t == DLMS_DATA_TYPE_FLOAT64;
}

bool IsTextType(DLMS_DATA_TYPE t) {
  return t == DLMS_DATA_TYPE_STRING || t == DLMS_DATA_TYPE_STRING_UTF8;
}

}  // namespace

// Content size of a fixed-size type; 0 for the others.
size_t FixedSize(DLMS_DATA_TYPE t) {
  // A 0 covers variable-length and compound types alike; ChangeType reads it as "no size to
  // check".
  switch (t) {
    case DLMS_DATA_TYPE_BOOLEAN:
    case DLMS_DATA_TYPE_INT8:
    case DLMS_DATA_TYPE_UINT8:
    case DLMS_DATA_TYPE_ENUM:
    case DLMS_DATA_TYPE_BCD:
      return 1;
    case DLMS_DATA_TYPE_INT16:
    case DLMS_DATA_TYPE_UINT16:
      return 2;
    case DLMS_DATA_TYPE_INT32:
    case DLMS_DATA_TYPE_UINT32:
    case DLMS_DATA_TYPE_FLOAT32:
    case DLMS_DATA_TYPE_TIME:
      return 4;
    case DLMS_DATA_TYPE_DATE:
      return 5;
    case DLMS_DATA_TYPE_INT64:
    case DLMS_DATA_TYPE_UINT64:
    case DLMS_DATA_TYPE_FLOAT64:
      return 8;
    case DLMS_DATA_TYPE_DATETIME:
      return 12;
    default:
      return 0;
  }
}

// CopyFrom and MoveFrom copy the whole object as raw bytes, so the layout matters beyond its size.
static_assert(sizeof(Value) == 16, "a value is 16 bytes: 4 of header, 12 of content");

// Each item goes through the copy constructor, so the vector owns deep copies and can outlive the
// value it came from.
ValueItems::operator std::vector<Value>() const { return std::vector<Value>(begin(), end()); }

bool ValueItems::operator==(const ValueItems& o) const {
  // The counts are compared first because std::equal reads as many items from `o` as this range
  // has.
  return n_ == o.n_ && std::equal(begin(), end(), o.begin());
}

namespace {

// No bytes means no allocation and a null pointer, so callers skip their copy when the size is 0.
uint8_t* AllocateBytes(size_t n) { return n ? static_cast<uint8_t*>(::operator new(n)) : nullptr; }

}  // namespace

// Delegating to the default constructor first gives CopyFrom an empty value to fill; SetBytes,
// which it may call, starts by releasing what the value holds.
Value::Value(const Value& o) : Value() { CopyFrom(o); }

Value::Value(Value&& o) noexcept : Value() { MoveFrom(std::move(o)); }

Value& Value::operator=(const Value& o) {
  if (this != &o) {
    // The copy is complete before anything is released. So `o` may be an item of this value's own
    // list, and an allocation that throws leaves this value unchanged.
    Value copy(o);
    Destroy();
    MoveFrom(std::move(copy));
  }
  return *this;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this != &o) {
    Value taken(std::move(o));  // `o` may live inside what this value releases
    Destroy();
    MoveFrom(std::move(taken));
  }
  return *this;
}

// Frees the memory but leaves the fields pointing at it, so it is for Destroy, which resets them
// right after. A list runs its items' destructors; a block is freed as raw memory.
void Value::Release() noexcept {
  switch (held_) {
    case kOwnedBytes: ::operator delete(bytes_); break;
    case kList: delete list_; break;
    case kBlock: ::operator delete(items_); break;  // the tree's items never own memory
    default: break;
  }
}

void Value::Destroy() noexcept {
  // The test relies on the owning kinds being numbered from kOwnedBytes upwards. A new owning kind
  // placed below it would not be released.
  if (held_ >= kOwnedBytes) Release();
  type_ = DLMS_DATA_TYPE_NONE;
  held_ = kNothing;
  len_ = 0;
  n_ = 0;
  u_ = 0;
}

// A deep copy: what `o` borrows from a decoded block is copied into memory of its own.
void Value::CopyFrom(const Value& o) {
  switch (o.held_) {
    case kRef:
    case kOwnedBytes:
      // A bit-string cannot go through SetBytes, which takes a byte count, while n_ counts its
      // bits. Other strings go that way when they fit inline, so a short borrowed string needs no
      // allocation.
      if (o.type_ == DLMS_DATA_TYPE_BIT_STRING || o.n_ > kInline) {
        const size_t size = o.Size();
        bytes_ = AllocateBytes(size);
        if (size) std::memcpy(bytes_, o.Data(), size);
        held_ = kOwnedBytes;
        // Copied as it stands: bits for a bit-string, bytes for the rest.
        n_ = o.n_;
      } else {
        SetBytes(o.Type(), o.Data(), o.n_);
      }
      type_ = o.type_;
      return;
    case kRun:
    case kList:
    case kBlock: {
      // All three item layouts become an owned list. Nested compounds are copied by the same
      // route, through the copy constructor of each item.
      const ValueItems items = o.Items();
      list_ = new std::vector<Value>(items.begin(), items.end());
      held_ = kList;
      type_ = o.type_;
      return;
    }
    default:
      // Scalars and inline bytes hold no pointer, so the raw bytes are a full copy.
      std::memcpy(static_cast<void*>(this), &o, sizeof(Value));
      return;
  }
}

// What `o` owns changes hands; what it borrows is copied, and `o` (part of a decoded tree)
// stays as it is.
void Value::MoveFrom(Value&& o) noexcept {
  if (o.held_ == kRef || o.held_ == kRun) {
    CopyFrom(o);
    return;
  }
  std::memcpy(static_cast<void*>(this), &o, sizeof(Value));
  // Both values now hold the same pointer. Clearing held_ first makes Destroy reset `o` without
  // freeing what this value has taken over.
  o.held_ = kNothing;
  o.Destroy();
}

void Value::SetBytes(DLMS_DATA_TYPE t, const uint8_t* p, size_t n) {
  // This releases the old content before `p` is read, so `p` must not point into this value's own
  // bytes.
  Destroy();
  if (n <= kInline) {
    if (n) std::memcpy(InlineBytes(), p, n);
    held_ = kInlineBytes;
    // Inline bytes keep their length in len_, longer ones in n_; Size picks the field by held_.
    len_ = uint8_t(n);
  } else {
    bytes_ = AllocateBytes(n);
    std::memcpy(bytes_, p, n);
    held_ = kOwnedBytes;
    n_ = uint32_t(n);
  }
  // The type is set last because Destroy has reset it to none.
  type_ = t;
}

Value::Value(bool v) : Value() { type_ = DLMS_DATA_TYPE_BOOLEAN; u_ = v ? 1 : 0; }
// Signed numbers are stored sign-extended to 64 bits in i_, unsigned ones zero-extended in u_. The
// two members share their storage, and the conversions below count on that.
Value::Value(int32_t v) : Value() { type_ = DLMS_DATA_TYPE_INT32; i_ = v; }
Value::Value(uint32_t v) : Value() { type_ = DLMS_DATA_TYPE_UINT32; u_ = v; }
Value::Value(int64_t v) : Value() { type_ = DLMS_DATA_TYPE_INT64; i_ = v; }
Value::Value(uint64_t v) : Value() { type_ = DLMS_DATA_TYPE_UINT64; u_ = v; }
// Both float types are kept as a double, which holds every float exactly; the type tells ToString
// how many digits to print.
Value::Value(float v) : Value() { type_ = DLMS_DATA_TYPE_FLOAT32; d_ = double(v); }
Value::Value(double v) : Value() { type_ = DLMS_DATA_TYPE_FLOAT64; d_ = v; }
Value::Value(const DateTime& v) : Value() {
  SetBytes(DLMS_DATA_TYPE_DATETIME, v.Data(), DateTime::kSize);
}
Value::Value(const std::vector<uint8_t>& v) : Value() {
  SetBytes(DLMS_DATA_TYPE_OCTET_STRING, v.data(), v.size());
}

Value Value::Int8(int8_t v) { Value r; r.type_ = DLMS_DATA_TYPE_INT8; r.i_ = v; return r; }
Value Value::Int16(int16_t v) { Value r; r.type_ = DLMS_DATA_TYPE_INT16; r.i_ = v; return r; }
Value Value::UInt8(uint8_t v) { Value r; r.type_ = DLMS_DATA_TYPE_UINT8; r.u_ = v; return r; }
Value Value::UInt16(uint16_t v) { Value r; r.type_ = DLMS_DATA_TYPE_UINT16; r.u_ = v; return r; }
Value Value::Enum(uint8_t v) { Value r; r.type_ = DLMS_DATA_TYPE_ENUM; r.u_ = v; return r; }
Value Value::Bcd(int8_t v) { Value r; r.type_ = DLMS_DATA_TYPE_BCD; r.i_ = v; return r; }

Value Value::OctetString(const uint8_t* p, size_t n) {
  Value r;
  r.SetBytes(DLMS_DATA_TYPE_OCTET_STRING, p, n);
  return r;
}

Value Value::VisibleString(const std::string& s) {
  Value r;
  r.SetBytes(DLMS_DATA_TYPE_STRING, reinterpret_cast<const uint8_t*>(s.data()), s.size());
  return r;
}

Value Value::Utf8String(const std::string& s) {
  Value r;
  r.SetBytes(DLMS_DATA_TYPE_STRING_UTF8, reinterpret_cast<const uint8_t*>(s.data()), s.size());
  return r;
}

// A bit-string keeps its bits in n_ and its bytes outside, whatever their number.
Value Value::BitString(const std::vector<uint8_t>& bytes, size_t bits) {
  Value r;
  // Rounds up to whole bytes: 10 bits take (10 + 7) / 8 = 2.
  const size_t size = (bits + 7) / 8;
  r.bytes_ = AllocateBytes(size);
  if (size) {
    std::memset(r.bytes_, 0, size);
    // Source bytes beyond the size are dropped, and missing ones stay 0 from the memset.
    std::memcpy(r.bytes_, bytes.data(), std::min(bytes.size(), size));
    // For 10 bits the shift is 6 and the mask 0xC0, which keeps the top two bits of the last byte.
    // Comparison works on whole bytes, so stray low bits would make equal bit-strings differ.
    if (bits % 8) r.bytes_[size - 1] &= uint8_t(0xFF << (8 - bits % 8));  // unused bits are 0
  }
  r.held_ = kOwnedBytes;
  r.n_ = uint32_t(bits);
  r.type_ = DLMS_DATA_TYPE_BIT_STRING;
  return r;
}

Value Value::Date(const std::array<uint8_t, 5>& bytes) {
  Value r;
  r.SetBytes(DLMS_DATA_TYPE_DATE, bytes.data(), bytes.size());
  return r;
}

Value Value::Time(const std::array<uint8_t, 4>& bytes) {
  Value r;
  r.SetBytes(DLMS_DATA_TYPE_TIME, bytes.data(), bytes.size());
  return r;
}

// `t` must be one of the three compound types, as the callers below pass; it is not checked here.
// The items are moved in, not copied.
Value Value::Compound(DLMS_DATA_TYPE t, std::vector<Value>&& items) {
  Value r;
  r.list_ = new std::vector<Value>(std::move(items));
  r.held_ = kList;
  r.type_ = t;
  return r;
}

Value Value::Array(std::vector<Value> items) {
  return Compound(DLMS_DATA_TYPE_ARRAY, std::move(items));
}
Value Value::Structure(std::vector<Value> items) {
  return Compound(DLMS_DATA_TYPE_STRUCTURE, std::move(items));
}
Value Value::CompactArray(std::vector<Value> items) {
  return Compound(DLMS_DATA_TYPE_COMPACT_ARRAY, std::move(items));
}

bool Value::IsInteger() const { return IsIntegerType(type_); }
bool Value::IsNumber() const { return IsIntegerType(type_) || IsFloatType(type_); }
bool Value::IsCompound() const { return StorageOf(type_) == Storage::Items; }
bool Value::IsBytes() const { return StorageOf(type_) == Storage::Bytes; }

int64_t Value::ToInt64(bool* ok) const {
  // `ok` tells whether the type is a number, not whether the value fits: a float out of range
  // gives 0 with `ok` still true.
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) {
    // The negated test also catches NaN, for which each comparison is false. The limit lies just
    // under 2^63, so the cast below is defined.
    if (!(std::fabs(d_) < 9.2e18)) return 0;
    return int64_t(d_);
  }
  // A UINT64 above the signed range comes back negative: 2^64 - 1 reads as -1.
  return IsIntegerType(type_) ? i_ : 0;
}

uint64_t Value::ToUInt64(bool* ok) const {
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) {
    // Fractions between -1 and 0 truncate to 0, so they are let through; NaN fails the test. The
    // upper limit lies just under 2^64.
    if (!(d_ > -1.0 && d_ < 1.8e19)) return 0;
    return d_ <= 0 ? 0 : uint64_t(d_);
  }
  return IsIntegerType(type_) ? u_ : 0;
}

double Value::ToDouble(bool* ok) const {
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) return d_;
  // UINT64 needs its own line because its top bit may be set without a minus being meant. Narrower
  // unsigned values read the same through i_.
  if (type_ == DLMS_DATA_TYPE_UINT64) return double(u_);
  return IsIntegerType(type_) ? double(i_) : 0.0;
}

// The pointer is good while this value stays unchanged and in place: inline bytes lie inside the
// object itself. Scalars, compounds and an empty bit-string give null.
const uint8_t* Value::Data() const {
  switch (held_) {
    case kInlineBytes: return InlineBytes();
    case kRef: return ref_;
    case kOwnedBytes: return bytes_;
    default: return nullptr;
  }
}

size_t Value::Size() const {
  switch (held_) {
    case kInlineBytes: return len_;
    case kRef:
    // n_ is widened before the 7 is added, so a bit count near the 32-bit limit does not wrap.
    case kOwnedBytes: return type_ == DLMS_DATA_TYPE_BIT_STRING ? (size_t(n_) + 7) / 8 : n_;
    default: return 0;
  }
}

std::vector<uint8_t> Value::ToBytes() const {
  const uint8_t* p = Data();
  return p ? std::vector<uint8_t>(p, p + Size()) : std::vector<uint8_t>();
}

bool Value::GetDateTime(DateTime& out) const {
  if (type_ != DLMS_DATA_TYPE_DATETIME && type_ != DLMS_DATA_TYPE_OCTET_STRING) return false;
  return DateTime::FromBytes(Data(), Size(), out);
}

// A view, not a copy: changing or destroying the value can leave it dangling. A value without
// items gives an empty view.
ValueItems Value::Items() const {
  switch (held_) {
    case kRun:
    case kBlock: return ValueItems(items_, n_);
    case kList: return ValueItems(list_->data(), list_->size());
    default: return ValueItems();
  }
}

std::vector<Value>* Value::MutableItems() {
  if (StorageOf(type_) != Storage::Items) return nullptr;
  // Items from a decoded tree are first copied into a list of this value's own; later calls return
  // the same list.
  if (held_ != kList) {
    const ValueItems items = Items();
    auto* list = new std::vector<Value>(items.begin(), items.end());
    const DLMS_DATA_TYPE t = type_;
    // Comes after the copy, since it may free the block the items are read from, and after the
    // type is saved, since it clears it.
    Destroy();
    list_ = list;
    held_ = kList;
    type_ = t;
  }
  return list_;
}

// `v` is taken by value, so an item of this same list can be appended even if the list has to
// grow.
bool Value::Append(Value v) {
  std::vector<Value>* items = MutableItems();
  if (!items) return false;
  items->push_back(std::move(v));
  return true;
}

// The tests run from the general to the special, and the first that applies decides. Each `false`
// is returned before anything is changed, so a refused conversion leaves the value as it was.
bool Value::ChangeType(DLMS_DATA_TYPE t) {
  if (t == type_) return true;
  const Storage from = StorageOf(type_), to = StorageOf(t);
  if (t == DLMS_DATA_TYPE_NONE || t == DLMS_DATA_TYPE_DONT_CARE) {
    Destroy();
    type_ = t;
    return true;
  }
  if (from == Storage::Items || to == Storage::Items) {
    if (from != to) return false;
    type_ = t;  // array, structure and compact array share the item list
    return true;
  }
  // Number to number: integers keep the low bits of the new width.
  if (IsNumber() && (IsIntegerType(t) || IsFloatType(t))) {
    if (IsFloatType(t)) {
      const double d = ToDouble();
      type_ = t;
      // Rounding to float makes the result equal to a value built from that float.
      d_ = t == DLMS_DATA_TYPE_FLOAT32 ? double(float(d)) : d;
      return true;
    }
    // Floats lose their fraction on the way, so 3.9 gives 3. Integers keep their raw bits, so 300
    // as UINT8 is 44, 200 as INT8 is -56 and -1 as UINT8 is 255.
    const uint64_t raw = IsFloatType(type_) ? uint64_t(ToInt64()) : u_;
    type_ = t;
    switch (t) {
      case DLMS_DATA_TYPE_BOOLEAN: u_ = raw != 0; break;
      case DLMS_DATA_TYPE_INT8:
      case DLMS_DATA_TYPE_BCD: i_ = int8_t(raw); break;
      case DLMS_DATA_TYPE_INT16: i_ = int16_t(raw); break;
      case DLMS_DATA_TYPE_INT32: i_ = int32_t(raw); break;
      case DLMS_DATA_TYPE_UINT8:
      case DLMS_DATA_TYPE_ENUM: u_ = uint8_t(raw); break;
      case DLMS_DATA_TYPE_UINT16: u_ = uint16_t(raw); break;
      case DLMS_DATA_TYPE_UINT32: u_ = uint32_t(raw); break;
      default: u_ = raw; break;  // 64-bit
    }
    return true;
  }
  if (IsNumber() && IsTextType(t)) {
    const std::string s = ToString();
    SetBytes(t, reinterpret_cast<const uint8_t*>(s.data()), s.size());
    return true;
  }
  // Text that spells a number.
  if (IsTextType(type_) && (IsIntegerType(t) || IsFloatType(t))) {
    const std::string s(reinterpret_cast<const char*>(Data()), Size());
    // The parsers stop at the end of an empty text, which would pass the test below as a 0.
    if (s.empty()) return false;
    char* end = nullptr;
    Value n;
    if (IsFloatType(t)) {
      n = Value(std::strtod(s.c_str(), &end));
    } else if (s[0] == '-') {
      n = Value(int64_t(std::strtoll(s.c_str(), &end, 10)));
    } else {
      // Text without a minus is parsed as unsigned, so numbers above the signed 64-bit range keep
      // their value.
      n = Value(uint64_t(std::strtoull(s.c_str(), &end, 10)));
    }
    // The whole text must be used up: "12 V" stops at the space and is refused.
    if (!end || *end != '\0') return false;
    // Narrows the 64-bit or double result by the number rules above, so "300" as UINT8 becomes 44.
    n.ChangeType(t);
    *this = std::move(n);
    return true;
  }
  // Byte strings: text and octets share their bytes; sized types need their size.
  if (from == Storage::Bytes && to == Storage::Bytes && type_ != DLMS_DATA_TYPE_BIT_STRING &&
      t != DLMS_DATA_TYPE_BIT_STRING) {
    // Twelve octets can become a date-time, eleven cannot. Bit-strings are kept out because their
    // n_ counts bits.
    const size_t need = FixedSize(t);
    if (need && Size() != need) return false;
    type_ = t;
    return true;
  }
  return false;
}

std::string Value::ToString() const {
  char buf[40];
  switch (type_) {
    case DLMS_DATA_TYPE_NONE:
    case DLMS_DATA_TYPE_DONT_CARE:
      return std::string();
    case DLMS_DATA_TYPE_BOOLEAN:
      return u_ ? "true" : "false";
    case DLMS_DATA_TYPE_UINT8:
    case DLMS_DATA_TYPE_UINT16:
    case DLMS_DATA_TYPE_UINT32:
    case DLMS_DATA_TYPE_UINT64:
    case DLMS_DATA_TYPE_ENUM:
      return std::to_string(u_);
    case DLMS_DATA_TYPE_INT8:
    case DLMS_DATA_TYPE_INT16:
    case DLMS_DATA_TYPE_INT32:
    case DLMS_DATA_TYPE_INT64:
    case DLMS_DATA_TYPE_BCD:
      return std::to_string(i_);
    case DLMS_DATA_TYPE_FLOAT32:
      // Seven digits hide the noise of a float held as a double: 0.1f prints as 0.1.
      std::snprintf(buf, sizeof buf, "%.7g", d_);
      return buf;
    case DLMS_DATA_TYPE_FLOAT64:
      std::snprintf(buf, sizeof buf, "%.15g", d_);
      return buf;
    case DLMS_DATA_TYPE_STRING:
    case DLMS_DATA_TYPE_STRING_UTF8:
      return std::string(reinterpret_cast<const char*>(Data()), Size());
    case DLMS_DATA_TYPE_BIT_STRING: {
      std::string s;
      s.reserve(n_);
      // The first bit is the highest of its byte: bit 9 is in byte 1, shifted down by 6.
      for (size_t i = 0; i < n_; ++i) s.push_back((Data()[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0');
      return s;
    }
    case DLMS_DATA_TYPE_DATETIME: {
      DateTime dt;
      DateTime::FromBytes(Data(), Size(), dt);
      return dt.ToString();
    }
    case DLMS_DATA_TYPE_ARRAY:
    case DLMS_DATA_TYPE_STRUCTURE:
    case DLMS_DATA_TYPE_COMPACT_ARRAY: {
      std::string s = "{";
      const ValueItems items = Items();
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        s += items[i].ToString();
      }
      return s + "}";
    }
    default:  // octet-string, date, time
      return ToHex(Data(), Size());
  }
}

bool Value::operator==(const Value& o) const {
  // The type is part of the value: an INT8 of 5 and an INT32 of 5 differ.
  if (type_ != o.type_) return false;
  switch (StorageOf(type_)) {
    case Storage::None: return true;
    // Integers compare by all 64 bits. Floats compare as doubles, so NaN differs even from itself
    // and 0 equals -0.
    case Storage::Scalar: return IsFloatType(type_) ? d_ == o.d_ : u_ == o.u_;
    case Storage::Items: return Items() == o.Items();
    case Storage::Bytes:
      // The bit count matters because 9 and 10 bits fill the same two bytes. Empty contents are
      // equal without a memcmp, as their pointers may be null.
      return BitCount() == o.BitCount() && Size() == o.Size() &&
             (Size() == 0 || std::memcmp(Data(), o.Data(), Size()) == 0);
  }
  return false;
}

}  // namespace cosem
