// Numbers as the meter sent them, through the main window against meter-sim over loopback TCP
// on a system whose locale writes a decimal comma and groups digits: the journal and profile
// tables show a point and every digit the meter gave (a float's own digits, no group
// separator), and their workbooks hold the same numbers.

#include "journals/widget_log_event.h"
#include "profiles/widget_log.h"
#include "tests/app/meter_road.h"
#include "tests/support/xlsx_reader.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

namespace {

// The system's locale for the whole test: the window's views take it when they are made.
struct ScopedLocale
{
    QLocale previous;
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous); }
};

// The texts a view shows in column `c`, as its delegate writes them.
QStringList shown(const QTableView *view, int c)
{
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate());
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << (delegate ? delegate->displayText(view->model()->index(r, c).data(), view->locale())
                         : QString());
    return out;
}

// The workbook the page's save button writes, `save` pressing it: the file's path.
template <class Save> QString saved(WindowRig &rig, const QTemporaryDir &dir, Save save)
{
    const QString path = dir.filePath(QStringLiteral("saved.xlsx"));
    rig.prompts.answer_file_name(path);
    save();
    return path;
}

// Column `column` of the first sheet from row `from` on, each cell's value as text, its type
// after a colon ("229.9:n").
QStringList sheet_column(const QString &path, char column, int from, int count)
{
    const QJsonObject cells
        = read_xlsx(path).value("sheets").toArray().at(0).toObject().value("cells").toObject();
    QStringList out;
    for (int r = from; r < from + count; ++r) {
        const QJsonObject cell
            = cells.value(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(r)).toObject();
        out << cell.value("value").toVariant().toString() + QLatin1Char(':') + cell.value("type").toString();
    }
    return out;
}

} // namespace

class TestNumbersRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        locale = std::make_unique<ScopedLocale>(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void cleanupTestCase() { locale.reset(); }
    void journal_numbers_as_sent();
    void profile_numbers_as_sent();

private:
    std::unique_ptr<ScopedLocale> locale;
};

// Another maker's voltage journal: its float voltages and its operating times, in the table and
// in the workbook.
void TestNumbersRoad::journal_numbers_as_sent()
{
    TcpSession s("foreign-numbers.fixture");
    QVERIFY(s.meter.port > 0);
    widget_log_event *page = read_on_tab<widget_log_event>(s.rig, [](widget_log_event &p) {
        p.journal_combo()->setCurrentIndex(p.journal_combo()->findData(QVariant::fromValue(LOGS_U)));
    });
    QVERIFY2(page, qPrintable(s.rig.window->state_text()));
    QVERIFY2(s.rig.prompts.shown.isEmpty(), qPrintable(s.rig.prompts.messages().join(" / ")));
    const QTableView *view = page->journal_view(LOGS_U);
    // Columns: number, time, event, voltage, operating time.
    QCOMPARE(shown(view, 3), (QStringList{"229.9", "230", "230.1"}));
    QCOMPARE(shown(view, 4), (QStringList{"1234567", "1238167", "1241767"}));

    QTemporaryDir dir;
    const QString path = saved(s.rig, dir, [&] { page->slot_click_btn_SaveXls(); });
    QCOMPARE(sheet_column(path, 'D', 4, 3), (QStringList{"229.9:n", "230:n", "230.1:n"}));
    QCOMPARE(sheet_column(path, 'E', 4, 3), (QStringList{"1234567:n", "1238167:n", "1241767:n"}));
}

// Another maker's load profile: a float power at its own digits, an energy at its scaler's.
void TestNumbersRoad::profile_numbers_as_sent()
{
    TcpSession s("foreign-numbers.fixture");
    QVERIFY(s.meter.port > 0);
    widget_log *page = read_on_tab<widget_log>(s.rig, [](widget_log &p) {
        auto *combo = p.findChild<QComboBox *>("combo_profile_type");
        combo->setCurrentIndex(combo->findData(15u));
    });
    QVERIFY2(page, qPrintable(s.rig.window->state_text()));
    QVERIFY2(s.rig.prompts.shown.isEmpty(), qPrintable(s.rig.prompts.messages().join(" / ")));
    // Columns: meter, profile, index, time, power, energy.
    QCOMPARE(shown(page->table_view(), 4), (QStringList{"0.1", "0.2", "0.3"}));
    QCOMPARE(shown(page->table_view(), 5), (QStringList{"12345.67", "12355.67", "12365.67"}));

    QTemporaryDir dir;
    const QString path = saved(s.rig, dir, [&] { page->slot_click_bn_save_xls(); });
    QCOMPARE(sheet_column(path, 'E', 2, 3), (QStringList{"0.1:n", "0.2:n", "0.3:n"}));
    QCOMPARE(sheet_column(path, 'F', 2, 3), (QStringList{"12345.67:n", "12355.67:n", "12365.67:n"}));
}

QTEST_MAIN(TestNumbersRoad)
#include "test_numbers_road.moc"
