#pragma once

// Change of the low-level password, confirmed with the current high-level password.

#include "pages/settings/password_change_dialog.h"

class Dialog_change_low_pass : public PasswordChangeDialog
{
    Q_OBJECT
public:
    explicit Dialog_change_low_pass(const QByteArray &current_high_password, QWidget *parent = nullptr);
};
