/*
 * Runs a firmware update by passing events between the window, the user and `conv`, which builds
 * the packets. Answers enter through slots, reset the count of silences and go to `conv`; its
 * signals come back as packets to write, log lines, progress and lock requests. A start fills the
 * image queue and the update kind, then calls start_update(). An offered image is only prepared,
 * and goes out when proceed_firmwaring() is called on a live link. `conv.in_flight()` is the
 * shared gate: most handlers return early without it, so each way of ending an update has to
 * settle it, the tab lock and the buttons together.
 */
#include "firmware/widget_update_fw.h"

#include "common/app_folder.h"
#include "common/clock.h"
#include "common/constants.h"
#include "common/prompt.h"
#include "common/version.h"
#include "firmware/fw_archives.h"
#include "firmware/fw_packets.h"
#include "firmware/fw_targets.h"
#include "firmware/log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString bootloader_version_text = QStringLiteral("3.9.6.2");
// bootloader_needed() compares this as text with upper-cased hex, so it has to be written in
// capitals.
const QString bootloader_crc_hex = QStringLiteral("34E0");

} // namespace

// The order matters: build_form() creates the widgets used below, and the target list must be
// filled before target() is asked which greeting to log.
widget_update_fw::widget_update_fw(int mode, QWidget *parent) : QWidget(parent)
{
    build_form();
    progressBar->setValue(0);
    remove_updates_folder();

    // The item's data, not its translated text, is what target() turns into a Firmware_Target, so
    // the numbers must stay equal to the enum's values.
    for (int i = 0; i < 3; ++i)
        cmbChooseFwType->addItem(tr(fw_target_names.at(i).toUtf8().constData()), i);
    // Only the module's page has the fourth item. It is selected here and slot_disconnect() leaves
    // it selected, so target() stays radio_module even while the list is hidden.
    if (mode == int(Firmware_Target::radio_module)) {
        cmbChooseFwType->addItem(tr(fw_target_names.at(3).toUtf8().constData()), 3);
        cmbChooseFwType->setCurrentIndex(3);
    }

    connect(pushButton_file_fw_update, &QPushButton::clicked, this,
            &widget_update_fw::btn_file_fw_update_clicked);
    connect(btnBootloader, &QPushButton::clicked, this, &widget_update_fw::btn_bootloader_update_clicked);

    // Hidden widgets still count: target() reads the hidden list, and the hidden check box still
    // picks the update kind for a chosen file.
    pushButton_auto_update->hide();
    chkUseTalmirfix->hide();
    btnBootloader->hide();
    lblChooseControllerType->hide();
    cmbChooseFwType->hide();

    add_log_line(target() == Firmware_Target::radio_module ? tr("Выберите файл с прошивкой для модуля Lumo")
                                                           : tr("Выберите файл с прошивкой для счетчика"));

    tmr_delayed_start.setInterval(delayed_start_default_ms);
    connect(&tmr_delayed_start, &QTimer::timeout, this, &widget_update_fw::tmr_delayed_start_update_timeout);
    wire_conversation();
}

// The widgets are children of this page, so Qt deletes them; only `conv` and the timer are held by
// value.
widget_update_fw::~widget_update_fw() = default;

