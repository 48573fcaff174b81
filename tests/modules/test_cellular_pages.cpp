// The 2G, 2G with Lumo and NB-IoT with Lumo module pages.
#include "modules/cellular_module_pages.h"
#include "page_probe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

// The pages are built directly, without the container that normally passes them values, so each
// test sets the version, flags and settings it depends on.
class TestCellularPages : public QObject
{
    Q_OBJECT

private slots:
    void module_types()
    {
        QCOMPARE(ExternalModule2GWgt().module_type(), MODULE_2G);
        QCOMPARE(ExternalModule2G_LumoWgt().module_type(), MODULE_2G_LUMO);
        QCOMPARE(ExternalModule_NB_IoT_LumoWgt().module_type(), MODULE_NB_IOT_LUMO);
    }

    void layout_and_inputs()
    {
        ExternalModule2G_LumoWgt page;
        QStringList labels;
        // Reads the labels from the form in row order, so the comparison below fails on a moved or
        // additional row as well as on a wrong text.
        for (int r = 0; r < page.form->rowCount(); ++r)
            labels << qobject_cast<QLabel *>(page.form->itemAt(r, QFormLayout::LabelRole)->widget())->text();
        QCOMPARE(labels, (QStringList{"APN", "Логин", "Пароль", "Адрес", "Порт", "Режим обмена",
                                      "Используемая SIM-карта"}));
        QCOMPARE(page.password->echoMode(), QLineEdit::Password);
        QCOMPARE(page.password->minimumWidth(), 300);
        QCOMPARE(page.port->minimumWidth(), 300);
        // The password takes any character, while APN and host share the page's own validator;
        // comparing pointers proves it is that very object.
        QVERIFY(page.password->validator() == nullptr);
        QVERIFY(page.apn->validator() == page.text_validator_ptr());
        QVERIFY(page.host->validator() == page.text_validator_ptr());
        QVERIFY(page.lumo_mode->toolTip().split('\n').size() == 3);
        QCOMPARE(page.used_sim->itemText(1), QStringLiteral("SIM 2"));
        // A blank cannot be typed into the APN.
        QTest::keyClicks(page.apn, "my apn");
        // keyClicks sends real key events, which pass through the validator. setText would bypass
        // it and leave the blank in.
        QCOMPARE(page.apn->text(), QStringLiteral("myapn"));

        ExternalModule_NB_IoT_LumoWgt nb;
        QCOMPARE(qobject_cast<QLabel *>(nb.form->labelForField(nb.antenna))->text(),
                 QStringLiteral("Используемая антенна"));
        QCOMPARE(nb.antenna->itemData(1).toUInt(), 1u);
        QCOMPARE(nb.antenna->itemText(1), QStringLiteral("Внешняя"));
    }

