/*
 * Builds the page that edits the meter's IEC 104 settings and converts them to and from two
 * payloads: the parameters record and the telesignal channel record. An answer enters through
 * set_iec_params or set_ts_channel_settings and fills the widgets; the pack methods read the
 * widgets back, except that below version 7.3 the stored last_read_ supplies everything but the
 * ASDU. The version decides the layout of the parameters record, so it must be set before one is
 * packed or applied. Edits and accepted answers end in update_write_button, which weighs the
 * caller's permission against the values still unread.
 */
#include "pages/control/iec_settings_wgt.h"

#include "common/page_title.h"
#include "common/spin_box_reading.h"
#include "pages/control/iec_commands.h"
#include "pages/control/iec_parameters.h"
#include "pages/control/log.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

static QSpinBox *make_range_box(int min, int max, const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    // A free function has no tr() of its own, so the class name is given as the context to keep
    // these strings with the page's other translations.
    box->setToolTip(QCoreApplication::translate("IEC_Settings_Wgt", "Диапазон: от ") + QString::number(min)
                    + QCoreApplication::translate("IEC_Settings_Wgt", " до ") + QString::number(max));
    return box;
}

IEC_Settings_Wgt::IEC_Settings_Wgt(QWidget *parent) : QWidget(parent)
{
    auto *title = make_page_title(tr("Настройки МЭК 104"), this);
    auto *asdu_label = new QLabel(tr("Номер ASDU ПУ:"), this);
    channel_label = new QLabel(tr("Канал контроля наличия питания:"), this);
    asdu = make_range_box(1, 65534, "asdu", this);
    channel = make_range_box(1, 48, "power_channel", this);
    btn_write = new QPushButton(tr("Записать"), this);
    btn_write->setObjectName(QStringLiteral("write_iec"));
    connect(btn_write, &QPushButton::clicked, this, &IEC_Settings_Wgt::write_IEC_params);
    polling = new QCheckBox(tr("Опрос каналов телесигнализации"), this);
    polling->setObjectName(QStringLiteral("ts_polling"));
    iec_parameters = new IEC_Parameters(this);
    track_read_value(asdu);
    track_read_value(channel);
    connect(asdu, qOverload<int>(&QSpinBox::valueChanged), this, &IEC_Settings_Wgt::update_write_button);
    connect(channel, qOverload<int>(&QSpinBox::valueChanged), this, &IEC_Settings_Wgt::update_write_button);
    // clicked comes from the user only, not from setChecked. The first click ends the third state,
    // which stands for "not read", so later clicks can only switch between on and off.
    connect(polling, &QCheckBox::clicked, this, [this] {
        polling->setTristate(false);
        update_write_button();
    });
    connect(iec_parameters, &IEC_Parameters::sgn_values_held_changed, this,
            &IEC_Settings_Wgt::update_write_button);

    auto *grid = new QGridLayout;
    grid->addWidget(title, 0, 0);
    grid->addWidget(asdu_label, 1, 0);
    grid->addWidget(asdu, 1, 1);
    grid->addWidget(polling, 1, 3);
    grid->addWidget(channel_label, 1, 4);
    grid->addWidget(channel, 1, 5);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(6, 3);
    auto *write_row = new QHBoxLayout;
    write_row->addWidget(btn_write);
    write_row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(iec_parameters);
    layout->addLayout(write_row);
    layout->addStretch();
}

void IEC_Settings_Wgt::set_version_communication_soft(Version_Communication_Soft v)
{
    version_ = v;
    last_read_.clear(); // a record read from another meter is no base for this one's
    iec_parameters->set_version_communication_soft(v);
}

void IEC_Settings_Wgt::set_ts_channel_rows_visible(bool visible)
{
    polling->setVisible(visible);
    channel_label->setVisible(visible);
    channel->setVisible(visible);
}

void IEC_Settings_Wgt::set_inputs_enabled(bool enabled)
{
    asdu->setEnabled(enabled);
    polling->setEnabled(enabled);
    channel->setEnabled(enabled);
    iec_parameters->setEnabled(enabled);
}

void IEC_Settings_Wgt::set_write_enabled(bool enabled)
{
    // Kept as a flag instead of being applied to the button directly: after clear_read_values
    // permission alone must not enable a write of unread values.
    write_enabled_ = enabled;
    update_write_button();
}

void IEC_Settings_Wgt::clear_read_values()
{
    // Nothing here sets this back to false. Until the first clear the widgets' initial values
    // count as held; from then on each update checks them one by one.
    cleared_ = true;
    last_read_.clear();
    show_not_read(asdu);
    show_not_read(channel);
    show_not_read(polling);
    iec_parameters->clear_read_values();
    update_write_button();
}

