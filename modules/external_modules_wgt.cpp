/*
 * Drives the settings page of the plug-in communication module: a combo box picks the kind, a
 * stack shows the page for it, and an info panel below shows the module's state. Single values
 * from a read go to every page, while queries are answered by the page on show. Settings texts are
 * split into items and put on the page they belong to; state texts are parsed into the info
 * panels. The write button is on only while writing is allowed and the shown page holds its
 * values, which is checked again after values are forwarded or an input changes.
 */
#include "modules/external_modules_wgt.h"

#include "common/address.h"
#include "common/page_title.h"
#include "common/prompt.h"
#include "modules/cellular_module_pages.h"
#include "modules/log.h"
#include "modules/module_2g_nb_iot_wgt.h"
#include "modules/module_4g_2g_wgt.h"
#include "modules/module_ethernet_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "modules/module_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The keys are the numbers used in the combo box data and in the list of supported kinds. QMap
// iterates in ascending key order, so the full list starts with MODULE_NONE at index 0.
const QMap<int, QString> EXTERNAL_MODULE_NAMES = {
    {MODULE_NONE, QObject::tr("Отсутствует")},
    {MODULE_RS485, QObject::tr("RS485")},
    {MODULE_2G, QObject::tr("2G")},
    {MODULE_2G_LUMO, QObject::tr("2G_Lumo")},
    {MODULE_NB_IOT_LUMO, QObject::tr("NB_IoT_Lumo")},
    {MODULE_4G_2G, QObject::tr("4G/2G")},
    {MODULE_4G_2G_LUMO, QObject::tr("4G/2G_Lumo")},
    {MODULE_2G_NB_IOT, QObject::tr("2G_NB_IoT")},
    {MODULE_ETHERNET, QObject::tr("Ethernet")},
    {MODULE_WIFI, QObject::tr("Wi-Fi")},
    {MODULE_TALMIR_KEV_2G4G, QObject::tr("ТАЛМИР КЭВ 2G/4G")},
};

// The map is made before a translation is installed: its names are translated where shown.
static QString shown_module_name(const QString &name)
{
    return QCoreApplication::translate("QObject", name.toUtf8().constData());
}

ResizableStackedWidget::ResizableStackedWidget(QWidget *parent) : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, &ResizableStackedWidget::fit_to_current_page);
}

void ResizableStackedWidget::add_page(QWidget *widget)
{
    // A stacked widget normally asks for room for its largest page. Ignored takes a page out of
    // that reckoning until fit_to_current_page gives the shown one its size back.
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    addWidget(widget);
}

void ResizableStackedWidget::fit_to_current_page(int index)
{
    // Every page is reset first, as the one shown before still has the Preferred policy and would
    // keep the stack at its size.
    for (int i = 0; i < count(); ++i)
        widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QWidget *current = widget(index);
    // An emptied stack reports index -1, for which widget() gives null.
    if (!current)
        return;
    current->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    current->adjustSize();
    adjustSize();
}

