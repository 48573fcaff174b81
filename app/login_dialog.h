#pragma once

// The cloud login dialog: the cloud's built-in server or a typed one, login and password,
// and the automatic-login choice, which goes to the settings page as the user ticks it.

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog's form.
class Server_Login_Dialog
{
public:
    void setupUi(QDialog *dialog);

    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit_server = nullptr;
    QCheckBox *chkCloudOrvenn = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_login = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEdit_pass = nullptr;
    QCheckBox *chk_use_https = nullptr;
    QPushButton *pushButton_auth = nullptr;
    QCheckBox *chk_auto_login = nullptr;
};

class Login_Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Login_Dialog(QWidget *parent = nullptr);
    ~Login_Dialog() override;

    QString login() const;
    QString password() const;
    QString server() const;
    bool is_auto_login() const;
    bool is_cloud() const;
    bool is_use_https() const;
    void set_login_params(const QString &login, const QString &password);

    Server_Login_Dialog &form() { return *ui; }

signals:
    void is_autologin_param_changed(bool is_auto);
    void request_saved_params_to_login();
    void use_https_changed(bool is_use);

public slots:
    void set_is_auto_login_checkbox(bool is_auto);
    void btn_auth_clicked();
    void checkCloudOrvenn_checked(int state);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connect_auto_login_box();

    Server_Login_Dialog *ui;
    QMetaObject::Connection auto_login_connection;
};
