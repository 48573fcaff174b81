// The modem board page over a serial port: the page, the connection controller and the real
// serial connector against the board simulator on a socat pty pair.

#include "board_rig.h"

#include "common/lumo_gate_settings_wgt.h"
#include "modem/zul_info.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Register names of the commands from `from` on: "0" for "AT+USER.0=...", "AT" for the probe.
QStringList registers_sent(const ModemBoardPeer &board, int from = 0)
{
    QStringList out;
    // "AT+USER." is 8 characters long, so for "AT+USER.16=?" the "=" stands at index 10 and mid(8,
    // 2) gives "16". Commands without that prefix are kept whole.
    for (const QString &c : board.commands.mid(from))
        out << (c.startsWith("AT+USER.") ? c.mid(8, c.indexOf('=') - 8) : c);
    return out;
}

// Turns one part of the form into a single text, so that a data row can name a field and its
// expected value. Paired values are joined, as in "user/pass" or "host.ru:4000"; an unknown name
// gives an empty string.
QString field(KM470Wgt &page, const QString &name)
{
    KM470FieldsWgt *f = page.fields_wgt();
    const ExternalModuleSettings s1 = f->get_settings();
    const ExternalModuleSettings s2 = f->get_sim2_settings();
    if (name == "apn") return s1.apn;
    if (name == "login") return s1.login + "/" + s1.password;
    if (name == "network") return QString::number(s1.network_type);
    if (name == "network2") return QString::number(s2.network_type);
    if (name == "range") return page.frequency_range_label()->text() + "/"
                                + QString::number(f->gate_group()->frequency_list()->itemData(0).toUInt());
    if (name == "relay") return QString::number(f->gate_speed_index()) + "/" + QString::number(f->gate_ul_frequency());
    if (name == "state") return page.info_wgt()->row(MobileOperatorInfo::RSSI)->text();
    if (name == "server") return s1.host + ":" + QString::number(s1.port);
    return QString();
}

// Connecting starts the read by itself, so no button is pressed. The link is checked first, and a
// failed connection returns false without waiting for a read. Registers and scripts meant for this
// first read must be set on the board before the call.
bool connect_and_read(BoardRig &r)
{
    r.connect_board();
    return r.page.is_connected() && r.read_done();
}

} // namespace

// Each test builds its own rig, so registers, scripts and silence set in one do not reach the
// next. Without the pty pair a test is skipped, not failed.
class TestPageSerial : public QObject
{
    Q_OBJECT
private slots:
    void read_lists_data();
    void read_lists();
    void read_parses_data();
    void read_parses();
    void write_per_version_data();
    void write_per_version();
    void write_heartbeat_data();
    void write_heartbeat();
    void write_echo_fills_the_form();
    void unwritable_field_refused_data();
    void unwritable_field_refused();
    void reset_then_read();
    void read_after_an_unanswered_write();
    void silent_board_ends_the_exchange_data();
    void silent_board_ends_the_exchange();
    void cyrillic_apn_round_trip();
    void no_password_in_the_logs();
};

void TestPageSerial::read_lists_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QStringList>("sent");
    // Register 9 is read right after the probe because its version text decides which registers
    // follow: 9 commands for 1.64, 13 for 1.65 and 20 for 1.75.
    const QStringList base{"AT", "9", "0", "1", "2", "3", "7", "4", "5"};
    const QStringList from_1_65 = base + QStringList{"16", "17", "13", "12"};
    QTest::newRow("1.64") << QByteArray("KM-470 ZUL F1.64") << base;
    QTest::newRow("1.65") << QByteArray("KM-470 ZUL F1.65") << from_1_65;
    QTest::newRow("1.75") << QByteArray("KM-470 ZUL F1.75")
                          << from_1_65 + QStringList{"20", "21", "23", "24", "14", "11", "18"};
}