ExternalModulesWgt::ExternalModulesWgt(QWidget *parent) : QWidget(parent)
{
    title = make_page_title(tr("Настройки модуля/модема связи"), this);
    operator_info = new MobileOperatorInfo(this);
    ethernet_info = new EthernetModuleInfo(this);

    page_2g = new ExternalModule2GWgt(this);
    page_4g_2g = new ExternalModule4G_2GWgt(this);
    page_4g_2g_lumo = new ExternalModule4G_2G_LumoWgt(this);
    page_2g_lumo = new ExternalModule2G_LumoWgt(this);
    page_nb_iot_lumo = new ExternalModule_NB_IoT_LumoWgt(this);
    page_2g_nb_iot = new ExternalModule2G_NB_IoTWgt(this);
    page_ethernet = new ExternalModuleEthernetWgt(this);
    page_wifi = new ExternalModuleWiFiWgt(this);
    page_2g4g = new ExternalModuleTalmir2G4GWgt(this);
    QWidget *pages[] = {page_2g,        page_4g_2g,    page_4g_2g_lumo, page_2g_lumo, page_nb_iot_lumo,
                        page_2g_nb_iot, page_ethernet, page_wifi,       page_2g4g};
    for (QWidget *p : pages)
        p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    page_stack = new ResizableStackedWidget(this);
    // The first blank page, index 0, is shown for kinds without settings. The blank pages are
    // plain QWidgets, so for_each_page skips them and current_page gives null for them.
    page_stack->add_page(new QWidget(page_stack));
    page_stack->add_page(new QWidget(page_stack));
    for (QWidget *p : pages)
        page_stack->add_page(p);
    page_stack->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    info_stack = new QStackedWidget(this);
    info_stack->addWidget(operator_info);
    info_stack->addWidget(ethernet_info);
    info_stack->setCurrentWidget(operator_info);

    module_combo = new QComboBox(this);
    module_combo->setObjectName(QStringLiteral("module_kind"));
    fill_all_kinds();
    // Slots run in the order they were connected: the page is switched first, so that
    // update_write_button then asks the new page whether it holds its values.
    connect(module_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModulesWgt::show_wgt_from_stack);
    connect(module_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModulesWgt::update_write_button);
    module_combo->setFixedWidth(250);
    // Filling the list has already made index 0 current while signals were blocked, so this emits
    // nothing. That matters because update_write_button uses write_button, which is created only
    // below.
    module_combo->setCurrentIndex(0);

    write_button = new QPushButton(tr("Записать"), this);
    write_button->setObjectName(QStringLiteral("btn_write"));
    connect(write_button, &QPushButton::clicked, this, &ExternalModulesWgt::btnWriteClicked);
    read_button = new QPushButton(tr("Считать"), this);
    read_button->setObjectName(QStringLiteral("btn_read"));
    connect(read_button, &QPushButton::clicked, this, &ExternalModulesWgt::sgn_read_2g_settings);

    auto *row = new QHBoxLayout;
    row->addWidget(module_combo);
    row->addWidget(read_button);
    row->addWidget(write_button);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(row);
    layout->addWidget(page_stack);
    layout->addWidget(info_stack);
    layout->addStretch(1);

    // Comes last because it needs the pages in the stack and the write button in place: the
    // callback may touch both.
    for_each_page(
        [this](BaseExternalWgt *page) { watch_page_inputs(page, this, [this] { update_write_button(); }); });
}

void ExternalModulesWgt::fill_all_kinds()
{
    // Without the blocker, clearing the list and adding its first item would each run the page
    // switch in the middle of the refill. Callers that need another index than 0 set it
    // afterwards.
    const QSignalBlocker quiet(module_combo);
    module_combo->clear();
    for (auto it = EXTERNAL_MODULE_NAMES.cbegin(); it != EXTERNAL_MODULE_NAMES.cend(); ++it)
        module_combo->addItem(shown_module_name(it.value()), it.key());
}

template <typename F> void ExternalModulesWgt::for_each_page(F f) const
{
    for (int i = 0; i < page_stack->count(); ++i)
        if (auto *page = qobject_cast<BaseExternalWgt *>(page_stack->widget(i)))
            f(page);
}

// A read value need not change a text (an empty one read into an empty input), so the
// button is brought up to date here as well as on every change of an input.
template <typename F> void ExternalModulesWgt::forward(F f)
{
    for_each_page(f);
    update_write_button();
}

BaseExternalWgt *ExternalModulesWgt::current_page() const
{
    return qobject_cast<BaseExternalWgt *>(page_stack->currentWidget());
}

// Selection.

int ExternalModulesWgt::current_module_type() const
{
    // With no item chosen the data is invalid and converts to 0, so "nothing chosen" reads as
    // MODULE_NONE here. holds_values checks the index itself to tell the two apart.
    return module_combo->currentData().toInt();
}

bool ExternalModulesWgt::is_known_module(int module) const
{
    // Known means offered in the list now, not named in EXTERNAL_MODULE_NAMES: after
    // set_supported_modules a kind with a name may still be unknown here.
    return module_combo->findData(module) >= 0;
}

BaseExternalWgt *ExternalModulesWgt::page_for_module(int module) const
{
    // Stays null when no page reports the kind; callers then show the blank page or leave the
    // stack alone.
    BaseExternalWgt *found = nullptr;
    for_each_page([&](BaseExternalWgt *page) {
        if (!found && page->module_type() == module)
            found = page;
    });
    return found;
}

