#pragma once
// COSEM data values and their A-XDR encoding (IEC 62056-6-2 4.1.5, IEC 62056-5-3 Annex:
// A-XDR). A value takes 16 bytes: scalars, strings up to 12 bytes and date-times live
// inside it. A decoded array or structure holds its whole tree (items and long strings) in
// one block, allocated once and released at once; built values own their item lists.
// Defined in date_time.cpp (DateTime), value.cpp (Value and its items) and axdr.cpp (the codec).
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "cosem/bytebuffer.h"
#include "cosem/enums.h"

namespace cosem {

class Value;

// The items of an array, structure or compact array, read-only and in order; valid while
// the value holding them is alive and unchanged.
class ValueItems {
 public:
  using value_type = Value;
  using const_iterator = const Value*;
  using iterator = const Value*;

  ValueItems() = default;
  ValueItems(const Value* items, size_t count) : p_(items), n_(count) {}

  const Value* begin() const { return p_; }
  inline const Value* end() const;
  const Value* data() const { return p_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  inline const Value& operator[](size_t i) const;
  // As std::vector::at: out of range throws.
  inline const Value& at(size_t i) const;
  const Value& front() const { return *p_; }
  inline const Value& back() const;
  // A copy of the items, for a caller that keeps them.
  operator std::vector<Value>() const;

  bool operator==(const ValueItems& o) const;
  bool operator!=(const ValueItems& o) const { return !(*this == o); }

 private:
  const Value* p_ = nullptr;
  size_t n_ = 0;
};

// COSEM date-time (IEC 62056-6-2, 4.1.6.1): the 12 wire bytes
//   year(2) month day day-of-week hour minute second hundredths deviation(2) status
// kept as they are. Nothing is converted until a caller asks, so decoding costs no
// time-zone lookup.
class DateTime {
 public:
  static constexpr size_t kSize = 12;
  static constexpr int16_t kDeviationNotSpecified = int16_t(0x8000);

  // Every field not specified (year 0xFFFF, 0xFF elsewhere, deviation 0x8000).
  DateTime();
  explicit DateTime(const std::array<uint8_t, kSize>& bytes) : b_(bytes) {}

  // From a Unix time in UTC: the calendar fields set, and the fields named in `skip`
  // written as not specified. The default marks day of week, hundredths and deviation
  // not specified and writes status 0: 1970-01-01 00:00:00 gives
  // 07 B2 01 01 FF 00 00 00 FF 80 00 00.
  static DateTime FromUnixUtc(int64_t unixSeconds,
                              uint16_t skip = DLMS_DATE_TIME_SKIP_DAY_OF_WEEK |
                                              DLMS_DATE_TIME_SKIP_HUNDREDTHS |
                                              DLMS_DATE_TIME_SKIP_DEVIATION);
  // From exactly 12 bytes; false (out unchanged) for another size.
  static bool FromBytes(const uint8_t* p, size_t n, DateTime& out);

  // Fields as on the wire (not-specified markers included).
  uint16_t Year() const { return uint16_t((b_[0] << 8) | b_[1]); }
  uint8_t Month() const { return b_[2]; }
  uint8_t Day() const { return b_[3]; }
  uint8_t DayOfWeek() const { return b_[4]; }
  uint8_t Hour() const { return b_[5]; }
  uint8_t Minute() const { return b_[6]; }
  uint8_t Second() const { return b_[7]; }
  uint8_t Hundredths() const { return b_[8]; }
  // Minutes, signed as on the wire; kDeviationNotSpecified when not given.
  // Sign as in the Blue Book: UTC = local + deviation.
  int16_t Deviation() const { return int16_t((b_[9] << 8) | b_[10]); }
  uint8_t Status() const { return b_[11]; }

  // DLMS_DATE_TIME_SKIP_* / marker bits of every field that is not a plain value.
  uint16_t Skip() const;
  // True when year, month, day, hour, minute and second are all plain values.
  bool IsCalendarComplete() const;

  // Seconds since 1970 UTC, reading the calendar fields as UTC and ignoring the
  // deviation; false when a calendar field is not specified or out of range.
  bool ToUnixUtc(int64_t& out) const;

  const std::array<uint8_t, kSize>& Bytes() const { return b_; }
  const uint8_t* Data() const { return b_.data(); }
  // "YYYY-MM-DD hh:mm:ss" with "*" for not-specified fields (debug form).
  std::string ToString() const;

  bool operator==(const DateTime& o) const { return b_ == o.b_; }
  bool operator!=(const DateTime& o) const { return b_ != o.b_; }

