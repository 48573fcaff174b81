/*
 * Presents the automatic and the manual display list of one kind of meter as check boxes and hands
 * the ticked values back as codes. A shared base keeps the boxes, the buttons and the state of the
 * list, while four subclasses add their own signals and name the groups of their tables. Two
 * container widgets pair an automatic with a manual editor and pass codes down to them and ticks
 * back up. The signals carry no arguments, so a receiver has to fetch the ticks through the
 * getters.
 */
#pragma once

// The editors of the meter's two LCD lists: one check box per value the display can show.
// Lists come in as dotted code texts and go out as six-byte codes in table order.

#include "common/obis.h"

#include <QGroupBox>
#include <QList>
#include <QVariantList>
#include <QWidget>
#include <vector>

// Only pointers to these classes appear here, so declaring them is enough. Code that works with
// the widgets behind the accessors must include their Qt headers itself.
class QCheckBox;
class QLabel;
class QPushButton;

// One entry of an editor's code table; group counts from 0 in the manual tables.
struct DisplayCodeEntry
{
    // Both texts are borrowed pointers, so they must outlive the entry; string literals do.
    const char *code;
    const char *text;
    int group;
};

// The behaviour the four editors share; each editor supplies its table and its signals.
// A list holds its ticks once they came from the meter or a preset, or the user set a box; until
// then it says it was not read and its "Записать" stays off, whatever the access rights allow.
class DisplayListEditor : public QGroupBox
{
    Q_OBJECT

public:
    void set_checked_obises(const QVariantList &codes);
    void clear_checks();
    void set_all_checked(bool checked);
    void set_read_enabled(bool enabled);
    // Whether the access rights allow the write and the ticks to be changed.
    void set_write_enabled(bool enabled);
    // Nothing ticked, and the list says it was not read.
    void show_not_read();
    // Tells an unread list from one that was read and has no ticks: checked_in_group gives no
    // codes in either case, but only the unread one makes this false.
    bool holds_list() const { return held; }

    // The ticked codes in table order; group -1 takes every group.
    std::vector<OBIS> checked_in_group(int group) const;

    // The const covers the editor, not the widget handed out. Enabling the write button through
    // its pointer changes neither write_allowed nor held, so set_write_enabled is the way to pass
    // on a change of rights.
    QPushButton *read_button() const { return btn_read; }
    QPushButton *write_button() const { return btn_write; }
    QCheckBox *select_all_box() const { return ch_select_all; }
    QLabel *not_read_label() const { return not_read; }
    // Hands out the member list itself, not a copy, so a kept reference ends with the editor. The
    // boxes in it are not const, and a caller can still tick them.
    const QList<QCheckBox *> &parameter_boxes() const { return boxes; }

public slots:
    void btnReadClicked();
    void btnWriteClicked();
    void ch_select_all_state_changed(int state);
    void check_box_state_changed(int state);

protected:
    // name: the editor's object name, also the suffix of its children's ("btn_write_auto_3f").
    DisplayListEditor(const char *name, const char *context, const char *title, const DisplayCodeEntry *table,
                      int count, bool manual, bool stretch_buttons, QWidget *parent);
    // The signals are declared in the subclasses, so shared code can raise them only through these
    // three hooks. They are pure virtual and must not be called from the base constructor, when
    // the subclass part does not exist yet.
    virtual void emit_read() = 0;
    virtual void emit_write() = 0;
    virtual void emit_check_box_changed() = 0;

private:
    void set_checks_enabled(bool enabled);
    void connect_check_boxes();
    void disconnect_check_boxes();
    void set_held(bool holds);

    QPushButton *btn_read = nullptr;
    QPushButton *btn_write = nullptr;
    QLabel *not_read = nullptr;
    QCheckBox *ch_select_all = nullptr;
    // Kept apart from held because rights and list arrive independently. With the starting values,
    // true here and false there, writing is allowed but there is no list to write yet.
    bool write_allowed = true;
    bool held = false;
    QList<QCheckBox *> boxes;
    std::vector<OBIS> codes;
    std::vector<QString> code_texts;
    std::vector<int> groups;
};

