/*
 * Folds a scroll area in and out below a header button by animating heights. The constructor
 * creates the animations without a range; set_content_layout measures the content and fills in
 * start, end and duration, so it has to run before a click can unfold anything.
 */
#include "app/spoiler.h"

#include <QPropertyAnimation>

Spoiler::Spoiler(const QString &title, int animation_duration_, QWidget *parent)
    : QWidget(parent), animation_duration(animation_duration_)
{
    toggle_button.setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    toggle_button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_button.setArrowType(Qt::RightArrow);
    toggle_button.setText(title);
    toggle_button.setCheckable(true);
    toggle_button.setChecked(false);

    header_line.setFrameShape(QFrame::HLine);
    header_line.setFrameShadow(QFrame::Sunken);
    header_line.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    content_area.setStyleSheet(QStringLiteral("QScrollArea { background-color: white; border: none; }"));
    content_area.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content_area.setMinimumHeight(0);
    content_area.setMaximumHeight(0);

    // The order matters: set_content_layout takes the last animation for the content area's and
    // the ones before it for this widget's own.
    toggle_animation.addAnimation(new QPropertyAnimation(this, "minimumHeight"));
    toggle_animation.addAnimation(new QPropertyAnimation(this, "maximumHeight"));
    toggle_animation.addAnimation(new QPropertyAnimation(&content_area, "maximumHeight"));

    main_layout.setVerticalSpacing(0);
    main_layout.setContentsMargins(0, 0, 0, 0);
    main_layout.addWidget(&toggle_button, 0, 0, 1, 1, Qt::AlignLeft);
    main_layout.addWidget(&header_line, 0, 2, 1, 1);
    main_layout.addWidget(&content_area, 1, 0, 1, 3);
    setLayout(&main_layout);

    connect(&toggle_button, &QToolButton::clicked, this, &Spoiler::tool_button_checked);
}

void Spoiler::tool_button_checked(bool checked)
{
    toggle_button.setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    // A click during a run turns the animation round where it stands, since start does nothing on
    // a running group.
    toggle_animation.setDirection(checked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    toggle_animation.start();
}

void Spoiler::set_content_layout(QLayout &content_layout)
{
    // A widget that already has a layout refuses another, so the old one has to go first.
    delete content_area.layout();
    content_area.setLayout(&content_layout);
    // While folded the maximum is 0. With a header of 24 and content of 100, this widget runs from
    // 24 to 124 and the content area from 0 to 100.
    const int collapsed_height = sizeHint().height() - content_area.maximumHeight();
    const int content_height = content_layout.sizeHint().height();
    for (int i = 0; i < toggle_animation.animationCount() - 1; ++i) {
        auto *a = static_cast<QPropertyAnimation *>(toggle_animation.animationAt(i));
        a->setDuration(animation_duration);
        a->setStartValue(collapsed_height);
        a->setEndValue(collapsed_height + content_height);
    }
    auto *last = static_cast<QPropertyAnimation *>(
        toggle_animation.animationAt(toggle_animation.animationCount() - 1));
    last->setDuration(animation_duration);
    last->setStartValue(0);
    last->setEndValue(content_height);
}
