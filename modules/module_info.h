#pragma once

// State and choice names of the plug-in modules, and the two read-only panels under the
// module pages that show a module's connection data.

#include "modules/external_modules.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLineEdit;

// Each unit that includes this header keeps its own copy, built at start-up.
static const QMap<int, QString> MODULE_STATES_2G = {
    {0, QObject::tr("выполняется процедура включения")},
    {1, QObject::tr("выполняется сброс")},
    {2, QObject::tr("таймаут TCP соединения")},
    {3, QObject::tr("модуль отсутствует")},
    {4, QObject::tr("ошибка подключения к сети GSM")},
    {5, QObject::tr("проверка наличия модуля")},
    {6, QObject::tr("выполняется подключение к сети GSM")},
    {7, QObject::tr("GSM соединение установлено")},
    {8, QObject::tr("TCP соединение установлено")},
};

static const QMap<int, QString> MODULE_STATES_2G_NB_IOT = {
    {0, QObject::tr("выполняется процедура включения")},
    {1, QObject::tr("выполняется сброс")},
    {2, QObject::tr("таймаут соединения")},
    {3, QObject::tr("модуль отсутствует")},
    {4, QObject::tr("ошибка подключения к сети")},
    {5, QObject::tr("проверка наличия модуля")},
    {6, QObject::tr("выполняется подключение к сети")},
    {7, QObject::tr("TCP-сервер, ожидание подключения")},
    {8, QObject::tr("Lumo, подключение установлено")},
    {9, QObject::tr("TCP-сервер, соединение установлено")},
    {10, QObject::tr("TCP-клиент, соединение установлено")},
    {11, QObject::tr("проверка состояния модуля")},
    {12, QObject::tr("чтение СМС")},
};

// The maker's 2G/4G module shares the first seven states of the 2G/NB-IoT module.
static const QMap<int, QString> MODULE_STATES_2G4G = [] {
    QMap<int, QString> names;
    for (int code = 0; code <= 6; ++code)
        names.insert(code, MODULE_STATES_2G_NB_IOT.value(code));
    names.insert(7, QObject::tr("в работе"));
    names.insert(8, QObject::tr("проверка состояния модуля"));
    names.insert(9, QObject::tr("чтение СМС"));
    return names;
}();

static const QMap<int, QString> MODULE_STATES_ETHERNET = {
    {0, QObject::tr("модуль отключен")},
    {1, QObject::tr("перезагрузка модуля")},
    {2, QObject::tr("таймаут соединения")},
    {3, QObject::tr("модуль отсутствует")},
    {4, QObject::tr("ошибка подключения к сети")},
    {5, QObject::tr("проверка наличия модуля")},
    {6, QObject::tr("выполняется подключение к сети")},
    {7, QObject::tr("ожидание подключения")},
    {8, QObject::tr("Lumo, подключение установлено")},
    {9, QObject::tr("TCP-сервер, соединение установлено")},
    {10, QObject::tr("TCP-клиент, соединение установлено")},
    {11, QObject::tr("проверка состояния модуля")},
    {12, QObject::tr("проверка TCP-соединения")},
};

// The Wi-Fi module has no TCP check state.
static const QMap<int, QString> MODULE_STATES_WIFI = [] {
    QMap<int, QString> names = MODULE_STATES_ETHERNET;
    names.remove(12);
    return names;
}();

static const QMap<int, QString> NETWORK_NAMES_NB_IOT = {
    {0, QObject::tr("AUTO")},
    {8, QObject::tr("GSM")},
    {16, QObject::tr("NB_IoT")},
};

// Access-technology codes as a 3GPP modem reports them.
static const QMap<uint8_t, QString> NETWORK_NAMES_4G = {
    {0, QObject::tr("GSM")},
    {1, QObject::tr("GSM compact")},
    {3, QObject::tr("GSM EGPRS")},
    {7, QObject::tr("LTE-M")},
    {9, QObject::tr("NB-IoT")},
};

static const QMap<int, QString> SIM_NAMES = {
    {0, QObject::tr("SIM 1")},
    {1, QObject::tr("SIM 2")},
};

static const QMap<int, QString> AUTH_TYPE_NAMES = {
    {0, QObject::tr("PAP")},
    {1, QObject::tr("CHAP")},
    {2, QObject::tr("NONE")},
};

static const QMap<int, QString> HOST_TYPE_NAMES = {
    {0, QObject::tr("Сервер")},
    {1, QObject::tr("Клиент")},
};

// The state name of a module kind's state code; empty for a code the kind does not have and
// for the kinds without states (none and RS-485).
QString module_state_name(int module_kind, uint8_t code);

// Connection data of a cellular module: each row is its caption followed by the value, in a
// read-only line that can be selected and copied.
class MobileOperatorInfo : public QWidget
{
    Q_OBJECT

public:
    explicit MobileOperatorInfo(QWidget *parent = nullptr);

    void set_connection_status(const QString &text);
    void set_ip(const QString &text);
    void set_iccid(const QString &text);
    void set_phone_number(const QString &text);
    void set_rssi(const QString &text);
    void set_imei(const QString &text);
    void set_current_network(const QString &text);
    void set_operator(const QString &text);

    void set_only_status_visible(bool only_status);
    void set_phone_visible(bool visible);
    void clear_all();

    enum Row { STATUS, IP, ICCID, PHONE, RSSI, IMEI, NETWORK, OPERATOR, ROW_COUNT };
    QLineEdit *row(Row r) const { return rows[r]; }

protected:
    void init_ui();

private:
    void set_row(Row r, const QString &text);
    QString caption(Row r) const;

    QLineEdit *rows[ROW_COUNT] = {};
};

// Connection data of an Ethernet or Wi-Fi module.
class EthernetModuleInfo : public QWidget
{
    Q_OBJECT

public:
    explicit EthernetModuleInfo(QWidget *parent = nullptr);

    QLineEdit *status_row() const { return status; }
    QLineEdit *ip_row() const { return ip; }
    QLineEdit *gateway_row() const { return gateway; }
    QLineEdit *mask_row() const { return mask; }

public slots:
    void set_connection_status(const QString &text);
    void set_ip(const QString &text);
    void set_gateway(const QString &text);
    void set_mask(const QString &text);
    void clear_all();

private:
    QLineEdit *status = nullptr;
    QLineEdit *ip = nullptr;
    QLineEdit *gateway = nullptr;
    QLineEdit *mask = nullptr;
};

// A read-only, frameless line on the window colour: reads like a label, copies like text.
QLineEdit *make_info_row(QWidget *parent);
