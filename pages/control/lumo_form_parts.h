#pragma once

// Widgets the radio link page and its forms share.

class QPushButton;
class QSlider;
class QWidget;

// A "Записать" button with an object name.
QPushButton *make_write_button(QWidget *parent, const char *name);
// A short horizontal slider 0..1 that switches between the two labels beside it.
QSlider *make_switch_slider(QWidget *parent, const char *name);