void ExternalModulesWgt::show_wgt_from_stack(int)
{
    // Index -1, as after clearing the list, leaves the earlier page on show. Code that drops the
    // choice has to switch the stack itself, as clear_read_values does.
    if (module_combo->currentIndex() < 0
        || !EXTERNAL_MODULE_NAMES.contains(module_combo->currentData().toInt()))
        return;
    const int v = module_combo->currentData().toInt();
    const bool lan = v == MODULE_ETHERNET || v == MODULE_WIFI;
    if (BaseExternalWgt *page = page_for_module(v)) {
        page_stack->setCurrentIndex(page_stack->indexOf(page));
        // Holds for kinds 6 and up: MODULE_4G_2G_LUMO runs it, MODULE_4G_2G (5) does not.
        if (v >= MODULE_4G_2G_LUMO)
            page->update_mode_widgets();
    } else {
        page_stack->setCurrentIndex(0);
    }
    operator_info->set_only_status_visible(lan);
    info_stack->setCurrentWidget(lan ? static_cast<QWidget *>(ethernet_info) : operator_info);
}

void ExternalModulesWgt::select_module(int module)
{
    // A kind that is not offered changes nothing, reported_module_type included.
    if (!is_known_module(module))
        return;
    // Kept apart from the combo box, which the user can change later: show_module_state names
    // state codes by the kind reported here.
    reported_module_type = module;
    const auto name = EXTERNAL_MODULE_NAMES.constFind(module);
    if (name != EXTERNAL_MODULE_NAMES.cend()) {
        // Emits only if the index really changes. When the kind was already chosen no slot runs,
        // which is why the page and the write button are brought up to date again below.
        module_combo->setCurrentIndex(module_combo->findData(module));
        operator_info->set_only_status_visible(module == MODULE_ETHERNET);
        operator_info->set_phone_visible(module != MODULE_TALMIR_KEV_2G4G);
    } else {
        prompt().critical(nullptr, QStringLiteral("Error"),
                          tr("Неизвестный тип модуля: ") + QString::number(module) + tr(". Ошибка: ")
                              + tr("нет имени для этого типа"));
        module = MODULE_NONE;
    }
    if (BaseExternalWgt *page = page_for_module(module))
        page_stack->setCurrentWidget(page);
    update_write_button();
}

// The kind itself comes with the module's settings: a list read before them leaves none chosen.
void ExternalModulesWgt::set_supported_modules(const QByteArray &types)
{
    // Has to be noted before clear(), which drops the choice.
    const bool chosen = module_combo->currentIndex() >= 0;
    module_combo->clear();
    module_combo->addItem(shown_module_name(EXTERNAL_MODULE_NAMES.value(MODULE_NONE)), int(MODULE_NONE));
    for (const char byte : types) {
        // The byte is taken as signed: 0x0A gives 10, MODULE_TALMIR_KEV_2G4G, while 0xFF gives -1,
        // has no name and is logged as 255.
        const int value = int8_t(byte);
        const auto name = EXTERNAL_MODULE_NAMES.constFind(value);
        if (name != EXTERNAL_MODULE_NAMES.cend())
            module_combo->addItem(shown_module_name(name.value()), value);
        else
            qCDebug(lc_modules) << "Unknown module type:" << unsigned(uint8_t(byte));
    }
    // Adding the first item to an empty combo box selects it, so "none chosen" has to be restored
    // by hand. If a kind was chosen before, the choice is now MODULE_NONE until select_module sets
    // it.
    if (!chosen)
        module_combo->setCurrentIndex(-1);
}

void ExternalModulesWgt::btnWriteClicked()
{
    // Carries only the kind; the values to write are available through get_module_settings and the
    // gate queries.
    emit sgn_write_external_module_settings(EXTERNAL_MODULES(module_combo->currentData().toUInt()));
}

// Forwarding.

void ExternalModulesWgt::set_module_settings(const ExternalModuleSettings &s)
{
    forward([&](BaseExternalWgt *p) { p->set_settings(s); });
}

