/*
 * Builds the main window and steers a meter session from login to disconnect. The constructor
 * makes the controllers, bars and pages and joins them in batches of wire rows. The first accepted
 * login starts the information read at once; a later one, caused by a tab change, a retry or the
 * read action, first checks that the same serial number answers. While an exchange runs,
 * slot_disable_tabMeter_kn locks the tabs and afterwards restores them, so the lock flag, the
 * saved tab states and the serial-check flags are shared by the reading, stopping and
 * disconnecting code. Closing the window first settles any running write, then logs out and drops
 * the link.
 */
#include "app/main_window.h"

#include "app/dialog_disconnect.h"
#include "app/dialog_error_length_pass.h"
#include "app/dialog_error_pass.h"
#include "app/dialog_error_service_pass.h"
#include "app/dialog_error_sn.h"
#include "app/log.h"
#include "app/login_dialog.h"
#include "modem/km470_wgt.h"
#include "modem/update_zul_wgt.h"
#include "app/settings_wgt.h"
#include "app/widget_about.h"
#include "common/connection_boxes.h"
#include "common/constants.h"
#include "common/cosem_date_time.h"
#include "common/cp1251.h"
#include "common/dialog_runner.h"
#include "common/prompt.h"
#include "common/wait_events.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "connection/device_connector_wgt.h"
#include "connection/serial_port_watcher.h"
#include "display/meter_key_store.h"
#include "display/remote_display_widget.h"
#include "display/widget_display_scanner.h"
#include "dlms/data_info_controller.h"
#include "dlms/gurux_controller.h"
#include "dlms/value_conversions.h"
#include "firmware/widget_update_fw.h"
#include "journals/widget_log_event.h"
#include "modules/lumo_module_wgt.h"
#include "pages/info/group_meters_wgt.h"
#include "pages/info/widget_info.h"
#include "pages/info/widget_power_data_1f.h"
#include "pages/info/widget_power_data_3f.h"
#include "pages/settings/dialog_change_high_pass.h"
#include "pages/settings/dialog_change_low_pass.h"
#include "pages/settings/widget_meter_settings.h"
#include "profiles/widget_log.h"
#include "tariffs/widget_tarifs.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <memory>

// Icons of the actions; the library's resources need a reference to be linked in.
static void init_app_resources()
{
    // The macro declares an external function, so it has to expand in a function outside any
    // namespace; that is why init_app_resources is a plain static function and does not stand in
    // the unnamed namespace below.
    Q_INIT_RESOURCE(resources);
}

namespace {
// Ends the near-connection period of a meter reached through the v5 radio modem.
const QByteArray cmd_disable_near_connection = QByteArray::fromHex("EF02");
} // namespace

// Drops the directory part: "/opt/tools/conf.exe" gives "conf.exe". main calls this before any
// window exists, so it may not depend on an instance. The result is UTF-8, and a reader that turns
// it back into a QString must decode it as such.
std::string MainWindow::executable_name(const QString &application_file_path)
{
    // The file the updater hashes and replaces is the running one, whatever the platform names it.
    return QFileInfo(application_file_path).fileName().toStdString();
}

// The steps form a chain: create_actions connects to settings_wgt and wgt_about, the menus and the
// tool bar take the finished actions, and the calls after create_pages configure pages it has
// made. Moving a step up would use a pointer that is not set yet.
MainWindow::MainWindow(const std::string &exe_name_, QWidget *parent, const MainWindowWaits &waits)
    : QMainWindow(parent), waits_(waits), exe_name(exe_name_)
{
    // Comes before create_actions, whose icons are looked up under the ":icons/" resource paths.
    init_app_resources();
    setWindowTitle(tr("Конфигуратор ТАЛМИР"));
    setMinimumSize(450, 450);

    gurux_controller = new GuruxController(this);
    // Made without a parent, as are settings_wgt, wgt_about and login_dialog below, so Qt's parent
    // ownership does not cover them from here and the destructor deletes all four by hand.
    device_connector_wgt = new DeviceConnectorWgt;
    // The controller makes its meter search window at once; the window takes its keys here.
    meter_keys = new MeterKeyStore(this);
    // The maker holds the store's pointer and stays set after the constructor ends. The store is
    // deleted with the window's children, so the destructor puts an empty maker in its place
    // first.
    set_display_scanner_maker([keys = meter_keys] { return new WidgetDisplayScanner(keys); });
    connection_controller = new ConnectionController(device_connector_wgt, this);
    // The rows are joined in batches between the construction steps. Qt runs the direct slots of
    // one signal in the order they were connected, so moving a batch can also change which
    // receiver acts first.
    wire("W1", "W2");

    info_box.setWindowTitle(tr("Информация"));
    info_box.setText(tr("Для продолжения работы необходимо выполнить опрос конфигурации ПУ. Для "
                        "данного типа соединения это может потребовать больше времени."));

    settings_wgt = new SettingsWgt;
    meter_keys->set_coder(&settings_wgt->coder());
    // What used to be built into the panel comes from the settings store.
    device_connector_wgt->set_service_passwords(settings_wgt->service_passwords());
    wgt_about = new widget_about;
    login_dialog = new Login_Dialog;
    login_dialog->set_is_auto_login_checkbox(settings_wgt->is_auto_login());

    create_actions();
    create_menus();
    create_tool_bar();
    create_status_bar();

    tmr_request_serial_number = new QTimer(this);
    wire("W3", "W3");
    connection_controller->enable_log_exchange(settings_wgt->is_log_to_file());
    wire("W4", "W12");

    create_pages();
    create_data_info_controller();
    setCentralWidget(stacked_pages);
    wgt_update_fw->set_last_path_update_fw_file(settings_wgt->last_path_to_fw_files());
    wgt_update_fw->set_bootloader_constant(settings_wgt->bootloader_constant());
    // Leaves a callback into the window with the panel; the destructor deletes the panel while the
    // window's members still live. The false tells this question apart from the one
    // may_close_during_write asks with true.
    device_connector_wgt->set_disconnect_guard([this] { return may_end_firmware_update(false); });
    wire("W13", "W202");
    wire("W203"); // and every row after it

    // The setting is held in three places: here, in the tariff page and in the password
    // controller. set_OptimizeExchange further down changes the window's own copy, which
    // request_password_change reads.
    optimize_exchange = settings_wgt->is_optimize_exchange();
    wgt_tarifs->set_OptimizeExchange(optimize_exchange);
    meter_password_controller.set_OptimizeExchange(optimize_exchange);
    device_connector_wgt->set_module_device_enabled(is_authorized);
    slot_show_widget_connect();
    km470_wgt->set_offer_fw_update(settings_wgt->is_suggest_firmware());

    // The desktop's device-change notices: the port lists follow ports that come and go.
    serial_port_watcher = new SerialPortWatcher(this, waits_.port_watch_ms);
    connect(serial_port_watcher, &SerialPortWatcher::port_arrived, device_connector_wgt,
            &DeviceConnectorWgt::add_new_com_ports);
    connect(serial_port_watcher, &SerialPortWatcher::port_removed, device_connector_wgt,
            &DeviceConnectorWgt::update_com_ports);
    // Started after both connects, so that the first port notice already finds its receivers.
    serial_port_watcher->start();
}