    // The SIM choice from 6.2, the NB-IoT antenna from 6.4; every other input follows the flag.
    void version_gates_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<bool>("antenna");
        QTest::newRow("0.0") << 0 << 0 << false << false;
        QTest::newRow("6.1") << 6 << 1 << false << false;
        QTest::newRow("6.2") << 6 << 2 << true << false;
        QTest::newRow("6.3") << 6 << 3 << true << false;
        QTest::newRow("6.4") << 6 << 4 << true << true;
        // Minor 0 is below both 2 and 4, so this row fails if the minor number is compared without
        // looking at the major number first.
        QTest::newRow("7.0") << 7 << 0 << true << true;
    }

    void version_gates()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, sim);
        QFETCH(bool, antenna);
        // The casts are needed because braces don't allow narrowing from int to int16_t.
        const Version_Communication_Soft v{int16_t(major), int16_t(minor)};
        ExternalModule2GWgt p2g;
        ExternalModule2G_LumoWgt lumo;
        ExternalModule_NB_IoT_LumoWgt nb;
        // The three addresses have different types, so the list has to name the base pointer type
        // itself. The version is given before the flag is switched, as both decide what is
        // enabled.
        for (BaseExternalWgt *p : std::initializer_list<BaseExternalWgt *>{&p2g, &lumo, &nb})
            p->set_version_communication_soft(v);
        for (bool flag : {true, false}) {
            for (BaseExternalWgt *p : std::initializer_list<BaseExternalWgt *>{&p2g, &lumo, &nb})
                p->set_widgets_enabled(flag);
            // The version gate and the flag must both allow the choice: at 6.1 it stays disabled
            // even with the flag set, at 6.2 it follows the flag.
            QCOMPARE(p2g.used_sim->isEnabled(), flag && sim);
            QCOMPARE(lumo.used_sim->isEnabled(), flag && sim);
            QCOMPARE(nb.used_sim->isEnabled(), flag && sim);
            QCOMPARE(nb.antenna->isEnabled(), flag && antenna);
            QCOMPARE(p2g.apn->isEnabled(), flag);
            QCOMPARE(lumo.port->isEnabled(), flag);
            QCOMPARE(lumo.lumo_mode->isEnabled(), flag);
            QCOMPARE(nb.host->isEnabled(), flag);
            QCOMPARE(nb.lumo_mode->isEnabled(), flag);
        }
    }

    void round_trip()
    {
        ExternalModuleSettings s;
        s.apn = "internet";
        s.login = "user";
        s.password = "secret";
        s.host = "example.org";
        s.port = 4059;
        s.lumo_mode = 1;

        ExternalModule2G_LumoWgt lumo;
        lumo.set_settings(s);
        // The SIM choice is made through its own setter, after the record, and get_settings must
        // return it together with the record's values.
        lumo.set_used_sim(1);
        const ExternalModuleSettings back = lumo.get_settings();
        QCOMPARE(back.apn, s.apn);
        QCOMPARE(back.login, s.login);
        QCOMPARE(back.password, s.password);
        QCOMPARE(back.host, s.host);
        QCOMPARE(int(back.port), 4059);
        QCOMPARE(int(back.lumo_mode), 1);
        QCOMPARE(lumo.lumo_mode->currentText(), QStringLiteral("Ускоренный"));
        QCOMPARE(back.used_sim, 1);
        QCOMPARE(back.antenna_type, 2); // not a field of this page

        // No host and no port keep what shows; the APN data are emptied.
        lumo.set_settings(ExternalModuleSettings());
        QCOMPARE(lumo.host->text(), QStringLiteral("example.org"));
        QCOMPARE(lumo.port->text(), QStringLiteral("4059"));
        // An empty text in the record does clear APN and password, unlike the host, where an empty
        // text means there is nothing to apply.
        QVERIFY(lumo.apn->text().isEmpty());
        QVERIFY(lumo.password->text().isEmpty());

        ExternalModule_NB_IoT_LumoWgt nb;
        nb.set_settings(s);
        nb.set_used_sim(0);
        nb.set_antenna_type(1);
        const ExternalModuleSettings nb_back = nb.get_settings();
        QCOMPARE(nb_back.host, s.host);
        QCOMPARE(int(nb_back.port), 4059);
        QCOMPARE(int(nb_back.lumo_mode), 1);
        QCOMPARE(nb_back.used_sim, 0);
        QCOMPARE(nb_back.antenna_type, 1);
        // The record had an APN, but this page has no field for one, so it comes back empty. The
        // same goes for the host on the 2G page below.
        QVERIFY(nb_back.apn.isEmpty());

        ExternalModule2GWgt p2g;
        p2g.set_settings(s);
        p2g.set_used_sim(1);
        const ExternalModuleSettings g_back = p2g.get_settings();
        QCOMPARE(g_back.apn, s.apn);
        QCOMPARE(g_back.password, s.password);
        QVERIFY(g_back.host.isEmpty());
        QCOMPARE(g_back.used_sim, 1);
    }

    void no_item_rules()
    {
        ExternalModule2G_LumoWgt lumo;
        ExternalModuleSettings s;
        // The list has no item for 2, so the choice becomes empty, index -1, instead of keeping
        // the former item. Reading it back gives 0.
        s.lumo_mode = 2;
        lumo.set_settings(s);
        QCOMPARE(lumo.lumo_mode->currentIndex(), -1);
        QCOMPARE(int(lumo.get_settings().lumo_mode), 0);

        lumo.set_used_sim(5);
        QCOMPARE(lumo.used_sim->currentIndex(), -1);
        // A 0 read back is therefore ambiguous: it stands for the choice 0 as well as for no
        // choice. The index tells them apart, -1 here.
        QCOMPARE(lumo.get_settings().used_sim, 0);

        ExternalModule_NB_IoT_LumoWgt nb;
        nb.set_antenna_type(7);
        QCOMPARE(nb.antenna->currentIndex(), -1);
        QCOMPARE(nb.get_settings().antenna_type, 0);

        // A port text of 0 reads as no port; a port of 0 never shows.
        lumo.port->setText("0");
        QCOMPARE(int(lumo.get_settings().port), 0);
        // Emptied first, because an old text would stay when the port is 0; on an empty field a
        // wrongly written 0 would be seen.
        lumo.port->clear();
        lumo.set_settings(ExternalModuleSettings());
        QVERIFY(lumo.port->text().isEmpty());
    }

    void clear_fields()
    {
        ExternalModuleSettings s;
        s.apn = "a";
        s.host = "h";
        s.port = 1;
        ExternalModule2G_LumoWgt lumo;
        lumo.set_settings(s);
        // Here host and port go too, in contrast to an empty settings record, which leaves both as
        // they were.
        lumo.clear_fields();
        QVERIFY(lumo.apn->text().isEmpty());
        QVERIFY(lumo.host->text().isEmpty());
        QVERIFY(lumo.port->text().isEmpty());
        ExternalModule_NB_IoT_LumoWgt nb;
        nb.set_settings(s);
        nb.clear_fields();
        QVERIFY(nb.host->text().isEmpty());
        QVERIFY(nb.port->text().isEmpty());
    }

    void survives_every_setter()
    {
        ExternalModule2GWgt p2g;
        ExternalModule2G_LumoWgt lumo;
        ExternalModule_NB_IoT_LumoWgt nb;
        for (BaseExternalWgt *p : std::initializer_list<BaseExternalWgt *>{&p2g, &lumo, &nb}) {
            // At 8.2 both version gates are open, so the SIM and antenna choices are exercised
            // while they may be enabled.
            p->set_version_communication_soft({8, 2});
            for (int value : setter_values()) {
                // The same page receives the values one after another, so each call starts from
                // what the last one left. 255 has no place in short lists, and the choice must
                // then be empty rather than out of range.
                call_every_setter(*p, value);
                QVERIFY2(choices_hold_own_items(p), qPrintable(QString::number(value)));
            }
        }
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates when the widgets module is in use.
QTEST_MAIN(TestCellularPages)
#include "test_cellular_pages.moc"
