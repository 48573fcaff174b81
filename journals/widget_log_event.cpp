/*
 * Runs the event-journal page: it builds the tables, reads the journals from the meter, and
 * exports them. On the maker's meter an archive header fills index_queue, and records are then
 * requested one by one; DLMS reads work through request_queue, and an all-journals read of the
 * maker's meter can go from the first to the second. Each answer triggers the next request, so at
 * most one is meant to be outstanding: `reading` marks that one, read_running the read as a whole.
 * Answers enter through data_from_meter_recieved, errors and missing answers through slots of
 * their own. A broken read leaves its rows and a note of what is incomplete.
 */
#include "journals/widget_log_event.h"

#include "common/constants.h"
#include "common/maker_archive.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "common/filter_suffix.h"
#include "journals/column_hider_all_event_table.h"
#include "journals/fixed_journal_models.h"
#include "journals/journal_export.h"
#include "journals/journal_models.h"
#include "journals/journal_record.h"
#include "journals/log.h"
#include "journals/spodes_event_log_model.h"
#include "journals/time_correction_model.h"
#include "journals/total_events_model.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Object name given to the error box when an archive answer cannot be used, since such an answer
// belongs to no journal object.
const QString tunnel_obis = QStringLiteral("0.0.96.1.254.255");

// Archive-info commands of journals 1 to 10.
const char *const logs_commands[]
    = {"EF0F00", "EF0F01", "EF0F02", "EF0F03", "EF0F04", "EF0F05", "EF0F06", "EF0F07", "EF0F08", "EF0F09"};

// The four DLMS requests of journal n start at 198 + 4(n - 1): entries in use, profile
// entries, entries by number, capture objects.
constexpr int first_journal_request = busy_records_event_U;
constexpr int last_journal_request = get_captured_object_list_event_quality_for_period;

// Depends on the request enum keeping four consecutive values per journal, in journal order.
// Journal 3 starts at 206, so its entries request is 208 and its capture-objects request 209.
int request_base(int journal)
{
    return first_journal_request + 4 * (journal - 1);
}

Info_Requesting_Data entries_in_use_request(int journal)
{
    return Info_Requesting_Data(request_base(journal));
}

// logs_records_requests of the journal.
Info_Requesting_Data records_request(int journal)
{
    return Info_Requesting_Data(request_base(journal) + 2);
}

Info_Requesting_Data capture_objects_request(int journal)
{
    return Info_Requesting_Data(request_base(journal) + 3);
}

// Inverse of request_base for any of a journal's four requests: 208 gives 10 / 4 + 1 = 3, as the
// integer division drops the offset. Holds only for ids from first_journal_request to
// last_journal_request.
int journal_of_request(int id)
{
    return (id - first_journal_request) / 4 + 1;
}

QString all_separate_text()
{
    return widget_log_event::tr("Все журналы событий (отображать раздельно)");
}

QString all_together_text()
{
    return widget_log_event::tr("Все журналы событий (отображать вместе)");
}

// The columns keep fitting their contents at a constant cost per record shown.
GrowingTableWgt *make_view(QAbstractItemModel *model)
{
    auto *view = new GrowingTableWgt;
    // Sorting first: the columns are fitted when the model is set, and only then does each
    // title count the room of the sort arrow beside it.
    view->setSortingEnabled(true);
    view->setModel(model);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->setMinimumHeight(650);
    return view;
}
} // namespace

widget_log_event::widget_log_event(QWidget *parent) : QWidget(parent)
{
    qRegisterMetaType<Logs>("Logs");

    // The order is the journal order: the model at index j - 1 belongs to journal j, and the
    // views, labels and archive commands are indexed the same way.
    maker_models = {new TModel_U(this),      new TModel_I(this),       new TModel_rele(this),
                    new TModel_prog(this),   new TModel_ext(this),     new TModel_com(this),
                    new TModel_access(this), new TModel_diagnos(this), new TModel_tg_pow(this),
                    new TModel_Quality(this)};
    // Journals 1 to 10 have a second set of models for meters read over DLMS. Both sets belong to
    // the page, as a view does not own its model, so set_meter_detected can switch between them
    // freely.
    for (int j = 1; j <= maker_journal_count; ++j)
        spodes_models[size_t(j - 1)] = new SpodesEventLogModel(j, this);
    model_time_correction = new TModel_TimeCorrection(LOGS_TIME_CORRECTION, this);
    model_blocking_relay = new TModel_BlockingRelay(LOGS_BLOCKING_RELAY, this);
    model_quality_for_period = new TModel_QualityForPeriod(LOGS_QUALITY_FOR_PERIOD, this);
    model_total = new TModel_TotalEvents(this);

    for (int j = 1; j <= journal_count; ++j) {
        auto *label = new QLabel(journal_title(j - 1));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labels[size_t(j - 1)] = label;
    }

    save_button = new QToolButton;
    save_button->setObjectName(QStringLiteral("btn_save_xls"));
    save_button->setIcon(QIcon(QStringLiteral(":icons/excel_office32.png")));
    save_button->setToolTip(tr("Сохранить в xls"));
    save_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(save_button, &QToolButton::clicked, this, &widget_log_event::slot_click_btn_SaveXls);

    for (int j = 1; j <= maker_journal_count; ++j)
        views[size_t(j - 1)] = make_view(maker_models[size_t(j - 1)]);
    // Journals 11 to 13 have a single model each, whichever meter is connected, so these three
    // views are never switched.
    views[10] = make_view(model_time_correction);
    views[11] = make_view(model_blocking_relay);
    views[12] = make_view(model_quality_for_period);
    fit_quality_rows();
    view_total = make_view(model_total);
    view_total->setObjectName(QStringLiteral("view_all_events"));
    // The merged rows follow the meter's time: the arrow says so from the start.
    sort_merged_by_time();
    // The page starts with the separate tables, matching the combo's first entry.
    view_total->hide();
    column_hider = new ColumnHiderAllEventTable(view_total, this);
    column_hider->hide();

    auto *controls = new QVBoxLayout;
    controls->addWidget(save_button);
    create_journal_combo();
    controls->addWidget(combo);
    controls->addWidget(new QWidget);
    auto *top = new QHBoxLayout;
    top->addLayout(controls);
    top->addStretch(1);
    cut_note = new QLabel;
    cut_note->setObjectName(QStringLiteral("read_cut_note"));
    cut_note->setWordWrap(true);
    cut_note->hide();
    // Below the controls, where it has the page's width.
    auto *hider_row = new QHBoxLayout;
    hider_row->addWidget(column_hider);
    hider_row->addStretch(1);

    auto *content = new QWidget;
    auto *tables = new QVBoxLayout(content);
    for (int j = 0; j < journal_count; ++j) {
        tables->addWidget(labels[size_t(j)]);
        tables->addWidget(views[size_t(j)]);
    }
    tables->addWidget(view_total);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(cut_note);
    outer->addLayout(hider_row);
    outer->addWidget(scroll);
}

