#pragma once

// The notice that the connected meter's serial number differs from the one read first.

#include <QDialog>

class Dialog_error_sn : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_error_sn(QWidget *parent = nullptr);
};
