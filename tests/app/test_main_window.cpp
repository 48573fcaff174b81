// The main window without a meter: its frame at start, the wiring table, the order in which one
// answer of the link reaches its receivers, the tab lock, stop, disconnect, the serial-number
// check's arming, password notices, closing while connected and the serial-port watcher.

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/settings_wgt.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "connection/serial_port_watcher.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "dlms/meter_password_controller.h"
#include "pages/info/widget_info.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/widget_log.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/support/fakes/scripted_connector.h"
#include "tests/support/pty_pair.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

namespace {
// Records the receivers of queued calls, in delivery order.
class QueuedCallSpy : public QObject
{
public:
    QueuedCallSpy() { qApp->installEventFilter(this); }
    ~QueuedCallSpy() override { qApp->removeEventFilter(this); }
    QStringList receivers;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Qt's own classes, and the calls Qt's item views post to themselves, are not receivers.
        if (e->type() == QEvent::MetaCall && o->metaObject()->className()[0] != 'Q'
            && !o->inherits("QAbstractItemView"))
            receivers << QString::fromLatin1(o->metaObject()->className());
        return false;
    }
};

// Without a meter the link refuses every request as an undefined object: the tests that
// answer for the meter keep the reader's requests from it.
void unlink_reader(MainWindow &w)
{
    QObject::disconnect(w.identification_reader(), nullptr, w.link(), nullptr);
}

int index_of(const std::vector<WiringRow> &rows, const char *id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (qstrcmp(rows[i].id, id) == 0)
            return int(i);
    return -1;
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void frame_at_start();
    void settings_page_interval_reaches_the_profile_page();
    void executable_name_data();
    void executable_name();
    void wiring_table_is_in_order();
    void one_answer_reaches_its_receivers_in_order();
    void stored_optimisation_reaches_its_receivers();
    void tab_lock_data();
    void tab_lock();
    void locks_do_not_nest();
    void radio_module_tabs_lock_alone();
    void serial_check_takes_only_its_own_answer();
    void serial_check_compares_the_serial_as_read_data();
    void serial_check_compares_the_serial_as_read();
    void serial_check_passes_without_a_serial_number_data();
    void serial_check_passes_without_a_serial_number();
    void serial_check_ends_after_its_tries();
    void stop_abandons_the_serial_check();
    void tab_change_reconnects_except_profiles_and_journals();
    void disconnect_resets_the_window();
    void password_errors_data();
    void password_errors();
    void progress_is_clamped();
    void second_close_while_closing_is_ignored();
    void port_lists_follow_the_ports();
};

