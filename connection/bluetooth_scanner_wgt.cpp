/*
 * Shows a device search with start and stop buttons, a result list and a status line. It does no
 * scanning: clicks leave as signals, and the results come back through add_found_device. The
 * status text follows the clicks, not the real state of a scan.
 */
#include "connection/bluetooth_scanner_wgt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

BluetoothScannerWidget::BluetoothScannerWidget(QWidget *parent)
    : QWidget(parent),
      start_btn(new QPushButton(tr("Начать поиск"), this)),
      stop_btn(new QPushButton(tr("Остановить поиск"), this)),
      list(new QListWidget(this)),
      status(new QStatusBar(this))
{
    setWindowTitle(tr("Поиск устройств Dornix"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start_btn);
    buttons->addWidget(stop_btn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(list);
    layout->addWidget(status);
    status->showMessage(tr("Поиск остановлен"));
    // Each button is connected twice, once to the outgoing signal and once to the slot that
    // updates this window.
    connect(start_btn, &QPushButton::clicked, this, &BluetoothScannerWidget::start_scan);
    connect(start_btn, &QPushButton::clicked, this, &BluetoothScannerWidget::start_scan_clicked);
    connect(stop_btn, &QPushButton::clicked, this, &BluetoothScannerWidget::stop_scan);
    connect(stop_btn, &QPushButton::clicked, this, &BluetoothScannerWidget::stop_scan_clicked);
}

void BluetoothScannerWidget::start_scan_clicked()
{
    status->showMessage(tr("Идет поиск устройств Dornix..."));
    list->clear();
}

void BluetoothScannerWidget::stop_scan_clicked()
{
    status->showMessage(tr("Поиск остановлен"));
}

void BluetoothScannerWidget::add_found_device(QString device_name)
{
    list->addItem(device_name);
    // True only for the first row of an empty list, so later finds do not move the user's
    // selection.
    if (list->count() == 1)
        list->setCurrentRow(0);
}
