// A write of several requests through the window, against meter-sim over loopback TCP at the
// high-security client with a slow line: the tariff write shows itself to its end and cannot be
// started twice, a lost link's cut is said once, one stopped or cut by the user's disconnect
// says what the meter took, the window asks before it closes on a tariff or a settings write,
// and the season dialog's box closes with its own button.

#include "common/dialog_runner.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "dlms/gurux_controller.h"
#include "pages/settings/spodes_params_settings.h"
#include "tariffs/season_dialogs.h"
#include "tariffs/tariff_viewer_wgt.h"
#include "tariffs/validation_dialogs.h"
#include "tariffs/widget_tarifs.h"
#include "tests/app/identified_session.h"
#include "tests/support/real_boxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

const char read_text[] = "Считать данные со счетчика (CTRL+R)";
// The passive calendar of meter-sim's standard meter, as the page writes it: the date first.
const QStringList whole_write{"20 0.0.13.0.0.255 10 -> 0", "20 0.0.13.0.0.255 9 -> 0",
                              "20 0.0.13.0.0.255 8 -> 0", "20 0.0.13.0.0.255 7 -> 0"};

widget_tarifs &tariff_page(MainWindow &w)
{
    return *w.findChild<widget_tarifs *>();
}

// Opens the tariff tab, whose change reads it, and waits for the read to end.
bool read_tariff_tab(MainWindow &w)
{
    widget_tarifs &page = tariff_page(w);
    QSignalSpy tab(&page, &widget_tarifs::signal_disable_tab_kn);
    w.meter_tabs().setCurrentIndex(TAB_TARIFFS);
    return wait_until(
        [&] {
            return !tab.isEmpty() && !tab.last().at(0).toBool() && !page.is_reading() && !w.is_tabs_locked()
                   && page.write_button()->isEnabled();
        },
        read_timeout_ms);
}

// The SETs the meter took from line `from` of its trace on, as "CLASS LN INDEX -> RESULT".
QStringList sets_from(const TracedMeter &meter, int from)
{
    QStringList sets;
    for (const QString &line : meter.lines_with(QStringLiteral("SET "), from)) {
        const QStringList words = line.split(' ');
        sets << words.mid(1, 3).join(' ') + QStringLiteral(" -> ") + words.last();
    }
    return sets;
}

// The fixed dialogs run for real while it lives.
struct RealDialogs
{
    DialogRunner *previous = set_dialog_runner(nullptr);
    ~RealDialogs() { set_dialog_runner(previous); }
};

} // namespace

