// The tariff packets (0x51 active, 0x52 passive) and the tariff file.
// A packet read and built again reads back the same calendar, and the page loads it; a tariff
// file opened, saved and opened again saves the same text.
// Input: one byte choosing the reader (bit 0: the file), then the packet or the file's bytes.
#define FUZZ_READS_JSON
#include "fuzz/fuzz_support.h"
#include "tariffs/tariff_calendar_data.h"
#include "tariffs/tariff_packet.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/widget_tarifs.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

void packet(const QByteArray &bytes)
{
    TariffViewerWgt *editor = &fuzz::widget<TariffViewerWgt>();
    const QVariantMap map = parse_tariff_packet(bytes);
    int code = 0;
    const bool passive = !bytes.isEmpty() && bytes.at(0) == k_passive_packet;
    // What the editor can hold (the checked maps) is written back as the same calendar.
    if (check_calendar_map(map).isEmpty()) {
        const QByteArray built = build_tariff_packet(map, passive, &code);
        if (!built.isEmpty())
            fuzz::check(compact(parse_tariff_packet(built)) == compact(map));
    }
    editor->remove_season_tabs();
    (void)editor->load_calendar_map(map);
}

void file(const QByteArray &bytes)
{
    widget_tarifs &page = fuzz::widget<widget_tarifs>();
    fuzz::check_reopened_save(bytes, [&] { page.slot_open(); }, [&] { page.slot_save(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    if (in.byte() & 1)
        file(in.rest());
    else
        packet(in.rest());
    return 0;
}
