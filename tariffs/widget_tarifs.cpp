/*
 * Runs the tariff schedule page of a meter: it shows an active and a passive calendar in two
 * editors, reads them from the meter, writes them back, and saves or opens them as a JSON file. An
 * exchange is a queue worked one request at a time: a signal sends the head, and the slot that
 * takes the answer removes it and sends the next. busy marks a request in flight, writing a write
 * under way, and answers that come while busy is false are dropped. What a read left unseen is
 * remembered and holds back a write of that calendar.
 */
#include "tariffs/widget_tarifs.h"

#include "common/clock.h"
#include "common/connection_boxes.h"
#include "common/cosem_date_time.h"
#include "common/filter_suffix.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "common/save_target.h"
#include "common/write_cut.h"
#include "dlms/error_texts.h"
#include "dlms/typed_values.h"
#include "tariffs/log.h"
#include "tariffs/tariff_calendar_data.h"
#include "tariffs/tariff_models.h"
#include "tariffs/tariff_packet.h"
#include "tariffs/tariff_viewer_wgt.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr int k_tab = 4;
// slot_read_tarifs() sets write_allowed by comparing the client address with this one; without it
// btn_write stays off.
constexpr uint32_t k_high_security_client = 48;
// Named in the error box when an empty answer stops a packet write, since that failure comes
// without an OBIS code of its own.
const char k_tunnel_obis[] = "0.0.96.1.254.255";

// Command bytes (hexadecimal text) of the maker's schedule reads.
const QMap<int, QString> &tariff_read_commands()
{
    // send_read_request() decodes each text to one byte, "51" to 0x51. An id that is not listed
    // here would give an empty packet.
    static const QMap<int, QString> commands{
        {request_active_tariffs_from_meter, QStringLiteral("51")},
        {request_passive_tariffs_from_meter, QStringLiteral("52")},
    };
    return commands;
}

const QString k_date_activity_passive = QStringLiteral("date_activity_passive");
// The meter's own octets of that time, kept beside it while the date is the meter's.
const QString k_date_activity_passive_octets = QStringLiteral("date_activity_passive_octets");
// The keys k_active_key and k_passive_key are part of the file format: if one is changed,
// slot_open() finds an empty calendar in the files saved before.
const QString k_active_key = QStringLiteral("active");
const QString k_passive_key = QStringLiteral("passive");

