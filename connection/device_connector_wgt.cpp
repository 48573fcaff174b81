/*
 * Shows the connection panel, turns what the user picks on it into a connection type and its
 * values, and asks for the link to be opened or closed. The device combo comes first: it decides
 * which link choosers and fields are enabled, and connection_type() combines it with the checked
 * chooser. The checkable connect button drives everything through its toggled signal: a press goes
 * through the password checks and ends in connect_to_device. The owner reports back with
 * set_connected() followed by refresh_connection_state(), which locks or frees the controls.
 * Without a parent the panel is a window that also hides, reappears and places itself.
 */
#include "connection/device_connector_wgt.h"

#include "common/address.h"
#include "common/constant_time.h"
#include "common/constants.h"
#include "common/main_page.h"
#include "common/prompt.h"
#include "connection/connection_choosers.h"
#include "connection/log.h"
#include "connection/panel_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The values are the item data of the device combo and are compared with
// ConnectionMeterParams::device_type, so renumbering them changes the meaning of stored settings.
enum DeviceType { DEVICE_METER = 0, DEVICE_DISPLAY = 1, DEVICE_MODEM_BOARD = 2, DEVICE_LUMO_MODULE = 3 };
// Ids in the button group. They are positive because Qt uses -1 for "no button checked" and
// negative ids for buttons added without one.
enum ChooserId { ID_SERIAL = 1, ID_TCP = 2, ID_SERVER = 3, ID_USB_MODEM = 4 };
// Item data of the client combo and the values expected in ConnectionMeterParams::client_addr; any
// other stored value falls back to the low level.
constexpr int client_low = 32;
constexpr int client_high = 48;
// Counted in UTF-16 code units, as QString::size() does; check_password() accepts 1 to 16 of them.
constexpr int max_password_length = 16;

// The UTF-16 code units as they are: toUtf8() would turn a lone surrogate into '?'.
QByteArray code_units(const QString &s)
{
    // size() counts 16-bit units, hence the factor: "ab" gives 4 bytes. The QByteArray constructor
    // copies them, so the result does not depend on the life of s.
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * int(sizeof(ushort)));
}

// Equality whose time depends on neither text: both are hashed, so the compared digests
// have one length whatever the texts are.
bool equal_in_constant_time(const QString &a, const QString &b)
{
    return constant_time_equal(QCryptographicHash::hash(code_units(a), QCryptographicHash::Sha256),
                               QCryptographicHash::hash(code_units(b), QCryptographicHash::Sha256));
}

// The macro only marks the text for the translation tools; the lookup happens in
// tr(waiting_caption) where it is shown. The context has to stay the class name, or tr() would not
// find the translation.
const char *const waiting_caption =
    QT_TRANSLATE_NOOP("DeviceConnectorWgt",
                      "Ожидание соединения с счётчиком\r\n(это может занять несколько минут)");

} // namespace

