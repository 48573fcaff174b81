#pragma once

// Typed value trees: a QVariantMap with one entry whose key names the DLMS data type
// ("octet-string", "structure", ...) and whose value holds the content. The tariff and
// settings pages build and read them; these functions turn them into A-XDR bytes, back, and
// into the plain values the link writes.

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>

struct TypedValueDecoding
{
    int consumed = 0; // input bytes of the element, tag included
    QVariant value;   // the node, or an invalid variant
};

// A-XDR bytes of a tree. long_lengths applies to the outermost octet-string only.
QByteArray typed_value_to_dlms(const QVariantMap &tree, bool long_lengths);

// Decodes the first element of bytes.
TypedValueDecoding dlms_to_typed_value(const QByteArray &bytes);

// The plain value for a tree: its variant type carries the DLMS type (see
// qvariant_tree_to_dlms_variant).
QVariant typed_map_to_variant(const QVariantMap &tree);
