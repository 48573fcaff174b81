#include "cosem/axdr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <utility>

namespace cosem {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

unsigned DaysInMonth(int64_t y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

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
      return Storage::Scalar;
  }
}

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

// Content size of a fixed-size type; 0 for the others.
size_t FixedSize(DLMS_DATA_TYPE t) {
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

// ---------------------------------------------------------------- DateTime

DateTime::DateTime() {
  b_.fill(0xFF);
  b_[9] = 0x80;
  b_[10] = 0x00;
}

DateTime DateTime::FromUnixUtc(int64_t t, uint16_t skip) {
  int64_t days = t / 86400;
  int64_t secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  DateTime r;
  auto& b = r.b_;
  if (!(skip & DLMS_DATE_TIME_SKIP_YEAR) && y >= 0 && y < 0xFFFF) {
    b[0] = uint8_t(y >> 8);
    b[1] = uint8_t(y);
  }
  if (!(skip & DLMS_DATE_TIME_SKIP_MONTH)) b[2] = uint8_t(m);
  if (!(skip & DLMS_DATE_TIME_SKIP_DAY)) b[3] = uint8_t(d);
  // 1970-01-01 was a Thursday; COSEM counts Monday as 1.
  if (!(skip & DLMS_DATE_TIME_SKIP_DAY_OF_WEEK)) b[4] = uint8_t(((days % 7 + 7 + 3) % 7) + 1);
  if (!(skip & DLMS_DATE_TIME_SKIP_HOUR)) b[5] = uint8_t(secs / 3600);
  if (!(skip & DLMS_DATE_TIME_SKIP_MINUTE)) b[6] = uint8_t(secs / 60 % 60);
  if (!(skip & DLMS_DATE_TIME_SKIP_SECOND)) b[7] = uint8_t(secs % 60);
  if (!(skip & DLMS_DATE_TIME_SKIP_HUNDREDTHS)) b[8] = 0;
  if (!(skip & DLMS_DATE_TIME_SKIP_DEVIATION)) b[9] = b[10] = 0;
  b[11] = (skip & DLMS_DATE_TIME_SKIP_STATUS) ? 0xFF : 0x00;
  return r;
}

bool DateTime::FromBytes(const uint8_t* p, size_t n, DateTime& out) {
  if (n != kSize) return false;
  std::memcpy(out.b_.data(), p, kSize);
  return true;
}

uint16_t DateTime::Skip() const {
  uint16_t s = 0;
  if (Year() == 0xFFFF) s |= DLMS_DATE_TIME_SKIP_YEAR;
  switch (Month()) {
    case 0xFF: s |= DLMS_DATE_TIME_SKIP_MONTH; break;
    case 0xFD: s |= DLMS_DATE_TIME_MONTH_DST_END; break;
    case 0xFE: s |= DLMS_DATE_TIME_MONTH_DST_BEGIN; break;
    default: break;
  }
  switch (Day()) {
    case 0xFF: s |= DLMS_DATE_TIME_SKIP_DAY; break;
    case 0xFD: s |= DLMS_DATE_TIME_DAY_SECOND_LAST; break;
    case 0xFE: s |= DLMS_DATE_TIME_DAY_LAST; break;
    default: break;
  }
  if (DayOfWeek() == 0xFF) s |= DLMS_DATE_TIME_SKIP_DAY_OF_WEEK;
  if (Hour() == 0xFF) s |= DLMS_DATE_TIME_SKIP_HOUR;
  if (Minute() == 0xFF) s |= DLMS_DATE_TIME_SKIP_MINUTE;
  if (Second() == 0xFF) s |= DLMS_DATE_TIME_SKIP_SECOND;
  if (Hundredths() == 0xFF) s |= DLMS_DATE_TIME_SKIP_HUNDREDTHS;
  if (Deviation() == kDeviationNotSpecified) s |= DLMS_DATE_TIME_SKIP_DEVIATION;
  if (Status() == 0xFF) s |= DLMS_DATE_TIME_SKIP_STATUS;
  return s;
}

bool DateTime::IsCalendarComplete() const {
  const uint16_t y = Year();
  const unsigned m = Month(), d = Day();
  if (y == 0xFFFF || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  return Hour() < 24 && Minute() < 60 && Second() < 60;
}

bool DateTime::ToUnixUtc(int64_t& out) const {
  if (!IsCalendarComplete()) return false;
  out = DaysFromCivil(Year(), Month(), Day()) * 86400 + Hour() * 3600 + Minute() * 60 + Second();
  return true;
}

bool DateTime::ToUnixLocal(int64_t& out) const {
  if (!IsCalendarComplete()) return false;
  std::tm tm{};
  tm.tm_year = Year() - 1900;
  tm.tm_mon = Month() - 1;
  tm.tm_mday = Day();
  tm.tm_hour = Hour();
  tm.tm_min = Minute();
  tm.tm_sec = Second();
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return false;
  out = int64_t(t);
  return true;
}

std::string DateTime::ToString() const {
  char buf[40];
  auto field = [](char* p, unsigned v, int width, bool unset) {
    if (unset) {
      std::memset(p, '*', size_t(width));
    } else {
      for (int i = width - 1; i >= 0; --i, v /= 10) p[i] = char('0' + v % 10);
    }
  };
  std::memcpy(buf, "0000-00-00 00:00:00", 20);
  field(buf, Year(), 4, Year() == 0xFFFF);
  field(buf + 5, Month(), 2, Month() > 12);
  field(buf + 8, Day(), 2, Day() > 31);
  field(buf + 11, Hour(), 2, Hour() > 23);
  field(buf + 14, Minute(), 2, Minute() > 59);
  field(buf + 17, Second(), 2, Second() > 59);
  return std::string(buf, 19);
}

// ---------------------------------------------------------------- Value

static_assert(sizeof(Value) == 16, "a value is 16 bytes: 4 of header, 12 of content");

ValueItems::operator std::vector<Value>() const { return std::vector<Value>(begin(), end()); }

bool ValueItems::operator==(const ValueItems& o) const {
  return n_ == o.n_ && std::equal(begin(), end(), o.begin());
}

namespace {

uint8_t* AllocateBytes(size_t n) { return n ? static_cast<uint8_t*>(::operator new(n)) : nullptr; }

}  // namespace

Value::Value(const Value& o) : Value() { CopyFrom(o); }

Value::Value(Value&& o) noexcept : Value() { MoveFrom(std::move(o)); }

Value& Value::operator=(const Value& o) {
  if (this != &o) {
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

void Value::Release() noexcept {
  switch (held_) {
    case kOwnedBytes: ::operator delete(bytes_); break;
    case kList: delete list_; break;
    case kBlock: ::operator delete(items_); break;  // the tree's items never own memory
    default: break;
  }
}

void Value::Destroy() noexcept {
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
      if (o.type_ == DLMS_DATA_TYPE_BIT_STRING || o.n_ > kInline) {
        const size_t size = o.Size();
        bytes_ = AllocateBytes(size);
        if (size) std::memcpy(bytes_, o.Data(), size);
        held_ = kOwnedBytes;
        n_ = o.n_;
      } else {
        SetBytes(o.Type(), o.Data(), o.n_);
      }
      type_ = o.type_;
      return;
    case kRun:
    case kList:
    case kBlock: {
      const ValueItems items = o.Items();
      list_ = new std::vector<Value>(items.begin(), items.end());
      held_ = kList;
      type_ = o.type_;
      return;
    }
    default:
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
  o.held_ = kNothing;
  o.Destroy();
}

void Value::SetBytes(DLMS_DATA_TYPE t, const uint8_t* p, size_t n) {
  Destroy();
  if (n <= kInline) {
    if (n) std::memcpy(InlineBytes(), p, n);
    held_ = kInlineBytes;
    len_ = uint8_t(n);
  } else {
    bytes_ = AllocateBytes(n);
    std::memcpy(bytes_, p, n);
    held_ = kOwnedBytes;
    n_ = uint32_t(n);
  }
  type_ = t;
}

Value::Value(bool v) : Value() { type_ = DLMS_DATA_TYPE_BOOLEAN; u_ = v ? 1 : 0; }
Value::Value(int32_t v) : Value() { type_ = DLMS_DATA_TYPE_INT32; i_ = v; }
Value::Value(uint32_t v) : Value() { type_ = DLMS_DATA_TYPE_UINT32; u_ = v; }
Value::Value(int64_t v) : Value() { type_ = DLMS_DATA_TYPE_INT64; i_ = v; }
Value::Value(uint64_t v) : Value() { type_ = DLMS_DATA_TYPE_UINT64; u_ = v; }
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
  const size_t size = (bits + 7) / 8;
  r.bytes_ = AllocateBytes(size);
  if (size) {
    std::memset(r.bytes_, 0, size);
    std::memcpy(r.bytes_, bytes.data(), std::min(bytes.size(), size));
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
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) {
    if (!(std::fabs(d_) < 9.2e18)) return 0;
    return int64_t(d_);
  }
  return IsIntegerType(type_) ? i_ : 0;
}

uint64_t Value::ToUInt64(bool* ok) const {
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) {
    if (!(d_ > -1.0 && d_ < 1.8e19)) return 0;
    return d_ <= 0 ? 0 : uint64_t(d_);
  }
  return IsIntegerType(type_) ? u_ : 0;
}

double Value::ToDouble(bool* ok) const {
  if (ok) *ok = IsNumber();
  if (IsFloatType(type_)) return d_;
  if (type_ == DLMS_DATA_TYPE_UINT64) return double(u_);
  return IsIntegerType(type_) ? double(i_) : 0.0;
}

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
  if (held_ != kList) {
    const ValueItems items = Items();
    auto* list = new std::vector<Value>(items.begin(), items.end());
    const DLMS_DATA_TYPE t = type_;
    Destroy();
    list_ = list;
    held_ = kList;
    type_ = t;
  }
  return list_;
}

bool Value::Append(Value v) {
  std::vector<Value>* items = MutableItems();
  if (!items) return false;
  items->push_back(std::move(v));
  return true;
}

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
      d_ = t == DLMS_DATA_TYPE_FLOAT32 ? double(float(d)) : d;
      return true;
    }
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
    if (s.empty()) return false;
    char* end = nullptr;
    Value n;
    if (IsFloatType(t)) {
      n = Value(std::strtod(s.c_str(), &end));
    } else if (s[0] == '-') {
      n = Value(int64_t(std::strtoll(s.c_str(), &end, 10)));
    } else {
      n = Value(uint64_t(std::strtoull(s.c_str(), &end, 10)));
    }
    if (!end || *end != '\0') return false;
    n.ChangeType(t);
    *this = std::move(n);
    return true;
  }
  // Byte strings: text and octets share their bytes; sized types need their size.
  if (from == Storage::Bytes && to == Storage::Bytes && type_ != DLMS_DATA_TYPE_BIT_STRING &&
      t != DLMS_DATA_TYPE_BIT_STRING) {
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
  if (type_ != o.type_) return false;
  switch (StorageOf(type_)) {
    case Storage::None: return true;
    case Storage::Scalar: return IsFloatType(type_) ? d_ == o.d_ : u_ == o.u_;
    case Storage::Items: return Items() == o.Items();
    case Storage::Bytes:
      return BitCount() == o.BitCount() && Size() == o.Size() &&
             (Size() == 0 || std::memcmp(Data(), o.Data(), Size()) == 0);
  }
  return false;
}

// ---------------------------------------------------------------- A-XDR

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

}  // namespace cosem