void widget_log_event::create_journal_combo()
{
    combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo_log_event"));
    // The separate view must stay at index 0: slot_disconnect returns the page to it by that
    // index.
    combo->addItem(all_separate_text(), QVariant::fromValue(LOGS_ALL_SEPARATE));
    combo->addItem(all_together_text(), QVariant::fromValue(LOGS_ALL_TOGETHER));
    for (int j = 1; j <= journal_count; ++j)
        combo->addItem(journal_title(j - 1), QVariant::fromValue(Logs(j)));
    combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The starting state is set by hand because the combo is connected only afterwards, so its
    // first selection does not reach slotCombo.
    current_log = combo_log();
    multi_mode = true;
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &widget_log_event::slotCombo);
}

Logs widget_log_event::combo_log() const
{
    return Logs(combo->currentData().toInt());
}

// Also reaches the models that no view shows at the moment, so clearing or enabling covers both
// sets for journals 1 to 10.
template <typename F> void widget_log_event::for_each_model(F f) const
{
    for (CommonTableModel *m : maker_models)
        f(m);
    for (CommonTableModel *m : spodes_models)
        f(m);
    f(model_time_correction);
    f(model_blocking_relay);
    f(model_quality_for_period);
    f(model_total);
}

// Journal choice.

void widget_log_event::slotCombo(int)
{
    current_log = combo_log();
    // Both all-journals choices count as multi mode. Going from the merged table to the separate
    // ones keeps the rows, since one read feeds both; coming from a single journal clears them.
    const bool was_multi = multi_mode;
    multi_mode = false;
    // Everything is hidden first, so each branch below has to show only what belongs to its
    // choice.
    for (int j = 0; j < journal_count; ++j) {
        labels[size_t(j)]->hide();
        views[size_t(j)]->hide();
    }
    view_total->hide();
    column_hider->hide();
    if (current_log == LOGS_ALL_SEPARATE) {
        multi_mode = true;
        if (!was_multi)
            clear_all_models();
        show_all_journals();
    } else if (current_log == LOGS_ALL_TOGETHER) {
        multi_mode = true;
        view_total->show();
        column_hider->show();
    } else if (current_log >= LOGS_U && current_log <= LOGS_QUALITY_FOR_PERIOD) {
        labels[size_t(current_log - 1)]->show();
        QTableView *view = views[size_t(current_log - 1)];
        view->show();
    }
}

void widget_log_event::show_all_journals()
{
    for (int j = 0; j < journal_count; ++j) {
        labels[size_t(j)]->show();
        views[size_t(j)]->show();
    }
}

void widget_log_event::set_meter_detected(bool is_orvenn)
{
    is_orvenn_meter = is_orvenn;
    // The casts give both arms of the conditional the same pointer type. Only journals 1 to 10
    // change their model.
    for (int j = 0; j < maker_journal_count; ++j)
        views[size_t(j)]->setModel(is_orvenn ? static_cast<CommonTableModel *>(maker_models[size_t(j)])
                                             : static_cast<CommonTableModel *>(spodes_models[size_t(j)]));
    // The row fitting is bound to the model the view had, so it has to be set up again after the
    // switch.
    fit_quality_rows();
}

// Another maker's network-quality entry names every status bit it holds, one per line. Only
// the rows added are measured, the whole table after a sort or a change of model. Connected
// after the view's own connections, so that the view knows the rows when they are measured.
void widget_log_event::fit_quality_rows()
{
    // The old connections go first; otherwise a second detection of the same kind of meter would
    // measure each new row twice.
    for (const QMetaObject::Connection &c : quality_row_fits)
        disconnect(c);
    quality_row_fits.clear();
    QTableView *view = views[LOGS_QUALITY - 1];
    QAbstractItemModel *model = view->model();
    if (model != spodes_models[LOGS_QUALITY - 1])
        return; // the maker's quality journal gives each bit a row of its own
    quality_row_fits << connect(model, &QAbstractItemModel::rowsInserted, view,
                                [view](const QModelIndex &parent, int first, int last) {
                                    if (parent.isValid())
                                        return;
                                    for (int r = first; r <= last; ++r)
                                        view->resizeRowToContents(r);
                                })
                     << connect(model, &QAbstractItemModel::layoutChanged, view,
                                [view] { view->resizeRowsToContents(); });
    // Rows already in the model raise no insert signal, so they are measured here once.
    view->resizeRowsToContents();
}

