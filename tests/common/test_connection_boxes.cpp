// The boxes of the meter connection, run for real (QMessageBox, QDialog): the connection's end
// answers the box of the connection open then, and leaves every other box to the user.

#include "common/connection_boxes.h"
#include "common/dialog_runner.h"
#include "common/scripted_prompt.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The modal box open now.
QWidget *open_box()
{
    return QApplication::activeModalWidget();
}

// Runs `inside` once the box that `run` opens is up, inside that box's own loop.
void with_box_open(const std::function<void()> &inside, const std::function<void()> &run)
{
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!open_box())
            return;
        look.stop();
        inside();
    });
    look.start();
    run();
}

// Closes the box open now as the user does, with Escape.
void escape_open_box()
{
    if (QWidget *box = open_box())
        QTest::keyClick(box, Qt::Key_Escape);
}

} // namespace

class TestConnectionBoxes : public QObject
{
    Q_OBJECT
private slots:
    void init() { set_prompt(nullptr); }

    void the_end_answers_a_question_data();
    void the_end_answers_a_question();
    void a_message_closes_and_another_box_stays();
    void a_box_opened_inside_one_of_the_connection_stays();
    void a_dialog_of_the_connection_is_rejected();
    void scripted_boxes_say_they_are_of_the_connection();
};

void TestConnectionBoxes::the_end_answers_a_question_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer"); // asked of the ConnectionBox
    QTest::addColumn<int>("given"); // the question's result
    QTest::newRow("yes/no, escape") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
                                    << int(QMessageBox::No);
    QTest::newRow("ok/cancel, escape") << int(QMessageBox::Ok | QMessageBox::Cancel)
                                       << int(QMessageBox::NoButton) << int(QMessageBox::Cancel);
    QTest::newRow("yes/no, yes") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                 << int(QMessageBox::Yes);
    // An answer the box has no button for: its escape button.
    QTest::newRow("ok/cancel, yes") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Yes)
                                    << int(QMessageBox::Cancel);
}

void TestConnectionBoxes::the_end_answers_a_question()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QFETCH(int, given);
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    int open_at_end = -1;
    with_box_open(
        [&] {
            open_at_end = connection_boxes_open();
            close_connection_boxes();
        },
        [&] {
            result = connection_prompt(QMessageBox::StandardButton(answer))
                         .question(nullptr, QStringLiteral("Q"), QStringLiteral("Go on?"),
                                   QMessageBox::StandardButtons(buttons));
        });
    QCOMPARE(open_at_end, 1);
    QCOMPARE(int(result), given);
    QCOMPARE(connection_boxes_open(), 0);
    QVERIFY(!open_box());
}

// A box shown without the mark is the user's: the connection's end leaves it open.
void TestConnectionBoxes::a_message_closes_and_another_box_stays()
{
    bool closed_by_end = false;
    with_box_open(
        [&] {
            close_connection_boxes();
            closed_by_end = !open_box();
        },
        [] { connection_prompt().warning(nullptr, QStringLiteral("T"), QStringLiteral("of the link")); });
    QVERIFY(closed_by_end);

    bool stayed = false;
    with_box_open(
        [&] {
            close_connection_boxes();
            stayed = open_box() != nullptr;
            escape_open_box();
        },
        [] { prompt().warning(nullptr, QStringLiteral("T"), QStringLiteral("a file was not written")); });
    QVERIFY(stayed);
}

// The mark is the first box's: one that a timer opens inside its loop is not the connection's.
void TestConnectionBoxes::a_box_opened_inside_one_of_the_connection_stays()
{
    QWidget *outer = nullptr;
    bool inner_stayed = false, outer_hidden = false;
    with_box_open(
        [&] {
            outer = open_box();
            with_box_open(
                [&] {
                    close_connection_boxes();
                    inner_stayed = open_box() && open_box() != outer;
                    outer_hidden = !outer->isVisible();
                    escape_open_box();
                },
                [] { prompt().information(nullptr, QStringLiteral("T"), QStringLiteral("inner")); });
        },
        [] { connection_prompt().information(nullptr, QStringLiteral("T"), QStringLiteral("outer")); });
    QVERIFY(inner_stayed);
    QVERIFY(outer_hidden);
    QVERIFY(!open_box());
    QCOMPARE(connection_boxes_open(), 0);
}

void TestConnectionBoxes::a_dialog_of_the_connection_is_rejected()
{
    QDialog dialog;
    int result = -1;
    with_box_open([] { close_connection_boxes(); },
                  [&] {
                      const ConnectionBox of_connection;
                      result = dialog_runner().run(dialog);
                  });
    QCOMPARE(result, int(QDialog::Rejected));

    bool stayed = false;
    with_box_open(
        [&] {
            close_connection_boxes();
            stayed = dialog.isVisible();
            dialog.accept();
        },
        [&] { result = dialog_runner().run(dialog); });
    QVERIFY(stayed);
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestConnectionBoxes::scripted_boxes_say_they_are_of_the_connection()
{
    ScriptedPrompt prompts;
    connection_prompt().critical(nullptr, QStringLiteral("T"), QStringLiteral("of the link"));
    prompt().critical(nullptr, QStringLiteral("T"), QStringLiteral("not"));
    connection_prompt(QMessageBox::Yes).question(nullptr, QStringLiteral("Q"), QStringLiteral("of the link"));
    QCOMPARE(prompts.shown.size(), 3);
    QVERIFY(prompts.shown[0].of_connection);
    QVERIFY(!prompts.shown[1].of_connection);
    QVERIFY(prompts.shown[2].of_connection);
}

QTEST_MAIN(TestConnectionBoxes)
#include "test_connection_boxes.moc"
