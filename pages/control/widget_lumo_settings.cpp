/*
 * Builds a settings page for a meter's radio link and keeps its write buttons in step with what
 * the page knows. Values come in through the setters. A click goes out either as a signal with
 * ready command bytes or as a bare signal, the value then being available from a getter. Flags for
 * enabled inputs and the read-or-entered state of the controls meet in update_write_buttons().
 * Mode settings are passed on to two stacked forms, and a mode write leaves as a queue, one
 * command at a time. Set the version and the connection type before set_inputs_enabled(), which
 * depends on both.
 */
#include "pages/control/widget_lumo_settings.h"

#include "common/cp1251.h"
#include "common/page_title.h"
#include "common/spin_box_reading.h"
#include "pages/control/lumo_form_parts.h"
#include "pages/control/widget_lumo_settings_before_v64.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The radio mode is not changed over the v4 radio modem, the radio network server and the v5
// radio modem.
bool mode_change_unavailable(CONNECTION_TYPE type)
{
    return type == CONNECTION_VAVOZ4_TYPE2 || type == CONNECTION_NETWORK_SERVER
           || type == CONNECTION_LUMOV5;
}

} // namespace

// The widgets are created first, the signals connected next and the starting state applied last,
// because the slots and setters use the widget pointers without checking them.
Widget_Lumo_Settings::Widget_Lumo_Settings(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Выбор антенны"), this));
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Внутренняя антенна"), this));
        sld_antenna = make_switch_slider(this, "sld_antenna");
        row->addWidget(sld_antenna);
        row->addWidget(new QLabel(tr("Внешняя антенна"), this));
        btn_write_antenna = make_write_button(this, "btn_write_antenna");
        row->addWidget(btn_write_antenna);
        antenna_mark = new SliderReadMark(sld_antenna, "lbl_antenna_not_read", this);
        row->addWidget(antenna_mark);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addWidget(make_page_title(tr("Периодичность перехода на близкую связь"), this));
    {
        auto *row = new QHBoxLayout;
        spb_period = new QSpinBox(this);
        spb_period->setObjectName(QStringLiteral("spb_period"));
        // A period of 0 cannot be shown here: it is expressed by ticking chk_prohibit, see
        // set_period_switch_near_connection().
        spb_period->setRange(5, 32000);
        spb_period->setSuffix(tr(" сек"));
        spb_period->setFixedWidth(200);
        row->addWidget(spb_period);
        chk_prohibit = new QCheckBox(tr("Запретить переход на близкую связь"), this);
        chk_prohibit->setObjectName(QStringLiteral("chk_prohibit"));
        row->addWidget(chk_prohibit);
        btn_write_period = make_write_button(this, "btn_write_period");
        row->addWidget(btn_write_period);
        row->addStretch();
        layout->addLayout(row);
    }
    {
        forms = new QStackedWidget(this);
        forms->setObjectName(QStringLiteral("forms"));
        before_v64 = new Widget_LUMO_Settings_before_v64(forms);
        // Created without a parent: addWidget() below gives it to the stack, which then owns and
        // deletes it.
        sinse_v64 = new Widget_LUMO_Settings_sinse_v64;
        // The order of these two calls fixes the indexes, 0 for before_v64 and 1 for sinse_v64,
        // that set_version_communication_soft() selects by.
        forms->addWidget(before_v64);
        forms->addWidget(sinse_v64);
        auto *row = new QHBoxLayout;
        row->addWidget(forms);
        row->addStretch();
        layout->addLayout(row);
    }
    {
        auto *row = new QHBoxLayout;
        chk_rs485 = new QCheckBox(tr("Трансляция пакетов через RS-485"), this);
        chk_rs485->setObjectName(QStringLiteral("chk_rs485"));
        row->addWidget(chk_rs485);
        btn_write_rs485 = make_write_button(this, "btn_write_rs485");
        row->addWidget(btn_write_rs485);
        row->addStretch();
        layout->addLayout(row);
    }
    {
        auto *row = new QHBoxLayout;
        chk_fix_number = new QCheckBox(tr("Зафиксировать номер выносного дисплея"), this);
        chk_fix_number->setObjectName(QStringLiteral("chk_fix_number"));
        row->addWidget(chk_fix_number);
        le_fix_number = new QLineEdit(this);
        le_fix_number->setObjectName(QStringLiteral("le_fix_number"));
        // The validator limits what is typed, not what setText() puts in, so a number read from
        // the meter is shown as it came. An empty field is still possible while typing, so
        // update_write_buttons() checks for it.
        le_fix_number->setValidator(new QIntValidator(1, 2147483647, le_fix_number));
        le_fix_number->setEnabled(false);
        row->addWidget(le_fix_number);
        btn_write_fix_number = make_write_button(this, "btn_write_fix_number");
        row->addWidget(btn_write_fix_number);
        row->addStretch();
        layout->addLayout(row);
    }
    {
        auto *row = new QHBoxLayout;
        lbl_not_available = make_page_title(tr("Для данного типа связи изменение режима Lumo не доступно"), this);
        lbl_not_available->setObjectName(QStringLiteral("lbl_not_available"));
        // The explicit hide matters beyond looks: set_inputs_enabled() takes this label's hidden
        // state as the sign that the mode may be changed.
        lbl_not_available->hide();
        row->addWidget(lbl_not_available);
        row->addStretch();
        layout->addLayout(row);
    }
    // The spare height goes below the rows, not into the mode form.
    layout->addStretch(1);

    connect(btn_write_antenna, &QPushButton::clicked, this,
            &Widget_Lumo_Settings::btnWriteAntennaTypeClicked);
    connect(btn_write_period, &QPushButton::clicked, this,
            &Widget_Lumo_Settings::btnWritePeriodSwitchNearConnectionClicked);
    // stateChanged also fires when the code sets the box, so the period field follows values read
    // from the meter as well as clicks.
    connect(chk_prohibit, &QCheckBox::stateChanged, this,
            &Widget_Lumo_Settings::chk_prohibit_switch_to_near_connection_changed);
    connect(chk_fix_number, &QCheckBox::stateChanged, this,
            &Widget_Lumo_Settings::chk_fix_number_display_changed);
    // Connected signal to signal and carries no data; the flag to write is available from
    // translation_packets_via_RS485().
    connect(btn_write_rs485, &QPushButton::clicked, this,
            &Widget_Lumo_Settings::sgnWriteTranslationPacketsViaRS385);
    connect(btn_write_fix_number, &QPushButton::clicked, this,
            &Widget_Lumo_Settings::sgnWriteFixNumberDisplay);
    connect(before_v64, &Widget_LUMO_Settings_before_v64::sgnWriteSendingDataToLumo, this,
            &Widget_Lumo_Settings::write_sending_data_to_lumo_state);
    connect(before_v64, &Widget_LUMO_Settings_before_v64::sgnWriteHighSpeedParams, this,
            &Widget_Lumo_Settings::write_connection_mode_param);
    connect(before_v64, &Widget_LUMO_Settings_before_v64::sgnWriteFreqExtDisplay, this,
            &Widget_Lumo_Settings::sgnWriteFreqExtDisplay);
    connect(sinse_v64, &Widget_LUMO_Settings_sinse_v64::sgnResetLumoSettings, this,
            &Widget_Lumo_Settings::reset_lumo_settings_v64);
    connect(sinse_v64, &Widget_LUMO_Settings_sinse_v64::sgnWrite, this,
            &Widget_Lumo_Settings::write_connection_mode_param_v64);

    track_read_value(spb_period);
    // Qt calls slots in the order they were connected, so the buttons are updated after anything
    // track_read_value() has connected to the same signal.
    connect(spb_period, qOverload<int>(&QSpinBox::valueChanged), this,
            &Widget_Lumo_Settings::update_write_buttons);
    connect(antenna_mark, &SliderReadMark::entered, this, &Widget_Lumo_Settings::update_write_buttons);
    // clicked comes from the user and not from setChecked(), so it marks a value as entered. A
    // click on a half-checked box makes it ticked; dropping the third state then lets later clicks
    // go only between ticked and unticked, never back to the unread look.
    for (QCheckBox *box : {chk_prohibit, chk_rs485, chk_fix_number})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            box->setTristate(false);
            update_write_buttons();
        });
    // textEdited is not emitted by setText() or clear(), so the code that changes the number
    // itself has to call update_write_buttons() afterwards.
    connect(le_fix_number, &QLineEdit::textEdited, this, &Widget_Lumo_Settings::update_write_buttons);

    set_antenna_enabled(false);
    // Applies the default version so that the shown form and the optional rows agree with the
    // version field before a real one is set.
    set_version_communication_soft(version);
}

