/*
 * Shows the settings window and moves its values between the controls, the fields and the settings
 * store. load_settings reads the whole store and announces some values by signal; save_settings
 * writes the controls and fields back, and the setters change their field and then call it. Logins
 * and passwords pass through params_coder, so its key and texts have to be in place before the
 * first decode. OK saves, reloads and hides, while Cancel and Escape only hide.
 */
#include "app/settings_wgt.h"

#include "app/log.h"

#include "common/cp1251.h"
#include "common/private_files.h"
#include "common/prompt.h"
#include "connection/device_connector_wgt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// These names are part of the stored format and are shared by the loading, saving and removing
// code. Changing one leaves the values already stored under the old name unread, and the defaults
// take over.
const QString group_auth = QStringLiteral("/settings_auth");
const QString group_update = QStringLiteral("/settings_update_soft");
const QString group_connection = QStringLiteral("/settings_connection_params_to_meter");
const QString group_group_meters = QStringLiteral("/settings_connection_group_meters");
const QString group_logs = QStringLiteral("/logs_settings");
// What used to be built in: the coder's texts and the service passwords.
const QString group_security = QStringLiteral("/settings_security");
constexpr int service_password_keys = 4;

// Store keys count from 1: index 0 gives "ServicePassword1" and index 3 "ServicePassword4". The
// unnumbered "ServicePassword" is a separate value in the connection group.
QString service_password_key(int i)
{
    return QStringLiteral("ServicePassword%1").arg(i + 1);
}

// The box is created without a parent and takes ownership of the layout. The caller has to add the
// box to a parent's layout, which then makes it a child of that window.
QGroupBox *group_box(const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

// Widgets come in without a parent and get one when the column is installed on a group box, so a
// column that is never installed would leave them unowned.
QVBoxLayout *column(std::initializer_list<QWidget *> widgets)
{
    auto *l = new QVBoxLayout;
    for (QWidget *w : widgets)
        l->addWidget(w);
    return l;
}
} // namespace

// An empty result means that both texts can be stored. The login is tested first, so when both are
// unsuitable the message names the login's character only. Callers with a single secret pass an
// empty login, as store_secret does, and get the password wording.
QString secret_refusal_text(const QString &login, const QString &password)
{
    const QString in_login = first_non_cp1251(login);
    const QString in_password = first_non_cp1251(password);
    if (!in_login.isEmpty())
        return QCoreApplication::translate("SettingsWgt",
                                           "Логин содержит символ «%1», который нельзя сохранить. "
                                           "Сохранённое значение не изменено.")
            .arg(in_login);
    if (!in_password.isEmpty())
        return QCoreApplication::translate("SettingsWgt",
                                           "Пароль содержит символ «%1», который нельзя сохранить. "
                                           "Сохранённое значение не изменено.")
            .arg(in_password);
    return QString();
}

