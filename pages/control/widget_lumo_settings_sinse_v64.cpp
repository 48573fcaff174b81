/*
 * Shows the link mode as a two-position slider, standard or special, with a list that names the
 * special mode. The choice in the list shows or hides the gateway group, and a mode read from the
 * meter sets slider, list, warning and selectable items together in set_current_mode().
 * update_write_button() derives the write button from the slider, the list, the gateway lists and
 * the flags, so a change to one of these must lead back to it. The write signal carries no value;
 * its handler reads current_mode(), rate() and ul_frequency().
 */
#include "pages/control/widget_lumo_settings_sinse_v64.h"

#include "common/lumo_gate_settings_wgt.h"
#include "common/page_title.h"
#include "pages/control/lumo_form_parts.h"
#include "common/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The row of the MODE_GATE item in cmb_modes. It has to follow the order of the addItem() calls in
// the constructor, where that item comes fifth.
constexpr int gate_row = 4;

QLabel *make_mode_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Starts from the label's own font, so only the size and weight differ from the rest of the
    // form.
    QFont font = label->font();
    font.setPointSize(10);
    font.setBold(false);
    label->setFont(font);
    return label;
}

} // namespace

Widget_LUMO_Settings_sinse_v64::Widget_LUMO_Settings_sinse_v64(QWidget *parent)
    : QWidget(parent),
      reset_warning(tr("Сброс настроек Lumo может привести к некорректной работе Lumo через "
                       "дополнительный модуль."))
{
    gate_settings = new LumoGateSettingsWgt(tr("Настройки связи через Lumo-шлюз"),
                                            tr("Скорость связи"), tr("Частота передачи UL"), this);
    gate_settings->setObjectName(QStringLiteral("gate_settings"));
    gate_settings->setCheckable(false);
    // Hidden at first because the list starts on its first item, which is not the gateway mode;
    // cmb_modes_changed() shows the group later.
    gate_settings->hide();

    sld_mode = make_switch_slider(this, "sld_mode");
    mode_mark = new SliderReadMark(sld_mode, "lbl_mode_not_read", this);

    cmb_modes = new QComboBox(this);
    cmb_modes->setObjectName(QStringLiteral("cmb_modes"));
    // The item data holds the mode code, and lookups go through it and not through the text. The
    // items are added before the signals are connected, so the automatic choice of the first one
    // runs no handler.
    cmb_modes->addItem(tr("Ускоренная связь"), int(MODE_HIGH_SPEED));
    cmb_modes->addItem(tr("Lumo через дополнительный модуль"), int(MODE_VIA_MODULE));
    cmb_modes->addItem(tr("Постоянная близкая связь"), int(MODE_NEAR_FOREVER));
    cmb_modes->addItem(tr("Отправка данных выключена"), int(MODE_OFF));
    cmb_modes->addItem(tr("Связь через Lumo-шлюз"), int(MODE_GATE));
    cmb_modes->setEnabled(false);

    btn_write = make_write_button(this, "btn_write_mode");
    btn_reset = new QPushButton(tr("Сброс настроек Lumo"), this);
    btn_reset->setObjectName(QStringLiteral("btn_reset_lumo"));
    lbl_warning = new QLabel(this);
    lbl_warning->setObjectName(QStringLiteral("lbl_warning"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(make_page_title(tr("Режим связи"), this), 0, 0);
    grid->addWidget(make_mode_label(tr("Стандартный"), this), 1, 0);
    grid->addWidget(sld_mode, 1, 1);
    auto *special = new QHBoxLayout;
    special->addWidget(make_mode_label(tr("Специальный"), this));
    special->addWidget(mode_mark);
    special->addStretch();
    grid->addLayout(special, 1, 2);
    auto *list_box = new QVBoxLayout;
    list_box->addWidget(cmb_modes);
    list_box->addStretch();
    grid->addLayout(list_box, 2, 2);
    grid->addWidget(gate_settings, 2, 3);
    grid->addWidget(btn_write, 3, 0);
    grid->addWidget(btn_reset, 3, 1);
    grid->addWidget(lbl_warning, 3, 2, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(6, 1);

    connect(sld_mode, &QSlider::valueChanged, this, &Widget_LUMO_Settings_sinse_v64::sld_value_changed);
    connect(cmb_modes, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_LUMO_Settings_sinse_v64::cmb_modes_changed);
    connect(gate_settings, &LumoGateSettingsWgt::unknown_data, this,
            &Widget_LUMO_Settings_sinse_v64::unknwn_data_recieved);
    connect(btn_write, &QPushButton::clicked, this, &Widget_LUMO_Settings_sinse_v64::sgnWrite);
    connect(mode_mark, &SliderReadMark::entered, this, &Widget_LUMO_Settings_sinse_v64::update_write_button);
    // The slider side itself decides which conditions apply to the write, so its change is
    // followed here as well as through the mark.
    connect(sld_mode, &QSlider::valueChanged, this, &Widget_LUMO_Settings_sinse_v64::update_write_button);
    // A mode the user chooses is held, as the one read.
    connect(cmb_modes, qOverload<int>(&QComboBox::activated), mode_mark, &SliderReadMark::show_read);
    connect(cmb_modes, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_LUMO_Settings_sinse_v64::update_write_button);
    // In the gateway mode the write also needs a rate and a frequency, so a change in either list
    // is checked too.
    for (QComboBox *list : {gate_settings->rate_list(), gate_settings->frequency_list()})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &Widget_LUMO_Settings_sinse_v64::update_write_button);
    connect(btn_reset, &QPushButton::clicked, this,
            &Widget_LUMO_Settings_sinse_v64::sgnResetLumoSettings);

    // Runs once for the default version, so the gateway row is shown or hidden correctly before a
    // version is read.
    set_version_communication_soft(version);
    update_mode_items();
}

void Widget_LUMO_Settings_sinse_v64::clear_read_values()
{
    // The standard side, nothing chosen: nothing of an earlier meter stays.
    mode_mark->show_not_read();
    // The change to -1 reaches cmb_modes_changed(), where the missing item data reads as 0. That
    // is not MODE_GATE, so the gateway group is hidden as well.
    cmb_modes->setCurrentIndex(-1);
    cmb_modes->setEnabled(false);
    lbl_warning->clear();
    gate_settings->rate_list()->setCurrentIndex(-1);
    gate_settings->frequency_list()->setCurrentIndex(-1);
    // Cleared before set_mode_inputs_enabled(), whose button update reads it.
    lumo_flags_held = false;
    update_mode_items();
    // Applies the current permission again. With nothing chosen selected_code() is 0, so a slider
    // that mode 129 had locked can be moved again if inputs are allowed.
    set_mode_inputs_enabled(mode_inputs_enabled);
}

// The flags matter for the gateway mode only; in the other modes this call leaves the button as it
// was.
void Widget_LUMO_Settings_sinse_v64::set_lumo_flags_held(bool held)
{
    lumo_flags_held = held;
    update_write_button();
}

void Widget_LUMO_Settings_sinse_v64::update_write_button()
{
    // The write sends the mode shown; a special mode needs its item, and the gateway mode its
    // rate, its frequency and the meter's flags as well.
    bool held = mode_mark->held();
    bool flags_missing = false;
    // On the standard side the mark alone decides, because neither the list nor the gateway group
    // takes part in that write.
    if (held && sld_mode->value() == 1) {
        held = cmb_modes->currentIndex() >= 0;
        // The index is checked first because an empty choice also has a code, 0, which belongs to
        // MODE_OFF.
        if (held && selected_code() == MODE_GATE) {
            held = gate_settings->rate_list()->currentIndex() >= 0
                   && gate_settings->frequency_list()->currentIndex() >= 0;
            // Kept apart from held so that the tooltip can name this reason. With slider 1, mode
            // 227, rate and frequency chosen and no flags, held is true, flags_missing is true and
            // the button is off with the tooltip.
            flags_missing = !lumo_flags_held;
        }
    }
    btn_write->setEnabled(mode_inputs_enabled && held && !flags_missing);
    // Nothing on the form shows the flags, so the button says what it waits for.
    btn_write->setToolTip(flags_missing ? tr("Флаги Lumo не прочитаны: считайте настройки ещё раз.")
                                        : QString());
}

void Widget_LUMO_Settings_sinse_v64::set_version_communication_soft(Version_Communication_Soft v)
{
    version = v;
    // Only the row in the popup view is hidden; the item stays in the model. findData() still
    // finds code 227, so a meter that reports the gateway mode is shown in it whatever the
    // version.
    if (auto *view = qobject_cast<QListView *>(cmb_modes->view()))
        view->setRowHidden(gate_row, !v.is_at_least(6, 9));
}

// Gives 0 when nothing is chosen, which equals MODE_OFF. Where the difference matters, test the
// index of the list first.
int Widget_LUMO_Settings_sinse_v64::selected_code() const
{
    return cmb_modes->currentData().toInt();
}

int Widget_LUMO_Settings_sinse_v64::current_mode() const
{
    // On the standard side the list may still hold a special mode; it is ignored and the result is
    // 130.
    return sld_mode->value() == 0 ? int(MODE_STANDARD) : selected_code();
}

void Widget_LUMO_Settings_sinse_v64::set_current_mode(uint8_t code)
{
    mode_mark->show_read();
    // Codes 130 and 210 have no item, so findData() returns -1 and they take the standard branch,
    // as does an unknown code.
    const int index = cmb_modes->findData(int(code));
    if (index >= 0) {
        // Moved before the list changes: if the slider changes, sld_value_changed() stores the
        // mode the list held until now as the remembered one.
        sld_mode->setValue(1);
        // Needed even after setValue(1), which emits nothing when the slider was already on the
        // special side.
        cmb_modes->setEnabled(true);
        cmb_modes->setCurrentIndex(index);
        const bool via_module = code == MODE_VIA_MODULE;
        // Mode 129 can't be left with the slider, so it is locked and the warning about the reset
        // is shown.
        sld_mode->setEnabled(!via_module);
        lbl_warning->setText(via_module ? reset_warning : QString());
    } else {
        sld_mode->setEnabled(true);
        sld_mode->setValue(0);
        // Selects the first item, MODE_HIGH_SPEED, and not an empty choice. If the user then moves
        // the slider to the special side, current_mode() gives 10. Leaving the gateway item this
        // way also hides its group.
        cmb_modes->setCurrentIndex(0);
        cmb_modes->setEnabled(false);
        lbl_warning->clear();
    }
    // Comes after slider and list have their final values, since the selectable rows are worked
    // out from both.
    update_mode_items();
    update_write_button();
}

void Widget_LUMO_Settings_sinse_v64::set_item_selectable(int row, bool selectable)
{
    // A QComboBox uses a QStandardItemModel unless it is given another one; with a different model
    // the items keep their state.
    auto *model = qobject_cast<QStandardItemModel *>(cmb_modes->model());
    if (!model)
        return;
    if (QStandardItem *item = model->item(row)) {
        item->setSelectable(selectable);
        item->setEnabled(selectable);
    }
}

// A meter in a special mode goes back to the standard mode before another special one, and
// one in mode 129 leaves it only through the factory reset.
void Widget_LUMO_Settings_sinse_v64::update_mode_items()
{
    const int selected = cmb_modes->currentIndex();
    for (int row = 0; row < cmb_modes->count(); ++row) {
        // On the standard side each row but the one with code 129 can be picked. On the special
        // side only the current row can: with row 2 selected, rows 0, 1, 3 and 4 are disabled.
        // sld_value_changed() does not call this, so a user who moves the slider to special still
        // picks from the rows left by the last update.
        const bool selectable = sld_mode->value() == 0
                                    ? cmb_modes->itemData(row).toInt() != MODE_VIA_MODULE
                                    : row == selected;
        set_item_selectable(row, selectable);
    }
}

void Widget_LUMO_Settings_sinse_v64::set_mode_inputs_enabled(bool enabled)
{
    cmb_modes->setEnabled(enabled && sld_mode->value() == 1);
    // Allowing the inputs must not unlock a slider that mode 129 holds.
    sld_mode->setEnabled(enabled && selected_code() != MODE_VIA_MODULE);
    // Stored before the button update, which reads it.
    mode_inputs_enabled = enabled;
    update_write_button();
    btn_reset->setEnabled(enabled);
    set_gate_enabled(enabled);
}

void Widget_LUMO_Settings_sinse_v64::set_gate_enabled(bool enabled)
{
    // The group is touched only while the gateway mode is chosen; for the other modes it is hidden
    // and the next step applies.
    if (selected_code() == MODE_GATE)
        gate_settings->setEnabled(enabled);
    // A hidden group stays enabled, so it comes back enabled when shown.
    if (gate_settings->isHidden())
        gate_settings->setEnabled(true);
}

void Widget_LUMO_Settings_sinse_v64::show_gate(bool show)
{
    gate_settings->setVisible(show);
    // isHidden() tells whether the group itself was hidden, whereas isVisible() would also be
    // false while the whole form is not on screen.
    if (gate_settings->isHidden())
        set_gate_enabled(true);
}

void Widget_LUMO_Settings_sinse_v64::sld_value_changed(int val)
{
    // Recorded at each move of the slider, in both directions, before anything else changes;
    // remembered_mode() returns it.
    remembered = selected_code();
    if (val == 1) {
        cmb_modes->setEnabled(true);
    } else {
        cmb_modes->setEnabled(false);
        // The list keeps its mode, so a visible gateway group stays in view but can't be edited
        // while the standard mode is shown.
        set_gate_enabled(false);
    }
}

void Widget_LUMO_Settings_sinse_v64::cmb_modes_changed(int index)
{
    // Index -1 has no item data and counts as 0, so an empty choice hides the group.
    show_gate(cmb_modes->itemData(index).toInt() == MODE_GATE);
}

void Widget_LUMO_Settings_sinse_v64::unknwn_data_recieved()
{
    prompt().critical(nullptr, tr("Ошибка записи режима связи"),
                      tr("Не удалось записать режим связи. Повторите запись, сделав перед этим "
                         "сброс настроек Lumo."));
}

// Does not refresh the write button itself; a changed choice in the rate list does so through the
// constructor's connection.
void Widget_LUMO_Settings_sinse_v64::set_rate(uint16_t code)
{
    gate_settings->set_rate(code);
}

uint16_t Widget_LUMO_Settings_sinse_v64::rate() const
{
    return gate_settings->rate();
}

void Widget_LUMO_Settings_sinse_v64::set_ul_frequency(uint32_t hz)
{
    gate_settings->set_ul_frequency(hz);
}

uint32_t Widget_LUMO_Settings_sinse_v64::ul_frequency() const
{
    return gate_settings->ul_frequency();
}

void Widget_LUMO_Settings_sinse_v64::set_freq_range(FrequencyRangeCountry range)
{
    // The rebuilt list selects its first item; a frequency not read stays not read.
    const bool frequency_held = gate_settings->frequency_list()->currentIndex() >= 0;
    // The state of the list is taken before this call because the rebuild overwrites it. With
    // index -1 before, the list ends at -1 again and the gateway write stays off.
    gate_settings->set_freq_range(range);
    if (!frequency_held)
        gate_settings->frequency_list()->setCurrentIndex(-1);
}

void Widget_LUMO_Settings_sinse_v64::update_checked_state()
{
    gate_settings->update_checked_state();
}
