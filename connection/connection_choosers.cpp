/*
 * Builds the connection choosers for a serial port, TCP, a network server and a USB modem, each a
 * radio button with its settings underneath. The choosers mostly pass values to and from the
 * widgets they hold, with combos storing the numeric code as item data. Two of them also react to
 * their type combo: the serial one fixes or frees the line settings, and the modem one switches a
 * page. Every constructor sets the type_connection property to a connection type.
 */
#include "connection/connection_choosers.h"

#include "common/combo_box.h"
#include "connection/baudrate_chooser_wgt.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/ip_params_connection_wgt.h"
#include "connection/meter_number_wgt.h"
#include "connection/panel_style.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QStackedWidget>
#include <QVBoxLayout>

// --- RadioBtnSerial ---

RadioBtnSerial::RadioBtnSerial(QWidget *parent)
    : RadioBtnSpoiler(tr("Последовательный порт"), parent),
      port_list(new ComPortViewerWgt),
      baudrate_chooser(new BaudrateChooserWgt),
      adapter_combo(new QComboBox),
      stop_bits_combo(new QComboBox),
      parity_combo(new QComboBox)
{
    // Matches the first adapter item, which a new combo selects. type() reads the combo itself and
    // so follows later choices.
    setProperty("type_connection", int(CONNECTION_OPTICAL));

    adapter_combo->addItem(tr("Оптический порт"), int(CONNECTION_OPTICAL));
    adapter_combo->addItem(tr("Прочие"), int(CONNECTION_SERIAL_OTHER));
    // The data is the QSerialPort enumerator, not the count shown: 1.5 stop bits is stored as 3,
    // so set_stop_bits(3) selects "1.5" and set_stop_bits(2) selects "2". The parity items work
    // the same way, with EvenParity stored as 2.
    stop_bits_combo->addItem(tr("1"), int(QSerialPort::OneStop));
    stop_bits_combo->addItem(tr("1.5"), int(QSerialPort::OneAndHalfStop));
    stop_bits_combo->addItem(tr("2"), int(QSerialPort::TwoStop));
    parity_combo->addItem(tr("NoParity"), int(QSerialPort::NoParity));
    parity_combo->addItem(tr("EvenParity"), int(QSerialPort::EvenParity));
    parity_combo->addItem(tr("OddParity"), int(QSerialPort::OddParity));
    parity_combo->addItem(tr("SpaceParity"), int(QSerialPort::SpaceParity));
    parity_combo->addItem(tr("MarkParity"), int(QSerialPort::MarkParity));

    auto *content = new QVBoxLayout;
    auto *adapter_row = new QFormLayout;
    adapter_row->addRow(tr("Тип адаптера:"), adapter_combo);
    content->addLayout(adapter_row);
    content->addWidget(port_list);
    auto *line_row = new QHBoxLayout;
    line_row->addWidget(new QLabel(tr("Стоп биты:")));
    line_row->addWidget(stop_bits_combo);
    line_row->addWidget(new QLabel(tr("Бит чётности:")));
    line_row->addWidget(parity_combo);
    line_row->addWidget(baudrate_chooser);
    content->addLayout(line_row);
    content->addStretch();
    set_content_layout(content);

    connect(adapter_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RadioBtnSerial::serial_type_changed);
    // The first item became current before the connection above existed, so the slot is run once
    // by hand. It replaces the rate chooser's initial 115200 with 9600 and locks the line
    // settings.
    serial_type_changed(adapter_combo->currentIndex());
}

int RadioBtnSerial::type() const
{
    return adapter_combo->currentData().toInt();
}

void RadioBtnSerial::set_type(int type)
{
    // When restoring saved settings, set the type before the rate, stop bits and parity: a change
    // to the optical port overwrites all three.
    select_by_data(adapter_combo, type);
}

quint16 RadioBtnSerial::stop_bits() const
{
    // Returns the QSerialPort enumerator, so 3 means one and a half stop bits.
    return static_cast<quint16>(stop_bits_combo->currentData().toUInt());
}

void RadioBtnSerial::set_stop_bits(quint16 stop_bits)
{
    select_by_data(stop_bits_combo, int(stop_bits));
}

quint16 RadioBtnSerial::parity() const
{
    return static_cast<quint16>(parity_combo->currentData().toUInt());
}

void RadioBtnSerial::set_parity(quint16 parity)
{
    select_by_data(parity_combo, int(parity));
}

uint RadioBtnSerial::baudrate() const
{
    return baudrate_chooser->baudrate();
}