void TestMainWindow::frame_at_start()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QCOMPARE(w.minimumSize(), QSize(450, 450));

    struct Expected
    {
        const char *text;
        const char *shortcut;
        bool icon;
        bool enabled;
    };
    const Expected actions[] = {
        {"Выход", "Ctrl+X", false, true},
        {"О программе", "", false, true},
        {"Подключить/отключить устройство (CTRL+O)", "Ctrl+O", true, true},
        {"Проверить обновления", "", false, true},
        {"Остановить чтение счетчика (CTRL+D)", "Ctrl+D", true, true},
        {"Считать данные со счетчика (CTRL+R)", "Ctrl+R", true, false},
        {"Авторизоваться на сервере (CTRL+W)", "Ctrl+W", true, true},
        {"Настройки", "", false, true},
    };
    for (const Expected &e : actions) {
        QAction *a = window_action(w, QString::fromUtf8(e.text));
        QVERIFY2(a, e.text);
        QCOMPARE(a->shortcut().toString(), QString::fromLatin1(e.shortcut));
        QCOMPARE(!a->icon().isNull(), e.icon);
        QCOMPARE(a->isEnabled(), e.enabled);
    }
    // Menus: "Файл", the settings entry itself, "Справка".
    const QList<QAction *> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("Файл"));
    QCOMPARE(bar[0]->menu()->actions().size(), 1);
    QCOMPARE(bar[1]->text(), QStringLiteral("Настройки"));
    QVERIFY(!bar[1]->menu());
    QCOMPARE(bar[2]->text(), QStringLiteral("Справка"));
    QCOMPARE(bar[2]->menu()->actions().size(), 2);
    // Tool bar: authorize | connect stop | read, hint.
    auto *tools = w.findChild<QToolBar *>("tool_bar");
    QVERIFY(!tools->isMovable() && !tools->isFloatable());
    QStringList order;
    for (QAction *a : tools->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->text().left(5));
    QCOMPARE(order, QStringList({"Автор", "|", "Подкл", "Остан", "|", "Счита", ""}));
    QCOMPARE(w.user_text(), QStringLiteral("Пользователь не авторизован"));
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    QCOMPARE(w.progress(), 0);

    // Pages: the stack shows the empty page; the meter tabs are disabled, tab 0 current.
    QCOMPARE(w.pages()->count(), 6);
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(w.pages()->widget(1), &w.meter_tabs());
    QVERIFY(!w.meter_tabs().isEnabled());
    QCOMPARE(w.meter_tabs().currentIndex(), 0);
    const QStringList titles
        = {"Информация",          "Настройки", "Мгновенные показания 3ф", "Мгновенные показания 1ф",
           "Тарифное расписание", "Профили",   "Журналы событий",         "Обновление ПО счетчика"};
    QCOMPARE(w.meter_tabs().count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(w.meter_tabs().tabText(i), titles[i]);
    QCOMPARE(w.meter_tabs().widget(0), w.info_page());
    QCOMPARE(w.meter_tabs().font().pointSize(), 10);
    auto *zul = qobject_cast<QTabWidget *>(w.pages()->widget(4));
    QCOMPARE(zul->tabText(1), QStringLiteral("Обновление прошивки ЗУЛ-1"));
    auto *lumo = qobject_cast<QTabWidget *>(w.pages()->widget(5));
    QCOMPARE(lumo->tabText(1), QStringLiteral("Обновление MC Lumo"));
    QCOMPARE(w.answer_timeout(), 9000);
    QVERIFY(rig.panel().isVisible());

    w.resize(1200, 800);
    w.show();
    save_shot(w, "main-window-start.png");
    w.main_tab_connector_connection_tab_changed(0); // what the panel's connect asks for
    QCOMPARE(w.pages()->currentWidget(), &w.meter_tabs());
    save_shot(w, "main-window-tabs.png");
    save_shot(rig.panel(), "connection-panel.png");

    // The exit action closes the window.
    QAction *exit = window_action(w, "Выход");
    QCOMPARE(exit->shortcutContext(), Qt::WindowShortcut);
    exit->trigger();
    QVERIFY(!w.isVisible());
}

void TestMainWindow::executable_name_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("exe") << "/opt/c/tool.exe"
                         << "tool.exe";
    QTest::newRow("two dots") << "/opt/c/tool.v2.exe"
                              << "tool.v2.exe";
    QTest::newRow("no suffix, as here") << "/usr/bin/configurator"
                                        << "configurator";
}

void TestMainWindow::executable_name()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(MainWindow::executable_name(path)), name);
}

void TestMainWindow::wiring_table_is_in_order()
{
    const std::vector<WiringRow> &rows = main_window_wiring();
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("W%1").arg(i);
    for (int i = 1; i <= 13; ++i)
        expected << QStringLiteral("P%1").arg(i);
    for (int i = 1; i <= 87; ++i)
        expected << QStringLiteral("I%1").arg(i);
    for (int i = 13; i <= 234; ++i)
        expected << QStringLiteral("W%1").arg(i);
    QStringList ids;
    const QRegularExpression what(QStringLiteral("^\\w+\\.\\w+ > \\w+\\.\\w+$"));
    for (const WiringRow &r : rows) {
        ids << QString::fromLatin1(r.id);
        QVERIFY2(what.match(QString::fromLatin1(r.what)).hasMatch(), r.what);
    }
    QCOMPARE(ids, expected);

    // Every row connects its two ends in a real window.
    {
        WindowRig rig;
        MainWindow &w = rig.open();
        for (const WiringRow &r : rows) {
            QVERIFY2(r.connect, r.id);
            const QMetaObject::Connection c = r.connect(w, r.type);
            QVERIFY2(c, r.what);
            QObject::disconnect(c);
        }
    }

    // Types as the rows give them: two direct rows in the window's own table, the frames queued.
    auto type_of = [&](const char *id) { return rows[size_t(index_of(rows, id))].type; };
    QCOMPARE(type_of("W20"), Qt::DirectConnection);
    QCOMPARE(type_of("W165"), Qt::DirectConnection);
    QCOMPARE(type_of("W8"), Qt::QueuedConnection);
    QCOMPARE(type_of("W11"), Qt::QueuedConnection);
    QCOMPARE(type_of("I49"), Qt::QueuedConnection);
    QCOMPARE(type_of("I2"), Qt::DirectConnection);

    // The receivers of one decoded answer, in the order the rows connect them.
    QStringList receivers;
    for (const WiringRow &r : rows)
        if (QString::fromLatin1(r.what).startsWith("gurux_controller.signal_data_from_device >"))
            receivers << QString::fromLatin1(r.what).section(" > ", 1).section('.', 0, 0);
    QCOMPARE(receivers, QStringList({"data_info_controller", "wgt_tarifs", "meter_password_controller",
                                     "wgt_log_event", "wgt_meter_settings", "wgt_power_data_3f",
                                     "wgt_power_data_1f", "wgt_log", "wgt_update_fw"}));
    // The serial-number check hears only of answers that name their request.
    QCOMPARE(type_of("W107"), Qt::QueuedConnection);
    QVERIFY(QString::fromLatin1(rows[size_t(index_of(rows, "W107"))].what)
                .startsWith("gurux_controller.request_answered > main_window."));
}