// Shows a known state. setChecked() also turns a half-checked box into a plain tick, and the
// stateChanged it causes runs the connected slots before this returns.
void Widget_Lumo_Settings::show_check_read(QCheckBox *box, bool on)
{
    box->setTristate(false);
    box->setChecked(on);
}

void Widget_Lumo_Settings::clear_read_values()
{
    antenna_mark->show_not_read();
    before_v64->clear_read_values();
    sinse_v64->clear_read_values();
    show_not_read(spb_period);
    for (QCheckBox *box : {chk_prohibit, chk_rs485, chk_fix_number})
        show_not_read(box);
    le_fix_number->clear();
    // The placeholder is visible only while the field is empty, hence the clear() before it. The
    // translation context is named explicitly because the text belongs to that context and not to
    // this class.
    le_fix_number->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    update_write_buttons();
}

// A button is on only when its row's inputs are enabled and its value was read or entered. The row
// flags are kept apart from the widgets' own enabled state, because a field may be off for another
// reason, as the period is while the switch is prohibited.
void Widget_Lumo_Settings::update_write_buttons()
{
    // This is the last write button the constructor creates, so once it exists the other controls
    // used below exist too.
    if (!btn_write_fix_number)
        return; // still being built
    btn_write_antenna->setEnabled(antenna_inputs_enabled && antenna_mark->held());
    // A prohibited switch sends no period; an allowed one sends the period shown.
    const Qt::CheckState prohibit = chk_prohibit->checkState();
    // With 60 read into the field, an unticked box allows the write. A half-checked box blocks it
    // even with 60 shown, since it is not known whether the switch is prohibited. A ticked box
    // allows it whatever the field holds.
    const bool period_held
        = prohibit == Qt::Checked || (prohibit == Qt::Unchecked && holds_value(spb_period));
    btn_write_period->setEnabled(period_inputs_enabled && period_held);
    btn_write_rs485->setEnabled(rs485_inputs_enabled && chk_rs485->checkState() != Qt::PartiallyChecked);
    const Qt::CheckState fixed = chk_fix_number->checkState();
    // An unticked box needs no number, because fix_number_display() then returns "0".
    const bool number_held
        = fixed == Qt::Unchecked || (fixed == Qt::Checked && !le_fix_number->text().isEmpty());
    btn_write_fix_number->setEnabled(fix_number_inputs_enabled && number_held);
}

