/*
 * Stores the attributes of COSEM objects, converting some as they arrive, and builds and looks up
 * those objects. A received value enters through the virtual SetValue of its class, which checks
 * or converts the attributes it cares about and normally ends in Object::SetValue, where the value
 * lands in a slot. Register and ProfileGeneric also cache decoded fields for their typed getters,
 * and the profile buffer lives in its own rows instead of a slot. Capture objects should be set
 * before the buffer, because they decide which cells become date-times. ObjectFactory maps a class
 * id to a class, and ObjectCollection owns the results and searches them in insertion order.
 */
#include "cosem/objects.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cosem {
namespace {

// Attribute counts of the interface class versions meters use (62056-6-2 clause 4).
constexpr int kDataAttributes = 2;
// These counts include attribute 1, which has no slot. A count of 3 gives Object two slots, for
// indexes 2 and 3, and index 4 is refused. The getters below dereference Slot() without a null
// check, so a count must not drop below the highest index its class reads.
constexpr int kRegisterAttributes = 3;
constexpr int kProfileGenericAttributes = 8;
constexpr int kClockAttributes = 9;
constexpr int kSpecialDaysAttributes = 2;
constexpr int kAssociationLnAttributes = 11;
constexpr int kActivityCalendarAttributes = 10;
constexpr int kRegisterMonitorAttributes = 4;
constexpr int kIecHdlcSetupAttributes = 9;
constexpr int kPushSetupAttributes = 7;
constexpr int kSecuritySetupAttributes = 6;
constexpr int kDisconnectControlAttributes = 4;
constexpr int kLimiterAttributes = 11;

// Clock logical name 0.0.1.0.0.255 (62056-6-2 6.2.5) and its time attribute.
constexpr uint16_t kClockClass = OBJECT_TYPE_CLOCK;
constexpr int8_t kClockTimeAttribute = 2;

// An octet-string of 12 bytes (or a date-time) as a date-time value; others unchanged.
void ToDateTime(Value& v) {
  if (v.Type() == DLMS_DATA_TYPE_OCTET_STRING && v.Size() == DateTime::kSize) {
    // When the conversion fails the value stays an octet-string, so a caller that insists on a
    // date-time has to check the type afterwards.
    DateTime dt;
    if (v.GetDateTime(dt)) v = Value(dt);
  }
}

// The A-XDR encoding of a value as an octet-string.
Value Encoded(const Value& v) { return Value::OctetString(EncodeValue(v)); }

}  // namespace

// Works on a local copy, so `out` is untouched on failure. Signs, spaces, empty parts and trailing
// text are all refused.
bool ParseLogicalName(const std::string& text, LogicalName& out) {
  LogicalName ln{};
  size_t part = 0, i = 0;
  while (part < 6) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    unsigned v = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + unsigned(text[i] - '0');
      // Checking after each digit keeps v small, so it cannot overflow: "256" fails when v goes
      // from 25 to 256, and "0001" fails on its fourth digit, while "007" is accepted as 7.
      if (++digits > 3 || v > 255) return false;
      ++i;
    }
    ln[part++] = uint8_t(v);
    if (part < 6) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
  }
  if (i != text.size()) return false;
  out = ln;
  return true;
}

std::string LogicalNameToString(const LogicalName& ln) {
  // The longest text, six times 255 with five dots, takes 23 characters and the terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u.%u.%u", ln[0], ln[1], ln[2], ln[3], ln[4], ln[5]);
  return buf;
}

// --- Object ------------------------------------------------------------------------------

Object::Object(ObjectType type, const LogicalName& ln, int attributeCount)
    : type_(type), ln_(ln), attributes_(size_t(attributeCount > 1 ? attributeCount - 1 : 0)) {}

Object::~Object() = default;

std::string Object::GetLogicalName() const { return LogicalNameToString(ln_); }