SettingsWgt::SettingsWgt(QWidget *parent)
    : QWidget(parent),
      params_coder(std::make_unique<UserLoginParamsCoder>()),
      service_password_list(DeviceConnectorWgt::default_service_passwords()),
      show_auth_box(new QCheckBox(tr("Показывать окно авторизации при запуске"))),
      auto_update_box(new QCheckBox(tr("Автоматически проверять и обновлять ПО при логине пользователя"))),
      suggest_firmware_box(new QCheckBox(tr("Предлагать обновление прошивки при ее наличии"))),
      save_passwords_box(new QCheckBox(tr("Сохранять пароли для подключения к счетчику"))),
      optimize_box(new QCheckBox(tr("Оптимизация обмена"))),
      attempts_box(new QSpinBox),
      log_to_file_box(new QCheckBox(tr("Сохранять лог обмена в файл"))),
      cancel_button(new QPushButton(tr("Отмена"))),
      ok_button(new QPushButton(tr("OK")))
{
    // Start values only: load_settings, at the end of the constructor, replaces each of them with
    // the stored value or its default.
    connection.device_type = 0;
    connection.connection_type = 0;
    connection.modem_id = 0;
    connection.client_addr = 0;
    connection.is_no_address = false;
    connection.port = 0;
    connection.connect_attempts_number = 0;
    connection.rs485_baudrate = 0;
    connection.stop_bits = 1;

    setObjectName(QStringLiteral("SettingsWgt"));
    setWindowTitle(tr("Настройки"));
    // Qt::Window makes this a window of its own even when it has a parent; without it the widget
    // would be drawn inside the parent. Application modality blocks input to the other windows,
    // but show() still returns at once.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(550, 510);

    show_auth_box->setObjectName(QStringLiteral("show_auth_box"));
    auto_update_box->setObjectName(QStringLiteral("auto_update_box"));
    suggest_firmware_box->setObjectName(QStringLiteral("suggest_firmware_box"));
    save_passwords_box->setObjectName(QStringLiteral("save_passwords_box"));
    optimize_box->setObjectName(QStringLiteral("optimize_box"));
    attempts_box->setObjectName(QStringLiteral("attempts_box"));
    log_to_file_box->setObjectName(QStringLiteral("log_to_file_box"));
    cancel_button->setObjectName(QStringLiteral("btnCancel"));
    ok_button->setObjectName(QStringLiteral("btnOK"));
    // The range must be set before load_settings runs, because the spin box clamps what it is
    // given: a stored 9 becomes 5 and a stored 0 becomes 1.
    attempts_box->setRange(1, 5);

    auto *attempts = new QFormLayout;
    attempts->addRow(tr("Количество попыток подключения"), attempts_box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_button);
    buttons->addWidget(ok_button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group_box(tr("Авторизация"), column({show_auth_box})));
    layout->addWidget(group_box(tr("Обновление ПО"), column({auto_update_box, suggest_firmware_box})));
    layout->addWidget(group_box(tr("Подключение к счетчику"), column({save_passwords_box, optimize_box})));
    layout->addWidget(group_box(tr("Групповой сбор данных со счетчиков"), attempts));
    layout->addWidget(group_box(tr("Логи"), column({log_to_file_box})));
    layout->addStretch();
    layout->addLayout(buttons);

    // Fires on each change of the box, before OK as well, so receivers follow a tick that is not
    // stored yet. hideEvent takes such a change back.
    connect(optimize_box, &QCheckBox::stateChanged, this,
            [this](int state) { emit is_optimize_exchange_changed(state != Qt::Unchecked); });
    connect(ok_button, &QPushButton::clicked, this, &SettingsWgt::on_btnOK_clicked);
    connect(cancel_button, &QPushButton::clicked, this, &SettingsWgt::on_btnCancel_clicked);

    // The key goes in before load_settings, whose decode calls use this coder. Signals emitted
    // during this first load reach no outside receiver, as nobody can connect to the object before
    // its constructor returns; the initial values have to be asked for through the queries.
    params_coder->set_user_key(user_secret_key());
    load_settings();
}

SettingsWgt::~SettingsWgt() = default;

// This query and the five after it read the check boxes, not the store. They can be used right
// after construction, because the constructor has loaded the boxes.
bool SettingsWgt::is_show_authorization_window() const
{
    return show_auth_box->isChecked();
}
bool SettingsWgt::is_auto_update_enabled() const
{
    return auto_update_box->isChecked();
}
bool SettingsWgt::is_suggest_firmware() const
{
    return suggest_firmware_box->isChecked();
}
bool SettingsWgt::is_save_passwords_for_meter() const
{
    return save_passwords_box->isChecked();
}
bool SettingsWgt::is_log_to_file() const
{
    return log_to_file_box->isChecked();
}
bool SettingsWgt::is_optimize_exchange() const
{
    return optimize_box->isChecked();
}

// The coder's texts are deployment values: read when the store has them, never written, since
// keeping them beside the values they protect would add nothing.
void SettingsWgt::load_security()
{
    settings.beginGroup(group_security);
    const QString key_text
        = settings.value(QStringLiteral("CoderKeyText"), UserLoginParamsCoder::default_key_text()).toString();
    const QString iv_text
        = settings.value(QStringLiteral("CoderIvText"), UserLoginParamsCoder::default_iv_text()).toString();
    // The same coder object stays: the key store holds on to it.
    params_coder->set_texts(key_text, iv_text);
    // A stored password wins over the built-in one even if it decodes to an empty text, since the
    // test is whether the key exists. Beyond the end of a shorter default list, value(i) gives an
    // empty string, so the list has four entries after each load. Decoding has to follow set_texts
    // above.
    const QStringList defaults = DeviceConnectorWgt::default_service_passwords();
    service_password_list.clear();
    for (int i = 0; i < service_password_keys; ++i) {
        const QString key = service_password_key(i);
        service_password_list << (settings.contains(key)
                                      ? params_coder->decode(settings.value(key).toByteArray())
                                      : defaults.value(i));
    }
    settings.endGroup();
}