MainWindow::~MainWindow()
{
    // The children the base class deletes later must not call back into a window whose
    // members are gone.
    for (QObject *child :
         {static_cast<QObject *>(connection_controller), static_cast<QObject *>(gurux_controller),
          static_cast<QObject *>(data_info_controller)})
        if (child)
            child->disconnect(this);
    // Cuts just the connections that end at this window. The authorizer is a member and lives
    // until after this body, so it could otherwise still call into a half-dismantled window.
    authorizer.disconnect(this);
    delete device_connector_wgt;
    delete login_dialog;
    delete wgt_about;
    // The store outlives settings_wgt, from which its coder came, because children are deleted
    // after this body. Its pointer is taken back before the delete below.
    meter_keys->set_coder(nullptr);
    set_display_scanner_maker({});
    delete settings_wgt;
}

// The port watcher gets its new interval at once. The other waits are read from waits_ at the
// moment they are used, so a timer already started keeps its old period and the new one counts
// from the next start.
void MainWindow::set_waits(const MainWindowWaits &w)
{
    waits_ = w;
    serial_port_watcher->set_interval(w.port_watch_ms);
}

QString MainWindow::state_text() const
{
    return state_label->text();
}
QString MainWindow::user_text() const
{
    return user_label->text();
}
int MainWindow::progress() const
{
    return progress_bar->value();
}

// --- frame ---

void MainWindow::create_actions()
{
    // An empty icon name gives an action with text alone, and an empty shortcut leaves it without
    // a key. Shortcut strings pass through tr and are parsed as native text, so a translation can
    // change the key itself and must remain a valid key sequence. The window owns the actions.
    auto make = [this](const QString &icon, const QString &text, const QString &shortcut, bool enabled) {
        auto *a = icon.isEmpty() ? new QAction(text, this) : new QAction(QIcon(icon), text, this);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut, QKeySequence::NativeText));
        a->setEnabled(enabled);
        return a;
    };
    action_exit = make(QString(), tr("Выход"), tr("CTRL+X"), true);
    action_about = make(QString(), tr("О программе"), QString(), true);
    action_connect = make(QStringLiteral(":icons/connect32.png"),
                          tr("Подключить/отключить устройство (CTRL+O)"), tr("CTRL+O"), true);
    action_check_updates = make(QString(), tr("Проверить обновления"), QString(), true);
    action_stop_reading = make(QStringLiteral(":icons/disconnect32.png"),
                               tr("Остановить чтение счетчика (CTRL+D)"), tr("CTRL+D"), true);
    // Starts disabled: begin_reading_after_auth enables it once a meter has accepted the password,
    // the tab lock switches it off during an exchange, and slot_action_disconnect disables it
    // again.
    action_read_data = make(QStringLiteral(":icons/read_data32.png"),
                            tr("Считать данные со счетчика (CTRL+R)"), tr("CTRL+R"), false);
    action_authorize = make(QStringLiteral(":icons/authorize32.png"),
                            tr("Авторизоваться на сервере (CTRL+W)"), tr("CTRL+W"), true);
    action_settings = make(QString(), tr("Настройки"), QString(), true);

    // Goes through close rather than quitting the application, so closeEvent gets to ask about a
    // running write and to drop the link.
    connect(action_exit, &QAction::triggered, this, &MainWindow::close);
    connect(action_settings, &QAction::triggered, settings_wgt, &SettingsWgt::show_widget);
    connect(action_about, &QAction::triggered, wgt_about, &QWidget::show);
    connect(action_connect, &QAction::triggered, this, &MainWindow::slot_show_widget_connect);
    connect(action_stop_reading, &QAction::triggered, this, &MainWindow::slot_action_stop_reading);
    connect(action_read_data, &QAction::triggered, this, &MainWindow::slot_action_read_data);
    connect(action_check_updates, &QAction::triggered, this, &MainWindow::slot_update_application_triggered);
    connect(action_authorize, &QAction::triggered, this, &MainWindow::execute_authorize_from_dialog);
}

void MainWindow::create_menus()
{
    QMenu *file = menuBar()->addMenu(tr("Файл"));
    file->addAction(action_exit);
    menuBar()->addAction(action_settings);
    QMenu *help = menuBar()->addMenu(tr("Справка"));
    help->addAction(action_about);
    help->addAction(action_check_updates);
}

void MainWindow::create_tool_bar()
{
    tool_bar = new QToolBar(this);
    tool_bar->setObjectName(QStringLiteral("tool_bar"));
    tool_bar->setFloatable(false);
    tool_bar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, tool_bar);
    tool_bar->addAction(action_authorize);
    tool_bar->addSeparator();
    tool_bar->addAction(action_connect);
    tool_bar->addAction(action_stop_reading);
    tool_bar->addSeparator();
    tool_bar->addAction(action_read_data);
    // Empty until a connection through the network server begins; slot_begin_auth_to_meter then
    // fills it and slot_action_disconnect clears it.
    tool_bar_hint_label = new QLabel(this);
    tool_bar_hint_label->setObjectName(QStringLiteral("tool_bar_hint_label"));
    tool_bar->addWidget(tool_bar_hint_label);
}

void MainWindow::create_status_bar()
{
    user_label = new QLabel(tr("Пользователь не авторизован"), this);
    user_label->setObjectName(QStringLiteral("user_label"));
    user_label->setFrameStyle(QFrame::NoFrame | QFrame::Sunken);
    state_label = new QLabel(tr("Отключено"), this);
    state_label->setObjectName(QStringLiteral("state_label"));
    state_label->setFrameStyle(QFrame::NoFrame | QFrame::Sunken);
    state_label->setIndent(5);
    progress_bar = new QProgressBar(this);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    // The stretch factors share the width as 1 : 4 : 6. A bar 1100 pixels wide gives roughly 100,
    // 400 and 600, apart from spacing and the widgets' own minimum sizes.
    statusBar()->insertWidget(0, user_label, 1);
    statusBar()->insertWidget(1, state_label, 4);
    statusBar()->insertWidget(2, progress_bar, 6);
    // A new QProgressBar stands in its reset state, below its minimum; this call makes progress()
    // return 0 from the start.
    slot_progress_bar_value_changed(0);
}

