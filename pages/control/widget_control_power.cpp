#include "pages/control/widget_control_power.h"

#include "common/page_title.h"

#include <QLabel>
#include <QLabel>
#include <QVBoxLayout>

Widget_Control_Power::Widget_Control_Power(QWidget *parent) : QWidget(parent)
{
    relay_state_label = new QLabel(this);
    relay_state_label->setObjectName(QStringLiteral("relay_state"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Управление нагрузкой"), this));
    layout->addWidget(relay_state_label);
    layout->addStretch();
    for (int i = 0; i < 4; ++i)
        schedulers_[size_t(i)].index = uint8_t(i);
}

void Widget_Control_Power::set_inputs_enabled(bool enabled)
{
    inputs_enabled_ = enabled;
}

void Widget_Control_Power::update_disable_relay_button() {}

void Widget_Control_Power::set_relay_state(int state)
{
    switch (state) {
    case 1:
        relay_state_label->setText(tr("Реле ВКЛЮЧЕНО"));
        break;
    case 0:
        relay_state_label->setText(tr("Реле ОТКЛЮЧЕНО"));
        break;
    case 2:
        relay_state_label->setText(tr("Реле ОТКЛЮЧЕНО (разрешено ручное включение)"));
        break;
    default:
        break;
    }
}

QString Widget_Control_Power::relay_state_text() const
{
    return relay_state_label->text();
}

void Widget_Control_Power::set_scheduler(const SchedulerParams &params)
{
    if (params.index < schedulers_.size())
        schedulers_[params.index] = params;
}

std::vector<SchedulerParams> Widget_Control_Power::schedulers() const
{
    std::vector<SchedulerParams> all(schedulers_.begin(), schedulers_.end());
    for (size_t i = 0; i < all.size(); ++i)
        all[i].index = uint8_t(i + 1);
    return all;
}
