#pragma once

// Destination of the meter's push messages: server IP address and port.

#include <QWidget>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QSpinBox;

class PushSettingsWgt : public QWidget
{
    Q_OBJECT
public:
    explicit PushSettingsWgt(QWidget *parent = nullptr);

    void set_server_ip(const QString &ip);
    void set_server_port(uint16_t port);
    // The digits and dots typed, without the unfilled places of the mask.
    QString server_ip() const;
    int server_port() const;
    void set_write_enabled(bool enabled);
    // Before a read: the destination says it was not read; the write waits for one.
    void clear_read_values();
    // The meter has no push setup: the write stays off until the next read, whatever is entered.
    void set_setup_missing();

public slots:
    // Sends the push whose number the clicked button carries in its "type" property.
    void btn_send_push_clicked();

signals:
    void write_push_settings();
    void send_push(uint8_t push_num);

private:
    QLineEdit *line_ip;
    bool write_enabled = true;
    bool ip_read = true;
    bool setup_missing = false;
    void update_write_button();
    QSpinBox *spin_port;
    QPushButton *btn_write;
};
