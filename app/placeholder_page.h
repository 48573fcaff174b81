#pragma once

// Holds the place of a page whose folder is not part of the program yet: it sits at its tab or
// stack index with its title, is never busy and ignores every command. The main window calls
// it by the names the real page will have, so putting the page in means changing the field's
// type and making its wiring rows (main_window_wiring.cpp).

#include <QString>
#include <QWidget>

class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(const QString &name, QWidget *parent);

    // Busy queries of the reading pages.
    bool is_reading() const { return false; }
    bool is_requesting() const { return false; }
    bool is_firmwaring() const { return false; }
    bool is_meter_rebooting() const { return false; }

    // Commands of the main window's own slots.
    void slot_stop_reading() { }
    void slot_stop_read_log() { }
    void slot_stop_read_log_event() { }
    void slot_show_widget_pulse() { }
    void proceed_firmwaring() { }
    void read_all() { }
    void set_tab_index(int) { }
    void set_last_path_update_fw_file(const QString &) { }
    void set_offer_fw_update(bool) { }
    void set_tcp_mode(bool) { }
    void enable_update_fw_button(bool) { }
};
