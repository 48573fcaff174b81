/*
 * Checks the firmware page's widget from its button to its log and signal, with dialogs answered
 * by a scripted prompt and times taken from a fake clock. A click opens the file dialog; a chosen
 * path is written to the log and then sent out by fw_file_choosed, while a cancelled one leaves
 * both untouched.
 */
#include "common/clock.h"
#include "common/scripted_prompt.h"
#include "modem/update_zul_wgt.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

class TestFirmwareUpdateZulWgt : public QObject
{
    Q_OBJECT

private slots:
    void cancel_adds_nothing()
    {
        // No file name is scripted, so the dialog is recorded but ends without a choice.
        ScriptedPrompt prompt;
        UpdateZULWgt page;
        QSignalSpy chosen(&page, &UpdateZULWgt::fw_file_choosed);
        QTest::mouseClick(page.update_button(), Qt::LeftButton);
        QCOMPARE(prompt.count(ScriptedPrompt::Kind::OpenFile), 1);
        QCOMPARE(prompt.shown[0].title, QStringLiteral("Выбор прошивки роутера"));
        QCOMPARE(prompt.shown[0].text, QCoreApplication::applicationDirPath());
        QVERIFY(page.log_view()->toPlainText().isEmpty());
        QCOMPARE(chosen.size(), 0);
    }

    // The chosen file is logged with the clock's time first, then announced.
    void choice_is_logged_then_announced()
    {
        FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 5, 7)));
        ScriptedPrompt prompt;
        prompt.answer_file_name(QStringLiteral("D:/fw/board.bin"));
        UpdateZULWgt page;
        QString log_at_announce;
        QStringList paths;
        // The log is copied inside the slot, at the moment of the signal; read after the click, it
        // could not show which came first.
        connect(&page, &UpdateZULWgt::fw_file_choosed, this, [&](const QString &path) {
            log_at_announce = page.log_view()->toPlainText();
            paths.append(path);
        });
        QTest::mouseClick(page.update_button(), Qt::LeftButton);
        QCOMPARE(paths, QStringList{"D:/fw/board.bin"});
        QCOMPARE(log_at_announce, QStringLiteral("09:05:07 Выбран файл: D:/fw/board.bin"));
    }

    void log_lines_and_button()
    {
        FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(23, 59, 1)));
        ScriptedPrompt prompt;
        UpdateZULWgt page;
        // An empty text still gets its time and the space after it: 23:59:01, then 23:59:03 once
        // the clock moves two seconds.
        page.add_text_log(QString());
        clock.advance_secs(2);
        page.add_text_log(QStringLiteral("Прошивка..."));
        QCOMPARE(page.log_view()->toPlainText(), QStringLiteral("23:59:01 \n23:59:03 Прошивка..."));
        QVERIFY(page.log_view()->isReadOnly());

        // Disabling the button stops the dialog but not the log, which still takes lines.
        page.enable_update_fw_button(false);
        QTest::mouseClick(page.update_button(), Qt::LeftButton);
        QCOMPARE(prompt.count(ScriptedPrompt::Kind::OpenFile), 0);
        page.add_text_log(QStringLiteral("x"));
        QVERIFY(page.log_view()->toPlainText().endsWith(QStringLiteral("x")));
        page.clear_log();
        QVERIFY(page.log_view()->toPlainText().isEmpty());
        page.enable_update_fw_button(true);
        QVERIFY(page.update_button()->isEnabled());
    }
};

QTEST_MAIN(TestFirmwareUpdateZulWgt)
#include "test_firmware_update_zul_wgt.moc"