void SettingsWgt::load_settings()
{
    // Must come first: it sets the texts of the coder that decodes the login and passwords below.
    load_security();
    saved_login.clear();
    saved_password.clear();

    settings.beginGroup(group_auth);
    // The key's spelling has to stay identical to the one in save_settings; a correction in one
    // place would make the stored value fall back to the default.
    show_auth_box->setChecked(settings.value(QStringLiteral("ShowAuthorzationWindow"), true).toBool());
    auto_login = settings.value(QStringLiteral("IsAutoLogin"), false).toBool();
    emit is_auto_login_changed(auto_login);
    saved_login = params_coder->decode(settings.value(QStringLiteral("login")).toByteArray());
    saved_password = params_coder->decode(settings.value(QStringLiteral("password")).toByteArray());
    settings.endGroup();

    settings.beginGroup(group_update);
    auto_update_box->setChecked(settings.value(QStringLiteral("EnableAutoUpdate"), true).toBool());
    suggest_firmware_box->setChecked(
        settings.value(QStringLiteral("EnableUpdateFirmvareIfExist"), true).toBool());
    last_fw_path = settings.value(QStringLiteral("LastPathToUpdateFwFiles")).toString();
    // The reset makes a missing or unusable entry leave the constant unset instead of keeping the
    // value of an earlier load. Base 0 takes the base from the prefix: "0x1F" gives 31, "31" gives
    // 31 and "010" gives 8. The limit is tested before narrowing, as 0x10000 would otherwise turn
    // into 0. save_settings does not write this entry.
    bootloader_check_constant.reset();
    bool constant_ok = false;
    const uint constant = settings.value(QStringLiteral("BootloaderCheckConstant"))
                              .toString()
                              .trimmed()
                              .toUInt(&constant_ok, 0);
    if (constant_ok && constant <= 0xFFFF)
        bootloader_check_constant = uint16_t(constant);
    settings.endGroup();

    settings.beginGroup(group_connection);
    connection.modem_id = settings.value(QStringLiteral("ModemID"), 8018622).toUInt();
    connection.client_addr = settings.value(QStringLiteral("ClientAddr"), 32).toUInt();
    connection.device_type = int32_t(settings.value(QStringLiteral("DeviceTypes")).toUInt());
    connection.connection_type = int32_t(settings.value(QStringLiteral("ConnectionType"), 4).toUInt());
    connection.is_no_address = settings.value(QStringLiteral("IsNoAddress"), true).toBool();
    connection.server_addr_physical
        = uint16_t(settings.value(QStringLiteral("ServerAddrPhysical"), 0).toUInt());
    // Without addressing, the physical address is held at 0: a stored 17 loads as 0 while
    // IsNoAddress is true, which is also its default.
    if (connection.is_no_address && connection.server_addr_physical != 0)
        connection.server_addr_physical = 0;
    save_passwords_box->setChecked(settings.value(QStringLiteral("SavePasswordsForMeter"), false).toBool());
    connection.ip = settings.value(QStringLiteral("ip")).toString();
    connection.port = uint16_t(settings.value(QStringLiteral("port"), 10022).toUInt());
    connection.rs485_baudrate = settings.value(QStringLiteral("rs485_baudrate"), 9600).toUInt();
    connection.stop_bits = uint16_t(settings.value(QStringLiteral("stop_bits"), 1).toUInt());
    connection.parity = uint16_t(settings.value(QStringLiteral("parity"), 0).toUInt());
    connection.serial_port = settings.value(QStringLiteral("SerialPort")).toString();
    // With the box off, the passwords in the store are not read and the ones in memory stay
    // untouched here; save_settings is what clears them.
    if (save_passwords_box->isChecked()) {
        connection.password = params_coder->decode(settings.value(QStringLiteral("Password")).toByteArray());
        connection.service_password
            = params_coder->decode(settings.value(QStringLiteral("ServicePassword")).toByteArray());
    }
    // setChecked signals only when the state changes, so the explicit emit announces the value
    // after each load, even an unchanged one. A change is therefore announced twice, with the same
    // value.
    stored_optimize_exchange = settings.value(QStringLiteral("OptimizeExchange"), true).toBool();
    optimize_box->setChecked(stored_optimize_exchange);
    emit is_optimize_exchange_changed(stored_optimize_exchange);
    settings.endGroup();

    settings.beginGroup(group_group_meters);
    attempts_box->setValue(settings.value(QStringLiteral("connect_attempts_number"), 2).toInt());
    // Taken from the spin box and not from the store, so that the clamped number is used.
    connection.connect_attempts_number = uint16_t(attempts_box->value());
    settings.endGroup();

    settings.beginGroup(group_logs);
    log_to_file_box->setChecked(settings.value(QStringLiteral("LogToFile"), false).toBool());
    settings.endGroup();

    emit log_to_file_changed(log_to_file_box->isChecked());
}

