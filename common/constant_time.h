#pragma once

#include <QByteArray>

// Equality whose time depends only on the longer length, never on where the arrays differ.
bool constant_time_equal(const QByteArray &a, const QByteArray &b);
