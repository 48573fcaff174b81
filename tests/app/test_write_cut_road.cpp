// A settings write of several requests cut after a known answer, through the main window
// against meter-sim (the meter holds its answers from the request named on): by "Стоп", by
// the user's disconnect and by a lost line. One box says what the meter took, which request
// stayed unanswered on the line and what was never sent, as the trace has it, and names the
// true cause; the status says "Запись прервана"; nothing more of the write goes out.
// The window's close during a password change asks first: "Нет" lets the change end and shows
// its end, "Да" sends nothing more.

#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/password_change_dialog.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_change_passwords.h"
#include "tests/app/password_road.h"
#include "tests/app/slow_line_road.h"

#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace slow_line;

namespace {

// One write of several requests: what the user changes, the button, how many answers come
// before the meter holds the rest, and the box's lines of what the meter took, left
// unanswered and never got.
struct CutWrite
{
    const char *row;
    const char *fixture;
    int page;
    std::function<void(Page &)> change;
    const char *button;
    int answered;
    QStringList lines;
};

const std::vector<CutWrite> &cut_writes()
{
    using P = Page;
    // clang-format off
    static const std::vector<CutWrite> writes = {
        // Two DLMS writes, the maker's lock command on the line, its reboot never sent.
        {"RS-485 parameters, maker's 7.6", "settings-7.6.fixture", P::PAGE_SPODES_PARAMS,
         [](Page &p) {
             p.spodes_params_page()->set_speed(6);
             p.spodes_params_page()->set_address(300);
         },
         "btn_write", 2,
         {"ПУ принял: 0.1.22.0.0.255, атрибут 2, 0.1.22.0.0.255, атрибут 9.",
          "Без ответа ПУ осталась запись: команда %1; ПУ мог её принять.",
          "Не отправлено: перезагрузка ПУ."}},
        {"transformer ratios, foreign", "foreign.fixture", P::PAGE_PASSPORT,
         [](Page &p) {
             named<QSpinBox>(p.passport_page(), "spin_coeff_i")->setValue(2);
             named<QSpinBox>(p.passport_page(), "spin_coeff_u")->setValue(3);
         },
         "btn_write_coeffs", 1,
         {"ПУ принял: 1.0.0.4.2.255, атрибут 2.",
          "Без ответа ПУ осталась запись: 1.0.0.4.3.255, атрибут 2; ПУ мог её принять."}},
        // The module's settings taken, the state read after them cut: the write was whole.
        {"module settings, maker's 7.6", "slow-line-7.6.fixture", P::PAGE_MODULES, [](Page &) {},
         "btn_write", 2,
         {"ПУ принял: команда EF 48, команда EF 46."}},
    };
    // clang-format on
    return writes;
}

enum Cut { stop, user_disconnect, line_lost };

// "tunnel EF 2A 05 ..." of a trace line: the command's two code bytes, as the box names it.
QString command_code(const QString &line)
{
    const int at = line.indexOf(QStringLiteral("tunnel "));
    return at < 0 ? QString() : line.mid(at + 7, 5);
}

} // namespace

class TestWriteCutRoad : public QObject
{
    Q_OBJECT
    SlowLines lines;
    // The boxes show through the window opened last: one window at a time.
    SlowLine *line_for(const char *fixture)
    {
        if (!lines.lines.count(QLatin1String(fixture)))
            lines.lines.clear();
        return lines.line_for(fixture);
    }

private slots:
    void cleanupTestCase() { lines.lines.clear(); }

