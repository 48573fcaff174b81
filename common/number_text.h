#pragma once

// Numbers as the program writes them in its own texts, whatever the system's locale: a point
// before the decimals, no group separator, no exponent, no trailing zeros. A value shows the
// digits the meter's scaler gives it and no more: float noise never reaches a text.

#include <QString>
#include <QVariant>
#include <QtGlobal>

// raw × 10^scaler, exact: 229500 with -3 is "229.5", 30 with 0 is "30", 12 with 2 is "1200".
QString decimal_text(qint64 raw, int scaler);
// A derived value rounded to at most `decimals` decimals (halves away from zero); never "-0".
QString rounded_text(double value, int decimals);
// The shortest text that reads back as the same number: 14497 / 1000.0 is "14.497". A float
// gives the shortest text of the float, not of the double it widens to.
QString shortest_text(double value);
QString shortest_text(float value);

// The variant types of whole numbers, and of real ones (float, double).
bool is_whole_number_type(int type);
bool is_real_number_type(int type);

// A value a table cell or a file holds, as the program writes it: a real number by its
// shortest text (a float as the float it is), a whole number in plain digits, anything else as
// its text.
QString value_text(const QVariant &value);
// A number the meter sent, times 10^shift, at the digits it has: 1234567 with -3 is
// "1234.567", 0.5f with 1 is "5". Anything that is no number gives an empty text.
QString shifted_text(const QVariant &value, int shift);
