#pragma once

// Passwords page: one button per access level; the main window runs the change dialog.

#include <QWidget>

class Widget_Change_Passwords : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Change_Passwords(QWidget *parent = nullptr);

signals:
    void change_low_password();
    void change_high_password();
};
