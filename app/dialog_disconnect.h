#pragma once

// The notice that the connection ended for want of answers.

#include <QDialog>

class Dialog_disconnect : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_disconnect(QWidget *parent = nullptr);
};
