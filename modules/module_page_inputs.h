#pragma once

// Inputs the module pages share: built the same way on every page and read back by their data.

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

struct ExternalModuleSettings;
class LumoGateSettingsWgt;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QValidator;
class QVBoxLayout;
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
QComboBox *make_auth_type_choice(QWidget *page);
QComboBox *make_connection_type_choice(QWidget *page);
// AUTO 0, GSM 8, NB-IoT 16: the network codes of the NB-IoT modules.
QComboBox *make_nb_iot_network_choice(QWidget *page);
// The Lumo radio relay group of a page, with its caption and field texts.
LumoGateSettingsWgt *make_relay_gate(QWidget *page);

// The form at the left, side (when given) in a column beside it, the rest of the width empty.
QHBoxLayout *make_form_row(QFormLayout *form, QWidget *side = nullptr);
// side on top of a column that keeps it at the top.
QVBoxLayout *make_side_column(QWidget *side);
// A form row as the page's only content.
QFormLayout *make_page_form(QWidget *page);
// Shows or hides field with its label, so that the form closes up.
void set_form_row_visible(QFormLayout *form, QWidget *field, bool visible);

// The connection texts of a cellular page; an input a page lacks stays null and is skipped.
struct LinkInputs
{
    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
};
// "APN", "Логин", "Пароль", "Адрес", "Порт" rows for the inputs given, in that order.
void add_link_rows(QFormLayout *form, const LinkInputs &inputs);
void read_link_inputs(const LinkInputs &inputs, ExternalModuleSettings &s);
// An empty address keeps the one shown, and port 0 leaves the port text alone.
void fill_link_inputs(const LinkInputs &inputs, const ExternalModuleSettings &s);

// The port text as a number; 0 for an empty text.
uint16_t port_value(const QLineEdit *input);
// Sets the port text only for a given port, so that 0 never shows.
void set_port_text(QLineEdit *input, uint16_t port);
// The port as read: held, its text empty for 0.
void show_read_port(QLineEdit *input, uint16_t port);
// The current item's data; 0 with no current item.
unsigned current_data(const QComboBox *choice);
// Selects the item of value; without one the choice is left with no current item.
void select_or_clear(QComboBox *choice, unsigned value);
// Selects the item of value; without one nothing changes. True when there was one.
bool select_if_present(QComboBox *choice, unsigned value);
// Selects by position: an index past the last item leaves no item current.
void select_by_position(QComboBox *choice, unsigned index);

class QCheckBox;

// Values the meter reports. Until the group's read fills an input, or the user enters a
// value, the input says it was not read: a line is empty with the placeholder "не прочитано",
// a choice has no current item, a check box is half-checked. An input never marked counts as
// holding its value.
void show_input_not_read(QLineEdit *input);
// The text as read (an empty text too): the input holds it.
void show_read_text(QLineEdit *input, const QString &text);
// The user's entry: the input holds it from now on.
void hold_input(QLineEdit *input);
bool input_held(const QLineEdit *input);
void show_choice_not_read(QComboBox *choice);
// True while the choice has a current item.
bool choice_held(const QComboBox *choice);
// Every input shown to the user holds its value; inputs in hidden rows are skipped.
// Line edits, choices and check boxes are known; any other widget counts as held.
bool inputs_held(const QWidget *page, std::initializer_list<const QWidget *> inputs);
// Calls changed whenever an input of the page changes, and holds a line the user types in.
void watch_page_inputs(QWidget *page, QObject *context, const std::function<void()> &changed);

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
// The box half-checked and the period not read.
void show_heartbeat_not_read(const HeartbeatRow &hb);
// Skipped in a hidden row; else the box is set, and checked or with a period held.
bool heartbeat_held(const QWidget *page, const HeartbeatRow &hb);
