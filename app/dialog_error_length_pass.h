#pragma once

// The notice that the meter password is empty or too long.

#include <QDialog>

class Dialog_error_length_pass : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_error_length_pass(QWidget *parent = nullptr);
};
