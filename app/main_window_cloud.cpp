// The main window's cloud login and self-update.

#include "app/main_window.h"

#include "app/log.h"
#include "app/login_dialog.h"
#include "app/settings_wgt.h"
#include "common/cloud_endpoints.h"
#include "common/dialog_runner.h"
#include "common/process_launcher.h"
#include "common/prompt.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "connection/device_connector_wgt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTimer>
#include <QUrl>

void MainWindow::Authorize()
{
    // The server is probed only when auto login is on, because the && chain stops at the first
    // false term, and it is probed before the saved credentials are checked for being empty.
    if (settings_wgt->is_auto_login() && authorizer.check_server_reachable() && !settings_wgt->login().isEmpty()
        && !settings_wgt->password().isEmpty()) {
        // The silent login is fixed to HTTPS, while a login from the dialog takes the dialog's own
        // choice. The setting has to precede Authorize, which starts the request.
        authorizer.set_use_https(true);
        authorizer.Authorize(settings_wgt->login(), settings_wgt->password(), login_dialog->server());
    }
    // Does not depend on the branch above: with the setting on, the dialog is shown even when a
    // silent login has just been started.
    if (settings_wgt->is_show_authorization_window())
        show_login_dialog();
}

void MainWindow::show_login_dialog()
{
    // Saved credentials are filled in only while the dialog is in its cloud mode; otherwise its
    // fields keep what they hold.
    if (login_dialog->is_cloud())
        login_dialog->set_login_params(settings_wgt->login(), settings_wgt->password());
    dialog_runner().run(*login_dialog);
}

void MainWindow::execute_authorize_from_dialog()
{
    show_login_dialog();
}

void MainWindow::login_dialog_accepted()
{
    authorizer.logout();
    // The log-out goes first; the new log-in follows a moment later without holding the window.
    const bool https = login_dialog->is_use_https();
    // Taken now and captured by value, so a change to the dialog during the delay cannot alter the
    // login that follows.
    const QString login = login_dialog->login();
    const QString password = login_dialog->password();
    const QString server = login_dialog->server();
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // within the 100 ms.
    QTimer::singleShot(100, this, [this, https, login, password, server] {
        authorizer.set_use_https(https);
        authorizer.Authorize(login, password, server);
    });
}

void MainWindow::request_server_login_params()
{
    // Answers the dialog's own request for the saved values, so unlike show_login_dialog it does
    // not look at is_cloud first.
    login_dialog->set_login_params(settings_wgt->login(), settings_wgt->password());
    login_dialog->set_is_auto_login_checkbox(settings_wgt->is_auto_login());
}

void MainWindow::wrong_password_on_authorize()
{
    // Of the login failure handlers here this one brings the dialog back for another try; the
    // others leave the user with the message.
    prompt().warning(nullptr, tr("Ошибка авторизации"), tr("Неверный пароль и/или логин"));
    show_login_dialog();
}

void MainWindow::authorize_server_not_availiable()
{
    prompt().warning(nullptr, tr("Ошибка авторизации"), tr("Сервер авторизации недоступен"));
}

void MainWindow::no_jwt_token_from_server()
{
    prompt().warning(nullptr, tr("Ошибка авторизации"), tr("Ответ сервера не содержит JWT токен"));
}

void MainWindow::unknown_error_on_authorize(int status_code)
{
    prompt().warning(nullptr, tr("Ошибка авторизации"), tr("Неизвестная ошибка. Код: ") + QString::number(status_code));
}

void MainWindow::ssl_error_on_authorize(int error_code, QString problem)
{
    prompt().warning(nullptr, tr("Ошибка авторизации"),
                     tr("Ошибка SSL: %1. Код: %2").arg(problem, QString::number(error_code)));
}

void MainWindow::slot_authorized(auth_conf auth, QByteArray jwt)
{
    is_authorized = true;
    // The token is handed over twice, to the updater itself and as a cookie in the jar of its
    // network manager. Both are in place before the update check below can be triggered.
    updater.set_jwt_token(jwt);
    QNetworkCookie cookie(QByteArrayLiteral("ORVENN_JWT"), jwt);
    cookie.setDomain(cloud_endpoints().cookie_domain());
    cookie.setPath(QStringLiteral("/"));
    // The token travels only over an encrypted connection when the service is reached so.
    cookie.setSecure(QUrl(cloud_endpoints().api_base_url()).scheme() == QLatin1String("https"));
    // Inserting replaces a cookie with the same name, domain and path, so a repeated login leaves
    // one token in the jar.
    updater.manager().cookieJar()->insertCookie(cookie);
    user_label->setText(tr("Пользователь") + QLatin1Char(' ') + auth.login + QLatin1Char(' ') + tr("авторизован"));
    // Credentials are saved for a cloud login with auto login ticked; without the tick only the
    // switched-off flag is stored.
    if (login_dialog->is_cloud()) {
        settings_wgt->set_auto_login(login_dialog->is_auto_login());
        if (login_dialog->is_auto_login()) {
            settings_wgt->set_authorization_params(auth.login, auth.password);
            login_dialog->set_login_params(auth.login, auth.password);
        }
    }
    device_connector_wgt->user_authorized(true);
    // Triggers the menu action rather than calling the slot, so an automatic check takes the same
    // path as one the user starts.
    if (settings_wgt->is_auto_update_enabled())
        action_check_updates->trigger();
    // The same token also yields the path and key for the connection controller, and they are set
    // before the module device is enabled.
    const rabbit_params params = apply_rabbit_params_from_jwt(jwt);
    connection_controller->set_rabbit_connection_params(params.conn_path, params.api_key);
    device_connector_wgt->set_module_device_enabled(true);
}

