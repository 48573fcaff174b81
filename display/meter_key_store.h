#pragma once

// The binding keys of meters, by meter number, kept encrypted in the settings store. A key is
// printable ASCII without blanks, so that it can never end the AT command that carries it; a
// stored key that fails the check counts as no key. Keys are never shown or logged.

#include "common/user_login_params_coder.h"

#include <QList>
#include <QObject>
#include <QString>

class MeterKeyStore : public QObject
{
    Q_OBJECT
public:
    explicit MeterKeyStore(QObject *parent = nullptr);

    // The coder of the settings store's secrets (not owned); until set, the default one.
    void set_coder(const UserLoginParamsCoder *coder);

    // The longest key the key dialog takes (the display takes it as the value of one AT command).
    static constexpr int max_key_length = 32;
    static bool is_acceptable_key(const QString &key);

    // Empty when the meter has no usable key.
    QString key(uint32_t meter_number) const;
    // An empty key removes the meter's key; false (and nothing stored) for meter 0 or a key
    // that fails the check.
    bool set_key(uint32_t meter_number, const QString &key);
    // The meters with a usable key, ascending.
    QList<uint32_t> meter_numbers() const;

signals:
    void keys_changed();

private:
    const UserLoginParamsCoder &active_coder() const;

    UserLoginParamsCoder default_coder;
    const UserLoginParamsCoder *coder = nullptr;
};
