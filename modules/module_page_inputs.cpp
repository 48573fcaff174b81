/*
 * Makes the inputs shared by the module pages, moves values in and out of them, and keeps track of
 * which ones hold a value. A line edit carries this as a dynamic property, a combo box as a
 * selected index, and a check box through its own helper. Showing a read value sets the mark,
 * typing sets it once watch_page_inputs is connected, and inputs_held asks for it before values
 * are used. The heartbeat row joins a period with a default box, where 0 minutes stands for the
 * default.
 */
#include "modules/module_page_inputs.h"

#include "common/combo_box.h"
#include "common/lumo_gate_settings_wgt.h"
#include "common/spin_box_reading.h"
#include "modules/external_modules.h"
#include "modules/module_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the texts are not found
// in the translation.
QString page_tr(const char *text)
{
    return QCoreApplication::translate("BaseExternalWgt", text);
}

// The property has three states: unset on an input that was never marked, false after
// show_input_not_read, true once a value is read or typed.
const char *const held_property = "holds_read_value";

// Items 0 and 1 with their names (made before a translation is installed, so translated here).
QComboBox *make_two_item_choice(QWidget *page, const QMap<int, QString> &names)
{
    // Only keys 0 and 1 get an item, so the NONE entry of AUTH_TYPE_NAMES is not offered. The key
    // is stored as item data, which current_data reads back.
    auto *choice = new QComboBox(page);
    for (int key : {0, 1})
        choice->addItem(QCoreApplication::translate("QObject", names.value(key).toUtf8().constData()),
                        unsigned(key));
    return choice;
}

} // namespace

// QLineEdit does not take ownership of the validator, so several inputs can share one, and it must
// outlive its use by them.
QLineEdit *make_text_input(QWidget *page, QValidator *validator)
{
    auto *input = new QLineEdit(page);
    input->setValidator(validator);
    return input;
}

QLineEdit *make_password_input(QWidget *page)
{
    auto *input = new QLineEdit(page);
    input->setEchoMode(QLineEdit::Password);
    input->setMinimumWidth(300);
    return input;
}

QLineEdit *make_port_input(QWidget *page)
{
    auto *input = new QLineEdit(page);
    // The validator is a child of the input and is destroyed with it.
    input->setValidator(new QIntValidator(0, 65535, input));
    input->setMinimumWidth(300);
    return input;
}

QComboBox *make_sim_choice(QWidget *page)
{
    return make_two_item_choice(page, SIM_NAMES);
}

QComboBox *make_antenna_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Внутренняя")), 0u);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Внешняя")), 1u);
    return choice;
}

QComboBox *make_lumo_mode_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Стандартный")), 0u);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Ускоренный")), 1u);
    choice->setToolTip(
        page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt",
                                  "Стандартный - обмен данными с использованием всех возможностей Lumo."))
        + QStringLiteral("\n")
        + page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt",
                                    "Ускоренный - оптимизированный обмен данными для ускорения опроса по "
                                    "прозрачному каналу,"))
        + QStringLiteral("\n")
        + page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt",
                                    "часть функций Lumo отключена, синхронизация времени не выполняется.")));
    return choice;
}

QComboBox *make_auth_type_choice(QWidget *page)
{
    return make_two_item_choice(page, AUTH_TYPE_NAMES);
}

QComboBox *make_connection_type_choice(QWidget *page)
{
    return make_two_item_choice(page, HOST_TYPE_NAMES);
}

// The data are the keys of NETWORK_NAMES_NB_IOT, not positions: GSM is at position 1 but holds 8.
// Select by data here, not with select_by_position.
QComboBox *make_nb_iot_network_choice(QWidget *page)
{
    auto *choice = new QComboBox(page);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "AUTO")), 0u);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "GSM")), 8u);
    choice->addItem(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "NB-IoT")), 16u);
    return choice;
}

LumoGateSettingsWgt *make_relay_gate(QWidget *page)
{
    return new LumoGateSettingsWgt(
        page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Параметры ретрансляции Lumo")),
        page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Скорость приема")),
        page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "Частота приема")), page);
}

QVBoxLayout *make_side_column(QWidget *side)
{
    auto *column = new QVBoxLayout;
    column->addWidget(side);
    // The stretch takes the spare height, so the side widget stays at the top next to the form.
    column->addStretch();
    return column;
}

// The returned row has no parent until the caller adds it to a layout. Without a side widget the
// form alone is kept to the left by the stretch.
QHBoxLayout *make_form_row(QFormLayout *form, QWidget *side)
{
    auto *row = new QHBoxLayout;
    row->addLayout(form);
    if (side != nullptr)
        row->addLayout(make_side_column(side));
    row->addStretch();
    return row;
}

// The page must not have a layout yet, because Qt does not replace an installed one.
QFormLayout *make_page_form(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    outer->addLayout(make_form_row(form));
    return form;
}

