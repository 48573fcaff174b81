/*
 * Runs Qt Test checks on the tariff dialogs: which day profile numbers their fields accept, what
 * their getters return, and how their buttons and Escape end them. Each test builds its own
 * dialogs, so no state passes between tests. The data-driven tests take their rows from the slot
 * of the same name ending in _data, which Qt Test calls first. Input goes through simulated key
 * presses where the validator must act, and through setText where a value has to bypass it.
 */
#include "tariffs/season_dialogs.h"
#include "tariffs/validation_dialogs.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using DialogFactory = std::function<TariffMessageDialog *()>;
// Lets a std::function travel through the QVariant-based test table, which addColumn and QFETCH
// need. Rows hold a factory rather than a dialog, so each dialog is built only when its row runs.
Q_DECLARE_METATYPE(DialogFactory)

class TestTariffDialogs : public QObject
{
    Q_OBJECT
private slots:
    void season_fields_take_1_to_64();
    void week_profile_needs_seven_fields();
    void special_day_number_data();
    void special_day_number();
    void season_dialog_buttons();
    void message_dialogs_data();
    void message_dialogs();
};

void TestTariffDialogs::season_fields_take_1_to_64()
{
    Dialog_insert_date_season dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка недельного профиля"));
    QCOMPARE(dialog.size(), QSize(479, 523));
    const QList<QLineEdit *> fields = dialog.form()->day_fields();
    QCOMPARE(fields.size(), 7);
    // Pins the list order, because week_profile() uses the position in this list as its key.
    QCOMPARE(fields.at(5)->objectName(), QStringLiteral("satuday_number_day_profile"));
    const QList<QPair<QString, QString>> typed{{"100", "10"}, {"64", "64"}, {"65", "65"},
                                               {"0", "0"}, {"7x", "7"}};
    // Each pair is the keys typed and the text left afterwards. For "100" the third digit is
    // refused and "10" remains, while "65" and "0" stay in the field although they lie outside 1
    // to 64.
    for (const auto &t : typed) {
        fields.at(0)->clear();
        QTest::keyClicks(fields.at(0), t.first);
        QCOMPARE(fields.at(0)->text(), t.second);
    }
    fields.at(0)->setText(QStringLiteral("65")); // stands, but is not acceptable
    QCOMPARE(fields.at(0)->text(), QStringLiteral("65"));
    QVERIFY(!fields.at(0)->hasAcceptableInput());
    fields.at(0)->setText(QStringLiteral("64"));
    QVERIFY(fields.at(0)->hasAcceptableInput());
}

void TestTariffDialogs::week_profile_needs_seven_fields()
{
    Dialog_insert_date_season dialog;
    const QList<QLineEdit *> fields = dialog.form()->day_fields();
    for (int i = 0; i < 7; ++i)
        fields.at(i)->setText(QString::number(i + 1));
    // Keys are field positions from 0 and values are the numbers entered, so position 3 holding
    // "4" gives the entry {3, 4}.
    QCOMPARE(dialog.week_profile(),
             (QHash<int, int>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}));
    fields.at(3)->setText(QStringLiteral("65")); // intermediate entries are taken as they are
    QCOMPARE(dialog.week_profile().value(3), 65);
    // Blanks one field at a time and fills the other six with "1". A single gap at any position
    // must empty the whole result, so callers never get a partial week.
    for (int empty = 0; empty < 7; ++empty) {
        for (int i = 0; i < 7; ++i)
            fields.at(i)->setText(i == empty ? QString() : QStringLiteral("1"));
        QVERIFY(dialog.week_profile().isEmpty());
    }
    dialog.form()->calendarWidget->setSelectedDate(QDate(2024, 10, 1));
    QCOMPARE(dialog.selected_date(), QDate(2024, 10, 1));
}

void TestTariffDialogs::special_day_number_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // The number column expects -1 for anything outside 1 to 64, including no input. Unlike
    // week_profile(), which passes 65 through, day_profile_number() turns a standing "65" into -1.
    QTest::newRow("empty") << "" << "" << -1;
    QTest::newRow("0") << "0" << "0" << -1;
    QTest::newRow("65 stands") << "65" << "65" << -1;
    QTest::newRow("100 cannot be typed") << "100" << "10" << 10;
    QTest::newRow("64") << "64" << "64" << 64;
    QTest::newRow("1") << "1" << "1" << 1;
}

