/*
 * Runs one read of the instantaneous values profile as a chain of single requests. start_read
 * empties the page, fills request_queue and sends its front; each answer or tolerated refusal
 * drops reading, and next_request then pops the front and sends the following one or ends the
 * read. The flag reading marks a request in flight, so answers, errors and timeouts that arrive
 * without one are ignored. Parsed cells and the reference voltage go to the page through its
 * virtual methods, and the free functions turn numbers into the text shown there.
 */
#include "pages/info/instantaneous_read.h"

#include "common/obis.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "pages/info/log.h"

#include <cmath>

namespace {
constexpr float float_epsilon = 1.1920929e-7f;
}

// With p = 3 and q = 4 the root is 5 and the text is 0.6. The zero test keeps 0 / 0 from giving
// NaN.
QString power_factor_text(double p, double q)
{
    const double s = std::sqrt(p * p + q * q);
    return s == 0.0 ? QStringLiteral("1") : derived_text(p / s);
}

QString ratio_text(double q, double p)
{
    return std::fabs(p) < float_epsilon ? QStringLiteral("0") : derived_text(q / p);
}

// A shown "231.5" against 230 gives 231.5 * 100 / 230 - 100, about 0.652 percent. Writing the test
// as !(reference > 0) also turns away NaN, which a plain reference <= 0 would let through.
QString voltage_deviation_text(const QString &shown_voltage, float reference)
{
    bool read = false;
    const float u = shown_voltage.toFloat(&read);
    if (!read || !(reference > 0) || !std::isfinite(reference))
        return QString();
    return derived_text(double(u) * 100 / double(reference) - 100);
}

InstantaneousValuesPage::InstantaneousValuesPage(int tab, QWidget *parent) : QWidget(parent), tab(tab) {}

InstantaneousValuesPage::~InstantaneousValuesPage() = default;

// Percent added per request: four requests give 25, three give 33. With three the sum stops at 99,
// so next_request sets 100 itself at the end.
uint16_t InstantaneousValuesPage::compute_progress_step(size_t requests)
{
    if (requests <= 1)
        return 30;
    return uint16_t(std::lround(100.0 / double(requests)));
}

float InstantaneousValuesPage::reference_voltage(const QVariant &data)
{
    // The division is on integers and drops the fraction: 23050 becomes 230, not 230.5. A value
    // that does not convert gives 0 and so ends up as 230.
    float ua = float(data.toUInt() / 100u);
    if (ua < 5 || ua > 500)
        ua = 230;
    return ua;
}

void InstantaneousValuesPage::start_read()
{
    qCDebug(lc_pages_info) << "Begin requests";
    progress = 0;
    emit signal_progress_bar_value_changed(0);
    clear_values();
    // A read judges and derives from its own cells only, never from the previous read's.
    clear_stored_values();
    fill_request_queue();
    // The front stays in the queue while its request is in flight; next_request removes it once
    // that request is settled.
    if (!request_queue.empty())
        send_request(request_queue.front());
}

void InstantaneousValuesPage::fill_request_queue()
{
    // take_buffer skips string cells without writing to row_raw, so they read as 0 only because
    // the array is zeroed here.
    row_raw.fill(0);
    for (QByteArray &o : capture_obis)
        o.clear();
    clear_extras();
    request_queue.clear();
    buffer_empty = false;
    // The capture objects have to come before the buffer: take_buffer names each cell from
    // capture_obis at the same index.
    request_queue.push_back(obis_1_0_94_7_0_255_atr3_obis_list);
    if (!is_orvenn_meter)
        request_queue.push_back(obis_1_0_94_7_0_255_row_count);
    request_queue.push_back(obis_1_0_94_7_0_255_atr2_obis_params);
    request_queue.push_back(matched_voltage);
    progress_step = compute_progress_step(request_queue.size());
}

void InstantaneousValuesPage::send_request(Info_Requesting_Data id)
{
    // The state is set before the signals go out, so an answer delivered during the emit already
    // finds reading and current_request in place.
    reading = true;
    progress += progress_step;
    current_request = id;
    emit signal_progress_bar_value_changed(progress);
    emit signal_write_data_via_PDU(id, REQUEST_READ, QVariant(), 0);
}

void InstantaneousValuesPage::next_request()
{
    if (!request_queue.empty())
        request_queue.pop_front();
    if (!request_queue.empty()) {
        send_request(request_queue.front());
        return;
    }
    // The queue is used up: the read is complete, or request_error_occured emptied it. The tab is
    // released before the prompt is shown.
    missed_answers = 0;
    progress = 100;
    emit signal_progress_bar_value_changed(100);
    emit signal_disable_tab_kn(false, tab);
    if (buffer_empty) {
        buffer_empty = false;
        prompt().information(this, tr("Информация"),
                             tr("Нет данных в профиле мгновенных значений") + QStringLiteral(" (1.0.94.7.0.255)"));
    }
}