void MainWindow::create_pages()
{
    wgt_tarifs = new widget_tarifs(this);
    wgt_info = new widget_info(this);
    wgt_meter_settings = new widget_meter_settings(this);
    wgt_power_data_3f = new widget_power_data_3f(this);
    wgt_power_data_1f = new widget_power_data_1f(this);
    wgt_log = new widget_log(this);
    wgt_log_event = new widget_log_event(this);
    // Two updaters share one class: this one for the meter, the later one for the radio module.
    // The tab index given to each must match its place, TAB_FIRMWARE in tabMeter and 1 in
    // tab_lumo_module, where it is added second.
    wgt_update_fw = new widget_update_fw(0, this);
    wgt_update_fw->set_tab_index(TAB_FIRMWARE);
    group_meters_wgt = new GroupMetersWgt(this);
    remote_display_wgt = new RemoteDisplayWidget(meter_keys, this);
    tab_display.addTab(remote_display_wgt, tr("Дисплей"));

    km470_wgt = new KM470Wgt(this);
    update_zul_wgt = new UpdateZULWgt(this);
    wire("P1", "P5");
    tab_zul.addTab(km470_wgt, tr("Модем ЗУЛ-1"));
    tab_zul.addTab(update_zul_wgt, tr("Обновление прошивки ЗУЛ-1"));

    lumo_module_wgt = new LumoModuleWgt(this);
    tab_lumo_module.addTab(lumo_module_wgt, lumo_module_caption);
    wgt_update_fw_module = new widget_update_fw(int(Firmware_Target::radio_module), this);
    wgt_update_fw_module->set_tab_index(1);
    wire("P6", "P12");
    tab_lumo_module.addTab(wgt_update_fw_module, tr("Обновление ") + lumo_module_caption);

    stacked_pages = new QStackedWidget(this);
    stacked_pages->setObjectName(QStringLiteral("stacked_pages"));
    auto *empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("empty_page"));
    // The empty page must stay at index 0. Disconnecting shows it by that number, and
    // begin_reading_after_auth reads index 0 as "no page chosen for this connection".
    stacked_pages->addWidget(empty);
    // The tab widgets are members of the window, yet addWidget makes the stack their parent.
    // Members are destroyed before the base class deletes its children, and a destroyed widget
    // leaves its parent, so the stack does not delete them a second time.
    stacked_pages->addWidget(&tabMeter);
    stacked_pages->addWidget(&tab_display);
    stacked_pages->addWidget(group_meters_wgt);
    stacked_pages->addWidget(&tab_zul);
    stacked_pages->addWidget(&tab_lumo_module);
    stacked_pages->setCurrentIndex(0);

    tabMeter.setObjectName(QStringLiteral("tabMeter"));
    // The order of these addTab calls has to agree with the TAB_ constants, because the tabs are
    // enabled, locked and read by index.
    tabMeter.addTab(wgt_info, tr("Информация"));
    tabMeter.addTab(wgt_meter_settings, tr("Настройки"));
    tabMeter.addTab(wgt_power_data_3f, tr("Мгновенные показания 3ф"));
    tabMeter.addTab(wgt_power_data_1f, tr("Мгновенные показания 1ф"));
    tabMeter.addTab(wgt_tarifs, tr("Тарифное расписание"));
    tabMeter.addTab(wgt_log, tr("Профили"));
    tabMeter.addTab(wgt_log_event, tr("Журналы событий"));
    tabMeter.addTab(wgt_update_fw, tr("Обновление ПО счетчика"));

    QFont font = tabMeter.font();
    font.setPointSize(10);
    tabMeter.setFont(font);
    // The disabled state carries meaning besides greying the pages: begin_reading_after_auth takes
    // it as a connection whose first read has not begun, and tabMeterChanged ignores tab moves
    // while it lasts.
    tabMeter.setEnabled(false);
    tab_display.setFont(font);
    tab_zul.setFont(font);

    wire("P13", "P13");
}

void MainWindow::create_data_info_controller()
{
    data_info_controller = new DataInfoController(this);
    wire("I1", "I87");
}

// --- connect and read road ---

void MainWindow::slot_show_widget_connect()
{
    // A copy, so replacing the network server by the optical port below affects this showing of
    // the panel and leaves the stored setting alone. The controller and the panel both get the
    // adjusted copy before the panel is shown, so they agree on the type.
    ConnectionMeterParams params = settings_wgt->connection_meter_parameters();
    // The network server needs a login: without automatic login and before any login in this
    // run the optical port is offered instead.
    if (!settings_wgt->is_auto_login() && params.connection_type == CONNECTION_NETWORK_SERVER
        && !is_authorized)
        params.connection_type = CONNECTION_OPTICAL;
    connection_controller->set_connection_params(params);
    device_connector_wgt->apply_connection_params(params);
    device_connector_wgt->show_when_free();
}

void MainWindow::set_connection_type(CONNECTION_TYPE type)
{
    // Assigned first, because apply_answer_timeouts derives its values from this member rather
    // than from an argument.
    connection_type = type;
    apply_answer_timeouts();
    gurux_controller->set_keep_alive_interval(type == CONNECTION_NETWORK_SERVER ? 240000 : 13000);
    km470_wgt->set_tcp_mode(type == CONNECTION_KM470_TCP);
}

void MainWindow::apply_answer_timeouts()
{
    // A direct TCP link waits 10 s for an answer, the network server 240 s, and any other type,
    // the optical port among them, 9 s. The password controller and the exchange controller must
    // get the same value, and serial_retry_interval falls back on it too.
    answer_timeout_ms = connection_type == CONNECTION_TCP              ? 10000
                        : connection_type == CONNECTION_NETWORK_SERVER ? 240000
                                                                       : 9000;
    meter_password_controller.set_wait_answer_interval(answer_timeout_ms);
    gurux_controller->set_tmr_wait_answer_interval(answer_timeout_ms);
}

void MainWindow::slot_action_read_data()
{
    // Marks a read the user asked for. continue_reading_after_serial_check sees the 2, puts the
    // progress bar back to zero and clears the mark, so one press counts once. Keep-alive stops
    // next, so that its requests do not fall between those of the read.
    read_state = 2;
    gurux_controller->stop_keep_alive();
    slot_disable_tabMeter_kn(true, tabMeter.currentIndex());
    connection_controller->read_data();
}

void MainWindow::slot_begin_auth_to_meter()
{
    slot_disable_tabMeter_kn(true, tabMeter.currentIndex());
    // A reconnect after a missing answer also comes through here; keeping its text tells the user
    // why a second login is running.
    state_label->setText(reconnect_after_no_answer ? no_answer_reconnect_text() : tr("Авторизация..."));
    action_authorize->setEnabled(false);
    // Shown once per connection: reconnects come through here as well, and the flag is cleared in
    // slot_action_disconnect. The box is opened with show, which returns at once, so the login
    // goes on behind it.
    if (device_connector_wgt->connection_type() == CONNECTION_NETWORK_SERVER && !info_box_shown) {
        info_box_shown = true;
        info_box.show();
        tool_bar_hint_label->setText(tr("Для данного типа соединения считывание данных во вкладке "
                                        "происходит по кнопке ")
                                     + QLatin1Char('"') + tr("Считать данные со счетчика") + QLatin1Char('"')
                                     + QLatin1Char('.'));
    }
}

void MainWindow::state_meter_changed(DLMSControllerStates state)
{
    if (state == DLMS_STATE_CONNECTED) {
        // The association was answered, so the earlier miss no longer counts. Left set, it would
        // make slot_no_answer_from_meter end the connection at the first unanswered reconnect
        // later on.
        reconnect_after_no_answer = false;
        emit signal_timer_disconnect_stop();
        begin_reading_after_auth();
    } else if (state == DLMS_STATE_FAILED) {
        slot_error_password(ERROR_PASSWORD_WRONG);
    }
}

void MainWindow::slot_on_password_correct()
{
    state_meter_changed(DLMS_STATE_CONNECTED);
}