void TestMainWindow::one_answer_reaches_its_receivers_in_order()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QCoreApplication::processEvents();
    QueuedCallSpy spy;
    emit w.link()->signal_data_from_device(QVariant(QStringLiteral("3030")));
    QCOMPARE(spy.receivers, QStringList()); // nothing inside the emission
    QCoreApplication::processEvents();
    QCOMPARE(spy.receivers.mid(0, 8),
             QStringList({"DataInfoController", "widget_tarifs", "MeterPasswordController", "widget_log_event",
                          "widget_meter_settings", "widget_power_data_3f", "widget_power_data_1f", "widget_log"}));
}

void TestMainWindow::stored_optimisation_reaches_its_receivers()
{
    WindowRig rig;
    rig.store.set("settings_connection_params_to_meter/OptimizeExchange", false);
    MainWindow &w = rig.open();
    // Before the event loop runs: the window and the password controller (which then writes
    // a 7.6 meter's passwords by DLMS).
    QVERIFY(!w.is_optimize_exchange());
    w.set_version_communication_soft({7, 6});
    auto &passwords = const_cast<MeterPasswordController &>(w.password_controller());
    passwords.set_version_communication_soft({7, 6});
    QVERIFY(passwords.spodes_route());

    // The settings window's later changes reach both.
    w.settings()->show_widget();
    w.settings()->findChild<QCheckBox *>("optimize_box")->setChecked(true);
    QVERIFY(w.is_optimize_exchange());
    QVERIFY(!passwords.spodes_route());
}

void TestMainWindow::tab_lock_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("enabled_after");
    // All eight tabs enabled before the lock; what the unlock gives back ('1' enabled).
    QTest::newRow("unknown phase") << int(METER_TYPE_UNKNOWN) << "11001110";
    QTest::newRow("three-phase") << int(METER_TYPE_3PH) << "11101110";
    QTest::newRow("single-phase") << int(METER_TYPE_1PH) << "11011110";
}

void TestMainWindow::tab_lock()
{
    QFETCH(int, phase);
    QFETCH(QString, enabled_after);
    WindowRig rig;
    MainWindow &w = rig.open();
    QTabWidget &tabs = w.meter_tabs();
    w.main_tab_connector_connection_tab_changed(0);
    tabs.setEnabled(true);
    for (int i = 0; i < tabs.count(); ++i)
        tabs.setTabEnabled(i, true);
    w.slot_type_phase_meter_determined(Meter_type(phase));

    w.slot_disable_tabMeter_kn(true, 4);
    QVERIFY(w.is_tabs_locked());
    for (int i = 0; i < tabs.count(); ++i)
        QCOMPARE(tabs.isTabEnabled(i), i == 4);

    w.slot_disable_tabMeter_kn(false, 0);
    QVERIFY(!w.is_tabs_locked());
    QString after;
    for (int i = 0; i < tabs.count(); ++i)
        after += tabs.isTabEnabled(i) ? '1' : '0';
    QCOMPARE(after, enabled_after); // tab 7 only with a service password
    QCOMPARE(w.state_text(), QStringLiteral("Отключено")); // no live connection
}

