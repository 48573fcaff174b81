// The module page base, the settings record, the state names and the two connection panels.
#include "modules/base_external_wgt.h"
#include "modules/module_info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QValidator>

// Tests the page base, the default settings record, the name tables and the two connection panels
// directly, with values written in the tests. No slot leaves state for another, so they can run in
// any order. Where a slot has a _data twin, Qt Test runs it once per row, and each QFETCH must
// name a column with the type that addColumn gave it. Validator states travel through such a
// column, so QValidator::State has to be declared to the metatype system before the test class
// uses it.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// Answers the two virtual calls with neutral values, so what the tests observe comes from the base
// class alone.
class PlainPage : public BaseExternalWgt
{
public:
    using BaseExternalWgt::BaseExternalWgt;
    ExternalModuleSettings get_settings() const override { return {}; }
    EXTERNAL_MODULES module_type() const override { return MODULE_NONE; }
    // A page already has an IPv4 validator once constructed, so calling this from a test replaces
    // that one.
    void remake_ip_validator() { make_ip_validator(); }
};

// QValidator::validate() takes the text and cursor position by non-const reference and may edit
// them. Taking the text by value keeps the caller's string intact, which matters in validators(),
// where the same row text is checked twice.
QValidator::State validate(QValidator *v, QString text)
{
    int pos = 0;
    return v->validate(text, pos);
}

} // namespace

class TestModuleBase : public QObject
{
    Q_OBJECT

private slots:
    // The defaults are not uniformly zero, so a record cannot be reset by zeroing it. For example,
    // used_sim starts at 2, while SIM_NAMES has only the keys 0 and 1, so a fresh record names no
    // SIM.
    void default_record()
    {
        const ExternalModuleSettings s;
        QCOMPARE(s.used_sim, 2);
        QCOMPARE(s.antenna_type, 2);
        QCOMPARE(s.connection_type, 2);
        // An empty optional differs from a period of 0: the 2G form leaves its heartbeat box alone
        // when set_settings() gets no period.
        QVERIFY(!s.heartbeat_period.has_value());
        // The Ethernet page never touches the Wi-Fi code, so its records still carry this 16;
        // exchange_modes() in the network page tests counts on that.
        QCOMPARE(s.ethernet_exchange_mode, 1);
        QCOMPARE(s.wifi_exchange_mode, 16);
        for (const QString &text : {s.apn, s.login, s.password, s.host, s.mask, s.gateway, s.local_ip,
                                    s.server_address, s.ssid})
            QVERIFY(text.isEmpty());
        QCOMPARE(int(s.port), 0);
        QCOMPARE(int(s.lumo_mode), 0);
        QCOMPARE(s.auth_type, 0);
        QCOMPARE(s.nb_iot_network, 0);
        QCOMPARE(s.network_type, 0);
        QCOMPARE(s.exchange_mode, 0);
        QCOMPARE(s.dhcp, false);
        QCOMPARE(int(s.server_port), 0);
        QCOMPARE(int(s.local_port), 0);
    }

    void base_defaults()
    {
        PlainPage page;
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(page.communication_version(), (Version_Communication_Soft{0, 0}));
        QCOMPARE(page.gate_speed(), 0u);
        QCOMPARE(page.gate_frequency(), 0u);
        QVERIFY(!page.is_gate_enabled());
        page.set_version_communication_soft({7, 7});
        QCOMPARE(page.communication_version(), (Version_Communication_Soft{7, 7}));
        // The bound is inclusive and the minor number counts when the majors match: 7.7 falls
        // short of 7.8. A version that was never set is 0.0 and fails even 0.1, so features gated
        // on a version stay off until one is known.
        QVERIFY(!page.communication_version().is_at_least(7, 8));
        QVERIFY(!Version_Communication_Soft{}.is_at_least(0, 1));
    }