void Widget_Lumo_Settings::set_version_communication_soft(Version_Communication_Soft v)
{
    version = v;
    // Both forms get the version, though only one is shown: 6.3 selects index 0, 6.4 and later
    // index 1.
    before_v64->set_version_communication_soft(v);
    sinse_v64->set_version_communication_soft(v);
    forms->setCurrentIndex(v.is_at_least(6, 4) ? 1 : 0);
    const bool rs485 = v.is_at_least(7, 3);
    chk_rs485->setVisible(rs485);
    btn_write_rs485->setVisible(rs485);
    const bool fix_number = v.is_at_least(7, 7);
    chk_fix_number->setVisible(fix_number);
    le_fix_number->setVisible(fix_number);
    btn_write_fix_number->setVisible(fix_number);
}

// Changes only the label. The mode inputs follow at the next set_inputs_enabled(), which looks at
// that label, so call this first.
void Widget_Lumo_Settings::set_connection_type(CONNECTION_TYPE type)
{
    conn_type = type;
    lbl_not_available->setVisible(mode_change_unavailable(type));
}

void Widget_Lumo_Settings::set_antenna_type(int type)
{
    sld_antenna->setValue(type);
    antenna_mark->show_read();
    update_write_buttons();
}

int Widget_Lumo_Settings::antenna_type() const
{
    return sld_antenna->value();
}

void Widget_Lumo_Settings::set_antenna_enabled(bool enabled)
{
    sld_antenna->setEnabled(enabled);
    sld_antenna->setTracking(enabled);
    antenna_inputs_enabled = enabled;
    update_write_buttons();
}

bool Widget_Lumo_Settings::antenna_enabled() const
{
    // Returns the stored flag and not the slider's isEnabled(), which is also false whenever a
    // parent widget is disabled.
    return antenna_inputs_enabled;
}

void Widget_Lumo_Settings::set_period_switch_near_connection(uint16_t seconds)
{
    // Zero ticks the box and leaves the number in the field alone; 60 unticks it and shows 60.
    // Either way the write becomes possible once the inputs are enabled.
    if (seconds == 0) {
        show_check_read(chk_prohibit, true);
        update_write_buttons();
        return;
    }
    show_check_read(chk_prohibit, false);
    show_read_value(spb_period, seconds);
    update_write_buttons();
}

