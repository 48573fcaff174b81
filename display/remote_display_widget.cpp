/*
 * Drives the display page with two queues, one of read commands and one of binding commands, and
 * sends requests out through request_display_data. Answers come back to data_from_display_read,
 * which fills the fields, advances the read queue and then checks the binding echo. In both queues
 * the front is the command in progress and is removed when its answer arrives. A binding step that
 * gets no valid echo is resent or fails, while a disconnect or a missing answer puts the page back
 * to its idle state.
 */
#include "display/remote_display_widget.h"

#include "common/cp1251.h"
#include "common/prompt.h"
#include "connection/at_commands.h"
#include "display/log.h"
#include "display/meter_key_dialog.h"
#include "display/meter_key_store.h"
#include "display/point_size.h"
#include "display/remote_display_scanner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Meter numbers 1 to 4294967295 as typed; empty is no chosen meter.
class MeterNumberValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Zero is Intermediate, so a leading zero can be typed ("0", then "07") while a lone "0" is
    // not accepted as final.
    State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return Acceptable;
        // isDigit is also true for digits of other scripts, which the comparison with '9' rules
        // out.
        for (const QChar c : text)
            if (!c.isDigit() || c.unicode() > '9')
                return Invalid;
        // Ten digits always fit into 64 bits, so the conversion below cannot overflow; 4294967296
        // is then refused by the range check.
        if (text.size() > 10)
            return Invalid;
        const qulonglong value = text.toULongLong();
        if (value > 0xFFFFFFFFull)
            return Invalid;
        return value == 0 ? Intermediate : Acceptable;
    }
};


// The key's answer is not shown or logged; it just moves the queue on.
const std::deque<int> full_read{DISPLAY_AT_GET_ID, DISPLAY_AT_GET_SERVER_ID, DISPLAY_AT_GET_SERVER_KEY};

} // namespace

RemoteDisplayWidget::Timings &RemoteDisplayWidget::timings()
{
    static Timings t;
    return t;
}

RemoteDisplayWidget::RemoteDisplayWidget(MeterKeyStore *keys, QWidget *parent)
    : QWidget(parent),
      serial_number(new QLineEdit),
      bound_number(new QLineEdit),
      btn_read(new QPushButton(tr("Считать"))),
      btn_write(new QPushButton(tr("Привязать"))),
      chooser(new QComboBox),
      current_command(DisplayScanner::no_command),
      request_queue(full_read),
      key_store(keys),
      step_timer(new QTimer(this))
{
    step_timer->setSingleShot(true);
    connect(step_timer, &QTimer::timeout, this, &RemoteDisplayWidget::step_not_acknowledged);
    for (QWidget *w : {static_cast<QWidget *>(serial_number), static_cast<QWidget *>(bound_number),
                       static_cast<QWidget *>(btn_read), static_cast<QWidget *>(btn_write)})
        set_point_size_10(w);
    serial_number->setReadOnly(true);
    bound_number->setReadOnly(true);
    chooser->setEditable(true);
    // A typed number stays in the edit field without being added to the list, which holds the
    // meters with a stored key.
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->setValidator(new MeterNumberValidator(chooser));
    chooser->lineEdit()->setPlaceholderText(tr("Номер счетчика"));
    connect(btn_read, &QPushButton::clicked, this, &RemoteDisplayWidget::btnReadClicked);
    connect(btn_write, &QPushButton::clicked, this, &RemoteDisplayWidget::btnWriteClicked);
    if (key_store)
        connect(key_store, &MeterKeyStore::keys_changed, this, &RemoteDisplayWidget::reload_meter_numbers);
    reload_meter_numbers();

    auto *group = new QGroupBox(tr("Информация о дисплее"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("Серийный номер дисплея")), 0, 0);
    grid->addWidget(serial_number, 0, 1);
    grid->addWidget(new QLabel(tr("Привязанный номер счетчика")), 1, 0);
    grid->addWidget(bound_number, 1, 1);
    grid->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_read);
    buttons->addWidget(btn_write);
    buttons->addStretch();

    auto *column = new QVBoxLayout;
    column->addWidget(group);
    column->addWidget(chooser);
    column->addLayout(buttons);
    column->addStretch();
    // Installing the layout makes this widget the parent of all the widgets in it, so the members
    // created without a parent are deleted with the page.
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(column);
    outer->addStretch();

    // Sets the idle state: fields empty and disabled until a read starts. No binding is queued
    // yet, so no failure message appears.
    display_disconnected();
}