// The order matters: widgets are filled and set to their starting state first, while no signal
// reaches a slot, then the signals are connected, and last two slots are called by hand to bring
// the enabled states into line.
DeviceConnectorWgt::DeviceConnectorWgt(QWidget *parent)
    : QWidget(parent),
      device_combo(new QComboBox),
      serial_chooser(new RadioBtnSerial),
      tcp_chooser(new RadioBtn_TCP),
      usb_modem_chooser(new RadioBtnUSB_Modem),
      server_chooser(new RadioBtnServerLumo),
      client_combo(new QComboBox),
      connect_button(new QPushButton(tr("Соединение"))),
      status_bar(new QStatusBar),
      title_label(new QLabel(tr("Выберите способ связи:"))),
      client_label(new QLabel(tr("Клиент"))),
      server_label(new QLabel(tr("Сервер"))),
      address_label(new QLabel(tr("Адрес/Номер ПУ"))),
      password_label(new QLabel(tr("Пароль"))),
      service_password_label(new QLabel(tr("Сервисный пароль"))),
      password_field(new QLineEdit),
      service_password_field(new QLineEdit),
      no_address_box(new QCheckBox(tr("Без адреса"))),
      server_address_box(new QSpinBox)
{
    set_service_passwords(default_service_passwords());
    device_combo->setObjectName("device_combo");
    client_combo->setObjectName("client_combo");
    connect_button->setObjectName("connect_button");
    status_bar->setObjectName("status_bar");
    password_field->setObjectName("password_field");
    service_password_field->setObjectName("service_password_field");
    no_address_box->setObjectName("no_address_box");
    server_address_box->setObjectName("server_address_box");

    serial_chooser->set_checked(true);

    device_combo->addItem(tr("ПУ Талмир"), int(DEVICE_METER));
    device_combo->addItem(tr("Выносной дисплей ПТ-2/ПТ-3"), int(DEVICE_DISPLAY));
    device_combo->addItem(tr("Модем ЗУЛ-1"), int(DEVICE_MODEM_BOARD));
    device_combo->addItem(lumo_module_caption, int(DEVICE_LUMO_MODULE));
    // The entry is found by its item data, so this has to come after the addItem calls.
    set_module_device_enabled(false);

    client_combo->addItem(tr("Низкий уровень доступа"), client_low);
    client_combo->addItem(tr("Высокий уровень доступа"), client_high);

    connect_button->setCheckable(true);
    set_panel_font(connect_button);
    connect_button->setMinimumHeight(50);
    password_field->setEchoMode(QLineEdit::Password);
    service_password_field->setEchoMode(QLineEdit::Password);
    set_panel_font(no_address_box);
    no_address_box->setChecked(true);
    set_panel_font(server_address_box);
    server_address_box->setRange(0, 2147459999);
    server_address_box->setValue(0);
    // Matches the checked "no address" box by hand, because chkServerNoAddressChanged() is not
    // connected yet.
    server_address_box->setEnabled(false);

    // The widgets were made without a parent. Placing them in layouts under this one makes the
    // panel their parent, which then deletes them.
    auto *main_layout = new QVBoxLayout(this);
    main_layout->addWidget(title_label);
    auto *device_row = new QFormLayout;
    device_row->addRow(tr("Тип устройства"), device_combo);
    main_layout->addLayout(device_row);
    auto *choosers = new QGridLayout;
    choosers->addWidget(serial_chooser, 0, 0);
    choosers->addWidget(tcp_chooser, 1, 0);
    choosers->addWidget(usb_modem_chooser, 2, 0);
    choosers->addWidget(server_chooser, 3, 0);
    main_layout->addLayout(choosers);
    auto *address = new QGridLayout;
    address->addWidget(client_label, 0, 0);
    address->addWidget(client_combo, 0, 1, 1, 3);
    address->addWidget(server_label, 2, 0);
    address->addWidget(no_address_box, 2, 1);
    address->addWidget(address_label, 2, 2);
    address->addWidget(server_address_box, 2, 3);
    address->addWidget(password_label, 3, 0);
    address->addWidget(password_field, 3, 1, 1, 3);
    address->addWidget(service_password_label, 4, 0);
    address->addWidget(service_password_field, 4, 1, 1, 3);
    main_layout->addLayout(address);
    main_layout->addWidget(connect_button);
    main_layout->addWidget(status_bar);
    main_layout->addStretch();

    setWindowTitle(tr("Соединение"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // An embedded panel takes its size from the layout around it; only a window of its own is
    // fixed.
    if (!parent)
        setFixedSize(630, 520);

    user_authorized(false);
    serial_chooser->add_to_group(&chooser_group, ID_SERIAL);
    tcp_chooser->add_to_group(&chooser_group, ID_TCP);
    server_chooser->add_to_group(&chooser_group, ID_SERVER);
    usb_modem_chooser->add_to_group(&chooser_group, ID_USB_MODEM);
    chooser_group.setExclusive(true);
    // idClicked follows clicks, not setChecked(), so code that checks a chooser has to announce
    // the new type itself, as apply_connection_params() does.
    connect(&chooser_group, &QButtonGroup::idClicked, this,
            &DeviceConnectorWgt::rbtnConnectionTypeClicked);

    connect(usb_modem_chooser, &RadioBtnUSB_Modem::signal_connection_type_changed, this,
            &DeviceConnectorWgt::signal_connection_type_changed);
    connect(usb_modem_chooser, &RadioBtnUSB_Modem::show_scan_meter, this,
            &DeviceConnectorWgt::show_scan_meter);
    connect(usb_modem_chooser, &RadioBtnUSB_Modem::show_meter_configurator, this,
            &DeviceConnectorWgt::show_meter_configurator);
    // toggled rather than clicked: slot_disconnect() and the Enter key change the button from
    // code, and those changes must reach the same handler.
    connect(connect_button, &QPushButton::toggled, this,
            &DeviceConnectorWgt::btnConnectToDeviceClicked);
    connect(client_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceConnectorWgt::current_client_addr_changed);
    connect(device_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceConnectorWgt::device_type_changed);
    connect(no_address_box, &QCheckBox::stateChanged, this,
            &DeviceConnectorWgt::chkServerNoAddressChanged);
    connect(server_address_box, &QSpinBox::editingFinished, this,
            &DeviceConnectorWgt::calculate_address);
    connect(password_field, &QLineEdit::textChanged, this, &DeviceConnectorWgt::filter_for_r_n);

    // Both combos already stand at index 0 since their first item was added, so these calls emit
    // nothing; the two slots below are therefore run directly.
    device_combo->setCurrentIndex(0);
    client_combo->setCurrentIndex(0);
    current_client_addr_changed(0);
    device_type_changed(0);
}

QStringList DeviceConnectorWgt::default_service_passwords()
{
    // The position is the slot number given to set_service_flag(), so reordering the list would
    // make a password switch on a different service function.
    return {"gardWinch", "plumeTracker", "cloudyRiver", "frostlineGlade"};
}

void DeviceConnectorWgt::set_service_passwords(const QStringList &passwords)
{
    // value(i) returns an empty string past the end of a short list, and check_service_password()
    // never matches an empty entry. Items beyond service_password_count are ignored.
    for (int i = 0; i < service_password_count; ++i)
        service_passwords[size_t(i)] = passwords.value(i);
}

// --- getters ---

int DeviceConnectorWgt::device_type() const
{
    return device_combo->currentData().toInt();
}

// For a device other than the meter, the device settles the type and only the modem board looks at
// a chooser, to tell TCP from serial. For a meter the checked chooser decides; with none checked
// the result is CONNECTION_NONE.
CONNECTION_TYPE DeviceConnectorWgt::connection_type() const
{
    switch (device_type()) {
    case DEVICE_DISPLAY: return CONNECTION_DISPLAY;
    case DEVICE_MODEM_BOARD:
        return tcp_chooser->is_checked() ? CONNECTION_KM470_TCP : CONNECTION_KM470_SERIAL;
    case DEVICE_LUMO_MODULE: return CONNECTION_LUMO_MODULE;
    default: break;
    }
    int type = CONNECTION_NONE;
    if (serial_chooser->is_checked())
        type = serial_chooser->type();
    if (tcp_chooser->is_checked())
        type = CONNECTION_TCP;
    if (usb_modem_chooser->is_checked())
        type = int(usb_modem_chooser->type());
    if (server_chooser->is_checked())
        type = CONNECTION_NETWORK_SERVER;
    return static_cast<CONNECTION_TYPE>(type);
}

uint32_t DeviceConnectorWgt::modem_id() const
{
    // Two choosers have a number field. The one of the USB modem counts for
    // CONNECTION_VAVOZ4_TYPE2 only; every other type, group reading included, gets the number of
    // the server chooser.
    const int number = connection_type() == CONNECTION_VAVOZ4_TYPE2
                           ? usb_modem_chooser->meter_number()
                           : server_chooser->meter_number();
    return uint32_t(number);
}

int DeviceConnectorWgt::client_address() const
{
    return client_combo->currentData().toInt();
}

bool DeviceConnectorWgt::is_no_address() const
{
    return no_address_box->isChecked();
}

int DeviceConnectorWgt::server_address() const
{
    return server_address_box->value();
}

QString DeviceConnectorWgt::password() const
{
    return password_field->text();
}

QString DeviceConnectorWgt::service_password() const
{
    return service_password_field->text();
}

QString DeviceConnectorWgt::port_name() const
{
    // CONNECTION_LUMOV5 has a port selection of its own in the USB modem chooser. All other types
    // use the serial chooser's port.
    if (device_type() == DEVICE_METER && connection_type() == CONNECTION_LUMOV5)
        return usb_modem_chooser->port_name();
    return serial_chooser->port_name();
}

QString DeviceConnectorWgt::serial_port_name() const
{
    // Stays with the serial chooser even while CONNECTION_LUMOV5 is selected, where port_name()
    // would give the modem's port.
    return serial_chooser->port_name();
}

uint DeviceConnectorWgt::baudrate() const
{
    return serial_chooser->baudrate();
}

quint16 DeviceConnectorWgt::parity() const
{
    return serial_chooser->parity();
}

quint16 DeviceConnectorWgt::stop_bits() const
{
    return serial_chooser->stop_bits();
}

QString DeviceConnectorWgt::tcp_ip() const
{
    return tcp_chooser->ip();
}

quint16 DeviceConnectorWgt::tcp_port() const
{
    return tcp_chooser->port();
}

// --- operations ---

void DeviceConnectorWgt::apply_connection_params(const ConnectionMeterParams &p)
{
    // The device goes first: changing it runs device_type_changed(), which may check the serial or
    // server chooser and would override the chooser set below. A device type not in the combo
    // leaves the current one.
    const int device_index = device_combo->findData(p.device_type);
    if (device_index >= 0)
        device_combo->setCurrentIndex(device_index);

    // Set whatever the connection type is, so the serial chooser holds the stored values when the
    // user switches to it later.
    serial_chooser->set_stop_bits(p.stop_bits);
    serial_chooser->set_parity(p.parity);
    serial_chooser->set_port_name(p.serial_port);

    switch (p.connection_type) {
    case CONNECTION_VAVOZ4_TYPE2:
    case CONNECTION_VAVOZ4_TYPE1:
    case CONNECTION_LUMOV5:
        usb_modem_chooser->set_checked(true);
        usb_modem_chooser->set_type(p.connection_type);
        break;
    case CONNECTION_RS485:
    case CONNECTION_SERIAL_OTHER:
    case CONNECTION_KM470_SERIAL:
        serial_chooser->set_checked(true);
        serial_chooser->set_type(p.connection_type);
        serial_chooser->set_baudrate(p.rs485_baudrate);
        break;
    // Unlike the serial types above, the stored baud rate is not applied here; it belongs to those
    // types.
    case CONNECTION_OPTICAL:
        serial_chooser->set_checked(true);
        serial_chooser->set_type(CONNECTION_OPTICAL);
        break;
    // Both types check the same chooser; connection_type() tells them apart again by the device
    // selected above.
    case CONNECTION_KM470_TCP:
    case CONNECTION_TCP:
        tcp_chooser->set_checked(true);
        break;
    case CONNECTION_LUMO_MODULE:
    case CONNECTION_NETWORK_SERVER:
        server_chooser->set_checked(true);
        break;
    // The chooser checked so far stays. CONNECTION_DISPLAY also ends here, and a change of device
    // to the display has by then checked the serial chooser.
    default:
        qCDebug(lc_connection) << "Unknown connection type:" << p.connection_type;
        break;
    }
    // Checking a chooser from code does not emit idClicked, so listeners learn of the restored
    // type through this call.
    rbtnConnectionTypeClicked(chooser_group.checkedId());

    if (p.client_addr == uint32_t(client_high)) {
        client_combo->setCurrentIndex(1);
    } else {
        // Anything but 32 or 48 is shown as low level: a stored 16, for example, selects item 0
        // and tells the user so.
        client_combo->setCurrentIndex(0);
        if (p.client_addr != uint32_t(client_low))
            prompt().information(this, tr("Информация"),
                                 tr("Установлен неверный тип пароля. Будет установлен вариант "
                                    "пароля низкого уровня."));
    }

    set_meter_number(p.modem_id);
    // The box goes before the address, because a change to checked sets the address to 0. The
    // setValue() below does not emit editingFinished, so calculate_address() leaves the stored
    // address as it is.
    no_address_box->setChecked(p.is_no_address);
    server_address_box->setValue(p.server_addr_physical);
    password_field->setText(p.password);
    // Has to follow the choice of the client above: current_client_addr_changed() clears this
    // field whenever the level changes.
    service_password_field->setText(p.service_password);
    tcp_chooser->set_ip(p.ip);
    tcp_chooser->set_port(p.port);
}

void DeviceConnectorWgt::set_meter_number(uint32_t number)
{
    // Both choosers get the number, so modem_id() gives the same one whichever of them it reads.
    usb_modem_chooser->set_meter_number(int(number));
    server_chooser->set_meter_number(int(number));
}

void DeviceConnectorWgt::set_service_flag(int slot, bool on)
{
    // The flag is stored before the signal goes out, so a receiver that asks the panel sees the
    // new value. The signal is sent even when the flag did not change. Callers keep slot between 0
    // and service_password_count - 1.
    service_flags[size_t(slot)] = on;
    switch (slot) {
    case 0: emit signal_using_service_password_changed(on); break;
    case 1: emit signal_using_service_password2_changed(on); break;
    case 2: emit signal_using_service_password_update_fw_changed(on); break;
    case 3: emit signal_using_service_password_update_fw_rarer_measurer_changed(on); break;
    default: break;
    }
}

void DeviceConnectorWgt::set_using_service_password(bool on)
{
    set_service_flag(0, on);
}

void DeviceConnectorWgt::set_using_service_password2(bool on)
{
    set_service_flag(1, on);
}

void DeviceConnectorWgt::set_using_service_password_update_fw(bool on)
{
    set_service_flag(2, on);
}

// A disabled entry cannot be picked from the list, but setCurrentIndex() can still select it, as
// apply_connection_params() may. The cast works because QComboBox uses a QStandardItemModel unless
// given another model.
void DeviceConnectorWgt::set_module_device_enabled(bool enabled)
{
    auto *model = qobject_cast<QStandardItemModel *>(device_combo->model());
    const int index = device_combo->findData(int(DEVICE_LUMO_MODULE));
    if (model && index >= 0)
        model->item(index)->setEnabled(enabled);
}

void DeviceConnectorWgt::add_new_com_ports()
{
    serial_chooser->add_new_ports();
    usb_modem_chooser->add_new_ports();
}

// Brings the controls into line with the state last given to set_connected(), so call it after
// that one. It emits no connect or disconnect request.
void DeviceConnectorWgt::refresh_connection_state()
{
    const bool c = connected;
    const int device = device_type();
    if (c) {
        // The window hides once per connection. hidden_once stays set until the link ends, so a
        // user who reopens the panel while connected does not see it vanish at the next refresh.
        if (!parent() && !hidden_once && !isHidden()) {
            hidden_once = true;
            hide();
        }
        connect_button->setText(tr("Связь установлена/Отключить соединение"));
        service_password_field->setEnabled(false);
    } else {
        connect_button->setText(tr("Соединение"));
        // A service password goes with the high access level only, and the radio module takes
        // none.
        service_password_field->setEnabled(client_address() == client_high &&
                                           device != DEVICE_LUMO_MODULE);
    }
    device_combo->setEnabled(!c);
    server_chooser->setEnabled(authorized && device != DEVICE_MODEM_BOARD && !c);
    // For the radio module the remaining controls are already disabled by device_type_changed()
    // and must not be enabled again here.
    if (device == DEVICE_LUMO_MODULE)
        return;

    serial_chooser->setEnabled(!c);
    tcp_chooser->setEnabled(!c);
    // The modem board cannot be reached through a USB modem, so its chooser keeps the disabled
    // state given by device_type_changed().
    if (device != DEVICE_MODEM_BOARD) {
        usb_modem_chooser->setEnabled(!c);
        usb_modem_chooser->update_type_combo_enabled();
    }
    client_combo->setEnabled(!c);
    password_field->setEnabled(!c);
    no_address_box->setEnabled(!c);
    if (c)
        service_password_field->setEnabled(false);
    // Two conditions have to hold: the user wants an address, and no link is open.
    server_address_box->setEnabled(!no_address_box->isChecked() && !c);
}

void DeviceConnectorWgt::show_ip_error()
{
    prompt().critical(this, tr("Ошибка"), tr("Неправильный IP-адрес."));
    refresh_connection_state();
    // Releases the button as a program action, so the disconnect guard does not ask the user about
    // a link that was refused.
    slot_disconnect();
}

// --- slots ---

void DeviceConnectorWgt::update_com_ports()
{
    serial_chooser->update_com_ports();
}

void DeviceConnectorWgt::user_authorized(bool is_authorized)
{
    // Remembered because refresh_connection_state() and device_type_changed() decide again later
    // whether the server chooser is enabled.
    authorized = is_authorized;
    // The modem board has no link through the server, so logging in must not enable the chooser
    // for it.
    if (device_type() != DEVICE_MODEM_BOARD)
        server_chooser->setEnabled(authorized);
    server_chooser->set_title(authorized ? tr("Сервер Lumo")
                                         : tr("Сервер Lumo (требуется авторизация)"));
}

// A panel that is its own window may be hidden when the error comes, so it is brought back, but
// only after a modal notice of another window has closed.
void DeviceConnectorWgt::connector_errors_occured(QString error)
{
    show_error_line(error);
    if (!parent())
        show_when_free();
}

void DeviceConnectorWgt::show_error_line(const QString &text)
{
    status_bar->setStyleSheet("QStatusBar {color : red}");
    status_bar->showMessage(text);
}

// Only records the state. The end of a link also rearms the automatic hiding for the next
// connection.
void DeviceConnectorWgt::set_connected(bool is_connected)
{
    connected = is_connected;
    if (!is_connected)
        hidden_once = false;
}

bool DeviceConnectorWgt::is_connect_pressed() const
{
    return connect_button->isChecked();
}

void DeviceConnectorWgt::slot_disconnect()
{
    // With the button already released nothing is emitted, so repeated calls do not ask for a
    // second disconnect.
    if (!connect_button->isChecked())
        return;
    // setChecked() runs btnConnectToDeviceClicked() before it returns, so the flag is set for
    // exactly that call and tells it not to ask the guard.
    program_disconnect = true;
    connect_button->setChecked(false);
    program_disconnect = false;
}

void DeviceConnectorWgt::btnConnectToDeviceClicked(bool checked)
{
    // The guard is asked only when the user releases the button; slot_disconnect() bypasses it. A
    // false answer keeps the link, and no signal leaves the panel.
    if (!checked && !program_disconnect && disconnect_guard && !disconnect_guard()) {
        // The user kept the connection: the button says so again.
        const QSignalBlocker quiet(connect_button);
        // With signals on, this would toggle the button again, and the handler would take it for a
        // new press and start another connection.
        connect_button->setChecked(true);
        return;
    }
    // The reason a refused attempt left stays until the next attempt: the refusal itself
    // gives the button back.
    if (checked)
        status_bar->clearMessage();

    int page = PAGE_METER;
    switch (connection_type()) {
    case CONNECTION_VAVOZ4_TYPE2_GROUP: page = PAGE_GROUP_READING; break;
    case CONNECTION_KM470_SERIAL:
    case CONNECTION_KM470_TCP: page = PAGE_MODEM_BOARD; break;
    case CONNECTION_LUMO_MODULE: page = PAGE_LUMO_MODULE; break;
    default: break;
    }
    // Sent on press and on accepted release alike, and before the password checks, so the page
    // changes even when a check then stops the attempt.
    emit change_main_window(page);

    const int device = device_type();
    if (device == DEVICE_METER && checked) {
        // A failed check leaves the button checked; the main window disconnects and reopens
        // the panel on the password error.
        if (!check_password() || !check_service_password())
            return;
        connect_button->setText(tr(waiting_caption));
    } else {
        if (!checked)
            connect_button->setText(tr("Соединение"));
        QString caption = tr(waiting_caption);
        switch (device) {
        case DEVICE_DISPLAY: caption = tr("Отключить дисплей"); break;
        case DEVICE_MODEM_BOARD: caption = tr("Отключить роутер"); break;
        case DEVICE_LUMO_MODULE: caption = tr("Отключить МС Lumo"); break;
        default: break;
        }
        connect_button->setText(caption);
    }
    emit connect_to_device(checked);
}

bool DeviceConnectorWgt::check_password()
{
    const int length = password_field->text().size();
    // An empty password is refused as well as one of 17 or more code units; both give the same
    // length error.
    if (length < 1 || length > max_password_length) {
        emit signal_error_password(ERROR_PASSWORD_LENGTH);
        return false;
    }
    return true;
}

// An empty field is valid and switches all service flags off. Any other text must equal one of the
// stored passwords, whose position selects the flag to switch on; without a match the attempt is
// refused and the flags stay untouched.
bool DeviceConnectorWgt::check_service_password()
{
    const QString entered = service_password_field->text();
    if (entered.isEmpty()) {
        for (int i = 0; i < service_password_count; ++i)
            set_service_flag(i, false);
        return true;
    }
    // Every candidate is compared, so the time does not tell which one matched.
    int match = -1;
    for (int i = 0; i < service_password_count; ++i) {
        const QString &candidate = service_passwords[size_t(i)];
        // Empty entries are unused slots and are skipped. The comparison sits outside the test of
        // match, so it still runs after a hit.
        const bool equal = !candidate.isEmpty() && equal_in_constant_time(entered, candidate);
        // If two slots hold the same password, the lower one wins.
        if (equal && match < 0)
            match = i;
    }
    if (match < 0) {
        emit signal_error_password(ERROR_PASSWORD_SERVICE);
        return false;
    }
    set_service_flag(match, true);
    return true;
}

// The new level is read from the combo's data, not from the index, which is why the constructor
// can call it with any number. The service password is dropped so that one typed for the previous
// level is not kept.
void DeviceConnectorWgt::current_client_addr_changed(int)
{
    emit signal_current_client_addr_changed(uint32_t(client_address()));
    service_password_field->clear();
    service_password_field->setEnabled(client_address() == client_high);
    if (device_type() != DEVICE_METER)
        service_password_field->setEnabled(false);
}

void DeviceConnectorWgt::device_type_changed(int index)
{
    const QVariant data = device_combo->itemData(index);
    // The index is -1 when the combo has no current item; the controls then stay as they are.
    if (!data.isValid())
        return;
    const int device = data.toInt();
    switch (device) {
    case DEVICE_METER:
        serial_chooser->setEnabled(true);
        usb_modem_chooser->setEnabled(true);
        tcp_chooser->setEnabled(true);
        server_chooser->setEnabled(authorized);
        client_combo->setEnabled(true);
        no_address_box->setEnabled(true);
        password_field->setEnabled(true);
        server_address_box->setEnabled(!no_address_box->isChecked());
        service_password_field->setEnabled(client_address() == client_high);
        // The meter is the only device that uses the client, address and password fields, so it
        // leaves before the common part below disables them.
        return;
    case DEVICE_DISPLAY:
    case DEVICE_MODEM_BOARD:
        serial_chooser->setEnabled(true);
        // Moves the selection off a chooser that is about to be disabled, since connection_type()
        // reads the checked state and not whether a chooser is enabled.
        serial_chooser->set_checked(true);
        usb_modem_chooser->setEnabled(false);
        server_chooser->setEnabled(false);
        // A display is reached over serial only; the modem board can also be reached over TCP.
        tcp_chooser->setEnabled(device == DEVICE_MODEM_BOARD);
        break;
    case DEVICE_LUMO_MODULE:
        serial_chooser->setEnabled(false);
        usb_modem_chooser->setEnabled(false);
        tcp_chooser->setEnabled(false);
        server_chooser->setEnabled(true);
        server_chooser->set_checked(true);
        break;
    default:
        return;
    }
    client_combo->setEnabled(false);
    no_address_box->setEnabled(false);
    server_address_box->setEnabled(false);
    password_field->setEnabled(false);
    service_password_field->setEnabled(false);
}

void DeviceConnectorWgt::chkServerNoAddressChanged(int state)
{
    if (state == Qt::Checked) {
        server_address_box->setEnabled(false);
        // "No address" is expressed as address 0, so the old number must not stay behind in the
        // disabled field.
        server_address_box->setValue(0);
    } else if (state == Qt::Unchecked) {
        server_address_box->setEnabled(true);
    }
}

void DeviceConnectorWgt::rbtnConnectionTypeClicked(int id)
{
    // Stays when checkedId() gave -1 because no chooser is checked.
    int type = CONNECTION_NONE;
    switch (id) {
    case ID_SERIAL: type = serial_chooser->type(); break;
    case ID_TCP: type = device_type() == DEVICE_MODEM_BOARD ? CONNECTION_KM470_TCP : CONNECTION_TCP; break;
    case ID_SERVER: type = CONNECTION_NETWORK_SERVER; break;
    case ID_USB_MODEM: type = int(usb_modem_chooser->type()); break;
    default: break;
    }
    emit signal_connection_type_changed(static_cast<CONNECTION_TYPE>(type));
}

// Lets the user type a meter number in the address field: 16364 is kept as an address, while 16365
// and above is replaced by the address computed from it. It runs when editing ends, so a
// half-typed number is not converted.
void DeviceConnectorWgt::calculate_address()
{
    const int value = server_address_box->value();
    if (value >= 16365)
        server_address_box->setValue(hdlc_address_from_meter_number(uint32_t(value)));
}

void DeviceConnectorWgt::filter_for_r_n(QString text)
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (text.isEmpty() || !edit)
        return;
    const int before = text.size();
    text.remove('\n');
    text.remove('\r');
    // setText() emits textChanged again, and the nested call ends at once because nothing is left
    // to remove: "ab\r\n" shrinks from 4 to 2, then stays 2. Unchanged text is not set again,
    // which would move the cursor to the end.
    if (text.size() != before)
        edit->setText(text);
}

void DeviceConnectorWgt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; placing the panel then would undo a move by the user.
    if (parent() || event->spontaneous())
        return;
    place_on_screen();
}

