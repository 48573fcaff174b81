#pragma once

// Inputs the module pages share: built the same way on every page and read back by their data.

#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;
class QValidator;
class QWidget;

QLineEdit *make_text_input(QWidget *page, QValidator *validator);
// Masked, no validator, 300 pixels wide at least.
QLineEdit *make_password_input(QWidget *page);
// 0 to 65535, 300 pixels wide at least.
QLineEdit *make_port_input(QWidget *page);
QComboBox *make_sim_choice(QWidget *page);
QComboBox *make_antenna_choice(QWidget *page);
// "Стандартный" 0 and "Ускоренный" 1 with their tool tip.
QComboBox *make_lumo_mode_choice(QWidget *page);

// The port text as a number; 0 for an empty text.
uint16_t port_value(const QLineEdit *input);
// Sets the port text only for a given port, so that 0 never shows.
void set_port_text(QLineEdit *input, uint16_t port);
// The current item's data; 0 with no current item.
unsigned current_data(const QComboBox *choice);
// Selects the item of value; without one the choice is left with no current item.
void select_or_clear(QComboBox *choice, unsigned value);
// Selects the item of value; without one nothing changes. True when there was one.
bool select_if_present(QComboBox *choice, unsigned value);

class QCheckBox;

// The heartbeat period input with its "По умолчанию" box at the right, in one row widget so
// that the row hides with its label. A checked box stands for period 0, the module's default.
struct HeartbeatRow
{
    QWidget *row = nullptr;
    QLineEdit *period = nullptr; // 1 to 999 minutes
    QCheckBox *use_default = nullptr;
};
HeartbeatRow make_heartbeat_row(QWidget *page);
// Checked gives 0; an empty, unreadable or zero text gives no period.
std::optional<uint16_t> heartbeat_value(const HeartbeatRow &hb);
// 0 checks the box; any other value unchecks it and shows the number.
void set_heartbeat(const HeartbeatRow &hb, uint16_t minutes);
// The box's state change: unchecked enables the input, checked disables and empties it.
void apply_heartbeat_default(const HeartbeatRow &hb, int state);
// The box follows the flag; the input only while the box is unchecked.
void enable_heartbeat(const HeartbeatRow &hb, bool enabled);
