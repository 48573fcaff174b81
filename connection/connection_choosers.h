#pragma once

// The four connection-type choosers of the connection panel.

#include "common/types.h"
#include "connection/radio_btn_spoiler.h"

class BaudrateChooserWgt;
class ComPortViewerWgt;
class IP_ParamsConnectionWgt;
class MeterNumberWgt;
class QComboBox;
class QPushButton;
class QStackedWidget;

// Optical or other serial adapter: port, stop bits, parity and baud rate.
class RadioBtnSerial : public RadioBtnSpoiler
{
    Q_OBJECT
public:
    explicit RadioBtnSerial(QWidget *parent = nullptr);

    // Setters select the item with that data and keep the choice when there is none.
    int type() const;
    void set_type(int type);
    quint16 stop_bits() const;
    void set_stop_bits(quint16 stop_bits);
    quint16 parity() const;
    void set_parity(quint16 parity);
    uint baudrate() const;
    void set_baudrate(uint rate);
    QString port_name() const;
    void set_port_name(const QString &name);
    void add_new_ports();

public slots:
    void update_com_ports();
    void serial_type_changed(int index);

private:
    ComPortViewerWgt *port_list;
    BaudrateChooserWgt *baudrate_chooser;
    QComboBox *adapter_combo;
    QComboBox *stop_bits_combo;
    QComboBox *parity_combo;
};

class RadioBtn_TCP : public RadioBtnSpoiler
{
    Q_OBJECT
public:
    explicit RadioBtn_TCP(QWidget *parent = nullptr);

    // The address with the leading zeros of each part stripped.
    QString ip() const;
    quint16 port() const;
    void set_ip(const QString &ip);
    void set_port(quint16 port);

private:
    IP_ParamsConnectionWgt *ip_params;
};

class RadioBtnServerLumo : public RadioBtnSpoiler
{
    Q_OBJECT
public:
    explicit RadioBtnServerLumo(QWidget *parent = nullptr);

    int meter_number() const;
    void set_meter_number(int number);
    void set_title(const QString &title);

private:
    MeterNumberWgt *meter_number_editor;
};

// USB radio modems v4 and v5; the page under the port list follows the modem type.
class RadioBtnUSB_Modem : public RadioBtnSpoiler
{
    Q_OBJECT
public:
    explicit RadioBtnUSB_Modem(QWidget *parent = nullptr);

    uint type() const;
    void set_type(int type);
    int meter_number() const;
    void set_meter_number(int number);
    QString port_name() const;
    void add_new_ports();
    // The type combo is usable only while this chooser is checked and enabled.
    void update_type_combo_enabled();

signals:
    void signal_connection_type_changed(CONNECTION_TYPE type);
    void show_scan_meter();
    void show_meter_configurator();

public slots:
    void cmbUSBType_changed();

private:
    QComboBox *type_combo;
    ComPortViewerWgt *port_list;
    QStackedWidget *pages;
    BaudrateChooserWgt *baudrate_chooser;
    MeterNumberWgt *meter_number_editor;
    QPushButton *scan_button;
    QPushButton *configurator_button;
};
