/*
 * Exercises a cell delegate that edits integers in a QSpinBox, calling it directly as an item view
 * would, with a one-cell QStandardItemModel and a plain host widget. A value travels from the cell
 * to the editor through setEditorData and back through setModelData, so an editor has to be
 * created first and filled before a commit means anything. Qt Test pairs a _data slot with the
 * test of the same name and runs that test once per row.
 */
#include "common/spin_box_delegate.h"

#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>
#include <memory>

class TestSpinBoxDelegate : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void editor_starts_from_the_cell_data();
    void editor_starts_from_the_cell();
    void commit_writes_an_int();
};

void TestSpinBoxDelegate::ranges_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("editor_min");
    QTest::addColumn<int>("editor_max");
    // Only the pair 0, 0 is replaced by the default range; the next two rows have a single zero
    // bound and keep it.
    QTest::newRow("0, 0 is the default 1..64") << 0 << 0 << 1 << 64;
    QTest::newRow("0..5 kept") << 0 << 5 << 0 << 5;
    QTest::newRow("negative to 0 kept") << -3 << 0 << -3 << 0;
    QTest::newRow("meter numbers") << 0 << 999999999 << 0 << 999999999;
}

void TestSpinBoxDelegate::ranges()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, editor_min);
    QFETCH(int, editor_max);
    SpinBoxDelegate delegate(min, max);
    QWidget host;
    auto *editor = qobject_cast<QSpinBox *>(delegate.createEditor(&host, {}, {}));
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), &host);
    QCOMPARE(editor->minimum(), editor_min);
    QCOMPARE(editor->maximum(), editor_max);
    QCOMPARE(editor->singleStep(), 1);
    QCOMPARE(editor->prefix(), QString());

    SpinBoxDelegate default_range;
    // Declared after host, so it is deleted first and leaves its parent's child list before host
    // deletes the remaining children.
    std::unique_ptr<QWidget> other(default_range.createEditor(&host, {}, {}));
    QCOMPARE(qobject_cast<QSpinBox *>(other.get())->maximum(), 64);
}

void TestSpinBoxDelegate::editor_starts_from_the_cell_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<int>("value");
    QTest::newRow("number as text") << 0 << QVariant("12") << 12;
    QTest::newRow("empty cell clamps 0 into 1..64") << 0 << QVariant() << 1;
    QTest::newRow("not a number") << 0 << QVariant("abc") << 1;
    QTest::newRow("above the range") << 0 << QVariant(70) << 64;
    QTest::newRow("meter number above 999999999") << 999999999 << QVariant("1000000000")
                                                  << 999999999;
    QTest::newRow("meter number as int") << 999999999 << QVariant(8018622) << 8018622;
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a believable value inside the
    // range.
    QTest::newRow("digits beyond 32 bits clamp, not wrap")
        << 999999999 << QVariant("4294967297") << 999999999;
    // Wrapped into an int this would be -1294967296 and clamp to 0 instead of the maximum.
    QTest::newRow("digits beyond int clamp, not wrap negative")
        << 999999999 << QVariant("3000000000") << 999999999;
}

void TestSpinBoxDelegate::editor_starts_from_the_cell()
{
    QFETCH(int, max);
    QFETCH(QVariant, cell);
    QFETCH(int, value);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), cell, Qt::EditRole);
    SpinBoxDelegate delegate(0, max);
    QWidget host;
    QWidget *editor = delegate.createEditor(&host, {}, model.index(0, 0));
    delegate.setEditorData(editor, model.index(0, 0));
    QCOMPARE(qobject_cast<QSpinBox *>(editor)->value(), value);

    // An index without a model opens at 0, clamped.
    delegate.setEditorData(editor, QModelIndex());
    QCOMPARE(qobject_cast<QSpinBox *>(editor)->value(), qobject_cast<QSpinBox *>(editor)->minimum());
}

void TestSpinBoxDelegate::commit_writes_an_int()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString("12"), Qt::EditRole);
    SpinBoxDelegate delegate;
    QWidget host;
    auto *editor = qobject_cast<QSpinBox *>(delegate.createEditor(&host, {}, model.index(0, 0)));
    delegate.setEditorData(editor, model.index(0, 0));
    // Created after the cell was filled, so the count below covers the commit alone.
    QSignalSpy changed(&model, &QStandardItemModel::dataChanged);
    delegate.setModelData(editor, &model, model.index(0, 0));
    const QVariant stored = model.data(model.index(0, 0), Qt::EditRole);
    // toInt() would also give 12 for the original text, so only the type shows that the commit
    // replaced the string.
    QCOMPARE(stored.userType(), int(QMetaType::Int));
    QCOMPARE(stored.toInt(), 12);
    QCOMPARE(changed.count(), 1);

    editor->setValue(30);
    delegate.setModelData(editor, &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), QVariant(30));

    QStyleOptionViewItem option;
    option.rect = QRect(5, 6, 70, 20);
    delegate.updateEditorGeometry(editor, option, model.index(0, 0));
    QCOMPARE(editor->geometry(), QRect(5, 6, 70, 20));
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestSpinBoxDelegate)
#include "test_spin_box_delegate.moc"