// Creates the widgets with this page as parent, which owns them. Object names make them reachable
// for style sheets and findChild().
void widget_update_fw::build_form()
{
    setObjectName(QStringLiteral("widget_update_fw"));
    setWindowTitle(QStringLiteral("Form"));
    resize(801, 300);

    textBrowser_log = new QTextBrowser(this);
    textBrowser_log->setObjectName(QStringLiteral("textBrowser_log"));
    QFont font = textBrowser_log->font();
    font.setPointSize(12);
    textBrowser_log->setFont(font);

    lblChooseControllerType = new QLabel(tr("Контроллер для прошивки"), this);
    lblChooseControllerType->setObjectName(QStringLiteral("lblChooseControllerType"));
    cmbChooseFwType = new QComboBox(this);
    cmbChooseFwType->setObjectName(QStringLiteral("cmbChooseFwType"));
    pushButton_file_fw_update = new QPushButton(tr("Выбрать файл прошивки"), this);
    pushButton_file_fw_update->setObjectName(QStringLiteral("pushButton_file_fw_update"));
    btnBootloader = new QPushButton(tr("Выбрать файл бутлоадера"), this);
    btnBootloader->setObjectName(QStringLiteral("btnBootloader"));
    pushButton_auto_update = new QPushButton(tr("Обновить автоматически"), this);
    pushButton_auto_update->setObjectName(QStringLiteral("pushButton_auto_update"));
    chkUseTalmirfix = new QCheckBox(tr("Использовать Talmirfix"), this);
    chkUseTalmirfix->setObjectName(QStringLiteral("chkUseTalmirfix"));
    // Checked from the start, so a file chosen by the user is written as Update_Kind::talmirfix
    // unless the box is cleared.
    chkUseTalmirfix->setChecked(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));

    auto *row = new QHBoxLayout;
    row->addWidget(lblChooseControllerType);
    row->addWidget(cmbChooseFwType);
    row->addWidget(pushButton_file_fw_update);
    row->addWidget(btnBootloader);
    row->addWidget(pushButton_auto_update);
    row->addWidget(chkUseTalmirfix);
    // Takes the spare width, so the buttons stay together at the left when some of them are
    // hidden.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Given the page as parent, this layout installs itself on it; the row gets its parent through
    // addLayout() below.
    auto *column = new QVBoxLayout(this);
    column->addWidget(textBrowser_log);
    column->addLayout(row);
    column->addWidget(progressBar);
}

// Slots of one signal run in the order they are connected here, and some of these handlers open a
// box that waits, so the order of the connections is part of the behaviour.
void widget_update_fw::wire_conversation()
{
    // `conv` sends the request id as a plain int; it becomes the catalogue's enum and the bytes a
    // QVariant, as the window's signal takes them.
    connect(&conv, &FwUpdateConversation::signal_write_data_via_tavro4, this,
            [this](int id, const QByteArray &bytes) {
                emit signal_write_data_via_tavro4(Info_Requesting_Data(id), QVariant(bytes));
            });
    connect(&conv, &FwUpdateConversation::signal_write_data_to_tavro4_pseudo_hdlc, this,
            &widget_update_fw::signal_write_data_to_tavro4_pseudo_hdlc);
    connect(&conv, &FwUpdateConversation::log_line, this, &widget_update_fw::add_log_line);
    connect(&conv, &FwUpdateConversation::progress_changed, progressBar, &QProgressBar::setValue);
    connect(&conv, &FwUpdateConversation::progress_changed, this, &widget_update_fw::show_status);
    // Recorded only in flight, so a value sent after the end cannot replace the point that
    // tell_cut_update() reports.
    connect(&conv, &FwUpdateConversation::progress_changed, this, [this](int percent) {
        if (conv.in_flight())
            progress_reached = percent;
    });
    // Remembers that this update stopped the keep-alive, so that update_failed() knows whether it
    // has one to start again.
    connect(&conv, &FwUpdateConversation::update_started, this, [this] {
        no_answers = 0;
        keep_alive_stopped = true;
        emit signal_stop_keep_alive();
    });
    connect(&conv, &FwUpdateConversation::tab_lock_changed, this,
            [this](bool locked) { emit signal_disable_tab_kn(locked, tab_index); });
    connect(&conv, &FwUpdateConversation::controls_enabled_changed, this, &widget_update_fw::enable_controls);
    // Connected first: the box waits, and the device may drop the link while it is open.
    connect(&conv, &FwUpdateConversation::reconnect_box_then_disconnect, this, [this] { confirmed = true; });
    connect(&conv, &FwUpdateConversation::reconnect_box_then_disconnect, this,
            &widget_update_fw::reconnect_box_then_disconnect);
    // The overload without arguments uses the interval already set on the timer. Starting it again
    // while it runs begins the wait anew.
    connect(&conv, &FwUpdateConversation::delayed_restart_requested, &tmr_delayed_start,
            qOverload<>(&QTimer::start));
    connect(&conv, &FwUpdateConversation::updates_folder_removal_requested, this,
            [] { remove_updates_folder(); });
    connect(&conv, &FwUpdateConversation::update_failed, this, &widget_update_fw::update_failed);
}

