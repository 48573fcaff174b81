/*
 * Builds the form in the constructor and then moves values between its widgets and plain types.
 * get_settings() and set_settings() cover the SIM 1 texts, the server and the heartbeat, while SIM
 * 2, RS-485, the local port, the client mode and the relay have accessors of their own. Two check
 * boxes steer other inputs through signals: the heartbeat default empties and locks its field, and
 * the client mode unlocks host and port. Visibility is handled apart from the values, so a hidden
 * field still holds and returns what was put into it.
 */
#include "modem/km470_fields_wgt.h"

#include "common/lumo_gate_settings_wgt.h"
#include "modem/sim_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The child widgets are created with this form as parent, so Qt deletes them with it and the raw
// pointers need no clean-up. The states set here have to agree with the check boxes, whose
// handlers run only on a change: client mode starts unchecked, so host and port start disabled.
KM470FieldsWgt::KM470FieldsWgt(QWidget *parent)
    : BaseExternalWgt(parent),
      sim_1(new SIM_Settings(km470_sim_name(0), this)),
      sim_2(new SIM_Settings(km470_sim_name(1), this)),
      host(new QLineEdit(this)),
      port(new QLineEdit(this)),
      used_sim(new QComboBox(this)),
      host_label(new QLabel(tr("Адрес"), this)),
      port_label(new QLabel(tr("Порт"), this)),
      heartbeat_label(new QLabel(tr("Период отправки хартбита, минут: "), this)),
      heartbeat(new QLineEdit(this)),
      heartbeat_default(new QCheckBox(tr("По умолчанию"), this)),
      local_port_label(new QLabel(tr("Порт локального TCP сервера"), this)),
      local_port_edit(new QLineEdit(this)),
      rs485_label(new QLabel(tr("Скорость интерфейса RS485"), this)),
      rs485(new QComboBox(this)),
      gate(new LumoGateSettingsWgt(tr("Параметры ретрансляции Lumo"), tr("Скорость приема"),
                                   tr("Частота приема"), this)),
      client_mode(new QCheckBox(tr("Включить режим клиента"), this))
{
    sim_2->hide();
    host->setValidator(text_validator);
    host->setEnabled(false);
    port->setValidator(new QIntValidator(0, 65535, this));
    port->setMinimumWidth(300);
    port->setEnabled(false);
    // The item data is the SIM number as unsigned; set_used_sim() searches by it and
    // get_settings() reads it back.
    used_sim->addItem(km470_sim_name(0), 0u);
    used_sim->addItem(km470_sim_name(1), 1u);
    used_sim->setCurrentIndex(0);
    heartbeat->setValidator(new QIntValidator(1, 999, this));
    heartbeat->setMinimumWidth(300);
    local_port_edit->setValidator(new QIntValidator(0, 65535, this));
    // The position in this list is the index that rs485_speed() returns, 4 for 9600 and 9 for
    // 115200, so reordering the list would change the meaning of those indexes.
    const char *speeds[] = {"600", "1200", "2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"};
    for (int i = 0; i < 10; ++i)
        rs485->addItem(QString::fromLatin1(speeds[i]), i);
    rs485->setCurrentIndex(0);
    gate->setCheckable(false);

    auto *form = new QFormLayout;
    form->addRow(gate);
    form->addRow(host_label, host);
    form->addRow(port_label, port);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(local_port_label, local_port_edit);
    form->addRow(rs485_label, rs485);
    auto *heartbeat_pair = new QHBoxLayout;
    heartbeat_pair->addWidget(heartbeat);
    heartbeat_pair->addWidget(heartbeat_default);
    form->addRow(heartbeat_label, heartbeat_pair);
    auto *row = new QHBoxLayout;
    row->addLayout(form);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sim_1);
    layout->addWidget(sim_2);
    layout->addLayout(row);
    layout->addWidget(client_mode);

    // Checking the box discards the typed period. Unchecking brings back an empty field, which
    // get_settings() still reads as 0 until a number is entered.
    connect(heartbeat_default, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked) {
            heartbeat->setEnabled(false);
            heartbeat->clear();
        } else if (state == Qt::Unchecked) {
            heartbeat->setEnabled(true);
        }
    });
    // Switching the mode off blocks editing but keeps the texts, and get_settings() goes on
    // returning them.
    connect(client_mode, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::PartiallyChecked)
            return;
        host->setEnabled(state == Qt::Checked);
        port->setEnabled(state == Qt::Checked);
    });
}

