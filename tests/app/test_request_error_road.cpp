// The box of a refused request on every page that shows one, through the main window against
// meter-sim over loopback TCP: the meter's reason stands once with its own word for the error,
// then its code and the object.

#include "common/request_error_box.h"
#include "cosem/enums.h"
#include "dlms/error_texts.h"
#include "journals/widget_log_event.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/identified_session.h"
#include "tests/app/link_road.h"
#include "tests/app/tariff_tab.h"
#include "tests/support/named_child.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Names the page a row tests. The data table carries it as an int column, and prepare() and
// refused_step() switch on the same value. A new page needs its own case in refused_step(), which
// otherwise reports failure; prepare() lets it through by default.
enum class Where { settings, profiles, journals, values, tariffs };

// What the page reads before the step the meter refuses; false when it did not end clean.
bool prepare(Where where, WindowRig &rig)
{
    MainWindow &w = *rig.window;
    switch (where) {
    case Where::settings: {
        widget_meter_settings &page = *w.settings_page();
        // The row is selected before the read because refused_step() looks for its button only in
        // the page that is current at that time.
        page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_DATE_TIME));
        // A box shown during this read would stay in rig.prompts and be counted with the refusal's
        // own, so the preparation counts as failed if there is one.
        return settings_tab_read(w) && rig.prompts.shown.isEmpty();
    }
    case Where::tariffs: return TariffTab(rig).show() && rig.prompts.shown.isEmpty();
    // The other pages need nothing beforehand: their first request is already the refused one and
    // is made in refused_step().
    default: return true;
    }
}

// The step on the page that sends the request the meter refuses; false when it cannot be made.
bool refused_step(Where where, WindowRig &rig)
{
    MainWindow &w = *rig.window;
    switch (where) {
    case Where::settings: {
        widget_meter_settings &page = *w.settings_page();
        auto *write
            = named<QPushButton>(page.pages()->currentWidget(), QStringLiteral("btn_write_time_zone"));
        // click() on a disabled button does nothing. Returning false fails the test here instead
        // of letting it wait for a box that cannot come.
        if (!write->isEnabled())
            return false;
        write->click();
        return true;
    }
    case Where::profiles:
        choose_load_profile(w, 5);
        w.slot_action_read_data();
        return true;
    case Where::journals: {
        auto *page = w.findChild<widget_log_event *>();
        w.meter_tabs().setCurrentWidget(page);
        // The journal is found by its stored value, so its place in the list does not matter. If
        // it is absent, findData() gives -1, which clears the selection.
        page->journal_combo()->setCurrentIndex(page->journal_combo()->findData(QVariant::fromValue(LOGS_I)));
        w.slot_action_read_data();
        return true;
    }
    // Switching to the tab is the whole step here; unlike the other pages it needs no button and
    // no read call.
    case Where::values: w.meter_tabs().setCurrentIndex(values_tab(w)); return true;
    case Where::tariffs: {
        // The maker's tariff packets go through the tunnel, which the meter now refuses.
        QPushButton *write = button(w.findChild<widget_tarifs *>(),
                                    QStringLiteral("Записать тарифное расписание в счётчик"));
        // The button is looked up by its caption, so a missing one is tested for before it is
        // asked whether it is enabled.
        if (!write || !write->isEnabled())
            return false;
        write->click();
        return true;
    }
    }
    return false;
}

} // namespace

class TestRequestErrorRoad : public QObject
{
    Q_OBJECT
private slots:
    void one_word_for_the_error_data();
    void one_word_for_the_error();
    void each_page_says_the_refusal_once_data();
    void each_page_says_the_refusal_once();
};

// The rule in both languages: the link's own word for an error, where its text has one, stands
// alone; a text without one gets the box's.
void TestRequestErrorRoad::one_word_for_the_error_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("access error") << false << int(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED)
                                  << "Ошибка доступа: ПУ запретил чтение или запись";
    QTest::newRow("no word") << false << int(cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME)
                             << "Ошибка: ПУ отверг кадр";
    QTest::newRow("English, access error") << true << int(cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED)
                                           << "Access error: the meter denied reading or writing";
    QTest::newRow("English, no word")
        << true << int(cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME) << "Error: The meter rejected the frame";
}

