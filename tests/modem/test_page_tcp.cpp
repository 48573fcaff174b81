// The modem board page over TCP: the page, the connection controller and the real TCP
// connector against the board simulator on a loopback port.

#include "board_rig.h"

#include "common/lumo_gate_settings_wgt.h"
#include "connection/tcp_connector.h"
#include "modem/sim_settings.h"
#include "modem/zul_info.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Keeps the record's order and repeats, so one comparison checks which requests reached the board,
// how many there were and in what sequence.
QList<int> codes(const ModemBoardPeer &board)
{
    QList<int> out;
    for (const BoardRequest &r : board.tcp_requests)
        out << r.code;
    return out;
}

// What the page shows, in one text, to compare two reads.
QString form_text(KM470Wgt &page)
{
    // get_settings() supplies the SIM 1 strings and also the board-wide values such as host, port,
    // used SIM and heartbeat; for SIM 2 just the SIM's own five values are taken.
    KM470FieldsWgt *f = page.fields_wgt();
    const ExternalModuleSettings s1 = f->get_settings();
    const ExternalModuleSettings s2 = f->get_sim2_settings();
    // The order here is fixed by the expected string in read_fills_the_page(), so a field added or
    // moved must change there too. A heartbeat with no value prints as 999, which keeps it apart
    // from a real period such as the 15 the simulator gives.
    QStringList t{page.version_label()->text(), page.frequency_range_label()->text(),
                  page.serial_number_label()->text(), s1.apn, s1.login, s1.password,
                  QString::number(s1.auth_type), QString::number(s1.network_type), s2.apn, s2.login, s2.password,
                  QString::number(s2.auth_type), QString::number(s2.network_type), s1.host,
                  QString::number(s1.port), QString::number(s1.used_sim), QString::number(f->local_port()),
                  QString::number(f->rs485_speed()), QString::number(s1.heartbeat_period.value_or(999)),
                  QString::number(f->client_mode_off()), QString::number(f->gate_speed_index()),
                  QString::number(f->gate_ul_frequency())};
    for (int r : {MobileOperatorInfo::IP, MobileOperatorInfo::ICCID, MobileOperatorInfo::RSSI,
                  MobileOperatorInfo::IMEI})
        t << page.info_wgt()->row(MobileOperatorInfo::Row(r))->text();
    return t.join('|');
}

// Sets just the version text; the other fields stay as default construction leaves them, so the
// version rules run without a board or a connection.
tcp_zul1::CDeviceInfo device_info(const char *version)
{
    tcp_zul1::CDeviceInfo info;
    info.version_text = version;
    return info;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to supply the rows for the test of the same name. Each test builds its own rig, page or
// board, so no state passes from one to the next, nor between the rows of one test.
class TestPageTcp : public QObject
{
    Q_OBJECT
private slots:
    void read_fills_the_page();
    void read_below_1_75();
    void version_rules_data();
    void version_rules();
    void reset_button_follows_the_mode();
    void write_below_1_75_refused();
    void write_sends_the_form();
    void write_failure_shown_data();
    void write_failure_shown();
    void write_without_heartbeat_sends_nothing();
    void unwritable_field_refused_data();
    void unwritable_field_refused();
    void split_replies_read_the_same();
    void merged_replies_decode_as_two();
    void cyrillic_apn_round_trip();
    void no_password_in_the_logs();
    void frequency_range_without_a_name();
    void disconnection_clears_the_page();
    void silent_board_ends_the_exchange_data();
    void silent_board_ends_the_exchange();
};

void TestPageTcp::read_fills_the_page()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    // The spy has to exist before connect_board(), because connecting starts the read and the
    // signal comes during it. A count of 1 further down therefore covers the whole connection.
    QSignalSpy tab(&r.page, &KM470Wgt::sgn_enable_update_fw_button);
    r.connect_board();
    QVERIFY(r.read_done());
    // Firmware 1.75 gets the full sequence: request 11 is SIM 1, 10 is SIM 2, 9 the board
    // settings, 14 the frequency range and 7 the serial number. The extra parentheses keep the
    // commas of the list from being taken as macro arguments.
    QCOMPARE(codes(*r.board), (QList<int>{254, 11, 10, 9, 12, 14, 7}));
    QCOMPARE(form_text(r.page), QString("KM-470 ZUL F1.75|Ru|470123|internet|user|secret1|1|32|apn2|user2|"
                                        "secret2|2|16|10.0.0.1|8080|0|5000|9|15|0|1|868800000|IP: 10.1.2.3|"
                                        "ICCID: 89701012345678901234|RSSI: -71|IMEI: 356938035643809"));
    QCOMPARE(r.page.firmware_version(), (Version_Communication_Soft{1, 75}));
    QCOMPARE(r.page.firmware_generation(), 1);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab[0][0].toBool(), true);
    // isVisibleTo() asks whether the group would show if the page were shown, so the result does
    // not depend on the page being on screen.
    QVERIFY(r.page.fields_wgt()->sim2()->isVisibleTo(&r.page));
    QVERIFY(r.prompts.shown.isEmpty());
}

