#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;

// IPv4 address (masked editor) and TCP port.
class IP_ParamsConnectionWgt : public QWidget
{
    Q_OBJECT
public:
    explicit IP_ParamsConnectionWgt(QWidget *parent = nullptr);

    // The editor's text as typed, leading zeros included.
    QString ip() const;
    quint16 port() const;
    void set_ip(const QString &ip);
    void set_port(quint16 port);

private:
    QLineEdit *address;
    QSpinBox *port_box;
    QLabel *ip_label;
    QLabel *port_label;
};

// "010.000.001.005" -> "10.0.1.5"; an empty part becomes "0".
QString strip_ip_leading_zeros(const QString &ip);
