/*
 * Edits the relay timers, one SchedulerWgt each, inside a group with a common write button. Each
 * timer keeps the record last read and a flag per edited field; params merges the two, so that
 * untouched fields go back exactly as they came. While loading_ is set, changes to the widgets are
 * not counted as the user's edits. sgn_edited still fires then, and the group uses it to enable
 * writing only when all its timers hold a complete record.
 */
#include "pages/control/schedulers_wgt.h"

#include "common/clock.h"
#include "common/spin_box_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

// The meter counts seconds since 1970 UTC in 32 unsigned bits; the edit holds no date beyond.
static QDateTime from_meter_seconds(uint32_t seconds)
{
    // Widening to 64 bits keeps counts above 2147483647 positive. The edit works in local time,
    // and shown_params converts back to UTC.
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime();
}

SchedulerWgt::SchedulerWgt(uint8_t number, QWidget *parent) : QGroupBox(parent), number_(number)
{
    setTitle(tr("Таймер ") + QString::number(number));
    setCheckable(true);
    setChecked(true);
    setObjectName(QStringLiteral("scheduler_%1").arg(number));

    activation = new QDateTimeEdit(app_clock().now(), this);
    activation->setObjectName(QStringLiteral("activation"));
    activation->setCalendarPopup(true);
    activation->setDateTimeRange(from_meter_seconds(0),
                                 from_meter_seconds(std::numeric_limits<uint32_t>::max()));
    activation->setDateTime(app_clock().now());
    now = new QCheckBox(tr("Сейчас"), this);
    now->setObjectName(QStringLiteral("now"));
    actions = new QComboBox(this);
    actions->setObjectName(QStringLiteral("action"));
    // The item data is the action code of the record, not the index; set_params and shown_params
    // look it up by that code.
    actions->addItem(tr("Включить"), 2);
    actions->addItem(tr("Выключить"), 1);
    duration = new QSpinBox(this);
    duration->setObjectName(QStringLiteral("duration"));
    // The record carries 32-bit counts: a weekly interval of 604800 s must fit.
    duration->setRange(0, std::numeric_limits<int32_t>::max());
    interval = new QSpinBox(this);
    interval->setObjectName(QStringLiteral("interval"));
    interval->setRange(0, std::numeric_limits<int32_t>::max());
    track_read_value(duration);
    track_read_value(interval);

    auto *date_row = new QHBoxLayout;
    date_row->addWidget(activation);
    date_row->addWidget(now);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Дата активации"), date_row);
    form->addRow(tr("Действие"), actions);
    form->addRow(tr("Сколько длится (сек)"), duration);
    form->addRow(tr("Интервал (сек)"), interval);

    connect(actions, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SchedulerWgt::cmb_actions_index_changed);
    connect(now, &QCheckBox::stateChanged, this, &SchedulerWgt::chk_now_changed);
    watch_edits();
}

void SchedulerWgt::watch_edits()
{
    // Makes a slot for one flag. The flag is a member taken by reference, so the slot stays valid
    // as long as the widget does.
    auto edited = [this](bool &flag) {
        return [this, &flag] {
            if (loading_)
                return;
            flag = true;
            take_user_entry();
        };
    };
    connect(activation, &QDateTimeEdit::dateTimeChanged, this, edited(time_edited_));
    // "Сейчас" marks both time and action, because it replaces the time by the current one and
    // also changes the action code, for instance from 1 to 3.
    connect(now, &QCheckBox::toggled, this, edited(time_edited_));
    connect(now, &QCheckBox::toggled, this, edited(action_edited_));
    connect(this, &QGroupBox::toggled, this, edited(action_edited_));
    connect(actions, QOverload<int>::of(&QComboBox::currentIndexChanged), this, edited(action_edited_));
    connect(duration, QOverload<int>::of(&QSpinBox::valueChanged), this, edited(duration_edited_));
    connect(interval, QOverload<int>::of(&QSpinBox::valueChanged), this, edited(interval_edited_));
    // These connections come after the flag setters on purpose: Qt runs slots in the order they
    // were connected, so listeners to sgn_edited see the flags and the tick already updated.
    connect(activation, &QDateTimeEdit::dateTimeChanged, this, &SchedulerWgt::sgn_edited);
    connect(now, &QCheckBox::toggled, this, &SchedulerWgt::sgn_edited);
    connect(this, &QGroupBox::toggled, this, &SchedulerWgt::sgn_edited);
    connect(actions, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SchedulerWgt::sgn_edited);
    connect(duration, QOverload<int>::of(&QSpinBox::valueChanged), this, &SchedulerWgt::sgn_edited);
    connect(interval, QOverload<int>::of(&QSpinBox::valueChanged), this, &SchedulerWgt::sgn_edited);
}