void TestMainWindow::locks_do_not_nest()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QTabWidget &tabs = w.meter_tabs();
    w.main_tab_connector_connection_tab_changed(0);
    for (int i = 0; i < tabs.count(); ++i)
        tabs.setTabEnabled(i, i != 6); // tab 6 disabled before the lock
    w.slot_disable_tabMeter_kn(true, 1);
    w.slot_disable_tabMeter_kn(true, 5); // changes nothing
    QVERIFY(tabs.isTabEnabled(1));
    QVERIFY(!tabs.isTabEnabled(5));
    w.slot_disable_tabMeter_kn(false, 0); // the first unlock releases, whoever locked
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(tabs.isTabEnabled(5));
    QVERIFY(!tabs.isTabEnabled(6)); // disabled before stays disabled
    // An unlock without a lock gives back what the last lock saved, enabling only.
    tabs.setTabEnabled(0, false);
    w.slot_disable_tabMeter_kn(false, 0);
    QVERIFY(tabs.isTabEnabled(0));
}

void TestMainWindow::radio_module_tabs_lock_alone()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    auto *lumo = qobject_cast<QTabWidget *>(w.pages()->widget(5));
    w.main_tab_connector_connection_tab_changed(5);
    QCOMPARE(w.pages()->currentWidget(), lumo);
    w.meter_tabs().setTabEnabled(3, true);
    w.slot_disable_tabMeter_kn(true, 1);
    QVERIFY(!lumo->isTabEnabled(0));
    QVERIFY(lumo->isTabEnabled(1));
    QVERIFY(!w.is_tabs_locked());
    QVERIFY(w.meter_tabs().isTabEnabled(3));
    w.slot_disable_tabMeter_kn(false, 1);
    QVERIFY(lumo->isTabEnabled(0) && lumo->isTabEnabled(1));
}

// The check takes the answer to its own request only: neither a value the link sent before
// the request left (a late answer for another page) nor a page's read during the check.
void TestMainWindow::serial_check_takes_only_its_own_answer()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    MainWindowWaits waits = short_waits();
    waits.serial_retry_ms = 60000; // no retries in this test
    w.set_waits(waits);
    w.slot_serial_number_recieved("000000076001");
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true); // a later read of this connection
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    unlink_reader(w);

    emit w.link()->request_answered(meter_serial_number, QVariant(QStringLiteral("0102")), 0); // still queued
    w.state_meter_changed(DLMS_STATE_CONNECTED);
    QCOMPARE(w.state_text(), QStringLiteral("Проверка серийного номера..."));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(w.is_serial_check_pending());
    // A page's clock and register reads, and their refusals, while the check waits.
    emit w.link()->request_answered(meter_system_time, QVariant(QByteArray(12, '\x07')), 0);
    emit w.link()->request_answered(active_power, QVariant(5), 0);
    emit w.link()->request_answered(active_total_power, QVariant(), cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT);
    QCoreApplication::processEvents();
    QCOMPARE(disconnects.count(), 0);
    QVERIFY(w.is_serial_check_pending());

    // Its own answer: the same bytes, hexadecimal in other letter case.
    QSignalSpy cleared(w.identification_reader(), &DataInfoController::clear_info);
    emit w.link()->request_answered(meter_serial_number,
                                    QVariant(QString::fromLatin1(QByteArray("000000076001").toHex().toUpper())), 0);
    QCoreApplication::processEvents();
    QVERIFY(!w.is_serial_check_pending());
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(cleared.count(), 1); // tab 0 read again
    QVERIFY(rig.notices.shown.isEmpty());
}

// The check's answer comes in the form the link gives its type (an octet-string as hex text, a
// visible string as its bytes) and is compared with the serial number as the reader took it.
void TestMainWindow::serial_check_compares_the_serial_as_read_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("same");
    QTest::newRow("octet-string") << QByteArray("000000076001")
                                  << QVariant(QStringLiteral("30 30 30 30 30 30 30 37 36 30 30 31")) << true;
    QTest::newRow("octet-string, another meter")
        << QByteArray("000000076001") << QVariant(QStringLiteral("30 30 30 30 30 30 30 37 36 30 30 32")) << false;
    QTest::newRow("visible string") << QByteArray("012345678901") << QVariant(QByteArray("012345678901")) << true;
    QTest::newRow("visible string, another meter")
        << QByteArray("012345678901") << QVariant(QByteArray("012345678902")) << false;
}

