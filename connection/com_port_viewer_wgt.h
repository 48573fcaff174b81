#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// Serial-port list with a refresh button. Item text describes the port, item data is the
// port name.
class ComPortViewerWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ComPortViewerWgt(QWidget *parent = nullptr);

    void reload_ports();
    // Appends the available ports whose item text is not in the list yet; gone ports stay.
    void add_new_ports();
    QString current_port_name() const;

signals:
    void port_name_changed(QString port_name);

public slots:
    void btnUpdateComPortsClicked();
    void combobox_port_names_changed(int index);

private:
    QPushButton *refresh_button;
    QComboBox *ports;
};