void SchedulerWgt::clear_read_values()
{
    const QString not_read = QCoreApplication::translate("SpinBoxReading", "не прочитано");
    loading_ = true;
    read_.reset();
    cleared_ = true;
    time_edited_ = action_edited_ = duration_edited_ = interval_edited_ = false;
    // Whether the timer is used was not read either: no tick until the meter or the user
    // says so.
    setCheckable(false);
    now->setChecked(false);
    activation->setSpecialValueText(not_read);
    // The special text appears only at the minimum, so the edit must be moved there to show it.
    activation->setDateTime(activation->minimumDateTime());
    actions->setPlaceholderText(not_read);
    actions->setCurrentIndex(-1);
    show_not_read(duration);
    show_not_read(interval);
    loading_ = false;
    emit sgn_edited();
}

void SchedulerWgt::take_user_entry()
{
    // A checkable box was read or set up already, and its tick must not be changed behind the
    // user's back.
    if (isCheckable())
        return;
    // A field entered on an unread timer: the user sets it up as used.
    loading_ = true;
    setCheckable(true);
    setChecked(true);
    loading_ = false;
}

bool SchedulerWgt::holds_record() const
{
    if (!cleared_)
        return true;
    // A used timer needs its action; an unused one was read so or unchecked by the user.
    const bool action_held = isChecked() ? actions->currentIndex() >= 0 : read_ || action_edited_;
    // With a record read, params can take the other fields from it; without one, each must have
    // been entered.
    if (read_)
        return action_held;
    // The edit shows its text at its minimum only: any other time was entered.
    const bool time_held = now->isChecked() || activation->dateTime() != activation->minimumDateTime();
    return action_held && time_held && holds_value(duration) && holds_value(interval);
}

void SchedulerWgt::set_params(const SchedulerParams &p)
{
    loading_ = true;
    read_ = p;
    time_edited_ = action_edited_ = duration_edited_ = interval_edited_ = false;
    // Without this, a record with time 0 would sit at the edit's minimum and show the "not read"
    // text.
    activation->setSpecialValueText(QString());
    activation->setDateTime(from_meter_seconds(p.activation_time));
    // 3 and 4 are "off now" and "on now": the action of the list with "Сейчас" checked.
    const bool at_once = p.action == 3 || p.action == 4;
    setCheckable(true);
    setChecked(p.action != 0);
    if (p.action != 0)
        actions->setCurrentIndex(actions->findData(int(at_once ? p.action - 2 : p.action)));
    now->setChecked(at_once);
    show_clamped_value(duration, p.duration);
    show_clamped_value(interval, p.interval);
    loading_ = false;
    // Emitted explicitly, since a record equal to what is already shown triggers no widget signal.
    emit sgn_edited();
}

SchedulerParams SchedulerWgt::shown_params() const
{
    SchedulerParams p;
    p.index = number_;
    const QDateTime at = now->isChecked() ? app_clock().now() : activation->dateTime();
    p.activation_time = uint32_t(at.toUTC().toSecsSinceEpoch());
    if (!isChecked()) {
        p.action = 0;
    } else {
        const int data = actions->currentData().toInt();
        // The inverse of set_params: 1 becomes 3 and 2 becomes 4. With no action chosen, the data
        // converts to 0, the code for unused.
        if (now->isChecked())
            p.action = data == 1 ? 3 : data == 2 ? 4 : uint8_t(data);
        else
            p.action = uint8_t(data);
    }
    p.duration = duration->value();
    p.interval = interval->value();
    return p;
}

