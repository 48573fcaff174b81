/*
 * Turns event codes and status bits of the journals into translated texts. A record enters through
 * parse_event_record, which picks the code out of the map according to the journal number. A
 * single code is then looked up in the generated tables and written into the row, while a quality
 * status is split into bits and returned as a list. Codes and bits without a text still give a
 * readable message holding their number.
 */
#include "journals/event_texts.h"

#include "journals/event_code_tables.h"
#include "journals/log.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// Gives null for a journal without a table, which the caller takes as "leave the row alone".
const EventCodeTable *table_of(int journal)
{
    for (int i = 0; i < event_code_table_count; ++i)
        if (event_code_tables[i].journal == journal)
            return &event_code_tables[i];
    return nullptr;
}

const char *listed_text(const EventCodeTable &table, int code)
{
    for (int i = 0; i < table.size; ++i)
        if (table.entries[i].code == code)
            return table.entries[i].text;
    return nullptr;
}

// Texts that newer firmware (from 7.6 on) gives a few codes of journals 3 and 8.
const char *text_from_7_6(int journal, int code)
{
    if (journal == 3 && code == 18)
        return QT_TRANSLATE_NOOP("QObject", "Выключение локальное при вскрытии клеммной крышки или корпуса");
    if (journal == 8 && code == 11)
        return QT_TRANSLATE_NOOP("QObject", "Блок памяти данных — ошибка");
    if (journal == 8 && code == 12)
        return QT_TRANSLATE_NOOP("QObject", "Блок памяти данных - норма");
    return nullptr;
}

// Bits from 16 up are never looked at.
constexpr unsigned quality_status_bits = 16;
} // namespace

void set_event_text_by_journal(int journal, JournalRow &row, int code, quint16 column,
                               const Version_Communication_Soft &version)
{
    const EventCodeTable *table = table_of(journal);
    if (!table)
        return;
    const char *text = listed_text(*table, code);
    // This comes before the version check, so a code missing from the table stays unknown on newer
    // firmware too.
    if (!text) {
        set_unknown_event_text(row, code, column);
        return;
    }
    if (version.is_above(7, 5))
        if (const char *newer = text_from_7_6(journal, code))
            text = newer;
    row.insert(column, QCoreApplication::translate("QObject", text));
}

void set_unknown_event_text(JournalRow &row, int code, quint16 column)
{
    row.insert(column,
               QCoreApplication::translate("QObject", "Неизвестное событие. Код: ") + QString::number(code));
    qCDebug(lc_journals).noquote() << "Unknown event access: " + QString::number(code);
}

QString quality_bit_text(unsigned bit, bool set)
{
    if (!set)
        return QString();
    // A set bit past the end of the table still gets a text, so it does not vanish from the list.
    if (bit < unsigned(quality_bit_text_count))
        return QCoreApplication::translate("QObject", quality_bit_texts[bit]);
    qCDebug(lc_journals).noquote() << "Unknown event access: " + QString::number(bit);
    return QCoreApplication::translate("QObject", "Неизвестный код. Бит ") + QString::number(bit)
           + QStringLiteral("=1");
}

QStringList quality_status_texts(unsigned status)
{
    QStringList texts;
    for (unsigned bit = 0; bit < quality_status_bits; ++bit) {
        // The shift binds tighter than the &, so this tests one bit: status 5 gives the texts of
        // bits 0 and 2. Clear bits come back empty and are skipped.
        const QString text = quality_bit_text(bit, status >> bit & 1u);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QVariant parse_event_record(int journal, JournalRow &row, const QVariantMap &record, quint16 column,
                            const Version_Communication_Soft &version)
{
    if (journal >= 1 && journal <= 9) {
        // A record without "event" reads as code 0 and is looked up as such.
        set_event_text_by_journal(journal, row, record.value(QStringLiteral("event")).toInt(), column,
                                  version);
        return QVariant();
    }
    if (journal == 10)
        return quality_status_texts(record.value(QStringLiteral("event")).toUInt() & 0xFFFFu);
    if (journal == 12) {
        // The entry as a typed DLMS structure; element 1 holds the code as {type: value}.
        int code = -1;
        const QVariantList structure = record.value(QStringLiteral("structure")).toList();
        // If the structure is shorter than three elements or its typed value is missing, the code
        // stays -1 and goes through the same lookup.
        if (structure.size() >= 3) {
            const QVariantMap typed = structure.at(1).toMap();
            if (!typed.isEmpty() && typed.constBegin().value().isValid())
                code = typed.constBegin().value().toInt();
        }
        set_event_text_by_journal(12, row, code, column, version);
        return QVariant();
    }
    // No event text for this journal; returning here only avoids the debug line below.
    if (journal == 13)
        return QVariant();
    qCDebug(lc_journals).noquote() << "Unknown recognizing Log type:" << journal;
    return QVariant();
}
