#pragma once

// Display list page: the automatic and manual display lists of single- and three-phase
// meters. A shell so far: it keeps the ticked codes the settings page sets and hands them
// back; its own form comes later.

#include "common/obis.h"
#include "common/types.h"

#include <QVariantList>
#include <QWidget>
#include <vector>

class MainWidgetDisplayDataWgt : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidgetDisplayDataWgt(QWidget *parent = nullptr);

    void set_type_phase_meter(Meter_type type) { type_ = type; }
    Meter_type type_phase_meter() const { return type_; }

    // Texts "a.b.c.d.e.f"; in the manual lists "0.0.0.0.0.0" separates the groups.
    void set_checked_obises_auto_3f(const QVariantList &codes) { auto_3f_ = codes; }
    void set_checked_obises_auto_1f(const QVariantList &codes) { auto_1f_ = codes; }
    void set_checked_obises_manual_3f(const QVariantList &codes) { manual_3f_ = codes; }
    void set_checked_obises_manual_1f(const QVariantList &codes) { manual_1f_ = codes; }
    void clear_checks_auto_1f() { auto_1f_.clear(); }
    void clear_checks_manual_1f() { manual_1f_.clear(); }
    void clear_checks_auto_3f() { auto_3f_.clear(); }
    void clear_checks_manual_3f() { manual_3f_.clear(); }

    std::vector<OBIS> get_checked_obises_auto_3f() const;
    std::vector<OBIS> get_checked_obises_auto_1f() const;
    std::vector<OBIS> get_checked_obises_manual_3f_info() const { return manual_group(manual_3f_, 0); }
    std::vector<OBIS> get_checked_obises_manual_3f_energy() const { return manual_group(manual_3f_, 1); }
    std::vector<OBIS> get_checked_obises_manual_3f_instant() const { return manual_group(manual_3f_, 2); }
    std::vector<OBIS> get_checked_obises_manual_3f_phases() const { return manual_group(manual_3f_, 3); }
    std::vector<OBIS> get_checked_obises_manual_3f_datetime() const { return manual_group(manual_3f_, 4); }
    std::vector<OBIS> get_checked_obises_manual_3f_quality() const { return manual_group(manual_3f_, 5); }
    std::vector<OBIS> get_checked_obises_manual_3f_billing() const { return manual_group(manual_3f_, 6); }
    std::vector<OBIS> get_checked_obises_manual_1f_info() const { return manual_group(manual_1f_, 0); }
    std::vector<OBIS> get_checked_obises_manual_1f_energy() const { return manual_group(manual_1f_, 1); }
    std::vector<OBIS> get_checked_obises_manual_1f_instant() const { return manual_group(manual_1f_, 2); }
    std::vector<OBIS> get_checked_obises_manual_1f_datetime() const { return manual_group(manual_1f_, 3); }
    std::vector<OBIS> get_checked_obises_manual_1f_quality() const { return manual_group(manual_1f_, 4); }
    std::vector<OBIS> get_checked_obises_manual_1f_billing() const { return manual_group(manual_1f_, 5); }

    void set_read_enabled_1f(bool enabled) { read_enabled_1f_ = enabled; }
    void set_read_enabled_3f(bool enabled) { read_enabled_3f_ = enabled; }
    void set_write_enabled_1f(bool enabled) { write_enabled_1f_ = enabled; }
    void set_write_enabled_3f(bool enabled) { write_enabled_3f_ = enabled; }
    bool read_enabled_1f() const { return read_enabled_1f_; }
    bool read_enabled_3f() const { return read_enabled_3f_; }
    bool write_enabled_1f() const { return write_enabled_1f_; }
    bool write_enabled_3f() const { return write_enabled_3f_; }

    void check_equal_preset() { ++preset_checks_; }
    int preset_checks() const { return preset_checks_; }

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

private:
    static std::vector<OBIS> codes(const QVariantList &texts);
    static std::vector<OBIS> manual_group(const QVariantList &texts, int group);

    Meter_type type_ = METER_TYPE_UNKNOWN;
    QVariantList auto_1f_, manual_1f_, auto_3f_, manual_3f_;
    bool read_enabled_1f_ = true;
    bool read_enabled_3f_ = true;
    bool write_enabled_1f_ = true;
    bool write_enabled_3f_ = true;
    int preset_checks_ = 0;
};
