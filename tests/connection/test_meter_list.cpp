/*
 * Drives the meter number editor and its list widget through clicks, menu events and direct calls,
 * then compares list contents, prompts and emitted signals with expected values. Tests build fresh
 * widgets, so the state they share is a temporary directory and the counter that names files in
 * it. Tests that load a file create a ScriptedPrompt first, queue a file name if one is to be
 * chosen, then trigger the load and inspect the recorded prompts. The data-driven tests take their
 * rows from the function of the same name ending in _data.
 */
#include "common/scripted_prompt.h"
#include "common/spin_box_delegate.h"
#include "connection/meter_list_wgt.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Returns the first match, or null when no button has that caption. Most callers dereference the
// result directly, so a renamed caption crashes them; editor_window checks the captions with
// QVERIFY2 instead.
QPushButton *button(QWidget *w, const QString &text)
{
    for (auto *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The flags are 1, 2 and 32, which gives the 35 checked in add_and_delete.
constexpr Qt::ItemFlags editable_item =
    Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

} // namespace

// Qt Test runs the private slots as tests, apart from init and the _data functions; write_file is
// kept out of the slots section so it is not run as one.
class TestMeterList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row.
    void init();

    void editor_window();
    void add_and_delete();
    void context_menu();
    void load_from_file_data();
    void load_from_file();
    void unreadable_file_keeps_the_list_data();
    void unreadable_file_keeps_the_list();
    void cancelled_dialog_changes_nothing();
    void listed_numbers_convert_each_item();
    void ok_button();

private:
    QTemporaryDir dir;
    QString write_file(const QByteArray &bytes);
};

void TestMeterList::init()
{
    QVERIFY(dir.isValid());
}

// The static counter gives each call a new file name, so data rows never overwrite each other.
// Returns a null string if opening or writing fails, which callers must check. The file object is
// destroyed on return, so the bytes are flushed before the caller uses the name.
QString TestMeterList::write_file(const QByteArray &bytes)
{
    static int n = 0;
    const QString name = dir.filePath(QString("meters%1.txt").arg(++n));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return name;
}

void TestMeterList::editor_window()
{
    MeterNumberConfiguratorWgt editor;
    QCOMPARE(editor.windowTitle(), QString("Список счетчиков"));
    QCOMPARE(editor.minimumWidth(), 350);
    QCOMPARE(editor.maximumWidth(), 350);
    QCOMPARE(editor.windowModality(), Qt::ApplicationModal);
    for (const char *caption : {"Добавить", "Удалить", "Загрузить из файла", "OK"})
        QVERIFY2(button(&editor, QString::fromUtf8(caption)), caption);
    auto *delegate = qobject_cast<SpinBoxDelegate *>(
        editor.findChild<MeterListWgt *>()->itemDelegate());
    QVERIFY(delegate);
    QWidget host;
    // Declared after host, so the spin box is deleted first and detaches itself from its parent;
    // the reverse order would delete it twice.
    std::unique_ptr<QWidget> spin(delegate->createEditor(&host, {}, {}));
    QCOMPARE(qobject_cast<QSpinBox *>(spin.get())->minimum(), 0);
    QCOMPARE(qobject_cast<QSpinBox *>(spin.get())->maximum(), 999999999);
}

void TestMeterList::add_and_delete()
{
    MeterNumberConfiguratorWgt editor;
    auto *list = editor.findChild<MeterListWgt *>();
    button(&editor, "Добавить")->click();
    button(&editor, "Добавить")->click();
    list->add_meter();
    QCOMPARE(items(list), (QStringList{"111", "111", "111"}));
    QCOMPARE(list->item(0)->flags(), editable_item);
    QCOMPARE(int(list->item(0)->flags()), 35);

    list->item(1)->setText("222");
    list->setCurrentRow(1);
    button(&editor, "Удалить")->click();
    QCOMPARE(items(list), (QStringList{"111", "111"}));

    // Row -1 clears the current item, so deleting must then be a no-op.
    list->setCurrentRow(-1);
    list->delete_meter();
    QCOMPARE(list->count(), 2);
}

