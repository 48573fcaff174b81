/*
 * Joins the single-phase and three-phase list editors with the presets panel and relays signals
 * between them and the owner. The editors' read and write requests leave as signals of their own
 * phase kind. The stored phase type decides which editor is shown, which one fills a preset and
 * which one receives it. When the panel asks for the current lists, set_data_for_preset collects
 * them and hands them back through set_preset_data; a chosen preset returns through
 * apply_preset_data. Until set_type_phase_meter brings a known type, presets neither collect nor
 * set ticks.
 */
#include "display/main_widget_display_data_wgt.h"

#include "common/prompt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

MainWidgetDisplayDataWgt::MainWidgetDisplayDataWgt(QWidget *parent) : QWidget(parent)
{
    data_1f = new MainWidgetDisplayData_1f(this);
    // Signal is connected to signal here and below, so the editors' requests pass straight on
    // without a slot.
    connect(data_1f, &MainWidgetDisplayData_1f::read_display_auto, this, &MainWidgetDisplayDataWgt::read_display_auto_1f);
    connect(data_1f, &MainWidgetDisplayData_1f::write_display_auto, this, &MainWidgetDisplayDataWgt::write_display_auto_1f);
    connect(data_1f, &MainWidgetDisplayData_1f::read_display_manual, this, &MainWidgetDisplayDataWgt::read_display_manual_1f);
    connect(data_1f, &MainWidgetDisplayData_1f::write_display_manual, this, &MainWidgetDisplayDataWgt::write_display_manual_1f);
    data_3f = new MainWidgetDisplayData_3f(this);
    connect(data_3f, &MainWidgetDisplayData_3f::read_display_auto, this, &MainWidgetDisplayDataWgt::read_display_auto_3f);
    connect(data_3f, &MainWidgetDisplayData_3f::write_display_auto, this, &MainWidgetDisplayDataWgt::write_display_auto_3f);
    connect(data_3f, &MainWidgetDisplayData_3f::read_display_manual, this, &MainWidgetDisplayDataWgt::read_display_manual_3f);
    connect(data_3f, &MainWidgetDisplayData_3f::write_display_manual, this, &MainWidgetDisplayDataWgt::write_display_manual_3f);

    // The three-phase page shows until a phase type arrives.
    pages = new QStackedWidget(this);
    // A stacked widget makes its first added page current, so swapping these two calls would
    // change the starting page. Later switches go by widget, not by index.
    pages->addWidget(data_3f);
    pages->addWidget(data_1f);

    presets = new DisplayPresetsWgt(this);
    // Both objects live in one thread, so this is a direct call: set_preset_data has already run
    // when the panel's emit returns.
    connect(presets, &DisplayPresetsWgt::need_preset_data, this, &MainWidgetDisplayDataWgt::set_data_for_preset);
    connect(presets, &DisplayPresetsWgt::apply_preset_data, this, &MainWidgetDisplayDataWgt::apply_preset_data);
    connect(presets, &DisplayPresetsWgt::write_all, this, &MainWidgetDisplayDataWgt::write_all);
    // Both editors report to the panel, including the one on the hidden page.
    connect(data_3f, &MainWidgetDisplayData_3f::check_box_changed, presets, &DisplayPresetsWgt::any_checkbox_changed);
    connect(data_1f, &MainWidgetDisplayData_1f::check_box_changed, presets, &DisplayPresetsWgt::any_checkbox_changed);

    auto *layout = new QHBoxLayout(this);
    // Spare width is shared 10 to 1: of 1100 pixels the lists get about 1000 and the panel 100,
    // unless a minimum size needs more.
    layout->addWidget(pages, 10);
    layout->addWidget(presets, 1);
}

void MainWidgetDisplayDataWgt::set_type_phase_meter(Meter_type type)
{
    // Stored before the panel hears of it, so that a request for data made during that call would
    // already be answered for the new type.
    type_phase = type;
    presets->set_type_phase_meter(type);
    show_page_for_meter_type();
}

void MainWidgetDisplayDataWgt::show_page_for_meter_type()
{
    // An unknown type raises a message and leaves the current page in place, so this type cannot
    // be used as a silent reset.
    if (type_phase == METER_TYPE_1PH)
        pages->setCurrentWidget(data_1f);
    else if (type_phase == METER_TYPE_3PH)
        pages->setCurrentWidget(data_3f);
    else if (type_phase == METER_TYPE_UNKNOWN)
        prompt().critical(nullptr, tr("Ошибка"), tr("Неизвестный тип ПУ"));
}

void MainWidgetDisplayDataWgt::write_all()
{
    // With an unknown type nothing is emitted and no message appears.
    if (type_phase == METER_TYPE_1PH)
        emit write_all_1f();
    else if (type_phase == METER_TYPE_3PH)
        emit write_all_3f();
}