// A failure is only logged, and saving goes on.
void SettingsWgt::restrict_store()
{
    if (!restrict_settings_to_owner(settings))
        qCWarning(lc_app) << "The settings file cannot be made owner-only:" << settings.fileName();
}

// Writes into the group the caller has opened. When encoding fails, the user is warned and the old
// entry stays. The message names the unsuitable character if there is one, and is a general one
// otherwise.
void SettingsWgt::store_secret(const QString &key, const QString &text)
{
    bool ok = false;
    const QByteArray value = params_coder->encode(text, &ok);
    if (!ok) {
        const QString refusal = secret_refusal_text(QString(), text);
        prompt().warning(this, tr("Настройки"),
                         refusal.isEmpty() ? tr("Пароль не удалось зашифровать. Сохранённое значение не изменено.")
                                           : refusal);
        return;
    }
    settings.setValue(key, value);
}

// Re-encodes an entry that the coder reports as legacy and leaves others untouched. An encode that
// fails or yields nothing keeps the old bytes. Like store_secret, it needs the right group to be
// open.
void SettingsWgt::rewrite_legacy(const QString &key)
{
    const QByteArray stored = settings.value(key).toByteArray();
    if (!params_coder->is_legacy(stored))
        return;
    bool ok = false;
    const QString text = params_coder->decode(stored, &ok);
    const QByteArray value = params_coder->encode(text, &ok);
    if (ok && !value.isEmpty())
        settings.setValue(key, value);
}

void SettingsWgt::save_settings()
{
    // Narrows access to the file before new secrets go in. The call at the end repeats this,
    // because sync() may have created or replaced the file.
    restrict_store();
    settings.beginGroup(group_auth);
    settings.setValue(QStringLiteral("ShowAuthorzationWindow"), show_auth_box->isChecked());
    settings.setValue(QStringLiteral("IsAutoLogin"), auto_login);
    // Login and password are written as a pair, and both are checked for unsuitable characters
    // first, so one is not stored when the other would be refused. If automatic login is off or a
    // part is missing, the stored entries keep their content and at most change from the legacy
    // format.
    if (auto_login && !saved_login.isEmpty() && !saved_password.isEmpty()
        && secret_refusal_text(saved_login, saved_password).isEmpty()) {
        store_secret(QStringLiteral("login"), saved_login);
        store_secret(QStringLiteral("password"), saved_password);
    } else {
        rewrite_legacy(QStringLiteral("login"));
        rewrite_legacy(QStringLiteral("password"));
    }
    settings.endGroup();

    settings.beginGroup(group_update);
    settings.setValue(QStringLiteral("EnableAutoUpdate"), auto_update_box->isChecked());
    settings.setValue(QStringLiteral("EnableUpdateFirmvareIfExist"), suggest_firmware_box->isChecked());
    settings.setValue(QStringLiteral("LastPathToUpdateFwFiles"), last_fw_path);
    settings.endGroup();

    settings.beginGroup(group_connection);
    settings.setValue(QStringLiteral("ModemID"), uint(connection.modem_id));
    settings.setValue(QStringLiteral("DeviceTypes"), int(uint16_t(connection.device_type)));
    settings.setValue(QStringLiteral("ConnectionType"), int(uint16_t(connection.connection_type)));
    settings.setValue(QStringLiteral("ClientAddr"), uint(connection.client_addr));
    settings.setValue(QStringLiteral("IsNoAddress"), connection.is_no_address);
    settings.setValue(QStringLiteral("ServerAddrPhysical"), int(connection.server_addr_physical));
    settings.setValue(QStringLiteral("SavePasswordsForMeter"), save_passwords_box->isChecked());
    settings.setValue(QStringLiteral("ip"), connection.ip);
    settings.setValue(QStringLiteral("port"), int(connection.port));
    settings.setValue(QStringLiteral("rs485_baudrate"), uint(connection.rs485_baudrate));
    settings.setValue(QStringLiteral("stop_bits"), int(connection.stop_bits));
    settings.setValue(QStringLiteral("parity"), int(connection.parity));
    settings.setValue(QStringLiteral("SerialPort"), connection.serial_port);
    if (save_passwords_box->isChecked()) {
        store_secret(QStringLiteral("Password"), connection.password);
        store_secret(QStringLiteral("ServicePassword"), connection.service_password);
    }
    // Updated together with the store, so that hideEvent, which compares the box with this field,
    // does not undo a change confirmed by OK.
    stored_optimize_exchange = optimize_box->isChecked();
    settings.setValue(QStringLiteral("OptimizeExchange"), stored_optimize_exchange);
    settings.endGroup();
    // Called after endGroup because beginGroup nests: inside the open group the function would
    // look for the keys one level too deep and remove nothing.
    if (!save_passwords_box->isChecked())
        remove_saved_meter_passwords();

    settings.beginGroup(group_group_meters);
    settings.setValue(QStringLiteral("connect_attempts_number"), attempts_box->value());
    settings.endGroup();

    settings.beginGroup(group_logs);
    settings.setValue(QStringLiteral("LogToFile"), log_to_file_box->isChecked());
    settings.endGroup();

    settings.beginGroup(group_security);
    // Writes all four keys, defaults included, so after a successful save later loads take the
    // passwords from the store. A list of three passes an empty text for the fourth key, and
    // entries past the fourth are not stored.
    for (int i = 0; i < service_password_keys; ++i)
        store_secret(service_password_key(i), service_password_list.value(i));
    settings.endGroup();
    settings.sync();
    restrict_store();
}

