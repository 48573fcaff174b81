/*
 * Runs the meter search window: the buttons start and stop a DisplayScanner, and its signals fill
 * the table, report failures or end in a connection. The scanner is created on the first search or
 * bind, replaced at each new search, and deleted with the window. Binding takes the meter number
 * from the single selected cell, gets its key from the store or by asking the user, and hands both
 * to the scanner. When the display has rebooted after the bind, the window closes and emits
 * connect_through_display.
 */
#include "display/widget_display_scanner.h"

#include "common/constants.h"
#include "common/prompt.h"
#include "display/log.h"
#include "display/meter_key_dialog.h"
#include "display/meter_key_store.h"
#include "display/point_size.h"
#include "display/remote_display_scanner.h"
#include "display/t_model_found_meters.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Only marked for translation here; tr(title_info) looks the text up when a message is shown, so a
// translator installed later still applies.
const char *const title_info = QT_TRANSLATE_NOOP("WidgetDisplayScanner", "Информация");
} // namespace

WidgetDisplayScanner::WidgetDisplayScanner(MeterKeyStore *keys, QWidget *parent)
    : DisplayScannerWindow(parent),
      btn_start(new QPushButton(tr("Начать поиск"))),
      btn_stop(new QPushButton(tr("Остановить поиск"))),
      btn_clear(new QPushButton(tr("Очистить"))),
      btn_bind(new QPushButton(tr("Установить соединение с ПУ"))),
      table_view(new QTableView),
      found_meters(new TModelFoundMeters(this)),
      status_bar(new QStatusBar),
      menu(new QMenu(this)),
      key_store(keys)
{
    setWindowTitle(tr("Поиск ПУ"));
    setWindowFlags(Qt::CustomizeWindowHint);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(640, 600);

    for (QPushButton *b : {btn_start, btn_stop, btn_clear, btn_bind})
        set_point_size_10(b);
    connect(btn_start, &QPushButton::clicked, this, &WidgetDisplayScanner::btnStartScanClicked);
    connect(btn_stop, &QPushButton::clicked, this, &WidgetDisplayScanner::btnStopScanClicked);
    connect(btn_clear, &QPushButton::clicked, this, &WidgetDisplayScanner::btnClearClicked);
    connect(btn_bind, &QPushButton::clicked, this, &WidgetDisplayScanner::btnBindMeterClicked);

    table_view->setModel(found_meters);
    table_view->setContextMenuPolicy(Qt::CustomContextMenu);
    table_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(table_view, &QTableView::clicked, this, &WidgetDisplayScanner::cell_clicked);
    connect(table_view, &QTableView::customContextMenuRequested, this,
            &WidgetDisplayScanner::slotCustomMenuRequested);
    menu->addAction(tr("Копировать"), this, &WidgetDisplayScanner::copy_meters_to_clipboard);

    status_bar->showMessage(tr("Поиск остановлен"));

    auto *label = new QLabel(tr("Найденные ПУ"));
    set_point_size_10(label);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_start);
    buttons->addWidget(btn_stop);
    buttons->addWidget(btn_clear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(label);
    layout->addWidget(table_view);
    layout->addWidget(btn_bind);
    layout->addWidget(status_bar);
}

// The scanner is created without a parent, so Qt does not delete it with the window; it is null if
// neither a search nor a bind took place.
WidgetDisplayScanner::~WidgetDisplayScanner()
{
    delete display_scanner;
}

QString WidgetDisplayScanner::status_text() const
{
    return status_bar->currentMessage();
}

// Changes only the buttons and the status text, never the scanner; callers start or stop that
// themselves. Binding is blocked while a search runs.
void WidgetDisplayScanner::set_searching(bool searching)
{
    btn_bind->setEnabled(!searching);
    btn_start->setEnabled(!searching);
    btn_stop->setEnabled(searching);
    status_bar->showMessage(searching ? tr("Идет поиск ПУ...") : tr("Поиск остановлен"));
}

// Replaces the scanner, and the connections of the old one go with it. The port name and the log
// flag are handed over here, so a later set_port_name or enable_log_exchange counts from the next
// scanner on.
void WidgetDisplayScanner::start_display_scanner()
{
    delete display_scanner;
    display_scanner = new DisplayScanner;
    display_scanner->set_port_name(port_name);
    display_scanner->enable_log_exchange(log_exchange);
    connect(display_scanner, &DisplayScanner::sgn_no_data_from_display, this,
            &WidgetDisplayScanner::no_data_from_display);
    connect(display_scanner, &DisplayScanner::sgn_scanner_disconnected_on_error, this,
            &WidgetDisplayScanner::meter_scanner_disconnected_on_error);
    connect(display_scanner, &DisplayScanner::sgn_meter_found, this, &WidgetDisplayScanner::add_found_meter);
    connect(display_scanner, &DisplayScanner::sgn_display_rebooted_after_bind, this,
            &WidgetDisplayScanner::connect_to_binded_meter);
    connect(display_scanner, &DisplayScanner::sgn_bind_failed, this, &WidgetDisplayScanner::bind_failed);
}