// The panel is application modal, so opening it over another modal window would block that window.
// It opens at once when none is active or the active one is its own child; otherwise it waits
// until that window is hidden or destroyed.
void DeviceConnectorWgt::show_when_free()
{
    QWidget *notice = QApplication::activeModalWidget();
    if (!notice || notice == this || isAncestorOf(notice)) {
        show();
        return;
    }
    // One window is watched at a time. A further one is picked up when notice_closed() calls
    // show_when_free() again.
    if (awaited_notice)
        return;
    awaited_notice = notice;
    notice->installEventFilter(this);
    // Covers a notice deleted without a Hide event reaching the filter.
    connect(notice, &QObject::destroyed, this, [this] { notice_closed(); });
}

void DeviceConnectorWgt::notice_closed()
{
    if (awaited_notice) {
        awaited_notice->removeEventFilter(this);
        // A notice is often hidden first and destroyed later; without this the destruction would
        // count as a second closing.
        disconnect(awaited_notice, &QObject::destroyed, this, nullptr);
    }
    awaited_notice = nullptr;
    // Later, when the notice's own loop has ended; a connection made meanwhile keeps the panel
    // away from its window.
    QTimer::singleShot(0, this, [this] {
        // The state is checked again because it may have changed before the timer ran: another
        // notice awaited, the panel already open, or the button pressed. Going through
        // show_when_free() also waits for a modal window opened meanwhile.
        if (!awaited_notice && !isVisible() && !connect_button->isChecked())
            show_when_free();
    });
}

