#pragma once

// The modem board's settings form: two SIM groups, the client mode with its server address
// and port, the SIM in use, the local TCP port, the RS-485 speed, the heartbeat period and
// the Lumo radio relay. It only holds values; which of them it shows follows the board's
// firmware version.

#include "modem/km470_types.h"
#include "modules/base_external_wgt.h"

#include <QCoreApplication>
#include <QMap>
#include <QObject>
#include <QString>

class LumoGateSettingsWgt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SIM_Settings;

// Each unit that includes this header keeps its own copy, built at start-up.
static const QMap<int, QString> KM470_SIM_NAMES = {
    {0, QObject::tr("SIM1 (боковой слот)")},
    {1, QObject::tr("SIM2")},
};
// The name of SIM 0 or 1 in the installed translation (the map is made before one is installed).
inline QString km470_sim_name(int sim)
{
    return QCoreApplication::translate("QObject", KM470_SIM_NAMES.value(sim).toUtf8().constData());
}
// The radio relay speeds by the index the board uses; their count bounds an index read from
// the board.
static const QMap<int, QString> KM470_GATE_SPEED_NAMES = {
    {0, QStringLiteral("DBPSK_50_PROT_D")},
    {1, QStringLiteral("DBPSK_400_PROT_D")},
    {2, QStringLiteral("DBPSK_3200_PROT_D")},
    {3, QStringLiteral("DBPSK_25600_PROT_D")},
};
// Index 2 has no rate in the relay group: selecting it leaves the group's rate.
static const QMap<int, uint16_t> KM470_GATE_SPEED_CODES = {
    {0, 0x150A},
    {1, 0x180B},
    {2, 0x0000},
    {3, 0x1C0D},
};

class KM470FieldsWgt : public BaseExternalWgt
{
    Q_OBJECT
public:
    explicit KM470FieldsWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_NONE; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_network_type(int network) override;
    void set_network_type_sim2(int network) override;
    void set_used_sim(int sim) override;
    void set_auth_type(int auth) override;
    void set_auth_type_sim2(int auth) override;
    void set_heartbeat_period(uint16_t minutes) override;
    void clear_fields() override;

    void set_apn(const QString &text);
    void set_login(const QString &text);
    void set_password(const QString &text);
    void set_apn_sim2(const QString &text);
    void set_login_sim2(const QString &text);
    void set_password_sim2(const QString &text);
    // 11 fills SIM 1, 10 SIM 2; any other code changes nothing.
    void set_sim_settings(KM470_TCP_Requests request, const QString &apn, const QString &login,
                          const QString &password, SIM_Authorization_Type auth,
                          Mobile_Network_Types_for_4G_2G_Lumo network);
    ExternalModuleSettings get_sim2_settings() const;
    void set_host(const QString &text);
    void set_port(const QString &text);
    void set_rs485_speed(int index);
    int rs485_speed() const;
    void set_local_port(uint16_t port);
    unsigned local_port() const;
    // 0 client mode on (box checked), 1 off; other values change nothing.
    void set_client_mode_off(int off);
    int client_mode_off() const;
    void set_gate_speed_index(int index);
    // 255 when the relay's rate has no index.
    int gate_speed_index() const;
    void set_gate_ul_frequency(uint32_t hz);
    uint32_t gate_ul_frequency() const;
    void set_gate_freq_range(FrequencyRangeCountry range);

    void set_heartbeat_enabled(bool enabled);
    void set_local_port_visible(bool visible);
    void set_rs485_visible(bool visible);

    SIM_Settings *sim1() const { return sim_1; }
    SIM_Settings *sim2() const { return sim_2; }
    QLineEdit *host_input() const { return host; }
    QLineEdit *port_input() const { return port; }
    QComboBox *used_sim_list() const { return used_sim; }
    QLineEdit *heartbeat_input() const { return heartbeat; }
    QCheckBox *heartbeat_default_box() const { return heartbeat_default; }
    QLineEdit *local_port_input() const { return local_port_edit; }
    QComboBox *rs485_list() const { return rs485; }
    LumoGateSettingsWgt *gate_group() const { return gate; }
    QCheckBox *client_mode_box() const { return client_mode; }

private:
    SIM_Settings *sim_1;
    SIM_Settings *sim_2;
    QLineEdit *host;
    QLineEdit *port;
    QComboBox *used_sim;
    QLabel *host_label;
    QLabel *port_label;
    QLabel *heartbeat_label;
    QLineEdit *heartbeat;
    QCheckBox *heartbeat_default;
    QLabel *local_port_label;
    QLineEdit *local_port_edit;
    QLabel *rs485_label;
    QComboBox *rs485;
    LumoGateSettingsWgt *gate;
    QCheckBox *client_mode;
};
