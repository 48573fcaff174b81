/*
 * Collects key texts for a meter and gives them out as bytes, while a read fills in the server's
 * name. A key goes from its field through one shared clean-up, both to the check and to the
 * getters. A click on the write button checks the three new keys and then emits a signal that
 * carries no keys, so they have to be fetched through the getters. The button's state rests on two
 * separate flags, and the functions that change a flag end by working it out again.
 */
#include "pages/settings/security_setup_settings_wgt.h"

#include "common/cp1251.h"
#include "common/prompt.h"
#include "pages/settings/form_style.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const int KEY_TEXT_LENGTH = 32; // 16 bytes as hexadecimal digits

QLineEdit *make_field(const char *name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setMinimumWidth(300);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

// Without a zero byte the whole text comes back; with one in front the result is empty. For
// example, the bytes 41 42 00 43 give "AB".
QByteArray up_to_zero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// A key text pasted from a file often keeps its final line end ("\n" or "\r\n"): it is no
// part of the key, for the check as for the write.
QByteArray without_final_line_feed(QByteArray text)
{
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// The field keeps its text as typed; only the returned copy loses the line end.
QByteArray key_text(const QLineEdit *field)
{
    return without_final_line_feed(to_cp1251(field->text()));
}

// Digits must come in pairs, so "0A1B" passes and "0A1" fails. Empty text passes too: a key left
// blank does not stop the write.
bool is_byte_text(const QByteArray &text)
{
    // \z, not $: a final line feed must not pass.
    static const QRegularExpression pattern(QStringLiteral("\\A([0-9A-Fa-f]{2})+\\z"));
    return text.isEmpty() || pattern.match(QString::fromLatin1(text)).hasMatch();
}
} // namespace

SecuritySetupSettingsWgt::SecuritySetupSettingsWgt(QWidget *parent) : QWidget(parent)
{
    line_server_name = make_field("line_server_name", this);
    line_server_name->setReadOnly(true);
    line_block_cipher_key = make_field("line_block_cipher_key", this);
    line_authenticate_key = make_field("line_authenticate_key", this);
    line_kek = make_field("line_kek", this);
    line_kek_for_encrypt = make_field("line_kek_for_encrypt", this);
    // Only the keys are masked; the server's name stays readable.
    for (QLineEdit *key : {line_block_cipher_key, line_authenticate_key, line_kek, line_kek_for_encrypt})
        key->setEchoMode(QLineEdit::Password);

    auto *btn_load = new QPushButton(tr("Загрузить из файла"), this);
    btn_load->setObjectName(QStringLiteral("btn_load"));
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("btn_write"));
    connect(btn_write, &QPushButton::clicked, this, &SecuritySetupSettingsWgt::btnWriteKekClicked);
    connect(btn_load, &QPushButton::clicked, this, &SecuritySetupSettingsWgt::load_kek_for_encrypt_from_file);

    auto *grid = new QGridLayout;
    grid->addWidget(make_title_label(tr("Настройка шифрования"), this), 0, 0, 1, 3);
    const QString captions[] = {tr("Название сервера"), tr("Block Cipher Key"), tr("Authenticate Key"),
                                tr("KEK"), tr("KEK для записи ключей в ПУ")};
    // The order must match the captions above, since one index picks both. Row 0 holds the title,
    // so field i goes to row i + 1 and the buttons take row 6, after the fifth field.
    QLineEdit *const fields[]
        = {line_server_name, line_block_cipher_key, line_authenticate_key, line_kek, line_kek_for_encrypt};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i + 1, 0);
        grid->addWidget(fields[i], i + 1, 1, 1, 2);
    }
    grid->addWidget(btn_load, 6, 1);
    grid->addWidget(btn_write, 6, 2);
    grid->setColumnStretch(4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

QByteArray SecuritySetupSettingsWgt::block_cipher_key() const
{
    return key_text(line_block_cipher_key);
}

QByteArray SecuritySetupSettingsWgt::authenticate_key() const
{
    return key_text(line_authenticate_key);
}

QByteArray SecuritySetupSettingsWgt::new_kek() const
{
    return key_text(line_kek);
}

QByteArray SecuritySetupSettingsWgt::kek_for_encrypt() const
{
    return key_text(line_kek_for_encrypt);
}

void SecuritySetupSettingsWgt::clear_read_values()
{
    // Qt shows a placeholder only in an empty field, so the old name has to go first.
    line_server_name->clear();
    line_server_name->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
    // The next read finds out afresh whether the meter has the setup.
    setup_missing = false;
    update_write_button();
}

void SecuritySetupSettingsWgt::set_setup_missing()
{
    setup_missing = true;
    update_write_button();
}

// The KEK that encrypts the others is left out, so its field keeps its state whichever value is
// passed.
void SecuritySetupSettingsWgt::set_keys_enabled(bool enabled)
{
    line_block_cipher_key->setEnabled(enabled);
    line_authenticate_key->setEnabled(enabled);
    line_kek->setEnabled(enabled);
}

void SecuritySetupSettingsWgt::set_write_enabled(bool enabled, const QString &reason)
{
    write_enabled = enabled;
    // A reason passed along with true is dropped, so the tooltip does not explain a block that no
    // longer holds.
    write_off_reason = enabled ? QString() : reason;
    update_write_button();
}

void SecuritySetupSettingsWgt::update_write_button()
{
    // The flags stay apart so that enabling the write from outside cannot undo a missing setup.
    btn_write->setEnabled(write_enabled && !setup_missing);
    btn_write->setToolTip(write_off_reason);
}

// Spaces are dropped, then each pair of digits becomes a byte: "54 41 56 00 31" gives T, A, V,
// zero and 1, shown as "TAV". A pair that is no number is skipped, and a single digit left at the
// end is ignored.
void SecuritySetupSettingsWgt::set_server_name(const QByteArray &hex)
{
    QByteArray digits = hex;
    digits.replace(' ', QByteArray());
    QByteArray bytes;
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        bool ok = false;
        const uint value = digits.mid(i, 2).toUInt(&ok, 16);
        if (ok)
            bytes.append(char(value));
    }
    line_server_name->setText(QString::fromLatin1(up_to_zero(bytes)));
}