// Takes the journal number, 1 to 13, and asks the view, so the result follows the switch made in
// set_meter_detected.
CommonTableModel *widget_log_event::shown_model(int journal) const
{
    return qobject_cast<CommonTableModel *>(views[size_t(journal - 1)]->model());
}

void widget_log_event::set_version_communication_soft(Version_Communication_Soft ver)
{
    version = ver;
    for (CommonTableModel *m : maker_models)
        m->set_version_communication_soft(ver);
    model_time_correction->set_version_communication_soft(ver);
    model_blocking_relay->set_version_communication_soft(ver);
    model_quality_for_period->set_version_communication_soft(ver);
    model_total->set_version_communication_soft(ver);
    apply_version_to_combo();
}

// Entries 11 to 13 are hidden rather than removed, so the combo's indexes and item data stay the
// same for all versions and the entries can come back.
void widget_log_event::apply_version_to_combo()
{
    auto *list = qobject_cast<QListView *>(combo->view());
    if (!list)
        return;
    for (int j = LOGS_TIME_CORRECTION; j <= LOGS_QUALITY_FOR_PERIOD; ++j) {
        const int row = combo->findData(QVariant::fromValue(Logs(j)));
        if (row >= 0)
            list->setRowHidden(row, !dlms_journals_supported());
    }
}

// Common steps of a read.

void widget_log_event::send_request(Info_Requesting_Data id, const QVariant &data)
{
    // Set before the emit, because the answer slots ignore what arrives while it is false, and a
    // directly connected receiver may answer before the emit returns.
    reading = true;
    if (id == request_tavro4)
        emit signal_write_data_via_tavro4(request_tavro4, data);
    else
        emit signal_write_data_via_PDU(id, REQUEST_READ, data, 0);
}

// Asks for an archive's header. The record numbers in the answer then drive the rest of that
// archive's read.
void widget_log_event::request_data_first(const QByteArray &command)
{
    reading = true;
    qCDebug(lc_journals) << "REQUEST DATA FIRST";
    emit signal_write_data_via_tavro4(request_tavro4, command);
}

void widget_log_event::set_total_rows_in_log(quint32 n)
{
    total_rows = n;
    qCDebug(lc_journals) << "set_total_rows_in_log(). total_rows_in_log:" << n;
}

void widget_log_event::update_progress()
{
    // Without a total there is nothing to measure against, and the division below would be by
    // zero.
    if (total_rows == 0)
        return;
    // With 200 rows in total and 50 still queued this gives 100 - 25 = 75. The 64-bit product
    // keeps a long queue from overflowing.
    set_progress(100 - int(quint64(index_queue.size()) * 100 / total_rows));
}

void widget_log_event::set_progress(int value)
{
    progress = value;
    emit signal_progress_bar_value_changed(value);
}

void widget_log_event::set_models_data_enabled(bool on)
{
    for_each_model([on](CommonTableModel *m) { m->set_data_enabled(on); });
    // Rows are appended in the order they are read, so the merged table is put in time order once,
    // when the read ends, instead of after each row.
    if (on)
        sort_merged_by_time();
}

void widget_log_event::sort_merged_by_time()
{
    QHeaderView *header = view_total->horizontalHeader();
    {
        // The arrow alone: the view would sort on its change, and not at all when it stays.
        const QSignalBlocker quiet(header);
        header->setSortIndicator(TModel_TotalEvents::COL_TIME, Qt::AscendingOrder);
    }
    // The header's signals were blocked while the arrow was set, so a repaint is requested
    // explicitly.
    header->viewport()->update();
    // The model is sorted directly, so it happens even if the arrow was already on this column.
    model_total->sort_by_meter_time();
}

// Returns the page to its idle state after a read of the maker's meter, and after a read stopped
// by the user or by an error. The rows stay, are enabled again, and the merged table is sorted.
void widget_log_event::finish_reading()
{
    read_running = false;
    pending_command.clear();
    combo->setEnabled(true);
    emit signal_disable_tab_kn(false, tab_index);
    set_models_data_enabled(true);
}

void widget_log_event::stop_reading()
{
    reading = false;
    no_answer_count = 0;
    // With the total at 0 the next start_maker_read cannot take this read for one to be resumed
    // and begins a new one.
    set_total_rows_in_log(0);
    reset_journal_labels();
    clear_index_queue();
    finish_reading();
}

void widget_log_event::clear_all_models()
{
    for_each_model([](CommonTableModel *m) { m->clear_rows(); });
    // The note describes the rows just cleared, so it goes with them. A caller that still needs
    // its text has to copy it beforehand.
    cut_kept = false;
    show_cut_note(QString());
}

// Removes the remark that skip_missing_journal adds to a label.
void widget_log_event::reset_journal_labels()
{
    for (int j = 0; j < journal_count; ++j)
        labels[size_t(j)]->setText(journal_title(j));
}

