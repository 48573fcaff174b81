/*
 * Builds a form of three independent settings, each with its own control and write button: data
 * sending, link speed and external display frequency. A value read from the meter enters through a
 * setter, which marks it as read, and update_write_buttons() then decides which buttons may be
 * pressed. The three write signals carry no value, so whoever handles one takes it from the
 * matching getter. The stored version decides whether the display rows are shown and whether the
 * speed inputs can be switched, so it has to be set before those inputs are enabled.
 */
#include "pages/control/widget_lumo_settings_before_v64.h"

#include "common/page_title.h"
#include "pages/control/lumo_form_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

Widget_LUMO_Settings_before_v64::Widget_LUMO_Settings_before_v64(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Передача данных на сервер Lumo"), this));
    {
        auto *row = new QHBoxLayout;
        auto *on = new QLabel(tr("Включена"), this);
        on->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(on);
        sld_sending = make_switch_slider(this, "sld_sending");
        row->addWidget(sld_sending);
        row->addWidget(new QLabel(tr("Выключена"), this));
        btn_write_sending = make_write_button(this, "btn_write_sending");
        row->addWidget(btn_write_sending);
        sending_mark = new SliderReadMark(sld_sending, "lbl_sending_not_read", this);
        row->addWidget(sending_mark);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addWidget(make_page_title(tr("Ускоренный режим связи"), this));
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Стандартный скоростной режим"), this));
        sld_speed = make_switch_slider(this, "sld_speed");
        row->addWidget(sld_speed);
        row->addWidget(new QLabel(tr("Ускоренный режим"), this));
        btn_write_speed = make_write_button(this, "btn_write_speed");
        row->addWidget(btn_write_speed);
        speed_mark = new SliderReadMark(sld_speed, "lbl_speed_not_read", this);
        row->addWidget(speed_mark);
        row->addStretch();
        layout->addLayout(row);
    }
    lbl_ext_display_title = make_page_title(tr("Частота работы с внешним дисплеем"), this);
    layout->addWidget(lbl_ext_display_title);
    {
        auto *row = new QHBoxLayout;
        lbl_ext_display = new QLabel(tr("Частота"), this);
        row->addWidget(lbl_ext_display);
        cmb_ext_display = new QComboBox(this);
        cmb_ext_display->setObjectName(QStringLiteral("cmb_ext_display"));
        // The item data is the code itself, kept as int, which external_display_frequency()
        // returns and set_external_display_frequency() searches for. Adding the first item to an
        // empty list also selects it, so "Авто" is current until clear_read_values() empties the
        // choice.
        cmb_ext_display->addItem(tr("Авто"), 0);
        cmb_ext_display->addItem(QStringLiteral("433"), 0xCF5E);
        row->addWidget(cmb_ext_display);
        btn_write_ext_display = make_write_button(this, "btn_write_ext_display");
        row->addWidget(btn_write_ext_display);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addStretch();

    connect(btn_write_sending, &QPushButton::clicked, this,
            &Widget_LUMO_Settings_before_v64::sgnWriteSendingDataToLumo);
    connect(btn_write_speed, &QPushButton::clicked, this,
            &Widget_LUMO_Settings_before_v64::sgnWriteHighSpeedParams);
    connect(btn_write_ext_display, &QPushButton::clicked, this,
            &Widget_LUMO_Settings_before_v64::sgnWriteFreqExtDisplay);

    // A value entered by hand counts as held just like one that was read, so each control asks for
    // the buttons to be checked again.
    connect(sending_mark, &SliderReadMark::entered, this,
            &Widget_LUMO_Settings_before_v64::update_write_buttons);
    connect(speed_mark, &SliderReadMark::entered, this,
            &Widget_LUMO_Settings_before_v64::update_write_buttons);
    connect(cmb_ext_display, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_LUMO_Settings_before_v64::update_write_buttons);

    // Matches speed_inputs_enabled, which starts as false; the other two settings start enabled.
    sld_speed->setEnabled(false);
    update_write_buttons();
    set_version_communication_soft(version);
}

void Widget_LUMO_Settings_before_v64::clear_read_values()
{
    sending_mark->show_not_read();
    speed_mark->show_not_read();
    // With index -1 the list shows no choice, which keeps the display write off.
    cmb_ext_display->setCurrentIndex(-1);
    // Called explicitly because the list emits no change signal when its index was already -1.
    update_write_buttons();
}

void Widget_LUMO_Settings_before_v64::update_write_buttons()
{
    // Two conditions must hold: the inputs are allowed and the mark holds a value. A disabled form
    // therefore keeps its values but can't send them.
    btn_write_sending->setEnabled(sending_inputs_enabled && sending_mark->held());
    btn_write_speed->setEnabled(speed_inputs_enabled && speed_mark->held());
    // Nothing chosen would be sent as "Авто".
    btn_write_ext_display->setEnabled(external_display_inputs_enabled
                                      && cmb_ext_display->currentIndex() >= 0);
}

void Widget_LUMO_Settings_before_v64::set_version_communication_soft(Version_Communication_Soft v)
{
    version = v;
    // For example 5.10 hides the rows, 5.11 shows them and 6.0 hides them again.
    const bool shown = v.major == 5 && v.minor >= 11;
    // The casts give the list one element type, which the braces need to form an initializer list.
    // The widgets are only hidden, so the chosen frequency stays.
    for (QWidget *w : {static_cast<QWidget *>(lbl_ext_display_title), static_cast<QWidget *>(lbl_ext_display),
                       static_cast<QWidget *>(cmb_ext_display), static_cast<QWidget *>(btn_write_ext_display)})
        w->setVisible(shown);
}

void Widget_LUMO_Settings_before_v64::set_sending_state(int state)
{
    sld_sending->setValue(state);
    // The mark is told directly, since a slider that already stands at this value emits nothing
    // from setValue().
    sending_mark->show_read();
    update_write_buttons();
}

int Widget_LUMO_Settings_before_v64::sending_state() const
{
    return sld_sending->value();
}

void Widget_LUMO_Settings_before_v64::set_speed_mode(uint8_t code)
{
    // An ignored code also leaves the read mark alone, so a speed that was not read stays that way
    // and its write stays off.
    if (code != 2 && code != 10)
        return;
    sld_speed->setValue(code == 10 ? 1 : 0);
    speed_mark->show_read();
    update_write_buttons();
}

// Returns the slider position, 1 for the accelerated mode and 0 for the standard one, and not the
// codes 10 and 2 that set_speed_mode() takes.
int Widget_LUMO_Settings_before_v64::speed_mode() const
{
    return sld_speed->value();
}

void Widget_LUMO_Settings_before_v64::set_external_display_frequency(uint16_t code)
{
    const int index = cmb_ext_display->findData(int(code));
    if (index >= 0)
        cmb_ext_display->setCurrentIndex(index);
}

// With nothing chosen the item data is an invalid QVariant and toInt() gives 0, the same number as
// "Авто". A caller can't tell the two apart from the result.
int Widget_LUMO_Settings_before_v64::external_display_frequency() const
{
    return cmb_ext_display->currentData().toInt();
}

void Widget_LUMO_Settings_before_v64::set_sending_inputs_enabled(bool enabled)
{
    sld_sending->setEnabled(enabled);
    // With tracking on, valueChanged() follows the handle during a drag; with it off, the signal
    // waits until the handle is released.
    sld_sending->setTracking(enabled);
    // The flag has to be stored before update_write_buttons(), which reads it.
    sending_inputs_enabled = enabled;
    update_write_buttons();
}

void Widget_LUMO_Settings_before_v64::set_speed_inputs_enabled(bool enabled)
{
    // The check uses the version stored at the time of the call: 5.8 returns here, 5.9 goes on and
    // 6.0 returns. A later version change does not repeat it.
    if (!version.is_at_least(speed_window_from.major, speed_window_from.minor)
        || version.is_at_least(6, 0))
        return;
    sld_speed->setEnabled(enabled);
    speed_inputs_enabled = enabled;
    update_write_buttons();
}

void Widget_LUMO_Settings_before_v64::set_external_display_inputs_enabled(bool enabled)
{
    cmb_ext_display->setEnabled(enabled);
    external_display_inputs_enabled = enabled;
    update_write_buttons();
}