bool DeviceConnectorWgt::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event is passed on, so the notice still handles its own hiding.
    if (watched == awaited_notice && event->type() == QEvent::Hide)
        notice_closed();
    return QWidget::eventFilter(watched, event);
}

// The panel opens where it first opened (centred on the screen unless placed before), moved
// just far enough to lie wholly inside the screen's free area.
void DeviceConnectorWgt::place_on_screen()
{
    QScreen *screen = nullptr;
    if (!home_set) {
        const QWidget *main = QApplication::activeWindow();
        // The first opening follows the screen of the active window, so the panel appears where
        // the user is working.
        screen = main && main != this ? main->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // A position set before counts; otherwise the centres are aligned. On a free area of 1920
        // x 1040 at the origin, the 630 x 520 panel gets (959, 519) - (314, 259) = (645, 260).
        home = testAttribute(Qt::WA_Moved) ? pos()
                                           : screen->availableGeometry().center() - rect().center();
        home_set = true;
    } else {
        // Later openings go back to the remembered place. If its screen has gone, the primary one
        // is used and the limits below pull the panel onto it; home itself is not changed.
        screen = QGuiApplication::screenAt(home);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
    }
    const QRect free = screen->availableGeometry();
    // The frame's size once the window has one; the client size before that.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // QRect::right() is the last pixel inside, hence the + 1: with a free width of 1920 and an
    // outer width of 630, a home x of 1500 becomes 1290. If the panel is wider than the area, the
    // outer qMax keeps its left edge visible.
    const int x = qMax(free.left(), qMin(home.x(), free.right() + 1 - outer.width()));
    // The same limits vertically: in a free height of 480, a height of 520 would give -40, and
    // qMax returns the top edge, so the title bar stays reachable.
    const int y = qMax(free.top(), qMin(home.y(), free.bottom() + 1 - outer.height()));
    move(x, y);
}

void DeviceConnectorWgt::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape puts the window away without touching the button, so a link or a running attempt
        // goes on. An embedded panel stays visible.
        if (!parent())
            hide();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter starts an attempt, or ends one still in progress, but cannot cut an established
        // link by accident.
        if (!connected)
            connect_button->toggle();
        break;
    default: break;
    }
}
