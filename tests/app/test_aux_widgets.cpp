// The small widgets of the shell: the About window, the address calculator, the spoiler, and
// the English translation carried in the program.

#include "app/address_calculator.h"
#include "app/main_window.h"
#include "app/spoiler.h"
#include "app/translation.h"
#include "app/widget_about.h"
#include "pages/settings/dialog_change_low_pass.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QVBoxLayout>
#include <QValidator>
#include <QtTest>

// Drives the shell's widgets as a user would, by typed text, key presses and button clicks, and
// compares what they then show. The About window and the calculator are reached through child
// object names, so renaming such a child makes findChild return null and breaks the test. Qt Test
// runs the slots in declaration order within one application. The translation test changes that
// shared application, so it takes its translators out again; the About test compares the Russian
// source texts.
class TestAuxWidgets : public QObject
{
    Q_OBJECT
private slots:
    void about_window();
    void address_calculator_data();
    void address_calculator();
    void address_calculator_clear_and_copy();
    void spoiler_unfolds_and_folds();
    void english_translation();
};

void TestAuxWidgets::about_window()
{
    widget_about about;
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes fix the window at 450 by 200.
    QCOMPARE(about.minimumSize(), QSize(450, 200));
    QCOMPARE(about.maximumSize(), QSize(450, 200));
    QCOMPARE(about.findChild<QLabel *>("labelAppName")->text(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QVERIFY(about.findChild<QLabel *>("labelAppName")->font().bold());
    // Version and build time change with each build, so only their shape is checked; the anchors
    // allow nothing before the label or after the minutes.
    const QRegularExpression version(
        QStringLiteral("^Версия: \\d+\\.\\d+\\.\\d+ .* Build: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    QVERIFY2(version.match(about.findChild<QLabel *>("labelVersion")->text()).hasMatch(),
             qPrintable(about.findChild<QLabel *>("labelVersion")->text()));
    QCOMPARE(about.findChild<QLabel *>("labelDeveloper")->text(),
             QStringLiteral("Разработчик: ООО \"Орвенн\""));
    QVERIFY(about.findChild<QLabel *>("label_site")->openExternalLinks());

    about.show();
    save_shot(about, "about.png");
    QTest::keyClick(&about, Qt::Key_A); // ignored
    QVERIFY(about.isVisible());
    // Escape only hides the window, which lives on the stack, so the same object can be shown
    // again for the OK button.
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
    about.show();
    about.findChild<QPushButton *>("btnOK")->click();
    QVERIFY(!about.isVisible());
}

void TestAuxWidgets::address_calculator_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("address");
    // The rows follow number mod 16365 + 16, which keeps addresses within 16 to 16380. 16364 gives
    // the top address, 16365 wraps round to 16, and 100000 leaves 1810, giving 1826.
    QTest::newRow("1") << "1"
                       << "17";
    QTest::newRow("16364") << "16364"
                           << "16380";
    QTest::newRow("16365") << "16365"
                           << "16";
    QTest::newRow("100000") << "100000"
                            << "1826";
    QTest::newRow("largest") << "2147459999"
                             << "11985";
}

void TestAuxWidgets::address_calculator()
{
    QFETCH(QString, number);
    QFETCH(QString, address);
    AddressCalculator c;
    c.findChild<QLineEdit *>("meter_number_edit")->setText(number);
    QCOMPARE(c.findChild<QLineEdit *>("address_edit")->text(), address);
}

void TestAuxWidgets::address_calculator_clear_and_copy()
{
    AddressCalculator c;
    auto *number = c.findChild<QLineEdit *>("meter_number_edit");
    auto *address = c.findChild<QLineEdit *>("address_edit");
    number->setText("100000");
    number->setText("0"); // leaves the address shown
    QCOMPARE(address->text(), QStringLiteral("1826"));
    number->setText("100000");
    c.findChild<QPushButton *>("copy_button")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1826"));
    c.findChild<QPushButton *>("clear_button")->click();
    QVERIFY(number->text().isEmpty());
    QVERIFY(address->text().isEmpty());
    // validate() takes the text and the cursor position by non-const reference, so both need to be
    // variables. The number is one above the largest accepted row, 2147459999.
    QString too_big = QStringLiteral("2147460000");
    int at = 0;
    QVERIFY(number->validator()->validate(too_big, at) != QValidator::Acceptable);
}

void TestAuxWidgets::spoiler_unfolds_and_folds()
{
    Spoiler s(QStringLiteral("Раздел"), 20);
    auto *content = new QVBoxLayout;
    for (int i = 0; i < 3; ++i)
        content->addWidget(new QLabel(QStringLiteral("строка %1").arg(i)));
    s.set_content_layout(*content);
    s.show();
    QCOMPARE(s.content().maximumHeight(), 0);
    QCOMPARE(s.header().arrowType(), Qt::RightArrow);

    s.header().click();
    QCOMPARE(s.header().arrowType(), Qt::DownArrow);
    // The arrow turns at once, but the height is animated, so it is compared only after the
    // animation has stopped.
    WAIT_COMPARE(s.animation().state(), QAbstractAnimation::Stopped);
    QCOMPARE(s.content().maximumHeight(), content->sizeHint().height());

    s.header().click();
    QCOMPARE(s.header().arrowType(), Qt::RightArrow);
    // Folding runs the same animation in reverse, bringing the height back to 0.
    QCOMPARE(s.animation().direction(), QAbstractAnimation::Backward);
    WAIT_COMPARE(s.animation().state(), QAbstractAnimation::Stopped);
    QCOMPARE(s.content().maximumHeight(), 0);
}

void TestAuxWidgets::english_translation()
{
    // The source texts are already Russian, so no translator is installed for that locale and the
    // call returns false.
    QVERIFY(!install_translation(*qApp, QLocale(QLocale::Russian, QLocale::Russia)));
    QVERIFY(install_translation(*qApp, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("TALMIR Configurator"));
        QCOMPARE(w.state_text(), QStringLiteral("Disconnected"));
        QCOMPARE(w.meter_tabs().tabText(0), QStringLiteral("Information"));
        // The settings folder's texts are in the same file, in their classes' contexts.
        Dialog_change_low_pass d("");
        QCOMPARE(d.windowTitle(), QStringLiteral("Low security level password change"));
    }
    // The window and the dialog are already destroyed at the end of the block above. The
    // translators are found as children of the application, and removing them brings back the
    // source texts.
    for (QTranslator *t : qApp->findChildren<QTranslator *>())
        qApp->removeTranslator(t);
}

QTEST_MAIN(TestAuxWidgets)
#include "test_aux_widgets.moc"
