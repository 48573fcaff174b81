#pragma once

// The window "Поиск ПУ": searches for meters through the remote display on the connection
// panel's serial port, lists those heard, binds the display to the one selected and then asks
// the connection controller to connect to it through the display.

#include "common/types.h"
#include "connection/display_scanner.h"

#include <QModelIndex>
#include <QPointer>

class DisplayScanner;
class MeterKeyStore;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableView;
class TModelFoundMeters;

class WidgetDisplayScanner : public DisplayScannerWindow
{
    Q_OBJECT
public:
    // keys: not owned; without it no meter has a key.
    explicit WidgetDisplayScanner(MeterKeyStore *keys = nullptr, QWidget *parent = nullptr);
    ~WidgetDisplayScanner() override;

    void set_port_name(const QString &portname) override { port_name = portname; }
    void enable_log_exchange(bool enable) override { log_exchange = enable; }

    // State the tests look at.
    DisplayScanner *scanner() const { return display_scanner; }
    TModelFoundMeters *model() const { return found_meters; }
    QTableView *table() const { return table_view; }
    QMenu *context_menu() const { return menu; }
    QPushButton *start_button() const { return btn_start; }
    QPushButton *stop_button() const { return btn_stop; }
    QPushButton *clear_button() const { return btn_clear; }
    QPushButton *bind_button() const { return btn_bind; }
    QString status_text() const;
    QString port() const { return port_name; }
    bool is_log_exchange() const { return log_exchange; }
    uint32_t selected_meter() const { return selected_meter_number; }

public slots:
    void btnStartScanClicked();
    void btnStopScanClicked();
    void btnClearClicked();
    void btnBindMeterClicked();
    void cell_clicked(QModelIndex index);
    void slotCustomMenuRequested(QPoint pos);
    void copy_meters_to_clipboard();
    void add_found_meter(uint32_t meter_number, TalmirTypes meter_type);
    void no_data_from_display();
    void meter_scanner_disconnected_on_error();
    void connect_to_binded_meter();
    void on_disconnect_start(int timeout_msec);
    void bind_failed(int step);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void start_display_scanner();
    void stop_search();
    void set_searching(bool searching);

    QPushButton *btn_start;
    QPushButton *btn_stop;
    QPushButton *btn_clear;
    QPushButton *btn_bind;
    QTableView *table_view;
    TModelFoundMeters *found_meters;
    QStatusBar *status_bar;
    QMenu *menu;
    DisplayScanner *display_scanner = nullptr;
    QString port_name;
    uint32_t selected_meter_number = 0;
    QPointer<MeterKeyStore> key_store;
    QString key;
    bool log_exchange = false;
};
