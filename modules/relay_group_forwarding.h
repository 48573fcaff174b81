#pragma once

// The radio relay operations of a page with a Lumo relay group, forwarded to the group. Page
// is a BaseExternalWgt; the deriving page creates `gate` in its constructor (make_relay_gate).

#include "common/lumo_gate_settings_wgt.h"

#include <QComboBox>

#include <cstdint>

template <class Page>
class WithRelayGroup : public Page
{
public:
    using Page::Page;

    void set_gate_speed(uint8_t code) override { gate->set_rate_byte(code); }
    void set_gate_frequency(uint32_t hz) override { gate->set_ul_frequency(hz); }
    unsigned gate_speed() const override { return gate->rate_byte(); }
    uint32_t gate_frequency() const override { return gate->ul_frequency(); }
    bool is_gate_enabled() const override { return gate->isChecked(); }
    void set_freq_range(FrequencyRangeCountry range) override { gate->set_freq_range(range); }
    // A rate or frequency not read gives no checked state either.
    void update_gate_checked() override
    {
        if (gate_held())
            gate->update_checked_state();
    }

    // The relay is read from 7.7 on; before, the group keeps the page's defaults.
    void show_gate_not_read()
    {
        if (!this->version.is_at_least(7, 7))
            return;
        gate->rate_list()->setCurrentIndex(-1);
        gate->frequency_list()->setCurrentIndex(-1);
    }
    bool gate_held() const
    {
        return gate->rate_list()->currentIndex() >= 0 && gate->frequency_list()->currentIndex() >= 0;
    }

    LumoGateSettingsWgt *gate = nullptr;
};
