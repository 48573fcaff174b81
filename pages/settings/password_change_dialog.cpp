/*
 * Runs a password change form: build_form makes the three masked fields, the error line and the
 * buttons, and has to come first, since the field pointers are null until then. OK leads through
 * on_buttonBox_accepted to failed_condition. An empty result lets the new password leave by
 * signal_write_data_new_password; a message keeps the dialog open with the entries still in place.
 */
#include "pages/settings/password_change_dialog.h"

#include "common/constant_time.h"
#include "common/cp1251.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Cuts a zero-padded password back to its text, so that "1234" followed by twelve zero bytes
// compares as four bytes. Bytes without a zero come back whole.
QByteArray up_to_zero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}
} // namespace

PasswordChangeDialog::PasswordChangeDialog(const QByteArray &password, QWidget *parent)
    : QDialog(parent),
      // An unshared copy, so that the destructor overwrites the only bytes this dialog holds.
      current_high_password(password.constData(), password.size())
{ }

PasswordChangeDialog::~PasswordChangeDialog()
{
    // volatile keeps the compiler from dropping writes to memory that is about to be freed. data()
    // would detach from a shared buffer and leave the original bytes alone; the deep copy taken in
    // the constructor rules that out.
    volatile char *bytes = current_high_password.data();
    for (int i = 0; i < current_high_password.size(); ++i)
        bytes[i] = 0;
}

QString PasswordChangeDialog::text(const char *source) const
{
    // The context has to be the one given to QT_TRANSLATE_NOOP at the call sites, or the lookup
    // finds nothing and the source text is shown.
    return QCoreApplication::translate("PasswordChangeDialog", source);
}

void PasswordChangeDialog::build_form(const Form &form)
{
    setWindowTitle(form.window_title);
    resize(form.size);

    QFont font;
    font.setPointSize(10);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    const QString captions[]
        = {form.new_caption, form.repeat_caption, form.confirm_caption,
           text(QT_TRANSLATE_NOOP("PasswordChangeDialog", "Максимальная длина - 16 символов."))};
    // Three field captions and then the length hint, which keeps the default font. Names run from
    // label_2 to label_5. The hint spells out 16, so it has to change together with
    // MAX_PASSWORD_LENGTH.
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(captions[row], this);
        label->setObjectName(QStringLiteral("label_%1").arg(row + 2));
        if (row < 3)
            label->setFont(font);
        grid->addWidget(label, row, 0);
    }
    const char *names[] = {form.new_name, form.repeat_name, form.confirm_name};
    QLineEdit **fields[] = {&line_new, &line_repeat, &line_confirm};
    for (int row = 0; row < 3; ++row) {
        auto *line = new QLineEdit(this);
        line->setObjectName(QString::fromLatin1(names[row]));
        line->setMaxLength(MAX_PASSWORD_LENGTH);
        line->setEchoMode(QLineEdit::Password);
        connect(line, &QLineEdit::textChanged, this, &PasswordChangeDialog::filter_for_r_n);
        grid->addWidget(line, row, 1);
        *fields[row] = line;
    }
    label_errors = new QLabel(this);
    label_errors->setObjectName(QStringLiteral("label_errors"));
    label_errors->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grid->addWidget(label_errors, 4, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setTabOrder(line_new, line_repeat);
    setTabOrder(line_repeat, line_confirm);
    // Connects on_buttonBox_accepted and on_buttonBox_rejected by the object name "buttonBox", so
    // it has to follow the creation and naming of the buttons. Renaming either side breaks the
    // link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Returns the first failure, or an empty string when the entry may be sent. Two empty new-password
// fields match each other, so they pass the first test and are caught by the third.
QString PasswordChangeDialog::failed_condition() const
{
    const QString new_password = line_new->text();
    if (new_password != line_repeat->text())
        return text(QT_TRANSLATE_NOOP("PasswordChangeDialog",
                                      "Ошибка! Введены разные значения в поля ввода нового пароля!"));
    bool representable = false;
    const QByteArray typed = to_cp1251(line_confirm->text(), &representable);
    // Text that Windows-1251 cannot hold is refused outright and not compared in its converted
    // form.
    if (!representable || !constant_time_equal(typed, up_to_zero(current_high_password)))
        return text(QT_TRANSLATE_NOOP("PasswordChangeDialog",
                                      "Ошибка! Введен неверный пароль Высокого уровня безопасности!"));
    if (new_password.isEmpty())
        return text(QT_TRANSLATE_NOOP("PasswordChangeDialog", "Ошибка! Пароль не должен быть пустым!"));
    to_cp1251(new_password, &representable);
    // The meter would store '?' for such a character.
    if (!representable)
        return text(
            QT_TRANSLATE_NOOP("PasswordChangeDialog", "Ошибка! Пароль содержит недопустимые символы!"));
    return QString();
}

void PasswordChangeDialog::on_buttonBox_accepted()
{
    label_errors->clear();
    const QString error = failed_condition();
    if (!error.isEmpty()) {
        label_errors->setStyleSheet(QStringLiteral("QLabel {color : red}"));
        label_errors->setText(error);
        return;
    }
    // Emitted before accept(), so a directly connected receiver has the bytes before the dialog
    // closes.
    emit signal_write_data_new_password(to_cp1251(line_new->text()));
    accept();
}

void PasswordChangeDialog::on_buttonBox_rejected()
{
    reject();
}

// Needs to be run by a field's signal: sender() tells which field to rewrite, and a direct call
// changes nothing.
void PasswordChangeDialog::filter_for_r_n(QString changed)
{
    if (changed.isEmpty())
        return;
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    QString cleaned = changed;
    cleaned.remove(QLatin1Char('\n'));
    cleaned.remove(QLatin1Char('\r'));
    // setText emits textChanged and enters this slot again. "ab\r\nc" becomes "abc", and the
    // second pass finds nothing to remove, so the recursion stops there.
    if (cleaned != changed)
        field->setText(cleaned);
}