RemoteDisplayWidget::~RemoteDisplayWidget()
{
    // Overwrites the key's characters before the string is released.
    key.fill(QLatin1Char('\0'));
}

void RemoteDisplayWidget::reload_meter_numbers()
{
    // Clearing and refilling the list changes the edit text, as the first item added becomes
    // current. Putting the old text back last keeps the user's entry, and keeps an empty field
    // empty.
    const QString typed = chooser->currentText();
    chooser->clear();
    if (key_store)
        for (uint32_t number : key_store->meter_numbers())
            chooser->addItem(QString::number(number));
    chooser->setEditText(typed);
}

// Text that is empty, not a number or above 4294967295 gives 0, which callers take as no meter.
uint32_t RemoteDisplayWidget::chosen_meter() const
{
    bool ok = false;
    const qulonglong value = chooser->currentText().trimmed().toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFull ? uint32_t(value) : 0;
}

// Serves both as the start of a read and as its continuation from read_next. The command asked
// stays at the front of the queue until its answer comes; an empty queue is refilled for a whole
// new read.
void RemoteDisplayWidget::read_display_info()
{
    serial_number->setEnabled(true);
    bound_number->setEnabled(true);
    if (request_queue.empty())
        request_queue = full_read;
    current_command = request_queue.front();
    try {
        emit request_display_data(display_command_bytes(current_command));
    } catch (const std::exception &e) {
        qCDebug(lc_display) << "Exception in read_display_info()." << e.what()
                            << "request_queue size=" << request_queue.size();
    }
}

void RemoteDisplayWidget::data_from_display_read(QByteArray data)
{
    // Data that comes when nothing was asked, such as a late answer after a disconnect, is
    // dropped.
    if (current_command == DisplayScanner::no_command)
        return;
    // Binding echoes and the answer to the key query contain the key, so they are kept out of the
    // log.
    if (current_command != DISPLAY_AT_GET_SERVER_KEY && writing_data.empty())
        qCDebug(lc_display) << "Recieved data from display:" << masked_display_key(data);
    const QList<QByteArray> lines = data.split('\n');
    if (current_command == DISPLAY_AT_GET_SERVER_ID) {
        // The number is expected on the second line; a missing or unreadable one is shown as 0.
        const uint number = lines.value(1).trimmed().toUInt();
        bound_number->setText(QString::number(number));
    } else if (current_command == DISPLAY_AT_GET_ID) {
        serial_number->clear();
        // Takes the first line that is wholly a number, so an echoed command ahead of it is
        // skipped.
        for (const QByteArray &line : lines) {
            bool ok = false;
            const qulonglong number = line.trimmed().toULongLong(&ok);
            if (ok) {
                serial_number->setText(QString::number(number));
                break;
            }
        }
        if (!serial_number->text().isEmpty()) {
            id_queries = 0;
        } else if (++id_queries < id_query_tries) {
            // Queued again at the end, and before read_next removes the front: number, bound
            // meter, key becomes bound meter, key, number. When the repeated query is the last one
            // left, this also keeps the read from ending.
            request_queue.push_back(DISPLAY_AT_GET_ID);
        } else {
            id_queries = 0;
            prompt().information(nullptr, tr("Информация"),
                                 tr("Дисплей не сообщил серийный номер (попыток: %1).").arg(id_query_tries));
        }
    }
    read_next();
    // The number and the key count as written only once the display echoed them back; an echo
    // of the step before is passed over.
    const int step = writing_data.empty() ? DisplayScanner::no_command : writing_data.front();
    if (step == DISPLAY_AT_SET_SERVER_ID || step == DISPLAY_AT_SET_SERVER_KEY) {
        const QByteArray echo = lines.value(0).trimmed();
        if (echo == binding_echo(step, chosen_meter(), key)) {
            // Stopped before bind_next, because sending the key starts this timer anew.
            step_timer->stop();
            bind_tries = 0;
            bind_next();
        } else if (!(step == DISPLAY_AT_SET_SERVER_KEY
                     && echo == binding_echo(DISPLAY_AT_SET_SERVER_ID, chosen_meter(), key))) {
            // A wrong answer counts as a failed try straight away; the resend restarts the timer.
            step_not_acknowledged();
        }
        return;
    }
    bind_next();
}

