// Debug lines per folder: off by the program's Release default, back on for one folder
// through QT_LOGGING_RULES.

#include "common/log.h"

#include <QtTest>


Q_LOGGING_CATEGORY(lc_probe_dlms, "configurator.dlms")
Q_LOGGING_CATEGORY(lc_probe_connection, "configurator.connection")
Q_LOGGING_CATEGORY(lc_probe_other, "other.module")

class TestLog : public QObject
{
    Q_OBJECT
private slots:
    void environment_rules_win_over_the_release_default()
    {
        switch_debug_lines_off();
        QVERIFY(lc_probe_dlms().isDebugEnabled()); // QT_LOGGING_RULES, set by main below
        QVERIFY(!lc_probe_connection().isDebugEnabled());
        QVERIFY(!lc_common().isDebugEnabled());
        QVERIFY(lc_common().isWarningEnabled()); // only debug lines are silenced
        QVERIFY(lc_probe_other().isDebugEnabled()); // not ours
    }

    void debug_lines_reach_the_handler_only_when_enabled()
    {
        static QStringList seen;
        seen.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &text) {
                seen << QString::fromLatin1(context.category) + ": " + text;
            });
        qCDebug(lc_probe_dlms) << "Request" << 1;
        qCDebug(lc_probe_connection) << "hidden";
        qCWarning(lc_probe_connection) << "shown";
        qInstallMessageHandler(previous);
        QCOMPARE(seen, QStringList({"configurator.dlms: Request 1", "configurator.connection: shown"}));
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(lc_probe_connection().isDebugEnabled()); // tests and Debug builds: all on
    }
};

int main(int argc, char *argv[])
{
    // Read when the application object is made, as for the program.
    qputenv("QT_LOGGING_RULES", "configurator.dlms.debug=true");
    QCoreApplication app(argc, argv);
    TestLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_log.moc"
