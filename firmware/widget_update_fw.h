#pragma once

// The firmware update page: the meter's firmware tab (mode 0) and the radio module's firmware
// page (mode 3). It chooses the image, drives the update conversation, shows the log and the
// progress, locks the other tabs while it works, resumes after a reconnect and stops on a
// second missing answer.

#include "common/types.h"
#include "dlms/request_catalogue.h"
#include "firmware/fw_types.h"
#include "firmware/fw_update_conversation.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;

class widget_update_fw : public QWidget
{
    Q_OBJECT

public:
    static constexpr int delayed_start_default_ms = 4000;
    static constexpr int timeout_disconnect_ms = 100;

    explicit widget_update_fw(int mode, QWidget *parent = nullptr);
    ~widget_update_fw() override;

    bool is_firmwaring() const { return conv.in_flight(); }
    // Continues the update after the reconnect it asked for.
    void proceed_firmwaring();
    void set_last_path_update_fw_file(const QString &folder) { last_folder = folder; }
    void set_tab_index(int index) { tab_index = index; }
    // The check-word constant of bootloader headers (a setting without default).
    void set_bootloader_constant(std::optional<uint16_t> constant) { conv.set_bootloader_constant(constant); }

    // Waits, settable so that tests need not wait for them.
    void set_delayed_start_interval_ms(int ms) { tmr_delayed_start.setInterval(ms); }
    void set_restart_wait_ms(int ms) { restart_wait_ms = ms; }

    // Read-only views for the main window and the tests.
    Firmware_Target target() const;
    const FwUpdateConversation &conversation() const { return conv; }
    int no_answer_count() const { return no_answers; }
    bool offered_update() const { return offered; }
    QString last_path_update_fw_file() const { return last_folder; }
    const Version_Communication_Soft &version() const { return version_soft; }
    Meter_Phase_Build_Types phase_and_build() const { return phase_build; }
    bool meter_detected() const { return is_orvenn_meter; }
    uint32_t meter_number() const { return meter_sn; }
    bool delayed_start_active() const { return tmr_delayed_start.isActive(); }

signals:
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_write_data_to_tavro4_pseudo_hdlc(QByteArray data);
    void signal_disconnect();
    void signal_disable_tab_kn(bool disable, int tab_index);
    void signal_connect_socket();
    void signal_disconnect_socket();
    void signal_reconnect(bool connect);
    void signal_stop_keep_alive();
    // An update ended without a restart: the link is kept alive again.
    void signal_start_keep_alive();
    void send_text_to_statusbar(QString text);
    // The window's progress bar follows a running update with the status text.
    void signal_progress_bar_value_changed(int value);
    void signal_timer_disconnect_start(int timeout_msec);
    void last_path_update_fw_file_changed(QString folder);

public slots:
    void data_from_meter_recieved(QVariant data);
    void data_from_meter_recieved_byte_array(QByteArray data);
    void slot_read_empty_data_tavro4();
    void slot_disconnect();
    void slot_stop_reading();
    void set_version_communication_soft_raw(QByteArray ver_raw);
    void set_crc_bootloader(QByteArray crc);
    void update_fw_emmidiatley(QString fname_wf, bool is_user_agreed);
    void update_fw_differencial(QString fname_old_fw, QString fname_new_fw, bool is_user_agreed);
    void set_using_service_password_update_fw(bool is_use);
    void set_using_service_password_update_fw_rarer_measurer(bool is_use);
    void set_phase_and_build_type_meter(Meter_Phase_Build_Types meter);
    void no_answer_from_meter();
    // The radio module's silence: it has no reconnect, so the update ends at once.
    void no_answer_from_module();
    void set_meter_detected(bool is_orvenn_meter);
    void set_meter_number(QByteArray sn);
    void packet_delivered_to_device_via_lumo(uint modem_id, QByteArray payload, QString dl_tag);
    void btn_file_fw_update_clicked();
    void btn_bootloader_update_clicked();
    void tmr_delayed_start_update_timeout();

private:
    void build_form();
    void wire_conversation();
    void start_update();
    void answer(const QByteArray &bytes);
    void enable_controls(bool enable);
    // The window's status line names the update in flight and its progress.
    void show_status(int percent);
    void add_log_line(const QString &text, bool error = false);
    void log_update_required();
    bool bootloader_needed() const;
    void reconnect_box_then_disconnect(int wait_ms);
    void update_failed(const QString &box_text);
    // A start the user (or an offer) asked for: earlier refusals no longer count.
    void start_new_update();
    // The link ended an update the device had not confirmed: said where the user reads it
    // while the firmware tab is off, with the point it reached.
    void tell_cut_update();

    QTextBrowser *textBrowser_log = nullptr;
    QLabel *lblChooseControllerType = nullptr;
    QComboBox *cmbChooseFwType = nullptr;
    QPushButton *pushButton_file_fw_update = nullptr;
    QPushButton *btnBootloader = nullptr;
    QPushButton *pushButton_auto_update = nullptr;
    QCheckBox *chkUseTalmirfix = nullptr;
    QProgressBar *progressBar = nullptr;

    FwUpdateConversation conv;
    QTimer tmr_delayed_start;
    int restart_wait_ms = FwUpdateConversation::radio_module_restart_wait_ms;

    uint16_t no_answers = 0;
    QByteArray version_text;
    Version_Communication_Soft version_soft;
    QByteArray crc_bootloader;
    bool offered = false;
    QString current_path;
    bool fw_permission = false;
    bool chip_permission = false;
    Meter_Phase_Build_Types phase_build;
    bool is_orvenn_meter = false;
    QString last_folder;
    uint32_t meter_sn = 0;
    int tab_index = -1;
    bool keep_alive_stopped = false; // by the running update
    int disconnects = 0; // links closed under the page
    int progress_reached = 0; // of the update in flight
    bool confirmed = false; // the device took the update and restarts
};
