/*
 * Checks the shared base of the flat table models through a small two-column subclass. The base
 * keeps the rows, counts them, finds cell values and announces changes, while the subclass
 * supplies the column count and the values by role. Views rely on the signals matching the data,
 * so the tests watch the signals as well as the contents: removal row by row, a single reset, and
 * a repaint of all cells when the enabled flag changes.
 */
#include "common/common_table_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A journal-like model: two columns, black text only while data is enabled.
class JournalModel : public CommonTableModel
{
public:
    using CommonTableModel::CommonTableModel;

    void add(const QString &a, int b)
    {
        // The new row's number is the old size, so it has to be announced before the append. Both
        // ends are the same because one row is added.
        beginInsertRows(QModelIndex(), rows.size(), rows.size());
        // A row maps column numbers to values, so its keys have to match the model's column
        // indexes.
        rows.append({{0, a}, {1, b}});
        endInsertRows();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return cell_value(index);
        // While data is disabled there is no brush, and the view falls back to its own text
        // colour.
        if (role == Qt::ForegroundRole && data_enabled)
            return QBrush(Qt::black);
        return QVariant();
    }

protected:
    int column_count() const override { return 2; }
};
} // namespace

class TestCommonTableModel : public QObject
{
    Q_OBJECT
private slots:
    void passes_the_model_tester()
    {
        JournalModel model;
        // The tester listens to the model and checks its consistency at each change, and a
        // mismatch fails this test. That is why the calls below mix adding, clearing, resetting
        // and switching.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.add(QStringLiteral("a"), 1);
        model.add(QStringLiteral("b"), 2);
        model.add(QStringLiteral("c"), 3);
        model.set_data_enabled(false);
        model.clear_rows();
        model.add(QStringLiteral("d"), 4);
        model.add(QStringLiteral("e"), 5);
        model.reset_rows();
        model.add(QStringLiteral("f"), 6);
        model.set_data_enabled(true);
        QCOMPARE(model.rowCount(), 1);
    }

    void flat_table()
    {
        JournalModel model;
        model.add(QStringLiteral("a"), 1);
        const QModelIndex cell = model.index(0, 0);
        // Cells have no children. A flat model that gave its row count for a valid parent would
        // look like an endless tree.
        QCOMPARE(model.rowCount(cell), 0);
        QCOMPARE(model.columnCount(cell), 0);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(cell, Qt::DisplayRole).toString(), QStringLiteral("a"));
        // There is no row 5, so the answer has to be an invalid value and not a read past the
        // rows.
        QVERIFY(!model.data(model.index(0, 1).sibling(5, 1), Qt::DisplayRole).isValid());
    }

    void clear_rows_removes_last_to_first()
    {
        JournalModel model;
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // With no rows there is nothing to announce, and a removal ending at row -1 would be an
        // invalid range.
        model.clear_rows();
        QCOMPARE(removed.count(), 0);

        model.add(QStringLiteral("a"), 1);
        model.add(QStringLiteral("b"), 2);
        model.add(QStringLiteral("c"), 3);
        model.clear_rows();
        QCOMPARE(removed.count(), 3);
        for (int i = 0; i < 3; ++i) {
            // Arguments 1 and 2 of the signal are the first and last removed row. Three rows go as
            // 2, 1, 0, so the numbers of the remaining rows stay valid at each step.
            QCOMPARE(removed[i][1].toInt(), 2 - i);
            QCOMPARE(removed[i][2].toInt(), 2 - i);
        }
        QCOMPARE(model.row_count(), 0);
    }

    void reset_rows_is_one_reset()
    {
        JournalModel model;
        model.add(QStringLiteral("a"), 1);
        model.add(QStringLiteral("b"), 2);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.reset_rows();
        QCOMPARE(reset.count(), 1);
        // A reset replaces the row signals. Sending both would report the same rows as gone twice.
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.rowCount(), 0);
    }

    void set_data_enabled_covers_the_real_cells()
    {
        JournalModel model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.set_data_enabled(false); // no cells: nothing to announce
        QCOMPARE(changed.count(), 0);

        model.add(QStringLiteral("a"), 1);
        model.add(QStringLiteral("b"), 2);
        model.set_data_enabled(false);
        QCOMPARE(changed.count(), 1);
        // The signal carries the top left and bottom right cells. Two rows of two columns run from
        // (0, 0) to (1, 1), both included.
        QCOMPARE(changed[0][0].toModelIndex(), model.index(0, 0));
        QCOMPARE(changed[0][1].toModelIndex(), model.index(1, 1));
        QVERIFY(!model.data(model.index(0, 0), Qt::ForegroundRole).isValid());

        model.set_data_enabled(true);
        QCOMPARE(model.data(model.index(0, 0), Qt::ForegroundRole).value<QBrush>(),
                 QBrush(Qt::black));
    }

    void rows_titles_and_version()
    {
        JournalModel model;
        model.add(QStringLiteral("a"), 1);
        // The copy has to keep its row after the model is cleared.
        const auto copy = model.get_rows();
        model.clear_rows();
        QCOMPARE(copy.size(), 1);
        QCOMPARE(copy[0].value(1).toInt(), 1);
        // The subclass defines no titles, so the base answers with empty text.
        QVERIFY(model.column_title(0).isEmpty());
        QVERIFY(model.column_title(1).isEmpty());
        model.set_version_communication_soft({6, 3});
    }
};

QTEST_MAIN(TestCommonTableModel)
#include "test_table_model.moc"
