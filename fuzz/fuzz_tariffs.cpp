// The tariff packets (0x51 active, 0x52 passive) and the tariff file.
// A packet read and built again reads back the same calendar, and the page loads it; a tariff
// file opened, saved and opened again saves the same text.
// Input: one byte choosing the reader (bit 0: the file), then the packet or the file's bytes.
#include "common/scripted_prompt.h"
#include "fuzz/fuzz_support.h"
#include "tariffs/tariff_calendar_data.h"
#include "tariffs/tariff_packet.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/widget_tarifs.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

FUZZ_FULL_ALLOCATION_STACKS

namespace {

QByteArray compact(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

QByteArray read_all(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void packet(const QByteArray &bytes)
{
    static TariffViewerWgt *editor = [] {
        fuzz::ensure_application();
        return new TariffViewerWgt;
    }();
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
    static widget_tarifs *page = [] {
        fuzz::ensure_application();
        return new widget_tarifs;
    }();
    ScriptedPrompt prompt;
    const fuzz::TempFile opened(bytes, QStringLiteral(".json"));
    const fuzz::TempFile first(QByteArray(), QStringLiteral(".json"));
    const fuzz::TempFile second(QByteArray(), QStringLiteral(".json"));
    prompt.answer_file_name(opened.path());
    page->slot_open();
    if (!prompt.messages().isEmpty())
        return; // refused: nothing was loaded
    prompt.answer_file_name(first.path());
    page->slot_save();
    if (!prompt.messages().isEmpty())
        return; // the editor could not write what it loaded: told to the user
    prompt.answer_file_name(first.path());
    page->slot_open();
    // What the program wrote it must open again, and save the same.
    fuzz::check(prompt.messages().isEmpty());
    prompt.answer_file_name(second.path());
    page->slot_save();
    fuzz::check(prompt.messages().isEmpty() && read_all(first.path()) == read_all(second.path()));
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
