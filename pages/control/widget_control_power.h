#pragma once

// Load control page: relay state and switching, control mode, power limiter, the five
// disconnect limiters, cover option, relay counter, position-control chain and relay timers.
// The settings page does the exchanges; the page only builds the power limiter commands.

#include "common/types.h"
#include "dlms/request_catalogue.h"
#include "pages/control/scheduler_params.h"

#include <QByteArray>
#include <QWidget>
#include <array>
#include <vector>

// The fifteen limiter boxes: current, voltage, magnetic field, unbalance current,
// temperature; within each the active threshold, time to disable, time to enable.
#define CONTROL_POWER_LIMITERS(X) \
    X(current_active_threshold, Current_active_threshold) \
    X(current_time_to_disable, Current_active_time_to_disable) \
    X(current_time_to_enable, Current_active_time_to_enable) \
    X(voltage_active_threshold, Voltage_active_threshold) \
    X(voltage_time_to_disable, Voltage_time_to_disable) \
    X(voltage_time_to_enable, Voltage_time_to_enable) \
    X(magnetic_active_threshold, Magnetic_active_threshold) \
    X(magnetic_time_to_disable, Magnetic_time_to_disable) \
    X(magnetic_time_to_enable, Magnetic_time_to_enable) \
    X(unbalance_current_active_threshold, Unbalance_current_active_threshold) \
    X(unbalance_current_time_to_disable, Unbalance_current_time_to_disable) \
    X(unbalance_current_time_to_enable, Unbalance_current_time_to_enable) \
    X(temperature_active_threshold, Temperature_active_threshold) \
    X(temperature_time_to_disable, Temperature_time_to_disable) \
    X(temperature_time_to_enable, Temperature_time_to_enable)

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class SchedulersWgt;

class Widget_Control_Power : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Control_Power(QWidget *parent = nullptr);

    // Stored for the settings page; it changes nothing on the page.
    void set_connection_type(CONNECTION_TYPE type) { connection_type_ = type; }
    CONNECTION_TYPE connection_type() const { return connection_type_; }
    // The power limiter, the relay timers and the position-control chain are commands of the
    // maker's protocol: on another maker's meter they are marked and stay off.
    void set_meter_detected(bool detected);
    bool meter_detected() const { return meter_detected_; }

    void set_version_communication_soft(Version_Communication_Soft v);
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_version_spodes(Version_Communication_Soft v);
    Version_Communication_Soft version_spodes() const { return version_spodes_; }
    void set_inputs_enabled(bool on);
    bool inputs_enabled() const { return inputs_enabled_; }
    // Before a read of the group: every value the read may fill says it was not read, and the
    // buttons that would act on an unread state or mode stay off until it comes.
    void clear_read_values();
    bool relay_state_read() const { return state_read_; }
    void update_disable_relay_button();

    // 1 on, 0 off, 2 off with manual switch-on allowed; other values change nothing.
    void set_relay_state(int state);
    QString relay_state_text() const;
    // The meter's control mode code: 0 to 7, and 129 to 134 for buttons 8 to 13.
    void set_relay_work_mode(uint8_t code);
    int relay_work_mode() const;

    void set_max_power(int value);
    int max_power() const;
    void set_period_calc_power(int value);
    int period_calc_power() const;
    void set_time_for_enable(int value);
    int time_for_enable() const;

#define CONTROL_POWER_ACCESSORS(name, signal_name) \
    void set_##name(int value); \
    int name() const;
    CONTROL_POWER_LIMITERS(CONTROL_POWER_ACCESSORS)
#undef CONTROL_POWER_ACCESSORS

    // The meter has no such limiter (index in the order of CONTROL_POWER_LIMITERS), or no
    // object of the cover option: the value says not read and its write stays off until the
    // next read, whatever is entered.
    void set_limiter_missing(int limiter);
    void set_terminal_block_missing();

    void set_terminal_block_mode(int option);
    int terminal_block_mode() const;
    void set_chain_relay_control(int value);
    int chain_relay_control() const;
    void set_relay_operation_counter(uint16_t count);

    // A record with index 0 to 3 goes to timer box 1 to 4; schedulers() numbers them 1 to 4.
    void set_scheduler(const SchedulerParams &params);
    std::vector<SchedulerParams> schedulers() const;
    std::vector<SchedulerParams> changed_schedulers() const;

signals:
    void signal_write_data_(Info_Requesting_Data info, QByteArray data);
    void signal_enable_relay();
    void signal_disable_relay();
    void signal_write_relay_work_mode();
    void sgn_write_shedulers();
    void sgn_write_chain_relay_control();
#define CONTROL_POWER_SIGNAL(name, signal_name) void Write##signal_name();
    CONTROL_POWER_LIMITERS(CONTROL_POWER_SIGNAL)
#undef CONTROL_POWER_SIGNAL
    void WriteTerminalBlockparams();

public slots:
    void btnWriteMaxPowerClicked();
    void btnWritePeriodCalcPowerClicked();
    void btnWriteTimeForEnableClicked();
    void rb_modes_clicked(int id);

private:
    enum Limiter {
#define CONTROL_POWER_ENUM(name, signal_name) LIMITER_##name,
        CONTROL_POWER_LIMITERS(CONTROL_POWER_ENUM)
#undef CONTROL_POWER_ENUM
        LIMITER_COUNT
    };

    bool relay_permission_gate() const;
    bool extended_mode_gate() const;
    QGroupBox *build_limiter_group();
    // The write buttons follow the enabled state and whether their values were read or entered.
    void update_write_buttons();

    Version_Communication_Soft version_;
    Version_Communication_Soft lower_permission_version_{5, 8};
    Version_Communication_Soft upper_permission_version_{6, 1};
    Version_Communication_Soft version_spodes_{-1, 0};
    CONNECTION_TYPE connection_type_ = CONNECTION_NONE;
    bool meter_detected_ = false;
    bool inputs_enabled_ = true;
    bool state_read_ = true;
    bool mode_known_ = true;
    bool terminal_block_missing_ = false;

    QLabel *relay_state_label = nullptr;
    QPushButton *btn_disable_relay = nullptr;
    QPushButton *btn_enable_relay = nullptr;
    QPushButton *btn_write_mode = nullptr;
    QGroupBox *mode_group = nullptr;
    QButtonGroup *modes = nullptr;
    std::array<QRadioButton *, 14> mode_buttons{};
    QTextEdit *mode_description = nullptr;
    QGroupBox *power_group = nullptr;
    std::array<QSpinBox *, 3> power_spins{};
    std::array<QPushButton *, 3> power_buttons{};
    QGroupBox *limiter_group = nullptr;
    std::array<QSpinBox *, LIMITER_COUNT> limiter_spins{};
    std::array<QPushButton *, LIMITER_COUNT> limiter_buttons{};
    QGroupBox *terminal_group = nullptr;
    QComboBox *terminal_block = nullptr;
    QPushButton *btn_terminal = nullptr;
    QLabel *counter_label = nullptr;
    QLineEdit *counter = nullptr;
    QLabel *chain_label = nullptr;
    QComboBox *chain = nullptr;
    QPushButton *btn_write_chain = nullptr;
    SchedulersWgt *timers = nullptr;
};
