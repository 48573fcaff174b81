#pragma once

// The connection panel: what to reach, how, with which addresses and passwords, and the
// connect/disconnect toggle. It owns no transport; the connection controller reads it.

#include "common/error_password_types.h"
#include "common/types.h"
#include "connection/connection_meter_params.h"

#include <QButtonGroup>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class RadioBtnSerial;
class RadioBtn_TCP;
class RadioBtnServerLumo;
class RadioBtnUSB_Modem;

class DeviceConnectorWgt : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceConnectorWgt(QWidget *parent = nullptr);

    // The configured service passwords, compared in this order; the first match wins.
    static QStringList default_service_passwords();
    void set_service_passwords(const QStringList &passwords);

    int device_type() const;
    // The user's connect is pressed (and not taken back by a disconnect).
    bool is_connect_pressed() const;
    CONNECTION_TYPE connection_type() const;
    uint32_t modem_id() const;
    int client_address() const;
    bool is_no_address() const;
    int server_address() const;
    QString password() const;
    QString service_password() const;
    QString port_name() const;
    // The serial chooser's port, kept with the connection settings.
    QString serial_port_name() const;
    uint baudrate() const;
    quint16 parity() const;
    quint16 stop_bits() const;
    QString tcp_ip() const;
    quint16 tcp_port() const;

    void apply_connection_params(const ConnectionMeterParams &p);
    // Where the panel opens as a window of its own: its first place, kept inside the screen.
    QPoint home_position() const { return home; }
    void set_meter_number(uint32_t number);
    void set_using_service_password(bool on);
    void set_using_service_password2(bool on);
    void set_using_service_password_update_fw(bool on);
    void set_module_device_enabled(bool enabled);
    void add_new_com_ports();
    void refresh_connection_state();
    void show_ip_error();
    // Asked before the user's own press of "disconnect" takes effect; false keeps the
    // connection (the window asks while a firmware update runs). The program's own
    // disconnects are not asked.
    void set_disconnect_guard(std::function<bool()> guard) { disconnect_guard = std::move(guard); }
    // The button is being unchecked by the program (the link ended), not by the user.
    bool is_program_disconnect() const { return program_disconnect; }
    // Shown now, or once the notice open now has closed, and then only while no connection is
    // pressed: the panel, modal itself, never comes up over a notice and takes its buttons away.
    void show_when_free();
    // The red line of the status bar: why the last connection or attempt ended.
    void show_error_line(const QString &text);

public slots:
    void update_com_ports();
    void user_authorized(bool is_authorized);
    void connector_errors_occured(QString error);
    void set_connected(bool is_connected);
    void slot_disconnect();
    void btnConnectToDeviceClicked(bool checked);
    void current_client_addr_changed(int index);
    void device_type_changed(int index);
    void chkServerNoAddressChanged(int state);
    void rbtnConnectionTypeClicked(int id);
    void calculate_address();
    void filter_for_r_n(QString text);

signals:
    void change_main_window(int index);
    void signal_current_client_addr_changed(uint32_t cl_addr);
    void show_meter_configurator();
    void show_scan_meter();
    void connect_to_device(bool checked);
    void signal_error_password(ErrorPasswordTypes et);
    void signal_using_service_password_changed(bool on);
    void signal_using_service_password2_changed(bool on);
    void signal_using_service_password_update_fw_changed(bool on);
    void signal_using_service_password_update_fw_rarer_measurer_changed(bool on);
    void signal_connection_type_changed(CONNECTION_TYPE type);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place_on_screen();
    void notice_closed();

    static constexpr int service_password_count = 4;

    bool check_password();
    bool check_service_password();
    void set_service_flag(int slot, bool on);

    std::array<QString, service_password_count> service_passwords;
    QComboBox *device_combo;
    RadioBtnSerial *serial_chooser;
    RadioBtn_TCP *tcp_chooser;
    RadioBtnUSB_Modem *usb_modem_chooser;
    RadioBtnServerLumo *server_chooser;
    QButtonGroup chooser_group;
    bool connected = false;
    std::array<bool, service_password_count> service_flags{};
    bool hidden_once = false;
    QComboBox *client_combo;
    QPushButton *connect_button;
    std::function<bool()> disconnect_guard;
    bool program_disconnect = false; // the button is unchecked by slot_disconnect
    QStatusBar *status_bar;
    QLabel *title_label;
    QLabel *client_label;
    QLabel *server_label;
    QLabel *address_label;
    QLabel *password_label;
    QLabel *service_password_label;
    QLineEdit *password_field;
    QLineEdit *service_password_field;
    QCheckBox *no_address_box;
    QSpinBox *server_address_box;
    bool authorized = false;
    bool home_set = false;
    QPoint home;
    QPointer<QWidget> awaited_notice; // open when the panel was to be shown
};
