// COSEM interface classes used by the configurator (IEC 62056-6-2 clause 4), their
// factory and an ordered, owning collection.
//
// Every object keeps each attribute as the value received for it. A few attributes are
// normalised on the way in so that readers get one form whatever the meter sent:
// date-time attributes become date-time values, the calendar tables their A-XDR bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cosem/axdr.h"
#include "cosem/enums.h"

namespace cosem {

// COSEM interface class ids (62056-6-2 4.1.2).
enum ObjectType : uint16_t {
  OBJECT_TYPE_DATA = 1,
  OBJECT_TYPE_REGISTER = 3,
  OBJECT_TYPE_PROFILE_GENERIC = 7,
  OBJECT_TYPE_CLOCK = 8,
  OBJECT_TYPE_SPECIAL_DAYS_TABLE = 11,
  OBJECT_TYPE_ASSOCIATION_LOGICAL_NAME = 15,
  OBJECT_TYPE_ACTIVITY_CALENDAR = 20,
  OBJECT_TYPE_REGISTER_MONITOR = 21,
  OBJECT_TYPE_IEC_HDLC_SETUP = 23,
  OBJECT_TYPE_PUSH_SETUP = 40,
  OBJECT_TYPE_SECURITY_SETUP = 64,
  OBJECT_TYPE_DISCONNECT_CONTROL = 70,
  OBJECT_TYPE_LIMITER = 71,
};

using LogicalName = std::array<uint8_t, 6>;

// "a.b.c.d.e.f" <-> six bytes. ParseLogicalName returns false for anything but six
// dot-separated decimal numbers 0..255.
bool ParseLogicalName(const std::string& text, LogicalName& out);
std::string LogicalNameToString(const LogicalName& ln);

// Base of all interface classes. Attribute 1 is the logical name; the others are kept in
// a per-attribute slot, empty (null-data) until a reply fills it.
class Object {
 public:
  Object(ObjectType type, const LogicalName& ln, int attributeCount);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectType GetObjectType() const { return type_; }
  const LogicalName& GetLogicalNameBytes() const { return ln_; }
  // "a.b.c.d.e.f".
  std::string GetLogicalName() const;
  // Attributes 1..count of the class.
  int GetAttributeCount() const { return static_cast<int>(attributes_.size()) + 1; }

  // The attribute as this object delivers it. 0 and the value, or a nonzero error code
  // (an index outside the class) and no value.
  virtual int GetValue(int index, Value& value) const;
  // Stores a received value. 0, or an error code when the index is outside the class or
  // the value does not have the form the attribute needs.
  // The copying form hands a copy to the moving one, which classes override.
  int SetValue(int index, const Value& value);
  virtual int SetValue(int index, Value&& value);

  // One text per attribute, from attribute 1, for debug dumps.
  std::vector<std::string> GetValueTexts() const;

 protected:
  // Raw slot of attribute index (2..count); null for an index outside the class.
  Value* Slot(int index);
  const Value* Slot(int index) const;

 private:
  ObjectType type_;
  LogicalName ln_;
  std::vector<Value> attributes_;  // attributes 2..count
};

// Class 1: attribute 2 value, as received.
class Data : public Object {
 public:
  explicit Data(const LogicalName& ln);
  const Value& GetValue() const;
  using Object::GetValue;
};

// Class 3: attribute 2 value (raw, unscaled), attribute 3 scaler_unit {int8, enum}.
class Register : public Object {
 public:
  explicit Register(const LogicalName& ln);
  using Object::GetValue;
  using Object::SetValue;
  const Value& GetValue() const;
  int8_t GetScalerExponent() const { return scaler_; }
  // 10 to the power of the scaler; 1.0 until attribute 3 was received.
  double GetScaler() const;
  uint8_t GetUnit() const { return unit_; }
  int SetValue(int index, Value&& value) override;

 private:
  int8_t scaler_ = 0;
  uint8_t unit_ = 0;
};

// One capture object of a Profile generic (attribute 3 element).
struct CaptureObject {
  uint16_t classId = 0;
  LogicalName logicalName{};
  int8_t attributeIndex = 0;
  uint16_t dataIndex = 0;
  std::string LogicalNameText() const { return LogicalNameToString(logicalName); }
};

// Class 7. Attribute 2 buffer, 3 capture objects, 4 capture period, 5 sort method,
// 6 sort object, 7 entries in use, 8 profile entries.
class ProfileGeneric : public Object {
 public:
  explicit ProfileGeneric(const LogicalName& ln);
  using Object::GetValue;
  using Object::SetValue;
  int GetValue(int index, Value& value) const override;
  int SetValue(int index, Value&& value) override;