void RadioBtnSerial::set_baudrate(uint rate)
{
    baudrate_chooser->set_baudrate(rate);
}

QString RadioBtnSerial::port_name() const
{
    return port_list->current_port_name();
}

void RadioBtnSerial::set_port_name(const QString &name)
{
    port_list->set_current_port_name(name);
}

void RadioBtnSerial::add_new_ports()
{
    // Leaves the listed ports and the current choice in place, unlike update_com_ports, which
    // rebuilds the list.
    port_list->add_new_ports();
}

void RadioBtnSerial::update_com_ports()
{
    port_list->reload_ports();
}

void RadioBtnSerial::serial_type_changed(int index)
{
    // Takes the type from the index passed in, so the call in the constructor and the combo's
    // signal work alike.
    const int type = adapter_combo->itemData(index).toInt();
    if (type == CONNECTION_OPTICAL) {
        // The optical head always runs at 9600 8N1.
        baudrate_chooser->set_baudrate(9600);
        select_by_data(stop_bits_combo, int(QSerialPort::OneStop));
        select_by_data(parity_combo, int(QSerialPort::NoParity));
    }
    // The line settings can be edited for the other adapters only. Switching from optical to those
    // keeps 9600, one stop bit and no parity as the starting values.
    if (type == CONNECTION_OPTICAL || type == CONNECTION_SERIAL_OTHER) {
        const bool editable = type == CONNECTION_SERIAL_OTHER;
        baudrate_chooser->setEnabled(editable);
        stop_bits_combo->setEnabled(editable);
        parity_combo->setEnabled(editable);
    }
}

// --- RadioBtn_TCP ---

RadioBtn_TCP::RadioBtn_TCP(QWidget *parent)
    : RadioBtnSpoiler(tr("TCP"), parent), ip_params(new IP_ParamsConnectionWgt)
{
    setProperty("type_connection", int(CONNECTION_TCP));
    // The loopback address and this port are only starting values, shown until set_ip and set_port
    // replace them.
    ip_params->set_ip("127.0.0.1");
    ip_params->set_port(10022);

    auto *content = new QVBoxLayout;
    content->addWidget(ip_params);
    content->addStretch();
    set_content_layout(content);
}

QString RadioBtn_TCP::ip() const
{
    // set_ip stores the text as given and the clean-up happens on reading, so the address returned
    // can differ from the one set.
    return strip_ip_leading_zeros(ip_params->ip());
}

quint16 RadioBtn_TCP::port() const
{
    return ip_params->port();
}

void RadioBtn_TCP::set_ip(const QString &ip)
{
    ip_params->set_ip(ip);
}

void RadioBtn_TCP::set_port(quint16 port)
{
    ip_params->set_port(port);
}

// --- RadioBtnServerLumo ---

RadioBtnServerLumo::RadioBtnServerLumo(QWidget *parent)
    : RadioBtnSpoiler(tr("Сервер Lumo"), parent), meter_number_editor(new MeterNumberWgt)
{
    setProperty("type_connection", int(CONNECTION_NETWORK_SERVER));
    auto *content = new QVBoxLayout;
    content->addWidget(meter_number_editor);
    content->addStretch();
    set_content_layout(content);
}

int RadioBtnServerLumo::meter_number() const
{
    return meter_number_editor->value();
}

void RadioBtnServerLumo::set_meter_number(int number)
{
    meter_number_editor->set_value(number);
}

void RadioBtnServerLumo::set_title(const QString &title)
{
    // Changes the caption only; the type_connection property stays as it was.
    radio_button()->setText(title);
}

// --- RadioBtnUSB_Modem ---

namespace {
// Stack pages under the port list.
enum UsbModemPage { PAGE_METER_NUMBER = 0, PAGE_BAUDRATE = 1, PAGE_SCAN = 2, PAGE_METER_LIST = 3 };
}