class TestTariffWriteRoad : public QObject
{
    Q_OBJECT
private slots:
    // At every answer the status names the element still to come and the write, activation,
    // open and read buttons are off; a second press sends nothing more; the meter's missing
    // special-days table gets no write; "Запись выполнена" comes once, after the last answer.
    void write_shows_itself_to_its_end()
    {
        IdentifiedSession s("standard.fixture", {"--control"}, 48);
        QVERIFY(s.ready);
        MainWindow &w = s.window();
        widget_tarifs &page = tariff_page(w);
        QVERIFY(read_tariff_tab(w));
        QAction *read = window_action(w, read_text);
        QVERIFY(read && read->isEnabled());
        QVERIFY(s.meter.meter.command("delay 400"));

        QPushButton *open = nullptr;
        for (QPushButton *b : page.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Открыть"))
                open = b;
        QVERIFY(open && open->isEnabled());

        int answered = 0;
        QStringList seen, ends;
        // Direct, so it runs as each answer arrives, before the page hears of it.
        const QMetaObject::Connection look = connect(w.link(), &GuruxController::set_request_done, this, [&] {
            ++answered;
            seen << QStringLiteral("%1 | %2%3%4%5")
                        .arg(w.state_text())
                        .arg(int(page.write_button()->isEnabled()))
                        .arg(int(page.activation_button()->isEnabled()))
                        .arg(int(open->isEnabled()))
                        .arg(int(read->isEnabled()));
        });
        // Every way a page says how a write ended, with the answers the link had given by then.
        const auto note
            = [&](const QString &text) { ends << QStringLiteral("%1 %2").arg(answered).arg(text); };
        connect(&page, &widget_tarifs::signal_write_status, this, note);
        connect(w.settings_page(), &widget_meter_settings::signal_write_status, this, note);
        s.rig.prompts.clear();
        const int from = s.meter.trace().size();

        page.write_button()->click();
        QVERIFY(!page.write_button()->isEnabled());
        page.write_to_meter(); // a second press while the first element is out
        QVERIFY(wait_until([&] { return !ends.isEmpty() && !page.is_write_running(); }, read_timeout_ms));
        disconnect(look);

        QCOMPARE(sets_from(s.meter, from), whole_write);
        const QString running = QStringLiteral("Запись тарифного расписания: %1… | 0000");
        QCOMPARE(seen, (QStringList{running.arg("дата активации пассивного календаря"),
                                    running.arg("суточные профили (пассивное ТР)"),
                                    running.arg("недельные профили (пассивное ТР)"),
                                    running.arg("сезонные профили (пассивное ТР)")}));
        QCOMPARE(ends, QStringList{"4 Запись выполнена"});
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись выполнена"));
        WAIT_VERIFY(read->isEnabled() && !w.is_tabs_locked());
        QVERIFY(page.write_button()->isEnabled());
        // The read has said that the special-days tables are missing; the write says nothing.
        QCOMPARE(s.rig.prompts.messages(), QStringList());
    }

    void cut_write_is_said_once_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("line dropped") << false;
        QTest::newRow("server killed") << true;
    }
    // The link goes while the day profiles wait for their answer: the cut is said once, with
    // real boxes (each runs its own event loop, where the link's other end arrives), and the
    // page and the tabs are free again.
    void cut_write_is_said_once()
    {
        QFETCH(bool, kill);
        IdentifiedSession s("standard.fixture", {"--control"}, 48);
        QVERIFY(s.ready);
        MainWindow &w = s.window();
        widget_tarifs &page = tariff_page(w);
        QVERIFY(read_tariff_tab(w));
        QVERIFY(s.meter.meter.command("delay 600"));
        QSignalSpy answers(w.link(), &GuruxController::set_request_done);
        QSignalSpy ends(&w, &MainWindow::signal_disconnect);
        RealBoxes boxes(30);
        page.write_button()->click();
        QVERIFY(wait_until([&] { return !answers.isEmpty(); }, read_timeout_ms));
        if (kill)
            s.meter.meter.process.kill();
        else
            QVERIFY(s.meter.meter.command("drop"));
        // Both ends of the link reach the page (the window passes the controller's end on
        // once more); the boxes they lead to are closed (the connection panel comes back).
        QVERIFY(wait_until(
            [&] {
                QCoreApplication::sendPostedEvents();
                return ends.count() >= 2 && !qobject_cast<QMessageBox *>(QApplication::activeModalWidget())
                       && !page.is_write_running() && !w.is_tabs_locked();
            },
            read_timeout_ms));
        QCoreApplication::sendPostedEvents(); // the page's answer to the last end
        QCOMPARE(boxes.closed.filter(QStringLiteral("Запись тарифного расписания прервана")).size(), 1);
        QCOMPARE(boxes.closed.filter(QStringLiteral("прервана: нет связи с ПУ.")).size(), 1);
        QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    }

    void write_cut_by_the_user_says_what_the_meter_took_data()
    {
        QTest::addColumn<bool>("stop"); // else the user's disconnect
        QTest::addColumn<QString>("cause");
        QTest::newRow("Стоп") << true << "Запись тарифного расписания остановлена.";
        QTest::newRow("the user's disconnect")
            << false << "Запись тарифного расписания прервана: соединение отключено пользователем.";
    }
    // The user stops the write, or ends the link, while the day profiles wait for their answer:
    // the status says it was cut, and one box says who cut it, what the meter took, what it may
    // have taken and what was never sent, as a lost link's does; the meter takes the date and
    // the day profiles on the line and nothing after them. After a stop the write, pressed again
    // at once, goes whole.
    void write_cut_by_the_user_says_what_the_meter_took()
    {
        QFETCH(bool, stop);
        QFETCH(QString, cause);
        IdentifiedSession s("standard.fixture", {"--control"}, 48);
        QVERIFY(s.ready);
        MainWindow &w = s.window();
        widget_tarifs &page = tariff_page(w);
        QVERIFY(read_tariff_tab(w));
        QAction *stop_action = window_action(w, "Остановить чтение счетчика (CTRL+D)");
        QVERIFY(stop_action);
        QVERIFY(s.meter.meter.command("delay 500"));
        QSignalSpy running(&page, &widget_tarifs::signal_write_running);
        QSignalSpy status(&page, &widget_tarifs::signal_write_status);
        QSignalSpy ends(&w, &MainWindow::signal_disconnect);
        s.rig.prompts.clear();
        const int from = s.meter.trace().size();
        page.write_button()->click();
        QVERIFY(wait_until(
            [&] {
                return !running.isEmpty()
                       && running.last().first().toString().contains(QStringLiteral("суточные профили"));
            },
            read_timeout_ms));
        QCoreApplication::sendPostedEvents(); // the day profiles reach the link
        if (stop) {
            QVERIFY(stop_action->isEnabled());
            stop_action->trigger();
        } else {
            s.rig.connect_button().click();
            QVERIFY(wait_until([&] { return !ends.isEmpty() && !page.is_write_running(); }, read_timeout_ms));
        }
        QVERIFY(wait_until([&] { return !s.rig.prompts.shown.isEmpty(); }, read_timeout_ms));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().first().toString(), QStringLiteral("Запись прервана"));
        QCOMPARE(s.rig.prompts.shown.first().title, QStringLiteral("Запись тарифного расписания прервана"));
        QCOMPARE(s.rig.prompts.messages(),
                 QStringList{cause + "\n"
                             + "ПУ принял: дата активации пассивного календаря.\n"
                               "Без ответа ПУ осталась запись: суточные профили (пассивное ТР); ПУ мог её "
                               "принять.\n"
                               "Не записано: недельные профили (пассивное ТР), сезонные профили (пассивное "
                               "ТР).\n"
                               "ПУ может хранить часть записанного. Считайте тарифное расписание, чтобы "
                               "увидеть, что в нём."});
        WAIT_COMPARE(w.state_text(), QStringLiteral("Запись прервана"));
        if (!stop) {
            QVERIFY(!w.connections()->is_connected());
            for (const QString &set : sets_from(s.meter, from))
                QVERIFY2(whole_write.mid(0, 2).contains(set), qPrintable(set));
            QCOMPARE(ends.size(), 1);
            QCOMPARE(s.rig.prompts.messages().size(), 1);
            return;
        }
        QVERIFY(wait_until([&] { return sets_from(s.meter, from).size() >= 2; }, read_timeout_ms));
        QCOMPARE(sets_from(s.meter, from), whole_write.mid(0, 2));

