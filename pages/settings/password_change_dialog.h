#pragma once

// What the two password-change dialogs share: the form, the check on OK and the line-break
// filter. The current high-level password stays in this object only and is overwritten
// when the dialog is destroyed; no password is ever logged.

#include <QByteArray>
#include <QDialog>
#include <QSize>

class QLabel;
class QLineEdit;

class PasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    ~PasswordChangeDialog() override;

    QLineEdit *new_password_field() const { return line_new; }
    QLineEdit *repeat_field() const { return line_repeat; }
    QLineEdit *confirmation_field() const { return line_confirm; }
    QLabel *error_label() const { return label_errors; }

    static const int MAX_PASSWORD_LENGTH = 16;

public slots:
    // Emits the new password as Windows-1251 bytes and accepts, or shows the first failed
    // condition in the red error line.
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void filter_for_r_n(QString text);

signals:
    void signal_write_data_new_password(QByteArray new_password);

protected:
    struct Form
    {
        QString window_title;
        QSize size;
        QString new_caption;
        QString repeat_caption;
        QString confirm_caption;
        const char *new_name;
        const char *repeat_name;
        const char *confirm_name;
    };
    PasswordChangeDialog(const QByteArray &current_high_password, QWidget *parent);
    // Called by each dialog's constructor, so the texts are translated in its own context.
    void build_form(const Form &form);

private:
    QString text(const char *source) const;
    QString failed_condition() const;

    QByteArray current_high_password;
    QLineEdit *line_new = nullptr;
    QLineEdit *line_repeat = nullptr;
    QLineEdit *line_confirm = nullptr;
    QLabel *label_errors = nullptr;
};