// The label is a widget of its own and would stay on the page if only the field were hidden.
// Hiding a field also takes it out of what inputs_held asks for.
void set_form_row_visible(QFormLayout *form, QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (QWidget *label = form->labelForField(field))
        label->setVisible(visible);
}

void add_link_rows(QFormLayout *form, const LinkInputs &inputs)
{
    const std::pair<const char *, QLineEdit *> rows[]
        = {{"APN", inputs.apn},
           {QT_TRANSLATE_NOOP("BaseExternalWgt", "Логин"), inputs.login},
           {QT_TRANSLATE_NOOP("BaseExternalWgt", "Пароль"), inputs.password},
           {QT_TRANSLATE_NOOP("BaseExternalWgt", "Адрес"), inputs.host},
           {QT_TRANSLATE_NOOP("BaseExternalWgt", "Порт"), inputs.port}};
    for (const auto &[label, input] : rows) {
        // A null input means that the page has no such row.
        if (input != nullptr)
            form->addRow(page_tr(label), input);
    }
}

// A field whose input is null keeps the value that s already had.
void read_link_inputs(const LinkInputs &inputs, ExternalModuleSettings &s)
{
    if (inputs.apn != nullptr)
        s.apn = inputs.apn->text();
    if (inputs.login != nullptr)
        s.login = inputs.login->text();
    if (inputs.password != nullptr)
        s.password = inputs.password->text();
    if (inputs.host != nullptr)
        s.host = inputs.host->text();
    if (inputs.port != nullptr)
        s.port = port_value(inputs.port);
}

// An empty host and a port of 0 are passed over, so those inputs keep their text and their
// not-read mark. An empty APN, login or password is shown as a value that was read.
void fill_link_inputs(const LinkInputs &inputs, const ExternalModuleSettings &s)
{
    if (inputs.apn != nullptr)
        show_read_text(inputs.apn, s.apn);
    if (inputs.login != nullptr)
        show_read_text(inputs.login, s.login);
    if (inputs.password != nullptr)
        show_read_text(inputs.password, s.password);
    if (inputs.host != nullptr && !s.host.isEmpty())
        show_read_text(inputs.host, s.host);
    if (inputs.port != nullptr)
        set_port_text(inputs.port, s.port);
}

uint16_t port_value(const QLineEdit *input)
{
    return input->text().isEmpty() ? 0 : uint16_t(input->text().toUInt());
}

// Unlike show_read_port, which shows 0 as an empty text that counts as read, this leaves the input
// untouched for 0.
void set_port_text(QLineEdit *input, uint16_t port)
{
    if (port != 0)
        show_read_text(input, QString::number(port));
}

void show_read_port(QLineEdit *input, uint16_t port)
{
    show_read_text(input, port == 0 ? QString() : QString::number(port));
}

void show_input_not_read(QLineEdit *input)
{
    // The mark goes first, because clearing a filled input emits textChanged, and a watcher that
    // then asks inputs_held must find it not held.
    input->setProperty(held_property, false);
    input->clear();
    input->setPlaceholderText(QCoreApplication::translate("SpinBoxReading", "не прочитано"));
}

void show_read_text(QLineEdit *input, const QString &text)
{
    // Marked as held before the text changes, for the same reason: watchers run from within
    // setText.
    hold_input(input);
    input->setText(text);
}

void hold_input(QLineEdit *input)
{
    if (input_held(input))
        return;
    input->setProperty(held_property, true);
    input->setPlaceholderText(QString());
}

// An input without the property counts as held, so a page that was never cleared for a read can be
// used as it is.
bool input_held(const QLineEdit *input)
{
    const QVariant held = input->property(held_property);
    return !held.isValid() || held.toBool();
}

void show_choice_not_read(QComboBox *choice)
{
    choice->setCurrentIndex(-1);
}

bool choice_held(const QComboBox *choice)
{
    return choice->currentIndex() >= 0;
}

// Null and hidden inputs are skipped, and widgets of other types pass. isVisibleTo is used because
// isVisible would be false for all inputs while the page itself is not shown. A held line edit
// passes even when its text is empty.
bool inputs_held(const QWidget *page, std::initializer_list<const QWidget *> inputs)
{
    for (const QWidget *w : inputs) {
        if (w == nullptr || !w->isVisibleTo(page))
            continue;
        if (auto *line = qobject_cast<const QLineEdit *>(w); line && !input_held(line))
            return false;
        if (auto *choice = qobject_cast<const QComboBox *>(w); choice && !choice_held(choice))
            return false;
        if (auto *box = qobject_cast<const QCheckBox *>(w); box && !holds_value(box))
            return false;
    }
    return true;
}

