/*
 * Shows and edits the settings of a Lumo radio module through a queue of raw frames, one in flight
 * at a time. read_all or a write fills the queue and start_exchange sends its head; data_recieved
 * then applies each reply to the inputs, and advance drops the head and sends the next frame. The
 * head must stay queued until its reply comes, because replies are matched to it by position. The
 * read_ fields hold the module's last known values, and write_all sends only inputs that are held
 * and differ from them. When a queue drains, the pending flags decide whether a write, a success
 * message or a reboot follows.
 */
#include "modules/lumo_module_wgt.h"

#include "common/byte_order.h"
#include "common/combo_box.h"
#include "common/constants.h"
#include "common/cp1251.h"
#include "common/prompt.h"
#include "common/spin_box_reading.h"
#include "connection/baudrate_chooser_wgt.h"
#include "modules/log.h"
#include "modules/module_page_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int password_field_size = 16;
// The address frame and its reply carry 16 bits.
constexpr int max_address = 0xFFFF;
constexpr int max_attempts = 5;
// Stands between the command and the count when the attempts are written; a read sends the command
// without it.
constexpr char attempts_write_marker = char(0x11);

// Filters incoming data by its first byte alone, so anything else never reaches the queue. The
// empty check comes first because byte 0 is read next.
bool is_reply(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    const int first = byte_at(data, 0);
    return first == 0xED || first == 0xEE || first == 0xEF;
}

} // namespace

LumoModuleWgt::LumoModuleWgt(QWidget *parent)
    : QWidget(parent),
      module_number_label(new QLabel(this)),
      firmware_version_label(new QLabel(this)),
      password_edit(new QLineEdit(this)),
      address_spin(new QSpinBox(this)),
      stop_bits_combo(new QComboBox(this)),
      parity_combo(new QComboBox(this)),
      baudrate_chooser(new BaudrateChooserWgt(this)),
      time_sync_check(new QCheckBox(tr("Синхронизировать время ПУ по Lumo"), this)),
      work_mode_combo(new QComboBox(this)),
      table_read_mode_combo(new QComboBox(this)),
      attempts_spin(new QSpinBox(this)),
      read_button(new QPushButton(tr("Считать"), this)),
      write_button(new QPushButton(tr("Записать"), this))
{
    setWindowTitle(lumo_module_caption);
    setObjectName(QStringLiteral("lumo_module_wgt"));

    password_edit->setEchoMode(QLineEdit::Password);
    password_edit->setToolTip(tr("Пароль высокого уровня."));
    address_spin->setRange(0, max_address);
    attempts_spin->setRange(0, max_attempts);

    work_mode_combo->addItem(tr("Прозрачный"), 0);
    work_mode_combo->addItem(QStringLiteral("Tavro4"), 1);
    table_read_mode_combo->addItem(tr("Построчно"), 0);
    table_read_mode_combo->addItem(tr("За период"), 1);
    // The module's parity codes: 0 none, 1 odd, 2 even, 3 mark, 4 space.
    parity_combo->addItem(QStringLiteral("NoParity"), 0);
    // The items are not in code order: EvenParity sits at index 1 but carries code 2. Frames and
    // replies therefore go by item data, never by index.
    parity_combo->addItem(QStringLiteral("EvenParity"), 2);
    parity_combo->addItem(QStringLiteral("OddParity"), 1);
    parity_combo->addItem(QStringLiteral("SpaceParity"), 4);
    parity_combo->addItem(QStringLiteral("MarkParity"), 3);
    stop_bits_combo->addItem(QStringLiteral("1"), 0);
    stop_bits_combo->addItem(QStringLiteral("1.5"), 1);
    stop_bits_combo->addItem(QStringLiteral("2"), 2);

    // Only the rates the module has a code for, so that a read rate shows as it is.
    baudrate_chooser->set_baudrates(lumo_baud_codes.values());
    baudrate_chooser->set_label_visible(false);
    QComboBox *baud_combo = baudrate_chooser->combo_box();
    // Only the chooser's combo box is shown, in this page's own grid. The chooser stays alive,
    // hidden, because the rate is still set and read through it; once the grid takes the combo box
    // over, hiding the chooser does not hide it.
    baudrate_chooser->layout()->removeWidget(baud_combo);
    baudrate_chooser->hide();

    connect(work_mode_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LumoModuleWgt::work_mode_changed);
    // textEdited fires only for typing, not for setText, so a password filled in by a reply does
    // not pass through hold_input here.
    connect(password_edit, &QLineEdit::textEdited, this, [this] { hold_input(password_edit); });
    for (QComboBox *choice : {work_mode_combo, stop_bits_combo, parity_combo, baudrate_chooser->combo_box(),
                              table_read_mode_combo})
        connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &LumoModuleWgt::update_write_button);
    for (QSpinBox *spin : {address_spin, attempts_spin}) {
        track_read_value(spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &LumoModuleWgt::update_write_button);
    }
    connect(password_edit, &QLineEdit::textChanged, this, &LumoModuleWgt::update_write_button);
    connect(time_sync_check, &QCheckBox::stateChanged, this, &LumoModuleWgt::update_write_button);
    connect(read_button, &QPushButton::clicked, this, &LumoModuleWgt::read_all);
    connect(write_button, &QPushButton::clicked, this, &LumoModuleWgt::write_all);

    auto *grid = new QGridLayout;
    const auto row = [&](int r, const QString &caption, QWidget *input) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(input, r, 1);
    };
    row(0, tr("Номер модуля:"), module_number_label);
    row(1, tr("Версия прошивки:"), firmware_version_label);
    row(2, tr("Режим работы модуля:"), work_mode_combo);
    row(3, tr("Пароль для подключения к ПУ:"), password_edit);
    row(4, tr("Адрес для подключения к ПУ:"), address_spin);
    row(5, tr("Настройка RS-485: Стоп биты:"), stop_bits_combo);
    row(6, tr("Четность:"), parity_combo);
    row(7, tr("Скорость:"), baud_combo);
    row(8, tr("Количество повторных попыток отправки суточного профиля:"), attempts_spin);
    row(9, tr("Способ чтения табличных данных:"), table_read_mode_combo);
    grid->addWidget(time_sync_check, 10, 0, 1, 2);
    grid->addWidget(read_button, 11, 0);
    grid->addWidget(write_button, 11, 1);
    grid->setColumnStretch(6, 1);

    auto *page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addStretch(1);

    // Until a read fills them, the last-read values are the inputs' first values, so that a
    // write sends only what the user changed.
    read_work_mode = work_mode_combo->currentData().toInt();
    read_address = address_spin->value();
    read_stop_bits = stop_bits_combo->currentData().toInt();
    read_parity = parity_combo->currentData().toInt();
    read_baud_code = lumo_baud_code(baudrate_chooser->baudrate());
    read_time_sync = time_sync_check->isChecked();
    read_table_read_mode = table_read_mode_combo->currentData().toInt();
    read_attempts = attempts_spin->value();
}

