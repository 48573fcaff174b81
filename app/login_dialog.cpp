/*
 * Builds the cloud login form and collects what the user enters; it sends no request itself.
 * Server_Login_Dialog creates the widgets, while Login_Dialog wires them up, checks the entries
 * and ends with accept() or reject(); the getters then give the values. The cloud checkbox
 * switches between the built-in host, with the https choice locked, and a typed server, with
 * automatic login locked. Changes of the automatic-login and https boxes go out as signals at
 * once, without waiting for accept().
 */
#include "app/login_dialog.h"

#include "app/settings_wgt.h"

#include "common/cloud_endpoints.h"
#include "common/prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The texts go through Login_Dialog::tr() because this class is no QObject, so their translations
// belong to the Login_Dialog context.
void Server_Login_Dialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("Server_Login_Dialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(369, 185);
    dialog->setMinimumSize(369, 185);
    dialog->setMaximumSize(369, 195);
    dialog->setWindowTitle(Login_Dialog::tr("Авторизация"));

    auto *column = new QVBoxLayout(dialog);
    gridLayout = new QGridLayout;
    label = new QLabel(Login_Dialog::tr("Сервер Lumo"), dialog);
    lineEdit_server = new QLineEdit(dialog);
    lineEdit_server->setObjectName(QStringLiteral("lineEdit_server"));
    // The server field and the https box start disabled and the cloud box checked, the same state
    // that checkCloudOrvenn_checked() sets for the cloud.
    lineEdit_server->setEnabled(false);
    chkCloudOrvenn = new QCheckBox(Login_Dialog::tr("Облако Орвенн"), dialog);
    chkCloudOrvenn->setObjectName(QStringLiteral("chkCloudOrvenn"));
    chkCloudOrvenn->setChecked(true);
    label_2 = new QLabel(Login_Dialog::tr("Логин"), dialog);
    lineEdit_login = new QLineEdit(dialog);
    lineEdit_login->setObjectName(QStringLiteral("lineEdit_login"));
    label_3 = new QLabel(Login_Dialog::tr("Пароль"), dialog);
    lineEdit_pass = new QLineEdit(dialog);
    lineEdit_pass->setObjectName(QStringLiteral("lineEdit_pass"));
    gridLayout->addWidget(label, 0, 0);
    gridLayout->addWidget(lineEdit_server, 0, 1);
    gridLayout->addWidget(chkCloudOrvenn, 0, 3);
    gridLayout->addWidget(label_2, 1, 0);
    gridLayout->addWidget(lineEdit_login, 1, 1);
    gridLayout->addWidget(label_3, 2, 0);
    gridLayout->addWidget(lineEdit_pass, 2, 1);
    column->addLayout(gridLayout);

    chk_use_https = new QCheckBox(Login_Dialog::tr("Использовать https"), dialog);
    chk_use_https->setObjectName(QStringLiteral("chk_use_https"));
    chk_use_https->setEnabled(false);
    pushButton_auth = new QPushButton(Login_Dialog::tr("Авторизоваться"), dialog);
    pushButton_auth->setObjectName(QStringLiteral("pushButton_auth"));
    chk_auto_login = new QCheckBox(Login_Dialog::tr("Авторизовываться автоматически"), dialog);
    chk_auto_login->setObjectName(QStringLiteral("chk_auto_login"));
    column->addWidget(chk_use_https);
    column->addWidget(pushButton_auth);
    column->addWidget(chk_auto_login);

    // Each call places its second widget after its first, so the pairs have to run in chain order.
    QWidget::setTabOrder(lineEdit_server, lineEdit_login);
    QWidget::setTabOrder(lineEdit_login, lineEdit_pass);
    QWidget::setTabOrder(lineEdit_pass, chk_use_https);
    QWidget::setTabOrder(chk_use_https, pushButton_auth);
    QWidget::setTabOrder(pushButton_auth, chk_auto_login);
    QWidget::setTabOrder(chk_auto_login, chkCloudOrvenn);
}

