#pragma once

// Page 6 of the meter settings page: the automatic and manual display lists of single- and
// three-phase meters, with the presets panel beside them. It talks to no meter and no file:
// the settings page reads and writes the lists, the panel keeps the presets.

#include "common/obis.h"
#include "common/types.h"
#include "display/display_data_editors.h"
#include "display/display_presets_wgt.h"

#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <vector>

class QStackedWidget;

class MainWidgetDisplayDataWgt : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidgetDisplayDataWgt(QWidget *parent = nullptr);

    void set_type_phase_meter(Meter_type type);
    Meter_type type_phase_meter() const { return type_phase; }

    // Texts "a.b.c.d.e.f"; in the manual lists read from a meter "0.0.0.0.0.0" separates the
    // groups and ticks nothing.
    void set_checked_obises_auto_1f(const QVariantList &codes) { data_1f->set_checked_obises_auto(codes); }
    void set_checked_obises_manual_1f(const QVariantList &codes) { data_1f->set_checked_obises_manual(codes); }
    void set_checked_obises_auto_3f(const QVariantList &codes) { data_3f->set_checked_obises_auto(codes); }
    void set_checked_obises_manual_3f(const QVariantList &codes) { data_3f->set_checked_obises_manual(codes); }

    std::vector<OBIS> get_checked_obises_auto_1f() const { return data_1f->get_checked_obises_auto(); }
    std::vector<OBIS> get_checked_obises_auto_3f() const { return data_3f->get_checked_obises_auto(); }
    std::vector<OBIS> get_checked_obises_manual_1f_info() const { return data_1f->get_checked_obises_manual_info(); }
    std::vector<OBIS> get_checked_obises_manual_1f_energy() const { return data_1f->get_checked_obises_manual_energy(); }
    std::vector<OBIS> get_checked_obises_manual_1f_instant() const { return data_1f->get_checked_obises_manual_instant(); }
    std::vector<OBIS> get_checked_obises_manual_1f_datetime() const { return data_1f->get_checked_obises_manual_datetime(); }
    std::vector<OBIS> get_checked_obises_manual_1f_quality() const { return data_1f->get_checked_obises_manual_quality(); }
    std::vector<OBIS> get_checked_obises_manual_1f_billing() const { return data_1f->get_checked_obises_manual_billing(); }
    std::vector<OBIS> get_checked_obises_manual_3f_info() const { return data_3f->get_checked_obises_manual_info(); }
    std::vector<OBIS> get_checked_obises_manual_3f_energy() const { return data_3f->get_checked_obises_manual_energy(); }
    std::vector<OBIS> get_checked_obises_manual_3f_instant() const { return data_3f->get_checked_obises_manual_instant(); }
    std::vector<OBIS> get_checked_obises_manual_3f_phases() const { return data_3f->get_checked_obises_manual_phases(); }
    std::vector<OBIS> get_checked_obises_manual_3f_datetime() const { return data_3f->get_checked_obises_manual_datetime(); }
    std::vector<OBIS> get_checked_obises_manual_3f_quality() const { return data_3f->get_checked_obises_manual_quality(); }
    std::vector<OBIS> get_checked_obises_manual_3f_billing() const { return data_3f->get_checked_obises_manual_billing(); }

    // The lists say they were not read until the meter's answer, a preset or the user's ticks
    // fill them: every list, or the automatic or the manual list of both kinds.
    void show_not_read();
    void show_not_read_auto();
    void show_not_read_manual();
    // Whether both lists of a meter kind are held (false for an unknown kind).
    bool lists_held(Meter_type kind) const;
    bool list_held(Meter_type kind, bool manual) const;

    void clear_checks_auto_1f() { data_1f->clear_checks_auto(); }
    void clear_checks_manual_1f() { data_1f->clear_checks_manual(); }
    void clear_checks_auto_3f() { data_3f->clear_checks_auto(); }
    void clear_checks_manual_3f() { data_3f->clear_checks_manual(); }

    void set_read_enabled_1f(bool enabled) { data_1f->set_read_enabled(enabled); }
    void set_read_enabled_3f(bool enabled) { data_3f->set_read_enabled(enabled); }
    void set_write_enabled_1f(bool enabled) { data_1f->set_write_enabled(enabled); }
    void set_write_enabled_3f(bool enabled) { data_3f->set_write_enabled(enabled); }
    // Whether both editors' "Считать" (or "Записать") of one kind are enabled.
    bool read_enabled_1f() const;
    bool read_enabled_3f() const;
    bool write_enabled_1f() const;
    bool write_enabled_3f() const;

    void check_equal_preset() { presets->check_equal_preset(); }

    static QVariantList obises_to_variant_list(const std::vector<OBIS> &codes);

    MainWidgetDisplayData_1f *container_1f() const { return data_1f; }
    MainWidgetDisplayData_3f *container_3f() const { return data_3f; }
    QStackedWidget *stack() const { return pages; }
    DisplayPresetsWgt *presets_panel() const { return presets; }

signals:
    void read_display_auto_1f();
    void write_display_auto_1f();
    void read_display_manual_1f();
    void write_display_manual_1f();
    void read_display_auto_3f();
    void write_display_auto_3f();
    void read_display_manual_3f();
    void write_display_manual_3f();
    void write_all_1f();
    void write_all_3f();

public slots:
    void set_data_for_preset();
    void apply_preset_data(QVariantMap data_for_checkboxes);
    void write_all();

private:
    void show_page_for_meter_type();

    Meter_type type_phase = METER_TYPE_UNKNOWN;
    MainWidgetDisplayData_1f *data_1f;
    MainWidgetDisplayData_3f *data_3f;
    QStackedWidget *pages;
    DisplayPresetsWgt *presets;
};
