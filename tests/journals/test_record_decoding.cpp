/*
 * Checks how parse_event_record turns a journal record into event text. For journals 1, 2, 3, 5, 9
 * and 12 the text goes into the row under the given key and the result is invalid. Journal 10
 * leaves the row alone and returns a list of texts, one per reported status bit. The journals of
 * the last test change nothing and return nothing. Each _data slot fills the table that its
 * partner then reads with QFETCH, one run per row.
 */
#include "journals/event_texts.h"
#include "tests/support/log_capture.h"

#include <QtTest>

namespace {
// Wraps a value in a one-key map named after its type, the shape of the elements in a journal 12
// structure.
QVariantMap typed(const char *type, const QVariant &value)
{
    return QVariantMap{{QString::fromLatin1(type), value}};
}

const QString unknown = QStringLiteral("Неизвестное событие. Код: ");
} // namespace

class TestRecordDecoding : public QObject
{
    Q_OBJECT
private slots:
    void texts_into_the_row_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");

        // Without an event key the code reads as 0, and the fallback text carries that number.
        QTest::newRow("j2 no event") << 2 << QVariantMap{{"ts", 5u}} << 0 << 0 << unknown + "0";
        QTest::newRow("j5 131")
            << 5 << QVariantMap{{"event", 131}} << 0 << 0
            << QStringLiteral("Срабатывание электронной пломбы крышки клеммников окончание (закрытие)");
        // Code 18 of journal 3 has two meanings: version 7.6 gives the cover text and 7.5 the time
        // text, so the version must reach the lookup.
        QTest::newRow("j3 18 at 7.6")
            << 3 << QVariantMap{{"event", 18}} << 7 << 6
            << QStringLiteral("Выключение локальное при вскрытии клеммной крышки или корпуса");
        QTest::newRow("j3 18 at 7.5")
            << 3 << QVariantMap{{"event", 18}} << 7 << 5 << QStringLiteral("Включение локальное по времени");
        QTest::newRow("j9 event as text") << 9 << QVariantMap{{"event", "2"}} << 0 << 0
                                          << QStringLiteral("Превышение установленного порога - окончание");
        // Text that is no number falls back to code 0, just like a missing key, while "2" above is
        // converted.
        QTest::newRow("j1 event not a number") << 1 << QVariantMap{{"event", "x"}} << 0 << 0 << unknown + "0";
        const QVariantList enum1{typed("octet-string", "07E8"), typed("enum", 1), typed("long-unsigned", 3)};
        QTest::newRow("j12 enum 1") << 12 << QVariantMap{{"structure", enum1}} << 0 << 0
                                    << QStringLiteral("Блокировка введена");
        const QVariantList enum0{typed("octet-string", ""), typed("enum", 0), typed("unsigned", 0)};
        QTest::newRow("j12 enum 0") << 12 << QVariantMap{{"structure", enum0}} << 0 << 0
                                    << QStringLiteral("Блокировка отключена");
        // The code sits in the second element, yet a structure without a third one is refused and
        // reads as -1.
        QTest::newRow("j12 two elements")
            << 12 << QVariantMap{{"structure", QVariantList{typed("enum", 1), typed("enum", 1)}}} << 0 << 0
            << unknown + "-1";
        QTest::newRow("j12 no structure") << 12 << QVariantMap{} << 0 << 0 << unknown + "-1";
        QTest::newRow("j12 element 1 empty")
            << 12 << QVariantMap{{"structure", QVariantList{1, QVariantMap{}, 3}}} << 0 << 0
            << unknown + "-1";
        // A null must not convert to 0, since 0 is a real state here and would show the lock as
        // switched off.
        QTest::newRow("j12 element 1 null value")
            << 12 << QVariantMap{{"structure", QVariantList{1, typed("enum", QVariant()), 3}}} << 0 << 0
            << unknown + "-1";
    }

    void texts_into_the_row()
    {
        QFETCH(int, journal);
        QFETCH(QVariantMap, record);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        // Key 0 is filled beforehand so that the checks below can prove that only key 4 was added.
        JournalRow row{{0, 1}};
        const QVariant result = parse_event_record(journal, row, record, 4, {int16_t(major), int16_t(minor)});
        QVERIFY(!result.isValid());
        QCOMPARE(row.value(4).toString(), text);
        QCOMPARE(row.value(0), QVariant(1));
        QCOMPARE(row.size(), 2);
    }

    void quality_status_bits_data()
    {
        QTest::addColumn<QVariant>("event");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("bits 0 and 3")
            << QVariant(9)
            << QStringList{QStringLiteral("Снижение напряжения более, чем на 10%"),
                           QStringLiteral("Повышение напряжения более, чем на 10%")};
        QTest::newRow("none") << QVariant(0) << QStringList{};
        QTest::newRow("missing") << QVariant() << QStringList{};
        // 65792 is 65536 + 256, that is bits 16 and 8: bit 8 is reported by its number as unknown,
        // while bit 16 gives no text.
        QTest::newRow("bits 8 and 16")
            << QVariant(65792) << QStringList{QStringLiteral("Неизвестный код. Бит 8=1")};
        QTest::newRow("bit 15 and 7")
            << QVariant(0x8080u)
            << QStringList{QStringLiteral("Увеличение частоты более, чем на 0,4 Гц"),
                           QStringLiteral("Неизвестный код. Бит 15=1")};
    }

    void quality_status_bits()
    {
        QFETCH(QVariant, event);
        QFETCH(QStringList, texts);
        QVariantMap record;
        if (event.isValid())
            record.insert(QStringLiteral("event"), event);
        // Key 4 is already taken, so a write to the row under the given key would show.
        JournalRow row{{4, QStringLiteral("kept")}};
        const QVariant result = parse_event_record(10, row, record, 4, {});
        QCOMPARE(result.type(), QVariant::StringList);
        QCOMPARE(result.toStringList(), texts);
        QCOMPARE(row, (JournalRow{{4, QStringLiteral("kept")}}));
    }

    void journals_without_decoding()
    {
        const QVariantMap record{{"event", 1}};
        for (int journal : {11, 0, 14, -3, 13}) {
            LogCapture log;
            JournalRow row{{4, 5}};
            QVERIFY(!parse_event_record(journal, row, record, 4, {}).isValid());
            QCOMPARE(row, (JournalRow{{4, 5}}));
            // Journal 13 is the silent one; the others log one line ending in their number, such
            // as -3.
            const QStringList expected = journal == 13
                                             ? QStringList{}
                                             : QStringList{QStringLiteral("Unknown recognizing Log type: ")
                                                           + QString::number(journal)};
            QCOMPARE(log.lines(), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordDecoding)
#include "test_record_decoding.moc"
