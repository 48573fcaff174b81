#pragma once

// The settings page on a slow line, through the main window against meter-sim (--keep-state,
// control `delay`): one group's write pressed again while it runs, pressed during a
// keep-alive, or with a read chosen while it runs. Each write goes out once, each answer is
// taken by its own request (the values shown are the trace's), the page's buttons are off
// while a request is out and back after it, no box blames the meter, and the status names the
// write and ends as the trace did.

#include "app/main_window.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "dlms/gurux_controller.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_time_correction.h"
#include "tests/app/identified_session.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>

namespace slow_line {

using Page = widget_meter_settings;

template <class T> T *named(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// One write of a group: what the user changes (a different value for every step), the button
// pressed, the trace lines the write leaves, in order, and what the group shows of it.
struct GroupWrite
{
    const char *row;
    int page;
    QString status_name;
    std::function<void(Page &, int step)> change;
    std::function<QAbstractButton *(Page &)> write_button;
    std::function<QAbstractButton *(Page &)> read_button; // none: the group has no "Считать"
    QStringList lines;
    std::function<QString(Page &)> shown; // none: a write that leaves nothing to read back
};

inline QAbstractButton *no_button(Page &)
{
    return nullptr;
}

enum Case { second_press, at_keep_alive, read_pressed };

// The rows of a table of writes, each in the three cases; the first row's own write on the
// issue's slow radio line of 4 s, everything else at 1 s.
inline void add_rows(const std::vector<GroupWrite> &writes)
{
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("delay");
    for (int i = 0; i < int(writes.size()); ++i) {
        const QByteArray row = writes[size_t(i)].row;
        QTest::newRow(row + ", pressed again") << i << int(second_press) << (i == 0 ? 4000 : 1000);
        QTest::newRow(row + ", at the keep-alive") << i << int(at_keep_alive) << 1000;
        QTest::newRow(row + ", read pressed") << i << int(read_pressed) << 1000;
    }
}

inline QByteArray answer_bytes(const QString &line)
{
    const int at = line.indexOf(QStringLiteral(" answer "));
    const int end = line.lastIndexOf(QStringLiteral(" -> "));
    return at < 0 ? QByteArray() : QByteArray::fromHex(line.mid(at + 8, end - at - 8).toLatin1());
}

inline uint32_t bytes_value(const QByteArray &a, int at, bool little_endian)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && at + 3 < a.size(); ++i)
        v = v << 8 | uint8_t(a.at(at + (little_endian ? 3 - i : i)));
    return v;
}

// The read of another group chosen while a write runs: the head of its trace line, the value
// the answer's bytes give, and the value the group shows.
struct OtherGroup
{
    int page;
    QString trace_head;
    std::function<QString(const QString &answer_line)> from_trace;
    std::function<QString(Page &)> shown;
};

inline OtherGroup other_group(int page)
{
    // The billing day reads one command; its own row reads the clock correction instead.
    if (page != Page::PAGE_BILLING_DAY)
        return {Page::PAGE_BILLING_DAY, QStringLiteral("tunnel ED 8F 00 04 answer"),
                [](const QString &l) { return QString::number(bytes_value(answer_bytes(l), 5, false)); },
                [](Page &p) { return QString::number(p.billing_day_page()->billing_offset()); }};
    return {Page::PAGE_TIME_CORRECTION, QStringLiteral("tunnel EF 0C answer"),
            [](const QString &l) { return QString::number(int32_t(bytes_value(answer_bytes(l), 2, true))); },
            [](Page &p) { return QString::number(p.time_correction_page()->correction()); }};
}

inline const QString keep_alive_line = QStringLiteral("GET 15 0.0.40.0.0.255 1");
inline const QString read_action_text = QStringLiteral("Считать данные со счетчика (CTRL+R)");

// The maker's 7.6 meter (or another fixture) at HIGH with the service password, its settings tab read.
struct SlowLine
{
    std::unique_ptr<IdentifiedSession> session;
    int step = 0;

    bool open(const char *fixture = "slow-line-7.6.fixture")
    {
        session = std::make_unique<IdentifiedSession>(fixture, QStringList{"--keep-state", "--control"}, 48);
        return session->ready && after_identification();
    }