void widget_log_event::slot_read_log_event()
{
    read_running = true;
    emit signal_stop_keep_alive();
    set_models_data_enabled(false);
    // Nothing is cleared before this branch, because start_maker_read may be resuming a read whose
    // rows are still in the tables.
    if (is_orvenn_meter) {
        start_maker_read();
        return;
    }
    // From here on a read over DLMS begins from scratch, so rows, remarks and the list of missing
    // journals from the last read go.
    clear_all_models();
    missing_journals.clear();
    reset_journal_labels();
    queue_requests_for_choice();
    if (request_queue.empty()) {
        end_dlms_read();
        return;
    }
    // True means that the head of request_queue has been sent and stays there until its answer
    // comes; send_next_request then removes it.
    front_sent = true;
    request_in_flight = request_queue.front().id;
    send_request(request_queue.front().id, request_queue.front().data);
}

void widget_log_event::slot_stop_read_log_event()
{
    // Does nothing unless an answer is outstanding.
    if (reading)
        stop_reading();
}

void widget_log_event::slot_disconnect()
{
    // A read under way when the link ended is cut: what it read stays until the next read, and
    // the page says so, whatever disconnects follow.
    if (read_running)
        keep_cut_read();
    int rows = 0;
    for_each_model([&rows](CommonTableModel *m) { rows += m->row_count(); });
    // cut_kept outlasts this call, so a second disconnect does not wipe the rows kept by the
    // first; clear_all_models resets it.
    const bool keep_rows = cut_kept && rows > 0;
    reading = false;
    read_running = false;
    no_answer_count = 0;
    set_total_rows_in_log(0);
    if (!keep_rows) {
        // A read cut before its first row keeps nothing but is still said.
        const QString note = cut_text;
        clear_all_models();
        for_each_model([](CommonTableModel *m) { m->reset_rows(); });
        // Index 0 is the separate view. If the index changes, slotCombo runs and may clear the
        // models and the note.
        combo->setCurrentIndex(0);
        // Comes last because clear_all_models, called above and possibly from slotCombo, blanks
        // the note.
        show_cut_note(note);
    }
    combo->setEnabled(true);
    pending_command.clear();
    clear_index_queue();
    reset_journal_labels();
    no_data = false;
    missing_journals.clear();
}

// On another maker's meter current_log keeps the combo's choice, which is 0 or 14 in an
// all-journals read, so the journal is taken from the request in flight: 208 means journal 3. On
// the maker's meter current_log itself moves from journal to journal.
int widget_log_event::journal_being_read() const
{
    if (!is_orvenn_meter && request_in_flight >= first_journal_request
        && request_in_flight <= last_journal_request)
        return journal_of_request(request_in_flight);
    if (current_log >= LOGS_U && current_log <= LOGS_QUALITY_FOR_PERIOD)
        return current_log;
    return LOGS_U;
}

void widget_log_event::show_cut_note(const QString &text)
{
    // The text is kept apart from the label because the export writes it into the workbook too.
    cut_text = text;
    cut_note->setText(text);
    cut_note->setVisible(!text.isEmpty());
}

// Has to run before the total is reset and the queues are emptied, since the note is made from
// them: a journal of 40 entries cut after 12 is reported as 12 of 40.
void widget_log_event::keep_cut_read()
{
    const int journal = journal_being_read();
    const QString title = journal_title(journal - 1);
    // The counters are quoted only if they belong to the journal being read. A link lost during
    // the next journal's first requests would otherwise report the previous journal's numbers.
    QString text = total_rows > 0 && entries_journal == journal
                       ? tr("Чтение журналов прервано: связь с ПУ прервана. Журнал «%1»: прочитано "
                            "записей %2 из %3.")
                             .arg(title)
                             .arg(entries_read)
                             .arg(total_rows)
                       : tr("Чтение журналов прервано: связь с ПУ прервана до чтения записей журнала "
                            "«%1».")
                             .arg(title);
    // The journals an all-journals read goes through: another maker's 1 to 11, the maker's 1 to
    // 10 and, from 7.6, 11 to 13.
    const int last = !is_orvenn_meter            ? LOGS_TIME_CORRECTION
                     : dlms_journals_supported() ? LOGS_QUALITY_FOR_PERIOD
                                                 : LOGS_QUALITY;
    // In multi mode the remark about unread journals is added unless the cut fell in the last
    // journal of the sequence.
    if (multi_mode && journal < last)
        text += tr(" Журналы после него не прочитаны.");
    qCDebug(lc_journals).noquote() << text;
    show_cut_note(text);
    cut_kept = true;
    set_models_data_enabled(true);
}

void widget_log_event::data_from_meter_recieved(QVariant data)
{
    // An answer arriving after a stop or a disconnect finds the flag down and is dropped, so it
    // cannot add rows to a read that has ended.
    if (!reading)
        return;
    const int id = request_in_flight;
    // Lowered before the answer is handled, because handling it may send the next request, which
    // raises the flag again.
    reading = false;
    no_answer_count = 0;
    if (id == request_tavro4)
        dispatch_tavro4_answer(data.toByteArray());
    else if (id >= first_journal_request && id <= last_journal_request)
        handle_dlms_answer(id, data);
    // Tests the current request, not `id`. Within an archive the next request has already gone out
    // during dispatch. When dispatch has moved on from journal 10 to journal 11, the request in
    // flight is a DLMS one, queued but unsent, and has to be sent here.
    if (!(is_orvenn_meter && request_in_flight == request_tavro4))
        send_next_request();
}

void widget_log_event::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code,
                                             std::string error_string)
{
    if (!reading)
        return;
    // These codes are taken to mean that the journal's object does not exist. An all-journals read
    // can go on without it; for a single journal the error is shown.
    const bool missing = error_code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
                         || error_code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
                         || error_code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT;
    if (missing && multi_mode && skip_missing_journal(request_in_flight))
        return;
    // The page is put back to idle before the box appears, so nothing is pending while the user
    // reads it.
    stop_reading();
    show_request_error_box(nullptr, QString::fromStdString(obis), int(error_code),
                           QString::fromStdString(error_string));
}

