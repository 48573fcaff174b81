#pragma once

// Plain values (a variant whose own type names the DLMS type) to the library's values, and
// read results back to variants.

#include "cosem/axdr.h"
#include "cosem/objects.h"

#include <QVariant>

// Library value of a plain value, recursively: bool boolean, int double-long, uint
// double-long-unsigned, qulonglong long64-unsigned, double float64, float float32, short
// long, ushort long-unsigned, char integer, uchar unsigned, signed char enum, byte array
// octet-string, list array, map structure (items under "structure"), date-time the 12
// COSEM bytes as an octet-string. An invalid variant gives an empty value. A type not in
// this list, also inside a list or structure, gives an empty value and ok = false.
cosem::Value qvariant_tree_to_dlms_variant(const QVariant &value, bool *ok = nullptr);

// Library value of one scalar DLMS type.
cosem::Value qvariant_to_dlms_variant(const QVariant &value, cosem::DLMS_DATA_TYPE type);

// A value to write in the types of the attribute as the meter gave it (`as_read`; null when
// not read this association): a whole number in another integer type goes in the meter's, a text
// of bytes under the meter's tag, item by item in an array or a structure of the read's shape;
// anything else stays as it is. A meter
// refuses a value of another type than its own, however the value is meant. False, `value`
// unchanged, when a number does not fit the meter's type.
bool value_in_read_types(cosem::Value &value, const cosem::Value &as_read);

// A read result as a variant. An octet-string comes as its hexadecimal text ("30 31"), a
// visible or UTF-8 string as its bytes (a byte array), so the two can be told apart; a float32
// as a float, a float64 as a double.
QVariant dlms_variant_to_qvariant(const cosem::Value &value);

// The octets of a string answer: a byte array as it is, hexadecimal text decoded (anything
// that is not a hex digit skipped).
QByteArray answer_octets(const QVariant &data);

// The value a completed read of an object's attribute emits, looked up by class and attribute
// in one table (a new class or attribute is one row there); a class without rows gives the
// attribute's value as the object holds it. False when the read emits nothing.
bool object_attribute_to_qvariant(const cosem::Object &object, int attribute, QVariant &out);

// The answer of a register_scaler read: {"factor": 10^scaler, "scaler": the exponent, "unit":
// the unit enum of scaler_unit}.
QVariantMap register_scaler_answer(const cosem::Register &reg);
