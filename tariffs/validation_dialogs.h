#pragma once

// Fixed message dialogs that say why an edit of a tariff schedule was refused. The button
// closes the dialog, as do its window's close and Escape.

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class TariffMessageDialog : public QDialog
{
    Q_OBJECT
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr; // only in the dialogs with two lines
    QPushButton *button = nullptr;

protected:
    struct Form
    {
        const char *class_name;
        const char *text;
        const char *text_2; // nullptr for one line
        const char *button_name;
        const char *button_text;
        QSize size;
        bool fixed_button;
        bool error_title; // the title becomes "Ошибка"; else it stays "Dialog"
        bool top_and_bottom; // text at the top, button at the bottom; else all centred
    };
    TariffMessageDialog(const Form &form, QWidget *parent);
};

class Dialog_profile_break : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_profile_break(QWidget *parent = nullptr);
};

class Dialog_error_profils_seasons : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_error_profils_seasons(QWidget *parent = nullptr);
};

class Dialog_err_profil_spec : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_err_profil_spec(QWidget *parent = nullptr);
};

class Dialog_err_date_spec : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_err_date_spec(QWidget *parent = nullptr);
};

// Nothing shows it: a season on an existing date is reported by Dialog_err_date_spec.
class Dialog_err_date_seasons : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_err_date_seasons(QWidget *parent = nullptr);
};

class Dialog_err_del_profil : public TariffMessageDialog
{
    Q_OBJECT
public:
    explicit Dialog_err_del_profil(QWidget *parent = nullptr);
};
