/*
 * Lays out an address editor and a port box in one row and gives access to their values. The
 * address is kept as the mask delivers it, so a separate helper turns padded text into plain
 * dotted form.
 */
#include "connection/ip_params_connection_wgt.h"

#include "connection/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

IP_ParamsConnectionWgt::IP_ParamsConnectionWgt(QWidget *parent)
    : QWidget(parent),
      address(new QLineEdit(this)),
      port_box(new QSpinBox(this)),
      ip_label(new QLabel(tr("IP:"), this)),
      port_label(new QLabel(tr("Port:"), this))
{
    for (QWidget *w : {static_cast<QWidget *>(address), static_cast<QWidget *>(port_box),
                       static_cast<QWidget *>(ip_label), static_cast<QWidget *>(port_label)})
        set_panel_font(w);
    // In a Qt mask '0' permits a digit without requiring it, so a part can be left empty while the
    // dots stay.
    address->setInputMask("000.000.000.000");
    // The range is that of quint16, so the cast in port() loses nothing.
    port_box->setRange(0, 65535);
    port_box->setValue(10022);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ip_label);
    row->addWidget(address);
    row->addWidget(port_label);
    row->addWidget(port_box);
}

QString IP_ParamsConnectionWgt::ip() const
{
    return address->text();
}

quint16 IP_ParamsConnectionWgt::port() const
{
    return static_cast<quint16>(port_box->value());
}

void IP_ParamsConnectionWgt::set_ip(const QString &ip)
{
    address->setText(ip);
}

void IP_ParamsConnectionWgt::set_port(quint16 port)
{
    port_box->setValue(port);
}

QString strip_ip_leading_zeros(const QString &ip)
{
    static const QRegularExpression leading_zeros("^[0]*");
    QStringList parts = ip.split('.', Qt::KeepEmptyParts);
    for (QString &part : parts) {
        // "000" is emptied completely here and gets its single zero back below.
        part.remove(leading_zeros);
        if (part.isEmpty())
            part = "0";
    }
    return parts.join('.');
}