void MainWindow::begin_reading_after_auth()
{
    // A connect pressed before the last disconnect's handling came: that handling emptied
    // the page the panel had chosen for this connection.
    if (stacked_pages->currentIndex() == 0)
        main_tab_connector_connection_tab_changed(panel_page);
    // Three roads start here. The group page begins its requests; a disabled tabMeter means a new
    // connection and reads the information tab; an enabled one means a reconnect and asks for the
    // serial number before reading on. On any other page nothing is started.
    QWidget *page = stacked_pages->currentWidget();
    if (page == group_meters_wgt) {
        action_read_data->setEnabled(true);
        state_label->setText(tr("Считывание..."));
        data_info_controller->begin_requests();
    } else if (page == &tabMeter && !tabMeter.isEnabled()) {
        tabMeter.setCurrentIndex(TAB_INFO);
        tabMeter.setEnabled(true);
        action_read_data->setEnabled(true);
        state_label->setText(tr("Считывание..."));
        data_info_controller->begin_requests();
        // reset_after_disconnect leaves this flag up if the information tab was current already,
        // since no change signal came to use it up. Without clearing it here, the user's first
        // choice of a tab would be swallowed.
        suppress_tab_change = false;
    } else if (page == &tabMeter) {
        // A reconnect of the check's own keeps its count, so that the schedule comes to an end.
        if (!serial_check_reconnecting)
            serial_check_retries = 0;
        serial_check_reconnecting = false;
        state_label->setText(tr("Проверка серийного номера..."));
        data_info_controller->slot_request_meter_serial_number();
        // Values the link delivered before this request are still queued on their way to
        // slot_control_serial_number; the answer can only come after them.
        serial_check_pending = false;
        // Each check takes a new ticket, and ending, stopping or disconnecting raises the number
        // again. If a check takes ticket 5 and a disconnect makes it 6 before the queued call
        // runs, that call compares 5 with 6 and does not arm a check that is already over.
        const int ticket = ++serial_check_ticket;
        QMetaObject::invokeMethod(
            this,
            [this, ticket] {
                if (ticket == serial_check_ticket)
                    serial_check_pending = true;
            },
            Qt::QueuedConnection);
        // Started right after the request, so a serial number that does not come leads to
        // tmr_request_serial_number_timeout rather than leaving the read hanging.
        tmr_request_serial_number->start(serial_retry_interval());
    }
}

int MainWindow::serial_retry_interval() const
{
    // A positive configured wait wins; zero or less means the link's own answer time, for instance
    // 10000 ms on a direct TCP connection.
    return waits_.serial_retry_ms > 0 ? waits_.serial_retry_ms : answer_timeout_ms;
}

void MainWindow::tmr_request_serial_number_timeout()
{
    qCDebug(lc_app) << "MainWindow::tmr_tout_timeout(). count_tout" << serial_check_retries;
    // The count chooses the step. At 0 and 1 the number is asked for again, at 2 and 3 the link is
    // reconnected, from 4 to 9 it is asked for again, and at 10 the check is given up. A reconnect
    // made here keeps the count, so the steps go on from where they stood.
    const int count = serial_check_retries;
    if (count >= 10) {
        // The tries are spent: the read the user asked for goes on without the check.
        end_serial_check();
        // The read is resumed before the warning, so it does not have to wait for the user to
        // close the box.
        carry_on_after_serial_check();
        connection_prompt().warning(nullptr, tr("Внимание"),
                                    tr("Не удалось считать серийный номер счётчика."));
        return;
    }
    serial_check_retries = count + 1;
    if (count == 2 || count == 3) {
        // Raised before the signal, because the reconnect leads back to begin_reading_after_auth,
        // which would otherwise set the count to zero and let the schedule start over without end.
        // The timer started below covers a reconnect that does not come back.
        serial_check_reconnecting = true;
        emit signal_reconnect(true);
        tmr_request_serial_number->start(count == 2 ? waits_.serial_reconnect_first_ms
                                                    : waits_.serial_reconnect_second_ms);
        return;
    }
    // A request still awaited is not sent again: its late answer would be taken for the
    // answer of the page's first request after the check.
    if (!gurux_controller->is_awaiting(meter_serial_number))
        data_info_controller->slot_request_meter_serial_number();
    tmr_request_serial_number->start(serial_retry_interval());
}

void MainWindow::end_serial_check()
{
    // Closes the check whatever its outcome. Raising the ticket also voids an arming call still in
    // the queue. tab_changed is left as it is on purpose of its reader:
    // carry_on_after_serial_check, called next, decides by it what to read.
    serial_check_pending = false;
    serial_check_reconnecting = false;
    tab_reconnect_pending = false;
    ++serial_check_ticket;
    serial_check_retries = 0;
    tmr_request_serial_number->stop();
    emit signal_timer_disconnect_stop();
}

void MainWindow::carry_on_after_serial_check()
{
    // tab_changed tells why the link was renewed. After a tab choice just the current tab is read;
    // otherwise the road runs through continue_reading_after_serial_check, which can also start
    // profiles and journals.
    if (tab_changed) {
        tab_changed = false;
        start_reading_current_tab();
    } else {
        continue_reading_after_serial_check();
    }
}

// Only the answer to the check's own request counts; a value of a page's read is not it.
void MainWindow::slot_serial_number_answer(int request, QVariant value, int error)
{
    if (request != meter_serial_number || !serial_check_pending)
        return;
    if (error == 0) {
        slot_control_serial_number(value);
        return;
    }
    if (error != cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT && error != cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
        && error != cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT)
        return; // the retry schedule goes on
    // No serial-number object: nothing to compare, the read goes on.
    qCDebug(lc_app) << "The meter has no serial number object";
    // Taken before the flag goes up, since the notice comes last, when the read has already been
    // resumed.
    const bool tell = !no_serial_notice_shown;
    no_serial_notice_shown = true; // once per connection, whatever the read does meanwhile
    end_serial_check();
    carry_on_after_serial_check();
    if (tell) {
        connection_prompt().information(nullptr, tr("Информация"),
                                        tr("Счётчик не передаёт серийный номер, проверка серийного "
                                           "номера не выполняется."));
    }
}

void MainWindow::slot_control_serial_number(QVariant sn_data)
{
    if (!serial_check_pending)
        return;
    qCDebug(lc_app) << "CHECK SN!!!!!!! data:" << sn_data;
    // Ended before the comparison, so the retry timer is stopped for a match and a mismatch alike
    // and cannot ask again while the notice is open.
    end_serial_check();

    const QByteArray answer = answer_octets(sn_data);
    // Compares raw octets with the number stored for this session. The upper-casing in
    // slot_serial_number_recieved touches the window title alone and must not find its way into
    // this value.
    if (answer == session_serial_number) {
        qCDebug(lc_app) << (tab_changed ? "SERIAL NUMBER OK1 change_tab=" : "SERIAL NUMBER OK2! change_tab=")
                        << (tab_changed ? "true" : "false");
        carry_on_after_serial_check();
        return;
    }
    // Another meter answered: the link is ended before the notice opens, so nothing more is read
    // from it while the user looks at the text.
    emit signal_disconnect();
    qCDebug(lc_app) << "raw data:" << sn_data;
    qCDebug(lc_app) << "data for comparing:" << answer;
    qCDebug(lc_app) << "Input serial number:" << answer.toHex();
    qCDebug(lc_app) << "original serial number:" << session_serial_number.toHex();
    Dialog_error_sn notice;
    dialog_runner().run(notice);
}

void MainWindow::continue_reading_after_serial_check()
{
    if (tab_changed || read_state == 2)
        slot_progress_bar_value_changed(0);
    read_state = 0;
    const int tab = tabMeter.currentIndex();
    // Profiles and journals have their own start signals and are begun from here, not by a mere
    // change of tab. The remaining tabs go through start_reading_current_tab.
    if (tab == TAB_PROFILES || tab == TAB_JOURNALS) {
        lock_unless_locked(tab);
        state_label->setText(tr("Считывание..."));
        if (tab == TAB_PROFILES)
            emit signal_read_log();
        else
            emit signal_read_log_event();
        return;
    }
    start_reading_current_tab();
}

void MainWindow::lock_unless_locked(int tab)
{
    if (!tabs_locked)
        slot_disable_tabMeter_kn(true, tab);
}