void KM470FieldsWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    BaseExternalWgt::set_version_communication_soft(v);
    // Each bound names the last version without the feature: the local port and RS-485 rows need a
    // version above 1.64, SIM 2 and the relay one above 1.74.
    const bool from_1_65 = v.is_above(1, 64);
    const bool from_1_75 = v.is_above(1, 74);
    set_local_port_visible(from_1_65);
    set_rs485_visible(from_1_65);
    sim_2->setVisible(from_1_75);
    gate->setVisible(from_1_75);
}

ExternalModuleSettings KM470FieldsWgt::get_settings() const
{
    ExternalModuleSettings s;
    s.apn = sim_1->get_apn();
    s.login = sim_1->get_login();
    s.password = sim_1->get_password();
    s.host = host->text();
    s.port = port->text().isEmpty() ? 0 : uint16_t(port->text().toUInt());
    // With nothing selected, which set_used_sim() causes for an unknown number, SIM 0 is reported.
    s.used_sim = used_sim->currentIndex() < 0 ? 0 : int(used_sim->currentData().toUInt());
    s.auth_type = int(sim_1->get_auth_type());
    s.network_type = int(sim_1->get_network());
    // There are three outcomes: the default box or an empty field gives 0, a number such as 15
    // gives 15, and a typed 0 or unreadable text leaves the member as the struct creates it.
    if (heartbeat_default->isChecked() || heartbeat->text().isEmpty()) {
        s.heartbeat_period = 0;
    } else {
        bool ok = false;
        const uint minutes = heartbeat->text().toUInt(&ok, 10);
        if (ok && minutes != 0)
            s.heartbeat_period = uint16_t(minutes);
    }
    return s;
}

// An empty host and port 0 leave the form's own entries in place, whereas the SIM texts are
// overwritten even by empty ones. A period that is not set counts as 0 and selects the default.
// The used SIM, authorization and network type are not applied here and need their own setters.
void KM470FieldsWgt::set_settings(const ExternalModuleSettings &s)
{
    sim_1->set_apn(s.apn);
    sim_1->set_login(s.login);
    sim_1->set_password(s.password);
    if (!s.host.isEmpty())
        host->setText(s.host);
    if (s.port != 0)
        port->setText(QString::number(s.port));
    set_heartbeat_period(s.heartbeat_period.value_or(0));
}

void KM470FieldsWgt::set_network_type(int network) { sim_1->set_network(uint16_t(network)); }
void KM470FieldsWgt::set_network_type_sim2(int network) { sim_2->set_network(uint16_t(network)); }
void KM470FieldsWgt::set_auth_type(int auth) { sim_1->set_auth_type(uint16_t(auth)); }
void KM470FieldsWgt::set_auth_type_sim2(int auth) { sim_2->set_auth_type(uint16_t(auth)); }

void KM470FieldsWgt::set_used_sim(int sim)
{
    // findData() gives -1 for an unknown number, and that clears the selection instead of keeping
    // the old one.
    used_sim->setCurrentIndex(used_sim->findData(uint(sim)));
}

void KM470FieldsWgt::set_heartbeat_period(uint16_t minutes)
{
    // Checking the box is enough for zero, as its handler empties and locks the field.
    if (minutes == 0) {
        heartbeat_default->setChecked(true);
        return;
    }
    // The box has to be cleared as well as the text set: while it is checked, get_settings()
    // returns 0 whatever the field says.
    heartbeat_default->setChecked(false);
    heartbeat->setText(QString::number(minutes));
}

// Empties the typed texts except the heartbeat; list selections, check boxes and relay values stay
// as they are. Version 0.0 then goes through the same visibility rules as a real one.
void KM470FieldsWgt::clear_fields()
{
    sim_1->clear_texts();
    sim_2->clear_texts();
    host->clear();
    port->clear();
    local_port_edit->clear();
    set_version_communication_soft(Version_Communication_Soft{0, 0});
}

void KM470FieldsWgt::set_apn(const QString &text) { sim_1->set_apn(text); }
void KM470FieldsWgt::set_login(const QString &text) { sim_1->set_login(text); }
void KM470FieldsWgt::set_password(const QString &text) { sim_1->set_password(text); }
void KM470FieldsWgt::set_apn_sim2(const QString &text) { sim_2->set_apn(text); }
void KM470FieldsWgt::set_login_sim2(const QString &text) { sim_2->set_login(text); }
void KM470FieldsWgt::set_password_sim2(const QString &text) { sim_2->set_password(text); }