// --- frames ---

QByteArray LumoModuleWgt::work_mode_frame() const
{
    // Tavro4 gives EF 89 01, the transparent mode EF 89 00.
    return lumo_module_commands.value(LUMO_WORK_MODE) + char(work_mode_combo->currentData().toInt());
}

QByteArray LumoModuleWgt::meter_password_frame() const
{
    // Zero-padded; the check keeps the text within the field.
    QByteArray field = to_cp1251(password_edit->text()) + QByteArray(password_field_size, '\0');
    // The field is always 16 bytes, so the frame is 18: the text "1234" gives EF 23, then 31 32 33
    // 34 and twelve zeros. left() also cuts a longer text, hence the length check in
    // check_password.
    return lumo_module_commands.value(LUMO_METER_PASSWORD) + field.left(password_field_size);
}

QByteArray LumoModuleWgt::meter_address_frame() const
{
    const int address = address_spin->value();
    // High byte first, the order in which apply_reply reads it back: address 4660 (0x1234) gives
    // EF 88 12 34.
    return lumo_module_commands.value(LUMO_METER_ADDRESS) + char((address >> 8) & 0xFF)
           + char(address & 0xFF);
}

QByteArray LumoModuleWgt::rs485_settings_frame() const
{
    const int code = lumo_baud_code(baudrate_chooser->baudrate());
    // One frame carries rate, parity and stop bits together, so changing one resends all three:
    // 9600, even, one stop bit gives EF 8B 05 02 00. A rate without a code goes out as 5, which is
    // 9600.
    return lumo_module_commands.value(LUMO_RS485_SETTINGS) + char(code < 0 ? 5 : code)
           + char(parity_combo->currentData().toInt()) + char(stop_bits_combo->currentData().toInt());
}