    MainWindow &window() { return session->window(); }
    Page &page() { return session->page(); }

    // The service password that opens the radio page and the clock correction, short waits,
    // no keep-alive of the window's own (a case sends one), and the tab's first read.
    bool after_identification()
    {
        session->rig.panel().set_using_service_password(true);
        page().set_empty_answer_wait_ms(50);
        page().set_module_write_wait_ms(50);
        page().set_reboot_wait_ms(50);
        GuruxController *link = window().link();
        link->stop_keep_alive();
        link->set_keep_alive_interval(600000);
        link->start_keep_alive();
        return settings_tab_read(window());
    }

    bool set_delay(int ms) { return session->meter.meter.command(QStringLiteral("delay %1").arg(ms)); }

    // The group chosen and read; `again` reads it even when it is the current one.
    bool read_group(int page_index, bool again = false)
    {
        Page &p = page();
        const auto choose = [&](int index) {
            p.pages_list()->setCurrentRow(row_of(p, index));
            return wait_until([&] { return !p.is_busy(); }, read_timeout_ms) && exchange_ended(window());
        };
        if (p.pages_list()->currentItem()->data(Qt::UserRole).toInt() == page_index) {
            if (!again)
                return true;
            // The passwords group reads nothing: the way back reads the group.
            if (!choose(Page::PAGE_PASSWORDS))
                return false;
        }
        return choose(page_index);
    }

    // The trace lines from `from` on, without the window's keep-alives unless asked.
    QStringList trace_from(int from, bool keep_alives = false) const
    {
        QStringList out;
        const QStringList all = session->meter.trace();
        for (int i = from; i < all.size(); ++i)
            if (keep_alives || !all[i].startsWith(keep_alive_line))
                out << all[i];
        return out;
    }

    // The page is busy with the write: its buttons off, "Стоп" on, the status naming it.
    void expect_busy(QAbstractButton *write, QAbstractButton *read, const QString &name)
    {
        MainWindow &w = window();
        QVERIFY(page().is_busy());
        QVERIFY(page().is_write_running());
        QCOMPARE(page().running_write_name(), name);
        QVERIFY(!write->isEnabled());
        if (read)
            QVERIFY(!read->isEnabled());
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись: %1…").arg(name));
        QVERIFY(w.is_tabs_locked());
        QVERIFY(!window_action(w, read_action_text)->isEnabled());
        QVERIFY(window_action(w, QStringLiteral("Остановить чтение счетчика (CTRL+D)"))->isEnabled());
    }

    // Presses that must send nothing while the page is busy: the write again, the group's
    // read, the window's read button.
    void press_while_busy(QAbstractButton *write, QAbstractButton *read)
    {
        write->click();
        if (read)
            read->click();
        // Every other read and write button of the group shown is off too, and sends nothing.
        QWidget *shown = page().pages()->currentWidget();
        for (QPushButton *b : shown->findChildren<QPushButton *>()) {
            const QString text = b->text();
            if (!text.startsWith(QStringLiteral("Записать")) && !text.startsWith(QStringLiteral("Считать"))
                && text != QStringLiteral("Сбросить"))
                continue;
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            b->click();
        }
        QCOMPARE(press_tool_button(read_action_text), 1);
    }

    // The tool bar's button of the window's action, pressed as the user does (a disabled
    // action's trigger() would still fire); how many buttons there were.
    int press_tool_button(const QString &action_text)
    {
        QAction *action = window_action(window(), action_text);
        int pressed = 0;
        for (QToolButton *b : window().findChildren<QToolButton *>()) {
            if (b->defaultAction() == action) {
                b->click();
                ++pressed;
            }
        }
        return pressed;
    }

    // The window's keep-alive goes out now; the write is pressed before its answer can come.
    void press_at_keep_alive(QAbstractButton *write)
    {
        GuruxController *link = window().link();
        link->stop_keep_alive();
        link->start_keep_alive();
        link->alive_timer_timeout();
        QVERIFY(write->isEnabled());
        write->click();
    }