void TestPageSerial::read_lists()
{
    QFETCH(QByteArray, version);
    QFETCH(QStringList, sent);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    // Set before connecting, since the read starts with the connection and asks for the version
    // second.
    r.board->registers["9"] = version;
    QVERIFY(connect_and_read(r));
    QCOMPARE(registers_sent(*r.board), sent);
    QCOMPARE(r.page.version_label()->text(), QString::fromLatin1(version));
    QVERIFY(r.prompts.shown.isEmpty());
    // A list of 20 means version 1.75, the one row that reads the registers behind these fields;
    // the shorter lists never ask for them.
    if (sent.size() == 20) {
        QCOMPARE(r.page.serial_number_label()->text(), QString("470123"));
        QCOMPARE(r.page.info_wgt()->row(MobileOperatorInfo::ICCID)->text(), QString("ICCID: 89701012345678901234"));
        QCOMPARE(field(r.page, "relay"), QString("1/868800000"));
        QCOMPARE(r.page.fields_wgt()->get_sim2_settings().password, QString("secret2"));
    }
}

// Each row replaces one register's answer and names the form field that shows how it was parsed;
// the other registers keep the simulator's values.
void TestPageSerial::read_parses_data()
{
    QTest::addColumn<QByteArray>("reg");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("APN in quotes") << QByteArray("0") << QByteArray("\"my.apn\"") << "apn" << "my.apn";
    QTest::newRow("login and password") << QByteArray("1") << QByteArray("\"user\",\"pass\"") << "login"
                                        << "user/pass";
    // The login ends at the first separating comma; a later comma inside the quotes stays part of
    // the password.
    QTest::newRow("password with a comma kept") << QByteArray("1") << QByteArray("\"user\",\"pa,ss\"")
                                                << "login" << "user/pa,ss";
    // The form holds other codes than the board: the board's 2 becomes 32, while 3 in the next row
    // ends as 0.
    QTest::newRow("network 2") << QByteArray("4") << QByteArray("2") << "network" << "32";
    QTest::newRow("network 3") << QByteArray("24") << QByteArray("3") << "network2" << "0";
    // The first entry of the frequency list follows the range: 868700000 for 12 and 863900000 for
    // 15. An unmatched number, 7, empties the label but leaves a list starting at 868700000, and a
    // text that is no number ends at "Ru".
    QTest::newRow("range 12") << QByteArray("14") << QByteArray("12") << "range" << "Ru/868700000";
    QTest::newRow("range 15") << QByteArray("14") << QByteArray("15") << "range" << "Kz/863900000";
    QTest::newRow("range 7") << QByteArray("14") << QByteArray("7") << "range" << "/868700000";
    QTest::newRow("range not a number") << QByteArray("14") << QByteArray("x") << "range" << "Ru/868700000";
    // The speed index is the board's number less 10: 13 gives 3, and 11 gives 1 in read_lists(). A
    // 9 would fall below zero and gives index 0; the frequency after the comma is taken in both
    // rows.
    QTest::newRow("relay 13") << QByteArray("18") << QByteArray("13,868900000") << "relay" << "3/868900000";
    QTest::newRow("relay 9") << QByteArray("18") << QByteArray("9,868700000") << "relay" << "0/868700000";
    // Three parts are not enough for the state line, so the RSSI row keeps its caption with no
    // value.
    QTest::newRow("state, 3 parts") << QByteArray("12") << QByteArray("-71,8970,3569") << "state" << "RSSI: ";
    QTest::newRow("server") << QByteArray("2") << QByteArray("\"host.ru\",4000") << "server" << "host.ru:4000";
}

void TestPageSerial::read_parses()
{
    QFETCH(QByteArray, reg);
    QFETCH(QByteArray, value);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    r.board->registers[reg] = value;
    QVERIFY(connect_and_read(r));
    // The fetched variable named field hides the function of the same name, so the call needs the
    // leading "::".
    QCOMPARE(::field(r.page, field), shown);
}