void TestMainWindow::serial_check_compares_the_serial_as_read()
{
    QFETCH(QByteArray, read);
    QFETCH(QVariant, answer);
    QFETCH(bool, same);
    WindowRig rig;
    MainWindow &w = rig.open();
    MainWindowWaits waits = short_waits();
    waits.serial_retry_ms = 60000; // no retries in this test
    w.set_waits(waits);
    w.slot_serial_number_recieved(read);
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true); // a later read of this connection
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    unlink_reader(w);
    w.state_meter_changed(DLMS_STATE_CONNECTED);
    QCoreApplication::processEvents();
    QVERIFY(w.is_serial_check_pending());

    emit w.link()->request_answered(meter_serial_number, answer, 0);
    QCoreApplication::processEvents();
    QVERIFY(!w.is_serial_check_pending());
    QCOMPARE(disconnects.count(), same ? 0 : 1);
    QCOMPARE(rig.notices.shown, same ? QStringList() : QStringList{"Dialog_error_sn"});
}

// A meter without the serial-number object passes the check at once and is told of once per
// connection; the read goes on. Any other refusal leaves the check to its retries.
void TestMainWindow::serial_check_passes_without_a_serial_number_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("passes");
    QTest::newRow("object undefined") << int(cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT) << true;
    QTest::newRow("object class inconsistent") << int(cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS) << true;
    QTest::newRow("object unavailable") << int(cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT) << true;
    QTest::newRow("read-write denied") << int(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED) << false;
}

void TestMainWindow::serial_check_passes_without_a_serial_number()
{
    QFETCH(int, error);
    QFETCH(bool, passes);
    WindowRig rig;
    MainWindow &w = rig.open();
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true);
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
    QSignalSpy cleared(w.identification_reader(), &DataInfoController::clear_info);
    MainWindowWaits waits = short_waits();
    waits.serial_retry_ms = 60000; // no retries in this test
    w.set_waits(waits);
    unlink_reader(w);
    for (int read = 1; read <= 2; ++read) {
        w.state_meter_changed(DLMS_STATE_CONNECTED);
        QCoreApplication::processEvents();
        emit w.link()->request_answered(meter_serial_number, QVariant(), error);
        QCoreApplication::processEvents();
        QCOMPARE(w.is_serial_check_pending(), !passes);
        QCOMPARE(cleared.count(), passes ? read : 0); // tab 0 read each time
        if (!passes)
            return;
        w.identification_reader()->slot_stop_reading();
    }
    QCOMPARE(reconnects.count(), 0);
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(rig.prompts.messages().size(), 1);
    QVERIFY(rig.notices.shown.isEmpty());
}

// Unanswered, the check ends after its tries, its own two reconnects counted in: a notice,
// the tabs free and the read carried on, no disconnect and no more reconnects.
void TestMainWindow::serial_check_ends_after_its_tries()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true);
    QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    QSignalSpy starts(&w, &MainWindow::signal_timer_disconnect_start);
    unlink_reader(w);
    QSignalSpy cleared(w.identification_reader(), &DataInfoController::clear_info);
    int serial_requests = 0; // before the read carried on
    connect(w.identification_reader(),
            qOverload<Info_Requesting_Data, Request_Types, QVariant, int>(&DataInfoController::signal_write_data_via_PDU),
            &w, [&](Info_Requesting_Data r) { serial_requests += r == meter_serial_number && cleared.isEmpty(); });
    // Every reconnect the check asks for associates again at once.
    connect(&w, &MainWindow::signal_reconnect, &w, [&w] { w.state_meter_changed(DLMS_STATE_CONNECTED); },
            Qt::QueuedConnection);
    w.state_meter_changed(DLMS_STATE_CONNECTED);
    QVERIFY(wait_until([&] { return !cleared.isEmpty(); }, 5000));
    QTest::qWait(300);
    QVERIFY(!w.is_serial_check_pending());
    QCOMPARE(reconnects.count(), 2);
    QCOMPARE(serial_requests, 11); // the first, ten retries less the two reconnects, one after each
    QCOMPARE(disconnects.count(), 0);
    QCOMPARE(starts.count(), 0);
    // (The rig's panel has no port to open for the reconnects: those notices are the panel's.)
    QCOMPARE(rig.prompts.messages().count(QStringLiteral("Не удалось считать серийный номер счётчика.")), 1);
    QVERIFY(rig.notices.shown.isEmpty());
}