rabbit_params MainWindow::apply_rabbit_params_from_jwt(const QByteArray &jwt)
{
    // The server comes from the dialog as it stands at the time of the call, not from the
    // authorization data passed to slot_authorized.
    return parse_jwt_rabbit_params(jwt, login_dialog->server());
}

void MainWindow::slot_logout()
{
    // What opened the file service goes with the login.
    updater.set_jwt_token(QByteArray());
    // Undoes slot_authorized step by step, beginning with the token and its cookie.
    QNetworkCookieJar *jar = updater.manager().cookieJar();
    // Only the token cookie is removed, so others for the same address stay. cookiesForUrl returns
    // its own list, which makes deleting from the jar inside the loop harmless to the iteration.
    for (const QNetworkCookie &cookie : jar->cookiesForUrl(QUrl(cloud_endpoints().api_base_url())))
        if (cookie.name() == QByteArrayLiteral("ORVENN_JWT"))
            jar->deleteCookie(cookie);
    is_authorized = false;
    user_label->setText(tr("Пользователь не авторизован"));
    device_connector_wgt->user_authorized(false);
    device_connector_wgt->set_module_device_enabled(false);
}

void MainWindow::slot_update_application_triggered()
{
    // One pass at a time: its box is already showing.
    if (updater.is_running())
        return;
    auto *box = new QMessageBox(QMessageBox::Information, tr("Обновление"), tr("Идёт проверка обновлений"),
                                QMessageBox::NoButton, this, Qt::Dialog);
    box->setStandardButtons(QMessageBox::NoButton);
    box->setObjectName(QStringLiteral("update_progress_box"));
    box->show();
    update_box = box;
    updater.set_base_url(cloud_endpoints().api_base_url());
    updater.set_app_path(u"talmir_configurator4/");
    // Becomes null when the box is deleted, so a late state report finds no box instead of a
    // dangling pointer.
    QPointer<QMessageBox> progress(box);
    // Each pass acts on its own box.
    updater.check_and_update(QString::fromStdString(exe_name),
                             [this, progress](QString text, update_http::state state) {
                                 // handle_update_state works through update_box, so the field is
                                 // pointed at this pass's box before every report.
                                 update_box = progress;
                                 handle_update_state(text, state);
                             });
}

// A box without buttons refuses to close, so it is hidden and deleted.
void MainWindow::close_update_box()
{
    // Clearing the pointer makes a second call do nothing. deleteLater postpones the deletion to
    // the event loop, so the box outlives the handler that is running.
    if (update_box) {
        update_box->hide();
        update_box->deleteLater();
        update_box = nullptr;
    }
}

void MainWindow::handle_update_state(QString text, update_http::state state)
{
    switch (state) {
    case update_http::downloading:
        if (update_box)
            update_box->setText(tr("Идёт загрузка обновлений"));
        break;
    case update_http::up_to_date:
        close_update_box();
        break;
    case update_http::update_error:
        close_update_box();
        // The reported text is not used here; the message depends on whether the user is logged in
        // at this moment.
        prompt().critical(nullptr, tr("Ошибка обновления"),
                          authorizer.is_authorized()
                              ? tr("Невозможно выполнить обновление")
                              : tr("Пользователь не авторизован. Авторизируйтесь для возможности обновления"));
        break;
    case update_http::install_failed:
        close_update_box();
        prompt().critical(nullptr, tr("Ошибка обновления"), tr("Обновление не выполнено: %1.").arg(text));
        break;
    case update_http::restart_needed: {
        close_update_box();
        auto *box = new QMessageBox(QMessageBox::Information, tr("Обновление"),
                                    tr("Обновление выполнено.\nПриложение будет перезапущено."), QMessageBox::Ok,
                                    this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("update_restart_box"));
        // A new box is built because the progress box has no button to confirm with.
        restart_box = box;
        login_dialog->close();
        device_connector_wgt->close();
        // Direct, so the restart runs inside the box's finished signal, whichever way the box was
        // ended.
        connect(box, &QMessageBox::finished, this, &MainWindow::restart_after_update, Qt::DirectConnection);
        // show does not block: the handler returns to the updater, and the restart waits for the
        // user to end the box.
        box->show();
        break;
    }
    // Other states leave the progress box as it is.
    default: break;
    }
}

void MainWindow::restart_after_update()
{
    // The update is already in place; the window closes only once its successor runs.
    const QString name = QDir(updater.folder()).absoluteFilePath(QString::fromStdString(exe_name));
    if (!process_launcher().start_detached(name, {})) {
        qCWarning(lc_app) << "Could not start" << name;
        prompt().critical(nullptr, tr("Ошибка обновления"),
                          tr("Обновление установлено, но программу не удалось перезапустить: %1. "
                             "Запустите её вручную.")
                              .arg(name));
        // After a failed start the window stays open, so the user still has a running program and
        // the path to start by hand.
        return;
    }
    close();
}
