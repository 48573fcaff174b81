// Journals read from the simulated meter over the DLMS link, in the page's order: capture
// objects, entries in use, then one entry at a time.

#include "dlms/request_catalogue.h"
#include "journals/fixed_journal_models.h"
#include "journals/spodes_event_log_model.h"
#include "tests/dlms/link_harness.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The default meter with extra fixture lines after its own.
meter_sim::Fixture fixture_with(const char *lines)
{
    QFile file(QStringLiteral(METER_SIM_FIXTURE_DIR "/meter.fixture"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("meter.fixture not found");
    const std::string text = file.readAll().toStdString() + "\n" + lines;
    meter_sim::Fixture fx;
    std::string error;
    if (!meter_sim::Fixture::parse(text, fx, error))
        qFatal("fixture: %s", error.c_str());
    return fx;
}

struct Reader
{
    LinkHarness h;
    bool associated = false;

    explicit Reader(meter_sim::Fixture fx) : h(std::move(fx))
    {
        associated = h.associate(16, {}) == 3;
    }

    // The value of one read, invalid when none arrives.
    QVariant read(int id, const QVariant &request = QVariant())
    {
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(Info_Requesting_Data(id), REQUEST_READ, request);
        if (!data.wait(3000))
            return QVariant();
        return data.at(0).at(0);
    }

    QVariant entry(int id, int index)
    {
        return read(id, QVariantMap{{"from_row_index", index}, {"count_rows", 1}});
    }
};
} // namespace

class TestDlmsJournals : public QObject
{
    Q_OBJECT
private slots:
    void voltage_journal_fills_the_model()
    {
        Reader r(meter_sim::defaultFixture());
        QVERIFY(r.associated);
        SpodesEventLogModel model(1, nullptr);
        model.set_columns(r.read(get_captured_object_list_event_U));
        const uint in_use = r.read(busy_records_event_U).toUInt();
        QVERIFY(in_use > 0);
        for (uint i = 1; i <= in_use; ++i) {
            const QVariantList answer = r.entry(get_records_event_U, int(i)).toList();
            QVERIFY2(!answer.isEmpty(), qPrintable(QString::number(i)));
            model.add_row(answer.first());
        }
        QCOMPARE(model.rowCount(), int(in_use));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("0.0.1.0.0.255,\nВремя ПУ"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("0.0.96.11.0.255,\nКод события"));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(1));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.04.2024 00:00:00"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("01.04.2024 01:00:00"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Фаза А - пропадание напряжения"));
        QCOMPARE(model.data(model.index(1, 2)).toString(),
                 QStringLiteral("Фаза А - восстановление напряжения"));
    }

    void blocker_entry_with_an_enum_code()
    {
        Reader r(fixture_with("profile 0.0.99.98.18.255 2 2024-04-01T00:00:00 60\n"
                              "column 8 0.0.1.0.0.255 2 clock\n"
                              "column 1 0.0.96.4.3.255 2 enum 1 0\n"
                              "column 1 0.0.96.8.0.255 2 u32 4000 60\n"));
        QVERIFY(r.associated);
        TModel_BlockingRelay model(12, nullptr);
        r.read(get_captured_object_list_event_blocking_relay);
        const uint in_use = r.read(busy_records_event_blocking_relay).toUInt();
        QCOMPARE(in_use, 2u);
        for (uint i = 1; i <= in_use; ++i)
            model.add_entry(r.entry(get_records_event_blocking_relay, int(i)).toList());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.04.2024 00:00:00"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Блокировка введена"));
        QCOMPARE(model.data(model.index(1, 3)), QVariant(4060u));
    }
};

QTEST_MAIN(TestDlmsJournals)
#include "test_dlms_journals.moc"