SchedulerParams SchedulerWgt::params() const
{
    const SchedulerParams shown = shown_params();
    if (!read_)
        return shown;
    // Starts from the record and not the screen. If a timer was read with action 4 and only its
    // duration is edited, the time stays as read, although shown_params would give the current
    // time.
    SchedulerParams p = *read_;
    p.index = number_;
    if (time_edited_)
        p.activation_time = shown.activation_time;
    if (action_edited_)
        p.action = shown.action;
    if (duration_edited_)
        p.duration = shown.duration;
    if (interval_edited_)
        p.interval = shown.interval;
    return p;
}

bool SchedulerWgt::is_changed() const
{
    // Flags, not a comparison: a value changed and then changed back still counts as an edit.
    return time_edited_ || action_edited_ || duration_edited_ || interval_edited_;
}

void SchedulerWgt::set_version_communication_soft(Version_Communication_Soft v)
{
    version_ = v;
    const bool has_now = v.is_at_least(7, 10);
    // The box must be unticked before it is hidden, or shown_params would keep giving codes 3 and
    // 4. loading_ keeps this from counting as an edit.
    if (!has_now) {
        loading_ = true;
        now->setChecked(false);
        loading_ = false;
    }
    now->setVisible(has_now);
}

void SchedulerWgt::cmb_actions_index_changed(int index)
{
    // An index of -1 yields 0 and is ignored, so clearing the list leaves the time edit as it is.
    const int data = actions->itemData(index).toInt();
    if (data == 1 || data == 2)
        activation->setEnabled(!now->isChecked());
}

void SchedulerWgt::chk_now_changed(int state)
{
    if (state == Qt::Checked) {
        activation->setEnabled(false);
        if (!loading_) // a timer read as acting now keeps its time on screen
            activation->setDateTime(app_clock().now());
    } else if (state == Qt::Unchecked) {
        // Unticking leaves the time shown as it is, ready to be adjusted.
        activation->setEnabled(true);
    }
}

SchedulersWgt::SchedulersWgt(QWidget *parent) : QGroupBox(parent)
{
    setTitle(tr("Таймеры управления реле"));
    setObjectName(QStringLiteral("schedulers"));
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = new SchedulerWgt(uint8_t(i + 1), this);
    write = new QPushButton(tr("Записать"), this);
    write->setObjectName(QStringLiteral("write_schedulers"));
    connect(write, &QPushButton::clicked, this, &SchedulersWgt::sgnWriteShedulers);
    for (SchedulerWgt *box : boxes)
        connect(box, &SchedulerWgt::sgn_edited, this, &SchedulersWgt::update_write_button);

    auto *form = new QFormLayout;
    form->addRow(boxes[0], boxes[1]);
    form->addRow(boxes[2], boxes[3]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(write);
    layout->addStretch();
}

void SchedulersWgt::set_scheduler(const SchedulerParams &p)
{
    if (p.index < boxes.size())
        boxes[p.index]->set_params(p);
}

void SchedulersWgt::set_version_communication_soft(Version_Communication_Soft v)
{
    for (SchedulerWgt *box : boxes)
        box->set_version_communication_soft(v);
}

void SchedulersWgt::clear_read_values()
{
    for (SchedulerWgt *box : boxes)
        box->clear_read_values();
}

void SchedulersWgt::update_write_button()
{
    if (!write)
        return; // still being built
    // One incomplete timer is enough to block the common button.
    bool held = true;
    for (const SchedulerWgt *box : boxes)
        held = held && box->holds_record();
    write->setEnabled(held);
}

std::vector<SchedulerParams> SchedulersWgt::schedulers() const
{
    std::vector<SchedulerParams> all;
    for (const SchedulerWgt *box : boxes)
        all.push_back(box->params());
    return all;
}

std::vector<SchedulerParams> SchedulersWgt::changed_schedulers() const
{
    std::vector<SchedulerParams> changed;
    // A timer edited only in part is skipped, so the result may be empty even after edits.
    for (const SchedulerWgt *box : boxes)
        if (box->is_changed() && box->holds_record())
            changed.push_back(box->params());
    return changed;
}
