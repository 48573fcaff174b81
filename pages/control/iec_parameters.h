#pragma once

// The group "Параметры МЭК 104": transformation ratios, units, dead bands, telesignal
// inversion and the send filter, with a JSON file to keep them.

#include "common/types.h"
#include "pages/control/iec_commands.h"

#include <QWidget>
#include <vector>

class CustomRectItem;
class ParametersFilterWgt;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QTableWidget;

class IEC_Parameters : public QWidget
{
    Q_OBJECT

public:
    explicit IEC_Parameters(QWidget *parent = nullptr);

    float current_ratio() const;
    void set_current_ratio(float value);
    float voltage_ratio() const;
    void set_voltage_ratio(float value);
    uint8_t units_byte() const;
    void set_units_byte(uint8_t units);
    uint64_t ts_inversion_mask() const;
    void set_ts_inversion_mask(uint64_t mask);
    int aperture_row_count() const;
    IecAperture aperture(int row) const;
    void set_aperture(int row, float delta, float percent);
    uint64_t send_filter_mask() const;
    void set_send_filter_mask(uint64_t mask);
    void set_version_communication_soft(Version_Communication_Soft v);
    // Before a read: the values say they were not read, and the group holds no record until
    // the meter's is read or one is loaded from a file.
    void clear_read_values();
    void set_values_read();
    // The record was read or loaded, and each ratio holds a value.
    bool holds_values() const;

signals:
    void sgn_values_held_changed();

public slots:
    void btn_check_all_clicked();
    void btn_uncheck_all_clicked();
    void load_iec_from_file();
    void save_iec_to_file();

private:
    Version_Communication_Soft version_;
    QDoubleSpinBox *ct = nullptr;
    QDoubleSpinBox *vt = nullptr;
    QComboBox *voltage_unit = nullptr;
    QComboBox *power_unit = nullptr;
    QTableWidget *apertures = nullptr;
    QGraphicsScene *scene = nullptr;
    QGraphicsView *view = nullptr;
    std::vector<CustomRectItem *> squares;
    QPushButton *btn_check_all = nullptr;
    QPushButton *btn_uncheck_all = nullptr;
    ParametersFilterWgt *filter = nullptr;
    QLabel *not_read_mark = nullptr;
    bool values_held = true;
};