QByteArray LumoModuleWgt::module_flags_frame() const
{
    // Bit 0 is the time synchronisation and bit 1 the table read mode, so synchronisation on with
    // reading by period gives 3. Both travel in one byte, so neither can be written without the
    // other.
    const int flags
        = (time_sync_check->isChecked() ? 1 : 0) | (table_read_mode_combo->currentData().toInt() << 1);
    return lumo_module_commands.value(LUMO_MODULE_FLAGS) + char(flags);
}

QByteArray LumoModuleWgt::attempts_frame() const
{
    // Three attempts give ED 40 60 50 11 02 11 03; the count lands at byte 7, where apply_reply
    // also looks for it.
    return lumo_module_commands.value(LUMO_DAY_PROFILE_ATTEMPTS) + attempts_write_marker
           + char(attempts_spin->value());
}

// --- exchange ---

void LumoModuleWgt::queue(int command, const QByteArray &frame)
{
    requests.enqueue(LumoModuleRequest{command, frame});
}

// The queue must not be empty: its size is the divisor below and its head is sent at once.
void LumoModuleWgt::start_exchange()
{
    progress = 0;
    emit progress_changed(0);
    const int n = requests.size();
    // A full read has 7 requests, so the step is (100 + 3) / 7 = 14 and the steps add up to 98;
    // advance sets the final 100 itself.
    progress_step = (100 + n / 2) / n; // rounded half up
    emit signal_disable_tab(true, 0);
    emit send_data(requests.head().frame);
}

// Called once per accepted reply. While requests remain it only sends the next one; the
// end-of-exchange work below runs when the queue is empty.
void LumoModuleWgt::advance()
{
    requests.dequeue();
    progress += progress_step;
    emit progress_changed(progress);
    if (!requests.isEmpty()) {
        emit send_data(requests.head().frame);
        return;
    }
    reading = false;
    emit signal_disable_tab(false, 0);
    emit set_text_info(tr("Готов"));
    progress = 100;
    emit progress_changed(100);
    // A write asked for during a read starts here. The return matters: write_all sets
    // write_pending again, and falling through would report success before the module has
    // answered.
    if (write_after_read) {
        write_after_read = false;
        write_all();
        return;
    }
    // Cleared before the message, so that the end of the reboot exchange does not report the write
    // a second time.
    if (write_pending) {
        write_pending = false;
        prompt().information(this, tr("Запсиь настроек"), tr("Запись настроек произведена успешно."));
    }
    // Tested after the message, so a disconnection handled in the meantime has already cancelled
    // the reboot. The flag is dropped before the exchange starts; otherwise the reboot's own reply
    // would start another reboot.
    if (reboot_pending) {
        reboot_pending = false;
        qCDebug(lc_modules) << "Reboot module...";
        requests.clear();
        queue(LUMO_REBOOT, lumo_module_commands.value(LUMO_REBOOT));
        start_exchange();
        setEnabled(true);
    }
}

// Length is measured in encoded bytes, since that is what must fit the frame's field. Each refusal
// tells the user why, and callers must then send nothing.
bool LumoModuleWgt::check_password()
{
    const QString text = password_edit->text();
    if (text.isEmpty()) {
        prompt().critical(this, tr("Пустой пароль"), tr("Пароль не может быть пустым."));
        return false;
    }
    bool representable = true;
    const QByteArray bytes = to_cp1251(text, &representable);
    if (!representable) {
        // It would reach the module as another password than the one typed.
        prompt().critical(this, tr("Недопустимый пароль"),
                          tr("Пароль может содержать только символы кодировки Windows-1251."));
        return false;
    }
    if (bytes.size() > password_field_size) {
        prompt().critical(this, tr("Пароль слишком длинный."),
                          tr("Пароль не может быть больше 16 символов."));
        return false;
    }
    return true;
}

void LumoModuleWgt::read_all()
{
    emit set_text_info(tr("Считывание..."));
    emit signal_disable_tab(true, 0);
    requests.clear();
    // A new read cancels a write that was waiting for the previous one to finish.
    write_after_read = false;
    reading = true;
    // Done before anything is sent, so an input whose reply never comes, or comes too short, stays
    // marked as not read instead of showing an old value.
    clear_read_values();
    for (int command : {LUMO_MODULE_INFO, LUMO_WORK_MODE, LUMO_METER_PASSWORD, LUMO_METER_ADDRESS,
                        LUMO_RS485_SETTINGS, LUMO_MODULE_FLAGS, LUMO_DAY_PROFILE_ATTEMPTS})
        queue_read(command);
    start_exchange();
}

