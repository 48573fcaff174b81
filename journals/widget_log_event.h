#pragma once

// The event journal page (tab 6): reads one journal or all of them into a table per journal
// and into the merged table, and exports what it shows. The maker's meters give journals 1 to
// 10 from their archives through the tunnel and 11 to 13 over DLMS; other meters are read
// over DLMS only. One request is in flight at a time; the next leaves from the answer slot of
// the previous one.

#include "common/growing_table_wgt.h"
#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"
#include "journals/logs.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <deque>
#include <string>

class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class CommonTableModel;
class ColumnHiderAllEventTable;
class MakerJournalModel;
class SpodesEventLogModel;
class TModel_BlockingRelay;
class TModel_QualityForPeriod;
class TModel_TimeCorrection;
class TModel_TotalEvents;

Q_DECLARE_METATYPE(Logs)

class widget_log_event : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tab_index = 6;
    static constexpr int journal_count = 13;
    static constexpr int maker_journal_count = 10; // journals 1 to 10 have a model of each protocol

    explicit widget_log_event(QWidget *parent = nullptr);

    bool is_reading() const { return reading; }

    // The tables, for the views, the export and the tests. `journal` is 1 to
    // maker_journal_count for the models of either protocol, 1 to journal_count for the views.
    MakerJournalModel *maker_model(int journal) const { return maker_models.at(size_t(journal - 1)); }
    SpodesEventLogModel *spodes_model(int journal) const { return spodes_models.at(size_t(journal - 1)); }
    TModel_TimeCorrection *time_correction_model() const { return model_time_correction; }
    TModel_BlockingRelay *blocking_relay_model() const { return model_blocking_relay; }
    TModel_QualityForPeriod *quality_for_period_model() const { return model_quality_for_period; }
    TModel_TotalEvents *total_model() const { return model_total; }
    QTableView *journal_view(int journal) const { return views.at(size_t(journal - 1)); }
    QTableView *merged_view() const { return view_total; }
    QComboBox *journal_combo() const { return combo; }
    // Not empty while the tables hold only what a read the link cut had got; the export says so.
    QString cut_read_text() const { return cut_text; }

signals:
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_progress_bar_value_changed(int value);
    void signal_timer_disconnect_start(int interval_msec);
    void signal_disable_tab_kn(bool disable, int tab);
    void signal_reconnect(bool on);
    void signal_stop_keep_alive();

public slots:
    void slot_read_log_event();
    void slot_stop_read_log_event();
    void slot_disconnect();
    void data_from_meter_recieved(QVariant data);
    void slot_log_event_empty_arr();
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void no_answer_from_meter();
    void set_meter_detected(bool is_orvenn_meter);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void slotCombo(int index);
    void slot_click_btn_SaveXls();

private:
    struct PendingRequest
    {
        Info_Requesting_Data id;
        QVariant data;
    };

    void create_journal_combo();
    void apply_version_to_combo();
    void show_all_journals();
    bool dlms_journals_supported() const { return version.is_above(7, 5); }
    Logs combo_log() const;
    CommonTableModel *shown_model(int journal) const;
    template <typename F> void for_each_model(F f) const;

    void send_request(Info_Requesting_Data id, const QVariant &data);
    void request_data_first(const QByteArray &command);
    void set_total_rows_in_log(quint32 n);
    void update_progress();
    void set_progress(int value);
    void finish_reading();
    void stop_reading();
    void clear_all_models();
    void set_models_data_enabled(bool on);
    // The rows of the network-quality table as tall as their lines, for the model it shows.
    void fit_quality_rows();
    void reset_journal_labels();
    // The merged table in the order of the meter's time, and its header's arrow there too.
    void sort_merged_by_time();
    // The link ended a read: its rows stay until the next read, and the page says where it
    // was cut.
    void keep_cut_read();
    void show_cut_note(const QString &text);
    // The journal a read has reached.
    int journal_being_read() const;
    void clear_index_queue() { index_queue.clear(); }
    void clear_request_queue() { request_queue.clear(); }

    // The maker's protocol.
    void start_maker_read();
    void request_data(int archive);
    void dispatch_tavro4_answer(const QByteArray &answer);
    void parse_archive_header(const QByteArray &answer);
    void parse_record(const QByteArray &answer);
    void add_record(const QVariantMap &row, bool has_data);
    void add_record_to_models(const QVariantMap &row);
    void read_next_journal();
    void unexpected_answer();

    // DLMS.
    void queue_requests_for_journal(int journal);
    void queue_requests_for_choice();
    void handle_dlms_answer(int id, const QVariant &data);
    void queue_row_requests(int entries_request);
    // The entry of an entry read's answer that the request in flight asked for.
    QVariantList asked_entry(const QVariantList &answer);
    void drop_records_request();
    void send_next_request();
    void end_dlms_read();

    QComboBox *combo = nullptr;
    QToolButton *save_button = nullptr;
    QLabel *cut_note = nullptr;
    std::array<QLabel *, journal_count> labels{};
    std::array<GrowingTableWgt *, journal_count> views{};
    GrowingTableWgt *view_total = nullptr;
    QList<QMetaObject::Connection> quality_row_fits;
    ColumnHiderAllEventTable *column_hider = nullptr;

    std::array<MakerJournalModel *, maker_journal_count> maker_models{};
    std::array<SpodesEventLogModel *, maker_journal_count> spodes_models{};
    TModel_TimeCorrection *model_time_correction = nullptr;
    TModel_BlockingRelay *model_blocking_relay = nullptr;
    TModel_QualityForPeriod *model_quality_for_period = nullptr;
    TModel_TotalEvents *model_total = nullptr;

    bool reading = false;
    int current_log = LOGS_ALL_SEPARATE;
    bool multi_mode = true;
    int journal_step = 0;
    int archive_type = 0;
    // Record indices (maker's protocol) or row numbers (DLMS) still to read. A journal may
    // hold more than 32767 entries, so they and the total are unsigned 32-bit.
    std::deque<quint32> index_queue;
    std::deque<PendingRequest> request_queue;
    bool front_sent = true;
    int request_in_flight = -1;
    QByteArray pending_command;
    quint32 total_rows = 0;
    bool entries_from_one = false; // the journal being read numbers its entries from 1
    int no_answer_count = 0;
    int progress = 0;
    bool is_orvenn_meter = false;
    Version_Communication_Soft version;
    bool no_data = false;
    QStringList missing_journals; // of an all-journals read: the meter has no such object
    bool skip_missing_journal(int request);
    QList<QVariantMap> records;
    bool read_running = false; // from a read's start to its end, across a reconnect it waits for
    quint32 entries_read = 0; // answers to the entry requests of journal entries_journal
    int entries_journal = 0;
    QString cut_text;
    bool cut_kept = false; // the tables hold a cut read's rows until they are cleared
};