void TestPageTcp::read_below_1_75()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    // Register 9 holds the version text the simulator reports. It must change before
    // connect_board(), since the read that follows picks it up.
    r.board->registers["9"] = "X Y F1.74";
    r.connect_board();
    QVERIFY(r.read_done());
    // Leaves time for a late request to arrive. Without the wait, a wrongly sent 14 or 7 could
    // reach the board after the comparison and go unnoticed.
    QTest::qWait(50);
    // Below 1.75 the read stops after request 12, so the serial number stays empty. SIM 2 is still
    // requested with 10, although its group is hidden on the page.
    QCOMPARE(codes(*r.board), (QList<int>{254, 11, 10, 9, 12}));
    QCOMPARE(r.page.firmware_version(), (Version_Communication_Soft{1, 74}));
    QVERIFY(!r.page.fields_wgt()->sim2()->isVisibleTo(&r.page));
    QVERIFY(r.page.serial_number_label()->text().isEmpty());
}

// The version is the third word of the text, with its first character skipped, whatever that is:
// "a b #1.75" gives 1.75. The update tab is enabled from 1.60 on. A text with fewer words or with
// no dot leaves the earlier version in force, which is why some rows load a first text: after "X Y
// F1.60", the text "X F1.75" still gives 1.60.
void TestPageTcp::version_rules_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("tab");
    QTest::newRow("1.59") << "" << "X Y F1.59" << 1 << 59 << false;
    QTest::newRow("1.60") << "" << "X Y F1.60" << 1 << 60 << true;
    QTest::newRow("2.0") << "" << "X Y F2.0" << 2 << 0 << true;
    QTest::newRow("0.0") << "" << "X Y F0.0" << 0 << 0 << false;
    QTest::newRow("any first character") << "" << "a b #1.75" << 1 << 75 << true;
    QTest::newRow("two words keep 1.60") << "X Y F1.60" << "X F1.75" << 1 << 60 << true;
    QTest::newRow("no dot keeps 1.59") << "X Y F1.59" << "X Y F175" << 1 << 59 << false;
    QTest::newRow("not a number") << "" << "X Y Fa.b" << 0 << 0 << false;
}

void TestPageTcp::version_rules()
{
    QFETCH(QString, first);
    QFETCH(QString, text);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, tab);
    KM470Wgt page;
    page.set_tcp_mode(true);
    if (!first.isEmpty())
        page.set_device_info(device_info(first.toLatin1()));
    // Created after the optional first text, so it counts just the signal from the text under
    // test. The signal is expected once even when that text cannot be parsed.
    QSignalSpy enabled(&page, &KM470Wgt::sgn_enable_update_fw_button);
    page.set_device_info(device_info(text.toLatin1()));
    QCOMPARE(page.version_label()->text(), text);
    // The label shows the raw text even when the version is kept from before. The casts are needed
    // because braces do not allow an int variable to narrow to int16_t.
    QCOMPARE(page.firmware_version(), (Version_Communication_Soft{int16_t(major), int16_t(minor)}));
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled[0][0].toBool(), tab);
}