// Sends the differences between the inputs and the last read values in one exchange, followed by a
// reboot. With no differences nothing is sent and the module is not rebooted.
void LumoModuleWgt::write_all()
{
    qCDebug(lc_modules) << "Write all parameters";
    // The head has already been sent and its reply is still due, so it stays while the rest are
    // dropped: with 5 requests left, 4 go. advance calls this method again after that reply, and
    // inputs whose reads were dropped count only if the user has entered them.
    if (reading && !requests.isEmpty()) {
        while (requests.size() > 1)
            requests.removeLast();
        write_after_read = true;
        return;
    }
    reading = false;
    requests.clear();
    emit set_text_info(tr("Запись настроек..."));

    // A value neither read nor entered is never sent.
    const int mode = work_mode_combo->currentData().toInt();
    const bool tavro4 = mode == 1;
    // Checked before anything is queued, so a refused password stops the whole write and not just
    // its own frame.
    if (tavro4 && input_held(password_edit) && !check_password())
        return;
    if (choice_held(work_mode_combo) && mode != read_work_mode)
        queue(LUMO_WORK_MODE, work_mode_frame());
    if (tavro4) {
        // Compared as text with what the module returned, so an unchanged password is not sent
        // again.
        if (input_held(password_edit) && password_edit->text() != read_password)
            queue(LUMO_METER_PASSWORD, meter_password_frame());
        if (holds_value(address_spin) && address_spin->value() != read_address)
            queue(LUMO_METER_ADDRESS, meter_address_frame());
    }
    // Stays -1 for a rate the module has no code for; the test below then does not count the rate
    // as a change, though parity or stop bits can still trigger the frame.
    const int baud_code = lumo_baud_code(baudrate_chooser->baudrate());
    if (rs485_held()
        && (parity_combo->currentData().toInt() != read_parity
            || stop_bits_combo->currentData().toInt() != read_stop_bits
            || (baud_code >= 0 && baud_code != read_baud_code)))
        queue(LUMO_RS485_SETTINGS, rs485_settings_frame());
    // read_time_sync is a bool and has no spare value for "not read", so flags_read does that job:
    // until the flags have been read, entered ones are sent whatever they are.
    if (flags_held()
        && (!flags_read || time_sync_check->isChecked() != read_time_sync
            || table_read_mode_combo->currentData().toInt() != read_table_read_mode))
        queue(LUMO_MODULE_FLAGS, module_flags_frame());
    if (holds_value(attempts_spin) && attempts_spin->value() != read_attempts)
        queue(LUMO_DAY_PROFILE_ATTEMPTS, attempts_frame());

    if (requests.isEmpty())
        return;
    // Both flags are set only once something is queued, and advance uses them when the last reply
    // arrives: first the message, then the reboot.
    write_pending = true;
    reboot_pending = true;
    start_exchange();
}

// Shared end of the single-setting writes. It appends to the queue, so callers clear it first, and
// it sends the value without comparing it with the last read one. The reboot flag is only ever set
// here, never cleared.
void LumoModuleWgt::start_single_write(int command, const QByteArray &frame, bool reboot)
{
    queue(command, frame);
    write_pending = true;
    if (reboot)
        reboot_pending = true;
    start_exchange();
}

// Sent without a reboot, as are the module flags and the attempts count; the password, address and
// RS-485 writes ask for one.
void LumoModuleWgt::write_work_mode()
{
    emit set_text_info(tr("Запись настроек..."));
    requests.clear();
    start_single_write(LUMO_WORK_MODE, work_mode_frame(), false);
}

void LumoModuleWgt::write_meter_password()
{
    // Cleared before the check, so a refused password leaves no request behind.
    requests.clear();
    if (!check_password())
        return;
    emit set_text_info(tr("Запись настроек..."));
    start_single_write(LUMO_METER_PASSWORD, meter_password_frame(), true);
}

void LumoModuleWgt::write_meter_address()
{
    requests.clear();
    start_single_write(LUMO_METER_ADDRESS, meter_address_frame(), true);
}