void ExternalModulesWgt::set_module_settings_nb_iot(const ExternalModuleSettings &s)
{
    forward([&](BaseExternalWgt *p) { p->set_settings_nb_iot(s); });
}

void ExternalModulesWgt::set_used_sim(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_used_sim(value); });
}

void ExternalModulesWgt::set_antenna_type(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_antenna_type(value); });
}

void ExternalModulesWgt::set_auth_type(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_auth_type(value); });
}

void ExternalModulesWgt::set_connection_type(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_connection_type(value); });
}

void ExternalModulesWgt::set_nb_iot_network_type(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_nb_iot_network_type(value); });
}

void ExternalModulesWgt::set_network_type(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_network_type(value); });
}

void ExternalModulesWgt::set_exchange_mode(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_exchange_mode(value); });
}

void ExternalModulesWgt::set_ethernet_exchange_mode(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_ethernet_exchange_mode(value); });
}

void ExternalModulesWgt::set_wifi_exchange_mode(int value)
{
    forward([&](BaseExternalWgt *p) { p->set_wifi_exchange_mode(value); });
}

void ExternalModulesWgt::set_gate_speed(uint8_t speed)
{
    forward([&](BaseExternalWgt *p) { p->set_gate_speed(speed); });
}

void ExternalModulesWgt::set_gate_frequency(uint32_t hz)
{
    forward([&](BaseExternalWgt *p) { p->set_gate_frequency(hz); });
}

void ExternalModulesWgt::set_version_communication_soft(Version_Communication_Soft v)
{
    // Also picks the format in set_wifi_settings, so the version has to be known before a Wi-Fi
    // text is handed over.
    version = v;
    for_each_page([&](BaseExternalWgt *p) { p->set_version_communication_soft(v); });
    update_write_button();
}

void ExternalModulesWgt::set_freq_range_hw_type(FrequencyRangeCountry range)
{
    // Only these pages are told the frequency range; the others are left out instead of relying on
    // the empty base method.
    BaseExternalWgt *relay_pages[] = {page_4g_2g_lumo, page_2g_nb_iot, page_ethernet, page_wifi, page_2g4g};
    for (BaseExternalWgt *p : relay_pages)
        p->set_freq_range(range);
}

void ExternalModulesWgt::set_widgets_enabled(bool enabled)
{
    module_combo->setEnabled(enabled);
    // Each page may still keep single inputs off, such as a SIM choice that its version does not
    // have.
    for_each_page([&](BaseExternalWgt *p) { p->set_widgets_enabled(enabled); });
}

void ExternalModulesWgt::set_read_button_enabled(bool enabled)
{
    read_button->setEnabled(enabled);
}

void ExternalModulesWgt::set_write_button_enabled(bool enabled)
{
    // Remembered and not just applied: if writing is allowed while a value is still missing, the
    // button comes on by itself once the value is read or entered.
    write_allowed = enabled;
    update_write_button();
}

void ExternalModulesWgt::update_write_button()
{
    write_button->setEnabled(write_allowed && holds_values());
}

bool ExternalModulesWgt::holds_values() const
{
    const BaseExternalWgt *page = current_page();
    // A kind without a page has no values to wait for, so choosing it is enough; with no kind
    // chosen nothing can be written.
    return module_combo->currentIndex() >= 0 && (page == nullptr || page->holds_values());
}

bool ExternalModulesWgt::read_button_enabled() const
{
    // Tells the button's own state even while a parent of this widget is disabled, when
    // isEnabled() would say false.
    return read_button->isEnabledTo(this);
}

bool ExternalModulesWgt::write_button_enabled() const
{
    return write_button->isEnabledTo(this);
}

void ExternalModulesWgt::clear_all()
{
    // Lighter than clear_read_values: the list of kinds, the choice and the page on show stay as
    // they are.
    for_each_page([](BaseExternalWgt *p) { p->clear_fields(); });
    operator_info->clear_all();
}

void ExternalModulesWgt::clear_operator_info()
{
    operator_info->clear_all();
}

