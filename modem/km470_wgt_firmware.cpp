// The modem board page's firmware update: the offer and the start and end of an update go
// through its control, the image through the TCP updater behind the protocol or the serial
// updater, whose commands the page sends inside the AT line "AT+USER.10=".

#include "modem/km470_wgt.h"

void KM470Wgt::connect_firmware_update()
{
    using C = Zul_Update_Control;
    connect(fw_control, &C::ZUL_firmwaring_start_stop, this, &KM470Wgt::ZUL_firmwaring_start_stop);
    connect(fw_control, &C::start_zul_fw_update_on_user_answer, this,
            &KM470Wgt::start_zul_fw_update_on_user_answer);
    connect(fw_control, &C::disconnect_from_km470, this, &KM470Wgt::disconnect_from_km470);
    connect(fw_control, &C::start_tcp_update, this, [this](const QString &path) {
        protocol->set_update_fw(path);
        protocol->start_update();
    });
    connect(fw_control, &C::start_serial_update, this, [this](const QString &path) {
        serial_updater.set_update_fw(path, true);
        serial_updater.start_update();
    });

    using P = tcp_zul1::KM470_TCP_Protocol;
    connect(protocol, &P::progress_bar_value_changed, this, &KM470Wgt::progress_changed);
    connect(protocol, &P::add_text_to_log_update, this, &KM470Wgt::add_text_to_log_update);
    connect(protocol, &P::firmwaring_complete, this, &KM470Wgt::firmwaring_complete);

    using S = Firmware_KM470_Updater;
    connect(&serial_updater, &S::signal_write_data_to_tavro4, this,
            &KM470Wgt::write_data_to_km470_on_update_fw_via_serial);
    connect(&serial_updater, &S::signal_progress_bar_value_changed, this, &KM470Wgt::progress_changed);
    connect(&serial_updater, &S::firmwaring_complete, this, &KM470Wgt::firmwaring_complete);
    connect(&serial_updater, &S::add_text_to_log_update, this, &KM470Wgt::add_text_to_log_update);
}

void KM470Wgt::update_fw_file_choosed(QString file_path)
{
    fw_control->update_fw_file_choosed(file_path);
}

void KM470Wgt::firmwaring_complete(bool ok, int error_code)
{
    fw_control->firmwaring_complete(ok, error_code);
}
