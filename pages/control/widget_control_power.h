#pragma once

// Load control page (relay, power limit, limiter thresholds, relay timers). A shell so far: it
// keeps what the settings page sets and hands it back; its own form comes later.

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

class QLabel;

class Widget_Control_Power : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Control_Power(QWidget *parent = nullptr);

    void set_inputs_enabled(bool enabled);
    bool inputs_enabled() const { return inputs_enabled_; }
    void update_disable_relay_button();
    void set_connection_type(CONNECTION_TYPE type) { connection_type_ = type; }
    CONNECTION_TYPE connection_type() const { return connection_type_; }
    void set_version_communication_soft(Version_Communication_Soft v) { version_ = v; }
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_version_spodes(Version_Communication_Soft v) { version_spodes_ = v; }
    Version_Communication_Soft version_spodes() const { return version_spodes_; }
    void set_meter_detected(bool detected) { meter_detected_ = detected; }
    bool meter_detected() const { return meter_detected_; }

    void set_max_power(int value) { max_power_ = value; }
    int max_power() const { return max_power_; }
    void set_period_calc_power(int value) { period_calc_power_ = value; }
    int period_calc_power() const { return period_calc_power_; }
    void set_time_for_enable(int value) { time_for_enable_ = value; }
    int time_for_enable() const { return time_for_enable_; }

    // 1 on, 0 off, 2 off with manual switch-on allowed; other values change nothing.
    void set_relay_state(int state);
    QString relay_state_text() const;
    void set_relay_work_mode(uint8_t mode) { relay_work_mode_ = mode; }
    int relay_work_mode() const { return relay_work_mode_; }
    void set_relay_operation_counter(uint16_t count) { relay_operation_counter_ = count; }
    int relay_operation_counter() const { return relay_operation_counter_; }

#define CONTROL_POWER_ACCESSORS(name, signal_name) \
    void set_##name(int value) { limiters_[LIMITER_##name] = value; } \
    int name() const { return limiters_[LIMITER_##name]; }
    CONTROL_POWER_LIMITERS(CONTROL_POWER_ACCESSORS)
#undef CONTROL_POWER_ACCESSORS

    void set_terminal_block_mode(int mode) { terminal_block_mode_ = mode; }
    int terminal_block_mode() const { return terminal_block_mode_; }
    void set_chain_relay_control(int value) { chain_relay_control_ = value; }
    int chain_relay_control() const { return chain_relay_control_; }

    // Timer boxes 0 to 3 by the record's index; schedulers() numbers them 1 to 4.
    void set_scheduler(const SchedulerParams &params);
    std::vector<SchedulerParams> schedulers() const;

signals:
    void signal_write_data_(Info_Requesting_Data info, QByteArray command);
    void signal_disable_relay();
    void signal_enable_relay();
    void signal_write_relay_work_mode();
    void sgn_write_shedulers();
    void sgn_write_chain_relay_control();
#define CONTROL_POWER_SIGNAL(name, signal_name) void Write##signal_name();
    CONTROL_POWER_LIMITERS(CONTROL_POWER_SIGNAL)
#undef CONTROL_POWER_SIGNAL
    void WriteTerminalBlockparams();

private:
    enum Limiter {
#define CONTROL_POWER_ENUM(name, signal_name) LIMITER_##name,
        CONTROL_POWER_LIMITERS(CONTROL_POWER_ENUM)
#undef CONTROL_POWER_ENUM
        LIMITER_COUNT
    };

    QLabel *relay_state_label = nullptr;
    bool inputs_enabled_ = true;
    CONNECTION_TYPE connection_type_ = CONNECTION_NONE;
    Version_Communication_Soft version_;
    Version_Communication_Soft version_spodes_;
    bool meter_detected_ = false;
    int max_power_ = 0;
    int period_calc_power_ = 0;
    int time_for_enable_ = 0;
    int relay_work_mode_ = 0;
    int relay_operation_counter_ = 0;
    std::array<int, LIMITER_COUNT> limiters_{};
    int terminal_block_mode_ = 0;
    int chain_relay_control_ = 0;
    std::array<SchedulerParams, 4> schedulers_{};
};