void WidgetDisplayScanner::bind_failed(int step)
{
    prompt().warning(nullptr, tr("Ошибка привязки"), binding_failure_text(step));
}

void WidgetDisplayScanner::btnStartScanClicked()
{
    start_display_scanner();
    display_scanner->start_scan();
    set_searching(true);
}

// Also runs when the window closes without any search, hence the check for a null scanner.
void WidgetDisplayScanner::stop_search()
{
    set_searching(false);
    if (display_scanner)
        display_scanner->stop_scan();
}

void WidgetDisplayScanner::btnStopScanClicked()
{
    stop_search();
}

// Closing by the user and the close() in connect_to_binded_meter both come through here, so the
// search ends either way.
void WidgetDisplayScanner::closeEvent(QCloseEvent *event)
{
    stop_search();
    DisplayScannerWindow::closeEvent(event);
}

void WidgetDisplayScanner::btnClearClicked()
{
    found_meters->clear_rows();
    selected_meter_number = 0;
}

// A click outside the number column keeps the number remembered before.
void WidgetDisplayScanner::cell_clicked(QModelIndex index)
{
    if (index.column() != 0)
        return;
    const QVariant value = index.data(Qt::DisplayRole);
    if (value.isValid())
        selected_meter_number = value.toUInt();
}

void WidgetDisplayScanner::btnBindMeterClicked()
{
    // The key of an earlier bind is dropped first, so an early return below leaves no key behind.
    key.fill(QLatin1Char('\0'));
    key.clear();
    const QModelIndexList selected = table_view->selectionModel()->selectedIndexes();
    // No selection and several selected numbers end in the same message.
    if (selected.size() != 1) {
        prompt().information(nullptr, tr(title_info), tr("Выберите только один номер ПУ"));
        return;
    }
    // The meter of the selected cell: a keyboard selection binds the meter shown as selected.
    const uint32_t meter_number = selected.first().data(Qt::DisplayRole).toUInt();
    selected_meter_number = meter_number;
    // key_store is a QPointer and turns null if the store is destroyed; the key then stays empty
    // and the bind ends with the message below.
    if (key_store)
        key = key_store->key(meter_number);
    if (key.isEmpty() && key_store)
        key = MeterKeyDialog::ask(*key_store, meter_number);
    if (key.isEmpty()) {
        prompt().information(nullptr, tr(title_info), tr("Не найден ключ для ПУ ") + QString::number(meter_number));
        return;
    }
    // A scanner left from the search is used again; one is created only if there is none.
    if (!display_scanner)
        start_display_scanner();
    display_scanner->bind_meter(meter_number, key);
}

// The scanner is closed first and the window next, so both are done before the connection is asked
// for.
void WidgetDisplayScanner::connect_to_binded_meter()
{
    if (display_scanner)
        display_scanner->close_scanner();
    qCDebug(lc_display) << "Binded. Connecting to meter...";
    close();
    emit connect_through_display();
}

// The position is in viewport coordinates, so it is mapped through the viewport and not the table,
// whose headers would shift the menu. No menu opens beside the rows or without a selection.
void WidgetDisplayScanner::slotCustomMenuRequested(QPoint pos)
{
    const QModelIndex index = table_view->indexAt(pos);
    if (!index.isValid() || table_view->selectionModel()->selectedIndexes().isEmpty())
        return;
    if (!found_meters->index(index.row(), 0).data(Qt::DisplayRole).isValid())
        return;
    menu->popup(table_view->viewport()->mapToGlobal(pos));
}

// One number per line: 101 and 102 give "101", a line break and "102", trimmed() taking off the
// last break. With nothing selected the clipboard keeps its content.
void WidgetDisplayScanner::copy_meters_to_clipboard()
{
    QString text;
    for (const QModelIndex &index : table_view->selectionModel()->selectedIndexes())
        text += index.data(Qt::DisplayRole).toString() + QLatin1Char('\n');
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text.trimmed());
}

// A meter heard again adds no second row, and its row keeps the type name of the first time.
void WidgetDisplayScanner::add_found_meter(uint32_t meter_number, TalmirTypes meter_type)
{
    const QString type_name = device_type_names.value(int(meter_type), tr("Неизвестно"));
    const bool inserted = !found_meters->contains_meter(meter_number);
    if (inserted)
        found_meters->add_meter(meter_number, type_name);
    qCDebug(lc_display) << "Found meter: number:" << meter_number << "is inserted:" << inserted;
}

void WidgetDisplayScanner::no_data_from_display()
{
    prompt().information(nullptr, tr("Нет данных от дисплея"), tr("Проверьте подключение к дисплею."));
}

// The search is stopped before the message appears; the timeout is not used.
void WidgetDisplayScanner::on_disconnect_start(int)
{
    stop_search();
    no_data_from_display();
}

// Only the window state is set back; the scanner reported the disconnection itself and is not told
// to stop.
void WidgetDisplayScanner::meter_scanner_disconnected_on_error()
{
    qCDebug(lc_display) << "Disconnected on serial error";
    set_searching(false);
}