 private:
  std::array<uint8_t, kSize> b_;
};

// A typed COSEM value. Empty (DLMS_DATA_TYPE_NONE) is null-data.
class Value {
 public:
  Value() noexcept : type_(DLMS_DATA_TYPE_NONE), held_(kNothing), len_(0), spare_(0), n_(0) { u_ = 0; }
  Value(const Value& o);
  Value(Value&& o) noexcept;
  Value& operator=(const Value& o);
  Value& operator=(Value&& o) noexcept;
  ~Value() {
    if (held_ >= kOwnedBytes) Release();
  }

  // Plain constructors: the C++ type chooses the DLMS type.
  Value(bool v);                          // boolean
  Value(int32_t v);                       // double-long
  Value(uint32_t v);                      // double-long-unsigned
  Value(int64_t v);                       // long64
  Value(uint64_t v);                      // long64-unsigned
  Value(float v);                         // float32
  Value(double v);                        // float64
  Value(const DateTime& v);               // date-time
  Value(const std::vector<uint8_t>& v);   // octet-string
  Value(const char*) = delete;            // would silently become a boolean

  // Named constructors for every type.
  static Value Null() { return Value(); }
  static Value Boolean(bool v) { return Value(v); }
  static Value Int8(int8_t v);
  static Value Int16(int16_t v);
  static Value Int32(int32_t v) { return Value(v); }
  static Value Int64(int64_t v) { return Value(v); }
  static Value UInt8(uint8_t v);
  static Value UInt16(uint16_t v);
  static Value UInt32(uint32_t v) { return Value(v); }
  static Value UInt64(uint64_t v) { return Value(v); }
  static Value Enum(uint8_t v);
  static Value Float32(float v) { return Value(v); }
  static Value Float64(double v) { return Value(v); }
  static Value OctetString(const uint8_t* p, size_t n);
  static Value OctetString(const std::vector<uint8_t>& v) { return OctetString(v.data(), v.size()); }
  static Value VisibleString(const std::string& s);
  static Value Utf8String(const std::string& s);
  // `bits` bits, first bit = most significant bit of the first byte; the bytes must
  // hold at least ceil(bits/8) bytes (extra bytes are dropped).
  static Value BitString(const std::vector<uint8_t>& bytes, size_t bits);
  static Value Bcd(int8_t v);
  static Value DateTimeValue(const DateTime& v) { return Value(v); }
  static Value Date(const std::array<uint8_t, 5>& bytes);
  static Value Time(const std::array<uint8_t, 4>& bytes);
  static Value Array(std::vector<Value> items = {});
  static Value Structure(std::vector<Value> items = {});
  // Compact array (tag 0x13): items of one type, encoded with one type description.
  static Value CompactArray(std::vector<Value> items = {});

  DLMS_DATA_TYPE Type() const { return type_; }
  bool IsNull() const { return type_ == DLMS_DATA_TYPE_NONE; }
  // Integer of any width, enum, boolean or BCD.
  bool IsInteger() const;
  // Integer, float or boolean.
  bool IsNumber() const;
  bool IsCompound() const;  // array, structure, compact array
  // Octet-string, visible, UTF-8 or bit-string, date, time, date-time: content is bytes.
  bool IsBytes() const;

  // Integer access (every width, enum, boolean, BCD; floats truncate toward zero);
  // 0 and *ok = false for other types.
  int64_t ToInt64(bool* ok = nullptr) const;
  uint64_t ToUInt64(bool* ok = nullptr) const;
  int ToInt(bool* ok = nullptr) const { return int(ToInt64(ok)); }
  double ToDouble(bool* ok = nullptr) const;
  bool ToBool() const { return ToInt64() != 0; }

  // Content bytes of a byte-type value (the 12 bytes of a date-time, the packed bits of a
  // bit-string); nothing for other types.
  const uint8_t* Data() const;
  size_t Size() const;
  std::vector<uint8_t> ToBytes() const;
  // Bit count of a bit-string.
  size_t BitCount() const { return type_ == DLMS_DATA_TYPE_BIT_STRING ? n_ : 0; }
  // A date-time value, or a 12-byte octet-string read as one; false otherwise.
  bool GetDateTime(DateTime& out) const;

  // Items of an array, structure or compact array (empty for other types).
  ValueItems Items() const;
  // Mutable items; nullptr unless compound. A decoded tree is copied into its own lists
  // first, so this is for building and editing values, not for reading them.
  std::vector<Value>* MutableItems();
  // Appends to a compound value; false (nothing added) otherwise.
  bool Append(Value v);

  // Converts in place to `type` (IEC types of the same family keep their meaning:
  // integers truncate to the low bits of the new width, numbers become floats or
  // decimal text, text becomes the numbers it spells, an octet-string of 12 bytes
  // becomes a date-time and back). False, value unchanged, when no conversion exists.
  bool ChangeType(DLMS_DATA_TYPE type);