void MainWindow::start_reading_current_tab()
{
    // One reader at a time may use the link. If any of them is still at work, no second read is
    // started over it: the bar goes to zero, the stop signal is sent and the method returns.
    const bool busy = wgt_log->is_reading() || data_info_controller->transmitt()
                      || wgt_power_data_3f->is_reading() || wgt_power_data_1f->is_reading()
                      || wgt_meter_settings->is_requesting() || wgt_tarifs->is_reading()
                      || wgt_log_event->is_reading();
    if (busy) {
        slot_progress_bar_value_changed(0);
        emit signal_stop_read_log();
        return;
    }
    emit signal_timer_disconnect_stop();
    // The resting text comes first and the cases that start a read overwrite it. A three-phase tab
    // opened on a single-phase meter starts nothing, so this text stays.
    state_label->setText(tr("Готов"));
    // The lock is the reading tab's, whichever tab held it while the link was reconnected.
    if (tabs_locked)
        for (int i = 0; i < METER_TAB_COUNT; ++i)
            tabMeter.setTabEnabled(i, i == tabMeter.currentIndex());

    switch (tabMeter.currentIndex()) {
    case TAB_INFO:
        state_label->setText(tr("Считывание..."));
        data_info_controller->begin_requests();
        break;
    case TAB_SETTINGS:
        state_label->setText(tr("Считывание..."));
        lock_unless_locked(TAB_SETTINGS);
        wgt_meter_settings->slot_show_widget_pulse();
        emit signal_start_requesting_meter_settings();
        break;
    case TAB_VALUES_3F:
        if (meter_phase_type == METER_TYPE_3PH) {
            // Runs before the lock, so that a lock taken here saves the two phase tabs as the
            // meter's phase type wants them.
            enable_three_phase_tab();
            state_label->setText(tr("Считывание..."));
            lock_unless_locked(TAB_VALUES_3F);
            emit signal_start_pdata_3f();
        }
        break;
    case TAB_VALUES_1F:
        if (meter_phase_type == METER_TYPE_1PH) {
            enable_single_phase_tab();
            state_label->setText(tr("Считывание..."));
            lock_unless_locked(TAB_VALUES_1F);
            emit signal_start_pdata_1f();
        }
        break;
    case TAB_TARIFFS:
        state_label->setText(tr("Считывание..."));
        lock_unless_locked(TAB_TARIFFS);
        emit signal_read_tarifs();
        break;
    case TAB_PROFILES:
        // Profiles are read by the read action only.
        state_label->setText(tr("Считывание..."));
        break;
    case TAB_FIRMWARE:
        // When the link was renewed in the middle of an update, is_firmwaring is true and the tabs
        // stay locked around this one. With no update running the same call unlocks them and lets
        // the link return to its idle state.
        slot_disable_tabMeter_kn(wgt_update_fw->is_firmwaring(), TAB_FIRMWARE);
        wgt_update_fw->proceed_firmwaring();
        break;
    default: break;
    }
}

void MainWindow::tabMeterChanged(int index)
{
    // One pass for a move made by the code: reset_after_disconnect raises the flag before it goes
    // back to the information tab, and the first change signal uses it up.
    if (suppress_tab_change) {
        suppress_tab_change = false;
        return;
    }
    // Only the user's choice of a tab reads it: not a move the lock makes when it disables the
    // current tab, and nothing while no meter is connected.
    if (locking_tabs || !tabMeter.isEnabled())
        return;
    // Over the network server a tab is not read on being chosen; the read action does it, as the
    // hint in the tool bar tells the user.
    if (device_connector_wgt->connection_type() == CONNECTION_NETWORK_SERVER)
        return;
    if (index == TAB_PROFILES || index == TAB_JOURNALS)
        return;
    // The serial-number check is armed when its own request leaves (begin_reading_after_auth),
    // so nothing the link delivers before that can pass for its answer.
    tab_changed = true;
    // A second association over the one under way would break both: the reconnect that is
    // on its way reads the tab chosen last.
    if (tab_reconnect_pending)
        return;
    // From here the road goes through the reconnect, begin_reading_after_auth and the serial check
    // to carry_on_after_serial_check, which reads the tab current by then. Choosing tariffs and
    // then settings before the link is back causes one reconnect and reads the settings.
    // end_serial_check lowers the flag.
    tab_reconnect_pending = true;
    gurux_controller->stop_keep_alive();
    emit signal_reconnect(true);
    slot_progress_bar_value_changed(0);
}

void MainWindow::slot_serial_number_recieved(QByteArray sn)
{
    QByteArray upper = sn;
    // Raises the ASCII letters a to z and leaves other bytes alone: "ab12" is shown as "AB12".
    // session_serial_number keeps the bytes as received, because the later check compares them
    // unchanged.
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    setWindowTitle(tr("Конфигуратор ТАЛМИР (SN ") + QString::fromLatin1(upper) + QLatin1Char(')'));
    session_serial_number = sn;
}

void MainWindow::slot_logical_device_name_recieved(QByteArray name)
{
    setWindowTitle(tr("Конфигуратор ТАЛМИР (") + device_name_shown(name) + QLatin1Char(')'));
}

void MainWindow::slot_no_keep_alive()
{
    state_label->setText(tr("Отключено"));
}

QString MainWindow::no_answer_reconnect_text()
{
    return tr("Счётчик не отвечает, повторное подключение...");
}

// The readers count a request's missing answer themselves (the first reconnects, the second
// ends the read); the reconnect's association going unanswered is that second one, and it ends
// the connection at once rather than after the connection-attempt time.
void MainWindow::slot_no_answer_from_meter()
{
    // The password exchange's own request (not one that waits behind another's): it ends with
    // its word, and no page reconnects for it.
    const int password_request = meter_password_controller.request_in_flight();
    // A request number below zero means that the password controller has nothing on the way. If
    // its request is still awaited, the silence belongs to another request and is handled as a
    // page's miss below.
    if (password_request >= 0 && !gurux_controller->is_awaiting(Info_Requesting_Data(password_request))) {
        meter_password_controller.no_answer_from_meter();
        return;
    }
    const DLMSControllerStates state = gurux_controller->state();
    // Locked tabs stand for a read in progress, so silence here is the first miss and a reconnect
    // is expected. The flag also makes slot_begin_auth_to_meter keep the text and lets the branch
    // below recognise the second miss. An idle link takes neither branch.
    if (state == DLMS_STATE_CONNECTED && tabs_locked) {
        reconnect_after_no_answer = true;
        state_label->setText(no_answer_reconnect_text());
    } else if (state == DLMS_STATE_CONNECTING && reconnect_after_no_answer) {
        reconnect_after_no_answer = false;
        state_label->setText(tr("Счётчик не отвечает"));
        emit signal_timer_disconnect_start(100);
    }
}

void MainWindow::enable_tabs_by_phase_type()
{
    // An unknown phase type changes neither phase tab, so both keep the state they had.
    if (meter_phase_type == METER_TYPE_1PH)
        enable_single_phase_tab();
    else if (meter_phase_type == METER_TYPE_3PH)
        enable_three_phase_tab();
    else if (meter_phase_type == METER_TYPE_UNKNOWN)
        qCDebug(lc_app) << "Unknown phase type meter!";
}