// In an all-journals read a journal the meter does not have is noted and the read goes on
// with the next one.
bool widget_log_event::skip_missing_journal(int request)
{
    // Without a queue there is nothing to go on with, and the loop below needs a first element to
    // start after.
    if (request < first_journal_request || request > last_journal_request || request_queue.empty())
        return false;
    const int journal = journal_of_request(request);
    const QString title = journal_title(journal - 1);
    qCDebug(lc_journals).noquote() << "The meter has no journal" << title;
    if (!missing_journals.contains(title))
        missing_journals << title;
    labels[size_t(journal - 1)]->setText(title + tr(" (нет в счётчике)"));
    // Starts behind the head, which is the failed request itself and is removed by
    // send_next_request. If the capture-objects request of journal 9 fails, its count and entries
    // requests are erased and journal 10 comes next. The end is evaluated anew each time because
    // erasing invalidates iterators.
    for (auto it = request_queue.begin() + 1; it != request_queue.end();)
        it = journal_of_request(it->id) == journal ? request_queue.erase(it) : it + 1;
    reading = false;
    send_next_request();
    return true;
}

void widget_log_event::no_answer_from_meter()
{
    if (!reading)
        return;
    reading = false;
    ++no_answer_count;
    // The first miss asks for a reconnect and leaves queues, counters and rows as they are, so
    // that start_maker_read can continue from them. A second miss in a row ends the read.
    if (no_answer_count == 1) {
        emit signal_reconnect(true);
        return;
    }
    // The read is given up: nothing is left to resume, and the next read may reconnect once.
    keep_cut_read();
    // Follows keep_cut_read, which needs the total reset below. With the flag down, a later
    // disconnect keeps the note instead of writing a new one.
    read_running = false;
    no_answer_count = 0;
    set_total_rows_in_log(0);
    reset_journal_labels();
    clear_index_queue();
    clear_request_queue();
    emit signal_disable_tab_kn(false, tab_index);
    emit signal_timer_disconnect_start(100);
    set_models_data_enabled(true);
}

// The maker's protocol.

void widget_log_event::start_maker_read()
{
    // A read cut off by a missing answer goes on where it stopped: a DLMS journal by sending
    // its request in flight again, an archive with the record at the head of the queue. The
    // missing answer stays counted, so one more in a row ends the read.
    if (no_answer_count > 0 && request_in_flight != request_tavro4 && !request_queue.empty()) {
        front_sent = true;
        // The head was not removed when its answer failed to come, so sending it again loses no
        // entry and repeats none.
        request_in_flight = request_queue.front().id;
        send_request(request_queue.front().id, request_queue.front().data);
        return;
    }
    request_in_flight = request_tavro4;
    // An archive can be resumed only once its header has filled the queue. If the header itself
    // got no answer, the whole read starts over below.
    if (!index_queue.empty() && total_rows > 0) {
        request_data(archive_type);
        return;
    }
    set_total_rows_in_log(0);
    // During this read current_log names the journal being read, and slotCombo would overwrite it,
    // so the choice is locked until the read ends.
    combo->setEnabled(false);
    clear_all_models();
    if (multi_mode) {
        // An all-journals read begins with journal 1, whatever is shown; read_next_journal then
        // advances from journal_step.
        pending_command = QByteArray::fromHex(logs_commands[0]);
        journal_step = 0;
        current_log = LOGS_U;
    } else {
        current_log = combo_log();
        if (current_log >= LOGS_U && current_log <= LOGS_QUALITY) {
            // Journal 4 uses the command at index 3.
            pending_command = QByteArray::fromHex(logs_commands[current_log - 1]);
        } else {
            queue_requests_for_choice();
            // Replaces the tavro4 id set above. Answers are routed by this value, so it must name
            // the DLMS request about to be sent.
            if (!request_queue.empty())
                request_in_flight = request_queue.front().id;
            qCDebug(lc_journals) << "Begin read log via SPODES";
        }
    }
    if (!pending_command.isEmpty()) {
        request_data_first(pending_command);
    } else if (!request_queue.empty()) {
        front_sent = true;
        send_request(request_queue.front().id, request_queue.front().data);
    } else {
        finish_reading();
    }
}

void widget_log_event::request_data(int archive)
{
    if (index_queue.empty())
        return;
    // The index is only looked at here; add_record removes it once the answer is in, so an
    // unanswered record stays at the head for a resumed read.
    const quint32 index = index_queue.front();
    reading = true;
    qCDebug(lc_journals) << "widget_log_event::request_data(). log type" << archive << "index" << index
                         << "total rows:" << total_rows;
    emit signal_write_data_via_tavro4(request_tavro4, archive_record_request(uint8_t(archive), int(index)));
}

void widget_log_event::dispatch_tavro4_answer(const QByteArray &answer)
{
    // The leading byte tells the two kinds of answer apart. Anything else, an empty answer
    // included, is treated as a record.
    if (!answer.isEmpty() && uint8_t(answer.at(0)) == 0xEF)
        parse_archive_header(answer);
    else
        parse_record(answer);
}

// Ends the whole read, also in multi mode, where the journals still to come are not tried.
void widget_log_event::unexpected_answer()
{
    stop_reading();
    show_request_error_box(nullptr, tunnel_obis, cosem::DLMS_ERROR_CODE_MALFORMED_DATA,
                           tr("неожиданный ответ"));
}

