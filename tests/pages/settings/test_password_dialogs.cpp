/*
 * Drives two password-change dialogs, and the settings page whose buttons ask for them, through
 * real widgets in Qt Test. Most tests get a factory from a data row, so one test body runs against
 * both dialogs. A dialog is built from the current password as bytes, its three line edits are
 * filled with key events, and the OK button is clicked. The outcome is then read from the error
 * label, the dialog result and the bytes carried by the signal. The last test puts the same
 * dialogs through a scripted dialog runner, where the order of the queued answers has to match the
 * order in which the dialogs are run.
 */
#include "common/cp1251.h"
#include "common/scripted_dialog_runner.h"
#include "pages/settings/dialog_change_high_pass.h"
#include "pages/settings/dialog_change_low_pass.h"
#include "pages/settings/widget_change_passwords.h"
#include "tests/pages/settings/form_access.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using DialogFactory = std::function<PasswordChangeDialog *(const QByteArray &)>;
// Lets a std::function travel in a QVariant, which test data columns and QFETCH rely on. The macro
// has to stand at global scope, so the alias and this line stay outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(DialogFactory)

namespace {
// The mix of upper and lower case matters: a row in check_data types the same word in lower case
// and expects a refusal.
const QByteArray CURRENT = "Hi-Secret";

// Types like the keyboard does, Cyrillic included (QTest::keyClicks sends Latin-1 only).
void type(QLineEdit *field, const QString &text)
{
    // One key event goes out per UTF-16 unit. The text of the event carries the character, so the
    // key code can stay unknown. Input passes through the line edit's own key handling, and its
    // length limit applies as it would for a user.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void press_ok(PasswordChangeDialog &dialog)
{
    // click() runs the connected slots before it returns, so callers can check the label, the
    // spies and the result straight away without spinning an event loop.
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

DialogFactory low()
{
    // The dialog is created without a parent, so whoever calls the factory owns it; the tests put
    // it in a unique_ptr at once.
    return [](const QByteArray &p) -> PasswordChangeDialog * { return new Dialog_change_low_pass(p); };
}

DialogFactory high()
{
    return [](const QByteArray &p) -> PasswordChangeDialog * { return new Dialog_change_high_pass(p); };
}

void add_both_dialogs()
{
    // The column name and type must match QFETCH(DialogFactory, make) in the tests that use these
    // rows.
    QTest::addColumn<DialogFactory>("make");
    QTest::newRow("low") << low();
    QTest::newRow("high") << high();
}
} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name plus _data, which supplies its rows. There are no member fields, so tests share no state
// and each builds the widgets it needs.
class TestPasswordDialogs : public QObject
{
    Q_OBJECT
private slots:
    void page_buttons();
    void forms_data();
    void forms();
    void check_data();
    void check();
    void corrected_entry_succeeds_data() { add_both_dialogs(); }
    void corrected_entry_succeeds();
    void line_breaks_and_length_data() { add_both_dialogs(); }
    void line_breaks_and_length();
    void ending_without_a_password_data() { add_both_dialogs(); }
    void ending_without_a_password();
    void run_through_the_dialog_runner();
};

void TestPasswordDialogs::page_buttons()
{
    Widget_Change_Passwords page;
    QSignalSpy low_spy(&page, &Widget_Change_Passwords::change_low_password);
    QSignalSpy high_spy(&page, &Widget_Change_Passwords::change_high_password);
    // Both spies are checked after this first click, so swapped connections would show up: the
    // high count would be 0 and the low count 1.
    child<QPushButton>(&page, "btn_high")->click();
    QCOMPARE(high_spy.count(), 1);
    QCOMPARE(low_spy.count(), 0);
    child<QPushButton>(&page, "btn_low")->click();
    QCOMPARE(low_spy.count(), 1);
    QCOMPARE(child<QPushButton>(&page, "btn_low")->text(), QStringLiteral("Низкий уровень доступа"));
}

void TestPasswordDialogs::forms_data()
{
    QTest::addColumn<DialogFactory>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("first_caption");
    // The field names are listed as new password, repeat, confirmation. forms() relies on that
    // order when it picks them by index.
    QTest::newRow("low") << low() << "Смена пароля низкого уровня безопасности" << QSize(750, 190)
                         << QStringList{"lineEdit_new_low_passwd", "lineEdit_new_low_passwd_repeat",
                                        "lineEdit_hi_passwd_confirm"}
                         << "Введите новый пароль Низкого уровня безопасности:";
    // The double underscore in the second field name belongs to the object name, and lookup by
    // name is exact.
    QTest::newRow("high") << high() << "Смена пароля высокого уровня безопасности" << QSize(800, 192)
                          << QStringList{"lineEdit_new_hi_passwd", "lineEdit__new_hi_passwd_repeat",
                                         "lineEdit_current_hi_passwd_confirm"}
                          << "Введите новый пароль Высокого уровня безопасности:";
}

void TestPasswordDialogs::forms()
{
    QFETCH(DialogFactory, make);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, fields);
    QFETCH(QString, first_caption);
    std::unique_ptr<PasswordChangeDialog> dialog(make(CURRENT));
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), size);
    QVERIFY(dialog->findChild<QVBoxLayout *>("verticalLayout"));
    QVERIFY(dialog->findChild<QGridLayout *>("gridLayout"));
    QCOMPARE(child<QLabel>(dialog.get(), "label_2")->text(), first_caption);
    QCOMPARE(child<QLabel>(dialog.get(), "label_5")->text(),
             QStringLiteral("Максимальная длина - 16 символов."));
    QCOMPARE(child<QLabel>(dialog.get(), "label_2")->font().pointSize(), 10);
    // No error may be displayed before OK has been pressed for the first time.
    QVERIFY(child<QLabel>(dialog.get(), "label_errors")->text().isEmpty());
    QList<QLineEdit *> lines;
    for (const QString &name : fields) {
        QLineEdit *line = child<QLineEdit>(dialog.get(), qPrintable(name));
        QCOMPARE(line->maxLength(), 16);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        lines << line;
    }
    // These compare pointers, proving that the accessors used by the other tests return the very
    // widgets found by name.
    QCOMPARE(lines.at(0), dialog->new_password_field());
    QCOMPARE(lines.at(2), dialog->confirmation_field());
    // Tab must lead from the new password to its repeat and on to the confirmation, with no other
    // widget between them in the focus chain.
    QCOMPARE(lines.at(0)->nextInFocusChain(), lines.at(1));
    QCOMPARE(lines.at(1)->nextInFocusChain(), lines.at(2));
}