// A tab left disabled says why; another maker's meter does not tell its phases.
void MainWindow::explain_disabled_tabs()
{
    const QString no_phases = !is_orvenn_meter && meter_phase_type == METER_TYPE_UNKNOWN
                                  ? tr("Счётчик не сообщает число фаз (нет объекта 0.0.96.1.1.255)")
                                  : QString();
    // The tip is written in either case, an empty one included, so that a reason given for an
    // earlier meter does not stay on a tab that has since been enabled.
    for (int tab : {TAB_VALUES_3F, TAB_VALUES_1F})
        tabMeter.setTabToolTip(tab, tabMeter.isTabEnabled(tab) ? QString() : no_phases);
    QString no_update;
    if (!tabMeter.isTabEnabled(TAB_FIRMWARE))
        no_update = !is_orvenn_meter
                        ? tr("Счётчик другого производителя: обновление ПО через команды производителя "
                             "недоступно")
                        : tr("Обновление ПО открывает сервисный пароль при подключении с паролем "
                             "высокого уровня");
    tabMeter.setTabToolTip(TAB_FIRMWARE, no_update);
}

void MainWindow::enable_single_phase_tab()
{
    tabMeter.setTabEnabled(TAB_VALUES_3F, false);
    tabMeter.setTabEnabled(TAB_VALUES_1F, true);
}

void MainWindow::enable_three_phase_tab()
{
    tabMeter.setTabEnabled(TAB_VALUES_1F, false);
    tabMeter.setTabEnabled(TAB_VALUES_3F, true);
}

// --- reading state, stopping and disconnecting ---

void MainWindow::slot_disable_tabMeter_kn(bool fl, int act_tab)
{
    // With fl true this locks the tabs around act_tab for an exchange; with fl false it restores
    // them and returns the link to idle. Without a link the read action is not touched here, as an
    // unlock would otherwise enable it with no meter to read.
    const bool live = connection_controller->is_connected();
    if (live)
        action_read_data->setEnabled(!fl);

    // The radio module's page is handled apart: locking leaves act_tab usable if it was so before,
    // unlocking enables all its tabs. It returns early, so tabs_locked, the saved states, the
    // status text and the keep-alive are not touched.
    if (stacked_pages->currentWidget() == &tab_lumo_module) {
        for (int i = 0; i < tab_lumo_module.count(); ++i)
            tab_lumo_module.setTabEnabled(i, fl ? i == act_tab && tab_lumo_module.isTabEnabled(i) : true);
        return;
    }

    if (fl) {
        // A second lock must not save again. By then the other tabs are already disabled, and
        // recording that would make the unlock leave them grey.
        if (tabs_locked)
            return;
        tabs_locked = true;
        for (int i = 0; i < METER_TAB_COUNT; ++i)
            saved_tab_enabled[size_t(i)] = tabMeter.isTabEnabled(i);
        // Disabling the current tab makes QTabWidget move to another one and report the change.
        // The flag lets tabMeterChanged tell this from a user's choice, and the rollback restores
        // it at the end of the scope.
        const QScopedValueRollback<bool> locking(locking_tabs, true);
        for (int i = 0; i < METER_TAB_COUNT; ++i)
            if (i != act_tab)
                tabMeter.setTabEnabled(i, false);
        return;
    }

    tabs_locked = false;
    // A tab comes back if it was enabled when the lock was taken. The phase tabs and the firmware
    // tab below must also suit what is known now, since the phase type and the meter's maker can
    // be determined while the tabs are locked.
    for (int i : {TAB_INFO, TAB_SETTINGS, TAB_TARIFFS, TAB_PROFILES, TAB_JOURNALS})
        if (saved_tab_enabled[size_t(i)])
            tabMeter.setTabEnabled(i, true);
    if (saved_tab_enabled[TAB_VALUES_3F] && meter_phase_type == METER_TYPE_3PH)
        tabMeter.setTabEnabled(TAB_VALUES_3F, true);
    if (saved_tab_enabled[TAB_VALUES_1F] && meter_phase_type == METER_TYPE_1PH)
        tabMeter.setTabEnabled(TAB_VALUES_1F, true);
    // The update speaks the maker's commands: another maker's meter has none.
    if (saved_tab_enabled[TAB_FIRMWARE] && (use_service_password_fw || use_service_password_fw_measurer)
        && is_orvenn_meter)
        tabMeter.setTabEnabled(TAB_FIRMWARE, true);
    enable_tabs_by_phase_type();
    explain_disabled_tabs();

    if (!live) {
        state_label->setText(tr("Отключено"));
        return;
    }
    state_label->setText(tr("Готов"));
    if (stacked_pages->currentWidget() == group_meters_wgt)
        return; // no keep-alive between the meters of a group reading
    if (stop_for_lumov5) {
        qCDebug(lc_app) << "SEND EF02";
        // Keep-alive is stopped and left off in this branch, because the command sent after the
        // pause ends the near connection. The pause runs the event loop, so other slots can be
        // called before the command leaves.
        gurux_controller->stop_keep_alive();
        wait_events(waits_.near_connection_ms);
        emit signal_write_data_via_tavro4(disable_near_connection, cmd_disable_near_connection);
        stop_for_lumov5 = false;
    } else {
        gurux_controller->start_keep_alive();
    }
}

void MainWindow::slot_action_stop_reading()
{
    // A stop with nothing to stop leaves the status as the last exchange ended it.
    const bool running = tabs_locked || gurux_controller->has_live_request() || km470_wgt->is_writing();
    // Kept before anything is stopped, because the unlock further down writes its own status text
    // over the label.
    const QString status = state_label->text();
    // Ends a serial check as end_serial_check does, but without signalling the disconnect timer to
    // stop: the user's stop ends a read and does not show that the meter has answered.
    serial_check_pending = false;
    serial_check_reconnecting = false;
    tab_reconnect_pending = false;
    ++serial_check_ticket;
    tmr_request_serial_number->stop();
    // The exchange itself is stopped first, then the controllers and pages that would send its
    // next request. They are told whether or not they are reading, so no caller has to know which
    // one was at work.
    gurux_controller->stop_reading();
    data_info_controller->slot_stop_reading();
    meter_password_controller.slot_stop_reading();
    wgt_meter_settings->slot_stop_reading();
    wgt_power_data_1f->slot_stop_reading();
    wgt_power_data_3f->slot_stop_reading();
    wgt_tarifs->slot_stop_reading();
    wgt_log->slot_stop_read_log();
    wgt_log_event->slot_stop_read_log_event();
    wgt_update_fw->slot_stop_reading();
    wgt_update_fw_module->slot_stop_reading();
    km470_wgt->stop_write();
    slot_progress_bar_value_changed(0);
    // Comes after the pages have stopped, because on a live link the unlock can start the
    // keep-alive or send the near-connection command.
    slot_disable_tabMeter_kn(false, tabMeter.currentIndex());
    if (!running)
        state_label->setText(status);
}

void MainWindow::stop_reading_for_lumov5()
{
    // Raised before the stop, since the unlock inside it looks at the flag to choose between that
    // command and the keep-alive.
    stop_for_lumov5 = true;
    slot_action_stop_reading();
}

