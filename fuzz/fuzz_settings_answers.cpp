// The settings page's answers: a GET answer's A-XDR value for any request kind, or a tunnel
// answer (the maker's protocol, EF/ED/F5/B7 and any other first byte) for any kind, with the
// meter's firmware version chosen by the input.
// Input: flags (bit 0 tunnel), version major, minor, kind (two bytes), then the answer.
#include "fuzz/settings_page_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    widget_meter_settings &page = fuzz::settings_page();
    const bool tunnel = in.byte() & 1;
    const uint8_t major = in.byte() % 10;
    const uint8_t minor = in.byte() % 16;
    const int kind = in.u16() % (request_tavro4 + 1);
    fuzz::set_page_version(page, major, minor);
    const QByteArray answer = in.rest();
    if (tunnel)
        fuzz::tunnel_answer(page, kind, answer);
    else
        fuzz::dlms_answer(page, kind, answer);
    return 0;
}
