// The stand-alone 2G module settings form.
#include "modules/settings_2g_ext_module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

// Drives the 2G form through its setters and checks the inputs and the record it gives back. The
// module type decides which mode field the record carries, while the list of exchange modes is
// filled by a separate call, so the tests make both calls when they change kind. Out-of-range
// codes, records without a period and records with empty text are tried too, because the setters
// treat each differently.
class TestSettings2GForm : public QObject
{
    Q_OBJECT

private slots:
    void starts_at_zero()
    {
        Settings2GExtModule form;
        QCOMPARE(form.served_module_type(), 0);
        QCOMPARE(form.exchange_mode->count(), 2);
        QCOMPARE(form.exchange_mode->itemText(1), QStringLiteral("Ускоренный"));
        QVERIFY(!form.exchange_mode->toolTip().isEmpty());
        QVERIFY(form.host->isEnabled());
    }

    void exchange_modes_by_type()
    {
        Settings2GExtModule form;
        form.set_module_type(MODULE_2G_NB_IOT);
        form.fill_exchange_modes(MODULE_2G_NB_IOT);
        QCOMPARE(form.exchange_mode->count(), 4);
        QVERIFY(!form.host->isEnabled()); // TCP server
        form.set_exchange_mode(64);
        QVERIFY(form.host->isEnabled());
        // A code without an item leaves the selection alone, so the record still carries 64. For
        // this module type the mode goes into exchange_mode, and lumo_mode stays 0.
        form.set_exchange_mode(224); // no item: kept
        QCOMPARE(form.get_settings().exchange_mode, 64);
        QCOMPARE(int(form.get_settings().lumo_mode), 0);
        form.fill_exchange_modes(MODULE_2G);
        ExternalModuleSettings s;
        s.lumo_mode = 1;
        form.set_settings(s);
        // Each list remembers its own selection: setting lumo_mode on the 2G list does not disturb
        // the 64 chosen here, and the 2G list comes back on index 1.
        form.fill_exchange_modes(MODULE_2G_NB_IOT);
        QCOMPARE(form.exchange_mode->currentData().toUInt(), 64u); // the value selected before
        form.fill_exchange_modes(MODULE_2G);
        QCOMPARE(form.exchange_mode->currentIndex(), 1); // the index filled before
        form.set_module_type(MODULE_2G);
        QCOMPARE(int(form.get_settings().lumo_mode), 1);
        form.set_widgets_enabled(false);
        QVERIFY(!form.host->isEnabled());
        QVERIFY(!form.heartbeat.use_default->isEnabled());
    }

    void round_trip()
    {
        Settings2GExtModule form;
        ExternalModuleSettings s;
        s.apn = "a";
        s.login = "l";
        s.password = "p";
        s.host = "h";
        s.port = 10;
        s.heartbeat_period = 15;
        form.set_settings(s);
        form.set_auth_type(1);
        form.set_connection_type(1);
        form.set_nb_iot_network_type(16);
        form.set_used_sim(1);
        form.set_antenna_type(1);
        ExternalModuleSettings back = form.get_settings();
        QCOMPARE(back.apn, s.apn);
        QCOMPARE(back.host, s.host);
        QCOMPARE(int(back.port), 10);
        QCOMPARE(back.auth_type, 1);
        QCOMPARE(back.connection_type, 1);
        QCOMPARE(back.nb_iot_network, 16);
        QCOMPARE(back.used_sim, 1);
        QCOMPARE(back.antenna_type, 1);
        QCOMPARE(back.heartbeat_period, std::optional<uint16_t>(15));
        QVERIFY(form.host->isVisibleTo(&form));
        form.set_connection_type(0);
        // This form hides the host for connection type 0, where the 2G/4G page only disables it.
        // The label is a widget of its own in a form layout and has to be hidden along with its
        // field.
        QVERIFY(!form.host->isVisibleTo(&form));
        QVERIFY(!form.form->labelForField(form.heartbeat.row)->isVisibleTo(&form));

        // Unlike an unknown exchange mode, an unknown SIM number is not ignored: the record falls
        // from 1 to 0.
        form.set_used_sim(9);
        QCOMPARE(form.get_settings().used_sim, 0);
        form.set_settings(ExternalModuleSettings()); // no period: the box stays
        QVERIFY(!form.heartbeat.use_default->isChecked());
        QCOMPARE(form.host->text(), QStringLiteral("h"));
        form.set_settings_nb_iot(ExternalModuleSettings()); // no period: the default
        QVERIFY(form.heartbeat.use_default->isChecked());
        // The default period is reported as 0, not as an empty optional.
        QCOMPARE(form.get_settings().heartbeat_period, std::optional<uint16_t>(0));
        // Empty text in a record did not erase the host, so emptying it takes this call.
        form.clear_host_port();
        QVERIFY(form.host->text().isEmpty());
    }
};

QTEST_MAIN(TestSettings2GForm)
#include "test_settings_2g_form.moc"
