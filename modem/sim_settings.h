#pragma once

// The mobile data settings of one SIM card of the modem board: APN, login, password (shown
// masked), authorisation and network choice.

#include <QGroupBox>
#include <cstdint>

class QComboBox;
class QLineEdit;

class SIM_Settings : public QGroupBox
{
    Q_OBJECT
public:
    SIM_Settings(const QString &title, QWidget *parent = nullptr);

    void set_apn(const QString &text);
    void set_login(const QString &text);
    void set_password(const QString &text);
    QString get_apn() const;
    QString get_login() const;
    QString get_password() const;
    // An unknown value leaves the choice as it was.
    void set_network(uint16_t network);
    unsigned get_network() const;
    void set_auth_type(uint16_t auth);
    unsigned get_auth_type() const;
    // The texts only; the choices stay.
    void clear_texts();

    QLineEdit *apn_input() const { return apn; }
    QLineEdit *login_input() const { return login; }
    QLineEdit *password_input() const { return password; }
    QComboBox *network_list() const { return network; }
    QComboBox *auth_list() const { return auth; }

private:
    QLineEdit *apn;
    QLineEdit *login;
    QLineEdit *password;
    QComboBox *network;
    QComboBox *auth;
};