Value* Object::Slot(int index) {
  // The test for index < 2 has to come first, since a negative difference cast to size_t would
  // become a huge number. With three attributes there are two slots: index 3 maps to slot 1, and
  // index 4 gives null.
  if (index < 2 || size_t(index - 2) >= attributes_.size()) return nullptr;
  return &attributes_[size_t(index - 2)];
}

// The cast does no harm because the other overload only computes a pointer, and the result becomes
// const again here. It keeps the bounds check in one place.
const Value* Object::Slot(int index) const { return const_cast<Object*>(this)->Slot(index); }

int Object::GetValue(int index, Value& value) const {
  if (index == 1) {
    value = Value::OctetString(ln_.data(), ln_.size());
    return DLMS_ERROR_CODE_OK;
  }
  const Value* slot = Slot(index);
  if (slot == nullptr) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  value = *slot;
  return DLMS_ERROR_CODE_OK;
}

// The temporary copy is an rvalue, so the call picks the virtual moving overload and reaches the
// derived class. Passing `value` itself would make this function call itself forever.
int Object::SetValue(int index, const Value& value) { return SetValue(index, Value(value)); }

int Object::SetValue(int index, Value&& value) {
  // Reports success without storing or comparing the bytes, so a differing name goes unnoticed by
  // the caller.
  if (index == 1) return DLMS_ERROR_CODE_OK;  // the logical name is fixed at creation
  Value* slot = Slot(index);
  if (slot == nullptr) return DLMS_ERROR_CODE_INVALID_PARAMETER;
  *slot = std::move(value);
  return DLMS_ERROR_CODE_OK;
}

// Goes through the virtual GetValue, so a profile buffer is rendered from its rows. An attribute
// that cannot be read gives an empty text, which keeps the positions aligned with the indexes.
std::vector<std::string> Object::GetValueTexts() const {
  std::vector<std::string> texts;
  for (int i = 1; i <= GetAttributeCount(); ++i) {
    Value v;
    texts.push_back(GetValue(i, v) == DLMS_ERROR_CODE_OK ? v.ToString() : std::string());
  }
  // Replaces the octet-string text of attribute 1 by the dotted form. The element exists because
  // the attribute count is at least 1.
  texts[0] = GetLogicalName();
  return texts;
}

// --- Data ------------------------------------------------------------------------------

Data::Data(const LogicalName& ln) : Object(OBJECT_TYPE_DATA, ln, kDataAttributes) {}

// Refers to the slot itself: a later SetValue changes what the caller sees, and the reference ends
// with the object.
const Value& Data::GetValue() const { return *Slot(2); }

// --- Register --------------------------------------------------------------------------

Register::Register(const LogicalName& ln) : Object(OBJECT_TYPE_REGISTER, ln, kRegisterAttributes) {}

const Value& Register::GetValue() const { return *Slot(2); }

double Register::GetScaler() const {
  // Dividing by an exact power of ten keeps 10^-2 at exactly the double nearest 0.01.
  if (scaler_ < 0) return 1.0 / std::pow(10.0, -int(scaler_));
  // The exponent is widened to int in both branches, so negating -128 does not overflow. A scaler
  // of -2 gives 1 / 100, and 3 gives 1000.
  return std::pow(10.0, int(scaler_));
}

// Attribute 3 is checked in full before anything changes, so a refused value leaves scaler, unit
// and slot as they were. The cached fields must be read before the value is moved into its slot.
int Register::SetValue(int index, Value&& value) {
  if (index == 3) {
    // scaler_unit ::= structure { scaler integer, unit enum } (62056-6-2 4.3.2)
    const auto& items = value.Items();
    if (value.Type() != DLMS_DATA_TYPE_STRUCTURE || items.size() != 2 || !items[0].IsInteger() ||
        !items[1].IsInteger())
      return DLMS_ERROR_CODE_UNMATCHED_TYPE;
    scaler_ = int8_t(items[0].ToInt64());
    unit_ = uint8_t(items[1].ToUInt64());
  }
  return Object::SetValue(index, std::move(value));
}

// --- Profile generic -------------------------------------------------------------------

