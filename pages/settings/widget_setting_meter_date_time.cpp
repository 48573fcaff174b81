/*
 * Shows a meter's clock, time zone and summer-time permission and asks, by signals, for them to be
 * read or written; no meter traffic happens in the form itself. Setters bring in what was read, a
 * button's signal asks for a write, and the getters supply the value to send. An unread value is
 * marked in its own control (minimum date, no selected zone, half-checked box), so no separate
 * flag has to be kept in step. update_write_buttons() derives the state of the three value buttons
 * from those marks and from write_controls_enabled.
 */
#include "pages/settings/widget_setting_meter_date_time.h"

#include "common/clock.h"
#include "common/spin_box_reading.h"
#include "pages/settings/form_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *make_button(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

Widget_Setting_Meter_DateTime::Widget_Setting_Meter_DateTime(QWidget *parent) : QWidget(parent)
{
    btn_read = make_button(tr("Считать"), "btn_read", this);
    edit_date_time = new QDateTimeEdit(app_clock().now(), this);
    edit_date_time->setCalendarPopup(true);
    edit_date_time->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    edit_date_time->setObjectName(QStringLiteral("edit_date_time"));
    btn_write_date_time = make_button(tr("Записать"), "btn_write_date_time", this);
    btn_write_system_date_time
        = make_button(tr("Записать системную дату и время"), "btn_write_system_date_time", this);
    cmb_time_zone = new QComboBox(this);
    cmb_time_zone->setObjectName(QStringLiteral("cmb_time_zone"));
    // The text and the data of an entry both hold the whole hours: set_time_zone() searches by
    // text and time_zone_minutes() computes from the data, so the two must stay in agreement.
    for (int hours = -12; hours <= 12; ++hours)
        cmb_time_zone->addItem(QString::number(hours), hours);
    cmb_time_zone->setCurrentIndex(cmb_time_zone->findData(0));
    btn_write_time_zone = make_button(tr("Записать"), "btn_write_time_zone", this);
    chk_summer_time = new QCheckBox(tr("Разрешить перевод на летнее время"), this);
    chk_summer_time->setObjectName(QStringLiteral("chk_summer_time"));
    btn_write_summer_time = make_button(tr("Записать"), "btn_write_summer_time", this);

    connect(btn_read, &QPushButton::clicked, this, &Widget_Setting_Meter_DateTime::signal_read_data);
    connect(btn_write_date_time, &QPushButton::clicked, this,
            &Widget_Setting_Meter_DateTime::write_date_time);
    connect(btn_write_system_date_time, &QPushButton::clicked, this,
            &Widget_Setting_Meter_DateTime::btnWriteSystemDateClicked);
    connect(btn_write_time_zone, &QPushButton::clicked, this,
            &Widget_Setting_Meter_DateTime::signal_write_time_zone);
    connect(btn_write_summer_time, &QPushButton::clicked, this,
            &Widget_Setting_Meter_DateTime::signal_write_enable_summer_time);
    connect(edit_date_time, &QDateTimeEdit::dateTimeChanged, this,
            &Widget_Setting_Meter_DateTime::update_write_buttons);
    connect(cmb_time_zone, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_Setting_Meter_DateTime::update_write_buttons);
    // clicked comes from the user only, not from setChecked(), so the setters refresh the buttons
    // themselves. Qt has already moved the box out of the half state when this runs; dropping
    // tristate keeps later clicks to on and off.
    connect(chk_summer_time, &QCheckBox::clicked, this, [this] {
        chk_summer_time->setTristate(false);
        update_write_buttons();
    });

    auto *grid = new QGridLayout;
    grid->addWidget(btn_read, 0, 0);
    grid->addWidget(edit_date_time, 0, 1);
    grid->addWidget(btn_write_date_time, 0, 2);
    grid->addWidget(btn_write_system_date_time, 0, 3);
    grid->addWidget(new QLabel(tr("Часовой пояс"), this), 1, 0);
    grid->addWidget(cmb_time_zone, 1, 1);
    grid->addWidget(btn_write_time_zone, 1, 2);
    grid->addWidget(chk_summer_time, 2, 1);
    grid->addWidget(btn_write_summer_time, 2, 2);
    // The spare width goes to the empty column 4, which keeps the controls together on the left.
    grid->setColumnStretch(4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_title_label(tr("Установка даты и времени"), this));
    layout->addLayout(grid);
    layout->addStretch();
    // Nothing is shown as the meter's before a meter has sent it.
    clear_read_values();
}

// No button refresh is needed here: a changed value raises dateTimeChanged, which is connected to
// it. Qt ignores an invalid date_time, so the edit then keeps what it showed.
void Widget_Setting_Meter_DateTime::set_date_time(const QDateTime &date_time)
{
    edit_date_time->setDateTime(date_time);
}