// Reset is available on a fresh page and outside TCP mode; TCP mode disables it, and leaving that
// mode must bring it back.
void TestPageTcp::reset_button_follows_the_mode()
{
    KM470Wgt page;
    QVERIFY(page.reset_button()->isEnabled());
    page.set_tcp_mode(true);
    QVERIFY(!page.reset_button()->isEnabled());
    page.set_tcp_mode(false);
    QVERIFY(page.reset_button()->isEnabled());
}

void TestPageTcp::write_below_1_75_refused()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    r.board->registers["9"] = "X Y F1.74";
    r.connect_board();
    QVERIFY(r.read_done());
    const int before = r.board->tcp_requests.size();
    r.page.write_button()->click();
    // Compared at once, with no waiting, because the refusal comes within the click itself, before
    // anything is sent.
    QCOMPARE(r.prompts.messages(), QStringList{"Запись настроек через TCP-соединение возможна только для прошивок "
                                               "начиная с 1.75 и позднее."});
    QVERIFY(!r.page.is_writing());
    QTest::qWait(50);
    QCOMPARE(r.board->tcp_requests.size(), before);
    // The next read is an ordinary read.
    r.page.read_button()->click();
    QVERIFY(r.read_done());
    // Skipping the requests of the first read leaves those of the second. A full sequence here
    // shows that the refused write left no state behind that would turn the read into something
    // else.
    QCOMPARE(codes(*r.board).mid(before), (QList<int>{254, 11, 10, 9, 12}));
    QCOMPARE(r.prompts.shown.size(), 1);
}

void TestPageTcp::write_sends_the_form()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    KM470FieldsWgt *f = r.page.fields_wgt();
    // The setters replace what the read put into the form for SIM 1 and the board. SIM 2 is left
    // alone, so its request must carry the values read from the board.
    f->set_sim_settings(RequestSim1Settings, "internet", "", "", SIM_AUTH_CHAP, NETWORK_LTE);
    f->set_used_sim(1);
    f->set_client_mode_off(0);
    f->set_rs485_speed(9);
    f->set_gate_speed_index(1);
    f->set_gate_ul_frequency(868800000);
    f->set_local_port(5000);
    f->set_heartbeat_period(15);
    f->set_port("8080");
    f->set_host("10.0.0.1");
    const int before = r.board->tcp_requests.size();
    r.page.write_button()->click();
    // The click just starts the write; the replies arrive through the event loop, so the page is
    // still writing here and the result has to be polled for.
    QVERIFY(r.page.is_writing());
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    QVERIFY(!r.page.is_writing());
    const QList<BoardRequest> sent = r.board->tcp_requests.mid(before);
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].code, 11);
    // Two setting bytes come first, then APN, login and password, each ended by a zero. With the
    // login and password empty, "internet" is followed by three zeros in a row.
    QCOMPARE(sent[0].data.toHex(' '), QByteArray("01 02 69 6e 74 65 72 6e 65 74 00 00 00"));
    QCOMPARE(sent[1].code, 10);
    // The length is given because the data holds zeros: 2 + 5 + 6 + 8 = 21 bytes, counting each
    // terminator. The literal is split after \x01, since the "a" of "apn2" would otherwise be read
    // as another hex digit.
    QCOMPARE(sent[1].data, QByteArray("\x02\x01" "apn2\0user2\0secret2\0", 21));
    QCOMPARE(sent[2].code, 9);
    // Numbers go high byte first: 33 c8 d6 00 is 868800000, 13 88 is local port 5000, 00 0f is
    // heartbeat 15 and 1f 90 is port 8080. The host comes last as plain characters with no
    // terminator, so it runs to the end of the data.
    QCOMPARE(sent[2].data.toHex(' '),
             QByteArray("01 00 09 0b 33 c8 d6 00 13 88 00 0f 1f 90 31 30 2e 30 2e 30 2e 31"));
    // The board took it: its registers read back as written.
    QCOMPARE(r.board->registers["7"], QByteArray("1"));
    QCOMPARE(r.board->registers["1"], QByteArray("\"\",\"\""));
    QCOMPARE(f->get_settings().used_sim, 1);
}