// Only the inputs that exist at the time of the call are watched, so call this after the page is
// built. The connections end when context is destroyed.
void watch_page_inputs(QWidget *page, QObject *context, const std::function<void()> &changed)
{
    for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
        // textEdited comes from typing alone, so only the user's input sets the mark here. Typing
        // emits textChanged as well, so changed runs twice for one edit and must bear repeated
        // calls.
        QObject::connect(line, &QLineEdit::textEdited, context, [line, changed] {
            hold_input(line);
            changed();
        });
        QObject::connect(line, &QLineEdit::textChanged, context, changed);
    }
    for (QComboBox *choice : page->findChildren<QComboBox *>())
        QObject::connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), context, changed);
    for (QCheckBox *box : page->findChildren<QCheckBox *>())
        QObject::connect(box, &QCheckBox::stateChanged, context, changed);
    for (QGroupBox *group : page->findChildren<QGroupBox *>())
        QObject::connect(group, &QGroupBox::toggled, context, changed);
}

// The 0 for an empty selection is also the data of real items, such as AUTO or the first SIM. Use
// choice_held to tell them apart.
unsigned current_data(const QComboBox *choice)
{
    return choice->currentIndex() < 0 ? 0u : choice->currentData().toUInt();
}

// An unknown value ends with no selection, so choice_held then reports the choice as not held.
void select_or_clear(QComboBox *choice, unsigned value)
{
    if (!select_by_data(choice, value))
        choice->setCurrentIndex(-1);
}

bool select_if_present(QComboBox *choice, unsigned value)
{
    return select_by_data(choice, value);
}

// With four items, index 3 selects the last one and index 4 clears the selection.
void select_by_position(QComboBox *choice, unsigned index)
{
    choice->setCurrentIndex(index < unsigned(choice->count()) ? int(index) : -1);
}

// The box is not connected here: the page has to pass its stateChanged to apply_heartbeat_default.
// The struct holds plain pointers to widgets owned by the row, which the page owns.
HeartbeatRow make_heartbeat_row(QWidget *page)
{
    HeartbeatRow hb;
    hb.row = new QWidget(page);
    hb.period = new QLineEdit(hb.row);
    hb.period->setValidator(new QIntValidator(1, 999, hb.period));
    hb.period->setMinimumWidth(300);
    hb.use_default = new QCheckBox(page_tr(QT_TRANSLATE_NOOP("BaseExternalWgt", "По умолчанию")), hb.row);
    auto *layout = new QHBoxLayout(hb.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hb.period);
    layout->addWidget(hb.use_default);
    return hb;
}

// Gives 0 for the default, the typed minutes otherwise, and no value for a text that is empty,
// zero or not a 16-bit number. "15" gives 15, while "0" gives no value, so it cannot be taken for
// the default.
std::optional<uint16_t> heartbeat_value(const HeartbeatRow &hb)
{
    if (hb.use_default->isChecked())
        return uint16_t(0);
    const QString text = hb.period->text();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const uint16_t minutes = text.toUShort(&ok);
    if (!ok || minutes == 0)
        return std::nullopt;
    return minutes;
}

// Checking the box is enough for 0, since the connected handler then empties the period. For 15
// the box is unchecked first and "15" is shown as read.
void set_heartbeat(const HeartbeatRow &hb, uint16_t minutes)
{
    if (minutes == 0) {
        hb.use_default->setChecked(true);
        return;
    }
    hb.use_default->setChecked(false);
    show_read_text(hb.period, QString::number(minutes));
}

// A partially checked box matches neither branch and leaves the period alone.
void apply_heartbeat_default(const HeartbeatRow &hb, int state)
{
    if (state == Qt::Unchecked) {
        // A period read while the row is off (at LOW, during an exchange) stays off.
        hb.period->setEnabled(!hb.use_default->testAttribute(Qt::WA_ForceDisabled));
    } else if (state == Qt::Checked) {
        hb.period->setEnabled(false);
        hb.period->clear();
    }
}

void enable_heartbeat(const HeartbeatRow &hb, bool enabled)
{
    hb.use_default->setEnabled(enabled);
    hb.period->setEnabled(enabled && !hb.use_default->isChecked());
}

void show_heartbeat_not_read(const HeartbeatRow &hb)
{
    show_not_read(hb.use_default);
    show_input_not_read(hb.period);
}

// A hidden row asks for nothing. An unchecked box needs a period that is both held and not empty.
bool heartbeat_held(const QWidget *page, const HeartbeatRow &hb)
{
    if (!hb.row->isVisibleTo(page))
        return true;
    // checkState is needed because isChecked is true for a partially checked box as well, which
    // must not pass as the default.
    switch (hb.use_default->checkState()) {
    case Qt::Checked: return true;
    case Qt::Unchecked: return input_held(hb.period) && !hb.period->text().isEmpty();
    default: return false;
    }
}
