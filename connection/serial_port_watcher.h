#pragma once

// Stands in for the desktop's device-change notifications: compares the serial-port list at a
// fixed interval and says when a port came or went.

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class SerialPortWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int default_interval_ms = 1000;

    explicit SerialPortWatcher(QObject *parent = nullptr, int interval_ms = default_interval_ms);

    void set_interval(int interval_ms) { timer.setInterval(interval_ms); }
    int interval() const { return timer.interval(); }
    // Takes the current list as the known one and starts comparing.
    void start();
    void stop() { timer.stop(); }

public slots:
    // One comparison now.
    void check();

signals:
    void port_arrived();
    void port_removed();

private:
    static QSet<QString> current_ports();

    QTimer timer;
    QSet<QString> known;
};
