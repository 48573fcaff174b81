/*
 * Turns the capture objects and buffer entries of a DLMS journal read into a table. The capture
 * objects come first, through set_columns, and become titles behind the number column; each entry
 * then passes through add_row, which places its values by position, and append_row, which tells
 * the views. Titles and cells are matched by position alone, and set_columns leaves existing rows
 * in place, so rows of an earlier read have to be cleared by the caller. Cells keep their typed
 * values and become text in data.
 */
#include "journals/spodes_event_log_model.h"

#include "common/cosem_date_time.h"
#include "journals/event_texts.h"
#include "journals/journal_rows.h"
#include "journals/log.h"
#include "journals/logs.h"

#include <QBrush>

namespace {
// The literals are only marked for translation here, because the map is built during static
// initialisation, before main can install a translator; set_columns translates them when it makes
// a title.
QMap<QString, QString> make_captions()
{
    const QString event_code = QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Код события"));
    QMap<QString, QString> captions{
        {QStringLiteral("0.0.1.0.0.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Время ПУ"))},
        {QStringLiteral("0.0.96.8.0.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Время работы (сек)"))},
        {QStringLiteral("0.0.96.8.10.255"),
         QString::fromUtf8(
             QT_TRANSLATE_NOOP("SpodesEventLogModel", "Длительность\n провала/перенапряжения (сек)"))},
        {QStringLiteral("1.0.12.7.0.255"),
         QString::fromUtf8(
             QT_TRANSLATE_NOOP("SpodesEventLogModel", "Напряжение в момент\nформирования события (В)"))},
        {QStringLiteral("1.0.12.7.4.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Достигнутый\nмаксимум/минимум"))},
        {QStringLiteral("0.0.96.12.4.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Номер канала\n(интерфейс)"))},
        {QStringLiteral("0.0.96.12.6.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Адрес (клиента)"))},
        {QStringLiteral("0.0.96.5.1.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Статус качества сети"))},
        {QStringLiteral("0.0.96.4.3.255"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("SpodesEventLogModel", "Блокировка реле нагрузки"))},
    };
    // 9 is the event code of the network-quality journal.
    for (int e = 0; e <= 9; ++e)
        captions.insert(QStringLiteral("0.0.96.11.%1.255").arg(e), event_code);
    return captions;
}
} // namespace

// Initialised before main in an order not fixed against other source files, so static initialisers
// elsewhere must not read it.
const QMap<QString, QString> journal_column_captions = make_captions();

SpodesEventLogModel::SpodesEventLogModel(int journal, QObject *parent)
    : CommonTableModel(parent), journal_(journal)
{
    reset_columns();
}

int SpodesEventLogModel::column_count() const
{
    return titles.size();
}

// Works from the last column down, so the indexes still to be removed stay valid, and announces
// each change so that attached views follow the title list.
void SpodesEventLogModel::reset_columns()
{
    for (int column = titles.size() - 1; column >= 0; --column) {
        beginRemoveColumns(QModelIndex(), column, column);
        titles.removeAt(column);
        endRemoveColumns();
    }
    beginInsertColumns(QModelIndex(), 0, 0);
    titles.append(tr("№ п./п"));
    // With the number column alone this is 1, so captured value i of an entry lands in column 1 +
    // i.
    leading_columns = quint16(titles.size());
    endInsertColumns();
}

void SpodesEventLogModel::set_columns(const QVariant &capture_objects)
{
    reset_columns();
    const QVariantList names = capture_objects.toList();
    for (const QVariant &name : names) {
        const QString text = name.toString();
        // A logical name without a caption is shown bare; "0.0.96.8.0.255" is followed by a comma,
        // a line break and its translated caption.
        const auto caption = journal_column_captions.constFind(text);
        const int column = titles.size();
        beginInsertColumns(QModelIndex(), column, column);
        titles.append(caption == journal_column_captions.constEnd()
                          ? text
                          : text + QStringLiteral(",\n") + tr(caption.value().toUtf8().constData()));
        endInsertColumns();
    }
}

void SpodesEventLogModel::set_rows(const QVariant &entries)
{
    // Rows are numbered from the current row count, so clearing first makes the numbers start at 1
    // again.
    clear_rows();
    const QVariantList list = entries.toList();
    for (const QVariant &entry : list)
        add_row(entry);
}

void SpodesEventLogModel::add_row(const QVariant &entry)
{
    JournalRow row;
    row.insert(0, rows.size() + 1);
    const int lead = leading_columns;
    // An entry that is not a list gives no values, yet still adds a row holding just its number.
    const QVariantList values = entry.type() == QVariant::List ? entry.toList() : QVariantList();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (i == 0) {
            // Kept as a date-time for the sort and shown as text; a time shorter than eight
            // octets reads as invalid: an empty cell.
            const QDateTime time = date_time_from_cosem(value.toByteArray());
            if (time.isValid())
                row.insert(lead, time);
        } else if (i == 1) {
            // The low 16 bits are the status; the texts found for them share one cell, one per
            // line, so such a row can need more height than the others.
            if (journal_ == LOGS_QUALITY)
                row.insert(lead + 1, quality_status_texts(value.toUInt() & 0xFFFFu).join(QLatin1Char('\n')));
            else
                set_event_text_by_journal(journal_, row, value.toInt(), quint16(lead + 1), version);
        } else {
            // As the meter sent it: the link keeps a double-long-unsigned unsigned and a
            // signed value signed; a boolean counts as 0 or 1.
            row.insert(lead + i, value.userType() == QMetaType::Bool ? QVariant(value.toUInt()) : value);
        }
    }
    qCDebug(lc_journals) << "ROW NUM:" << rows.size();
    append_row(row);
}

void SpodesEventLogModel::append_row(const QHash<int, QVariant> &row)
{
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append(row);
    endInsertRows();
}

QVariant SpodesEventLogModel::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return journal_cell_text(cell_value(index));
    case Qt::TextAlignmentRole: return int(Qt::AlignHCenter | Qt::AlignVCenter);
    // The cells carry no enabled flag and would be painted in the disabled colour; the explicit
    // brush keeps them black.
    case Qt::ForegroundRole: return QBrush(Qt::black);
    default: return QVariant();
    }
}

bool SpodesEventLogModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant SpodesEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return journal_header(section, orientation, role, titles.size(), [this](int s) { return titles.at(s); });
}

Qt::ItemFlags SpodesEventLogModel::flags(const QModelIndex &index) const
{
    if (index.isValid())
        return Qt::NoItemFlags;
    return CommonTableModel::flags(index);
}

void SpodesEventLogModel::sort(int column, Qt::SortOrder order)
{
    // The two layout signals have to enclose the reordering, so that views drop and rebuild what
    // they hold about row positions.
    emit layoutAboutToBeChanged();
    reorder_rows(journal_row_order(rows, column, JournalSortKey::TimeText, order));
    emit layoutChanged();
}

QString SpodesEventLogModel::column_title(quint16 column) const
{
    return column < titles.size() ? titles.at(column) : QString();
}
