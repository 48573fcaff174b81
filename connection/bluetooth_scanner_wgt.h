#pragma once

// A small search window for the maker's Bluetooth devices; its signals are meant to drive
// a BleManager. No part of the program shows it yet.

#include <QWidget>

class QListWidget;
class QPushButton;
class QStatusBar;

class BluetoothScannerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BluetoothScannerWidget(QWidget *parent = nullptr);

    QPushButton *start_button() const { return start_btn; }
    QPushButton *stop_button() const { return stop_btn; }
    QListWidget *device_list() const { return list; }
    QStatusBar *status_bar() const { return status; }

public slots:
    void start_scan_clicked();
    void stop_scan_clicked();
    void add_found_device(QString device_name);

signals:
    void start_scan();
    void stop_scan();

private:
    QPushButton *start_btn;
    QPushButton *stop_btn;
    QListWidget *list;
    QStatusBar *status;
};