// The copy in memory is cleared too; otherwise the next save_settings with automatic login on
// would write the password back. The login stays stored.
void SettingsWgt::remove_saved_password()
{
    saved_password.clear();
    settings.beginGroup(group_auth);
    settings.remove(QStringLiteral("password"));
    settings.endGroup();
}

// Clears the fields as well as the store, so that a later save cannot bring the old passwords
// back. No group may be open when it is called.
void SettingsWgt::remove_saved_meter_passwords()
{
    connection.password.clear();
    connection.service_password.clear();
    settings.beginGroup(group_connection);
    settings.remove(QStringLiteral("ServicePassword"));
    settings.remove(QStringLiteral("Password"));
    settings.endGroup();
}

// Turning automatic login off removes the password before saving. Turning it on stores the login
// and password already held in memory, if both are present.
void SettingsWgt::set_auto_login(bool is_auto)
{
    auto_login = is_auto;
    if (!is_auto)
        remove_saved_password();
    save_settings();
}

// With automatic login off, an accepted pair stays in memory only, and the next load_settings
// replaces it with what the store holds.
void SettingsWgt::set_authorization_params(QString login, QString password)
{
    // Refused whole: a login kept with the password of another would log in as no one.
    const QString refusal = secret_refusal_text(login, password);
    if (!refusal.isEmpty()) {
        prompt().warning(this, tr("Настройки"), refusal);
        return;
    }
    saved_login = login;
    saved_password = password;
    save_settings();
}

// Replaces the whole set, then saves. If password saving is off, save_settings clears both
// passwords from this copy again. The number of attempts is stored from the spin box, not from
// params.
void SettingsWgt::set_connection_meter_parameters(ConnectionMeterParams params)
{
    connection = params;
    save_settings();
}

void SettingsWgt::set_last_path_to_fw_files(QString path)
{
    last_fw_path = path;
    save_settings();
}

// The list is kept as given until the next load, which rebuilds it with exactly four entries.
void SettingsWgt::set_service_passwords(QStringList passwords)
{
    service_password_list = passwords;
    save_settings();
}

// Loading first makes the window open with the stored values, dropping edits left behind when it
// was last hidden without OK.
void SettingsWgt::show_widget()
{
    load_settings();
    show();
}

// The reload after saving is what emits log_to_file_changed and copies the number of attempts into
// the connection fields; save_settings does neither. Hiding comes last, when the stored
// optimisation value already matches its box. The firmware signal is emitted only here, as
// load_settings does not announce that value.
void SettingsWgt::on_btnOK_clicked()
{
    save_settings();
    load_settings();
    hide();
    emit is_suggest_firmware_changed(suggest_firmware_box->isChecked());
}

void SettingsWgt::on_btnCancel_clicked()
{
    hide();
}

// A plain QWidget window, unlike a QDialog, does not close on Escape by itself. Hiding goes
// through hideEvent, just as Cancel does.
void SettingsWgt::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        hide();
}

// Leaving without OK must not leave an unsaved exchange-optimisation value with the
// receivers of the box's change signal: the box goes back to the stored value, which
// announces it again.
void SettingsWgt::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // With true stored, unticking the box has already sent false; setting it back here sends true
    // through the stateChanged connection. After OK both values are equal and nothing is sent.
    if (optimize_box->isChecked() != stored_optimize_exchange)
        optimize_box->setChecked(stored_optimize_exchange);
}
