/*
 * Turns a module's state code into a translated name and shows connection data in two panels of
 * read-only lines. The cellular panel keeps caption and value in one text, so each setter rebuilds
 * the whole line and clearing puts the bare caption back. The Ethernet panel has separate labels,
 * and its address setters skip the no-address value, so clear_all is what removes old addresses.
 */
#include "modules/module_info.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// The address a module reports when it has none.
const QString no_address = QStringLiteral("0.0.0.0");

} // namespace

// The state maps are made before a translation is installed: their names are translated here.
static QString state_name_of(int module_kind, uint8_t code);

// The stored name serves as the key of the translation, looked up in the QObject context that the
// maps' tr calls use. An empty name is returned at once, without a lookup.
QString module_state_name(int module_kind, uint8_t code)
{
    const QString name = state_name_of(module_kind, code);
    return name.isEmpty() ? name : QCoreApplication::translate("QObject", name.toUtf8().constData());
}

// QMap::value gives an empty string for a missing code. Code 12, for example, names the TCP check
// for MODULE_ETHERNET but is empty for MODULE_WIFI, whose map drops it.
static QString state_name_of(int module_kind, uint8_t code)
{
    switch (module_kind) {
    case MODULE_2G:
    case MODULE_2G_LUMO:
    case MODULE_NB_IOT_LUMO:
    case MODULE_4G_2G:
    case MODULE_4G_2G_LUMO:
        return MODULE_STATES_2G.value(code);
    case MODULE_2G_NB_IOT:
        return MODULE_STATES_2G_NB_IOT.value(code);
    case MODULE_ETHERNET:
        return MODULE_STATES_ETHERNET.value(code);
    case MODULE_WIFI:
        return MODULE_STATES_WIFI.value(code);
    case MODULE_TALMIR_KEV_2G4G:
        return MODULE_STATES_2G4G.value(code);
    default:
        return QString();
    }
}

// The parent must not be null: it owns the row and its palette gives the background. The colour is
// copied once, so a later palette change of the parent is not followed.
QLineEdit *make_info_row(QWidget *parent)
{
    auto *row = new QLineEdit(parent);
    row->setReadOnly(true);
    row->setFrame(false);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    row->setPalette(palette);
    return row;
}

MobileOperatorInfo::MobileOperatorInfo(QWidget *parent) : QWidget(parent)
{
    // The rows have to exist before the loop below adds them to the layout in the order of the Row
    // enum.
    init_ui();
    auto *layout = new QVBoxLayout(this);
    for (QLineEdit *r : rows)
        layout->addWidget(r);
}

void MobileOperatorInfo::init_ui()
{
    for (int r = 0; r < ROW_COUNT; ++r) {
        rows[r] = make_info_row(this);
        rows[r]->setText(caption(Row(r)));
    }
}

// The caption is part of the row's text, so reading a row back gives both, such as "RSSI: 17".
// OPERATOR shares its branch with default, which gives every path a return value.
QString MobileOperatorInfo::caption(Row r) const
{
    switch (r) {
    case STATUS:
        return tr("Статус соединения: ");
    case IP:
        return tr("IP: ");
    case ICCID:
        return tr("ICCID: ");
    case PHONE:
        return tr("Телефон: ");
    case RSSI:
        return tr("RSSI: ");
    case IMEI:
        return tr("IMEI: ");
    case NETWORK:
        return tr("Текущая сеть: ");
    case OPERATOR:
    default:
        return tr("Оператор: ");
    }
}

// The row starts again from its caption, so a second value replaces the first.
void MobileOperatorInfo::set_row(Row r, const QString &text)
{
    rows[r]->setText(caption(r) + text);
}

void MobileOperatorInfo::set_connection_status(const QString &text)
{
    // The names in the state maps end without a full stop, so the row adds one.
    set_row(STATUS, text + QStringLiteral("."));
}

void MobileOperatorInfo::set_ip(const QString &text)
{
    set_row(IP, text);
}

void MobileOperatorInfo::set_iccid(const QString &text)
{
    set_row(ICCID, text);
}

void MobileOperatorInfo::set_phone_number(const QString &text)
{
    set_row(PHONE, text);
}

void MobileOperatorInfo::set_rssi(const QString &text)
{
    set_row(RSSI, text);
}

void MobileOperatorInfo::set_imei(const QString &text)
{
    set_row(IMEI, text);
}

void MobileOperatorInfo::set_current_network(const QString &text)
{
    set_row(NETWORK, text);
}

void MobileOperatorInfo::set_operator(const QString &text)
{
    set_row(OPERATOR, text);
}

// Starting at IP relies on STATUS being the first enum value. Passing false shows the phone row
// too, so a set_phone_visible(false) has to come after this call.
void MobileOperatorInfo::set_only_status_visible(bool only_status)
{
    for (int r = IP; r < ROW_COUNT; ++r)
        rows[r]->setVisible(!only_status);
}

void MobileOperatorInfo::set_phone_visible(bool visible)
{
    rows[PHONE]->setVisible(visible);
}

// Visibility is left as it was; only the values go.
void MobileOperatorInfo::clear_all()
{
    for (int r = 0; r < ROW_COUNT; ++r)
        rows[r]->setText(caption(Row(r)));
}

EthernetModuleInfo::EthernetModuleInfo(QWidget *parent) : QWidget(parent)
{
    status = make_info_row(this);
    ip = make_info_row(this);
    gateway = make_info_row(this);
    mask = make_info_row(this);
    auto *outer = new QVBoxLayout(this);
    auto *layout = new QFormLayout;
    layout->addRow(tr("Статус соединения:"), status);
    layout->addRow(tr("IP:"), ip);
    layout->addRow(tr("Gateway:"), gateway);
    layout->addRow(tr("Mask:"), mask);
    outer->addLayout(layout);
    outer->addStretch();
}

void EthernetModuleInfo::set_connection_status(const QString &text)
{
    status->setText(text);
}

// The no-address value leaves the previous text in place, while an empty text clears the row. Call
// clear_all before showing the data of another read.
void EthernetModuleInfo::set_ip(const QString &text)
{
    if (text != no_address)
        ip->setText(text);
}

void EthernetModuleInfo::set_gateway(const QString &text)
{
    if (text != no_address)
        gateway->setText(text);
}

void EthernetModuleInfo::set_mask(const QString &text)
{
    if (text != no_address)
        mask->setText(text);
}

void EthernetModuleInfo::clear_all()
{
    status->clear();
    ip->clear();
    gateway->clear();
    mask->clear();
}
