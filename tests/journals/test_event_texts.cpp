/*
 * Checks the journal texts against a listing read at run time, so a wrong table entry can't hide
 * behind expectations built from the same table. The listing is parsed into texts per journal and
 * code plus a list of status bits, and each text is then asked for through a scratch row and
 * compared exactly. The other tests cover what the listing doesn't hold: texts that depend on the
 * version, codes with no text, journals with no table, and what is logged in each case. The tests
 * share no state, and each one builds its own rows and log capture.
 */
#include "journals/event_texts.h"
#include "tests/support/log_capture.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The parsed listing. Journals are keyed by number and bits by position, so the order of the bit
// lines matters.
struct Listing
{
    QMap<int, QMap<int, QString>> journals; // journal -> code -> text
    QStringList bits; // status bits from 0
};

// Reads the copy of the code listing kept beside the tests, independently of the generator.
Listing read_listing()
{
    Listing listing;
    QFile file(QFINDTESTDATA("data/event_codes.md"));
    // A missing listing aborts the run instead of giving an empty result, which would leave the
    // comparison loops with nothing to check.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("event_codes.md not found");
    const QRegularExpression heading(QStringLiteral("^Journal (\\d+)\\b"));
    // Both ends are anchored and the text is matched greedily up to the last quote, so blanks
    // before the closing quote and quotes inside the text are kept.
    const QRegularExpression item(QStringLiteral("^- (\\d+) \"(.*)\"$"));
    // Points into the map of the latest heading. It is null until the first one, so the listing
    // must not have an item before a journal heading.
    QMap<int, QString> *codes = nullptr;
    bool in_bits = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const auto h = heading.match(line);
        if (h.hasMatch()) {
            codes = &listing.journals[h.captured(1).toInt()];
            continue;
        }
        // The plural heading doesn't match the pattern for a single journal, which needs a blank
        // right after "Journal". It opens the bits, and since the flag is not cleared again this
        // section has to come last.
        if (line.startsWith(QStringLiteral("Journals "))) {
            in_bits = true;
            continue;
        }
        const auto m = item.match(line);
        if (!m.hasMatch())
            continue;
        // The number of a bit line is dropped: the first line becomes bit 0, the second bit 1.
        if (in_bits)
            listing.bits << m.captured(2);
        else
            codes->insert(m.captured(1).toInt(), m.captured(2));
    }
    return listing;
}

// Starts from an empty row and reads back column 4, so the result is an empty string when the call
// writes nothing.
QString text_of(int journal, int code, Version_Communication_Soft version = {})
{
    JournalRow row;
    set_event_text_by_journal(journal, row, code, 4, version);
    return row.value(4).toString();
}

QString unknown(int code)
{
    return QStringLiteral("Неизвестное событие. Код: ") + QString::number(code);
}
} // namespace

