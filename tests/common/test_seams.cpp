#include "common/clock.h"
#include "common/scripted_prompt.h"

#include <QtTest>

class TestSeams : public QObject
{
    Q_OBJECT
private slots:
    void scripted_prompt_answers_in_order_and_restores()
    {
        Prompt *before = &prompt();
        {
            ScriptedPrompt fake;
            QCOMPARE(&prompt(), static_cast<Prompt *>(&fake));
            fake.answer_question(QMessageBox::Yes);
            fake.answer_file_name(QStringLiteral("/tmp/a.xlsx"));

            prompt().warning(nullptr, QStringLiteral("T"), QStringLiteral("first"));
            QCOMPARE(prompt().question(nullptr, QStringLiteral("Q"), QStringLiteral("sure?")),
                     QMessageBox::Yes);
            QCOMPARE(prompt().question(nullptr, QStringLiteral("Q"), QStringLiteral("again?")),
                     QMessageBox::No); // unscripted: default answer
            QCOMPARE(prompt().save_file_name(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp"),
                                             QString()),
                     QStringLiteral("/tmp/a.xlsx"));
            QVERIFY(prompt().open_file_name(nullptr, QStringLiteral("Open"), QString(), QString())
                        .isEmpty()); // unscripted: cancelled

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
            clock.advance_msecs(500);
            QCOMPARE(app_clock().now().time().msec(), 500);
        }
        // The system clock again.
        QVERIFY(qAbs(app_clock().now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_MAIN(TestSeams)
#include "test_seams.moc"