void TestRequestErrorRoad::one_word_for_the_error()
{
    QFETCH(bool, english);
    QFETCH(int, code);
    QFETCH(QString, line);
    // The language has to be in place before request_error_text() and dlms_error_text() build
    // their strings, and stays so until this object leaves scope.
    ProgramLanguage language(english);
    QCOMPARE(language.installed, english);
    const QStringList lines
        = request_error_text(QStringLiteral("0.0.1.0.0.255"), code, dlms_error_text(code)).split('\n');
    QCOMPARE(lines.value(0), line);
    // Comparing the whole remainder also fails on an extra line. Code 3 in English must leave
    // exactly "Error code: 3" and "OBIS: 0.0.1.0.0.255".
    QCOMPARE(lines.mid(1),
             (QStringList{(english ? QStringLiteral("Error code: ") : QStringLiteral("Код ошибки: "))
                              + QString::number(code),
                          QStringLiteral("OBIS: 0.0.1.0.0.255")}));
}

void TestRequestErrorRoad::each_page_says_the_refusal_once_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("refusal"); // meter-sim's error, given once the page has read
    QTest::addColumn<QString>("obis");
    // A refusal is written as direction, object, attribute and error code: this one refuses a set
    // of attribute 3 of 0.0.1.0.0.255 with error 3. The object must match the obis column.
    QTest::newRow("settings: time zone write") << int(Where::settings) << "maker-7.6.fixture"
                                               << "set:0.0.1.0.0.255:3:3"
                                               << "0.0.1.0.0.255";
    QTest::newRow("profiles: load profile") << int(Where::profiles) << "maker-7.6.fixture"
                                            << "get:1.0.99.1.0.255:2:3"
                                            << "1.0.99.1.0.255";
    QTest::newRow("journals: another maker's current journal") << int(Where::journals) << "foreign.fixture"
                                                               << "get:0.0.99.98.1.255:7:3"
                                                               << "0.0.99.98.1.255";
    QTest::newRow("values: instantaneous profile") << int(Where::values) << "maker-7.6.fixture"
                                                   << "get:1.0.94.7.0.255:2:3"
                                                   << "1.0.94.7.0.255";
    QTest::newRow("tariffs: the maker's packets") << int(Where::tariffs) << "maker-7.6.fixture"
                                                  << "set:0.0.96.1.254.255:2:3"
                                                  << "0.0.96.1.254.255";
}

void TestRequestErrorRoad::each_page_says_the_refusal_once()
{
    QFETCH(int, where);
    QFETCH(QString, fixture);
    QFETCH(QString, refusal);
    QFETCH(QString, obis);
    TracedMeter meter(qPrintable(fixture), {"--control"});
    QVERIFY(meter.port() > 0);
    WindowRig rig;
    QVERIFY(open_on(rig, meter.port(), 48));
    // Drops whatever boxes the connection showed, so that prepare() judges only its own read.
    rig.prompts.clear();
    QVERIFY(prepare(Where(where), rig));
    // The refusal is switched on only after prepare(), whose requests must still be answered. For
    // the first row the command is "error set:0.0.1.0.0.255:3:3".
    QVERIFY(meter.meter.command("error " + refusal));
    QVERIFY(refused_step(Where(where), rig));
    // The boxes that tell.
    const auto told = [&] {
        QList<ScriptedPrompt::Shown> out;
        // Boxes of other kinds, such as a question before a write, are left out of the count.
        for (const ScriptedPrompt::Shown &box : rig.prompts.shown)
            if (box.kind == ScriptedPrompt::Kind::Message)
                out << box;
        return out;
    };
    WAIT_VERIFY_WITH_TIMEOUT(!told().isEmpty(), read_timeout_ms);
    MainWindow &w = *rig.window;
    // The first box may appear while the page is still working. Counting waits until the page is
    // idle and the tabs are unlocked, so a second box raised on the way is caught too.
    WAIT_VERIFY_WITH_TIMEOUT(!page_busy(w, w.meter_tabs().currentIndex()) && !w.is_tabs_locked(),
                             read_timeout_ms);
    const QList<ScriptedPrompt::Shown> boxes = told();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, Prompt::Icon::Critical);
    QCOMPARE(boxes[0].title, QStringLiteral("Ошибка запроса к ПУ"));
    // The code can be a fixed 3 because the refusal in each row ends in 3; only the object differs
    // between rows.
    QCOMPARE(boxes[0].text, QStringLiteral("Ошибка доступа: ПУ запретил чтение или запись\n"
                                           "Код ошибки: 3\nOBIS: ")
                                + obis);
}

QTEST_MAIN(TestRequestErrorRoad)
#include "test_request_error_road.moc"