void TestMainWindow::stop_abandons_the_serial_check()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    w.slot_serial_number_recieved("1");
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true);
    QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
    QSignalSpy starts(&w, &MainWindow::signal_timer_disconnect_start);
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    w.state_meter_changed(DLMS_STATE_CONNECTED);
    QCoreApplication::processEvents();
    QVERIFY(w.is_serial_check_pending());
    w.slot_action_stop_reading();
    QVERIFY(!w.is_serial_check_pending());
    QTest::qWait(300); // more than the shortened retry schedule
    QCOMPARE(reconnects.count(), 0);
    QCOMPARE(starts.count(), 0);
    QCOMPARE(disconnects.count(), 0);
    emit w.link()->request_answered(meter_serial_number, QVariant(QStringLiteral("02")), 0);
    QCoreApplication::processEvents();
    QCOMPARE(disconnects.count(), 0);
}

void TestMainWindow::tab_change_reconnects_except_profiles_and_journals()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QSignalSpy reconnects(&w, &MainWindow::signal_reconnect);
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true);
    for (int i = 0; i < 8; ++i)
        w.meter_tabs().setTabEnabled(i, true);
    w.meter_tabs().setCurrentIndex(5);
    w.meter_tabs().setCurrentIndex(6);
    QCOMPARE(reconnects.count(), 0);
    w.meter_tabs().setCurrentIndex(1);
    QCOMPARE(reconnects.count(), 1);
    QVERIFY(!w.is_serial_check_pending()); // armed only when its request leaves
    QCOMPARE(w.progress(), 0);
}

void TestMainWindow::disconnect_resets_the_window()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    w.main_tab_connector_connection_tab_changed(0);
    w.meter_tabs().setEnabled(true);
    w.slot_serial_number_recieved("abc");
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР (SN ABC)"));
    QCOMPARE(w.serial_number(), QByteArray("abc"));
    w.info_page()->set_active_power("1");
    w.slot_disable_tabMeter_kn(true, 2);
    w.slot_progress_bar_value_changed(40);
    w.slot_action_disconnect();
    QCOMPARE(w.pages()->currentIndex(), 0);
    QVERIFY(!w.meter_tabs().isEnabled());
    QVERIFY(!w.is_tabs_locked());
    QCOMPARE(w.meter_tabs().currentIndex(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Конфигуратор ТАЛМИР"));
    QVERIFY(w.serial_number().isEmpty());
    QCOMPARE(w.state_text(), QStringLiteral("Отключено"));
    QCOMPARE(w.progress(), 0);
    QVERIFY(!window_action(w, "Считать данные со счетчика (CTRL+R)")->isEnabled());
    QVERIFY(window_action(w, "Остановить чтение счетчика (CTRL+D)")->isEnabled());
    QVERIFY(window_action(w, "Авторизоваться на сервере (CTRL+W)")->isEnabled());
    QCoreApplication::processEvents(); // the page hears of it queued
    QVERIFY(w.info_page()->findChild<QLineEdit *>("le_active_power")->text().isEmpty());
}

void TestMainWindow::password_errors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("notice");
    QTest::newRow("wrong") << 0 << "Dialog_error_pass";
    QTest::newRow("length") << 1 << "Dialog_error_length_pass";
    QTest::newRow("service") << 2 << "Dialog_error_service_pass";
    QTest::newRow("other") << 5 << "";
}

void TestMainWindow::password_errors()
{
    QFETCH(int, error);
    QFETCH(QString, notice);
    WindowRig rig;
    MainWindow &w = rig.open();
    rig.panel().hide();
    QSignalSpy disconnects(&w, &MainWindow::signal_disconnect);
    rig.notices.answer([](QDialog &d) {
        auto *label = d.findChild<QLabel *>("label");
        return label && label->font().pointSize() == 10 ? QDialog::Accepted : QDialog::Rejected;
    });
    w.slot_error_password(ErrorPasswordTypes(error));
    QCOMPARE(disconnects.count(), 1);
    QCOMPARE(rig.notices.shown, notice.isEmpty() ? QStringList() : QStringList{notice});
    if (!notice.isEmpty())
        QCOMPARE(rig.notices.titles, QStringList{"Внимание"});
    QVERIFY(rig.panel().isVisible());
}