// The rows also pin down which error wins when several apply: differing new passwords come before
// a wrong confirmation, and a wrong confirmation comes before an empty new password.
void TestPasswordDialogs::check_data()
{
    QTest::addColumn<DialogFactory>("make");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QString>("new_password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QByteArray>("sent");

    const QString differ = "Ошибка! Введены разные значения в поля ввода нового пароля!";
    const QString wrong = "Ошибка! Введен неверный пароль Высокого уровня безопасности!";
    const QString empty = "Ошибка! Пароль не должен быть пустым!";
    const QString invalid = "Ошибка! Пароль содержит недопустимые символы!";
    // The current password is handed over in Windows-1251, one byte per character, so a Cyrillic
    // one has to be encoded before it reaches the factory.
    const QByteArray cyrillic_current = to_cp1251(QStringLiteral("Пароль-Юг"));
    const QPair<const char *, DialogFactory> dialogs[] = {{"low", low()}, {"high", high()}};
    // Thirteen cases for two dialogs give 26 rows; the prefix keeps their names distinct in the
    // test output.
    for (const auto &d : dialogs) {
        const char *n = d.first;
        const DialogFactory make = d.second;
        // Two empty new passwords are equal, so the mismatch error does not apply. The empty
        // confirmation fails against the current password, and that is reported ahead of the empty
        // new password.
        QTest::addRow("%s: all empty", n) << make << CURRENT << ""
                                          << ""
                                          << "" << wrong << QByteArray();
        QTest::addRow("%s: empty, right confirmation", n) << make << CURRENT << ""
                                                          << ""
                                                          << "Hi-Secret" << empty << QByteArray();
        QTest::addRow("%s: three letters", n) << make << CURRENT << "abc"
                                              << "abc"
                                              << "Hi-Secret" << QString() << QByteArray("abc");
        QTest::addRow("%s: repeat differs", n) << make << CURRENT << "abc"
                                               << "abd"
                                               << "Hi-Secret" << differ << QByteArray();
        // Both faults are present here, an unequal repeat and a wrong confirmation, and the label
        // must show the first.
        QTest::addRow("%s: differ comes first", n) << make << CURRENT << "abc"
                                                   << ""
                                                   << "wrong" << differ << QByteArray();
        QTest::addRow("%s: letter case of the confirmation", n) << make << CURRENT << "abc"
                                                                << "abc"
                                                                << "hi-secret" << wrong << QByteArray();
        QTest::addRow("%s: new password case-sensitive", n) << make << CURRENT << "abc"
                                                            << "ABC"
                                                            << "Hi-Secret" << differ << QByteArray();
        // The explicit length of 12 keeps the three zero bytes after the nine letters; without it
        // the QByteArray would end at the first zero. The padding must not stop the nine typed
        // letters from matching.
        QTest::addRow("%s: stored with trailing zeros", n)
            << make << QByteArray("Hi-Secret\0\0\0", 12) << "x1"
            << "x1"
            << "Hi-Secret" << QString() << QByteArray("x1");
        // The tenth typed character falls where the stored value has a zero byte. Matching on the
        // first nine alone would wrongly accept this entry.
        QTest::addRow("%s: the zero bytes are not typed", n)
            << make << QByteArray("Hi-Secret\0\0\0", 12) << "x1"
            << "x1"
            << "Hi-Secret1" << wrong << QByteArray();
        // Seven characters must arrive as seven bytes. In UTF-8 the same text would take 14: ten
        // for the Cyrillic letters, three for the numero sign and one for the digit.
        QTest::addRow("%s: Cyrillic", n) << make << cyrillic_current << "Новый№1"
                                         << "Новый№1"
                                         << "Пароль-Юг" << QString() << to_cp1251(QStringLiteral("Новый№1"));
        QTest::addRow("%s: Cyrillic confirmation, other case", n) << make << cyrillic_current << "a"
                                                                  << "a"
                                                                  << "пароль-юг" << wrong << QByteArray();
        // U+0101 has no place in Windows-1251. The repeat and the confirmation are right, which
        // leaves the character itself as the reason for refusal.
        QTest::addRow("%s: not in Windows-1251", n) << make << CURRENT << "ab\u0101"
                                                    << "ab\u0101"
                                                    << "Hi-Secret" << invalid << QByteArray();
        // The stored value ends in a real question mark. If the confirmation were converted with
        // "?" replacing the unknown letter, it would become "ab?" and match, so this row demands a
        // refusal.
        QTest::addRow("%s: confirmation not in Windows-1251", n) << make << QByteArray("ab?") << "a"
                                                                 << "a"
                                                                 << "ab\u0101" << wrong << QByteArray();
    }
}

void TestPasswordDialogs::check()
{
    QFETCH(DialogFactory, make);
    QFETCH(QByteArray, current);
    QFETCH(QString, new_password);
    QFETCH(QString, repeat);
    QFETCH(QString, confirmation);
    QFETCH(QString, error);
    QFETCH(QByteArray, sent);
    std::unique_ptr<PasswordChangeDialog> dialog(make(current));
    type(dialog->new_password_field(), new_password);
    type(dialog->repeat_field(), repeat);
    type(dialog->confirmation_field(), confirmation);
    // Makes sure that the typed text arrived whole, Cyrillic included, before the dialog's verdict
    // on it is judged.
    QCOMPARE(dialog->confirmation_field()->text(), confirmation);
    // A spy records from the moment it is created, so both must exist before OK is pressed.
    QSignalSpy password(dialog.get(), &PasswordChangeDialog::signal_write_data_new_password);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    press_ok(*dialog);
    QCOMPARE(dialog->error_label()->text(), error);
    if (error.isEmpty()) {
        QCOMPARE(password.count(), 1);
        // The first index picks the emission, the second its argument: the new password as encoded
        // bytes.
        QCOMPARE(password.at(0).at(0).toByteArray(), sent);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(password.count(), 0);
        QCOMPARE(finished.count(), 0); // stays open with the fields as typed
        QCOMPARE(dialog->error_label()->styleSheet(), QStringLiteral("QLabel {color : red}"));
        QCOMPARE(dialog->new_password_field()->text(), new_password);
    }
}

void TestPasswordDialogs::corrected_entry_succeeds()
{
    QFETCH(DialogFactory, make);
    std::unique_ptr<PasswordChangeDialog> dialog(make(CURRENT));
    QSignalSpy password(dialog.get(), &PasswordChangeDialog::signal_write_data_new_password);
    type(dialog->new_password_field(), "pass1");
    type(dialog->repeat_field(), "pass2");
    type(dialog->confirmation_field(), "Hi-Secret");
    press_ok(*dialog);
    QVERIFY(!dialog->error_label()->text().isEmpty());
    // Typing left the cursor at the end, so Backspace turns "pass2" into "pass" and the next key
    // makes it "pass1", equal to the first field.
    QTest::keyClick(dialog->repeat_field(), Qt::Key_Backspace);
    type(dialog->repeat_field(), "1");
    press_ok(*dialog);
    // The message from the first attempt must be gone, and the spy, which covers both attempts,
    // must hold one emission.
    QVERIFY(dialog->error_label()->text().isEmpty());
    QCOMPARE(password.count(), 1);
    QCOMPARE(password.at(0).at(0).toByteArray(), QByteArray("pass1"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestPasswordDialogs::line_breaks_and_length()
{
    QFETCH(DialogFactory, make);
    std::unique_ptr<PasswordChangeDialog> dialog(make(CURRENT));
    for (QLineEdit *field :
         {dialog->new_password_field(), dialog->repeat_field(), dialog->confirmation_field()}) {
        // insert() bypasses key events, so this exercises the line edit's own filtering: the
        // carriage return and both line feeds disappear, leaving "abcd".
        field->insert(QStringLiteral("ab\r\ncd\n")); // as a paste does
        QCOMPARE(field->text(), QStringLiteral("abcd"));
        field->clear();
        // Seventeen characters are sent and the limit is 16, so the final X is dropped. Clearing
        // the field first matters, since the four letters already there would leave room for only
        // twelve.
        QTest::keyClicks(field, "0123456789abcdefX");
        QCOMPARE(field->text(), QStringLiteral("0123456789abcdef"));
    }
}

void TestPasswordDialogs::ending_without_a_password()
{
    QFETCH(DialogFactory, make);
    const std::function<void(PasswordChangeDialog &)> endings[] = {
        [](PasswordChangeDialog &d) {
            child<QDialogButtonBox>(&d, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        },
        [](PasswordChangeDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](PasswordChangeDialog &d) {
            // A QDialog rejects on close only while it is visible. Without show() first, finished
            // would not be emitted and the count below would be 0.
            d.show();
            d.close();
        },
    };
    for (const auto &end : endings) {
        // Every ending gets a fresh dialog with entries that OK would accept, so the missing
        // password signal can be put down to the way the dialog ended.
        std::unique_ptr<PasswordChangeDialog> dialog(make(CURRENT));
        type(dialog->new_password_field(), "abc");
        type(dialog->repeat_field(), "abc");
        type(dialog->confirmation_field(), "Hi-Secret");
        QSignalSpy password(dialog.get(), &PasswordChangeDialog::signal_write_data_new_password);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        end(*dialog);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(password.count(), 0);
    }
}

void TestPasswordDialogs::run_through_the_dialog_runner()
{
    // The way the main window runs them: dialog_runner().run() in place of exec().
    ScriptedDialogRunner runner;
    // Answers are used up in order: this one serves the low dialog, the rejection queued after it
    // serves the high one.
    runner.answer([](QDialog &d) {
        // The cast is unchecked, so this answer must meet a PasswordChangeDialog; changing the
        // order of the runs below means changing the order of the answers too.
        auto &dialog = static_cast<PasswordChangeDialog &>(d);
        type(dialog.new_password_field(), "новый");
        type(dialog.repeat_field(), "новый");
        type(dialog.confirmation_field(), "Hi-Secret");
        press_ok(dialog);
        // Passes on what the OK click decided. A refused entry would leave the result at Rejected
        // and fail the comparison on run().
        return dialog.result();
    });
    runner.answer_rejected();
    QByteArray written;
    {
        Dialog_change_low_pass dialog(CURRENT);
        // The lambda writes through a reference to a variable declared outside the block, so the
        // bytes can still be compared after the dialog is destroyed.
        connect(&dialog, &Dialog_change_low_pass::signal_write_data_new_password, this,
                [&](const QByteArray &p) { written = p; });
        QCOMPARE(dialog_runner().run(dialog), int(QDialog::Accepted));
    }
    QCOMPARE(written, to_cp1251(QStringLiteral("новый")));
    {
        Dialog_change_high_pass dialog(CURRENT);
        QSignalSpy password(&dialog, &Dialog_change_high_pass::signal_write_data_new_password);
        QCOMPARE(dialog_runner().run(dialog), int(QDialog::Rejected));
        QCOMPARE(password.count(), 0);
    }
    // Both dialogs must have gone through the runner, low first, so index 1 of the titles below
    // belongs to the high one.
    QCOMPARE(runner.shown, (QStringList{"Dialog_change_low_pass", "Dialog_change_high_pass"}));
    QCOMPARE(runner.titles.at(1), QStringLiteral("Смена пароля высокого уровня безопасности"));
}

// Supplies main() with the QApplication that widgets need. The moc output is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPasswordDialogs)
#include "test_password_dialogs.moc"