ProfileGeneric::ProfileGeneric(const LogicalName& ln)
    : Object(OBJECT_TYPE_PROFILE_GENERIC, ln, kProfileGenericAttributes) {}

// Slot 2 of the base is never filled for this class, so the buffer is rebuilt here from copies of
// the rows. An empty buffer therefore reads as an empty array, not as null-data.
int ProfileGeneric::GetValue(int index, Value& value) const {
  if (index != 2) return Object::GetValue(index, value);
  std::vector<Value> rows;
  rows.reserve(buffer_.size());
  for (const auto& row : buffer_) rows.push_back(Value::Structure(row));
  value = Value::Array(std::move(rows));
  return DLMS_ERROR_CODE_OK;
}

// A new buffer replaces the old rows and does not add to them. Rows already stored are not
// converted again when capture objects arrive later.
int ProfileGeneric::SetValue(int index, Value&& value) {
  switch (index) {
    case 2: {
      // buffer ::= array of structures, one per entry, cells in capture order (4.3.6)
      if (value.IsNull()) {
        buffer_.clear();
        return DLMS_ERROR_CODE_OK;
      }
      if (value.Type() != DLMS_DATA_TYPE_ARRAY) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
      const ValueItems rows = value.Items();
      // All rows are checked before the old buffer is cleared, so one malformed row leaves the
      // previous contents in place.
      for (const Value& row : rows)
        if (row.Type() != DLMS_DATA_TYPE_STRUCTURE) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
      // Which columns hold date-times: Clock time columns, or while the capture objects
      // are unknown, any 12-byte octet-string.
      std::vector<bool> dateColumn;
      // Captures of Clock attribute 2 and Register attribute 2 give {true, false}: a 12-byte
      // octet-string in the second column then stays an octet-string.
      for (const auto& c : captureObjects_)
        dateColumn.push_back(c.classId == kClockClass && c.attributeIndex == kClockTimeAttribute);
      // Also true after an empty capture list was received, not just before the first one.
      const bool guess = captureObjects_.empty();
      buffer_.clear();
      buffer_.reserve(rows.size());
      for (const Value& row : rows) {
        std::vector<Value> cells = row.Items();
        // A row may have more cells than there are capture objects; the index test leaves the
        // extra cells as received.
        for (size_t i = 0; i < cells.size(); ++i)
          if (guess || (i < dateColumn.size() && dateColumn[i])) ToDateTime(cells[i]);
        buffer_.push_back(std::move(cells));
      }
      return DLMS_ERROR_CODE_OK;
    }
    case 3: {
      // capture_objects ::= array of {class_id long-unsigned, logical_name octet-string,
      // attribute_index integer, data_index long-unsigned}
      if (value.Type() != DLMS_DATA_TYPE_ARRAY) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
      // Collected apart from the member, so a bad element in the middle keeps the previous list.
      std::vector<CaptureObject> list;
      for (const Value& item : value.Items()) {
        const auto& f = item.Items();
        if (item.Type() != DLMS_DATA_TYPE_STRUCTURE || f.size() != 4 || !f[0].IsInteger() ||
            f[1].Type() != DLMS_DATA_TYPE_OCTET_STRING || f[1].Size() != 6 || !f[2].IsInteger() ||
            !f[3].IsInteger())
          return DLMS_ERROR_CODE_UNMATCHED_TYPE;
        CaptureObject c;
        c.classId = uint16_t(f[0].ToUInt64());
        std::copy(f[1].Data(), f[1].Data() + 6, c.logicalName.begin());
        c.attributeIndex = int8_t(f[2].ToInt64());
        c.dataIndex = uint16_t(f[3].ToUInt64());
        list.push_back(c);
      }
      captureObjects_ = std::move(list);
      // Unlike the buffer, this attribute is also stored raw in its slot by the call at the end,
      // which is where GetValue reads it.
      break;
    }
    case 4:
    case 5:
    case 7:
    case 8: {
      bool ok = false;
      uint64_t n = value.ToUInt64(&ok);
      // Leaves before either the cached number or the slot is changed, so the two stay in step.
      // Attribute 6 has no cached field and passes through the default case.
      if (!ok) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
      if (index == 4) capturePeriod_ = uint32_t(n);
      if (index == 5) sortMethod_ = uint8_t(n);
      if (index == 7) entriesInUse_ = uint32_t(n);
      if (index == 8) profileEntries_ = uint32_t(n);
      break;
    }
    default:
      break;
  }
  return Object::SetValue(index, std::move(value));
}