void LumoModuleWgt::write_rs485_settings()
{
    emit set_text_info(tr("Запись настроек..."));
    requests.clear();
    start_single_write(LUMO_RS485_SETTINGS, rs485_settings_frame(), true);
}

void LumoModuleWgt::write_enable_module_parameters()
{
    emit set_text_info(tr("Запись настроек..."));
    requests.clear();
    start_single_write(LUMO_MODULE_FLAGS, module_flags_frame(), false);
}

void LumoModuleWgt::write_attempts_count_send_day_profile()
{
    emit set_text_info(tr("Запись настроек..."));
    requests.clear();
    start_single_write(LUMO_DAY_PROFILE_ATTEMPTS, attempts_frame(), false);
}

// --- replies ---

void LumoModuleWgt::data_recieved(QByteArray data)
{
    if (requests.isEmpty() || !is_reply(data))
        return;
    // Matched by position: byte 1 need not echo the command.
    apply_reply(requests.head().command, data);
    // A reply that matches what an input already shows emits no change signal, so the button is
    // refreshed explicitly. This comes before advance, which may start the next exchange or open a
    // message.
    update_write_button();
    advance();
}

// Replies to writes pass through here as well as replies to reads, under the same command key. A
// reply too short for its command changes nothing, yet data_recieved still advances, so one bad
// reply does not stall the queue.
void LumoModuleWgt::apply_reply(int command, const QByteArray &data)
{
    const int size = data.size();
    switch (command) {
    case LUMO_MODULE_INFO: {
        if (size < 14)
            return;
        const quint32 number = be_at(data, 6, 4);
        module_number_label->setText(QString::number(number));
        // The high nibble is the major and the low nibble the minor number: 0x23 shows as 2.3.
        const int version = byte_at(data, 5);
        firmware_version_label->setText(QStringLiteral("%1.%2").arg(version >> 4).arg(version & 0x0F));
        return;
    }
    case LUMO_METER_PASSWORD: {
        // The text starts after two leading bytes and ends at the first zero, which undoes the
        // padding of meter_password_frame; a field without a zero is taken whole.
        QByteArray field = data.mid(2);
        const int zero = field.indexOf('\0');
        if (zero >= 0)
            field.truncate(zero);
        read_password = from_cp1251(field);
        show_read_text(password_edit, read_password);
        return;
    }
    case LUMO_METER_ADDRESS:
        if (size < 4)
            return;
        read_address = int(be_at(data, 2, 2));
        show_read_value(address_spin, read_address);
        return;
    case LUMO_RS485_SETTINGS: {
        if (size < 5)
            return; // a short reply leaves the settings as they were
        const int baud_code = byte_at(data, 2);
        // An unknown code leaves both the shown rate and read_baud_code alone, so the two stay in
        // step. Parity and stop bits follow the same rule through the result of select_by_data.
        if (lumo_baud_codes.contains(baud_code)) {
            baudrate_chooser->set_baudrate(lumo_baud_codes.value(baud_code));
            read_baud_code = baud_code;
        }
        if (select_by_data(parity_combo, byte_at(data, 3)))
            read_parity = byte_at(data, 3);
        if (select_by_data(stop_bits_combo, byte_at(data, 4)))
            read_stop_bits = byte_at(data, 4);
        return;
    }
    case LUMO_WORK_MODE:
        if (size < 3)
            return;
        // Only bit 0 selects the mode; the other bits of the byte are ignored.
        if (select_by_data(work_mode_combo, byte_at(data, 2) & 1))
            read_work_mode = byte_at(data, 2) & 1;
        return;
    case LUMO_MODULE_FLAGS: {
        if (size < 3)
            return;
        // A byte of 2 means synchronisation off and reading by period; bits above the lowest two
        // are ignored.
        const int flags = byte_at(data, 2);
        read_time_sync = (flags & 1) != 0;
        flags_read = true;
        time_sync_check->setChecked(read_time_sync);
        if (select_by_data(table_read_mode_combo, (flags >> 1) & 1))
            read_table_read_mode = (flags >> 1) & 1;
        return;
    }
    case LUMO_DAY_PROFILE_ATTEMPTS:
        if (size < 8)
            return;
        // Keeps the byte as received, even above the spin box's limit of 5; only the display is
        // clamped.
        read_attempts = byte_at(data, 7);
        show_clamped_value(attempts_spin, read_attempts);
        return;
    default: return; // the reboot's reply carries nothing
    }
}