void MainWindow::slot_action_disconnect()
{
    // The common end of a connection: everything remembered about the meter is reset here, so that
    // the next one starts with a first read. The empty page is shown first, so the later steps
    // work on pages that are out of sight.
    stacked_pages->setCurrentIndex(0);
    tmr_request_serial_number->stop();
    info_box_shown = false;
    serial_check_pending = false;
    serial_check_reconnecting = false;
    no_serial_notice_shown = false;
    reconnect_after_no_answer = false;
    tab_reconnect_pending = false;
    ++serial_check_ticket;
    tool_bar_hint_label->clear();
    meter_phase_type = METER_TYPE_UNKNOWN;
    meter_password_controller.slot_stop_reading();
    emit signal_disconnect();
    // What the connection's boxes tell or ask has ended with it: the panel, which comes back
    // over no box, and the next connection find none of them. Queued after the pages' own
    // disconnects, so that a box's caller finds its exchange over when the box returns.
    QMetaObject::invokeMethod(
        this, [] { close_connection_boxes(); }, Qt::QueuedConnection);
    session_serial_number.clear();
    reset_after_disconnect();
    // Has to follow reset_after_disconnect. The unlock in there enables the read action, writes a
    // status text and starts the keep-alive if the link still counts as live; the lines from here
    // on undo that.
    action_read_data->setEnabled(false);
    tabMeter.setEnabled(false);
    setWindowTitle(tr("Конфигуратор ТАЛМИР"));
    gurux_controller->stop_keep_alive();
    state_label->setText(tr("Отключено"));
    action_authorize->setEnabled(true);
    info_box.close();
    fw_update_accepted = false;
    action_stop_reading->setEnabled(true);
}

void MainWindow::reset_after_disconnect()
{
    if (tabs_locked)
        slot_disable_tabMeter_kn(false, 0);
    // tabMeter is still enabled at this point, so without the flag the move to the information tab
    // would count as the user's choice and ask for a reconnect.
    suppress_tab_change = true;
    tabMeter.setCurrentIndex(TAB_INFO);
    slot_progress_bar_value_changed(0);
    emit signal_timer_disconnect_stop();
    // A meter that restarts drops its link as well, so the panel is offered again for it just as
    // after an explicit request to reopen.
    if (reopen_panel_after_disconnect || wgt_meter_settings->is_meter_rebooting()) {
        reopen_panel_after_disconnect = false;
        slot_show_widget_connect();
    }
}

// A lost link or a connection attempt that timed out leaves the window as the user's own
// disconnect does, with the connection panel open again once the notice is closed, so that
// the panel never covers the notice.
void MainWindow::timeout_disconnect()
{
    on_timeout_disconnect();
    Dialog_disconnect notice;
    dialog_runner().run(notice);
    // closing can be up here because the waits in closeEvent run the event loop, where a timeout
    // may still arrive. The panel must not open over a window that is going away.
    if (!closing)
        slot_show_widget_connect();
}

void MainWindow::on_timeout_disconnect()
{
    // The settings page names the cause of a write it loses with the link.
    wgt_meter_settings->note_link_lost();
    slot_action_disconnect();
    // slot_action_disconnect may have opened the panel again through reset_after_disconnect; it is
    // hidden so that the notice is not covered.
    device_connector_wgt->hide();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The waits below run the event loop, where a second close could arrive.
    if (closing) {
        event->ignore();
        return;
    }
    // Raised before the question about a running write, as that box lets events through too. If
    // the user keeps the write, the flag is lowered again, or a later close would be ignored.
    closing = true;
    if (!may_close_during_write()) {
        closing = false;
        event->ignore();
        return;
    }
    // Read before the disconnect below, after which it would no longer tell whether the radio
    // modem had a live link that needs the extra wait.
    const bool live = connection_controller->is_connected();
    // No answer of the log-out may reach the closing window.
    authorizer.disconnect();
    authorizer.logout();
    // The pause runs the event loop between the log-out and the disconnect, so queued work gets
    // its turn while the window still exists.
    wait_events(waits_.close_pause_ms);
    connection_controller->slot_disconnect();
    if (connection_type == CONNECTION_LUMOV5 && live)
        wait_events(waits_.close_lumov5_ms);
    event->accept();
}

