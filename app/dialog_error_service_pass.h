#pragma once

// The notice that the service password matches none of the configured ones.

#include <QDialog>

class Dialog_error_service_pass : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_error_service_pass(QWidget *parent = nullptr);
};
