#pragma once

// Page of the Lumo radio module on a meter's RS-485 line, reached through the network server.
// It sends the module's own commands, one at a time from a queue, and reads each reply as the
// answer to the head of the queue. A write sends only what differs from the last read and
// ends with a reboot of the module when the settings need one.

#include "modules/lumo_module_commands.h"

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QWidget>

class BaudrateChooserWgt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LumoModuleWgt : public QWidget
{
    Q_OBJECT
public:
    explicit LumoModuleWgt(QWidget *parent = nullptr);

    bool is_busy() const { return !requests.isEmpty(); }
    bool is_reboot_pending() const { return reboot_pending; }
    bool is_write_pending() const { return write_pending; }
    // A write or the reboot after it is under way: the window asks before it closes.
    bool is_write_running() const { return !requests.isEmpty() && !reading; }
    QString running_write_name() const;
    // The window closes on the user's word: nothing more of the write, nor the reboot, goes out.
    void end_write_cut();

signals:
    void send_data(QByteArray request);
    void progress_changed(int progress);
    void set_text_info(QString text);
    void signal_disable_tab(bool disable, int tab_num_index_not_disable);

public slots:
    void data_recieved(QByteArray data);
    void module_disconnected();
    // The module left the command on the wire unanswered: the exchange ends, told.
    void no_answer_from_module();
    void read_all();
    void write_all();
    void work_mode_changed(int item_index);

    // One setting each; nothing calls them yet.
    void write_work_mode();
    void write_meter_password();
    void write_meter_address();
    void write_rs485_settings();
    void write_enable_module_parameters();
    void write_attempts_count_send_day_profile();

private:
    friend class TestLumoModulePage;

    QByteArray work_mode_frame() const;
    QByteArray meter_password_frame() const;
    QByteArray meter_address_frame() const;
    QByteArray rs485_settings_frame() const;
    QByteArray module_flags_frame() const;
    QByteArray attempts_frame() const;

    void queue(int command, const QByteArray &frame);
    void queue_read(int command) { queue(command, lumo_module_commands.value(command)); }
    void start_exchange();
    // Queues one write; the exchange then ends with the message, and with a reboot if asked.
    void start_single_write(int command, const QByteArray &frame, bool reboot);
    void advance();
    bool check_password();
    void apply_reply(int command, const QByteArray &data);
    // Before a read: every value says it was not read, and none counts as the module's.
    void clear_read_values();
    // Held: read from the module or entered by the user.
    bool rs485_held() const;
    bool flags_held() const;
    void update_write_button();

    QLabel *module_number_label = nullptr;
    QLabel *firmware_version_label = nullptr;
    QLineEdit *password_edit = nullptr;
    QString read_password;
    QSpinBox *address_spin = nullptr;
    int read_address = 0;
    QComboBox *stop_bits_combo = nullptr;
    int read_stop_bits = 0;
    QComboBox *parity_combo = nullptr;
    int read_parity = 0;
    BaudrateChooserWgt *baudrate_chooser = nullptr;
    int read_baud_code = 0;
    QCheckBox *time_sync_check = nullptr;
    bool read_time_sync = false;
    bool flags_read = true;
    QComboBox *work_mode_combo = nullptr;
    int read_work_mode = 0;
    QComboBox *table_read_mode_combo = nullptr;
    int read_table_read_mode = 0;
    QSpinBox *attempts_spin = nullptr;
    int read_attempts = 0;
    QPushButton *read_button = nullptr;
    QPushButton *write_button = nullptr;
    QQueue<LumoModuleRequest> requests;
    int progress_step = 0;
    int progress = 0;
    bool write_pending = false;
    bool reboot_pending = false;
    bool reading = false;
    // "Записать" pressed during a read: the request on the wire is answered, the read ends
    // there (the tabs come back) and the write follows.
    bool write_after_read = false;
};
