#pragma once

// The notice that the meter refused the password.

#include <QDialog>

class Dialog_error_pass : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_error_pass(QWidget *parent = nullptr);
};
