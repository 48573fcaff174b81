#pragma once

// Pieces of the EF 17 pulse-output command both forms build and read.

#include <QByteArray>
#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QString;
class QWidget;

const char PULSE_OUTPUTS_FAMILY = char(0xEF);
const char PULSE_OUTPUTS_COMMAND = 0x17;

// A digits-only number field in the caption font.
QLineEdit *make_pulse_number_field(const char *name, QWidget *parent);
// Decimal unsigned 32-bit; empty or too large gives 0.
uint32_t pulse_field_number(const QLineEdit *field);
// The entry whose value is mode; none leaves the list without a current entry.
void select_pulse_mode(QComboBox *list, int mode);
uint8_t pulse_mode_byte(const QComboBox *list);
// Before a read: the number fields are emptied, the lists choose nothing and the boxes are
// half-checked, each saying it was not read.
void show_pulse_values_not_read(std::initializer_list<QLineEdit *> fields,
                                std::initializer_list<QComboBox *> lists,
                                std::initializer_list<QCheckBox *> boxes);
// Every value the command would send was read or entered.
bool pulse_values_held(std::initializer_list<const QLineEdit *> fields,
                       std::initializer_list<const QComboBox *> lists,
                       std::initializer_list<const QCheckBox *> boxes);
