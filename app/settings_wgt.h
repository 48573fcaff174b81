#pragma once

// The program's settings window and the one reader and writer of the settings store.
// Credentials, meter passwords and service passwords are kept encrypted by the credentials
// coder; the other parts read values through the accessors and learn of changes through the
// four signals.

#include "common/user_login_params_coder.h"
#include "connection/connection_meter_params.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QSpinBox;

// The message that refuses a login or password the store cannot keep (its first character
// outside Windows-1251 named, never the secret itself); empty when both can be kept.
QString secret_refusal_text(const QString &login, const QString &password);

class SettingsWgt : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWgt(QWidget *parent = nullptr);
    ~SettingsWgt() override;

    bool is_show_authorization_window() const;
    bool is_auto_login() const { return auto_login; }
    bool is_auto_update_enabled() const;
    bool is_suggest_firmware() const;
    QString login() const { return saved_login; }
    QString password() const { return saved_password; }
    ConnectionMeterParams connection_meter_parameters() const { return connection; }
    bool is_save_passwords_for_meter() const;
    bool is_log_to_file() const;
    bool is_optimize_exchange() const;
    QString last_path_to_fw_files() const { return last_fw_path; }
    // The check-word constant of meter bootloader headers: a product value kept in the store
    // under a key of its own, without default; unset (or not a 16-bit number) writes no
    // bootloader.
    std::optional<uint16_t> bootloader_constant() const { return bootloader_check_constant; }
    // The service passwords the connection panel compares, in order.
    QStringList service_passwords() const { return service_password_list; }
    // The coder of the stored secrets (its texts come from the store when set there).
    const UserLoginParamsCoder &coder() const { return *params_coder; }

    void load_settings();
    void save_settings();
    void remove_saved_password();
    void remove_saved_meter_passwords();

signals:
    void is_auto_login_changed(bool is_auto);
    void log_to_file_changed(bool enable);
    void is_optimize_exchange_changed(bool is_optimize);
    void is_suggest_firmware_changed(bool is_suggest);

public slots:
    void set_auto_login(bool is_auto);
    void set_authorization_params(QString login, QString password);
    void set_connection_meter_parameters(ConnectionMeterParams params);
    void set_last_path_to_fw_files(QString path);
    void set_service_passwords(QStringList passwords);
    void show_widget();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void load_security();
    // Writes the encrypted text under key in the open group; a text the coder cannot encode is
    // refused with a message and the stored value stays.
    void store_secret(const QString &key, const QString &text);
    // A value of the open group stored under the built-in key alone is written again under the
    // user's key.
    void rewrite_legacy(const QString &key);
    // The store's file, owner-only before anything is written and after every write.
    void restrict_store();

    std::unique_ptr<UserLoginParamsCoder> params_coder;
    QSettings settings;
    QString saved_login;
    QString saved_password;
    bool auto_login = false;
    ConnectionMeterParams connection;
    QString last_fw_path;
    std::optional<uint16_t> bootloader_check_constant;
    QStringList service_password_list;
    // The exchange-optimisation value last read from or written to the store.
    bool stored_optimize_exchange = true;

    QCheckBox *show_auth_box;
    QCheckBox *auto_update_box;
    QCheckBox *suggest_firmware_box;
    QCheckBox *save_passwords_box;
    QCheckBox *optimize_box;
    QSpinBox *attempts_box;
    QCheckBox *log_to_file_box;
    QPushButton *cancel_button;
    QPushButton *ok_button;
};