void ExternalModulesWgt::clear_read_values()
{
    // Forgets the earlier meter's kind, so that a state code arriving before the new kind is not
    // named after the old one.
    reported_module_type = MODULE_NONE;
    // The earlier meter may have narrowed the list; the full one returns until
    // set_supported_modules is called again.
    fill_all_kinds();
    module_combo->setCurrentIndex(-1);
    // The change to index -1 leaves the page switch without effect, so the blank page is shown
    // explicitly.
    page_stack->setCurrentIndex(0);
    for_each_page([](BaseExternalWgt *p) { p->clear_read_values(); });
    operator_info->clear_all();
    operator_info->set_only_status_visible(false);
    operator_info->set_phone_visible(true);
    ethernet_info->clear_all();
    info_stack->setCurrentWidget(operator_info);
    update_write_button();
}

// Queries.

ExternalModuleSettings ExternalModulesWgt::get_module_settings() const
{
    const BaseExternalWgt *page = current_page();
    // With a blank page on show the record holds its defaults, such as used_sim 2 and port 0.
    return page ? page->get_settings() : ExternalModuleSettings();
}

int ExternalModulesWgt::gate_speed() const
{
    const BaseExternalWgt *page = current_page();
    // 0 means either that no module page is shown or that the page keeps the base's answer.
    return page ? int(page->gate_speed()) : 0;
}

int ExternalModulesWgt::gate_frequency() const
{
    const BaseExternalWgt *page = current_page();
    return page ? int(page->gate_frequency()) : 0;
}

bool ExternalModulesWgt::is_gate_enabled() const
{
    const BaseExternalWgt *page = current_page();
    return page && page->is_gate_enabled();
}

void ExternalModulesWgt::update_gate_checked()
{
    if (BaseExternalWgt *page = current_page())
        page->update_gate_checked();
}

void ExternalModulesWgt::set_dhcp(bool on)
{
    const int module = current_module_type();
    QWidget *current = page_stack->currentWidget();
    // The chosen kind and the page on show must agree before the cast. The Wi-Fi page can be cast
    // as well, since it derives from the Ethernet page.
    if ((module == MODULE_ETHERNET && current == page_ethernet) || (module == MODULE_WIFI && current == page_wifi))
        static_cast<ExternalModuleEthernetWgt *>(current)->set_dhcp(on);
    update_write_button();
}

void ExternalModulesWgt::set_module_firmware_version(const QString &text)
{
    // Goes to its page whichever kind is chosen, so the text is there when that page is shown
    // later.
    page_2g4g->set_firmware_version(text);
}

// Settings texts. The settings page hands the text over before the option word that carries
// the exchange mode and the Wi-Fi DHCP flag, so nothing here may depend on what the page
// held before this read: the addresses and the local port are always taken, and the option
// word that follows decides what stays shown.

void ExternalModulesWgt::fill_lan_addresses(ExternalModuleEthernetWgt *page, const QStringList &items)
{
    // The addresses come as hex numbers here and are turned into readable text before they reach
    // the inputs.
    with_key_item(items, KEY_MASK, [&](const QString &v) { page->set_mask(hex_ip_text(v)); });
    with_key_item(items, KEY_GATEWAY, [&](const QString &v) { page->set_gateway(hex_ip_text(v)); });
    with_key_item(items, KEY_LOCAL_IP,
                  [&](const QString &v) { page->set_local_ip(hex_ip_text(v)); });
}

namespace {

void fill_server_and_ports(ExternalModuleEthernetWgt *page, const QStringList &items)
{
    with_key_item(items, KEY_SERVER_ADDRESS, [&](const QString &v) {
        page->set_server_address(v.contains(QLatin1Char('.')) ? v : hex_ip_text(v));
    });
    // The ports are hex too and go through hex_port, unlike the decimal DHCP and connection status
    // items.
    with_key_item(items, KEY_LOCAL_PORT, [&](const QString &v) { page->set_saved_local_port(hex_port(v)); });
    with_key_item(items, KEY_HEARTBEAT,
                  [&](const QString &v) { page->set_heartbeat_period(heartbeat_minutes(v)); });
    with_key_item(items, KEY_SERVER_PORT, [&](const QString &v) { page->set_server_port(hex_port(v)); });
}

} // namespace