// Declares its own signals, so it needs its own Q_OBJECT besides the one in the base; the
// overrides below connect the base's hooks to them.
class DisplayDataAutoWgt_1f : public DisplayListEditor
{
    Q_OBJECT

public:
    explicit DisplayDataAutoWgt_1f(QWidget *parent = nullptr);
    // Passing -1 means the group numbers in the automatic table have no effect on the result.
    std::vector<OBIS> get_checked_obises() const { return checked_in_group(-1); }

signals:
    void read_display_auto();
    void write_display_auto();
    void check_box_changed();

protected:
    void emit_read() override { emit read_display_auto(); }
    void emit_write() override { emit write_display_auto(); }
    void emit_check_box_changed() override { emit check_box_changed(); }
};

class DisplayDataAutoWgt_3f : public DisplayListEditor
{
    Q_OBJECT

public:
    explicit DisplayDataAutoWgt_3f(QWidget *parent = nullptr);
    std::vector<OBIS> get_checked_obises() const { return checked_in_group(-1); }

signals:
    void read_display_auto();
    void write_display_auto();
    void check_box_changed();

protected:
    void emit_read() override { emit read_display_auto(); }
    void emit_write() override { emit write_display_auto(); }
    void emit_check_box_changed() override { emit check_box_changed(); }
};

class DisplayDataManualWgt_1f : public DisplayListEditor
{
    Q_OBJECT

public:
    explicit DisplayDataManualWgt_1f(QWidget *parent = nullptr);
    // The numbers 0 to 5 must agree with the groups in this editor's table. An entry moved to
    // another group comes out of another getter, and one with group 6 would come out of none of
    // these six.
    std::vector<OBIS> get_checked_obises_info() const { return checked_in_group(0); }
    std::vector<OBIS> get_checked_obises_energy() const { return checked_in_group(1); }
    std::vector<OBIS> get_checked_obises_instant() const { return checked_in_group(2); }
    std::vector<OBIS> get_checked_obises_datetime() const { return checked_in_group(3); }
    std::vector<OBIS> get_checked_obises_quality() const { return checked_in_group(4); }
    std::vector<OBIS> get_checked_obises_billing() const { return checked_in_group(5); }

signals:
    void read_display_manual();
    void write_display_manual();
    void check_box_changed();

protected:
    void emit_read() override { emit read_display_manual(); }
    void emit_write() override { emit write_display_manual(); }
    void emit_check_box_changed() override { emit check_box_changed(); }
};

class DisplayDataManualWgt_3f : public DisplayListEditor
{
    Q_OBJECT

public:
    explicit DisplayDataManualWgt_3f(QWidget *parent = nullptr);
    // The numbering differs from the 1f editor from group 3 on, because the phases take that
    // place. Group 4, for example, is date and time here but quality there, so table entries
    // cannot be copied between the two without renumbering.
    std::vector<OBIS> get_checked_obises_info() const { return checked_in_group(0); }
    std::vector<OBIS> get_checked_obises_energy() const { return checked_in_group(1); }
    std::vector<OBIS> get_checked_obises_instant() const { return checked_in_group(2); }
    std::vector<OBIS> get_checked_obises_phases() const { return checked_in_group(3); }
    std::vector<OBIS> get_checked_obises_datetime() const { return checked_in_group(4); }
    std::vector<OBIS> get_checked_obises_quality() const { return checked_in_group(5); }
    std::vector<OBIS> get_checked_obises_billing() const { return checked_in_group(6); }

signals:
    void read_display_manual();
    void write_display_manual();
    void check_box_changed();

protected:
    void emit_read() override { emit read_display_manual(); }
    void emit_write() override { emit write_display_manual(); }
    void emit_check_box_changed() override { emit check_box_changed(); }
};

