// The modules page before and after a read of the group: every value a read fills says it was
// not read, whatever an earlier meter left, the write waits until the values it sends are held
// (the whole settings record, the option word and the radio relay), and a read shows again
// exactly what the meter sent.

#include "common/types.h"
#include "modules/cellular_module_pages.h"
#include "modules/external_modules_wgt.h"
#include "modules/module_4g_2g_wgt.h"
#include "modules/module_ethernet_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "tests/modules/module_page_text.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

using Answer = std::function<void(ExternalModulesWgt &)>;

ExternalModuleSettings cellular_record()
{
    ExternalModuleSettings s;
    s.apn = QStringLiteral("internet");
    s.login = QStringLiteral("user");
    s.password = QStringLiteral("Apn5ecret");
    s.host = QStringLiteral("10.0.0.5");
    s.port = 5000;
    s.lumo_mode = 1;
    s.heartbeat_period = 15;
    return s;
}

// The radio relay: DPBSK_400 on 868.9 MHz.
void gate_answer(ExternalModulesWgt &m)
{
    m.set_gate_speed(0x0B);
    m.set_gate_frequency(868900000u);
}

// What the page shows and would send, the relay included.
QString shown(const ExternalModulesWgt &m)
{
    return QStringList{m.module_combo->currentText(), record_text(m.get_module_settings()),
                       QStringLiteral("gate %1 %2").arg(m.gate_speed()).arg(m.gate_frequency())}
        .join(QLatin1Char('|'));
}