// Compares texts exactly, down to blanks, dashes and look-alike letters, so tidying a text in the
// table makes a test fail.
class TestEventTexts : public QObject
{
    Q_OBJECT
private slots:
    void every_listed_code_matches_the_listing()
    {
        const Listing listing = read_listing();
        const QList<int> expected_journals{1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
        // The keys come out in ascending order. Journals 10 and 11 are absent, having no table of
        // codes.
        QCOMPARE(listing.journals.keys(), expected_journals);
        const QMap<int, int> sizes{{1, 28}, {2, 31}, {3, 25}, {4, 95}, {5, 10},
                                   {6, 2},  {7, 3},  {8, 13}, {9, 2},  {12, 2}};
        int checked = 0;
        for (auto j = listing.journals.cbegin(); j != listing.journals.cend(); ++j) {
            QCOMPARE(j.value().size(), sizes.value(j.key()));
            for (auto c = j.value().cbegin(); c != j.value().cend(); ++c) {
                const QString actual = text_of(j.key(), c.key());
                // Comparing code points tells apart letters that look the same, such as Latin C
                // (U+0043) and Cyrillic С (U+0421).
                if (actual.toUcs4() != c.value().toUcs4())
                    QFAIL(qPrintable(QStringLiteral("journal %1 code %2: \"%3\" != \"%4\"")
                                         .arg(j.key())
                                         .arg(c.key())
                                         .arg(actual, c.value())));
                ++checked;
            }
        }
        // The sum of the sizes above, which shows that no journal was skipped.
        QCOMPARE(checked, 211);
        // The listing's oddities survive: Latin C, double blank, trailing blanks, Cyrillic х.
        QVERIFY(text_of(2, 5).contains(QStringLiteral("Фаза C")));
        // Position 5 follows the four letters of the first word and a blank. Journal 2 has the
        // Latin letter there and journal 1 the Cyrillic one.
        QCOMPARE(text_of(2, 5).at(5).unicode(), ushort('C'));
        QCOMPARE(text_of(1, 23).at(5).unicode(), ushort(0x0421));
        QVERIFY(text_of(4, 28).contains(QStringLiteral("фиксации  коэффициента")));
        QVERIFY(text_of(2, 31).endsWith(QLatin1Char(' ')));
        QVERIFY(text_of(4, 15).endsWith(QLatin1Char(' ')));
        // Two codes of one journal use different dashes, an em dash for 15 and an en dash for 17.
        QVERIFY(text_of(2, 15).contains(QChar(0x2014)));
        QVERIFY(text_of(2, 17).contains(QChar(0x2013)));
        // Some codes share a text, so a text can't be turned back into a single code.
        QCOMPARE(text_of(4, 59), text_of(4, 60));
        QCOMPARE(text_of(4, 75), text_of(4, 255));
        QCOMPARE(text_of(5, 6), text_of(5, 134));
    }

    void status_bits_match_the_listing()
    {
        const QStringList bits = read_listing().bits;
        QCOMPARE(bits.size(), 8);
        for (int bit = 0; bit < bits.size(); ++bit) {
            QCOMPARE(quality_bit_text(unsigned(bit), true).toUcs4(), bits.at(bit).toUcs4());
            // A cleared bit has no text at all, even when the bit is listed.
            QCOMPARE(quality_bit_text(unsigned(bit), false), QString());
        }
        QCOMPARE(quality_bit_text(1, true).right(4), QStringLiteral("0x02")); // a Latin x, as in hex codes
    }

    void version_dependent_texts_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        const QString old18 = QStringLiteral("Включение локальное по времени");
        const QString new18 = QStringLiteral("Выключение локальное при вскрытии клеммной крышки или корпуса");
        // The text for code 11 has an em dash and the one for code 12 a plain hyphen, in both the
        // older and the newer wording.
        const QString old11 = QStringLiteral("Блок памяти — ошибка");
        const QString new11 = QStringLiteral("Блок памяти данных — ошибка");
        const QString old12 = QStringLiteral("Блок памяти - норма");
        const QString new12 = QStringLiteral("Блок памяти данных - норма");
        // The versions lie on both sides of the switch between 7.5 and 7.6. 6.9 stays old despite
        // its higher minor number, 8.0 is new despite its lower one, and 7.10 is new because minor
        // numbers compare as integers, not as decimals.
        const int versions[][2] = {{0, 0}, {6, 9}, {7, 5}, {7, 6}, {7, 10}, {8, 0}};
        for (const auto &v : versions) {
            const bool newer = v[0] > 7 || (v[0] == 7 && v[1] > 5);
            const QByteArray tag = QByteArray::number(v[0]) + '.' + QByteArray::number(v[1]);
            QTest::newRow("j3 c18 " + tag) << 3 << 18 << v[0] << v[1] << (newer ? new18 : old18);
            QTest::newRow("j8 c11 " + tag) << 8 << 11 << v[0] << v[1] << (newer ? new11 : old11);
            QTest::newRow("j8 c12 " + tag) << 8 << 12 << v[0] << v[1] << (newer ? new12 : old12);
            // Code 32 has one text for all versions. It differs from the newer text of code 18 in
            // a single word, so the two are easily mixed up.
            QTest::newRow("j3 c32 " + tag)
                << 3 << 32 << v[0] << v[1]
                << QStringLiteral("Выключение локальное при вскрытии клеммной колодки или корпуса");
        }
        // Other journals ignore the version.
        QTest::newRow("j4 c18 8.0") << 4 << 18 << 8 << 0
                                    << QStringLiteral(
                                           "Изменение параметров линии для вычисления потерь в ЛЭП");
    }

    void version_dependent_texts()
    {
        QFETCH(int, journal);
        QFETCH(int, code);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        // The casts are required: narrowing an int to int16_t inside braces doesn't compile.
        QCOMPARE(text_of(journal, code, {int16_t(major), int16_t(minor)}).toUcs4(), text.toUcs4());
    }