// Called on a timeout and on a wrong answer. With three tries, failures one and two resend and the
// third ends the binding.
void RemoteDisplayWidget::step_not_acknowledged()
{
    if (writing_data.empty())
        return;
    if (++bind_tries < DisplayScanner::bind_tries)
        send_next_bind_command();
    else
        fail_binding(writing_data.front());
}

// The step is taken by value because callers pass the front of the queue that is cleared here. All
// state is reset before the message, so whatever arrives while it is open finds no binding.
void RemoteDisplayWidget::fail_binding(int step)
{
    step_timer->stop();
    writing_data.clear();
    bind_tries = 0;
    prompt().warning(nullptr, tr("Ошибка привязки"), binding_failure_text(step));
}

void RemoteDisplayWidget::read_next()
{
    if (request_queue.empty())
        return;
    request_queue.pop_front();
    if (!request_queue.empty())
        read_display_info();
}

void RemoteDisplayWidget::bind_next()
{
    if (writing_data.empty())
        return;
    writing_data.pop_front();
    if (!writing_data.empty())
        send_next_bind_command();
}

// Once the reset is at the front, number and key are both acknowledged and closing the window cuts
// nothing off.
QString RemoteDisplayWidget::running_write_name() const
{
    if (writing_data.empty() || writing_data.front() == DISPLAY_AT_RESET)
        return QString();
    return tr("привязка дисплея к счётчику %1").arg(chosen_meter());
}

// Ends the binding like fail_binding but without a message, and also clears the current command so
// that late answers are ignored. A binding that has reached its reset is left alone.
void RemoteDisplayWidget::end_write_cut()
{
    if (running_write_name().isEmpty())
        return;
    qCDebug(lc_display) << "Binding ended by the window's close";
    step_timer->stop();
    writing_data.clear();
    bind_tries = 0;
    current_command = DisplayScanner::no_command;
}

void RemoteDisplayWidget::display_disconnected()
{
    // A binding cut before the display acknowledged its number and key has failed.
    if (!writing_data.empty() && writing_data.front() != DISPLAY_AT_RESET)
        fail_binding(writing_data.front());
    // After the check above this can still drop a waiting reset, which does not count as a
    // failure.
    writing_data.clear();
    id_queries = 0;
    current_command = DisplayScanner::no_command;
    reset_read_queue();
    for (QLineEdit *field : {serial_number, bound_number}) {
        field->clear();
        field->setEnabled(false);
    }
}

void RemoteDisplayWidget::no_answer_from_display()
{
    if (!writing_data.empty() && writing_data.front() != DISPLAY_AT_RESET) {
        fail_binding(writing_data.front());
        // A late answer to the failed step is then dropped on arrival.
        current_command = DisplayScanner::no_command;
        return;
    }
    // The reset's own answer is not waited for: the display restarts.
    writing_data.clear();
    // A read is in flight while its queue holds the command asked.
    if (current_command == DisplayScanner::no_command || request_queue.empty())
        return;
    // Reset before the warning, so a second call while it is open finds no read in flight and does
    // not warn again.
    current_command = DisplayScanner::no_command;
    id_queries = 0;
    reset_read_queue();
    prompt().warning(nullptr, tr("Нет данных от дисплея"),
                     tr("Дисплей не ответил. Проверьте подключение к дисплею."));
}

