/*
 * Keeps the layout, widgets and animation group as plain members, so they live exactly as long as
 * the section itself.
 */
#pragma once

// A collapsible section: a header button that unfolds its content with an animation.

#include <QFrame>
#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

class Spoiler : public QWidget
{
    Q_OBJECT
public:
    explicit Spoiler(const QString &title = QString(), int animation_duration = 300,
                     QWidget *parent = nullptr);

    // Takes ownership: the layout must come from new and may not be passed twice, because the call
    // first deletes the one in place.
    void set_content_layout(QLayout &content_layout);

    QToolButton &header() { return toggle_button; }
    QScrollArea &content() { return content_area; }
    QParallelAnimationGroup &animation() { return toggle_animation; }

public slots:
    void tool_button_checked(bool checked);

private:
    QGridLayout main_layout;
    QToolButton toggle_button;
    QFrame header_line;
    QParallelAnimationGroup toggle_animation;
    QScrollArea content_area;
    int animation_duration;
};
