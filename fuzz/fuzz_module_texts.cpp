// The plug-in module's texts as the settings page reads them: the settings text of EF 46 for
// each module type (cellular ones in code page 1251), the state text of EF 47 and the option
// word of EF 48, and the value encodings inside the texts.
// Input: byte 0 picks the answer (0 EF 46, 1 EF 47, 2 EF 48 after an EF 46 naming the module
// type, 3 the value encodings), version major and minor, then the answer's bytes after its code.
#include "fuzz/settings_page_fixture.h"
#include "modules/module_texts.h"

namespace {

void encodings(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const QStringList items = text.split(QLatin1Char(';'));
    for (int k = KEY_MASK; k <= KEY_WIFI_PASSWORD; ++k)
        with_key_item(items, ModuleKey(k), [](const QString &value) {
            (void)hex_value_bytes(value);
            (void)hex_ip_text(value);
            (void)hex_port(value);
            (void)heartbeat_minutes(value);
            (void)decimal_or_zero(value);
            (void)hex_or_zero(value);
        });
    (void)signal_level_text(int16_t(text.toInt()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t answer = in.byte() % 4;
    const uint8_t major = in.byte() % 10;
    const uint8_t minor = in.byte() % 16;
    if (answer == 3) {
        encodings(in.rest());
        return 0;
    }
    widget_meter_settings &page = fuzz::settings_page();
    fuzz::set_page_version(page, major, minor);
    switch (answer) {
    case 0: fuzz::tunnel_answer(page, external_module, QByteArray::fromHex("EF46") + in.rest()); break;
    case 1: fuzz::tunnel_answer(page, status_external_module, QByteArray::fromHex("EF47") + in.rest()); break;
    default:
        fuzz::tunnel_answer(page, external_module, QByteArray::fromHex("EF46") + in.take(1));
        fuzz::tunnel_answer(page, request_tavro4, QByteArray::fromHex("EF48") + in.rest());
        break;
    }
    return 0;
}