// Where the activation edit stands while it shows that no date was read.
QDateTime not_read_floor()
{
    // This is also the edit's usual lower limit; show_activation_date() lowers it for an earlier
    // date.
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

// The four sections of an editor's schedule; each only when not empty. May throw
// std::length_error from the week conversion.
QVariantMap dlms_map(const TariffViewerWgt &editor)
{
    QVariantMap map;
    const QPair<QString, QVariantMap> sections[] = {{k_days_section, editor.days_to_dlms()},
                                                    {k_weeks_section, editor.weeks_to_dlms()},
                                                    {k_seasons_section, editor.seasons_to_dlms()},
                                                    {k_special_days_section, editor.special_days_to_dlms()}};
    // A section left out here reads back as an empty map in has_array() and make_dlms_write().
    for (const auto &s : sections)
        if (!s.second.isEmpty())
            map.insert(s.first, s.second);
    return map;
}

bool has_array(const QVariantMap &map, const QString &section)
{
    // False as well when the section or its "array" is missing, because the conversions of an
    // absent value give an empty map and an empty list.
    return !map.value(section).toMap().value(QStringLiteral("array")).toList().isEmpty();
}

// The bytes spelled by hexadecimal text; other characters (blanks between bytes) are skipped.
QByteArray bytes_of_hex_text(const QString &text)
{
    // For example "01 0A" is reduced to "010A" and then decoded to the two bytes 0x01 and 0x0A.
    QByteArray digits;
    for (const QChar c : text)
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            digits.append(char(c.toLatin1()));
    return QByteArray::fromHex(digits);
}

// The octets of an answer that carries bytes: a byte string as it is, text as hexadecimal.
QByteArray answer_bytes(const QVariant &data)
{
    if (data.userType() == QMetaType::QString)
        return bytes_of_hex_text(data.toString());
    return data.toByteArray();
}

// The calendar a table belongs to: 0 the active one, 1 the passive one, -1 neither (the
// activation date).
int calendar_of(Info_Requesting_Data id)
{
    // The result -1 keeps the activation date out of not_read: whether that date is known is
    // tracked by activation_held instead.
    switch (id) {
    case request_active_tariffs_from_meter:
    case request_active_day_profile:
    case request_active_week_profile:
    case request_active_season_profile:
    case request_spec_days: return 0;
    case request_passive_tariffs_from_meter:
    case request_passive_day_profile:
    case request_passive_week_profile:
    case request_passive_season_profile:
    case request_spec_days_passive: return 1;
    default: return -1;
    }
}

QLabel *icon_label(const QString &path)
{
    // Created without a parent: the page takes ownership once the grid that holds the label is
    // added to the page's layout.
    auto *label = new QLabel;
    label->setPixmap(QPixmap(path));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

widget_tarifs::widget_tarifs(QWidget *parent) : QWidget(parent)
{
    // Registers the compiled-in resource collection named tariffs; Qt does not do this by itself
    // when the collection is linked from a static library.
    Q_INIT_RESOURCE(tariffs);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(tr("Управление тарифным расписанием"), this);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font = title->font();
    font.setPixelSize(20);
    title->setFont(font);
    layout->addWidget(title);

    auto *grid = new QGridLayout;
    // Makes a button in the grid and connects it to a slot of this page. Save and Open are made
    // with it too but stay out of edit_buttons, so a locked active calendar does not switch them
    // off.
    const auto add_button = [&](const QString &text, int row, int column, void (widget_tarifs::*slot)()) {
        auto *button = new QPushButton(text, this);
        grid->addWidget(button, row, column);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    // These buttons act on the editor of the current tab, whichever it is, and
    // set_editing_enabled() switches them together.
    edit_buttons << add_button(tr("Добавить новый\nсуточный профиль"), 0, 0, &widget_tarifs::onAppend_syt)
                 << add_button(tr("Удалить выделенный\nсуточный профиль"), 0, 1,
                               &widget_tarifs::slot_click_Remove_syt)
                 << add_button(tr("Добавить новый\nсезонный недельный профиль"), 1, 0,
                               &widget_tarifs::onAppend_week)
                 << add_button(tr("Удалить недельный профиль\nна активной вкладке"), 1, 1,
                               &widget_tarifs::slot_click_Remove_season)
                 << add_button(tr("Добавить новую дату\nособого суточного профиля"), 2, 0,
                               &widget_tarifs::onAppend_spec)
                 << add_button(tr("Удалить выделенную дату\nособого суточного профиля"), 2, 1,
                               &widget_tarifs::slot_click_Remove_spec);
    btn_write = new QPushButton(tr("Записать тарифное расписание в счётчик"), this);
    btn_write->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid->addWidget(btn_write, 3, 0, 3, 2);
    connect(btn_write, &QPushButton::clicked, this, &widget_tarifs::write_to_meter);
    // Stays off until update_exchange_buttons() finds write_allowed set and no exchange running.
    btn_write->setEnabled(false);
    const struct
    {
        int row, column;
        const char *icon;
        QString text;
    } legend[] = {
        {1, 2, ":/png/yellow.png", tr("- дневной тариф (1)")},
        {1, 4, ":/png/blue.png", tr("- ночной тариф (2)")},
        {2, 2, ":/png/green.png", tr("- пиковый тариф (3)")},
        {2, 4, ":/png/red.png", tr("- второй пиковый тариф (4)")},
    };
    for (const auto &l : legend) {
        grid->addWidget(icon_label(QString::fromLatin1(l.icon)), l.row, l.column);
        grid->addWidget(new QLabel(l.text, this), l.row, l.column + 1);
    }
    btn_save = add_button(tr("Сохранить"), 0, 6, &widget_tarifs::slot_save);
    btn_open = add_button(tr("Открыть"), 1, 6, &widget_tarifs::slot_open);
    layout->addLayout(grid);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Дата активации пассивного календаря"), this));
    date_activation = new QDateTimeEdit(app_clock().now(), this);
    date_activation->setCalendarPopup(true);
    row->addWidget(date_activation);
    chk_not_activate = new QCheckBox(tr("Не активировать"), this);
    connect(chk_not_activate, &QCheckBox::stateChanged, this,
            &widget_tarifs::chkNotSpecifiedDateActivityPassiveCalendarChanged);
    // What the user enters is held as much as what was read.
    const auto entered = [this] {
        // Changes made while setting_activation is set come from the page and do not count as
        // entered. For the others the special text has to go as well, or the edit would still say
        // "не прочитано" when the user picks its minimum, 1 January 2000 00:00.
        if (setting_activation)
            return;
        activation_held = true;
        date_activation->setSpecialValueText(QString());
    };
    connect(date_activation, &QDateTimeEdit::dateTimeChanged, this, entered);
    connect(chk_not_activate, &QCheckBox::toggled, this, entered);
    // Runs after both connections are made; setting_activation keeps these first values from being
    // taken for the user's input.
    show_activation_not_read();
    row->addWidget(chk_not_activate);
    btn_activate = new QPushButton(tr("Активировать пассивное ТР"), this);
    connect(btn_activate, &QPushButton::clicked, this, &widget_tarifs::activate_passive_calendar);
    // Hidden until apply_version_gates() finds version 7.9 or later.
    btn_activate->setVisible(false);
    row->addWidget(btn_activate);
    row->addStretch();
    layout->addLayout(row);

    lbl_active_read_only
        = new QLabel(tr("Активное ТР только для просмотра: в этот счётчик оно не записывается. "
                        "Измените пассивное ТР, оно станет активным после активации."),
                     this);
    lbl_active_read_only->setWordWrap(true);
    lbl_active_read_only->setVisible(false);
    layout->addWidget(lbl_active_read_only);

    tabs = new QTabWidget(this);
    // The first addTab() makes its page current and so emits currentChanged, which runs
    // update_editing(). That uses tabs, active, edit_buttons and the read-only label, so all of
    // them have to exist before the first tab is added.
    connect(tabs, &QTabWidget::currentChanged, this, &widget_tarifs::tab_widget_active_passive_changed);
    active = new TariffViewerWgt;
    passive = new TariffViewerWgt;
    tabs->addTab(active, tr("Активное ТР"));
    tabs->addTab(passive, tr("Пассивное ТР"));
    layout->addWidget(tabs);
}

// --- state and settings ------------------------------------------------------------------

QDateTime widget_tarifs::activation_date_time() const
{
    // An invalid date stands for "do not activate". It also serves the comparison in
    // activation_as_read(): when the meter sent twelve 0xFF octets the box is checked, the
    // remembered time is invalid too, and the two are equal.
    if (chk_not_activate->isChecked())
        return QDateTime();
    return date_activation->dateTime();
}

qint64 widget_tarifs::activation_seconds() const
{
    // This is the form of the date in the tariff file: 0 for a checked box, otherwise seconds
    // since the epoch. set_activation_seconds() reads it back by the same rule.
    if (chk_not_activate->isChecked())
        return 0;
    return date_activation->dateTime().toSecsSinceEpoch();
}

void widget_tarifs::set_activation_seconds(qint64 seconds)
{
    // A non-zero value does not clear the check box. slot_open() calls this after
    // slot_disconnect(), which has already cleared it; another caller would have to do the same,
    // or the date would stay overruled by the box.
    if (seconds == 0)
        chk_not_activate->setChecked(true);
    else
        show_activation_date(QDateTime::fromSecsSinceEpoch(seconds));
    activation_held = true;
}

void widget_tarifs::show_activation_date(const QDateTime &when)
{
    // Shows a date that comes from the meter or a file. The flag keeps the signals of the edit
    // from counting as input, and activation_held is set by hand at the end instead.
    setting_activation = true;
    date_activation->setSpecialValueText(QString());
    // The minimum has to move before the date is set, because the edit does not accept a value
    // below it. A date in 1995 lowers the minimum to itself; a date in 2024 leaves it at 1 January
    // 2000.
    date_activation->setMinimumDateTime(qMin(when, not_read_floor()));
    date_activation->setDateTime(when);
    setting_activation = false;
    activation_held = true;
}

bool widget_tarifs::activation_as_read() const
{
    // Compares what the page shows now with what it showed when the octets arrived. Once the user
    // changes the date or the box this turns false, and it turns true again if the old value is
    // put back.
    return !activation_octets.isEmpty() && activation_date_time() == activation_octets_shown;
}

void widget_tarifs::show_activation_not_read()
{
    // Puts the date back to the state before any read. The minimum and the value are set to the
    // same floor, so a longer-reaching minimum left by show_activation_date() does not stop the
    // special text from showing.
    setting_activation = true;
    chk_not_activate->setChecked(false);
    // The edit shows its special text at its minimum.
    date_activation->setMinimumDateTime(not_read_floor());
    date_activation->setSpecialValueText(tr("не прочитано"));
    date_activation->setDateTime(not_read_floor());
    setting_activation = false;
    // While this is false, write_to_meter() refuses a write that includes the date, and
    // slot_save() leaves the date out of the file.
    activation_held = false;
    activation_octets.clear();
}

void widget_tarifs::set_activation_controls_enabled(bool enable)
{
    // Without a passive calendar both controls stay off, whatever the caller asks for.
    if (!has_passive_calendar()) {
        chk_not_activate->setEnabled(false);
        date_activation->setEnabled(false);
        return;
    }
    chk_not_activate->setEnabled(enable);
    // The edit depends on the box as well: enabling with the box checked gives an active box and
    // an inactive date.
    date_activation->setEnabled(enable && !chk_not_activate->isChecked());
}

void widget_tarifs::set_editing_enabled(bool enable)
{
    // The passive editor is not touched, since the lock concerns the active calendar alone.
    for (QPushButton *b : qAsConst(edit_buttons))
        b->setEnabled(enable);
    // Read-only rather than off, so that the calendar still scrolls.
    active->set_read_only(!enable);
}

void widget_tarifs::update_editing()
{
    // With a locked active calendar, the active tab gives disabled buttons and a visible notice,
    // and the passive tab gives working buttons and no notice. Both the lock and the tab decide,
    // so this has to run after a change of either one.
    const bool locked = active_read_only();
    const bool passive_shown = tabs->currentIndex() == 1;
    set_editing_enabled(!locked || passive_shown);
    lbl_active_read_only->setVisible(locked && !passive_shown);
}

void widget_tarifs::set_connection_type(CONNECTION_TYPE type)
{
    connection_type = type;
    answer_timeout = type == CONNECTION_TCP ? 10000 : type == CONNECTION_NETWORK_SERVER ? 240000 : 9000;
}

void widget_tarifs::set_client_addr(uint32_t cl_addr)
{
    // The write button does not follow at once: write_allowed is worked out from this address at
    // the start of slot_read_tarifs().
    client_addr = cl_addr;
}

void widget_tarifs::set_OptimizeExchange(bool is_optimize)
{
    optimize_exchange = is_optimize;
    hand_route_to_editors();
}

void widget_tarifs::set_meter_detected(bool is_orvenn_meter)
{
    // Sets what depends on the maker. maker_meter has to be set before hand_route_to_editors(),
    // and a meter of another maker also loses the version left by the last one.
    maker_meter = is_orvenn_meter;
    meter_known = true;
    active->set_standard_numbering(!is_orvenn_meter);
    passive->set_standard_numbering(!is_orvenn_meter);
    hand_route_to_editors();
    if (!is_orvenn_meter) {
        // Another maker's meter sends no version: none of the last meter's gates stays.
        version = {};
        active->set_version(version);
        passive->set_version(version);
        apply_version_gates();
    } else {
        // The version gates of a maker's meter are applied when its version arrives, in
        // set_version_communication_soft(). Here it is enough to renew the editing lock.
        update_editing();
    }
}

void widget_tarifs::hand_route_to_editors()
{
    // Both editors get the same route. set_OptimizeExchange() and set_meter_detected() call this
    // after changing their flag, so that the editors do not keep an outdated route.
    active->set_optimize_exchange(maker_route());
    passive->set_optimize_exchange(maker_route());
}

void widget_tarifs::set_version_communication_soft(Version_Communication_Soft ver)
{
    version = ver;
    active->set_version(ver);
    passive->set_version(ver);
    apply_version_gates();
}

void widget_tarifs::apply_version_gates()
{
    // has_passive_calendar() is asked inside this call, so "true" still leaves the date controls
    // off for a meter without a passive calendar.
    set_activation_controls_enabled(true);
    tabs->setTabEnabled(1, has_passive_calendar());
    // The same limit appears in writes_calendar(): from 7.9 on the active calendar is not written,
    // and a new schedule gets there by activating the passive one.
    btn_activate->setVisible(version.is_at_least(7, 9));
    update_editing();
}

void widget_tarifs::restart_timer_timeout()
{
    // With the count back at 0, the next no_answer_from_meter() asks for a reconnection instead of
    // giving the exchange up.
    if (busy)
        no_answer_count = 0;
}

void widget_tarifs::chkNotSpecifiedDateActivityPassiveCalendarChanged(int state)
{
    // The box is cleared by the page too, where the date may not be edited.
    if (state == Qt::Unchecked)
        date_activation->setEnabled(chk_not_activate->isEnabledTo(this));
    else if (state == Qt::Checked)
        date_activation->setEnabled(false);
}

void widget_tarifs::tab_widget_active_passive_changed(int)
{
    update_editing();
}

TariffViewerWgt *widget_tarifs::current_editor() const
{
    // Tab 1 holds the passive calendar; any other index gives the active one.
    return tabs->currentIndex() == 1 ? passive : active;
}

void widget_tarifs::onAppend_syt()
{
    current_editor()->append_day_profile();
}
void widget_tarifs::slot_click_Remove_syt()
{
    current_editor()->remove_selected_day_profile();
}
void widget_tarifs::onAppend_week()
{
    current_editor()->append_season();
}
void widget_tarifs::slot_click_Remove_season()
{
    current_editor()->remove_current_season();
}
void widget_tarifs::onAppend_spec()
{
    current_editor()->ask_new_special_day();
}
void widget_tarifs::slot_click_Remove_spec()
{
    current_editor()->remove_selected_special_day();
}

void widget_tarifs::emit_progress()
{
    emit signal_progress_bar_value_changed(progress);
}

// --- reading -----------------------------------------------------------------------------

void widget_tarifs::slot_read_tarifs()
{
    // Starts a read, or takes up a write that lost its connection. no_answer_from_meter() keeps
    // the queues on the first silence and asks for a reconnection; when this slot runs again with
    // a write still queued, it sends the same head once more and reads nothing.
    emit signal_disable_tab_kn(true, k_tab);
    write_allowed = client_addr == k_high_security_client;
    busy = true;
    update_exchange_buttons();
    // A write interrupted by a reconnection resumes with its unanswered element.
    if (!tavro4_write_queue.empty()) {
        // Packets are resumed before tables because a packet write queues the activation date
        // behind them. no_answer_count is not reset on this path, so one more silence can end the
        // write.
        tell_status_of_head();
        const Tavro4Write &head = tavro4_write_queue.front();
        emit signal_write_data_via_tavro4(head.id, head.packet);
        return;
    }
    if (!dlms_write_queue.empty()) {
        tell_status_of_head();
        send_dlms_head();
        return;
    }
    // Both editors are emptied first, so that nothing of an earlier schedule stands beside what
    // this read brings, even if the read is cut short.
    for (TariffViewerWgt *editor : {active, passive}) {
        editor->clear_schedule();
        editor->remove_season_tabs();
        editor->clear_special_days();
    }
    show_activation_not_read();
    missing_special_days.clear();
    absent_special_days.clear();
    read_notes.clear();
    no_answer_count = 0;
    progress = 0;
    emit_progress();
    set_activation_controls_enabled(false);
    // The queue has to be built before not_read is filled, since the list is taken from it. Tables
    // this route does not ask for are therefore not reported as unread.
    build_read_queue();
    // Every table stays "not read" until its answer is shown.
    not_read.clear();
    for (const ReadRequest &r : read_queue)
        if (calendar_of(r.id) >= 0)
            not_read << r.id;
    // Taken after the editors are emptied: if the read fails at once, held_reason() still finds
    // the page equal to this snapshot and does not take the empty tables for the user's own work.
    note_shown_schedules();
    if (!read_queue.empty())
        send_read_request(read_queue.front().id, read_queue.front().via_tavro4);
    update_exchange_buttons();
}

void widget_tarifs::build_read_queue()
{
    read_queue.clear();
    const bool from_7_2 = version.is_at_least(7, 2);
    // On this route a calendar comes whole in one packet, so one request covers its days, weeks,
    // seasons and special days. The activation date is not part of the packet and is asked for
    // separately.
    if (maker_route()) {
        read_queue.push_back({request_active_tariffs_from_meter, true});
        if (from_7_2) {
            read_queue.push_back({request_passive_tariffs_from_meter, true});
            read_queue.push_back({request_date_activity_passive_calendar, false});
        }
    } else {
        for (Info_Requesting_Data id : {request_active_day_profile, request_active_week_profile,
                                        request_active_season_profile, request_spec_days})
            read_queue.push_back({id, false});
        if (has_passive_calendar())
            for (Info_Requesting_Data id :
                 {request_passive_day_profile, request_passive_week_profile, request_passive_season_profile,
                  request_spec_days_passive, request_date_activity_passive_calendar})
                read_queue.push_back({id, false});
    }
    // The active calendar is queued on both routes, so the divisor is not zero. Three requests
    // give a step of 33, nine give 11.
    progress_step = 100 / int(read_queue.size());
}

void widget_tarifs::send_read_request(Info_Requesting_Data id, bool via_tavro4)
{
    // Sends a request but leaves it at the head of read_queue, where the answer will look for it.
    // Resetting the count gives each request a reconnection of its own.
    no_answer_count = 0;
    busy = true;
    progress += progress_step;
    emit_progress();
    qCDebug(lc_tariffs) << "Requesting" << request_name(id) << "count_bar=" << progress;
    // A packet read sends a command byte as its packet. A table read carries no data, so an empty
    // value and method index 0 fill the remaining arguments.
    if (via_tavro4)
        emit signal_write_data_via_tavro4(id,
                                          QByteArray::fromHex(tariff_read_commands().value(id).toLatin1()));
    else
        emit signal_write_data_via_PDU(id, REQUEST_READ, QVariant(), 0);
}

void widget_tarifs::data_from_meter_recieved(QVariant data)
{
    // Takes the answer to the request in flight, shows it and moves the queue on. The answer does
    // not say what it belongs to, so it is matched to the head of the first queue that is not
    // empty: reads, then packets, then tables. An answer that arrives while busy is false belongs
    // to an exchange that has ended and is dropped.
    if (!busy)
        return;
    no_answer_count = 0;
    qCDebug(lc_tariffs) << "DATA FROM METER RECIEVED:" << data;
    busy = false;
    Info_Requesting_Data id;
    if (!read_queue.empty())
        id = read_queue.front().id;
    else if (!tavro4_write_queue.empty())
        id = tavro4_write_queue.front().id;
    else if (!dlms_write_queue.empty())
        id = dlms_write_queue.front().id;
    else {
        // With all queues empty there is nothing to match, and the call just finishes the exchange
        // and gives the page back.
        next_read_request();
        return;
    }
    bool shown = true; // the answer is on the page
    switch (id) {
    case request_active_tariffs_from_meter:
    case request_passive_tariffs_from_meter: {
        const QByteArray bytes = answer_bytes(data);
        const char kind = id == request_active_tariffs_from_meter ? k_active_packet : k_passive_packet;
        // The first byte of a packet names its calendar. If the meter answers with the other
        // calendar, the one asked for stays in not_read. An empty answer counts as shown, since
        // there is then no schedule to miss.
        shown = load_tariff_packet(bytes) && (bytes.isEmpty() || bytes.at(0) == kind);
        // The answer to a packet write passes through this branch too; the test of read_queue
        // keeps it from leaving a note about a read.
        if (!shown && !read_queue.empty())
            read_notes << read_name(id);
        break;
    }
    case request_active_season_profile:
    case request_passive_season_profile:
    case request_active_week_profile:
    case request_passive_week_profile:
    case request_active_day_profile:
    case request_passive_day_profile:
    case request_spec_days:
    case request_spec_days_passive: {
        TariffViewerWgt *editor = (id == request_active_season_profile || id == request_active_week_profile
                                   || id == request_active_day_profile || id == request_spec_days)
                                      ? active
                                      : passive;
        // An answer that does not decode to a map reaches the editor as an empty one. The error
        // text the editor returns then decides whether the table counts as shown.
        const QVariantMap tree = dlms_to_typed_value(bytes_of_hex_text(data.toString())).value.toMap();
        QString error;
        if (id == request_active_season_profile || id == request_passive_season_profile)
            error = editor->seasons_from_dlms(tree);
        else if (id == request_active_week_profile || id == request_passive_week_profile)
            error = editor->weeks_from_dlms(tree);
        else if (id == request_active_day_profile || id == request_passive_day_profile)
            error = editor->days_from_dlms(tree);
        else
            error = editor->special_days_from_dlms(tree);
        if (!error.isEmpty()) {
            qCDebug(lc_tariffs) << "Schedule part" << request_name(id) << "refused:" << error;
            if (!read_queue.empty())
                read_notes << read_name(id) + QStringLiteral(" — ") + error;
        }
        shown = error.isEmpty();
        break;
    }
    case request_date_activity_passive_calendar: {
        const QByteArray octets = answer_bytes(data);
        // The first eight octets of a COSEM date-time run from the year to the seconds, so
        // anything shorter cannot give a time and is treated as not understood.
        const QDateTime when = octets.size() >= 8 ? date_time_from_cosem(octets) : QDateTime();
        // Every octet 0xFF means that no date is specified. This is tested before the validity of
        // the decoded time and shown as a checked "Не активировать".
        if (octets == QByteArray(12, '\xFF')) {
            setting_activation = true;
            chk_not_activate->setChecked(true);
            setting_activation = false;
            activation_held = true;
        } else if (when.isValid()) {
            qCDebug(lc_tariffs) << "Date activity passive calendar:" << when << "raw data:" << octets.toHex();
            setting_activation = true;
            chk_not_activate->setChecked(false);
            setting_activation = false;
            show_activation_date(when);
        } else {
            qCDebug(lc_tariffs) << "Date activity passive calendar not understood:" << octets.toHex();
            // Leaves before the octets are stored: activation_held stays false and the edit goes
            // on saying that the date was not read.
            break;
        }
        activation_octets = octets;
        // Read back from the controls rather than copied from the decoded time, so that
        // activation_as_read() later compares two values obtained in the same way, the checked box
        // included.
        activation_octets_shown = activation_date_time();
        break;
    }
    default: break;
    }
    if (!read_queue.empty()) {
        if (shown)
            not_read.removeAll(id);
        // Renewed after each answer of a read. Otherwise the tables the meter has just filled
        // would look like a change by the user in held_reason(), and a partly read calendar could
        // be written.
        note_shown_schedules();
    }
    // The answer to a packet write is its confirmation, so the packet queue moves on; in the other
    // cases the read goes on or ends.
    if (!tavro4_write_queue.empty())
        next_tavro4_write();
    else
        next_read_request();
}

void widget_tarifs::next_read_request()
{
    // Removes the answered request and sends the next one, or ends the read when none is left.
    if (!read_queue.empty())
        read_queue.pop_front();
    if (!read_queue.empty()) {
        send_read_request(read_queue.front().id, read_queue.front().via_tavro4);
        return;
    }
    qCDebug(lc_tariffs) << "All requests done";
    progress += progress_step;
    emit_progress();
    emit signal_disable_tab_kn(false, k_tab);
    set_activation_controls_enabled(true);
    update_exchange_buttons();
    // The messages come last, when busy is false and the tabs and buttons have already been given
    // back.
    tell_missing_special_days();
    tell_read_notes();
}

void widget_tarifs::tell_read_notes()
{
    // The maker's meters number their calendars as the editor does; what they send is shown
    // as before, and a part refused stays held from writing without a word.
    QStringList parts = maker_meter ? QStringList() : read_notes;
    // Emptied for the maker's meters too, so that no note is carried over to the next read.
    read_notes.clear();
    QStringList off_hour, held;
    for (int calendar : {0, 1}) {
        const TariffViewerWgt &editor = calendar == 0 ? *active : *passive;
        const QString name = calendar == 0 ? tr("активное ТР") : tr("пассивное ТР");
        // Held from writing until the user changes it: a write the user did not ask for would
        // put over the meter's calendar what the user has not seen of it. A calendar the page
        // never writes to this meter holds nothing.
        unshown[calendar] = maker_meter ? QStringList() : editor.unshown_parts();
        // The parts an editor could not show are named next to the answers it refused. They go on
        // to hold back a write only for a calendar that writes_calendar() says is written.
        if (!unshown[calendar].isEmpty()) {
            parts << name + QStringLiteral(": ") + unshown[calendar].join(QStringLiteral("; "));
            if (writes_calendar(calendar))
                held << (calendar == 0 ? tr("Активное ТР") : tr("Пассивное ТР"));
            else
                unshown[calendar].clear();
        }
        // Collected for every meter, whatever was refused, because the table shows such switches
        // at an hour that differs from the stored time.
        const QStringList days = editor.off_hour_days();
        if (!days.isEmpty())
            off_hour << tr("%1, суточные профили %2").arg(name, days.join(QStringLiteral(", ")));
    }
    QStringList text;
    if (!parts.isEmpty())
        text << unshown_message(parts, held);
    if (!off_hour.isEmpty())
        text << tr("Переключения тарифа не в начале часа: %1. Таблица показывает их с начала часа; "
                   "профиль, который не изменён, записывается в ПУ и сохраняется в файл со временем из ПУ.")
                    .arg(off_hour.join(QStringLiteral("; ")));
    if (text.isEmpty())
        return;
    qCDebug(lc_tariffs).noquote() << text.join(QLatin1Char('\n'));
    prompt().information(nullptr, tr("Информация"), text.join(QStringLiteral("\n\n")));
}

bool widget_tarifs::load_tariff_packet(const QByteArray &bytes)
{
    // Puts a packet into the editor named by its first byte. Empty bytes count as success and
    // leave the editors as they are; an unknown first byte or a refusal by the editor gives false,
    // which keeps the calendar in not_read during a read.
    busy = false;
    if (bytes.isEmpty()) {
        qCDebug(lc_tariffs) << "No data in recieved tariff!";
        return true;
    }
    TariffViewerWgt *editor = bytes.at(0) == k_active_packet    ? active
                              : bytes.at(0) == k_passive_packet ? passive
                                                                : nullptr;
    if (!editor)
        return false;
    const QString error = editor->load_calendar_map(parse_tariff_packet(bytes));
    if (!error.isEmpty())
        qCDebug(lc_tariffs) << "Tariff packet refused:" << error;
    return error.isEmpty();
}

void widget_tarifs::note_shown_schedules()
{
    // The reference for held_reason(): as long as tables_form() still equals these values, the
    // user has changed nothing since they were taken.
    active_shown = active->tables_form();
    passive_shown = passive->tables_form();
}

// --- failures ----------------------------------------------------------------------------

void widget_tarifs::slot_log_event_empty_arr()
{
    if (!busy)
        return;
    qCDebug(lc_tariffs) << "TARIFF EMPTY ARR!!";
    if (!read_queue.empty()) {
        // No schedule in the answer: the read goes on.
        data_from_meter_recieved(QByteArray());
    } else if (!tavro4_write_queue.empty()) {
        // The name is taken before stop(), which clears write_plan through end_write().
        const QString refused = write_plan.value(write_confirmed);
        stop();
        emit signal_write_status(tr("Запись не выполнена: %1 — %2").arg(refused, tr("пустой ответ")));
        show_request_error(k_tunnel_obis, 0, tr("пустой ответ").toStdString());
    }
}

void widget_tarifs::no_answer_from_meter()
{
    // The first silence keeps the queues and writing as they are and asks for a reconnection,
    // after which slot_read_tarifs() can send the head again. A second silence in a row gives the
    // exchange up and, for a write, tells the user how far it got.
    if (!busy)
        return;
    busy = false;
    ++no_answer_count;
    if (no_answer_count == 1) {
        emit signal_reconnect(true);
        return;
    }
    // The exchange has ended: the bar does not stand half-way.
    progress = 100;
    emit_progress();
    emit signal_timer_disconnect_start(100);
    emit signal_disable_tab_kn(false, k_tab);
    set_activation_controls_enabled(true);
    // Given up: nothing of this exchange goes out after it, and no late answer is taken for it.
    read_queue.clear();
    // Built before end_write(), which clears the plan and the count that the text is made from.
    // The box itself waits until the page is idle again.
    const QString cut = writing ? cut_write_text() : QString();
    tavro4_write_queue.clear();
    dlms_write_queue.clear();
    end_write();
    if (!cut.isEmpty())
        tell_cut_write(cut);
}

void widget_tarifs::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code,
                                          std::string error_string)
{
    if (!busy)
        return;
    // The queues tell what has failed. A non-empty read_queue means a read; a table write is
    // blamed only when no packet is left; a refused packet falls through to the general error box
    // at the end.
    const int code = int(error_code);
    if (!read_queue.empty()) {
        const Info_Requesting_Data id = read_queue.front().id;
        qCDebug(lc_tariffs).noquote() << "Read error:" << QString::fromStdString(error_string);
        if (skip_missing_special_days(id, code)) {
            // The meter has no such table: nothing of it is left unseen.
            not_read.removeAll(id);
            busy = false;
            next_read_request();
            return;
        }
        refuse_read(id, obis, code);
        return;
    } else if (tavro4_write_queue.empty() && !dlms_write_queue.empty()) {
        const Info_Requesting_Data id = dlms_write_queue.front().id;
        if (skip_missing_special_days(id, code)) {
            // The table is reported as left out only if the editor holds special days; when there
            // are none, the user loses nothing by the skip.
            if (holds_special_days(id))
                unwritten_special_days << special_days_table(id);
            next_dlms_write();
            return;
        }
        refuse_write(obis, code);
        return;
    }
    // An empty name means that no write was running, and then no write status is sent. It has to
    // be read before stop() clears the plan.
    const QString refused = writing ? write_plan.value(write_confirmed) : QString();
    stop();
    if (!refused.isEmpty())
        emit signal_write_status(
            tr("Запись не выполнена: %1 — %2").arg(refused, QString::fromStdString(error_string)));
    show_request_error(obis, code, error_string);
}

QString widget_tarifs::special_days_table(Info_Requesting_Data id)
{
    // The text names the calendar and adds the logical name of the table in brackets. It also
    // serves as the key that keeps a table from being listed twice. Any id but request_spec_days
    // is taken for the passive table, so only the two special-day ids may be passed.
    const RequestCatalogueEntry *entry = request_catalogue_entry(id);
    return (id == request_spec_days ? tr("активное ТР") : tr("пассивное ТР")) + QStringLiteral(" (")
           + QString::fromStdString(entry ? entry->logical_name : "") + QLatin1Char(')');
}

bool widget_tarifs::holds_special_days(Info_Requesting_Data id) const
{
    return (id == request_spec_days ? active : passive)->special_day_model()->rowCount() > 0;
}

bool widget_tarifs::skip_missing_special_days(Info_Requesting_Data id, int code)
{
    // Only these three codes are read as "there is no such object", and only for the two
    // special-day tables. Any other code, or one of these for another table, returns false, and
    // the caller ends the exchange.
    const bool missing = code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
                         || code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
                         || code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT;
    if (!missing || (id != request_spec_days && id != request_spec_days_passive))
        return false;
    const QString table = special_days_table(id);
    qCDebug(lc_tariffs).noquote() << "The meter has no special days table" << table;
    if (!missing_special_days.contains(table))
        missing_special_days << table;
    // Kept apart from the text for the user: missing_special_days is emptied once it has been
    // told, while this list goes on keeping the table out of later writes.
    if (!absent_special_days.contains(id))
        absent_special_days << id;
    return true;
}

void widget_tarifs::tell_missing_special_days()
{
    if (missing_special_days.isEmpty())
        return;
    const QString text
        = tr("В счётчике нет таблицы особых дат: ") + missing_special_days.join(QStringLiteral("; "));
    // Emptied before the box opens, so that the same tables are not told a second time.
    missing_special_days.clear();
    prompt().information(nullptr, tr("Информация"), text);
}

QString widget_tarifs::part_name(Info_Requesting_Data id)
{
    // The default stands for both special-day tables. The two ids of whole calendars do not belong
    // here; read_name() and held_reason() deal with them before calling this.
    switch (id) {
    case request_date_activity_passive_calendar: return tr("дата активации пассивного календаря");
    case request_active_day_profile:
    case request_passive_day_profile: return tr("суточные профили");
    case request_active_week_profile:
    case request_passive_week_profile: return tr("недельные профили");
    case request_active_season_profile:
    case request_passive_season_profile: return tr("сезонные профили");
    default: return tr("особые даты");
    }
}

QString widget_tarifs::read_name(Info_Requesting_Data id)
{
    switch (id) {
    case request_active_tariffs_from_meter: return tr("активное ТР");
    case request_passive_tariffs_from_meter: return tr("пассивное ТР");
    case request_date_activity_passive_calendar: return part_name(id);
    // For example request_passive_week_profile becomes "недельные профили (пассивное ТР)".
    default:
        return part_name(id) + QStringLiteral(" (")
               + (calendar_of(id) == 0 ? tr("активное ТР") : tr("пассивное ТР")) + QLatin1Char(')');
    }
}

void widget_tarifs::refuse_read(Info_Requesting_Data id, const std::string &obis, int code)
{
    // The read has ended: the bar does not stand half-way.
    progress = 100;
    emit_progress();
    // stop() empties read_queue, which is why the caller copied the id out of it first. not_read
    // is left as it is: the refused table and those behind it stay unread and go on holding their
    // calendar back from a write.
    stop();
    const QString text = tr("Не удалось считать из ПУ: %1.").arg(read_name(id)) + QLatin1Char('\n')
                         + tr("Код ошибки: ") + QString::number(code) + QLatin1Char('\n')
                         + QStringLiteral("OBIS: ") + QString::fromStdString(obis);
    qCDebug(lc_tariffs).noquote() << text;
    connection_prompt().critical(nullptr, tr("Ошибка запроса к ПУ"), text);
}

bool widget_tarifs::writes_calendar(int calendar) const
{
    // The calendars this route writes, whatever they hold.
    const bool below_7_9 = !version.is_at_least(7, 9);
    // Version 7.5 on the maker's route writes both calendars, 7.1 only the active one and 7.9 only
    // the passive one. Off that route the active calendar is written only to a maker's meter below
    // 7.9 with the exchange not optimized.
    const bool active_part = maker_route() ? below_7_9 : below_7_9 && !optimize_exchange && maker_meter;
    if (calendar == 0)
        return active_part;
    // The limit of 7.2 applies on the maker's route and wherever the active calendar is written.
    // In the remaining cases the passive calendar is the only one to write, and no version is
    // asked for.
    return (maker_route() || active_part) ? version.is_at_least(7, 2) : true;
}

QString widget_tarifs::unshown_message(const QStringList &parts, const QStringList &held)
{
    // held may be empty; the text then names the parts not shown and says nothing about writing.
    QString text = tr("Не показано из ПУ: %1.").arg(parts.join(QStringLiteral("; ")));
    for (const QString &calendar : held)
        text
            += QLatin1Char(' ')
               + tr("%1 не записывается в ПУ, пока его не считают снова, не откроют из файла или не изменят.")
                     .arg(calendar);
    return text;
}

QString widget_tarifs::held_reason(bool active_part, bool passive_part) const
{
    // Returns the reason why the write has to wait, or an empty text when it may go on. Only the
    // calendars this write would send are looked at, so an unread active calendar does not stop a
    // write of the passive one alone.
    QStringList calendars, unshown_parts, held;
    for (int calendar : {0, 1}) {
        if (!(calendar == 0 ? active_part : passive_part))
            continue;
        // A schedule the user has changed since is the user's own.
        if ((calendar == 0 ? *active : *passive).tables_form()
            != (calendar == 0 ? active_shown : passive_shown))
            continue;
        // A calendar read as a packet is named whole. One read table by table lists what is
        // missing, as in "пассивное ТР (недельные профили, особые даты)".
        bool whole = false;
        QStringList parts;
        for (Info_Requesting_Data id : not_read) {
            if (calendar_of(id) != calendar)
                continue;
            if (id == request_active_tariffs_from_meter || id == request_passive_tariffs_from_meter)
                whole = true;
            else
                parts << part_name(id);
        }
        const QString name = calendar == 0 ? tr("активное ТР") : tr("пассивное ТР");
        if (whole)
            calendars << name;
        else if (!parts.isEmpty())
            calendars << name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Covers tables that were read but not shown in full, which not_read does not contain.
        if (!unshown[calendar].isEmpty()) {
            unshown_parts << name + QStringLiteral(": ") + unshown[calendar].join(QStringLiteral("; "));
            held << (calendar == 0 ? tr("Активное ТР") : tr("Пассивное ТР"));
        }
    }
    QStringList text;
    if (!calendars.isEmpty())
        text << tr("Из ПУ не считаны: %1. Считайте тарифное расписание снова, откройте его из файла или "
                   "измените его.")
                    .arg(calendars.join(QStringLiteral("; ")));
    if (!unshown_parts.isEmpty())
        text << unshown_message(unshown_parts, held);
    return text.join(QStringLiteral("\n\n"));
}

void widget_tarifs::show_request_error(const std::string &obis, int code, const std::string &text)
{
    const QString name = QString::fromStdString(obis);
    const QString reason = QString::fromStdString(text);
    qCDebug(lc_tariffs).noquote() << request_error_text(name, code, reason);
    show_request_error_box(nullptr, name, code, reason);
}

void widget_tarifs::stop()
{
    // Drops the exchange and gives the page back without a message of its own. It empties the
    // queues and, through end_write(), the plan, so a caller that wants to name the refused
    // element has to do so beforehand. not_read and unshown survive, because the page still lacks
    // what they list.
    no_answer_count = 0;
    busy = false;
    tavro4_write_queue.clear();
    dlms_write_queue.clear();
    // An answer is only taken for the request in flight.
    read_queue.clear();
    // The exchange ends with its own message.
    missing_special_days.clear();
    unwritten_special_days.clear();
    emit signal_disable_tab_kn(false, k_tab);
    set_activation_controls_enabled(true);
    end_write();
}

void widget_tarifs::refuse(const QString &text, const QString &status)
{
    // The exchange has ended: the bar does not stand half-way.
    progress = 100;
    // Ends a write with a status line and an error box. The box comes after stop(), so the page is
    // already idle while the user reads it.
    emit_progress();
    stop();
    emit signal_write_status(status);
    qCDebug(lc_tariffs).noquote() << text;
    connection_prompt().critical(nullptr, tr("Ошибка записи в ПУ"), text);
}

void widget_tarifs::write_done()
{
    // Reached when both write queues are empty. A write that had to leave out special days still
    // counts as done, but both its status and a message say so.
    busy = false;
    end_write();
    emit signal_disable_tab_kn(false, k_tab);
    set_activation_controls_enabled(true);
    // Copied before the list is emptied, so that a later write starts with none left out.
    const QStringList left_out = unwritten_special_days;
    unwritten_special_days.clear();
    emit signal_write_status(left_out.isEmpty() ? tr("Запись выполнена")
                                                : tr("Запись выполнена, кроме особых дат"));
    if (!left_out.isEmpty()) {
        // The read has said the table is missing; the write says once what it left out.
        missing_special_days.clear();
        const QString text = tr("Особые даты не записаны: в счётчике нет таблицы особых дат: %1.")
                                 .arg(left_out.join(QStringLiteral("; ")));
        qCDebug(lc_tariffs).noquote() << text;
        prompt().information(nullptr, tr("Информация"), text);
        return;
    }
    tell_missing_special_days();
}

void widget_tarifs::refuse_write(const std::string &obis, int code)
{
    const DlmsWrite &head = dlms_write_queue.front();
    // The activation is the one method call this page queues, so the type alone is enough to
    // choose between the two wordings.
    const bool activation = head.type == REQUEST_METHOD;
    const QString what = activation ? tr("ПУ не выполнил активацию пассивного тарифного расписания.")
                                    : tr("ПУ не принял запись: %1.").arg(part_name(head.id));
    const QString status = activation ? tr("Активация не выполнена: %1").arg(dlms_error_text(code))
                                      : tr("Запись не выполнена: %1 — %2")
                                            .arg(element_name(head.id, head.type), dlms_error_text(code));
    // Both texts are complete before refuse() runs, because its stop() removes the element that
    // head refers to.
    refuse(what + QLatin1Char('\n') + tr("Код ошибки: ") + QString::number(code) + QLatin1Char('\n')
               + QStringLiteral("OBIS: ") + QString::fromStdString(obis),
           status);
}

void widget_tarifs::slot_stop_reading()
{
    // A write waiting for its reconnection is stopped too, or its button would stay off.
    QString cut;
    // A stopped read also returns false here and needs no message: it has changed nothing in the
    // meter.
    if (!stop_exchange(&cut))
        return;
    // The request on the line may have reached the meter: the user hears what it may hold.
    const QString text = tr("Запись тарифного расписания остановлена.") + QLatin1Char('\n') + cut;
    // After the window's own stop steps, which this call runs among.
    QTimer::singleShot(0, this, [this, text] { tell_cut_write(text); });
}

void widget_tarifs::user_disconnecting()
{
    // Has to run before slot_disconnect(), which uses the flag to tell a disconnection by the user
    // from a lost link. Without a write under way it is false and nothing is reported.
    cut_by_user = writing;
}

void widget_tarifs::slot_disconnect()
{
    // Read and cleared in one step, so that the flag applies to this disconnection and not to a
    // later one.
    const bool by_user = std::exchange(cut_by_user, false);
    // The text is made while the plan and the count of confirmed elements still exist; stop() and
    // end_write() clear them.
    const QString cut = writing ? cut_write_text(by_user) : QString();
    if (busy)
        stop();
    // Repeats part of stop() on purpose: a write waiting for its reconnection has busy false, so
    // stop() was not called for it, yet its plan and queues have to go too.
    end_write();
    dlms_write_queue.clear();
    // No packet may reach the meter of a later connection.
    tavro4_write_queue.clear();
    read_queue.clear();
    active->clear_schedule();
    passive->clear_schedule();
    // Nothing of this meter stays for the next one.
    show_activation_not_read();
    missing_special_days.clear();
    unwritten_special_days.clear();
    // slot_open() relies on this reset as well: with not_read and unshown empty, held_reason()
    // finds nothing to hold in a schedule loaded from a file.
    not_read.clear();
    unshown[0].clear();
    unshown[1].clear();
    update_exchange_buttons();
    if (cut.isEmpty())
        return;
    if (by_user)
        emit signal_write_status(tr("Запись прервана"));
    tell_cut_write(cut);
}

// --- writing -----------------------------------------------------------------------------

widget_tarifs::DlmsWrite widget_tarifs::make_dlms_write(const QVariantMap &map, Info_Requesting_Data id) const
{
    QString section;
    // The default is the special days, so only ids of schedule tables may come here; the
    // activation date is queued by write_to_meter() itself. The leading 0 in the result is the
    // method index, which has a meaning only for REQUEST_METHOD.
    switch (id) {
    case request_active_season_profile:
    case request_passive_season_profile: section = k_seasons_section; break;
    case request_active_week_profile:
    case request_passive_week_profile: section = k_weeks_section; break;
    case request_active_day_profile:
    case request_passive_day_profile: section = k_days_section; break;
    default: section = k_special_days_section; break;
    }
    return {0, typed_map_to_variant(map.value(section).toMap()), REQUEST_WRITE, id};
}

void widget_tarifs::send_dlms_head()
{
    // Needs a non-empty queue. The element stays at the head until next_dlms_write() removes it,
    // so it can be sent again after a reconnection.
    const DlmsWrite &head = dlms_write_queue.front();
    emit signal_write_data_via_PDU(head.id, head.type, head.data, head.method_index);
}

void widget_tarifs::write_to_meter()
{
    // Works in three steps: it builds the queues in local variables, checks that they may be sent,
    // and only then takes over the page and sends the first element. Each return before
    // signal_stop_keep_alive leaves the queues and the page as they were.
    if (exchange_running())
        return;
    // Build the queues first: a packet that fails its check is not sent, and nothing changes.
    std::deque<Tavro4Write> packets;
    std::deque<DlmsWrite> writes;
    QStringList left_out; // special days the meter has no table for
    const bool below_7_9 = !version.is_at_least(7, 9);
    const bool from_7_2 = version.is_at_least(7, 2);
    // The meter's own octets go back while the date is as it sent it.
    const DlmsWrite activation_date{
        0, activation_as_read() ? QVariant(activation_octets) : QVariant(activation_date_time()),
        REQUEST_WRITE, request_date_activity_passive_calendar};
    const bool via_tavro4 = maker_route();
    const bool active_part = writes_calendar(0);
    const bool passive_part = writes_calendar(1);
    // A calendar the last read showed only in part is not written over what the user never saw.
    const QString held = held_reason(active_part, passive_part);
    if (!held.isEmpty()) {
        qCDebug(lc_tariffs).noquote() << "Not written:" << held;
        prompt().information(nullptr, tr("Информация"), held);
        return;
    }
    QVariantMap active_map, passive_map;
    // The conversion throws when the schedule cannot be expressed for the meter; the user then
    // gets the reason and nothing is sent.
    try {
        active_map = dlms_map(*active);
        passive_map = dlms_map(*passive);
    } catch (const std::exception &e) {
        const QString text = QString::fromStdString(e.what());
        qCDebug(lc_tariffs) << "Error on write occured. Error:" << text;
        prompt().critical(nullptr, tr("Ошибка в тарифном расписании"), text);
        return;
    }
    // The maker's packet holds whole minutes; the meter's seconds would move.
    if (via_tavro4 && !accept_minute_rounding(tr("Запись тарифного расписания"), below_7_9, from_7_2))
        return;
    if (via_tavro4) {
        // Returns false after telling the user the code of the failed check, and the caller gives
        // up the whole write, so that one calendar does not go out without the other.
        const auto packet = [&](const QVariantMap &map, bool is_passive, Info_Requesting_Data id) {
            int code = 0;
            const QByteArray bytes = build_tariff_packet(map, is_passive, &code);
            if (code != 0) {
                qCDebug(lc_tariffs) << "Tariff packet check failed, code" << code;
                prompt().critical(nullptr, tr("Ошибка в тарифном расписании"),
                                  tr("Тарифный пакет не прошёл проверку, код ошибки: %1").arg(code));
                return false;
            }
            packets.push_back({bytes, id});
            return true;
        };
        if (below_7_9 && !packet(active_map, false, request_active_tariffs_from_meter))
            return;
        // An empty passive calendar is not packed, and then its activation date is not sent
        // either.
        if (from_7_2 && !passive_map.isEmpty()) {
            if (!packet(passive_map, true, request_passive_tariffs_from_meter))
                return;
            // The date travels as a table write, not in a packet. next_tavro4_write() turns to
            // this queue once the last packet is confirmed.
            writes.push_back(activation_date);
        }
    } else {
        // A special-days table the meter said it lacks gets no write.
        const auto queue = [&](const QVariantMap &map, Info_Requesting_Data id) {
            if (!absent_special_days.contains(id))
                writes.push_back(make_dlms_write(map, id));
            else if (holds_special_days(id))
                left_out << special_days_table(id);
        };
        if (active_part) {
            for (Info_Requesting_Data id : {request_active_day_profile, request_active_week_profile,
                                            request_active_season_profile, request_spec_days})
                queue(active_map, id);
        }
        // The passive calendar goes out only when days, weeks and seasons all have entries.
        // Special days are not required, since a schedule can do without them.
        if (passive_part && has_array(passive_map, k_days_section) && has_array(passive_map, k_weeks_section)
            && has_array(passive_map, k_seasons_section)) {
            // The date first: a table the meter refuses later must not leave it behind.
            writes.push_back(activation_date);
            for (Info_Requesting_Data id : {request_passive_day_profile, request_passive_week_profile,
                                            request_passive_season_profile, request_spec_days_passive})
                queue(passive_map, id);
        }
    }
    // An activation date is demanded only if it is among the elements to send; a write of the
    // active calendar alone does not need one.
    const bool writes_date = std::any_of(writes.begin(), writes.end(), [](const DlmsWrite &w) {
        return w.id == request_date_activity_passive_calendar;
    });
    if (writes_date && !activation_held) {
        qCDebug(lc_tariffs) << "No activation date to write";
        prompt().information(nullptr, tr("Информация"),
                             tr("Дата активации пассивного календаря не прочитана. Укажите её или "
                                "отметьте «Не активировать»."));
        return;
    }

    emit signal_stop_keep_alive();
    emit signal_disable_tab_kn(true, k_tab);
    busy = true;
    no_answer_count = 0;
    progress = 0;
    set_activation_controls_enabled(false);
    // The answer slots look at read_queue first, so a read left in it would take the answers meant
    // for this write.
    read_queue.clear();
    tavro4_write_queue = std::move(packets);
    dlms_write_queue = std::move(writes);
    // One name for each element, in the order of sending: packets, then tables. write_confirmed is
    // used as an index into this list, so the list and the queues have to agree.
    QStringList plan;
    for (const Tavro4Write &w : tavro4_write_queue)
        plan << element_name(w.id, REQUEST_WRITE);
    for (const DlmsWrite &w : dlms_write_queue)
        plan << element_name(w.id, w.type);

    const int count = int(tavro4_write_queue.size() + dlms_write_queue.size());
    // Happens, for instance, when only the passive calendar is written and it has no seasons.
    // Returning here also keeps the divisions by count below from dividing by zero.
    if (count == 0) {
        qCDebug(lc_tariffs) << "Nothing to write";
        busy = false;
        emit signal_disable_tab_kn(false, k_tab);
        set_activation_controls_enabled(true);
        update_exchange_buttons();
        prompt().information(nullptr, tr("Информация"), tr("Нет данных для записи в счётчик"));
        return;
    }
    // The read has said the table is missing; the write's end says once what it left out.
    missing_special_days.clear();
    unwritten_special_days = left_out;
    // Has to come before tell_status_of_head(), which says nothing until writing is set and the
    // plan is in place.
    begin_write(plan);
    tell_status_of_head();
    if (via_tavro4) {
        progress_step = 100 / count;
        progress += 10;
        emit_progress();
        qCDebug(lc_tariffs) << "===========WRITING TARIFF TAVRO 4";
        if (!tavro4_write_queue.empty()) {
            const Tavro4Write &head = tavro4_write_queue.front();
            emit signal_write_data_via_tavro4(head.id, head.packet);
        } else {
            send_dlms_head();
        }
        return;
    }
    qCDebug(lc_tariffs) << "===========WRITING TARIFF SPODES";
    // The added 1 makes up for the integer division, so that the steps do not stop short of 100:
    // nine elements give a step of 12 and five give 21.
    progress_step = 100 / count + 1;
    emit_progress();
    qCDebug(lc_tariffs) << "Writing" << request_name(dlms_write_queue.front().id);
    send_dlms_head();
}

void widget_tarifs::set_request_spodes_done(bool result)
{
    if (!busy)
        return;
    // A refusal ends the whole write: elements already confirmed stay in the meter, and those
    // still queued are not sent.
    if (!result) {
        const DlmsWrite &head = dlms_write_queue.front();
        refuse(tr("ПУ не принял запись тарифного расписания."),
               tr("Запись не выполнена: %1").arg(element_name(head.id, head.type)));
        return;
    }
    qCDebug(lc_tariffs) << "Write via SPODES success";
    next_dlms_write();
}

void widget_tarifs::method_request_spodes_done(bool result)
{
    if (!busy)
        return;
    // The answer to the activation. It is queued alone, so next_dlms_write() finds the queue empty
    // after removing it and finishes through write_done().
    busy = false;
    if (!result) {
        refuse(tr("ПУ не выполнил активацию пассивного тарифного расписания."), tr("Активация не выполнена"));
        return;
    }
    qCDebug(lc_tariffs) << "Write via SPODES success";
    progress = 100;
    emit_progress();
    next_dlms_write();
}

void widget_tarifs::next_dlms_write()
{
    // Removing the head and counting it belong together: write_confirmed tells how far the plan
    // has been worked, and both the status line and the text about a cut write are read from it.
    if (!dlms_write_queue.empty()) {
        dlms_write_queue.pop_front();
        ++write_confirmed;
    }
    progress += progress_step;
    emit_progress();
    if (dlms_write_queue.empty()) {
        qCDebug(lc_tariffs) << "All tariffs via SPODES write success";
        write_done();
        return;
    }
    // Set again before sending, because method_request_spodes_done() has cleared it and an answer
    // is taken only while it is true.
    busy = true;
    no_answer_count = 0;
    tell_status_of_head();
    send_dlms_head();
}

void widget_tarifs::next_tavro4_write()
{
    if (!tavro4_write_queue.empty()) {
        tavro4_write_queue.pop_front();
        ++write_confirmed;
    }
    progress += progress_step;
    emit_progress();
    if (tavro4_write_queue.empty()) {
        qCDebug(lc_tariffs) << "All tariffs via Tavro4 write success";
        // Moves from packets to the tables behind them. With a plan of two packets and the date,
        // write_confirmed is 2 at this point and the plan entry at index 2 names the date.
        if (!dlms_write_queue.empty()) {
            busy = true;
            tell_status_of_head();
            send_dlms_head();
        } else {
            write_done();
        }
        return;
    }
    // data_from_meter_recieved() cleared this before calling here; without it the answer to the
    // next packet would be dropped.
    busy = true;
    no_answer_count = 0;
    tell_status_of_head();
    const Tavro4Write &head = tavro4_write_queue.front();
    qCDebug(lc_tariffs) << "Writing" << head.packet.toHex();
    emit signal_write_data_via_tavro4(head.id, head.packet);
}

void widget_tarifs::activate_passive_calendar()
{
    if (exchange_running())
        return;
    qCDebug(lc_tariffs) << "Activate passive calendar...";
    // Asked before anything changes, so that declining leaves the page and the queues alone.
    if (connection_prompt().question(
            nullptr, tr("Активация тарифного расписания"),
            tr("Будет выполнена активация пассивного тарифного расписания. Вы уверены?"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    emit signal_stop_keep_alive();
    // The tabs and the read action are off while the meter has the request.
    emit signal_disable_tab_kn(true, k_tab);
    dlms_write_queue.clear();
    busy = true;
    // There is a single request: the bar stands at half while it is out and goes to 100 with the
    // answer.
    progress = 50;
    emit_progress();
    // In the COSEM activity calendar class, method 1 activates the passive calendar and takes an
    // integer 0 as its parameter. The id is there to name the object to call; no day profile is
    // written.
    dlms_write_queue.push_back({1, QVariant::fromValue(char(0)), REQUEST_METHOD, request_active_day_profile});
    begin_write({element_name(request_active_day_profile, REQUEST_METHOD)});
    tell_status_of_head();
    send_dlms_head();
}

QString widget_tarifs::element_name(Info_Requesting_Data id, Request_Types type)
{
    // The type is looked at first because the activation borrows the id of the active day
    // profiles, which read_name() would name instead.
    if (type == REQUEST_METHOD)
        return tr("активация пассивного ТР");
    return read_name(id);
}

void widget_tarifs::begin_write(const QStringList &plan)
{
    // From here to end_write() the flag stays set, even while busy is false and the write waits
    // for a reconnection. This is how the other methods know that there is a cut write to report.
    writing = true;
    write_plan = plan;
    write_confirmed = 0;
    update_exchange_buttons();
}

void widget_tarifs::end_write()
{
    // Clears the plan, so any text about how far the write got has to be made before this call. It
    // does no harm when no write was running.
    writing = false;
    write_plan.clear();
    write_confirmed = 0;
    update_exchange_buttons();
}

void widget_tarifs::update_exchange_buttons()
{
    // Has to be called after an exchange starts or ends, since nothing else renews these buttons.
    // Writing needs the right client address as well; activating and opening need only an idle
    // page.
    const bool idle = !exchange_running();
    btn_write->setEnabled(write_allowed && idle);
    btn_activate->setEnabled(idle);
    btn_open->setEnabled(idle);
}

void widget_tarifs::tell_status_of_head()
{
    // slot_read_tarifs() can call this for a resumed write, so the index is checked against the
    // plan before at() uses it.
    if (!writing || write_confirmed >= write_plan.size())
        return;
    // The head of the table queue is the current element only when no packet is left in front of
    // it.
    const bool activation = !dlms_write_queue.empty() && tavro4_write_queue.empty()
                            && dlms_write_queue.front().type == REQUEST_METHOD;
    emit signal_write_running(
        activation ? tr("Активация пассивного тарифного расписания…")
                   : tr("Запись тарифного расписания: %1…").arg(write_plan.at(write_confirmed)));
}

QString widget_tarifs::cut_write_text(bool by_user) const
{
    return (by_user ? tr("Запись тарифного расписания прервана: соединение отключено пользователем.")
                    : tr("Запись тарифного расписания прервана: нет связи с ПУ."))
           + QLatin1Char('\n') + write_cut_details();
}

QString widget_tarifs::write_cut_details() const
{
    // Each part of the plan gets its line only if it is not empty. The closing advice to read the
    // schedule is added in every case, because an unanswered element may or may not have been
    // stored.
    const WriteCut cut = write_cut_of_plan(write_plan, write_confirmed);
    QStringList text;
    if (!cut.taken.isEmpty())
        text << tr("ПУ принял: %1.").arg(cut.taken.join(QStringLiteral(", ")));
    if (!cut.unanswered.isEmpty())
        text << tr("Без ответа ПУ осталась запись: %1; ПУ мог её принять.").arg(cut.unanswered);
    if (!cut.unsent.isEmpty())
        text << tr("Не записано: %1.").arg(cut.unsent.join(QStringLiteral(", ")));
    text << tr("ПУ может хранить часть записанного. Считайте тарифное расписание, чтобы увидеть, что в нём.");
    return text.join(QLatin1Char('\n'));
}

void widget_tarifs::tell_cut_write(const QString &text)
{
    // The log gets the text on one line; the box keeps its line breaks.
    qCDebug(lc_tariffs).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    prompt().warning(nullptr, tr("Запись тарифного расписания прервана"), text);
}

bool widget_tarifs::stop_exchange(QString *cut)
{
    // Ends whatever exchange is running. The result is true only if a write was cut, and *cut is
    // filled only then; a stopped read gives false although it was stopped too.
    if (!exchange_running())
        return false;
    const bool was_writing = writing;
    // Has to come before stop(), which clears the plan the details are made from.
    if (was_writing)
        *cut = write_cut_details();
    stop();
    if (!was_writing)
        return false;
    emit signal_write_status(tr("Запись прервана"));
    return true;
}

void widget_tarifs::end_write_cut()
{
    // No box: the user chose to end it, and the window is going.
    QString cut;
    if (!stop_exchange(&cut))
        return;
    qCDebug(lc_tariffs).noquote() << "Tariff write ended by the window's close:"
                                  << QString(cut).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString widget_tarifs::running_write_name() const
{
    // An empty name tells the caller that no write is under way.
    if (!writing)
        return QString();
    const bool activation = !dlms_write_queue.empty() && tavro4_write_queue.empty()
                            && dlms_write_queue.front().type == REQUEST_METHOD;
    return activation ? tr("активация пассивного тарифного расписания") : tr("тарифное расписание");
}

bool widget_tarifs::accept_minute_rounding(const QString &title, bool active_part, bool passive_part)
{
    // Asks one question for both calendars and names the day profiles whose switch times would
    // move. If nothing moves it returns true without asking, and any answer but Yes makes the
    // caller give up the write.
    QStringList moved;
    if (active_part)
        for (const QString &day : active->switches_moved_to_minutes())
            moved << tr("активное ТР, суточный профиль %1").arg(day);
    if (passive_part)
        for (const QString &day : passive->switches_moved_to_minutes())
            moved << tr("пассивное ТР, суточный профиль %1").arg(day);
    if (moved.isEmpty())
        return true;
    return connection_prompt().question(
               nullptr, title,
               tr("Время переключения тарифа сдвинется до целой минуты: %1. Продолжить?")
                   .arg(moved.join(QStringLiteral("; "))),
               QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// --- the tariff file ---------------------------------------------------------------------

void widget_tarifs::slot_save()
{
    QVariantMap top;
    // Both calendars are converted before a file name is asked for, so a schedule that cannot be
    // saved is reported without the user choosing a file first.
    try {
        const QVariantMap active_map = active->to_file_map();
        const QVariantMap passive_map = passive->to_file_map();
        top.insert(k_active_key, active_map);
        top.insert(k_passive_key, passive_map);
    } catch (const std::exception &e) {
        prompt().critical(nullptr, tr("Ошибка в тарифном расписании"), QString::fromStdString(e.what()));
        return;
    }
    // A date neither read nor entered is not put in the file as if it were one.
    if (activation_held)
        top.insert(k_date_activity_passive, activation_seconds());
    // The octets are saved only while the date is still the meter's, so that a date changed by the
    // user is not paired with the old ones.
    if (activation_held && activation_as_read())
        top.insert(k_date_activity_passive_octets, QString::fromLatin1(activation_octets.toHex().toUpper()));
    const QString filter = QStringLiteral("*.json");
    QString path = prompt().save_file_name(nullptr, tr("Сохранить в файл"), QString(), filter);
    if (path.isEmpty())
        return;
    path = with_filter_suffix(path, filter);
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(top)).toJson(QJsonDocument::Indented);
    SaveTarget target(path);
    bool saved = false;
    if (target.is_ready()) {
        QFile file(target.temp_path());
        // A short write counts as a failure, since write() returns the number of bytes it took.
        // commit() is reached only after the opening, the full write and the flush have all
        // succeeded.
        saved = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()
                && file.flush();
        // Closed before commit(), so that the file is not held open while it is put in place.
        file.close();
        saved = saved && target.commit();
    }
    if (!saved) {
        qCDebug(lc_tariffs) << "Tariff file not saved:" << path;
        prompt().critical(nullptr, tr("Ошибка сохранения"), tr("Не удалось сохранить файл %1").arg(path));
    }
}

void widget_tarifs::slot_open()
{
    // Opening resets the page: not while an exchange is under way.
    if (busy || writing)
        return;
    const QString path
        = prompt().open_file_name(nullptr, tr("Открыть файл"), QString(), QStringLiteral("*.json"));
    if (path.isEmpty())
        return;
    // This local name hides the member refuse(), which would stop an exchange and report a failed
    // write. Nothing on the page has changed yet when it is called.
    const auto refuse = [&](const QString &reason) {
        qCDebug(lc_tariffs) << "Tariff file refused:" << path << reason;
        prompt().critical(nullptr, tr("Ошибка открытия файла"),
                          tr("Файл %1 не открыт: %2").arg(QFileInfo(path).fileName(), reason));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(file.errorString());
        return;
    }
    QJsonParseError parse_error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        refuse(parse_error.errorString());
        return;
    }
    // Text that is valid JSON but has, say, an array at the top passes the parser and is refused
    // here.
    if (!document.isObject()) {
        refuse(tr("в файле нет объекта JSON"));
        return;
    }
    const QVariantMap top = document.object().toVariantMap();
    // A file without one of the two keys gives an empty map for that calendar, which goes through
    // the same check and load as the other.
    const QVariantMap active_map = top.value(k_active_key).toMap();
    const QVariantMap passive_map = top.value(k_passive_key).toMap();
    // Checked before the reset, which empties both editors.
    for (const QVariantMap &map : {active_map, passive_map}) {
        const QString error = check_calendar_map(map);
        if (!error.isEmpty()) {
            refuse(error);
            return;
        }
    }
    // Used here as the reset of the page: it empties both schedules, the activation date and the
    // records of what a read left unseen. It has to come before loading, or it would wipe what the
    // file brings.
    slot_disconnect();
    active->remove_season_tabs();
    passive->remove_season_tabs();
    active->load_calendar_map(active_map);
    passive->load_calendar_map(passive_map);
    // Without this key the date stays "не прочитано", and a write that includes it will ask the
    // user to enter one.
    if (top.contains(k_date_activity_passive)) {
        const qint64 seconds = top.value(k_date_activity_passive).toLongLong();
        set_activation_seconds(seconds);
        // The meter's octets of that time, when they still name it.
        QByteArray octets;
        if (calendar_bytes(top.value(k_date_activity_passive_octets), &octets) && octets.size() == 12) {
            const QDateTime when = date_time_from_cosem(octets);
            // Twelve 0xFF octets go with 0 seconds, and other octets have to decode to the very
            // second in the file. If the seconds were edited by hand, the octets no longer match
            // and are dropped, and the date counts as entered.
            const bool same = octets == QByteArray(12, '\xFF')
                                  ? seconds == 0
                                  : when.isValid() && when.toSecsSinceEpoch() == seconds;
            if (same) {
                activation_octets = octets;
                activation_octets_shown = activation_date_time();
            }
        }
    }
}