void widget_log_event::parse_archive_header(const QByteArray &answer)
{
    no_answer_count = 0;
    ArchiveInfoAnswer parsed;
    // Neither the list form nor a cut answer says which records to read: the read ends.
    if (!parse_archive_info(answer, parsed) || parsed.layout != ArchiveInfoAnswer::Short) {
        if (answer.size() >= 20)
            qCDebug(lc_journals) << "buf_size >=20!!!!" << answer.size();
        unexpected_answer();
        return;
    }
    const ArchiveInfo &info = parsed.info;
    // The archive's type is taken from the header answer and sent back with each record request.
    archive_type = info.type_log;
    const std::vector<int> indices = archive_record_indices(info);
    // The record request carries 12 bits of index; a larger one would read another record.
    for (int i : indices) {
        if (i > archive_record_index_max) {
            unexpected_answer();
            return;
        }
    }
    // The counters start anew with each archive and are tied to its journal, so the note of a cut
    // read can tell whose entries were counted.
    records.clear();
    entries_read = 0;
    entries_journal = current_log;
    if (indices.empty()) {
        qCDebug(lc_journals) << "No data in log_type" << archive_type;
        set_progress(100);
        // An empty archive is no reason to stop an all-journals read; only a single-journal read
        // tells the user about it.
        if (multi_mode) {
            read_next_journal();
            return;
        }
        read_running = false;
        combo->setEnabled(true);
        emit signal_disable_tab_kn(false, tab_index);
        prompt().information(nullptr, tr("Информация"), tr("Нет данных в выбранном журнале"));
        return;
    }
    clear_index_queue();
    index_queue.assign(indices.begin(), indices.end());
    qCDebug(lc_journals) << "Recieved total_rows_in_log";
    // Must precede the first record request, because progress is worked out against this total as
    // the answers come in.
    set_total_rows_in_log(quint32(index_queue.size()));
    pending_command.clear();
    request_data(archive_type);
    set_progress(1);
}

void widget_log_event::parse_record(const QByteArray &answer)
{
    no_answer_count = 0;
    const QVariantMap record = parse_journal_record(answer);
    // An answer without a whole entry, or of an archive not read here, adds no row.
    if (record.isEmpty())
        qCWarning(lc_journals) << "Archive answer without a whole entry left out, size" << answer.size();
    // Called for an unusable record too: the queue has to move on, or the read would stay at this
    // index.
    add_record(record, !record.isEmpty());
}

void widget_log_event::slot_log_event_empty_arr()
{
    if (!reading)
        return;
    reading = false;
    no_answer_count = 0;
    qCDebug(lc_journals) << "EMPTY ARRAY!!!!!!!!!!!!!!";
    // An empty answer still uses up its place: it counts as read and adds no row.
    add_record(QVariantMap(), false);
    if (request_in_flight != request_tavro4)
        send_next_request();
}

void widget_log_event::add_record(const QVariantMap &row, bool has_data)
{
    // Counts answers, not rows, so the number in a cut note stays comparable with the total even
    // if some answers held no record.
    ++entries_read;
    if (has_data) {
        records.append(row);
        qCDebug(lc_journals) << "VL_RECIEVED DATA SIZE=" << records.size();
        add_record_to_models(row);
    }
    // Removed only now that the answer is here. The next index is then at the head for
    // request_data.
    if (!index_queue.empty())
        index_queue.pop_front();
    update_progress();
    // As long as indexes remain, the next record is requested at once; what follows runs once per
    // archive.
    if (!index_queue.empty()) {
        request_data(archive_type);
        return;
    }
    set_total_rows_in_log(0);
    reading = false;
    if (multi_mode) {
        read_next_journal();
    } else {
        // The journal's own view is fitted at the end of a single-journal read; journals 11 to 13
        // do not come through here as archives.
        if (current_log >= LOGS_U && current_log <= LOGS_QUALITY)
            views[size_t(current_log - 1)]->fit_columns();
        finish_reading();
    }
    set_progress(100);
}

void widget_log_event::add_record_to_models(const QVariantMap &row)
{
    if (current_log >= LOGS_U && current_log <= LOGS_QUALITY) {
        // Each record goes into the journal's own table and into the merged one, so both
        // all-journals views can be served from one read.
        maker_models[size_t(current_log - 1)]->insert_row(row);
        switch (current_log) {
        case LOGS_U: model_total->insert_events_U(row); break;
        case LOGS_I: model_total->insert_events_I(row); break;
        case LOGS_RELE: model_total->insert_events_rele(row); break;
        case LOGS_PROG: model_total->insert_events_prog(row); break;
        case LOGS_EXT: model_total->insert_events_ext(row); break;
        case LOGS_COM: model_total->insert_events_com(row); break;
        case LOGS_ACCESS: model_total->insert_events_access(row); break;
        case LOGS_DIAGNOS: model_total->insert_events_diagnos(row); break;
        case LOGS_TG_POW: model_total->insert_events_tg_pow(row); break;
        // The range test above leaves only network quality for this branch.
        default: model_total->insert_events_quality(row); break;
        }
    } else if (current_log != LOGS_TIME_CORRECTION && current_log != LOGS_QUALITY_FOR_PERIOD) {
        qCDebug(lc_journals) << "Unknown type_data_in_combobox:" << current_log;
    }
}

