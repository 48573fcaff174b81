#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// Serial-port list with a refresh button. Item text describes the port, item data is the
// port name. The list is editable: a device path typed in (a by-id link, a pseudo-terminal)
// is the port name as it stands.
class ComPortViewerWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ComPortViewerWgt(QWidget *parent = nullptr);

    void reload_ports();
    // Appends the available ports whose item text is not in the list yet; gone ports stay.
    void add_new_ports();
    QString current_port_name() const;
    // Chooses the port of that name, as a typed path when the system does not list it.
    void set_current_port_name(const QString &name);

signals:
    void port_name_changed(QString port_name);

public slots:
    void btnUpdateComPortsClicked();
    void combobox_port_names_changed(int index);

private:
    QPushButton *refresh_button;
    QComboBox *ports;
};
