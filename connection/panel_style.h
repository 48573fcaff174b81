#pragma once

#include <QFont>
#include <QWidget>

// The panel's editors use a 10-point font.
inline void set_panel_font(QWidget *w)
{
    QFont f = w->font();
    f.setPointSize(10);
    w->setFont(f);
}
