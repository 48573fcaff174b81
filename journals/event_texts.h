#pragma once

// Event texts of the journals: a code's text written into a table row, the text of a
// network-quality status bit, and the event text of a maker's-protocol record.

#include "common/types.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

using JournalRow = QHash<int, QVariant>;

// Journals 1 to 9 and 12: the code's text (version-dependent in journals 3 and 8) into the
// row's column, replacing what it held; an unlisted code gets set_unknown_event_text.
// Other journals leave the row as it is.
void set_event_text_by_journal(int journal, JournalRow &row, int code, quint16 column,
                               const Version_Communication_Soft &version);
// "Неизвестное событие. Код: <code>" into the column, and a debug line.
void set_unknown_event_text(JournalRow &row, int code, quint16 column);
// Text of a network-quality status bit; empty when the bit is not set.
QString quality_bit_text(unsigned bit, bool set);

// The event text of a record map ("event", or "structure" for journal 12). Journal 10 gives
// the texts of its set status bits 0 to 15 as a string list and leaves the row alone; the
// other journals write into the row's column and give an invalid variant.
QVariant parse_event_record(int journal, JournalRow &row, const QVariantMap &record, quint16 column,
                            const Version_Communication_Soft &version);
// The texts of the set bits 0 to 15 of a network-quality status, lowest bit first.
QStringList quality_status_texts(unsigned status);
