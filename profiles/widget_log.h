#pragma once

// The profile page: reads the billing-period, daily or load profile of the meter into a
// table and exports it. Current meters are read as Profile generic objects over DLMS; the
// maker's older meters record by record from their archives through the tunnel, the load
// profile merged with the daily archive. Requests leave by signal, one at a time; the next
// one goes out from the answer slot of the previous one.

#include "common/growing_table_wgt.h"
#include "common/log_types.h"
#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <deque>
#include <string>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class ProfileTableModel;
struct ProfileTableData;
class TModel_PDU_Recieve;
class TModel_log;

class widget_log : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tab_index = 5;

    explicit widget_log(QWidget *parent = nullptr);

    bool is_reading() const { return reading; }

    // Current meters (5.8 on within 5.x, 6.2 on, 7.0 on) hold the DLMS profiles.
    static bool is_spodes_profiles_supported(const Version_Communication_Soft &version);
    // Seconds of the edit's wall-clock time, to the minute, counted as if it were UTC.
    static uint wall_clock_seconds(const QDateTime &date_time);

    uint date_time_from() const;
    uint date_time_to() const;

    // Both write the table to the file; false when it could not be written.
    bool export_xlsx(const ProfileTableModel *model, const QString &file_name) const;
    bool export_pdf(const ProfileTableModel *model, const QString &file_name) const;

    TModel_log *log_model() const { return model_log; }
    TModel_PDU_Recieve *pdu_model() const { return model_pdu; }
    QTableView *table_view() const { return view; }
    // Not empty while the table holds only what a read the link cut had got; its export says so.
    QString cut_read_text() const { return cut_text; }

signals:
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_progress_bar_value_changed(int value);
    void signal_disable_tab_kn(bool disable, int tab);
    void signal_reconnect(bool on);
    void signal_timer_disconnect_start(int interval_msec);

public slots:
    void slot_read_log();
    void slot_stop_read_log();
    void slot_disconnect();
    void data_from_meter_recieved(QVariant data);
    void slot_log_event_empty_arr();
    // The entries of a read's data blocks so far (see GuruxController::rows_received): shown
    // at once, counted by the progress, kept when the link cuts the read.
    void rows_received(int request, QVariant rows, quint32 declared);
    void no_answer_from_meter();
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void set_meter_detected(bool is_orvenn_meter);
    void set_version_comm_soft_meter(Version_Communication_Soft version);
    void set_phase_and_build_type_meter(Meter_Phase_Build_Types meter);
    void set_meter_serial_number(QByteArray sn);
    // A meter without a serial number is named by its logical device name.
    void set_logical_device_name(QByteArray name);
    // A new meter is being identified: nothing of the last one names the rows or the
    // load profile's interval.
    void clear_meter_name();
    void set_date_time_from_meter(QDateTime dt);
    void set_power_profile_interval(uint16_t interval_minutes);
    void combo_profile_type_changed(int index);
    void slotRadioIntervalToggled(bool checked);
    void slot_click_bn_save_xls();

private:
    uint combo_kind() const;
    void decide_route();
    void set_controls_enabled(bool on);
    // What the export writes of the table: its rows, the texts it shows for a report, and
    // whether it is partial.
    ProfileTableData export_data(const ProfileTableModel &model, bool pdf) const;
    // While a read fills the table, the export waits for its end.
    void set_export_waits(bool waits);
    void send_request(int kind, const QVariant &data);
    void finish_reading();
    void stop_reading();
    void clear_index_queue() { index_queue.clear(); }
    void update_progress();
    void set_progress(int value);
    void resize_columns();
    void show_meter_name();
    // The link ended a read: its rows stay until the next read, and the page says where it
    // was cut.
    void keep_cut_read();
    void show_cut_note(const QString &text);
    // The entries a DLMS read asks for; 0 before the meter said how many it has.
    quint32 entries_wanted() const;
    // A request that reads many entries in one answer, which may come in data blocks.
    bool is_many_entries_request(int kind) const;
    // Rows of the request on the line shown from its blocks go: it is sent again whole.
    void drop_block_rows();
    // The rows of a whole answer the blocks have not shown yet.
    void show_entries_after_blocks(const QVariantList &entries);
    // The profile read as the rows name it.
    void name_profile_read();

    // DLMS route.
    void fill_entry_queue();
    void read_scalers_then_entries(const QVariantList &capture_objects);
    void request_next_scaler_or_entries();
    void request_entries();
    void request_first_entries(int kind);
    void show_last_entry();
    void next_entry_or_finish(int kind);
    void request_by_range(int kind);
    void finish_range_read();
    void show_all_entries(const QVariantList &entries);

    // The maker's route.
    void start_archive_read();
    void request_data(int archive);
    void dispatch_archive_answer(const QByteArray &answer);
    void parse_archive_info(const QByteArray &answer);
    void parse_archive_record(const QByteArray &answer);
    void next_record_or_finish();
    void show_archive_rows(const QVariantMap &result);
    void show_archive_result(const QVariantMap &result);
    // The end of an archive read: its rows shown, or that none falls in the chosen time.
    void finish_archive_read(const QVariantMap &result);
    void unexpected_answer();

    GrowingTableWgt *view = nullptr;
    TModel_log *model_log = nullptr;
    TModel_PDU_Recieve *model_pdu = nullptr;
    QComboBox *combo = nullptr;
    QGroupBox *period_group = nullptr;
    QRadioButton *radio_all = nullptr;
    QRadioButton *radio_range = nullptr;
    QRadioButton *radio_count = nullptr;
    QGroupBox *range_group = nullptr;
    QDateTimeEdit *edit_from = nullptr;
    QDateTimeEdit *edit_to = nullptr;
    QGroupBox *count_group = nullptr;
    QSpinBox *spin_count = nullptr;
    QToolButton *save_button = nullptr;
    QLabel *cut_note = nullptr;

    bool reading = false;
    // A read holds the table, also while it waits for its reconnect.
    bool export_waits = false;
    // Record indices (maker's route) or entry positions (DLMS) still to read. Profiles may
    // hold more than 32767 entries, so positions and the total are unsigned 32-bit.
    std::deque<quint32> index_queue;
    int archive_type = LOG_TYPE_NONE;
    QByteArray command_bytes;
    int pending_request = -1;
    // Another maker's meter: the captured registers whose scaler is still to read, and the
    // scalers read in this read (index as in an entry).
    std::deque<int> scaler_queue;
    QStringList capture_names;
    QVector<int> scalers;
    QVector<int> units;
    static constexpr int no_unit = 255;
    QVariantList records;
    QVariantMap load_profile_records;
    int load_profile_phase = 0; // 1 reading the load profile, 2 its daily archive
    int no_answer_count = 0;
    QByteArray serial_number;
    QByteArray device_name;
    Meter_Phase_Build_Types phase_build;
    Version_Communication_Soft version;
    uint16_t power_profile_interval = 0;
    uint current_kind = LOG_TYPE_PROFILE_MONTH;
    int progress = 0;
    quint32 total = 0;
    bool tavro4_mode = false;
    uint empty_answer_count = 0;
    int block_rows = 0; // rows of the request on the line shown from its blocks
    quint32 block_declared = 0; // the entries its answer holds, as its blocks say
    bool is_orvenn_meter = false;
    QString cut_text;
    bool cut_kept = false; // the table holds a cut read's rows until the next read
};