void TestMeterList::context_menu()
{
    MeterListWgt list;
    list.resize(200, 200);
    list.show();
    list.add_meter();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QAction *remove = nullptr;
    QAction *clear = nullptr;
    QStringList texts;
    for (QAction *a : list.findChild<QMenu *>()->actions()) {
        texts << a->text();
        if (a->text() == "Удалить номер счетчика")
            remove = a;
        if (a->text() == "Удалить все номера")
            clear = a;
    }
    QCOMPARE(texts, (QStringList{"Добавить номер счетчика", "Удалить номер счетчика",
                                 "Удалить все номера"}));

    struct Case { QPoint at; bool remove_enabled; };
    const QRect first = list.visualItemRect(list.item(0));
    // The first point lies on the only row; the second, at y 180 of a 200 pixel list, lies in the
    // empty area below it.
    for (const Case &c : {Case{first.center(), true}, Case{QPoint(100, 180), false}}) {
        // Starts as the opposite of the expected value, so the comparison fails if the timer
        // callback never runs.
        bool enabled_when_open = !c.remove_enabled;
        // Must be armed before the event is sent. The callback can only fire if opening the menu
        // runs an event loop inside sendEvent, and closing the popup there is what lets that call
        // return.
        QTimer::singleShot(0, [&] {
            enabled_when_open = remove->isEnabled();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, list.viewport()->mapToGlobal(c.at));
        QApplication::sendEvent(list.viewport(), &event);
        QCOMPARE(enabled_when_open, c.remove_enabled);
    }

    list.add_meter();
    clear->trigger();
    QCOMPARE(list.count(), 0);
}

void TestMeterList::load_from_file_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("numbers");
    // Surrounding blanks are stripped and leading zeros kept, while signs, decimals, letters and
    // inner spaces reject the whole line.
    QTest::newRow("mixed lines")
        << QByteArray("123\n  456  \nabc\n12 34\n\n789\r\n0012\n-5\n+6\n1.5\n")
        << QStringList{"123", "456", "789", "0012"};
    QTest::newRow("CR LF, last line without end")
        << QByteArray("1\r\n2\r\n3") << QStringList{"1", "2", "3"};
    QTest::newRow("LF") << QByteArray("1\n2\n3\n") << QStringList{"1", "2", "3"};
    // Duplicates go before blanks and CRs are removed, so these copies survive.
    QTest::newRow("repeat with and without CR")
        << QByteArray("5\r\n5\r\n5") << QStringList{"5", "5"};
    QTest::newRow("repeat with blanks") << QByteArray("7\n 7\n7\n") << QStringList{"7", "7"};
    QTest::newRow("only empty lines") << QByteArray("\n\n\r\n\n") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // The explicit size of 8 is needed because the length would otherwise be measured up to the
    // NUL. The literal is split so that "\0" followed by "34" is not read as one octal escape. The
    // 34 is dropped and reading resumes after the line feed.
    QTest::newRow("NUL ends a line") << QByteArray("12\0" "34\n56", 8) << QStringList{"12", "56"};
    // The split literal keeps the digit 1 out of the hex escape before it. That line is rejected
    // even though it contains an ASCII digit.
    QTest::newRow("tabs and non-ASCII")
        << QByteArray("\t42\t\n\xe2\x84\x96" "1\n\xd9\xa3\n") << QStringList{"42"};
}

void TestMeterList::load_from_file()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, numbers);
    ScriptedPrompt prompts;
    MeterNumberConfiguratorWgt editor;
    auto *list = editor.findChild<MeterListWgt *>();
    // This "111" entry must be gone afterwards, which shows that loading replaces the list rather
    // than appending, even when the file yields no numbers.
    list->add_meter();
    const QString name = write_file(bytes);
    QVERIFY(!name.isEmpty());
    prompts.answer_file_name(name);
    button(&editor, "Загрузить из файла")->click();

    QCOMPARE(prompts.count(ScriptedPrompt::Kind::OpenFile), 1);
    QCOMPARE(prompts.shown.at(0).title, QString("Выберите файл со списком счетчиков"));
    QCOMPARE(prompts.shown.at(0).text, QString());
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);
    QCOMPARE(items(list), numbers);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->flags(), editable_item);
}

