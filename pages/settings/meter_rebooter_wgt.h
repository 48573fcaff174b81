#pragma once

// One button that restarts the meter once the user confirms.

#include <QWidget>

class MeterRebooterWgt : public QWidget
{
    Q_OBJECT
public:
    explicit MeterRebooterWgt(QWidget *parent = nullptr);

public slots:
    void btnRebootClicked();

signals:
    void reboot_meter();
};
