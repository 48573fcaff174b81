/*
 * Lets the user build a list of meter numbers by hand or from a text file and hands it on as
 * integers. The list widget adds, edits and removes rows; the window around it reads the file,
 * replaces the rows and, on OK, turns their text into numbers and emits them. The rows are the
 * only store, so typed and loaded numbers take the same way out.
 */
#include "connection/meter_list_wgt.h"

#include "common/prompt.h"
#include "common/spin_box_delegate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Rows created from text are not editable by default in Qt, so both ways of adding them set these
// flags.
constexpr Qt::ItemFlags meter_item_flags =
    Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

} // namespace

MeterListWgt::MeterListWgt(QWidget *parent)
    : QListWidget(parent),
      menu(new QMenu(this)),
      add_action(new QAction(tr("Добавить номер счетчика"), this)),
      delete_action(new QAction(tr("Удалить номер счетчика"), this)),
      clear_action(new QAction(tr("Удалить все номера"), this))
{
    menu->addAction(add_action);
    menu->addAction(delete_action);
    menu->addAction(clear_action);
    connect(add_action, &QAction::triggered, this, &MeterListWgt::add_meter);
    connect(delete_action, &QAction::triggered, this, &MeterListWgt::delete_meter);
    connect(clear_action, &QAction::triggered, this, &QListWidget::clear);
    // Both bounds fit into the uint32_t that listed_meter_numbers returns.
    setItemDelegate(new SpinBoxDelegate(0, 999999999, this));
}

void MeterListWgt::add_meter()
{
    // Passing the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem("111", this);
    item->setFlags(meter_item_flags);
}

void MeterListWgt::delete_meter()
{
    const int row = currentRow();
    // takeItem hands ownership back to the caller, so the item has to be deleted here; the row is
    // -1 when there is no current item.
    if (row >= 0)
        delete takeItem(row);
}

void MeterListWgt::contextMenuEvent(QContextMenuEvent *event)
{
    // Enabled only with an item under the pointer, while delete_meter goes by the current row.
    delete_action->setEnabled(itemAt(event->pos()) != nullptr);
    menu->exec(event->globalPos());
}

// Returns the lines made of digits, in file order. "12\r\n12\r\nab\n7" splits into "12\r", "12\r",
// "ab" and "7"; the second "12\r" goes as a duplicate, "ab" fails the digit test, and "12" and "7"
// remain.
QStringList meter_numbers_from_file_text(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &line_bytes : bytes.split('\n')) {
        // A line ends at its first NUL byte: "45", NUL, "xy" gives "45".
        const int nul = line_bytes.indexOf('\0');
        lines.append(QString::fromUtf8(nul >= 0 ? line_bytes.left(nul) : line_bytes));
    }
    // Duplicates go before the lines are simplified, so " 12" and "12\r" both stay.
    lines.removeDuplicates();
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\r"));
    static const QRegularExpression digits("^[0-9]+$");
    QStringList numbers;
    for (const QString &line : qAsConst(lines)) {
        // Trims the ends, including '\r', and reduces inner whitespace to one space, so "1 2"
        // still fails the digit test and is not joined to 12.
        const QString simple = line.simplified();
        if (digits.match(simple).hasMatch())
            numbers.append(simple);
    }
    return numbers;
}

MeterNumberConfiguratorWgt::MeterNumberConfiguratorWgt(QWidget *parent)
    : QWidget(parent),
      add_button(new QPushButton(tr("Добавить"))),
      delete_button(new QPushButton(tr("Удалить"))),
      load_button(new QPushButton(tr("Загрузить из файла"))),
      ok_button(new QPushButton(tr("OK"))),
      list(new MeterListWgt)
{
    setWindowTitle(tr("Список счетчиков"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(350);

    // Widgets put into this layout become children of the window, which then owns the buttons and
    // the list created without a parent.
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_button);
    buttons->addWidget(load_button);
    buttons->addWidget(delete_button);
    layout->addLayout(buttons);
    layout->addWidget(list);
    layout->addWidget(ok_button);

    connect(add_button, &QPushButton::clicked, list, &MeterListWgt::add_meter);
    connect(delete_button, &QPushButton::clicked, list, &MeterListWgt::delete_meter);
    connect(load_button, &QPushButton::clicked, this,
            &MeterNumberConfiguratorWgt::btnLoadMetersFromFileClicked);
    connect(ok_button, &QPushButton::clicked, this, &MeterNumberConfiguratorWgt::btnOKClicked);
}

// Keeps the order of the rows and gives one number per row. toUInt yields 0 for text it cannot
// convert, so a loaded "4294967296" comes out as 0.
std::vector<uint32_t> MeterNumberConfiguratorWgt::listed_meter_numbers() const
{
    std::vector<uint32_t> numbers;
    numbers.reserve(size_t(list->count()));
    // Through the text: QVariant's own string-to-uint conversion wraps values above 2^32 - 1.
    for (int i = 0; i < list->count(); ++i)
        numbers.push_back(list->item(i)->data(Qt::DisplayRole).toString().toUInt());
    return numbers;
}

bool MeterNumberConfiguratorWgt::load_meter_numbers_from_file(const QString &file_name)
{
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();

    // Reached only after the file was opened, so a failed open leaves the previous rows in place,
    // as the warning in btnLoadMetersFromFileClicked tells the user.
    list->clear();
    list->addItems(meter_numbers_from_file_text(bytes));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setFlags(meter_item_flags);
    return true;
}

void MeterNumberConfiguratorWgt::btnOKClicked()
{
    const std::vector<uint32_t> meters = listed_meter_numbers();
    // With an empty list OK neither emits nor closes the window.
    if (meters.empty())
        return;
    emit sgn_meter_numbers_loaded(meters);
    close();
}

void MeterNumberConfiguratorWgt::btnLoadMetersFromFileClicked()
{
    const QString file_name =
        prompt().open_file_name(nullptr, tr("Выберите файл со списком счетчиков"), QString(),
                                "*.txt");
    // An empty name means no file was chosen; the list stays as it is and no warning appears.
    if (file_name.isEmpty())
        return;
    if (!load_meter_numbers_from_file(file_name))
        prompt().warning(this, tr("Ошибка"),
                         tr("Не удалось открыть файл %1. Список счетчиков не изменён.")
                             .arg(file_name));
}