void TestPageSerial::write_per_version_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QStringList>("sent");
    // The values are those the simulator gave in the read, so an unedited form must write back
    // what it received. Registers 9, 11, 12 and 14 are read but do not appear in the write lists.
    const QStringList base{"AT+USER.0=\"internet\"", "AT+USER.1=\"user\",\"secret1\"",
                           "AT+USER.2=\"10.0.0.1\",8080", "AT+USER.3=1", "AT+USER.7=0", "AT+USER.4=2",
                           "AT+USER.5=15"};
    const QStringList from_1_65{"AT+USER.16=9", "AT+USER.17=5000", "AT+USER.13=0"};
    QTest::newRow("1.64") << QByteArray("KM-470 ZUL F1.64") << base + QStringList{"AT+USER.6=1"};
    QTest::newRow("1.65") << QByteArray("KM-470 ZUL F1.65") << base + from_1_65 + QStringList{"AT+USER.6=1"};
    // AT+USER.6=1 closes the shorter lists, but here it goes out before the second SIM's registers
    // and the relay setting. The comparison is by order, so moving it fails the row.
    QTest::newRow("1.75") << QByteArray("KM-470 ZUL F1.75")
                          << base + from_1_65
                                 + QStringList{"AT+USER.6=1", "AT+USER.20=\"apn2\"", "AT+USER.21=\"user2\",\"secret2\"",
                                               "AT+USER.23=2", "AT+USER.24=1", "AT+USER.18=11,868800000"};
}

void TestPageSerial::write_per_version()
{
    QFETCH(QByteArray, version);
    QFETCH(QStringList, sent);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    r.board->registers["9"] = version;
    QVERIFY(connect_and_read(r));
    // Commands of the first read are already recorded; this position cuts them off so that the
    // write is compared alone.
    const int before = r.board->commands.size();
    r.page.write_button()->click();
    // The writing state must begin within the click itself, before any answer has come, and end by
    // the time the success box is seen.
    QVERIFY(r.page.is_writing());
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    QVERIFY(!r.page.is_writing());
    QCOMPARE(r.board->commands.mid(before), sent);
}

void TestPageSerial::write_heartbeat_data()
{
    QTest::addColumn<bool>("by_default");
    QTest::addColumn<QString>("heartbeat"); // what is sent for register 5; empty: nothing
    // A 0 sent to register 5 selects the board's default. A typed 0 is therefore not sent at all,
    // while the checked box sends exactly that command.
    QTest::newRow("input 0") << false << "";
    QTest::newRow("board's default") << true << "AT+USER.5=0";
}

void TestPageSerial::write_heartbeat()
{
    QFETCH(bool, by_default);
    QFETCH(QString, heartbeat);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    // Version 1.64 has the shortest lists, and register 5 is among them.
    r.board->registers["9"] = "KM-470 ZUL F1.64";
    QVERIFY(connect_and_read(r));
    r.page.fields_wgt()->heartbeat_default_box()->setChecked(by_default);
    if (!by_default)
        r.page.fields_wgt()->heartbeat_input()->setText("0");
    const int before = r.board->commands.size();
    r.page.write_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    QStringList fives;
    for (const QString &c : r.board->commands.mid(before))
        if (c.startsWith("AT+USER.5="))
            fives << c;
    // An empty expectation means that no command for register 5 went out, not that an empty one
    // did.
    QCOMPARE(fives, heartbeat.isEmpty() ? QStringList() : QStringList{heartbeat});
}

void TestPageSerial::write_echo_fills_the_form()
{
    // In write mode a setting's value is read back from the board's echo of it.
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    r.board->script("AT+USER.2=", {{"AT+USER.2=\"10.9.9.9\",9090\r\n\r\nOK\r\n", 0}});
    r.page.write_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    QCOMPARE(field(r.page, "server"), QString("10.9.9.9:9090"));
    QCOMPARE(field(r.page, "apn"), QString("internet"));
}

