#pragma once

// The abstract transport to a device: open, close, send, state, and the frames that come
// back as signals. Every connector also writes the exchange log and builds the pseudo-HDLC
// frames in which the maker's own commands travel outside DLMS.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

class QEventLoop;

class DeviceConnector : public QObject
{
    Q_OBJECT
public:
    explicit DeviceConnector(QObject *parent = nullptr);
    ~DeviceConnector() override;

    void set_modem_id(uint32_t id) { modem_id = id; }
    void set_passwords(const QByteArray &pass, const QByteArray &service_pass);
    void set_client_address(uint32_t address) { client_address = address; }
    void set_log_exchange(bool on) { log_exchange_on = on; }
    void set_pseudo_hdlc_mode(bool on) { pseudo_hdlc_mode = on; }

    uint32_t get_modem_id() const { return modem_id; }
    uint32_t get_client_address() const { return client_address; }
    bool is_log_exchange_on() const { return log_exchange_on; }
    bool is_pseudo_hdlc_mode() const { return pseudo_hdlc_mode; }

    // 7E | C0 + high length bits | length | payload | FCS (X.25, low byte first) | 7E, the
    // length counting format, length, payload and FCS. Payloads above 2043 bytes do not fit:
    // the frame is then empty.
    static QByteArray make_pseudo_hdlc_frame(const QByteArray &payload);
    // One line of "exchange.log" while logging is on; secrets in the data are masked.
    void log_exchange(const QByteArray &data, const QString &text, bool hex_to_debug);
    // The same line for bytes a connector has already turned into masked hex.
    void log_exchange_hex(const QString &hex, const QString &text);

    // Deletes the connector later, but never while one of its own nested waits is on the
    // stack: then once the outermost of them has returned.
    void dispose();
    bool in_nested_wait() const { return nested_waits > 0; }
    // A connector that shows its own box when its port fails: the window adds no notice of
    // the lost link then.
    virtual bool tells_own_link_loss() const { return false; }

public slots:
    virtual void connect_to_device() = 0;
    virtual void disconnect_from_device() = 0;
    virtual void send_to_device(QByteArray data) = 0;
    virtual bool is_connected() = 0;

signals:
    void signal_connect(uint32_t client, QByteArray pass);
    void signal_disconnect();
    void signal_disconnect_on_error();
    // The connect could not open the link (refused, timed out, port missing): the attempt is over.
    void signal_connect_failed();
    void signal_HDLC_from_device(QByteArray data);
    void signal_pseudo_HDLC_TAVRO4_from_device(QByteArray data);
    void signal_read_data(QByteArray data);
    void signal_timeout_disconnect_start(int timeout_msec);
    void error_occured(QString error);
    void packet_delivered_to_device(uint modem_id, QByteArray payload, QString dl_tag);

protected:
    // Runs the loop until it quits. Once dispose() was asked for, it returns false at once
    // and runs nothing, so a disposed connector starts no further wait.
    bool run_nested_wait(QEventLoop &loop);
    bool is_disposing() const { return dispose_requested; }
    // Marks a stretch of code that runs nested loops of its own: a dispose() asked for meanwhile
    // deletes the connector only once the stretch has ended.
    class NestedWaitScope
    {
    public:
        explicit NestedWaitScope(DeviceConnector &c) : connector(c) { ++connector.nested_waits; }
        ~NestedWaitScope()
        {
            if (--connector.nested_waits == 0 && connector.dispose_requested)
                connector.deleteLater();
        }
        NestedWaitScope(const NestedWaitScope &) = delete;
        NestedWaitScope &operator=(const NestedWaitScope &) = delete;

    private:
        DeviceConnector &connector;
    };

    uint32_t modem_id = 0;
    uint32_t client_address = 0;
    QByteArray password;
    QByteArray service_password;
    bool log_exchange_on = false;
    bool pseudo_hdlc_mode = false;
    int exchange_log_secret_carry = 0;

private:
    int nested_waits = 0;
    bool dispose_requested = false;
};

// Lower-case hex of bytes for the exchange log, with the secrets of DLMS frames, of the
// maker's password and module settings commands and of their answers as "**". With
// secret_carry, a secret that runs past its HDLC frame stays masked in the frames that
// continue it (the count of its bytes still to come is kept there between calls).
QString exchange_log_hex(const QByteArray &data, int *secret_carry = nullptr);

// Appends one line to a log file of the transports (created when absent); a file that
// cannot be opened drops the line.
void append_transport_log(const QString &file_name, const QString &line);
// "dd.MM.yyyy hh:mm:ss" of app_clock().
QString transport_log_stamp();
