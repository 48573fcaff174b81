#include "dlms/value_conversions.h"

#include "common/cosem_date_time.h"
#include "dlms/log.h"

#include <QDateTime>

using cosem::Value;

namespace {

Value octets(const QByteArray &b)
{
    return Value::OctetString(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// True when the calendar fields read by the pages (year to second) are all plain values.
bool calendar_complete(const cosem::DateTime &dt)
{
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
        return int(value.ToInt64());
    case cosem::DLMS_DATA_TYPE_INT64:
        return qlonglong(value.ToInt64());
    case cosem::DLMS_DATA_TYPE_UINT64:
        return qulonglong(value.ToUInt64());
    case cosem::DLMS_DATA_TYPE_OCTET_STRING:
    case cosem::DLMS_DATA_TYPE_STRING:
    case cosem::DLMS_DATA_TYPE_STRING_UTF8:
        return QString::fromUtf8(value.ToString().c_str());
    case cosem::DLMS_DATA_TYPE_FLOAT32:
    case cosem::DLMS_DATA_TYPE_FLOAT64:
        return value.ToDouble();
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
