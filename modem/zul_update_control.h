#pragma once

// The modem board page's firmware control: the offer of a newer image from the package after a
// read, the start of an update with a chosen file (TCP or serial updater), and its end with the
// link closed and the result shown. The page owns it and tells it the board's version and the
// link; the updaters are started through `start_tcp_update` and `start_serial_update`.

#include "common/types.h"

#include <QObject>
#include <QString>

class Zul_Update_Control : public QObject
{
    Q_OBJECT

public:
    explicit Zul_Update_Control(QObject *parent = nullptr);

    void set_board(const Version_Communication_Soft &version, int fw_generation);
    void set_tcp_mode(bool tcp) { tcp_mode = tcp; }
    void set_offer_fw_update(bool offer) { offer_fw_update = offer; }

    bool offer_enabled() const { return offer_fw_update; }
    bool updating() const { return is_updating; }
    bool tcp_update_accepted() const { return update_accepted_over_tcp; }
    bool update_check_pending() const { return check_pending; }

    // A read has ended: checks the package when the option is on and the read was started by
    // the user, or no check ran since the board was connected or last updated (unless an
    // update accepted over TCP has not completed yet).
    void read_finished(bool read_by_button);
    // Package check and offer.
    void check_firmware_updates();
    void start_fw_update(const QString &path);
    // The board's link is closed.
    void board_disconnected();
    void remove_unpacked_firmware();

public slots:
    // An empty path does nothing.
    void update_fw_file_choosed(QString file_path);
    void firmwaring_complete(bool ok, int error_code);

signals:
    void ZUL_firmwaring_start_stop(bool is_fw_started);
    void start_zul_fw_update_on_user_answer(QString fname_wf);
    void disconnect_from_km470();
    void start_tcp_update(QString fname_wf);
    void start_serial_update(QString fname_wf);

private:
    Version_Communication_Soft version;
    int fw_generation = 0;
    bool tcp_mode = false;
    bool offer_fw_update = false;
    bool is_updating = false;
    // The link went down while an update ran: its report, when it comes, is still shown.
    bool result_after_drop = false;
    bool update_accepted_over_tcp = false;
    bool check_pending = true;
};