void Widget_Lumo_Settings::set_period_switch_near_connection_enabled(bool enabled)
{
    // The sending state in the older form has no switch of its own on this page and is enabled
    // together with the period.
    before_v64->set_sending_inputs_enabled(enabled);
    chk_prohibit->setEnabled(enabled);
    // isChecked() is true for a half-checked box too, so enabling turns the field on only when the
    // box is clearly unticked. Disabling turns it off in every case.
    if (!chk_prohibit->isChecked())
        spb_period->setEnabled(enabled);
    else if (!enabled)
        spb_period->setEnabled(false);
    period_inputs_enabled = enabled;
    update_write_buttons();
}

void Widget_Lumo_Settings::set_sending_data_to_lumo_state(bool state)
{
    before_v64->set_sending_state(state ? 1 : 0);
}

void Widget_Lumo_Settings::set_speed_mode(uint8_t code)
{
    before_v64->set_speed_mode(code);
}

void Widget_Lumo_Settings::set_speed_mode_enabled(bool enabled)
{
    before_v64->set_speed_inputs_enabled(enabled);
}

void Widget_Lumo_Settings::set_external_display_frequency(uint16_t code)
{
    before_v64->set_external_display_frequency(code);
}

int Widget_Lumo_Settings::external_display_frequency() const
{
    return before_v64->external_display_frequency();
}

void Widget_Lumo_Settings::set_current_mode_v64(uint8_t code)
{
    sinse_v64->set_current_mode(code);
}

int Widget_Lumo_Settings::current_mode_v64() const
{
    return sinse_v64->current_mode();
}

int Widget_Lumo_Settings::remembered_mode_v64() const
{
    return sinse_v64->remembered_mode();
}

void Widget_Lumo_Settings::set_mode_v64_enabled(bool enabled)
{
    sinse_v64->set_mode_inputs_enabled(enabled);
}

void Widget_Lumo_Settings::set_gate_rate(uint16_t rate)
{
    sinse_v64->set_rate(rate);
}

void Widget_Lumo_Settings::set_gate_ul_frequency(uint32_t hz)
{
    sinse_v64->set_ul_frequency(hz);
}

void Widget_Lumo_Settings::set_gate_freq_range(FrequencyRangeCountry range)
{
    sinse_v64->set_freq_range(range);
}

void Widget_Lumo_Settings::update_gate_checked_state()
{
    sinse_v64->update_checked_state();
}

void Widget_Lumo_Settings::set_lumo_flags(uint16_t flags)
{
    // The flags are kept here because write_connection_mode_param_v64() puts them into the command
    // chain; the form is only told that they have arrived.
    lumo_flags_ = flags;
    sinse_v64->set_lumo_flags_held(true);
}

void Widget_Lumo_Settings::set_translation_packets_via_RS485(bool on)
{
    show_check_read(chk_rs485, on);
    update_write_buttons();
}

bool Widget_Lumo_Settings::translation_packets_via_RS485() const
{
    // A half-checked box counts as checked to Qt: only a tick read or set is one.
    return chk_rs485->checkState() == Qt::Checked;
}

bool Widget_Lumo_Settings::translation_packets_held() const
{
    return chk_rs485->checkState() != Qt::PartiallyChecked;
}

void Widget_Lumo_Settings::set_fix_number_display(const QByteArray &number)
{
    // The text ends at the first zero byte, or at the end of the array if there is none: "123"
    // followed by two zero bytes gives "123".
    const int end = number.indexOf('\0');
    const QByteArray text = end < 0 ? number : number.left(end);
    // Only the exact text "0" means not fixed. An empty text ticks the box but leaves the field
    // empty, so the write stays off until a number is typed.
    show_check_read(chk_fix_number, text != "0");
    le_fix_number->setText(from_cp1251(text));
    update_write_buttons();
}

QByteArray Widget_Lumo_Settings::fix_number_display() const
{
    if (!chk_fix_number->isChecked())
        return QByteArrayLiteral("0");
    // The validator keeps the text to digits; anything else is not sent garbled.
    bool ok = false;
    const QByteArray bytes = to_cp1251(le_fix_number->text(), &ok);
    // An empty result means the text could not be converted, which differs from "0" for a number
    // that is not fixed.
    return ok ? bytes : QByteArray();
}

