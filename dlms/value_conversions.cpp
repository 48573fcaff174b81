/*
 * Moves values between Qt variants and cosem::Value. Towards the meter,
 * qvariant_tree_to_dlms_variant derives the DLMS type from the variant's own type,
 * qvariant_to_dlms_variant is told the type, and value_in_read_types fits a value to the types of
 * another one that was read. In the other direction, object_attribute_to_qvariant looks for a row
 * in conversion_rows by class and attribute and, without one, converts the attribute's value with
 * dlms_variant_to_qvariant. Nothing is kept between calls.
 */
#include "dlms/value_conversions.h"

#include "common/cosem_date_time.h"
#include "dlms/log.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

using cosem::Value;

namespace {

Value octets(const QByteArray &b)
{
    return Value::OctetString(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// True when the calendar fields read by the pages (year to second) are all plain values.
bool calendar_complete(const cosem::DateTime &dt)
{
    // FFFF and FF mark a field left unspecified. The range checks on month and day also turn away
    // the special codes above 12 and 31 that COSEM dates may carry there.
    return dt.Year() != 0xFFFF && dt.Month() >= 1 && dt.Month() <= 12 && dt.Day() >= 1
           && dt.Day() <= 31 && dt.Hour() != 0xFF && dt.Minute() != 0xFF && dt.Second() != 0xFF;
}

QByteArray date_time_bytes(const cosem::DateTime &dt)
{
    if (!calendar_complete(dt))
        return QByteArray(12, '\xFF');
    const auto &b = dt.Bytes();
    QByteArray out(reinterpret_cast<const char *>(b.data()), 12);
    out[4] = '\xFF'; // day of week and hundredths are not passed on
    out[8] = '\xFF';
    // Byte 11, the clock status, is cleared; bytes 9 and 10, the deviation from UTC, stay as they
    // are in dt.
    out[11] = '\0';
    return out;
}

// Written as an octet-string of the 12 bytes, seconds 0; an invalid time as 12 x FF.
Value date_time_octets(const QDateTime &dt)
{
    const QByteArray bytes = date_time_to_cosem(dt, false);
    return octets(bytes.size() == 12 ? bytes : QByteArray(12, '\xFF'));
}

Value tree_to_value(const QVariant &value, bool &ok)
{
    // ok is only ever lowered here, so the caller must start it at true. An unknown type deep
    // inside a list leaves an empty Value in its place and the walk goes on, which keeps the later
    // items in position.
    if (!value.isValid())
        return Value();
    switch (value.userType()) {
    case QMetaType::Bool: return Value(value.toBool());
    case QMetaType::Int: return Value(int32_t(value.toInt()));
    case QMetaType::UInt: return Value(uint32_t(value.toUInt()));
    case QMetaType::ULongLong: return Value(uint64_t(value.toULongLong()));
    case QMetaType::Double: return Value(value.toDouble());
    case QMetaType::Float: return Value(value.toFloat());
    case QMetaType::Short: return Value::Int16(int16_t(value.value<short>()));
    case QMetaType::UShort: return Value::UInt16(uint16_t(value.value<ushort>()));
    // char, signed char and unsigned char are three separate types to Qt, which is what lets
    // integer, enum and unsigned each have their own. typed_map_to_variant must use the same
    // pairing.
    case QMetaType::Char: return Value::Int8(int8_t(value.value<char>()));
    case QMetaType::UChar: return Value::UInt8(value.value<uchar>());
    case QMetaType::SChar: return Value::Enum(uint8_t(value.value<signed char>()));
    case QMetaType::QByteArray: return octets(value.toByteArray());
    case QMetaType::QVariantList: {
        Value array = Value::Array();
        for (const QVariant &item : value.toList())
            array.Append(tree_to_value(item, ok));
        return array;
    }
    case QMetaType::QVariantMap: {
        Value structure = Value::Structure();
        // The map must hold its items under "structure"; other keys are ignored, and without that
        // key the structure is empty.
        for (const QVariant &item : value.toMap().value(QStringLiteral("structure")).toList())
            structure.Append(tree_to_value(item, ok));
        return structure;
    }
    case QMetaType::QDateTime:
        return date_time_octets(value.toDateTime());
    default:
        qCDebug(lc_dlms) << "Unknown data type!" << value.userType();
        ok = false;
        return Value();
    }
}

} // namespace

Value qvariant_tree_to_dlms_variant(const QVariant &value, bool *ok)
{
    bool converted = true;
    Value out = tree_to_value(value, converted);
    if (ok)
        *ok = converted;
    return out;
}

Value qvariant_to_dlms_variant(const QVariant &value, cosem::DLMS_DATA_TYPE type)
{
    if (!value.isValid() || value.isNull())
        return Value();
    Value v;
    switch (type) {
    case cosem::DLMS_DATA_TYPE_INT32:
    case cosem::DLMS_DATA_TYPE_INT8:
    case cosem::DLMS_DATA_TYPE_INT16:
        // The narrow types start as 32-bit numbers and get their final width from ChangeType
        // below; cases whose Value already has the wanted type return at once.
        v = Value(int32_t(value.toInt()));
        break;
    case cosem::DLMS_DATA_TYPE_INT64:
        return Value(int64_t(value.toLongLong()));
    case cosem::DLMS_DATA_TYPE_UINT32:
    case cosem::DLMS_DATA_TYPE_UINT8:
    case cosem::DLMS_DATA_TYPE_UINT16:
        v = Value(uint32_t(value.toUInt()));
        break;
    case cosem::DLMS_DATA_TYPE_UINT64:
        return Value(uint64_t(value.toULongLong()));
    case cosem::DLMS_DATA_TYPE_OCTET_STRING:
        return octets(value.toByteArray());
    case cosem::DLMS_DATA_TYPE_STRING:
        return Value::VisibleString(value.toByteArray().toStdString());
    case cosem::DLMS_DATA_TYPE_STRING_UTF8:
        return Value::Utf8String(value.toByteArray().toStdString());
    case cosem::DLMS_DATA_TYPE_FLOAT32:
    case cosem::DLMS_DATA_TYPE_FLOAT64:
        v = Value(value.toDouble());
        break;
    case cosem::DLMS_DATA_TYPE_DATETIME:
        return date_time_octets(value.toDateTime());
    default:
        return Value();
    }
    v.ChangeType(type);
    return v;
}

namespace {

// Whole numbers: every width, signed or not, and enum (0..255); not boolean or BCD, whose
// meaning differs.
bool whole_number_type(cosem::DLMS_DATA_TYPE type)
{
    switch (type) {
    case cosem::DLMS_DATA_TYPE_INT8:
    case cosem::DLMS_DATA_TYPE_INT16:
    case cosem::DLMS_DATA_TYPE_INT32:
    case cosem::DLMS_DATA_TYPE_INT64:
    case cosem::DLMS_DATA_TYPE_UINT8:
    case cosem::DLMS_DATA_TYPE_UINT16:
    case cosem::DLMS_DATA_TYPE_UINT32:
    case cosem::DLMS_DATA_TYPE_UINT64:
    case cosem::DLMS_DATA_TYPE_ENUM: return true;
    default: return false;
    }
}

bool fits(const Value &value, cosem::DLMS_DATA_TYPE type)
{
    // An unsigned 64-bit value is never negative, so its type is tested first: above INT64_MAX it
    // has no int64_t form to compare with 0.
    const bool negative = value.Type() != cosem::DLMS_DATA_TYPE_UINT64 && value.ToInt64() < 0;
    if (type == cosem::DLMS_DATA_TYPE_UINT64)
        return !negative;
    // Negative and non-negative values are compared apart, each in its own signedness, so no limit
    // is converted to the wrong sign. -129 does not fit INT8 and -1 fits no unsigned type; 200 is
    // too large for INT8 but fits UINT8 and enum.
    if (negative) {
        const int64_t v = value.ToInt64();
        switch (type) {
        case cosem::DLMS_DATA_TYPE_INT8: return v >= INT8_MIN;
        case cosem::DLMS_DATA_TYPE_INT16: return v >= INT16_MIN;
        case cosem::DLMS_DATA_TYPE_INT32: return v >= INT32_MIN;
        case cosem::DLMS_DATA_TYPE_INT64: return true;
        default: return false; // unsigned
        }
    }
    const uint64_t v = value.ToUInt64();
    switch (type) {
    case cosem::DLMS_DATA_TYPE_INT8: return v <= uint64_t(INT8_MAX);
    case cosem::DLMS_DATA_TYPE_INT16: return v <= uint64_t(INT16_MAX);
    case cosem::DLMS_DATA_TYPE_INT32: return v <= uint64_t(INT32_MAX);
    case cosem::DLMS_DATA_TYPE_INT64: return v <= uint64_t(INT64_MAX);
    case cosem::DLMS_DATA_TYPE_UINT8:
    case cosem::DLMS_DATA_TYPE_ENUM: return v <= UINT8_MAX;
    case cosem::DLMS_DATA_TYPE_UINT16: return v <= UINT16_MAX;
    case cosem::DLMS_DATA_TYPE_UINT32: return v <= UINT32_MAX;
    default: return false;
    }
}

// Texts of bytes that differ only in their tag. Date-times are not among them: an object keeps
// those as date-time values whatever the meter sent, so their read type is not the meter's.
bool text_type(cosem::DLMS_DATA_TYPE type)
{
    return type == cosem::DLMS_DATA_TYPE_OCTET_STRING || type == cosem::DLMS_DATA_TYPE_STRING
           || type == cosem::DLMS_DATA_TYPE_STRING_UTF8;
}

// The retyped copy in `out`; false when a number does not fit.
bool retyped(const Value &value, const Value &as_read, Value &out)
{
    // Starts from a copy, so pairs of types with no rule below, such as a boolean against an
    // integer, return true with the value unchanged.
    out = value;
    if (value.Type() == as_read.Type() && !value.IsCompound())
        return true;
    if (whole_number_type(value.Type()) && whole_number_type(as_read.Type()))
        return fits(value, as_read.Type()) && out.ChangeType(as_read.Type());
    if (text_type(value.Type()) && text_type(as_read.Type()))
        return out.ChangeType(as_read.Type());
    // Structure items are paired by position, which only makes sense with equal counts; a
    // structure of another size is left as it is.
    const bool array = value.Type() == cosem::DLMS_DATA_TYPE_ARRAY && as_read.Type() == value.Type();
    const bool structure = value.Type() == cosem::DLMS_DATA_TYPE_STRUCTURE && as_read.Type() == value.Type()
                           && value.Items().size() == as_read.Items().size();
    // An empty read array or structure offers no types to copy, so the value passes unchanged.
    if ((!array && !structure) || as_read.Items().size() == 0)
        return true;
    // An array's items share one type: its first read item gives it.
    std::vector<Value> items;
    items.reserve(value.Items().size());
    for (size_t i = 0; i < value.Items().size(); ++i) {
        Value item;
        // One item that does not fit fails the whole value: for {5, 70000} against a read array of
        // UINT16, 5 passes and 70000 exceeds 65535.
        if (!retyped(value.Items()[i], as_read.Items()[array ? 0 : i], item))
            return false;
        items.push_back(std::move(item));
    }
    out = array ? Value::Array(std::move(items)) : Value::Structure(std::move(items));
    return true;
}

} // namespace

bool value_in_read_types(Value &value, const Value &as_read)
{
    // Works on a separate Value so that the caller's is untouched on failure, even when only the
    // last of many items did not fit.
    Value out;
    if (!retyped(value, as_read, out))
        return false;
    value = std::move(out);
    return true;
}

QVariant dlms_variant_to_qvariant(const Value &value)
{
    switch (value.Type()) {
    case cosem::DLMS_DATA_TYPE_BOOLEAN:
        return value.ToInt64() != 0;
    case cosem::DLMS_DATA_TYPE_INT32:
    case cosem::DLMS_DATA_TYPE_UINT32: // above INT_MAX negative; the readers take it as unsigned
    case cosem::DLMS_DATA_TYPE_INT8:
    case cosem::DLMS_DATA_TYPE_INT16:
    case cosem::DLMS_DATA_TYPE_UINT8:
    case cosem::DLMS_DATA_TYPE_UINT16:
    case cosem::DLMS_DATA_TYPE_ENUM:
        // The DLMS width is lost here, and an unsigned 3000000000 comes out as -1294967296;
        // captured_values takes UINT32 out before this point.
        return int(value.ToInt64());
    case cosem::DLMS_DATA_TYPE_INT64:
        return qlonglong(value.ToInt64());
    case cosem::DLMS_DATA_TYPE_UINT64:
        return qulonglong(value.ToUInt64());
    case cosem::DLMS_DATA_TYPE_OCTET_STRING:
        // Octet-strings leave as QString and visible strings as QByteArray. answer_octets treats
        // the two differently: it returns a byte array as it is and searches a text for hex
        // digits.
        return QString::fromUtf8(value.ToString().c_str());
    case cosem::DLMS_DATA_TYPE_STRING:
    case cosem::DLMS_DATA_TYPE_STRING_UTF8:
        return QByteArray::fromStdString(value.ToString());
    // A float stays a float: widened to a double it would show digits the meter never sent.
    case cosem::DLMS_DATA_TYPE_FLOAT32: return float(value.ToDouble());
    case cosem::DLMS_DATA_TYPE_FLOAT64: return value.ToDouble();
    case cosem::DLMS_DATA_TYPE_DATETIME: {
        cosem::DateTime dt;
        value.GetDateTime(dt);
        return date_time_bytes(dt);
    }
    default:
        qCDebug(lc_dlms) << "Can't convert to QVariant. Unknown type" << int(value.Type());
        return QVariant();
    }
}

QByteArray answer_octets(const QVariant &data)
{
    if (data.type() == QVariant::ByteArray)
        return data.toByteArray();
    const QString text = data.toString();
    QByteArray digits;
    digits.reserve(text.size());
    // Separators are dropped and only hex digits kept: "01 00-5E" becomes 01005E, three bytes.
    for (const QChar c : text)
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            digits += char(c.toLatin1());
    // A last digit without a partner is dropped. fromHex would pair digits from the end, so 0A1
    // would become 00 A1 instead of 0A.
    if (digits.size() % 2)
        digits.chop(1);
    return QByteArray::fromHex(digits);
}

namespace {

using Conversion = bool (*)(const cosem::Object &object, QVariant &out);

// The cast is unchecked: it holds because conversion_row has matched the object's type with the
// row's class_id, so a row must name the class that belongs to its id.
template <class T>
const T &as(const cosem::Object &object)
{
    return static_cast<const T &>(object);
}

QVariant value_list(const std::vector<Value> &values)
{
    QVariantList list;
    list.reserve(int(values.size()));
    for (const Value &v : values)
        list.append(dlms_variant_to_qvariant(v));
    return list;
}

// A profile entry keeps the sign of its values: an unsigned 32-bit value stays unsigned, so
// that a signed one can be told from it.
QVariant captured_values(const std::vector<Value> &values)
{
    QVariantList list;
    list.reserve(int(values.size()));
    for (const Value &v : values)
        list.append(v.Type() == cosem::DLMS_DATA_TYPE_UINT32 ? QVariant(uint(v.ToUInt64()))
                                                             : dlms_variant_to_qvariant(v));
    return list;
}

// convert is a plain function pointer, so a row's lambda cannot capture anything; its bool becomes
// the result of object_attribute_to_qvariant.
struct ConversionRow
{
    int class_id;
    int attribute; // 0: every attribute of the class without a row of its own
    Conversion convert;
};

// A class with a 0 row never reaches the general conversion; one without, such as the activity
// calendar, still uses it for the attributes not listed here.
const ConversionRow conversion_rows[] = {
    {cosem::OBJECT_TYPE_REGISTER_MONITOR, 2,
     [](const cosem::Object &o, QVariant &out) {
         out = value_list(as<cosem::RegisterMonitor>(o).GetThresholds());
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 2,
     [](const cosem::Object &o, QVariant &out) {
         const auto &buffer = as<cosem::ProfileGeneric>(o).GetBuffer();
         QVariantList rows;
         rows.reserve(int(buffer.size()));
         for (const auto &row : buffer)
             rows.append(captured_values(row));
         out = rows;
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 3,
     [](const cosem::Object &o, QVariant &out) {
         QStringList names;
         for (const cosem::CaptureObject &c : as<cosem::ProfileGeneric>(o).GetCaptureObjects())
             names << QString::fromStdString(c.LogicalNameText());
         out = names;
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 4,
     [](const cosem::Object &o, QVariant &out) {
         out = int(as<cosem::ProfileGeneric>(o).GetCapturePeriod());
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 5,
     [](const cosem::Object &o, QVariant &out) {
         out = int(as<cosem::ProfileGeneric>(o).GetSortMethod());
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 7,
     [](const cosem::Object &o, QVariant &out) {
         out = uint(as<cosem::ProfileGeneric>(o).GetEntriesInUse());
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 8,
     [](const cosem::Object &o, QVariant &out) {
         out = uint(as<cosem::ProfileGeneric>(o).GetProfileEntries());
         return true;
     }},
    {cosem::OBJECT_TYPE_PROFILE_GENERIC, 0, [](const cosem::Object &, QVariant &) { return false; }},
    // The passive calendar's activation time in the meter's own octets (day of week and
    // hundredths too): the tariff page writes it back as it came while the user leaves it.
    {cosem::OBJECT_TYPE_ACTIVITY_CALENDAR, 10,
     [](const cosem::Object &o, QVariant &out) {
         Value value;
         if (o.GetValue(10, value) != 0)
             return false;
         cosem::DateTime dt;
         // Only a complete date keeps its raw octets; an incomplete one goes through
         // date_time_bytes and comes out as 12 x FF. Values of other types take the general
         // conversion.
         if (value.Type() == cosem::DLMS_DATA_TYPE_DATETIME && value.GetDateTime(dt) && calendar_complete(dt))
             out = QByteArray(reinterpret_cast<const char *>(dt.Bytes().data()), cosem::DateTime::kSize);
         else
             out = dlms_variant_to_qvariant(value);
         return true;
     }},
    {cosem::OBJECT_TYPE_PUSH_SETUP, 3,
     [](const cosem::Object &o, QVariant &out) {
         out = QString::fromStdString(as<cosem::PushSetup>(o).GetDestination());
         return true;
     }},
    {cosem::OBJECT_TYPE_PUSH_SETUP, 0, [](const cosem::Object &, QVariant &) { return false; }},
    {cosem::OBJECT_TYPE_REGISTER, 2,
     [](const cosem::Object &o, QVariant &out) {
         out = dlms_variant_to_qvariant(as<cosem::Register>(o).GetValue());
         return true;
     }},
    // The factor 10^scaler; the unit is not passed on.
    {cosem::OBJECT_TYPE_REGISTER, 3,
     [](const cosem::Object &o, QVariant &out) {
         out = as<cosem::Register>(o).GetScaler();
         return true;
     }},
    {cosem::OBJECT_TYPE_REGISTER, 0,
     [](const cosem::Object &, QVariant &out) {
         // Other register attributes succeed with an invalid variant, whereas the 0 rows of the
         // profile and the push setup report false.
         out = QVariant();
         return true;
     }},
};

const ConversionRow *conversion_row(int class_id, int attribute)
{
    // The 0 row is only remembered, so an exact row wins wherever it stands in the table. Profile
    // attribute 6 ends at the 0 row; activity calendar attribute 5 matches none and gives nullptr.
    const ConversionRow *any = nullptr;
    for (const ConversionRow &row : conversion_rows) {
        if (row.class_id != class_id)
            continue;
        if (row.attribute == attribute)
            return &row;
        if (row.attribute == 0)
            any = &row;
    }
    return any;
}

} // namespace

bool object_attribute_to_qvariant(const cosem::Object &object, int attribute, QVariant &out)
{
    // Cleared first, so that on a false return out is an invalid variant and not a leftover of the
    // caller.
    out = QVariant();
    // A row's answer is final: when it returns false, the general conversion is not tried.
    if (const ConversionRow *row = conversion_row(object.GetObjectType(), attribute))
        return row->convert(object, out);
    Value value;
    if (object.GetValue(attribute, value) != 0)
        return false;
    out = dlms_variant_to_qvariant(value);
    return true;
}

QVariantMap register_scaler_answer(const cosem::Register &reg)
{
    // Gives the factor together with its exponent, for example 0.01 and -2, plus the unit, which
    // the attribute 3 row leaves out.
    return {{QStringLiteral("factor"), reg.GetScaler()},
            {QStringLiteral("scaler"), int(reg.GetScalerExponent())},
            {QStringLiteral("unit"), int(reg.GetUnit())}};
}
