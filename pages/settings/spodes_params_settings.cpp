/*
 * Edits the RS-485 parameters and passes them between meter codes and fields. Setters show what
 * was read, getters return what a write would send, and the write button is judged again after
 * either a read or an edit. The address has two sources, a typed number or one derived from the
 * meter number, and the check box decides which counts. The meter number must therefore be set
 * before an automatic address is shown.
 */
#include "pages/settings/spodes_params_settings.h"

#include "common/address.h"
#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
// On the wire the automatic choice is 1; the meter may report 0 for it too.
const int AUTOMATIC_ADDRESS_CODE = 1;

QSpinBox *make_spin(int minimum, int maximum, const char *name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setObjectName(QString::fromLatin1(name));
    return spin;
}
} // namespace

SPODES_Params_Settings::SPODES_Params_Settings(QWidget *parent) : QWidget(parent)
{
    // The range starts above the code 1 that stands for the automatic choice, so a typed address
    // cannot be mistaken for it.
    spin_address = make_spin(16, 16381, "spin_address", this);
    chk_auto_address = new QCheckBox(tr("Автоматически"), this);
    chk_auto_address->setObjectName(QStringLiteral("chk_auto_address"));
    cmb_speed = new QComboBox(this);
    cmb_speed->setObjectName(QStringLiteral("cmb_speed"));
    const char *speeds[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
    // The code is the position in the list and is stored as the item's data: 9600 has code 5.
    for (int code = 0; code < 8; ++code)
        cmb_speed->addItem(QString::fromLatin1(speeds[code]), code);
    spin_attempts = make_spin(1, 255, "spin_attempts", this);
    spin_lock_duration = make_spin(1, 32400, "spin_lock_duration", this);
    spin_lock_duration->setToolTip(tr("Максимум 32400 сек (9 часов)."));
    spin_answer_delay = make_spin(0, 255, "spin_answer_delay", this);
    spin_answer_delay->setSuffix(tr(" мс"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_write, &QPushButton::clicked, this, &SPODES_Params_Settings::write_SPODES_params);
    connect(chk_auto_address, &QCheckBox::stateChanged, this,
            &SPODES_Params_Settings::chkAutoAddress_SPODES_changed);
    for (QSpinBox *spin : {spin_address, spin_attempts, spin_lock_duration, spin_answer_delay}) {
        track_read_value(spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                &SPODES_Params_Settings::update_write_button);
    }
    connect(cmb_speed, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SPODES_Params_Settings::update_write_button);
    connect(chk_auto_address, &QCheckBox::stateChanged, this, &SPODES_Params_Settings::update_write_button);

    auto *attempts_caption = new QLabel(tr("Количество неверных попыток ввода пароля:"), this);
    auto *lock_caption = new QLabel(tr("Длительность блокировки (сек):"), this);
    auto *delay_caption = new QLabel(tr("Задержка ответного пакета:"), this);
    // Captions are listed with their fields so that a whole row hides or shows at once.
    password_lock_rows = {attempts_caption, spin_attempts, lock_caption, spin_lock_duration};
    answer_delay_row = {delay_caption, spin_answer_delay};

    auto *grid = new QGridLayout(this);
    grid->addWidget(make_title_label(tr("Параметры СПОДЭС"), this), 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Адрес RS-485 СПОДЭС"), this), 1, 0);
    grid->addWidget(spin_address, 1, 1);
    grid->addWidget(chk_auto_address, 1, 2);
    grid->addWidget(new QLabel(tr("Скорость RS-485"), this), 2, 0);
    grid->addWidget(cmb_speed, 2, 1);
    grid->addWidget(attempts_caption, 3, 0);
    grid->addWidget(spin_attempts, 3, 1);
    grid->addWidget(lock_caption, 4, 0);
    grid->addWidget(spin_lock_duration, 4, 1);
    grid->addWidget(delay_caption, 5, 0);
    grid->addWidget(spin_answer_delay, 5, 1);
    grid->addWidget(btn_write, 6, 0);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(3, 1);
}

// Derived anew on each call from the number held at that moment.
int SPODES_Params_Settings::automatic_address() const
{
    return hdlc_address_from_meter_number(meter_number);
}

// This stores the number only; an automatic address already on display stays until the address is
// set or the box is ticked again.
void SPODES_Params_Settings::set_meter_number(int number)
{
    meter_number = uint32_t(number);
}

void SPODES_Params_Settings::set_speed(int code)
{
    const int index = cmb_speed->findData(code);
    if (index >= 0)
        cmb_speed->setCurrentIndex(index);
}

// With nothing selected this gives 0, which is also the code of 300. The write button is off in
// that state, so the two are not mixed up on a write.
int SPODES_Params_Settings::speed() const
{
    return cmb_speed->currentData().toInt();
}

void SPODES_Params_Settings::set_address(int address)
{
    // Only the low 16 bits count.
    const uint16_t value = uint16_t(address);
    if (value > AUTOMATIC_ADDRESS_CODE) {
        // Unticking comes first, as it runs the slot that opens the address field; the slot leaves
        // the number itself alone.
        chk_auto_address->setChecked(false);
        show_clamped_value(spin_address, value);
        // Setting a value the field already holds emits no change signal, so the button is
        // refreshed here explicitly.
        update_write_button();
        return;
    }
    chk_auto_address->setChecked(true);
    show_clamped_value(spin_address, automatic_address()); // also when the box was checked already
    update_write_button();
}

// While the box is ticked, the derived address in the field is for display and the code 1 is
// returned instead.
int SPODES_Params_Settings::address() const
{
    return chk_auto_address->isChecked() ? AUTOMATIC_ADDRESS_CODE : spin_address->value();
}

void SPODES_Params_Settings::set_wrong_password_attempts(int attempts)
{
    show_clamped_value(spin_attempts, uint16_t(attempts));
    update_write_button();
}

int SPODES_Params_Settings::wrong_password_attempts() const
{
    return spin_attempts->value();
}

void SPODES_Params_Settings::set_lock_duration(int seconds)
{
    show_clamped_value(spin_lock_duration, seconds);
    update_write_button();
}

int SPODES_Params_Settings::lock_duration() const
{
    return spin_lock_duration->value();
}

void SPODES_Params_Settings::set_answer_delay(int milliseconds)
{
    // Only the low byte counts, which matches the field's range of 0 to 255.
    show_clamped_value(spin_answer_delay, uint8_t(milliseconds));
    update_write_button();
}

int SPODES_Params_Settings::answer_delay() const
{
    return spin_answer_delay->value();
}

// The address field is handled apart from the rest because it must stay closed while the automatic
// choice is ticked. The slot is called directly, since the tick does not change here and so sends
// no signal.
void SPODES_Params_Settings::set_params_enabled(bool enabled)
{
    params_enabled = enabled;
    for (QWidget *w : std::initializer_list<QWidget *>{chk_auto_address, cmb_speed, spin_attempts,
                                                       spin_lock_duration, spin_answer_delay})
        w->setEnabled(enabled);
    if (enabled)
        chkAutoAddress_SPODES_changed(chk_auto_address->checkState());
    else
        spin_address->setEnabled(false);
    update_write_button();
}

void SPODES_Params_Settings::clear_read_values()
{
    cmb_speed->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    // Index -1 selects nothing, which lets the placeholder show and makes the write wait for a
    // speed.
    cmb_speed->setCurrentIndex(-1);
    {
        // The slot would open the address field even while the parameters are disabled. With
        // signals blocked it does not run, and the next step sets the field by params_enabled
        // instead.
        const QSignalBlocker quiet(chk_auto_address);
        chk_auto_address->setChecked(false);
    }
    spin_address->setEnabled(params_enabled);
    for (QSpinBox *spin : {spin_address, spin_attempts, spin_lock_duration, spin_answer_delay})
        show_not_read(spin);
    // A missing object counts for one read only, so the flag is lowered before the next one.
    params_missing = false;
    update_write_button();
}

void SPODES_Params_Settings::set_params_missing()
{
    params_missing = true;
    update_write_button();
}

// The write sends the speed and the address, and the lock fields where they are shown.
void SPODES_Params_Settings::update_write_button()
{
    // The speed must be chosen; the address must hold a value unless it is automatic, when the
    // field's content does not matter.
    bool held
        = cmb_speed->currentIndex() >= 0 && (chk_auto_address->isChecked() || holds_value(spin_address));
    // isHidden tells of fields hidden on purpose. isVisible would also be false while the page
    // itself is not on screen, and the lock fields would then drop out of the check.
    if (!spin_attempts->isHidden())
        held = held && holds_value(spin_attempts) && holds_value(spin_lock_duration);
    if (!spin_answer_delay->isHidden())
        held = held && holds_value(spin_answer_delay);
    // The three conditions are independent: filling in all fields does not lift a missing object
    // or a disabled page.
    btn_write->setEnabled(params_enabled && held && !params_missing);
}

void SPODES_Params_Settings::set_password_lock_visible(bool visible)
{
    set_widgets_visible(password_lock_rows, visible);
    // Hidden fields no longer count in the check, so hiding or showing them can change the button.
    update_write_button();
}

void SPODES_Params_Settings::set_answer_delay_visible(bool visible)
{
    set_widgets_visible(answer_delay_row, visible);
    update_write_button();
}

// Ticking replaces the typed address with the derived one; unticking opens the field with that
// number still in it, as a start for editing. A partly checked state changes nothing.
void SPODES_Params_Settings::chkAutoAddress_SPODES_changed(int state)
{
    if (state == Qt::Checked) {
        spin_address->setEnabled(false);
        spin_address->setValue(automatic_address());
    } else if (state == Qt::Unchecked) {
        spin_address->setEnabled(true);
    }
}