// Chooses the next journal of an all-journals read of the maker's meter. Steps 0 to 8 send the
// archive command of journals 2 to 10; steps 9 to 11 queue the DLMS requests of journals 11 to 13;
// step 12 ends the read. After journal 1 the step is 0, so command 1 is sent and journal 2 becomes
// current.
void widget_log_event::read_next_journal()
{
    bool chosen = false;
    if (journal_step >= 0 && journal_step <= 8) {
        pending_command = QByteArray::fromHex(logs_commands[journal_step + 1]);
        ++journal_step;
        current_log = journal_step + 1;
        chosen = true;
    } else if (journal_step >= 9 && journal_step <= 11) {
        // Without support for the DLMS journals the read is complete after journal 10.
        if (!dlms_journals_supported()) {
            finish_reading();
            return;
        }
        if (journal_step == 9)
            qCDebug(lc_journals) << "Request log time correction";
        else if (journal_step == 10)
            qCDebug(lc_journals) << "Request log blocking relay";
        // Has to be emptied, since a command left here would win over the DLMS queue in the test
        // at the end.
        pending_command.clear();
        clear_request_queue();
        // Step 9 gives journal 11, step 11 gives journal 13.
        const int journal = journal_step + 2;
        queue_requests_for_journal(journal);
        ++journal_step;
        current_log = journal;
        chosen = true;
    } else if (journal_step == 12) {
        finish_reading();
        return;
    } else {
        reading = false;
        finish_reading();
        return;
    }
    if (!chosen)
        return;
    set_models_data_enabled(false);
    if (!pending_command.isEmpty()) {
        request_data_first(pending_command);
    } else if (!request_queue.empty()) {
        // The requests are only queued here. The false value tells send_next_request that the head
        // has yet to be sent and must not be removed as answered.
        front_sent = false;
        request_in_flight = request_queue.front().id;
    }
}

// DLMS.

void widget_log_event::queue_requests_for_journal(int journal)
{
    // Values 0 and 14 are views without requests of their own and queue nothing.
    if (journal < LOGS_U || journal > LOGS_QUALITY_FOR_PERIOD)
        return;
    // The order matters: the capture objects give the columns before rows arrive, and the count
    // must be known before entries are requested. The third request is a placeholder that the
    // count's answer replaces with one request per entry or removes.
    request_queue.push_back({capture_objects_request(journal), QVariant()});
    request_queue.push_back({entries_in_use_request(journal), QVariant()});
    request_queue.push_back({records_request(journal), QVariant()});
}

void widget_log_event::queue_requests_for_choice()
{
    clear_request_queue();
    if (multi_mode) {
        // Another maker's meter is asked for journals 1 to 11, three requests each, so 33 are
        // queued before any count is known.
        for (int j = LOGS_U; j <= LOGS_TIME_CORRECTION; ++j)
            queue_requests_for_journal(j);
    } else {
        queue_requests_for_journal(combo_log());
    }
}

void widget_log_event::handle_dlms_answer(int id, const QVariant &data)
{
    const int journal = journal_of_request(id);
    // The remainder is the request's place in its block of four: 208 - 198 = 10 leaves 2, the
    // entries.
    switch ((id - first_journal_request) % 4) {
    case 0: { // entries in use
        const quint32 n = data.toUInt();
        // Must come before queue_row_requests, which makes as many requests as this total says.
        set_total_rows_in_log(n);
        if (n != 0) {
            queue_row_requests(records_request(journal));
        } else {
            if (!request_queue.empty())
                drop_records_request();
            // Only noted here; end_dlms_read tells the user once the read is over. In multi mode
            // an empty journal passes without a message.
            if (!multi_mode)
                no_data = true;
        }
        break;
    }
    case 3: // capture objects; journals 11 to 13 have fixed columns
        if (journal <= LOGS_QUALITY)
            spodes_models[size_t(journal - 1)]->set_columns(data);
        break;
    case 2: { // entries
        ++entries_read;
        // The request being answered is still at the head of the queue at this point, and
        // asked_entry reads its row index from there.
        const QVariantList list = asked_entry(data.toList());
        if (journal <= LOGS_QUALITY) {
            // Over DLMS, entries of journals 1 to 10 go to their own tables only, not into the
            // merged one.
            if (!list.isEmpty())
                spodes_models[size_t(journal - 1)]->add_row(list.first());
        } else if (journal == LOGS_TIME_CORRECTION) {
            // The journal's own table comes first, because its row count after the addition is the
            // running number the merged row receives: 1 for the first entry.
            model_time_correction->add_entry(list);
            model_total->insert_events_time_correction(list, model_time_correction->row_count());
        } else if (journal == LOGS_BLOCKING_RELAY) {
            if (!list.isEmpty()) {
                model_blocking_relay->add_entry(list);
                model_total->insert_events_blocking_relay(list, model_blocking_relay->row_count());
            }
        } else {
            model_quality_for_period->add_entry(list);
            model_total->insert_events_quality_for_period(list, model_quality_for_period->row_count());
        }
        break;
    }
    default: break;
    }
}

QVariantList widget_log_event::asked_entry(const QVariantList &answer)
{
    // Another maker's meter was asked for exactly one entry, so its answer is used unchanged.
    if (!is_orvenn_meter || request_queue.empty())
        return answer;
    // Entries i and i + 1 were asked for. A meter numbering from 0 answers them and the first
    // is entry i; one numbering from 1, as the standard does, answers only one to the first
    // request and then entries i - 1 and i, so the last is the one asked for.
    const int from = request_queue.front().data.toMap().value(QStringLiteral("from_row_index")).toInt();
    if (from == 0) {
        // Numbering is judged from the first answer. With three entries numbered from 1, asking
        // from 0 brings entry 1 alone and sets the flag; asking from 1 then brings entries 1 and
        // 2, of which the last is the new one. A journal with a single entry answers with one
        // either way, so it proves nothing and leaves the flag down.
        entries_from_one = answer.size() < 2 && total_rows > 1;
        return answer.mid(0, 1);
    }
    return entries_from_one ? answer.mid(answer.size() - 1) : answer.mid(0, 1);
}