// The values of the page a read fills, each as "not read": lines empty with the placeholder,
// choices without an item, boxes half-checked. Empty when all are.
QStringList read_looks(QWidget *page)
{
    QStringList wrong;
    for (const QLineEdit *line : page->findChildren<QLineEdit *>())
        if (!line->text().isEmpty() || line->placeholderText() != QStringLiteral("не прочитано"))
            wrong << QStringLiteral("line '%1'").arg(line->text());
    for (const QComboBox *choice : page->findChildren<QComboBox *>())
        if (choice->currentIndex() != -1)
            wrong << QStringLiteral("choice '%1'").arg(choice->currentText());
    for (const QCheckBox *box : page->findChildren<QCheckBox *>())
        if (box->checkState() != Qt::PartiallyChecked)
            wrong << QStringLiteral("box '%1'").arg(box->text());
    return wrong;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestUnreadPages : public QObject
{
    Q_OBJECT
private slots:
    void read_after_clear_data();
    void read_after_clear();
    void failed_read_of_the_kind();
    void entered_values_write();
    void supported_kinds_choose_none();
};

void TestUnreadPages::read_after_clear_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Answer>("settings"); // the settings answer
    QTest::addColumn<Answer>("options"); // the option word and the radio relay

    const ExternalModuleSettings r = cellular_record();
    QTest::newRow("2G") << int(MODULE_2G) << ver(7, 7)
                        << Answer([r](ExternalModulesWgt &m) { m.set_module_settings(r); })
                        << Answer([](ExternalModulesWgt &m) { m.set_used_sim(1); });
    QTest::newRow("2G with Lumo") << int(MODULE_2G_LUMO) << ver(7, 7)
                                  << Answer([r](ExternalModulesWgt &m) { m.set_module_settings(r); })
                                  << Answer([](ExternalModulesWgt &m) { m.set_used_sim(0); });
    QTest::newRow("NB-IoT with Lumo") << int(MODULE_NB_IOT_LUMO) << ver(7, 7)
                                      << Answer([r](ExternalModulesWgt &m) { m.set_module_settings(r); })
                                      << Answer([](ExternalModulesWgt &m) {
                                             m.set_used_sim(1);
                                             m.set_antenna_type(1);
                                         });
    QTest::newRow("4G/2G client") << int(MODULE_4G_2G) << ver(7, 7)
                                  << Answer([r](ExternalModulesWgt &m) { m.set_module_settings(r); })
                                  << Answer([](ExternalModulesWgt &m) {
                                         m.set_used_sim(1);
                                         m.set_antenna_type(0);
                                         m.set_auth_type(1);
                                         m.set_network_type(16);
                                         m.set_connection_type(1);
                                     });
    QTest::newRow("4G/2G with relay") << int(MODULE_4G_2G_LUMO) << ver(7, 7)
                                      << Answer([r](ExternalModulesWgt &m) { m.set_module_settings(r); })
                                      << Answer([](ExternalModulesWgt &m) {
                                             m.set_used_sim(0);
                                             m.set_antenna_type(1);
                                             m.set_auth_type(0);
                                             m.set_network_type(32);
                                             gate_answer(m);
                                         });
    QTest::newRow("2G/NB-IoT Lumo") << int(MODULE_2G_NB_IOT) << ver(7, 7)
                                    << Answer([r](ExternalModulesWgt &m) { m.set_module_settings_nb_iot(r); })
                                    << Answer([](ExternalModulesWgt &m) {
                                           m.set_used_sim(1);
                                           m.set_antenna_type(0);
                                           m.set_auth_type(1);
                                           m.set_exchange_mode(64);
                                           m.set_nb_iot_network_type(8);
                                           gate_answer(m);
                                       });
    QTest::newRow("Ethernet client") << int(
        MODULE_ETHERNET) << ver(7, 7) << Answer([](ExternalModulesWgt &m) {
        m.set_ethernet_settings(QStringLiteral("dhcp=0;msk=00FFFFFF;gt=0101A8C0;li=0A01A8C0;di=0201A8C0;"
                                               "lp=1F90;dp=0050;hbp=900"));
    }) << Answer([](ExternalModulesWgt &m) {
        m.set_dhcp(false);
        m.set_ethernet_exchange_mode(2);
        gate_answer(m);
    });
    QTest::newRow("Wi-Fi TCP server") << int(MODULE_WIFI) << ver(7, 7) << Answer([](ExternalModulesWgt &m) {
        m.set_wifi_settings(
            QStringLiteral("0A01A8C0;0101A8C0;00FFFFFF;HomeNet;WiFi5ecret;192.168.1.2;50;1F90;F"));
    }) << Answer([](ExternalModulesWgt &m) {
        m.set_dhcp(false);
        m.set_wifi_exchange_mode(16);
        gate_answer(m);
    });
    QTest::newRow("maker's 2G/4G") << int(MODULE_TALMIR_KEV_2G4G) << ver(8, 2)
                                   << Answer([](ExternalModulesWgt &m) {
                                          m.set_2g4g_module_settings(QStringLiteral(
                                              "2571,internet,user,Apn5ecret,10.0.0.5,5000,15,1"));
                                          m.set_module_firmware_version(QStringLiteral("2.1.0"));
                                      })
                                   << Answer([](ExternalModulesWgt &m) {
                                          m.set_used_sim(1);
                                          m.set_antenna_type(0);
                                          m.set_auth_type(1);
                                          m.set_network_type(0);
                                          m.set_connection_type(1);
                                          gate_answer(m);
                                      });
}

// A read shows the meter's values and turns the write on; the next read first says that none
// is read, and a settings answer without its option word and relay is not enough to write.
void TestUnreadPages::read_after_clear()
{
    QFETCH(int, kind);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Answer, settings);
    QFETCH(Answer, options);
    ExternalModulesWgt m;
    m.set_version_communication_soft(version);
    m.set_freq_range_hw_type(FREQ_RANGE_RU);
    m.set_widgets_enabled(true);
    m.set_write_button_enabled(true);
    const auto read = [&](bool with_options) {
        m.select_module(kind);
        settings(m);
        if (with_options)
            options(m);
    };
    read(true);
    m.operator_info->set_ip(QStringLiteral("10.1.2.3"));
    m.ethernet_info->set_ip(QStringLiteral("10.1.2.3"));
    QVERIFY(m.write_button->isEnabled());
    const QString first = shown(m);

    m.clear_read_values();
    QCOMPARE(m.module_combo->currentIndex(), -1);
    QCOMPARE(m.page_stack->currentIndex(), 0);
    QCOMPARE(m.reported_module(), int(MODULE_NONE));
    QVERIFY(!m.write_button->isEnabled());
    QCOMPARE(read_looks(m.page_for_module(kind)), QStringList());
    QCOMPARE(m.operator_info->row(MobileOperatorInfo::IP)->text(), QStringLiteral("IP: "));
    QCOMPARE(m.ethernet_info->ip_row()->text(), QString());
    QCOMPARE(m.info_stack->currentWidget(), static_cast<QWidget *>(m.operator_info));

    read(false);
    QVERIFY(!m.write_button->isEnabled());
    options(m);
    QVERIFY(m.write_button->isEnabled());
    QCOMPARE(shown(m), first);
    // Rights come first.
    m.set_write_button_enabled(false);
    QVERIFY(!m.write_button->isEnabled());
}

