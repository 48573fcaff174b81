/*
 * Checks a table delegate that edits numbers in a QDoubleSpinBox. Range and step live in the
 * delegate and are copied into an editor when it is created. The second test follows one cell the
 * way a view would: create the editor, load it from the model, commit it back, place it over the
 * cell.
 */
#include "common/double_spin_box_delegate.h"

#include <QDoubleSpinBox>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

class TestDoubleSpinBoxDelegate : public QObject
{
    Q_OBJECT
private slots:
    void ranges_and_steps();
    void opens_rounded_and_commits_a_double_data();
    void opens_rounded_and_commits_a_double();
};

void TestDoubleSpinBoxDelegate::ranges_and_steps()
{
    QWidget host;
    DoubleSpinBoxDelegate by_default;
    // The editor has two owners, its parent and this pointer. Declared after host, the pointer
    // goes first and the editor leaves its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> made(by_default.createEditor(&host, {}, {}));
    auto *spin = qobject_cast<QDoubleSpinBox *>(made.get());
    QVERIFY(spin);
    QCOMPARE(spin->parentWidget(), &host);
    QCOMPARE(spin->minimum(), -10000.0);
    QCOMPARE(spin->maximum(), 10000.0);
    QCOMPARE(spin->singleStep(), 0.01);
    QCOMPARE(spin->decimals(), 3);

    DoubleSpinBoxDelegate telemechanics(-1000000, 1000000, 0.001);
    // reset() deletes the previous editor, so spin dangles until it is fetched again on the next
    // line.
    made.reset(telemechanics.createEditor(&host, {}, {}));
    spin = qobject_cast<QDoubleSpinBox *>(made.get());
    QCOMPARE(spin->minimum(), -1000000.0);
    QCOMPARE(spin->maximum(), 1000000.0);
    QCOMPARE(spin->singleStep(), 0.001);

    // Setters affect editors made afterwards only.
    telemechanics.set_minimum(0);
    telemechanics.set_maximum(1000);
    telemechanics.set_step(0.01);
    QCOMPARE(spin->minimum(), -1000000.0);
    made.reset(telemechanics.createEditor(&host, {}, {}));
    spin = qobject_cast<QDoubleSpinBox *>(made.get());
    QCOMPARE(spin->minimum(), 0.0);
    QCOMPARE(spin->maximum(), 1000.0);
    QCOMPARE(spin->singleStep(), 0.01);
}

void TestDoubleSpinBoxDelegate::opens_rounded_and_commits_a_double_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<double>("opened");
    QTest::newRow("three decimals") << QVariant(1.23456) << 1.235;
    QTest::newRow("text") << QVariant("2.5") << 2.5;
    QTest::newRow("empty cell") << QVariant() << 0.0;
    // 20000 lies above the default maximum of 10000. Since the commit below writes what the editor
    // shows, opening and committing such a cell changes it.
    QTest::newRow("clamped") << QVariant(20000.0) << 10000.0;
}

void TestDoubleSpinBoxDelegate::opens_rounded_and_commits_a_double()
{
    QFETCH(QVariant, cell);
    QFETCH(double, opened);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), cell, Qt::EditRole);
    DoubleSpinBoxDelegate delegate;
    QWidget host;
    // Owned by host alone, which is declared last and so deletes the editor while the model and
    // the delegate still exist.
    auto *spin = qobject_cast<QDoubleSpinBox *>(delegate.createEditor(&host, {}, model.index(0, 0)));
    delegate.setEditorData(spin, model.index(0, 0));
    QCOMPARE(spin->value(), opened);

    delegate.setModelData(spin, &model, model.index(0, 0));
    const QVariant stored = model.data(model.index(0, 0), Qt::EditRole);
    // The cell holds a double after the commit even if it held text or nothing before.
    QCOMPARE(stored.userType(), int(QMetaType::Double));
    // The rounded value is what gets stored: 1.23456 opens as 1.235 and stays 1.235 in the model.
    QCOMPARE(stored.toDouble(), opened);

    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 80, 22);
    delegate.updateEditorGeometry(spin, option, model.index(0, 0));
    QCOMPARE(spin->geometry(), QRect(3, 4, 80, 22));
}

QTEST_MAIN(TestDoubleSpinBoxDelegate)
#include "test_double_spin_box_delegate.moc"
