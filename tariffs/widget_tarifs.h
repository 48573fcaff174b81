#pragma once

// The tariff schedule page (meter tab 4): the active and the passive schedule editors, their
// reading from the meter (over DLMS, or as the maker's tariff packets), writing back by either
// route, activation of the passive schedule, and the tariff file. One request is in flight at
// a time; the next one is sent from the answer slot of the previous one.

#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <deque>
#include <string>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class TariffViewerWgt;

class widget_tarifs : public QWidget
{
    Q_OBJECT

public:
    struct ReadRequest
    {
        Info_Requesting_Data id;
        bool via_tavro4 = false;
    };
    struct Tavro4Write
    {
        QByteArray packet;
        Info_Requesting_Data id;
    };
    struct DlmsWrite
    {
        int32_t method_index = 0;
        QVariant data;
        Request_Types type = REQUEST_WRITE;
        Info_Requesting_Data id;
    };

    explicit widget_tarifs(QWidget *parent = nullptr);

    bool is_reading() const { return busy; }
    // A write or an activation is under way, its requests sent one after another.
    bool is_write_running() const { return writing; }
    // What the running write is, for the window's question before a close.
    QString running_write_name() const;
    // The window closes on the user's word: the running write ends as cut, without a box.
    void end_write_cut();
    // Null when "Не активировать" is ticked.
    QDateTime activation_date_time() const;
    // False while the activation date shows that it was neither read nor entered.
    bool holds_activation_date() const { return activation_held; }
    // Seconds since the epoch, 0 when "Не активировать" is ticked.
    qint64 activation_seconds() const;
    // 0 ticks "Не активировать"; another value sets the edit and leaves the box as it is.
    void set_activation_seconds(qint64 seconds);
    // The date edit says "не прочитано" and the box is clear until a date is read or entered.
    void show_activation_not_read();
    void set_activation_controls_enabled(bool enable);
    void set_editing_enabled(bool enable);
    // The active calendar is never written to this meter: from 7.9 the passive one becomes
    // active by its activation, and another maker's meter gets its passive calendar only.
    bool active_read_only() const { return version.is_at_least(7, 9) || (meter_known && !maker_meter); }

    DlmsWrite make_dlms_write(const QVariantMap &map, Info_Requesting_Data id) const;

    TariffViewerWgt *active_editor() const { return active; }
    TariffViewerWgt *passive_editor() const { return passive; }
    QTabWidget *tab_widget() const { return tabs; }
    QPushButton *write_button() const { return btn_write; }
    QPushButton *activation_button() const { return btn_activate; }
    QCheckBox *not_activate_box() const { return chk_not_activate; }
    QDateTimeEdit *activation_edit() const { return date_activation; }
    QList<QPushButton *> editing_buttons() const { return edit_buttons; }
    // Says, over the active calendar, why it is only shown.
    QLabel *active_read_only_caption() const { return lbl_active_read_only; }
    int answer_timeout_ms() const { return answer_timeout; }

signals:
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_progress_bar_value_changed(int data);
    void signal_disable_tab_kn(bool disable, int tab);
    void signal_timer_disconnect_start(int milliseconds);
    void signal_reconnect(bool connect);
    void signal_stop_keep_alive();
    // "Запись выполнена" once the meter has taken a write or an activation; a refused one
    // shows its message box instead.
    void signal_write_status(const QString &text);
    // The status line while a write or an activation runs: the element waiting for its answer.
    void signal_write_running(const QString &text);

public slots:
    void slot_read_tarifs();
    void data_from_meter_recieved(QVariant data);
    void slot_log_event_empty_arr();
    void no_answer_from_meter();
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void set_request_spodes_done(bool result);
    void method_request_spodes_done(bool result);
    void slot_stop_reading();
    void slot_disconnect();
    // The user is ending the link: a write it cuts is said to be cut by the user.
    void user_disconnecting();
    void set_connection_type(CONNECTION_TYPE type);
    void set_client_addr(uint32_t cl_addr);
    void set_OptimizeExchange(bool is_optimize);
    void set_meter_detected(bool is_orvenn_meter);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void restart_timer_timeout();
    void chkNotSpecifiedDateActivityPassiveCalendarChanged(int state);
    void tab_widget_active_passive_changed(int index);
    void onAppend_syt();
    void slot_click_Remove_syt();
    void onAppend_week();
    void slot_click_Remove_season();
    void onAppend_spec();
    void slot_click_Remove_spec();
    void write_to_meter();
    void activate_passive_calendar();
    void slot_save();
    void slot_open();

private:
    void build_read_queue();
    void send_read_request(Info_Requesting_Data id, bool via_tavro4);
    void next_read_request();
    // False when the answer is a packet the page cannot show.
    bool load_tariff_packet(const QByteArray &bytes);
    void next_tavro4_write();
    void next_dlms_write();
    void send_dlms_head();
    void stop();
    // The meter refused a write or an activation: the page is idle again and says so.
    void refuse(const QString &text, const QString &status);
    void write_done();
    void show_activation_date(const QDateTime &when);
    // The activation date stands as the meter sent it (or a file kept it).
    bool activation_as_read() const;
    // The meter refused the write element at the head of the queue.
    void refuse_write(const std::string &obis, int code);
    // A special-days table the meter does not have: noted, and the exchange goes on.
    bool skip_missing_special_days(Info_Requesting_Data id, int code);
    void tell_missing_special_days();
    // "пассивное ТР (0.0.11.0.1.255)": a special-days table by its calendar and name.
    static QString special_days_table(Info_Requesting_Data id);
    // The editor of that table holds special days.
    bool holds_special_days(Info_Requesting_Data id) const;
    void show_request_error(const std::string &obis, int code, const std::string &text);
    // The meter answered a read with an error: the read ends, naming what was not read.
    void refuse_read(Info_Requesting_Data id, const std::string &obis, int code);
    // What the editors show once the read is over, to tell the user's edits from it.
    void note_shown_schedules();
    // Why the calendars a write covers are held: the tables the last read did not read and
    // what it could not show, of the calendars the user has not changed since; empty when the
    // write may go.
    QString held_reason(bool active_part, bool passive_part) const;
    // What the read could not show, and which of the calendars named there the page holds.
    static QString unshown_message(const QStringList &parts, const QStringList &held);
    // Whether a write on this route covers the calendar (0 active, 1 passive).
    bool writes_calendar(int calendar) const;
    static QString part_name(Info_Requesting_Data id);
    static QString read_name(Info_Requesting_Data id);
    void emit_progress();
    // What the read could not show, and the switch times the hourly cells round: told once the
    // read is over; a calendar shown only in part is held from writing as an unread one.
    void tell_read_notes();
    // The write's elements by name, in the order sent, for a write cut short.
    static QString element_name(Info_Requesting_Data id, Request_Types type);
    void begin_write(const QStringList &plan);
    void end_write();
    void tell_status_of_head();
    // A write the link dropped: which write, what the meter took and what it may hold.
    QString cut_write_text(bool by_user = false) const;
    // What the meter took of a write cut short, what it left unanswered and what was never
    // sent, one line each.
    QString write_cut_details() const;
    // Stops what runs; true, with what the meter may hold in cut, when that was a write.
    bool stop_exchange(QString *cut);
    // Said once the write is over: the box runs the event loop, where the link's other end
    // signals arrive, and must find no write left to tell of.
    void tell_cut_write(const QString &text);
    // A request of the page is out or its exchange waits to go on (a reconnection): the read,
    // write, activation and open buttons are off.
    bool exchange_running() const { return busy || writing || !read_queue.empty(); }
    void update_exchange_buttons();
    // The day switches a form of whole minutes would move; true when there are none or the
    // user agrees.
    bool accept_minute_rounding(const QString &title, bool active_part, bool passive_part);
    // The editors give the calendar-map form, not DLMS trees, only on the maker's route.
    void hand_route_to_editors();
    bool maker_route() const { return optimize_exchange && maker_meter; }
    // The maker's meters have a passive calendar from 7.2. Another maker's meter sends no
    // version, and its calendar object has one.
    bool has_passive_calendar() const
    {
        return version.is_at_least(7, 2) || (!maker_meter && version == Version_Communication_Soft{});
    }
    void apply_version_gates();
    // Editing of the active calendar and its caption, by the gate and the tab shown.
    void update_editing();
    TariffViewerWgt *current_editor() const;