void TestTariffDialogs::special_day_number()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, number);
    Dialog_date_spec dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ввод суточного профиля"));
    QCOMPARE(dialog.size(), QSize(414, 347));
    QTest::keyClicks(dialog.form()->lineEdit_number_day_profile, typed);
    QCOMPARE(dialog.form()->lineEdit_number_day_profile->text(), text);
    QCOMPARE(dialog.day_profile_number(), number);
}

void TestTariffDialogs::season_dialog_buttons()
{
    for (const char *button : {"btnChoose", "btnCancel"}) {
        Dialog_insert_date_season dialog;
        // Must be queued before exec(), which blocks until the dialog ends; the zero timer then
        // fires inside its event loop. The button pointer is captured by value, and the dialog as
        // context object cancels the call if it is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, button] {
            dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
        const int result = dialog.exec();
        // The QByteArray makes this a comparison of text, not of two char pointers.
        QCOMPARE(result, QByteArray(button) == "btnChoose" ? int(QDialog::Accepted)
                                                           : int(QDialog::Rejected));
    }
    Dialog_date_spec special;
    QVERIFY(!special.findChild<QPushButton *>(QStringLiteral("btnCancel")));
    QTimer::singleShot(0, &special, [&special] { special.form()->pushButtonChoose->click(); });
    QCOMPARE(special.exec(), int(QDialog::Accepted));
    // The same dialog runs a second time, after an Accepted result. Closing the window must give
    // Rejected, as this dialog has no cancel button.
    QTimer::singleShot(0, &special, [&special] { special.close(); });
    QCOMPARE(special.exec(), int(QDialog::Rejected));
}

void TestTariffDialogs::message_dialogs_data()
{
    QTest::addColumn<DialogFactory>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    const QString taken = "Введенная дата уже существует. Пожалуйста введите другую дату.";
    // The row name doubles as the expected objectName, so it must match the dialog exactly. Texts
    // and captions are compared character by character, including the leading space in the second
    // text here and the Cyrillic or Latin letters in the captions.
    QTest::newRow("Dialog_profile_break")
        << DialogFactory([] { return new Dialog_profile_break; }) << "Ошибка"
        << QStringList{"Такой номер профиля уже существует.",
                       " Пожалуйста, задайте другой номер суточного профиля."}
        << "btnOK" << "ОК" << QSize(357, 110);
    QTest::newRow("Dialog_error_profils_seasons")
        << DialogFactory([] { return new Dialog_error_profils_seasons; }) << "Ошибка"
        << QStringList{"Не корректно выбраны суточные профили.",
                       "Пожалуйста, выберите суточные профили из имеющихся."}
        << "pushButton" << "Ок" << QSize(305, 118);
    QTest::newRow("Dialog_err_profil_spec")
        << DialogFactory([] { return new Dialog_err_profil_spec; }) << "Ошибка"
        << QStringList{"Не корректно выбран суточный профилЬ."} << "pushButton" << "Ok"
        << QSize(254, 88);
    QTest::newRow("Dialog_err_date_spec")
        << DialogFactory([] { return new Dialog_err_date_spec; }) << "Ошибка"
        << QStringList{taken} << "pushButton" << "Ок" << QSize(354, 96);
    QTest::newRow("Dialog_err_date_seasons")
        << DialogFactory([] { return new Dialog_err_date_seasons; }) << "Dialog"
        << QStringList{taken} << "pushButton" << "Ok" << QSize(400, 84);
    QTest::newRow("Dialog_err_del_profil")
        << DialogFactory([] { return new Dialog_err_del_profil; }) << "Ошибка"
        << QStringList{"Внимание! Не возможно удалить используемый суточный профиль"}
        << "pushButton" << "Ок" << QSize(347, 96);
}

void TestTariffDialogs::message_dialogs()
{
    QFETCH(DialogFactory, make);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    // The factory returns a bare new object with no parent, so the test owns it and deletes it
    // even when a QCOMPARE returns early.
    std::unique_ptr<TariffMessageDialog> dialog(make());
    QCOMPARE(dialog->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), size);
    // label_2 may be null in dialogs with one text. Collecting only the labels that exist makes
    // the comparison check their count as well as their wording.
    QStringList shown{dialog->label->text()};
    if (dialog->label_2)
        shown << dialog->label_2->text();
    QCOMPARE(shown, texts);
    auto *push = dialog->findChild<QPushButton *>(button);
    QVERIFY(push);
    QCOMPARE(push->text(), caption);

    // Its own button closes it at the first click; Escape closes it too.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(push, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Reuses the dialog just accepted, so the result has to change from Accepted to Rejected,
    // which shows that Escape set it.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

// Supplies main() with a QApplication, which widgets require. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTariffDialogs)
#include "test_dialogs.moc"
