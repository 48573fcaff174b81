#pragma once

// The meter settings page as the link feeds it: one answer to the request at the head of its
// read queue. Shared by the targets whose readers sit in the page (its own decoders, the
// module texts, the IEC 104 records, the radio link's answers).

#include "cosem/axdr.h"
#include "cosem/client.h"
#include "cosem/objects.h"
#include "dlms/request_catalogue.h"
#include "dlms/value_conversions.h"
#include "fuzz/fuzz_support.h"
#include "pages/settings/widget_meter_settings.h"

// The page's friend: the fuzz targets reach the page's state as its tests do.
struct SettingsPageTestAccess
{
    // The answer to a request of `kind` (through the tunnel or a GET), with nothing else queued
    // so that each input starts from the same queues.
    static void answer(widget_meter_settings &page, int kind, bool tunnel, const QVariant &data)
    {
        page.queue_requests.clear();
        page.current_writing_data.clear();
        page.writing_queue_for_spodes1.clear();
        page.queue_requests.push_back({Info_Requesting_Data(kind), tunnel});
        page.requesting = true;
        page.data_from_meter_recieved(data);
        page.queue_requests.clear();
        page.current_writing_data.clear();
        page.writing_queue_for_spodes1.clear();
    }
};

namespace fuzz {

// One page for the whole run: making it costs far more than an answer.
inline widget_meter_settings &settings_page()
{
    ensure_application();
    static widget_meter_settings *page = [] {
        auto *p = new widget_meter_settings;
        p->set_empty_answer_wait_ms(1);
        p->set_reboot_wait_ms(1);
        p->set_connection_type(CONNECTION_TCP);
        p->set_meter_detected(true);
        return p;
    }();
    return *page;
}

// The meter's firmware version, which picks the answer layouts; set only when it changes.
inline void set_page_version(widget_meter_settings &page, uint8_t major, uint8_t minor)
{
    static int current = -1;
    const int v = major << 8 | minor;
    if (v == current)
        return;
    current = v;
    page.set_version_communication_soft({int16_t(major), int16_t(minor)});
}

// A tunnel answer as the link passes it on.
inline void tunnel_answer(widget_meter_settings &page, int kind, const QByteArray &bytes)
{
    SettingsPageTestAccess::answer(page, kind, true, QVariant(bytes));
}

// A GET answer: the A-XDR value stored in the kind's object as the link stores it, and then
// converted as the link converts it for the page.
inline void dlms_answer(widget_meter_settings &page, int kind, const QByteArray &bytes)
{
    size_t pos = 0;
    cosem::Value value;
    if (cosem::DecodeValue(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), pos, value)
        != cosem::DLMS_ERROR_CODE_OK)
        return;
    QVariant out = dlms_variant_to_qvariant(value);
    if (const RequestCatalogueEntry *entry = request_catalogue_entry(kind)) {
        std::unique_ptr<cosem::Object> object
            = cosem::ObjectFactory::CreateObject(entry->object_type, entry->logical_name);
        if (!object || cosem::Client::UpdateValue(*object, entry->attribute_index, value) != 0)
            return;
        if (!object_attribute_to_qvariant(*object, entry->attribute_index, out))
            return;
    }
    SettingsPageTestAccess::answer(page, kind, false, out);
}

} // namespace fuzz
