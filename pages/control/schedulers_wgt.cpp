#include "pages/control/schedulers_wgt.h"

#include "common/clock.h"

#include <QCheckBox>
#include <QComboBox>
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
    actions->addItem(tr("Включить"), 2);
    actions->addItem(tr("Выключить"), 1);
    duration = new QSpinBox(this);
    duration->setObjectName(QStringLiteral("duration"));
    duration->setRange(0, 10000);
    interval = new QSpinBox(this);
    interval->setObjectName(QStringLiteral("interval"));
    interval->setRange(0, 100000);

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
}

void SchedulerWgt::set_params(const SchedulerParams &p)
{
    activation->setDateTime(from_meter_seconds(p.activation_time));
    now->setChecked(false);
    const int item = actions->findData(int(p.action));
    if (item < 0)
        setChecked(false);
    else
        actions->setCurrentIndex(item);
    duration->setValue(p.duration);
    interval->setValue(p.interval);
}

SchedulerParams SchedulerWgt::params() const
{
    SchedulerParams p;
    p.index = number_;
    if (now->isChecked())
        activation->setDateTime(app_clock().now());
    p.activation_time = uint32_t(activation->dateTime().toUTC().toSecsSinceEpoch());
    if (!isChecked()) {
        p.action = 0;
    } else {
        const int data = actions->currentData().toInt();
        if (now->isChecked())
            p.action = data == 1 ? 3 : data == 2 ? 4 : uint8_t(data);
        else
            p.action = uint8_t(data);
    }
    p.duration = duration->value();
    p.interval = interval->value();
    return p;
}

void SchedulerWgt::set_version_communication_soft(Version_Communication_Soft v)
{
    version_ = v;
    const bool has_now = v.is_at_least(7, 10);
    if (!has_now)
        now->setChecked(false);
    now->setVisible(has_now);
}

void SchedulerWgt::cmb_actions_index_changed(int index)
{
    const int data = actions->itemData(index).toInt();
    if (data == 1 || data == 2)
        activation->setEnabled(!now->isChecked());
}

void SchedulerWgt::chk_now_changed(int state)
{
    if (state == Qt::Checked) {
        activation->setEnabled(false);
        activation->setDateTime(app_clock().now());
    } else if (state == Qt::Unchecked) {
        activation->setEnabled(true);
    }
}

SchedulersWgt::SchedulersWgt(QWidget *parent) : QGroupBox(parent)
{
    setTitle(tr("Таймеры управления реле"));
    setObjectName(QStringLiteral("schedulers"));
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = new SchedulerWgt(uint8_t(i + 1), this);
    auto *write = new QPushButton(tr("Записать"), this);
    write->setObjectName(QStringLiteral("write_schedulers"));
    connect(write, &QPushButton::clicked, this, &SchedulersWgt::sgnWriteShedulers);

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

std::vector<SchedulerParams> SchedulersWgt::schedulers() const
{
    std::vector<SchedulerParams> all;
    for (const SchedulerWgt *box : boxes)
        all.push_back(box->params());
    return all;
}
