// The display's outside bytes: a display preset file (XML) as the preset panel lists and
// reads it, and the AT replies of the remote display (its page reading serial and bound
// meter numbers) and of the meter scanner (meters heard).
// Input: byte 0 picks the reader (0 preset, 1 display page, 2 scanner); a preset takes the
// meter type (byte 1) and the file's bytes; the AT readers take replies, each [length][bytes].
// A preset read, written and read again gives the same lists.
#include "common/app_folder.h"
#include "display/display_presets_wgt.h"
#include "display/remote_display_scanner.h"
#include "display/remote_display_widget.h"
#include "fuzz/fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir &app_dir()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    return *dir;
}

void preset(fuzz::Input &in)
{
    static ScopedAppFolder *app = new ScopedAppFolder(app_dir().path());
    static DisplayPresetsWgt *panel = new DisplayPresetsWgt;
    (void)app;
    const Meter_type type = in.byte() & 1 ? METER_TYPE_3PH : METER_TYPE_1PH;
    const QString path = display_presets::folder_path() + QStringLiteral("/fuzz.xml");
    const QString again = display_presets::folder_path() + QStringLiteral("/again.xml");
    {
        QFile f(path);
        fuzz::check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(in.rest());
    }
    panel->set_type_phase_meter(type);
    const QVariantMap content = display_presets::read_preset(path);
    if (!content.isEmpty()) {
        fuzz::check(display_presets::write_preset(again, type, content));
        fuzz::check(display_presets::read_preset(again) == content);
    }
    QFile::remove(path);
    QFile::remove(again);
}

void display_page(fuzz::Input &in)
{
    static RemoteDisplayWidget *page = new RemoteDisplayWidget;
    page->display_disconnected();
    page->read_display_info();
    int steps = 0;
    while (!in.empty() && steps++ < 64)
        page->data_from_display_read(in.chunk());
}

void scanner(fuzz::Input &in)
{
    static DisplayScanner *scanner = new DisplayScanner;
    int steps = 0;
    while (!in.empty() && steps++ < 64)
        scanner->data_from_serial(in.chunk());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    switch (in.byte() % 3) {
    case 0: preset(in); break;
    case 1: display_page(in); break;
    default: scanner(in); break;
    }
    return 0;
}
