// The radio module page driven directly: its signals recorded, the module's replies fed to
// data_recieved.
#include "common/cp1251.h"
#include "common/scripted_prompt.h"
#include "connection/baudrate_chooser_wgt.h"
#include "modules/lumo_module_wgt.h"
#include "tests/support/hex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Replies of a module in Tavro4 mode, at 9600 baud without parity, password "pass".
struct ModuleReplies
{
    // A module information reply is 14 bytes. Byte 5 holds the version as two nibbles, so 0x17 is
    // 1.7, and bytes 6 to 9 hold the number with the high byte first, so 0x00bc614e is 12345678.
    QByteArray info = hex("ef0600000017"
                          "00bc614e"
                          "00000000"); // version 1.7, number 12345678
    QByteArray work_mode = hex("ef8901");
    // The password field has a fixed width of 16 bytes filled up with zeros, here 4 letters and 12
    // zeros, which makes an 18-byte frame with the two leading bytes.
    QByteArray password = hex("ef23") + QByteArray("pass") + QByteArray(12, '\0');
    QByteArray address = hex("ef880010");
    // Three setting bytes follow the header: rate code, parity code, stop bits code. The rate code
    // is an index into the page's rate list, so 5 means 9600.
    QByteArray rs485 = hex("ef8b050000");
    QByteArray flags = hex("ef8a00");
    // The retry count is the eighth and last byte, here 3. The write command has the same layout,
    // with the new count in that place.
    QByteArray attempts = hex("ed406050110211"
                              "03");

    // The order must match the order in which the page sends its read requests. The page takes a
    // reply as the answer to the request in flight and does not need byte 1 to echo the command,
    // so a swapped pair would be decoded as the wrong setting.
    QList<QByteArray> in_read_order() const
    {
        return {info, work_mode, password, address, rs485, flags, attempts};
    }
};

// Takes the first argument of each recorded emission, so it suits only signals whose first
// argument is a byte array, here send_data.
QList<QByteArray> frames(const QSignalSpy &spy)
{
    QList<QByteArray> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toByteArray();
    return out;
}

QList<int> ints(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

} // namespace

// Each test gets a new page with new spies from init(). Most tests follow one pattern: bring the
// page to a known state with read(), which also empties the records, then act on the widgets and
// compare what was recorded since.
class TestLumoModulePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedPrompt> prompts;
    std::unique_ptr<LumoModuleWgt> page;
    std::unique_ptr<QSignalSpy> sent, progress, info, tab;

    // Reads the module with these replies, then forgets what was recorded.
    void read(const ModuleReplies &replies = ModuleReplies())
    {
        // Only the first request goes out here. Each reply fed below makes the page send the next
        // one, so the replies must come one at a time.
        page->read_all();
        for (const QByteArray &reply : replies.in_read_order())
            page->data_recieved(reply);
        // The last reply must leave the page idle. A failed check returns from this helper only,
        // so the calling test still runs on.
        QVERIFY(!page->is_busy());
        clear();
    }
    // Empties the records only. The page keeps its values, its queue and any request still
    // unanswered.
    void clear()
    {
        sent->clear();
        progress->clear();
        info->clear();
        tab->clear();
        prompts->clear();
    }
    // Answers every frame the page sends with an echo of its first two bytes.
    void answer_all()
    {
        // The newest recorded frame is the one waiting for an answer, because the page sends the
        // next frame only after a reply. The guard stops the loop after 20 replies if the page
        // never becomes idle.
        for (int guard = 0; page->is_busy() && guard < 20; ++guard)
            page->data_recieved(sent->last().at(0).toByteArray().left(2) + hex("00"));
    }
    // A read from the start: every command sent once, the page idle, no box.
    void read_in_full()
    {
        // Earlier frames and boxes must go first, or the count of 7 and the check for no box would
        // include them.
        clear();
        page->read_all();
        for (const QByteArray &reply : ModuleReplies().in_read_order())
            page->data_recieved(reply);
        // Seven settings give seven requests. Anything left queued by an earlier exchange, such as
        // a reboot, would change this count.
        QCOMPARE(sent->count(), 7);
        QVERIFY(!page->is_busy());
        QVERIFY(prompts->shown.isEmpty());
    }
    QStringList info_texts() const
    {
        QStringList out;
        for (const QList<QVariant> &args : *info)
            out << args.at(0).toString();
        return out;
    }

