#pragma once

// Reads and writes the meter's two access passwords: through the tunnel of the maker's
// protocol (read and write) or by standard access to the Association LN objects (write only),
// chosen by the exchange-optimisation setting and the communication firmware version.

#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <string>

struct WritingDataItem
{
    QByteArray data;
    int request_type = REQUEST_WRITE;
    bool via_tavro4 = true;
    int request_id = 0;
};

struct SpodesPasswordItem
{
    int method_index = 0;
    QVariant value;
    Request_Types request_type = REQUEST_WRITE;
    Info_Requesting_Data request_id = low_password_spodes;
};

class MeterPasswordController : public QObject
{
    Q_OBJECT
public:
    // Longest password the meter keeps.
    static constexpr int max_password_length = 16;

    explicit MeterPasswordController(QObject *parent = nullptr);

    void set_wait_answer_interval(int msecs) { answer_interval = msecs; }
    int wait_answer_interval() const { return answer_interval; }
    bool is_busy() const { return busy; }
    // A new password is on its way to the meter and its answer has not come.
    bool is_writing() const { return busy && password_written; }
    // The request the controller waits for the answer of; -1 when it waits for none.
    int request_in_flight() const;
    // The route a write takes now: true for the Association LN objects.
    bool spodes_route() const;

signals:
    void signal_write_data_map_SPODES(QVariantMap data);
    void stop_keep_alive();
    void start_keep_alive();
    void password_recieved(QByteArray l_psswd, PasswordType type);
    void password_changed(PasswordType type);
    void signal_timer_disconnect_start(int interval_msec);
    void signal_disable_tab_kn(bool disable, int tab_num);
    void error_on_set_password(QString err_str);
    // The meter left the write of that password unanswered: whether it took it is not known.
    void password_change_unanswered(PasswordType type);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request);

public slots:
    void data_from_meter_recieved(QVariant data);
    void set_new_high_password(QByteArray new_high_password);
    void set_new_low_password(QByteArray new_low_password);
    void request_high_password();
    void request_low_password();
    void set_OptimizeExchange(bool is_optimize);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void set_request_spodes_done(bool result);
    void method_request_spodes_done(bool result);
    // The tunnel answered with nothing, or the meter refused the request in flight.
    void tunnel_answer_empty();
    void request_refused(std::string obis, DLMS_ERROR_CODE error, std::string error_string);
    // The user stopped the exchange or the connection ended: the link drops the request, so
    // no answer of it is waited for.
    void slot_stop_reading();
    // The link gave up on the controller's own request after its repeats.
    void no_answer_from_meter();

private:
    void read_password(PasswordType type);
    void write_password(PasswordType type, const QByteArray &password);
    void write_password_tavro4(PasswordType type, const QByteArray &password);
    void write_password_spodes(PasswordType type, const QByteArray &password);
    bool check_new_password(const QByteArray &password);
    void send_spodes_head();
    void send_next_spodes_packet();
    void parse_password_reply(const QByteArray &reply);
    void fail(const QString &text);
    void end_exchange();

    bool busy = false;
    std::deque<WritingDataItem> tunnel_queue;
    std::deque<SpodesPasswordItem> spodes_queue;
    bool password_written = false;
    int answer_interval = 9000;
    bool optimize_exchange = false;
    Version_Communication_Soft version;
    PasswordType written_type = PASSWORD_LOW; // of the write in flight
    int sent_request = -1; // the request sent last
};