RadioBtnUSB_Modem::RadioBtnUSB_Modem(QWidget *parent)
    : RadioBtnSpoiler(tr("USB-модем"), parent),
      type_combo(new QComboBox),
      port_list(new ComPortViewerWgt),
      pages(new QStackedWidget),
      baudrate_chooser(new BaudrateChooserWgt),
      meter_number_editor(new MeterNumberWgt),
      scan_button(new QPushButton(tr("Поиск счетчиков"))),
      configurator_button(new QPushButton(tr("Конфигратор списка счетчиков")))
{
    setProperty("type_connection", int(CONNECTION_VAVOZ4_TYPE2));

    set_panel_font(type_combo);
    type_combo->setFixedHeight(25);
    // Filled before the signal is connected below, so building the chooser emits no
    // signal_connection_type_changed.
    type_combo->addItem(tr("Lumov5"), int(CONNECTION_LUMOV5));
    type_combo->addItem(tr("Vavoz4 тип1"), int(CONNECTION_VAVOZ4_TYPE1));
    type_combo->addItem(tr("Vavoz4 тип2"), int(CONNECTION_VAVOZ4_TYPE2));
    type_combo->addItem(tr("Vavoz4 тип2 группа"), int(CONNECTION_VAVOZ4_TYPE2_GROUP));

    // A stacked widget numbers its pages in the order they are added, so these four calls must
    // keep the order of UsbModemPage: meter number 0, baud rate 1, scan 2, meter list 3.
    pages->addWidget(meter_number_editor);
    pages->addWidget(baudrate_chooser);
    pages->addWidget(scan_button);
    pages->addWidget(configurator_button);
    // The first type in the combo uses the scan page, and the slot that picks pages has not run
    // yet, so the page is chosen here.
    pages->setCurrentIndex(PAGE_SCAN);

    auto *content = new QVBoxLayout;
    content->addWidget(type_combo);
    content->addWidget(port_list);
    content->addWidget(pages);
    content->addStretch();
    set_content_layout(content);

    connect(type_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RadioBtnUSB_Modem::cmbUSBType_changed);
    // The buttons do no work themselves: a click is passed on through this chooser's own members.
    connect(scan_button, &QPushButton::clicked, this, &RadioBtnUSB_Modem::show_scan_meter);
    connect(configurator_button, &QPushButton::clicked, this,
            &RadioBtnUSB_Modem::show_meter_configurator);
    // Without this a combo disabled while the chooser was unchecked stayed disabled after the
    // user checked the chooser.
    connect(radio_button(), &QRadioButton::toggled, this,
            &RadioBtnUSB_Modem::update_type_combo_enabled);
}

uint RadioBtnUSB_Modem::type() const
{
    return type_combo->currentData().toUInt();
}

void RadioBtnUSB_Modem::set_type(int type)
{
    const int index = type_combo->findData(type);
    // A type the combo does not offer changes nothing: the property, the page and the selection
    // stay, and no signal goes out.
    if (index < 0)
        return;
    // Set before the combo changes, so whoever handles signal_connection_type_changed already
    // finds the new value in the property.
    setProperty("type_connection", type);
    // Selecting the index that is already current emits nothing from the combo, so the other
    // branch calls the slot directly. Either way an accepted type updates the page and sends
    // signal_connection_type_changed once.
    if (index != type_combo->currentIndex())
        type_combo->setCurrentIndex(index); // runs cmbUSBType_changed
    else
        cmbUSBType_changed();
}

int RadioBtnUSB_Modem::meter_number() const
{
    return meter_number_editor->value();
}

void RadioBtnUSB_Modem::set_meter_number(int number)
{
    meter_number_editor->set_value(number);
}

QString RadioBtnUSB_Modem::port_name() const
{
    return port_list->current_port_name();
}

void RadioBtnUSB_Modem::add_new_ports()
{
    port_list->add_new_ports();
}

void RadioBtnUSB_Modem::update_type_combo_enabled()
{
    // Both conditions are read at the moment of the call. A widget disabled explicitly stays so
    // when its parent is enabled again, so enabling the chooser takes another call to free the
    // combo.
    type_combo->setEnabled(is_checked() && isEnabled());
}

void RadioBtnUSB_Modem::cmbUSBType_changed()
{
    const int type = type_combo->currentData().toInt();
    pages->show();
    // Each type shows the one control it needs; for example, type 1 gets the baud rate and type 2
    // the meter number. A type without a case leaves the current page.
    switch (type) {
    case CONNECTION_LUMOV5: pages->setCurrentIndex(PAGE_SCAN); break;
    case CONNECTION_VAVOZ4_TYPE1: pages->setCurrentIndex(PAGE_BAUDRATE); break;
    case CONNECTION_VAVOZ4_TYPE2: pages->setCurrentIndex(PAGE_METER_NUMBER); break;
    case CONNECTION_VAVOZ4_TYPE2_GROUP: pages->setCurrentIndex(PAGE_METER_LIST); break;
    default: break;
    }
    // Sent after the page switch, so a receiver finds the chooser already showing the page for the
    // new type.
    emit signal_connection_type_changed(static_cast<CONNECTION_TYPE>(type));
}
