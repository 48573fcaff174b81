#pragma once

// Pulse-output form of single-phase meters of build 3 or 9 from 6.9: two outputs with mode
// and inversion, and one pulse frequency for both.

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class Widget_Settings_Pulse_Outputs69 : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Settings_Pulse_Outputs69(QWidget *parent = nullptr);

    // The answer's bytes as the single-phase meter means them: bit 4 inverts, bit 7 of
    // byte 2 is the one-second pulse.
    void set_outputs_params(const QByteArray &answer);
    // Bytes 2, 3 and 4-5 taken as they are, for a meter that does not use this layout.
    void set_plain_outputs_params(const QByteArray &answer);

    void set_values_read_only(bool read_only);
    void set_modes_and_inversion_enabled(bool enabled);
    void clear_first_value();
    // Before a read: modes, inversions and the frequency say they were not read.
    void clear_read_values();
    // "Записать" is on while allowed and every value it sends was read or entered.
    void set_write_enabled(bool enabled);
    void set_read_enabled(bool enabled);

public slots:
    void btnWriteClicked();

signals:
    void signal_read_data();
    void signal_write_data_(QByteArray data);

private:
    void update_write_button();
    void show_inverted(QCheckBox *box, bool inverted);
    bool write_allowed = true;
    QComboBox *cmb_output1_mode;
    QComboBox *cmb_output2_mode;
    QCheckBox *chk_output1_inverted;
    QCheckBox *chk_output2_inverted;
    QLineEdit *line_frequency;
    QPushButton *btn_read;
    QPushButton *btn_write;
};