// A write sends 11, 10 and 9 in that order and stops at the first failure. A refused SIM 1
// therefore means one request sent, while a damaged reply to the board settings comes after all
// three.
void TestPageTcp::write_failure_shown_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("spoil");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("sent");
    QTest::newRow("SIM 1 result 1") << 11 << false
                                    << "Запись параметров не выполнена: SIM1 (боковой слот) (запрос 11), код ответа 1."
                                    << 1;
    QTest::newRow("board settings, spoiled CRC")
        << 9 << true << "Запись параметров не выполнена: настройки модема (запрос 9), ответ поврежден." << 3;
}

void TestPageTcp::write_failure_shown()
{
    QFETCH(int, code);
    QFETCH(bool, spoil);
    QFETCH(QString, message);
    QFETCH(int, sent);
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    // The fault is set up after the read has finished, because the read uses the same request
    // codes and would meet it first.
    if (spoil)
        r.board->spoiled << code;
    else
        r.board->results[code] = 1;
    const int before = r.board->tcp_requests.size();
    r.page.write_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{message});
    QCOMPARE(r.prompts.shown[0].icon, Prompt::Icon::Critical);
    QVERIFY(!r.page.is_writing());
    QTest::qWait(50);
    QCOMPARE(r.board->tcp_requests.size() - before, sent);
}

void TestPageTcp::write_without_heartbeat_sends_nothing()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    // With the default box unchecked the typed value counts, and 0 is taken as no value at all:
    // the page asks for a period and the write does not start.
    r.page.fields_wgt()->heartbeat_default_box()->setChecked(false);
    r.page.fields_wgt()->heartbeat_input()->setText("0");
    const int before = r.board->tcp_requests.size();
    r.page.write_button()->click();
    QCOMPARE(r.prompts.messages(), QStringList{"Введите значение периода отправки хартбита"});
    QVERIFY(!r.page.is_writing());
    QTest::qWait(50);
    QCOMPARE(r.board->tcp_requests.size(), before);
}

// Both rows spoil the SIM 2 password, a field of the second request. Nothing at all may be sent,
// so the check has to cover the whole form before the first request leaves; otherwise SIM 1 would
// already be written.
void TestPageTcp::unwritable_field_refused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("line feed") << "pass\nword"
        << "Поле \"Пароль SIM2\" содержит управляющий символ. Запись не выполнена.";
    QTest::newRow("outside Windows-1251") << QString::fromUtf8("pass\u2713")
        << "Поле \"Пароль SIM2\" содержит символ, которого нет в кодировке Windows-1251. Запись не выполнена.";
}

void TestPageTcp::unwritable_field_refused()
{
    QFETCH(QString, password);
    QFETCH(QString, message);
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    r.page.fields_wgt()->set_password_sim2(password);
    const int before = r.board->tcp_requests.size();
    r.page.write_button()->click();
    QCOMPARE(r.prompts.messages(), QStringList{message});
    QVERIFY(!r.page.is_writing());
    QTest::qWait(50);
    QCOMPARE(r.board->tcp_requests.size(), before);
}

void TestPageTcp::split_replies_read_the_same()
{
    QString whole;
    {
        BoardRig r(true);
        QVERIFY(r.ok());
        r.connect_board();
        QVERIFY(r.read_done());
        whole = form_text(r.page);
    }
    BoardRig r(true);
    QVERIFY(r.ok());
    // Replies now arrive in pieces of 3 bytes, so they have to be put together across several
    // chunks before decoding.
    r.board->split_size = 3;
    r.connect_board();
    QVERIFY(r.read_done());
    QCOMPARE(codes(*r.board), (QList<int>{254, 11, 10, 9, 12, 14, 7}));
    QCOMPARE(form_text(r.page), whole);
}