// --- Clock -----------------------------------------------------------------------------

Clock::Clock(const LogicalName& ln) : Object(OBJECT_TYPE_CLOCK, ln, kClockAttributes) {}

// Attribute 2 accepts nothing but a date-time or an octet-string that converts to one; null-data
// is refused as well, so a stored time cannot be cleared this way. The other attributes are stored
// unchecked.
int Clock::SetValue(int index, Value&& value) {
  if (index == 2) {
    ToDateTime(value);
    if (value.Type() != DLMS_DATA_TYPE_DATETIME) return DLMS_ERROR_CODE_UNMATCHED_TYPE;
  }
  return Object::SetValue(index, std::move(value));
}

DateTime Clock::GetTime() const {
  DateTime dt;
  // SetValue lets slot 2 hold only null or a date-time, so the result of the call is not examined.
  Slot(2)->GetDateTime(dt);
  return dt;
}

int16_t Clock::GetTimeZone() const { return int16_t(Slot(3)->ToInt64()); }

bool Clock::GetEnabled() const { return Slot(8)->ToBool(); }

// --- Special days table, Activity calendar ---------------------------------------------

SpecialDaysTable::SpecialDaysTable(const LogicalName& ln)
    : Object(OBJECT_TYPE_SPECIAL_DAYS_TABLE, ln, kSpecialDaysAttributes) {}

// Expects the decoded attribute. Passing back the octet-string that GetValue returned would encode
// it a second time, as an octet-string inside an octet-string.
int SpecialDaysTable::SetValue(int index, Value&& value) {
  if (index == 2) return Object::SetValue(index, Encoded(value));
  return Object::SetValue(index, std::move(value));
}

ActivityCalendar::ActivityCalendar(const LogicalName& ln)
    : Object(OBJECT_TYPE_ACTIVITY_CALENDAR, ln, kActivityCalendarAttributes) {}

// The table attributes follow the same rule as the special days entries: pass them decoded, once.
int ActivityCalendar::SetValue(int index, Value&& value) {
  switch (index) {
    case 3:  // season, week and day profile tables, active (3-5) and passive (7-9)
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
      return Object::SetValue(index, Encoded(value));
    case 10:  // activate_passive_calendar_time
      // Unlike the Clock time, a value that does not convert is still stored as received.
      ToDateTime(value);
      break;
    default:
      break;
  }
  return Object::SetValue(index, std::move(value));
}

// --- The classes that keep their attributes as received -------------------------------

AssociationLogicalName::AssociationLogicalName(const LogicalName& ln)
    : Object(OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME, ln, kAssociationLnAttributes) {}

RegisterMonitor::RegisterMonitor(const LogicalName& ln)
    : Object(OBJECT_TYPE_REGISTER_MONITOR, ln, kRegisterMonitorAttributes) {}

// Returns copies, so changing them does not affect the stored attribute.
std::vector<Value> RegisterMonitor::GetThresholds() const {
  const Value* v = Slot(2);
  if (v->Type() != DLMS_DATA_TYPE_ARRAY) return {};
  return v->Items();
}

IecHdlcSetup::IecHdlcSetup(const LogicalName& ln)
    : Object(OBJECT_TYPE_IEC_HDLC_SETUP, ln, kIecHdlcSetupAttributes) {}

PushSetup::PushSetup(const LogicalName& ln)
    : Object(OBJECT_TYPE_PUSH_SETUP, ln, kPushSetupAttributes) {}

