/*
 * Keeps meter keys encoded in the application settings, one entry per meter number. Reading
 * decodes and checks an entry; writing checks, encodes and syncs, then announces the change. Both
 * use the coder given to set_coder, or the default one.
 */
#include "display/meter_key_store.h"

#include "common/private_files.h"

#include <QSettings>
#include <algorithm>

namespace {
const QString group_keys = QStringLiteral("/display_meter_keys");
} // namespace

MeterKeyStore::MeterKeyStore(QObject *parent) : QObject(parent) { }

void MeterKeyStore::set_coder(const UserLoginParamsCoder *c)
{
    // Only the pointer is kept, so the coder must outlive its use here; null brings back the
    // default.
    coder = c;
}

const UserLoginParamsCoder &MeterKeyStore::active_coder() const
{
    return coder ? *coder : default_coder;
}

bool MeterKeyStore::is_acceptable_key(const QString &key)
{
    if (key.isEmpty())
        return false;
    // Accepts 0x21 to 0x7E, so space and DEL fail. Length is not checked here.
    for (const QChar c : key)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    return true;
}

QString MeterKeyStore::key(uint32_t meter_number) const
{
    if (meter_number == 0)
        return QString();
    QSettings settings;
    settings.beginGroup(group_keys);
    const QString name = QString::number(meter_number);
    if (!settings.contains(name))
        return QString();
    bool ok = false;
    const QString key = active_coder().decode(settings.value(name).toByteArray(), &ok);
    // An entry that fails to decode looks the same as a missing one.
    return ok && is_acceptable_key(key) ? key : QString();
}

bool MeterKeyStore::set_key(uint32_t meter_number, const QString &key)
{
    if (meter_number == 0 || (!key.isEmpty() && !is_acceptable_key(key)))
        return false;
    bool encoded = false;
    // Encoding comes before any change to the settings, so a failure leaves them untouched, even
    // when removing.
    const QByteArray value = active_coder().encode(key, &encoded);
    if (!encoded)
        return false;
    QSettings settings;
    restrict_settings_to_owner(settings);
    settings.beginGroup(group_keys);
    if (key.isEmpty())
        settings.remove(QString::number(meter_number));
    else
        settings.setValue(QString::number(meter_number), value);
    // Keys an earlier version kept under the built-in key alone move to the user's key.
    for (const QString &name : settings.childKeys()) {
        // Only legacy entries are decoded and rewritten; one that cannot be decoded stays as it
        // is.
        const QByteArray stored = settings.value(name).toByteArray();
        bool ok = false;
        const QString text
            = active_coder().is_legacy(stored) ? active_coder().decode(stored, &ok) : QString();
        if (ok && is_acceptable_key(text))
            settings.setValue(name, active_coder().encode(text));
    }
    settings.endGroup();
    settings.sync();
    // Repeated because sync may create or replace the settings file.
    restrict_settings_to_owner(settings);
    emit keys_changed();
    return settings.status() == QSettings::NoError;
}

QList<uint32_t> MeterKeyStore::meter_numbers() const
{
    QSettings settings;
    settings.beginGroup(group_keys);
    const QStringList names = settings.childKeys();
    settings.endGroup();
    QList<uint32_t> numbers;
    for (const QString &name : names) {
        bool ok = false;
        const uint number = name.toUInt(&ok);
        // Names "12", "abc" and "0" yield only 12, and only if its key decodes.
        if (ok && number != 0 && !key(number).isEmpty())
            numbers << number;
    }
    // Sorted by value, since as text "10" comes before "9".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
