#pragma once

// The DLMS security keys to write into the meter and the meter's current KEK that encrypts
// them on the way. Collects and checks text only; the keys are shown masked and never logged.

#include <QByteArray>
#include <QWidget>

class QLineEdit;
class QPushButton;

class SecuritySetupSettingsWgt : public QWidget
{
    Q_OBJECT
public:
    explicit SecuritySetupSettingsWgt(QWidget *parent = nullptr);

    QByteArray block_cipher_key() const;
    QByteArray authenticate_key() const;
    QByteArray new_kek() const;
    QByteArray kek_for_encrypt() const;
    void set_keys_enabled(bool enabled);
    // "Записать"; when off for a reason the user can act on, its tooltip says it.
    void set_write_enabled(bool enabled, const QString &reason = QString());
    // Before a read: the server's name says it was not read.
    void clear_read_values();
    // The meter has no security setup: the key transfer, a method of it, stays off until the
    // next read.
    void set_setup_missing();
    // Hexadecimal text; the bytes up to the first zero are shown as ASCII.
    void set_server_name(const QByteArray &hex);

public slots:
    void btnWriteKekClicked();
    void load_kek_for_encrypt_from_file();

signals:
    void sgnWriteKeysClicked();

private:
    void update_write_button();

    bool write_enabled = true;
    QString write_off_reason;
    bool setup_missing = false;
    QPushButton *btn_write = nullptr;
    QLineEdit *line_server_name;
    QLineEdit *line_block_cipher_key;
    QLineEdit *line_authenticate_key;
    QLineEdit *line_kek;
    QLineEdit *line_kek_for_encrypt;
};