void Widget_Lumo_Settings::set_inputs_enabled(bool enabled)
{
    set_antenna_enabled(enabled);
    set_period_switch_near_connection_enabled(enabled);
    before_v64->set_external_display_inputs_enabled(enabled);
    // isHidden() reports the label's own hide() or show(). isVisible() would also be false while
    // the page itself is not on screen and would give the wrong answer then.
    if (lbl_not_available->isHidden()) {
        set_speed_mode_enabled(enabled);
        set_mode_v64_enabled(enabled);
    } else {
        set_mode_v64_enabled(false);
    }
    // Depends on the version at the time of the call, so call this again after the version
    // changes.
    const bool rs485 = enabled && version.is_at_least(7, 3);
    chk_rs485->setEnabled(rs485);
    rs485_inputs_enabled = rs485;
    chk_fix_number->setEnabled(enabled);
    fix_number_inputs_enabled = enabled;
    // checkState() is compared, not isChecked(), so the field stays off while the box is
    // half-checked and opens once the user ticks it.
    le_fix_number->setEnabled(enabled && chk_fix_number->checkState() == Qt::Checked);
    // The calls above already updated the buttons, but before the RS-485 and fixed number flags
    // were set, so this last update is needed.
    update_write_buttons();
}

void Widget_Lumo_Settings::request_sending_data_to_lumo_state()
{
    emit signal_request_sendingDataToLumoState(lumo_command(request_sending_Lumo_state));
}

void Widget_Lumo_Settings::btnWriteAntennaTypeClicked()
{
    const ConnectionModeCommand c = antenna_command(sld_antenna->value());
    emit signal_write_antenna_type(c.id, c.command);
}

void Widget_Lumo_Settings::write_sending_data_to_lumo_state()
{
    const ConnectionModeCommand c = sending_state_command(before_v64->sending_state());
    emit signal_write_sendingDataToLumoState(c.id, c.command);
}

void Widget_Lumo_Settings::btnWritePeriodSwitchNearConnectionClicked()
{
    // The cast loses nothing, as the field's range ends at 32000. The number is passed even when
    // the box is ticked; the second argument tells the builder that the switch is prohibited.
    emit signal_write_period_switch_near_connection(period_switch_near_connection_command(
        uint16_t(spb_period->value()), chk_prohibit->isChecked()));
}

void Widget_Lumo_Settings::start_mode_write(const QList<ConnectionModeCommand> &commands)
{
    // The command being sent stays at the front of the queue until
    // send_next_connection_mode_command() drops it. An empty list just clears the queue and emits
    // nothing.
    connection_mode_commands.assign(commands.begin(), commands.end());
    if (connection_mode_commands.empty())
        return;
    // A copy: a directly connected receiver may start another write.
    const ConnectionModeCommand head = connection_mode_commands.front();
    emit signal_write_connection_mode_param(head.id, head.command);
}

void Widget_Lumo_Settings::write_connection_mode_param()
{
    start_mode_write(speed_mode_chain(before_v64->speed_mode()));
}

void Widget_Lumo_Settings::write_connection_mode_param_v64()
{
    start_mode_write(mode_chain_v64(sinse_v64->current_mode(), version,
                                    {sinse_v64->rate(), sinse_v64->ul_frequency(), lumo_flags_}));
}

// Call once per answered command. With A, B and C queued, the start has emitted A; the first call
// drops A and emits B, the second emits C, and the third drops C and returns false. After
// clear_connection_mode_commands() it returns false at once.
bool Widget_Lumo_Settings::send_next_connection_mode_command()
{
    if (connection_mode_commands.empty())
        return false;
    connection_mode_commands.pop_front();
    if (connection_mode_commands.empty())
        return false;
    // A copy: a directly connected receiver may start another write.
    const ConnectionModeCommand head = connection_mode_commands.front();
    emit signal_write_connection_mode_param(head.id, head.command);
    return true;
}

void Widget_Lumo_Settings::reset_lumo_settings_v64()
{
    emit signal_reset_lumo_settings_to_factory(lumo_command(reset_to_factory_defaults_v64));
}

// Runs for clicks and for values set by code. The half-checked state matches neither branch, so an
// unread box leaves the period field as it was.
void Widget_Lumo_Settings::chk_prohibit_switch_to_near_connection_changed(int state)
{
    if (state == Qt::Checked)
        spb_period->setEnabled(false);
    else if (state == Qt::Unchecked)
        spb_period->setEnabled(true);
}

// Unlike the period slot, this one treats half-checked as not ticked and turns the field off.
void Widget_Lumo_Settings::chk_fix_number_display_changed(int state)
{
    le_fix_number->setEnabled(state == Qt::Checked);
}
