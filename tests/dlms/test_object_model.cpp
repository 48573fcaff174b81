// The objects registered in every new client, against the reference table kept in data/.

#include "cosem/objects.h"
#include "dlms/object_model.h"
#include "dlms/request_catalogue.h"

#include <QFile>
#include <QSet>
#include <QtTest>

namespace {

// One row of the reference table: the object's class and logical name, and the catalogue ids that
// it serves, an empty set where the table says (none).
struct ExpectedObject
{
    int class_id;
    std::string logical_name;
    QSet<int> ids;
};

QSet<int> parse_ids(const QString &text)
{
    // Parts are separated by commas, and a range includes both ends: "3, 7-9" gives 3, 7, 8 and 9.
    // A single number is handled as a range whose first and last parts are the same.
    QSet<int> ids;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        if (range.size() == 1 && range[0] == QLatin1String("(none)"))
            continue;
        for (int id = range.first().toInt(); id <= range.last().toInt(); ++id)
            ids.insert(id);
    }
    return ids;
}

QList<ExpectedObject> expected_objects()
{
    QFile f(QFINDTESTDATA("data/registered_objects.md"));
    // An unreadable table gives an empty list, which the check on the number of rows turns into a
    // failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<ExpectedObject> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        QStringList c = QString::fromUtf8(line).split(QLatin1Char('|'));
        // A table row begins and ends with a bar, so its four columns split into six parts, the
        // outer two empty. Headings, ruler lines and plain text drop out because the first column
        // does not start with a digit.
        if (c.size() < 6 || !c[1].trimmed().at(0).isDigit())
            continue;
        // Only the first word of the class column is used, so a class name may follow the number.
        out.append({c[2].trimmed().section(QLatin1Char(' '), 0, 0).toInt(),
                    c[3].trimmed().toStdString(), parse_ids(c[4])});
    }
    return out;
}

} // namespace

class TestObjectModel : public QObject
{
    Q_OBJECT

private slots:
    void registration_matches_the_reference()
    {
        const QList<ExpectedObject> expected = expected_objects();
        QCOMPARE(expected.size(), 98);
        cosem::ObjectCollection objects;
        register_catalogue_objects(objects);
        QCOMPARE(int(objects.size()), expected.size());
        // Objects are compared by position, so the order of registration must match the table as
        // well as the content. The message on failure counts from 1.
        for (int i = 0; i < expected.size(); ++i) {
            const cosem::Object *o = objects.at(size_t(i));
            QVERIFY2(o, qPrintable(QString::number(i + 1)));
            QCOMPARE(int(o->GetObjectType()), expected[i].class_id);
            QCOMPARE(o->GetLogicalName(), expected[i].logical_name);
        }
    }

    // Each object serves exactly the catalogue rows the reference names for it, and every row
    // finds its object.
    void every_row_finds_its_object()
    {
        const QList<ExpectedObject> expected = expected_objects();
        cosem::ObjectCollection objects;
        register_catalogue_objects(objects);
        QHash<const cosem::Object *, QSet<int>> served;
        // The scan covers the whole id range and passes over ids that have no catalogue row.
        for (int id = 0; id <= 280; ++id) {
            const RequestCatalogueEntry *e = request_catalogue_entry(id);
            if (!e)
                continue;
            const cosem::Object *o = objects.FindByLN(e->object_type, e->logical_name);
            QVERIFY2(o, qPrintable(request_name(id) + QString::number(id)));
            served[o].insert(id);
        }
        // An object that no row found gives an empty set here, which is right only if the table
        // names no ids for it.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(served.value(objects.at(size_t(i))), expected[i].ids);
    }

    // One source: an object listed twice would be registered twice, an id under two objects
    // would silently take the later one.
    void catalogue_objects_name_each_object_and_id_once()
    {
        QSet<QString> objects;
        QSet<int> ids;
        int rows = 0;
        for (const CatalogueObject &o : catalogue_objects()) {
            // The key joins class and name, because lookup needs both and a logical name alone
            // does not settle the object.
            const QString key = QString::number(o.class_id) + ' ' + QString::fromStdString(o.logical_name);
            QVERIFY2(!objects.contains(key), qPrintable(key));
            objects.insert(key);
            for (const CatalogueRow &row : o.rows) {
                QVERIFY2(!ids.contains(row.id), qPrintable(QString::number(row.id)));
                ids.insert(row.id);
                ++rows;
            }
        }
        QCOMPARE(rows, 254);
    }

    void lookup_needs_class_and_name()
    {
        cosem::ObjectCollection objects;
        register_catalogue_objects(objects);
        // The same logical name fails under class 3 and succeeds under class 1, so a wrong class
        // must not fall back to a match by name.
        QVERIFY(!objects.FindByLN(3, "0.0.96.1.0.255"));
        QVERIFY(objects.FindByLN(1, "0.0.96.1.0.255"));
        for (const char *ln : {"0.0.40.0.0.255"})
            QVERIFY(objects.FindByLN(15, ln));
        QVERIFY(objects.FindByLN(40, "0.1.25.9.0.255") && objects.FindByLN(40, "0.2.25.9.0.255"));
    }
};

QTEST_GUILESS_MAIN(TestObjectModel)
#include "test_object_model.moc"