  // Rows of the buffer, each a list of cells in capture order. A cell captured from a
  // date-time attribute (Clock attribute 2) is a date-time value; while the capture
  // objects are unknown a 12-byte octet-string cell counts as one.
  const std::vector<std::vector<Value>>& GetBuffer() const { return buffer_; }
  void ClearBuffer() { buffer_.clear(); }
  const std::vector<CaptureObject>& GetCaptureObjects() const { return captureObjects_; }
  uint32_t GetCapturePeriod() const { return capturePeriod_; }
  uint8_t GetSortMethod() const { return sortMethod_; }
  uint32_t GetEntriesInUse() const { return entriesInUse_; }
  uint32_t GetProfileEntries() const { return profileEntries_; }

 private:
  std::vector<std::vector<Value>> buffer_;
  std::vector<CaptureObject> captureObjects_;
  uint32_t capturePeriod_ = 0;
  uint8_t sortMethod_ = 0;
  uint32_t entriesInUse_ = 0;
  uint32_t profileEntries_ = 0;
};

// Class 8. Attribute 2 time (date-time), 3 time zone (int16), 8 DST enabled (bool).
class Clock : public Object {
 public:
  explicit Clock(const LogicalName& ln);
  using Object::SetValue;
  int SetValue(int index, Value&& value) override;
  // Attribute 2; an empty date-time until received.
  DateTime GetTime() const;
  int16_t GetTimeZone() const;
  bool GetEnabled() const;
};

// Class 11: attribute 2 entries, delivered as the A-XDR encoding of the attribute in an
// octet-string (the tariff page decodes it).
class SpecialDaysTable : public Object {
 public:
  explicit SpecialDaysTable(const LogicalName& ln);
  using Object::SetValue;
  int SetValue(int index, Value&& value) override;
};

// Class 15. Attribute 7 secret (written), method 2 change_HLS_secret.
class AssociationLogicalName : public Object {
 public:
  explicit AssociationLogicalName(const LogicalName& ln);
};

// Class 20. Attributes 2 and 6 calendar names (octet-strings); 3-5 and 7-9 the season,
// week and day profile tables as their A-XDR encoding in an octet-string; 10 activation
// time as a date-time.
class ActivityCalendar : public Object {
 public:
  explicit ActivityCalendar(const LogicalName& ln);
  using Object::SetValue;
  int SetValue(int index, Value&& value) override;
};

// Class 21. Attribute 2 thresholds (array), 3 monitored value, 4 actions.
class RegisterMonitor : public Object {
 public:
  explicit RegisterMonitor(const LogicalName& ln);
  // Items of attribute 2; empty until received or when it is not an array.
  std::vector<Value> GetThresholds() const;
};

// Class 23. Attribute 2 communication speed (enum), 9 device address (uint16).
class IecHdlcSetup : public Object {
 public:
  explicit IecHdlcSetup(const LogicalName& ln);
};

// Class 40. Attribute 3 send_destination_and_method {transport enum, destination octets,
// message enum}.
class PushSetup : public Object {
 public:
  explicit PushSetup(const LogicalName& ln);
  // The destination octets as characters ("10.0.0.1:4059"); empty until received.
  std::string GetDestination() const;
};

// Class 64. Attribute 5 server system title; method 2 global_key_transfer (built by
// Client::GlobalKeyTransfer).
class SecuritySetup : public Object {
 public:
  explicit SecuritySetup(const LogicalName& ln);
};

// Class 70. Attribute 3 control state (enum), 4 control mode (enum).
class DisconnectControl : public Object {
 public:
  explicit DisconnectControl(const LogicalName& ln);
};

// Class 71. Attribute 3 threshold active, 6 min over threshold duration, 7 min under
// threshold duration.
class Limiter : public Object {
 public:
  explicit Limiter(const LogicalName& ln);
};

// Makes the class for a class id with only its logical name set. Null for a class id
// outside the list above or a logical name that is not "a.b.c.d.e.f".
class ObjectFactory {
 public:
  static std::unique_ptr<Object> CreateObject(int classId, const std::string& logicalName);
  static std::unique_ptr<Object> CreateObject(int classId, const LogicalName& logicalName);
};

// Ordered collection that owns its objects.
class ObjectCollection {
 public:
  using Storage = std::vector<std::unique_ptr<Object>>;

  // Appends and takes ownership; returns the stored object (null when given null).
  Object* push_back(std::unique_ptr<Object> object);
  // First object of that class and logical name, in insertion order; null if none.
  Object* FindByLN(int classId, const std::string& logicalName) const;
  Object* FindByLN(int classId, const LogicalName& logicalName) const;

  size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  Object* at(size_t i) const { return objects_.at(i).get(); }
  void clear() { objects_.clear(); }
  Storage::const_iterator begin() const { return objects_.begin(); }
  Storage::const_iterator end() const { return objects_.end(); }

 private:
  Storage objects_;
};

}  // namespace cosem