void KM470FieldsWgt::set_sim_settings(KM470_TCP_Requests request, const QString &apn, const QString &login,
                                      const QString &password, SIM_Authorization_Type auth,
                                      Mobile_Network_Types_for_4G_2G_Lumo network)
{
    SIM_Settings *sim = request == RequestSim1Settings ? sim_1 : request == RequestSim2Settings ? sim_2 : nullptr;
    if (!sim)
        return;
    sim->set_apn(apn);
    sim->set_login(login);
    sim->set_password(password);
    sim->set_auth_type(uint16_t(auth));
    sim->set_network(uint16_t(network));
}

ExternalModuleSettings KM470FieldsWgt::get_sim2_settings() const
{
    // Host, port, used SIM and heartbeat keep the struct's defaults. Handing this result to
    // set_settings() would write the SIM 2 texts into SIM 1.
    ExternalModuleSettings s;
    s.apn = sim_2->get_apn();
    s.login = sim_2->get_login();
    s.password = sim_2->get_password();
    s.auth_type = int(sim_2->get_auth_type());
    s.network_type = int(sim_2->get_network());
    return s;
}

// Unlike set_settings(), these two take an empty text too and can blank their field.
void KM470FieldsWgt::set_host(const QString &text) { host->setText(text); }
void KM470FieldsWgt::set_port(const QString &text) { port->setText(text); }

void KM470FieldsWgt::set_rs485_speed(int index)
{
    // An index outside 0 to 9 is not found and leaves the selected speed alone.
    const int at = rs485->findData(index);
    if (at >= 0)
        rs485->setCurrentIndex(at);
}

int KM470FieldsWgt::rs485_speed() const
{
    // No selection reads as 0, the same index as 600.
    return rs485->currentIndex() < 0 ? 0 : rs485->currentData().toInt();
}

void KM470FieldsWgt::set_local_port(uint16_t value) { local_port_edit->setText(QString::number(value)); }

unsigned KM470FieldsWgt::local_port() const
{
    // toUInt() yields 0 for an empty or unreadable text, so the caller cannot tell a missing port
    // from port 0.
    return local_port_edit->text().toUInt(nullptr, 10);
}

void KM470FieldsWgt::set_client_mode_off(int off)
{
    // A change of the box also runs its handler, so setting 0 unlocks host and port and setting 1
    // locks them.
    if (off == 0)
        client_mode->setChecked(true);
    else if (off == 1)
        client_mode->setChecked(false);
}

int KM470FieldsWgt::client_mode_off() const { return client_mode->isChecked() ? 0 : 1; }

void KM470FieldsWgt::set_gate_speed_index(int index)
{
    // The check comes first because value() gives 0 for an unknown index, which is also the code
    // listed for index 2.
    if (KM470_GATE_SPEED_CODES.contains(index))
        gate->set_rate(KM470_GATE_SPEED_CODES.value(index));
}

int KM470FieldsWgt::gate_speed_index() const
{
    // Searches the table backwards, from code to index: a rate of 0x180B gives 1. The listed codes
    // differ from one another, so the first match is the only one.
    const uint16_t code = gate->rate();
    for (auto it = KM470_GATE_SPEED_CODES.cbegin(); it != KM470_GATE_SPEED_CODES.cend(); ++it)
        if (it.value() == code)
            return it.key();
    return 255;
}

void KM470FieldsWgt::set_gate_ul_frequency(uint32_t hz) { gate->set_ul_frequency(hz); }
uint32_t KM470FieldsWgt::gate_ul_frequency() const { return gate->ul_frequency(); }
void KM470FieldsWgt::set_gate_freq_range(FrequencyRangeCountry range) { gate->set_freq_range(range); }

void KM470FieldsWgt::set_heartbeat_enabled(bool enabled)
{
    heartbeat_default->setEnabled(enabled);
    // The field opens only if the caller allows it and the default box is off; otherwise enabling
    // would unlock a field that the box keeps empty.
    heartbeat->setEnabled(enabled && !heartbeat_default->isChecked());
}

void KM470FieldsWgt::set_local_port_visible(bool visible)
{
    // The label is a widget of its own and has to be switched together with the input, or it would
    // stay behind alone.
    local_port_label->setVisible(visible);
    local_port_edit->setVisible(visible);
}

void KM470FieldsWgt::set_rs485_visible(bool visible)
{
    rs485_label->setVisible(visible);
    rs485->setVisible(visible);
}