void ExternalModulesWgt::set_ethernet_settings(const QString &text)
{
    qCDebug(lc_modules).noquote() << "Ethernet module settings:" << text;
    const QStringList items = text.split(QLatin1Char(';'));
    // Emptied first, so that an item absent from this text does not leave an earlier meter's value
    // behind.
    page_ethernet->clear_fields();
    const auto dhcp = find_key_item(items, KEY_DHCP);
    // Set before the addresses, because the condition below asks the page itself whether DHCP is
    // on.
    if (dhcp)
        page_ethernet->set_dhcp(decimal_or_zero(*dhcp) != 0);
    // The text's own DHCP item decides; without one the option word does.
    if (!dhcp || !page_ethernet->dhcp_checked())
        fill_lan_addresses(page_ethernet, items);
    fill_server_and_ports(page_ethernet, items);
    operator_info->clear_all();
    // Only 1 counts as connected, and a text that is no number is shown as not connected. Without
    // the item the status stays as it was.
    if (const auto v = find_key_item(items, KEY_CONNECTION_STATUS))
        ethernet_info->set_connection_status(decimal_or_zero(*v) == 1 ? tr("Соединение установлено")
                                                                      : tr("Соединение не установлено"));
    update_write_button();
}

void ExternalModulesWgt::set_wifi_settings(const QString &text)
{
    // From 7.4 on the text is a list of values by position, before that a list of items with keys:
    // 7.3 goes to the keyed parser.
    if (version.is_at_least(7, 4))
        set_wifi_settings_v74(text);
    else
        set_wifi_settings_v73(text);
    update_write_button();
}

void ExternalModulesWgt::set_wifi_settings_v73(const QString &text)
{
    QStringList items = text.split(QLatin1Char(';'));
    // A copy for the log, in which the password item is cut right after its key. The page is
    // filled from items, which stays whole.
    QStringList shown = items;
    for (QString &item : shown) {
        const int at = item.indexOf(module_key(KEY_WIFI_PASSWORD));
        if (at >= 0)
            item.truncate(at + module_key(KEY_WIFI_PASSWORD).size());
    }
    qCDebug(lc_modules).noquote() << "Wi-fi module settings:" << shown.join(QLatin1Char(';'));
    page_wifi->clear_fields();
    fill_lan_addresses(page_wifi, items);
    fill_server_and_ports(page_wifi, items);
    with_key_item(items, KEY_SSID, [&](const QString &v) { page_wifi->set_ssid(v); });
    with_key_item(items, KEY_WIFI_PASSWORD,
                  [&](const QString &v) { page_wifi->set_wifi_password(v); });
}

void ExternalModulesWgt::set_wifi_settings_v74(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'));
    QStringList shown = items;
    // Position 4 is the password; it is blanked in the copy for the log only.
    if (shown.size() > 4)
        shown[4].clear();
    qCDebug(lc_modules).noquote() << "Wi-fi module settings:" << shown.join(QLatin1Char(';'));
    page_wifi->clear_fields();
    // The page is already cleared, so a text with fewer than nine values leaves it empty and not
    // half filled. Further values are ignored.
    if (items.size() < 9)
        return;
    const auto address = [&](int i) { return ipv4_to_string(uint32_t(hex_or_zero(items[i]) & 0xFFFFFFFFu)); };
    // Only the low 16 bits are kept: "1F90" gives 8080, while "12345" gives 0x2345, that is 9029.
    const auto low16 = [&](int i) { return uint16_t(hex_or_zero(items[i]) & 0xFFFF); };
    // The order is fixed: local address, gateway, mask, SSID, password, server address, server
    // port, local port, heartbeat. The three addresses and the last three numbers are hex, the
    // rest is plain text.
    page_wifi->set_local_ip(address(0));
    page_wifi->set_gateway(address(1));
    page_wifi->set_mask(address(2));
    page_wifi->set_ssid(items[3]);
    page_wifi->set_wifi_password(items[4]);
    page_wifi->set_server_address(items[5]);
    page_wifi->set_server_port(low16(6));
    page_wifi->set_saved_local_port(low16(7));
    page_wifi->set_heartbeat_period(low16(8));
}