// Replaces the entries placeholder with one request per entry. A count of 3 turns "count,
// placeholder, rest" into "count, entry, entry, entry, rest".
void widget_log_event::queue_row_requests(int entries_request)
{
    clear_index_queue();
    entries_read = 0;
    entries_journal = journal_of_request(entries_request);
    entries_from_one = false;
    std::deque<PendingRequest> queue;
    if (!request_queue.empty()) {
        // The head is the count request just answered. It stays in front because send_next_request
        // will remove one element as answered.
        queue.push_back(request_queue.front());
        request_queue.pop_front();
    }
    // This is the placeholder; its id lives on in the requests built below.
    if (!request_queue.empty())
        request_queue.pop_front();
    // Another maker's meter is asked entry by entry from 1; the maker's for two entries from
    // 0 (see asked_entry for which of them is taken).
    const int first = is_orvenn_meter ? 0 : 1;
    const int count = is_orvenn_meter ? 2 : 1;
    for (quint32 i = 0; i < total_rows; ++i) {
        queue.push_back({Info_Requesting_Data(entries_request),
                         QVariantMap{{"from_row_index", int(i) + first}, {"count_rows", count}}});
        // In a DLMS read this queue only counts down for the progress bar; the row to ask for is
        // in the request itself.
        index_queue.push_back(i);
    }
    // The requests of the journals still to come keep their order behind the new ones.
    for (PendingRequest &r : request_queue)
        queue.push_back(std::move(r));
    request_queue.swap(queue);
}

void widget_log_event::drop_records_request()
{
    // The head is the count request just answered, so the placeholder is the second element.
    if (request_queue.size() >= 2)
        request_queue.erase(request_queue.begin() + 1);
}

// Steps a DLMS read forward: removes the answered head, sends the next request, and once the queue
// is empty moves on to the next journal or ends the read.
void widget_log_event::send_next_request()
{
    if (!index_queue.empty())
        index_queue.pop_front();
    update_progress();
    if (!request_queue.empty()) {
        // read_next_journal left a new head that has not been sent, so it goes out without
        // anything being removed.
        if (!front_sent) {
            front_sent = true;
            request_in_flight = request_queue.front().id;
            send_request(request_queue.front().id, request_queue.front().data);
            return;
        }
        request_queue.pop_front();
        front_sent = true;
        if (!request_queue.empty()) {
            request_in_flight = request_queue.front().id;
            send_request(request_queue.front().id, request_queue.front().data);
            return;
        }
    }
    // On the maker's meter journals 11 to 13 are queued one at a time, so an empty queue means the
    // end of one journal, not of the read.
    if (multi_mode && is_orvenn_meter && dlms_journals_supported()) {
        read_next_journal();
        // After journal 13 read_next_journal has already finished the read and queued nothing, so
        // there is nothing to send.
        if (!request_queue.empty() && !front_sent) {
            request_in_flight = request_queue.front().id;
            send_request(request_queue.front().id, request_queue.front().data);
            front_sent = true;
        }
        return;
    }
    end_dlms_read();
}

void widget_log_event::end_dlms_read()
{
    read_running = false;
    set_progress(100);
    emit signal_disable_tab_kn(false, tab_index);
    set_models_data_enabled(true);
    combo->setEnabled(true);
    // The page is usable again before either message appears, and each flag or list is reset so
    // that the next read does not repeat it.
    if (no_data) {
        no_data = false;
        prompt().information(nullptr, tr("Информация"), tr("Нет данных в выбранном журнале"));
    }
    if (!missing_journals.isEmpty()) {
        prompt().information(nullptr, tr("Информация"),
                             tr("В счётчике нет журналов: ") + missing_journals.join(QStringLiteral("; ")));
        missing_journals.clear();
    }
}

// Export.

void widget_log_event::slot_click_btn_SaveXls()
{
    // Taken from the combo because current_log may name the journal last read, not the one chosen.
    const int log = combo_log();
    const QString filter = QStringLiteral("*.xlsx");
    QString name = prompt().save_file_name(this, tr("Сохранить файл"), QDir::homePath(), filter);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    name = with_filter_suffix(name, filter);
    // The tables the views show: on another maker's meter journals 1 to 10 are DLMS tables.
    JournalTables tables{};
    // The tables are indexed by journal number, with the merged one at 14.
    for (int j = 1; j <= journal_count; ++j)
        tables[size_t(j)] = shown_model(j);
    tables[LOGS_ALL_TOGETHER] = model_total;
    // The rows as they are now; the workbook is built and written off the window's thread.
    const JournalSnapshot snapshot = take_journal_snapshot(tables);
    // If the last read was cut, the workbook says that its table is incomplete, in the same words
    // as the page.
    const QString note = cut_text.isEmpty() ? QString() : tr("Таблица неполная. ") + cut_text;
    // The job refers to local variables of this method, so the call must not return before the job
    // has ended.
    const JobOutcome outcome
        = run_job_with_progress(this, tr("Сохранение журналов"), [&](JobControl &control) {
              return save_journal_workbook(name, log, snapshot, &control, note);
          });
    // Only a failed write is reported; any other outcome passes without a message.
    if (outcome == JobOutcome::Failed)
        prompt().critical(this, tr("Ошибка сохранения"), tr("Не удалось записать файл %1").arg(name));
}
