// The IEC 60870-5-104 readers: the parameters record of EF 86 (59 bytes, 67 with the filter
// mask) and the telesignal channel record of EF 52, alone and as the settings page receives
// them, and the IEC parameters file, as its group opens and saves it.
// Input: byte 0 picks the reader (0 EF 86, 1 EF 52, 2 the file), byte 1 the firmware minor
// version (major 7), then the record's payload or the file's bytes.
// A record unpacked and packed again gives its bytes; a file opened, saved, opened and saved
// again gives the same text.
#define FUZZ_READS_JSON
#include "fuzz/settings_page_fixture.h"
#include "pages/control/iec_commands.h"
#include "pages/control/iec_parameters.h"

#include <QJsonDocument>
#include <cstring>

namespace {

// Same bytes, so NaNs compare too.
bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void params_record(uint8_t minor, const QByteArray &payload)
{
    for (const bool with_filter : {false, true}) {
        const int size = with_filter ? IEC_RECORD_SIZE_WITH_FILTER : IEC_RECORD_SIZE;
        const IecParamsRecord r = unpack_iec_record(payload, with_filter);
        if (payload.size() == size)
            fuzz::check(pack_iec_record(r, with_filter) == payload);
    }
    fuzz::set_page_version(fuzz::settings_page(), 7, minor);
    fuzz::tunnel_answer(fuzz::settings_page(), request_tavro4, QByteArray::fromHex("EF86") + payload);
}

void ts_record(const QByteArray &payload)
{
    if (const std::optional<TsChannelSettings> s = unpack_ts_channel_record(payload)) {
        const std::optional<TsChannelSettings> again = unpack_ts_channel_record(pack_ts_channel_record(*s));
        fuzz::check(again && again->polling == s->polling && again->channel == s->channel);
    }
    fuzz::tunnel_answer(fuzz::settings_page(), request_tavro4, QByteArray::fromHex("EF52") + payload);
}

void file(const QByteArray &bytes)
{
    const IecFileValues v = parse_iec_file(bytes);
    IecParamsRecord r;
    r.current_ratio = v.current_ratio;
    r.voltage_ratio = v.voltage_ratio;
    r.units = v.units;
    r.ts_inversion_mask = v.ts_inversion_mask;
    r.send_filter_mask = v.send_filter_mask;
    for (int i = 0; i < IEC_APERTURE_ROWS; ++i)
        if (v.apertures[size_t(i)])
            r.apertures[size_t(i)] = *v.apertures[size_t(i)];
    const IecFileValues w = parse_iec_file(QJsonDocument(iec_file_object(r)).toJson());
    fuzz::check(same_float(w.current_ratio, r.current_ratio) && same_float(w.voltage_ratio, r.voltage_ratio)
                && w.units == r.units && w.ts_inversion_mask == r.ts_inversion_mask
                && w.send_filter_mask == r.send_filter_mask);

    IEC_Parameters &group = fuzz::widget<IEC_Parameters>();
    fuzz::check_reopened_save(bytes, [&] { group.load_iec_from_file(); }, [&] { group.save_iec_to_file(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t reader = in.byte() % 3;
    const uint8_t minor = in.byte() % 16;
    switch (reader) {
    case 0: params_record(minor, in.rest()); break;
    case 1: ts_record(in.rest()); break;
    default: file(in.rest()); break;
    }
    return 0;
}
