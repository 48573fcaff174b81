#pragma once

// The modem board page: reads, writes and resets the board's settings, and shows its firmware
// version, frequency range, serial number and connection data. Over a serial port it speaks AT
// text (km470_wgt_serial.cpp), over TCP the board's framed protocol; either way one request is
// in flight and the board's answer to it sends the next.

#include "modem/firmware_km470_serial_updater.h"
#include "modem/km470_tcp_protocol.h"
#include "modem/km470_types.h"
#include "modem/zul_update_control.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QWidget>
#include <deque>

class KM470FieldsWgt;
class QLabel;
class QPushButton;
class ZUL_Info;

class KM470Wgt : public QWidget
{
    Q_OBJECT
public:
    // The wait for the board's answer to a settings request or command (TCP or serial), as the
    // TCP update's.
    static constexpr int default_answer_timeout_ms = 10000;

    explicit KM470Wgt(QWidget *parent = nullptr);

    void set_tcp_mode(bool tcp);
    void set_answer_timeout(int ms);
    bool waits_for_answer() const;
    void set_offer_fw_update(bool offer) { fw_control->set_offer_fw_update(offer); }

    void parse_firmware_version(const QString &text);
    void update_fw_button_state();
    void clear_page();

    KM470FieldsWgt *fields_wgt() const { return fields; }
    ZUL_Info *info_wgt() const { return info; }
    tcp_zul1::KM470_TCP_Protocol *tcp_protocol() const { return protocol; }
    QLabel *version_label() const { return version_text; }
    QLabel *frequency_range_label() const { return frequency_range_text; }
    QLabel *serial_number_label() const { return serial_number_text; }
    QPushButton *write_button() const { return btn_write; }
    QPushButton *reset_button() const { return btn_reset; }
    QPushButton *read_button() const { return btn_read; }
    Version_Communication_Soft firmware_version() const { return version; }
    int firmware_generation() const { return fw_generation; }
    bool is_writing() const { return writing; }
    // What the running write is, for the window's question before a close; empty when none.
    QString running_write_name() const;
    // The window closes on the user's word: nothing more of the write goes to the board.
    void end_write_cut();
    // The window's stop: nothing more of the write goes to the board, and one box says what it
    // took.
    void stop_write();
    bool is_updating() const { return fw_control->updating(); }
    // The same for a firmware update: its updater sends nothing more and reports nothing.
    void end_update_cut();
    bool is_tcp_mode() const { return tcp_mode; }
    bool is_connected() const { return connected; }
    std::deque<int> pending_tcp_requests() const { return tcp_queue; }
    QList<int> pending_serial_keys() const;
    Firmware_KM470_Updater *serial_firmware_updater() { return &serial_updater; }
    Zul_Update_Control *firmware_control() const { return fw_control; }

signals:
    void request_km470_data(QByteArray request);
    void progress_changed(int progress);
    void disconnect_from_km470();
    void clear_fw_update_log();
    void add_text_to_log_update(QString text);
    void sgn_enable_update_fw_button(bool enable);
    void ZUL_firmwaring_start_stop(bool is_fw_start);
    void start_zul_fw_update_on_user_answer(QString fname_wf);
    // How the last write ended, for the window's status line.
    void signal_write_status(const QString &text);

public slots:
    void data_from_km470_read(QByteArray data);
    void km470_disconnected();
    // The user is ending the link: a write it cuts is said to be cut by the user.
    void user_disconnecting();
    void km470_connected();
    void read_km470_info();
    void set_zul_number(uint32_t zul_num);
    void set_frequency_range(FrequencyRangeCountry range);
    void btn_write_clicked();
    void btn_reset_to_default_clicked();
    void set_device_info(tcp_zul1::CDeviceInfo dev_info);
    void set_sim_settings(KM470_TCP_Requests sim, QString apn, QString login, QString password,
                          SIM_Authorization_Type auth_type, Mobile_Network_Types_for_4G_2G_Lumo network_type);
    void set_lumo_params(Lumo_Parameters params);
    void set_zul_module_state(ZUL_Module_State st);
    // Firmware: a file chosen on the firmware tab, the updaters' result, and one piece of the
    // serial updater's data for the board.
    void update_fw_file_choosed(QString file_path);
    void firmwaring_complete(bool ok, int error_code);
    void write_data_to_km470_on_update_fw_via_serial(QByteArray data);

private:
    // TCP exchange.
    void queue_tcp_reads();
    void clear_tcp_queue();
    void send_tcp_read_request();
    void read_info_tcp();
    void tcp_reply_handled(bool good, int result);
    void tcp_read_step();
    void tcp_write_step(bool good, int result);
    // Sends one settings request over TCP and waits for its answer.
    void send_tcp(int code, const QByteArray &data = QByteArray());
    // The board left the request unanswered: the read or the write ends, told.
    void tcp_answer_missing();
    // The data of the three write requests, all built before any is sent; false (after the
    // box) when the form has no heartbeat period.
    bool build_tcp_write_data();

    // Serial exchange.
    void queue_serial_reads();
    void clear_serial_queue();
    void read_info();
    void next_serial_request();
    void handle_serial_reply(const QByteArray &data);
    // The board left a settings command unanswered: the read, write or reset ends, told.
    void serial_answer_missing();
    void queue_serial_write();
    void append_version_bound_reads();
    void log_exchange(const QByteArray &bytes, const QString &label) const;

    // Texts about to be written: one holding a control character would end the board's AT
    // line early or change the meaning of what follows, and one outside Windows-1251 would be
    // stored garbled; the box names the field.
    bool refuse_unwritable_texts();
    void connect_firmware_update();
    void stop_updaters();
    // The names of the settings the queued write sends, in order.
    QStringList serial_write_plan() const;
    // The write flag and the buttons a running write turns off.
    void set_writing(bool on);
    void start_write(const QStringList &plan);
    void finish_write(const QString &status);
    // Ends a write cut short and says, once, why and how far it went.
    void cut_write(const QString &cause);

    std::deque<QPair<int, QByteArray>> serial_queue;
    std::deque<int> tcp_queue;
    QTimer *answer_timer;
    QMap<int, QByteArray> tcp_write_data;
    QLabel *version_text;
    QLabel *frequency_range_text;
    QLabel *serial_number_text;
    KM470FieldsWgt *fields;
    QPushButton *btn_write;
    QPushButton *btn_reset;
    QPushButton *btn_read;
    bool read_by_button = false;
    bool writing = false;
    bool resetting = false;
    bool cut_by_user = false; // the running write is being cut by the user's disconnect
    QStringList write_plan; // what the running write sends, by name
    Version_Communication_Soft version;
    ZUL_Info *info;
    tcp_zul1::KM470_TCP_Protocol *protocol;
    bool tcp_mode = false;
    int fw_generation = 1;
    bool connected = false;
    // The firmware offer and the update's start and end (offer option, update flags).
    Zul_Update_Control *fw_control;
    Firmware_KM470_Updater serial_updater;
};