// Clean-up for an update that ends while the link may still be up. An empty box_text means that no
// box is shown, and the box comes last because it waits for the user.
void widget_update_fw::update_failed(const QString &box_text)
{
    no_answers = 0;
    progressBar->setValue(0);
    // Only what the update stopped is started again: the window's reads handle their own.
    if (keep_alive_stopped) {
        // Cleared before the signal, so a second failure does not start the keep-alive twice.
        keep_alive_stopped = false;
        emit signal_start_keep_alive();
    }
    if (!box_text.isEmpty())
        prompt().warning(nullptr, tr("Ошибка обновления"), box_text);
}

// With nothing selected the data is invalid and toInt() gives 0, the first target.
Firmware_Target widget_update_fw::target() const
{
    return Firmware_Target(cmbChooseFwType->currentData().toInt());
}

// Log ------------------------------------------------------------------------------------

void widget_update_fw::add_log_line(const QString &text, bool error)
{
    // File paths and device bytes end up in the text: it is shown, never interpreted.
    const QString line
        = QStringLiteral("<span style=\"font-family:%1; color:%2;\">%3 %4</span>")
              .arg(textBrowser_log->font().family().toHtmlEscaped(),
                   error ? QStringLiteral("#ff0000") : QStringLiteral("#000000"),
                   app_clock().now().toString(QStringLiteral("hh:mm:ss")), text.toHtmlEscaped());
    // The four texts above are filled in by one arg() call, in a single pass, so a file name that
    // contains "%1" is left as it is.
    textBrowser_log->append(line);
    QScrollBar *bar = textBrowser_log->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// The file button needs a permission or the module's page as well as `enable`. With both
// permissions off on a meter page, enable_controls(true) still leaves it disabled.
void widget_update_fw::enable_controls(bool enable)
{
    const bool may_choose = fw_permission || chip_permission || target() == Firmware_Target::radio_module;
    pushButton_file_fw_update->setEnabled(may_choose && enable);
    pushButton_auto_update->setEnabled(enable);
    // Without the chip permission the list's enabled state is left alone; that permission's setter
    // also hides it.
    if (chip_permission)
        cmbChooseFwType->setEnabled(enable);
}

// Versions below 8.0 get the longer text, which also tells the user not to cut the mains supply
// before the meter restarts by itself; 8.0 itself gets the short one.
void widget_update_fw::log_update_required()
{
    if (version_soft < Version_Communication_Soft{8, 0})
        add_log_line(tr("Требуется обновление программного обеспечения ПУ с целью приведения в "
                        "соответствие требованиям минимального функционала (ПП РФ №890). Не "
                        "отключать сетевое питание ПУ и не прерывать процесс обновления до "
                        "автоматического рестарта ПУ."));
    else
        add_log_line(tr("Требуется обновление программного обеспечения ПУ."));
}

// Answers --------------------------------------------------------------------------------

void widget_update_fw::answer(const QByteArray &bytes)
{
    // Late bytes of a stopped update, or answers to other reads, must not move the conversation
    // on.
    if (!conv.in_flight())
        return;
    no_answers = 0;
    conv.answer(bytes);
}

void widget_update_fw::data_from_meter_recieved(QVariant data)
{
    answer(data.toByteArray());
}

void widget_update_fw::data_from_meter_recieved_byte_array(QByteArray data)
{
    answer(data);
}

// An empty read still shows that the link works, so it clears the silence count just as data does.
void widget_update_fw::slot_read_empty_data_tavro4()
{
    if (!conv.in_flight())
        return;
    no_answers = 0;
    conv.empty_answer();
}

void widget_update_fw::packet_delivered_to_device_via_lumo(uint modem_id, QByteArray payload, QString dl_tag)
{
    // `conv` cannot see the timer, so it is told whether a restart is already waiting before it
    // handles the notice.
    conv.set_delayed_start_running(tmr_delayed_start.isActive());
    conv.delivery_notice(modem_id, payload, dl_tag);
}

// The first silence asks for a reconnect, a second in a row stops the update. Example: silence
// makes the count 1 and emits signal_reconnect; an answer sets it back to 0, but another silence
// makes it 2, which is over 1, and the link is to be closed after 100 ms.
void widget_update_fw::no_answer_from_meter()
{
    if (!conv.in_flight())
        return;
    ++no_answers;
    if (no_answers > 1) {
        add_log_line(
            tr("Таймаут. Проверьте связь и произведите переподключение к счетчику. Прошивка остановлена."));
        // `conv` stays in flight here: slot_disconnect() needs that to recognise a cut update, and
        // clears it. The bar goes to 0, but progress_reached keeps the percent for that message.
        no_answers = 0;
        progressBar->setValue(0);
        emit signal_disable_tab_kn(false, tab_index);
        emit signal_timer_disconnect_start(timeout_disconnect_ms);
        enable_controls(true);
        return;
    }
    emit signal_reconnect(true);
}

void widget_update_fw::no_answer_from_module()
{
    if (!conv.in_flight())
        return;
    // Cleared first, so a further timeout or a late answer returns at once. The waiting restart is
    // stopped too, and update_failed() comes last since its box holds up everything after it.
    conv.set_in_flight(false);
    tmr_delayed_start.stop();
    add_log_line(tr("Таймаут. Модуль не ответил. Прошивка остановлена."), true);
    emit signal_disable_tab_kn(false, tab_index);
    enable_controls(true);
    update_failed(tr("Модуль не ответил. Проверьте связь с модулем."));
}

// wait_ms only says whether to wait: the length comes from restart_wait_ms, which can be set. A
// value of 0 goes straight to the box.
void widget_update_fw::reconnect_box_then_disconnect(int wait_ms)
{
    // slot_disconnect() can run inside the loop or the box below; a changed count then shows that
    // the link this call meant to close is already gone.
    const int disconnects_before = disconnects;
    if (wait_ms > 0) {
        // The radio module restarts before it can be reached again; answers meanwhile are
        // handled by this loop.
        QEventLoop loop;
        QTimer::singleShot(restart_wait_ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    prompt().information(nullptr, tr("Переподключение"),
                         tr("Переподключитесь к счетчику после его перезапуска.\nПерезапуск "
                            "счетчика займет около 15 секунд."));
    // A module that restarted dropped the link during the wait: closing it again could hit
    // the next connection.
    if (disconnects == disconnects_before)
        emit signal_disconnect();
}

// Identity of the meter ------------------------------------------------------------------

void widget_update_fw::set_version_communication_soft_raw(QByteArray ver_raw)
{
    // The raw text is kept for the exact comparison in bootloader_needed(), the parsed version for
    // `conv` and log_update_required().
    version_text = ver_raw;
    version_soft = version_from_full_string(ver_raw);
    conv.set_version(version_soft);
}

bool widget_update_fw::bootloader_needed() const
{
    return QString::fromLatin1(version_text) == bootloader_version_text
           && QString::fromLatin1(crc_bootloader.toHex().toUpper()) == bootloader_crc_hex;
}

// The check is made when the CRC arrives, so the version must be set before it. With version_text
// still empty the bootloader button stays hidden.
void widget_update_fw::set_crc_bootloader(QByteArray crc)
{
    crc_bootloader = crc;
    if (bootloader_needed()) {
        pushButton_file_fw_update->setEnabled(false);
        btnBootloader->show();
        add_log_line(tr("Требуется обновить бутлоадер"));
    } else {
        btnBootloader->hide();
        pushButton_file_fw_update->setEnabled(!conv.in_flight());
    }
}

// Hides the target list whatever is_use says, so the measuring-chip permission has to be set after
// this one for the list to show. The new permission reaches the file button at the next
// enable_controls().
void widget_update_fw::set_using_service_password_update_fw(bool is_use)
{
    fw_permission = is_use;
    lblChooseControllerType->hide();
    cmbChooseFwType->hide();
}

void widget_update_fw::set_using_service_password_update_fw_rarer_measurer(bool is_use)
{
    chip_permission = is_use;
    conv.set_measuring_chip_permission(is_use);
    lblChooseControllerType->setVisible(is_use);
    cmbChooseFwType->setVisible(is_use);
}

void widget_update_fw::set_phase_and_build_type_meter(Meter_Phase_Build_Types meter)
{
    phase_build = meter;
}

void widget_update_fw::set_meter_detected(bool is_orvenn_meter_)
{
    is_orvenn_meter = is_orvenn_meter_;
}

// Text that is not a decimal number, or does not fit 32 bits, gives 0. Example: "00123" becomes
// 123, while "12A" and "4294967296" become 0.
void widget_update_fw::set_meter_number(QByteArray sn)
{
    bool ok = false;
    const uint number = QString::fromLatin1(sn).toUInt(&ok, 10);
    meter_sn = ok ? number : 0;
    conv.set_meter_number(meter_sn);
}

// Starts ---------------------------------------------------------------------------------

void widget_update_fw::start_update()
{
    no_answers = 0;
    progress_reached = 0;
    confirmed = false;
    progressBar->setValue(0);
    // An empty last packet means that nothing has gone out yet. slot_disconnect() relies on this
    // to tell a cut update from one that had not begun.
    conv.clear_last_sent();
    conv.set_target(target());
    conv.start_update();
    // From its first packet to its end the update is the one exchange: no second start.
    if (conv.in_flight()) {
        enable_controls(false);
        show_status(progressBar->value());
    }
}

void widget_update_fw::show_status(int percent)
{
    if (!conv.in_flight())
        return;
    emit send_text_to_statusbar(tr("Обновление прошивки: %1 %").arg(percent));
    emit signal_progress_bar_value_changed(percent);
}

// The delayed restart calls start_update() directly instead, so attempts keep adding up across
// automatic restarts.
void widget_update_fw::start_new_update()
{
    conv.reset_attempts();
    start_update();
}

void widget_update_fw::btn_file_fw_update_clicked()
{
    // An offered image is started through here once the link is back; nothing else starts
    // over an update in flight.
    if (conv.in_flight() && !offered)
        return;
    // Emptied before the dialog, so cancelling it leaves no earlier image queued.
    conv.set_image_queue({});
    if (!offered) {
        current_path.clear();
        const bool radio = target() == Firmware_Target::radio_module;
        const QString folder = last_folder.isEmpty() ? application_dir_path() : last_folder;
        const QString path = prompt().open_file_name(
            nullptr, radio ? tr("Выбор прошивки модуля Lumo") : tr("Выбор прошивки счетчика"), folder,
            radio ? QStringLiteral("fw-files (*.bin)")
                  : QStringLiteral("fw-files (*.bin);;2bin-files (*.2bin)"));
        if (path.isEmpty())
            return;
        current_path = path;
        // Example: "C:/fw/new.bin" gives "C:/fw". The signal goes out only when the folder differs
        // from the last one.
        const QString chosen_folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        if (chosen_folder != last_folder) {
            last_folder = chosen_folder;
            emit last_path_update_fw_file_changed(last_folder);
        }
    }
    // This also applies to an offered image: the plain kind set by update_fw_emmidiatley() is
    // replaced here by what the check box says.
    conv.set_update_kind(chkUseTalmirfix->isChecked() ? Update_Kind::talmirfix : Update_Kind::plain);
    conv.set_image_queue({current_path});
    start_new_update();
}

void widget_update_fw::btn_bootloader_update_clicked()
{
    if (conv.in_flight())
        return;
    conv.set_image_queue({});
    const QString path
        = prompt().open_file_name(nullptr, tr("Выбор прошивки бутлоадера ПУ"), application_dir_path(),
                                  QStringLiteral("bootloader (*.btr)"));
    if (path.isEmpty())
        return;
    // Asked after the dialog, so it judges the meter as it is now: a link closed in the meantime
    // has cleared version_text, and nothing is queued.
    if (!bootloader_needed()) {
        prompt().information(nullptr, tr("Информация"), tr("Прошивка бутлоадера не требуется"));
        return;
    }
    conv.set_image_queue({path});
    conv.set_update_kind(Update_Kind::bootloader);
    start_new_update();
}

void widget_update_fw::tmr_delayed_start_update_timeout()
{
    // The timer repeats by default; without this stop it would start the update again at each
    // interval.
    tmr_delayed_start.stop();
    start_update();
}

// Prepares an offered image without sending anything. The start comes from proceed_firmwaring(),
// which sees `offered` and goes through btn_file_fw_update_clicked() with current_path in place of
// the dialog.
void widget_update_fw::update_fw_emmidiatley(QString fname_wf, bool is_user_agreed)
{
    conv.set_image_queue({});
    if (fname_wf.isEmpty() || !QFileInfo(fname_wf).isFile()) {
        // Nothing to write: the offer ends here instead of holding the tabs.
        add_log_line(tr("Не удалось открыть файл прошивки: ") + fname_wf, true);
        emit signal_disable_tab_kn(false, tab_index);
        return;
    }
    offered = true;
    if (!is_user_agreed)
        log_update_required();
    enable_controls(false);
    current_path = fname_wf;
    // The plain kind leads proceed_firmwaring() to the branch that checks `offered`.
    conv.set_update_kind(Update_Kind::plain);
    conv.set_image_queue({fname_wf});
    // Set before any packet exists, because proceed_firmwaring() returns early when nothing is in
    // flight.
    conv.set_in_flight(true);
    conv.set_packet_list_mode(false);
}

void widget_update_fw::update_fw_differencial(QString fname_old_fw, QString fname_new_fw, bool is_user_agreed)
{
    conv.set_image_queue({});
    conv.set_target(target());
    conv.reset_attempts();
    progress_reached = 0;
    confirmed = false;
    // Mind the order: prepare_differential() takes the new file first, this slot the old one.
    if (!conv.prepare_differential(fname_new_fw, fname_old_fw)) {
        add_log_line(tr("Ошибка при загрузке дифференциальной прошивки. Файлы: ") + fname_old_fw
                         + QStringLiteral(", ") + fname_new_fw,
                     true);
        emit signal_disable_tab_kn(false, tab_index);
        return;
    }
    if (!is_user_agreed)
        log_update_required();
    enable_controls(false);
    add_log_line(tr("Выбран файл из БД: ") + fname_old_fw);
    add_log_line(tr("Выбран файл из БД: ") + fname_new_fw);
    add_log_line(tr("Загрузка дифференцированного обновления прошивки с помощью Talmirfix"));
    // Both files go once the preparation has succeeded, so nothing after this point may read them.
    // rmdir() removes the folder only if it is empty.
    QFile::remove(fname_old_fw);
    QFile::remove(fname_new_fw);
    QDir().rmdir(app_file_path(updates_dir_name));
}

// Resume, stop, cancel, disconnect -------------------------------------------------------

void widget_update_fw::proceed_firmwaring()
{
    // Cleared even when no update is in flight, so the request does not outlive this reconnect.
    conv.set_restart_from_start(false);
    if (!conv.in_flight())
        return;
    qCDebug(lc_firmware) << "proceed_firmwaring()";
    conv.set_target(target());
    switch (conv.update_kind()) {
    case Update_Kind::plain:
        if (offered) {
            btn_file_fw_update_clicked();
            // Cleared after the call: the handler needs it set to skip the dialog and to pass its
            // own in-flight check. Later reconnects then resume the update instead of starting it
            // over.
            offered = false;
            break;
        }
        add_log_line(tr("Продолжение прошивки после реконнекта"));
        // These two packets are repeated as they were. After any other, the next step is a data
        // block, and when send_plain_block() reports none, the verify command.
        if (conv.last_sent() == QByteArray::fromHex("EF30")
            || conv.last_sent() == QByteArray::fromHex("EF32")) {
            add_log_line(tr("Отправка ") + fw_hex_text(conv.last_sent()));
            no_answers = 0;
            conv.send_via_tunnel(conv.last_sent());
        } else if (conv.send_plain_block()) {
            add_log_line(tr("Прошивка..."));
            no_answers = 0;
            enable_controls(false);
            progressBar->setValue(conv.plain_progress());
        } else {
            add_log_line(tr("Команда на верификацию"));
            conv.send_plain_verify();
            // Held at 99 because the verification is still to be answered.
            progressBar->setValue(99);
        }
        break;
    case Update_Kind::talmirfix:
        no_answers = 0;
        // With the first packet still pending, or nothing sent so far, there is nothing to repeat.
        if (!conv.first_packet_pending() && !conv.last_sent().isEmpty()) {
            add_log_line(tr("Повторная отправка блока данных с помощью Talmirfix."));
            conv.send_command(conv.last_sent());
        }
        break;
    case Update_Kind::bootloader:
        // While the meter restarts, no packet is repeated; the status line below is still
        // refreshed.
        if (conv.step() == Current_Bootloader_Action::restarting)
            break;
        add_log_line(tr("Продолжение обновления бутлоадера после реконнекта"));
        no_answers = 0;
        conv.send_via_tunnel(conv.last_sent());
        enable_controls(false);
        break;
    }
    // The window's read that called us showed "Готов": the update is what runs.
    show_status(progressBar->value());
}

// The bar, the buttons and the delayed restart are reset before the in-flight check, so stopping
// also cancels a restart that is still waiting.
void widget_update_fw::slot_stop_reading()
{
    progressBar->setValue(0);
    enable_controls(true);
    tmr_delayed_start.stop();
    if (!conv.in_flight())
        return;
    conv.set_in_flight(false);
    emit signal_disable_tab_kn(false, tab_index);
    switch (conv.update_kind()) {
    case Update_Kind::plain:
    case Update_Kind::talmirfix:
        add_log_line(conv.update_kind() == Update_Kind::plain
                         ? tr("Отмена загрузки прошивки")
                         : tr("Отмена загрузки прошивки с помощью Talmirfix"));
        offered = false;
        remove_updates_folder();
        break;
    case Update_Kind::bootloader: add_log_line(tr("Отмена загрузки бутлоадера")); break;
    }
}

// Must run before slot_disconnect() resets its state: the text is built from the update kind, the
// packet-list mode and progress_reached. Example: cut at 42, both the log and the box name 42 %.
void widget_update_fw::tell_cut_update()
{
    const bool bootloader = conv.update_kind() == Update_Kind::bootloader;
    // A full image written with Talmirfix starts by asking the device which block it needs.
    const bool resumable = conv.update_kind() == Update_Kind::talmirfix && !conv.packet_list_mode();
    const QString stopped
        = (bootloader ? tr("Обновление бутлоадера остановлено на %1 %: связь с ПУ прервана.")
                      : tr("Обновление прошивки остановлено на %1 %: связь с ПУ прервана."))
              .arg(progress_reached);
    const QString next = resumable ? tr("Следующий запуск начнёт обновление заново; ПУ может продолжить "
                                        "запись с уже принятого блока.")
                                   : tr("Следующий запуск начнёт обновление заново.");
    add_log_line(stopped + QLatin1Char(' ') + next, true);
    prompt().warning(
        nullptr, bootloader ? tr("Обновление бутлоадера остановлено") : tr("Обновление прошивки остановлено"),
        stopped + QLatin1Char('\n') + next);
}

void widget_update_fw::slot_disconnect()
{
    // Counted before tell_cut_update() can wait on its box, so reconnect_box_then_disconnect()
    // notices the closed link.
    ++disconnects;
    // Something went out and the device has not taken the update: the link cut it.
    const bool cut = conv.in_flight() && !conv.last_sent().isEmpty() && !confirmed;
    if (cut)
        tell_cut_update();
    // Dropped without a start signal, as the closed link has nothing to keep alive.
    keep_alive_stopped = false;
    conv.set_in_flight(false);
    emit signal_disable_tab_kn(false, tab_index);
    enable_controls(true);
    progressBar->setValue(0);
    conv.clear_last_sent();
    no_answers = 0;
    // A cut update's log stays for the next time the tab opens.
    if (!cut)
        textBrowser_log->clear();
    // Until the next meter's version is read, bootloader_needed() says no, even with a CRC left
    // from this one.
    version_text.clear();
    offered = false;
    conv.set_sequence_number(1);
    current_path.clear();
    remove_updates_folder();
    conv.clear_header_addresses();
    conv.set_restart_from_start(false);
    tmr_delayed_start.stop();
    progress_reached = 0;
    confirmed = false;
    // A meter page goes back to the first target for the next connection; the module's page must
    // keep its own, or target() would name a meter part.
    if (target() != Firmware_Target::radio_module)
        cmbChooseFwType->setCurrentIndex(0);
}
