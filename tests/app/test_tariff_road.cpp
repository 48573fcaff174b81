// The tariff tab of the program against meter-sim over loopback TCP at the high-security
// client: DLMS at a 7.9 meter (read, open a file into the passive schedule, write, activate,
// read back) and the maker's packets through the tunnel at a 7.6 meter.

#include "connection/connection_choosers.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/widget_tarifs.h"
#include "tests/app/meter_road.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const char passive_file[] = R"({
    "active": {},
    "date_activity_passive": 1777638600,
    "passive": {
        "days": {"0": {"0": 0}, "1": {"0": 1, "1200": 0, "480": 2}},
        "seasons": {"1001": 0, "101": 1},
        "special_days": {"107": 1, "309": 0},
        "weeks": {"0": [1, 1, 1, 1, 1, 1, 1], "1": [0, 0, 0, 0, 0, 1, 1]}
    }
})";

QJsonObject read_json(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QPushButton *button(QWidget *page, const QString &text)
{
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The window at the high-security client over DLMS (OptimizeExchange off), identified.
bool connect_over_dlms(WindowRig &rig, int port)
{
    rig.store.set("settings_connection_params_to_meter/OptimizeExchange", false);
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", port, 48, "1234567812345678");
    return connect_and_read(rig);
}

struct TariffTab
{
    explicit TariffTab(WindowRig &rig) : rig(rig), w(*rig.window), page(w.findChild<widget_tarifs *>())
    {
        // The serial-number check is not repeated while its answer is on the way: a repeat's
        // late answer would reach the page as the answer to its first request.
        MainWindowWaits waits = w.waits();
        waits.serial_retry_ms = 0;
        w.set_waits(waits);
        for (QAction *a : w.findChildren<QAction *>())
            if (a->text() == QStringLiteral("Считать данные со счетчика (CTRL+R)"))
                read_action = a;
    }

    // Runs one operation of the page and waits until the page gives the tabs back.
    template <class Operation> bool run(Operation operation)
    {
        QSignalSpy tab(page, &widget_tarifs::signal_disable_tab_kn);
        operation();
        return wait_until(
            [&] {
                return !tab.isEmpty() && !tab.last().at(0).toBool() && !page->is_reading()
                       && !w.is_tabs_locked();
            },
            read_timeout_ms);
    }
    // Changing to the tab reconnects and reads it; so does the read action later.
    bool show()
    {
        return run([&] { w.meter_tabs().setCurrentIndex(4); });
    }
    bool read()
    {
        return run([&] { read_action->trigger(); });
    }
    bool click(const QString &text)
    {
        QPushButton *b = button(page, text);
        return b && b->isEnabled() && run([b] { b->click(); });
    }
    void open(const QString &path)
    {
        rig.prompts.answer_file_name(path);
        button(page, QStringLiteral("Открыть"))->click();
    }
    QJsonObject saved(const QString &path)
    {
        rig.prompts.answer_file_name(path);
        button(page, QStringLiteral("Сохранить"))->click();
        return read_json(path);
    }

    WindowRig &rig;
    MainWindow &w;
    widget_tarifs *page;
    QAction *read_action = nullptr;
};

} // namespace

class TestTariffRoad : public QObject
{
    Q_OBJECT
private slots:
    void dlms_schedule_written_and_activated()
    {
        QTemporaryDir dir;
        TcpMeter meter("maker-7.9.fixture", {"--trace", dir.filePath("trace.txt")});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.page);

        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.shown.size(), 0);
        const QJsonObject first = tab.saved(dir.filePath("first.json"));
        QCOMPARE(rig.prompts.messages(), QStringList());
        QCOMPARE(first.value("active").toObject().value("days").toObject().size(), 2);
        QCOMPARE(first.value("active").toObject().value("seasons").toObject().size(), 2);
        QCOMPARE(first.value("passive").toObject().value("days").toObject().size(), 1);
        QVERIFY(button(tab.page, "Активировать пассивное ТР")->isVisible());

        // The passive schedule from a file, written, activated and read back.
        QVERIFY(write_file(dir.filePath("passive.json"), passive_file));
        tab.open(dir.filePath("passive.json"));
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        WAIT_COMPARE(rig.window->state_text(), QStringLiteral("Запись выполнена"));
        rig.prompts.answer_question(QMessageBox::Yes);
        QVERIFY(tab.click("Активировать пассивное ТР"));
        QVERIFY(tab.read());
        save_shot(rig.window->meter_tabs(), "tariffs-7.9.png");
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 0);

        const QJsonObject expected = QJsonDocument::fromJson(passive_file).object();
        const QJsonObject after = tab.saved(dir.filePath("after.json"));
        QCOMPARE(after.value("passive"), expected.value("passive"));
        QCOMPARE(after.value("date_activity_passive"), expected.value("date_activity_passive"));
        // The activation copied the calendar; the active special days are a table of their own.
        QJsonObject active = after.value("active").toObject();
        QJsonObject passive = expected.value("passive").toObject();
        active.remove("special_days");
        passive.remove("special_days");
        QCOMPARE(active, passive);
        QFile trace(dir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QVERIFY(trace.readAll().contains("ACTION 20 0.0.13.0.0.255 1"));
    }

    // Meter A with a calendar, then meter B with an empty one in the same window: the editors
    // show B's empty calendar, nothing of A's.
    void empty_calendar_after_a_full_one()
    {
        TcpMeter a("maker-7.9.fixture");
        TcpMeter b("tariffs-empty-7.9.fixture");
        QVERIFY(a.port > 0 && b.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, a.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.show());
        QTemporaryDir dir;
        const QJsonObject first = tab.saved(dir.filePath("a.json"));
        QCOMPARE(first.value("active").toObject().value("seasons").toObject().size(), 2);

        MainWindow &w = *rig.window;
        QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
        w.slot_action_disconnect();
        const QList<RadioBtn_TCP *> choosers = rig.panel().findChildren<RadioBtn_TCP *>();
        QVERIFY(!choosers.isEmpty());
        for (RadioBtn_TCP *tcp : choosers)
            tcp->set_port(quint16(b.port));
        // The connection controller sends the link's end back queued and the window passes it on
        // once more; the controller's answer to that is the last hop. A connect before it would
        // be closed by it.
        WAIT_COMPARE(disconnects.count(), 2);
        QCoreApplication::sendPostedEvents();
        WAIT_VERIFY(rig.connect_button().isEnabled() && !w.is_tabs_locked()
                    && !rig.connect_button().isChecked());
        rig.connect_button().click();
        QVERIFY2(wait_until(
                     [&] {
                         return w.state_text() == QStringLiteral("Готов")
                                && !w.identification_reader()->transmitt();
                     },
                     read_timeout_ms),
                 qPrintable(w.state_text()));
        QVERIFY(w.meter_tabs().currentIndex() == 4 ? tab.read() : tab.show());
        for (TariffViewerWgt *editor : {tab.page->active_editor(), tab.page->passive_editor()}) {
            QCOMPARE(editor->calendar().season_count(), 0);
            QCOMPARE(editor->season_tabs()->count(), 0);
        }
        const QJsonObject second = tab.saved(dir.filePath("b.json"));
        QCOMPARE(second.value("active").toObject(), QJsonObject());
        QCOMPARE(second.value("passive").toObject(), QJsonObject());
    }

    // A write the meter refuses (its result code) ends with the box, the page idle, the tabs
    // and the activation controls back, and the status line not claiming success.
    void refused_write_shows_its_message_and_unlocks()
    {
        QTemporaryDir dir;
        TcpMeter meter("maker-7.9.fixture", {"--trace", dir.filePath("trace.txt"), "--control"});
        QVERIFY(meter.port > 0);
        WindowRig rig;
        QVERIFY2(connect_over_dlms(rig, meter.port), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);
        QVERIFY(tab.show());
        QVERIFY(write_file(dir.filePath("passive.json"), passive_file));
        tab.open(dir.filePath("passive.json"));
        QVERIFY(meter.command("error set:0.0.13.0.0.255:9:3"));
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 1);
        QVERIFY(!tab.page->is_reading());
        QVERIFY(!rig.window->is_tabs_locked());
        QVERIFY(tab.page->not_activate_box()->isEnabled());
        QVERIFY(tab.page->write_button()->isEnabled());
        QVERIFY(rig.window->state_text() != QStringLiteral("Запись выполнена"));
        QFile trace(dir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        // Nothing after the refused table: not the other tables, not the activation date.
        const QByteArray lines = trace.readAll();
        QVERIFY2(lines.contains("SET 20 0.0.13.0.0.255 9"), lines.constData());
        QVERIFY2(!lines.contains("SET 20 0.0.13.0.0.255 10"), lines.constData());
    }

    void maker_packets_through_the_tunnel()
    {
        QTemporaryDir dir;
        TcpMeter meter("maker-7.6.fixture", {"--trace", dir.filePath("trace.txt")});
        QVERIFY(meter.port > 0);
        WindowRig rig; // OptimizeExchange on, as by default
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 48, "1234567812345678");
        QVERIFY2(connect_and_read(rig), qPrintable(rig.window->state_text()));
        TariffTab tab(rig);

        QVERIFY(tab.show());
        QCOMPARE(rig.prompts.shown.size(), 0);
        const QJsonObject first = tab.saved(dir.filePath("first.json"));
        QCOMPARE(first.value("active").toObject(),
                 QJsonDocument::fromJson(R"({"days": {"0": {"1380": 1, "420": 0}}, "seasons": {"101": 0},
                     "special_days": {"107": 0}, "weeks": {"0": [0, 0, 0, 0, 0, 0, 0]}})")
                     .object());

        // Both schedules from a file: the passive one into both editors, then written as packets.
        QJsonObject both = QJsonDocument::fromJson(passive_file).object();
        both.insert("active", both.value("passive"));
        QVERIFY(write_file(dir.filePath("both.json"), QJsonDocument(both).toJson()));
        tab.open(dir.filePath("both.json"));
        QVERIFY(tab.click("Записать тарифное расписание в счётчик"));
        QVERIFY(tab.read());
        QCOMPARE(rig.prompts.count(ScriptedPrompt::Kind::Message), 0);
        const QJsonObject after = tab.saved(dir.filePath("after.json"));
        QCOMPARE(after.value("active"), both.value("passive"));
        QCOMPARE(after.value("passive"), both.value("passive"));
        QFile trace(dir.filePath("trace.txt"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray lines = trace.readAll();
        QVERIFY2(lines.contains("tunnel 51 ") && lines.contains("tunnel 52 "), lines.constData());
    }
};

QTEST_MAIN(TestTariffRoad)
#include "test_tariff_road.moc"