void ExternalModulesWgt::set_2g4g_module_settings(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    // A short text is dropped before anything is changed, so the page keeps what it held.
    if (items.size() < 8)
        return;
    const auto number = [&](int i) { return decimal_or_zero(items[i]); };
    ExternalModuleSettings s;
    // Numbers are decimal here, unlike in the Wi-Fi text, and cut to the field's width: 65616
    // would give port 80.
    s.local_port = uint16_t(number(0) & 0xFFFF);
    s.apn = items[1];
    s.login = items[2];
    s.password = items[3];
    s.host = items[4];
    s.port = uint16_t(number(5) & 0xFFFF);
    s.heartbeat_period = uint16_t(number(6) & 0xFFFF);
    s.lumo_mode = uint8_t(number(7) & 0xFF);
    // Goes to this one page and not through forward, as the other pages must not take over its
    // link values.
    page_2g4g->set_settings(s);
    update_write_button();
}

// State texts.

void ExternalModulesWgt::set_module_state(uint8_t code, const QString &text)
{
    // Both panels are emptied before the code is shown, since show_module_state writes its status
    // into one of them.
    operator_info->clear_all();
    ethernet_info->clear_all();
    show_module_state(code);
    qCDebug(lc_modules).noquote() << "External module state data:" << text;
    if (text.isEmpty())
        return;
    // The layout of the text follows the kind chosen in the combo box, whereas the code above was
    // named by the reported kind. With nothing chosen the default branch parses it.
    switch (current_module_type()) {
    case MODULE_ETHERNET: parse_ethernet_state(text); break;
    case MODULE_WIFI: parse_wifi_state(text); break;
    case MODULE_TALMIR_KEV_2G4G: parse_2g4g_state(text); break;
    default: parse_at_state(text); break;
    }
}

void ExternalModulesWgt::show_module_state(uint8_t code)
{
    const int kind = reported_module_type;
    // These kinds have no state to name, so the status is blank whatever the code is.
    if (kind == MODULE_NONE || kind == MODULE_RS485) {
        operator_info->set_connection_status(QString());
        return;
    }
    const QString name = module_state_name(kind, code);
    if (kind == MODULE_ETHERNET || kind == MODULE_WIFI)
        ethernet_info->set_connection_status(name);
    else
        operator_info->set_connection_status(name);
}

namespace {

QString first_line_with(const QStringList &lines, const QString &prefix)
{
    for (const QString &line : lines)
        if (line.contains(prefix))
            return line;
    return QString();
}

// The field without its first and last character (the quotes around it).
QString unquoted(const QString &field)
{
    // The outer characters are dropped without a check that they are quotes; a field shorter than
    // two characters gives an empty string.
    return field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
}

} // namespace

