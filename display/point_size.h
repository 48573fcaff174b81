#pragma once

#include <QFont>
#include <QWidget>

// The display windows' buttons, fields and labels are set in 10 point.
inline void set_point_size_10(QWidget *w)
{
    QFont font = w->font();
    font.setPointSize(10);
    w->setFont(font);
}