QVariantList MainWidgetDisplayDataWgt::obises_to_variant_list(const std::vector<OBIS> &codes)
{
    QVariantList out;
    // Order and duplicates are kept, and an empty vector gives an empty list. Each code goes
    // through its bytes and their hex digits to reach the text form.
    for (const OBIS &code : codes)
        out.append(obis_hex_to_string(QString::fromLatin1(obis_to_bytes(code).toHex())));
    return out;
}

void MainWidgetDisplayDataWgt::set_data_for_preset()
{
    // Stays without either key when the type is unknown, but is still sent below, so the panel
    // gets an answer to its request.
    QVariantMap data;
    if (type_phase == METER_TYPE_1PH) {
        data[QStringLiteral("auto")] = obises_to_variant_list(data_1f->get_checked_obises_auto());
        // The groups are joined in a fixed order with no separator codes between them: two info
        // codes and three energy codes give one list of five.
        data[QStringLiteral("manual")] = obises_to_variant_list(data_1f->get_checked_obises_manual_info())
                                         + obises_to_variant_list(data_1f->get_checked_obises_manual_energy())
                                         + obises_to_variant_list(data_1f->get_checked_obises_manual_instant())
                                         + obises_to_variant_list(data_1f->get_checked_obises_manual_datetime())
                                         + obises_to_variant_list(data_1f->get_checked_obises_manual_quality())
                                         + obises_to_variant_list(data_1f->get_checked_obises_manual_billing());
    } else if (type_phase == METER_TYPE_3PH) {
        data[QStringLiteral("auto")] = obises_to_variant_list(data_3f->get_checked_obises_auto());
        // Same as above, with the phases group added between instant and datetime.
        data[QStringLiteral("manual")] = obises_to_variant_list(data_3f->get_checked_obises_manual_info())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_energy())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_instant())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_phases())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_datetime())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_quality())
                                         + obises_to_variant_list(data_3f->get_checked_obises_manual_billing());
    }
    DisplayPresetsWgt::PresetData wrapped;
    // The single entry is keyed by the current type, which tells the panel the meter kind the
    // lists belong to.
    wrapped.insert(type_phase, data);
    presets->set_preset_data(wrapped);
}

void MainWidgetDisplayDataWgt::apply_preset_data(QVariantMap data_for_checkboxes)
{
    // A missing key reads as an empty list, which is still passed to the editor below.
    const QVariantList automatic = data_for_checkboxes.value(QStringLiteral("auto")).toList();
    const QVariantList manual = data_for_checkboxes.value(QStringLiteral("manual")).toList();
    // The map names no meter kind, so the current type alone picks the editor. With an unknown
    // type neither editor changes.
    if (type_phase == METER_TYPE_1PH) {
        data_1f->set_checked_obises_auto(automatic);
        data_1f->set_checked_obises_manual(manual);
    } else if (type_phase == METER_TYPE_3PH) {
        data_3f->set_checked_obises_auto(automatic);
        data_3f->set_checked_obises_manual(manual);
    }
}

void MainWidgetDisplayDataWgt::show_not_read()
{
    show_not_read_auto();
    show_not_read_manual();
}

void MainWidgetDisplayDataWgt::show_not_read_auto()
{
    // Both kinds are marked whatever the current type, so switching the page later does not bring
    // up a list still shown as read.
    data_1f->auto_editor()->show_not_read();
    data_3f->auto_editor()->show_not_read();
}

void MainWidgetDisplayDataWgt::show_not_read_manual()
{
    data_1f->manual_editor()->show_not_read();
    data_3f->manual_editor()->show_not_read();
}

bool MainWidgetDisplayDataWgt::list_held(Meter_type kind, bool manual) const
{
    // Goes by the argument, not by type_phase, so the hidden page can be asked about too.
    if (kind == METER_TYPE_1PH)
        return manual ? data_1f->manual_editor()->holds_list() : data_1f->auto_editor()->holds_list();
    if (kind == METER_TYPE_3PH)
        return manual ? data_3f->manual_editor()->holds_list() : data_3f->auto_editor()->holds_list();
    return false;
}

bool MainWidgetDisplayDataWgt::lists_held(Meter_type kind) const
{
    return list_held(kind, false) && list_held(kind, true);
}

bool MainWidgetDisplayDataWgt::read_enabled_1f() const
{
    // One disabled button is enough for false, so false does not mean that both are disabled. Qt
    // also reports a button as disabled while a parent widget is.
    return data_1f->auto_editor()->read_button()->isEnabled() && data_1f->manual_editor()->read_button()->isEnabled();
}

bool MainWidgetDisplayDataWgt::read_enabled_3f() const
{
    return data_3f->auto_editor()->read_button()->isEnabled() && data_3f->manual_editor()->read_button()->isEnabled();
}

bool MainWidgetDisplayDataWgt::write_enabled_1f() const
{
    return data_1f->auto_editor()->write_button()->isEnabled() && data_1f->manual_editor()->write_button()->isEnabled();
}

bool MainWidgetDisplayDataWgt::write_enabled_3f() const
{
    return data_3f->auto_editor()->write_button()->isEnabled() && data_3f->manual_editor()->write_button()->isEnabled();
}