void TestMainWindow::progress_is_clamped()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    w.slot_progress_bar_value_changed(105);
    QCOMPARE(w.progress(), 100);
    w.slot_progress_bar_value_changed(37);
    QCOMPARE(w.progress(), 37);
}

// Closing runs the event loop while a v5 radio modem keeps the line open; a close that arrives
// then must not start a second shutdown.
void TestMainWindow::second_close_while_closing_is_ignored()
{
    WindowRig rig;
    rig.store_connection(CONNECTION_LUMOV5, QString(), 0, 32, "12345678");
    MainWindow &w = rig.open();
    ScriptedConnector::Script script;
    w.connections()->set_connector_maker(
        CONNECTION_LUMOV5, [&script](const DeviceConnectorWgt &) { return new ScriptedConnector(script); });
    w.connections()->set_disconnect_waits(1, 1);
    QCOMPARE(int(rig.panel().connection_type()), int(CONNECTION_LUMOV5));
    w.show();
    rig.connect_button().click();
    WAIT_VERIFY(w.connections()->meter());
    emit w.connections()->meter()->signal_HDLC_from_device(QByteArray::fromHex("7EA00A"));
    WAIT_VERIFY(w.connections()->is_connected());
    WAIT_COMPARE(w.answer_timeout(), 9000);
    w.set_connection_type(CONNECTION_LUMOV5);

    // QWidget::close() guards itself; a close event sent to the window does not.
    bool second = true;
    QTimer::singleShot(50, &w, [&] {
        QCloseEvent again;
        QCoreApplication::sendEvent(&w, &again);
        second = again.isAccepted();
    });
    QElapsedTimer t;
    t.start();
    QVERIFY(w.close());
    QVERIFY(!second);
    QVERIFY(t.elapsed() >= short_waits().close_lumov5_ms);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.connections()->is_connected());
}

void TestMainWindow::port_lists_follow_the_ports()
{
    PtyPair pty;
    if (!pty.ok())
        QSKIP("socat is not available");
    WindowRig rig;
    rig.ports.ports.clear();
    MainWindow &w = rig.open();
    auto lists = rig.panel().findChildren<ComPortViewerWgt *>();
    QVERIFY(lists.size() >= 2);
    auto *serial = rig.panel()
                       .findChild<RadioBtnSerial *>()
                       ->findChild<ComPortViewerWgt *>()
                       ->findChild<QComboBox *>();
    auto *usb = rig.panel()
                    .findChild<RadioBtnUSB_Modem *>()
                    ->findChild<ComPortViewerWgt *>()
                    ->findChild<QComboBox *>();
    QCOMPARE(serial->findData(pty.ends[0]), -1);

    // The pty is there: the enumerator lists it, the watcher sees it come.
    QSignalSpy arrived(w.port_watcher(), &SerialPortWatcher::port_arrived);
    QSignalSpy removed(w.port_watcher(), &SerialPortWatcher::port_removed);
    QVERIFY(QFileInfo::exists(pty.ends[0]));
    rig.ports.ports = {FakeSerialPorts::port(pty.ends[0])};
    WAIT_COMPARE(arrived.count(), 1);
    QVERIFY(serial->findData(pty.ends[0]) >= 0);
    QVERIFY(usb->findData(pty.ends[0]) >= 0);

    // socat ends, the pty vanishes, the list says so: the serial list drops it.
    pty.stop();
    WAIT_VERIFY(!QFileInfo::exists(pty.ends[0]));
    rig.ports.ports.clear();
    WAIT_COMPARE(removed.count(), 1);
    QCOMPARE(serial->findData(pty.ends[0]), -1);
    QCOMPARE(arrived.count(), 1);
}

void TestMainWindow::settings_page_interval_reaches_the_profile_page()
{
    WindowRig rig;
    MainWindow &w = rig.open();
    QCOMPARE(w.meter_tabs().widget(TAB_SETTINGS), static_cast<QWidget *>(w.settings_page()));
    emit w.settings_page()->signal_interval_power_profile_changed(15);
    auto *profiles = w.findChild<widget_log *>();
    QVERIFY(profiles);
    auto shown = [&] {
        for (QComboBox *combo : profiles->findChildren<QComboBox *>())
            if (combo->findText(QStringLiteral("Профиль нагрузки 15 мин")) >= 0)
                return true;
        return false;
    };
    WAIT_VERIFY(shown());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