    void unlisted_codes_data()
    {
        // The codes lie below, above and in the gaps of the tables. -1 also catches a code cut
        // down to a byte: it would become 255, which journal 4 does list.
        QTest::addColumn<int>("journal");
        QTest::addColumn<int>("code");
        for (int code : {0, -1, 69, 256})
            for (int journal : {1, 4, 9})
                QTest::addRow("j%d c%d", journal, code) << journal << code;
        for (int code : {0, 25, 31})
            QTest::addRow("j3 c%d", code) << 3 << code;
        for (int code : {76, 152})
            QTest::addRow("j4 c%d", code) << 4 << code;
        for (int code : {5, 133})
            QTest::addRow("j5 c%d", code) << 5 << code;
        for (int code : {2, -1, 255})
            QTest::addRow("j12 c%d", code) << 12 << code;
    }

    void unlisted_codes()
    {
        QFETCH(int, journal);
        QFETCH(int, code);
        LogCapture log;
        QCOMPARE(text_of(journal, code), unknown(code));
        // Exactly one line is logged for each lookup, with the code but without the journal.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Unknown event access: ") + QString::number(code)});
    }

    void listed_edge_codes()
    {
        // Whether a code is known depends on the journal: 255 has a text in journal 4 but not in
        // 2, 25 in journal 1 but not in 3, and 0 in journal 12 but not in 1, 4 or 9.
        QCOMPARE(text_of(4, 255), QStringLiteral("Начало изменения времени"));
        QCOMPARE(text_of(1, 25), QStringLiteral("Неправильная последовательность фаз начало"));
        QCOMPARE(text_of(12, 0), QStringLiteral("Блокировка отключена"));
        QCOMPARE(text_of(12, 1), QStringLiteral("Блокировка введена"));
        QCOMPARE(text_of(2, 255), unknown(255));
    }

    void journals_without_a_table_leave_the_row()
    {
        // A journal with no table differs from a code with no text: the cell keeps its old value
        // and nothing is logged.
        for (int journal : {10, 11, 13, 0, 14, -1}) {
            LogCapture log;
            JournalRow row{{4, QStringLiteral("kept")}, {1, 7}};
            const JournalRow before = row;
            set_event_text_by_journal(journal, row, 1, 4, {8, 0});
            QCOMPARE(row, before);
            QVERIFY(log.lines().isEmpty());
        }
    }

    void a_text_replaces_the_cell()
    {
        JournalRow row{{2, 99}, {3, QStringLiteral("other")}};
        // The two equal numbers are the code and then the column. The integer 99 is replaced by a
        // string, and the neighbouring cell is left alone.
        set_event_text_by_journal(6, row, 2, 2, {});
        QCOMPARE(row.value(2), QVariant(QStringLiteral("Установлено соединение (интерфейс)")));
        QCOMPARE(row.value(3), QVariant(QStringLiteral("other")));
        set_unknown_event_text(row, -7, 3);
        QCOMPARE(row.value(3), QVariant(unknown(-7)));
    }

    void quality_bits()
    {
        // The listed text of bit 1 names its mask, 1 << 1 = 0x02.
        QCOMPARE(quality_bit_text(1, true), QStringLiteral("Неизвестное событие. Код статуса: 0x02"));
        QCOMPARE(quality_bit_text(3, false), QString());
        QCOMPARE(quality_bit_text(12, false), QString());
        // The capture starts here, so the calls above don't count towards the lines compared
        // below.
        LogCapture log;
        // Only bits 0 to 7 are listed. A higher bit gets a text with its own number and logs that
        // number, but only when it is set.
        QCOMPARE(quality_bit_text(8, true), QStringLiteral("Неизвестный код. Бит 8=1"));
        QCOMPARE(quality_bit_text(12, true), QStringLiteral("Неизвестный код. Бит 12=1"));
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("Unknown event access: 8"),
                                           QStringLiteral("Unknown event access: 12")}));
        log.clear();
        QCOMPARE(quality_bit_text(3, true), QStringLiteral("Повышение напряжения более, чем на 10%"));
        QVERIFY(log.lines().isEmpty());
    }
};

// A core application is enough, so this test runs without a display.
QTEST_GUILESS_MAIN(TestEventTexts)
#include "test_event_texts.moc"