// The first key that fails shows its message and ends the click, so the signal goes out only when
// all the listed fields pass.
void SecuritySetupSettingsWgt::btnWriteKekClicked()
{
    struct Check
    {
        QLineEdit *field;
        QString message;
    };
    const Check checks[] = {
        {line_kek, tr("Строка в KEK не соответствует строке байт.")},
        {line_authenticate_key, tr("Строка в Authenticate Key не соответствует строке байт.")},
        {line_block_cipher_key, tr("Строка в Block Cipher Key не соответствует строке байт.")},
    };
    for (const Check &check : checks) {
        const QByteArray text = key_text(check.field);
        // The KEK field is rewritten before its check, so this happens even when the check then
        // fails.
        if (check.field == line_kek)
            line_kek->setText(from_cp1251(up_to_zero(text)));
        if (!is_byte_text(text)) {
            prompt().critical(nullptr, tr("Ошибка"), check.message);
            return;
        }
    }
    emit sgnWriteKeysClicked();
}

// A cancelled dialog or a file that cannot be opened leaves the fields as they were. So does text
// that is no JSON object, because it yields an empty map.
void SecuritySetupSettingsWgt::load_kek_for_encrypt_from_file()
{
    const QString name
        = prompt().open_file_name(nullptr, tr("KEK для шифрования"), QString(), QStringLiteral("*.key"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QVariantMap members = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    const QPair<const char *, QLineEdit *> targets[] = {
        {"current_kek", line_kek_for_encrypt},
        {"new_block_cipher_key", line_block_cipher_key},
        {"new_authenticate_key", line_authenticate_key},
        {"new_kek", line_kek},
    };
    for (const auto &target : targets) {
        const auto it = members.constFind(QString::fromLatin1(target.first));
        // A member the file lacks leaves its field alone, so a file may bring just some of the
        // keys.
        if (it == members.constEnd())
            continue;
        const QByteArray value = up_to_zero(to_cp1251(it->toString()));
        target.second->setText(from_cp1251(value));
    }
}