void RemoteDisplayWidget::reset_read_queue()
{
    request_queue = full_read;
}

// Starts the read from its first command, dropping what was left of an earlier one. It also serves
// as the re-read after a binding.
void RemoteDisplayWidget::btnReadClicked()
{
    reset_read_queue();
    read_display_info();
}

void RemoteDisplayWidget::btnWriteClicked()
{
    const uint32_t meter = chosen_meter();
    if (meter == 0) {
        prompt().information(nullptr, tr("Не выбран номер счетчика"), tr("Выберите номер счетчика"));
        return;
    }
    writing_data.clear();
    bind_tries = 0;
    // The previous key is overwritten before the member takes a new value.
    key.fill(QLatin1Char('\0'));
    key = key_store ? key_store->key(meter) : QString();
    // The dialog is opened just when the store has no usable key. If it returns an empty key too,
    // start_binding says so and sends nothing.
    if (key.isEmpty() && key_store)
        key = MeterKeyDialog::ask(*key_store, meter);
    start_binding();
}

void RemoteDisplayWidget::start_binding()
{
    if (key.isEmpty()) {
        prompt().information(nullptr, tr("Информация"),
                             tr("Не найден ключ для счетчика ") + QString::number(chosen_meter()));
        return;
    }
    writing_data = {DISPLAY_AT_SET_SERVER_ID, DISPLAY_AT_SET_SERVER_KEY, DISPLAY_AT_RESET};
    send_next_bind_command();
}

void RemoteDisplayWidget::send_next_bind_command()
{
    if (writing_data.empty())
        return;
    current_command = writing_data.front();
    try {
        switch (current_command) {
        case DISPLAY_AT_SET_SERVER_ID:
            // Started before the signal: if the answer is handled inside the emit, it can still
            // stop the timer. Started afterwards, the timer would run on for a step already done.
            step_timer->start(timings().step_ms);
            emit request_display_data(at_command_with_value(display_command_bytes(DISPLAY_AT_SET_SERVER_ID),
                                                            QByteArray::number(chosen_meter())));
            break;
        case DISPLAY_AT_SET_SERVER_KEY: {
            const QByteArray command
                = at_command_with_value(display_command_bytes(DISPLAY_AT_SET_SERVER_KEY), to_cp1251(key));
            step_timer->start(timings().step_ms);
            // With an empty command nothing is sent, yet the running timer takes the step through
            // its tries to a failure message, after 3 x 3000 ms by default.
            if (!command.isEmpty())
                emit request_display_data(command);
            break;
        }
        case DISPLAY_AT_RESET: {
            step_timer->stop();
            emit request_display_data(display_command_bytes(DISPLAY_AT_RESET));
            // The page may be destroyed while the message is open, so it is checked before its
            // members are used again.
            QPointer<RemoteDisplayWidget> self(this);
            prompt().information(nullptr, tr("Информация"), tr("Счетчик привязан"));
            if (!self)
                return;
            // The reset is still at the front of the binding queue here. The next data from the
            // display removes it, be it the reset's own answer or the first one of this re-read.
            QTimer::singleShot(timings().reread_ms, this, &RemoteDisplayWidget::btnReadClicked);
            break;
        }
        default: break;
        }
    } catch (const std::exception &e) {
        qCDebug(lc_display) << "Exception in write_display_data()." << e.what()
                            << "writing_data size=" << writing_data.size();
    }
}

// Sends the reset outside both queues: no timer, no tries and no change of the current command. An
// exception from the command lookup goes to the caller.
void RemoteDisplayWidget::reset_meter()
{
    emit request_display_data(display_command_bytes(DISPLAY_AT_RESET));
}