    // Presses the write in the case given and, while it runs, the presses that must send
    // nothing; with `other` chosen, its group is chosen while the write runs.
    void press_during(QAbstractButton *button, QAbstractButton *read, const QString &name, Case kind,
                      int before, int other_page)
    {
        if (kind == at_keep_alive)
            press_at_keep_alive(button);
        else
            button->click();
        expect_busy(button, read, name);
        press_while_busy(button, read);
        if (kind == read_pressed)
            page().pages_list()->setCurrentRow(row_of(page(), other_page));
        // With the request on the line, the same presses again.
        WAIT_VERIFY_WITH_TIMEOUT(!trace_from(before).isEmpty(), read_timeout_ms);
        if (page().is_busy())
            press_while_busy(button, read);
    }

    // The trace from `before` holds these lines, each once and taken, and nothing else; the
    // keep-alive went first when the press came at it.
    void expect_sent(int before, const QStringList &expected, Case kind)
    {
        const QStringList sent = trace_from(before);
        QVERIFY2(sent.size() == expected.size(), qPrintable(sent.join('\n')));
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(sent[i].contains(expected[i]) && sent[i].endsWith(QStringLiteral("-> 0"))
                         && !sent[i].contains(QStringLiteral("answer none")),
                     qPrintable(sent.join('\n')));
        if (kind == at_keep_alive) {
            const QStringList all = trace_from(before, true);
            QVERIFY2(!all.isEmpty() && all.first().startsWith(keep_alive_line), qPrintable(all.join('\n')));
        }
    }

    void run(const GroupWrite &g, Case kind, int delay)
    {
        MainWindow &w = window();
        Page &p = page();
        QVERIFY(set_delay(0));
        QVERIFY(read_group(g.page));
        g.change(p, ++step);
        QAbstractButton *button = g.write_button(p);
        QAbstractButton *read = g.read_button(p);
        QVERIFY(button->isEnabled());
        const QString shown_before = g.shown ? g.shown(p) : QString();
        session->rig.prompts.clear();
        QSignalSpy status(&p, &Page::signal_write_status);
        QVERIFY(set_delay(delay));
        const int before = session->meter.trace().size();
        const OtherGroup other = other_group(g.page);
        press_during(button, read, g.status_name, kind, before, other.page);
        if (QTest::currentTestFailed())
            return;

        // The write ends as the meter answered, once; a read chosen meanwhile follows it.
        WAIT_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !p.is_busy() && !w.is_tabs_locked(), read_timeout_ms);
        if (kind == read_pressed)
            WAIT_VERIFY_WITH_TIMEOUT(!session->meter.lines_with(other.trace_head, before).isEmpty()
                                         && !p.is_busy() && !w.is_tabs_locked()
                                         && w.state_text() == QStringLiteral("Готов"),
                                     read_timeout_ms);
        else
            WAIT_COMPARE(w.state_text(), QStringLiteral("Запись выполнена"));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись выполнена"));
        QCOMPARE(session->rig.prompts.messages(), QStringList());
        QVERIFY(!p.is_write_running());

        QStringList expected = g.lines;
        if (kind == read_pressed)
            expected << other.trace_head;
        expect_sent(before, expected, kind);
        if (QTest::currentTestFailed())
            return;
        if (kind == read_pressed)
            QCOMPARE(other.shown(p), other.from_trace(trace_from(before).last()));

        // Read again on a quick line, the group shows what the write left in the meter.
        QVERIFY(set_delay(0));
        QVERIFY(read_group(g.page, true));
        if (g.shown)
            QCOMPARE(g.shown(p), shown_before);
        QCOMPARE(session->rig.prompts.messages(), QStringList());
    }
};

// One window and one meter per fixture, for all the rows of a table that use it.
struct SlowLines
{
    std::map<QString, std::unique_ptr<SlowLine>> lines;

    // Opened at its first use; none when it does not open.
    SlowLine *line_for(const char *fixture)
    {
        std::unique_ptr<SlowLine> &line = lines[QLatin1String(fixture)];
        if (!line) {
            line = std::make_unique<SlowLine>();
            if (!line->open(fixture))
                line.reset();
        }
        return line.get();
    }
};

} // namespace slow_line