void TestPageTcp::merged_replies_decode_as_two()
{
    // Two replies in one chunk through the real connector: each is a reply of its own, taken
    // as the answer to the request sent last.
    ModemBoardPeer board;
    board.fill_settings();
    QVERIFY(board.listen_tcp());
    // Holds the first reply back until there are two to send together, so both requests below must
    // go out without waiting for an answer in between.
    board.merge_count = 2;
    TCP_KM470_connector link("127.0.0.1", board.tcp_port());
    tcp_zul1::KM470_TCP_Protocol protocol;
    QObject::connect(&protocol, &tcp_zul1::KM470_TCP_Protocol::send_to_tcp_km470, &link,
                     &TCP_KM470_connector::send_to_device);
    QObject::connect(&link, &DeviceConnector::signal_read_data, &protocol,
                     &tcp_zul1::KM470_TCP_Protocol::data_from_tcp_km_470_recieved);
    QSignalSpy chunks(&link, &DeviceConnector::signal_read_data);
    QSignalSpy handled(&protocol, &tcp_zul1::KM470_TCP_Protocol::reply_handled);
    QSignalSpy numbers(&protocol, &tcp_zul1::KM470_TCP_Protocol::zul_number_recieved);
    link.connect_to_device();
    QTRY_VERIFY(link.is_connected());
    protocol.send_request(RequestFrequencyRange);
    protocol.send_request(RequestSerialNumber);
    QTRY_COMPARE(handled.count(), 2);
    // One chunk proves that the replies really arrived merged; without this check the test would
    // also pass with two separate chunks.
    QCOMPARE(chunks.count(), 1);
    QCOMPARE(numbers.count(), 1);
    QCOMPARE(numbers[0][0].value<uint32_t>(), 470123u);
    QCOMPARE(codes(board), (QList<int>{14, 7}));
}

void TestPageTcp::cyrillic_apn_round_trip()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    r.page.fields_wgt()->set_host("сервер");
    r.cyrillic_round_trip();
    QCOMPARE(r.page.fields_wgt()->get_settings().host, QString("сервер"));
}

void TestPageTcp::no_password_in_the_logs()
{
    // Declared before the rig, so it captures from the rig's construction onwards and outlives it.
    LogCapture log;
    BoardRig r(true);
    QVERIFY(r.ok());
    r.connect_board();
    QVERIFY(r.read_done());
    r.page.write_button()->click();
    QTRY_COMPARE(r.prompts.messages(), QStringList{"Запись параметров завершена успешно."});
    // These two checks keep the last one meaningful: there is a password in the form that could
    // leak, and the exchange really was logged.
    QCOMPARE(r.page.fields_wgt()->get_settings().password, QString("secret1"));
    QVERIFY(r.exchange_log().contains("send to tcp"));
    r.check_no_password(log.lines());
}

void TestPageTcp::frequency_range_without_a_name()
{
    KM470Wgt page;
    page.set_frequency_range(FREQ_RANGE_KZ);
    QCOMPARE(page.frequency_range_label()->text(), QString("Kz"));
    QCOMPARE(page.fields_wgt()->gate_group()->frequency_list()->itemData(0).toUInt(), 863900000u);
    // A range value with no name leaves the old label text in place but still empties the
    // frequency list, so "Kz" here is a leftover and not the current range.
    page.set_frequency_range(FrequencyRangeCountry(2));
    QCOMPARE(page.frequency_range_label()->text(), QString("Kz"));
    QCOMPARE(page.fields_wgt()->gate_group()->frequency_list()->count(), 0);
    // The chosen frequency stays when the new plan has it.
    page.set_frequency_range(FREQ_RANGE_RU);
    page.fields_wgt()->set_gate_ul_frequency(868900000);
    page.set_frequency_range(FREQ_RANGE_RU);
    QCOMPARE(page.fields_wgt()->gate_ul_frequency(), 868900000u);
}