void TestPageSerial::unwritable_field_refused_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("line feed") << false << "inter\nnet"
        << "Поле \"APN SIM1 (боковой слот)\" содержит управляющий символ. Запись не выполнена.";
    // The Cyrillic letters exist in Windows-1251, so it is the check mark at the end that causes
    // the refusal.
    QTest::newRow("outside Windows-1251") << false << QString::fromUtf8("интернет\u2713")
        << "Поле \"APN SIM1 (боковой слот)\" содержит символ, которого нет в кодировке Windows-1251. "
           "Запись не выполнена.";
    // The AT argument is a quoted text: a quote or a comma would cut it short.
    QTest::newRow("password with a comma") << true << "pa,ss"
        << "Поле \"Пароль SIM1 (боковой слот)\" содержит кавычку или запятую, которые нельзя передать по "
           "последовательному порту. Запись не выполнена.";
    QTest::newRow("APN with a quote") << false << "inter\"net"
        << "Поле \"APN SIM1 (боковой слот)\" содержит кавычку или запятую, которые нельзя передать по "
           "последовательному порту. Запись не выполнена.";
}

void TestPageSerial::unwritable_field_refused()
{
    QFETCH(bool, password);
    QFETCH(QString, text);
    QFETCH(QString, message);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    if (password)
        r.page.fields_wgt()->set_password(text);
    else
        r.page.fields_wgt()->set_apn(text);
    // Raw bytes are compared rather than finished commands, so even part of a line sent to the
    // board would show.
    const QByteArray before = r.board->received;
    r.page.write_button()->click();
    // Compared at once, without waiting: the refusal happens inside the click, before the write
    // state is entered. The pause below gives stray bytes time to arrive before the final
    // comparison.
    QCOMPARE(r.prompts.messages(), QStringList{message});
    QVERIFY(!r.page.is_writing());
    QTest::qWait(100);
    QCOMPARE(r.board->received, before);
}

void TestPageSerial::reset_then_read()
{
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    const int before = r.board->commands.size();
    r.page.reset_button()->click();
    // 21 is the reset command plus the 20 commands of a full read, which follows on its own and
    // starts again from the probe and the version.
    QTRY_COMPARE(r.board->commands.size(), before + 21);
    QVERIFY(r.read_done());
    QCOMPARE(registers_sent(*r.board, before).mid(0, 3), (QStringList{"6", "AT", "9"}));
    QCOMPARE(r.board->commands[before], QString("AT+USER.6=0"));
    QVERIFY(r.prompts.shown.isEmpty());
    QCOMPARE(field(r.page, "apn"), QString("internet"));
}

void TestPageSerial::read_after_an_unanswered_write()
{
    // The board does not answer the write: no read or reset replaces it while it waits, the
    // answer wait ends it with its box, and a read started then is a read: its replies fill
    // the form from their value lines.
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    // Shortened from the default of 10000 ms so that the test does not sit through the full wait.
    r.page.set_answer_timeout(300);
    r.board->silent = true;
    r.page.write_button()->click();
    // The silent board still records what it receives. The write stays on its first command
    // because the next one waits for an answer.
    QTRY_VERIFY(r.board->commands.last().startsWith("AT+USER.0="));
    QVERIFY(r.page.is_writing());
    QVERIFY(!r.page.read_button()->isEnabled());
    QVERIFY(!r.page.reset_button()->isEnabled());
    QVERIFY(!r.page.write_button()->isEnabled());
    QTRY_COMPARE(r.prompts.shown.size(), 1);
    // The unanswered APN heads the list of what was not written; the rest of the list is left open
    // here.
    QVERIFY(r.prompts.shown[0].text.startsWith(
        "Запись настроек модема ЗУЛ-1 прервана: модем не ответил.\nБез ответа модема осталась запись: APN"));
    QVERIFY(!r.page.is_writing());
    QVERIFY(r.page.read_button()->isEnabled());
    r.board->silent = false;
    // A value other than the earlier "internet" proves that the form was filled by this read and
    // not left from before.
    r.board->registers["0"] = "\"other.apn\"";
    r.prompts.clear();
    r.page.read_button()->click();
    QVERIFY(r.read_done());
    QCOMPARE(field(r.page, "apn"), QString("other.apn"));
    QVERIFY(r.prompts.shown.isEmpty());
}