    bool busy = false;
    int32_t no_answer_count = 0;
    CONNECTION_TYPE connection_type = CONNECTION_TYPE(0);
    uint32_t client_addr = 0;
    int32_t answer_timeout = 9000;
    int32_t progress = 0;
    int32_t progress_step = 0;
    bool optimize_exchange = false;
    bool maker_meter = false;
    bool meter_known = false; // a meter was identified, maker's or not
    Version_Communication_Soft version{};
    bool activation_held = false;
    bool setting_activation = false; // the page, not the user, changes the activation controls
    QStringList missing_special_days;
    // The special-day tables (163, 164) the meter said it lacks: no write goes to them.
    QList<Info_Requesting_Data> absent_special_days;
    QStringList unwritten_special_days; // the calendars whose special days a write left out
    QStringList read_notes; // parts of the read the editors refused, with the reason
    bool write_allowed = false; // the client may write: the write button follows it when idle
    bool writing = false; // a write or an activation runs
    bool cut_by_user = false; // the running write is being cut by the user's disconnect
    QStringList write_plan; // its elements by name
    int write_confirmed = 0; // how many of them the meter has confirmed
    // Tables of the last read that it did not show (refused, unanswered or not understood), in
    // the read's order; emptied by a disconnect and by a tariff file.
    QList<Info_Requesting_Data> not_read;
    // What the tables could not show of each calendar (0 active, 1 passive), as the read said.
    QStringList unshown[2];
    QByteArray active_shown, passive_shown; // the editors' tables when the read ended
    // The activation time as the meter sent it (or a file kept it), and the value the page
    // showed for it: written back as it came while the user leaves the date as it is.
    QByteArray activation_octets;
    QDateTime activation_octets_shown;
    std::deque<ReadRequest> read_queue;
    std::deque<Tavro4Write> tavro4_write_queue;
    std::deque<DlmsWrite> dlms_write_queue;

    TariffViewerWgt *active = nullptr;
    TariffViewerWgt *passive = nullptr;
    QTabWidget *tabs = nullptr;
    QList<QPushButton *> edit_buttons;
    QLabel *lbl_active_read_only = nullptr;
    QPushButton *btn_write = nullptr;
    QPushButton *btn_activate = nullptr;
    QPushButton *btn_save = nullptr;
    QPushButton *btn_open = nullptr;
    QDateTimeEdit *date_activation = nullptr;
    QCheckBox *chk_not_activate = nullptr;
};