void TestPageTcp::disconnection_clears_the_page()
{
    BoardRig r(true);
    QVERIFY(r.ok());
    // Spying from before the connection means the single signal expected below has to come from
    // disconnecting; connecting and reading must not emit it.
    QSignalSpy cleared(&r.page, &KM470Wgt::clear_fw_update_log);
    r.connect_board();
    QVERIFY(r.read_done());
    r.controller.btnConnectToDeviceClicked(false);
    QTRY_VERIFY(!r.page.is_connected());
    QVERIFY(r.page.version_label()->text().isEmpty());
    QVERIFY(r.page.frequency_range_label()->text().isEmpty());
    QVERIFY(r.page.serial_number_label()->text().isEmpty());
    const ExternalModuleSettings s = r.page.fields_wgt()->get_settings();
    QVERIFY(s.apn.isEmpty() && s.login.isEmpty() && s.password.isEmpty() && s.host.isEmpty());
    // The rows lose their values but keep their captions, unlike the labels above, which become
    // empty.
    QCOMPARE(r.page.info_wgt()->row(MobileOperatorInfo::IP)->text(), QString("IP: "));
    QCOMPARE(r.page.info_wgt()->row(MobileOperatorInfo::IMEI)->text(), QString("IMEI: "));
    QCOMPARE(cleared.count(), 1);
    QVERIFY(r.page.pending_tcp_requests().empty());
}

void TestPageTcp::silent_board_ends_the_exchange_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("read") << false << "Чтение параметров"
                          << "Чтение параметров не выполнено: модем не ответил (запрос 10).";
    QTest::newRow("write") << true << "Запись параметров"
                           << "Запись параметров не выполнена: " + KM470_SIM_NAMES.value(1)
                                  + " (запрос 10), нет ответа.";
}

// A board that leaves a settings request unanswered ends the read or the write with one
// message; nothing stays queued and the next read runs in full.
void TestPageTcp::silent_board_ends_the_exchange()
{
    QFETCH(bool, writing);
    QFETCH(QString, title);
    QFETCH(QString, message);
    BoardRig r(true);
    QVERIFY(r.ok());
    // Checks the normal timeout, then shortens it for this page. With 10 seconds the polling below
    // would give up first, as QTRY_COMPARE waits 5 seconds by default.
    QCOMPARE(KM470Wgt::default_answer_timeout_ms, 10000);
    r.page.set_answer_timeout(200);
    if (writing) {
        r.connect_board();
        QVERIFY(r.read_done());
        // Request 10 serves both reading and writing SIM 2, so for the write case it is silenced
        // after the read. In the read case it must be silenced before connecting, which starts the
        // read.
        r.board->unanswered << RequestSim2Settings;
        r.page.write_button()->click();
        QVERIFY(r.page.is_writing());
    } else {
        r.board->unanswered << RequestSim2Settings;
        r.connect_board();
    }
    QTRY_COMPARE(r.prompts.messages(), QStringList{message});
    QCOMPARE(r.prompts.shown[0].title, title);
    QCOMPARE(r.prompts.shown[0].icon, Prompt::Icon::Critical);
    QVERIFY(r.page.pending_tcp_requests().empty());
    QVERIFY(!r.page.is_writing());
    QVERIFY(!r.page.waits_for_answer());
    QVERIFY(r.page.read_button()->isEnabled());

    r.board->unanswered.clear();
    // Emptying the record leaves just the requests of the next read, so the full sequence can be
    // compared without an offset.
    r.board->tcp_requests.clear();
    r.page.read_button()->click();
    QTest::qWait(20);
    QVERIFY(r.read_done());
    QCOMPARE(codes(*r.board), (QList<int>{254, 11, 10, 9, 12, 14, 7}));
    QCOMPARE(r.prompts.shown.size(), 1);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestPageTcp)
#include "test_page_tcp.moc"