void TestPageSerial::silent_board_ends_the_exchange_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("read") << false << "Чтение параметров"
                          << "Чтение параметров не выполнено: модем не ответил (команда AT+USER.0=?).";
    QTest::newRow("reset") << true << "Сброс настроек"
                           << "Сброс настроек не выполнен: модем не ответил (команда AT+USER.6=0).";
}

// A board that leaves a command unanswered ends the read or the reset with one message after
// the answer wait; nothing stays queued, a late answer is taken for nothing, and the next read
// runs in full.
void TestPageSerial::silent_board_ends_the_exchange()
{
    QFETCH(bool, reset);
    QFETCH(QString, title);
    QFETCH(QString, message);
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    // Fixes the default wait, since the line below replaces it for this page.
    QCOMPARE(KM470Wgt::default_answer_timeout_ms, 10000);
    r.page.set_answer_timeout(300);
    // The reset needs a finished read first, and then the whole board falls silent. For the read a
    // single command is left without a reply, scripted before connecting because the read starts
    // there; the probe and the version are still answered, so the message names AT+USER.0=?.
    if (reset) {
        QVERIFY(connect_and_read(r));
        r.board->silent = true;
        r.page.reset_button()->click();
    } else {
        r.board->script("AT+USER.0=?", {});
        r.connect_board();
    }
    QTRY_COMPARE(r.prompts.messages(), QStringList{message});
    QCOMPARE(r.prompts.shown[0].title, title);
    QCOMPARE(r.prompts.shown[0].icon, Prompt::Icon::Critical);
    // With a key still queued, the next exchange would begin out of step with the board's answers.
    QVERIFY(r.page.pending_serial_keys().isEmpty());
    QVERIFY(!r.page.waits_for_answer());
    const int sent = r.board->commands.size();
    // The board's late answer starts nothing.
    r.board->silent = false;
    // A well-formed answer to register 0, arriving when nothing waits for it. It must neither send
    // a further command nor put "late" into the form.
    r.board->send("+USER.0=\"late\"\r\nOK\r\n");
    QTest::qWait(100);
    QCOMPARE(r.board->commands.size(), sent);
    QVERIFY(field(r.page, "apn") != QString("late"));

    r.prompts.clear();
    // The empty script covered one occurrence of the command, so this read is answered and brings
    // "internet".
    r.page.read_button()->click();
    QVERIFY(r.read_done());
    QCOMPARE(field(r.page, "apn"), QString("internet"));
    QVERIFY(r.prompts.shown.isEmpty());
}

void TestPageSerial::cyrillic_apn_round_trip()
{
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    r.cyrillic_round_trip();
}

void TestPageSerial::no_password_in_the_logs()
{
    // Created before the rig, so that the lines logged while connecting and during the first read
    // are captured too.
    LogCapture log;
    BoardRig r(false);
    if (!r.ok())
        QSKIP("socat is not available");
    QVERIFY(connect_and_read(r));
    // The write sends the password as well as reading it back: register 1 carries "secret1" in
    // plain text on the wire.
    r.page.write_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    // Confirms that a password was really in use. The two log checks after it show that the
    // exchange was logged; without them, a log lacking the password would prove nothing.
    QCOMPARE(r.page.fields_wgt()->get_settings().password, QString("secret1"));
    QVERIFY(log.contains("Send to KM-470:"));
    QVERIFY(r.exchange_log().contains("send to serial port name"));
    r.check_no_password(log.lines());
}

QTEST_MAIN(TestPageSerial)
#include "test_page_serial.moc"