private slots:
    void init()
    {
        // The prompt recorder exists before the page and is destroyed after it, so it is in place
        // for the page's whole life.
        prompts = std::make_unique<ScriptedPrompt>();
        page = std::make_unique<LumoModuleWgt>();
        sent = std::make_unique<QSignalSpy>(page.get(), &LumoModuleWgt::send_data);
        progress = std::make_unique<QSignalSpy>(page.get(), &LumoModuleWgt::progress_changed);
        info = std::make_unique<QSignalSpy>(page.get(), &LumoModuleWgt::set_text_info);
        tab = std::make_unique<QSignalSpy>(page.get(), &LumoModuleWgt::signal_disable_tab);
    }
    // The spies go before the page they watch. Resetting an empty pointer does nothing, so calling
    // this by hand inside a test is allowed too.
    void cleanup()
    {
        sent.reset();
        progress.reset();
        info.reset();
        tab.reset();
        page.reset();
        prompts.reset();
    }

    void layout_and_first_values()
    {
        QCOMPARE(page->windowTitle(), QString("MC Lumo"));
        QList<uint> rates;
        QComboBox *baud = page->baudrate_chooser->combo_box();
        for (int i = 0; i < baud->count(); ++i)
            rates << baud->itemData(i).toUInt();
        // The position in this list is the code used in the RS-485 frame: 300 is code 0, 4800 is
        // code 4 and 9600 is code 5. Reordering the rates would change what is written to the
        // module.
        QCOMPARE(rates, (QList<uint>{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
        QCOMPARE(page->baudrate_chooser->baudrate(), 115200u);
        QCOMPARE(baud->parentWidget(), page.get()); // laid out on the page itself
        QCOMPARE(page->address_spin->maximum(), 65535);
        QCOMPARE(page->attempts_spin->maximum(), 5);
        QCOMPARE(page->password_edit->echoMode(), QLineEdit::Password);
        QVERIFY(page->password_edit->isEnabled());
        QVERIFY(page->address_spin->isEnabled());
    }

    void read_order_and_progress()
    {
        page->read_all();
        const ModuleReplies replies;
        for (const QByteArray &reply : replies.in_read_order())
            page->data_recieved(reply);
        // The first six read commands are two bytes long, while the retries command has six. The
        // frame that writes the retries starts with the same six bytes.
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef06"), hex("ef89"), hex("ef23"), hex("ef88"),
                                                   hex("ef8b"), hex("ef8a"), hex("ed4060501102")}));
        // Each answered request adds 100 / 7 in whole numbers, which is 14, so seven answers reach
        // 98. The end of the exchange then reports 100 on its own.
        QCOMPARE(ints(*progress), (QList<int>{0, 14, 28, 42, 56, 70, 84, 98, 100}));
        QCOMPARE(info_texts(), (QStringList{"Считывание...", "Готов"}));
        QCOMPARE(tab->count(), 3);
        // The first argument turns the tabs off when true and gives them back when false, so the
        // last emission of an exchange must carry false.
        QCOMPARE(tab->at(0), (QList<QVariant>{true, 0}));
        QCOMPARE(tab->at(1), (QList<QVariant>{true, 0}));
        QCOMPARE(tab->at(2), (QList<QVariant>{false, 0}));
        QCOMPARE(prompts->shown.size(), 0);
    }

    void decodes()
    {
        // One row of the table: change edits the default replies before the read, and shown tells
        // whether the page then holds the expected values. A row that changes nothing checks the
        // defaults.
        struct Case
        {
            const char *name;
            std::function<void(ModuleReplies &)> change;
            std::function<bool(LumoModuleWgt &)> shown;
        };
        const std::vector<Case> cases{
            {"module information", [](ModuleReplies &) {},
             [](LumoModuleWgt &p) {
                 return p.module_number_label->text() == "12345678"
                        && p.firmware_version_label->text() == "1.7";
             }},
            {"version 2.3, number 123456",
             [](ModuleReplies &r) {
                 // The version byte 0x23 gives 2.3, and 0x0001e240 is 123456, shown without
                 // leading zeros.
                 r.info = hex("ef0600000023"
                              "0001e240"
                              "00000000");
             },
             [](LumoModuleWgt &p) {
                 return p.firmware_version_label->text() == "2.3"
                        && p.module_number_label->text() == "123456";
             }},
            {"module information of 13 bytes shows nothing",
             [](ModuleReplies &r) { r.info = r.info.left(13); },
             [](LumoModuleWgt &p) {
                 // One byte short of 14, so neither label is filled, not even the version, whose
                 // byte did arrive. The work mode of 1 shows that the read still went on to the
                 // next requests.
                 return p.module_number_label->text().isEmpty() && p.firmware_version_label->text().isEmpty()
                        && p.work_mode_combo->currentData().toInt() == 1;
             }},
            {"address 01 80", [](ModuleReplies &r) { r.address = hex("ef880180"); },
             [](LumoModuleWgt &p) { return p.address_spin->value() == 384 && p.read_address == 384; }},
            {"work mode transparent", [](ModuleReplies &r) { r.work_mode = hex("ef8900"); },
             [](LumoModuleWgt &p) {
                 return p.work_mode_combo->currentData().toInt() == 0 && p.read_work_mode == 0;
             }},
            {"RS-485 4800, odd, 1.5", [](ModuleReplies &r) { r.rs485 = hex("ef8b040101"); },
             [](LumoModuleWgt &p) {
                 // Code 4 is 4800, parity code 1 is odd and stop bits code 1 is 1.5. The raw rate
                 // code is kept beside the shown rate.
                 return p.baudrate_chooser->baudrate() == 4800 && p.read_baud_code == 4
                        && p.parity_combo->currentText() == "OddParity"
                        && p.stop_bits_combo->currentText() == "1.5";
             }},
            {"RS-485 codes outside the tables show nothing",
             [](ModuleReplies &r) { r.rs485 = hex("ef8b0a0703"); },
             [](LumoModuleWgt &p) {
                 // The ten rates have codes 0 to 9, so 0x0a is the first one past the end. An
                 // unknown code leaves its list without a selection, and the write button stays
                 // off.
                 return p.baudrate_chooser->combo_box()->currentIndex() == -1
                        && p.parity_combo->currentIndex() == -1 && p.stop_bits_combo->currentIndex() == -1
                        && !p.write_button->isEnabled();
             }},
            {"flags: time sync and by period", [](ModuleReplies &r) { r.flags = hex("ef8a03"); },
             [](LumoModuleWgt &p) {
                 // Bit 0 of the flags byte is the time sync and bit 1 the table read mode, so 3
                 // sets both.
                 return p.time_sync_check->isChecked() && p.table_read_mode_combo->currentData().toInt() == 1;
             }},
            {"retries 7 shown as 5", [](ModuleReplies &r) { r.attempts = hex("ed40605011021107"); },
             [](LumoModuleWgt &p) { return p.attempts_spin->value() == 5 && p.read_attempts == 7; }},
            {"retries reply of 7 bytes", [](ModuleReplies &r) { r.attempts = hex("ed406050110211"); },
             [](LumoModuleWgt &p) { return p.attempts_spin->value() == 0; }},
            {"Cyrillic password read back unchanged",
             [](ModuleReplies &r) { r.password = hex("ef23") + to_cp1251("Пароль") + QByteArray(10, '\0'); },
             [](LumoModuleWgt &p) {
                 // Six letters take six bytes in Windows-1251, and the ten zeros after them must
                 // not become part of the text.
                 return p.password_edit->text() == "Пароль" && p.read_password == "Пароль";
             }},
            {"password reply without zeros",
             [](ModuleReplies &r) { r.password = hex("ee23") + QByteArray("abc"); },
             [](LumoModuleWgt &p) { return p.password_edit->text() == "abc"; }},
            {"replies starting with ED and EE, byte 1 not echoed",
             [](ModuleReplies &r) {
                 // The address has its high byte first: 01 02 is 1 * 256 + 2 = 258. With byte 1
                 // left at 00 the reply can be matched only by its turn.
                 r.address = hex("ed000102");
                 r.flags = hex("ee0001");
             },
             [](LumoModuleWgt &p) {
                 return p.address_spin->value() == 258 && p.time_sync_check->isChecked();
             }},
        };
        for (const Case &c : cases) {
            // QTest calls init() and cleanup() once around the whole function, so each row renews
            // the page by hand. Otherwise values from the row before could satisfy a check such as
            // "shows nothing".
            cleanup();
            init();
            ModuleReplies replies;
            c.change(replies);
            read(replies);
            QVERIFY2(c.shown(*page), c.name);
        }
    }

    // The spin box stops at 5 while the page remembers the 7 it read. The two differ, so write_all
    // sends the shown 5 although nobody touched the field.
    void retries_read_as_7_are_written_as_5()
    {
        ModuleReplies replies;
        replies.attempts = hex("ed40605011021107");
        read(replies);
        page->write_all();
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ed40605011021105")}));
    }

    // write_all compares the inputs with the values read and queues only the differences. With
    // none, the starting text is still emitted, but there is no progress, no message and no
    // reboot.
    void write_with_nothing_changed_sends_nothing()
    {
        read();
        page->write_all();
        QCOMPARE(sent->count(), 0);
        QCOMPARE(progress->count(), 0);
        QCOMPARE(info_texts(), QStringList{"Запись настроек..."});
        QCOMPARE(prompts->shown.size(), 0);
        QVERIFY(!page->is_write_pending() && !page->is_reboot_pending());
    }

    // Without a read there are no values to compare with, and the untouched inputs must not be
    // sent as if the user had chosen them.
    void write_before_any_read_sends_only_what_was_changed()
    {
        page->attempts_spin->setValue(2);
        page->write_all();
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ed40605011021102")}));
    }

    void flags_only_write_shows_the_message_then_reboots()
    {
        read();
        page->time_sync_check->setChecked(true);
        // The value -1 means that the reboot frame was never seen, which keeps that case apart
        // from a reboot sent before the message, which would give 0.
        int messages_when_reboot_sent = -1;
        // The slot runs inside the emission, so it counts the messages at the very moment the
        // reboot frame leaves. A check made after data_recieved returns could not tell which came
        // first.
        connect(page.get(), &LumoModuleWgt::send_data, this, [&](const QByteArray &frame) {
            if (frame == hex("da16f9b2"))
                messages_when_reboot_sent = prompts->shown.size();
        });
        page->write_all();
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef8a01")}));
        QCOMPARE(ints(*progress), (QList<int>{0}));
        page->data_recieved(hex("ef8a00"));
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef8a01"), hex("da16f9b2")}));
        QCOMPARE(messages_when_reboot_sent, 1);
        QCOMPARE(prompts->shown.at(0).title, QString("Запсиь настроек"));
        QCOMPARE(prompts->shown.at(0).text, QString("Запись настроек произведена успешно."));
        QCOMPARE(prompts->shown.at(0).icon, Prompt::Icon::Information);
        // The pending mark is dropped once the reboot frame is sent, while the page remains busy
        // until the reply to it arrives.
        QVERIFY(!page->is_reboot_pending());
        page->data_recieved(hex("ef16"));
        QVERIFY(!page->is_busy());
        QCOMPARE(prompts->shown.size(), 1); // the reboot ends without a second message
        QCOMPARE(info_texts(), (QStringList{"Запись настроек...", "Готов", "Готов"}));
        // The write and the reboot are two exchanges of one request each. Each reports 0 at its
        // start, 100 for the answered request and 100 again at its end.
        QCOMPARE(ints(*progress), (QList<int>{0, 100, 100, 0, 100, 100}));
    }

    // All settings except the work mode are changed, so five writes go out in the order of the
    // read, followed by one reboot at the end.
    void full_write_in_tavro4_mode()
    {
        read();
        page->password_edit->setText("новый");
        page->address_spin->setValue(0x1234);
        page->parity_combo->setCurrentIndex(page->parity_combo->findData(2));
        page->table_read_mode_combo->setCurrentIndex(1);
        page->attempts_spin->setValue(4);
        page->write_all();
        answer_all();
        // The address 0x1234 goes high byte first. The flags byte is 02 because the time sync is
        // off, bit 0, and the table read mode is 1, bit 1.
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef23") + to_cp1251("новый") + QByteArray(11, '\0'),
                                                   hex("ef881234"), hex("ef8b050200"), hex("ef8a02"),
                                                   hex("ed40605011021104"), hex("da16f9b2")}));
        // Five requests give steps of 100 / 5 = 20. Only the first six values are compared, since
        // the reboot reports its own progress after them.
        QCOMPARE(ints(*progress).mid(0, 6), (QList<int>{0, 20, 40, 60, 80, 100}));
    }

    void transparent_mode_never_sends_password_or_address()
    {
        ModuleReplies replies;
        replies.work_mode = hex("ef8900");
        read(replies);
        page->password_edit->setText(QString(20, 'x')); // would fail the check
        page->address_spin->setValue(99);
        page->write_all();
        // Both inputs differ from what was read, yet neither is sent, and the password of 20
        // characters raises no box because it is not checked in this mode.
        QCOMPARE(sent->count(), 0);
        QCOMPARE(prompts->shown.size(), 0);
        page->time_sync_check->setChecked(true);
        page->write_all();
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef8a01")}));

        // Switching to transparent mode writes the mode alone.
        cleanup();
        init();
        read();
        QVERIFY(page->password_edit->isEnabled() && page->address_spin->isEnabled());
        page->work_mode_combo->setCurrentIndex(0);
        QVERIFY(!page->password_edit->isEnabled() && !page->address_spin->isEnabled());
        // setValue works on a disabled input too, so the address does differ here. It is the
        // selected mode that keeps it out of the write.
        page->address_spin->setValue(5);
        page->write_all();
        QCOMPARE(frames(*sent), (QList<QByteArray>{hex("ef8900")}));
    }

    // The frame column doubles as the expected outcome: an empty one means that nothing is sent
    // and the text in box is shown.
    void passwords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("frame"); // empty: refused
        QTest::addColumn<QString>("box");
        QTest::newRow("16 characters")
            << QString("0123456789abcdef") << hex("ef23") + QByteArray("0123456789abcdef") << QString();
        QTest::newRow("3 characters")
            << QString("abc") << hex("ef23") + QByteArray("abc") + QByteArray(13, '\0') << QString();
        // The limit is 16 characters, each one byte in Windows-1251. In UTF-8 this text would take
        // 32 bytes and not fit the field.
        QTest::newRow("16 Cyrillic") << QString("ЖЖЖЖЖЖЖЖжжжжжжжж")
                                     << hex("ef23") + to_cp1251("ЖЖЖЖЖЖЖЖжжжжжжжж") << QString();
        QTest::newRow("17 characters") << QString("0123456789abcdefg") << QByteArray()
                                       << QString("Пароль не может быть больше 16 символов.");
        QTest::newRow("empty") << QString() << QByteArray() << QString("Пароль не может быть пустым.");
        QTest::newRow("outside Windows-1251")
            << QString("pass✓") << QByteArray()
            << QString("Пароль может содержать только символы кодировки Windows-1251.");
    }
    void passwords()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, frame);
        QFETCH(QString, box);
        read();
        page->password_edit->setText(password);
        page->write_all();
        if (frame.isEmpty()) {
            QCOMPARE(sent->count(), 0);
            QCOMPARE(prompts->messages(), QStringList{box});
            QCOMPARE(prompts->shown.at(0).icon, Prompt::Icon::Critical);
        } else {
            QCOMPARE(frames(*sent), QList<QByteArray>{frame});
            // Two leading bytes and the 16-byte field, whatever the length of the password.
            QCOMPARE(frame.size(), 18);
            QCOMPARE(prompts->shown.size(), 0);
        }
        // The single write checks alike.
        clear();
        page->write_meter_password();
        QCOMPARE(sent->count(), frame.isEmpty() ? 0 : 1);
        QCOMPARE(prompts->shown.size(), frame.isEmpty() ? 1 : 0);
    }

    void ignored_replies()
    {
        page->data_recieved(hex("ef0600")); // nothing pending
        QCOMPARE(sent->count(), 0);
        page->read_all();
        // The other tests show replies starting with EF, EE and ED being accepted. Here the first
        // byte is EC, absent, 7E or D3. The EC reply is otherwise a complete one, and in the last
        // reply EF in second place does not count.
        for (const QByteArray &reply : {hex("ec0600000017"
                                            "00bc614e"
                                            "00000000"),
                                        QByteArray(), hex("7e"), hex("d3ef")})
            page->data_recieved(reply);
        QCOMPARE(sent->count(), 1);
        // A request stays in the queue until it is answered, so all seven are still there, with
        // the first one sent.
        QCOMPARE(page->requests.size(), 7);
        QCOMPARE(ints(*progress), QList<int>{0});
        QVERIFY(page->module_number_label->text().isEmpty());
    }

    // A short reply fills nothing: the earlier read's RS-485 settings are not shown as this
    // one's, and the write stays off and sends none of them.
    void short_rs485_reply_shows_not_read()
    {
        ModuleReplies replies;
        replies.rs485 = hex("ef8b040101");
        read(replies);
        QVERIFY(page->write_button->isEnabled());
        // Only the rate byte arrives out of three. It is not used on its own, so the rate is
        // cleared along with the parity and the stop bits.
        replies.rs485 = hex("ef8b05");
        read(replies);
        QCOMPARE(page->baudrate_chooser->combo_box()->currentIndex(), -1);
        QCOMPARE(page->parity_combo->currentIndex(), -1);
        QCOMPARE(page->stop_bits_combo->currentIndex(), -1);
        QCOMPARE(page->address_spin->value(), 16); // the rest as read
        QVERIFY(!page->write_button->isEnabled());
        page->write_all();
        QCOMPARE(sent->count(), 0);
        // Entered again, they are written, even as the earlier module had them.
        page->baudrate_chooser->set_baudrate(4800);
        page->parity_combo->setCurrentIndex(page->parity_combo->findData(1));
        page->stop_bits_combo->setCurrentIndex(page->stop_bits_combo->findData(1));
        QVERIFY(page->write_button->isEnabled());
        page->write_all();
        QCOMPARE(frames(*sent), QList<QByteArray>{hex("ef8b040101")});
    }

    // A read that ends unanswered leaves what it did not get as not read, whatever the page held.
    void silent_module_leaves_values_not_read()
    {
        read();
        page->read_all();
        page->data_recieved(ModuleReplies().info);
        page->no_answer_from_module();
        // The one reply that came is kept. Everything after it loses the value from the earlier
        // full read.
        QCOMPARE(page->module_number_label->text(), QStringLiteral("12345678"));
        QCOMPARE(page->work_mode_combo->currentIndex(), -1);
        QCOMPARE(page->address_spin->text(), QStringLiteral("не прочитано"));
        QCOMPARE(page->attempts_spin->text(), QStringLiteral("не прочитано"));
        // A check box has no empty state, so the half-checked one stands for "not read". The spin
        // boxes and the password field use a text for this, and the list has no selection.
        QCOMPARE(page->time_sync_check->checkState(), Qt::PartiallyChecked);
        QCOMPARE(page->password_edit->text(), QString());
        QCOMPARE(page->password_edit->placeholderText(), QStringLiteral("не прочитано"));
        QVERIFY(!page->write_button->isEnabled());
        clear();
        page->write_all();
        QCOMPARE(sent->count(), 0);
    }

    void a_read_rate_is_written_back_only_when_changed()
    {
        ModuleReplies replies;
        replies.rs485 = hex("ef8b040000");
        read(replies);
        QCOMPARE(page->baudrate_chooser->baudrate(), 4800u);
        page->write_all();
        QCOMPARE(sent->count(), 0);
        page->parity_combo->setCurrentIndex(page->parity_combo->findData(2));
        page->write_all();
        // The three RS-485 settings share one frame, so changing the parity alone also sends the
        // rate and stop bits as they were read.
        QCOMPARE(frames(*sent), QList<QByteArray>{hex("ef8b040200")});
        clear();
        page->baudrate_chooser->set_baudrate(300);
        page->parity_combo->setCurrentIndex(0);
        page->write_all();
        QCOMPARE(frames(*sent), QList<QByteArray>{hex("ef8b000000")});
    }

    // In the columns, reboot tells whether a reboot frame must follow the answer, and info_text
    // whether the starting text is emitted. The address write is the one row without that text.
    void single_setting_writes_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("reboot");
        QTest::addColumn<bool>("info_text");
        QTest::newRow("work mode") << "write_work_mode" << hex("ef8901") << false << true;
        QTest::newRow("password") << "write_meter_password"
                                  << hex("ef23") + QByteArray("pass") + QByteArray(12, '\0') << true << true;
        QTest::newRow("address") << "write_meter_address" << hex("ef880010") << true << false;
        QTest::newRow("RS-485") << "write_rs485_settings" << hex("ef8b050000") << true << true;
        QTest::newRow("flags") << "write_enable_module_parameters" << hex("ef8a00") << false << true;
        QTest::newRow("retries") << "write_attempts_count_send_day_profile" << hex("ed40605011021103")
                                 << false << true;
    }
    void single_setting_writes()
    {
        QFETCH(QString, slot);
        QFETCH(QByteArray, frame);
        QFETCH(bool, reboot);
        QFETCH(bool, info_text);
        read();
        // The slot is found by name at run time, so a renamed slot does not break the build but
        // makes invokeMethod return false here.
        QVERIFY(QMetaObject::invokeMethod(page.get(), slot.toLatin1().constData()));
        // Nothing was edited after the read, yet the frame is sent: the single writes do not
        // compare with the values read, unlike write_all.
        QCOMPARE(frames(*sent), QList<QByteArray>{frame});
        QCOMPARE(info_texts(), info_text ? QStringList{"Запись настроек..."} : QStringList());
        QCOMPARE(ints(*progress), QList<int>{0});
        // The first two bytes of the frame are enough as an answer to a write.
        page->data_recieved(frame.left(2));
        QCOMPARE(prompts->messages(), QStringList{"Запись настроек произведена успешно."});
        QCOMPARE(sent->count(), reboot ? 2 : 1);
        if (reboot)
            QCOMPARE(sent->last().at(0).toByteArray(), hex("da16f9b2"));
        // With a reboot the page is still waiting for the answer to the reboot frame. Without one
        // the exchange is over.
        QCOMPARE(page->is_busy(), reboot);
    }

    // "Записать" during a read: the request on the wire is answered first, the read ends there
    // with the tabs given back, and then the write goes.
    void write_during_a_read_ends_the_read_first()
    {
        page->read_all();
        page->data_recieved(ModuleReplies().info);
        const int sent_before = sent->size();
        page->time_sync_check->setChecked(true);
        page->table_read_mode_combo->setCurrentIndex(0);
        page->write_all();
        QCOMPARE(sent->size(), sent_before); // nothing while the work mode is unanswered
        // Leaves only what the next reply causes, so first() below is the emission that ends the
        // read.
        tab->clear();
        page->data_recieved(hex("ef8900")); // transparent mode: no password to check
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(tab->first(), (QList<QVariant>{false, 0}));
        QCOMPARE(sent->size(), sent_before + 1);
        QCOMPARE(sent->last().at(0).toByteArray(), hex("ef8a01"));
        // The five reads still queued were dropped, and only the flags write remains, waiting for
        // its answer.
        QCOMPARE(page->requests.size(), 1);
    }

    // A module that falls silent ends the read or the write with one message; the tabs come
    // back, nothing stays queued, a late reply sends nothing and the next read runs in full.
    void silent_module_ends_the_exchange_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    void silent_module_ends_the_exchange()
    {
        QFETCH(bool, writing);
        if (writing) {
            read();
            page->time_sync_check->setChecked(true);
            page->write_all();
            // The reboot is already marked as pending while the write is unanswered, so silence
            // has to clear both marks.
            QVERIFY(page->is_write_pending() && page->is_reboot_pending());
        } else {
            page->read_all();
            page->data_recieved(ModuleReplies().info);
        }
        QVERIFY(page->is_busy());
        const int sent_before = sent->size();
        page->no_answer_from_module();
        QVERIFY(!page->is_busy());
        QVERIFY(!page->is_write_pending() && !page->is_reboot_pending());
        QCOMPARE(tab->last(), (QList<QVariant>{false, 0}));
        QCOMPARE(progress->last().at(0).toInt(), 0);
        QCOMPARE(prompts->messages(), QStringList{"Модуль не ответил. Проверьте связь с модулем."});
        // If the reboot mark or the queue had survived, this late reply would complete the write
        // and send another frame.
        page->data_recieved(hex("ef8a00"));
        page->no_answer_from_module(); // nothing in flight: nothing more told
        QCOMPARE(sent->size(), sent_before);
        QCOMPARE(prompts->shown.size(), 1);

        read_in_full();
    }

    void disconnect_resets_the_page()
    {
        read();
        page->time_sync_check->setChecked(true);
        page->write_all();
        QVERIFY(page->is_write_pending() && page->is_reboot_pending());
        // Unlike a missing answer, a disconnect also clears the number, the version and the
        // password, both the shown one and the one remembered from the read.
        page->module_disconnected();
        QVERIFY(!page->is_busy());
        QVERIFY(!page->is_write_pending());
        QVERIFY(!page->is_reboot_pending());
        QVERIFY(page->module_number_label->text().isEmpty());
        QVERIFY(page->firmware_version_label->text().isEmpty());
        QVERIFY(page->password_edit->text().isEmpty());
        QVERIFY(page->read_password.isEmpty());
        QVERIFY(page->time_sync_check->isChecked()); // other inputs keep their values
        QCOMPARE(page->address_spin->value(), 16);
        page->data_recieved(hex("ef8a00")); // late reply: nothing pending
        QCOMPARE(sent->count(), 1);

        // The reconnected module is read, and not rebooted.
        read_in_full();
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLumoModulePage)
#include "test_lumo_module_page.moc"