// The settings answer names a kind the meter's list lacks: nothing is chosen, no page shows
// and nothing can be written.
void TestUnreadPages::failed_read_of_the_kind()
{
    ExternalModulesWgt m;
    m.set_version_communication_soft(ver(7, 7));
    m.select_module(MODULE_4G_2G);
    m.set_module_settings(cellular_record());
    m.clear_read_values();
    m.set_supported_modules(QByteArray::fromHex("0208"));
    m.select_module(MODULE_4G_2G);
    QCOMPARE(m.module_combo->currentIndex(), -1);
    QCOMPARE(m.page_stack->currentIndex(), 0);
    QVERIFY(!m.write_button->isEnabled());
    QCOMPARE(m.get_module_settings().apn, QString());
}

// Nothing read: the user chooses the kind and enters every value the write sends; the button
// comes on with the last of them, and the record is what was entered.
void TestUnreadPages::entered_values_write()
{
    ExternalModulesWgt m;
    m.set_version_communication_soft(ver(7, 7));
    m.set_widgets_enabled(true);
    m.clear_read_values();
    m.module_combo->setCurrentIndex(m.module_combo->findData(int(MODULE_4G_2G)));
    ExternalModule4G_2GWgt *p = m.page_4g_2g;
    QCOMPARE(m.page_stack->currentWidget(), static_cast<QWidget *>(p));
    QVERIFY(!m.write_button->isEnabled());

    for (QComboBox *choice : {p->auth_type, p->used_sim, p->network, p->connection_type, p->antenna})
        choice->setCurrentIndex(1);
    QTest::keyClicks(p->apn, QStringLiteral("internet"));
    QTest::keyClicks(p->login, QStringLiteral("user"));
    QTest::keyClicks(p->host, QStringLiteral("10.0.0.5"));
    QTest::keyClicks(p->port, QStringLiteral("5000"));
    p->heartbeat.use_default->click(); // half-checked to checked: the module's default period
    QVERIFY(!m.write_button->isEnabled()); // the password is still to be entered
    // An empty password is a value too, once the user has been in the field.
    QTest::keyClicks(p->password, QStringLiteral("x"));
    QTest::keyClick(p->password, Qt::Key_Backspace);
    QVERIFY(m.write_button->isEnabled());
    QCOMPARE(record_text(m.get_module_settings()),
             QStringLiteral("internet|user||10.0.0.5|5000|sim 1|ant 1|auth 1|conn 1|hb 0|net 16|nb 0|mode 0|"
                            "lumo 0|fixed|||||0|0|eth 1|wifi 16|"));

    // A server sends no address: its rows leave the count.
    m.clear_read_values();
    m.module_combo->setCurrentIndex(m.module_combo->findData(int(MODULE_4G_2G)));
    for (QComboBox *choice : {p->auth_type, p->used_sim, p->network, p->antenna})
        choice->setCurrentIndex(0);
    p->connection_type->setCurrentIndex(0);
    for (QLineEdit *line : {p->apn, p->login, p->password})
        QTest::keyClicks(line, QStringLiteral("a"));
    QVERIFY(m.write_button->isEnabled());
}

// A list of kinds read before the settings leaves the kind to the settings answer.
void TestUnreadPages::supported_kinds_choose_none()
{
    ExternalModulesWgt m;
    m.clear_read_values();
    m.set_supported_modules(QByteArray::fromHex("0508"));
    QCOMPARE(m.module_combo->count(), 3);
    QCOMPARE(m.module_combo->currentIndex(), -1);
    QVERIFY(!m.write_button->isEnabled());
    m.select_module(MODULE_NONE);
    QCOMPARE(m.module_combo->currentText(), QStringLiteral("Отсутствует"));
    QVERIFY(m.write_button->isEnabled());
}

QTEST_MAIN(TestUnreadPages)
#include "test_unread_pages.moc"