void IEC_Settings_Wgt::update_write_button()
{
    if (!btn_write)
        return; // still being built
    bool held = !cleared_;
    if (cleared_) {
        // The record goes out whole: below 7.3 as the meter sent it, from 7.3 as the group shows.
        const bool record = version_.is_at_least(7, 3) ? iec_parameters->holds_values() : !last_read_.isEmpty();
        held = record && holds_value(asdu);
        // From 7.6 the polling box and the channel must be known as well. At 7.4, for example, the
        // parameter group and the ASDU are enough.
        if (has_filter())
            held = held && polling->checkState() != Qt::PartiallyChecked && holds_value(channel);
    }
    btn_write->setEnabled(write_enabled_ && held);
}

QByteArray IEC_Settings_Wgt::pack_iec_params() const
{
    if (!version_.is_at_least(7, 3)) {
        if (last_read_.isEmpty())
            return {};
        // set_iec_params stores no answer shorter than two bytes, so both ASDU bytes are there to
        // overwrite. The high byte goes first: ASDU 258 is written as 01 02.
        QByteArray bytes = last_read_.left(IEC_RECORD_SIZE);
        bytes[0] = char(asdu->value() >> 8);
        bytes[1] = char(asdu->value() & 0xFF);
        return bytes;
    }
    IecParamsRecord record;
    record.asdu = uint16_t(asdu->value());
    record.current_ratio = iec_parameters->current_ratio();
    record.voltage_ratio = iec_parameters->voltage_ratio();
    record.ts_inversion_mask = iec_parameters->ts_inversion_mask();
    // Stops at the shorter of the record and the table; record rows without a table row keep the
    // values IecParamsRecord starts with.
    for (int row = 0; row < IEC_APERTURE_ROWS && row < iec_parameters->aperture_row_count(); ++row)
        record.apertures[size_t(row)] = iec_parameters->aperture(row);
    record.units = iec_parameters->units_byte();
    record.send_filter_mask = iec_parameters->send_filter_mask();
    return pack_iec_record(record, has_filter());
}

void IEC_Settings_Wgt::set_iec_params(const QByteArray &payload)
{
    const bool full = version_.is_at_least(7, 3);
    // Below 7.3 two bytes are enough, because only the ASDU is shown. From 7.6 the longer size
    // with the send filter is required. A shorter answer changes neither the widgets nor
    // last_read_.
    const int needed = !full ? 2 : has_filter() ? IEC_RECORD_SIZE_WITH_FILTER : IEC_RECORD_SIZE;
    if (payload.size() < needed) {
        qCDebug(lc_pages_control) << "IEC parameters answer too short:" << payload.size() << "of" << needed;
        return;
    }
    const IecParamsRecord r = unpack_iec_record(payload, has_filter());
    // The 16-bit field can carry 0 and 65535, which lie outside the box's range of 1 to 65534.
    show_clamped_value(asdu, r.asdu);
    if (!full) {
        // The whole answer is kept, not just the ASDU, so that pack_iec_params can send back the
        // bytes this page does not show.
        last_read_ = payload;
        update_write_button();
        return;
    }
    // A float that is no number leaves its widget as it is.
    if (std::isfinite(r.current_ratio))
        iec_parameters->set_current_ratio(r.current_ratio);
    if (std::isfinite(r.voltage_ratio))
        iec_parameters->set_voltage_ratio(r.voltage_ratio);
    iec_parameters->set_ts_inversion_mask(r.ts_inversion_mask);
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row) {
        IecAperture a = r.apertures[size_t(row)];
        const IecAperture shown = iec_parameters->aperture(row);
        // Delta and percent are checked apart: if only one of them is not finite, the shown value
        // replaces that one and the other is still taken from the answer.
        if (!std::isfinite(a.delta))
            a.delta = shown.delta;
        if (!std::isfinite(a.percent))
            a.percent = shown.percent;
        iec_parameters->set_aperture(row, a.delta, a.percent);
    }
    iec_parameters->set_units_byte(r.units);
    if (has_filter())
        iec_parameters->set_send_filter_mask(r.send_filter_mask);
    iec_parameters->set_values_read();
    update_write_button();
}

QByteArray IEC_Settings_Wgt::pack_ts_channel_settings() const
{
    return pack_ts_channel_record({polling->isChecked(), channel->value()});
}

void IEC_Settings_Wgt::set_ts_channel_settings(const QByteArray &payload)
{
    const std::optional<TsChannelSettings> s = unpack_ts_channel_record(payload);
    if (!s)
        return;
    // setChecked does not emit clicked, so the handler that ends the "not read" state does not run
    // here and the third state has to be switched off by hand.
    polling->setTristate(false);
    polling->setChecked(s->polling);
    show_clamped_value(channel, s->channel);
    update_write_button();
}