void TestMeterList::unreadable_file_keeps_the_list_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "no-such-list.txt";
    // Joined to the directory path, this names something that exists but cannot be opened as a
    // file.
    QTest::newRow("a folder") << ".";
}

void TestMeterList::unreadable_file_keeps_the_list()
{
    QFETCH(QString, name);
    ScriptedPrompt prompts;
    MeterNumberConfiguratorWgt editor;
    auto *list = editor.findChild<MeterListWgt *>();
    list->add_meter();
    list->item(0)->setText("8018622");
    prompts.answer_file_name(dir.filePath(name));
    editor.btnLoadMetersFromFileClicked();
    QCOMPARE(items(list), QStringList{"8018622"});
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 1);
    QCOMPARE(prompts.shown.last().icon, Prompt::Icon::Warning);
    QVERIFY(prompts.shown.last().text.contains(dir.filePath(name)));
}

void TestMeterList::cancelled_dialog_changes_nothing()
{
    ScriptedPrompt prompts;
    MeterNumberConfiguratorWgt editor;
    auto *list = editor.findChild<MeterListWgt *>();
    list->add_meter();
    // No file name was queued, which stands for the user cancelling; the list must stay as it was
    // and no warning may appear.
    editor.btnLoadMetersFromFileClicked();
    QCOMPARE(items(list), QStringList{"111"});
    QCOMPARE(prompts.count(ScriptedPrompt::Kind::Message), 0);
}

void TestMeterList::listed_numbers_convert_each_item()
{
    MeterNumberConfiguratorWgt editor;
    auto *list = editor.findChild<MeterListWgt *>();
    // 4294967295 is the largest uint32_t. The next two values must give 0 rather than wrap, as
    // 4294967297 would otherwise become 1. Text that is no number also gives 0, so each result
    // keeps the position of its item.
    for (const char *text : {"4294967295", "4294967296", "4294967297", "12", "x"}) {
        list->add_meter();
        list->item(list->count() - 1)->setText(text);
    }
    // The setText calls above store strings, whereas this item holds an int, so the conversion has
    // to cope with both.
    list->add_meter();
    list->item(list->count() - 1)->setData(Qt::EditRole, 999); // as an in-place edit stores it
    QCOMPARE(editor.listed_meter_numbers(),
             (std::vector<uint32_t>{4294967295u, 0, 0, 12, 0, 999}));
}

void TestMeterList::ok_button()
{
    MeterNumberConfiguratorWgt editor;
    editor.show();
    std::vector<std::vector<uint32_t>> received;
    connect(&editor, &MeterNumberConfiguratorWgt::sgn_meter_numbers_loaded,
            [&](std::vector<uint32_t> meters) { received.push_back(meters); });
    // With an empty list, OK must neither emit the signal nor close the window.
    button(&editor, "OK")->click();
    QVERIFY(received.empty());
    QVERIFY(editor.isVisible());

    auto *list = editor.findChild<MeterListWgt *>();
    list->add_meter();
    list->add_meter();
    list->item(1)->setText("8018622");
    // The lambda is connected without a context object, so it runs directly during the click and
    // received is filled by the next line.
    button(&editor, "OK")->click();
    QCOMPARE(received.size(), size_t(1));
    QCOMPARE(received.at(0), (std::vector<uint32_t>{111, 8018622}));
    QVERIFY(!editor.isVisible());
    QCOMPARE(list->count(), 2); // OK keeps the list
}

// Supplies a main function with a QApplication, which the widgets need. The moc include follows
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMeterList)
#include "test_meter_list.moc"