QDateTime Widget_Setting_Meter_DateTime::date_time() const
{
    return edit_date_time->dateTime();
}

void Widget_Setting_Meter_DateTime::set_time_zone(int16_t minutes)
{
    // Integer division drops the minutes: 180 gives "3" and selects index 15, while -90 gives
    // "-1". For hours outside -12 to 12 nothing is found and the selection stays as it was, which
    // after clear_read_values() is none.
    const int index = cmb_time_zone->findText(QString::number(minutes / 60));
    if (index >= 0)
        cmb_time_zone->setCurrentIndex(index);
}

int Widget_Setting_Meter_DateTime::time_zone_minutes() const
{
    // With no zone selected the data is empty and the result is 0, the same as for zone 0. Check
    // for a selection first where the difference matters; the zone's write button does so by
    // staying off.
    return cmb_time_zone->currentData().toInt() * 60;
}

void Widget_Setting_Meter_DateTime::set_summer_time_enabled(bool enabled)
{
    // Tristate goes first, because a box can report the half state only while it is tristate.
    chk_summer_time->setTristate(false);
    chk_summer_time->setChecked(enabled);
    update_write_buttons();
}

bool Widget_Setting_Meter_DateTime::is_summer_time_enabled() const
{
    // A half-checked box counts as checked to Qt: only a tick the meter or the user set is one.
    return chk_summer_time->checkState() == Qt::Checked;
}

void Widget_Setting_Meter_DateTime::set_version_communication_soft(Version_Communication_Soft v)
{
    const bool shown = v.is_at_least(7, 6);
    chk_summer_time->setVisible(shown);
    btn_write_summer_time->setVisible(shown);
}

void Widget_Setting_Meter_DateTime::forget_version()
{
    chk_summer_time->setVisible(true);
    btn_write_summer_time->setVisible(true);
}

// Writing the system time needs nothing read beforehand, so its button follows the flag directly.
// The other three write buttons also depend on their values and are left to
// update_write_buttons(), which needs the new flag already stored. The date edit is not touched:
// set_date_time_enabled() governs it.
void Widget_Setting_Meter_DateTime::set_write_controls_enabled(bool enabled)
{
    write_controls_enabled = enabled;
    for (QWidget *w :
         std::initializer_list<QWidget *>{btn_write_system_date_time, cmb_time_zone, chk_summer_time})
        w->setEnabled(enabled);
    update_write_buttons();
}

void Widget_Setting_Meter_DateTime::clear_read_values()
{
    const QString not_read = QCoreApplication::translate("SpinBoxReading", "не прочитано");
    edit_date_time->setSpecialValueText(not_read);
    // The minimum doubles as the "not read" mark, since Qt shows the special text at that value
    // alone.
    edit_date_time->setDateTime(edit_date_time->minimumDateTime());
    cmb_time_zone->setPlaceholderText(not_read);
    cmb_time_zone->setCurrentIndex(-1);
    // The permission has no empty look of its own: half-checked until read or set, whether
    // this meter's version reads it or not.
    show_not_read(chk_summer_time);
    // The signals above fire only on a change, and the check box is connected by clicked alone, so
    // the final state is settled by an explicit call.
    update_write_buttons();
}

// Each button needs both the general permission and a value of its own, so allowing writes after
// clear_read_values() still leaves all three off. Any new way of changing a value must end in a
// call of this method.
void Widget_Setting_Meter_DateTime::update_write_buttons()
{
    // The edit shows its special text at its minimum only: any other value was read or entered.
    const bool date_time_held = edit_date_time->dateTime() != edit_date_time->minimumDateTime();
    btn_write_date_time->setEnabled(write_controls_enabled && date_time_held);
    btn_write_time_zone->setEnabled(write_controls_enabled && cmb_time_zone->currentIndex() >= 0);
    btn_write_summer_time->setEnabled(write_controls_enabled
                                      && chk_summer_time->checkState() != Qt::PartiallyChecked);
}

void Widget_Setting_Meter_DateTime::set_date_time_enabled(bool enabled)
{
    edit_date_time->setEnabled(enabled);
}

void Widget_Setting_Meter_DateTime::set_read_enabled(bool enabled)
{
    btn_read->setEnabled(enabled);
}

// The edit is filled before the signal, so that a receiver taking date_time() gets the system time
// through the same path as a typed one. The edit then no longer counts as unread, and the ordinary
// date button comes on too if writes are allowed.
void Widget_Setting_Meter_DateTime::btnWriteSystemDateClicked()
{
    edit_date_time->setDateTime(app_clock().now());
    emit write_date_time();
}
