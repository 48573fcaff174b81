// The catalogue, the log names and the journal map against the reference rows kept in data/.

#include "dlms/request_catalogue.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <stdexcept>

namespace {

// One reference row per request id, holding what the catalogue must return for it. Name and entry
// are independent: a row may have either without the other, and entry means nothing while
// has_entry is false.
struct ExpectedRow
{
    QString name;         // enumerator name
    bool has_text = true; // false for rows marked with *
    bool has_entry = false;
    bool tunnel = false;
    RequestCatalogueEntry entry;
};

QStringList cells(const QString &line)
{
    // A row starts and ends with a bar, so the split yields an empty piece at both ends: "| 3 | x
    // |" gives four pieces, and mid(1, 2) keeps the middle two. A row without its closing bar
    // would lose its last cell.
    QStringList c = line.split(QLatin1Char('|'));
    c = c.mid(1, c.size() - 2);
    for (QString &s : c)
        s = s.trimmed();
    return c;
}

QStringList table_lines(const QString &file)
{
    QFile f(QFINDTESTDATA(QStringLiteral("data/") + file));
    // A file that is missing or can't be opened gives no rows instead of an error; the row count
    // in reference_is_complete then fails.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("| ") && QChar(l.at(2)).isDigit())
            lines << QString::fromUtf8(l);
    return lines;
}

// Builds the reference map, keyed by request id, from two tables: single ids come straight from
// the catalogue, journal ids are computed. Inserting an id twice replaces the earlier row, so a
// duplicate shows up only as a lower count.
QMap<int, ExpectedRow> expected_rows()
{
    QMap<int, ExpectedRow> rows;
    const QRegularExpression single(QStringLiteral("^\\d+$"));
    for (const QString &line : table_lines(QStringLiteral("catalogue_rows.md"))) {
        const QStringList c = cells(line);
        if (!single.match(c[0]).hasMatch())
            continue; // the two range rows are expanded below
        ExpectedRow r;
        r.name = c[1];
        // The asterisk must be tested before the next line strips it, together with backticks,
        // daggers and spaces, from the name.
        r.has_text = !r.name.contains(QLatin1Char('*'));
        r.name.remove(QRegularExpression(QStringLiteral("[`*\\x{2020} ]")));
        r.has_entry = c[5] == QLatin1String("D") || c[5] == QLatin1String("T");
        r.tunnel = c[5] == QLatin1String("T");
        // The entry takes attribute, class and logical name in that order, while the table has the
        // class in column 2 and the attribute in column 4.
        if (r.has_entry)
            r.entry = {c[4].toInt(), c[2].toInt(), c[3].toStdString()};
        rows.insert(c[0].toInt(), r);
    }
    // Paired by position with the attributes below: each journal has four consecutive ids, one per
    // prefix.
    const char *prefixes[] = {"busy_records_event_", "total_records_event_", "get_records_event_",
                              "get_captured_object_list_event_"};
    const int attributes[] = {7, 8, 2, 3};
    for (const QString &line : table_lines(QStringLiteral("journal_rows.md"))) {
        const QStringList c = cells(line);
        const int j = c[0].toInt();
        const QString suffix = QString(c[1]).remove(QLatin1Char('`'));
        for (int k = 0; k < 4; ++k) {
            ExpectedRow r;
            r.name = QLatin1String(prefixes[k]) + suffix;
            r.has_entry = true;
            r.entry = {attributes[k], 7, "0.0.99.98." + c[2].toStdString() + ".255"};
            // Journal 1 with k = 2 gives 198 + 4 + 2 = 204, its get_records row, which reads
            // attribute 2.
            rows.insert(198 + 4 * j + k, r);
        }
    }
    return rows;
}

} // namespace

// Ids whose rows carry no log name still keep their enumerator numbers.
static_assert(enable_summer_time == 8 && write_list_send_data == 112 && set_antenna_type_0 == 113
                  && set_antenna_type_1 == 114 && low_password_spodes == 141
                  && high_password_spodes == 142 && display_list_objects == 261
                  && display_list_period == 262 && alternate_display_list_objects == 263
                  && push_destination_and_method == 265 && server_system_title == 266,
              "request ids without a log name");

class TestRequestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void reference_is_complete()
    {
        const auto rows = expected_rows();
        QCOMPARE(rows.size(), 273); // 0..280 without 190..197
        // The count alone would not show where the gap lies.
        QVERIFY(rows.contains(189) && !rows.contains(190) && !rows.contains(197));
    }

    void every_id_matches_the_reference()
    {
        const auto rows = expected_rows();
        int entries = 0, tunnels = 0, names = 0;
        // Runs past both ends of the table, so ids outside it and those in the gap must give a
        // null entry and an empty name.
        for (int id = -1; id <= 300; ++id) {
            const auto it = rows.constFind(id);
            const RequestCatalogueEntry *entry = request_catalogue_entry(id);
            if (it == rows.constEnd()) {
                QVERIFY2(!entry, qPrintable(QString::number(id)));
                QVERIFY2(request_name(id).isEmpty(), qPrintable(QString::number(id)));
                continue;
            }
            const ExpectedRow &r = it.value();
            // Id 15 is the one name expected with its enum qualifier.
            const QString want = !r.has_text ? QString()
                                 : id == 15 ? QStringLiteral("Info_Requesting_Data::") + r.name
                                            : r.name;
            QCOMPARE(request_name(id), want);
            names += !want.isEmpty();
            QCOMPARE(bool(entry), r.has_entry);
            if (!entry)
                continue;
            ++entries;
            QVERIFY2(*entry == r.entry, qPrintable(QString::number(id)));
            if (r.tunnel) {
                ++tunnels;
                // The comparison above only shows that table and catalogue agree; this ties both
                // to the shared tunnel constant.
                QCOMPARE(entry->logical_name, std::string(tunnel_logical_name));
            }
        }
        // Fixed totals catch a mark or name changed in the table and the catalogue alike, which
        // the row checks would pass. The 262 names are the 273 rows less the 11 ids pinned by the
        // static_assert.
        QCOMPARE(entries, 254);
        QCOMPARE(tunnels, 73);
        QCOMPARE(names, 262);
    }

    void named_edge_ids()
    {
        QCOMPARE(request_name(active_total_power),
                 QStringLiteral("Info_Requesting_Data::active_total_power"));
        QCOMPARE(request_name(request_tavro4), QStringLiteral("request_tavro4"));
        QVERIFY(request_name(8).isEmpty() && request_name(112).isEmpty()
                && request_name(190).isEmpty());
        // Different ids may share an entry, so an entry can't be turned back into a single id.
        QVERIFY(*request_catalogue_entry(3) == *request_catalogue_entry(11));
        QVERIFY(*request_catalogue_entry(get_records) == *request_catalogue_entry(get_records_by_range));
        // These ids have a log name but no entry, so a name is no proof that the pointer can be
        // dereferenced.
        for (int id : {81, 264, 279}) {
            QVERIFY(!request_catalogue_entry(id));
            QVERIFY(!request_name(id).isEmpty());
        }
    }

    void journal_map_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        // 200 is journal 0's get_records id (198 + 2), and each further journal adds 4, up to 236
        // for kind 9.
        for (int k = 0; k <= 9; ++k)
            QTest::addRow("journal %d", k) << k << 200 + 4 * k;
        QTest::newRow("month") << 13 << int(ProfileMonthTavro4);
        QTest::newRow("day") << 14 << int(ProfileDayTavro4);
        QTest::newRow("hour") << 15 << int(ProfileHourTavro4);
    }
    void journal_map()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QCOMPARE(int(records_request_for_journal(kind)), id);
        QVERIFY(request_name(id).startsWith(kind <= 9 ? "get_records_event_" : "Profile"));
    }

    void journal_map_refuses_other_kinds()
    {
        // Covers the gap between journals and profiles, the first kind past the profiles, and
        // values far outside; each must throw, not map to some id.
        for (int kind : {10, 11, 12, 16, 255, -1})
            QVERIFY_EXCEPTION_THROWN(records_request_for_journal(kind), std::out_of_range);
    }
};

QTEST_GUILESS_MAIN(TestRequestCatalogue)
#include "test_request_catalogue.moc"
