/*
 * Checks the replaceable access points for message boxes, dialogs and the time. Code asks a global
 * function for the current object. A fake puts itself in that place when it is constructed and
 * puts the previous object back when it is destroyed, so the tests limit each fake's life with a
 * block. Answers are queued before the calls that use them and are taken in order. A call with no
 * answer left gets a refusing default, so nothing waits for a user.
 */
#include "common/clock.h"
#include "common/scripted_dialog_runner.h"
#include "common/scripted_prompt.h"

#include <QLineEdit>

#include <QtTest>

class TestSeams : public QObject
{
    Q_OBJECT
private slots:
    void scripted_prompt_answers_in_order_and_restores()
    {
        // The address is kept to show that the very same object is back after the block.
        Prompt *before = &prompt();
        {
            ScriptedPrompt fake;
            QCOMPARE(&prompt(), static_cast<Prompt *>(&fake));
            fake.answer_question(QMessageBox::Yes);
            fake.answer_file_name(QStringLiteral("/tmp/a.xlsx"));

            prompt().warning(nullptr, QStringLiteral("T"), QStringLiteral("first"));
            QCOMPARE(prompt().question(nullptr, QStringLiteral("Q"), QStringLiteral("sure?")),
                     QMessageBox::Yes);
            // A file name is still queued at this point, yet the question gets its default:
            // answers are kept apart by kind.
            QCOMPARE(prompt().question(nullptr, QStringLiteral("Q"), QStringLiteral("again?")),
                     QMessageBox::No); // unscripted: default answer
            QCOMPARE(prompt().save_file_name(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp"),
                                             QString()),
                     QStringLiteral("/tmp/a.xlsx"));
            QVERIFY(prompt().open_file_name(nullptr, QStringLiteral("Open"), QString(), QString())
                        .isEmpty()); // unscripted: cancelled

            // Only the warning counts as a message. The questions and file requests are recorded
            // too, but are found by kind.
            QCOMPARE(fake.messages(), QStringList{QStringLiteral("first")});
            QCOMPARE(fake.shown.first().icon, Prompt::Icon::Warning);
            QCOMPARE(fake.count(ScriptedPrompt::Kind::Question), 2);
            QCOMPARE(fake.count(ScriptedPrompt::Kind::SaveFile), 1);
            QCOMPARE(fake.count(ScriptedPrompt::Kind::OpenFile), 1);
        }
        QCOMPARE(&prompt(), before);
    }

    void nested_fakes_restore_each_other()
    {
        ScriptedPrompt outer;
        {
            ScriptedPrompt inner;
            // Reaches the fake made last. The outer one records nothing until the inner one is
            // gone.
            prompt().information(nullptr, QString(), QStringLiteral("inner"));
            QCOMPARE(inner.shown.size(), 1);
        }
        prompt().information(nullptr, QString(), QStringLiteral("outer"));
        QCOMPARE(outer.messages(), QStringList{QStringLiteral("outer")});
    }

    void fake_clock()
    {
        const QDateTime start(QDate(2024, 3, 5), QTime(14, 7, 9));
        {
            FakeClock clock(start);
            QCOMPARE(app_clock().now(), start);
            clock.advance_secs(61);
            QCOMPARE(app_clock().now(), start.addSecs(61));
            // The start time has no milliseconds, so exactly 500 remain after the step.
            clock.advance_msecs(500);
            QCOMPARE(app_clock().now().time().msec(), 500);
        }
        // The system clock again.
        QVERIFY(qAbs(app_clock().now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void scripted_dialog_runner_answers_in_order_and_restores()
    {
        DialogRunner *before = &dialog_runner();
        {
            ScriptedDialogRunner fake;
            QCOMPARE(&dialog_runner(), static_cast<DialogRunner *>(&fake));
            // The handler plays the user: it gets the live dialog, changes its widgets and returns
            // the result code that run() passes on.
            fake.answer([](QDialog &dialog) {
                dialog.findChild<QLineEdit *>()->setText(QStringLiteral("7"));
                return int(QDialog::Accepted);
            });
            QDialog dialog;
            dialog.setWindowTitle(QStringLiteral("Ввод"));
            // The dialog as parent owns the field and lets findChild reach it, so it has to exist
            // before run().
            auto *edit = new QLineEdit(&dialog);
            QCOMPARE(dialog_runner().run(dialog), int(QDialog::Accepted));
            QCOMPARE(edit->text(), QStringLiteral("7"));
            QCOMPARE(dialog_runner().run(dialog), int(QDialog::Rejected)); // unscripted
            // Both runs are recorded by class name and title, including the one that had no
            // answer.
            QCOMPARE(fake.shown, (QStringList{"QDialog", "QDialog"}));
            QCOMPARE(fake.titles, (QStringList{"Ввод", "Ввод"}));
            QCOMPARE(fake.pending(), 0);
        }
        QCOMPARE(&dialog_runner(), before);
    }
};

// Widgets need a QApplication, which the guiless main would not create.
QTEST_MAIN(TestSeams)
#include "test_seams.moc"
