// The radio module's replies to its page reading every setting, and the radio link's answers
// (EF 44) as the settings page reads them.
// Input: byte 0 picks the reader (bit 0: EF 44), then the module's replies, each
// [length][bytes]; or version major, minor and the EF 44 answer's bytes after its code.
#include "fuzz/settings_page_fixture.h"
#include "modules/lumo_module_wgt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    if (in.byte() & 1) {
        widget_meter_settings &page = fuzz::settings_page();
        const uint8_t major = in.byte() % 10;
        const uint8_t minor = in.byte() % 16;
        fuzz::set_page_version(page, major, minor);
        const QByteArray answer = QByteArray::fromHex("EF44") + in.rest();
        // Read by the maker's decoder, and by the connection-mode read that takes it whole.
        fuzz::tunnel_answer(page, request_tavro4, answer);
        fuzz::tunnel_answer(page, request_sending_Lumo_state, answer);
        return 0;
    }
    LumoModuleWgt *module = &fuzz::widget<LumoModuleWgt>();
    module->module_disconnected();
    module->read_all();
    int steps = 0;
    while (!in.empty() && steps++ < 64)
        module->data_recieved(in.chunk());
    return 0;
}
