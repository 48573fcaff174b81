/*
 * Edits two pulse outputs, each with a mode and an inversion flag, that share one frequency.
 * Answers come in by one of two paths: set_outputs_params() splits each output byte into mode and
 * flag bits, while set_plain_outputs_params() takes the whole byte as a mode. Both fill the same
 * controls, and btnWriteClicked() serves both by joining mode and flag into a byte again. Unread
 * values are marked in the controls, and update_write_button() weighs them together with the
 * stored permission.
 */
#include "pages/settings/widget_settings_pulse_outputs69.h"

#include "common/byte_order.h"
#include "pages/settings/form_style.h"
#include "pages/settings/pulse_output_bytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A flag laid over the mode in the same byte: reactive (1) with inversion is 0x11.
const uint8_t INVERTED_BIT = 0x10;
const uint8_t ONE_SECOND_PULSE_BIT = 0x80;
// Equal to ONE_SECOND_PULSE_BIT on purpose of the layout: the mode number already carries the bit,
// so writing needs no extra step for it. Change both together.
const int ONE_SECOND_PULSE_MODE = 128;
} // namespace

Widget_Settings_Pulse_Outputs69::Widget_Settings_Pulse_Outputs69(QWidget *parent) : QWidget(parent)
{
    cmb_output1_mode = new QComboBox(this);
    cmb_output1_mode->setObjectName(QStringLiteral("cmb_output1_mode"));
    cmb_output1_mode->addItem(tr("Активная"), 0);
    cmb_output1_mode->addItem(tr("Реактивная"), 1);
    // Only output 1 offers this mode; for output 2 the high bit is neither offered here nor looked
    // at in set_outputs_params().
    cmb_output1_mode->addItem(tr("Импульс 1 сек"), ONE_SECOND_PULSE_MODE);
    cmb_output2_mode = new QComboBox(this);
    cmb_output2_mode->setObjectName(QStringLiteral("cmb_output2_mode"));
    cmb_output2_mode->addItem(tr("Активная"), 0);
    cmb_output2_mode->addItem(tr("Реактивная"), 1);
    chk_output1_inverted = new QCheckBox(tr("Инв"), this);
    chk_output1_inverted->setObjectName(QStringLiteral("chk_output1_inverted"));
    chk_output2_inverted = new QCheckBox(tr("Инв"), this);
    chk_output2_inverted->setObjectName(QStringLiteral("chk_output2_inverted"));
    line_frequency = make_pulse_number_field("line_frequency", this);
    btn_read = new QPushButton(tr("Считать"), this);
    btn_read->setObjectName(QStringLiteral("btn_read"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_read, &QPushButton::clicked, this, &Widget_Settings_Pulse_Outputs69::signal_read_data);
    connect(btn_write, &QPushButton::clicked, this, &Widget_Settings_Pulse_Outputs69::btnWriteClicked);
    connect(line_frequency, &QLineEdit::textChanged, this,
            &Widget_Settings_Pulse_Outputs69::update_write_button);
    for (QComboBox *list : {cmb_output1_mode, cmb_output2_mode})
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &Widget_Settings_Pulse_Outputs69::update_write_button);
    // clicked reports the user's action alone. Code that sets a box must call
    // update_write_button() itself, as both methods that show an answer do.
    for (QCheckBox *box : {chk_output1_inverted, chk_output2_inverted})
        connect(box, &QCheckBox::clicked, this, [this, box] {
            // The user's click sets the box: no half state is left to choose.
            box->setTristate(false);
            update_write_button();
        });

    auto *grid = new QGridLayout;
    grid->addWidget(make_caption_label(tr("Выход 1 (светодиод, оптопара)"), this), 0, 0);
    grid->addWidget(cmb_output1_mode, 0, 1);
    grid->addWidget(chk_output1_inverted, 0, 2);
    grid->addWidget(btn_read, 0, 3);
    grid->addWidget(btn_write, 0, 4);
    grid->addWidget(make_caption_label(tr("Выход 2 (светодиод)"), this), 1, 0);
    grid->addWidget(cmb_output2_mode, 1, 1);
    grid->addWidget(chk_output2_inverted, 1, 2);
    grid->addWidget(make_caption_label(tr("Частота импульсов"), this), 2, 0);
    grid->addWidget(line_frequency, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Настройки импульсных выходов"), this));
    layout->addLayout(grid);
    layout->addStretch();
}

// Needs at least 6 bytes: the modes are at 2 and 3 and the shared frequency at 4-5. For example,
// 0x90 in byte 2 shows output 1 as inverted with the one-second pulse, and 0x11 in byte 3 shows
// output 2 as inverted and reactive.
void Widget_Settings_Pulse_Outputs69::set_outputs_params(const QByteArray &answer)
{
    const uint8_t out1 = uint8_t(answer.at(2));
    const uint8_t out2 = uint8_t(answer.at(3));
    show_inverted(chk_output1_inverted, out1 & INVERTED_BIT);
    // The one-second bit is tested first and overrides bit 0, which tells active from reactive
    // only when the high bit is clear. Masking keeps the inversion bit out of the mode.
    select_pulse_mode(cmb_output1_mode, out1 & ONE_SECOND_PULSE_BIT ? ONE_SECOND_PULSE_MODE : out1 & 1);
    show_inverted(chk_output2_inverted, out2 & INVERTED_BIT);
    select_pulse_mode(cmb_output2_mode, out2 & 1);
    line_frequency->setText(QString::number(le_at(answer, 4, 2)));
    update_write_button();
}

// Takes the box out of the "not read" half state before setting it; while it is tristate, it could
// still report that state. No clicked signal results, so the caller refreshes the write button
// afterwards.
void Widget_Settings_Pulse_Outputs69::show_inverted(QCheckBox *box, bool inverted)
{
    box->setTristate(false);
    box->setChecked(inverted);
}

// For answers whose output bytes carry no flags. Nothing is masked: 0x01 is mode 1, and a byte of
// 0x10 would be looked up as mode 16 rather than shown as inversion, so the caller has to choose
// between this method and set_outputs_params() by the kind of answer.
void Widget_Settings_Pulse_Outputs69::set_plain_outputs_params(const QByteArray &answer)
{
    select_pulse_mode(cmb_output1_mode, uint8_t(answer.at(2)));
    select_pulse_mode(cmb_output2_mode, uint8_t(answer.at(3)));
    // The bytes are the modes whole: unchecked boxes write them back as they came.
    show_inverted(chk_output1_inverted, false);
    show_inverted(chk_output2_inverted, false);
    line_frequency->setText(QString::number(le_at(answer, 4, 2)));
    update_write_button();
}

// Reverses set_outputs_params(): the mode number is the base and the inversion bit is added on
// top, so the one-second pulse with inversion becomes 0x80 | 0x10 = 0x90.
void Widget_Settings_Pulse_Outputs69::btnWriteClicked()
{
    uint8_t out1 = pulse_mode_byte(cmb_output1_mode);
    // The state is compared with Checked because isChecked() is also true for a half-checked box,
    // which would turn an unread flag into inversion.
    if (chk_output1_inverted->checkState() == Qt::Checked)
        out1 |= INVERTED_BIT;
    uint8_t out2 = pulse_mode_byte(cmb_output2_mode);
    if (chk_output2_inverted->checkState() == Qt::Checked)
        out2 |= INVERTED_BIT;
    const uint32_t frequency = pulse_field_number(line_frequency);
    QByteArray command;
    command.append(PULSE_OUTPUTS_FAMILY);
    command.append(PULSE_OUTPUTS_COMMAND);
    command.append(char(out1));
    command.append(char(out2));
    // The command has a two-byte number for each output, but the form holds a single frequency, so
    // the same value fills both places and the length stays as the layout requires.
    append_le(command, frequency, 2);
    append_le(command, frequency, 2);
    emit signal_write_data_(command);
}

void Widget_Settings_Pulse_Outputs69::set_values_read_only(bool read_only)
{
    line_frequency->setReadOnly(read_only);
}

// The frequency is left out, as set_values_read_only() controls it. The write button does not
// change either: it follows the values and the permission, not whether the controls can be edited.
void Widget_Settings_Pulse_Outputs69::set_modes_and_inversion_enabled(bool enabled)
{
    cmb_output1_mode->setEnabled(enabled);
    cmb_output2_mode->setEnabled(enabled);
    chk_output1_inverted->setEnabled(enabled);
    chk_output2_inverted->setEnabled(enabled);
}

// Clears the frequency, the one number here, and leaves modes and flags alone. The write button
// follows through textChanged.
void Widget_Settings_Pulse_Outputs69::clear_first_value()
{
    line_frequency->clear();
    line_frequency->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
}

void Widget_Settings_Pulse_Outputs69::clear_read_values()
{
    show_pulse_values_not_read({line_frequency}, {cmb_output1_mode, cmb_output2_mode},
                               {chk_output1_inverted, chk_output2_inverted});
    // Changing the check boxes from code raises no clicked signal, so the button is recomputed
    // once everything has been marked as unread.
    update_write_button();
}

void Widget_Settings_Pulse_Outputs69::set_write_enabled(bool enabled)
{
    write_allowed = enabled;
    update_write_button();
}

// The inversion boxes count as values too: both flags go out in every command, so they have to be
// known just like the modes and the frequency.
void Widget_Settings_Pulse_Outputs69::update_write_button()
{
    btn_write->setEnabled(write_allowed
                          && pulse_values_held({line_frequency}, {cmb_output1_mode, cmb_output2_mode},
                                               {chk_output1_inverted, chk_output2_inverted}));
}

void Widget_Settings_Pulse_Outputs69::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}