bool MainWindow::may_close_during_write()
{
    // Firmware updates come first and have their own question. After a yes the modem's update is
    // cut here, and the ordinary writes below are not asked about.
    if (wgt_update_fw->is_firmwaring() || wgt_update_fw_module->is_firmwaring() || km470_wgt->is_updating()) {
        if (!may_end_firmware_update(true))
            return false;
        km470_wgt->end_update_cut();
        return true;
    }
    // An empty name means that nothing is written. The order picks the one name the question
    // shows: tariffs before settings before a password change, and a write to the meter before one
    // to another device.
    const QString meter_write = wgt_tarifs->is_write_running() ? wgt_tarifs->running_write_name()
                                : wgt_meter_settings->is_write_running()
                                    ? wgt_meter_settings->running_write_name()
                                    : running_password_change();
    // The modem board, the radio module and the remote display write in several requests too.
    QString device_write = km470_wgt->running_write_name();
    if (device_write.isEmpty())
        device_write = lumo_module_wgt->running_write_name();
    if (device_write.isEmpty())
        device_write = remote_display_wgt->running_write_name();
    if (meter_write.isEmpty() && device_write.isEmpty())
        return true;
    const bool to_meter = !meter_write.isEmpty();
    const QString title = to_meter ? tr("Запись в счётчик") : tr("Запись");
    const QString question
        = to_meter ? tr("Идёт запись в счётчик (%1). Прервать её и закрыть программу?").arg(meter_write)
                   : tr("Идёт запись (%1). Прервать её и закрыть программу?").arg(device_write);
    // No is the default button, so a stray Enter does not cut a write. The write may finish while
    // the box is open, so after a yes the pages are asked again rather than judged by the names
    // gathered above.
    if (prompt().question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // Ended as cut before the link goes: no box, nothing more sent, and the page does not
    // take it for done.
    if (wgt_tarifs->is_write_running())
        wgt_tarifs->end_write_cut();
    if (wgt_meter_settings->is_write_running())
        wgt_meter_settings->end_write_cut();
    // The password exchange belongs to the controller while its page waits for the outcome, so
    // both must be told: one stops sending, the other gives the change up.
    if (meter_password_controller.is_writing()) {
        meter_password_controller.slot_stop_reading();
        wgt_meter_settings->password_change_dropped();
    }
    km470_wgt->end_write_cut();
    lumo_module_wgt->end_write_cut();
    remote_display_wgt->end_write_cut();
    return true;
}

void MainWindow::slot_progress_bar_value_changed(int data)
{
    qCDebug(lc_app) << "Setting progress bar. progress=" << data;
    // QProgressBar ignores a value above its maximum, so without the cap a step to 130 would leave
    // the bar at its previous mark instead of 100.
    progress_bar->setValue(qMin(data, 100));
}

void MainWindow::main_tab_connector_connection_tab_changed(int index_tab)
{
    // Remembered besides being applied, so that begin_reading_after_auth can choose the page again
    // if a late disconnect has emptied it. Indexes other than 0, 3 and 5 leave the shown page as
    // it is.
    panel_page = index_tab;
    switch (index_tab) {
    case 0: stacked_pages->setCurrentWidget(&tabMeter); break;
    case 3: stacked_pages->setCurrentWidget(group_meters_wgt); break;
    case 5: stacked_pages->setCurrentWidget(&tab_lumo_module); break;
    default: break;
    }
}

void MainWindow::km470_disconnected()
{
    // Frees the modem's page whatever state it was in: the update button and the first tab are
    // enabled before that tab is made current, so the next connection starts there.
    stacked_pages->setCurrentIndex(0);
    ZUL_update_fw_start_stop(false);
    tab_zul.setCurrentWidget(km470_wgt);
    slot_progress_bar_value_changed(0);
}

void MainWindow::set_OptimizeExchange(bool is_optimize)
{
    optimize_exchange = is_optimize;
}
void MainWindow::set_version_communication_soft(Version_Communication_Soft ver)
{
    version_communication_soft = ver;
}
void MainWindow::set_meter_detected(bool is_orvenn_meter_)
{
    is_orvenn_meter = is_orvenn_meter_;
}
void MainWindow::slot_type_phase_meter_determined(Meter_type type)
{
    meter_phase_type = type;
}
void MainWindow::set_text_to_info_action(QString text)
{
    state_label->setText(text);
}
void MainWindow::enable_button_stop_reading(bool enable)
{
    action_stop_reading->setEnabled(enable);
}
void MainWindow::enable_fw_zul_tab(bool enable)
{
    tab_zul.setTabEnabled(1, enable);
}

void MainWindow::ZUL_update_fw_start_stop(bool is_fw_started)
{
    update_zul_wgt->enable_update_fw_button(!is_fw_started);
    tab_zul.setTabEnabled(0, !is_fw_started);
}

void MainWindow::ZUL_update_on_user_answer(QString fname_wf)
{
    update_zul_wgt->add_text_log(tr("Файл с прошивкой: ") + fname_wf);
    // The update tab is brought forward before the next call disables the first one, so the tab
    // being disabled is not the current one.
    tab_zul.setCurrentWidget(update_zul_wgt);
    ZUL_update_fw_start_stop(true);
}

void MainWindow::set_first_tab_zul()
{
    tab_zul.setCurrentIndex(0);
}
void MainWindow::set_first_tab_lumo_module()
{
    tab_lumo_module.setCurrentIndex(0);
}

void MainWindow::show_remote_display_widget()
{
    device_connector_wgt->hide();
    stacked_pages->setCurrentWidget(&tab_display);
}

void MainWindow::show_km470_widget()
{
    device_connector_wgt->hide();
    stacked_pages->setCurrentWidget(&tab_zul);
}

void MainWindow::show_lumo_module_widget()
{
    device_connector_wgt->hide();
    stacked_pages->setCurrentWidget(&tab_lumo_module);
    // Reading starts as soon as the page is shown, unlike in the two methods above, which just
    // bring their page forward.
    lumo_module_wgt->read_all();
}

void MainWindow::show_empty_widget()
{
    stacked_pages->setCurrentIndex(0);
}

// --- password change and password errors ---

void MainWindow::slot_dialog_low_pass()
{
    state_label->setText(tr("Изменение пароля низкого уровня. Подождите..."));
    request_password_change(PASSWORD_LOW);
}

void MainWindow::slot_dialog_high_pass()
{
    state_label->setText(tr("Изменение пароля высокого уровня. Подождите..."));
    request_password_change(PASSWORD_HIGH);
}

void MainWindow::request_password_change(PasswordType kind)
{
    // Kept in a member because the dialog may open much later, when the meter's answer arrives.
    // meter_password_recieved ignores the type it is given and goes by this one.
    password_change_kind = kind;
    // From 7.6 on, without exchange optimisation, the meter's high-level password is not read
    // back: the dialog checks against the password the user connected with.
    if (!optimize_exchange && version_communication_soft.is_above(7, 5))
        start_password_change();
    else
        meter_password_controller.request_high_password();
}

void MainWindow::start_password_change()
{
    // Enters by the same slot as the meter's answer, so the dialog gets its current password the
    // same way on both roads, here as the CP1251 bytes of the text in the panel.
    meter_password_recieved(to_cp1251(device_connector_wgt->password()), password_change_kind);
}

void MainWindow::meter_password_recieved(QByteArray password, PasswordType)
{
    slot_disable_tabMeter_kn(true, TAB_SETTINGS);
    std::unique_ptr<PasswordChangeDialog> dialog;
    switch (password_change_kind) {
    case PASSWORD_HIGH:
        state_label->setText(tr("Изменение пароля высокого уровня"));
        dialog = std::make_unique<Dialog_change_high_pass>(password);
        // A direct connection hands the new password over while the dialog is still running; the
        // dialog is destroyed when this method returns.
        connect(dialog.get(), &PasswordChangeDialog::signal_write_data_new_password, &meter_password_controller,
                &MeterPasswordController::set_new_high_password, Qt::DirectConnection);
        break;
    case PASSWORD_LOW:
        state_label->setText(tr("Изменение пароля низкого уровня"));
        dialog = std::make_unique<Dialog_change_low_pass>(password);
        connect(dialog.get(), &PasswordChangeDialog::signal_write_data_new_password, &meter_password_controller,
                &MeterPasswordController::set_new_low_password, Qt::DirectConnection);
        break;
    default: return;
    }
    const ConnectionBox of_connection;
    // Cancelling unlocks the tabs here. After an accepted dialog they stay locked while the change
    // is written, until meter_password_changed, error_on_change_password or
    // meter_password_change_unanswered gives them back.
    if (dialog_runner().run(*dialog) == QDialog::Rejected) {
        slot_disable_tabMeter_kn(false, TAB_SETTINGS);
        wgt_meter_settings->password_change_dropped();
    }
}

QString MainWindow::running_password_change() const
{
    // An empty result stands for no change under way, and may_close_during_write relies on that.
    // Merely having the dialog open does not count; the controller must be writing.
    if (!meter_password_controller.is_writing())
        return QString();
    return password_change_kind == PASSWORD_HIGH ? tr("изменение пароля высокого уровня")
                                                 : tr("изменение пароля низкого уровня");
}

void MainWindow::meter_password_changed(PasswordType type)
{
    // The tabs are given back before the box is shown, so the page does not stay locked until the
    // user has read it.
    slot_disable_tabMeter_kn(false, TAB_SETTINGS);
    QString text;
    if (type == PASSWORD_LOW)
        text = tr("Пароль низкого уровня ");
    else if (type == PASSWORD_HIGH)
        text = tr("Пароль высокого уровня ");
    connection_prompt().information(nullptr, tr("Изменение пароля"), text + tr("изменен."));
}

void MainWindow::error_on_change_password(QString err_str)
{
    // A failed change gives the tabs back as well, or they would stay locked until disconnection.
    slot_disable_tabMeter_kn(false, TAB_SETTINGS);
    connection_prompt().critical(nullptr, tr("Изменение пароля"),
                                 tr("Пароль не изменен. Причина: ") + err_str);
}

void MainWindow::meter_password_change_unanswered(PasswordType type)
{
    slot_disable_tabMeter_kn(false, TAB_SETTINGS);
    const QString text = type == PASSWORD_HIGH ? tr("Счётчик не ответил на смену пароля высокого уровня.")
                                               : tr("Счётчик не ответил на смену пароля низкого уровня.");
    connection_prompt().warning(
        nullptr, tr("Изменение пароля"),
        text + QLatin1Char(' ')
            + tr("Изменён ли пароль, неизвестно: проверьте, подключившись с новым паролем."));
}

void MainWindow::slot_error_password(ErrorPasswordTypes et)
{
    // The link and its timer are ended before the notice, so that no timeout notice can join this
    // one while it is open. The panel comes back after it is closed, ready for another password; a
    // type without a notice of its own goes straight there.
    emit signal_disconnect();
    emit signal_timer_disconnect_stop();
    switch (et) {
    case ERROR_PASSWORD_WRONG: {
        Dialog_error_pass notice;
        dialog_runner().run(notice);
        break;
    }
    case ERROR_PASSWORD_LENGTH: {
        Dialog_error_length_pass notice;
        dialog_runner().run(notice);
        break;
    }
    case ERROR_PASSWORD_SERVICE: {
        Dialog_error_service_pass notice;
        dialog_runner().run(notice);
        break;
    }
    default: break;
    }
    slot_show_widget_connect();
}
