/*
 * Pins the table of update commands, whose keys are positions, and its two forms: hex text and the
 * raw bytes that text stands for.
 */
#include "common/fw_update_commands.h"

#include <QtTest>

class TestFwUpdateCommands : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        const QList<QByteArray> expected
            = {"EF30", "EF32", "EF06", "DA16F9B2", "D5", "D8", "D4", "D6", "DA",
               "DB",   "DC",   "DE",   "EF82AA55", "B4", "B5", "B6", "B8", "DA16F9B2"};
        // Compared first, so that the loop cannot index past the expected list.
        QCOMPARE(int(FW_CMD_COUNT), expected.size());
        for (int key = 0; key < FW_CMD_COUNT; ++key)
            QCOMPARE(fw_update_command_text(key), expected[key]);
    }

    void bytes()
    {
        // "D4" is two characters as text but the single byte 0xD4 here.
        QCOMPARE(fw_update_command_bytes(FW_CMD_WRITE), QByteArray(1, char(0xD4)));
        QCOMPARE(fw_update_command_text(FW_CMD_WRITE), QByteArray("D4"));
        QCOMPARE(fw_update_command_bytes(FW_CMD_RESTART), QByteArray::fromHex("DA16F9B2"));
        QCOMPARE(fw_update_command_bytes(FW_CMD_RESTART_COPY), fw_update_command_bytes(FW_CMD_RESTART));
    }
};

QTEST_GUILESS_MAIN(TestFwUpdateCommands)
#include "test_fw_update_commands.moc"
