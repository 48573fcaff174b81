#include "common/growing_table_wgt.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {
// Rows of texts that count how often a text is asked for.
class TextTable : public QAbstractTableModel
{
public:
    explicit TextTable(QStringList titles) : titles(std::move(titles)) { }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows.size(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : titles.size();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        ++texts_asked;
        return rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return titles.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    void sort(int column, Qt::SortOrder order) override
    {
        emit layoutAboutToBeChanged();
        std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
            return order == Qt::AscendingOrder ? a.value(column) < b.value(column)
                                               : b.value(column) < a.value(column);
        });
        emit layoutChanged();
    }

    void append(const QStringList &row)
    {
        beginInsertRows({}, rows.size(), rows.size());
        rows.append(row);
        endInsertRows();
    }
    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        rows.removeAt(row);
        endRemoveRows();
    }
    void set_text(int row, int column, const QString &text)
    {
        rows[row][column] = text;
        emit dataChanged(index(row, column), index(row, column));
    }
    void add_column(const QString &title, const QString &text)
    {
        beginInsertColumns({}, titles.size(), titles.size());
        titles.append(title);
        for (QStringList &row : rows)
            row.append(text);
        endInsertColumns();
    }

    mutable int texts_asked = 0;

private:
    QStringList titles;
    QList<QStringList> rows;
};

QString wide(int n)
{
    return QString(n, QLatin1Char('W'));
}

// Every column as wide as the view's own measure over all rows and its title give, give or
// take a pixel.
void verify_fitted(GrowingTableWgt &view)
{
    QHeaderView *header = view.horizontalHeader();
    header->setResizeContentsPrecision(-1);
    QAbstractItemView &as_view = view;
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        const int widest = std::max(as_view.sizeHintForColumn(c), header->sectionSizeHint(c));
        QVERIFY2(std::abs(view.columnWidth(c) - widest) <= 1,
                 qPrintable(QStringLiteral("column %1: %2 px for %3 px of contents")
                                .arg(c)
                                .arg(view.columnWidth(c))
                                .arg(widest)));
    }
}
} // namespace

class TestGrowingTable : public QObject
{
    Q_OBJECT

private slots:
    // The ways a table changes, each followed by the event loop, and the widths it leaves.
    void columns_fit_their_contents_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("rows appended, the widest in the middle") << 0;
        QTest::newRow("the widest row removed") << 1;
        QTest::newRow("every row removed: the titles alone") << 2;
        QTest::newRow("a cell made wider") << 3;
        QTest::newRow("a column added to rows already shown") << 4;
        QTest::newRow("sorted") << 5;
        QTest::newRow("a column hidden while it widened, then shown") << 6;
        QTest::newRow("another model set") << 7;
    }

    void columns_fit_their_contents()
    {
        QFETCH(int, change);
        TextTable table({"n", "a long title of the text column", "x"});
        GrowingTableWgt view;
        view.setModel(&table);
        view.resize(600, 300);
        view.show();
        for (int r = 0; r < 30; ++r)
            table.append({QString::number(r), wide(r == 12 ? 60 : 5 + r % 7), wide(r % 3)});
        TextTable other({"only"});
        switch (change) {
        case 1: table.remove(12); break;
        case 2:
            for (int r = table.rowCount() - 1; r >= 0; --r)
                table.remove(r);
            break;
        case 3: table.set_text(3, 2, wide(40)); break;
        case 4: table.add_column("new", wide(25)); break;
        case 5: view.sortByColumn(1, Qt::DescendingOrder); break;
        case 6:
            view.hideColumn(2);
            table.append({"30", "b", wide(30)});
            view.showColumn(2);
            break;
        case 7:
            other.append({wide(45)});
            view.setModel(&other);
            other.append({wide(50)});
            break;
        default: break;
        }
        QCoreApplication::processEvents();
        verify_fitted(view);
    }

    // The last section stretched over the free width stays so through appends and a refit.
    void the_stretched_last_section_fills_the_view()
    {
        TextTable table({"n", "text"});
        GrowingTableWgt view;
        view.horizontalHeader()->setStretchLastSection(true);
        view.setModel(&table);
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int r = 0; r < 50; ++r)
            table.append({QString::number(r), wide(r % 5)});
        table.remove(10);
        QTest::qWait(20);
        QCOMPARE(view.columnWidth(0) + view.columnWidth(1), view.viewport()->width());
        QVERIFY(view.columnWidth(1) > view.content_width(1));
    }

    // A row appended is measured alone, however many rows the table holds already (the view
    // is not shown, so that nothing is painted in between).
    void a_row_costs_the_same_however_many_are_held()
    {
        TextTable table({"n", "text", "more"});
        GrowingTableWgt view;
        view.setModel(&table);
        QVector<int> asked;
        for (int r = 0; r < 400; ++r) {
            table.texts_asked = 0;
            table.append({QString::number(r), wide(r % 40), "c"});
            QCoreApplication::processEvents();
            asked << table.texts_asked;
        }
        // Its three texts, each looked at and measured.
        QCOMPARE(asked.first(), 6);
        QCOMPARE(*std::max_element(asked.begin(), asked.end()), 6);
    }

    // Rows appended below those in sight paint no cell again; one appended in sight, or any
    // other change, is painted.
    void rows_out_of_sight_are_not_painted()
    {
        TextTable table({"n"});
        GrowingTableWgt view;
        view.setModel(&table);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto texts_painted = [&](auto change) {
            QCoreApplication::processEvents();
            table.texts_asked = 0;
            change();
            QTest::qWait(20); // the delayed layout and the paint it asks for
            return table.texts_asked;
        };
        QVERIFY(texts_painted([&] { table.append({"first"}); }) > 0);
        for (int r = 0; r < 40; ++r)
            table.append({QString::number(r)});
        QCoreApplication::processEvents();
        QCOMPARE(texts_painted([&] { table.append({"7"}); }), 2); // measured, not painted
        // The scroll bar follows the rows out of sight soon after.
        QTest::qWait(100);
        const int followed = view.verticalScrollBar()->maximum();
        QVERIFY(followed > 0);
        view.doItemsLayout(); // nothing appended since: the whole layout
        QCOMPARE(view.verticalScrollBar()->maximum(), followed);
        QVERIFY(texts_painted([&] { table.set_text(0, 0, "changed"); }) > 1);
        QVERIFY(texts_painted([&] { table.remove(0); }) > 1);
        view.scrollToBottom();
        QVERIFY(texts_painted([&] { table.append({"in sight"}); }) > 1);
    }
};

QTEST_MAIN(TestGrowingTable)
#include "test_growing_table.moc"
