#pragma once

// The window that finds meters through a serially attached remote display and binds one of
// them to it. The connection controller owns one; the display pages provide the real window
// through set_display_scanner_maker, until then a minimal window stands in.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

class DisplayScannerWindow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The port the next meter search opens.
    virtual void set_port_name(const QString &name) = 0;
    // The exchange-logging switch every meter scanner made afterwards receives.
    virtual void enable_log_exchange(bool enable) = 0;

signals:
    // A meter has been bound to the display and the display has restarted.
    void connect_through_display();
};

// Stores the port and the switch and shows the port; it binds nothing.
class MinimalDisplayScanner : public DisplayScannerWindow
{
    Q_OBJECT
public:
    explicit MinimalDisplayScanner(QWidget *parent = nullptr);

    void set_port_name(const QString &name) override;
    void enable_log_exchange(bool enable) override { log_exchange = enable; }

    QString port_name() const { return port; }
    bool log_exchange_enabled() const { return log_exchange; }

private:
    QString port;
    bool log_exchange = false;
    QLabel *port_label;
};

using DisplayScannerMaker = std::function<DisplayScannerWindow *()>;
// Installs the maker of the window (an empty one restores the minimal window).
void set_display_scanner_maker(DisplayScannerMaker maker);
// A new top-level window without a parent, owned by the caller.
DisplayScannerWindow *make_display_scanner();
