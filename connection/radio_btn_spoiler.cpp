/*
 * Shows a radio button with a parameter area below it that slides open when the button is checked
 * and shut when it is unchecked. Three height animations run together, and their end values come
 * from set_content_layout, so that call has to precede the first opening. User clicks and
 * set_checked both end in animate, which plays the same animations forward or backward.
 */
#include "connection/radio_btn_spoiler.h"

#include <QButtonGroup>
#include <QPropertyAnimation>
#include <QRadioButton>

RadioBtnSpoiler::RadioBtnSpoiler(const QString &title, QWidget *parent)
    : QWidget(parent), button(new QRadioButton(title, this))
{
    content_area.setStyleSheet("QScrollArea { background-color: white; border: none; }");
    content_area.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content_area.setMinimumHeight(0);
    content_area.setMaximumHeight(0);

    // set_content_layout fetches these by index: 0 and 1 must stay the widget's own heights and 2
    // the area's.
    animation.addAnimation(new QPropertyAnimation(this, "minimumHeight"));
    animation.addAnimation(new QPropertyAnimation(this, "maximumHeight"));
    animation.addAnimation(new QPropertyAnimation(&content_area, "maximumHeight"));

    main_layout.setVerticalSpacing(0);
    main_layout.setContentsMargins(0, 0, 0, 0);
    main_layout.addWidget(button, 0, 0, 1, 1, Qt::AlignLeft);
    main_layout.addWidget(&content_area, 1, 0, 1, 3);
    setLayout(&main_layout);

    connect(button, &QRadioButton::toggled, this, &RadioBtnSpoiler::radio_button_toggled);
}

void RadioBtnSpoiler::set_content_layout(QLayout *content_layout)
{
    // QWidget::setLayout does not replace a layout that is already installed, so the old one has
    // to go first.
    delete content_area.layout();
    content_area.setLayout(content_layout);
    // The height without the area. With 20 closed and content of 100, the widget runs from 20 to
    // 120 and the area from 0 to 100.
    const int closed = sizeHint().height() - content_area.maximumHeight();
    const int content = content_layout->sizeHint().height();
    for (int i = 0; i < 2; ++i) {
        auto *a = static_cast<QPropertyAnimation *>(animation.animationAt(i));
        a->setDuration(animation_duration);
        a->setStartValue(closed);
        a->setEndValue(closed + content);
    }
    auto *area = static_cast<QPropertyAnimation *>(animation.animationAt(2));
    area->setDuration(animation_duration);
    area->setStartValue(0);
    area->setEndValue(content);
}

void RadioBtnSpoiler::set_checked(bool checked)
{
    // Detached while the state changes, otherwise toggled would start the animation a second time.
    disconnect(button, &QRadioButton::toggled, this, &RadioBtnSpoiler::radio_button_toggled);
    button->setChecked(checked);
    connect(button, &QRadioButton::toggled, this, &RadioBtnSpoiler::radio_button_toggled);
    animate(checked);
}

bool RadioBtnSpoiler::is_checked() const
{
    return button->isChecked();
}

void RadioBtnSpoiler::add_to_group(QButtonGroup *group, int id)
{
    if (group)
        group->addButton(button, id);
}

void RadioBtnSpoiler::animate(bool checked)
{
    animation.setDirection(checked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    animation.start();
}

void RadioBtnSpoiler::radio_button_toggled(bool checked)
{
    animate(checked);
}
