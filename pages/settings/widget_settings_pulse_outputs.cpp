/*
 * Edits the mode and number of an LED and an optocoupler output and turns them into one command.
 * set_outputs_params() spreads an answer over the four controls, and btnWriteClicked() packs them
 * in the same byte order, so the two must change together. The meter's version text decides
 * whether the optocoupler list offers the second discrete output. The write button is recomputed
 * from the permission and the four values by update_write_button() whenever one of them changes.
 */
#include "pages/settings/widget_settings_pulse_outputs.h"

#include "common/byte_order.h"
#include "common/meter_helpers.h"
#include "common/version.h"
#include "pages/settings/form_style.h"
#include "pages/settings/pulse_output_bytes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Widget_Settings_Pulse_Outputs::Widget_Settings_Pulse_Outputs(QWidget *parent) : QWidget(parent)
{
    line_led = make_pulse_number_field("line_led", this);
    line_opto = make_pulse_number_field("line_opto", this);
    cmb_led_mode = new QComboBox(this);
    cmb_led_mode->setObjectName(QStringLiteral("cmb_led_mode"));
    // The item data is the mode number used in the command, not the position in the list, so
    // entries may be reordered but their numbers may not change.
    cmb_led_mode->addItem(tr("Активная"), 0);
    cmb_led_mode->addItem(tr("Реактивная"), 1);
    cmb_opto_mode = new QComboBox(this);
    cmb_opto_mode->setObjectName(QStringLiteral("cmb_opto_mode"));
    cmb_opto_mode->addItem(tr("Активная"), 0);
    cmb_opto_mode->addItem(tr("Реактивная"), 1);
    cmb_opto_mode->addItem(tr("Часы"), 129);
    btn_read = new QPushButton(tr("Считать"), this);
    btn_read->setObjectName(QStringLiteral("btn_read"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_read, &QPushButton::clicked, this, &Widget_Settings_Pulse_Outputs::signal_read_data);
    connect(btn_write, &QPushButton::clicked, this, &Widget_Settings_Pulse_Outputs::btnWriteClicked);
    // textChanged, unlike textEdited, also fires for setText() and clear(), so numbers filled in
    // or wiped by the program refresh the button just as typing does.
    for (QLineEdit *line : {line_led, line_opto})
        connect(line, &QLineEdit::textChanged, this, &Widget_Settings_Pulse_Outputs::update_write_button);
    for (QComboBox *list : {cmb_led_mode, cmb_opto_mode})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &Widget_Settings_Pulse_Outputs::update_write_button);

    auto *led_row = new QHBoxLayout;
    led_row->addWidget(make_caption_label(tr("Светодиод"), this));
    led_row->addWidget(line_led);
    led_row->addWidget(cmb_led_mode);
    led_row->addWidget(btn_read);
    led_row->addWidget(btn_write);
    led_row->addStretch();
    auto *opto_row = new QHBoxLayout;
    opto_row->addWidget(make_caption_label(tr("Оптопара"), this));
    opto_row->addWidget(line_opto);
    opto_row->addWidget(cmb_opto_mode);
    opto_row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Настройки импульсных выходов"), this));
    layout->addLayout(led_row);
    layout->addLayout(opto_row);
    layout->addStretch();
}

// Both fields must be set before the list is updated, since the condition for the extra entry
// reads the version, the phase and the build.
void Widget_Settings_Pulse_Outputs::set_version_communication_soft_raw(const QByteArray &text)
{
    version = version_from_full_string(text);
    phase_build = phase_build_from_version(text);
    set_discrette_output2_to_cmb_pulse1();
}

// May be called repeatedly: the entry is looked up by its data first, so it is neither added twice
// nor removed when absent. For a three-phase meter at 6.9, build 2 adds the entry, while build 4
// takes it away again.
void Widget_Settings_Pulse_Outputs::set_discrette_output2_to_cmb_pulse1()
{
    const int index = cmb_opto_mode->findData(DISCRETE_OUTPUT2_MODE);
    const bool offered = version.is_at_least(6, 9) && phase_build.phase == METER_TYPE_3PH
                         && phase_build.build >= 1 && phase_build.build <= 3;
    if (offered && index < 0)
        cmb_opto_mode->addItem(tr("Дискр. выход №2"), DISCRETE_OUTPUT2_MODE);
    else if (!offered && index >= 0)
        cmb_opto_mode->removeItem(index);
}

// The first two bytes are skipped, so the caller must already know that this is the right answer.
// For EF 17 00 81 E8 03 F4 01 the LED mode is 0 (active), the optocoupler mode is 129 (clock), and
// the little-endian numbers are 1000 and 500.
void Widget_Settings_Pulse_Outputs::set_outputs_params(const QByteArray &answer)
{
    select_pulse_mode(cmb_led_mode, uint8_t(answer.at(2)));
    select_pulse_mode(cmb_opto_mode, uint8_t(answer.at(3)));
    line_led->setText(QString::number(le_at(answer, 4, 2)));
    line_opto->setText(QString::number(le_at(answer, 6, 2)));
    // An answer equal to what is already shown raises no change signal, so the button is brought
    // up to date explicitly.
    update_write_button();
}

// Mirrors the layout read by set_outputs_params(): two leading command bytes, the LED and
// optocoupler modes, then the LED and optocoupler numbers at two bytes each. The values are not
// checked here; the enabled state of the button does that beforehand, so code calling this slot
// directly must make sure that all four are present.
void Widget_Settings_Pulse_Outputs::btnWriteClicked()
{
    QByteArray command;
    command.append(PULSE_OUTPUTS_FAMILY);
    command.append(PULSE_OUTPUTS_COMMAND);
    command.append(char(pulse_mode_byte(cmb_led_mode)));
    command.append(char(pulse_mode_byte(cmb_opto_mode)));
    append_le(command, pulse_field_number(line_led), 2);
    append_le(command, pulse_field_number(line_opto), 2);
    emit signal_write_data_(command);
}

// Read-only fields still accept setText(), so an answer can be shown while typing is blocked.
void Widget_Settings_Pulse_Outputs::set_values_read_only(bool read_only)
{
    line_led->setReadOnly(read_only);
    line_opto->setReadOnly(read_only);
}

void Widget_Settings_Pulse_Outputs::set_modes_enabled(bool enabled)
{
    cmb_led_mode->setEnabled(enabled);
    cmb_opto_mode->setEnabled(enabled);
}

void Widget_Settings_Pulse_Outputs::clear_first_value()
{
    line_led->clear();
    // The placeholder is visible only in an empty field, hence the clear() before it. The text
    // comes from the "SpinBoxReading" translation context, which keeps the wording the same as in
    // other forms using it.
    line_led->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
}

void Widget_Settings_Pulse_Outputs::clear_second_value()
{
    line_opto->clear();
    line_opto->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
}

void Widget_Settings_Pulse_Outputs::clear_read_values()
{
    // The last list is for check boxes, of which this form has none.
    show_pulse_values_not_read({line_led, line_opto}, {cmb_led_mode, cmb_opto_mode}, {});
    update_write_button();
}

// The permission is remembered rather than applied straight to the button, so a value that arrives
// later can still switch the button on.
void Widget_Settings_Pulse_Outputs::set_write_enabled(bool enabled)
{
    write_allowed = enabled;
    update_write_button();
}

void Widget_Settings_Pulse_Outputs::update_write_button()
{
    btn_write->setEnabled(write_allowed
                          && pulse_values_held({line_led, line_opto}, {cmb_led_mode, cmb_opto_mode}, {}));
}

void Widget_Settings_Pulse_Outputs::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}