Login_Dialog::Login_Dialog(QWidget *parent) : QDialog(parent), ui(new Server_Login_Dialog)
{
    // The widgets must exist before they are wired. The cloud box is connected after setupUi() has
    // checked it, so opening the dialog emits no request for saved parameters.
    ui->setupUi(this);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->lineEdit_pass->setEchoMode(QLineEdit::Password);
    connect_auto_login_box();
    connect(ui->chk_use_https, &QCheckBox::toggled, this, &Login_Dialog::use_https_changed);
    ui->lineEdit_server->setText(cloud_endpoints().auth_host());
    connect(ui->pushButton_auth, &QPushButton::clicked, this, &Login_Dialog::btn_auth_clicked);
    connect(ui->chkCloudOrvenn, &QCheckBox::stateChanged, this, &Login_Dialog::checkCloudOrvenn_checked);
}

Login_Dialog::~Login_Dialog()
{
    // The form object has no parent to delete it; its widgets are children of the dialog and go
    // with that.
    delete ui;
}

// Forwards the box's toggled signal and keeps the handle by which set_is_auto_login_checkbox()
// cuts just this link. Connecting again without cutting it first would emit each change twice.
void Login_Dialog::connect_auto_login_box()
{
    auto_login_connection =
        connect(ui->chk_auto_login, &QCheckBox::toggled, this, &Login_Dialog::is_autologin_param_changed);
}

QString Login_Dialog::login() const
{
    return ui->lineEdit_login->text();
}

QString Login_Dialog::password() const
{
    return ui->lineEdit_pass->text();
}

// In the cloud state this is the built-in host, which the disabled field still holds.
QString Login_Dialog::server() const
{
    return ui->lineEdit_server->text();
}

bool Login_Dialog::is_auto_login() const
{
    return ui->chk_auto_login->isChecked();
}

bool Login_Dialog::is_cloud() const
{
    return ui->chkCloudOrvenn->isChecked();
}

bool Login_Dialog::is_use_https() const
{
    return ui->chk_use_https->isChecked();
}

void Login_Dialog::set_login_params(const QString &login, const QString &password)
{
    ui->lineEdit_login->setText(login);
    ui->lineEdit_pass->setText(password);
}

void Login_Dialog::set_is_auto_login_checkbox(bool is_auto)
{
    // Set from the settings page: it must not go back there.
    disconnect(auto_login_connection);
    ui->chk_auto_login->setChecked(is_auto);
    connect_auto_login_box();
}

void Login_Dialog::btn_auth_clicked()
{
    if (login().isEmpty() || password().isEmpty()) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Поля логина и пароля не могут быть пустыми"));
        return;
    }
    // What automatic login keeps must read back as typed; nothing is kept in its place.
    const QString refusal = secret_refusal_text(login(), password());
    // An empty refusal text means the pair can be kept. The refusal counts only with automatic
    // login ticked; otherwise the same password is accepted.
    if (is_auto_login() && !refusal.isEmpty()) {
        prompt().critical(nullptr, tr("Ошибка"),
                          refusal + QLatin1Char(' ')
                              + tr("Снимите флажок автоматического входа или смените пароль."));
        return;
    }
    accept();
}

void Login_Dialog::checkCloudOrvenn_checked(int state)
{
    if (state == Qt::Checked) {
        ui->lineEdit_server->setText(cloud_endpoints().auth_host());
        ui->chk_auto_login->setEnabled(true);
        ui->chk_use_https->setChecked(false);
        ui->chk_use_https->setEnabled(false);
        ui->lineEdit_server->setEnabled(false);
        // Emitted last, when the form is already in its cloud state, so that a slot can fill it
        // through set_login_params().
        emit request_saved_params_to_login();
    } else if (state == Qt::Unchecked) {
        ui->lineEdit_server->clear();
        ui->lineEdit_server->setEnabled(true);
        ui->lineEdit_login->clear();
        ui->lineEdit_pass->clear();
        // Unticked without a signal, so leaving the cloud does not pass on a changed
        // automatic-login choice.
        set_is_auto_login_checkbox(false);
        ui->chk_auto_login->setEnabled(false);
        ui->chk_use_https->setEnabled(true);
    }
}

void Login_Dialog::closeEvent(QCloseEvent *event)
{
    // Refusing the event and calling reject() makes the window's close button end the dialog as a
    // cancel, with the Rejected result.
    event->ignore();
    reject();
}
