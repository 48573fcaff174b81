/*
 * Builds the form for one SIM card and gives access to its values. Both lists keep the protocol's
 * number as item data beside the shown text, and the setters and getters go by that number through
 * two helpers, so the order and wording of the entries can change without touching them.
 */
#include "modem/sim_settings.h"

#include "modem/km470_types.h"
#include "modules/module_info.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// findData gives -1 for a number no entry has, and the selection then stays.
void select_data(QComboBox *box, int value)
{
    const int at = box->findData(value);
    if (at >= 0)
        box->setCurrentIndex(at);
}

// With nothing selected the answer is 0, which for the authorisation list is also the number of a
// real entry.
unsigned selected_data(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toUInt();
}

} // namespace

SIM_Settings::SIM_Settings(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), apn(new QLineEdit(this)), login(new QLineEdit(this)),
      password(new QLineEdit(this)), network(new QComboBox(this)), auth(new QComboBox(this))
{
    // Accepts any run of characters without blanks, the empty text included. APN and login share
    // this one object, owned by the group box; the password is not restricted.
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("[\\S]{0,}"), Qt::CaseSensitive), this);
    apn->setValidator(validator);
    login->setValidator(validator);
    password->setMinimumWidth(300);
    password->setEchoMode(QLineEdit::Password);
    network->addItem(tr("AUTO"), int(NETWORK_AUTO));
    network->addItem(tr("GSM"), int(NETWORK_GSM));
    network->addItem(tr("LTE"), int(NETWORK_LTE));
    // The key is stored as item data, and set_auth_type finds the entry by it.
    for (int key : {0, 1, 2})
        auth->addItem(AUTH_TYPE_NAMES.value(key), key);

    auto *form = new QFormLayout;
    form->addRow(tr("APN"), apn);
    form->addRow(tr("Логин"), login);
    form->addRow(tr("Пароль"), password);
    form->addRow(tr("Тип авторизации"), auth);
    form->addRow(tr("Выбор сети"), network);
    auto *row = new QHBoxLayout;
    row->addLayout(form);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
}

void SIM_Settings::set_apn(const QString &text) { apn->setText(text); }
void SIM_Settings::set_login(const QString &text) { login->setText(text); }
void SIM_Settings::set_password(const QString &text) { password->setText(text); }
QString SIM_Settings::get_apn() const { return apn->text(); }
QString SIM_Settings::get_login() const { return login->text(); }
QString SIM_Settings::get_password() const { return password->text(); }
// The 16 bits are read as signed before the search, so 65535 looks for an entry numbered -1.
void SIM_Settings::set_network(uint16_t value) { select_data(network, int16_t(value)); }
unsigned SIM_Settings::get_network() const { return selected_data(network); }
void SIM_Settings::set_auth_type(uint16_t value) { select_data(auth, int16_t(value)); }
unsigned SIM_Settings::get_auth_type() const { return selected_data(auth); }

void SIM_Settings::clear_texts()
{
    apn->clear();
    login->clear();
    password->clear();
}