std::string PushSetup::GetDestination() const {
  // send_destination_and_method ::= structure { transport_service enum, destination
  // octet-string, message enum } (62056-6-2 4.4.8)
  const Value* v = Slot(3);
  const auto& items = v->Items();
  if (v->Type() != DLMS_DATA_TYPE_STRUCTURE || items.size() < 2 || !items[1].IsBytes()) return {};
  // The length is passed explicitly, so zero bytes inside the destination are kept.
  return std::string(reinterpret_cast<const char*>(items[1].Data()), items[1].Size());
}

SecuritySetup::SecuritySetup(const LogicalName& ln)
    : Object(OBJECT_TYPE_SECURITY_SETUP, ln, kSecuritySetupAttributes) {}

DisconnectControl::DisconnectControl(const LogicalName& ln)
    : Object(OBJECT_TYPE_DISCONNECT_CONTROL, ln, kDisconnectControlAttributes) {}

Limiter::Limiter(const LogicalName& ln) : Object(OBJECT_TYPE_LIMITER, ln, kLimiterAttributes) {}

// --- Factory and collection ------------------------------------------------------------

std::unique_ptr<Object> ObjectFactory::CreateObject(int classId, const std::string& logicalName) {
  LogicalName ln;
  if (!ParseLogicalName(logicalName, ln)) return nullptr;
  return CreateObject(classId, ln);
}

// A new interface class needs a case here besides its constructor and attribute count, otherwise
// its id yields null.
std::unique_ptr<Object> ObjectFactory::CreateObject(int classId, const LogicalName& ln) {
  switch (classId) {
    case OBJECT_TYPE_DATA:
      return std::make_unique<Data>(ln);
    case OBJECT_TYPE_REGISTER:
      return std::make_unique<Register>(ln);
    case OBJECT_TYPE_PROFILE_GENERIC:
      return std::make_unique<ProfileGeneric>(ln);
    case OBJECT_TYPE_CLOCK:
      return std::make_unique<Clock>(ln);
    case OBJECT_TYPE_SPECIAL_DAYS_TABLE:
      return std::make_unique<SpecialDaysTable>(ln);
    case OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME:
      return std::make_unique<AssociationLogicalName>(ln);
    case OBJECT_TYPE_ACTIVITY_CALENDAR:
      return std::make_unique<ActivityCalendar>(ln);
    case OBJECT_TYPE_REGISTER_MONITOR:
      return std::make_unique<RegisterMonitor>(ln);
    case OBJECT_TYPE_IEC_HDLC_SETUP:
      return std::make_unique<IecHdlcSetup>(ln);
    case OBJECT_TYPE_PUSH_SETUP:
      return std::make_unique<PushSetup>(ln);
    case OBJECT_TYPE_SECURITY_SETUP:
      return std::make_unique<SecuritySetup>(ln);
    case OBJECT_TYPE_DISCONNECT_CONTROL:
      return std::make_unique<DisconnectControl>(ln);
    case OBJECT_TYPE_LIMITER:
      return std::make_unique<Limiter>(ln);
    default:
      return nullptr;
  }
}

// The returned pointer survives later growth of the vector, since only the owning pointers move
// and the objects stay where they are. It ends with clear() or the collection. Duplicates are not
// refused, but FindByLN then finds only the first.
Object* ObjectCollection::push_back(std::unique_ptr<Object> object) {
  if (!object) return nullptr;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// Compares parsed bytes and not text, so "01.0.1.8.0.255" finds the object named 1.0.1.8.0.255. A
// malformed name gives null, the same as no match.
Object* ObjectCollection::FindByLN(int classId, const std::string& logicalName) const {
  LogicalName ln;
  if (!ParseLogicalName(logicalName, ln)) return nullptr;
  return FindByLN(classId, ln);
}

Object* ObjectCollection::FindByLN(int classId, const LogicalName& ln) const {
  for (const auto& o : objects_)
    if (o->GetObjectType() == classId && o->GetLogicalNameBytes() == ln) return o.get();
  return nullptr;
}

}  // namespace cosem
