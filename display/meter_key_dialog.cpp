/*
 * Asks for one meter's key and also lets the user replace or remove keys already stored. Typed
 * text passes through typed_key before binding or replacing hands it to the store. Only a
 * successful binding accepts the dialog; replacing and removing act on the store at once and leave
 * it open.
 */
#include "display/meter_key_dialog.h"

#include "common/dialog_runner.h"
#include "common/prompt.h"
#include "display/meter_key_store.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The store is held by reference and must outlive the dialog.
MeterKeyDialog::MeterKeyDialog(MeterKeyStore &keys, uint32_t meter_number, QWidget *parent)
    : QDialog(parent),
      store(keys),
      meter(meter_number),
      key_edit(new QLineEdit),
      stored(new QListWidget),
      btn_bind(new QPushButton(tr("Сохранить и привязать"))),
      btn_replace(new QPushButton(tr("Заменить ключ"))),
      btn_remove(new QPushButton(tr("Удалить")))
{
    setWindowTitle(tr("Ключ счетчика"));
    setObjectName(QStringLiteral("MeterKeyDialog"));
    key_edit->setEchoMode(QLineEdit::Password);
    // Cuts an overlong paste to the limit, whereas the validator refuses characters outside its
    // range.
    key_edit->setMaxLength(MeterKeyStore::max_key_length);
    // The display takes the key as the text of an AT command: printable ASCII, no blanks.
    key_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x21-\\x7E]{0,%1}").arg(MeterKeyStore::max_key_length)),
        key_edit));
    stored->setObjectName(QStringLiteral("stored_keys"));

    auto *form = new QFormLayout;
    form->addRow(tr("Ключ счетчика %1").arg(meter), key_edit);
    auto *entry_buttons = new QHBoxLayout;
    entry_buttons->addWidget(btn_replace);
    entry_buttons->addWidget(btn_remove);
    entry_buttons->addStretch();
    auto *buttons = new QDialogButtonBox;
    // The box's accepted signal is not connected: bind_with_key calls accept itself, so a refused
    // key leaves the dialog open.
    buttons->addButton(btn_bind, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Для счетчика %1 нет сохранённого ключа. Введите ключ привязки.").arg(meter)));
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Сохранённые ключи (выбранный можно заменить введённым или удалить)")));
    layout->addWidget(stored);
    layout->addLayout(entry_buttons);
    layout->addWidget(buttons);

    connect(btn_bind, &QPushButton::clicked, this, &MeterKeyDialog::bind_with_key);
    connect(btn_replace, &QPushButton::clicked, this, &MeterKeyDialog::replace_selected);
    connect(btn_remove, &QPushButton::clicked, this, &MeterKeyDialog::remove_selected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    reload();
}

MeterKeyDialog::~MeterKeyDialog()
{
    // Cancel closes the dialog without clearing the field, so a key left there is dropped here.
    key_edit->clear();
}

QString MeterKeyDialog::ask(MeterKeyStore &keys, uint32_t meter_number)
{
    MeterKeyDialog dialog(keys, meter_number);
    if (dialog_runner().run(dialog) != QDialog::Accepted)
        return QString();
    // Read back from the store, not from the field. After Cancel the result is empty, though
    // replacements and removals already made stay in force.
    return keys.key(meter_number);
}

void MeterKeyDialog::reload()
{
    stored->clear();
    for (uint32_t number : store.meter_numbers())
        stored->addItem(QString::number(number));
}

uint32_t MeterKeyDialog::selected_meter() const
{
    const QListWidgetItem *item = stored->currentItem();
    // Zero stands for no selection; the store accepts no meter with that number.
    return item ? item->text().toUInt() : 0;
}

QString MeterKeyDialog::typed_key()
{
    const QString key = key_edit->text();
    // The validator's pattern also matches empty text, so pressing a button with nothing typed is
    // caught here.
    if (!MeterKeyStore::is_acceptable_key(key) || key.size() > MeterKeyStore::max_key_length) {
        prompt().warning(this, tr("Ключ счетчика"),
                         tr("Ключ должен состоять из 1-%1 печатных символов ASCII без пробелов.")
                             .arg(MeterKeyStore::max_key_length));
        return QString();
    }
    return key;
}

void MeterKeyDialog::bind_with_key()
{
    const QString key = typed_key();
    if (key.isEmpty())
        return;
    // On failure the field keeps its text, so the user can try again without retyping.
    if (!store.set_key(meter, key)) {
        prompt().warning(this, tr("Ключ счетчика"), tr("Ключ не сохранён."));
        return;
    }
    key_edit->clear();
    accept();
}

void MeterKeyDialog::replace_selected()
{
    const uint32_t number = selected_meter();
    if (number == 0)
        return;
    const QString key = typed_key();
    if (key.isEmpty())
        return;
    if (!store.set_key(number, key))
        prompt().warning(this, tr("Ключ счетчика"), tr("Ключ не сохранён."));
    // Cleared after success and failure alike. The list needs no reload, as it shows only meter
    // numbers.
    key_edit->clear();
}

void MeterKeyDialog::remove_selected()
{
    const uint32_t number = selected_meter();
    if (number == 0)
        return;
    // An empty key tells the store to delete the entry; the reload then shows what it still holds.
    store.set_key(number, QString());
    reload();
}
