/*
 * Tests that the check boxes above a table hide and show the table's columns. Each test builds its
 * own fixture: a page holding a 21-column view and the hider attached to it. A test then changes
 * boxes, or calls the hider directly, and compares the list of hidden columns read back from the
 * view. Boxes are found by their "col_num" property, which ties a box to its column; columns 0 and
 * 1 have no box.
 */
#include "journals/column_hider_all_event_table.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {
struct Fixture
{
    // Declared before the view, whose initializer already takes it as parent; the page also
    // deletes the view.
    QWidget page;
    QStandardItemModel model{3, 21};
    QTableView *view = new QTableView(&page);
    ColumnHiderAllEventTable *hider = nullptr;

    Fixture()
    {
        view->setModel(&model);
        hider = new ColumnHiderAllEventTable(view, &page);
        // The child widgets become visible with the page, so a later hide() and show() on them are
        // real changes.
        page.show();
    }

    QList<QCheckBox *> boxes() const { return hider->findChildren<QCheckBox *>(); }
    QCheckBox *box_for(int column) const
    {
        for (QCheckBox *box : boxes())
            if (box->property("col_num").toInt() == column)
                return box;
        // Callers use the result unchecked, so ask only for columns 2 to 20.
        return nullptr;
    }
    QList<int> hidden() const
    {
        QList<int> out;
        for (int c = 0; c < model.columnCount(); ++c)
            if (view->isColumnHidden(c))
                out << c;
        return out;
    }
};

// The order matters: entry i is the caption for column i + 2, and line breaks count in the
// comparison.
const QStringList captions{"Время ПУ",
                           "Напряжение в момент\nформирования события",
                           "Достигнутый\nминимум/максимум",
                           "События U",
                           "События I",
                           "События вкл/выкл ПУ,\nреле нагрузки",
                           "События программирования\nпараметров счетчика",
                           "События\nвнешних\nвоздействий",
                           "Коммуникационные\nсобытия",
                           "События\nконтроля\nдоступа",
                           "Журнал\nсамодиагностики",
                           "Превышение\nреактивной\nмощности",
                           "Параметры\nкачества\nсети",
                           "Коррекция времени\nНовое время",
                           "Коррекция времени\nСтарое время",
                           "Контроль блокиратора\nреле нагрузки",
                           "Качество за отчетный период\nДата и время\nзахвата",
                           "Качество за отчетный период\nСуммарное время\nотклонения U",
                           "Качество за отчетный период\nКоличество перенапряжений"};
} // namespace

class TestColumnHider : public QObject
{
    Q_OBJECT
private slots:
    void boxes_captions_and_grid()
    {
        Fixture f;
        const QList<QCheckBox *> boxes = f.boxes();
        QCOMPARE(boxes.size(), 19);
        auto *grid = qobject_cast<QGridLayout *>(f.hider->layout());
        QVERIFY(grid);
        // Six boxes fill a grid row. Box 7 controls column 9 and sits at row 1, column 1; the
        // last, box 18, controls column 20 and sits at row 3, column 0.
        for (int i = 0; i < boxes.size(); ++i) {
            QCheckBox *box = boxes.at(i);
            QCOMPARE(box->text(), captions.at(i));
            QCOMPARE(box->property("col_num"), QVariant(i + 2));
            QVERIFY(box->isChecked());
            // getItemPosition leaves these values alone for a box outside the grid, so the -1 then
            // fails the row check.
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
            QCOMPARE(row, i / 6);
            QCOMPARE(column, i % 6);
            QCOMPARE(rows, 1);
            QCOMPARE(columns, 1);
        }
        QVERIFY(f.hidden().isEmpty());
    }

    void a_box_hides_and_shows_its_column()
    {
        Fixture f;
        QCheckBox *time = f.box_for(2);
        QCOMPARE(time->text(), QStringLiteral("Время ПУ"));
        time->setChecked(false);
        QCOMPARE(f.hidden(), QList<int>{2});
        time->setChecked(true);
        QVERIFY(f.hidden().isEmpty());
        f.box_for(20)->click();
        QCOMPARE(f.hidden(), QList<int>{20});
    }

    void all_unchecked_leaves_columns_0_and_1()
    {
        Fixture f;
        f.hider->set_all_checked(false);
        QList<int> expected;
        for (int c = 2; c <= 20; ++c)
            expected << c;
        QCOMPARE(f.hidden(), expected);
        for (QCheckBox *box : f.boxes())
            QVERIFY(!box->isChecked());
        f.hider->set_all_checked(true);
        QVERIFY(f.hidden().isEmpty());
    }

    void partly_checked_shows()
    {
        Fixture f;
        QCheckBox *box = f.box_for(7);
        // Hidden first, so that the partly checked state has a visible effect to prove.
        box->setChecked(false);
        QCOMPARE(f.hidden(), QList<int>{7});
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        QVERIFY(f.hidden().isEmpty());
    }

    void no_sender_changes_nothing()
    {
        Fixture f;
        // One column starts hidden, so a wrong show and a wrong hide would both alter the list.
        // Called directly, the slot has no sender().
        f.box_for(5)->setChecked(false);
        f.hider->chk_state_changed(2);
        f.hider->chk_state_changed(0);
        QCOMPARE(f.hidden(), QList<int>{5});
        // A sender that is no check box is ignored as well.
        QSpinBox spin;
        spin.setProperty("col_num", 6);
        // A spin box starts at 0 and signals only on change, so without this the later setValue(0)
        // would never reach the slot.
        spin.setValue(3);
        QObject::connect(&spin, qOverload<int>(&QSpinBox::valueChanged), f.hider,
                         &ColumnHiderAllEventTable::chk_state_changed);
        spin.setValue(0);
        QCOMPARE(f.hidden(), QList<int>{5});
    }

    void hidden_columns_survive_hiding_the_hider()
    {
        Fixture f;
        f.box_for(3)->setChecked(false);
        f.box_for(17)->setChecked(false);
        f.hider->hide();
        f.view->hide();
        f.hider->show();
        f.view->show();
        QCOMPARE(f.hidden(), (QList<int>{3, 17}));
        QVERIFY(!f.box_for(3)->isChecked());
        QVERIFY(!f.box_for(17)->isChecked());
        QVERIFY(f.box_for(4)->isChecked());
    }
};

QTEST_MAIN(TestColumnHider)
#include "test_column_hider.moc"