void ExternalModulesWgt::parse_at_state(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString ipaddr = QStringLiteral("+IPADDR: ");
    const QString cnact = QStringLiteral("+CNACT: ");
    const QString no_data = tr("нет данных");

    // The address is looked for in three places in turn: a +IPADDR line, the third field of a
    // +CNACT line, then a bare address as the first line.
    const QString ip_line = first_line_with(lines, ipaddr);
    if (!ip_line.isEmpty()) {
        // remove() changes the string in place, so it works on a copy of the constant line.
        operator_info->set_ip(QString(ip_line).remove(ipaddr));
    } else {
        const QString cnact_line = first_line_with(lines, cnact);
        if (!cnact_line.isEmpty()) {
            const QStringList fields = cnact_line.split(QLatin1Char(','));
            if (fields.size() > 2)
                operator_info->set_ip(unquoted(fields[2]));
        } else if (is_valid_ipv4(lines.first())) {
            // split() returns at least one element even for an empty text, so first() is valid.
            operator_info->set_ip(lines.first());
        }
    }

    if (lines.size() >= 3) {
        operator_info->set_iccid(
            QString(lines[1]).remove(QStringLiteral("+ICCID: ")).remove(QStringLiteral("+CCID: ")));
        const QStringList phone = lines[2].split(QLatin1Char(','));
        operator_info->set_phone_number(phone.size() > 1 ? unquoted(phone[1]) : no_data);
        if (lines.size() >= 4) {
            // Only the number before the comma is used: "+CSQ: 17,0" gives 17.
            const QStringList csq = QString(lines[3]).remove(QStringLiteral("+CSQ: ")).split(QLatin1Char(','));
            operator_info->set_rssi(signal_level_text(int16_t(decimal_or_zero(csq.first()))));
        } else {
            operator_info->set_rssi(tr("Неизвестно"));
        }
    }

    const QString simei = QStringLiteral("+SIMEI: ");
    // Unlike the lines above, the IMEI and operator lines are found by their prefix, wherever they
    // stand.
    const QString imei_line = first_line_with(lines, simei);
    operator_info->set_imei(imei_line.isEmpty() ? no_data : QString(imei_line).remove(simei));

    const QStringList cops = first_line_with(lines, QStringLiteral("+COPS: ")).split(QLatin1Char(','));
    // A missing line splits into one empty field and ends in the else branch. For +COPS:
    // 0,0,"Name",7 the operator is shown as NAME and 7 is looked up as the network type.
    if (cops.size() >= 4) {
        operator_info->set_current_network(NETWORK_NAMES_4G.value(uint8_t(decimal_or_zero(cops[3]) & 0xFF)));
        operator_info->set_operator(QString(cops[2]).remove(QLatin1Char('"')).toUpper());
    } else {
        operator_info->set_current_network(tr("неизвестно"));
        operator_info->set_operator(no_data);
    }
}

void ExternalModulesWgt::parse_2g4g_state(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    // Index 8 is the last one used. A shorter text leaves the panel as set_module_state prepared
    // it, with the status only.
    if (items.size() < 9)
        return;
    operator_info->set_ip(items[6]);
    operator_info->set_iccid(items[8]);
    operator_info->set_phone_number(tr("нет данных"));
    operator_info->set_rssi(items[5]);
    operator_info->set_imei(items[7]);
    operator_info->set_current_network(NETWORK_NAMES_4G.value(uint8_t(decimal_or_zero(items[3]) & 0xFF)));
    operator_info->set_operator(items[4]);
}

void ExternalModulesWgt::parse_wifi_state(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'));
    // The values are shown as they come, without the hex conversion that the Ethernet state needs.
    with_key_item(items, KEY_MASK, [&](const QString &v) { ethernet_info->set_mask(v); });
    with_key_item(items, KEY_GATEWAY, [&](const QString &v) { ethernet_info->set_gateway(v); });
    with_key_item(items, KEY_LOCAL_IP, [&](const QString &v) { ethernet_info->set_ip(v); });
}

void ExternalModulesWgt::parse_ethernet_state(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'));
    if (const auto flags = find_key_item(items, KEY_FLAGS)) {
        const QByteArray bytes = hex_value_bytes(*flags);
        // The first byte is the highest: 00 00 00 01 gives 1, with bit 0 set. Fewer than four
        // bytes leave the word 0, which is then handled like a cleared bit 0.
        uint32_t word = 0;
        if (bytes.size() >= 4)
            word = uint32_t(uint8_t(bytes[0])) << 24 | uint32_t(uint8_t(bytes[1])) << 16
                   | uint32_t(uint8_t(bytes[2])) << 8 | uint32_t(uint8_t(bytes[3]));
        // Bit 0 clear means no module, so this status replaces the one made from the code and the
        // address items are not read. Without a flags item the check is skipped and the addresses
        // are shown.
        if (!(word & 1)) {
            ethernet_info->set_connection_status(tr("Модуль отсутствует"));
            ethernet_info->set_ip(QString());
            ethernet_info->set_gateway(QString());
            ethernet_info->set_mask(QString());
            return;
        }
    }
    with_key_item(items, KEY_LOCAL_IP,
                  [&](const QString &v) { ethernet_info->set_ip(hex_ip_text(v)); });
    with_key_item(items, KEY_MASK,
                  [&](const QString &v) { ethernet_info->set_mask(hex_ip_text(v)); });
    with_key_item(items, KEY_GATEWAY,
                  [&](const QString &v) { ethernet_info->set_gateway(hex_ip_text(v)); });
}
