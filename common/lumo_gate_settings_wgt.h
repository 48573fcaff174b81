#pragma once

// The radio gateway group: rate and uplink frequency of a connection through a Lumo gateway,
// as two lists whose items carry the values sent to the device. Its users read and write the
// values and build the commands; each user gives its own title and label texts.

#include "common/types.h"

#include <QGroupBox>
#include <QMap>
#include <optional>

class QComboBox;

// The default uplink frequency of each plan (its middle item), in Hz.
extern const QMap<int, uint32_t> gate_default_frequencies;

class LumoGateSettingsWgt : public QGroupBox
{
    Q_OBJECT

public:
    // Rate codes; the low byte alone is what the module pages send.
    enum : uint16_t { RATE_DPBSK_50 = 0x150A, RATE_DPBSK_400 = 0x180B, RATE_DPBSK_25600 = 0x1C0D };

    LumoGateSettingsWgt(const QString &title, const QString &rate_label,
                        const QString &frequency_label, QWidget *parent = nullptr);

    // Selects the item of that code; an unknown code keeps the selection and emits unknown_data.
    void set_rate(uint16_t code);
    // Selects the first item whose code's low byte is value; an unknown byte is ignored.
    void set_rate_byte(uint8_t value);
    uint16_t rate() const;
    uint16_t rate_byte() const { return rate(); }

    // Selects the item of that frequency; an unknown one keeps the selection and emits unknown_data.
    void set_ul_frequency(uint32_t hz);
    uint32_t ul_frequency() const;

    bool is_enabled() const { return isChecked(); }

    // Keeps the range and rebuilds the frequency list from its plan (the selection is lost).
    void set_freq_range(FrequencyRangeCountry range);
    void fill_ul_frequencies(FrequencyRangeCountry range);
    // Unchecked for the fastest rate with the plan's default frequency, checked otherwise;
    // nothing happens while the range is not known.
    void update_checked_state();

    QComboBox *rate_list() const { return rate_combo; }
    QComboBox *frequency_list() const { return frequency_combo; }

signals:
    void unknown_data();

private:
    void create_combos();

    QComboBox *rate_combo = nullptr;
    QComboBox *frequency_combo = nullptr;
    std::optional<FrequencyRangeCountry> freq_range;
};
