#pragma once

// A module page that hands back a whole settings record, shown on the modules page in place of
// the kind's own page: the settings page's writes then see every field of the record, whatever
// the real page of that kind would keep of it.

#include "modules/base_external_wgt.h"
#include "modules/external_modules_wgt.h"

struct RecordPage : BaseExternalWgt
{
    ExternalModuleSettings record;
    EXTERNAL_MODULES kind = MODULE_NONE;
    bool gate = false;
    unsigned speed = 0;
    uint32_t frequency = 0;

    ExternalModuleSettings get_settings() const override { return record; }
    EXTERNAL_MODULES module_type() const override { return kind; }
    bool is_gate_enabled() const override { return gate; }
    unsigned gate_speed() const override { return speed; }
    uint32_t gate_frequency() const override { return frequency; }
};

// Selects the kind, then shows a record page for it.
inline RecordPage *show_record_page(ExternalModulesWgt *modules, int module, const ExternalModuleSettings &s)
{
    modules->select_module(module);
    auto *page = new RecordPage;
    page->record = s;
    page->kind = EXTERNAL_MODULES(module);
    modules->page_stack->add_page(page);
    modules->page_stack->setCurrentWidget(page);
    return page;
}