    void cut_write_says_what_the_meter_took_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("cut");
        for (int i = 0; i < int(cut_writes().size()); ++i) {
            const QByteArray row = cut_writes()[size_t(i)].row;
            QTest::newRow(row + ", stopped") << i << int(stop);
            QTest::newRow(row + ", user's disconnect") << i << int(user_disconnect);
            QTest::newRow(row + ", line lost") << i << int(line_lost);
        }
    }

    void cut_write_says_what_the_meter_took()
    {
        QFETCH(int, write);
        QFETCH(int, cut);
        const CutWrite &c = cut_writes()[size_t(write)];
        SlowLine *line = line_for(c.fixture);
        QVERIFY(line);
        Page &p = line->page();
        MainWindow &w = line->window();
        WindowRig &rig = line->session->rig;
        TcpMeter &meter = line->session->meter.meter;
        QVERIFY(meter.command(QStringLiteral("release")));
        QVERIFY(line->read_group(c.page, true));
        c.change(p);
        auto *button = named<QPushButton>(p.pages()->widget(c.page), c.button);
        QVERIFY(button->isEnabled());
        rig.prompts.clear();
        rig.notices.shown.clear();
        QSignalSpy status(&p, &Page::signal_write_status);
        QVERIFY(meter.command(QStringLiteral("fault hold@%1").arg(c.answered + 1)));
        const int before = line->session->meter.trace().size();
        button->click();
        const QString name = p.running_write_name();
        QVERIFY(!name.isEmpty());
        // The meter has taken the request after the answered ones; its answer stays back.
        wait_until([&] { return line->trace_from(before).size() == c.answered + 1; }, read_timeout_ms);
        QVERIFY2(line->trace_from(before).size() == c.answered + 1,
                 qPrintable(line->trace_from(before).join('\n')));
        const QStringList sent = line->trace_from(before);

        QString cause;
        if (cut == stop) {
            QCOMPARE(line->press_tool_button(QStringLiteral("Остановить чтение счетчика (CTRL+D)")), 1);
            cause = QStringLiteral("Запись (%1) остановлена.").arg(name);
        } else if (cut == user_disconnect) {
            rig.connect_button().click();
            cause = QStringLiteral("Запись (%1) прервана: соединение закрыто.").arg(name);
        } else {
            QVERIFY(meter.command(QStringLiteral("drop")));
            cause = QStringLiteral("Запись (%1) прервана: нет связи с ПУ.").arg(name);
        }
        const auto cut_boxes = [&] {
            QStringList texts;
            for (const ScriptedPrompt::Shown &shown : rig.prompts.shown)
                if (shown.title == QStringLiteral("Запись прервана"))
                    texts << shown.text;
            return texts;
        };
        WAIT_VERIFY_WITH_TIMEOUT(!cut_boxes().isEmpty() && !p.is_busy(), read_timeout_ms);
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись прервана"));
        QVERIFY(!p.is_write_running());
        if (cut == stop) {
            // A second stop, with nothing left to stop, keeps how the write ended.
            QCOMPARE(line->press_tool_button(QStringLiteral("Остановить чтение счетчика (CTRL+D)")), 1);
            QCoreApplication::processEvents();
            QCOMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        }

        // The box, as the trace has it: the maker's command on the line is the trace's last.
        QStringList expected{cause};
        const QString open = command_code(sent.last());
        for (const QString &l : c.lines)
            expected << (l.contains(QLatin1String("%1")) ? l.arg(open) : l);
        expected << QStringLiteral("Считайте группу, чтобы увидеть, что хранит ПУ.");
        const QStringList boxes = cut_boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().split(QLatin1Char('\n')), expected);
        for (int i = 0; i < c.answered; ++i)
            QVERIFY2(sent[i].startsWith(QStringLiteral("SET ")) && sent[i].endsWith(QStringLiteral("-> 0")),
                     qPrintable(sent[i]));
        // No other box blames the meter or the request.
        for (const ScriptedPrompt::Shown &shown_box : rig.prompts.shown)
            QVERIFY2(shown_box.title == QStringLiteral("Запись прервана"), qPrintable(shown_box.title));

        // Nothing more of the write goes out: the meter's held answer comes, then a new read
        // (over a new connection after a disconnect) asks only its own.
        QVERIFY(meter.command(QStringLiteral("release")));
        if (cut != stop) {
            QVERIFY(wait_until([&] { return !w.is_tabs_locked(); }, read_timeout_ms));
            rig.panel().hide();
            QVERIFY(identify(rig));
            QVERIFY(line->after_identification());
        }
        QVERIFY(line->read_group(c.page, true));
        // The writes sent before the cut, each as it went out, and the reboot, none again; a
        // read on the line after a whole write is the group read's own.
        const bool write_on_line = std::any_of(c.lines.begin(), c.lines.end(), [](const QString &l) {
            return l.startsWith(QStringLiteral("Без ответа"));
        });
        QStringList writes{QStringLiteral("tunnel DA 16 F9 B2")};
        for (const QString &l : sent.mid(0, write_on_line ? sent.size() : c.answered))
            writes
                << l.left(l.indexOf(QStringLiteral(" answer "))).left(l.lastIndexOf(QStringLiteral(" -> ")));
        const QStringList later = line->trace_from(before).mid(sent.size());
        QVERIFY(!later.isEmpty());
        for (const QString &l : later)
            for (const QString &again : writes)
                QVERIFY2(!l.contains(again), qPrintable(l));
    }

    void close_during_a_password_change_asks_first_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("Нет: the change ends and says so") << false;
        QTest::newRow("Да: nothing more is sent") << true;
    }

    void close_during_a_password_change_asks_first()
    {
        QFETCH(bool, agree);
        SlowLine line;
        QVERIFY(line.open("maker-7.6.fixture"));
        MainWindow &w = line.window();
        Page &p = line.page();
        WindowRig &rig = line.session->rig;
        QVERIFY(line.read_group(Page::PAGE_PASSWORDS));
        rig.notices.answer([](QDialog &d) { return fill_and_accept(d, "8765432187654321", high_password); });
        rig.prompts.clear();
        QSignalSpy status(&p, &Page::signal_write_status);
        // Long enough that the close comes before the write's answer also on a loaded machine.
        QVERIFY(line.set_delay(3000));
        const int before = line.session->meter.trace().size();
        named<QAbstractButton>(p.passwords_page(), "btn_high")->click();
        // The high password read to check the dialog's entry, then the new one written: it has
        // reached the meter, and its answer is on its way.
        const QString written = QStringLiteral("tunnel EF 23 **");
        WAIT_VERIFY_WITH_TIMEOUT(!line.session->meter.lines_with(written, before).isEmpty(), read_timeout_ms);
        rig.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
        const bool closed = w.close();
        QCOMPARE(closed, agree);
        QCOMPARE(rig.prompts.shown.size(), 1);
        QCOMPARE(rig.prompts.shown.first().title, QStringLiteral("Запись в счётчик"));
        QCOMPARE(rig.prompts.shown.first().text,
                 QStringLiteral("Идёт запись в счётчик (изменение пароля высокого уровня). "
                                "Прервать её и закрыть программу?"));
        if (!agree) {
            WAIT_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !w.is_tabs_locked(), read_timeout_ms);
            QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
            WAIT_COMPARE(w.state_text(), QStringLiteral("Запись выполнена"));
            QCOMPARE(rig.prompts.messages(), QStringList{QStringLiteral("Пароль высокого уровня изменен.")});
            QVERIFY(!p.is_busy());
        } else {
            // The window has closed the link: no answer can come, and nothing it held says more.
            QVERIFY(!w.connections()->is_connected());
            turn_events(500);
            QCOMPARE(rig.prompts.shown.size(), 1);
            QVERIFY(status.isEmpty());
        }
        const QStringList sent = line.trace_from(before);
        QCOMPARE(line.session->meter.lines_with(written, before).size(), 1);
        QVERIFY2(sent.size() == 2 && sent[0].contains(QStringLiteral("tunnel EF 23 answer")),
                 qPrintable(sent.join('\n')));
    }
};

QTEST_MAIN(TestWriteCutRoad)
#include "test_write_cut_road.moc"