// Puts inputs and read_ fields back to "not read" together. Clearing one side alone would make
// write_all compare against values that no longer belong to the module.
void LumoModuleWgt::clear_read_values()
{
    module_number_label->clear();
    firmware_version_label->clear();
    show_input_not_read(password_edit);
    read_password.clear();
    for (QSpinBox *spin : {address_spin, attempts_spin})
        show_not_read(spin);
    for (QComboBox *choice : {work_mode_combo, stop_bits_combo, parity_combo, baudrate_chooser->combo_box(),
                              table_read_mode_combo})
        show_choice_not_read(choice);
    show_not_read(time_sync_check);
    // An entered value then always differs from the module's.
    read_work_mode = read_address = read_stop_bits = read_parity = read_baud_code = read_attempts = -1;
    read_table_read_mode = -1;
    flags_read = false;
    update_write_button();
}

// All three must be held because they share one frame; a missing one would otherwise be sent as
// whatever its input falls back to.
bool LumoModuleWgt::rs485_held() const
{
    return choice_held(parity_combo) && choice_held(stop_bits_combo)
           && choice_held(baudrate_chooser->combo_box());
}

// Both flags share one byte, so neither may be unknown when it is built.
bool LumoModuleWgt::flags_held() const
{
    return holds_value(time_sync_check) && choice_held(table_read_mode_combo);
}

// The address and password count only in the Tavro4 mode, the only one that sends them.
void LumoModuleWgt::update_write_button()
{
    const bool tavro4 = work_mode_combo->currentData().toInt() == 1;
    // Stricter than write_all, which skips values not held: the button waits until every value the
    // current mode uses is read or entered.
    write_button->setEnabled(choice_held(work_mode_combo)
                             && (!tavro4 || (input_held(password_edit) && holds_value(address_spin)))
                             && rs485_held() && flags_held() && holds_value(attempts_spin));
}

void LumoModuleWgt::work_mode_changed(int)
{
    const int mode = work_mode_combo->currentData().toInt();
    // Any other mode leaves the two inputs as they are.
    if (mode != 0 && mode != 1)
        return;
    password_edit->setEnabled(mode == 1);
    address_spin->setEnabled(mode == 1);
}

void LumoModuleWgt::no_answer_from_module()
{
    // With nothing queued there is no exchange to fail, so a late call shows no warning and does
    // not disturb the page.
    if (requests.isEmpty())
        return;
    // The whole queue is given up, not just the unanswered request, and the flags go with it so
    // that no write, message or reboot follows from it later. Values already read stay on the
    // page.
    requests.clear();
    reading = false;
    write_after_read = false;
    write_pending = false;
    reboot_pending = false;
    emit signal_disable_tab(false, 0);
    progress = 0;
    emit progress_changed(0);
    emit set_text_info(tr("Готов"));
    prompt().warning(this, tr("Нет ответа"), tr("Модуль не ответил. Проверьте связь с модулем."));
}

QString LumoModuleWgt::running_write_name() const
{
    // An empty string tells the caller that no write is running.
    return is_write_running() ? tr("настройки модуля %1").arg(lumo_module_caption) : QString();
}

void LumoModuleWgt::end_write_cut()
{
    // A running read is left alone. For a write, the queue and flags are dropped without a signal
    // or message, and a reply arriving afterwards is ignored because the queue is empty.
    if (!is_write_running())
        return;
    qCDebug(lc_modules) << "Write ended by the window's close";
    requests.clear();
    write_after_read = false;
    write_pending = false;
    reboot_pending = false;
}

void LumoModuleWgt::module_disconnected()
{
    // Unlike no_answer_from_module this gives no warning. It forgets the module's number, version
    // and password, while the other inputs and their read values remain until the next read clears
    // them.
    requests.clear();
    reading = false;
    write_after_read = false;
    write_pending = false;
    // A reconnected module is never rebooted unasked.
    reboot_pending = false;
    module_number_label->clear();
    firmware_version_label->clear();
    show_input_not_read(password_edit);
    read_password.clear();
    // With the password gone, the button goes off in the Tavro4 mode; in the transparent mode the
    // password does not count.
    update_write_button();
}
