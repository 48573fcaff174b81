#pragma once

// Change of the high-level password, confirmed with the current one.

#include "pages/settings/password_change_dialog.h"

class Dialog_change_high_pass : public PasswordChangeDialog
{
    Q_OBJECT
public:
    explicit Dialog_change_high_pass(const QByteArray &current_high_password, QWidget *parent = nullptr);
};
