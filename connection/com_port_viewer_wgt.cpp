/*
 * Lists the system's serial ports in an editable combo and turns the current text into a port
 * name. A listed item yields the name stored as its data, and any other text is taken as the name
 * itself.
 */
#include "connection/com_port_viewer_wgt.h"

#include "connection/panel_style.h"
#include "connection/serial_port_enumerator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

ComPortViewerWgt::ComPortViewerWgt(QWidget *parent)
    : QWidget(parent), refresh_button(new QPushButton(this)), ports(new QComboBox(this))
{
    QIcon icon(":icons/update_com32.png");
    if (icon.availableSizes().isEmpty()) // resources not linked in (tests, tools)
        icon = style()->standardIcon(QStyle::SP_BrowserReload);
    refresh_button->setIcon(icon);
    refresh_button->setToolTip(tr("Обновить COM-порт"));
    set_panel_font(ports);
    ports->setEditable(true);
    // Typed text does not become an item, which would have no port name as its data.
    ports->setInsertPolicy(QComboBox::NoInsert);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ports, 4);
    row->addWidget(refresh_button, 1);

    // Filled before the signals are connected, so construction emits no port_name_changed.
    reload_ports();
    connect(refresh_button, &QPushButton::clicked, this,
            &ComPortViewerWgt::btnUpdateComPortsClicked);
    connect(ports, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComPortViewerWgt::combobox_port_names_changed);
}

void ComPortViewerWgt::reload_ports()
{
    // A rebuild loses the selection and any typed path; add_new_ports keeps both.
    ports->clear();
    const auto available = serial_port_enumerator().available_ports();
    for (const SerialPortDescription &port : available)
        ports->addItem(serial_port_item_text(port), port.port_name);
}

void ComPortViewerWgt::add_new_ports()
{
    const auto available = serial_port_enumerator().available_ports();
    for (const SerialPortDescription &port : available) {
        const QString text = serial_port_item_text(port);
        if (ports->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            ports->addItem(text, port.port_name);
    }
}

QString ComPortViewerWgt::current_port_name() const
{
    const QString text = ports->currentText();
    // While the user types, the current index can still point at the item chosen before, so its
    // data would name the wrong port. The text is looked up instead.
    const int listed = ports->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return listed >= 0 ? ports->itemData(listed).toString() : text.trimmed();
}

void ComPortViewerWgt::set_current_port_name(const QString &name)
{
    // An empty name leaves the present choice alone.
    if (name.isEmpty())
        return;
    // Looks for the port name in the item data, since the visible text is a description.
    const int listed = ports->findData(name);
    if (listed >= 0)
        ports->setCurrentIndex(listed);
    else
        ports->setEditText(name);
}

void ComPortViewerWgt::btnUpdateComPortsClicked()
{
    reload_ports();
}

void ComPortViewerWgt::combobox_port_names_changed(int index)
{
    // When the list is emptied the index is -1, the data is invalid and the signal carries an
    // empty name.
    emit port_name_changed(ports->itemData(index).toString());
}
