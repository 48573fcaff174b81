#pragma once
// COSEM data values and their A-XDR encoding (IEC 62056-6-2 4.1.5, IEC 62056-5-3 Annex:
// A-XDR). A decoded value is plain memory: scalars, short strings and date-times live
// inside the Value itself; only long byte strings and array/structure items allocate.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cosem/bytebuffer.h"
#include "cosem/enums.h"

namespace cosem {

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
  // The same fields read as local time of the running system (the only call here
  // that consults the time zone).
  bool ToUnixLocal(int64_t& out) const;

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
  Value() noexcept : type_(DLMS_DATA_TYPE_NONE) { u_ = 0; }
  Value(const Value& o);
  Value(Value&& o) noexcept;
  Value& operator=(const Value& o);
  Value& operator=(Value&& o) noexcept;
  ~Value() {
    if (OwnsMemory()) Release();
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
  size_t BitCount() const { return type_ == DLMS_DATA_TYPE_BIT_STRING ? bits_ : 0; }
  // A date-time value, or a 12-byte octet-string read as one; false otherwise.
  bool GetDateTime(DateTime& out) const;

  // Items of an array, structure or compact array (empty for other types).
  const std::vector<Value>& Items() const;
  // Mutable items; nullptr unless compound.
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
  friend class ValueDecoder;
  static constexpr size_t kInline = 24;
  void Destroy() noexcept;
  // Only compounds and long byte strings own memory; scalars need no destructor work.
  bool OwnsMemory() const {
    return heap_ || type_ == DLMS_DATA_TYPE_ARRAY || type_ == DLMS_DATA_TYPE_STRUCTURE ||
           type_ == DLMS_DATA_TYPE_COMPACT_ARRAY;
  }
  void Release() noexcept;
  template <typename V>
  void Take(V&& o);
  void CopyFrom(const Value& o);
  void MoveFrom(Value&& o) noexcept;
  void SetBytes(DLMS_DATA_TYPE t, const uint8_t* p, size_t n);
  static Value Compound(DLMS_DATA_TYPE t, std::vector<Value>&& items);

  DLMS_DATA_TYPE type_;
  bool heap_ = false;      // bytes live in vec_ instead of inline_
  uint8_t inlineLen_ = 0;
  uint32_t bits_ = 0;      // bit-string bit count
  union {
    uint64_t u_;
    int64_t i_;
    double d_;
    uint8_t inline_[kInline];
    std::vector<uint8_t> vec_;
    std::vector<Value> items_;
  };
};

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

}  // namespace cosem