        WAIT_VERIFY(page.write_button()->isEnabled() && !w.is_tabs_locked());
        status.clear();
        s.rig.prompts.clear();
        const int again = s.meter.trace().size();
        page.write_button()->click();
        QVERIFY(wait_until([&] { return !status.isEmpty() && !page.is_write_running(); }, read_timeout_ms));
        QCOMPARE(status.last().first().toString(), QStringLiteral("Запись выполнена"));
        QCOMPARE(sets_from(s.meter, again), whole_write);
        QCOMPARE(s.rig.prompts.messages(), QStringList());
    }

    void close_during_a_write_asks_first_data()
    {
        QTest::addColumn<bool>("tariffs"); // else the settings page's RS-485 write with its reboot
        QTest::addColumn<bool>("agree");
        QTest::newRow("tariff write, Нет") << true << false;
        QTest::newRow("tariff write, Да") << true << true;
        QTest::newRow("RS-485 write, Нет") << false << false;
        QTest::newRow("RS-485 write, Да") << false << true;
    }
    // The window closed while the first element's answer is in: it asks. "Нет" leaves the
    // write running to its end, every element in the meter; "Да" closes at once, the write
    // ended as cut without a box, the rest never sent.
    void close_during_a_write_asks_first()
    {
        QFETCH(bool, tariffs);
        QFETCH(bool, agree);
        IdentifiedSession s(tariffs ? "standard.fixture" : "settings-7.6.fixture", {"--control"}, 48);
        QVERIFY(s.ready);
        MainWindow &w = s.window();
        widget_meter_settings &settings = s.page();
        SPODES_Params_Settings *params = settings.spodes_params_page();
        if (tariffs) {
            QVERIFY(read_tariff_tab(w));
        } else {
            // Right after connecting, the maker's meter reads the chosen group with the tab.
            settings.pages_list()->setCurrentRow(row_of(settings, widget_meter_settings::PAGE_SPODES_PARAMS));
            QVERIFY(settings_tab_read(w));
            QCOMPARE(params->speed(), 5);
            params->set_speed(6);
            params->set_address(300);
            settings.set_reboot_wait_ms(100);
        }
        QVERIFY(s.meter.meter.command("delay 500"));
        QSignalSpy answers(w.link(), &GuruxController::set_request_done);
        QSignalSpy tariff_status(&tariff_page(w), &widget_tarifs::signal_write_status);
        QSignalSpy settings_status(&settings, &widget_meter_settings::signal_write_status);
        QSignalSpy ends(&w, &MainWindow::signal_disconnect);
        const int from = s.meter.trace().size();
        if (tariffs)
            tariff_page(w).write_button()->click();
        else
            params->findChild<QPushButton *>("btn_write")->click();
        QVERIFY(wait_until([&] { return !answers.isEmpty(); }, read_timeout_ms));

        s.rig.prompts.clear();
        s.rig.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(w.close(), agree);
        QCOMPARE(s.rig.prompts.count(ScriptedPrompt::Kind::Question), 1);
        QCOMPARE(s.rig.prompts.shown.first().title, QStringLiteral("Запись в счётчик"));
        QCOMPARE(s.rig.prompts.shown.first().text,
                 QStringLiteral("Идёт запись в счётчик (%1). Прервать её и закрыть программу?")
                     .arg(tariffs ? "тарифное расписание" : "Параметры СПОДЭС"));
        QSignalSpy &status = tariffs ? tariff_status : settings_status;
        if (!agree) {
            if (tariffs) {
                QVERIFY(wait_until([&] { return !status.isEmpty(); }, read_timeout_ms));
                QCOMPARE(status.last().first().toString(), QStringLiteral("Запись выполнена"));
                QCOMPARE(sets_from(s.meter, from), whole_write);
            } else {
                // The write ends with the reboot, which brings the connection panel back.
                WAIT_VERIFY_WITH_TIMEOUT(s.rig.panel().isVisible(), read_timeout_ms);
                QCOMPARE(sets_from(s.meter, from).size(), 4);
                QCOMPARE(s.meter.lines_with("tunnel DA 16 F9 B2", from).size(), 1);
            }
            QCOMPARE(s.rig.prompts.count(ScriptedPrompt::Kind::Question), 1);
            return;
        }
        QVERIFY(!tariff_page(w).is_write_running() && !settings.is_write_running());
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().first().toString(), QStringLiteral("Запись прервана"));
        QVERIFY(wait_until([&] { return !ends.isEmpty(); }, read_timeout_ms));
        QCoreApplication::sendPostedEvents();
        // The element in flight at the close may have reached the meter; nothing after it did.
        const QStringList sets = sets_from(s.meter, from);
        QVERIFY2(sets.size() <= 2, qPrintable(sets.join('\n')));
        QVERIFY(s.meter.lines_with("tunnel", from).isEmpty());
        QCOMPARE(s.rig.prompts.messages(), QStringList());
    }

    // Tariff tab, "Добавить новый сезонный недельный профиль", seven days and a start date the
    // passive calendar has already: the box "Введенная дата уже существует…" closes at the first
    // click on its "Ок", and no season is added.
    void duplicate_season_date_box_closes_with_its_button()
    {
        IdentifiedSession s("standard.fixture", {"--control"}, 48);
        QVERIFY(s.ready);
        QVERIFY(s.meter.meter.command("set 20 0.0.13.0.0.255 7 [{oct:01 oct:FFFF0101FFFFFFFFFF800000 oct:01} "
                                      "{oct:02 oct:FFFF031FFFFFFFFFFF800000 oct:01}]"));
        MainWindow &w = s.window();
        widget_tarifs &page = tariff_page(w);
        QVERIFY(read_tariff_tab(w));
        // The passive calendar: the active one of this meter is only shown.
        page.tab_widget()->setCurrentIndex(1);
        TariffViewerWgt &passive = *page.passive_editor();
        QCOMPARE(passive.season_tabs()->count(), 2);
        QCOMPARE(passive.season_tabs()->tabText(1), QStringLiteral("31.03"));

        const RealDialogs real;
        int filled = 0, clicks = 0;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *season = qobject_cast<Dialog_insert_date_season *>(modal)) {
                if (filled++)
                    return season->reject(); // opened again: the box did not end the run
                for (QLineEdit *field : season->form()->day_fields())
                    QTest::keyClicks(field, QStringLiteral("1"));
                season->form()->calendarWidget->setSelectedDate(QDate(2026, 3, 31));
                QTest::mouseClick(season->form()->btnChoose, Qt::LeftButton);
            } else if (auto *box = qobject_cast<Dialog_err_date_spec *>(modal)) {
                if (++clicks > 3)
                    return box->reject(); // the button does not close it: the title bar would
                QTest::mouseClick(box->button, Qt::LeftButton);
            }
        });
        driver.start(10);
        QPushButton *append = nullptr;
        for (QPushButton *b : page.editing_buttons())
            if (b->text() == QStringLiteral("Добавить новый\nсезонный недельный профиль"))
                append = b;
        QVERIFY(append && append->isEnabled());
        append->click(); // returns once its dialogs have ended
        driver.stop();
        QCOMPARE(filled, 1);
        QCOMPARE(clicks, 1);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(passive.season_tabs()->count(), 2);
    }
};

QTEST_MAIN(TestTariffWriteRoad)
#include "test_tariff_write_road.moc"