    void validators_data()
    {
        QTest::addColumn<bool>("ip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QValidator::State>("state");
        // Empty text is acceptable, so an optional field can be left blank; only whitespace is
        // refused in the rows below.
        QTest::newRow("text empty") << false << "" << QValidator::Acceptable;
        QTest::newRow("text plain") << false << "internet.mts.ru" << QValidator::Acceptable;
        QTest::newRow("text blank") << false << "a b" << QValidator::Invalid;
        QTest::newRow("text tab") << false << "a\tb" << QValidator::Invalid;
        QTest::newRow("ip zeros") << true << "0.0.0.0" << QValidator::Acceptable;
        QTest::newRow("ip top") << true << "255.255.255.255" << QValidator::Acceptable;
        // Octets may be padded to three digits, so 010 passes.
        QTest::newRow("ip leading zeros") << true << "010.001.1.99" << QValidator::Acceptable;
        // Invalid means no further typing can repair the text, and a line edit refuses such a
        // keystroke. 1.2.3 below is Intermediate because adding .4 completes it; were it Invalid,
        // no address could be typed at all.
        QTest::newRow("ip octet 256") << true << "256.1.1.1" << QValidator::Invalid;
        QTest::newRow("ip five parts") << true << "1.2.3.4.5" << QValidator::Invalid;
        QTest::newRow("ip three parts") << true << "1.2.3" << QValidator::Intermediate;
        QTest::newRow("ip letters") << true << "a.1.1.1" << QValidator::Invalid;
    }

    void validators()
    {
        QFETCH(bool, ip);
        QFETCH(QString, text);
        QFETCH(QValidator::State, state);
        PlainPage page;
        QValidator *v = ip ? page.ip_validator_ptr() : page.text_validator_ptr();
        QCOMPARE(validate(v, text), state);
        if (ip) {
            // A second IPv4 validator behaves the same; the first stays owned by the page.
            QPointer<QValidator> first = v;
            page.remake_ip_validator();
            QVERIFY(page.ip_validator_ptr() != v);
            // QPointer turns null when its object is destroyed, so this fails if remaking deletes
            // the old validator. A line edit does not own its validator, so the old one has to
            // live as long as the page. Being alive also means its address cannot be reused, which
            // makes the inequality above meaningful.
            QVERIFY(first && first->parent() == &page);
            QCOMPARE(validate(page.ip_validator_ptr(), text), state);
        }
    }

    // The search has to return the layout that directly holds the widget, here two levels below
    // the starting one, and not the outer layout through which it was reached.
    void find_widget_layout_depth_first()
    {
        QWidget page;
        auto *top = new QVBoxLayout(&page);
        auto *middle = new QHBoxLayout;
        auto *inner = new QVBoxLayout;
        // Puts a plain widget item ahead of the nested layout, so the search must step over it
        // before descending.
        top->addWidget(new QLabel(QStringLiteral("top")));
        top->addLayout(middle);
        middle->addLayout(inner);
        auto *deep = new QLineEdit;
        inner->addWidget(deep);
        // Has the page as its parent but sits in no layout: parentage alone must not count as a
        // match.
        auto *loose = new QLineEdit(&page);

        QCOMPARE(find_widget_layout(top, deep), static_cast<QLayout *>(inner));
        QCOMPARE(find_widget_layout(top, loose), static_cast<QLayout *>(nullptr));
        QCOMPARE(find_widget_layout(nullptr, deep), static_cast<QLayout *>(nullptr));
    }

    // The same code reads differently for each kind, so the rows repeat codes across kinds. Code 9
    // is an SMS read on the 2G/4G module, an established server connection on 2G/NB-IoT and
    // nameless on NB-IoT with Lumo. A code the kind does not name gives an empty string.
    void state_names_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("wifi 12") << int(MODULE_WIFI) << 12 << "";
        QTest::newRow("wifi 11") << int(MODULE_WIFI) << 11 << "проверка состояния модуля";
        QTest::newRow("ethernet 12") << int(MODULE_ETHERNET) << 12 << "проверка TCP-соединения";
        QTest::newRow("ethernet 0") << int(MODULE_ETHERNET) << 0 << "модуль отключен";
        QTest::newRow("2g4g 9") << int(MODULE_TALMIR_KEV_2G4G) << 9 << "чтение СМС";
        QTest::newRow("2g4g 7") << int(MODULE_TALMIR_KEV_2G4G) << 7 << "в работе";
        QTest::newRow("2g4g 10") << int(MODULE_TALMIR_KEV_2G4G) << 10 << "";
        QTest::newRow("2g4g 6") << int(MODULE_TALMIR_KEV_2G4G) << 6 << "выполняется подключение к сети";
        QTest::newRow("2g/nb-iot 9") << int(MODULE_2G_NB_IOT) << 9 << "TCP-сервер, соединение установлено";
        QTest::newRow("2g/nb-iot 12") << int(MODULE_2G_NB_IOT) << 12 << "чтение СМС";
        QTest::newRow("2g 8") << int(MODULE_2G) << 8 << "TCP соединение установлено";
        QTest::newRow("4g/2g lumo 4") << int(MODULE_4G_2G_LUMO) << 4 << "ошибка подключения к сети GSM";
        QTest::newRow("nb-iot lumo 9") << int(MODULE_NB_IOT_LUMO) << 9 << "";
        QTest::newRow("none 0") << int(MODULE_NONE) << 0 << "";
        QTest::newRow("rs485 3") << int(MODULE_RS485) << 3 << "";
        // The kind is a plain int so that a value outside the known kinds can be passed; it also
        // gives an empty name.
        QTest::newRow("unknown kind") << 11 << 3 << "";
    }

