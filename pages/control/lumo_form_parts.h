#pragma once

// Widgets the radio link page and its forms share.

#include <QLabel>

class QPushButton;
class QSlider;
class QWidget;

// A "Записать" button with an object name.
QPushButton *make_write_button(QWidget *parent, const char *name);
// A short horizontal slider 0..1 that switches between the two labels beside it.
QSlider *make_switch_slider(QWidget *parent, const char *name);

// A switch slider has no empty look: this mark beside it says that its value was not read, and
// the slider keeps nothing of an earlier meter. The meter's value, or the user's move of the
// slider, takes the mark away. Hidden (the value held) until show_not_read.
class SliderReadMark : public QLabel
{
    Q_OBJECT

public:
    SliderReadMark(QSlider *slider, const char *name, QWidget *parent);

    void show_not_read();
    void show_read();
    bool held() const { return value_held; }

signals:
    // The user moved the slider; emitted after the mark is gone.
    void entered();

private:
    QSlider *slider;
    bool value_held = true;
};
