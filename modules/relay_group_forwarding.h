#pragma once

// The radio relay operations of a page with a Lumo relay group, forwarded to the group. Page
// is a BaseExternalWgt; the deriving page creates `gate` in its constructor (make_relay_gate).

#include "common/lumo_gate_settings_wgt.h"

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
    void update_gate_checked() override { gate->update_checked_state(); }

    LumoGateSettingsWgt *gate = nullptr;
};
