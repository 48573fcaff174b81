/*
 * Builds a checkable group of two drop-down lists and converts between the chosen items and the
 * values a device takes. The item data is the value, not the text shown: setters find an item by
 * its data and getters read the data of the current one. The rate list is fixed, while the
 * frequency list is rebuilt from the plan of a range. update_checked_state works from the current
 * selections and the range kept by set_freq_range, so it has to be called after these are set.
 */
#include "common/lumo_gate_settings_wgt.h"

#include "common/constants.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

const QMap<int, uint32_t> gate_default_frequencies = {
    {FREQ_RANGE_RU, 868800000u},
    {FREQ_RANGE_KZ, 864000000u},
};

LumoGateSettingsWgt::LumoGateSettingsWgt(const QString &title, const QString &rate_label,
                                         const QString &frequency_label, QWidget *parent)
    : QGroupBox(title, parent)
{
    setCheckable(true);
    setChecked(false);
    create_combos();

    auto *rate_box = new QVBoxLayout;
    rate_box->addWidget(new QLabel(rate_label, this));
    rate_box->addWidget(rate_combo);
    auto *frequency_box = new QVBoxLayout;
    frequency_box->addWidget(new QLabel(frequency_label, this));
    frequency_box->addWidget(frequency_combo);
    auto *grid = new QGridLayout;
    grid->addLayout(rate_box, 0, 0);
    grid->addLayout(frequency_box, 0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
}

void LumoGateSettingsWgt::create_combos()
{
    rate_combo = new QComboBox(this);
    rate_combo->setObjectName(QStringLiteral("rate_combo"));
    rate_combo->addItem(QStringLiteral("DPBSK_50"), int(RATE_DPBSK_50));
    rate_combo->addItem(QStringLiteral("DPBSK_400"), int(RATE_DPBSK_400));
    rate_combo->addItem(QStringLiteral("DPBSK_25600"), int(RATE_DPBSK_25600));
    frequency_combo = new QComboBox(this);
    frequency_combo->setObjectName(QStringLiteral("frequency_combo"));
    // Fills the list from the RU plan without keeping RU as the range, so update_checked_state
    // does nothing until set_freq_range has been called.
    fill_ul_frequencies(FREQ_RANGE_RU);
}

void LumoGateSettingsWgt::set_rate(uint16_t code)
{
    const int index = rate_combo->findData(int(code));
    if (index < 0) {
        emit unknown_data();
        return;
    }
    rate_combo->setCurrentIndex(index);
}

void LumoGateSettingsWgt::set_rate_byte(uint8_t value)
{
    for (int i = 0; i < rate_combo->count(); ++i) {
        // The low bytes of the three codes are 0x0A, 0x0B and 0x0D, all different, so one byte is
        // enough to pick an item: 0x0B selects DPBSK_400.
        if ((rate_combo->itemData(i).toUInt() & 0xFF) == value) {
            rate_combo->setCurrentIndex(i);
            return;
        }
    }
}

uint16_t LumoGateSettingsWgt::rate() const
{
    return uint16_t(rate_combo->currentData().toUInt());
}

void LumoGateSettingsWgt::set_ul_frequency(uint32_t hz)
{
    const int index = frequency_combo->findData(hz);
    if (index < 0) {
        emit unknown_data();
        return;
    }
    frequency_combo->setCurrentIndex(index);
}

uint32_t LumoGateSettingsWgt::ul_frequency() const
{
    // An empty list has no current data, which reads as 0.
    return frequency_combo->currentData().toUInt();
}

void LumoGateSettingsWgt::set_freq_range(FrequencyRangeCountry range)
{
    freq_range = range;
    fill_ul_frequencies(range);
}

void LumoGateSettingsWgt::fill_ul_frequencies(FrequencyRangeCountry range)
{
    frequency_combo->clear();
    for (const auto &item : frequency_plans.value(range))
        frequency_combo->addItem(QCoreApplication::translate("Constants", item.first.toUtf8().constData()),
                                 uint32_t(item.second));
    if (frequency_combo->count() > 0)
        frequency_combo->setCurrentIndex(0);
}

void LumoGateSettingsWgt::update_checked_state()
{
    const uint16_t code = rate();
    const uint32_t hz = ul_frequency();
    if (!freq_range || !gate_default_frequencies.contains(*freq_range))
        return;
    // For the RU range, DPBSK_25600 with 868800000 Hz unchecks the group; a change of either value
    // checks it.
    setChecked(!(code == RATE_DPBSK_25600 && hz == gate_default_frequencies.value(*freq_range)));
}