  // Text for the debug dump: octet-strings as "01 02 0A", strings as themselves,
  // numbers in decimal, booleans "true"/"false", compounds as "{a, b}".
  std::string ToString() const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  template <bool kFill>
  friend class ValueDecoder;
  static constexpr size_t kInline = 12;
  // How the content is held. From kOwnedBytes on the value owns memory; kRef and kRun
  // point into the block of the decoded tree they belong to.
  enum Held : uint8_t {
    kNothing,     // null-data and scalars
    kInlineBytes, // len_ bytes at InlineBytes()
    kRef,         // n_ bytes (bit-string: n_ bits) at ref_, in a decoded block
    kRun,         // n_ items at items_, in a decoded block (or none)
    kOwnedBytes,  // n_ bytes (bit-string: n_ bits) at bytes_
    kList,        // the items in *list_
    kBlock,       // n_ items at items_, the start of the decoded block this value owns
  };
  uint8_t* InlineBytes() { return reinterpret_cast<uint8_t*>(this) + kInlineOffset; }
  const uint8_t* InlineBytes() const { return reinterpret_cast<const uint8_t*>(this) + kInlineOffset; }
  void Destroy() noexcept;
  void Release() noexcept;
  void CopyFrom(const Value& o);
  void MoveFrom(Value&& o) noexcept;
  void SetBytes(DLMS_DATA_TYPE t, const uint8_t* p, size_t n);
  static Value Compound(DLMS_DATA_TYPE t, std::vector<Value>&& items);

  static constexpr size_t kInlineOffset = 4;
  DLMS_DATA_TYPE type_;
  Held held_;
  uint8_t len_;    // kInlineBytes: the byte count
  uint8_t spare_;
  uint32_t n_;     // kRef, kOwnedBytes: byte or bit count; kRun, kBlock: item count
  union {
    uint64_t u_;
    int64_t i_;
    double d_;
    uint8_t* bytes_;
    const uint8_t* ref_;
    Value* items_;
    std::vector<Value>* list_;
  };
};

inline const Value* ValueItems::end() const { return p_ + n_; }
inline const Value& ValueItems::operator[](size_t i) const { return p_[i]; }
inline const Value& ValueItems::back() const { return p_[n_ - 1]; }
inline const Value& ValueItems::at(size_t i) const {
  if (i >= n_) throw std::out_of_range("ValueItems::at");
  return p_[i];
}

// Deepest array/structure nesting a decoder accepts.
constexpr int kMaxNestingDepth = 16;

// A-XDR length (IEC 62056-5-3: one byte below 0x80, else 0x8n and n big-endian bytes).
void EncodeLength(size_t n, std::vector<uint8_t>& out);
// False (pos unchanged) when truncated, when n > 4, or when the length exceeds the bytes left.
bool DecodeLength(const uint8_t* data, size_t size, size_t& pos, size_t& length);

// Appends tag, length or count, and content. Null-data is the single byte 00.
void EncodeValue(const Value& v, std::vector<uint8_t>& out);
std::vector<uint8_t> EncodeValue(const Value& v);

// Decodes one value at `pos` and moves `pos` behind it. On an error `pos` and `out`
// are unchanged. Lengths and counts are checked against the bytes left before
// anything is read or allocated; arrays nest at most `maxDepth` deep.
DLMS_ERROR_CODE DecodeValue(const uint8_t* data, size_t size, size_t& pos, Value& out,
                            int maxDepth = kMaxNestingDepth);
// The same over a buffer's read position (moves it on success).
DLMS_ERROR_CODE DecodeValue(ByteBuffer& buffer, Value& out);
// Decodes the value at the read position without consuming it.
DLMS_ERROR_CODE PeekValue(const ByteBuffer& buffer, Value& out);

// The complete elements of an array whose encoding comes in pieces (a GET answer in data
// blocks, whose later blocks may never come). Each call is given all the bytes so far, the
// earlier ones unchanged in front, and decodes only the elements completed since the last
// call. A-XDR is self-delimiting, so an element cut short never decodes as a whole one.
class ArrayPrefixDecoder {
 public:
  // Appends to `items` the elements complete in data[0, size) and not taken before. OK also
  // when nothing new is complete (the header or an element still cut short);
  // UNMATCHED_TYPE when the bytes start no array, INVALID_PARAMETER when fewer bytes than
  // already taken are given.
  DLMS_ERROR_CODE Take(const uint8_t* data, size_t size, std::vector<Value>& items);
  bool HasHeader() const { return header_; }
  // The element count the header gives (outside input: only what decodes is taken).
  size_t Declared() const { return declared_; }
  size_t Taken() const { return taken_; }
  void Reset() { *this = ArrayPrefixDecoder(); }

 private:
  bool header_ = false;
  size_t pos_ = 0;
  size_t declared_ = 0;
  size_t taken_ = 0;
};

}  // namespace cosem