    void state_names()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, name);
        // The code is narrowed to one byte, so rows must stay within 0 to 255; 300 would be looked
        // up as 44.
        QCOMPARE(module_state_name(kind, uint8_t(code)), name);
    }

    void choice_names()
    {
        QCOMPARE(NETWORK_NAMES_4G.value(9), QStringLiteral("NB-IoT"));
        // value() returns an empty string for a missing key and does not fail, so callers can look
        // up any code.
        QCOMPARE(NETWORK_NAMES_4G.value(2), QString());
        QCOMPARE(SIM_NAMES.keys(), (QList<int>{0, 1}));
        QCOMPARE(AUTH_TYPE_NAMES.value(2), QStringLiteral("NONE"));
        QCOMPARE(HOST_TYPE_NAMES.value(1), QStringLiteral("Клиент"));
        QCOMPARE(NETWORK_NAMES_NB_IOT.keys(), (QList<int>{0, 8, 16}));
    }

    void mobile_panel_rows()
    {
        MobileOperatorInfo panel;
        QCOMPARE(panel.row(MobileOperatorInfo::STATUS)->text(), QStringLiteral("Статус соединения: "));
        QCOMPARE(panel.row(MobileOperatorInfo::OPERATOR)->text(), QStringLiteral("Оператор: "));
        // The status setter ends its text with a full stop, so an empty status still differs from
        // a cleared row, which shows the caption alone.
        panel.set_connection_status(QString());
        QCOMPARE(panel.row(MobileOperatorInfo::STATUS)->text(), QStringLiteral("Статус соединения: ."));
        panel.set_ip(QStringLiteral("10.0.0.1"));
        panel.set_ip(QStringLiteral("10.0.0.2"));
        QCOMPARE(panel.row(MobileOperatorInfo::IP)->text(), QStringLiteral("IP: 10.0.0.2"));
        panel.set_imei(QStringLiteral("3561"));
        QCOMPARE(panel.row(MobileOperatorInfo::IMEI)->text(), QStringLiteral("IMEI: 3561"));
        // The cast relies on the rows being numbered from 0 without gaps, with ROW_COUNT last.
        for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r) {
            QVERIFY(panel.row(MobileOperatorInfo::Row(r))->isReadOnly());
            QVERIFY(!panel.row(MobileOperatorInfo::Row(r))->hasFrame());
        }
        panel.clear_all();
        QCOMPARE(panel.row(MobileOperatorInfo::IP)->text(), QStringLiteral("IP: "));
        QCOMPARE(panel.row(MobileOperatorInfo::STATUS)->text(), QStringLiteral("Статус соединения: "));
    }

    void mobile_panel_visibility_data()
    {
        QTest::addColumn<bool>("only_status");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QList<int>>("visible");
        // Lists hold row numbers, and 3 is the phone row. It follows the phone flag alone and
        // shows even when the rest is cut down to the status.
        QTest::newRow("only status, phone") << true << true << QList<int>{0, 3};
        QTest::newRow("only status, no phone") << true << false << QList<int>{0};
        QTest::newRow("all, no phone") << false << false << QList<int>{0, 1, 2, 4, 5, 6, 7};
        QTest::newRow("all") << false << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }

    void mobile_panel_visibility()
    {
        QFETCH(bool, only_status);
        QFETCH(bool, phone);
        QFETCH(QList<int>, visible);
        MobileOperatorInfo panel;
        // isVisible() is false for children of a hidden parent, so the panel must really be shown
        // before the rows are read.
        panel.show();
        panel.set_only_status_visible(only_status);
        panel.set_phone_visible(phone);
        QList<int> shown;
        for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r)
            if (panel.row(MobileOperatorInfo::Row(r))->isVisible())
                shown << r;
        QCOMPARE(shown, visible);
    }

    // Unlike the mobile panel, these rows hold the bare value with no caption or full stop.
    void ethernet_panel()
    {
        EthernetModuleInfo panel;
        QVERIFY(panel.ip_row()->text().isEmpty());
        panel.set_connection_status(QStringLiteral("ожидание подключения"));
        QCOMPARE(panel.status_row()->text(), QStringLiteral("ожидание подключения"));
        panel.set_ip(QStringLiteral("192.168.1.5"));
        panel.set_ip(QStringLiteral("0.0.0.0"));
        panel.set_gateway(QStringLiteral("0.0.0.0"));
        panel.set_mask(QStringLiteral("255.255.255.0"));
        QCOMPARE(panel.ip_row()->text(), QStringLiteral("192.168.1.5"));
        QVERIFY(panel.gateway_row()->text().isEmpty());
        QCOMPARE(panel.mask_row()->text(), QStringLiteral("255.255.255.0"));
        QVERIFY(panel.ip_row()->isReadOnly());
        panel.clear_all();
        for (QLineEdit *row : {panel.status_row(), panel.ip_row(), panel.gateway_row(), panel.mask_row()})
            QVERIFY(row->text().isEmpty());
    }
};

QTEST_MAIN(TestModuleBase)
#include "test_module_base.moc"