// The automatic and the manual editor of one meter kind side by side.
class MainWidgetDisplayData_1f : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidgetDisplayData_1f(QWidget *parent = nullptr);

    // Reaches the automatic editor only; filling both lists takes this call and the next one.
    void set_checked_obises_auto(const QVariantList &codes) { auto_wgt->set_checked_obises(codes); }
    void set_checked_obises_manual(const QVariantList &codes) { manual_wgt->set_checked_obises(codes); }
    std::vector<OBIS> get_checked_obises_auto() const { return auto_wgt->get_checked_obises(); }
    // The manual list can be fetched only in parts here. A caller that wants all of it has to join
    // the results of the six manual getters.
    std::vector<OBIS> get_checked_obises_manual_info() const { return manual_wgt->get_checked_obises_info(); }
    std::vector<OBIS> get_checked_obises_manual_energy() const { return manual_wgt->get_checked_obises_energy(); }
    std::vector<OBIS> get_checked_obises_manual_instant() const { return manual_wgt->get_checked_obises_instant(); }
    std::vector<OBIS> get_checked_obises_manual_datetime() const { return manual_wgt->get_checked_obises_datetime(); }
    std::vector<OBIS> get_checked_obises_manual_quality() const { return manual_wgt->get_checked_obises_quality(); }
    std::vector<OBIS> get_checked_obises_manual_billing() const { return manual_wgt->get_checked_obises_billing(); }
    void clear_checks_auto() { auto_wgt->clear_checks(); }
    void clear_checks_manual() { manual_wgt->clear_checks(); }
    void set_read_enabled(bool enabled);
    void set_write_enabled(bool enabled);

    DisplayDataAutoWgt_1f *auto_editor() const { return auto_wgt; }
    DisplayDataManualWgt_1f *manual_editor() const { return manual_wgt; }

signals:
    void read_display_auto();
    void read_display_manual();
    void write_display_auto();
    void write_display_manual();
    // One signal stands for both editors and does not say which list changed, so a receiver that
    // needs to know must look at both.
    void check_box_changed();

private:
    // Held as the concrete classes because the getters for single groups are not part of
    // DisplayListEditor. The inline methods above use both pointers unchecked, so the constructor
    // must set them.
    DisplayDataAutoWgt_1f *auto_wgt;
    DisplayDataManualWgt_1f *manual_wgt;
};

// Shares no base with the 1f container except QWidget, so a change to the forwarding methods has
// to be made in both.
class MainWidgetDisplayData_3f : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidgetDisplayData_3f(QWidget *parent = nullptr);

    void set_checked_obises_auto(const QVariantList &codes) { auto_wgt->set_checked_obises(codes); }
    void set_checked_obises_manual(const QVariantList &codes) { manual_wgt->set_checked_obises(codes); }
    std::vector<OBIS> get_checked_obises_auto() const { return auto_wgt->get_checked_obises(); }
    std::vector<OBIS> get_checked_obises_manual_info() const { return manual_wgt->get_checked_obises_info(); }
    std::vector<OBIS> get_checked_obises_manual_energy() const { return manual_wgt->get_checked_obises_energy(); }
    std::vector<OBIS> get_checked_obises_manual_instant() const { return manual_wgt->get_checked_obises_instant(); }
    // Has no counterpart in the 1f container. Code carried over from there with its six manual
    // getters would leave out the ticks of group 3.
    std::vector<OBIS> get_checked_obises_manual_phases() const { return manual_wgt->get_checked_obises_phases(); }
    std::vector<OBIS> get_checked_obises_manual_datetime() const { return manual_wgt->get_checked_obises_datetime(); }
    std::vector<OBIS> get_checked_obises_manual_quality() const { return manual_wgt->get_checked_obises_quality(); }
    std::vector<OBIS> get_checked_obises_manual_billing() const { return manual_wgt->get_checked_obises_billing(); }
    void clear_checks_auto() { auto_wgt->clear_checks(); }
    void clear_checks_manual() { manual_wgt->clear_checks(); }
    void set_read_enabled(bool enabled);
    void set_write_enabled(bool enabled);

    DisplayDataAutoWgt_3f *auto_editor() const { return auto_wgt; }
    DisplayDataManualWgt_3f *manual_editor() const { return manual_wgt; }

signals:
    void read_display_auto();
    void read_display_manual();
    void write_display_auto();
    void write_display_manual();
    void check_box_changed();

private:
    DisplayDataAutoWgt_3f *auto_wgt;
    DisplayDataManualWgt_3f *manual_wgt;
};