bool InstantaneousValuesPage::take_buffer(const QVariant &data, QList<Cell> &cells)
{
    cells.clear();
    const QVariantList rows = data.toList();
    if (rows.isEmpty())
        return false;
    // Only the first row is used; further rows are ignored.
    const QVariantList row = rows.first().toList();
    for (int j = 0; j < row.size() && j < table_size; ++j) {
        const QVariant &cell = row.at(j);
        if (cell.userType() == QMetaType::QByteArray || cell.userType() == QMetaType::QString)
            continue;
        row_raw[size_t(j)] = qint32(cell.toLongLong());
    }
    // A second pass over the whole row, string cells included, keeps keys and values paired by
    // index. A raw 230150 under its name becomes 230.15.
    for (int k = 0; k < row.size() && k < table_size; ++k) {
        QByteArray name = capture_obis[size_t(k)];
        const int nul = name.indexOf('\0');
        if (nul >= 0)
            name.truncate(nul);
        const QByteArray code = obis_string_to_bytes(QString::fromLatin1(name));
        const qint32 raw = row_raw[size_t(k)];
        cells.append({QString::fromLatin1(code.toHex().toUpper()), float(raw) / 1000.0f, raw});
    }
    return true;
}

void InstantaneousValuesPage::data_from_meter_recieved(QVariant data)
{
    // An answer that comes after a stop or a timeout belongs to no request and must not advance
    // the queue.
    if (!reading)
        return;
    reading = false;
    switch (current_request) {
    case obis_1_0_94_7_0_255_atr3_obis_list: {
        const QVariantList list = data.toList();
        for (int j = 0; j < list.size() && j < table_size; ++j)
            capture_obis[size_t(j)] = list.at(j).toByteArray();
        break;
    }
    case obis_1_0_94_7_0_255_atr2_obis_params:
        // Only remembered here; next_request tells the user after the reference voltage has been
        // asked for as well.
        buffer_empty = data.toList().isEmpty();
        show_buffer(data);
        break;
    case matched_voltage:
        show_reference_voltage(reference_voltage(data));
        break;
    default:
        break;
    }
    next_request();
}

void InstantaneousValuesPage::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code,
                                                    std::string error_string)
{
    if (!reading)
        return;
    qCDebug(lc_pages_info) << "Error on request obis" << QString::fromStdString(obis) << "Reason:"
                           << QString::fromStdString(error_string);
    reading = false;
    // Without the capture objects or the buffer there is nothing to show: the read ends and
    // says why, rather than leaving an empty page behind a finished read. The entries in use
    // and the reference voltage are not needed for that, so their refusal only leaves their
    // fields empty.
    if (current_request != obis_1_0_94_7_0_255_atr3_obis_list
        && current_request != obis_1_0_94_7_0_255_atr2_obis_params) {
        next_request();
        return;
    }
    // With the queue emptied, next_request goes straight to its closing steps. buffer_empty is
    // still false when either of these requests fails, so the "no data" prompt does not appear
    // besides the message below.
    request_queue.clear();
    next_request();
    const QString name = QString::fromStdString(obis);
    const bool missing = error_code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
                         || error_code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
                         || error_code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT;
    if (missing)
        prompt().information(this, tr("Информация"),
                             tr("В счётчике нет профиля мгновенных значений") + QStringLiteral(" (") + name
                                 + QLatin1Char(')'));
    else
        show_request_error_box(this, name, int(error_code), QString::fromStdString(error_string));
}

// The queue is left as it is, since a new start_read refills it. start_read does not reset
// missed_answers, which is how the count carries over from the silent read to the restarted one.
void InstantaneousValuesPage::no_answer_from_meter()
{
    if (!reading)
        return;
    reading = false;
    if (++missed_answers > 1) {
        missed_answers = 0;
        emit signal_disable_tab_kn(false, tab);
        emit signal_timer_disconnect_start(100);
        return;
    }
    emit signal_reconnect(true);
}

void InstantaneousValuesPage::slot_stop_reading()
{
    // Cleared before the test of reading, because between a missed answer and the restarted read
    // the flag is already false.
    missed_answers = 0;
    if (!reading)
        return;
    reading = false;
    current_request = obis_1_0_94_7_0_255_atr3_obis_list;
    emit signal_disable_tab_kn(false, tab);
}

void InstantaneousValuesPage::slot_disconnect()
{
    slot_stop_reading();
    clear_values();
    clear_extras();
    using_service_password2 = false;
    update_service_field_visibility();
}

void InstantaneousValuesPage::set_connection_type(CONNECTION_TYPE type)
{
    connection_type = type;
}

void InstantaneousValuesPage::set_client_addr(uint32_t cl_addr)
{
    client_addr = cl_addr;
}

void InstantaneousValuesPage::set_using_service_password2(bool use_paswd2)
{
    using_service_password2 = use_paswd2;
    update_service_field_visibility();
}

// Takes effect at the next fill_request_queue; a read under way keeps its queue and its progress
// step.
void InstantaneousValuesPage::set_meter_detected(bool orvenn)
{
    is_orvenn_meter = orvenn;
}
